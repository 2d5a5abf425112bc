/*
 * Teaches the component registry how scene and template files fill the physics components. Plain
 * settings are bound straight to member pointers, while constraints, centre of mass and capsule
 * direction go through the readers below, which accept several spellings or set a second member. A
 * reader returns false with a message in `err`, and then leaves the component as it was.
 */
#include "engine/physics/PhysicsRegistration.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"

namespace kv {
namespace {

// Constraints are written as a number (the bit set) or as a list of flag names.
bool ReadConstraints(Rigidbody& r, const ContentValue& v, LoadContext&, std::string& err) {
    using namespace RigidbodyConstraints;
    static const std::pair<const char*, uint32_t> kNames[] = {
        {"None", None},
        {"FreezePositionX", FreezePositionX},
        {"FreezePositionY", FreezePositionY},
        {"FreezePositionZ", FreezePositionZ},
        {"FreezeRotationX", FreezeRotationX},
        {"FreezeRotationY", FreezeRotationY},
        {"FreezeRotationZ", FreezeRotationZ},
        {"FreezePosition", FreezePosition},
        {"FreezeRotation", FreezeRotation},
        {"FreezeAll", FreezeAll},
    };
    auto byName = [&](const ContentValue& item, uint32_t& out) {
        // The comma expression sets the message and yields false in one statement.
        if (!item.isString())
            return err = std::string("expected a constraint name, found ") + item.typeName(), false;
        for (auto& [n, bits] : kNames)
            if (item.string() == n) {
                out |= bits;
                return true;
            }
        return err = "unknown constraint '" + item.string() + "'", false;
    };
    if (v.isNumber()) {
        double d = v.number();
        // The flags take bits 1 to 6, so FreezeAll is 126: the number 2 freezes x, while 1 or 128
        // has a bit outside the set and is refused.
        if (!detail::FitsInteger<uint32_t>(d) || (uint32_t(d) & ~uint32_t(FreezeAll)))
            return err = "expected a bit set of constraints", false;
        r.constraints = uint32_t(d);
        return true;
    }
    // Names gather in a local first, so a list whose third entry is unknown changes nothing. An
    // empty list gives 0, which is no constraint.
    uint32_t bits = 0;
    if (v.isString()) {
        if (!byName(v, bits)) return false;
    } else if (v.isArray()) {
        for (const ContentValue& item : v.items())
            if (!byName(item, bits)) return false;
    } else {
        return err = std::string("expected constraints as a number, a name or a list, found ") + v.typeName(),
               false;
    }
    r.constraints = bits;
    return true;
}

// A centre of mass given in a file is a fixed one.
bool ReadCenterOfMass(Rigidbody& r, const ContentValue& v, LoadContext& ctx, std::string& err) {
    Vec3 c;
    // Read into a local so that a bad value keeps both the old centre and the automatic mode.
    if (!ReadValue(c, v, ctx, err)) return false;
    r.centerOfMassLocal = c;
    r.automaticCenterOfMass = false;
    return true;
}

bool ReadDirection(CapsuleCollider& k, const ContentValue& v, LoadContext&, std::string& err) {
    // Compared as doubles before the cast, so 1.5 is refused instead of being cut to 1.
    if (v.isNumber() && (v.number() == 0 || v.number() == 1 || v.number() == 2)) {
        k.direction = int(v.number());
        return true;
    }
    // Capital letters only; 'Y' - 'X' gives 1, the same number a file could have written.
    if (v.isString() && v.string().size() == 1 && v.string()[0] >= 'X' && v.string()[0] <= 'Z') {
        k.direction = v.string()[0] - 'X';
        return true;
    }
    return err = "expected a direction 0, 1, 2 or \"X\", \"Y\", \"Z\"", false;
}

// Adds the two settings shared by the collider types and hands the table back for further
// chaining.
template <class T>
FieldTable<T> ColliderFields(FieldTable<T> t) {
    // Members of the base are named through the derived type so that the table reads them.
    t.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
        .Field("center", static_cast<Vec3 T::*>(&Collider::center));
    return t;
}

}  // namespace

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("neverSleep", &Rigidbody::neverSleep)
        .Field("continuousDetection", &Rigidbody::continuousDetection)
        .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass)
        .Custom("constraints", &ReadConstraints)
        .Custom("centerOfMass", &ReadCenterOfMass);
    ColliderFields(ComponentRegistry::Register<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size);
    ColliderFields(ComponentRegistry::Register<SphereCollider>("SphereCollider"))
        .Field("radius", &SphereCollider::radius);
    ColliderFields(ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider"))
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Custom("direction", &ReadDirection);
}

}  // namespace kv
