/*
 * Rebuilds the sorted list of pressable buttons on each call, checks the remembered highlight
 * against it, then handles movement, A and B in that order. Only the window and the highlighted
 * button last between calls, in one static FocusState that Update, focused and Reset share. A
 * press ends the call, since it can change the very window the list was built from.
 */
#include "game/ui/PadMenuFocus.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/player/MenuButton.h"
#include "game/ui/BackButton.h"

namespace {
struct FocusState {
    const kv::SceneObject* window = nullptr;
    // Not owned. Update looks for this address in the fresh list before it calls the button, and
    // drops it when it is absent.
    MenuButton* button = nullptr;
};
FocusState& F() {
    static FocusState f;
    return f;
}

// The buttons a player can press in the window, in reading order.
std::vector<MenuButton*> Pressable(kv::SceneObject* window) {
    std::vector<MenuButton*> out;
    for (MenuButton* b : window->GetComponentsInChildren<MenuButton>())
        if (b->enabled() && !b->Locked) out.push_back(b);
    std::stable_sort(out.begin(), out.end(), [](MenuButton* a, MenuButton* b) {
        kv::Vec3 pa = a->transform().position(), pb = b->transform().position();
        // Heights within 0.01 count as one row: buttons at y 2.0 and 2.005 are ordered by x, not
        // by that small difference.
        if (std::abs(pa.y - pb.y) > 0.01f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}
}  // namespace

bool PadMenuFocus::Update(kv::SceneObject* window) {
    using kv::Input;
    using kv::KeyCode;
    FocusState& f = F();
    // Losing the window clears the whole state, so reopening the same window starts with nothing
    // highlighted.
    if (!window || !window->activeInHierarchy()) {
        f = FocusState{};
        return false;
    }
    std::vector<MenuButton*> buttons = Pressable(window);
    auto at = std::find(buttons.begin(), buttons.end(), f.button);
    if (window != f.window || at == buttons.end()) {
        // A new window, or the highlighted button went away: nothing is highlighted until the
        // player moves, so a pad press meant for the game does not press a button by surprise.
        if (f.button && at == buttons.end()) f.button = nullptr;
        f.window = window;
        at = buttons.end();
    }
    int step = 0;
    if (Input::GetKeyDown(KeyCode::PadDown) || Input::GetKeyDown(KeyCode::PadRight)) step = +1;
    // Checked second, so up or left wins when both directions go down in the same frame.
    if (Input::GetKeyDown(KeyCode::PadUp) || Input::GetKeyDown(KeyCode::PadLeft)) step = -1;
    if (step != 0 && !buttons.empty()) {
        int n = int(buttons.size());
        // With no current position, a forward step starts at the first button and a backward step
        // at the last. Otherwise the index wraps: with 4 buttons, going back from 0 gives -1, and
        // (-1 % 4 + 4) % 4 = 3.
        int i = at == buttons.end() ? (step > 0 ? 0 : n - 1) : int(at - buttons.begin()) + step;
        i = (i % n + n) % n;
        if (f.button) f.button->Unmark();
        f.button = buttons[size_t(i)];
        f.button->Mark();
    }
    if (Input::GetKeyDown(KeyCode::PadA) && f.button) {
        MenuButton* b = f.button;
        // Both halves of a tap are sent, then the call returns without using the list again. A is
        // tested first, so it wins over B in the same frame.
        b->OnTouch();
        b->OnTouchEnd();
        return false;
    }
    if (Input::GetKeyDown(KeyCode::PadB)) {
        // The first back button in reading order takes the press. A locked or disabled one is not
        // in the list, so the caller then gets true as if there were none.
        for (MenuButton* b : buttons)
            if (auto* back = dynamic_cast<BackButton*>(b)) {
                back->OnTouch();
                back->OnTouchEnd();
                return false;
            }
        return true;
    }
    return false;
}

MenuButton* PadMenuFocus::focused() {
    return F().button;
}

void PadMenuFocus::Reset() {
    F() = FocusState{};
}
