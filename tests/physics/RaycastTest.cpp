// Ray casts: layer masks, triggers, compound children, what a hit reports.
#include "tests/physics/PhysicsFixture.h"

namespace kv::test {
namespace {

// Boxes are centred on their objects, so near spans z 4 to 6 and far spans 9 to 11, and a ray
// along +z meets them at distances 4 and 9. The struck face looks back at the ray, hence the
// normal z of -1.
TEST_F(PhysicsTest, RaycastHonoursTheLayerMaskAndReportsTheHit) {
    SceneObject* near = Obj("near", Vec3(0, 0, 5));
    Box(near, Vec3(2));
    SceneObject* far = Obj("far", Vec3(0, 0, 10));
    far->layer = 13;
    Box(far, Vec3(2));
    Ray ray{Vec3(0, 0, 0), Vec3(0, 0, 1)};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.point, Vec3(0, 0, 4)), 0, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);

    // 1u << 13 admits layer 13 alone, so the ray passes through near although it is closer.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 150, 1u << 13));
    EXPECT_EQ(hit.gameObject, far);
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(ray, hit, 8.5f, 1u << 13));  // out of reach
    EXPECT_FALSE(Physics::Raycast(ray, hit, 150, 1u << 12));   // nothing on that layer
    EXPECT_FALSE(Physics::Raycast(Ray{Vec3(0, 0, 0), Vec3(0, 0, -1)}, hit));

    // "Ignore Raycast" is left out by the default mask.
    near->layer = 2;
    Physics::SyncTransforms();  // a change after this frame's first query
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject, far);

    // AllLayers takes in layer 2 again, so near is back. Hits are expected nearest first, and the
    // size is asserted because the next lines index both.
    auto all = Physics::RaycastAll(ray, 100, Physics::AllLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject, near);
    EXPECT_EQ(all[1].gameObject, far);
}

TEST_F(PhysicsTest, RaycastSkipsTriggersWhenAskedAndMaskedChildrenOfABody) {
    SceneObject* trigger = Obj("trigger", Vec3(0, 5, 0));
    Box(trigger, Vec3(4, 1, 4), true);
    // A car whose body collider is on layer 8 and whose child sensor is on layer 0.
    SceneObject* car = Obj("car", Vec3(0, 0, 0));
    car->layer = 8;
    Box(car, Vec3(2, 1, 4));
    Rigidbody* rb = Body(car, 1);
    SceneObject* roof = Obj("roof", Vec3(0, 1, 0), &car->transform());
    Box(roof, Vec3(1));  // layer 0
    Ray down{Vec3(0, 10, 0), Vec3(0, -1, 0)};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.gameObject, trigger);
    // Without triggers the first surface is the roof's top at 1 + 0.5 = 1.5, which is 10 - 1.5 =
    // 8.5 from the start. The hit names the child that owns the collider, but the Rigidbody of its
    // parent.
    ASSERT_TRUE(Physics::Raycast(down, hit, 100, Physics::DefaultRaycastLayers, /*hitTriggers=*/false));
    EXPECT_EQ(hit.gameObject, roof);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    // The mask is matched against the layer of the collider's own object, not the body's: roof is
    // passed over and the car's top at 0.5 gives 9.5.
    ASSERT_TRUE(Physics::Raycast(down, hit, 100, 1u << 8, false));
    EXPECT_EQ(hit.gameObject, car);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
}

TEST_F(PhysicsTest, RaycastSeesObjectsMovedOrAddedThisFrame) {
    SceneObject* button = Obj("button", Vec3(0, 0, 0));
    button->layer = 13;
    Box(button, Vec3(1));
    // Moved after the collider was added but before any query, so the first query must find it
    // without a sync, at 20 - 0.5 = 19.5.
    button->transform().setPosition(Vec3(3, 0, 20));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 0, 0), Vec3(0, 0, 1), hit, 150, 8192));
    EXPECT_EQ(hit.gameObject, button);
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    // Moved again after this frame's first query: seen once synced, and at the next step anyway.
    button->transform().setPosition(Vec3(3, 0, 30));
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 0, 0), Vec3(0, 0, 1), hit, 150, 8192));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
    // No SyncTransforms this time: Step alone has to carry the new position over.
    button->transform().setPosition(Vec3(3, 0, 40));
    Step();
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 0, 0), Vec3(0, 0, 1), hit, 150, 8192));
    EXPECT_NEAR(hit.distance, 39.5f, 1e-3f);
    // An inactive object must drop out of queries at once, with no sync or step in between.
    button->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vec3(3, 0, 0), Vec3(0, 0, 1), hit, 150, 8192));
}

// With no physics module the components act as plain data: the velocity reads back as set,
// untouched by the force, and a tick must still get through.
TEST(PhysicsWithoutModule, QueriesReturnNothing) {
    Engine engine;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_TRUE(Physics::RaycastAll(Ray{}).empty());
    SceneObject* o = engine.CreateObject("o");
    auto* rb = o->AddComponent<Rigidbody>();
    o->AddComponent<BoxCollider>();
    rb->AddForce(Vec3(1, 0, 0));
    rb->setVelocity(Vec3(0, 1, 0));
    EXPECT_EQ(rb->velocity(), Vec3(0, 1, 0));
    engine.Tick(kStep);
}

TEST(PhysicsLayers, NamesAndMasks) {
    EXPECT_EQ(Physics::NameToLayer("Default"), 0);
    EXPECT_EQ(Physics::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Physics::NameToLayer("NoSuchLayer"), -1);
    Physics::SetLayerName(13, "Touch");
    // A name without a layer adds no bit, so the mask is just 1 << 13 = 8192.
    EXPECT_EQ(Physics::GetMask({"Touch", "NoSuchLayer"}), 8192u);
    EXPECT_EQ(Physics::LayerToName(13), "Touch");
}

}  // namespace
}  // namespace kv::test
