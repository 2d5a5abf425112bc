// A shader chosen by name with named colour, vector, float and texture properties.
//
// Names in use: "_Color" (main colour, white by default), "_TintColor" (tint, white by
// default; any values, alpha outside [0, 1] is clamped when drawn), "_MainTex" and "_MainTex2"
// (textures, white when unset) each with an offset and a scale, "_QOffset" and "_Dist" (the
// bend), "_Glossiness", "_Emission" and any others game code sets and reads back.
//
// Materials are shared (std::shared_ptr). A renderer's sharedMaterial is the one many objects
// use; renderer.material() makes a private copy on first access. Every live material is listed
// in Material::AllLoaded(), which is how the game finds "every loaded material with a curved
// shader".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace kv {

class Material {
  public:
    explicit Material(std::string_view shaderName = "Diffuse");
    explicit Material(const Shader* shader);
    Material(const Material& o);  // same shader and values, a separate material
    Material& operator=(const Material&) = delete;
    ~Material();

    static std::shared_ptr<Material> Create(std::string_view shaderName = "Diffuse");
    static std::shared_ptr<Material> Create(std::string_view shaderName, const Color& color);
    static std::shared_ptr<Material> CopyOf(const Material& m);
    // Every live material, in creation order.
    static std::vector<Material*> AllLoaded();
    // Shared materials by name, for content files that refer to one material from many objects.
    static void RegisterNamed(const std::string& name, std::shared_ptr<Material> m);
    static std::shared_ptr<Material> FindNamed(std::string_view name);

    std::string name;

    const Shader* shader() const { return shader_; }
    void setShader(const Shader* s);
    void setShader(std::string_view name);

    // Render queue; -1 (the default) takes the shader's.
    int renderQueue() const { return queue_ >= 0 ? queue_ : shader_->renderQueue(); }
    void setRenderQueue(int q) { queue_ = q; }
    BlendMode blendMode() const { return blendSet_ ? blend_ : shader_->blend(); }
    void setBlendMode(BlendMode b) {
        blend_ = b;
        blendSet_ = true;
    }
    bool doubleSided = false;

    void SetColor(std::string_view prop, const Color& c);
    Color GetColor(std::string_view prop) const;
    void SetVector(std::string_view prop, const Vec4& v);
    Vec4 GetVector(std::string_view prop) const;
    void SetFloat(std::string_view prop, float f);
    float GetFloat(std::string_view prop) const;
    void SetInt(std::string_view prop, int i) { SetFloat(prop, float(i)); }
    int GetInt(std::string_view prop) const { return int(GetFloat(prop)); }
    void SetTexture(std::string_view prop, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(std::string_view prop) const;
    void SetTextureOffset(std::string_view prop, const Vec2& o);
    Vec2 GetTextureOffset(std::string_view prop) const;
    void SetTextureScale(std::string_view prop, const Vec2& s);
    Vec2 GetTextureScale(std::string_view prop) const;
    bool HasProperty(std::string_view prop) const;
    // True when this material set the value itself (not a shader default or a global).
    bool HasOwnValue(std::string_view prop) const;

    // The main colour and texture ("_Color", "_MainTex").
    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void setMainTextureOffset(const Vec2& o) { SetTextureOffset("_MainTex", o); }
    Vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void setMainTextureScale(const Vec2& s) { SetTextureScale("_MainTex", s); }

    // Values as the renderer reads them: own value, else global, else the default.
    Vec4 ResolveVector(std::string_view prop, const Vec4& fallback) const;
    float ResolveFloat(std::string_view prop, float fallback) const;

  private:
    struct TexSlot {
        std::shared_ptr<Texture> tex;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
    };
    const Shader* shader_;
    int queue_ = -1;
    BlendMode blend_ = BlendMode::Opaque;
    bool blendSet_ = false;
    std::map<std::string, Vec4, std::less<>> vectors_;  // colours and vectors
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TexSlot, std::less<>> textures_;
};

}  // namespace kv
