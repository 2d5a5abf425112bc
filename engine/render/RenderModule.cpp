/*
 * Draws a frame with a GlRenderer when the context gives a working one, and otherwise only works
 * out what each camera sees. DrawFrame clears the visible flag of the enabled renderers, lets the
 * backend run, then counts the flags set by then; Render adds presenting and, in automatic mode,
 * feeds frame times to the scale controller. Modules form a stack through gCurrent and previous_,
 * so Current stays right when they are destroyed in the reverse order of their creation.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/GpuContext.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"

namespace kv {
namespace {
RenderModule* gCurrent = nullptr;
}

RenderModule::RenderModule(GpuContext* context) : context_(context) {
    if (context_) {
        gl_ = std::make_unique<GlRenderer>(*context_);
        if (!gl_->ok()) {
            Log::Error("RenderModule", "the GL backend failed to start; drawing nothing");
            // Dropping the failed renderer leaves a null backend, since the drawing methods choose
            // by gl_ and not by context_.
            gl_.reset();
        } else {
            Screen::SetSize(context_->drawableWidth(), context_->drawableHeight());
        }
    }
    previous_ = gCurrent;
    gCurrent = this;
}

RenderModule::~RenderModule() {
    gl_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

RenderModule* RenderModule::Current() {
    return gCurrent;
}

const char* RenderModule::backendName() const {
    return gl_ ? context_->kind() : "null";
}

void RenderModule::UpdateVisibility() {
    for (Renderer* r : Renderer::allEnabled()) r->SetVisible(false);
}

void RenderModule::DrawFrame() {
    stats_ = {};
    UpdateVisibility();
    if (gl_) {
        Screen::SetSize(context_->drawableWidth(), context_->drawableHeight());
        gl_->DrawFrame(stats_);
    } else {
        // The null backend draws nothing but answers the same visibility questions.
        for (Camera* c : Camera::allCameras()) {
            ++stats_.cameras;
            seen_.clear();  // keeps its storage: a frame allocates nothing
            CollectVisible(*c, seen_);
        }
    }
    int visible = 0;
    for (Renderer* r : Renderer::allEnabled()) visible += r->isVisible();
    stats_.visibleRenderers = visible;
}

void RenderModule::Render() {
    DrawFrame();
    if (gl_ && presentEachFrame) context_->Present();
    if (!gl_ || !autoScale_) return;
    // The time from one presented frame to the next is what the player sees; it includes the
    // game's own work, which drawing smaller cannot shorten, and the controller allows for that
    // only by judging from the result.
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // A negative lastPresent_ means no earlier frame, so the first one only sets the start time;
    // frames at 2.000 and 2.016 s pass 16 ms.
    if (lastPresent_ >= 0 && scaleController_.AddFrame((now - lastPresent_) * 1000.0))
        gl_->SetRenderScale(scaleController_.scale());
    lastPresent_ = now;
}

void RenderModule::setRenderScaleMode(float s) {
    // Written as a negated test so that NaN, like 0 and below, selects automatic mode.
    autoScale_ = !(s > 0);
    fixedScale_ = autoScale_ ? 1.f : std::clamp(s, kMinRenderScale, kMaxRenderScale);
    scaleController_.Reset(fixedScale_);
    // The gap since the last frame belongs to the old setting, so timing starts afresh.
    lastPresent_ = -1;
    if (gl_) gl_->SetRenderScale(fixedScale_);
}

float RenderModule::renderScale() const {
    return gl_ ? gl_->renderScale() : 1.f;
}

void RenderModule::setDrawTiming(bool on) {
    if (gl_) gl_->SetDrawTiming(on);
}

std::vector<std::pair<std::string, double>> RenderModule::drawTimings() const {
    std::vector<std::pair<std::string, double>> out;
    if (gl_)
        for (const auto& t : gl_->drawTimings()) out.push_back({t.what, t.ms});
    return out;
}

void RenderModule::Finish() {
    if (gl_) gl_->Finish();
}

std::vector<uint8_t> RenderModule::ReadPixels(int& width, int& height) const {
    if (!gl_) {
        width = height = 0;
        return {};
    }
    return gl_->ReadPixels(width, height);
}

Color RenderModule::ReadPixel(int x, int y) const {
    int w = 0, h = 0;
    std::vector<uint8_t> px = ReadPixels(w, h);
    // The null backend leaves w and h at 0, so this also keeps the empty px from being indexed.
    if (x < 0 || y < 0 || x >= w || y >= h) return Color::clear();
    // Rows run from the top but y counts from the bottom: in a 4 by 3 image, (1, 0) is in row 2,
    // at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &px[(size_t(h - 1 - y) * w + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

}  // namespace kv
