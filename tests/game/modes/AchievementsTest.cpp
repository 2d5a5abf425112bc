// Achievements: awards held in memory until the menu saves them, the award rules of the systems
// that exist, the two bars and the achievements screen.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/modes/Achievements.h"
#include "game/modes/AchievementsProgressBar.h"
#include "game/modes/AchievementsScreen.h"
#include "game/player/ButtonsControl.h"
#include "game/player/ControllerManager.h"
#include "game/player/RunFixture.h"
#include "game/profile/GameSettings.h"

namespace {

// Award state is static, so it is reset around each test to keep one test's titles out of the
// next. Restart reads saved awards from the store, hence its place after the base class has set up
// or torn down.
class AchievementsTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        Achievements::Restart();
    }
    void TearDown() override {
        RunTest::TearDown();
        Achievements::Restart();  // on the closed store: nothing earned
    }
    static std::vector<std::string> Earned() { return Achievements::EarnedTitles(); }
    static std::string BarText(int type) {
        float x = 0;
        std::string text;
        EXPECT_TRUE(AchievementsProgressBar::Value(type, x, text));
        return text;
    }
    // The start value of -1 lies outside the 0 to 1 range, so it can't be mistaken for a real
    // fraction.
    static float BarFraction(int type) {
        float x = -1;
        std::string text;
        AchievementsProgressBar::Value(type, x, text);
        return x;
    }
};

using Titles = std::vector<std::string>;

TEST_F(AchievementsTest, AnAwardIsHeldInMemoryUntilTheMenuSavesIt) {
    ASSERT_EQ(Achievements::ListOfAchievements().size(), 22u);
    // Store keys are a prefix plus the title, "ACH" for the award and "ACH0P" for its progress.
    // Changing a title, even its spelling, changes the key and cuts it off from what players have
    // saved.
    EXPECT_EQ(Achievements::ListOfAchievements()[14].haveKey(), "ACHNOT MY MOM'S CAR");
    EXPECT_EQ(Achievements::ListOfAchievements()[13].progressKey(), "ACH0PFIRST MILION");

    EXPECT_EQ(Achievements::checkAndSet(6), 6);
    EXPECT_EQ(Achievements::checkAndSet(6), -1);  // earned at once, in memory
    EXPECT_EQ(Achievements::checkAndSet(2), 2);
    // New awards are listed in the order they were earned, 6 before 2. The earned titles further
    // down come in table order instead, so row 2 is named before row 6.
    EXPECT_EQ(Achievements::ListOfNewAchievementsId(), (std::vector<int>{6, 2}));
    EXPECT_FALSE(Store().HasKey("ACHUNTOUCHABLE SILVER"));

    Achievements::SaveNewAchievements();
    EXPECT_TRUE(Achievements::ListOfNewAchievementsId().empty());
    EXPECT_EQ(Store().GetInt("ACHUNTOUCHABLE SILVER", 0), 1);
    EXPECT_EQ(Store().GetInt("ACHLITTLE HARDER", 0), 1);
    // The default of -1 tells a progress of 0 that was written from a key that is missing.
    EXPECT_FLOAT_EQ(Store().GetFloat("ACH0PLITTLE HARDER", -1), 0);

    // Saved ones survive a restart; one never saved is lost and can be earned again.
    EXPECT_EQ(Achievements::checkAndSet(9), 9);
    // Row 9 was earned but SaveNewAchievements was not called for it, so flushing the store
    // doesn't carry it over. Rows 2 and 6 come back after the relaunch.
    Flush();
    Relaunch();
    Achievements::Restart();
    EXPECT_EQ(Earned(), (Titles{"LITTLE HARDER", "UNTOUCHABLE SILVER"}));
    EXPECT_EQ(Achievements::checkAndSet(9), 9);
}

