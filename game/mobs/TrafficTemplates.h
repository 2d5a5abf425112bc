// Traffic templates built in code: low-poly trucks, tractor units, trailers, dropping trailers
// and patrol police cars, with the colliders the car's collision rules read.
//
// Every vehicle faces +z with its origin on the road. Trucks and trailers carry separate
// colliders for the front ("przod"), both sides ("bok") and the rear ("tyl") on child objects of
// layer "Traffic", under a kinematic body that MoveItForward drives. Patrol police are tagged
// "PoliceCar" and carry three trigger volumes tagged "Sensor" (ahead, left, right).
//
// Names: "Truck", "TruckGreen" (plain trucks), "TractorUnit" (pulls a trailer whose origin goes
// TrafficTemplates::TractorAnchorZOffset behind it), "Trailer", "TrailerRed", "DroppingTrailer",
// "PolicePatrol", and "HitSpark" (the sparks a hit throws); the air bosses' templates come with
// them (AirBossTemplates).
#pragma once

namespace kv {
class Engine;
}

namespace TrafficTemplates {
constexpr float TractorAnchorZOffset = -6.5f;
void Install(kv::Engine& engine);
}  // namespace TrafficTemplates
