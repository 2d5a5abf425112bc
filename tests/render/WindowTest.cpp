// A real SDL window with a GL ES context draws the same scene (run under a virtual display:
// xvfb-run -a test_render). Skipped when there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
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
    Window window;
    WindowSettings ws;
    ws.width = 160;
    ws.height = 120;
    ws.title = "Korvane test";
    ws.vsync = false;
    if (!window.Open(ws)) GTEST_SKIP() << "the display offers no GL ES 3.0 or GL 3.3 context";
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
