// The renderer as an engine module: draws every enabled camera, in depth order, at the
// engine's Render step.
//
// Backends: give it a GpuContext (a Window, or a HeadlessContext for drawing with no display)
// and it draws with OpenGL ES 3.0 (or GL 3.3 core); give it none and it is the null backend,
// which draws nothing but still updates what game code can read (renderer visibility, Screen).
//
//   Window window;  window.Open(settings);
//   engine.AddModule(std::make_unique<RenderModule>(&window));
//   HeadlessContext ctx;  ctx.Create(1280, 720);
//   engine.AddModule(std::make_unique<RenderModule>(&ctx));
//   engine.AddModule(std::make_unique<RenderModule>());   // null
//
// The context must outlive the module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/render/RenderScale.h"

namespace kv {

class GpuContext;
class GlRenderer;
struct Seen;
class Camera;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    long long triangles = 0;
    int visibleRenderers = 0;
};

class RenderModule : public EngineModule {
  public:
    explicit RenderModule(GpuContext* context = nullptr);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    static RenderModule* Current();

    // True when a GL backend is drawing (false for the null backend or a context that failed).
    bool isDrawing() const { return gl_ != nullptr; }
    const char* backendName() const;
    GpuContext* context() const { return context_; }

    void Render() override;
    // Draws one frame of every camera into the context without presenting it.
    void DrawFrame();
    // Waits until the GPU has finished what was drawn (benchmarks time whole frames with it).
    void Finish();
    // Present the frame after drawing (swap a window's buffers). On by default.
    bool presentEachFrame = true;

    // The last drawn frame, RGBA, rows from the top. Empty for the null backend.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;
    // One pixel of the last frame, origin bottom-left (like screen points).
    Color ReadPixel(int x, int y) const;

    const RenderStats& stats() const { return stats_; }

    // The 3D scene's render scale (see RenderScale.h). A fixed scale in [0.35, 1], or the automatic
    // mode (0), which starts at full size and follows the time between presented frames.
    void setRenderScaleMode(float fixedOrZeroForAuto);
    bool renderScaleIsAuto() const { return autoScale_; }
    // The scale the scene is drawn at now (1 for the null backend's bookkeeping too).
    float renderScale() const;
    RenderScaleController& renderScaleController() { return scaleController_; }
    // Profiling aid for benches: time every draw on its own (see GlRenderer::SetDrawTiming).
    // The timings of the last drawn frame as "what: ms" pairs; empty for the null backend.
    void setDrawTiming(bool on);
    std::vector<std::pair<std::string, double>> drawTimings() const;

  private:
    void UpdateVisibility();
    GpuContext* context_;
    std::unique_ptr<GlRenderer> gl_;
    RenderStats stats_;
    std::vector<Seen> seen_;            // the null backend's visibility scratch
    RenderModule* previous_ = nullptr;  // restored as current when this one goes
    bool autoScale_ = false;
    float fixedScale_ = 1;
    RenderScaleController scaleController_;
    double lastPresent_ = -1;  // seconds on a steady clock
};

}  // namespace kv
