// The physical frame of a traffic-layer vehicle, shared by the traffic and the career vehicles:
// a kinematic root that its mover drives, and the tagged box colliders the car's collision rules
// read ("przod" front, "bok" sides, "tyl" rear).
#pragma once

#include "engine/math/Math.h"

namespace kv {
class BoxCollider;
class Engine;
class SceneObject;
}  // namespace kv

namespace VehicleBodies {

// A template named `name` on layer "Traffic" with a kinematic 8 t body and no gravity.
kv::SceneObject* KinematicRoot(kv::Engine& e, const char* name);

// A box collider on a new child `name` of `parent`, tagged `tag` on `layer`.
kv::BoxCollider* AddBox(kv::Engine& e, kv::SceneObject* parent, const char* name, const char* tag, int layer,
                        const kv::Vec3& center, const kv::Vec3& size, bool trigger = false);

// The hit zones of a box-shaped vehicle from z = rear to z = front, `width` wide, `height` tall.
// The end zones are a metre deep and the side panels stop short of them, so running into a
// vehicle's back (or front) at speed meets that end first and not a side panel as well.
void AddHitZones(kv::Engine& e, kv::SceneObject* root, float rear, float front, float width, float height,
                 bool withFront);

}  // namespace VehicleBodies
