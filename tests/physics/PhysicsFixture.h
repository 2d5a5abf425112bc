// A small world for physics tests: an Engine with a PhysicsModule, helpers that build bodies and
// colliders in a line each, and a recorder of contact and trigger callbacks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace kv::test {

constexpr float kStep = 0.02f;

// Writes "id.Kind" for each callback it receives and keeps what the last collision said.
class Recorder : public Component {
    KV_COMPONENT(Recorder)
  public:
    std::string id;
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> enters;
    std::vector<Collider*> triggerOthers;
    std::function<void(Recorder&, const Collision&)> onCollisionEnter;
    std::function<void(Recorder&, Collider&)> onTriggerEnter;

    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter");
        enters.push_back(c);
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay(const Collision&) override { Add("CollisionStay"); }
    void OnCollisionExit(const Collision&) override { Add("CollisionExit"); }
    void OnTriggerEnter(Collider& c) override {
        Add("TriggerEnter");
        triggerOthers.push_back(&c);
        if (onTriggerEnter) onTriggerEnter(*this, c);
    }
    void OnTriggerStay(Collider&) override { Add("TriggerStay"); }
    void OnTriggerExit(Collider&) override { Add("TriggerExit"); }

  private:
    void Add(const char* kind) {
        if (log) log->push_back(id + "." + kind);
    }
};

struct PhysicsTest : ::testing::Test {
    Engine engine;
    PhysicsModule* physics = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        physics = engine.AddModule(std::make_unique<PhysicsModule>());
        Time::setFixedDeltaTime(kStep);
    }

    SceneObject* Obj(const std::string& name, const Vec3& pos, Transform* parent = nullptr) {
        SceneObject* o = engine.CreateObject(name, parent);
        if (parent)
            o->transform().setLocalPosition(pos);
        else
            o->transform().setPosition(pos);
        return o;
    }
    BoxCollider* Box(SceneObject* o, const Vec3& size = Vec3(1), bool trigger = false) {
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    SphereCollider* Sphere(SceneObject* o, float radius = 0.5f, bool trigger = false) {
        auto* s = o->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    // A body with no gravity and no drag, so that a step changes velocity by the forces alone.
    Rigidbody* Body(SceneObject* o, float mass = 1, bool kinematic = false) {
        auto* r = o->AddComponent<Rigidbody>();
        r->mass = mass;
        r->useGravity = false;
        r->drag = 0;
        r->angularDrag = 0;
        r->isKinematic = kinematic;
        return r;
    }
    Recorder* Record(SceneObject* o, const std::string& id) {
        auto* r = o->AddComponent<Recorder>();
        r->id = id;
        r->log = &log;
        return r;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(kStep);
    }
    int Count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
};

}  // namespace kv::test
