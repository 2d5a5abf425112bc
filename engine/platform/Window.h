// The desktop window: SDL2 with an OpenGL ES 3.0 context (a GL 3.3 core context when the driver
// offers no ES), resizable, high-DPI aware, with a fullscreen toggle, vsync and a frame cap.
//
// One window per process. Window events (resize, focus, background, quit) arrive through the
// InputModule's event pump, which hands them to Window::HandleEvent and to Application.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/GpuContext.h"

union SDL_Event;

namespace kv {

class PresentThread;

enum class GraphicsApi { Auto, GLES3, DesktopCore };

struct WindowSettings {
    std::string title = "Korvane";
    int width = 1280;  // in screen coordinates; the drawable may be larger on high-DPI screens
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool highDpi = true;
    bool vsync = true;
    int frameCap = 60;  // 30 or 60; 0 leaves pacing to vsync alone
    // Auto tries GL ES 3.0 first, then a GL 3.3 core profile.
    GraphicsApi api = GraphicsApi::Auto;
    // On a software rasterizer, draw offscreen and show frames from a thread (see PresentThread).
    bool presentThread = true;
};

class Window : public GpuContext {
  public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its context. Returns false (and logs why) when there is no display or
    // no GL driver; the caller may then fall back to the headless context.
    bool Open(const WindowSettings& settings = {});
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    static Window* Current();

    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }
    void SetVSync(bool on);
    void SetTitle(const std::string& title);
    // Size in screen coordinates (the drawable size is drawableWidth/Height).
    int width() const { return width_; }
    int height() const { return height_; }

    // Sleeps until the frame cap allows the next frame and returns the real seconds since the last
    // call (the step to give Engine::Tick). The cap is Application::targetFrameRate when set.
    float PaceFrame();

    // Keeps Screen's size in step with the window and answers the fullscreen key.
    void HandleEvent(const SDL_Event& e);

    bool MakeCurrent() override;
    void Present() override;
    int drawableWidth() const override { return drawW_; }
    int drawableHeight() const override { return drawH_; }
    unsigned framebuffer() const override;
    void* GetProcAddress(const char* name) const override;
    bool isGles() const override { return gles_; }  // the thread's offscreen context is GL ES too
    const char* kind() const override { return "window"; }

    void* sdlWindow() const { return window_; }
    // True while frames are drawn offscreen and shown from their own thread (a software
    // rasterizer with GL ES; off with WindowSettings::presentThread).
    bool presentsFromThread() const { return presenter_ != nullptr; }
    // Returns once every frame handed to Present() so far is on the screen. A frame is shown
    // one Present() late from the thread, so this is for tests and for leaving cleanly.
    void FinishPresenting();

  private:
    void RefreshSize();
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool gles_ = true;
    bool fullscreen_ = false;
    int width_ = 0, height_ = 0, drawW_ = 0, drawH_ = 0;
    int frameCap_ = 60;
    uint64_t lastFrame_ = 0;
    std::unique_ptr<PresentThread> presenter_;
};

}  // namespace kv
