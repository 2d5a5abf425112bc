/*
 * Plays short runs with a shield button and a phantom button and checks what each touch spends,
 * how long the effect lasts and what the HUD shows; it also covers damage smoke, the wait gauge
 * and the fuel bar. Touches act on the car that the player manager runs, and the tests then step
 * frames and read that car, the saved settings and the PowerupUse counters. The settings are
 * written before the run is built, because the shield count and the phantom item decide how the
 * buttons behave.
 */
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/player/CarExtras.h"
#include "game/player/GasBar.h"
#include "game/player/PowerupUse.h"
#include "game/player/RunFixture.h"
#include "game/player/ShieldInLevel.h"
#include "game/player/Smoke.h"
#include "game/player/SpecialItemInGameplay.h"

namespace {

// A run whose car carries a shield bubble and smoke, with the two HUD buttons.
class PowerupsTest : public RunTest {
  protected:
    SpecialItemInGameplay* shieldButton = nullptr;
    SpecialItemInGameplay* phantomButton = nullptr;
    kv::SceneObject* phantomOnFace = nullptr;
    kv::SceneObject* phantomOffFace = nullptr;
    kv::TextMesh* seconds = nullptr;

    void SetUp() override {
        RunTest::SetUp();
        // The counters are reached through static calls and outlive a run, so they are cleared for
        // each test to count from zero.
        PowerupUse::Reset();
    }
    // Replaces StartRun for these tests: it extends the same test car before the manager gets it
    // as a prefab, adds the buttons in the same build, then takes one frame. The settings come
    // first so that the buttons find them at their start.
    void StartPowerupRun(int shields, bool phantomItemOn) {
        GameSettings::shield(shields);
        GameSettings::phantomON() = phantomItemOn ? 1 : 0;
        kv::SceneObject* car = TestCar("shield_car");
        kv::SceneObject* bubble = engine->CreateObject("Shield", &car->transform());
        auto* params = car->GetComponent<Parametrs>();
        params->shield = bubble->AddComponent<ShieldInLevel>();
        // TestCar leaves Parametrs::Colider unset, so its box is found by name here. The phantom
        // needs it, as it is the object whose layer changes.
        for (kv::Transform* c : car->transform().children())
            if (c->gameObject().name == "Colider") params->Colider = &c->gameObject();
        kv::SceneObject* smoke = engine->CreateObject("SmokeFX", &car->transform());
        car->AddComponent<Smoke>()->smoke = smoke;

        engine->BeginBuild();
        kv::SceneObject* o = engine->CreateObject("PlayerManager");
        pm = o->AddComponent<PlayerManager>();
        pm->carPrefab = car;
        pm->carDummyPrefab = DummyCar();
        shieldButton = engine->CreateObject("ShieldButton")->AddComponent<SpecialItemInGameplay>();
        shieldButton->type = SpecialItemInGameplayType::SHIELD;
        kv::SceneObject* pb = engine->CreateObject("PhantomButton");
        phantomOnFace = engine->CreateObject("Enabled", &pb->transform());
        phantomOffFace = engine->CreateObject("Disabled", &pb->transform());
        // The countdown text is a child of the enabled face, so it disappears together with that
        // face.
        seconds = engine->CreateObject("Seconds", &phantomOnFace->transform())->AddComponent<kv::TextMesh>();
        phantomButton = pb->AddComponent<SpecialItemInGameplay>();
        phantomButton->enabled = phantomOnFace;
        phantomButton->disabled = phantomOffFace;
        phantomButton->text = seconds;
        engine->EndBuild();
        Step(1);
    }
    // Reads the shield of the running car through the manager, not the bubble on the template.
    // Needs a started run, since pm is null before that.
    ShieldInLevel* shield() const { return pm->parametrs()->shield.get(); }
};

TEST_F(PowerupsTest, TheShieldGrowsLastsItsAbilityAndSpendsOneShieldWhenSwitchedOn) {
    GameSettings::abilities()[GameSettings::ShieldDurationAbility].level = 2;  // 10 s
    StartPowerupRun(2, false);
    ASSERT_NE(shield(), nullptr);
    EXPECT_FALSE(shield()->gameObject().activeSelf());  // hidden until used
    EXPECT_FALSE(ShieldInLevel::PlayerShielded());

    shieldButton->OnTouch();
    EXPECT_TRUE(ShieldInLevel::PlayerShielded());
    EXPECT_EQ(GameSettings::shield(), 1);  // spent now: leaving the level keeps it spent
    EXPECT_FLOAT_EQ(shield()->time, 10);
    // The touch alone does not grow the bubble; growth begins with the next frame.
    EXPECT_EQ(shield()->transform().localScale(), kv::Vec3(0));
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        Step(1);
        const float s = shield()->transform().localScale().x;
        // Each frame closes 1/30 of the gap that is left, so the size rises every time yet stays
        // below full. After 30 frames about 0.36 of the gap remains, which gives roughly 3.19 out
        // of 5.
        EXPECT_GT(s, last);
        EXPECT_LT(s, ShieldInLevel::FullSize);
        last = s;
    }
    // Eased at 2 x dt per frame: after half a second about 63 % of the full size.
    EXPECT_NEAR(last, 5 * (1 - std::pow(1 - 2.f / 60, 30.f)), 1e-3);

