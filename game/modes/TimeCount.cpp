/*
 * Counts timeToEnd down by the real-time step and hands it to two flip digits, which animate
 * toward their targets by themselves. Start picks the first time and places the digits without a
 * flip; Update then subtracts the step, chooses the unit and sets new targets. Reaching zero runs
 * End once, because `finished` blocks later updates until Start or the owner clears it.
 */
#include "game/modes/TimeCount.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/TimeManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/InLevelRunState.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

// Not reduced to one digit: 47 s gives 47, and the digit object shows its last decimal, 7. In
// minutes, 1500 s gives 25 here (shown as 5) and 2 from TensDigit.
int TimeCount::UnitsDigit(float t, bool seconds) {
    return seconds ? int(t) : int(t / 60.f);
}
int TimeCount::TensDigit(float t, bool seconds) {
    return seconds ? int(t / 10.f) : int(t / 600.f);
}

void TimeCount::ShowUnit() {
    if (timeUnitText) timeUnitText->setText(sec ? "Secunds" : "Minutes");
}

void TimeCount::SetDigits(bool atOnce) {
    int values[2] = {TensDigit(timeToEnd, sec), UnitsDigit(timeToEnd, sec)};
    for (int i = 0; i < 2 && i < int(timeCountDigit.size()); ++i) {
        TimeCountDigitInst* d = timeCountDigit[i].get();
        if (!d) continue;
        if (atOnce)
            d->StartAt(values[i]);
        else
            d->Set(values[i]);
    }
}

void TimeCount::Start() {
    if (timeToEnd == NotSet) timeToEnd = 10;
    if (type == 2) timeToEnd = 1800;
    sec = timeToEnd <= 59;
    ShowUnit();
    SetDigits(true);
    finished = false;
}

void TimeCount::Update() {
    if (!run || finished) return;
    timeToEnd -= TimeManager::RealDeltaTime();
    sec = timeToEnd <= 60;
    ShowUnit();
    SetDigits(false);
    if (timeToEnd <= 0) End();
}

void TimeCount::End() {
    // A long last frame can leave timeToEnd at -1.3, whose units value -1 would show as 1, so both
    // targets are forced to 0.
    for (auto& h : timeCountDigit)
        if (TimeCountDigitInst* d = h.get()) d->Set(0);
    finished = true;
    switch (type) {
        case 0:
            GameSettings::SetOneFreeGas();
            break;
        case 1:
            // Running out of time leaves the run: its cash, score and run count are kept first.
            InLevelRunState::Save();
            // A missing key reads as 0, not rated. In that case the menu loads only if RunEvent
            // returns false.
            if (kv::PrefsStore::Instance().GetInt("isRatedGame", 0) != 0) {
                if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->LoadScene(LevelsManager::MainMenuName);
            } else if (_Menu_LeveL_EventDispatcher::RunEvent(MenuLeveLEventHandlerType::RATE_ME)) {
                // the interface asks for a rating
            } else if (kv::Engine* e = kv::Engine::CurrentOrNull()) {
                e->LoadScene(LevelsManager::MainMenuName);
            }
            break;
        default:
            break;
    }
}
