// Shaders chosen by name, and the global shader values every material falls back to.
//
// The set is fixed and built in (one program family, different features per name):
//   "Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "Unlit/Additive", "Diffuse",
//   "Vertex Colored", "Particles/Additive", "Particles/Alpha Blended", "Text", "Overlay",
//   and the world-bending family "Custom/Curved lightmapped", "Custom/bend lm spec",
//   "Custom/bend lm spec map", "Custom/bend ambient", "Custom/bend lm emiss", "Custom/bend no-lm",
//   and two of the game's own: "Custom/bend glow" (additive) and "Custom/bend decal" (alpha
//   blended, drawn just after the opaque world: shadows).
//
// Distance fog: global "_FogColor" and "_FogRange" (x start, y end) fog every material drawn in
// the world (additive ones fade out instead); a material with "_Fog" 0 is left clear.
//
// Bending: each vertex of a curved material is moved in world space by
//     _QOffset.xyz * a * a,   a = (vertex world z - camera world z) * 0.15 / _Dist
// so with the game's _Dist of 30 one unit of z gives a = 0.005, which is what the game's
// processor-side mirror of the bend uses for objects drawn without these shaders.
// A material's own value wins; without one the global value (Shader::SetGlobalVector) is used,
// so materials created after the global was set follow it too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace kv {

enum class BlendMode { Opaque, Transparent, Additive };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// Feature bits of the program family.
namespace ShaderFeature {
enum : unsigned {
    Texture = 1u << 0,
    Lit = 1u << 1,
    VertexColor = 1u << 2,
    Curved = 1u << 3,
    Text = 1u << 4,         // alpha from the atlas' red channel
    ScreenSpace = 1u << 5,  // positions are already in clip space (overlays)
    Billboard = 1u << 6,    // particles
};
}

class Shader {
  public:
    const std::string& name() const { return name_; }
    unsigned features() const { return features_; }
    BlendMode blend() const { return blend_; }
    int renderQueue() const { return queue_; }
    bool isCurved() const { return features_ & ShaderFeature::Curved; }
    bool isSupported() const { return true; }

    // The shader of that name, or null (logged) when there is none.
    static const Shader* Find(std::string_view name);
    // Find, falling back to "Diffuse" with a log line, for content that names a shader we lack.
    static const Shader* FindOrDefault(std::string_view name);
    static const std::vector<const Shader*>& All();
    static const std::vector<std::string>& CurvedShaderNames();

    static void SetGlobalVector(std::string_view name, const Vec4& v);
    static void SetGlobalFloat(std::string_view name, float f);
    static void SetGlobalColor(std::string_view name, const Color& c);
    static bool GetGlobalVector(std::string_view name, Vec4& out);
    static Vec4 GetGlobalVector(std::string_view name);
    static float GetGlobalFloat(std::string_view name);
    static void ClearGlobals();

    Shader(std::string name, unsigned features, BlendMode blend, int queue)
        : name_(std::move(name)), features_(features), blend_(blend), queue_(queue) {}

  private:
    std::string name_;
    unsigned features_;
    BlendMode blend_;
    int queue_;
};

}  // namespace kv
