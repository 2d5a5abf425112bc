/*
 * Turns push payloads into pending rewards. Received and opened notifications share one handler,
 * which drops repeated ids, checks each amount and leaves it in static fields until TakePending
 * collects it.
 */
#include "game/analytics/CustomPushNotificationListener.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"

bool CustomPushNotificationListener::somethingWasRecived = false;
int CustomPushNotificationListener::pendingHealthReward = 0;
int CustomPushNotificationListener::pendingCashReward = 0;

namespace {
constexpr const char* kWhere = "CustomPushNotificationListener";

// The ids live in memory only, so duplicates are recognised within one run of the process, until
// Reset.
std::set<std::string>& SeenIds() {
    static std::set<std::string> ids;
    return ids;
}

// The reward under `key`, when there is one that may be granted.
std::optional<int> Reward(const nlohmann::json& payload, const char* key) {
    auto it = payload.find(key);
    if (it == payload.end()) return std::nullopt;
    long long v = 0;
    bool ok = false;
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be consumed: "50" passes, while "50x", "5.0" and an empty string do
        // not.
        ok = ec == std::errc() && p == s.data() + s.size() && !s.empty();
    } else if (it->is_number_integer()) {
        v = it->get<long long>();
        ok = true;
    }
    // The upper bound also makes the narrowing to int below lossless.
    if (!ok || v <= 0 || v > CustomPushNotificationListener::kMaxReward) {
        kv::Log::Warning(kWhere, std::string("push reward \"") + key + "\" refused: " + it->dump());
        return std::nullopt;
    }
    return int(v);
}
}  // namespace

void CustomPushNotificationListener::Handle(const nlohmann::json& payload) {
    // Set before any check, so it becomes true even for a payload that is then ignored.
    somethingWasRecived = true;
    if (!payload.is_object()) {
        kv::Log::Warning(kWhere, "a push payload that is not an object was ignored");
        return;
    }
    for (const char* idKey : {"_id", "id"}) {
        auto it = payload.find(idKey);
        if (it == payload.end()) continue;
        // A non-string id is compared by its JSON text, so the number 7 and the string "7" count
        // as the same id.
        std::string id = it->is_string() ? it->get<std::string>() : it->dump();
        if (!SeenIds().insert(id).second) return;  // received and then opened: granted already
        // Only the first key found counts: with "_id" present, "id" is not looked at. A payload
        // with neither is handled every time.
        break;
    }
    // Rewards replace what is pending and do not add up: 100 followed by 50 leaves 50. A missing
    // or refused amount leaves the earlier one in place.
    if (auto h = Reward(payload, "health")) pendingHealthReward = *h;
    if (auto c = Reward(payload, "cash")) pendingCashReward = *c;
}

void CustomPushNotificationListener::OnNotificationReceived(const nlohmann::json& payload) {
    Handle(payload);
}

void CustomPushNotificationListener::OnOpenedFromPushNotification(const nlohmann::json& payload) {
    Handle(payload);
}

void CustomPushNotificationListener::TakePending(int& health, int& cash) {
    health = pendingHealthReward;
    cash = pendingCashReward;
    // Clearing both here keeps a second call from handing out the same reward again.
    pendingHealthReward = pendingCashReward = 0;
}

void CustomPushNotificationListener::Reset() {
    somethingWasRecived = false;
    pendingHealthReward = pendingCashReward = 0;
    SeenIds().clear();
}
