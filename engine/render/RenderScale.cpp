/*
 * Adjusts a render scale so that the typical frame time stays near a budget. AddFrame gathers a
 * window of times, takes the median and then lowers the scale, raises it or counts a calm window;
 * after enough calm windows it probes one step up, and a probe that fails makes the next wait
 * longer. The caller applies the new scale when AddFrame returns true.
 */
#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kv {

RenderScaleController::RenderScaleController(const Config& c) : config_(c) {
    // The order matters: maxScale is clamped against the corrected minScale, and the step must be
    // above 0 because Snap divides by it.
    config_.minScale = std::clamp(config_.minScale, 0.05f, 1.f);
    config_.maxScale = std::clamp(config_.maxScale, config_.minScale, 1.f);
    config_.step = std::max(config_.step, 0.01f);
    config_.window = std::clamp(config_.window, 1, kMaxWindow);
    config_.probeWindows = std::max(config_.probeWindows, 0);
    config_.maxProbeWindows = std::max(config_.maxProbeWindows, config_.probeWindows);
    Reset(config_.maxScale);
}

float RenderScaleController::Snap(float s) const {
    s = std::round(s / config_.step) * config_.step;
    // Clamped after rounding, since the limits need not be multiples of the step.
    return std::clamp(s, config_.minScale, config_.maxScale);
}

void RenderScaleController::Reset(float s) {
    scale_ = Snap(std::isfinite(s) ? s : config_.maxScale);
    count_ = 0;
    calmWindows_ = 0;
    probeAfter_ = config_.probeWindows;
    probing_ = false;
}

bool RenderScaleController::AddFrame(double ms) {
    if (!std::isfinite(ms) || ms <= 0) return false;
    frames_[size_t(count_++)] = ms;
    if (count_ < config_.window) return false;
    // The median: a loading hitch or one slow frame does not move the scale, a steady trend does.
    auto mid = frames_.begin() + count_ / 2;
    std::nth_element(frames_.begin(), mid, frames_.begin() + count_);
    const double typical = *mid;
    count_ = 0;  // the frames drawn at the old scale say nothing about the new one
    const double budget = config_.budgetMs;
    float next = scale_;
    const float up = scale_ + config_.step;
    const bool canRise = up <= config_.maxScale + 1e-4f;
    bool probe = false;
    if (typical > budget * config_.lowerAbove) {
        // Straight to the scale expected to fit, at least one step down.
        float fit = scale_ * float(std::sqrt(budget * config_.aimAt / typical));
        // Cost is taken to grow with the pixel count, the square of the scale, so a target of a
        // quarter of the time halves the scale. Rounding down keeps Snap from going back above the
        // fit.
        next = std::min(Snap(std::floor(fit / config_.step) * config_.step), scale_ - config_.step);
        // Waits of 4 windows become 8, then 16, up to the maximum.
        if (probing_) probeAfter_ = std::min(std::max(1, probeAfter_ * 2), config_.maxProbeWindows);
        calmWindows_ = 0;
    } else if (canRise && typical * double(up * up) / double(scale_ * scale_) < budget * config_.raiseBelow) {
        // The predicted cost still fits: going from 0.5 to 0.6 multiplies it by 0.36 / 0.25 =
        // 1.44.
        next = up;
        calmWindows_ = 0;
    } else {
        if (probing_) probeAfter_ = config_.probeWindows;  // the try held
        if (canRise && config_.probeWindows > 0 && ++calmWindows_ >= probeAfter_) {
            next = up;
            probe = true;
            calmWindows_ = 0;
        }
    }
    probing_ = probe;
    next = Snap(next);
    // At the lowest scale a slow window ends here, with nothing to apply.
    if (std::fabs(next - scale_) < 1e-4f) return false;
    scale_ = next;
    return true;
}

bool ParseRenderScale(const char* text, float& out) {
    if (!text) return false;
    if (std::strcmp(text, "auto") == 0) {
        // Zero is what setRenderScaleMode takes as automatic.
        out = 0;
        return true;
    }
    char* end = nullptr;
    float v = std::strtof(text, &end);
    // Rejects empty text and trailing characters, as in "0.5x".
    if (end == text || *end != '\0' || !std::isfinite(v)) return false;
    if (v < kMinRenderScale - 1e-6f || v > kMaxRenderScale + 1e-6f) return false;
    out = v;
    return true;
}

}  // namespace kv
