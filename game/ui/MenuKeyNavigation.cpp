/*
 * Turns arrow, confirm and back keys, or their pad buttons, into highlight moves and button
 * presses. Each Update takes the current buttons from Pressable, moves the highlight if its button
 * has left that list, then handles at most one move, press or step back. Moves run through
 * Neighbour, which compares the positions ScreenOf gives, and Focus, which unmarks the old button
 * before marking the new one.
 */
#include "game/ui/MenuKeyNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/player/MenuButton.h"
#include "game/player/MirvakInputManager.h"
#include "game/ui/BackButton.h"
#include "game/ui/MainMenuControler.h"

kv::Vec2 MenuKeyNavigation::ScreenOf(const MenuButton* b) const {
    kv::Vec3 w = b->transform().position();
    if (kv::Camera* c = view.get()) {
        kv::Vec3 s = c->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    // Without a camera the world x and y stand in, so the limits in Pressable and Neighbour then
    // count world units.
    return {w.x, w.y};
}

std::vector<MenuButton*> MenuKeyNavigation::Pressable() const {
    std::vector<MenuButton*> out;
    auto collect = [&out](const kv::SceneObject& root) {
        for (MenuButton* b : root.GetComponentsInChildren<MenuButton>())
            if (!b->Locked && b->enabled() && b->GetComponent<kv::BoxCollider>()) out.push_back(b);
    };
    if (kv::SceneObject* o = overlay.get(); o && o->activeInHierarchy()) collect(*o);
    // The menu's own buttons count only when the overlay gave none, so an overlay that is hidden
    // or has no pressable button does not block the keys.
    if (out.empty()) collect(gameObject());
    std::stable_sort(out.begin(), out.end(), [this](MenuButton* a, MenuButton* b) {
        kv::Vec2 pa = ScreenOf(a), pb = ScreenOf(b);
        if (std::abs(pa.y - pb.y) > 4) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

// The lowest score wins: distance along the direction plus 2.5 times the sideways offset. Going
// right, a button 100 ahead scores 100 and beats one 60 ahead and 20 aside (60 + 50 = 110). `from`
// must not be null.
MenuButton* MenuKeyNavigation::Neighbour(MenuButton* from, kv::Vec2 dir) const {
    kv::Vec2 p = ScreenOf(from);
    MenuButton* best = nullptr;
    float bestScore = 1e30f;
    for (MenuButton* b : Pressable()) {
        if (b == from) continue;
        kv::Vec2 d = ScreenOf(b) - p;
        float along = d.x * dir.x + d.y * dir.y;
        // Drops buttons behind or level with the start, which would otherwise score low.
        if (along <= 1) continue;
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        float score = along + 2.5f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

// Null is allowed and just clears the highlight.
void MenuKeyNavigation::Focus(MenuButton* b) {
    if (MenuButton* old = focused.get(); old && old != b) old->Unmark();
    focused = b;
    if (b) b->Mark();
}

void MenuKeyNavigation::Update() {
    using kv::Input;
    using kv::KeyCode;
    if (!MirvakInputManager::Enable || MirvakInputManager::ItemsLocked()) return;
    std::vector<MenuButton*> shown = Pressable();
    MenuButton* f = focused.get();
    bool focusShown = f && std::find(shown.begin(), shown.end(), f) != shown.end();
    if (f && !focusShown) {
        // The screen changed under the highlight: it moves to the new screen's first button.
        f->Unmark();
        // Cleared first so that Focus does not unmark the same button a second time.
        focused.reset();
        if (!shown.empty()) Focus(shown.front());
        f = focused.get();
    }

    const struct {
        KeyCode key;
        kv::Vec2 dir;
    } arrows[] = {{KeyCode::UpArrow, {0, 1}},    {KeyCode::DownArrow, {0, -1}}, {KeyCode::LeftArrow, {-1, 0}},
                  {KeyCode::RightArrow, {1, 0}}, {KeyCode::PadUp, {0, 1}},      {KeyCode::PadDown, {0, -1}},
                  {KeyCode::PadLeft, {-1, 0}},   {KeyCode::PadRight, {1, 0}}};
    for (auto& a : arrows) {
        if (!Input::GetKeyDown(a.key)) continue;
        // With no highlight yet, the first arrow only shows it and moves nothing.
        if (!f) {
            if (!shown.empty()) Focus(shown.front());
        } else if (MenuButton* n = Neighbour(f, a.dir)) {
            Focus(n);
        }
        // One arrow per frame, the first in table order; confirm and back keys wait for a later
        // frame.
        return;
    }
    if ((Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
         Input::GetKeyDown(KeyCode::PadA)) &&
        f) {
        f->OnTouch();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::PadB)) {
        for (MenuButton* b : shown)
            if (auto* back = dynamic_cast<BackButton*>(b)) return back->OnTouch();
        // On menu index 0 there is nothing to go back to, so the key does nothing.
        if (MainMenuControler* m = MainMenuControler::instance())
            if (m->currentMenuIndex != 0) m->Back();
    }
}
