// The license-plate collection. So far only the grant calls that the profile and the cars make
// exist, and they grant nothing yet; the plates subsystem completes the class (and re-grants from
// the stored profile when it is created, so nothing granted before it exists is lost).
#pragma once

#include "game/pickups/LicensePlateEnum.h"
#include "game/util/SingletonBehaviour.h"

class LicensePlatesManager : public SingletonBehaviour<LicensePlatesManager> {
  public:
    // Grants every plate of this kind.
    void GetPlatesForType(LicensePlateEnum kind);
    // Grants the star plates for a best of n stars (1..6).
    void GetForStars(int n);
};
