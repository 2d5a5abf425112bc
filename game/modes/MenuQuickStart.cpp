/*
 * Polls the input every frame and turns it into a level choice, then into a single start. The
 * choice itself lives in LevelsManager: Choose writes the mode and the level id there, and
 * ChoiceText and the final Run read the current level back. This component keeps only the waiting
 * time and the flag that the start has happened.
 */
#include "game/modes/MenuQuickStart.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/TextMesh.h"
#include "game/modes/LevelsManager.h"

// Needs a current level, since the pointer is used unchecked.
std::string MenuQuickStart::ChoiceText() {
    Level* l = LevelsManager::currentLevel();
    std::string kind = l->type == Level::LevelType::career ? "MISSION " : "ENDLESS ";
    return kind + std::to_string(l->number()) + "  (" + l->scene_name +
           ")\n1-3 endless, 4-6 missions, Enter to drive";
}

void MenuQuickStart::Start() {
    Refresh();
}

// The id counts from 0 within its group, while the label prints number(), which Update treats as
// counting from 1.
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
    // Once a level has been started, later input is ignored, so Run is called once and the choice
    // can't change under the load.
    if (started_) return;
    using kv::Input;
    using kv::KeyCode;
    const KeyCode endless[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
    const KeyCode career[] = {KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6};
    for (int i = 0; i < 3; ++i) {
        if (Input::GetKeyDown(endless[i])) Choose(false, i);
        if (Input::GetKeyDown(career[i])) Choose(true, i);
    }
    // A game controller steps through the six choices with the d-pad and drives with A.
    int step = Input::GetKeyDown(KeyCode::PadRight) || Input::GetKeyDown(KeyCode::PadDown) ? 1
               : Input::GetKeyDown(KeyCode::PadLeft) || Input::GetKeyDown(KeyCode::PadUp)  ? -1
                                                                                            : 0;
    // The six choices form one ring, 0-2 endless and 3-5 career. Stepping back from 0 gives (-1 %
    // 6 + 6) % 6 = 5, which is career id 2; the added 6 is needed because % keeps the minus sign.
    // The clamp counts a level beyond the third as the third of its group.
    if (step != 0) {
        Level* l = LevelsManager::currentLevel();
        int at = (l->type == Level::LevelType::career ? 3 : 0) + std::clamp(l->number() - 1, 0, 2);
        int next = ((at + step) % 6 + 6) % 6;
        Choose(next >= 3, next % 3);
    }
    bool go = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
              Input::GetKeyDown(KeyCode::PadA) || Input::GetMouseButtonDown(0);
    for (const kv::Touch& t : Input::touches())
        if (t.phase == kv::TouchPhase::Began) go = true;
    // Unscaled time keeps this countdown running even when the time scale is 0. Changing the
    // choice doesn't restart it.
    waited_ += kv::Time::unscaledDeltaTime();
    if (autoStartSeconds >= 0 && waited_ >= autoStartSeconds) go = true;
    if (!go) return;
    started_ = true;
    LevelsManager::currentLevel()->Run();
}
