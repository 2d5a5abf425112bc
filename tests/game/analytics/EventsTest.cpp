// Event names and payloads as the dashboards read them, from the wrapper and from the game's
// own triggers.
#include <functional>

#include "engine/prefs/EventOutbox.h"
#include "game/analytics/AnalyticsFixture.h"
#include "game/analytics/SWRVE_Currencies.h"
#include "game/modes/LevelsManager.h"
#include "game/player/ButtonsControl.h"
#include "game/player/Controls.h"

namespace {

using E = SWRVE_EventsManager;
using Names = std::vector<std::string>;

// Each case runs one or more reports and compares the full list of names, so a missing, extra or
// reordered event fails it. The profile is shared by all the cases; only the events manager and
// the recorded events are cleared between them.
TEST_F(AnalyticsTest, EachReportSendsItsNamesInOrder) {
    struct Case {
        const char* what;
        std::function<void()> report;
        Names names;
    };
    // One call can send several names (a store entry sends five) or none: the three tutorial calls
    // give only two names, and an empty ui event gives nothing. The action after a roadblock takes
    // its name from the roadblock reported before it, which is why the first case, with no
    // roadblock, expects an empty list.
    const std::vector<Case> cases = {
        {"action before any roadblock", [] { E::RepairAfterRoadblock(); }, {}},
        {"crash then repair",
         [] { E::Crash(), E::RepairAfterRoadblock(); },
         {"roadblock.crash", "roadblock.crash.repair"}},
        {"out of gas then buy gas",
         [] { E::OutOfGas(), E::BuyGas(); },
         {"gameplay.out_of_gas", "roadblock.out_of_gas.buy_gas_soft"}},
        {"first out of gas", [] { E::OutOfGasFirstTime(); }, {"gameplay.out_of_gas_first_time"}},
        {"no pack to continue", [] { E::OutOfHealthToContinue(); }, {"roadblock.out_of_health"}},
        {"repair with no pack",
         [] { E::OutOfHealth_WhenPlayer_TryTo_Fix(); },
         {"gameplay.out_of_health_to_fix"}},
        {"toggles",
         [] { E::Music(true), E::Vibration(false), E::Controls(true); },
         {"ui.music.turn_on", "ui.vibration.turn_off", "ui.swipe.turn_on"}},
        {"ui event in a level", [] { E::UiEvent("RateSystem"); }, {"ui.gameplay.RateSystem"}},
        {"empty ui event", [] { E::UiEvent(""); }, {}},
        {"level end",
         [] { E::LevelEnds(true); },
         {"gameplay.endless.stars_0.level_1.success", "gameplay.endless.level_1.success"}},
        {"powerups",
         [] { E::BuyPowerup("nitro", false), E::EarnPowerup("shield"), E::BuyMysteryBox(); },
         {"upsell.powerup.nitro.buy_soft", "upsell.powerup.shield.earn", "upsell.mysterybox.buy_hard"}},
        {"store entry",
         [] { E::EnterToStore("gold_store"); },
         {"monetization.store.gold_store.enter", "monetization.store.some_store.enter",
          "monetization.store.gameplay.gold_store.enter", "monetization.store.gameplay.some_store.enter",
          "ui.gameplay.gold_store.enter"}},
        {"tutorial",
         [] { E::Tutorial(0), E::Tutorial(2), E::Tutorial(3); },
         {"tutorial.start", "tutorial.end"}},
        {"social", [] { E::TellYourFriends(); }, {"social.facebook.tell_your_friends"}},
        {"video zone",
         [] { E::WatchVideoSpecifed("Cash"), E::OnVideo(true); },
         {"ui.gameplay.endless.earn_Cash.clicked", "ui.gameplay.endless.earn_Cash.success"}},
        {"simple", [] { E::SimpleEvent("x"); }, {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the roadblock a former case reported, which would otherwise change the name of a
        // later repair. Inicialized has to be set again after the Reset, or the reports would be
        // dropped as too early.
        E::Reset();
        E::Inicialized = true;
        client.events.clear();
        c.report();
        EXPECT_EQ(client.Names(), c.names);
    }
}

// Every payload value is text, whatever its type in the game: a bool becomes "False", a whole
// number "120" and a float "52.5".
TEST_F(AnalyticsTest, PayloadsCarryTheirKeysAsText) {
    E::LevelBegins();
    ASSERT_EQ(client.events.size(), 1u);
    EXPECT_EQ(client.events[0].name, "gameplay.endless.level_1.begin");
    EXPECT_EQ(client.events[0].payload,
              (AnalyticsPayload{{"returning_user", "False"}, {"level_restarted", "False"}}));

    // With a score of 120 and one double pack, the coins come out as 120 * 2 = 240, while the
    // score itself stays 120.
    GameSettings::score() = 120;
    GameSettings::doublePack() = 1;
    GameSettings::speed() = 52.5f;
    // Six types are asked for and five keys come back, because NONE adds no key. The item reads
    // "none" as no purchase has been started yet. The keys are compared letter by letter, so their
    // spelling is part of what must be kept.
    AnalyticsPayload p = PayloadsAssembler::Assemble(
        {PayloadsType::NONE, PayloadsType::COINS_EARNED, PayloadsType::LAST_SCORE, PayloadsType::LAST_SPEED,
         PayloadsType::CURRENT_LEVEL, PayloadsType::LAST_BOUGHT_ITEM});
    EXPECT_EQ(p, (AnalyticsPayload{{"coins_erned", "240"},
                                   {"score", "120"},
                                   {"speed", "52.5"},
                                   {"mode", "endless"},
                                   {"productId", "none"}}));

    client.events.clear();
    E::StartPurchase("gold_1");
    // The size is asserted before indexing. One purchase start sends two events, and the product
    // id is checked on the second.
    ASSERT_EQ(client.events.size(), 2u);
    EXPECT_EQ(client.events[1].name, "monetization.store.start_purchase_something");
    EXPECT_EQ(client.events[1].payload.at("productId"), "gold_1");
}

// A menu report builds its name from the prefix, the named event, the extra value and the suffix,
// in that order: p, q, r and Enter give "p.q.r.enter" after "ui.gameplay". The additional event
// follows the main one and has the mode, "endless", in its name.
TEST_F(AnalyticsTest, MenuButtonNamesAndTheSendingSwitch) {
    E::MenuButtonReport r;
    r.PrefixArray = {"p"};
    r.SWRVE_NamedEvent = "q";
    r.extraValue = "r";
    r.UIEventSufix = E::UiInterfaceSufix::Enter;
    r.AdditionalSwrveEvents.push_back({true, {"a", "b"}, {}, E::UiInterfaceSufix::Unlocked});
    r.AdditionalSwrveEvents.push_back({});  // no prefix: nothing
    E::MenuButton(r);
    EXPECT_EQ(client.Names(), (Names{"ui.gameplay.p.q.r.enter", "ui.gameplay.endless.a.b.unlocked"}));

    client.events.clear();
    // A report with no parts sends nothing, not a bare "ui.gameplay".
    E::MenuButton({});
    EXPECT_TRUE(client.events.empty());

    // The switch stops all three channels: events, user updates and currencies.
    AnalyticsRuntime::SetSendingOn(false);
    E::Crash();
    E::CompletePurchase("gold_1");
    SWRVE_Currencies::Gold(10);
    EXPECT_TRUE(client.events.empty());
    EXPECT_TRUE(client.updates.empty());
    EXPECT_TRUE(client.currencies.empty());
    // The manager still notes the last name it built while sending is off, so this field tells
    // what was reported, not what reached a client.
    EXPECT_EQ(E::lastEventSended, "monetization.store.gameplay.offer.buy_something");
}

// Frame takes the running time in seconds, and the test drives it by hand in steps of one second
// instead of waiting.
TEST_F(AnalyticsTest, TimedReportsAfterStartUp) {
    E::Reset();
    // Until the client is initialised, Frame leaves Inicialized off. The early ui event is not
    // kept for later either: it is missing from the names checked below.
    client.initialised = false;
    E::UiEvent("early");
    E::Frame(0);
    EXPECT_FALSE(E::Inicialized);
    client.initialised = true;
    E::Frame(1);  // start-up: never bought counts as now, so no don't-buy-for report
    EXPECT_TRUE(E::Inicialized);
    for (float t = 2; t <= 200; t += 1) E::Frame(t);
    EXPECT_EQ(client.Names(),
              (Names{"time_event.inapp_time.1mn", "time_event.inapp_time.2mn", "time_event.inapp_time.4mn"}));
    // The second stretch starts again at 200 and adds three events to the three already sent, so
    // no time is reported twice.
    for (float t = 200; t <= 2000; t += 1) E::Frame(t);
    EXPECT_EQ(client.events.size(), 6u);  // the 900 s time has no label

    client.events.clear();
    // With 30 games played, every mark below 30 is reported in one go, from the highest down.
    GameSettings::totalGames() = 30;
    E::SceneLoaded();
    EXPECT_EQ(client.Names(), (Names{"total_gameplays.more_than.25", "total_gameplays.more_than.15",
                                     "total_gameplays.more_than.10", "total_gameplays.more_than.5"}));
}

// The date of the last purchase is stored as text under "DontBuyFor". Four days back gives the
// three-day report and one day back gives none, so the list holds a single name after both calls.
TEST_F(AnalyticsTest, DontBuyForCountsWholeDaysSinceTheLastPurchase) {
    // The clock is read once, before the reports read it, so the age they see is slightly over
    // four days and never rounds down to three. The kind is copied so that both dates are on the
    // same footing.
    DateTime now = DateTime::Now();
    Store().SetString("DontBuyFor", DateTime{now.ticks - 4 * DateTime::TicksPerDay, now.kind}.ToStoredText());
    E::DontBuyForReport();
    Store().SetString("DontBuyFor", DateTime{now.ticks - 1 * DateTime::TicksPerDay, now.kind}.ToStoredText());
    E::DontBuyForReport();
    EXPECT_EQ(client.Names(), (Names{"monetization.not_buy_for_3_days"}));
}

// No report is called directly here: the names come from changing the profile and touching the
// controls.
TEST_F(AnalyticsTest, TheGameItselfReports) {
    GameSettings::health(3);
    GameSettings::health(0);  // the profile reports running out of packs
    Controls controls;
    controls.OnTouch();
    GameSettings::Cash(GameSettings::Cash() + 40);
    Names names = client.Names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "gameplay.out_of_health");
    // Only the start of the name is compared, which leaves open whether the swipe was turned on or
    // off.
    EXPECT_EQ(names[1].rfind("ui.swipe.", 0), 0u);
    ASSERT_FALSE(client.currencies.empty());
    // The client gets the 40 that was added, not the new balance.
    EXPECT_EQ(client.currencies.back(), (std::pair<std::string, int>{"gold", 40}));

    // Beginning a career level switches the inverse control on as a side effect of the report. The
    // flag is static, so it is set to a known value before and put back after.
    LevelsManager::CurrentMode() = LevelMode::Career();
    ButtonsControl::inverseControl = false;
    E::LevelBegins();
    EXPECT_TRUE(ButtonsControl::inverseControl);
    ButtonsControl::inverseControl = false;
}

// The default client writes rows to the outbox; the runtime counts them for the summary.
TEST_F(AnalyticsTest, TheOutboxClientWritesRows) {
    // A null client makes the runtime use its default one, which writes to the outbox instead of
    // to the recording client.
    AnalyticsRuntime::SetClient(nullptr);
    kv::EventOutbox& box = kv::EventOutbox::Instance();
    ASSERT_TRUE(box.Open(Store().Path()));
    E::OutOfGasFirstTime();
    E::ItemViewedInStore("gold_1");
    // Flushed before reading, so that both events are in the rows Peek returns.
    box.Flush();
    auto rows = box.Peek(10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "gameplay.out_of_gas_first_time");
    // An event without a payload is stored as an empty JSON object, not as empty text.
    EXPECT_EQ(rows[0].payloadJson, "{}");
    EXPECT_EQ(rows[1].payloadJson, R"({"returning_user":"False"})");
    EXPECT_EQ(AnalyticsRuntime::EventsSent(), 2);
    // The outbox is a singleton opened on this test's own store, so it is closed before TearDown
    // ends the profile.
    box.Close();
}

}  // namespace
