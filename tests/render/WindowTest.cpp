// A real SDL window with a GL ES context draws the same scene (run under a virtual display:
// xvfb-run -a test_render). Skipped when there is no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "DrawFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextMesh.h"

namespace kv::test {
namespace {

bool HaveDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

TEST(WindowTest, OpensDrawsAndPhotographsAScene) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; run under xvfb-run to open a real window";
    for (bool fromThread : {true, false}) {
        SCOPED_TRACE(fromThread ? "shown from a thread where it can be" : "swapped on this thread");
        Window window;
        WindowSettings ws;
        ws.width = 160;
        ws.height = 120;
        ws.title = "Korvane test";
        ws.vsync = false;
        ws.presentThread = fromThread;
        if (!window.Open(ws)) GTEST_SKIP() << "the display offers no GL ES 3.0 or GL 3.3 context";
        if (!fromThread) {
            EXPECT_FALSE(window.presentsFromThread());
        }
        EXPECT_EQ(Window::Current(), &window);
        EXPECT_EQ(Screen::width(), window.drawableWidth());
        {
            Stage stage(&window);
            ASSERT_TRUE(stage.render->isDrawing());
            stage.engine.AddModule(std::make_unique<InputModule>());  // pumps the window's events
            stage.Box({0, 0, 10}, {1, 0.5f, 0}, 2);
            stage.engine.Tick(0.02f);  // draws and presents
            stage.render->DrawFrame();
            Color c = stage.Pixel(window.drawableWidth() / 2, window.drawableHeight() / 2);
            EXPECT_TRUE(Near(c, {1, 0.5f, 0})) << Str(c);
            EXPECT_TRUE(Near(stage.Pixel(1, 1), Stage::kBackground));

            const std::string path = (std::filesystem::temp_directory_path() / "kv_window_shot.png").string();
            EXPECT_TRUE(Screenshot::Save(path));
            EXPECT_GT(std::filesystem::file_size(path), 0u);
            std::filesystem::remove(path);
        }
        window.SetFullscreen(true);
        EXPECT_TRUE(window.fullscreen());
        window.SetFullscreen(false);
        EXPECT_GT(window.PaceFrame(), 0.f);
        window.Close();
        EXPECT_EQ(Window::Current(), nullptr);
    }
}

// What the window itself shows, read from the surface the present thread fills.
Color Shown(Window& window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(static_cast<SDL_Window*>(window.sdlWindow()));
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return Color::clear();
    SDL_LockSurface(s);
    Uint32 px = 0;
    std::memcpy(&px, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    SDL_UnlockSurface(s);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(px, s->format, &r, &g, &b);
    return {r / 255.f, g / 255.f, b / 255.f, 1};
}

// On a software rasterizer the window draws offscreen and a thread shows each frame one
// present late; what reaches the window must be the frame, right way up, also after a resize.
TEST(WindowTest, ASoftwareRasterizerShowsItsFramesFromAThread) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; run under xvfb-run to open a real window";
    Window window;
    WindowSettings ws;
    ws.width = 160;
    ws.height = 120;
    ws.vsync = false;
    if (!window.Open(ws)) GTEST_SKIP() << "the display offers no GL ES 3.0 context";
    if (!window.presentsFromThread()) GTEST_SKIP() << "not a software rasterizer: the window swaps itself";
    Stage stage(&window);
    stage.engine.AddModule(std::make_unique<InputModule>());
    stage.Box({0, 0, 10}, {1, 0.5f, 0}, 2);
    // A green box above the middle tells up from down.
    stage.Box({0, 1.8f, 10}, {0, 1, 0}, 0.8f);
    stage.engine.Tick(0.02f);
    window.FinishPresenting();
    const int w = window.drawableWidth(), h = window.drawableHeight();
    EXPECT_TRUE(Near(Shown(window, w / 2, h / 2), {1, 0.5f, 0})) << Str(Shown(window, w / 2, h / 2));
    EXPECT_TRUE(Near(Shown(window, w / 2, h / 2 - 40), {0, 1, 0})) << Str(Shown(window, w / 2, h / 2 - 40));
    EXPECT_TRUE(Near(Shown(window, 1, 1), Stage::kBackground));

    SDL_SetWindowSize(static_cast<SDL_Window*>(window.sdlWindow()), 200, 100);
    for (int i = 0; i < 20 && window.drawableWidth() != 200; ++i) stage.engine.Tick(0.02f);
    ASSERT_EQ(window.drawableWidth(), 200);
    ASSERT_EQ(window.drawableHeight(), 100);
    stage.engine.Tick(0.02f);
    window.FinishPresenting();
    EXPECT_TRUE(Near(Shown(window, 100, 50), {1, 0.5f, 0})) << Str(Shown(window, 100, 50));
    EXPECT_TRUE(Near(stage.Pixel(100, 50), {1, 0.5f, 0}));
    window.Close();
}

// The same renderer on a desktop core profile: only the shaders' first lines differ.
TEST(WindowTest, DrawsTheSameOnADesktopCoreProfile) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; run under xvfb-run to open a real window";
    Window window;
    WindowSettings ws;
    ws.width = 96;
    ws.height = 64;
    ws.vsync = false;
    ws.api = GraphicsApi::DesktopCore;
    if (!window.Open(ws)) GTEST_SKIP() << "this driver offers no GL 3.3 core context";
    EXPECT_FALSE(window.isGles());
    Stage stage(&window);
    ASSERT_TRUE(stage.render->isDrawing());
    stage.Box({0, 0, 10}, {0, 0.5f, 1}, 2, "Custom/bend lm emiss");
    SceneObject* o = stage.engine.CreateObject("t");
    o->transform().setPosition({0, 1.2f, 10});
    o->AddComponent<TextMesh>()->setText("Km PH?");
    stage.render->DrawFrame();
    EXPECT_TRUE(Near(stage.Pixel(48, 32), {0, 0.5f, 1})) << Str(stage.Pixel(48, 32));
}

}  // namespace
}  // namespace kv::test
