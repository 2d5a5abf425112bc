/*
 * Runs a small state machine held in step_, where -1 means not running. InitTutorial starts it at
 * 0; a matching command, heard through the listener registered while enabled, or the timeout in
 * Update then calls Advance, which moves on or ends at -1. ShowStep redraws texts and step objects
 * from step_, while ShowHide changes visibility only, so a hidden tutorial still counts as running
 * and still accepts its command.
 */
#include "game/modes/Tutorial.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/TextMesh.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/player/ControllerManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/GuiManager.h"

using Command = ControllerManager::Command;

int& Tutorial::StartedThisSession() {
    static int n = 0;
    return n;
}

Tutorial* Tutorial::Current() {
    if (!kv::Engine::CurrentOrNull()) return nullptr;
    return FirstActive([](Tutorial* t) { return t->running(); });
}

const char* Tutorial::StepText(int step, bool swipe) {
    switch (step) {
        case 0:
            return swipe ? "SWIPE LEFT OR RIGHT TO CHANGE LANES" : "TAP  <  OR  >  TO CHANGE LANES";
        case 1:
            return swipe ? "SWIPE UP FOR NITRO" : "TAP NITRO FOR A BURST OF SPEED";
        case 2:
            return swipe ? "SWIPE DOWN TO END THE NITRO" : "TAP NITRO AGAIN TO END IT";
        default:
            return "";
    }
}

const char* Tutorial::StepHint(int step) {
    switch (step) {
        case 0:
            return "step 1 of 3  -  keys: left / right";
        case 1:
            return "step 2 of 3  -  key: up or space";
        case 2:
            return "step 3 of 3  -  key: down";
        default:
            return "";
    }
}

void Tutorial::ShowHide(bool show) {
    shown_ = show;
    for (auto& h : tutorialObjects)
        if (kv::SceneObject* o = h.get()) o->SetActive(show);
}

void Tutorial::InitTutorial() {
    if (initialised_) {
        // The interface manager was enabled again in the same level: that is no new start.
        ShowHide(running());
        if (running()) ShowStep();
        return;
    }
    initialised_ = true;
    kv::PrefsStore& store = kv::PrefsStore::Instance();
    const int starts = store.GetInt(StartsKey, 0);
    // `starts` excludes the current start: 0 to 3 pass, and at 4 the overlay stays hidden and the
    // stored count stops growing.
    if (starts > LastShownStart) {
        ShowHide(false);
        return;
    }
    // Counted at the beginning, so a tutorial left halfway still uses up one start.
    store.SetInt(StartsKey, starts + 1);
    ++StartedThisSession();
    step_ = 0;
    stepTime_ = 0;
    ShowHide(true);
    // Must follow ShowHide(true), which would otherwise switch on every step object that is also
    // listed in tutorialObjects.
    ShowStep();
    SWRVE_EventsManager::Tutorial(0);
}

void Tutorial::ShowStep() {
    const bool swipe = GameSettings::swipe() == 1;
    if (kv::TextMesh* t = caption.get()) t->setText(StepText(step_, swipe));
    if (kv::TextMesh* t = hint.get()) t->setText(StepHint(step_));
    for (size_t i = 0; i < stepObjects.size(); ++i)
        if (kv::SceneObject* o = stepObjects[i].get()) o->SetActive(int(i) == step_);
}

bool Tutorial::Teaches(int command) const {
    const auto c = Command(command);
    switch (step_) {
        case 0:
            return c == Command::Left || c == Command::Right;
        case 1:
            return c == Command::Up;
        case 2:
            return c == Command::Down;
        default:
            return false;
    }
}

// Reached by the right input and by the timeout alike, so the analytics steps do not tell the two
// apart. Moving from step 1 to step 2 reports nothing.
void Tutorial::Advance() {
    ++step_;
    stepTime_ = 0;
    if (step_ == 1) SWRVE_EventsManager::Tutorial(1);
    if (step_ >= StepCount) {
        step_ = -1;
        ShowHide(false);
        SWRVE_EventsManager::Tutorial(2);
        return;
    }
    ShowStep();
}

void Tutorial::OnEnable() {
    listener_ = ControllerManager::AddCommandListener([this](Command c) {
        if (running() && Teaches(int(c))) Advance();
    });
}

void Tutorial::OnDisable() {
    // The callback captures `this`, so it must not stay registered past the component's life.
    ControllerManager::RemoveCommandListener(listener_);
    listener_ = 0;
}

void Tutorial::Update() {
    if (!running()) return;
    // Back from a window: the overlay returns with the HUD.
    if (!shown_) {
        GuiManager* gui = GuiManager::instance();
        // All of these must hold: the HUD is visible, no panel is open and game time is moving.
        if (gui && gui->hudShown() && !gui->currentPanel.get() && kv::Time::timeScale() > 0) {
            ShowHide(true);
            ShowStep();
        }
    }
    // Scaled time, so the timeout stands still while the run is frozen.
    stepTime_ += kv::Time::deltaTime();
    if (stepTime_ > stepTimeout) {
        Advance();
        // Advance may have set step_ to -1, which would pass the size test below and turn into a
        // huge index.
        if (!running()) return;
    }
    if (step_ < int(stepObjects.size()))
        if (kv::SceneObject* o = stepObjects[size_t(step_)].get()) {
            // Swings between 0.88 and 1.12 roughly once a second, starting from 1 because
            // stepTime_ is reset with each step.
            const float s = 1 + 0.12f * std::sin(stepTime_ * 6.f);
            o->transform().setLocalScale({s, s, 1});
        }
}
