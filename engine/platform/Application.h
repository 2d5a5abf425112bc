// The application as the game sees it: quitting, opening a web address, the frame cap, and the
// notifications of losing focus and of going to the background (the game pauses and saves then).
#pragma once

#include <functional>
#include <string>

namespace kv {

class Application {
  public:
    // Asks the run loop to stop after this frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuit();  // for tests and for the runner at start

    // SIGTERM, SIGINT and SIGHUP: the handler only notes the signal (and puts the default one
    // back, so a second signal ends a stuck process); the run loop sees it through stopSignal()
    // and ends the run as a closed window does. SDL is told to leave these signals alone.
    static void CatchStopSignals();
    // The number of the first stop signal received, 0 while none was.
    static int stopSignal();

    // Opens an http or https address in the system browser. Any other scheme (file:, javascript:,
    // custom handlers) is refused and logged; the address is never handed to a shell.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableURL(const std::string& url);

    // Frames per second the runner paces to (30 or 60); -1 means vsync only.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    static bool isFocused();
    // True while the app is in the background (minimised, or sent away by the system).
    static bool isPaused();
    // Called with false when the window loses focus and true when it gets it back.
    static int OnFocusChanged(std::function<void(bool hasFocus)> fn);
    // Called with true on going to the background and false on coming back.
    static int OnPause(std::function<void(bool paused)> fn);
    static void Unsubscribe(int id);

    // Raised by the platform layer (and tests); repeated values are not sent twice.
    static void NotifyFocus(bool hasFocus);
    static void NotifyPause(bool paused);
    static void ResetForTests();
};

}  // namespace kv
