// The car's neon. So far only the call the run start makes exists, and it changes nothing yet;
// the car-parts subsystem completes the class.
#pragma once

#include "engine/core/Component.h"

class AttachNeon : public kv::Component {
    KV_COMPONENT(AttachNeon)
  public:
    void setFromIndex(int index);
};
