/*
 * Turns game moments into dotted event names with optional payloads and hands them to the
 * analytics client. Events go out through Send, which records the name before it looks at the
 * sending switch; user attributes go straight to the client, so the methods that send them test
 * the switch themselves. Static strings carry context between calls: a roadblock or a video
 * attempt is remembered and named by later reports. Frame has to see the client initialised before
 * UiEvent and SceneLoaded report anything.
 */
#include "game/analytics/SWRVE_EventsManager.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/AnalyticsClient.h"
#include "game/modes/LevelsManager.h"
#include "game/player/ButtonsControl.h"
#include "game/profile/DateTime.h"
#include "game/profile/GameSettings.h"
#include "game/services/AdsScript.h"

bool SWRVE_EventsManager::Inicialized = false;
// Index of the next time report. It moves on by one per report, so each label goes out at most
// once until Reset.
int SWRVE_EventsManager::time_event_iterator = 0;
// The text "none" means no roadblock so far; the methods that name the roadblock compare against
// it before reporting.
std::string SWRVE_EventsManager::last_roadblock = "none";
std::string SWRVE_EventsManager::last_video_try = "none";
std::string SWRVE_EventsManager::lastEventSended;
std::string SWRVE_EventsManager::last_bought_item = "none";

namespace {

// Seconds since start-up, in rising order because Frame tests just the next one.
constexpr float kTimes[] = {60, 120, 180, 240, 480, 600, 900};
// Six labels for seven times, as the dashboards were set up; the third time carries "4mn".
const char* const kTimesToString[] = {"1mn", "2mn", "4mn", "8mn", "10mn", "15mn"};
// Days in rising order. The report scans from the end and stops at the first value passed, which
// is the largest only while the order holds.
constexpr int kNotBuyDays[] = {1, 3, 5, 7, 15, 30, 45, 60, 90};
constexpr int kTotalGameplayTimes[] = {5, 10, 15, 25, 50, 100, 200, 500};
const char* const kTotalGameplayTimesToString[] = {"5", "10", "15", "25", "50", "100", "250", "500"};

std::string Bool(bool b) {
    return b ? "True" : "False";
}

std::string Float(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// Puts a dot between parts and none at the ends: "store" and "enter" give "store.enter", and an
// empty list gives an empty string.
std::string Join(const std::vector<std::string>& parts) {
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) s += (i ? "." : "") + parts[i];
    return s;
}

std::string ModeName() {
    return LevelsManager::CurrentMode().ToString();
}

// Falls back to 1 without a current level, so "level_1" in a name can also mean that no level was
// set.
int LevelNumber() {
    Level* l = LevelsManager::currentLevel();
    return l ? l->number() : 1;
}

void Interstitial() {
    AdsScript::OfferAdvert();
}

}  // namespace

// Each kind writes its own key and emplace keeps the first value, so neither the order of the
// kinds nor a repeated kind changes the result.
AnalyticsPayload PayloadsAssembler::Assemble(const std::vector<PayloadsType>& kinds) {
    AnalyticsPayload p;
    for (PayloadsType k : kinds) {
        switch (k) {
            case PayloadsType::NONE:
                break;
            case PayloadsType::CURRENT_LEVEL:
                p.emplace("mode", ModeName());
                break;
            case PayloadsType::NUMBER_OF_SESSIONS:
                p.emplace("number_of_sessions", std::to_string(GameSettings::Number_of_sessions()));
                break;
            case PayloadsType::LAST_BOUGHT_ITEM:
                p.emplace("productId", SWRVE_EventsManager::last_bought_item);
                break;
            case PayloadsType::LEVEL_RESTARTED:
                p.emplace("level_restarted", Bool(LevelsManager::Replay()));
                break;
            case PayloadsType::RETURNING_USER:
                p.emplace("returning_user", Bool(GameSettings::ReturningUser()));
                break;
            case PayloadsType::COINS_EARNED:
                // The pack value plus one is the multiplier: a score of 300 gives 300 with 0 and
                // 600 with 1. Widening to 64 bits before multiplying keeps a large score from
                // overflowing int.
                p.emplace("coins_erned",
                          std::to_string(int64_t(GameSettings::score()) * (GameSettings::doublePack() + 1)));
                break;
            case PayloadsType::LAST_SCORE:
                p.emplace("score", std::to_string(GameSettings::score()));
                break;
            case PayloadsType::LAST_SPEED:
                p.emplace("speed", Float(GameSettings::speed()));
                break;
            case PayloadsType::CURRENT_LEVEL_ATTEMPTS: {
                Level* l = LevelsManager::currentLevel();
                // Reports 0 attempts when there is no current level, so the key is present either
                // way.
                p.emplace("attempts", std::to_string(l ? l->levelStatistic().Attempts() : 0));
                break;
            }
        }
    }
    return p;
}

