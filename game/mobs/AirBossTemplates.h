// The air bosses' templates built in code: "Chopper" (fuselage, tail boom, skids, missile pods,
// a spinning main and tail rotor, the rotor's sound), "PlaneBoss" (a cargo plane with wings,
// engines and tail, a chest hatch), "Missile" (body, fins, a flame and a smoke trail that stretch
// out behind it, a launch whoosh), "MissileTarget" (a red sweeping marker on the road) and
// "Explosion" (a fireball over a flat shock-wave ring, with a blast sound).
//
// Every model faces +z with its origin where it flies (the missile's origin is its tail).
#pragma once

namespace kv {
class Engine;
}

namespace AirBossTemplates {
void Install(kv::Engine& engine);
}  // namespace AirBossTemplates
