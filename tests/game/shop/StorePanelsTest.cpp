// The stores' smaller pieces: the older pack widget and its special-offer marker, the store touch
// that may bring an interstitial, and the panels that follow a rewarded video's outcome.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"
#include "game/profile/ProfileFixture.h"
#include "game/services/AdsScript.h"
#include "game/services/CallBacks.h"
#include "game/services/ScriptedAdsProvider.h"
#include "game/shop/BuyItems.h"
#include "game/shop/CashRewardPanelInMenu.h"
#include "game/shop/EarnListenerChangeStatus.h"
#include "game/shop/OnConsumeMethods.h"
#include "game/shop/SpecialOfferVisable.h"
#include "game/shop/goldPack.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

namespace {

using GS = GameSettings;

// A button that only counts its touches.
class CountingButton : public Touchable {
    KV_COMPONENT(CountingButton)
  public:
    int touches = 0;
    // Overriding this one form hides the base class's other OnTouch overloads, so the using line
    // below brings them back for callers.
    void OnTouch() override { ++touches; }
    using Touchable::OnTouch;
};

// Gives each test its own engine with an event dispatcher, and a scripted advert provider.
// AdsScript and CallBacks hold static state, so they are reset on both sides of a test to keep one
// test's listeners and advert timing from the next.
class StorePanels : public ProfileTest {
  protected:
    kv::Engine engine;
    ScriptedAdsProvider ads;
    void SetUp() override {
        ProfileTest::SetUp();
        AdsScript::Reset();
        AdsScript::SetProvider(&ads);
        CallBacks::Reset();
        engine.CreateObject("Events")->AddComponent<_Menu_LeveL_EventDispatcher>();
    }
    void TearDown() override {
        // AdsScript was given a pointer to the ads member, so it has to let go of it before the
        // fixture is destroyed.
        AdsScript::Reset();
        CallBacks::Reset();
        ProfileTest::TearDown();
    }
    kv::SceneObject* Object(const std::string& name, kv::SceneObject* parent = nullptr) {
        return engine.CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    kv::TextMesh* Text(const std::string& name) { return Object(name)->AddComponent<kv::TextMesh>(); }
    void Tick() { engine.Tick(1.f / 60); }
};

TEST(GoldPackDays, ThePeriodOffsetAndSecondOffsetChooseTheDays) {
    // The fields run day, period, second offset, first offset. A day is on when day plus either
    // offset is a multiple of the period: 71 + 4 = 75 is one of 5, while 71 + 3 = 74 is not. In
    // the last row 10 + 2 would divide by 3, so it shows that a negative period is turned away
    // before any arithmetic.
    struct Case {
        int day, a, b, offset;
        bool on;
    } cases[] = {
        {73, 73, goldPack::NoDay, 0, true},
        {72, 73, goldPack::NoDay, 0, false},
        {70, 5, goldPack::NoDay, 0, true},
        {71, 5, goldPack::NoDay, 4, true},
        {71, 5, goldPack::NoDay, 3, false},
        {71, 5, 4, 3, true},  // the second offset
        {71, 5, goldPack::NoDay, 4 - 5, true},
        {10, 0, goldPack::NoDay, 0, false},  // no period: never, and no division by zero
        {10, -3, 2, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(goldPack::PromotionDay(c.day, c.a, c.b, c.offset), c.on)
            << "day " << c.day << " period " << c.a << " offsets " << c.offset << "/" << c.b;
}

TEST_F(StorePanels, APromotedPackShowsTheOfferAndItsCountdownAndBuyGrantsItsGoods) {
    kv::SceneObject* marker = Object("SpecialOffer");
    marker->AddComponent<SpecialOfferVisable>();
    EXPECT_FALSE(marker->activeSelf()) << "the marker waits for a promotion";

    // The profile's clock stands on 14 March, the 73rd day of the year.
    auto* pack = Object("Pack")->AddComponent<goldPack>();
    pack->_value = 30000;
    pack->isPromotable = true;
    // Used as a period and not as a date: with no offset, day 73 is its first multiple.
    pack->dayA = 73;
    pack->valueText = Text("Value");
    pack->timer = Text("Timer");
    pack->promotion = Object("Promotion");
    // Awake is run by hand once the fields are filled in, because AddComponent returned before any
    // of them was set.
    pack->Awake();
    Tick();
    EXPECT_TRUE(pack->promotionOn);
    // The test never links the marker to the pack. It comes on because the pack announced its
    // promotion.
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_TRUE(pack->promotion->activeSelf());
    EXPECT_EQ(pack->valueText->text(), "30000");
    const std::string timer = pack->timer->text();
    EXPECT_FALSE(timer.empty());
    // A full sixty has to carry into the next larger unit, so "60" may not turn up in the
    // countdown.
    EXPECT_EQ(timer.find("60"), std::string::npos) << timer;

    auto* plain = Object("Plain")->AddComponent<goldPack>();
    plain->isPromotable = true;
    plain->dayA = 400;  // no day of this year
    plain->promotion = Object("PlainPromotion");
    // Makes buy grant packs in place of cash. That is why the balance below is 30000 from the
    // first widget alone.
    plain->KeyPack = true;
    Tick();
    EXPECT_FALSE(plain->promotionOn);
    EXPECT_FALSE(plain->promotion->activeSelf());

    pack->buy();
    // Read between the two purchases, so the difference belongs to the second widget only. The
    // relaunch after it means that both grants must have been saved.
    int packs = Keys::keysCount();
    plain->buy();
    Relaunch();
    EXPECT_EQ(GS::Cash(), 30000);
    EXPECT_EQ(Keys::keysCount(), packs + goldPack::KeyPackAmount);
}

TEST_F(StorePanels, AStoreTouchBringsAnInterstitialUntilAdvertsAreBought) {
    auto* touch = Object("Store")->AddComponent<BuyItems>();
    touch->OnTouch();
    EXPECT_EQ(ads.interstitialsShown, 1);
    touch->OnTouch();
    EXPECT_EQ(ads.interstitialsShown, 1) << "the frequency cap holds between touches";
    // Starts the adverts afresh and hands the provider over again. Otherwise the frequency cap
    // alone could keep the count at 1, and the last check would say nothing about the bought
    // removal.
    AdsScript::Reset();
    AdsScript::SetProvider(&ads);
    ASSERT_TRUE(OnConsumeMethods::Consume("remove_ads"));
    touch->OnTouch();
    EXPECT_EQ(ads.interstitialsShown, 1) << "no advert after their removal was bought";
}

TEST_F(StorePanels, ARewardedVideoPanelFollowsTheVideoOfItsKind) {
    using T = EarnListenerChangeStatus_type;
    using K = CallBacks::AdmobRewardType;
    // Pairs the kind a panel waits for with the kind of video requested. Both result flags are
    // false when the kinds differ, since such a panel shows neither success nor failure.
    struct Case {
        T panel;
        K asked;
        ScriptedAdsProvider::Video video;
        bool succeeds;
        bool failureShown;
    } cases[] = {
        {T::HEALTH, K::HEALTH, ScriptedAdsProvider::Video::Completed, true, false},
        {T::FUEL, K::FUEL_UP, ScriptedAdsProvider::Video::Completed, true, false},
        {T::SHIELD, K::SHIELD, ScriptedAdsProvider::Video::Completed, true, false},
        {T::NITRO, K::NITRO, ScriptedAdsProvider::Video::Skipped, false, true},
        {T::HEALTH, K::HEALTH, ScriptedAdsProvider::Video::NotReady, false, true},
        // A video for another window leaves this panel as it is.
        {T::HEALTH, K::SHIELD, ScriptedAdsProvider::Video::Completed, false, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        kv::SceneObject* window = Object("Window");
        auto* back = Object("Back", window)->AddComponent<CountingButton>();
        auto* panel = Object("Panel", window)->AddComponent<EarnListenerChangeStatus>();
        panel->type = c.panel;
        panel->back = back;
        panel->watchVideo = Object("Watch", window);
        panel->failure = Object("Failure", window);
        // Called by hand after the fields are set, and matched by OnDisable at the end of the
        // pass, so that a panel from an earlier case does not answer a later video.
        panel->OnEnable();
        Tick();
        EXPECT_TRUE(panel->watchVideo->activeSelf());
        EXPECT_FALSE(panel->failure->activeSelf());

        // Cleared for each case so the checks below can compare whole values. The count of granted
        // rewards keeps running across cases, so that one is compared with its earlier value.
        GS::gas(0);
        GS::shield(0);
        Keys::keysCount(0);
        int granted = CallBacks::rewardsGranted;
        // The script must be in place before the request, because the video's outcome arrives
        // within the request itself: the checks follow without a Tick.
        ads.Script(c.video);
        CallBacks::RequestRewardedVideo(c.asked);
        bool completed = c.video == ScriptedAdsProvider::Video::Completed;
        EXPECT_EQ(CallBacks::rewardsGranted, granted + (completed ? 1 : 0))
            << "a grant only for a whole video";
        // The panel reports success by touching its back button once. The watch button stays
        // visible then, and is hidden only when the failure text takes its place.
        EXPECT_EQ(back->touches, c.succeeds ? 1 : 0);
        EXPECT_EQ(panel->failure->activeSelf(), c.failureShown);
        EXPECT_EQ(panel->watchVideo->activeSelf(), !c.failureShown);
        // The grant follows the kind asked for, not the panel. In the last case the shield is
        // still given although the health panel ignores the video. A health video pays one key.
        const bool healthGrant = completed && c.asked == K::HEALTH;
        const bool gasGrant = completed && c.asked == K::FUEL_UP;
        const bool shieldGrant = completed && c.asked == K::SHIELD;
        EXPECT_EQ(Keys::keysCount(), healthGrant ? 1 : 0);
        EXPECT_FLOAT_EQ(GS::gas(), gasGrant ? 1 : 0);
        EXPECT_EQ(GS::shield(), shieldGrant ? 1 : 0);
        panel->OnDisable();
        engine.Destroy(window);
        Tick();
    }
}

TEST_F(StorePanels, TheMenusCashPanelShowsTheVideosOutcome) {
    kv::SceneObject* root = Object("CashReward");
    auto* offer = Object("Watch", root)->AddComponent<CountingButton>();
    auto* done = Object("Done", root)->AddComponent<CountingButton>();
    kv::SceneObject* failed = Object("Failed", root);
    failed->SetActive(false);
    auto* panel = root->AddComponent<CashRewardPanelInMenu>();
    panel->toshow = offer;
    panel->succes = done;
    panel->onFaiulure = failed;
    Tick();

    GS::Cash(0);
    ads.Script(ScriptedAdsProvider::Video::Completed);
    CallBacks::RequestRewardedVideo(CallBacks::AdmobRewardType::CASH);
    EXPECT_EQ(done->touches, 1);
    EXPECT_EQ(GS::Cash(), 100);
    EXPECT_TRUE(offer->gameObject().activeSelf());

    // A skipped video pays nothing and does not touch the done button, so both numbers stay as
    // they were while the failure object replaces the offer.
    ads.Script(ScriptedAdsProvider::Video::Skipped);
    CallBacks::RequestRewardedVideo(CallBacks::AdmobRewardType::CASH);
    EXPECT_EQ(done->touches, 1);
    EXPECT_EQ(GS::Cash(), 100);
    EXPECT_FALSE(offer->gameObject().activeSelf());
    EXPECT_TRUE(failed->activeSelf());
    panel->OnEnable();
    EXPECT_TRUE(offer->gameObject().activeSelf()) << "shown again, the offer is back";

    // The reward is paid by CallBacks and not by the panel, so with the panel gone the next video
    // still adds its 100 and the balance reaches 200.
    engine.Destroy(root);
    Tick();
    ads.Script(ScriptedAdsProvider::Video::Completed);
    CallBacks::RequestRewardedVideo(CallBacks::AdmobRewardType::CASH);  // nobody listens: harmless
    EXPECT_EQ(GS::Cash(), 200);
}

}  // namespace
