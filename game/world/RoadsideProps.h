// The moving props by the road and the far scenery of each level look.
//
// AddRoadsideProps puts a look's props into a road segment template, as children of the segment
// so that they travel with it when it is laid again: "fast" has vertical-axis wind turbines and a
// turning billboard (RotateThis) and a tractor crossing a field (TranslateThis); "road66" a
// turning diner sign and tumbleweeds rolling over the sand; "night" amber beacons and a lit tram
// on a viaduct; "drains" roof ventilators and a maintenance cart running along the channel's lip.
// Everything is drawn with the world-bending shaders.
//
// InstallRoadsideProps registers the far scenery ("far_fast", "far_road66", "far_night",
// "far_drains": hills, mesas, a skyline, a far wall; each carries MoveWithPlayer) and the tooth
// ornament of the cars ("car_tooth").
#pragma once

#include <string>

namespace kv {
class Engine;
class SceneObject;
}  // namespace kv

void AddRoadsideProps(kv::Engine& e, kv::SceneObject* segment, const std::string& look, int group,
                      int variant);
void InstallRoadsideProps(kv::Engine& engine);