const char* SWRVE_EventsManager::SufixName(UiInterfaceSufix s) {
    switch (s) {
        case UiInterfaceSufix::Enter:
            return "enter";
        case UiInterfaceSufix::Exit:
            return "exit";
        case UiInterfaceSufix::Clicked:
            return "clicked";
        case UiInterfaceSufix::Unlocked:
            return "unlocked";
    }
    // Reached just by a value outside the enum, such as one cast from an integer.
    return "clicked";
}

std::string SWRVE_EventsManager::Area() {
    return LevelsManager::LoadedSceneIsMainMenu() ? "main_menu" : "gameplay";
}

// The prefix "ui" with parts "music" and "turn_on" gives "ui.music.turn_on". An empty prefix adds
// no leading dot, so the parts alone form the name.
void SWRVE_EventsManager::Send(const std::string& prefix, const std::vector<std::string>& parts,
                               const AnalyticsPayload* payload) {
    std::string name = prefix;
    std::string rest = Join(parts);
    if (!prefix.empty()) name += ".";
    name += rest;
    // Recorded ahead of the switch test, so with the switch off it still holds the latest composed
    // name, which Exit puts in its payload.
    lastEventSended = name;
    if (!AnalyticsRuntime::SendingOn()) return;
    AnalyticsRuntime::CountEvent();
    // An empty payload is passed as null, the same as having none.
    AnalyticsRuntime::Client().sendEvent(name, payload && !payload->empty() ? payload : nullptr);
}

// A report dropped here never reaches Send, so lastEventSended keeps its earlier value too.
void SWRVE_EventsManager::UiEvent(const std::string& name) {
    if (!Inicialized || name.empty()) return;
    Send("ui", {Area(), name});
}

void SWRVE_EventsManager::UiEventWithPayload(const AnalyticsPayload& payload, const std::string& name) {
    Send("ui", {Area(), name}, &payload);
}

void SWRVE_EventsManager::Music(bool on) {
    Send("ui", {"music", on ? "turn_on" : "turn_off"});
}

void SWRVE_EventsManager::Vibration(bool on) {
    Send("ui", {"vibration", on ? "turn_on" : "turn_off"});
}

void SWRVE_EventsManager::Controls(bool swipe) {
    Send("ui", {"swipe", swipe ? "turn_on" : "turn_off"});
}

void SWRVE_EventsManager::CrossPromotion(const std::string& area) {
    Send("ui", {"cross_promo", area});
}

// Remembers the parts without the category, so that a later action can be added behind them: a
// crash followed by a repair gives "roadblock.crash.repair".
void SWRVE_EventsManager::RoadBlock(const std::vector<std::string>& parts) {
    Send("roadblock", parts);
    last_roadblock = Join(parts);
}

void SWRVE_EventsManager::Crash() {
    RoadBlock({"crash"});
    Interstitial();
}

void SWRVE_EventsManager::OutOfHealthToContinue() {
    RoadBlock({"out_of_health"});
}

