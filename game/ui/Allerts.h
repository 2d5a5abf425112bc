// The alert line above the car in runs. So far only the calls the run state makes exist, and
// they show nothing yet; the notifications subsystem completes the class.
#pragma once

#include <string>

#include "engine/core/Component.h"

class Allerts : public kv::Component {
    KV_COMPONENT(Allerts)
  public:
    void speedAllert(float speed, const std::string& extra);
    void ChestMultiplier();
    void damageAllert();
    // Locks the line for good (the car was destroyed).
    void ClearAll();
    // Raised by the chests the car collects.
    void goldAllert();
    void nitroAllert();
};
