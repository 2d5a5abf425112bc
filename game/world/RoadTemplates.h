// The daytime highway of "level_fast_road": segment templates "seg_fast_g<group>_v<variant>" for
// the four environment groups (0 normal, 1 dropping trucks, 2 boss road, 3 cranes), each 30 units
// long along +z from its origin: a tessellated road surface (so the world bend can curve it) with
// its collider on the Road layer, lane markings, edge barriers tagged "bok" at x = +-6.25 with
// colliders, verges and scenery, and crane and drum obstacle nodes.
#pragma once

#include <string>

namespace kv {
class Engine;
}

void InstallRoadTemplates(kv::Engine& engine);
std::string FastRoadSegmentName(int group, int variant);
int FastRoadVariants(int group);
