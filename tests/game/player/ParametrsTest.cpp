/*
 * Builds a car by hand in a bare engine and checks three behaviours of its Parametrs component:
 * the timed phantom state with its layer swap, the choice of decorations from the saved settings,
 * and the ordering by menuId. The fixture opens the prefs store on a temporary directory and
 * restarts the settings before each test. Settings that the car reads at its start must be written
 * before MakeCar, because that ends with the first tick.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "game/player/Parametrs.h"
#include "game/profile/GameSettings.h"
#include "prefs/TempDir.h"

namespace {

// Looks the layer up first and takes freeSlot only if the name is unknown, so a layer that is
// already named keeps its index.
int EnsureLayer(const char* name, int freeSlot) {
    if (kv::Layers::NameToLayer(name) < 0) kv::Layers::SetName(freeSlot, name);
    return kv::Layers::NameToLayer(name);
}

// A car in a level scene: its parameters, a collider object and the two decoration slots.
class ParametrsTest : public ::testing::Test {
  protected:
    kv::test::TempDir dir;
    kv::Engine engine;
    int carLayer = EnsureLayer(Parametrs::CarLayer, 28);
    int widmoLayer = EnsureLayer(Parametrs::WidmoLayer, 29);
    kv::SceneObject* car = nullptr;
    kv::SceneObject* collider = nullptr;
    Parametrs* p = nullptr;

    void SetUp() override {
        ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
        GameSettings::Restart();
    }
    // Runs before the fixture's members are destroyed, so the store is closed while dir still
    // exists.
    void TearDown() override { kv::PrefsStore::Instance().CloseWithoutSaving(); }

    void MakeCar() {
        car = engine.CreateObject("car");
        collider = engine.CreateObject("collider", &car->transform());
        collider->layer = carLayer;
        auto* tooth = engine.CreateObject("toothSlot", &car->transform());
        auto* sir = engine.CreateObject("likeASirSlot", &car->transform());
        auto* ornament = engine.CreateTemplate("tooth");
        // The offset is non-zero so that a test can tell whether the ornament was moved to its
        // slot's origin.
        ornament->transform().setLocalPosition(kv::Vec3(3, 4, 5));
        auto* nitro = engine.CreateObject("nitroFlame", &car->transform());
        p = car->AddComponent<Parametrs>();
        p->Colider = collider;
        p->toothON = tooth;
        p->likeASirON = sir;
        p->toothPrefab = ornament;
        p->nitroGFX = nitro;
        engine.Tick(0.01f);
    }
    void RunFor(float seconds) {
        // A quarter second is exact in binary, so 29.5 takes exactly 118 ticks with no rounding
        // drift.
        for (float t = 0; t < seconds; t += 0.25f) engine.Tick(0.25f);
    }
};

TEST_F(ParametrsTest, PhantomLastsThirtySecondsOfFrameClock) {
    MakeCar();
    EXPECT_FALSE(p->widmo);
    p->TurnOnWidmo();
    EXPECT_TRUE(p->widmo);
    EXPECT_EQ(collider->layer, widmoLayer);
    RunFor(29.5f);
    EXPECT_TRUE(p->widmo);
    RunFor(1.0f);
    EXPECT_FALSE(p->widmo);
    EXPECT_EQ(collider->layer, carLayer);

    // A frozen game does not run the phantom's clock.
    p->TurnOnWidmo();
    kv::Time::setTimeScale(0);
    // 40 seconds of ticks would outlast the 30-second phantom if scaled time were ignored.
    RunFor(40);
    EXPECT_TRUE(p->widmo);
    kv::Time::setTimeScale(1);
}

TEST_F(ParametrsTest, DecorationsFollowTheSecretItems) {
    GameSettings::toothON() = 1;
    GameSettings::likeASirON() = 0;
    MakeCar();
    EXPECT_TRUE(p->toothON->activeSelf());
    EXPECT_FALSE(p->likeASirON->activeSelf());
    EXPECT_FALSE(p->nitroGFX->activeSelf());
    ASSERT_EQ(p->toothON->transform().children().size(), 1u);
    EXPECT_EQ(p->toothON->transform().children()[0]->localPosition(), kv::Vec3(0));

    GameSettings::toothON() = 0;
    GameSettings::likeASirON() = 1;
    // Applies the changed settings at once; no tick is needed before the checks.
    p->MBextrasON();
    EXPECT_FALSE(p->toothON->activeSelf());
    EXPECT_TRUE(p->likeASirON->activeSelf());
}

TEST(ParametrsOrder, ComparesByMenuId) {
    Parametrs a, b;
    a.menuId = 2;
    b.menuId = 5;
    EXPECT_LT(a.CompareTo(b), 0);
    EXPECT_GT(b.CompareTo(a), 0);
    EXPECT_EQ(a.CompareTo(a), 0);
    EXPECT_EQ(a.price, 1000);
}

}  // namespace
