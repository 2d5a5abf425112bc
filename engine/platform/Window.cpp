/*
 * Creates an SDL window with a GL context, measures it, paces frames and shows what was drawn.
 * Open builds in order: video subsystem, window and context, GL entry points, sizes, then possibly
 * a PresentThread; Close takes these down in reverse. While presenter_ exists, MakeCurrent,
 * Present, framebuffer and GetProcAddress go to it instead of the window's own context. Sizes flow
 * from SDL through RefreshSize into Screen and the presenter.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PresentThread.h"
#include "engine/platform/Screen.h"
#include "engine/render/GL.h"

namespace kv {
namespace {
// Not owned. Set once Open has loaded GL, and cleared by Close only if it still points to the
// window being closed.
Window* gCurrent = nullptr;
void* LoadProc(const char* name, void*) {
    return SDL_GL_GetProcAddress(name);
}
// Its one call is compiled out under Emscripten, hence maybe_unused.
[[maybe_unused]] bool IsSoftwareRenderer(const char* renderer) {
    if (!renderer) return false;
    const std::string r(renderer);
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos;
}
}  // namespace

Window::Window() = default;
Window::~Window() {
    Close();
}

Window* Window::Current() {
    return gCurrent;
}

bool Window::Open(const WindowSettings& s) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning("Window::Open", std::string("no video: ") + SDL_GetError());
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // The phone API first; a desktop core profile when the driver has no ES.
    struct Attempt {
        int profile, major, minor;
        bool gles;
    } attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}, {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}};
    for (const Attempt& a : attempts) {
        // Auto matches neither test, so both attempts stay in play; a specific api skips the other
        // one.
        if ((s.api == GraphicsApi::GLES3 && !a.gles) || (s.api == GraphicsApi::DesktopCore && a.gles))
            continue;
        // SDL's GL attributes are global and are read when a window is created, so each attempt
        // clears the last one's values and makes a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_Window* w = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         s.width, s.height, flags);
        if (!w) {
            Log::Warning("Window::Open", std::string("SDL_CreateWindow: ") + SDL_GetError());
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(w);
        if (!ctx) {
            Log::Info("Window::Open", std::string(a.gles ? "no GL ES 3.0 context: " : "no GL 3.3 context: ") +
                                          SDL_GetError());
            SDL_DestroyWindow(w);
            continue;
        }
        window_ = w;
        context_ = ctx;
        gles_ = a.gles;
        break;
    }
    if (!window_) {
        // Balances the SDL_InitSubSystem above, since Close quits the subsystem only when there is
        // a window.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // GL functions are looked up for the current context, so this comes before gl::Load. Close has
    // reset presenter_, so the window's own context is bound.
    MakeCurrent();
    if (!gl::Load(LoadProc, nullptr)) {
        Close();
        return false;
    }
    fullscreen_ = s.fullscreen;
    frameCap_ = s.frameCap;
    // PaceFrame asks Application first, so a positive cap is passed on; 0 leaves a target set
    // earlier in force.
    if (s.frameCap > 0) Application::setTargetFrameRate(s.frameCap);
    SetVSync(s.vsync);
    gCurrent = this;
    // Fills drawW_ and drawH_, which the presenter needs at its start below.
    RefreshSize();
    const char* ver = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    Log::Info("Window::Open", std::string("drawing with ") + (ver ? ver : "an unknown GL"));
#ifndef __EMSCRIPTEN__
    const char* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    if (s.presentThread && gles_ && IsSoftwareRenderer(renderer)) {
        // A GL context can be current on only one thread at a time, so this thread lets go of it
        // before the presenter starts.
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
        presenter_ = std::make_unique<PresentThread>();
        if (presenter_->Start(static_cast<SDL_Window*>(window_), drawW_, drawH_)) {
            Log::Info("Window::Open",
                      "software rasterizer: frames are drawn offscreen and shown from a thread");
        } else {
            // Reset first, or MakeCurrent would still go to the presenter. Then the window's
            // context is bound again and the entry points are loaded for it.
            presenter_.reset();
            MakeCurrent();
            gl::Load(LoadProc, nullptr);
        }
    }
#endif
    // Without this the first PaceFrame would measure from the counter's zero.
    lastFrame_ = SDL_GetPerformanceCounter();
    return true;
}

// The presenter works on this window, so it goes first, then the context, then the window. The
// pointers end up null, so a second call finds nothing to release.
void Window::Close() {
    if (gCurrent == this) gCurrent = nullptr;
    presenter_.reset();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    context_ = nullptr;
    window_ = nullptr;
}

void Window::SetFullscreen(bool on) {
    fullscreen_ = on;
    if (!window_) return;
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0)
        Log::Warning("Window::SetFullscreen", SDL_GetError());
    RefreshSize();
}

void Window::SetVSync(bool on) {
    if (!window_) return;
    // Adaptive vsync where offered, else plain; some drivers refuse both and run unpaced.
    if (on) {
        // -1 asks for adaptive vsync; a nonzero result means it was refused.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

void Window::RefreshSize() {
    if (!window_) return;
    SDL_Window* w = static_cast<SDL_Window*>(window_);
    SDL_GetWindowSize(w, &width_, &height_);
    SDL_GL_GetDrawableSize(w, &drawW_, &drawH_);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(w);
    if (display >= 0) SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr);
    // Scales the display's DPI to drawable pixels: 96 with a 1280 wide window and a 2560 wide
    // drawable becomes 192. With no display it stays 0, and Screen keeps its former value.
    if (width_ > 0 && drawW_ > 0) ddpi *= float(drawW_) / float(width_);
    Screen::SetSize(drawW_, drawH_, ddpi);
    if (presenter_) presenter_->Resize(drawW_, drawH_);
}

float Window::PaceFrame() {
    int fps = Application::targetFrameRate();
    // If this is 0 or less too, nothing waits here and only the time step is measured.
    if (fps <= 0) fps = frameCap_;
#ifdef __EMSCRIPTEN__
    fps = 0;  // a page must never wait: the page's timer paces the frames
#endif
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    if (fps > 0) {
        const double target = 1.0 / fps;
        // At 60 fps the target is 16.67 ms. With 5 ms elapsed, SDL_Delay gets 16.67 - 5 - 1, cut
        // to 10 ms, and the loop spins through the rest. With under 2 ms left it only spins.
        double elapsed = double(now - lastFrame_) / freq;
        // Sleep the bulk, then spin the last millisecond: SDL_Delay overshoots by up to a tick.
        if (elapsed + 0.002 < target) SDL_Delay(Uint32((target - elapsed - 0.001) * 1000));
        while (double(SDL_GetPerformanceCounter() - lastFrame_) / freq < target) {
        }
        now = SDL_GetPerformanceCounter();
    }
    float dt = float(double(now - lastFrame_) / freq);
    lastFrame_ = now;
    // After a 2 second stall the caller gets 0.25; lastFrame_ has already moved on, so the rest is
    // dropped, not made up later.
    return std::clamp(dt, 0.f, 0.25f);
}

void Window::HandleEvent(const SDL_Event& e) {
    if (!window_) return;
    // Other windows' size events are ignored by id.
    if (e.type == SDL_WINDOWEVENT &&
        e.window.windowID == SDL_GetWindowID(static_cast<SDL_Window*>(window_))) {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            RefreshSize();
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
        if (e.key.keysym.sym == SDLK_F11 || altEnter) ToggleFullscreen();
    }
}

bool Window::MakeCurrent() {
    if (!window_) return false;
    if (presenter_) return presenter_->MakeCurrent();
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) == 0;
}

void Window::Present() {
    if (presenter_)
        presenter_->Present();
    else if (window_)
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void Window::FinishPresenting() {
    if (presenter_) presenter_->WaitShown();
}

unsigned Window::framebuffer() const {
    // 0 is GL's default framebuffer, the window itself; callers must bind this value rather than
    // assume 0.
    return presenter_ ? presenter_->framebuffer() : 0;
}

void* Window::GetProcAddress(const char* name) const {
    if (presenter_) return presenter_->GetProcAddress(name);
    return SDL_GL_GetProcAddress(name);
}

}  // namespace kv
