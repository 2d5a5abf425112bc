// Push notifications that carry rewards. A payload's "health" and "cash" are taken only when
// they are whole numbers above 0 (as text or as a JSON number) no larger than `kMaxReward`;
// anything else is refused with a log line. A notification that names an id ("_id" or "id") is
// granted once, whether it was received, opened, or both.
//
// The rewards wait in `pendingHealthReward` / `pendingCashReward` until the main menu takes
// them (`TakePending`).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

class CustomPushNotificationListener {
  public:
    static constexpr int kMaxReward = 1000000;
    static bool somethingWasRecived;
    static int pendingHealthReward;
    static int pendingCashReward;

    static void OnNotificationReceived(const nlohmann::json& payload);
    static void OnOpenedFromPushNotification(const nlohmann::json& payload);
    // Takes both pending rewards (the menu grants them); zero when none.
    static void TakePending(int& health, int& cash);
    static void Reset();

  private:
    static void Handle(const nlohmann::json& payload);
};
