// The built-in player cars ("car_rasty" ... "car_korvane_gt", in garage order) and the dummy
// car that stands in for a wreck ("car_dummy"), built in code.
//
// A car: a dynamic body on the "Car" layer floating on four ray-cast wheels (the body collider
// never touches the road, so segment seams cannot catch it), the lane driving model (disabled
// until a run enables it), its parameters, collision handler, centre-of-mass marker, paint,
// wheel, spoiler and neon attachers, a nitro flame and a smoke emitter.
//
// The paint changer paints the object "Body" (and the spoiler objects); glass, lights and bumpers
// are the unpainted "Trim". Spoilers are children "RearSpoiler<i>" / "FrontSpoiler<i>" (0 is the
// bare look) and the neon glow is "Neon", so restyling the body keeps the parts working.
#pragma once

namespace kv {
class Engine;
}

#include "engine/math/Math.h"

void InstallCarTemplates(kv::Engine& engine);
// The factory colour of built-in car i (its paint 0).
kv::Color BuiltInCarPaint(int i);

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
