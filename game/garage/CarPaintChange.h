// The car's paint. So far only the phantom's ghost look switch exists and does nothing yet; the
// car-parts subsystem completes the class.
#pragma once

#include "engine/core/Component.h"

class CarPaintChange : public kv::Component {
    KV_COMPONENT(CarPaintChange)
  public:
    void TurnOnWidmo();
    void TurnOfWidmo();
    // Paints the car with the stored paint (the car-parts subsystem fills it in).
    void setFromIndex(int index);
};
