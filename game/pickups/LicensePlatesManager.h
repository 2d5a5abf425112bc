// The license-plate collection. So far only the instance and the grant calls that the profile and
// the cars make exist, and they grant nothing yet; the plates subsystem completes the class (and
// re-grants from the stored profile when it is created, so nothing granted early is lost).
#pragma once

#include "engine/core/Component.h"
#include "game/pickups/LicensePlateEnum.h"

class LicensePlatesManager : public kv::Component {
  public:
    static LicensePlatesManager* instance() { return instance_; }
    // Grants every plate of this kind.
    void GetPlatesForType(LicensePlateEnum kind);
    // Grants the star plates for a best of n stars (1..6).
    void GetForStars(int n);

  protected:
    static LicensePlatesManager* instance_;
};
