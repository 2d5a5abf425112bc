// The one wrapper through which the game reports events to the analytics service.
//
// Contract:
// - An event name is a category ("ui", "gameplay", "roadblock", "monetization", "tutorial",
//   "social", "upsell", or none) and parts joined with "."; names and payload keys are what the
//   dashboards read, misspellings included ("coins_erned").
// - Every report composes its name (kept as `lastEventSended`); with the sending switch on it goes
//   to the analytics client, which writes it to the outbox. `UiEvent` drops reports until the
//   client is initialised.
// - `Frame` (every frame, from the persistent analytics object) runs the start-up report and the
//   time-in-app reports; `SceneLoaded` the games-played reports.
// - `last_roadblock` is what the player last ran into; later action reports name it.
#pragma once

#include <map>
#include <string>
#include <vector>

using AnalyticsPayload = std::map<std::string, std::string>;

// The payload kinds a report can carry.
enum class PayloadsType {
    NONE = 0,
    CURRENT_LEVEL = 1,
    NUMBER_OF_SESSIONS = 2,
    LAST_BOUGHT_ITEM = 3,
    LEVEL_RESTARTED = 4,
    RETURNING_USER = 5,
    COINS_EARNED = 6,
    LAST_SCORE = 7,
    LAST_SPEED = 8,
    CURRENT_LEVEL_ATTEMPTS = 9
};

class PayloadsAssembler {
  public:
    // The merged payload of the kinds; NONE contributes nothing.
    static AnalyticsPayload Assemble(const std::vector<PayloadsType>& kinds);
};

class SWRVE_EventsManager {
  public:
    enum class UiInterfaceSufix { Enter = 0, Exit = 1, Clicked = 2, Unlocked = 3 };
    static const char* SufixName(UiInterfaceSufix s);

    static bool Inicialized;
    static int time_event_iterator;
    static std::string last_roadblock;
    static std::string last_video_try;
    static std::string lastEventSended;
    static std::string last_bought_item;  // the last fulfilled product, "none" before any

    // "main_menu" in the main-menu scene, else "gameplay".
    static std::string Area();
    // Composes prefix + "." + parts and sends it (with the switch on).
    static void Send(const std::string& prefix, const std::vector<std::string>& parts,
                     const AnalyticsPayload* payload = nullptr);

    static void UiEvent(const std::string& name);
    static void UiEventWithPayload(const AnalyticsPayload& payload, const std::string& name);
    static void Music(bool on);
    static void Vibration(bool on);
    static void Controls(bool swipe);
    static void CrossPromotion(const std::string& area);
    static void RoadBlock(const std::vector<std::string>& parts);
    static void Crash();
    static void OutOfHealthToContinue();
    static void OutOfGasFirstTime();
    static void OutOfGas();
    static void OutOfHealth();
    static void OutOfHealth_WhenPlayer_TryTo_Fix();
    static void GameplayEvent(const std::vector<std::string>& parts);
    static void ActionAfterRoadBlock(const std::string& name);
    static void RepairAfterRoadblock();
    static void BuyGas();
    static void BuyGold();
    static void BuyComboPack();
    static void LevelBegins();
    static void LevelEnds(bool success);
    static void WatchVideo();
    static void WatchVideoSpecifed(const std::string& zone);
    static void OnVideo(bool success);
    static void BuyMysteryBox();
    static void BuyPowerup(const std::string& name, bool hard);
    static void EarnPowerup(const std::string& name);
    static void GetFirstFreeGas();
    static void BuyHealth_HardCurrency(const std::string& productId);
    static void EnterToStore(const std::string& store);
    static void ExitFromStore(const std::string& store);
    static void ItemViewedInStore(const std::string& item);
    static void StartPurchase(const std::string& item);
    // `storeName` is "gold_store", "health_store" or "offer" (the store open at the time).
    static void CompletePurchase(const std::string& item, const std::string& storeName = "offer");
    static void Tutorial(int step);
    static void SimpleEvent(const std::string& name);
    static void Exit();
    static void FbShareScore();
    static void TellYourFriends();
    static void BecomeAFan();
    // Reports the days since the last purchase (read from "DontBuyFor").
    static void DontBuyForReport();

    // Menu-button report: g + prefixes + [named + "."] + [extra + "."] + suffix, then the
    // additional events.
    struct AdditionalEvent {
        bool ExtraGameModeSpecifed = false;
        std::vector<std::string> PrefixArray;
        std::vector<PayloadsType> customizedPayload;
        UiInterfaceSufix UIEventSufix = UiInterfaceSufix::Clicked;
    };
    struct MenuButtonReport {
        bool ExtraGameModeSpecifed = false;
        std::vector<AdditionalEvent> AdditionalSwrveEvents;
        std::string SWRVE_NamedEvent;
        UiInterfaceSufix UIEventSufix = UiInterfaceSufix::Clicked;
        std::vector<std::string> PrefixArray;
        std::string extraValue;
        std::vector<PayloadsType> customizedPayload;
        const AnalyticsPayload* pure_payload = nullptr;
    };
    static void MenuButton(const MenuButtonReport& r);

    static void Frame(float realtimeSinceStartup);
    static void SceneLoaded();
    // Back to a fresh process (tests).
    static void Reset();
};
