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

}  // namespace kv::gl
