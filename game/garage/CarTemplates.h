// The built-in player cars ("car_rasty" ... "car_korvane_gt", in garage order) and the dummy
// car that stands in for a wreck ("car_dummy"), built in code.
//
// A car: a dynamic body on the "Car" layer floating on four ray-cast wheels (the body collider
// never touches the road, so segment seams cannot catch it), the lane driving model (disabled
// until a run enables it), its parameters, collision handler, centre-of-mass marker, paint,
// wheel, spoiler and neon attachers, a nitro flame and a smoke emitter.
#pragma once

namespace kv {
class Engine;
}

void InstallCarTemplates(kv::Engine& engine);

// Body tuning shared by the built-in cars (tests and benchmarks read them).
namespace CarTuning {
constexpr float Mass = 10;
constexpr float Drag = 0;
constexpr float AngularDrag = 1;
constexpr float WheelRadius = 0.33f;
constexpr float WheelSpring = 20;
constexpr float WheelDamping = 4;
constexpr float WheelMaxForce = 8;
}  // namespace CarTuning
