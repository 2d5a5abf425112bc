/*
 * Tells the component registry how to fill cameras, lights, meshes, text, particles, overlays and
 * audio components from parsed content values. RegisterRenderComponents binds plain members
 * directly and gives the rest a small reader, which parses into a local or straight into the field
 * and returns false with a message in err on bad input. Meshes and materials are built by ReadMesh
 * and ReadMaterial, whose records are read member by member through Member and CountMember.
 * Materials with a name are shared through Material's own table, so the order in which records are
 * read decides which one defines a name.
 */
#include "engine/render/RenderRegistration.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace kv {
namespace {

// Upper bounds on what a file may ask of memory: a mesh's divisions along one side, the
// particles one system keeps alive and the particles it starts per second, a text's length.
constexpr int kMaxMeshDivisions = 256;
constexpr int kMaxParticles = 100000;
constexpr float kMaxEmissionRate = 100000;
constexpr size_t kMaxTextBytes = 4096;  // a text mesh's quads follow its length

// Stands in for a real load context when a member of a mesh or material record is read. Such
// members are plain values, so nothing in them should need a scene object or a template.
struct NullContext : LoadContext {
    // The deferred function is dropped without being run, so a type whose reading finishes later
    // can't be read through Member.
    void Defer(std::function<bool(std::string&)>) override {}
    SceneObject* FindObject(std::string_view) override { return nullptr; }
    SceneObject* FindTemplate(std::string_view, std::string& e) override {
        e = "no templates here";
        return nullptr;
    }
};

// Reads an optional member of a record. A missing key is a success that leaves `out` as the caller
// set it, which is how the defaults in ReadMesh and ReadMaterial work; a bad value returns false
// with the key put before the message, as in "radius: ...".
template <class T>
bool Member(const ContentValue& v, const char* key, T& out, std::string& err) {
    const ContentValue* m = v.get(key);
    if (!m) return true;
    NullContext ctx;
    if (!ReadValue(out, *m, ctx, err)) {
        err = std::string(key) + ": " + err;
        return false;
    }
    return true;
}

// A whole number member that memory follows (a mesh's divisions), kept within [lo, hi].
bool CountMember(const ContentValue& v, const char* key, int& out, int lo, int hi, std::string& err) {
    const ContentValue* m = v.get(key);
    if (!m) return true;
    NullContext ctx;
    // The limits are applied while reading, so a count outside them fails the load instead of
    // being clamped: 300 segments is an error, not 256.
    if (!ReadInRange(out, *m, lo, hi, ctx, err)) {
        err = std::string(key) + ": " + err;
        return false;
    }
    return true;
}

// A generated mesh: "Box", or {"shape": "Box", "size": [2, 1, 4]} and the like.
bool ReadMesh(std::shared_ptr<Mesh>& out, const ContentValue& v, std::string& err) {
    // Stays empty when a record has no "shape", which then ends in the unknown shape error below.
    std::string shape;
    if (v.isString()) {
        shape = v.string();
    } else if (v.isObject()) {
        if (!Member(v, "shape", shape, err)) return false;
    } else {
        // The comma operator sets err first and then yields false as the returned value; the
        // readers below use the same form.
        return err = std::string("expected a mesh name or record, found ") + v.typeName(), false;
    }
    // These are the dimensions a bare name gets, and what a record gets for the members it leaves
    // out. They are shared between shapes, so a plain "Quad" is 1 wide and 2 high, because height
    // is also the cylinder's.
    Vec3 size{1, 1, 1};
    float radius = 0.5f, height = 2, width = 1, length = 1, corner = 0.1f;
    int segments = 16, rows = 10, columns = 10;
    Color color = Color::white();
    if (v.isObject()) {
        // All members are checked whatever the shape, so a malformed "corner" fails even a box
        // that has no use for it. The chain stops at the first failure, which keeps that member's
        // message in err.
        if (!Member(v, "size", size, err) || !Member(v, "radius", radius, err) ||
            !Member(v, "height", height, err) || !Member(v, "width", width, err) ||
            !Member(v, "length", length, err) || !Member(v, "corner", corner, err) ||
            !CountMember(v, "segments", segments, 3, kMaxMeshDivisions, err) ||
            !CountMember(v, "rows", rows, 1, kMaxMeshDivisions, err) ||
            !CountMember(v, "columns", columns, 1, kMaxMeshDivisions, err) || !Member(v, "color", color, err))
            return false;
    }
    // Names are matched exactly, including case. A sphere derives its second division count from
    // segments: the default 16 gives 16 * 3 / 4 = 12, and the lowest allowed, 3, gives 9 / 4 = 2
    // in whole numbers.
    if (shape == "Box" || shape == "Cube")
        out = Mesh::Box(size);
    else if (shape == "Cylinder")
        out = Mesh::Cylinder(radius, height, segments);
    else if (shape == "Sphere")
        out = Mesh::Sphere(radius, segments, std::max(2, segments * 3 / 4));
    else if (shape == "Plane")
        out = Mesh::Plane(width, length, columns, rows);
    else if (shape == "Quad")
        out = Mesh::Quad(width, height);
    else if (shape == "RoundedPanel")
        out = Mesh::RoundedPanel(width, height, corner);
    else if (shape == "Car")
        out = VehicleShapes::Car(color);
    else if (shape == "SportsCar")
        out = VehicleShapes::SportsCar(color);
    else if (shape == "PoliceCar")
        out = VehicleShapes::PoliceCar();
    else if (shape == "Truck")
        out = VehicleShapes::Truck(color);
    else if (shape == "Trailer")
        out = VehicleShapes::Trailer(color);
    else if (shape == "Helicopter")
        out = VehicleShapes::Helicopter(color);
    else if (shape == "Airplane")
        out = VehicleShapes::Plane(color);
    else if (shape == "Wheel")
        out = VehicleShapes::Wheel(radius, width);
    else
        return err = "unknown mesh shape '" + shape + "'", false;
    return true;
}

// A material: the name of a shared one, or {"shader", "color", "tintColor", "texture",
// "texture2", "textureScale", "textureOffset", "renderQueue", "blend", "name"}; a record with a
// name becomes the shared material of that name.
bool ReadMaterial(std::shared_ptr<Material>& out, const ContentValue& v, std::string& err) {
    if (v.isString()) {
        // The lookup happens at once, with nothing deferred, so the material must have been
        // registered before this value is read.
        out = Material::FindNamed(v.string());
        if (!out) return err = "no material named '" + v.string() + "'", false;
        return true;
    }
    if (!v.isObject())
        return err = std::string("expected a material name or record, found ") + v.typeName(), false;
    std::string name, shader = "Diffuse", texture, texture2;
    Color color = Color::white(), tint = Color::white();
    Vec2 scale{1, 1}, offset{0, 0};
    int queue = -1;
    BlendMode blend = BlendMode::Opaque;
    // Remembers whether "blend" was written, because the Opaque default of the local can't be told
    // from an explicit "Opaque". Without it, a record that leaves blend out would overwrite the
    // mode Material::Create gave the material.
    bool hasBlend = v.get("blend") != nullptr, doubleSided = false;
    // The whole record is read before a material is looked up or made, so a malformed one fails
    // without registering anything.
    if (!Member(v, "name", name, err) || !Member(v, "shader", shader, err) ||
        !Member(v, "color", color, err) || !Member(v, "tintColor", tint, err) ||
        !Member(v, "texture", texture, err) || !Member(v, "texture2", texture2, err) ||
        !Member(v, "textureScale", scale, err) || !Member(v, "textureOffset", offset, err) ||
        !Member(v, "renderQueue", queue, err) || !Member(v, "blend", blend, err) ||
        !Member(v, "doubleSided", doubleSided, err))
        return false;
    if (!name.empty()) {
        // The first record to use a name defines it. A later record with that name gets the
        // existing material unchanged: its other members must still parse, but they have no
        // effect, and its shader name is not looked up.
        if (auto existing = Material::FindNamed(name)) {
            out = existing;
            return true;
        }
    }
    // Checked before Create so that a misspelt shader is reported as a load error.
    if (!Shader::Find(shader)) return err = "unknown shader '" + shader + "'", false;
    out = Material::Create(shader, color);
    out->name = name;
    // Set only when written, so a record without a tint leaves the property as Create set it up.
    if (v.get("tintColor")) out->SetColor("_TintColor", tint);
    if (!texture.empty()) out->setMainTexture(Texture::LoadContent(texture));
    if (!texture2.empty()) out->SetTexture("_MainTex2", Texture::LoadContent(texture2));
    out->setMainTextureScale(scale);
    out->setMainTextureOffset(offset);
    out->setRenderQueue(queue);
    if (hasBlend) out->setBlendMode(blend);
    out->doubleSided = doubleSided;
    // Done last, so the name leads to a material with its textures, scale and blend in place. A
    // record without a name makes a separate material each time it is read.
    if (!name.empty()) Material::RegisterNamed(name, out);
    return true;
}

// Reads a layer mask either as the number itself or as a list of layer names, each of which sets
// one bit. Layers 0 and 3 give 1 | 8 = 9, the same mask as the number 9; an empty list gives 0, a
// mask with no layers.
bool ReadMask(uint32_t& out, const ContentValue& v, std::string& err) {
    if (v.isNumber()) {
        double d = v.number();
        // Must come before the cast, since converting a double outside the target's range to an
        // unsigned integer is undefined in C++.
        if (!detail::FitsInteger<uint32_t>(d)) return err = "expected a layer mask", false;
        out = uint32_t(d);
        return true;
    }
    if (!v.isArray()) return err = "expected a layer mask or a list of layer names", false;
    // Cleared first because the names are OR-ed in, and the camera's existing mask would otherwise
    // show through.
    out = 0;
    for (const ContentValue& item : v.items()) {
        if (!item.isString()) return err = "expected a layer name", false;
        int l = Layers::NameToLayer(item.string());
        if (l < 0) return err = "unknown layer '" + item.string() + "'", false;
        // Naming a layer twice is harmless, as its bit is already set. The unsigned 1 lets the
        // shift reach bit 31.
        out |= 1u << l;
    }
    return true;
}

// Adds the fields that the drawable components have in common to the table of one of them. It is a
// template because a table and its readers are tied to the concrete type R, and it returns the
// table it was given so the caller can chain its own fields.
template <class R>
FieldTable<R>& RendererFields(FieldTable<R>& t) {
    t.Custom("sortingOrder", [](R& r, const ContentValue& v, LoadContext& ctx,
                                std::string& err) { return ReadValue(r.sortingOrder, v, ctx, err); })
        .Custom("material",
                [](R& r, const ContentValue& v, LoadContext&, std::string& err) {
                    // Read into a local first, so a bad material leaves the renderer with the one
                    // it had.
                    std::shared_ptr<Material> m;
                    if (!ReadMaterial(m, v, err)) return false;
                    r.setSharedMaterial(m);
                    return true;
                })
        .Custom("materials", [](R& r, const ContentValue& v, LoadContext&, std::string& err) {
            if (!v.isArray()) return err = "expected a list of materials", false;
            // The list is completed before it is handed over, so one bad entry fails the field and
            // leaves the renderer's materials alone. Entries keep their order, and each may be a
            // name or a record.
            std::vector<std::shared_ptr<Material>> ms;
            for (const ContentValue& item : v.items()) {
                std::shared_ptr<Material> m;
                if (!ReadMaterial(m, item, err)) return false;
                ms.push_back(m);
            }
            r.setSharedMaterials(std::move(ms));
            return true;
        });
    return t;
}

}  // namespace

