// The game's object layers and which of them collide.
//
// Layer numbers are fixed because content files and ray masks use them: the touch dispatcher
// casts against layer 13 only (mask 8192). SetupCollisionLayers names the layers and writes the
// collision matrix; it is idempotent and needs no engine (the matrix is the physics layer's).
#pragma once

namespace CollisionLayers {
constexpr int Default = 0;
constexpr int Car = 8;         // the player's car colliders
constexpr int CarWidmo = 9;    // the player's car while the phantom power-up is on
constexpr int PowerUp = 10;    // chests and pick-ups
constexpr int Traffic = 11;    // trucks, trailers, police cars, bosses on the road
constexpr int Road = 12;       // road segments, barriers and roadside scenery
constexpr int Touch = 13;      // colliders of touchable interface objects, reached by rays only
constexpr int Sensor = 14;     // the police cars' trigger volumes
constexpr int ChestBody = 15;  // a chest's solid body: it rests on the road and meets nothing else
constexpr unsigned TouchMask = 1u << Touch;
}  // namespace CollisionLayers

void SetupCollisionLayers();
