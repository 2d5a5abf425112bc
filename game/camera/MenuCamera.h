// One station of the main menu: where the menu camera stands for one screen (this object's world
// placement), the field of view it takes there, the objects shown while it is the current
// station, and the name analytics reports for it. The camera manager numbers the stations.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class MenuCamera : public kv::Component {
    KV_COMPONENT(MenuCamera)
  public:
    int id = 0;
    std::vector<kv::Handle<kv::SceneObject>> ToShow;
    std::string SWRVE_EventName;
    // The view the camera takes at this station (the stations carry no camera of their own, so
    // nothing draws from them).
    float fieldOfView = 50;
    // On a tall screen the interface covers the lower half, so a station may look another way
    // there (the rig stands at the same place).
    bool hasPortraitRotation = false;
    kv::Quat portraitRotation{1, 0, 0, 0};

    void ShowObjects(bool show);
    kv::Quat RotationFor(bool portrait) const;
    // Whether the screen is tall (narrower than 6:5).
    static bool PortraitScreen();
};
