// Physics components read from scene text through the registry.
#include "engine/content/SceneLoader.h"
#include "engine/physics/PhysicsRegistration.h"
#include "tests/physics/PhysicsFixture.h"

namespace kv::test {
namespace {

// Builds a small car from scene text, then checks the values on the components and, after one
// step, how the physics world joined them. A second text with an unknown constraint name must be
// refused as a whole. Both go into the same engine, so the component types are registered once,
// ahead of the first build.
TEST_F(PhysicsTest, SceneFileBuildsBodiesAndCollidersWithTheirFields) {
    RegisterPhysicsComponents();
    const char* scene = R"({"objects": [
      {"name": "Car", "position": [0, 2, 0], "components": [
          {"type": "Rigidbody", "mass": 12, "useGravity": false, "neverSleep": true,
           "constraints": ["FreezeRotation", "FreezePositionX"], "centerOfMass": [0, -0.25, 0]}],
       "children": [
          {"name": "Colider", "layer": 8, "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
          {"name": "Sensor", "position": [0, 0, 5],
           "components": [{"type": "SphereCollider", "radius": 2, "isTrigger": true}]},
          {"name": "Pole", "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 3,
                                           "direction": "Z", "center": [0, 1, 0]}]}]}
    ]})";
    std::string error;
    ASSERT_TRUE(content::BuildSceneFromText(engine, scene, "test.json", error)) << error;
    SceneObject* car = engine.Find("Car");
    ASSERT_NE(car, nullptr);
    auto* rb = car->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 12);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    // Giving centerOfMass in the text has to switch off the automatic centre, or the colliders
    // would decide it.
    EXPECT_FALSE(rb->automaticCenterOfMass);
    auto* pole = engine.Find("Car/Pole")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(pole->direction, 2);
    EXPECT_EQ(pole->center, Vec3(0, 1, 0));
    EXPECT_TRUE(engine.Find("Car/Sensor")->GetComponent<SphereCollider>()->isTrigger);
    Step();
    // The collider's object has no body of its own, so it must attach to the one on its parent.
    EXPECT_EQ(engine.Find("Car/Colider")->GetComponent<Collider>()->attachedRigidbody(), rb);
    // The car's height of 2 plus the local offset of -0.25; with gravity off the step does not
    // lower it.
    EXPECT_NEAR(rb->worldCenterOfMass().y, 1.75f, 1e-4f);

    const char* bad = R"({"objects": [{"name": "X", "components": [
        {"type": "Rigidbody", "constraints": ["FreezeSideways"]}]}]})";
    EXPECT_FALSE(content::BuildSceneFromText(engine, bad, "bad.json", error));
    EXPECT_NE(error.find("FreezeSideways"), std::string::npos) << error;
    // The object comes before the bad value in the text, yet nothing of it may stay in the engine.
    EXPECT_EQ(engine.Find("X"), nullptr);
}

}  // namespace
}  // namespace kv::test