TEST_F(AchievementsTest, AProfileResetForgetsTheAwardsInMemoryToo) {
    // The builder adds nothing and reports success, so loading this scene needs no content file.
    engine->RegisterScene("main_menu", [](kv::Engine&, kv::Scene&) { return true; });
    Achievements::checkAndSet(3);
    Achievements::SaveNewAchievements();
    Achievements::checkAndSet(4);  // not saved yet
    GameSettings::reset();
    EXPECT_TRUE(Earned().empty());
    EXPECT_TRUE(Achievements::ListOfNewAchievementsId().empty());
    // Row 3 had been saved, so earning it again shows that the reset dropped the stored award as
    // well as the one in memory.
    EXPECT_EQ(Achievements::checkAndSet(3), 3);
}

TEST_F(AchievementsTest, AnIndexOutsideTheTableAwardsNothing) {
    // Valid rows are 0 to 21; -1 and 22 are the nearest indexes outside on either side.
    for (int id : {-1, 22, 1000}) EXPECT_EQ(Achievements::checkAndSet(id), -1) << id;
    EXPECT_TRUE(Achievements::ListOfNewAchievementsId().empty());
    EXPECT_TRUE(Earned().empty());
}

TEST_F(AchievementsTest, TheEarnedBarCountsAndShowsTwoDecimals) {
    Achievements::ReLoadProgress();
    EXPECT_EQ(BarText(0), "0.00% (0/22)");
    for (int id : {0, 5, 8, 11, 21}) Achievements::checkAndSet(id);
    // The counters and bar are read after ReLoadProgress, which is called once the batch of awards
    // is complete. Five of 22 is 0.22727, shown as 22.73%.
    Achievements::ReLoadProgress();
    EXPECT_EQ(Achievements::achieved, 5);
    EXPECT_EQ(Achievements::notAchieved, 17);
    EXPECT_EQ(BarText(0), "22.73% (5/22)");
    EXPECT_NEAR(BarFraction(0), 5.f / 22, 1e-6);
    // Five of these rows are already earned. They must not count twice, so the total ends at 22
    // and not 27.
    for (int id = 0; id < 22; ++id) Achievements::checkAndSet(id);
    Achievements::ReLoadProgress();
    EXPECT_EQ(BarText(0), "100.00% (22/22)");
}

TEST_F(AchievementsTest, TheSpeedBarIsFullAtTwoHundredAndNeverMore) {
    struct Case {
        float record;
        const char* text;
        float fraction;
    };
    // The fraction is the record divided by 200 and held between 0 and 1: 199.9 gives 0.9995, 430
    // stays at 1 and -5 at 0.
    for (const Case& c : {Case{0, "0.00%", 0}, Case{150, "75.00%", 0.75f}, Case{199.9f, "99.95%", 0.9995f},
                          Case{200, "100.00%", 1}, Case{430, "100.00%", 1}, Case{-5, "0.00%", 0}}) {
        Store().SetFloat("speedRecord", c.record);
        EXPECT_EQ(BarText(1), c.text) << c.record;
        EXPECT_NEAR(BarFraction(1), c.fraction, 1e-5) << c.record;
    }
    float x = 0;
    std::string text = "untouched";
    // Only types 0 and 1 are bars. For another type the call returns false and leaves the caller's
    // text as it was.
    EXPECT_FALSE(AchievementsProgressBar::Value(2, x, text));
    EXPECT_EQ(text, "untouched");
}

TEST_F(AchievementsTest, PercentagesKeepTheirPointInADecimalCommaLocale) {
    // Copied into a string because later setlocale calls may overwrite the buffer behind the
    // returned pointer. The locale belongs to the whole process, so it has to be restored before
    // the test ends.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = true;
            break;
        }
    EXPECT_EQ(Achievements::Percent(5.f / 22), "22.73%");
    EXPECT_EQ(Achievements::Percent(1), "100.00%");
    std::setlocale(LC_NUMERIC, old.c_str());
    // The skip comes last so that the two checks above run in whatever locale is active, and the
    // result still shows that no comma locale was tried.
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
}

