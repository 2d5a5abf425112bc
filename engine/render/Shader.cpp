/*
 * Holds the fixed shader table and the process-wide vectors that serve as fallback material
 * values. Lib() fills the table once, on first use, and the lookups return pointers into it, so
 * callers never free a shader. Floats and colours go through SetGlobalVector into one map, so a
 * name holds a single value, whichever setter wrote it last.
 */
#include "engine/render/Shader.h"

#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace kv {
namespace {
using namespace ShaderFeature;

struct Library {
    std::vector<std::unique_ptr<Shader>> owned;
    std::vector<const Shader*> all;
    std::vector<std::string> curvedNames;
    Library() {
        // Each shader has its own heap allocation, so pointers in `all` stay valid as `owned`
        // grows. Curved names are gathered from the feature bit, so a new curved entry needs no
        // second list.
        auto add = [&](const char* n, unsigned f, BlendMode b, int q) {
            owned.push_back(std::make_unique<Shader>(n, f, b, q));
            all.push_back(owned.back().get());
            if (f & Curved) curvedNames.push_back(n);
        };
        const int geo = RenderQueue::Geometry, tr = RenderQueue::Transparent;
        add("Diffuse", Texture | Lit | VertexColor, BlendMode::Opaque, geo);
        add("Vertex Colored", Lit | VertexColor, BlendMode::Opaque, geo);
        add("Unlit/Color", VertexColor, BlendMode::Opaque, geo);
        add("Unlit/Texture", Texture | VertexColor, BlendMode::Opaque, geo);
        add("Unlit/Transparent", Texture | VertexColor, BlendMode::Transparent, tr);
        add("Unlit/Additive", Texture | VertexColor, BlendMode::Additive, tr);
        add("Particles/Additive", Texture | VertexColor | Billboard, BlendMode::Additive, tr);
        add("Particles/Alpha Blended", Texture | VertexColor | Billboard, BlendMode::Transparent, tr);
        add("Text", Texture | VertexColor | ShaderFeature::Text, BlendMode::Transparent, tr);
        add("Overlay", Texture | ScreenSpace, BlendMode::Transparent, RenderQueue::Overlay);
        // The world-bending family: all lit, differing in what the original art baked into them.
        add("Custom/Curved lightmapped", Texture | Lit | VertexColor | Curved, BlendMode::Opaque, geo);
        add("Custom/bend lm spec", Texture | Lit | VertexColor | Curved, BlendMode::Opaque, geo);
        add("Custom/bend lm spec map", Texture | Lit | VertexColor | Curved, BlendMode::Opaque, geo);
        add("Custom/bend ambient", Texture | Lit | VertexColor | Curved, BlendMode::Opaque, geo);
        add("Custom/bend lm emiss", Texture | VertexColor | Curved, BlendMode::Opaque, geo);
        add("Custom/bend no-lm", Texture | Lit | VertexColor | Curved, BlendMode::Opaque, geo);
        // Bent glows (lights, flames) and bent see-through decals (shadows) of the game's own.
        add("Custom/bend glow", Texture | VertexColor | Curved, BlendMode::Additive, tr);
        // Queue 2450 falls between Geometry (2000) and Transparent (3000), placing decals over the
        // opaque world and under the glows.
        add("Custom/bend decal", Texture | VertexColor | Curved, BlendMode::Transparent,
            RenderQueue::AlphaTest);
    }
};
Library& Lib() {
    static Library l;
    return l;
}

struct Globals {
    // std::less<> lets find() take a string_view without building a std::string.
    std::map<std::string, Vec4, std::less<>> vectors;
};
Globals& G() {
    static Globals g;
    return g;
}
}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const Shader* s : Lib().all)
        if (s->name() == name) return s;
    return nullptr;
}

const Shader* Shader::FindOrDefault(std::string_view name) {
    if (const Shader* s = Find(name)) return s;
    Log::Warning("Shader::Find", "no shader named \"" + std::string(name) + "\"; drawing with Diffuse");
    // Diffuse is in the table, so this fallback gives callers a non-null shader.
    return Find("Diffuse");
}

const std::vector<const Shader*>& Shader::All() {
    return Lib().all;
}
const std::vector<std::string>& Shader::CurvedShaderNames() {
    return Lib().curvedNames;
}

void Shader::SetGlobalVector(std::string_view name, const Vec4& v) {
    auto it = G().vectors.find(name);
    if (it != G().vectors.end())
        it->second = v;
    else
        G().vectors.emplace(std::string(name), v);
}
void Shader::SetGlobalFloat(std::string_view name, float f) {
    // A float lives in x, where GetGlobalFloat reads it: 0.5 is stored as (0.5, 0, 0, 0).
    SetGlobalVector(name, Vec4(f, 0, 0, 0));
}
void Shader::SetGlobalColor(std::string_view name, const Color& c) {
    SetGlobalVector(name, c.vec());
}

bool Shader::GetGlobalVector(std::string_view name, Vec4& out) {
    auto it = G().vectors.find(name);
    // `out` is left untouched for an unset name; the overload below relies on that to return
    // zeros, so only this form tells unset from zero.
    if (it == G().vectors.end()) return false;
    out = it->second;
    return true;
}
Vec4 Shader::GetGlobalVector(std::string_view name) {
    Vec4 v(0);
    GetGlobalVector(name, v);
    return v;
}
float Shader::GetGlobalFloat(std::string_view name) {
    return GetGlobalVector(name).x;
}
void Shader::ClearGlobals() {
    // After this every name counts as unset until it is written again.
    G().vectors.clear();
}

}  // namespace kv
