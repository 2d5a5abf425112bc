// The parts that make a vehicle read at a glance, shared by the player's cars and the traffic:
// a soft blob shadow on the road under it and its lights (lamps that stay bright, unlit, and
// halos and a beam on the road that glow at night). All of them bend with the world.
//
// The glow's strength is one shared material ("vehicle_glow", its "_TintColor" alpha), which a
// level's atmosphere turns up at night: SetNightGlow(1) by night, lower by day.
#pragma once

namespace kv {
class Engine;
class SceneObject;
}  // namespace kv

namespace VehicleLooks {

struct LightsSpec {
    float width;   // across the vehicle
    float frontZ;  // its nose, along +z (NaN-free: use rearZ with headlights false for trailers)
    float rearZ;   // its tail
    float headY;   // height of the head lamps
    float tailY;   // height of the tail lamps
    bool headlights = true;
};

// A dark soft ellipse `width` x `length` centred under the object's origin (offset along z).
void AddBlobShadow(kv::Engine& e, kv::SceneObject* root, float width, float length, float zOffset = 0);
void AddLights(kv::Engine& e, kv::SceneObject* root, const LightsSpec& spec);
void SetNightGlow(float strength);
// A wreck: the car's paint and glass go charred, its lamps die, its smoke rises and sparks
// burst out of it.
void BurnWreck(kv::SceneObject* car);

}  // namespace VehicleLooks
