// One station of the main menu: where the menu camera stands for one screen (this object's world
// placement), the field of view it takes there, the objects shown while it is the current
// station, and the name analytics reports for it. The camera manager numbers the stations.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class MenuCamera : public kv::Component {
    KV_COMPONENT(MenuCamera)
  public:
    int id = 0;
    std::vector<kv::Handle<kv::SceneObject>> ToShow;
    std::string SWRVE_EventName;
    // The view the camera takes at this station (the stations carry no camera of their own, so
    // nothing draws from them).
    float fieldOfView = 50;

    void ShowObjects(bool show);
};
