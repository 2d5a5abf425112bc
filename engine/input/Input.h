// Touches, mouse and keyboard as the game reads them, once per frame.
//
// Positions are in pixels of Screen with the origin at the bottom-left (y up). The mouse acts as
// finger 0 while no real finger is down (simulateMouseWithTouches). Touch phases follow one
// frame each: Began on the frame the finger lands, Moved or Stationary while it stays, Ended
// (or Canceled, when the app loses focus) on the frame it lifts, after which it leaves the list.
// A finger that lands and lifts within one frame is still seen as Began, then Ended next frame.
//
// The InputModule pumps SDL events in BeginFrame. Tests and the autopilot inject events with
// InjectTouch / InjectKey / InjectMouse, which work with no window; injected events are applied
// at the next BeginFrame (Input::BeginFrame when there is no module).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

union SDL_Event;

namespace kv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    Vec2 deltaPosition{0};  // since the last frame
    float deltaTime = 0;
    int tapCount = 1;
    Vec2 rawPosition{0};  // where it began
};

enum class KeyCode : int {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Mouse0,
    Mouse1,
    Mouse2,
    // A game controller's controls, any controller (engine/input/GameController.h). The d-pad
    // and the left stick both press PadUp..PadRight; the right trigger pressed past half way is
    // PadRightTrigger. PadLost is pressed and released in one frame when a controller is pulled out.
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadA,
    PadB,
    PadX,
    PadY,
    PadStart,
    PadBack,
    PadLeftShoulder,
    PadRightShoulder,
    PadRightTrigger,
    PadLost,
    Count
};

class Input {
  public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();
    static bool simulateMouseWithTouches;  // the mouse as finger 0 (default true)
    static bool multiTouchEnabled;         // default true

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool anyKey();
    static bool anyKeyDown();
    // Mouse buttons 0 (left), 1 (right), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();  // pixels, y up

    // Injection (tests, autopilot). Positions in pixels, y up.
    static void InjectTouch(int fingerId, TouchPhase phase, const Vec2& position);
    static void InjectTap(const Vec2& position, int fingerId = 0);  // lands now, lifts next frame
    static void InjectKey(KeyCode k, bool down);
    static void InjectMouseButton(int button, bool down, const Vec2& position);
    static void InjectMouseMove(const Vec2& position);

    // Every event as it is applied, device or injected, for recording a run. `type` and the
    // rest are opaque: InjectRecorded takes them back as they were given.
    struct RawEvent {
        int type = 0;
        int64_t key = 0;
        float x = 0, y = 0;
        int wantedId = -1;
    };
    static void SetEventTap(std::function<void(const RawEvent&)> tap);
    static void InjectRecorded(const RawEvent& e);
    // When off, the devices (keyboard, mouse, touch, controllers, focus loss) give no input: a
    // replay plays only what it recorded.
    static void SetDeviceInput(bool on);
    static bool deviceInput();

    // Advances one frame: ages the previous frame's touches and keys, applies queued events.
    static void BeginFrame(float dt = 0);
    // Feeds one SDL event (the InputModule's pump calls it). Returns true when it was input.
    static bool HandleSdlEvent(const SDL_Event& e);
    // Ends every touch as Canceled (focus loss) and releases all keys.
    static void CancelAll();
    static void Reset();
};

// Pumps SDL events each frame (when SDL video is running), feeds input and game controllers (which
// it starts along with the window), and forwards window and
// application events to Window and Application. SDL's quit event asks Application to quit.
class InputModule : public EngineModule {
  public:
    InputModule();
    void BeginFrame() override;

  private:
    bool controllersTried_ = false;
};

}  // namespace kv
