// Road segment templates of the levels that have a look of their own: "road66" (desert highway),
// "night" (lit city road after dark) and "drains" (a concrete storm drain channel).
//
// Each look has segments for the four environment groups the scenarios ask for: 0 the normal
// road, 1 the dropping-truck road (hazard boards and cones), 2 the boss road (open, barriers
// only) and 3 the crane road (gantry cranes with crane-chest nodes over the lanes, drums by the
// edge). Templates are named "seg_<look>_g<group>_v<variant>", are 30 units long along +z from
// their origin, carry a PartParametrs (with their obstacle nodes) and the road's collider on the
// Road layer, and draw with the world-bending shaders.
//
// LevelAtmosphere is the per-scene sky: the main camera's clear colour, a sky dome shaded from
// the zenith down to a hazy horizon that follows the camera, and the distance fog (global
// "_FogColor" / "_FogRange") that hides the far end of the road in the horizon's haze.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace kv {
class Engine;
}

// Registers the template builders of every look (call once per Engine).
void BuildLevelLookTemplates(kv::Engine& engine);
// The template name of one segment.
std::string LevelSegmentName(const std::string& look, int group, int variant);
// How many variants a look has in a group.
int LevelSegmentVariants(int group);

class LevelAtmosphere : public kv::Component {
    KV_COMPONENT(LevelAtmosphere)
  public:
    kv::Color skyColor{0.52f, 0.72f, 0.92f, 1};
    kv::Color zenithColor{0.26f, 0.5f, 0.88f, 1};
    kv::Color horizonColor{0.76f, 0.86f, 0.95f, 1};
    float fogStart = 120;
    float fogEnd = 480;
    // How strongly vehicle lamps glow (1 at night).
    float lightGlow = 0.25f;
    // Keeps the persistent gameplay camera on this scene's sky, also once it arrives later.
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Apply();
    kv::SceneObject* sky_ = nullptr;
};