TEST_F(AchievementsTest, TheSpeedAlertAwardsTheFourSpeedTitles) {
    struct Case {
        int shown;
        int row;
    };
    // Each row has two speeds that earn it. The restart before each case matters: without it the
    // second speed of a pair would find the row already earned and return -1.
    for (const Case& c : {Case{115, 0}, Case{185, 0}, Case{140, 1}, Case{225, 1}, Case{155, 2}, Case{250, 2},
                          Case{205, 3}, Case{330, 3}}) {
        Achievements::Restart();
        EXPECT_EQ(Achievements::SpeedShown(c.shown), c.row) << c.shown;
    }
    Achievements::Restart();
    // 114 and 116 lie on either side of 115, and 184 and 186 on either side of 185, so the shown
    // number has to match exactly; passing it is not enough.
    for (int shown : {0, 114, 116, 184, 186, 290, 370, 410}) EXPECT_EQ(Achievements::SpeedShown(shown), -1);
    EXPECT_TRUE(Earned().empty());
}

TEST_F(AchievementsTest, TheFirstDamageAt320KmhAwardsSilverOnly) {
    StartRun();
    // Speed times 2.5 gives km/h, so 320 km/h is stored as 128.
    pm->Speed = 320 / 2.5f;
    pm->setDamage(0.2f);
    pm->Speed = 340 / 2.5f;
    pm->setDamage(0.4f);  // faster, but not the first hit
    EXPECT_EQ(Earned(), (Titles{"UNTOUCHABLE SILVER"}));
}

TEST_F(AchievementsTest, AFirstDamageAt184KmhAwardsNothingForTheRun) {
    StartRun();
    // 184 is the limit itself and earns nothing. This slow hit uses up the run's first damage, so
    // the later one at 335 km/h no longer counts.
    pm->Speed = 184 / 2.5f;  // not above 184 km/h
    pm->setDamage(0.3f);
    pm->Speed = 335 / 2.5f;
    pm->setDamage(1);
    EXPECT_TRUE(Earned().empty());
}

// Several rules are tried in one run. The restart before each section drops the unsaved awards, so
// each list of titles holds only what its own section earned.
TEST_F(AchievementsTest, RunsCashRepairsAndIdleLanesAward) {
    // Finished runs: more than 20 (this one is the 21st).
    GameSettings::totalGames() = 20;
    StartRun();
    pm->Save();
    EXPECT_EQ(Earned(), (Titles{"PLAY 20"}));

    // Cash above 9999 when saved.
    Achievements::Restart();
    GameSettings::Cash(9999);
    GameSettings::saveScore();
    EXPECT_TRUE(Earned().empty());
    GameSettings::Cash(10000);
    GameSettings::saveScore();
    EXPECT_EQ(Earned(), (Titles{"MY FIRST PAYCHECK"}));

    // A health pack that repairs the car.
    Achievements::Restart();
    GameSettings::health(2);
    auto* hp = engine->CreateObject("HP")->AddComponent<ButtonsControl>();
    hp->_controlButtonType = ButtonControlType::HP;
    hp->OnTouch();  // no damage: nothing spent, nothing earned
    EXPECT_TRUE(Earned().empty());
    pm->setDamage(0.5f);
    hp->OnTouch();
    EXPECT_EQ(Earned(), (Titles{"FIX ME UP"}));

    // A lane change more than 20 s after the previous one.
    Achievements::Restart();
    auto* cm = engine->CreateObject("Controls")->AddComponent<ControllerManager>();
    Step(1);
    // The first two waits add up to 39 s, yet neither change earns the title because the idle time
    // starts again at each lane change. Only the last gap, 20.5 s, is over 20.
    StepSeconds(19.5f);
    cm->Right();
    StepSeconds(19.5f);
    cm->Left();
    EXPECT_TRUE(Earned().empty());
    StepSeconds(20.5f);
    cm->Right();
    EXPECT_EQ(Earned(), (Titles{"LAZY KORVANE"}));
}

