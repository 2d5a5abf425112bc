/*
 * Translates touch swipes, keys and game controller buttons into four driving commands. Each
 * command first acts on the player's car and is then told to the subscribed listeners, even if
 * there is no car or the car refuses it. The listener list is static and so outlives any single
 * manager. Per-touch state lives in the start point and `_swipeLock`.
 */
#include "game/player/ControllerManager.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/modes/Achievements.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/GuiManager.h"

namespace {
struct CommandListener {
    int id;
    std::function<void(ControllerManager::Command)> fn;
};
std::vector<CommandListener>& CommandListeners() {
    static std::vector<CommandListener> list;
    return list;
}
}  // namespace

// Ids start at 1 and are not reused, so a stale id cannot remove another listener.
int ControllerManager::AddCommandListener(std::function<void(Command)> fn) {
    static int next = 0;
    CommandListeners().push_back({++next, std::move(fn)});
    return next;
}

void ControllerManager::RemoveCommandListener(int id) {
    auto& l = CommandListeners();
    l.erase(std::remove_if(l.begin(), l.end(), [id](const CommandListener& c) { return c.id == id; }),
            l.end());
}

void ControllerManager::Tell(Command c) {
    // A copy: a listener may unsubscribe (or subscribe another) while it is told. One copy is
    // kept per depth of telling (a listener may tell again), so a key press allocates nothing.
    static std::deque<std::vector<CommandListener>> copies;
    // Indexes the copy for the current nesting level. A deque is used because adding a deeper
    // level leaves references to the outer copies valid; with a vector, `now` could dangle.
    static size_t depth = 0;
    if (copies.size() <= depth) copies.emplace_back();
    std::vector<CommandListener>& now = copies[depth];
    now.assign(CommandListeners().begin(), CommandListeners().end());
    ++depth;
    // Runs on every exit, including an exception from a listener. Clearing the copy releases
    // whatever the callbacks captured but keeps the capacity for the next command.
    struct Leave {
        size_t& depth;
        std::vector<CommandListener>& list;
        ~Leave() {
            list.clear();
            --depth;
        }
    } leave{depth, now};
    // A listener removed during this loop is still called for this command, because the loop walks
    // the copy.
    for (const CommandListener& l : now) l.fn(c);
}

void ControllerManager::Awake() {
    Set(this);
}

void ControllerManager::OnDestroy() {
    // A manager that has already been replaced must not clear its successor's registration.
    if (Get() == this) Clear();
}

void ControllerManager::Start() {
    swipe = GameSettings::swipe() == 1;
    timeStart = kv::Time::time();
}

CarMovement* ControllerManager::Car() {
    PlayerManager* pm = PlayerManager::instance();
    return pm ? pm->carMovement() : nullptr;
}

kv::Vec3 ControllerManager::ToViewport(const kv::Vec2& screen) {
    if (kv::Camera* cam = kv::Camera::main()) return cam->ScreenToViewportPoint(kv::Vec3(screen, 0));
    // Without a camera the screen size is used, with at least 1 to avoid dividing by zero. Either
    // way swipe lengths are fractions of the view, not pixels.
    const float w = float(std::max(kv::Screen::width(), 1));
    const float h = float(std::max(kv::Screen::height(), 1));
    return kv::Vec3(screen.x / w, screen.y / h, 0);
}

void ControllerManager::Update() {
    ReadSwipe();
    ReadKeys();
}

void ControllerManager::ReadSwipe() {
    if (kv::Input::touchCount() < 1) return;
    const kv::Touch t = kv::Input::GetTouch(0);
    if (t.phase == kv::TouchPhase::Began) {
        _touchStart = ToViewport(t.position);
        // A touch that was cancelled never ended: it must not eat this one's swipe.
        _swipeLock = false;
    } else if (!_swipeLock && swipe) {
        _touchEnd = ToViewport(t.position);
        const float dx = _touchEnd.x - _touchStart.x;
        const float dy = _touchEnd.y - _touchStart.y;
        // The threshold is the inverse of the sensitivity: 5 requires a move across a fifth of the
        // view. The swipe fires as soon as it is crossed, and the lock then holds back further
        // commands from the same touch.
        const float a = 1.f / swipeSensitivity;
        // Favours lane changes: a move of 0.1 across and 0.15 up still counts as horizontal, since
        // 0.2 > 0.15.
        if (2.f * std::fabs(dx) > std::fabs(dy)) {
            if (dx > a) {
                Right();
                _swipeLock = true;
            } else if (dx < -a) {
                Left();
                _swipeLock = true;
            }
        } else {
            if (dy > a) {
                Up();
                _swipeLock = true;
            } else if (dy < -a) {
                Down();
                _swipeLock = true;
            }
        }
    }
    // Unlocks after the test above, so a swipe that crosses the threshold only in its last frame
    // still counts.
    if (t.phase == kv::TouchPhase::Ended || t.phase == kv::TouchPhase::Canceled) _swipeLock = false;
}

void ControllerManager::ReadKeys() {
    using kv::Input;
    using kv::KeyCode;
    // The keyboard is read before the window check below, so these keys act on the car even while
    // a panel is open.
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) Left();
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) Right();
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::Space)) Up();
    if (Input::GetKeyDown(KeyCode::DownArrow)) Down();
    // A game controller: the d-pad or the left stick, A or the right trigger for nitro, B ends it.
    // While a window is up the pad drives the window instead (PadMenuFocus).
    if (GuiManager* gm = GuiManager::instance(); gm && gm->currentPanel) return;
    if (Input::GetKeyDown(KeyCode::PadLeft)) Left();
    if (Input::GetKeyDown(KeyCode::PadRight)) Right();
    if (Input::GetKeyDown(KeyCode::PadA) || Input::GetKeyDown(KeyCode::PadRightTrigger)) Up();
    if (Input::GetKeyDown(KeyCode::PadB)) Down();
}

void ControllerManager::LaneCommand(int delta) {
    // Counts from the target lane, so a second press during a lane change aims one lane further.
    // Targets beyond the road edges are refused in LaneChange.
    if (CarMovement* cm = Car()) cm->setTrack(cm->track() + delta);
    const float now = kv::Time::time();
    // `timeStart` marks the last lane command, or the start of the run. Nitro commands do not
    // touch it, so using turbo does not break the idle time.
    if (now - timeStart > IdleAchievementSeconds)
        Achievements::checkAndSet(IdleAchievementId);
    else
        timeStart = now;
}

void ControllerManager::Left() {
    LaneCommand(-1);
    Tell(Command::Left);
}
void ControllerManager::Right() {
    LaneCommand(+1);
    Tell(Command::Right);
}

void ControllerManager::Up() {
    if (CarMovement* cm = Car()) cm->StartTurbo();
    Tell(Command::Up);
}

void ControllerManager::Down() {
    if (CarMovement* cm = Car()) cm->EndTurbo();
    Tell(Command::Down);
}
