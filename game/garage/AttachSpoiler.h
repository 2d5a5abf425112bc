// The car's front and rear spoilers. So far only the calls the run start makes exist, and they
// change nothing yet; the car-parts subsystem completes the class.
#pragma once

#include "engine/core/Component.h"

class AttachSpoiler : public kv::Component {
    KV_COMPONENT(AttachSpoiler)
  public:
    void setFromIndexFrontSpoiler(int index);
    void setFromIndexRearSpoiler(int index);
};
