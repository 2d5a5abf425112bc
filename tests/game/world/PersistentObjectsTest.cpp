/*
 * Checks which objects outlive a scene load and what state they are in afterwards. The first
 * fixture registers stub scenes that all build the same objects, so each load after the first
 * brings duplicates that must remove themselves by the next tick, while the camera rig wakes in
 * levels and sleeps elsewhere. The last test repeats this with the game's real scenes and gameplay
 * camera. ZeroTransform is checked apart from scene loading, on objects built by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "game/GameRegistration.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/camera/IWakeUp.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/ProfileFixture.h"
#include "game/world/DontDestroiIt.h"
#include "game/world/KeepContainerOnLoad.h"
#include "game/world/KeepLiveLevelThings.h"
#include "game/world/ZeroTransform.h"

namespace {

// Stands in for the camera rig: it counts how often it is woken and put to sleep.
class Sleeper : public kv::Component, public IWakeUp {
    KV_COMPONENT(Sleeper)
  public:
    // Plain counters, not a flag, so that a repeated wake or sleep shows up in the tests.
    int wakes = 0, sleeps = 0;
    void WakeUp() override { ++wakes; }
    void Sleep() override { ++sleeps; }
};

class PersistentObjectsTest : public ::testing::Test {
  protected:
    std::unique_ptr<kv::Engine> engine;

    void SetUp() override {
        // The record of kept containers is static and outlives the engine. It is cleared before
        // and after each test, otherwise a container from an earlier test could make the new ones
        // look like copies.
        KeepContainerOnLoad::Reset();
        engine = std::make_unique<kv::Engine>();
        // Every scene holds the same rig, a music object and two kept containers of different
        // kinds, as level scenes do with their shared parts.
        auto scene = [](kv::Engine& e, kv::Scene&) {
            kv::SceneObject* rig = e.CreateObject("LevelThings");
            auto* keep = rig->AddComponent<KeepLiveLevelThings>();
            kv::SceneObject* cam = e.CreateObject("Camera", &rig->transform());
            cam->AddComponent<Sleeper>();
            // The rig wakes and puts to sleep what is listed here; the stub camera has to be
            // entered by hand.
            keep->ThingsToManage.emplace_back(cam);
            kv::SceneObject* music = e.CreateObject("MenuMusic", &rig->transform());
            keep->mainMenuSound = music;
            // Two objects share one component type under different names. Duplicates must
            // therefore be told apart by more than type, or the second would be removed as a copy
            // of the first.
            e.CreateObject("Shop")->AddComponent<KeepContainerOnLoad>();
            e.CreateObject("Analytics")->AddComponent<KeepContainerOnLoad>();
            e.CreateObject("Callbacks")->AddComponent<DontDestroiIt>();
            e.CreateObject("Server")->AddComponent<DontDestroiIt>();
            return true;
        };
        for (const char* n : {"level_a", "level_b", LevelsManager::MainMenuName, "loadingScene"})
            engine->RegisterScene(n, scene);
    }
    void TearDown() override {
        engine.reset();
        KeepContainerOnLoad::Reset();
    }
    void Load(const char* name) {
        ASSERT_TRUE(engine->LoadSceneNow(name));
        engine->Tick(1.f / 60);  // removals of the copies take effect
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& o : engine->objects())
            if (o->name == name && !o->isDestroying()) ++n;
        return n;
    }
};

TEST_F(PersistentObjectsTest, OneOfEachKeptObjectSurvivesSceneLoadsAndTheRigFollowsTheScene) {
    Load("level_a");
    KeepLiveLevelThings* rig = KeepLiveLevelThings::objectCreated().get();
    ASSERT_NE(rig, nullptr);
    Sleeper* cam = rig->gameObject().GetComponentInChildren<Sleeper>(true);
    kv::SceneObject* music = rig->mainMenuSound.get();
    // Loading a level wakes the camera once and switches the menu's music object off.
    EXPECT_EQ(cam->wakes, 1);
    EXPECT_FALSE(music->activeSelf());

    Load("level_b");
    EXPECT_EQ(KeepLiveLevelThings::objectCreated().get(), rig);  // the first one stays
    EXPECT_EQ(Count("LevelThings"), 1);                          // the copy removed itself
    // Going from level to level wakes the rig again with no sleep in between, so WakeUp must cope
    // with being called while awake.
    EXPECT_EQ(cam->wakes, 2);
    EXPECT_EQ(cam->sleeps, 0);
    // Two different kept objects of each kind live side by side; each kind once.
    for (const char* n : {"Shop", "Analytics", "Callbacks", "Server"}) EXPECT_EQ(Count(n), 1) << n;

    Load("loadingScene");
    EXPECT_EQ(cam->sleeps, 1);
    EXPECT_TRUE(music->activeSelf());
    Load(LevelsManager::MainMenuName);
    // The loading scene had already put the rig to sleep, and the menu does so again. Sleep, like
    // WakeUp, is called once per scene load and not only when the state changes.
    EXPECT_EQ(cam->sleeps, 2);
    Load("level_a");
    EXPECT_EQ(cam->wakes, 3);
    EXPECT_FALSE(music->activeSelf());
    EXPECT_EQ(Count("Camera"), 1);
}

TEST_F(PersistentObjectsTest, ZeroTransformResetsOrRestoresTheLocalPlacement) {
    // The build bracket holds components back until EndBuild, so fields set after AddComponent,
    // such as zb's and zc's, are in place when ZeroTransform acts. The results are read straight
    // after it, with no tick.
    engine->BeginBuild();
    kv::SceneObject* parent = engine->CreateObject("Parent");
    kv::SceneObject* a = engine->CreateObject("A", &parent->transform());
    a->transform().setLocalPosition({1, 2, 3});
    a->transform().setLocalEulerAngles({0, 40, 0});
    // With its defaults the component clears the position and leaves the 40 degree turn alone.
    a->AddComponent<ZeroTransform>();
    kv::SceneObject* b = engine->CreateObject("B", &parent->transform());
    b->transform().setLocalEulerAngles({0, 40, 0});
    auto* zb = b->AddComponent<ZeroTransform>();
    // Clearing this flag makes the reset cover the rotation as well.
    zb->leaveRotationWhenZeroTransform = false;
    kv::SceneObject* c = engine->CreateObject("C", &parent->transform());
    auto* zc = c->AddComponent<ZeroTransform>();
    // With transformZero off the component applies its stored placement instead of zeros. The
    // stored scale is used here with the scale flag set.
    zc->transformZero = false;
    zc->localPosition = {0, 1, 0};
    zc->localScale = {2, 2, 2};
    zc->scale = true;
    engine->EndBuild();
    EXPECT_EQ(a->transform().localPosition(), kv::Vec3(0));
    EXPECT_NEAR(a->transform().localEulerAngles().y, 40, 1e-3);
    EXPECT_NEAR(glm::length(b->transform().localEulerAngles()), 0, 1e-3);
    EXPECT_EQ(c->transform().localPosition(), kv::Vec3(0, 1, 0));
    EXPECT_EQ(c->transform().localScale(), kv::Vec3(2));
}

}  // namespace

namespace {

class CameraRigTest : public ProfileTest {};

// The level scenes' own rig: kept from the first level, asleep in the menu, woken in the next
// level, and the only gameplay camera there is.
TEST_F(CameraRigTest, TheGameplayCameraOutlivesTheMenuAndIsTheOnlyOneInTheNextLevel) {
    RegisterGameComponents();
    kv::Engine engine;
    engine.AddModule(std::make_unique<kv::PhysicsModule>());
    engine.AddModule(std::make_unique<kv::RenderModule>());
    InstallGameContent(engine);
    kv::content::InstallSceneResolver(engine);
    auto cameras = [&] {
        int n = 0;
        // A copy brought by the new scene may still be waiting for removal, so cameras being
        // destroyed are left out of the count.
        for (auto* c : engine.FindObjectsOfType<GameplayCameraManager>(true))
            if (!c->gameObject().isDestroying()) ++n;
        return n;
    };
    ASSERT_TRUE(engine.LoadSceneNow("level_fast_road"));
    for (int i = 0; i < 3; ++i) engine.Tick(1.f / 60);
    GameplayCameraManager* cam = GameplayCameraManager::instance();
    ASSERT_NE(cam, nullptr);
    // The engine's main camera must be the one on the gameplay object, and again after the menu,
    // when a camera from another scene could have taken that role.
    EXPECT_EQ(kv::Camera::main(), cam->GetComponent<kv::Camera>());

    ASSERT_TRUE(engine.LoadSceneNow(LevelsManager::MainMenuName));
    engine.Tick(1.f / 60);
    // The instance stays reachable while its object is inactive, so code running in the menu can
    // get a camera that is asleep and has to check for that.
    EXPECT_EQ(GameplayCameraManager::instance(), cam);
    EXPECT_FALSE(cam->gameObject().activeInHierarchy());

    ASSERT_TRUE(engine.LoadSceneNow("level_night"));
    for (int i = 0; i < 3; ++i) engine.Tick(1.f / 60);
    // The same pointer as in the first level: the kept camera is woken and the new level's own
    // copy gives way to it.
    EXPECT_EQ(GameplayCameraManager::instance(), cam);
    EXPECT_TRUE(cam->gameObject().activeInHierarchy());
    EXPECT_EQ(cameras(), 1);
    EXPECT_EQ(kv::Camera::main(), cam->GetComponent<kv::Camera>());
    EXPECT_EQ(kv::Log::ErrorCount(), 0);
}

}  // namespace
