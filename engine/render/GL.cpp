/*
 * Holds the GL function pointers, null until Load fills them by name, and the flag that Loaded
 * reports. MakeColorDepthTarget calls straight through those pointers, so it needs a successful
 * Load and a current context first.
 */
#include "engine/render/GL.h"

#include <string>

#include "engine/core/Log.h"

namespace kv::gl {

#define KV_GL_DEFINE(type, name) type name = nullptr;
KV_GL_FUNCTIONS(KV_GL_DEFINE)
#undef KV_GL_DEFINE

namespace {
bool loaded = false;
}

bool Load(ProcLoader loader, void* user) {
    bool ok = true;
// Expands once per listed function, joining "gl" and the name, so Viewport looks up glViewport. A
// missing one does not stop the loop: the rest are still filled, and ok keeps later misses out of
// the log.
#define KV_GL_LOAD(type, name)                                                    \
    name = reinterpret_cast<type>(loader("gl" #name, user));                      \
    if (!name && ok) {                                                            \
        Log::Error("gl::Load", std::string("missing GL entry point gl") + #name); \
        ok = false;                                                               \
    }
    KV_GL_FUNCTIONS(KV_GL_LOAD)
#undef KV_GL_LOAD
    loaded = ok;
    return ok;
}

bool Loaded() {
    return loaded;
}

GLenum MakeColorDepthTarget(int width, int height, GLuint& fbo, GLuint& color, GLuint& depth) {
    GenFramebuffers(1, &fbo);
    GenRenderbuffers(1, &color);
    GenRenderbuffers(1, &depth);
    BindRenderbuffer(GL_RENDERBUFFER, color);
    RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    BindRenderbuffer(GL_RENDERBUFFER, depth);
    RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    BindFramebuffer(GL_FRAMEBUFFER, fbo);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    return CheckFramebufferStatus(GL_FRAMEBUFFER);
}

}  // namespace kv::gl
