// A small offscreen stage for drawing tests: an Engine with a RenderModule on one shared EGL
// context, a camera at the origin looking along +z, and helpers that place shapes and read
// pixels back. Tests that need pixels skip (with the reason) on machines with no EGL device.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace kv::test {

// Compares colours and reads back drawn pixels for tests that build their scene in code. DrawTest
// keeps one context for the whole process and wraps a new Stage around it for each test, so
// objects do not carry over. A test places shapes with Add or Box, calls render->DrawFrame(), and
// only then reads with Pixel, PixelAt or InkOf; later changes need another DrawFrame. Near and Str
// look at red, green and blue and ignore alpha.
inline bool Near(const Color& a, const Color& b, float tol = 0.04f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

inline std::string Str(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Pixels that differ from a background colour, as a box in screen pixels (y up).
struct Ink {
    // The box starts inside out, so the first pixel found sets all four sides. With no ink the
    // centre means nothing: check any() first.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    bool any() const { return count > 0; }
    float cx() const { return (minX + maxX) * 0.5f; }
    float cy() const { return (minY + maxY) * 0.5f; }
};

struct Stage {
    Engine engine;
    // render and camera are borrowed from engine, which owns them.
    RenderModule* render = nullptr;
    Camera* camera = nullptr;
    static constexpr Color kBackground{0, 0, 0, 1};

    explicit Stage(GpuContext* ctx) {
        render = engine.AddModule(std::make_unique<RenderModule>(ctx));
        SceneObject* cam = engine.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        // At a distance of 20 this shows about 5.4 units above and below the centre (20 * tan
        // 15°), and about 7.1 to each side at 320x240.
        camera->fieldOfView = 30;
        camera->farClipPlane = 500;
    }
    // Shader globals are static and outlive the engine; left set, one test's bend would move the
    // next test's shapes.
    ~Stage() { Shader::ClearGlobals(); }

    MeshRenderer* Add(std::shared_ptr<Mesh> mesh, const Vec3& pos, std::shared_ptr<Material> mat,
                      const std::string& name = "shape") {
        SceneObject* o = engine.CreateObject(name);
        o->transform().setPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->setSharedMaterial(std::move(mat));
        return r;
    }
    MeshRenderer* Box(const Vec3& pos, const Color& c, float size = 1, const char* shader = "Unlit/Color") {
        return Add(Mesh::Box(Vec3(size)), pos, Material::Create(shader, c));
    }
    Color Pixel(int x, int y) { return render->ReadPixel(x, y); }
    // Projects the point as given, without any shader bend, so for a bent shape pass the shifted
    // position. The point must be in view; its coordinates are cut down to whole pixels, 160.7 to
    // 160.
    Color PixelAt(const Vec3& world) {
        Vec3 s = camera->WorldToScreenPoint(world);
        return Pixel(int(s.x), int(s.y));
    }
    Ink InkOf(const Color& bg = kBackground, float tol = 0.1f) {
        int w = 0, h = 0;
        auto px = render->ReadPixels(w, h);
        Ink ink;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows come top first while y counts up from the bottom: with h = 240, y = 0 reads
                // row 239. Each pixel takes four bytes.
                const uint8_t* p = &px[(size_t(h - 1 - y) * w + x) * 4];
                Color c{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f};
                // At the default tolerance a pixel counts as ink only if some channel is more than
                // 0.1 off, about 25 steps of 255, so faint edges are left out.
                if (Near(c, bg, tol)) continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        return ink;
    }
};

class DrawTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    static HeadlessContext& Context() {
        static HeadlessContext ctx;
        // Created on first use; if that fails, the next call tries again.
        if (!ctx.isCreated()) ctx.Create(kWidth, kHeight);
        return ctx;
    }
    void SetUp() override {
        // Available() comes first so that no context is made without a device. Skipping returns
        // from SetUp with stage still null, and the test body does not run.
        if (!HeadlessContext::Available() || !Context().isCreated())
            GTEST_SKIP() << "no EGL device for offscreen drawing on this machine; pixel tests skipped";
        stage = std::make_unique<Stage>(&Context());
        ASSERT_TRUE(stage->render->isDrawing());
    }
    void TearDown() override { stage.reset(); }
    std::unique_ptr<Stage> stage;
};

}  // namespace kv::test