// Goes out under "gameplay" rather than through RoadBlock, so the roadblock has to be set by hand.
// Buying gas afterwards reports "roadblock.out_of_gas_first_time.buy_gas_soft".
void SWRVE_EventsManager::OutOfGasFirstTime() {
    Send("gameplay", {"out_of_gas_first_time"});
    last_roadblock = "out_of_gas_first_time";
}

void SWRVE_EventsManager::OutOfGas() {
    Send("gameplay", {"out_of_gas"});
    last_roadblock = "out_of_gas";
    Interstitial();
}

void SWRVE_EventsManager::OutOfHealth() {
    Send("gameplay", {"out_of_health"});
    Interstitial();
}

void SWRVE_EventsManager::OutOfHealth_WhenPlayer_TryTo_Fix() {
    Send("gameplay", {"out_of_health_to_fix"});
}

void SWRVE_EventsManager::GameplayEvent(const std::vector<std::string>& parts) {
    Send("gameplay", parts);
}

// The roadblock is not cleared here, so several actions after the same one each name it until
// another replaces it.
void SWRVE_EventsManager::ActionAfterRoadBlock(const std::string& name) {
    if (last_roadblock == "none") return;
    Send("roadblock", {last_roadblock, name});
}

void SWRVE_EventsManager::RepairAfterRoadblock() {
    ActionAfterRoadBlock("repair");
}
void SWRVE_EventsManager::BuyGas() {
    ActionAfterRoadBlock("buy_gas_soft");
}
void SWRVE_EventsManager::BuyGold() {
    ActionAfterRoadBlock("buy_gold");
}
void SWRVE_EventsManager::BuyComboPack() {
    ActionAfterRoadBlock("buy_combo_pack");
}

void SWRVE_EventsManager::LevelBegins() {
    std::string mode = ModeName();
    AnalyticsPayload p =
        PayloadsAssembler::Assemble({PayloadsType::RETURNING_USER, PayloadsType::LEVEL_RESTARTED});
    Send("gameplay", {mode, "level_" + std::to_string(LevelNumber()), "begin"}, &p);
    // A side effect on the controls, not a report: it happens with the sending switch off as well,
    // and other modes leave the flag as it is.
    if (mode == "career") ButtonsControl::inverseControl = true;
}

// Sends two names so that results can be read with and without the stars. Career level 3 with 2
// stars gives "gameplay.career.stars_2.level_3.success" and then
// "gameplay.career.level_3.success".
void SWRVE_EventsManager::LevelEnds(bool success) {
    (void)success;  // the level end always passes true and the name always says so
    std::string mode = ModeName();
    std::string level = "level_" + std::to_string(LevelNumber());
    Send("gameplay", {mode, "stars_" + std::to_string(GameSettings::lastStars()), level, "success"});
    Send("gameplay", {mode, level, "success"});
    Interstitial();
}

// Up to two reports: the first needs an earlier roadblock, the second an initialised client.
void SWRVE_EventsManager::WatchVideo() {
    ActionAfterRoadBlock("video");
    UiEvent("watch_video");
}

// Supplies the mode and its dot, or nothing in the menu. UiEvent puts the area in front, so a zone
// "gas" gives "ui.gameplay.career.earn_gas.clicked" in a career run and
// "ui.main_menu.earn_gas.clicked" in the menu.
static std::string ModePrefixOutsideMenu() {
    return LevelsManager::LoadedSceneIsMainMenu() ? "" : LevelsManager::CurrentMode().ToString() + ".";
}

void SWRVE_EventsManager::WatchVideoSpecifed(const std::string& zone) {
    // Stored before the report because OnVideo is not told the zone and reads it from here.
    last_video_try = zone;
    UiEvent(ModePrefixOutsideMenu() + "earn_" + zone + ".clicked");
}

void SWRVE_EventsManager::OnVideo(bool success) {
    // Without an attempt there is no zone to name. The zone stays set after a result, so a further
    // result without a new attempt names the same one.
    if (last_video_try == "none") return;
    UiEvent(ModePrefixOutsideMenu() + "earn_" + last_video_try + "." + (success ? "success" : "failure"));
}

