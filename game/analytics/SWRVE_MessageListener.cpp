/*
 * Freezes the run and touch input while an in-app message shows, restores both afterwards, and
 * turns two message button actions into events. OnShow fills one static record and OnDismiss reads
 * it back.
 */
#include "game/analytics/SWRVE_MessageListener.h"

#include "engine/core/Time.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/player/MirvakInputManager.h"

bool SWRVE_MessageListener::Inicialized = false;

namespace {
struct Saved {
    bool showing = false;
    float timeScale = 1;
    bool touch = true;
};
Saved& S() {
    static Saved s;
    return s;
}
}  // namespace

void SWRVE_MessageListener::OnShow(const std::string&) {
    Saved& s = S();
    // Saves on the first call alone. A second show before the dismissal would otherwise save the
    // frozen scale 0 and disabled touch, and dismissing would restore those.
    if (!s.showing) {
        s.showing = true;
        s.timeScale = kv::Time::timeScale();
        s.touch = MirvakInputManager::Enable;
    }
    kv::Time::setTimeScale(0);
    MirvakInputManager::Enable = false;
}

void SWRVE_MessageListener::OnShowing(const std::string& format) {
    OnShow(format);
}

void SWRVE_MessageListener::OnDismiss(const std::string&) {
    Saved& s = S();
    // A dismissal without a show would write old saved values over the current ones.
    if (!s.showing) return;
    s.showing = false;
    kv::Time::setTimeScale(s.timeScale);
    MirvakInputManager::Enable = s.touch;
}

bool SWRVE_MessageListener::Showing() {
    return S().showing;
}

void SWRVE_MessageListener::Reset() {
    S() = Saved{};
    Inicialized = false;
}

void SWRVE_ButtonListener::OnAction(const std::string& customAction) {
    if (customAction == "button.go_to_second_window")
        SWRVE_EventsManager::UiEvent("test.second_window");
    else if (customAction == "button.go_to_first_window")
        SWRVE_EventsManager::UiEvent("test.first_window");
}
