// Game controllers through SDL's game controller API, turned into Input's key events (the Pad*
// key codes), so the game, the autopilot and anything that records input see a controller as
// it sees a keyboard.
//
// Controllers are opened as SDL reports them and closed when pulled out, which presses PadLost
// for one frame and releases whatever that controller held. The left stick and the right
// trigger press their keys past kPressAt of their travel and release them below kReleaseAt, so
// a stick resting near the edge does not flicker.
#pragma once

union SDL_Event;

namespace kv {

class GameControllers {
  public:
    static constexpr float kPressAt = 0.5f;
    static constexpr float kReleaseAt = 0.3f;

    // Starts SDL's game controller subsystem (once; later calls do nothing). Returns false when
    // SDL cannot give one, which leaves the game to the keyboard, mouse and touch.
    static bool Start();
    // Feeds one SDL event; true when it was a controller's.
    static bool HandleSdlEvent(const SDL_Event& e);
    static int connected();
    // Closes every controller and forgets what they held (tests, shutdown).
    static void CloseAll();
};

}  // namespace kv
