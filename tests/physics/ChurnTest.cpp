// Callbacks that rebuild the world around them: deactivate, destroy, reparent, relayer and switch
// bodies between kinematic and dynamic while contacts and triggers are being delivered. Meant to
// run under the sanitizers; it checks that nothing breaks and that the world stays consistent.
#include <cstdint>

#include "tests/physics/PhysicsFixture.h"

namespace kv::test {
namespace {

// Runs 24 falling bodies over a floor and through a trigger zone while their enter callbacks make
// random changes to the world that is calling them. The generator starts from a fixed seed and
// feeds both the choice of victim and the choice of change. After 300 such steps the callbacks are
// cleared, the survivors get known settings, and they must settle on the floor like ordinary
// bodies.
struct Lcg {
    uint32_t s = 12345;
    uint32_t Next() { return s = s * 1664525u + 1013904223u; }
    // The low bits of a generator that wraps at 2^32 repeat with short periods, so the lowest
    // eight are dropped before the remainder is taken. n must be above zero.
    int Below(int n) { return int((Next() >> 8) % uint32_t(n)); }
};

TEST_F(PhysicsTest, CallbacksThatChangeTheWorldLeaveItConsistent) {
    Lcg rng;
    SceneObject* ground = Obj("ground", Vec3(0, -0.5f, 0));
    Box(ground, Vec3(30, 1, 30));
    SceneObject* zone = Obj("zone", Vec3(0, 1, 0));
    Box(zone, Vec3(10, 2, 10), true);
    std::vector<Handle<SceneObject>> all;
    for (int i = 0; i < 24; ++i) {
        // Six columns by four rows; i / 6 is an integer division. For i = 13 the column is 1 and
        // the row 2, giving x = -2.5 and y = 4.
        SceneObject* o =
            Obj("b" + std::to_string(i), Vec3(float(i % 6) * 1.5f - 4, 1 + float(i / 6) * 1.5f, 0));
        if (i % 3 == 0)
            Sphere(o);
        else
            Box(o);
        if (i % 4 == 1) Box(Obj("part", Vec3(0, 0, 1), &o->transform()), Vec3(0.5f));
        Rigidbody* rb = Body(o, 1 + float(i % 3));
        rb->useGravity = true;
        all.push_back(o);
    }
    // Destroyed objects keep their slot in the list, so this can return null and each use has to
    // check for it.
    auto pick = [&]() -> SceneObject* { return all[size_t(rng.Below(int(all.size())))].get(); };
    auto meddle = [&](SceneObject& self) {
        SceneObject* other = pick();
        switch (rng.Below(7)) {
            case 0:
                self.SetActive(false);
                break;
            case 1:
                if (other && other != &self) engine.DestroyImmediate(other);
                break;
            case 2:
                if (other && other != &self && !other->transform().IsChildOf(&self.transform()))
                    other->transform().SetParent(&self.transform());
                break;
            case 3:
                self.layer = rng.Below(3);
                break;
            case 4:
                if (auto* rb = self.GetComponent<Rigidbody>()) rb->isKinematic = !rb->isKinematic;
                break;
            case 5:
                if (other) other->SetActive(true);
                break;
            default:
                Physics::IgnoreLayerCollision(rng.Below(3), rng.Below(3), rng.Below(2) == 0);
                break;
        }
    };
    for (auto& h : all) {
        Recorder* r = Record(h.get(), "b");
        r->onCollisionEnter = [&](Recorder& self, const Collision& c) {
            // A failed assert returns from this lambda only: the change is skipped and the
            // stepping goes on.
            ASSERT_NE(c.collider, nullptr);
            meddle(self.gameObject());
        };
        r->onTriggerEnter = [&](Recorder& self, Collider&) { meddle(self.gameObject()); };
    }
    for (int step = 0; step < 300; ++step) {
        // Deactivated bodies get no callbacks to bring themselves back, so without this the churn
        // could die down.
        if (step % 25 == 0)
            for (auto& h : all)
                if (SceneObject* o = h.get(); o && !o->activeSelf()) o->SetActive(true);
        Step();
        RaycastHit hit;
        Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit);
    }
    // Undo the meddling and drop what is left onto the floor again: the world must still hold
    // every body with its colliders, layers and settings as the components now say.
    for (auto& h : all) {
        if (!h) continue;
        Recorder* r = h->GetComponent<Recorder>();
        // Cleared before anything is restored, or the settling steps would scramble the world
        // again. The lambdas also refer to locals of this test.
        r->onCollisionEnter = nullptr;
        r->onTriggerEnter = nullptr;
    }
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) Physics::IgnoreLayerCollision(a, b, false);
    int n = 0;
    for (auto& h : all) {
        SceneObject* o = h.get();
        if (!o) continue;
        o->transform().SetParent(nullptr);
        o->SetActive(true);
        o->layer = 0;
        o->GetComponent<Rigidbody>()->isKinematic = false;
        o->GetComponent<Rigidbody>()->setVelocity(Vec3(0));
        // Two rows of twelve, 2 apart, so that no body lands on another: n = 13 goes to x = -9, z
        // = 5.
        o->transform().SetPositionAndRotation(Vec3(float(n % 12) * 2 - 11, 1.5f, n < 12 ? -5.f : 5.f),
                                              Quat(1, 0, 0, 0));
        ++n;
    }
    Step(150);
    for (auto& h : all) {
        SceneObject* o = h.get();
        if (!o) continue;
        // The floor's top is at y = 0, so a unit box rests near 0.5. Below 0.2 it sank in or fell
        // through; at 1.5 it never dropped.
        EXPECT_GT(o->transform().position().y, 0.2f) << o->name;
        EXPECT_LT(o->transform().position().y, 1.5f) << o->name;
    }
    EXPECT_GT(Count("b.CollisionEnter") + Count("b.TriggerEnter"), 20);
}

}  // namespace
}  // namespace kv::test
