/*
 * Pages through the career missions by changing currentMission and redrawing everything from it in
 * ShowMenu. Arrow touches arrive through MissionChooseNext, which forwards them to OnNextRight or
 * OnNextLeft. ShowMenu is where the index is brought back into range, so the paging methods may
 * step past an end first.
 */
#include "game/modes/MissionPanel.h"

#include <algorithm>

#include "game/modes/LevelsManager.h"

namespace {
struct Mission {
    const char* label;
    const char* title;
};
// The position in this table is the mission index, the same number that is passed to
// currentCareerLevelId.
constexpr Mission kMissions[] = {
    {"MISSION 1:", "Outrun The Cops!"},
    {"MISSION 2:", "Hijack the Truck Full Of Gold"},
    {"MISSION 3:", "Get Away With The Gold"},
};
}  // namespace

// The result is at least 1, so the range 0 to n - 1 in ShowMenu is valid even with no career level
// registered, and at most the size of the table: 0 registered gives 1, 5 give 3.
int MissionPanel::MissionCount() {
    int registered = int(LevelsManager::Levels_Career().size());
    return std::max(1, std::min(registered, int(std::size(kMissions))));
}

const char* MissionPanel::Label(int m) {
    return m >= 0 && m < int(std::size(kMissions)) ? kMissions[m].label : "";
}
const char* MissionPanel::Title(int m) {
    return m >= 0 && m < int(std::size(kMissions)) ? kMissions[m].title : "";
}

// A player coming from endless mode sees mission 0, and passing false leaves the stored mode and
// level as they are.
void MissionPanel::OnEnable() {
    bool career = LevelsManager::CurrentMode() == LevelMode::Career();
    currentMission = career ? LevelsManager::currentCareerLevelId() : 0;
    ShowMenu(false);
}

void MissionPanel::OnNextRight() {
    ++currentMission;
    ShowMenu();
}

void MissionPanel::OnNextLeft() {
    --currentMission;
    ShowMenu();
}

void MissionPanel::Choose() {
    LevelsManager::CurrentMode() = LevelMode::Career();
    LevelsManager::currentCareerLevelId(currentMission);
}

// The clamp must come first, as the pictures, the stored choice, the texts and the arrows all use
// the index. Paging right from mission 2 of 3 makes it 3, which becomes 2 again here.
void MissionPanel::ShowMenu(bool choose) {
    const int n = MissionCount();
    currentMission = std::clamp(currentMission, 0, n - 1);
    for (size_t i = 0; i < MissionSplash.size(); ++i)
        if (kv::SceneObject* o = MissionSplash[i].get()) o->SetActive(int(i) == currentMission);
    if (choose) Choose();
    if (kv::TextMesh* t = MissonLabel.get()) t->setText(Label(currentMission));
    if (kv::TextMesh* t = MissonName.get()) t->setText(Title(currentMission));
    // An arrow is shown only while there is a mission on its side.
    if (kv::SceneObject* l = NextLeft.get()) l->SetActive(currentMission > 0);
    if (kv::SceneObject* r = NextRight.get()) r->SetActive(currentMission < n - 1);
}

void MissionChooseNext::OnTouch() {
    MissionPanel* p = mpParent.get();
    if (!p) return;
    if (IamRightButton)
        p->OnNextRight();
    else
        p->OnNextLeft();
}
