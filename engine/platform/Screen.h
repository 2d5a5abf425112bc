// The size of what the game is drawn into, in pixels, and screen settings.
//
// Set by the window (its drawable size), by the headless context or by the app for null runs;
// cameras and touch positions are measured against it.
#pragma once

namespace kv {

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();  // 0 when unknown
    static bool fullScreen();
    static void setFullScreen(bool on);  // toggles the window's fullscreen mode when there is one
    // SleepTimeout::NeverSleep keeps the display awake; SystemSetting lets it sleep again.
    static int sleepTimeout();
    static void setSleepTimeout(int timeout);

    // For the platform layer and tests.
    static void SetSize(int width, int height, float dpi = 0);
};

}  // namespace kv