void SWRVE_EventsManager::BuyMysteryBox() {
    Send("upsell", {"mysterybox", "buy_hard"});
}

void SWRVE_EventsManager::BuyPowerup(const std::string& name, bool hard) {
    Send("upsell", {"powerup", name, hard ? "buy_hard" : "buy_soft"});
}

void SWRVE_EventsManager::EarnPowerup(const std::string& name) {
    Send("upsell", {"powerup", name, "earn"});
}

void SWRVE_EventsManager::GetFirstFreeGas() {
    UiEvent("first_free_gas.clicked");
}

void SWRVE_EventsManager::BuyHealth_HardCurrency(const std::string& productId) {
    // The roadblock report needs both a roadblock and an earlier purchase, and its payload names
    // that earlier product. The monetization report below names the product passed in.
    if (last_roadblock != "none" && last_bought_item != "none") {
        AnalyticsPayload p = PayloadsAssembler::Assemble({PayloadsType::LAST_BOUGHT_ITEM});
        Send("roadblock", {last_roadblock, "buy_health_hard"}, &p);
    }
    AnalyticsPayload p{{"productId", productId}};
    Send("monetization", {"buy_health_hard"}, &p);
    BuyPowerup("health", true);
}

// Sends the same step under four names, so it can be counted per store or over all stores, each
// with and without the area. Entering "gold_store" from the menu gives
// "monetization.store.gold_store.enter", the same with "some_store", and both again with
// "main_menu" after "store".
static void StoreFour(const std::string& store, const char* what) {
    std::string area = SWRVE_EventsManager::Area();
    SWRVE_EventsManager::Send("monetization", {"store", store, what});
    SWRVE_EventsManager::Send("monetization", {"store", "some_store", what});
    SWRVE_EventsManager::Send("monetization", {"store", area, store, what});
    SWRVE_EventsManager::Send("monetization", {"store", area, "some_store", what});
}

void SWRVE_EventsManager::EnterToStore(const std::string& store) {
    kv::PrefsStore& prefs = kv::PrefsStore::Instance();
    // The count is stored whatever the sending switch says, so the attribute sent later also
    // includes entries made while it was off.
    int count = prefs.GetInt("storeentered" + store, 0) + 1;
    prefs.SetInt("storeentered" + store, count);
    StoreFour(store, "enter");
    UiEvent(store + ".enter");
    if (AnalyticsRuntime::SendingOn()) {
        AnalyticsRuntime::CountEvent();
        AnalyticsRuntime::Client().userUpdate(
            {{"number_of_times_entered_to_store_" + store, std::to_string(count)}});
    }
}

void SWRVE_EventsManager::ExitFromStore(const std::string& store) {
    StoreFour(store, "exit");
    UiEvent(store + ".exit");
}

void SWRVE_EventsManager::ItemViewedInStore(const std::string& item) {
    AnalyticsPayload p = PayloadsAssembler::Assemble({PayloadsType::RETURNING_USER});
    Send("monetization", {"store", "viewed", item}, &p);
}

void SWRVE_EventsManager::StartPurchase(const std::string& item) {
    AnalyticsPayload p = PayloadsAssembler::Assemble({PayloadsType::RETURNING_USER});
    Send("monetization", {"store", "start_purchase", item}, &p);
    // Added after the first send, whose name already holds the item. The second name is the same
    // for all items, so there the payload has to tell them apart.
    p.emplace("productId", item);
    Send("monetization", {"store", "start_purchase_something"}, &p);
}

