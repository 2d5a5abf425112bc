// The cost of one physics step on the road: the player's car (a dynamic compound that never
// sleeps, swept for tunnelling, with 4 wheel rays a step), 12 kinematic vehicles moved every step and
// 40 trigger volumes,
// through the runtime (PhysicsModule: sync, step, write-back, contact pairs and callbacks) and
// through a bare Bullet world holding the same bodies with nothing around it, bare once as it
// is and once with the fast-body sweep the runtime does after every step (a sphere swept along
// the car's motion, stopping it at the first solid hit). Both ratios are printed at the end; the
// one with the sweep compares like for like.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kLoop = 400;     // everything wraps around this stretch of road
constexpr float kCarSpeed = 40;  // units per second
constexpr int kVehicles = 12;
constexpr int kTriggers = 40;
const float kLanes[4] = {-3.75f, -1.25f, 1.25f, 3.75f};
constexpr int kCarLayer = 8;
// The wheels' rays, from the car's centre of mass, straight down (as the wheel springs cast them).
const float kWheels[4][2] = {{-0.8f, 1.5f}, {0.8f, 1.5f}, {-0.8f, -1.5f}, {0.8f, -1.5f}};
constexpr float kWheelRay = 1.16f;

// Where things are: shared by both worlds so they do the same work.
struct Layout {
    float carX = 1.25f;
    struct Vehicle {
        float x, z, speed;
    };
    std::vector<Vehicle> vehicles;
    std::vector<kv::Vec3> triggers;
    Layout() {
        const float others[3] = {kLanes[0], kLanes[1], kLanes[3]};
        for (int i = 0; i < kVehicles; ++i)
            vehicles.push_back({others[i % 3], 20.f + i * 31.f, (i % 3 < 2) ? -15.f : 25.f});
        for (int i = 0; i < kTriggers; ++i) triggers.push_back(kv::Vec3(kLanes[i % 4], 0.5f, 5.f + i * 10.f));
    }
};

float Wrap(float z) {
    return z > kLoop ? z - kLoop : (z < 0 ? z + kLoop : z);
}

// Counts callbacks so that dispatch has a receiver, as game code would.
class Counter : public kv::Component {
    KV_COMPONENT(Counter)
  public:
    long long n = 0;
    void OnCollisionStay(const kv::Collision& c) override { n += c.contactCount(); }
    void OnCollisionEnter(const kv::Collision&) override { ++n; }
    void OnTriggerEnter(kv::Collider&) override { ++n; }
    void OnTriggerStay(kv::Collider&) override { ++n; }
    void OnTriggerExit(kv::Collider&) override { ++n; }
};

struct RuntimeWorld {
    kv::Engine engine;
    kv::PhysicsModule* physics;
    kv::Rigidbody* car;
    std::vector<kv::Rigidbody*> vehicles;
    Layout layout;
    double rays = 0;

    RuntimeWorld() {
        physics = engine.AddModule(std::make_unique<kv::PhysicsModule>());
        auto* ground = engine.CreateObject("ground");
        ground->transform().setPosition(kv::Vec3(0, -0.5f, kLoop / 2));
        ground->AddComponent<kv::BoxCollider>()->size = kv::Vec3(40, 1, kLoop * 3);

        auto* c = engine.CreateObject("car");
        c->transform().setPosition(kv::Vec3(layout.carX, 0.6f, 0));
        car = c->AddComponent<kv::Rigidbody>();
        car->mass = 10;
        car->neverSleep = true;
        car->continuousDetection = true;
        c->AddComponent<Counter>();
        auto* colider = engine.CreateObject("Colider", &c->transform());
        colider->layer = kCarLayer;
        colider->AddComponent<kv::BoxCollider>()->size = kv::Vec3(1.8f, 0.6f, 4);
        const kv::Vec3 parts[3] = {kv::Vec3(0, 0.1f, 1.9f), kv::Vec3(0, 0.1f, -1.9f),
                                   kv::Vec3(0, 0.5f, -0.3f)};
        for (const kv::Vec3& p : parts) {
            auto* part = engine.CreateObject("part", &colider->transform());
            part->transform().setLocalPosition(p);
            part->layer = kCarLayer;
            part->AddComponent<kv::BoxCollider>()->size = kv::Vec3(1.7f, 0.4f, 0.4f);
        }
        car->setVelocity(kv::Vec3(0, 0, kCarSpeed));

        for (auto& v : layout.vehicles) {
            auto* o = engine.CreateObject("vehicle");
            o->transform().setPosition(kv::Vec3(v.x, 1, v.z));
            o->AddComponent<kv::BoxCollider>()->size = kv::Vec3(2, 2, 6);
            auto* rb = o->AddComponent<kv::Rigidbody>();
            rb->isKinematic = true;
            vehicles.push_back(rb);
        }
        for (const kv::Vec3& p : layout.triggers) {
            auto* o = engine.CreateObject("chest");
            o->transform().setPosition(p);
            auto* b = o->AddComponent<kv::BoxCollider>();
            b->size = kv::Vec3(1.5f);
            b->isTrigger = true;
            o->AddComponent<Counter>();
        }
    }

