/*
 * Builds an OpenGL ES 3 context without a window and a framebuffer object for it to draw into.
 * Create takes the process-wide EGL display, makes a context (plus a tiny pbuffer if the display
 * is not surfaceless), makes it current, loads the GL functions and only then creates the target.
 * Teardown runs the other way, with the context current until its GL objects are gone. Present
 * keeps one fence between calls to limit how far the GPU work can fall behind.
 */
#include "engine/platform/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace kv {
namespace {

// The display stays initialised for the life of the process: Mesa keeps one per platform, and
// tearing it down between contexts only costs time.
struct EglDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    bool surfaceless = false;
    bool tried = false;
};

// Tries once per process and remembers the outcome, failure included: a later call then returns
// EGL_NO_DISPLAY without asking EGL again.
EglDisplay& SharedDisplay() {
    static EglDisplay d;
    if (d.tried) return d;
    d.tried = true;
    // Asking without a display lists the client extensions. An EGL that has none returns null,
    // hence the null test before strstr.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    bool hasPlatform = clientExts && std::strstr(clientExts, "EGL_EXT_platform_base") &&
                       std::strstr(clientExts, "EGL_MESA_platform_surfaceless");
    if (hasPlatform) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr)) {
                d.display = dpy;
                d.surfaceless = true;
                return d;
            }
        }
    }
    // No surfaceless platform: the default display with a small pbuffer.
    EGLDisplay dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr)) d.display = dpy;
    return d;
}

void* LoadProc(const char* name, void*) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace

HeadlessContext::HeadlessContext() = default;
HeadlessContext::~HeadlessContext() {
    Destroy();
}

// Starts from nothing, so calling it again replaces the earlier context. Each failure path
// releases what was made up to that point, leaving isCreated() false.
bool HeadlessContext::Create(int width, int height) {
    Destroy();
    EglDisplay& d = SharedDisplay();
    if (d.display == EGL_NO_DISPLAY) {
        Log::Warning("HeadlessContext", "no EGL display (surfaceless or default) could be initialised");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        Log::Warning("HeadlessContext", "EGL cannot bind the OpenGL ES API");
        return false;
    }
    // EGL_SURFACE_TYPE defaults to requiring window support when left out, so the surfaceless case
    // passes an explicit 0 to ask for no surface kind at all.
    const EGLint cfgAttrs[] = {EGL_RENDERABLE_TYPE,
                               EGL_OPENGL_ES3_BIT,
                               EGL_SURFACE_TYPE,
                               d.surfaceless ? 0 : EGL_PBUFFER_BIT,
                               EGL_RED_SIZE,
                               8,
                               EGL_GREEN_SIZE,
                               8,
                               EGL_BLUE_SIZE,
                               8,
                               EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count has to be tested as well.
    if (!eglChooseConfig(d.display, cfgAttrs, &config, 1, &count) || count == 0) {
        Log::Warning("HeadlessContext", "no EGL config offers OpenGL ES 3");
        return false;
    }
    const EGLint ctxAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(d.display, config, EGL_NO_CONTEXT, ctxAttrs);
    if (ctx == EGL_NO_CONTEXT) {
        Log::Warning("HeadlessContext", "eglCreateContext failed for OpenGL ES 3.0");
        return false;
    }
    EGLSurface surf = EGL_NO_SURFACE;
    if (!d.surfaceless) {
        // The size does not matter: the pbuffer only gives the context something to be current on,
        // while frames go into fbo_.
        const EGLint pbAttrs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surf = eglCreatePbufferSurface(d.display, config, pbAttrs);
        if (surf == EGL_NO_SURFACE) {
            // The context is not in context_ yet, so Destroy() would not find it and it must be
            // released here.
            eglDestroyContext(d.display, ctx);
            Log::Warning("HeadlessContext", "no pbuffer surface on the default EGL display");
            return false;
        }
    }
    // From here on the members own the handles, and a failure can go through Destroy().
    display_ = d.display;
    context_ = ctx;
    surface_ = surf;
    // The order matters: GL functions are loaded, and the target made, with the context current.
    if (!MakeCurrent() || !gl::Load(LoadProc, nullptr)) {
        Log::Warning("HeadlessContext", "the EGL context could not be made current or lacks GL ES 3.0");
        Destroy();
        return false;
    }
    width_ = width;
    height_ = height;
    if (!CreateTarget()) {
        Destroy();
        return false;
    }
    return true;
}

// Releases nothing on failure. Create answers with a full Destroy, while Resize keeps the context
// and returns false.
bool HeadlessContext::CreateTarget() {
    GLenum status = gl::MakeColorDepthTarget(width_, height_, fbo_, color_, depth_);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("HeadlessContext", "offscreen framebuffer incomplete: status " + std::to_string(status));
        return false;
    }
    return true;
}

void HeadlessContext::DestroyTarget() {
    // Create also gets here through Destroy when loading GL failed; the delete functions cannot be
    // called then.
    if (!context_ || !gl::Loaded()) return;
    if (frameFence_) gl::DeleteSync(static_cast<GLsync>(frameFence_));
    frameFence_ = nullptr;
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
    if (color_) gl::DeleteRenderbuffers(1, &color_);
    if (depth_) gl::DeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
}

bool HeadlessContext::Resize(int width, int height) {
    if (!context_) return false;
    if (width == width_ && height == height_) return true;
    // GL names belong to a context, so deleting them with another one current would hit that
    // context's objects instead.
    MakeCurrent();
    DestroyTarget();
    width_ = width;
    height_ = height;
    return CreateTarget();
}

void HeadlessContext::Destroy() {
    if (!context_) return;
    MakeCurrent();
    DestroyTarget();
    // EGL puts off destroying a context that is still current, so it is released from the thread
    // first. This leaves the thread with no current context.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    eglDestroyContext(display_, context_);
    // A null context_ marks the object as empty and makes a second Destroy a no-op. The display is
    // not terminated, since other contexts share it.
    context_ = nullptr;
    surface_ = nullptr;
    width_ = height_ = 0;
}

bool HeadlessContext::Available() {
    static int state = -1;
    if (state < 0) {
        // The probe is a real 4x4 context, destroyed at the end of this block. A successful first
        // call thus leaves no context current, and a caller that had one must make it current
        // again.
        HeadlessContext probe;
        state = probe.Create(4, 4) ? 1 : 0;
    }
    return state == 1;
}

bool HeadlessContext::MakeCurrent() {
    if (!context_) return false;
    EGLSurface s = surface_ ? surface_ : EGL_NO_SURFACE;
    return eglMakeCurrent(display_, s, s, context_) == EGL_TRUE;
}

void HeadlessContext::Present() {
    // Nothing swaps an offscreen target, so without this the driver queues frame after frame
    // (and the memory each holds) until something reads the pixels back. As a double-buffered
    // window does, one frame may be in flight: wait for the one before, then flush this one.
    if (!context_ || !gl::Loaded()) return;
    if (frameFence_) {
        // Waits at most one second (the timeout is in nanoseconds), so a stalled driver cannot
        // block forever. The first Present has no fence and skips this; the second waits for the
        // first frame.
        gl::ClientWaitSync(static_cast<GLsync>(frameFence_), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        gl::DeleteSync(static_cast<GLsync>(frameFence_));
    }
    // The fence follows this frame's commands, and the flush sends both off so the next call has
    // something that will complete.
    frameFence_ = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl::Flush();
}

void* HeadlessContext::GetProcAddress(const char* name) const {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace kv
