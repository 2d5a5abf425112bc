// Contacts and triggers: the order of enter/stay/exit, who receives them, normals, layers, and
// callbacks that destroy or deactivate what they touch.
#include "tests/physics/PhysicsFixture.h"

namespace kv::test {
namespace {

// The log reduced to runs: "a.TriggerStay" repeated becomes one entry.
std::vector<std::string> Runs(const std::vector<std::string>& log, const std::string& id) {
    std::vector<std::string> out;
    for (auto& e : log)
        if (e.rfind(id + ".", 0) == 0 && (out.empty() || out.back() != e)) out.push_back(e);
    return out;
}

TEST_F(PhysicsTest, TriggerEnterStayExitArriveInOrderAsABodyPassesThrough) {
    SceneObject* gate = Obj("gate", Vec3(0, 0, 10));
    Box(gate, Vec3(4, 4, 2), /*trigger=*/true);
    Record(gate, "gate");
    SceneObject* car = Obj("car", Vec3(0, 0, 0));
    Sphere(car, 0.5f);
    Rigidbody* rb = Body(car, 1);
    Record(car, "car");
    rb->setVelocity(Vec3(0, 0, 10));  // 0.2 per step: about 15 steps inside
    Step(150);
    EXPECT_EQ(Runs(log, "gate"),
              (std::vector<std::string>{"gate.TriggerEnter", "gate.TriggerStay", "gate.TriggerExit"}));
    EXPECT_EQ(Runs(log, "car"),
              (std::vector<std::string>{"car.TriggerEnter", "car.TriggerStay", "car.TriggerExit"}));
    EXPECT_GT(Count("gate.TriggerStay"), 10);
    EXPECT_EQ(Count("car.CollisionEnter"), 0);  // a trigger has no contact response
    EXPECT_NEAR(rb->velocity().z, 10, 1e-4f);
    ASSERT_EQ(gate->GetComponent<Recorder>()->triggerOthers.size(), 1u);
    EXPECT_EQ(gate->GetComponent<Recorder>()->triggerOthers[0], car->GetComponent<Collider>());
}

TEST_F(PhysicsTest, TriggerOnAKinematicVehicleSeesAnotherAndTellsItsChildAndItsRoot) {
    // A police car: kinematic root with a body collider and a child sensor volume.
    SceneObject* police = Obj("police", Vec3(0, 0, 0));
    police->tag = "PoliceCar";
    Box(police, Vec3(2, 1, 4));
    Rigidbody* rp = Body(police, 1, true);
    SceneObject* sensor = Obj("sensor", Vec3(0, 0, 5), &police->transform());
    sensor->tag = "Sensor";
    Box(sensor, Vec3(2, 1, 4), true);
    Record(police, "root");
    Record(sensor, "sensor");
    // A truck moved by its transform (static-like kinematic) ahead in the lane.
    SceneObject* truck = Obj("truck", Vec3(0, 0, 12));
    Box(truck, Vec3(2, 2, 6));
    Body(truck, 1, true);
    Step(2);
    for (int i = 0; i < 20; ++i) {
        rp->MovePosition(rp->position() + Vec3(0, 0, 0.25f));
        Step();
    }
    EXPECT_EQ(Count("sensor.TriggerEnter"), 1);
    EXPECT_EQ(Count("root.TriggerEnter"), 1);
    EXPECT_GT(Count("sensor.TriggerStay"), 1);
    EXPECT_EQ(Count("root.CollisionEnter"), 0);  // kinematic against kinematic: no contact
    ASSERT_FALSE(sensor->GetComponent<Recorder>()->triggerOthers.empty());
    EXPECT_EQ(sensor->GetComponent<Recorder>()->triggerOthers[0]->gameObject().name, "truck");
}

TEST_F(PhysicsTest, ContactNormalsPointTowardTheReceiverAndNameTheChildCollider) {
    SceneObject* ground = Obj("ground", Vec3(0, -0.5f, 0));
    ground->tag = "road";
    Box(ground, Vec3(20, 1, 20));
    Recorder* rg = Record(ground, "ground");
    SceneObject* car = Obj("car", Vec3(0, 3, 0));
    car->tag = "Player";
    Rigidbody* rb = Body(car, 2);
    rb->useGravity = true;
    SceneObject* bumper = Obj("bumper", Vec3(0, 0, 0), &car->transform());
    bumper->tag = "przod";
    Box(bumper, Vec3(1));
    Recorder* rc = Record(car, "car");
    Recorder* rbump = Record(bumper, "bumper");
    Step(80);

    ASSERT_EQ(rc->enters.size(), 1u);
    ASSERT_EQ(rbump->enters.size(), 1u);  // the collider's own object hears it as well
    ASSERT_EQ(rg->enters.size(), 1u);
    const Collision& toCar = rc->enters[0];
    ASSERT_GT(toCar.contactCount(), 0);
    for (const ContactPoint& p : toCar.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // toward the car, which is above
        EXPECT_LE(p.separation, 0);
        EXPECT_EQ(p.thisCollider, bumper->GetComponent<Collider>());
    }
    EXPECT_EQ(toCar.gameObject, ground);
    EXPECT_EQ(toCar.rigidbody, nullptr);
    EXPECT_GT(toCar.relativeVelocity.y, 1) << "the ground comes up at the falling car";
    const Collision& toGround = rg->enters[0];
    ASSERT_GT(toGround.contactCount(), 0);
    EXPECT_NEAR(toGround.contacts[0].normal.y, -1, 1e-3f);
    EXPECT_EQ(toGround.collider, bumper->GetComponent<Collider>());
    EXPECT_EQ(toGround.collider->tag(), "przod");
    EXPECT_EQ(toGround.rigidbody, rb);
    EXPECT_LT(toGround.relativeVelocity.y, -1) << "the car came down onto it";
    // Lying still, it stays in contact without flickering.
    EXPECT_EQ(Count("car.CollisionExit"), 0);
    EXPECT_GT(Count("car.CollisionStay"), 30);
}

TEST_F(PhysicsTest, SideHitNormalIsHorizontalForBothBodies) {
    SceneObject* a = Obj("a", Vec3(0, 0, 0));
    Box(a, Vec3(1));
    Rigidbody* ra = Body(a, 1);
    Recorder* reca = Record(a, "a");
    // Two bodies of several children each: the hit names the children that touched.
    SceneObject* aTail = Obj("aTail", Vec3(0, 0, -3), &a->transform());
    Box(aTail, Vec3(1));
    SceneObject* b = Obj("b", Vec3(3, 0, 0));
    Body(b, 1);
    Recorder* recb = Record(b, "b");
    SceneObject* bFar = Obj("bFar", Vec3(0, 0, 3), &b->transform());
    bFar->tag = "tyl";
    Box(bFar, Vec3(1));
    SceneObject* bNear = Obj("bNear", Vec3(0, 0, 0), &b->transform());
    bNear->tag = "bok";
    Box(bNear, Vec3(1));
    ra->setVelocity(Vec3(10, 0, 0));
    Step(20);
    ASSERT_FALSE(reca->enters.empty());
    ASSERT_FALSE(recb->enters.empty());
    EXPECT_NEAR(reca->enters[0].contacts[0].normal.x, -1, 1e-3f);  // from b toward a
    EXPECT_NEAR(recb->enters[0].contacts[0].normal.x, 1, 1e-3f);
    EXPECT_NEAR(recb->enters[0].relativeVelocity.x, 10, 1e-3f);  // a (the other) came at it
    EXPECT_EQ(reca->enters[0].collider->tag(), "bok");
    EXPECT_EQ(reca->enters[0].rigidbody, b->GetComponent<Rigidbody>());
    EXPECT_EQ(recb->enters[0].contacts[0].thisCollider, bNear->GetComponent<Collider>());
    EXPECT_EQ(recb->enters[0].collider, a->GetComponent<Collider>());
    EXPECT_EQ(reca->enters.size(), 1u);
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOtherAndChildLayersCount) {
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    SceneObject* ghost = Obj("ghost", Vec3(0, 0, 0));
    ghost->layer = 8;
    Box(ghost);
    Rigidbody* rg = Body(ghost, 1);
    Record(ghost, "ghost");
    SceneObject* wall = Obj("wall", Vec3(3, 0, 0));
    wall->layer = 9;
    Box(wall, Vec3(1, 5, 5));
    // A second wall whose child collider is on a colliding layer stops it.
    SceneObject* wall2 = Obj("wall2", Vec3(8, 0, 0));
    wall2->layer = 9;
    SceneObject* part = Obj("part", Vec3(0), &wall2->transform());
    part->layer = 0;
    Box(part, Vec3(1, 5, 5));
    rg->setVelocity(Vec3(10, 0, 0));
    Step(60);
    EXPECT_GT(ghost->transform().position().x, 4);
    EXPECT_LT(ghost->transform().position().x, 8);
    EXPECT_EQ(Count("ghost.CollisionEnter"), 1);

    // A change of the matrix at run time lets it through the second wall.
    Physics::IgnoreLayerCollision(8, 0);
    rg->setVelocity(Vec3(10, 0, 0));
    Step(40);
    EXPECT_GT(ghost->transform().position().x, 9);

    // A change of the object's layer is picked up at the next step: now the first wall stops it.
    ghost->transform().setPosition(Vec3(0, 0, 0));
    ghost->layer = 0;
    rg->setVelocity(Vec3(10, 0, 0));
    Step(40);
    EXPECT_LT(ghost->transform().position().x, 2.01f);
}

TEST_F(PhysicsTest, DestroyingObjectsInTheirOwnContactCallbackIsSafe) {
    SceneObject* ground = Obj("ground", Vec3(0, -0.5f, 0));
    Box(ground, Vec3(20, 1, 20));
    Recorder* rg = Record(ground, "ground");
    // Three boxes land at once; each destroys itself at once, and the ground destroys one more.
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 3; ++i) {
        SceneObject* b = Obj("box" + std::to_string(i), Vec3(float(i) * 2, 1, 0));
        Box(b);
        Rigidbody* rb = Body(b, 1);
        rb->setVelocity(Vec3(0, -10, 0));
        Recorder* r = Record(b, "box");
        r->onCollisionEnter = [this](Recorder& self, const Collision&) {
            engine.DestroyImmediate(&self.gameObject());
        };
        boxes.push_back(b);
    }
    Handle<SceneObject> last = boxes.back();
    rg->onCollisionEnter = [this, last](Recorder&, const Collision&) {
        if (last) engine.DestroyImmediate(last.get());
    };
    // And one that asks for destruction the usual way, at the end of the frame.
    SceneObject* d = Obj("deferred", Vec3(-3, 1, 0));
    Box(d);
    Body(d, 1)->setVelocity(Vec3(0, -10, 0));
    Record(d, "deferred")->onCollisionEnter = [this](Recorder& self, const Collision&) {
        engine.Destroy(&self.gameObject());
    };
    Handle<SceneObject> hd = d;
    Step(20);
    EXPECT_FALSE(hd);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine.Find("box" + std::to_string(i)), nullptr);
    EXPECT_GE(Count("box.CollisionEnter"), 2);
    EXPECT_EQ(Count("box.CollisionExit"), 0);
    EXPECT_EQ(Count("deferred.CollisionEnter"), 1);
    EXPECT_EQ(Count("ground.CollisionExit"), 0);  // destroyed partners end their contacts silently
    Step(5);
}

