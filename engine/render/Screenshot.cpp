/*
 * Turns a drawn frame into a PNG file. Both entry points that draw choose a RenderModule and pass
 * it to SaveFrom, which redraws, reads the pixels back and hands them to WritePng.
 * RenderSceneToPng prefers the engine's drawing module, even at another size, and builds an
 * offscreen one only when there is none.
 */
#include "engine/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/GpuContext.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderModule.h"

namespace kv {

bool Screenshot::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    // Widening width first keeps the product in size_t; a 2 x 2 image needs exactly 16 bytes. stb
    // gets only a bare pointer, so a short buffer must be stopped here.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) {
        Log::Warning("Screenshot", "nothing to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Warning("Screenshot", "cannot write " + path);
        return false;
    }
    return true;
}

namespace {
bool SaveFrom(RenderModule& m, const std::string& path) {
    // Draw the frame again and read it before it is presented: after a swap the back buffer
    // holds nothing defined.
    m.DrawFrame();
    int w = 0, h = 0;
    std::vector<uint8_t> px = m.ReadPixels(w, h);
    return Screenshot::WritePng(path, px, w, h);
}
}  // namespace

bool Screenshot::Save(const std::string& path) {
    RenderModule* m = RenderModule::Current();
    if (!m || !m->isDrawing()) {
        Log::Warning("Screenshot", "no drawing backend; cannot save " + path);
        return false;
    }
    return SaveFrom(*m, path);
}

bool RenderSceneToPng(Engine& engine, const std::string& path, int width, int height) {
    RenderModule* m = engine.GetModule<RenderModule>();
    if (m && m->isDrawing() && m->context()->drawableWidth() == width &&
        m->context()->drawableHeight() == height)
        return SaveFrom(*m, path);
    if (m && m->isDrawing()) {
        Log::Info("Screenshot", "drawing at the window's own size instead of the size asked for");
        return SaveFrom(*m, path);
    }
    // No drawing backend: draw once through a temporary offscreen context.
    HeadlessContext ctx;
    if (!ctx.Create(width, height)) {
        Log::Error("Screenshot", "no offscreen drawing available; cannot write " + path);
        return false;
    }
    const int oldW = Screen::width(), oldH = Screen::height();
    bool ok;
    {
        // The inner block destroys temp while ctx still exists and before the old size is put
        // back, so the module's own effect on the Screen size does not last.
        RenderModule temp(&ctx);
        ok = temp.isDrawing() && SaveFrom(temp, path);
    }
    Screen::SetSize(oldW, oldH);
    return ok;
}

}  // namespace kv
