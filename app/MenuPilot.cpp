/*
 * Works through the main menu on its own, at most one tap at a time. BeforeFrame adds up real time
 * while the main menu scene is active and calls Act each time kReadSeconds have gone by. Act looks
 * at the menu afresh, picks one button with Shown, presses it through Tap and returns. Only
 * target_, the level picked at home, is carried from one call to the next.
 */
#include "app/MenuPilot.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/camera/MainMenuCameraManager.h"
#include "game/modes/LevelChooser.h"
#include "game/modes/LevelsManager.h"
#include "game/player/MirvakInputManager.h"
#include "game/shop/ShopMenu.h"
#include "game/ui/BackButton.h"
#include "game/ui/MainMenuButtons.h"
#include "game/ui/MenuStations.h"
#include "game/ui/Notification.h"

namespace {
constexpr float kReadSeconds = 1.0f;  // a player reads a screen (and the camera settles) first

// Returns the first active match, or nullptr; inactive objects are passed over because Tap would
// refuse them.
template <class T, class Pred>
T* Shown(kv::Engine& e, Pred accept) {
    for (T* t : e.FindObjectsOfType<T>())
        if (t->gameObject().activeInHierarchy() && accept(t)) return t;
    return nullptr;
}
}  // namespace

bool MenuPilot::Tap(kv::Engine& engine, kv::SceneObject* target) {
    if (!target || !target->activeInHierarchy()) return false;
    for (MirvakInputManager* m : engine.FindObjectsOfType<MirvakInputManager>()) {
        kv::Camera* cam = m->GetComponent<kv::Camera>();
        if (!cam) continue;
        // The object's position is in world space and a tap is in screen space, so it goes through
        // the first input manager that has a camera. With none, nothing is tapped.
        kv::Vec3 p = cam->WorldToScreenPoint(target->transform().position());
        kv::Input::InjectTap({p.x, p.y});
        return true;
    }
    return false;
}

bool MenuPilot::AtHome() {
    if (Notification* n = Notification::instance(); n && n->IsInProgress) return false;
    MainMenuCameraManager* rig = MainMenuCameraManager::instance();
    // With no camera rig there is no station to be away from, so that counts as home.
    return !rig || rig->current_MenuCamera_id == MenuStations::Home;
}

void MenuPilot::BeforeFrame(kv::Engine& engine, float realStep) {
    if (engine.activeSceneName() != LevelsManager::MainMenuName) {
        wait_ = 0;
        // Clearing the target makes the next visit to the menu draw a level again.
        target_ = -1;
        return;
    }
    wait_ += realStep;
    if (wait_ < kReadSeconds) return;
    wait_ = 0;
    Act(engine);
}

void MenuPilot::Act(kv::Engine& engine) {
    namespace St = MenuStations;
    if (Notification* n = Notification::instance(); n && n->IsInProgress) {
        if (kv::SceneObject* screen = n->Shown())
            if (auto* next = screen->GetComponentInChildren<NextNotificationButton>())
                Tap(engine, &next->gameObject());
        return;
    }
    // The shop's screens cover their station's card: their own BACK leaves them.
    if (ShopMenu* shop = ShopMenu::instance(); shop && shop->open() != ShopMenu::Station::None) {
        auto* back = Shown<ShopMenuButton>(
            engine, [](ShopMenuButton* b) { return b->action == ShopMenuButton::Action::Back; });
        if (back) Tap(engine, &back->gameObject());
        return;
    }
    MainMenuCameraManager* rig = MainMenuCameraManager::instance();
    if (!rig) return;
    const int station = rig->current_MenuCamera_id;
    if (station == St::Home) {
        if (target_ < 0) {
            std::vector<int> open;
            for (int id = 0; id < LevelChooser::LevelCount; ++id)
                if (LevelChooser::IsUnlocked(id)) open.push_back(id);
            target_ = open[size_t(rng_.NextDouble() * double(open.size())) % open.size()];
        }
        auto* go = Shown<ButtonCameraChanger>(
            engine, [](ButtonCameraChanger* b) { return b->Target() == St::Levels; });
        if (go) Tap(engine, &go->gameObject());
        return;
    }
    if (station == St::Levels && target_ >= 0) {
        // Choosing and playing take separate calls: this tap selects the level, and a later call
        // that finds level and mode right goes on to Play. Pressing Play first could start another
        // selection.
        if (LevelsManager::currentEndlessLevelId() != target_ ||
            LevelsManager::CurrentMode() != LevelMode::Endless()) {
            auto* pick = Shown<LevelChooser>(engine, [this](LevelChooser* c) { return c->id == target_; });
            if (pick) Tap(engine, &pick->gameObject());
            return;
        }
        if (auto* play = Shown<Play>(engine, [](Play* p) { return p->endless; })) {
            Tap(engine, &play->gameObject());
            return;
        }
    }
    // Reached from any other station, from the levels with no target, or when no endless Play
    // button is showing.
    if (auto* back = Shown<BackButton>(engine, [](BackButton*) { return true; }))
        Tap(engine, &back->gameObject());
}
