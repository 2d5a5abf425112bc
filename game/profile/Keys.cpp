/*
 * Pays for continues out of the health-pack count, which stays in GameSettings, so nothing here
 * holds a second number. Reads and sets of the count first make sure the stored copy was loaded
 * for the current start-up; spending and buying then change memory before writing it out.
 */
#include "game/profile/Keys.h"

#include <algorithm>
#include <climits>

#include "engine/prefs/PrefsStore.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"

namespace {

// The profile start-up this counter last loaded for; 0 = never.
int g_loadedFor = 0;

// Compares start-up numbers instead of keeping a flag, so the first access after a Restart() loads
// again.
void EnsureLoaded() {
    int start = GameSettings::StartCount();
    if (g_loadedFor == start) return;
    g_loadedFor = start;
    Keys::Load();
}

}  // namespace

int Keys::keysCount() {
    EnsureLoaded();
    return GameSettings::health();
}

void Keys::keysCount(int value) {
    EnsureLoaded();
    GameSettings::health(value);
}

void Keys::Load() {
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    GameSettings::health(s.GetInt(GameSettings::KeysCounterKey, 4));
}

void Keys::Save() {
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    int count = keysCount();
    s.SetInt(GameSettings::KeysCounterKey, count);
    s.SetInt(GameSettings::HealthKey, count);
}

// Without a player, or with a count of 0, the price is the highest, 3.
int Keys::Needed() {
    PlayerManager* pm = PlayerManager::instance();
    int used = pm ? pm->number_of_saveMeUsed : 0;
    if (used == 1) return 1;
    if (used == 2) return 2;
    return 3;
}

int Keys::Use() {
    int needed = Needed();
    int count = keysCount();
    if (count < needed) return -1;
    keysCount(count - needed);
    if (PlayerManager* pm = PlayerManager::instance()) pm->Respawn();
    Save();
    return keysCount();
}

int Keys::Buy(int count) {
    // Summed in 64 bits, so a purchase on top of INT_MAX clamps there instead of overflowing.
    long long sum = (long long)keysCount() + count;
    keysCount(int(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
    GameSettings::IsPaidUser(true);
    Save();
    GameSettings::Save();
    return 1;
}
