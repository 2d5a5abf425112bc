// A drawing context the renderer draws into: an SDL window's GL context or an offscreen EGL one.
//
// The renderer never asks which kind it has beyond `isGles()` (for the shader header) and
// `framebuffer()` (0 for a window, the offscreen target otherwise).
#pragma once

namespace kv {

class GpuContext {
  public:
    virtual ~GpuContext() = default;
    virtual bool MakeCurrent() = 0;
    // Shows the finished frame: swaps a window's buffers, flushes an offscreen context's commands.
    virtual void Present() = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // Framebuffer object the frame is drawn into; 0 is the window's own.
    virtual unsigned framebuffer() const = 0;
    virtual void* GetProcAddress(const char* name) const = 0;
    // True for OpenGL ES, false for a desktop core profile.
    virtual bool isGles() const = 0;
    virtual const char* kind() const = 0;
};

}  // namespace kv
