/*
 * Decides from three stored counters whether this call gives an advert, and writes them back for
 * the next call to read.
 */
#include "game/services/AdvertRandom.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/prefs/PrefsStore.h"

bool AdvertRandom::value() {
    kv::PrefsStore& p = kv::PrefsStore::Instance();
    int a = p.GetInt("AdRn0", 0);
    int b = p.GetInt("AdRn1", max);
    int c = p.GetInt("AdRn2", 0);
    auto yes = [&](int nextC) {
        p.SetInt("AdRn0", 1);
        p.SetInt("AdRn1", b + 1);
        p.SetInt("AdRn2", nextC);
        return true;
    };
    if (c == 0) return yes(1);
    // Right after a yes, a is 1, so no draw happens. At c = 150 the chance is 150 / 300 = 0.5, so
    // r must reach 0.5.
    if (a != 1 && b != max) {
        float r = kv::Random::value();
        if (r >= 1 - std::clamp(float(c) / 300.f, 0.44f, 0.65f)) return yes(c + 1);
    }
    p.SetInt("AdRn0", 0);
    p.SetInt("AdRn1", (b + max - 1) % max);
    p.SetInt("AdRn2", c + 1);
    return false;
}
