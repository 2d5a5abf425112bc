/*
 * Covers the passage from the menu through the loading scene into a level, and the star display
 * shown during play. The loading tests register small scenes whose loader component does the real
 * work, then tick until the level scene is active or a frame limit is reached. The star tests
 * build the display from its template and advance it in 1/60 s steps, reading texture offsets and
 * scales to see which stars are lit and how far their animation has come.
 */
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/modes/LevelsFixture.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/LoadLevelAsynchronic.h"
#include "game/modes/StarsHardness.h"
#include "game/player/PlayerManager.h"

namespace {

class LoadingTest : public LevelsProfileTest {};

TEST_F(LoadingTest, MenuRunGoesThroughTheLoadingSceneIntoTheLevel) {
    kv::Engine engine;
    int levelBuilds = 0;
    engine.RegisterScene("main_menu", [](kv::Engine&, kv::Scene&) { return true; });
    engine.RegisterScene("loadingScene", [](kv::Engine& e, kv::Scene&) {
        e.CreateObject("Loader")->AddComponent<LoadLevelAsynchronic>();
        return true;
    });
    // The comma expression counts the build and still returns true, so the test can show that the
    // level was built exactly once.
    engine.RegisterScene("level_night", [&](kv::Engine&, kv::Scene&) { return ++levelBuilds, true; });
    ASSERT_TRUE(engine.LoadSceneNow("main_menu"));
    LevelsManager::currentEndlessLevelId(1);
    // The loader has to make progress at time scale 0 and put the scale back to 1, or the level
    // would start frozen.
    kv::Time::setTimeScale(0);  // a menu window had frozen play

    LevelsManager::currentLevel()->Run();
    std::vector<std::string> scenes;
    float highest = 0;
    // The limit of 20 frames turns a loader that never lets the level in into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 20 && engine.activeSceneName() != "level_night"; ++i) {
        engine.Tick(1.f / 60);
        scenes.push_back(engine.activeSceneName());
        highest = std::max(highest, LoadLevelAsynchronic::progress());
    }
    ASSERT_EQ(engine.activeSceneName(), "level_night");
    EXPECT_EQ(scenes.front(), "loadingScene");
    EXPECT_EQ(levelBuilds, 1);
    EXPECT_FLOAT_EQ(highest, 0.9f);  // held back until the loader let it in
    EXPECT_FLOAT_EQ(kv::Time::timeScale(), 1.f);
}

TEST_F(LoadingTest, AMissingLevelSceneKeepsTheLoadingScene) {
    kv::Engine engine;
    engine.RegisterScene("loadingScene", [](kv::Engine& e, kv::Scene&) {
        e.CreateObject("Loader")->AddComponent<LoadLevelAsynchronic>();
        return true;
    });
    // The fixture leaves endless level 0 selected, and its scene level_fast_road is not registered
    // in this engine, so the loader has nothing to load.
    ASSERT_TRUE(engine.LoadSceneNow("loadingScene"));
    for (int i = 0; i < 10; ++i) engine.Tick(1.f / 60);
    EXPECT_EQ(engine.activeSceneName(), "loadingScene");
    EXPECT_GE(kv::Log::ErrorCount(), 1);
}

// The star display as every level places it.
struct StarsScene {
    kv::Engine engine;
    StarsHardness* stars = nullptr;
    StarsScene() {
        BuildStarsDisplayTemplate(engine);
        kv::SceneObject* t = kv::TemplateLibrary::Of(engine).Get("StarsDisplay");
        kv::SceneObject* o = engine.Instantiate(t);
        stars = o->GetComponent<StarsHardness>();
        // Cleared before the first tick, since this engine has no game interface for the display
        // to attach to.
        stars->attachToInterface = false;
        engine.Tick(1.f / 60);
    }
    // The texture holds both looks side by side and a star shows half its width: offset 0 is the
    // unlit half, 0.5 the lit one.
    kv::Vec2 Offset(int k) const {
        return stars->stars[size_t(k)]->GetComponent<kv::MeshRenderer>()->material()->mainTextureOffset();
    }
    float Scale(int k) const { return stars->stars[size_t(k)]->transform().localScale().x; }
    std::string Text() const { return stars->text->GetComponent<kv::TextMesh>()->text(); }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60) engine.Tick(1.f / 60);
    }
};

TEST_F(LoadingTest, StarsLightOneByOneAndSettleNearTheirRestingSize) {
    StarsScene s;
    ASSERT_EQ(s.stars->stars.size(), 6u);
    s.stars->SetUp();
    const std::string text = "gold multiplier: x" + std::to_string(PlayerManager::Score::ChestMultiplier());
    EXPECT_EQ(s.Text(), text);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.Offset(k), kv::Vec2(0, 0));
        EXPECT_EQ(s.stars->stars[size_t(k)]->GetComponent<kv::MeshRenderer>()->material()->mainTextureScale(),
                  kv::Vec2(0.5f, 1));
        EXPECT_FLOAT_EQ(s.Scale(k), StarsHardness::RestingScale);
    }

    // Blanked first, so that the text can only reappear if TurnOnStar(-1) writes it. An index of
    // -1 lights no star.
    s.stars->text->GetComponent<kv::TextMesh>()->setText("");
    s.stars->TurnOnStar(-1);
    EXPECT_EQ(s.Text(), text);  // only the multiplier line is refreshed
    for (int k = 0; k < 6; ++k) EXPECT_EQ(s.Offset(k), kv::Vec2(0, 0));

    s.stars->TurnOnStar(2);
    EXPECT_EQ(s.Offset(2), kv::Vec2(0.5f, 0));
    EXPECT_EQ(s.Offset(1), kv::Vec2(0, 0));
    // A lit star jumps to ten times its resting size and then shrinks. It is below 7 times after
    // 0.5 s and settles between 1.1 and 1.5 times after 1.2 s, so it stays slightly larger than an
    // unlit star.
    EXPECT_NEAR(s.Scale(2), StarsHardness::RestingScale * 10, 1e-5);
    s.Run(0.5f);
    EXPECT_LT(s.Scale(2), StarsHardness::RestingScale * 7);
    // The flag is true while the resize is under way and turns false once the routine has reached
    // its end.
    EXPECT_TRUE(s.stars->resizeWosStopped);
    s.Run(0.7f);
    EXPECT_FALSE(s.stars->resizeWosStopped);
    EXPECT_NEAR(s.Scale(2), StarsHardness::RestingScale * 1.3f, StarsHardness::RestingScale * 0.2f);
}

TEST_F(LoadingTest, AStarCutOffByADisableGrowsAgainWhenShown) {
    StarsScene s;
    s.stars->SetUp();
    s.stars->TurnOnStar(4);
    s.Run(0.4f);
    s.stars->gameObject().SetActive(false);  // its routine stops with the object
    s.Run(0.5f);
    // Hiding the object at 0.4 s kills the routine before it can clear the flag. The flag that
    // stays set is what shows the star was cut off; on enabling, star 4 is back at ten times its
    // size before any tick and needs the full 1.2 s again.
    EXPECT_TRUE(s.stars->resizeWosStopped);
    s.stars->gameObject().SetActive(true);
    EXPECT_NEAR(s.Scale(4), StarsHardness::RestingScale * 10, 1e-5);
    s.Run(1.2f);
    EXPECT_FALSE(s.stars->resizeWosStopped);

    s.stars->SetUp();  // the next run starts with every star out
    EXPECT_EQ(s.Offset(4), kv::Vec2(0, 0));
    EXPECT_FLOAT_EQ(s.Scale(4), StarsHardness::RestingScale);
}

}  // namespace
