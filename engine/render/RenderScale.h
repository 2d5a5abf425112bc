// The render scale: the share of the window's width and height the 3D scene is drawn at before
// it is stretched to the window (the interface is drawn at full size over it).
//
// RenderScaleController is the automatic mode: fed the measured time of each frame, it lowers
// the scale when frames run over the budget and raises it again when the next step up is
// expected to fit, with a gap between the two so that it does not swing. Drawing cost is taken to
// go with the pixel count, the square of the scale. Under a paced window, where frames never come
// faster than the pace, it tries a step up now and then, less often each time a try fails. It
// only ever changes how the scene is drawn, never what the game does.
#pragma once

#include <array>

namespace kv {

// The scales the scene may be drawn at. The floor is low because on a software rasterizer with
// two cores the stretch and the full-size interface alone take a third of the frame budget; it
// is only reached where nothing else keeps 60 frames a second.
constexpr float kMinRenderScale = 0.35f, kMaxRenderScale = 1.0f;

class RenderScaleController {
  public:
    struct Config {
        float minScale = kMinRenderScale, maxScale = kMaxRenderScale;
        float step = 0.05f;  // scales are whole steps
        double budgetMs = 1000.0 / 60.0;
        double lowerAbove = 1.03;  // lower when the typical frame is over budget by this much (58 fps)
        double raiseBelow = 0.9;   // raise when the next step up is expected under this share
        double aimAt = 0.95;       // going down, the share of the budget aimed at
        int window = 24;           // frames judged together (their median)
        // A window that paces frames (vsync, a frame cap) hides the time to spare, so after this
        // many windows within the budget below full size it tries a step up anyway; each try that
        // has to come back down doubles the wait, up to `maxProbeWindows`. 0 never tries.
        int probeWindows = 8;
        int maxProbeWindows = 64;
    };
    RenderScaleController() : RenderScaleController(Config{}) {}
    explicit RenderScaleController(const Config& c);

    // Adds one frame's time in milliseconds (others, such as a negative or NaN, are ignored);
    // returns true when the scale changed.
    bool AddFrame(double ms);
    float scale() const { return scale_; }
    // Starts over at `s` (clamped and rounded to a step), forgetting the frames so far.
    void Reset(float s);
    const Config& config() const { return config_; }

  private:
    static constexpr int kMaxWindow = 120;
    float Snap(float s) const;
    Config config_;
    float scale_ = 1;
    std::array<double, kMaxWindow> frames_{};
    int count_ = 0;
    int calmWindows_ = 0, probeAfter_ = 0;
    bool probing_ = false;  // the last change was a try upward
};

// A render scale asked for by a setting or a flag: 0 is the automatic mode, else a fixed scale.
// Parses "auto" or a number in [kMinRenderScale, 1]; anything else is refused.
bool ParseRenderScale(const char* text, float& out);

}  // namespace kv
