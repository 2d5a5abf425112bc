/*
 * Keeps a material's values in three maps (vectors, floats, texture slots) and resolves reads
 * through them, then the shader globals, then built-in defaults. Setters write only the material's
 * own maps, while the colour, vector and float getters look everything up on each call, so a
 * changed global reaches materials that hold no value of their own. Constructors and the
 * destructor maintain a list of live materials that owns nothing; the separate name table does
 * share ownership.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace kv {
namespace {
std::vector<Material*>& Live() {
    // Never destroyed: materials held by other statics (the named ones) outlive exit handlers.
    static auto* live = new std::vector<Material*>;
    std::vector<Material*>& v = *live;
    return v;
}
const Vec4 kWhite(1, 1, 1, 1);
// Values a material reads when neither it nor the globals set them.
bool DefaultVector(std::string_view prop, Vec4& out) {
    if (prop == "_Color" || prop == "_TintColor") {
        out = kWhite;
        return true;
    }
    if (prop == "_QOffset") {
        out = Vec4(0);
        return true;
    }
    if (prop == "_Dist") {
        // The number sits in x because ResolveFloat reads x: with no own value or global,
        // GetFloat("_Dist") gives 30 and GetVector gives (30, 0, 0, 0).
        out = Vec4(30, 0, 0, 0);
        return true;
    }
    return false;
}
}  // namespace

Material::Material(std::string_view shaderName) : shader_(Shader::FindOrDefault(shaderName)) {
    Live().push_back(this);
}
Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Find("Diffuse")) {
    Live().push_back(this);
}
// Written out so that the copy also enters the live list, which a defaulted copy constructor would
// skip. Values are copied, but both materials point at the same textures.
Material::Material(const Material& o)
    : name(o.name),
      doubleSided(o.doubleSided),
      shader_(o.shader_),
      queue_(o.queue_),
      blend_(o.blend_),
      blendSet_(o.blendSet_),
      vectors_(o.vectors_),
      floats_(o.floats_),
      textures_(o.textures_) {
    Live().push_back(this);
}
Material::~Material() {
    auto& v = Live();
    auto it = std::find(v.begin(), v.end(), this);
    if (it != v.end()) v.erase(it);
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    return std::make_shared<Material>(shaderName);
}
std::shared_ptr<Material> Material::Create(std::string_view shaderName, const Color& color) {
    auto m = std::make_shared<Material>(shaderName);
    m->setColor(color);
    return m;
}
std::shared_ptr<Material> Material::CopyOf(const Material& m) {
    return std::make_shared<Material>(m);
}
// Returns a copy of the list, so creating or destroying materials while walking it leaves the walk
// intact. The pointers do not keep their materials alive.
std::vector<Material*> Material::AllLoaded() {
    return Live();
}

namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Named() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> m;
    return m;
}
}  // namespace

void Material::RegisterNamed(const std::string& n, std::shared_ptr<Material> m) {
    // A repeated name replaces the earlier material; a null one is ignored and leaves the existing
    // entry in place. The table keeps what it holds alive.
    if (m) Named()[n] = std::move(m);
}

std::shared_ptr<Material> Material::FindNamed(std::string_view n) {
    auto it = Named().find(n);
    return it == Named().end() ? nullptr : it->second;
}

void Material::setShader(const Shader* s) {
    // Null keeps the current shader, since renderQueue() and blendMode() dereference shader_.
    if (s) shader_ = s;
}
void Material::setShader(std::string_view n) {
    shader_ = Shader::FindOrDefault(n);
}

void Material::SetColor(std::string_view prop, const Color& c) {
    SetVector(prop, c.vec());
}
Color Material::GetColor(std::string_view prop) const {
    Vec4 v = ResolveVector(prop, Vec4(0));
    return {v.x, v.y, v.z, v.w};
}

void Material::SetVector(std::string_view prop, const Vec4& v) {
    auto it = vectors_.find(prop);
    if (it != vectors_.end())
        it->second = v;
    else
        vectors_.emplace(std::string(prop), v);
}
Vec4 Material::GetVector(std::string_view prop) const {
    return ResolveVector(prop, Vec4(0));
}

void Material::SetFloat(std::string_view prop, float f) {
    auto it = floats_.find(prop);
    if (it != floats_.end())
        it->second = f;
    else
        floats_.emplace(std::string(prop), f);
}
float Material::GetFloat(std::string_view prop) const {
    return ResolveFloat(prop, 0);
}

void Material::SetTexture(std::string_view prop, std::shared_ptr<Texture> t) {
    auto it = textures_.find(prop);
    // Texture, offset and scale share one slot, so they can be set in any order and swapping the
    // texture keeps the other two. Setting just an offset creates a slot with a null texture, and
    // HasOwnValue then reports true.
    if (it == textures_.end()) it = textures_.emplace(std::string(prop), TexSlot{}).first;
    it->second.tex = std::move(t);
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? nullptr : it->second.tex;
}
void Material::SetTextureOffset(std::string_view prop, const Vec2& o) {
    auto it = textures_.find(prop);
    if (it == textures_.end()) it = textures_.emplace(std::string(prop), TexSlot{}).first;
    it->second.offset = o;
}
Vec2 Material::GetTextureOffset(std::string_view prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? Vec2(0) : it->second.offset;
}
void Material::SetTextureScale(std::string_view prop, const Vec2& s) {
    auto it = textures_.find(prop);
    if (it == textures_.end()) it = textures_.emplace(std::string(prop), TexSlot{}).first;
    it->second.scale = s;
}
Vec2 Material::GetTextureScale(std::string_view prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? Vec2(1) : it->second.scale;
}

bool Material::HasOwnValue(std::string_view prop) const {
    return vectors_.count(prop) || floats_.count(prop) || textures_.count(prop);
}
bool Material::HasProperty(std::string_view prop) const {
    Vec4 v;
    return HasOwnValue(prop) || Shader::GetGlobalVector(prop, v) || DefaultVector(prop, v);
}

// An own vector wins over an own float here, and ResolveFloat reverses that. After SetVector with
// x = 5 and SetFloat with 7 on one name, GetVector still returns x = 5 while GetFloat returns 7.
// With only the float set, GetVector returns (7, 0, 0, 0).
Vec4 Material::ResolveVector(std::string_view prop, const Vec4& fallback) const {
    if (auto it = vectors_.find(prop); it != vectors_.end()) return it->second;
    if (auto it = floats_.find(prop); it != floats_.end()) return Vec4(it->second, 0, 0, 0);
    Vec4 v;
    if (Shader::GetGlobalVector(prop, v)) return v;
    if (DefaultVector(prop, v)) return v;
    return fallback;
}

float Material::ResolveFloat(std::string_view prop, float fallback) const {
    if (auto it = floats_.find(prop); it != floats_.end()) return it->second;
    if (auto it = vectors_.find(prop); it != vectors_.end()) return it->second.x;
    Vec4 v;
    if (Shader::GetGlobalVector(prop, v)) return v.x;
    if (DefaultVector(prop, v)) return v.x;
    return fallback;
}

}  // namespace kv