    shieldButton->OnTouch();  // already showing: nothing
    EXPECT_EQ(GameSettings::shield(), 1);
    // Half a second has already passed in the loop, so this reaches 9.9 s of the 10 s; the next
    // 0.2 s crosses the end.
    StepSeconds(9.4f);
    EXPECT_TRUE(ShieldInLevel::PlayerShielded());
    StepSeconds(0.2f);
    EXPECT_FALSE(ShieldInLevel::PlayerShielded());
    EXPECT_FALSE(shield()->gameObject().activeSelf());
    EXPECT_EQ(GameSettings::shield(), 1);  // nothing more taken at the end
    EXPECT_EQ(PowerupUse::shield(), 1);

    // The last shield, then none left: the button does nothing to the car.
    shieldButton->OnTouch();
    EXPECT_EQ(GameSettings::shield(), 0);
    StepSeconds(11);
    // With the count at zero, this third touch neither shows the bubble nor adds to the use
    // counter, which stays at 2.
    shieldButton->OnTouch();
    EXPECT_FALSE(ShieldInLevel::PlayerShielded());
    EXPECT_EQ(PowerupUse::shield(), 2);
}

TEST_F(PowerupsTest, ThePhantomCountsDownThirtySecondsOnThePhantomLayerThenIsSpent) {
    StartPowerupRun(0, true);
    EXPECT_TRUE(phantomOnFace->activeSelf());
    EXPECT_FALSE(phantomOffFace->activeSelf());
    Parametrs* p = pm->parametrs();
    kv::SceneObject* collider = p->Colider.get();
    // Taken before the touch, so the end of the test can check that the phantom gives back the
    // layer the collider really had.
    const int carLayer = collider->layer;

    phantomButton->OnTouch();
    EXPECT_TRUE(p->widmo);
    EXPECT_EQ(collider->layer, kv::Layers::NameToLayer(Parametrs::WidmoLayer));
    EXPECT_EQ(seconds->text(), "30");
    phantomButton->OnTouch();  // a second touch changes nothing
    EXPECT_EQ(PowerupUse::phantom(), 1);
    StepSeconds(15);
    EXPECT_EQ(seconds->text(), "15");
    StepSeconds(14.5f);
    // 29.5 s have run and 0.5 s is left, which shows as 1: the text does not drop to 0 while the
    // phantom still works.
    EXPECT_EQ(seconds->text(), "1");
    StepSeconds(1);
    EXPECT_FALSE(p->widmo);
    EXPECT_EQ(collider->layer, carLayer);
    EXPECT_FALSE(phantomOnFace->activeSelf());  // used up for this run
    EXPECT_FALSE(phantomOffFace->activeSelf());
    // A window hides and shows the HUD again: the spent button stays hidden.
    phantomButton->gameObject().SetActive(false);
    phantomButton->gameObject().SetActive(true);
    EXPECT_FALSE(phantomOnFace->activeSelf());
    EXPECT_FALSE(phantomOffFace->activeSelf());
    phantomButton->OnTouch();
    EXPECT_FALSE(p->widmo);
}