    void Step() {
        // What the car and the traffic do every physics step.
        kv::Vec3 v = car->velocity();
        kv::Vec3 com = car->worldCenterOfMass();
        for (auto& w : kWheels) {
            kv::RaycastHit hit;
            if (kv::Physics::Raycast(com + kv::Vec3(w[0], 0, w[1]), kv::Vec3(0, -1, 0), hit, kWheelRay,
                                     ~(1u << kCarLayer), false))
                rays += hit.distance;
        }
        car->AddForce(kv::Vec3(0, 0, (kCarSpeed - v.z) * 5), kv::ForceMode::Acceleration);
        float toLane = (layout.carX - com.x) * 20;
        car->AddForceAtPosition(kv::Vec3(toLane, 0, 0), com + kv::Vec3(0, 0, 1), kv::ForceMode::Acceleration);
        car->AddForceAtPosition(kv::Vec3(toLane, 0, 0), com + kv::Vec3(0, 0, -1),
                                kv::ForceMode::Acceleration);
        if (car->position().z > kLoop) car->transform().setPosition(car->position() - kv::Vec3(0, 0, kLoop));
        for (size_t i = 0; i < vehicles.size(); ++i) {
            kv::Vec3 p = vehicles[i]->position();
            float z = p.z + layout.vehicles[i].speed * kDt;
            if (z != Wrap(z))
                vehicles[i]->transform().setPosition(kv::Vec3(p.x, p.y, Wrap(z)));  // a teleport
            else
                vehicles[i]->MovePosition(kv::Vec3(p.x, p.y, z));
        }
        physics->FixedStep(kDt);
        ++engine.clock().fixedStepCount;  // as the engine counts steps: the next rays sync once again
    }
};

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btRigidBody* car = nullptr;
    std::vector<btRigidBody*> vehicles;
    Layout layout;
    double rays = 0;

    struct NotTheCar : btCollisionWorld::ClosestRayResultCallback {
        const btCollisionObject* car;
        NotTheCar(const btVector3& a, const btVector3& b, const btCollisionObject* c)
            : ClosestRayResultCallback(a, b), car(c) {
            m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as the runtime casts
        }
        bool needsCollision(btBroadphaseProxy* p) const override {
            auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            return o != car && o->hasContactResponse();
        }
    };

    // The runtime's sweep: a sphere inside the car's shape, swept from where its centre of mass
    // was before the step to where it is after, against solids that respond to contact.
    struct SweepHit : btCollisionWorld::ClosestConvexResultCallback {
        const btCollisionObject* car;
        btVector3 motion;
        SweepHit(const btVector3& a, const btVector3& b, const btCollisionObject* c)
            : ClosestConvexResultCallback(a, b), car(c), motion(b - a) {}
        bool needsCollision(btBroadphaseProxy* p) const override {
            auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            return o != car && o->hasContactResponse();
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.dot(motion) >= 0) return 1;
            return ClosestConvexResultCallback::addSingleResult(r, true);
        }
    };
    bool sweep = false;
    float sweepRadius = 0;
    long long sweeps = 0;

    void Sweep(const btVector3& from) {
        btVector3 to = car->getWorldTransform().getOrigin();
        if ((to - from).length2() <= sweepRadius * sweepRadius) return;
        ++sweeps;
        btSphereShape sphere(sweepRadius);
        SweepHit cb(from, to, car);
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), cb);
        if (!cb.hasHit()) return;
        btTransform t = car->getWorldTransform();
        t.setOrigin(from.lerp(to, cb.m_closestHitFraction));
        car->setWorldTransform(t);
        car->setInterpolationWorldTransform(t);
        world.updateSingleAabb(car);
    }

    template <class S, class... A>
    S* Shape(A&&... a) {
        auto s = std::make_unique<S>(std::forward<A>(a)...);
        S* raw = s.get();
        shapes.push_back(std::move(s));
        return raw;
    }
    btRigidBody* Body(float mass, btCollisionShape* shape, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = 0.6f;  // as the runtime's bodies and colliders
        auto b = std::make_unique<btRigidBody>(info);
        btRigidBody* raw = b.get();
        objects.push_back(std::move(b));
        return raw;
    }

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The settings the runtime uses: static objects asleep, their boxes updated when moved.
        world.setForceUpdateAllAabbs(false);
        btRigidBody* ground =
            Body(0, Shape<btBoxShape>(btVector3(20, 0.5f, kLoop * 1.5f)), btVector3(0, -0.5f, kLoop / 2));
        world.addRigidBody(ground);

        auto* compound = Shape<btCompoundShape>();
        compound->addChildShape(btTransform::getIdentity(), Shape<btBoxShape>(btVector3(0.9f, 0.3f, 2)));
        const btVector3 parts[3] = {btVector3(0, 0.1f, 1.9f), btVector3(0, 0.1f, -1.9f),
                                    btVector3(0, 0.5f, -0.3f)};
        for (const btVector3& p : parts)
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), p),
                                    Shape<btBoxShape>(btVector3(0.85f, 0.2f, 0.2f)));
        car = Body(10, compound, btVector3(layout.carX, 0.6f, 0));
        {
            // As the runtime sizes it: 0.8 of the shortest reach from the centre to the box's faces.
            btVector3 mn, mx;
            compound->getAabb(btTransform::getIdentity(), mn, mx);
            sweepRadius = 0.8f * std::min({mx.x(), mx.y(), mx.z(), -mn.x(), -mn.y(), -mn.z()});
        }
        car->setActivationState(DISABLE_DEACTIVATION);
        // The runtime's default angular drag, 0.05 of the spin a second, as Bullet damps it.
        car->setDamping(0, 1 - std::pow(1 - 0.05f * kDt, 1 / kDt));
        world.addRigidBody(car);
        car->setLinearVelocity(btVector3(0, 0, kCarSpeed));

        // The runtime's pairs: trigger volumes overlap any body, kinematic ones too; kinematic and
        // static objects never pair with each other. Bullet's default groups would leave the
        // traffic's trigger overlaps out.
        constexpr int kKinematic = btBroadphaseProxy::KinematicFilter,
                      kStatic = btBroadphaseProxy::StaticFilter, kSensor = btBroadphaseProxy::SensorTrigger,
                      kAll = btBroadphaseProxy::AllFilter;
        auto* truck = Shape<btBoxShape>(btVector3(1, 1, 3));
        for (auto& v : layout.vehicles) {
            btRigidBody* b = Body(0, truck, btVector3(v.x, 1, v.z));
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            world.addRigidBody(b, kKinematic, kAll ^ kStatic ^ kKinematic);
            b->setActivationState(DISABLE_DEACTIVATION);
            vehicles.push_back(b);
        }
        auto* chest = Shape<btBoxShape>(btVector3(0.75f, 0.75f, 0.75f));
        for (const kv::Vec3& p : layout.triggers) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(chest);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(o.get(), kSensor, kAll ^ kStatic ^ kSensor);
            o->forceActivationState(ISLAND_SLEEPING);
            objects.push_back(std::move(o));
        }
    }
    ~BareWorld() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    void Step() {
        btVector3 v = car->getLinearVelocity();
        btVector3 com = car->getWorldTransform().getOrigin();
        for (auto& w : kWheels) {
            btVector3 from = com + btVector3(w[0], 0, w[1]), to = from - btVector3(0, kWheelRay, 0);
            NotTheCar cb(from, to, car);
            world.rayTest(from, to, cb);
            if (cb.hasHit()) rays += cb.m_closestHitFraction * kWheelRay;
        }
        float m = 10;
        car->applyCentralForce(btVector3(0, 0, (kCarSpeed - v.z()) * 5 * m));
        float toLane = (layout.carX - com.x()) * 20 * m;
        car->applyForce(btVector3(toLane, 0, 0), btVector3(0, 0, 1));
        car->applyForce(btVector3(toLane, 0, 0), btVector3(0, 0, -1));
        if (com.z() > kLoop) {
            btTransform t = car->getWorldTransform();
            t.getOrigin().setZ(com.z() - kLoop);
            car->setWorldTransform(t);
            car->setInterpolationWorldTransform(t);
        }
        for (size_t i = 0; i < vehicles.size(); ++i) {
            btTransform t = vehicles[i]->getWorldTransform();
            float z = t.getOrigin().z() + layout.vehicles[i].speed * kDt;
            t.getOrigin().setZ(Wrap(z));
            vehicles[i]->setWorldTransform(t);
            if (z != Wrap(z)) vehicles[i]->setInterpolationWorldTransform(t);
        }
        const btVector3 before = car->getWorldTransform().getOrigin();
        world.stepSimulation(kDt, 1, kDt);
        if (sweep) Sweep(before);
    }
};

