/*
 * Collects touch, key and mouse events in a queue and turns them into a state that stays fixed for
 * the frame. SDL events and the Inject calls only append to the queue. InputModule::BeginFrame
 * polls SDL first and then calls Input::BeginFrame, which ages the old state, applies the queue in
 * order and rebuilds the touch list. The getters read the result, so an event queued after that
 * point is seen in the next frame. A mouse can stand in for a finger, and device input can be
 * switched off so that injected or recorded events alone drive the game.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "engine/core/Time.h"
#include "engine/input/GameController.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

namespace kv {

bool Input::simulateMouseWithTouches = true;
bool Input::multiTouchEnabled = true;

namespace {
// Finger keys share one number space: -1 is the finger simulated by the mouse, and injected
// fingers start at 2^40, so injected finger 2 has the key 2^40 + 2.
constexpr int64_t kMouseKey = -1;
constexpr int64_t kInjectedBase = int64_t(1) << 40;

// The numeric values go out through the event tap and come back through InjectRecorded, so
// reordering them changes what a recording means. Down must stay first and MouseMove last for the
// range check there.
enum class Ev { Down, Move, Up, Cancel, KeyDown, KeyUp, MouseDown, MouseUp, MouseMove };
struct Event {
    Ev type;
    int64_t key = 0;  // finger key, or key code, or mouse button
    Vec2 pos{0};
    // The touch id asked for; -1 takes the lowest free one.
    int wantedId = -1;
};
// `key` identifies the source of events, while `id` is the small number the game sees. A pending
// flag holds back an end or cancel until the next frame.
struct Finger {
    int64_t key;
    int id;
    TouchPhase phase;
    Vec2 pos, lastPos, start;
    bool endPending = false;
    bool cancelPending = false;
};
// `held` lasts until a release, while `down` and `up` are edges that live for one frame. `touches`
// is a copy of `fingers` made at the end of BeginFrame.
struct State {
    std::vector<Event> queue;
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    std::array<bool, size_t(KeyCode::Count)> held{}, down{}, up{};
    Vec2 mouse{0};
    bool anyDown = false;
    bool sawRealTouch = false;
};
State& S() {
    static State s;
    return s;
}
std::function<void(const Input::RawEvent&)>& Tap() {
    static std::function<void(const Input::RawEvent&)> t;
    return t;
}
bool& DeviceOn() {
    static bool on = true;
    return on;
}

// Skips fingers that have ended, so the same key can land again in that frame as a new finger
// while the old entry still waits to be reported.
Finger* FindFinger(int64_t key) {
    for (Finger& f : S().fingers)
        if (f.key == key && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled) return &f;
    return nullptr;
}

// An ended finger keeps its id until the next BeginFrame removes it. If finger 0 lifts and another
// lands in the same frame with no wanted id, the new one gets 1.
int FreeId(int wanted) {
    auto used = [](int id) {
        for (const Finger& f : S().fingers)
            if (f.id == id) return true;
        return false;
    };
    if (wanted >= 0 && !used(wanted)) return wanted;
    int id = 0;
    while (used(id)) ++id;
    return id;
}

// Injected fingers count as well, and so do ended ones until they are removed.
bool RealFingerDown() {
    for (const Finger& f : S().fingers)
        if (f.key != kMouseKey) return true;
    return false;
}

void ApplyTouch(const Event& e) {
    State& s = S();
    Finger* f = FindFinger(e.key);
    switch (e.type) {
        case Ev::Down:
            // A second Down for a tracked finger just moves it; no new touch begins.
            if (f) {
                f->pos = e.pos;
                break;
            }
            // With multi-touch off the extra finger is never stored, so its later moves and lift
            // find nothing and are ignored.
            if (!Input::multiTouchEnabled && !s.fingers.empty()) break;
            s.fingers.push_back({e.key, FreeId(e.wantedId), TouchPhase::Began, e.pos, e.pos, e.pos});
            break;
        case Ev::Move:
            if (!f || f->endPending || f->cancelPending) break;
            f->pos = e.pos;
            // Began is kept when the finger moves in its landing frame; otherwise the game would
            // never see the touch start.
            if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
            break;
        case Ev::Up:
        case Ev::Cancel: {
            if (!f || f->endPending || f->cancelPending) break;
            bool cancel = e.type == Ev::Cancel;
            // A cancel keeps the last position, because the cancels queued by CancelAll carry
            // none.
            if (e.type == Ev::Up) f->pos = e.pos;
            // A finger that lands and lifts in one frame shows its landing first.
            if (f->phase == TouchPhase::Began) {
                (cancel ? f->cancelPending : f->endPending) = true;
            } else {
                f->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            }
            break;
        }
        default:
            break;
    }
}

void Apply(const Event& e) {
    State& s = S();
    switch (e.type) {
        case Ev::Down:
        case Ev::Move:
        case Ev::Up:
        case Ev::Cancel:
            ApplyTouch(e);
            break;
        case Ev::KeyDown:
        case Ev::KeyUp: {
            size_t k = size_t(e.key);
            // Code 0 is never stored as held, which is why CancelAll can start its loop at 1.
            if (k == 0 || k >= s.held.size()) break;
            bool isDown = e.type == Ev::KeyDown;
            // Edges come only from a real change, so a repeated press raises no second `down`. A
            // press and release within one frame set both `down` and `up` and leave `held` false.
            if (isDown && !s.held[k]) s.down[k] = true, s.anyDown = true;
            if (!isDown && s.held[k]) s.up[k] = true;
            s.held[k] = isDown;
            break;
        }
        case Ev::MouseDown:
        case Ev::MouseUp: {
            s.mouse = e.pos;
            int b = int(e.key);
            if (b < 0 || b > 2) break;
            // Mouse buttons go through the key path, so they also count for anyKey and anyKeyDown.
            Apply({e.type == Ev::MouseDown ? Ev::KeyDown : Ev::KeyUp, int64_t(KeyCode::Mouse0) + b});
            if (b == 0 && Input::simulateMouseWithTouches && !RealFingerDown())
                ApplyTouch({e.type == Ev::MouseDown ? Ev::Down : Ev::Up, kMouseKey, e.pos, 0});
            break;
        }
        case Ev::MouseMove:
            s.mouse = e.pos;
            // Does nothing unless a simulated finger is already down, so moving the mouse without
            // pressing makes no touch.
            if (Input::simulateMouseWithTouches) ApplyTouch({Ev::Move, kMouseKey, e.pos});
            break;
    }
}

KeyCode FromSdl(SDL_Keycode k) {
    // Relies on both SDL and KeyCode listing these keys in sequence: SDLK_c is A + 2. The same
    // goes for the digits and F1 to F12.
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        // Android's back button arrives as AC_BACK and acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// Window points (y down) to drawable pixels (y up).
Vec2 FromWindow(int x, int y) {
    float sx = 1, sy = 1;
    if (Window* w = Window::Current(); w && w->width() > 0 && w->height() > 0) {
        sx = float(w->drawableWidth()) / float(w->width());
        sy = float(w->drawableHeight()) / float(w->height());
    }
    return {x * sx, float(Screen::height()) - (y + 0.5f) * sy};
}
}  // namespace

int Input::touchCount() {
    return int(S().touches.size());
}
// An index out of range gives a default Touch.
Touch Input::GetTouch(int i) {
    const auto& t = S().touches;
    return i >= 0 && i < int(t.size()) ? t[size_t(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}
// A finger event from SDL is proof enough even if no touch device is listed. Injected touches do
// not count.
bool Input::touchSupported() {
    return S().sawRealTouch || SDL_GetNumTouchDevices() > 0;
}

bool Input::GetKey(KeyCode k) {
    return size_t(k) < S().held.size() && S().held[size_t(k)];
}
// True for the whole frame of the press, even if the key was released again in that frame.
bool Input::GetKeyDown(KeyCode k) {
    return size_t(k) < S().down.size() && S().down[size_t(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return size_t(k) < S().up.size() && S().up[size_t(k)];
}
bool Input::anyKey() {
    return std::any_of(S().held.begin(), S().held.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
    return S().anyDown;
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b <= 2 && GetKey(KeyCode(int(KeyCode::Mouse0) + b));
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b <= 2 && GetKeyDown(KeyCode(int(KeyCode::Mouse0) + b));
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b <= 2 && GetKeyUp(KeyCode(int(KeyCode::Mouse0) + b));
}
Vec3 Input::mousePosition() {
    return {S().mouse.x, S().mouse.y, 0};
}

// Moved and Stationary both become a Move event; BeginFrame works out the reported phase. The
// finger id serves as part of the key and as the wanted touch id.
void Input::InjectTouch(int fingerId, TouchPhase phase, const Vec2& pos) {
    Ev t = phase == TouchPhase::Began      ? Ev::Down
           : phase == TouchPhase::Ended    ? Ev::Up
           : phase == TouchPhase::Canceled ? Ev::Cancel
                                           : Ev::Move;
    S().queue.push_back({t, kInjectedBase + fingerId, pos, fingerId});
}

// Both events go into the same frame's queue, yet the game sees them one after the other: Began in
// the first frame, Ended in the next, and no touch in the third.
void Input::InjectTap(const Vec2& pos, int fingerId) {
    InjectTouch(fingerId, TouchPhase::Began, pos);
    InjectTouch(fingerId, TouchPhase::Ended, pos);
}

void Input::InjectKey(KeyCode k, bool down) {
    S().queue.push_back({down ? Ev::KeyDown : Ev::KeyUp, int64_t(k)});
}
void Input::InjectMouseButton(int button, bool down, const Vec2& pos) {
    S().queue.push_back({down ? Ev::MouseDown : Ev::MouseUp, button, pos});
}
void Input::InjectMouseMove(const Vec2& pos) {
    S().queue.push_back({Ev::MouseMove, 0, pos});
}

// The order matters: ended fingers leave and edges are cleared before new events are applied, or
// this frame's changes would be wiped. The touch list is built last, from the final state.
void Input::BeginFrame(float dt) {
    State& s = S();
    // Touches that ended last frame leave; the rest start this frame as stationary.
    s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(),
                                   [](const Finger& f) {
                                       return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
                                   }),
                    s.fingers.end());
    for (Finger& f : s.fingers) {
        // Sets the base for this frame's delta. Two moves from x = 10 to 12 and then 15 are
        // reported as one delta of 5.
        f.lastPos = f.pos;
        // An end held back from the landing frame is reported now, and the finger is removed at
        // the start of the next frame.
        if (f.endPending || f.cancelPending) {
            f.phase = f.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            f.endPending = f.cancelPending = false;
        } else {
            f.phase = TouchPhase::Stationary;
        }
    }
    s.down.fill(false);
    s.up.fill(false);
    s.anyDown = false;
    std::vector<Event> q;
    // Working on a swapped-out copy lets the tap inject events without disturbing the loop; those
    // wait for the next frame.
    q.swap(s.queue);
    for (const Event& e : q) {
        // The tap sees each event just before it is applied, whether it came from a device or was
        // injected.
        if (Tap()) Tap()({int(e.type), e.key, e.pos.x, e.pos.y, e.wantedId});
        Apply(e);
    }
    s.touches.clear();
    for (const Finger& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.phase = f.phase;
        t.position = f.pos;
        t.deltaPosition = f.phase == TouchPhase::Began ? Vec2(0) : f.pos - f.lastPos;
        t.deltaTime = dt;
        t.rawPosition = f.start;
        s.touches.push_back(t);
    }
}

void Input::SetEventTap(std::function<void(const RawEvent&)> tap) {
    Tap() = std::move(tap);
}
void Input::InjectRecorded(const RawEvent& e) {
    // Checked before the cast, so a number outside the enum is dropped. Recorded events are
    // accepted even while device input is off.
    if (e.type < int(Ev::Down) || e.type > int(Ev::MouseMove)) return;
    S().queue.push_back({Ev(e.type), e.key, {e.x, e.y}, e.wantedId});
}
void Input::SetDeviceInput(bool on) {
    DeviceOn() = on;
}
bool Input::deviceInput() {
    return DeviceOn();
}

bool Input::HandleSdlEvent(const SDL_Event& e) {
    State& s = S();
    // Events of these kinds are still reported as handled while device input is off, so
    // InputModule passes them no further.
    if (!DeviceOn()) {
        switch (e.type) {
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                return true;
            default:
                return false;
        }
    }
    const float W = float(Screen::width()), H = float(Screen::height());
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            s.sawRealTouch = true;
            Ev t = e.type == SDL_FINGERDOWN ? Ev::Down : e.type == SDL_FINGERUP ? Ev::Up : Ev::Move;
            // Finger ids are only unique per device: fold the device in.
            int64_t key = (int64_t(e.tfinger.touchId) << 20) ^ int64_t(e.tfinger.fingerId);
            // Keeps device fingers out of the two reserved ranges: the low 32 bits are always
            // below 2^40 and cannot be -1.
            if (key == kMouseKey || key >= kInjectedBase) key &= 0xffffffffLL;
            // SDL gives finger positions as fractions with y down, so y = 0.25 on a screen 800
            // high becomes 600.
            s.queue.push_back({t, key, {e.tfinger.x * W, (1.f - e.tfinger.y) * H}});
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // SDL's copy of a finger
            // Button numbers differ from SDL's, which puts middle before right. Other buttons are
            // swallowed without an event.
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b < 0) return true;
            s.queue.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Ev::MouseDown : Ev::MouseUp, b,
                               FromWindow(e.button.x, e.button.y)});
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            s.queue.push_back({Ev::MouseMove, 0, FromWindow(e.motion.x, e.motion.y)});
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's auto-repeat is dropped, since `held` already covers a key that stays
            // down.
            if (e.key.repeat) return true;
            KeyCode k = FromSdl(e.key.keysym.sym);
            if (k != KeyCode::None)
                s.queue.push_back({e.type == SDL_KEYDOWN ? Ev::KeyDown : Ev::KeyUp, int64_t(k)});
            return true;
        }
        default:
            return false;
    }
}

// Used when the app loses focus or goes to the background, where the matching lift or key release
// may never arrive. It only queues events, so the game sees ordinary cancels and key-ups at the
// next BeginFrame. With device input off the state belongs to injected events and is left alone.
void Input::CancelAll() {
    State& s = S();
    if (!DeviceOn()) return;
    for (const Finger& f : s.fingers) s.queue.push_back({Ev::Cancel, f.key});
    for (size_t k = 1; k < s.held.size(); ++k)
        if (s.held[k]) s.queue.push_back({Ev::KeyUp, int64_t(k)});
}

// The tap, the device switch and the two public flags live outside State, so each is put back
// separately.
void Input::Reset() {
    S() = State{};
    Tap() = nullptr;
    DeviceOn() = true;
    simulateMouseWithTouches = true;
    multiTouchEnabled = true;
}

InputModule::InputModule() = default;

void InputModule::BeginFrame() {
    // Controllers come with a window: a headless run takes no input from a player.
    if (!controllersTried_ && SDL_WasInit(SDL_INIT_VIDEO)) {
        // Set before the attempt, so a failed start is not tried again every frame.
        controllersTried_ = true;
        GameControllers::Start();
    }
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // The window sees each event first, before Input or the controllers can claim it, so a
            // size change is not hidden from it.
            if (Window* w = Window::Current()) w->HandleEvent(e);
            if (Input::HandleSdlEvent(e)) continue;
            if (GameControllers::HandleSdlEvent(e)) continue;
            switch (e.type) {
                case SDL_QUIT:
                    Application::Quit();
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    // Queued before the game is told of the pause; the cancels are applied by the
                    // Input::BeginFrame call below, once polling is done.
                    Input::CancelAll();
                    Application::NotifyPause(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    Application::NotifyPause(false);
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            Input::CancelAll();
                            Application::NotifyFocus(false);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            Application::NotifyFocus(true);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            Application::NotifyPause(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                            Application::NotifyPause(false);
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    break;
            }
        }
    }
    // Runs even without SDL events, so injected input works in a headless run. The unscaled step
    // keeps touch timing independent of timeScale.
    Input::BeginFrame(Time::unscaledDeltaTime());
}

}  // namespace kv
