// Makes the physics components (Rigidbody, BoxCollider, SphereCollider, CapsuleCollider) and their
// fields known to scene and template files. Safe to call more than once.
#pragma once

namespace kv {
void RegisterPhysicsComponents();
}