TEST_F(AchievementsTest, GaragePurchasesAwardTheirTitlesAndThreeStayOutOfReach) {
    Achievements::CarBought(false);
    EXPECT_TRUE(Earned().empty());
    Achievements::CarBought(true);
    EXPECT_EQ(Earned(), (Titles{"PIMP MY CAR"}));
    Achievements::Restart();
    // A part earns the same title as a car. The restart above is needed to see that, since the
    // title was already held from the car.
    Achievements::PartBought();
    EXPECT_EQ(Earned(), (Titles{"PIMP MY CAR"}));
    Achievements::GoldPaintBought();
    EXPECT_EQ(Earned(), (Titles{"PIMP MY CAR", "SHEIK ON THE ROAD"}));
    // No rule names these rows.
    for (int row : {4, 14, 15}) EXPECT_FALSE(Achievements::ListOfAchievements()[size_t(row)].have);
}

// The screen as the menu's scene part places it.
TEST_F(AchievementsTest, TheScreenShowsTheRowsAndBarsAndCloses) {
    // The record and the awards are in place before the screen is built, so its first opening has
    // real values to show.
    Store().SetFloat("speedRecord", 150);
    for (int id : {0, 5, 8, 11, 21}) Achievements::checkAndSet(id);
    engine->AddModule(std::make_unique<kv::InputModule>());
    kv::Input::Reset();
    std::string err;
    ASSERT_TRUE(kv::content::BuildSceneFromText(
        *engine, R"({"include": ["parts/achievements"], "objects": []})", "menu", err))
        << err;
    // One frame passes before the instance is read, so the newly built objects have had a tick.
    // The screen exists from then on but stays closed until Show.
    Step(1);
    AchievementsScreen* screen = AchievementsScreen::instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(AchievementsScreen::IsOpen());
    ASSERT_TRUE(AchievementsScreen::Show());
    Step(1);
    ASSERT_EQ(screen->rows.size(), 22u);
    auto title = [&](int i) {
        return screen->rows[size_t(i)]->transform().Find("Title")->gameObject().GetComponent<kv::TextMesh>();
    };
    EXPECT_EQ(title(13)->text(), "FIRST MILION");
    EXPECT_NE(title(5)->color(), title(6)->color());  // earned and not earned look different
    ASSERT_EQ(screen->bars.size(), 2u);
    auto barText = [&](int i) {
        return screen->bars[size_t(i)]->gameObject().GetComponent<kv::TextMesh>()->text();
    };
    EXPECT_EQ(barText(0), "22.73% (5/22)");
    EXPECT_EQ(barText(1), "75.00%");
    // The bar is filled by scaling it along x, so a fraction of 0.75 is a scale of 0.75.
    EXPECT_NEAR(screen->bars[1]->progressBar->transform().localScale().x, 0.75f, 1e-5);

    // An award made while it is closed shows the next time it opens.
    kv::Input::InjectKey(kv::KeyCode::Escape, true);
    // The press needs a frame to be seen. It is released afterwards so that Escape isn't still
    // held when the screen opens again.
    Step(1);
    kv::Input::InjectKey(kv::KeyCode::Escape, false);
    EXPECT_FALSE(AchievementsScreen::IsOpen());
    Achievements::checkAndSet(6);
    AchievementsScreen::Show();
    // No frame runs between Show and this check, so opening the screen must itself refresh the
    // text. Six of 22 is 27.27%.
    EXPECT_EQ(barText(0), "27.27% (6/22)");
    // One button component serves both directions; those with open set to false close the screen.
    for (AchievementsScreenButton* b :
         screen->gameObject().GetComponentsInChildren<AchievementsScreenButton>())
        if (!b->open) b->OnTouch();
    EXPECT_FALSE(AchievementsScreen::IsOpen());
    kv::Input::Reset();
}

}  // namespace