void RegisterRenderComponents() {
    // Makes repeated calls harmless: the second and later ones return before touching the
    // registry.
    static bool done = false;
    if (done) return;
    done = true;

    // The string in each pair is the spelling content files use, so renaming one breaks files that
    // hold the old word, while the C++ enumerator can be renamed freely. A new enumerator needs a
    // pair here before files can name it.
    ComponentRegistry::RegisterEnum<CameraClearFlags>("CameraClearFlags",
                                                      {{"Skybox", CameraClearFlags::Skybox},
                                                       {"SolidColor", CameraClearFlags::SolidColor},
                                                       {"Depth", CameraClearFlags::Depth},
                                                       {"Nothing", CameraClearFlags::Nothing}});
    ComponentRegistry::RegisterEnum<LightType>(
        "LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    ComponentRegistry::RegisterEnum<BlendMode>("BlendMode", {{"Opaque", BlendMode::Opaque},
                                                             {"Transparent", BlendMode::Transparent},
                                                             {"Additive", BlendMode::Additive}});
    ComponentRegistry::RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                               {"UpperCenter", TextAnchor::UpperCenter},
                                                               {"UpperRight", TextAnchor::UpperRight},
                                                               {"MiddleLeft", TextAnchor::MiddleLeft},
                                                               {"MiddleCenter", TextAnchor::MiddleCenter},
                                                               {"MiddleRight", TextAnchor::MiddleRight},
                                                               {"LowerLeft", TextAnchor::LowerLeft},
                                                               {"LowerCenter", TextAnchor::LowerCenter},
                                                               {"LowerRight", TextAnchor::LowerRight}});
    ComponentRegistry::RegisterEnum<TextAlignment>(
        "TextAlignment",
        {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
    ComponentRegistry::RegisterEnum<ParticleSimulationSpace>(
        "ParticleSimulationSpace",
        {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
    ComponentRegistry::RegisterEnum<ParticleShape>(
        "ParticleShape",
        {{"Cone", ParticleShape::Cone}, {"Sphere", ParticleShape::Sphere}, {"Box", ParticleShape::Box}});

    // Members whose type can be read as it stands are bound by pointer. The rect and the culling
    // mask need a conversion or a second written form, so they have readers of their own.
    ComponentRegistry::Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Custom("rect",
                [](Camera& c, const ContentValue& v, LoadContext& ctx, std::string& err) {
                    // The rect is read as a four-component vector, whose x, y, z and w fill the
                    // rect's values in that order.
                    Vec4 r;
                    if (!ReadValue(r, v, ctx, err)) return false;
                    c.rect = {r.x, r.y, r.z, r.w};
                    return true;
                })
        .Custom("cullingMask", [](Camera& c, const ContentValue& v, LoadContext&, std::string& err) {
            return ReadMask(c.cullingMask, v, err);
        });
    ComponentRegistry::Register<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
    ComponentRegistry::Register<MeshFilter>("MeshFilter")
        .Custom("mesh", [](MeshFilter& f, const ContentValue& v, LoadContext&, std::string& err) {
            // Goes through setMesh, while the mesh renderer below has ReadMesh write straight into
            // its mesh member.
            std::shared_ptr<Mesh> m;
            if (!ReadMesh(m, v, err)) return false;
            f.setMesh(m);
            return true;
        });
    // RendererFields takes the table by non-const reference, so it needs a named variable here and
    // can't be given the temporary that Register returns.
    auto mr = ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    RendererFields(mr).Custom("mesh", [](MeshRenderer& r, const ContentValue& v, LoadContext&,
                                         std::string& err) { return ReadMesh(r.mesh, v, err); });
    // The text mesh's own fields are applied through its setters, each after a successful read, so
    // a bad value leaves the earlier setting in place.
    auto tm = ComponentRegistry::Register<TextMesh>("TextMesh");
    RendererFields(tm)
        .Custom("text",
                [](TextMesh& t, const ContentValue& v, LoadContext& ctx, std::string& err) {
                    std::string s;
                    if (!ReadValue(s, v, ctx, err)) return false;
                    // The limit counts bytes, not characters: 4096 ASCII letters pass, but only
                    // 2048 letters that take two bytes each in UTF-8. It is checked before
                    // setText, so no quads are asked for on behalf of a text that is too long.
                    if (s.size() > kMaxTextBytes)
                        return err = "a text of more than " + std::to_string(kMaxTextBytes) + " bytes", false;
                    t.setText(s);
                    return true;
                })
        .Custom("color",
                [](TextMesh& t, const ContentValue& v, LoadContext& ctx, std::string& err) {
                    Color c;
                    if (!ReadValue(c, v, ctx, err)) return false;
                    t.setColor(c);
                    return true;
                })
        .Custom("fontSize",
                [](TextMesh& t, const ContentValue& v, LoadContext& ctx, std::string& err) {
                    // The 0 is only a starting value; setFontSize is reached only once ReadValue
                    // has succeeded.
                    int s = 0;
                    if (!ReadValue(s, v, ctx, err)) return false;
                    t.setFontSize(s);
                    return true;
                })
        .Custom("characterSize",
                [](TextMesh& t, const ContentValue& v, LoadContext& ctx, std::string& err) {
                    float s = 0;
                    if (!ReadValue(s, v, ctx, err)) return false;
                    t.setCharacterSize(s);
                    return true;
                })
        .Custom("lineSpacing",
                [](TextMesh& t, const ContentValue& v, LoadContext& ctx, std::string& err) {
                    float s = 0;
                    if (!ReadValue(s, v, ctx, err)) return false;
                    t.setLineSpacing(s);
                    return true;
                })
        .Custom("anchor",
                [](TextMesh& t, const ContentValue& v, LoadContext& ctx, std::string& err) {
                    TextAnchor a{};
                    if (!ReadValue(a, v, ctx, err)) return false;
                    t.setAnchor(a);
                    return true;
                })
        .Custom("alignment", [](TextMesh& t, const ContentValue& v, LoadContext& ctx, std::string& err) {
            TextAlignment a{};
            if (!ReadValue(a, v, ctx, err)) return false;
            t.setAlignment(a);
            return true;
        });
    // Besides the shared renderer fields, most settings are bound with no limits. maxParticles is
    // held to 0 through kMaxParticles because the storage for particles follows it.
    auto ps = ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    RendererFields(ps)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("velocityScale", &ParticleSystem::velocityScale)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles, 0, kMaxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Custom("rateOverTime",
                [](ParticleSystem& p, const ContentValue& v, LoadContext& ctx, std::string& err) {
                    // The rate sits inside the nested emission struct, which a pointer to a member
                    // of ParticleSystem can't reach, hence a reader. A negative rate or one above
                    // kMaxEmissionRate is an error.
                    return ReadInRange(p.emission.rateOverTime, v, 0.f, kMaxEmissionRate, ctx, err);
                })
        .Custom("emissionEnabled",
                [](ParticleSystem& p, const ContentValue& v, LoadContext& ctx, std::string& err) {
                    return ReadValue(p.emission.enabled, v, ctx, err);
                });
    // The overlay adds nothing of its own; files set only its sorting order and materials.
    auto ov = ComponentRegistry::Register<FullScreenOverlay>("FullScreenOverlay");
    RendererFields(ov);
    // Audio components are registered here too, so a program that loads scenes with sound needs
    // this call even if it draws nothing.
    ComponentRegistry::Register<AudioSource>("AudioSource")
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Custom("clip", [](AudioSource& s, const ContentValue& v, LoadContext& ctx, std::string& err) {
            // Files refer to a clip by name, and the name is resolved as the field is read, not
            // when the source first plays.
            std::string name;
            if (!ReadValue(name, v, ctx, err)) return false;
            s.clip = AudioClip::Named(name);
            return true;
        });
    // Has no fields to set, but must be registered for files to be able to name it.
    ComponentRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace kv
