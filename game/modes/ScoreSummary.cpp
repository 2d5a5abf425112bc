/*
 * Fills the summary panels from the results held in GameSettings. The work is all in the Start
 * methods, which OnEnable calls as well, so they may run more than once and just write the current
 * values again.
 */
#include "game/modes/ScoreSummary.h"

#include <algorithm>
#include <string>

#include "game/profile/GameSettings.h"
#include "game/ui/DotString.h"
#include "game/ui/VelocityText.h"

// An empty list returns first, since the clamp would otherwise get an upper bound of -1. With 7
// objects, 9 stars show the last one, index 6.
void ShowGreatness(std::vector<kv::Handle<kv::SceneObject>>& great, int stars) {
    if (great.empty()) return;
    int k = std::clamp(stars, 0, int(great.size()) - 1);
    for (size_t i = 0; i < great.size(); ++i)
        if (kv::SceneObject* o = great[i].get()) o->SetActive(int(i) == k);
}

void ScoreSummary::Start() {
    if (showGreatness) ShowGreatness(great, GameSettings::lastStars());
    // The record slots are read from the store here: outside the end of a run nothing else has
    // loaded them.
    GameSettings::LoadLeaderBoards();
    const auto& slots = GameSettings::leaderBoard_score();
    // Stops at the shorter of the two lists, so spare text objects keep their text.
    for (size_t i = 0; i < LeaderBoardsText.size() && i < slots.size(); ++i)
        if (kv::TextMesh* t = LeaderBoardsText[i].get())
            t->setText(std::to_string(i + 1) + ".  " + DotString::Convert(slots[i]));
    if (kv::TextMesh* t = score.get()) t->setText(DotString::Convert(GameSettings::score()));
}

void SpeedSummary::Start() {
    if (showGreatnes) ShowGreatness(great, GameSettings::lastStars());
    if (VelocityText* v = lastSpeed.get()) v->speed = GameSettings::speed();
    if (VelocityText* v = topSpeed.get()) v->speed = GameSettings::speedRecord();
}
