// The memory of objects made and destroyed in play is recycled: a second copy of a template,
// made after the first was destroyed, takes nothing from the heap (its objects, components,
// lists, physics records and Bullet objects all come back from the pools), and the pools' spare
// room meets a peak above what was in use when it was taken.
#include <cstdint>

#include "engine/alloc/AllocCounter.h"
#include "engine/alloc/BlockPool.h"
#include "engine/alloc/PoolAllocator.h"
#include "tests/physics/PhysicsFixture.h"

namespace kv::test {
namespace {

struct ObjectMemoryTest : PhysicsTest {
    SceneObject* tpl = nullptr;
    void SetUp() override {
        PhysicsTest::SetUp();
        if (!AllocCounter::Counting()) GTEST_SKIP() << "this build's allocator cannot be counted";
        // A vehicle-like template: a body with a few solid parts, a trigger and a recorder.
        tpl = engine.CreateTemplate("van");
        Box(tpl, Vec3(2, 1, 4));
        Body(tpl, 3);
        for (int i = 0; i < 3; ++i) Sphere(Obj("wheel", Vec3(float(i) - 1, -0.5f, 0), &tpl->transform()));
        Box(Obj("sensor", Vec3(0, 0, 3), &tpl->transform()), Vec3(1), true);
        Record(tpl, "van");
        SceneObject* ground = Obj("ground", Vec3(0, -2, 0));
        Box(ground, Vec3(50, 1, 50));
    }
    // Made, driven for a few steps, destroyed, and its destruction finished.
    long long Lifetime() {
        AllocCounter::Scope scope;
        SceneObject* van = engine.Instantiate(tpl, Vec3(0, 1, 0), Quat(1, 0, 0, 0));
        van->GetComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 5));
        Step(5);
        engine.Destroy(van);
        Step(2);
        return scope.count();
    }
};

TEST_F(ObjectMemoryTest, ACopyMadeAfterTheLastOneWasDestroyedAllocatesNothing) {
    Step();
    EXPECT_GT(Lifetime(), 0);  // the first one fills the pools
    EXPECT_EQ(Lifetime(), 0);
    EXPECT_EQ(Lifetime(), 0);
}

TEST_F(ObjectMemoryTest, SpareRoomMeetsAPeakAboveWhatWasInUse) {
    Step();
    Lifetime();
    // One out, as a level's own are when the room is taken; then a second beside it, where only
    // one was ever out before.
    SceneObject* a = engine.Instantiate(tpl, Vec3(-5, 1, 0), Quat(1, 0, 0, 0));
    Step(2);
    BlockPool::KeepSpareInAll(32, 100);
    AllocCounter::Scope scope;
    SceneObject* b = engine.Instantiate(tpl, Vec3(5, 1, 0), Quat(1, 0, 0, 0));
    Step(5);
    EXPECT_EQ(scope.count(), 0);
    engine.Destroy(a);
    engine.Destroy(b);
    Step(2);
}

TEST(ObjectMemory, WideAlignedBlocksKeepTheirAlignmentAndComeBack) {
    struct alignas(64) Wide : InObjectMemory {
        unsigned char bytes[200];
    };
    for (int round = 0; round < 2; ++round) {
        Wide* w[5];
        for (Wide*& p : w) {
            p = new Wide;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
            p->bytes[0] = p->bytes[199] = 1;  // the whole object is the caller's (the sanitizers check)
        }
        AllocCounter::Scope scope;
        for (Wide* p : w) delete p;
        for (Wide*& p : w) p = new Wide;
        EXPECT_EQ(scope.count(), 0);
        for (Wide* p : w) delete p;
    }
}

}  // namespace
}  // namespace kv::test
