#include "engine/platform/Screen.h"

#include <SDL.h>

#include "engine/platform/Window.h"

namespace kv {
namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 0;
    int sleepTimeout = SleepTimeout::SystemSetting;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}

bool Screen::fullScreen() {
    Window* w = Window::Current();
    return w && w->fullscreen();
}

void Screen::setFullScreen(bool on) {
    if (Window* w = Window::Current()) w->SetFullscreen(on);
}

int Screen::sleepTimeout() {
    return S().sleepTimeout;
}

void Screen::setSleepTimeout(int timeout) {
    S().sleepTimeout = timeout;
    // Only meaningful with a video subsystem; headless runs just remember the setting.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (timeout == SleepTimeout::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void Screen::SetSize(int width, int height, float dpi) {
    // A zero-sized drawable (a minimised window) would give cameras a zero aspect.
    if (width > 0) S().width = width;
    if (height > 0) S().height = height;
    if (dpi > 0) S().dpi = dpi;
}

}  // namespace kv