void BM_RuntimePhysicsStep(benchmark::State& state) {
    RuntimeWorld w;
    for (int i = 0; i < 100; ++i) w.Step();
    long long n0 = w.car->GetComponent<Counter>()->n;
    for (auto _ : state) w.Step();
    state.counters["car_callbacks_per_step"] =
        double(w.car->GetComponent<Counter>()->n - n0) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["car_z_speed"] = w.car->velocity().z;
}
BENCHMARK(BM_RuntimePhysicsStep)->Unit(benchmark::kMicrosecond);

void BareStep(benchmark::State& state, bool sweep) {
    BareWorld w;
    w.sweep = sweep;
    for (int i = 0; i < 100; ++i) w.Step();
    const long long sweeps = w.sweeps;
    for (auto _ : state) w.Step();
    state.counters["car_z_speed"] = w.car->getLinearVelocity().z();
    if (sweep) {
        state.counters["sweeps_per_step"] =
            double(w.sweeps - sweeps) / double(std::max<int64_t>(1, state.iterations()));
        // Without sweeps this is the other baseline under a wrong name: fail rather than mislead.
        if (w.sweeps == sweeps) state.SkipWithError("the car moved too little to be swept");
    }
}

void BM_BareBulletStep(benchmark::State& state) {
    BareStep(state, false);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStepWithSweep(benchmark::State& state) {
    BareStep(state, true);
}
BENCHMARK(BM_BareBulletStepWithSweep)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's CPU time per step (the median when repeated) to print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> perStep;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration && !perStep.count(name + "/median"))
                perStep[name] = r.GetAdjustedCPUTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                perStep[name] = perStep[name + "/median"] = r.GetAdjustedCPUTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto rt = reporter.perStep.find("BM_RuntimePhysicsStep");
    auto ratio = [&](const char* name, const char* what) {
        auto bare = reporter.perStep.find(name);
        if (rt != reporter.perStep.end() && bare != reporter.perStep.end() && bare->second > 0)
            std::printf("runtime / bare Bullet %s per physics step (CPU): %.2f us / %.2f us = %.2fx\n", what,
                        rt->second, bare->second, rt->second / bare->second);
    };
    ratio("BM_BareBulletStep", "without the sweep");
    ratio("BM_BareBulletStepWithSweep", "with the sweep (like for like)");
    return 0;
}
