// Offscreen drawing with no display: an OpenGL ES 3.0 context on EGL's surfaceless platform
// (a pbuffer on the default display when surfaceless is missing) drawing into a framebuffer
// object of a fixed size. Used by screenshots, tests and benchmarks.
#pragma once

#include "engine/platform/GpuContext.h"

namespace kv {

class HeadlessContext : public GpuContext {
  public:
    HeadlessContext();
    ~HeadlessContext() override;
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // Returns false (and logs why) when no EGL device can give an ES 3.0 context.
    bool Create(int width, int height);
    void Destroy();
    bool isCreated() const { return context_ != nullptr; }
    // Recreates the offscreen target at a new size.
    bool Resize(int width, int height);
    // Cached probe: can this machine create a headless context at all?
    static bool Available();

    bool MakeCurrent() override;
    void Present() override;
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    unsigned framebuffer() const override { return fbo_; }
    void* GetProcAddress(const char* name) const override;
    bool isGles() const override { return true; }
    const char* kind() const override { return "headless"; }

  private:
    bool CreateTarget();
    void DestroyTarget();
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;  // pbuffer fallback only
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    void* frameFence_ = nullptr;  // the last presented frame's GLsync
    int width_ = 0, height_ = 0;
};

}  // namespace kv