void SWRVE_EventsManager::CompletePurchase(const std::string& item, const std::string& storeName) {
    AnalyticsPayload p = PayloadsAssembler::Assemble({PayloadsType::RETURNING_USER});
    Send("monetization", {"store", "complete_purchase", item}, &p);
    p.emplace("productId", item);
    Send("monetization", {"store", "buy_something"}, &p);
    Send("monetization", {"store", Area() + "." + storeName, "buy_something"}, &p);

    kv::PrefsStore& prefs = kv::PrefsStore::Instance();
    std::string t = Float(prefs.GetFloat("ttsinapp", 0));
    AnalyticsPayload a{{"last_time_when_purchased_" + item, t}};
    // The stored mark makes the first-purchase attributes a one-time addition per item; later
    // purchases carry just the last-time key.
    if (prefs.GetInt(item + "_ft", 0) == 0) {
        prefs.SetInt(item + "_ft", 1);
        a["first_time_when_first_purchased_" + item] = t;
        a["career_level_when_first_purchased_" + item] =
            std::to_string(LevelsManager::ModeStat::Career().TopReachedLevel());
        a["endless_level_when_first_level_purchased_" + item] =
            std::to_string(LevelsManager::ModeStat::Endless().TopReachedLevel());
        a["gold_when_first_purchased_" + item] = std::to_string(GameSettings::Cash());
        a["number_of_sessions_when_first_purcahsed" + item] =
            std::to_string(GameSettings::Number_of_sessions());
    }
    // Nothing leaves the device with the switch off, purchase attributes included.
    if (AnalyticsRuntime::SendingOn()) {
        AnalyticsRuntime::CountEvent();
        AnalyticsRuntime::Client().userUpdate(a);
    }
}

void SWRVE_EventsManager::Tutorial(int step) {
    static const char* const steps[] = {"start", "middle_step", "end"};
    // The table has three entries, so a step outside 0 to 2 would read past it and is dropped.
    if (step < 0 || step > 2) return;
    AnalyticsPayload p = PayloadsAssembler::Assemble({PayloadsType::RETURNING_USER});
    Send("tutorial", {steps[step]}, &p);
}

void SWRVE_EventsManager::SimpleEvent(const std::string& name) {
    Send("", {name});
}

void SWRVE_EventsManager::Exit() {
    // The payload copies lastEventSended before Send overwrites it, so it names the report made
    // before this one.
    UiEventWithPayload({{"last_event", lastEventSended}}, "exit_from_application");
    Interstitial();
}

static void Social(const std::string& x) {
    // The first-use mark is set inside the switch test, so a first use with the switch off leaves
    // it unset and the next one sent still counts as first. The event below goes to Send either
    // way.
    if (AnalyticsRuntime::SendingOn()) {
        kv::PrefsStore& prefs = kv::PrefsStore::Instance();
        std::string sessions = std::to_string(GameSettings::Number_of_sessions());
        AnalyticsPayload a{{"last_session_when_facebook." + x, sessions}};
        if (prefs.GetInt(x + "_ft", 0) == 0) {
            a["session_when_first_facebook." + x] = sessions;
            prefs.SetInt(x + "_ft", 1);
        }
        AnalyticsRuntime::CountEvent();
        AnalyticsRuntime::Client().userUpdate(a);
    }
    SWRVE_EventsManager::Send("social", {"facebook", x});
}

void SWRVE_EventsManager::FbShareScore() {
    Social("share_score");
}
void SWRVE_EventsManager::TellYourFriends() {
    Social("tell_your_friends");
}
void SWRVE_EventsManager::BecomeAFan() {
    Social("become_a_fan");
}

void SWRVE_EventsManager::DontBuyForReport() {
    std::string stored = kv::PrefsStore::Instance().GetString("DontBuyFor", "0");
    DateTime now = DateTime::Now();
    // Starting from now means that an unset or unreadable date gives 0 days and therefore no
    // report.
    DateTime then = now;
    if (stored != "0") {
        if (auto t = DateTime::FromStoredText(stored)) then = *t;
    }
    // Whole days only, and the comparison below is strict: 8 days report "not_buy_for_7_days", 7
    // days report 5, and 1 day or a date in the future reports nothing.
    int64_t d = (now.ticks - then.ticks) / DateTime::TicksPerDay;
    for (int i = int(std::size(kNotBuyDays)); i-- > 0;) {
        if (kNotBuyDays[i] < d) {
            Send("monetization", {"not_buy_for_" + std::to_string(kNotBuyDays[i]) + "_days"});
            return;
        }
    }
}

