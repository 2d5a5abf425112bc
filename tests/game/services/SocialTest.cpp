// Social buttons, the rate window and game services on their local providers.
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/prefs/ServiceSettings.h"
#include "game/analytics/AnalyticsFixture.h"
#include "game/services/FBButton.h"
#include "game/services/GameServiceMgr.h"
#include "game/services/ISocialClient.h"
#include "game/services/ServicesRuntime.h"
#include "game/services/TwitterShare.h"
#include "game/services/submitRatings.h"

namespace {

// Runs the social components on their local providers and collects the addresses they open instead
// of opening them.
class SocialTest : public AnalyticsTest {
  protected:
    std::unique_ptr<kv::Engine> engine;
    std::vector<std::string> opened;
    void SetUp() override {
        AnalyticsTest::SetUp();
        engine = std::make_unique<kv::Engine>();
        kv::ServiceSettings::Instance().Clear();
        // Shared by the process and bound to this fixture, so TearDown has to replace it before
        // the fixture is gone. Returning true tells the client that the address was opened.
        LocalSocialClient::Opener() = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }
    void TearDown() override {
        LocalSocialClient::Opener() = [](const std::string&) { return false; };
        kv::ServiceSettings::Instance().Clear();
        GameServiceMgr::Reset();
        // Destroys the components made by Make() before the base class takes down what it set up.
        engine.reset();
        AnalyticsTest::TearDown();
    }
    template <class T>
    T* Make() {
        // The engine owns the component, so the returned pointer is good only until TearDown
        // resets the engine. Each call makes an object of its own.
        return engine->CreateObject("button")->AddComponent<T>();
    }
};

TEST_F(SocialTest, SharingTheAppPaysOnceADayAndWritesTheShareIntoTheDataFolder) {
    FBButton* b = Make<FBButton>();
    b->type = FBButton::ShareTypes::shareApplication;
    // Called by hand once the type is set, because this is where the button decides whether it can
    // be used.
    b->OnEnable();
    ASSERT_TRUE(b->touchable());
    int cash = GameSettings::Cash();
    b->OnTouch();
    EXPECT_EQ(b->state(), FBButton::State::Finished);
    EXPECT_EQ(GameSettings::Cash(), cash + 250);
    EXPECT_TRUE(std::filesystem::exists(LocalSocialClient::ShareDir() / "share-0.png"));
    std::ifstream text(LocalSocialClient::ShareDir() / "share-0.txt");
    std::string line;
    std::getline(text, line);
    EXPECT_NE(line.find("Korvane"), std::string::npos);
    EXPECT_EQ(client.Names().back(), "social.facebook.tell_your_friends");

    // Enabling the button again finds today's share already made. The touch that follows is
    // ignored, so the cash stays at 250 above the start and does not reach 500.
    b->OnEnable();  // the same day
    EXPECT_EQ(b->state(), FBButton::State::Disabled);
    b->OnTouch();
    EXPECT_EQ(GameSettings::Cash(), cash + 250);
}

TEST_F(SocialTest, ALikeWithNoPageFailsAndANewRecordPaysOnce) {
    FBButton* like = Make<FBButton>();
    like->type = FBButton::ShareTypes::likeApplicationFanpage;
    like->OnEnable();
    like->OnTouch();
    EXPECT_EQ(like->state(), FBButton::State::Failed);  // no address set: reported, not stuck loading
    EXPECT_FALSE(like->processing);

    // The score is set before the button is enabled, and it is also the amount paid: 700 for a
    // record of 700.
    GameSettings::score() = 700;
    FBButton* record = Make<FBButton>();
    record->type = FBButton::ShareTypes::shareNewRecord;
    record->OnEnable();
    int cash = GameSettings::Cash();
    record->OnTouch();
    EXPECT_EQ(GameSettings::Cash(), cash + 700);
    // The record has been paid for, so enabling the button again with the same score leaves it
    // disabled.
    record->OnEnable();
    EXPECT_EQ(record->state(), FBButton::State::Disabled);
}

TEST_F(SocialTest, RatingsOpenTheListingAndReportByStars) {
    kv::ServiceSettings::Instance().Set("store.listing_url", std::string("https://store.example/app"));
    // The two values sit on either side of the limit: 3 stars report the low rating event and 4
    // the other one, while both open the listing and mark the game as rated.
    for (int stars : {3, 4}) {
        SCOPED_TRACE(stars);
        client.events.clear();
        opened.clear();
        // Both turns use the same store and client. Without clearing the flag, the events and the
        // addresses, the second turn could pass on what the first one left.
        Store().SetInt("isRatedGame", 0);
        submitRatings* s = Make<submitRatings>();
        s->Awake();
        RecordRatings* star = Make<RecordRatings>();
        star->StarsGiven = stars;
        // The star is touched before the submit button, because that touch is what hands over the
        // number of stars.
        star->OnTouch();
        s->OnTouch();
        EXPECT_EQ(Store().GetInt("isRatedGame", 0), 1);
        EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app"}));
        ASSERT_EQ(client.events.size(), 1u);
        EXPECT_EQ(client.events[0].name, stars < 4 ? "ui.gameplay.ui.gameplay.Rated3StarsOrLess.clicked"
                                                   : "ui.gameplay.SubmittedFeedBack.clicked");
    }
}

TEST_F(SocialTest, SignInFailureAndALaterAskedForSuccess) {
    kv::ServiceSettings::Instance().Set("services.local_sign_in", false);
    GameServiceMgr::Authenticate();
    EXPECT_FALSE(GameServiceMgr::loggedIn);
    // A failed sign-in is remembered in the store. The fallback 0 differs from the expected 1, so
    // a missing key cannot pass.
    EXPECT_EQ(Store().GetInt("GPGDontAuthenticate", 0), 1);
    kv::ServiceSettings::Instance().Set("services.local_sign_in", true);
    // The stored refusal does not block a direct call: the sign-in is tried again, and success
    // sets the key back to 0.
    GameServiceMgr::Authenticate();
    EXPECT_TRUE(GameServiceMgr::loggedIn);
    EXPECT_EQ(Store().GetInt("GPGDontAuthenticate", 1), 0);

    IGameServices& gs = GameServiceMgr::Services();
    for (long long s : {50, 900, 300}) gs.SubmitScore("score", s);
    // Scores come back highest first whatever the order they were sent in, and the limit of 2
    // leaves out the 50.
    EXPECT_EQ(gs.TopScores("score", 2), (std::vector<long long>{900, 300}));
    gs.UnlockAchievement("first_run");
    EXPECT_TRUE(gs.AchievementUnlocked("first_run"));
    EXPECT_FALSE(gs.AchievementUnlocked("other"));

    GameServiceLeaderboards* lb = Make<GameServiceLeaderboards>();
    lb->OnTouch();  // SCORE carries the speed name
    EXPECT_EQ(client.events.back().name, "ui.gameplay.leaderboards.speed.clicked");
    EXPECT_EQ(client.events.back().payload.at("mode"), "endless");
}

TEST_F(SocialTest, TheMicroblogTextIsEscaped) {
    kv::ServiceSettings::Instance().Set("social.microblog_compose_url",
                                        std::string("https://micro.example/post"));
    // Has to follow the setting above, since the compose address is where the text is appended as
    // a query.
    Make<TwitterShare>()->OnTouch();
    ASSERT_EQ(opened.size(), 1u);
    // Spaces become %20, the backtick %60 and each exclamation mark %21. The literal is broken
    // inside an escape: the percent sign ending one piece and the 20 starting the next join into a
    // single %20.
    EXPECT_EQ(opened[0],
              "https://micro.example/"
              "post?text=Hey%20I%60ve%20just%20play%20Korvane%20and%20it%20was%20awesome.%20You%"
              "20should%20try%20it%21%21%21");
}

}  // namespace
