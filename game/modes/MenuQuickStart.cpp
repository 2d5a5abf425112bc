#include "game/modes/MenuQuickStart.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/TextMesh.h"
#include "game/modes/Achievements.h"
#include "game/modes/AchievementsScreen.h"
#include "game/modes/LevelsManager.h"

std::string MenuQuickStart::ChoiceText() {
    Level* l = LevelsManager::currentLevel();
    std::string kind = l->type == Level::LevelType::career ? "MISSION " : "ENDLESS ";
    return kind + std::to_string(l->number()) + "  (" + l->scene_name +
           ")\n1-3 endless, 4-6 missions, A achievements, Enter to drive";
}

void MenuQuickStart::Start() {
    // The menu has started: the awards of the last run reach the store now.
    Achievements::SaveNewAchievements();
    Refresh();
}

void MenuQuickStart::Choose(bool career, int id) {
    if (career) {
        LevelsManager::CurrentMode() = LevelMode::Career();
        LevelsManager::currentCareerLevelId(id);
    } else {
        LevelsManager::CurrentMode() = LevelMode::Endless();
        LevelsManager::currentEndlessLevelId(id);
    }
    Refresh();
}

void MenuQuickStart::Refresh() {
    if (kv::SceneObject* o = label.get())
        if (auto* t = o->GetComponent<kv::TextMesh>()) t->setText(ChoiceText());
}

void MenuQuickStart::Update() {
    if (started_) return;
    using kv::Input;
    using kv::KeyCode;
    // The achievements screen takes the keys and touches while it is up, and the click that
    // closes it is not a click on the menu.
    const bool screenOpen = AchievementsScreen::IsOpen();
    if (screenOpen || screenWasOpen_) {
        screenWasOpen_ = screenOpen;
        return;
    }
    if (Input::GetKeyDown(KeyCode::A)) {
        AchievementsScreen::Show();
        return;
    }
    const KeyCode endless[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
    const KeyCode career[] = {KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6};
    for (int i = 0; i < 3; ++i) {
        if (Input::GetKeyDown(endless[i])) Choose(false, i);
        if (Input::GetKeyDown(career[i])) Choose(true, i);
    }
    bool go = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
              Input::GetMouseButtonDown(0);
    for (const kv::Touch& t : Input::touches())
        if (t.phase == kv::TouchPhase::Began) go = true;
    waited_ += kv::Time::unscaledDeltaTime();
    if (autoStartSeconds >= 0 && waited_ >= autoStartSeconds) go = true;
    if (!go) return;
    started_ = true;
    LevelsManager::currentLevel()->Run();
}