void SWRVE_EventsManager::MenuButton(const MenuButtonReport& r) {
    std::string g = r.ExtraGameModeSpecifed ? ModeName() + "." : "";
    std::string prefix;
    for (auto& p : r.PrefixArray) prefix += p + ".";
    std::string e = r.extraValue.empty() ? "" : r.extraValue + ".";
    std::string s = SufixName(r.UIEventSufix);
    // With neither a named event nor prefixes the main report is skipped, but the additional ones
    // still go. Prefix "shop", named event "gold" and extra value "big" give
    // "shop.gold.big.clicked"; without the named event it is "shop.big.clicked".
    if (!(r.SWRVE_NamedEvent.empty() && r.PrefixArray.empty())) {
        std::string name =
            r.SWRVE_NamedEvent.empty() ? g + prefix + e + s : g + prefix + r.SWRVE_NamedEvent + "." + e + s;
        // A ready-made payload replaces the listed kinds and is not merged with them. Whether the
        // result is empty also picks the route: UiEvent waits for initialisation,
        // UiEventWithPayload does not.
        AnalyticsPayload payload =
            r.pure_payload ? *r.pure_payload : PayloadsAssembler::Assemble(r.customizedPayload);
        if (!payload.empty())
            UiEventWithPayload(payload, name);
        else
            UiEvent(name);
    }
    for (const AdditionalEvent& a : r.AdditionalSwrveEvents) {
        // Without prefixes the name would hold no more than a mode and a suffix, so the entry is
        // skipped.
        if (a.PrefixArray.empty()) continue;
        std::string ag = a.ExtraGameModeSpecifed ? ModeName() + "." : "";
        std::string ap;
        for (auto& p : a.PrefixArray) ap += p + ".";
        std::string name = ag + ap + SufixName(a.UIEventSufix);
        AnalyticsPayload payload = PayloadsAssembler::Assemble(a.customizedPayload);
        if (!payload.empty())
            UiEventWithPayload(payload, name);
        else
            UiEvent(name);
    }
}

void SWRVE_EventsManager::Frame(float realtimeSinceStartup) {
    // Polls until the client is up. The frame that first sees it ready runs the not-buying report
    // once and leaves the time reports to the following frames.
    if (!Inicialized) {
        if (!AnalyticsRuntime::Client().isInitialised()) return;
        Inicialized = true;
        DontBuyForReport();
        return;
    }
    // Sends at most one time report per frame. If the client comes up at 130 seconds, the next two
    // frames send "1mn" and "2mn", and the third label waits until 180 has passed. The shorter
    // label table sets the bound, which keeps the index valid for both tables.
    if (time_event_iterator < int(std::size(kTimesToString)) &&
        realtimeSinceStartup > kTimes[time_event_iterator]) {
        Send("time_event", {"inapp_time", kTimesToString[time_event_iterator]});
        ++time_event_iterator;
    }
}

// Reports each threshold below the total, highest first, and does so again on every scene load.
// With 12 games played it sends "total_gameplays.more_than.10" and then the same with 5; with
// exactly 5 it sends nothing.
void SWRVE_EventsManager::SceneLoaded() {
    if (!Inicialized) return;
    int total = GameSettings::totalGames();
    for (int i = int(std::size(kTotalGameplayTimes)); i-- > 0;)
        if (kTotalGameplayTimes[i] < total)
            Send("", {"total_gameplays", "more_than", kTotalGameplayTimesToString[i]});
}

// Clears the static state alone; store counts and first-time marks in the prefs stay.
void SWRVE_EventsManager::Reset() {
    Inicialized = false;
    time_event_iterator = 0;
    last_roadblock = last_video_try = last_bought_item = "none";
    lastEventSended.clear();
}
