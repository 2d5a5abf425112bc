// The placeholder network: an advert stops the run, can be skipped after 5 s, closes after its
// length; interstitials keep to the frequency cap; a rewarded video grants its reward once,
// after completion only.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/ServiceSettings.h"
#include "engine/render/Camera.h"
#include "game/analytics/AnalyticsFixture.h"
#include "game/player/MirvakInputManager.h"
#include "game/profile/GameSettings.h"
#include "game/services/AdsScript.h"
#include "game/services/AdvertRandom.h"
#include "game/services/CallBacks.h"
#include "game/services/LocalAdsProvider.h"
#include "game/services/ServicesRuntime.h"
#include "game/shop/ShopController.h"

namespace {

// Puts the state that adverts share across the process, such as the provider, the time scale and
// the input switch, back to known values around each test.
class AdsTest : public AnalyticsTest {
  protected:
    // Handed to AdsScript by address, so TearDown resets the services while this object still
    // exists.
    LocalAdsProvider ads;
    void SetUp() override {
        AnalyticsTest::SetUp();
        ServicesRuntime::Reset();
        kv::ServiceSettings::Instance().Clear();
        AdsScript::Configure();
        AdsScript::SetProvider(&ads);
        kv::Time::setTimeScale(1);
        MirvakInputManager::Enable = true;
    }
    void TearDown() override {
        ServicesRuntime::Reset();
        kv::Time::setTimeScale(1);
        MirvakInputManager::Enable = true;
        AnalyticsTest::TearDown();
    }
    void Run(float seconds) {
        // Moves only the advert clock, in steps of 0.1 s. The small margin keeps float rounding
        // from adding a step in short runs: 4.9 s gives 49 ticks.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) AdsScript::Tick(0.1f);
    }
};

TEST_F(AdsTest, APlaceholderStopsTheRunSkipsAfterFiveSecondsAndPutsBackWhatItFound) {
    kv::Engine engine;
    AdsScript::Tick(1000);  // long after start-up
    AdsScript::OfferAdvert();
    ASSERT_TRUE(ads.Showing());
    kv::SceneObject* overlay = engine.Find("placeholder advert");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->GetComponent<kv::Camera>(), nullptr);
    EXPECT_EQ(overlay->GetComponent<kv::Camera>(), kv::Camera::allCameras().back());  // drawn over everything
    EXPECT_EQ(kv::Time::timeScale(), 0);
    EXPECT_FALSE(MirvakInputManager::Enable);
    // The countdown goes on although the time scale is 0, because the elapsed seconds are passed
    // to Tick() directly.
    Run(4.9f);
    EXPECT_FALSE(ads.Skip());
    // About 0.1 s of the 5 is left, and the text rounds it up to a whole second.
    EXPECT_EQ(ads.Text(), "ADVERT   skip in 1");
    // Two more ticks make 5.1 s, clearly past the limit whatever the rounding of the summed
    // floats.
    Run(0.2f);
    EXPECT_TRUE(ads.Skip());
    EXPECT_FALSE(ads.Showing());
    // Gives the engine one tick to remove the closed overlay before it is looked up.
    engine.Tick(0.1f);
    EXPECT_EQ(engine.Find("placeholder advert"), nullptr);
    EXPECT_EQ(kv::Time::timeScale(), 1);
    EXPECT_TRUE(MirvakInputManager::Enable);
}

TEST_F(AdsTest, NoInterstitialAfterTheRemovalOfAdvertsWasBought) {
    AdsScript::Tick(1000);
    ASSERT_TRUE(ShopController::Fulfil("order-ads", "remove_ads"));
    AdsScript::OfferAdvert();
    EXPECT_FALSE(ads.Showing());
    EXPECT_EQ(AdsScript::ShownThisSession(), 0);
    // Removing the key and repeating the offer shows that the purchase alone was holding the
    // advert back, not the frequency cap.
    kv::PrefsStore::Instance().DeleteKey(GameSettings::AdsRemovedKey);
    AdsScript::OfferAdvert();
    EXPECT_TRUE(ads.Showing());
}

TEST_F(AdsTest, InterstitialsKeepToTheFrequencyCap) {
    AdsScript::Tick(1000);
    AdsScript::OfferAdvert();
    AdsScript::OfferAdvert();  // one is showing
    Run(8.1f);                 // it closes by itself
    EXPECT_FALSE(ads.Showing());
    AdsScript::OfferAdvert();  // too soon after the last
    EXPECT_EQ(AdsScript::ShownThisSession(), 1);
    Run(180);
    AdsScript::OfferAdvert();
    EXPECT_EQ(AdsScript::ShownThisSession(), 2);
    // Two adverts have been shown, so eight of these twenty offers reach the cap of 10 and the
    // others are refused, although each comes long enough after the last.
    for (int i = 0; i < 20; ++i) {
        Run(190);
        AdsScript::OfferAdvert();
    }
    EXPECT_EQ(AdsScript::ShownThisSession(), 10);  // the per-session cap
}

TEST_F(AdsTest, ARewardedVideoGrantsItsKindOnceAndOnlyWhenCompleted) {
    int health = GameSettings::health();
    CallBacks::RequestRewardedVideo(CallBacks::AdmobRewardType::HEALTH);
    ASSERT_TRUE(ads.Showing());
    // Six seconds allow the skip but do not complete the video, which the 15.1 s run below does.
    Run(6);
    ASSERT_TRUE(ads.Skip());  // skipped: no reward
    EXPECT_EQ(GameSettings::health(), health);
    EXPECT_EQ(CallBacks::rewardsGranted, 0);

    int cash = GameSettings::Cash();
    std::vector<bool> outcomes;
    // Set after the skipped video, so the outcomes start with the cash request.
    CallBacks::Watched() = [&](bool ok) { outcomes.push_back(ok); };
    CallBacks::RequestRewardedVideo(CallBacks::AdmobRewardType::CASH);
    Run(15.1f);
    EXPECT_FALSE(ads.Showing());
    EXPECT_EQ(GameSettings::Cash(), cash + 100);
    // The repeated report still reaches Watched(), hence two true outcomes, but it pays nothing
    // because the reward for this request was already granted.
    CallBacks::OnVideoFinished(true);  // a second completion of the same video
    EXPECT_EQ(GameSettings::Cash(), cash + 100);
    EXPECT_EQ(CallBacks::rewardsGranted, 1);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));

    AdsScript::SetProvider(nullptr);  // the default network has nothing ready
    CallBacks::RequestRewardedVideo(CallBacks::AdmobRewardType::NITRO);
    EXPECT_EQ(CallBacks::rewardsGranted, 1);
    // A request that cannot be served is answered with false, so whoever waits on Watched() still
    // hears back.
    EXPECT_EQ(outcomes.back(), false);
}

TEST_F(AdsTest, TheLotterySaysYesFirstAndNoRightAfterAYes) {
    // A fixed seed makes the draws the same on each run.
    kv::Random::InitState(5);
    EXPECT_TRUE(AdvertRandom::value());
    EXPECT_FALSE(AdvertRandom::value());
    int yes = 0;
    for (int i = 0; i < 400; ++i) yes += AdvertRandom::value();
    EXPECT_GT(yes, 0);
    EXPECT_LT(yes, 400);
    // The stored counter rises with each call, whether the answer is yes or no: 2 + 400 = 402.
    EXPECT_EQ(Store().GetInt("AdRn2", 0), 402);
}

}  // namespace