TEST_F(PowerupsTest, WithThePhantomItemOffTheButtonShowsItsDisabledFaceAndDoesNothing) {
    StartPowerupRun(0, false);
    EXPECT_FALSE(phantomOnFace->activeSelf());
    EXPECT_TRUE(phantomOffFace->activeSelf());
    phantomButton->OnTouch();
    EXPECT_FALSE(pm->parametrs()->widmo);
    EXPECT_EQ(PowerupUse::phantom(), 0);
}

TEST_F(PowerupsTest, SmokeShowsOnlyWhileTheCarIsBadlyDamaged) {
    StartPowerupRun(0, false);
    // Taken from the spawned player, because the template's smoke object is not the one that the
    // run switches.
    kv::SceneObject* smoke = pm->player->GetComponentInChildren<Smoke>(true)->smoke.get();
    // The switch point lies between 0.5 and 0.71. The last row repairs the car, to show that the
    // smoke goes out again.
    for (auto [damage, shows] : {std::pair{0.5f, false}, {0.71f, true}, {0.0f, false}}) {
        pm->setDamage(damage);
        Step(1);
        EXPECT_EQ(smoke->activeSelf(), shows) << damage;
    }
}

// The needle moves linearly over a 600-second wait: with 60 s left, nine tenths are done, so -100
// + 200 * 0.9 = 80. Times below 0 or above 600 stay at the nearer end.
TEST(GasGaugeTest, TheNeedleSweepsOverTheWaitForTheFreeRefill) {
    GasGauge g;
    g.startPoint = -100;
    g.endPoint = 100;
    for (auto [left, angle] :
         {std::pair{600.0, -100.f}, {300.0, 0.f}, {60.0, 80.f}, {0.0, 100.f}, {-5.0, 100.f}, {900.0, -100.f}})
        EXPECT_NEAR(g.Angle(left), angle, 1e-3) << left;
}

// Both bars run from a stub of 0.02 to the full bar's original length of 2. At a quarter tank the
// full part is 0.02 + 1.98 * 0.25 = 0.515 long and the empty part 1.505.
TEST_F(PowerupsTest, TheFuelBarShrinksAndTintsWithTheFuelLeft) {
    engine->BeginBuild();
    kv::SceneObject* bar = engine->CreateObject("GasBar");
    kv::SceneObject* full = engine->CreateObject("Full", &bar->transform());
    full->transform().setLocalScale({2, 0.5f, 1});
    full->AddComponent<kv::MeshRenderer>()->setSharedMaterial(kv::Material::Create("Unlit/Texture"));
    // Gets no scale of its own here; its expected length is still worked out from the full bar's
    // 2.
    kv::SceneObject* empty = engine->CreateObject("Empty", &bar->transform());
    auto* g = bar->AddComponent<GasBar>();
    g->full = full;
    g->empty = empty;
    g->fullColor = {0, 1, 0, 1};
    g->emptyColor = {1, 0, 0, 1};
    engine->EndBuild();
    GameSettings::gas(0.25f);
    Step(1);
    EXPECT_NEAR(full->transform().localScale().x, 0.02f + (2 - 0.02f) * 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(full->transform().localScale().y, 0.5f);
    EXPECT_NEAR(empty->transform().localScale().x, 0.02f + (2 - 0.02f) * 0.75f, 1e-5);
    kv::Material* m = full->GetComponent<kv::Renderer>()->material();
    // The tint blends from emptyColor to fullColor by the fuel left, so red is 1 - 0.25.
    EXPECT_NEAR(m->GetColor("_TintColor").r, 0.75f, 1e-5);
    // The texture scale follows the fuel too, so the picture is cut off rather than squeezed as
    // the bar shortens.
    EXPECT_NEAR(m->GetTextureScale("_MainTex").x, 0.25f, 1e-5);
}

}  // namespace
