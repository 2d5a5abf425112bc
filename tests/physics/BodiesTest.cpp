// Bodies: force modes, forces at points, frozen axes, kinematic moves, fast bodies, teleports.
#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace kv::test {
namespace {

struct ModeCase {
    ForceMode mode;
    float linear;   // dv.x for a push of 10 on a body of mass 2 over one step
    float angular;  // dw.y for a twist of 1 on a unit cube of mass 2 (inertia m/6 = 1/3)
};

TEST_F(PhysicsTest, EachForceModeChangesVelocityByItsFormulaInOneStep) {
    const float m = 2, f = 10, t = 1, inertia = m / 6;
    const ModeCase cases[] = {
        {ForceMode::Force, f / m * kStep, t / inertia * kStep},
        {ForceMode::Acceleration, f * kStep, t * kStep},
        {ForceMode::Impulse, f / m, t / inertia},
        {ForceMode::VelocityChange, f, t},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        SceneObject* o = Obj("cube", Vec3(0, 0, 0));
        Box(o);
        Rigidbody* rb = Body(o, m);
        rb->setVelocity(Vec3(1, 0, 0));
        Step();  // settle membership and mass properties
        Vec3 v0 = rb->velocity(), w0 = rb->angularVelocity();
        rb->AddForce(Vec3(f, 0, 0), c.mode);
        rb->AddTorque(Vec3(0, t, 0), c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x - v0.x, c.linear, 1e-4f);
        EXPECT_NEAR(rb->angularVelocity().y - w0.y, c.angular, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
        engine.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ImpulseBeforeTheFirstStepUsesTheBodysMass) {
    SceneObject* o = Obj("fresh", Vec3(0));
    Box(o);
    Rigidbody* rb = Body(o, 4);
    rb->AddForce(Vec3(8, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
    Step();
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
}

TEST_F(PhysicsTest, ForceOffTheCentreOfMassTurnsTheBody) {
    SceneObject* o = Obj("cube", Vec3(0));
    Box(o);
    Rigidbody* rb = Body(o, 2);
    Step();
    // Pushing +z at a point to the +x side turns the body about -y.
    rb->AddForceAtPosition(Vec3(0, 0, 10), rb->worldCenterOfMass() + Vec3(1, 0, 0), ForceMode::Acceleration);
    Step();
    EXPECT_NEAR(rb->velocity().z, 10 * kStep, 1e-4f);
    // In the acceleration mode the turning part ignores the inertia, like the push ignores mass.
    EXPECT_NEAR(rb->angularVelocity().y, -10 * kStep, 1e-4f);
    Step(10);
    EXPECT_LT(o->transform().forward().x, -0.01f);  // the pose is written back to the transform

    // A push through the centre does not turn.
    SceneObject* p = Obj("other", Vec3(10, 0, 0));
    Box(p);
    Rigidbody* rp = Body(p, 2);
    Step();
    rp->AddForceAtPosition(Vec3(0, 0, 10), rp->worldCenterOfMass(), ForceMode::Force);
    Step();
    EXPECT_NEAR(glm::length(rp->angularVelocity()), 0, 1e-6f);
}

TEST_F(PhysicsTest, CentreOfMassSetInBodySpaceMovesWhereForcesTurnAbout) {
    SceneObject* o = Obj("car", Vec3(5, 0, 0));
    Box(o, Vec3(2, 1, 4));
    Rigidbody* rb = Body(o, 1);
    rb->setCenterOfMass(Vec3(0, -0.5f, 0));
    Step();
    EXPECT_NEAR(glm::distance(rb->worldCenterOfMass(), Vec3(5, -0.5f, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(o->transform().position(), Vec3(5, 0, 0)), 0, 1e-5f);
    rb->AddForceAtPosition(Vec3(1, 0, 0), Vec3(5, -0.5f, 0));
    Step();
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-6f);
}

TEST_F(PhysicsTest, FrozenAxesStayFrozenUnderForceAndContactUntilReleased) {
    SceneObject* o = Obj("frozen", Vec3(0, 1, 0));
    Box(o);
    Rigidbody* rb = Body(o, 1);
    rb->useGravity = true;
    rb->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // A second body rams it off its centre, and forces push along the frozen axis.
    SceneObject* r = Obj("ram", Vec3(-3, 1.4f, 0));
    Box(r);
    Rigidbody* ram = Body(r, 5);
    ram->setVelocity(Vec3(20, 0, 0));
    for (int i = 0; i < 40; ++i) {
        rb->AddForce(Vec3(0, 50, 5));
        rb->AddTorque(Vec3(3, 3, 3));
        rb->AddForceAtPosition(Vec3(0, 30, 0), rb->worldCenterOfMass() + Vec3(0.5f, 0, 0.5f));
        Step();
    }
    EXPECT_FLOAT_EQ(o->transform().position().y, 1);
    EXPECT_GT(o->transform().position().x, 0.2f);  // the ram pushed it along x, which is free
    EXPECT_GT(o->transform().position().z, 0.2f);
    EXPECT_NEAR(std::fabs(glm::dot(o->transform().rotation(), Quat(1, 0, 0, 0))), 1, 1e-6f);
    EXPECT_EQ(rb->angularVelocity(), Vec3(0));

    rb->setConstraints(RigidbodyConstraints::None);
    rb->AddForce(Vec3(0, 50, 0), ForceMode::VelocityChange);
    Step();
    EXPECT_GT(o->transform().position().y, 1.5f);
}

class Mover : public Component {
    KV_COMPONENT(Mover)
  public:
    Vec3 perStep{0};
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        rb->MovePosition(rb->position() + perStep);
    }
};

TEST_F(PhysicsTest, KinematicBodyMovedEachStepReportsItsVelocityAndPushes) {
    SceneObject* truck = Obj("truck", Vec3(0, 0, 0));
    Box(truck, Vec3(2, 2, 2));
    Rigidbody* rb = Body(truck, 1, /*kinematic=*/true);
    truck->AddComponent<Mover>()->perStep = Vec3(0, 0, 0.5f);
    SceneObject* ball = Obj("ball", Vec3(0, 0, 3));
    Sphere(ball);
    Rigidbody* rball = Body(ball, 1);
    Step(3);  // the first step starts the mover
    EXPECT_NEAR(glm::distance(rb->velocity(), Vec3(0, 0, 25)), 0, 1e-3f);
    for (int i = 0; i < 5; ++i) {
        float z = truck->transform().position().z;
        Step();
        EXPECT_NEAR(truck->transform().position().z - z, 0.5f, 1e-4f);
        EXPECT_NEAR(glm::distance(rb->velocity(), Vec3(0, 0, 25)), 0, 1e-3f);
    }
    EXPECT_GT(rball->velocity().z, 10);  // the truck's velocity took part in the contact

    // Turning by MoveRotation reports an angular velocity in radians per second.
    truck->GetComponent<Mover>()->perStep = Vec3(0);
    for (int i = 0; i < 3; ++i) {
        rb->MoveRotation(rb->rotation() * AngleAxis(glm::degrees(0.5f * kStep), kUp));
        Step();
    }
    EXPECT_NEAR(rb->angularVelocity().y, 0.5f, 0.01f);  // Bullet takes the angle from acos in floats

    // A transform set by code is a teleport: no velocity comes of it.
    truck->GetComponent<Mover>()->set_enabled(false);
    truck->transform().setPosition(Vec3(100, 0, 0));
    Step();
    EXPECT_NEAR(glm::length(rb->velocity()), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(rb->position(), Vec3(100, 0, 0)), 0, 1e-4f);
}

TEST_F(PhysicsTest, TransformMovedByCodeTeleportsADynamicBodyKeepingItsVelocity) {
    SceneObject* o = Obj("car", Vec3(0));
    Box(o);
    Rigidbody* rb = Body(o, 1);
    rb->setVelocity(Vec3(0, 0, 10));
    Step();
    o->transform().setPosition(Vec3(1.25f, 0, 75));
    Step();
    EXPECT_NEAR(o->transform().position().x, 1.25f, 1e-4f);
    EXPECT_NEAR(o->transform().position().z, 75 + 10 * kStep, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 10, 1e-4f);
}

TEST_F(PhysicsTest, FastBodyDoesNotPassThroughAThinWall) {
    struct Shape {
        const char* name;
        bool sphere;
    };
    for (Shape s : {Shape{"box", false}, Shape{"sphere", true}}) {
        SCOPED_TRACE(s.name);
        SceneObject* wall = Obj("wall", Vec3(20, 0, 0));
        Box(wall, Vec3(0.5f, 10, 10));
        SceneObject* car = Obj("car", Vec3(0, 0, 0));
        if (s.sphere)
            Sphere(car, 0.5f);
        else
            Box(car, Vec3(1));
        Rigidbody* rb = Body(car, 1);
        rb->continuousDetection = true;
        Record(car, "car");
        rb->setVelocity(Vec3(450, 0, 0));  // 9 units per step
        log.clear();
        for (int i = 0; i < 10; ++i) {
            Step();
            ASSERT_LT(car->transform().position().x, 20) << "step " << i;
        }
        EXPECT_EQ(Count("car.CollisionEnter"), 1);
        engine.DestroyImmediate(car);
        engine.DestroyImmediate(wall);
    }
}

TEST_F(PhysicsTest, BodyWithChildCollidersUsesThemAllAndWritesItsPoseBack) {
    SceneObject* car = Obj("car", Vec3(0, 2, 0));
    Rigidbody* rb = Body(car, 10);
    rb->useGravity = true;
    rb->neverSleep = true;
    SceneObject* front = Obj("front", Vec3(0, 0, 1.5f), &car->transform());
    Box(front, Vec3(2, 1, 1));
    SceneObject* rear = Obj("rear", Vec3(0, 0, -1.5f), &car->transform());
    Box(rear, Vec3(2, 1, 1));
    SceneObject* ground = Obj("ground", Vec3(0, -0.5f, 0));
    Box(ground, Vec3(50, 1, 50));
    Step(100);
    // Resting on both children (each 1 high, centred on the body's origin).
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(front->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(std::fabs(glm::dot(car->transform().rotation(), Quat(1, 0, 0, 0))), 1, 1e-3f);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_EQ(front->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(ground->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, DragTakesItsShareOfTheVelocityEachStep) {
    SceneObject* o = Obj("o", Vec3(0));
    Box(o);
    Rigidbody* rb = Body(o, 1);
    rb->drag = 5;
    rb->setVelocity(Vec3(10, 0, 0));
    Step();
    EXPECT_NEAR(rb->velocity().x, 10 * (1 - 5 * kStep), 1e-3f);
}

}  // namespace
}  // namespace kv::test
