/*
 * Touch controls that fire the shield and the phantom on the player's current car.
 * SpecialItemInGameplay handles either kind by its type, while Widmo is a phantom-only control
 * that destroys itself when done. For the phantom, a touch calls TurnOnWidmo and Update then
 * rewrites the countdown from the car's last_timeWidmo, so no timer is kept here. The shield's
 * countdown lives in ShieldInLevel.
 */
#include "game/player/SpecialItemInGameplay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/player/ShieldInLevel.h"
#include "game/profile/GameSettings.h"
#include "game/ui/GuiManager.h"

namespace {
void Show(const kv::Handle<kv::SceneObject>& o, bool on) {
    if (kv::SceneObject* s = o.get()) s->SetActive(on);
}
void SetText(const kv::Handle<kv::TextMesh>& t, const std::string& s) {
    if (kv::TextMesh* m = t.get()) m->setText(s);
}
}  // namespace

// Rounds up, so 2.1 seconds left shows 3 and the text never reads 0 while time remains; a result
// of 0 means it is over.
int SpecialItemInGameplay::PhantomSecondsLeft(float since, float now) {
    const float left = Parametrs::WidmoSeconds - (now - since);
    return left > 0 ? int(std::ceil(left)) : 0;
}

Parametrs* SpecialItemInGameplay::PlayerCar() {
    PlayerManager* pm = PlayerManager::instance();
    return pm ? pm->parametrs() : nullptr;
}

// Leaves a running countdown alone when the object is enabled again. Otherwise it shows one of the
// two faces by the profile's phantom switch, or neither once the phantom was used.
void SpecialItemInGameplay::OnEnable() {
    if (type != SpecialItemInGameplayType::PHANTOM || phantomOn) return;
    const bool on = !usedUp_ && GameSettings::phantomON() == 1;
    Show(enabled, on);
    Show(disabled, !on);
    SetText(text, "");
    if (usedUp_) Show(disabled, false);
}

void SpecialItemInGameplay::OnTouch() {
    Parametrs* car = PlayerCar();
    if (type == SpecialItemInGameplayType::SHIELD) {
        if (!car) return;
        if (GameSettings::shield() > 0) {
            // TurnOn takes the shield from the profile itself and refuses while a bubble is
            // showing, so its result needs no check.
            if (ShieldInLevel* s = car->shield.get()) s->TurnOn();
        } else if (PlayerManager* pm = PlayerManager::instance(); pm && !pm->killed()) {
            if (GuiManager* gm = GuiManager::instance()) gm->ShieldOut();
        }
        return;
    }
    kv::SceneObject* face = enabled.get();
    // The visible enabled face is what permits the phantom: OnEnable hides it when the profile has
    // none, and Update hides it after use.
    if (phantomOn || !face || !face->activeInHierarchy() || !car) return;
    car->TurnOnWidmo();
    SetText(text, std::to_string(PhantomSecondsLeft(car->last_timeWidmo, kv::Time::time())));
    phantomOn = true;
}

void SpecialItemInGameplay::Update() {
    if (!phantomOn) return;
    Parametrs* car = PlayerCar();
    // A missing car counts as 0 seconds left, which ends the phantom here instead of leaving the
    // control stuck on.
    const int left = car ? PhantomSecondsLeft(car->last_timeWidmo, kv::Time::time()) : 0;
    if (left > 0) {
        SetText(text, std::to_string(left));
        return;
    }
    phantomOn = false;
    // Keeps a later OnEnable from offering the phantom again on this control.
    usedUp_ = true;
    Show(enabled, false);
    Show(disabled, false);
}

// Without a phantom in the profile, the disabled face is shown and this control's own object is
// removed.
void Widmo::Awake() {
    if (GameSettings::phantomON() == 1) {
        Show(disabled, false);
        return;
    }
    Show(disabled, true);
    engine().Destroy(&gameObject());
}

void Widmo::Init() {
    SetText(text, "");
}

void Widmo::OnTouch() {
    if (on) return;
    Parametrs* car = SpecialItemInGameplay::PlayerCar();
    if (!car) return;
    car->TurnOnWidmo();
    SetText(text,
            std::to_string(SpecialItemInGameplay::PhantomSecondsLeft(car->last_timeWidmo, kv::Time::time())));
    // Never cleared: further touches do nothing, and Update destroys the object when the count
    // reaches 0 or the car is gone.
    on = true;
}

void Widmo::Update() {
    if (!on) return;
    Parametrs* car = SpecialItemInGameplay::PlayerCar();
    const int left =
        car ? SpecialItemInGameplay::PhantomSecondsLeft(car->last_timeWidmo, kv::Time::time()) : 0;
    if (left > 0) {
        SetText(text, std::to_string(left));
        return;
    }
    engine().Destroy(&gameObject());
}
