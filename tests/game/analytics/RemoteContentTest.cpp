// What comes from outside (tuning values, push rewards, in-app messages) is taken only when it
// has the right shape; anything else is refused with a log line and the old state stays.
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/ServiceSettings.h"
#include "game/analytics/AnalyticsFixture.h"
#include "game/analytics/CustomPushNotificationListener.h"
#include "game/analytics/SWRVE_MessageListener.h"
#include "game/analytics/SWRVE_Resources_Listener.h"
#include "game/player/MirvakInputManager.h"

namespace {

// Refusal works on two levels. A document that is not a JSON object is refused whole, while one
// bad value or section in a good document is skipped with a warning and the property keeps its
// default of 5.
TEST_F(AnalyticsTest, TuningValuesTakeOnlyWellFormedNumbers) {
    struct Case {
        const char* text;
        float fuel;   // FuelProperty afterwards (starts at 5)
        bool parsed;  // the document as a whole was taken
        bool warned;
    };
    // A missing section or value is no fault and gives no warning. A number must use up all of its
    // text and be finite, so "2.5abc", "nan" and the overflowing "1e999" are refused. A document
    // cut short is refused even though the value inside it is complete.
    const Case cases[] = {
        {R"({"fuel": {"Fuel_Burning": "2.5"}})", 2.5f, true, false},
        {R"({"fuel": {"Fuel_Burning": 7}})", 7, true, false},
        {R"({"fuel": {"Fuel_Burning": "x"}})", 5, true, true},
        {R"({"fuel": {"Fuel_Burning": "nan"}})", 5, true, true},
        {R"({"fuel": {"Fuel_Burning": "1e999"}})", 5, true, true},
        {R"({"fuel": {"Fuel_Burning": "2.5abc"}})", 5, true, true},
        {R"({"fuel": {"Fuel_Burning": ["2"]}})", 5, true, true},
        {R"({"fuel": "2.5"})", 5, true, true},
        {R"({"fuel": {}})", 5, true, false},
        {R"({})", 5, true, false},
        {R"([1, 2])", 5, false, true},
        {R"({"fuel": {"Fuel_Burning": "2.5")", 5, false, true},
        {"", 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Puts the fuel back to 5 and the warning count to zero, so that no case sees the result
        // of the one before.
        ResourcesManager::ResetToDefaults();
        kv::Log::ResetCounters();
        std::string error;
        auto r = SWRVE_Resources_Listener::Parse(c.text, error);
        EXPECT_EQ(r.has_value(), c.parsed) << error;
        if (r) ResourcesManager::ApplyResources(*r);
        EXPECT_FLOAT_EQ(ResourcesManager::FuelProperty, c.fuel);
        // A refused document counts as warned whatever the log says, so for those rows this line
        // proves nothing about logging.
        EXPECT_EQ(kv::Log::WarningCount() > 0 || !r, c.warned);
    }
    std::string error;
    // Text values are taken as they are and numbers may come as text. The keys must match exactly,
    // including the double t and the space.
    auto r = SWRVE_Resources_Listener::Parse(
        R"({"M_OutOfHP_D": {"Tittle": "Wrecked!", "Time Counter": "12"}})", error);
    ASSERT_TRUE(r);
    ResourcesManager::ApplyResources(*r);
    EXPECT_EQ(ResourcesManager::M_OutOfHP_D__tittle, "Wrecked!");
    EXPECT_FLOAT_EQ(ResourcesManager::M_OutOfHP_D__time_counter, 12);
}

TEST_F(AnalyticsTest, AFetchThatFailsResetsOnlyTheDifficulty) {
    // The request goes to a local port where no server is expected, so it fails without leaving
    // the machine.
    kv::ServiceSettings::Instance().Set("remote.resources_url", std::string("http://127.0.0.1:9/resources"));
    // Both values are moved off their defaults (0.33 and 5), so that a reset can be told from a
    // value left alone.
    ResourcesManager::DifficultyProperty = 0.9f;
    ResourcesManager::FuelProperty = 3;
    SWRVE_Resources_Listener::Request();
    SWRVE_Resources_Listener::Frame(false);  // nothing before the client is initialised
    // The answer comes in its own time, so Frame is polled until it has been handled. Initialised
    // must become true after a failure too, or this loop would never end.
    while (!SWRVE_Resources_Listener::Initialised) {
        SWRVE_Resources_Listener::Frame(true);
        std::this_thread::yield();
    }
    EXPECT_FLOAT_EQ(ResourcesManager::DifficultyProperty, 0.33f);
    EXPECT_FLOAT_EQ(ResourcesManager::FuelProperty, 3);
    kv::ServiceSettings::Instance().Clear();
}

// A reward may be a number or text, but must be whole and above zero. One million and one is
// refused as too large, and so is a value too long for an integer.
TEST_F(AnalyticsTest, PushRewardsAreWholePositiveNumbersGrantedOnce) {
    struct Case {
        const char* payload;
        int health, cash;
    };
    const Case cases[] = {
        {R"({"cash": "500"})", 0, 500},
        {R"({"health": 3, "cash": "20"})", 3, 20},
        {R"({"cash": "-5"})", 0, 0},
        {R"({"cash": "abc"})", 0, 0},
        {R"({"cash": "12abc"})", 0, 0},
        {R"({"cash": ""})", 0, 0},
        {R"({"cash": "0"})", 0, 0},
        {R"({"cash": 2.5})", 0, 0},
        {R"({"cash": "99999999999999999999"})", 0, 0},
        {R"({"cash": "1000001"})", 0, 0},
        {R"({"cash": {"a": 1}})", 0, 0},
        {R"(["cash", "500"])", 0, 0},
        {R"({"other": "1"})", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        // Pending rewards outlive a case, so they are cleared before each one.
        CustomPushNotificationListener::Reset();
        CustomPushNotificationListener::OnNotificationReceived(nlohmann::json::parse(c.payload));
        EXPECT_EQ(CustomPushNotificationListener::pendingHealthReward, c.health);
        EXPECT_EQ(CustomPushNotificationListener::pendingCashReward, c.cash);
        // The flag goes up for every push, even one whose reward was refused.
        EXPECT_TRUE(CustomPushNotificationListener::somethingWasRecived);
    }
    CustomPushNotificationListener::Reset();
    auto push = nlohmann::json::parse(R"({"_id": "n1", "cash": "100"})");
    CustomPushNotificationListener::OnNotificationReceived(push);
    int h = 0, c = 0;
    // Hands the pending amounts over and empties them. The zero below therefore shows that opening
    // the push with the same "_id" did not grant the 100 again.
    CustomPushNotificationListener::TakePending(h, c);
    EXPECT_EQ(c, 100);
    CustomPushNotificationListener::OnOpenedFromPushNotification(push);  // the same one, opened
    EXPECT_EQ(CustomPushNotificationListener::pendingCashReward, 0);
}

// Both show calls come before the dismissal and the scale still returns to 1, so the state found
// must not be saved again once the run is frozen.
TEST_F(AnalyticsTest, AMessageStopsTheRunAndPutsBackWhatItFound) {
    MirvakInputManager::Enable = true;
    kv::Time::setTimeScale(1);
    SWRVE_MessageListener::OnShow("m");
    SWRVE_MessageListener::OnShowing("m");
    EXPECT_EQ(kv::Time::timeScale(), 0);
    EXPECT_FALSE(MirvakInputManager::Enable);
    SWRVE_MessageListener::OnDismiss("m");
    EXPECT_EQ(kv::Time::timeScale(), 1);
    EXPECT_TRUE(MirvakInputManager::Enable);

    // Dismissing restores the scale it found, here 0, rather than forcing 1, so a message over a
    // pause window does not start the run again.
    kv::Time::setTimeScale(0);  // a pause window had frozen the run
    SWRVE_MessageListener::OnShow("m");
    SWRVE_MessageListener::OnDismiss("m");
    EXPECT_EQ(kv::Time::timeScale(), 0);
    // The time scale is global and ResetProcessState does not cover it, so the test puts it back
    // itself.
    kv::Time::setTimeScale(1);

    // Only the first action is known; the other sends no event.
    SWRVE_ButtonListener::OnAction("button.go_to_second_window");
    SWRVE_ButtonListener::OnAction("button.other");
    EXPECT_EQ(client.Names(), (std::vector<std::string>{"ui.gameplay.test.second_window"}));
}

}  // namespace
