/*
 * Turns a bar type into a fraction and a text, then puts the text on its own object and the
 * fraction on a separate bar object's scale. Type 0 reads the cached achievement counts, so they
 * must be recounted before a refresh; type 1 reads the store each time.
 */
#include "game/modes/AchievementsProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/PrefsStore.h"
#include "engine/render/TextMesh.h"
#include "game/modes/Achievements.h"

bool AchievementsProgressBar::Value(int type, float& fraction, std::string& text) {
    if (type == 0) {
        fraction = Achievements::progress;
        text = Achievements::Percent(fraction) + " (" + std::to_string(Achievements::achieved) + "/" +
               std::to_string(Achievements::achieved + Achievements::notAchieved) + ")";
        return true;
    }
    if (type == 1) {
        // A record of 150 gives 0.75 and "75.00%"; 250 gives 1.25, which is clamped to 1. The
        // finite test comes first because clamping would let NaN through to the scale.
        float x = kv::PrefsStore::Instance().GetFloat("speedRecord", 0.0f) / FullSpeedRecord;
        // A record past the bar's end fills it; it does not run off the screen.
        fraction = std::isfinite(x) ? std::clamp(x, 0.f, 1.f) : 0.f;
        text = Achievements::Percent(fraction);
        return true;
    }
    return false;
}

void AchievementsProgressBar::UpdateProgressBar() {
    float x = 0;
    std::string text;
    if (!Value(type, x, text)) return;
    if (auto* t = gameObject().GetComponent<kv::TextMesh>()) t->setText(text);
    if (kv::SceneObject* bar = progressBar.get()) bar->transform().setLocalScale({x, 1, 1});
}