TEST_F(PhysicsTest, AReceiverStoppedByAnEarlierCallbackOnItsObjectHearsNothing) {
    // The zone's first receiver acts on its trigger enter; the second, after it on the same
    // object, must not be called once it, its object or the other side is gone.
    struct Case {
        const char* name;
        std::function<void(Engine&, Recorder& self, Recorder& next, Collider& other)> act;
    };
    const Case cases[] = {
        {"disables", [](Engine&, Recorder&, Recorder& next, Collider&) { next.set_enabled(false); }},
        {"deactivates",
         [](Engine&, Recorder& self, Recorder&, Collider&) { self.gameObject().SetActive(false); }},
        {"destroys",
         [](Engine& e, Recorder&, Recorder&, Collider& other) { e.DestroyImmediate(&other.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        SceneObject* zone = Obj("zone", Vec3(0));
        Box(zone, Vec3(4), true);
        Recorder* first = Record(zone, "first");
        Recorder* second = Record(zone, "second");
        SceneObject* chest = Obj("chest", Vec3(0));
        Sphere(chest);
        Body(chest, 1, true);
        first->onTriggerEnter = [this, &c, second](Recorder& self, Collider& other) {
            c.act(engine, self, *second, other);
        };
        Handle<SceneObject> hz = zone, hc = chest;
        Step(2);
        EXPECT_EQ(Count("first.TriggerEnter"), 1);
        EXPECT_EQ(Count("second.TriggerEnter"), 0);
        if (hz) engine.DestroyImmediate(hz.get());
        if (hc) engine.DestroyImmediate(hc.get());
        Step();
    }
}

TEST_F(PhysicsTest, DeactivatedColliderEndsItsContactsWithAnExitToTheOtherSide) {
    SceneObject* zone = Obj("zone", Vec3(0));
    Box(zone, Vec3(4), true);
    Record(zone, "zone");
    SceneObject* chest = Obj("chest", Vec3(0));
    Sphere(chest);
    Body(chest, 1, true);
    Record(chest, "chest");
    Recorder* rz = zone->GetComponent<Recorder>();
    rz->onTriggerEnter = [](Recorder&, Collider& other) { other.gameObject().SetActive(false); };
    Step(3);
    EXPECT_FALSE(chest->activeSelf());
    EXPECT_EQ(Runs(log, "zone"), (std::vector<std::string>{"zone.TriggerEnter", "zone.TriggerExit"}));
    // The chest heard the enter only if its side came first; once inactive it hears nothing.
    int chestEnters = Count("chest.TriggerEnter");
    EXPECT_LE(chestEnters, 1);
    EXPECT_EQ(Count("chest.TriggerExit"), 0);

    // Back in the pool and active again: a fresh enter.
    chest->SetActive(true);
    rz->onTriggerEnter = nullptr;
    Step(2);
    EXPECT_EQ(Count("zone.TriggerEnter"), 2);
    EXPECT_EQ(Count("chest.TriggerEnter"), chestEnters + 1);
}

TEST_F(PhysicsTest, ComponentsAddedInAnyOrderFormOneBody) {
    // Colliders first, the body last, as a loader may build them.
    SceneObject* car = Obj("car", Vec3(0, 0, 0));
    Box(car, Vec3(1));
    SceneObject* child = Obj("child", Vec3(0, 0, 2), &car->transform());
    Box(child, Vec3(1));
    Step();
    Rigidbody* rb = Body(car, 1);
    rb->setVelocity(Vec3(0, 0, 5));
    Step();
    EXPECT_EQ(car->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(child->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(rb->centerOfMass().z, 1, 1e-5f);  // between the two equal boxes
    // Removing the body leaves the colliders static where they are.
    engine.DestroyImmediate(car);
    Step();
}

}  // namespace
}  // namespace kv::test
