// The car's wheel set. So far only the phantom's ghost look switch exists and does nothing yet;
// the car-parts subsystem completes the class.
#pragma once

#include "engine/core/Component.h"

class AttachWheels : public kv::Component {
    KV_COMPONENT(AttachWheels)
  public:
    void TurnOnWidmo();
    void TurnOffWidmo();
    // Puts the stored wheel set on the car (the car-parts subsystem fills it in).
    void setFromIndex(int index);
};
