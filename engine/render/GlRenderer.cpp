/*
 * Draws the scene with OpenGL, camera by camera. DrawFrame resets the cached GL state and runs
 * DrawCamera for each camera, which collects what is visible, turns it into items, sorts them and
 * sends runs of equal items to DrawInstanced and the rest to DrawItem. Both pick a shader variant,
 * set the material and upload mesh data on demand. Meshes and textures carry their own GL names,
 * stamped with the generation of the context that made them, so a new context makes them upload
 * again. The cached state is right only while all changes to it go through the helpers here.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StableSort.h"
#include "engine/core/Transform.h"
#include "engine/platform/GpuContext.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace kv {

// ---- culling, shared with the null backend ----

Bounds CulledBounds(const Renderer& r, const Bounds& world, const Vec3& cameraPos) {
    // Widens a box to cover where the curved shader may move it. The vertex shader adds _QOffset
    // times a squared, with a = dz * 0.15 / _Dist, so culling the unbent box would drop objects
    // that are bent into view. The formula and the defaults must stay equal to those in
    // kVertexBody and ApplyMaterial.
    Bounds b = world;
    const auto& mat = r.sharedMaterial();
    if (!mat || !mat->shader()->isCurved()) return b;
    Vec4 q = mat->ResolveVector("_QOffset", Vec4(0));
    // The floor matches the shader's max(uDist, 0.0001) and avoids a division by zero.
    float dist = std::max(1e-4f, mat->ResolveFloat("_Dist", 30));
    if (q.x == 0 && q.y == 0 && q.z == 0) return b;
    // For a box from 0 to 100 units ahead in z and _Dist 30, a0 is 0 and a1 is 100 * 0.15 / 30 =
    // 0.5, so the shift runs from 0 to 0.25 times the offset. With an offset of -10 in y the far
    // end sinks by 2.5.
    float a0 = (b.min().z - cameraPos.z) * 0.15f / dist, a1 = (b.max().z - cameraPos.z) * 0.15f / dist;
    float s0 = std::min(a0 * a0, a1 * a1), s1 = std::max(a0 * a0, a1 * a1);
    // When the box straddles the camera's z, the smallest square lies inside it and not at an end:
    // a0 = -0.1 and a1 = 0.2 give 0.01 and 0.04, yet the vertices level with the camera do not
    // move.
    if (a0 <= 0 && a1 >= 0) s0 = 0;
    // The shift is linear in the squared factor, so the boxes at its smallest and largest value,
    // joined, also hold every position between them.
    Bounds lo = b, hi = b;
    lo.center += Vec3(q) * s0;
    hi.center += Vec3(q) * s1;
    lo.Encapsulate(hi);
    return lo;
}

// A point is inside when -w <= x, y, z <= w in clip space. Each inequality becomes a plane, for
// instance w + x >= 0 from row 3 plus row 0. The order is left, right, bottom, top, near, far,
// with normals pointing inward. The planes are not normalised, which suits Intersects because it
// tests only a sign.
Frustum::Frustum(const Mat4& m) {
    // Planes from the rows of the view-projection matrix (GL clip space).
    Vec4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    planes[0] = rows[3] + rows[0];
    planes[1] = rows[3] - rows[0];
    planes[2] = rows[3] + rows[1];
    planes[3] = rows[3] - rows[1];
    planes[4] = rows[3] + rows[2];
    planes[5] = rows[3] - rows[2];
}

// Builds the six planes anew on each call; code that tests many boxes against one matrix should
// keep a Frustum, as CollectVisible does.
bool InFrustum(const Mat4& m, const Bounds& b) {
    return Frustum(m).Intersects(b);
}

// Rejects a box once it lies wholly outside one plane. A box beyond a corner of the frustum can
// pass all six tests without being in view, so the answer errs toward drawing.
bool Frustum::Intersects(const Bounds& b) const {
    for (const Vec4& p : planes) {
        Vec3 n(p);
        // How far the box reaches along the plane's normal. With normal (1,0,0), w = 5 and centre
        // x = -8, an extent of 2 gives -8 + 5 + 2 = -1 and the box is culled; an extent of 3 gives
        // 0 and it stays.
        float r = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
        if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
}

// Appends to out the renderers this camera can see, in the order of allEnabled. It does not empty
// the list first; DrawCamera clears it before the call.
void CollectVisible(const Camera& cam, std::vector<Seen>& out) {
    const Frustum frustum(cam.projectionMatrix() * cam.worldToCameraMatrix());
    Vec3 camPos = cam.transform().position();
    // Room for every renderer up front: the list grows when renderers are added, not from frame
    // to frame as more of them come into view.
    if (out.capacity() < Renderer::allEnabled().size()) out.reserve(Renderer::allEnabled().size() * 3 / 2);
    for (Renderer* r : Renderer::allEnabled()) {
        if (!cam.SeesLayer(r->gameObject().layer) || !r->isActiveAndEnabled()) continue;
        const Renderer::Kind kind = r->kind();
        if (kind == Renderer::Kind::Other) continue;
        Bounds world;
        // Overlays cover the screen whatever their position, so they skip the frustum test and
        // keep a default box.
        if (kind != Renderer::Kind::Overlay) {
            // An empty particle system is dropped before its bounds are asked for.
            if (kind == Renderer::Kind::Particles && static_cast<ParticleSystem*>(r)->particleCount() == 0)
                continue;
            world = r->bounds();
            if (!frustum.Intersects(CulledBounds(*r, world, camPos))) continue;
        }
        r->SetVisible(true);
        // The unbent box is stored, not the widened one, so the distance used for sorting comes
        // from the object's own place.
        out.push_back({r, world});
    }
}

// ---- the GL backend ----

namespace {
// Body of the vertex shader for all variants; GetProgram puts the #version line and the feature
// defines in front. Attribute locations 0 to 3 must match the vertex layout in UploadMesh, and 4
// to 10 the instance layout there. Fog grows linearly with distance: with a range of 20 to 120, a
// vertex 70 units away gets (70 - 20) / 100 = 0.5.
const char* kVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
#ifdef INSTANCED
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
#endif
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec4 uMainST;
uniform vec4 uMain2ST;
uniform vec4 uQOffset;
uniform float uDist;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogRange;  // start, end, mode: 0 none, 1 toward the fog colour, 2 fade out (additive)
out vec2 vUV;
out vec2 vUV2;
out vec4 vColor;
out vec3 vLight;
out float vFog;
// Light and fog are worked out per vertex: on a software rasterizer every instruction of the
// fragment program is paid per pixel, and with one directional light the flat faces of the
// road and the buildings come out the same.
void main() {
#ifdef INSTANCED
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    mat3 normalMat = mat3(iNormal0, iNormal1, iNormal2);
#else
    mat4 model = uModel;
    mat3 normalMat = uNormalMat;
#endif
#ifdef SCREEN_SPACE
    gl_Position = vec4(aPos.xy, 0.0, 1.0);
#else
    vec4 wp = model * vec4(aPos, 1.0);
#ifdef CURVED
    float a = (wp.z - uCamPos.z) * 0.15 / max(uDist, 0.0001);
    wp.xyz += uQOffset.xyz * (a * a);
#endif
    gl_Position = uViewProj * wp;
    float fogDist = length(wp.xyz - uCamPos);
    vFog = uFogRange.z > 0.5 ? clamp((fogDist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0)
                             : 0.0;
#endif
#ifdef SCREEN_SPACE
    vFog = 0.0;
#endif
    vUV = aUV * uMainST.xy + uMainST.zw;
    vUV2 = aUV * uMain2ST.xy + uMain2ST.zw;
    vColor = aColor;
#ifdef LIT
    vec3 n = normalize(normalMat * aNormal);
    // Sky light from above, less of it bounced up from the ground.
    vLight = uAmbient * (0.8 + 0.2 * n.y) + uLightColor * max(dot(n, -uLightDir), 0.0);
#else
    vLight = vec3(1.0);
#endif
}
)";
// Multiplies the material colours by the vertex colour, textures and light that the variant
// enables, then applies fog. Additive materials use mode 2, fading to black: mixing in the fog
// colour would add that colour to whatever is behind them.
const char* kFragmentBody = R"(
in vec2 vUV;
in vec2 vUV2;
in vec4 vColor;
in vec3 vLight;
in float vFog;
uniform sampler2D uMainTex;
uniform sampler2D uMainTex2;
uniform vec4 uColor;
uniform vec4 uTint;
uniform vec3 uFogColor;
uniform vec3 uFogRange;
out vec4 fragColor;
void main() {
    vec4 c = uColor * uTint;
#ifdef VERTEX_COLOR
    c *= vColor;
#endif
#if defined(TEXTURE) && defined(ONE_TEXTURE)
    c *= texture(uMainTex, vUV);
#elif defined(TEXTURE)
    c *= texture(uMainTex, vUV) * texture(uMainTex2, vUV2);
#endif
#ifdef LIT
    c.rgb *= vLight;
#endif
    // With no fog vFog is 0 and either way leaves the colour as it is.
    c.rgb = uFogRange.z < 1.5 ? mix(c.rgb, uFogColor, vFog) : c.rgb * (1.0 - vFog);
    fragColor = clamp(c, 0.0, 1.0);
}
)";

// Returns the shader's name, or 0 after logging the compiler's message, cut to the 1024-byte
// buffer. GL does not hand out 0 as a shader name, so callers can test for it.
unsigned Compile(GLenum type, const std::string& src) {
    unsigned s = gl::CreateShader(type);
    const char* p = src.c_str();
    gl::ShaderSource(s, 1, &p, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("GlRenderer", std::string("shader compile failed: ") + log);
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

// These values are also what blend_ caches; DrawFrame sets that to -1, which matches none of them
// and so forces the first SetBlend to act.
enum Blend { kOpaque = 0, kAlpha = 1, kAdd = 2 };
// A program variant of the renderer's own: model matrices come per instance.
constexpr unsigned kInstanced = 1u << 30;
// Variants of the renderer's own for materials missing a texture: an empty slot samples the white
// texture, which multiplies by one, and every sample is a filtered (mipmapped) lookup per pixel,
// the dearest part of a flat panel's fill on a software rasterizer.
constexpr unsigned kOneTexture = 1u << 29;

// The shared white texture is recognised by pointer, so another texture that happens to be all
// white still counts as having texels.
bool HasTexels(const std::shared_ptr<Texture>& t) {
    return t && t->width() > 0 && t->height() > 0 && t != Texture::White();
}
// The material's shader features, less the texture lookups that would only multiply by white.
unsigned DrawnFeatures(const Material& mat) {
    // Three outcomes for a textured shader: a usable second texture keeps both lookups, a main
    // texture alone selects the one-texture variant, and neither drops texturing altogether.
    unsigned f = mat.shader()->features();
    if (!(f & ShaderFeature::Texture)) return f;
    const bool main = HasTexels(mat.GetTexture("_MainTex"));
    // Both lookups stay even if the main slot is empty, since BindTexture puts white there.
    if (HasTexels(mat.GetTexture("_MainTex2"))) return f;
    return main ? f | kOneTexture : f & ~ShaderFeature::Texture;
}
// A see-through or additive draw whose colour has no alpha at all leaves every pixel as it was.
bool DrawsNothing(const Material& mat) {
    if (mat.blendMode() == BlendMode::Opaque) return false;
    // Texture and vertex alpha can only scale this product further, so a tint alpha of 0 hides the
    // draw even when _Color has alpha 1. Opaque materials were ruled out above because they write
    // their colour whatever the alpha.
    return mat.GetColor("_Color").a * mat.GetColor("_TintColor").a <= 0;
}
// Runs shorter than this draw one by one; instancing only pays for itself on repeats.
constexpr size_t kMinInstances = 3;
// Longer runs are cut: 2500 equal items become draws of 1024, 1024 and 452. A remainder below
// kMinInstances is drawn one by one.
constexpr size_t kMaxInstances = 1024;
// Any mode other than Opaque and Transparent is drawn as additive.
int BlendOf(BlendMode b) {
    return b == BlendMode::Opaque ? kOpaque : b == BlendMode::Transparent ? kAlpha : kAdd;
}

// gl::Load takes a plain function pointer, which cannot carry an object, so the context travels
// through the user argument.
void* LoadFromContext(const char* name, void* user) {
    return static_cast<GpuContext*>(user)->GetProcAddress(name);
}
}  // namespace

// Makes the context current, loads GL and builds what every frame needs. If the context or an
// entry point is missing, it logs and returns early without starting a generation; ok_ is what the
// drawing calls test before touching GL.
GlRenderer::GlRenderer(GpuContext& ctx) : ctx_(ctx) {
    if (!ctx_.MakeCurrent() || !gl::Load(LoadFromContext, &ctx_)) {
        Log::Error("GlRenderer", std::string("cannot draw on the ") + ctx_.kind() + " context");
        return;
    }
    // UploadMesh and BindTexture compare this number with the one stored in each mesh and texture
    // to tell whether their GL names belong to this context.
    generation_ = gpu::NewGeneration();
    gpu::BeginGeneration(generation_);
    // Must exist before the first UploadMesh, because each vertex array records this buffer as the
    // source of its instance attributes.
    gl::GenBuffers(1, &instanceVbo_);
    overlayQuad_ = std::make_shared<Mesh>();
    // Corners of the whole screen in clip space, which the SCREEN_SPACE variant passes through
    // without a matrix. The triangles wind clockwise like other meshes.
    overlayQuad_->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    overlayQuad_->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    overlayQuad_->normals.assign(4, Vec3(0, 0, -1));
    overlayQuad_->triangles = {0, 1, 2, 0, 2, 3};
    overlayQuad_->RecalculateBounds();
    // Building the variant with no features doubles as a test that shaders compile and link here;
    // without it the renderer draws nothing.
    ok_ = GetProgram(0) != nullptr;
}

GlRenderer::~GlRenderer() {
    // No generation was begun, so there is nothing in GL to release.
    if (!generation_) return;
    // Deleting GL names acts on the current context, so this one is made current before any of the
    // releases below, and the generation ends after them.
    ctx_.MakeCurrent();
    gpu::Collect();
    for (auto& [f, p] : programs_)
        if (p.id) gl::DeleteProgram(p.id);
    if (instanceVbo_) gl::DeleteBuffers(1, &instanceVbo_);
    DropSceneTarget();
    // Mesh and texture names die with the context; their owners see the generation end.
    overlayQuad_.reset();
    stream_.gpu = {};
    gpu::EndGeneration(generation_);
}

// Looks up the program for a set of feature bits, building it on first use. A build leaves the new
// program bound.
GlRenderer::Program* GlRenderer::GetProgram(unsigned features) {
    auto it = programs_.find(features);
    // A failed build stays in the map with id 0, so it is reported once and not compiled again on
    // each draw.
    if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
    Program& p = programs_[features];
    // The #version line has to come before anything else in the source, so the header is built
    // first and the shared body follows. GLES also needs a default float precision in fragment
    // shaders.
    std::string header = ctx_.isGles() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    if (features & ShaderFeature::Texture) header += "#define TEXTURE\n";
    if (features & ShaderFeature::Lit) header += "#define LIT\n";
    if (features & ShaderFeature::VertexColor) header += "#define VERTEX_COLOR\n";
    if (features & ShaderFeature::Curved) header += "#define CURVED\n";
    if (features & ShaderFeature::ScreenSpace) header += "#define SCREEN_SPACE\n";
    if (features & kInstanced) header += "#define INSTANCED\n";
    if (features & kOneTexture) header += "#define ONE_TEXTURE\n";
    unsigned vs = Compile(GL_VERTEX_SHADER, header + kVertexBody);
    unsigned fs = Compile(GL_FRAGMENT_SHADER, header + kFragmentBody);
    if (!vs || !fs) return nullptr;
    p.id = gl::CreateProgram();
    gl::AttachShader(p.id, vs);
    gl::AttachShader(p.id, fs);
    gl::LinkProgram(p.id);
    // An attached shader is only marked here and goes away with the program, so deleting it right
    // after linking leaves the program intact.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        Log::Error("GlRenderer", std::string("program link failed: ") + log);
        gl::DeleteProgram(p.id);
        p.id = 0;
        return nullptr;
    }
    // A uniform that a variant does not use gets location -1, and GL ignores values sent there.
    // Draw code can therefore set uniforms without asking which variant it has.
    auto U = [&](const char* n) { return gl::GetUniformLocation(p.id, n); };
    p.uModel = U("uModel");
    p.uNormalMat = U("uNormalMat");
    p.uViewProj = U("uViewProj");
    p.uCamPos = U("uCamPos");
    p.uColor = U("uColor");
    p.uTint = U("uTint");
    p.uMainST = U("uMainST");
    p.uMain2ST = U("uMain2ST");
    p.uQOffset = U("uQOffset");
    p.uDist = U("uDist");
    p.uLightDir = U("uLightDir");
    p.uLightColor = U("uLightColor");
    p.uAmbient = U("uAmbient");
    p.uFogColor = U("uFogColor");
    p.uFogRange = U("uFogRange");
    p.uMainTex = U("uMainTex");
    p.uMainTex2 = U("uMainTex2");
    // Uniform1i acts on the bound program, hence the bind. boundProgram_ is updated with it, or
    // UseProgram would later trust a stale value.
    gl::UseProgram(p.id);
    boundProgram_ = p.id;
    // The samplers keep units 0 and 1 for the program's whole life; ApplyMaterial binds the two
    // textures to the same units.
    gl::Uniform1i(p.uMainTex, 0);
    gl::Uniform1i(p.uMainTex2, 1);
    return &p;
}

// Leaves the mesh's vertex array bound and its buffers up to date. Names are made once per context
// generation, and data is sent again when the mesh reports a different version.
void GlRenderer::UploadMesh(const Mesh& m) {
    Mesh::Gpu& g = m.gpu;
    if (g.generation != generation_) {
        // Names from another generation are forgotten, not deleted: in this context the same
        // numbers could belong to other objects.
        g = {};
        g.generation = generation_;
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ibo);
        gl::BindVertexArray(g.vao);
        boundVao_ = g.vao;
        gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The index buffer binding is part of the vertex array's state, so binding the array later
        // brings this buffer back with it.
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        // Position 12 bytes, normal 12, UV 8 and colour 4 make 36. The byte offsets below and the
        // packing loop further down depend on this layout.
        const GLsizei stride = 36;
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
        gl::EnableVertexAttribArray(3);
        // Colour bytes are normalised, so 255 reaches the shader as 1.0.
        gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(32));
        // Per-instance model matrices, read only by the instanced programs.
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Model columns at 4..7, normal-matrix columns at 8..10 (computed here, not per vertex).
        for (int c = 0; c < 7; ++c) {
            gl::EnableVertexAttribArray(GLuint(4 + c));
            // The pointer call records the buffer bound at that moment, which is the instance
            // buffer. That is why DrawInstanced needs to refill that buffer but not set up
            // attributes again. Offsets step by one Vec4: the normal columns start at 4 * 16 = 64,
            // and their fourth component is skipped.
            gl::VertexAttribPointer(GLuint(4 + c), c < 4 ? 4 : 3, GL_FLOAT, GL_FALSE,
                                    GLsizei(sizeof(Instance)), reinterpret_cast<void*>(sizeof(Vec4) * c));
            // A divisor of 1 moves these attributes on once per instance instead of once per
            // vertex.
            gl::VertexAttribDivisor(GLuint(4 + c), 1);
        }
    } else if (boundVao_ != g.vao) {
        gl::BindVertexArray(g.vao);
        boundVao_ = g.vao;
    }
    // Changed vertices, indices or colours reach the GPU only if version() differs from the one
    // uploaded last.
    if (g.version == m.version()) return;
    g.version = m.version();
    const size_t n = m.vertices.size();
    std::vector<uint8_t> buf(n * 36);
    for (size_t i = 0; i < n; ++i) {
        float* f = reinterpret_cast<float*>(&buf[i * 36]);
        const Vec3& p = m.vertices[i];
        // Attribute arrays may be shorter than the vertex array or empty; the gaps get an upward
        // normal, UV zero and white.
        Vec3 nn = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        Vec2 t = i < m.uv.size() ? m.uv[i] : Vec2(0);
        f[0] = p.x, f[1] = p.y, f[2] = p.z, f[3] = nn.x, f[4] = nn.y, f[5] = nn.z, f[6] = t.x, f[7] = t.y;
        Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        uint8_t* cb = &buf[i * 36 + 32];
        // Clamping comes first because a value outside 0 to 1 would wrap in a byte. 0.5 becomes
        // 127.5 and rounds to 128.
        cb[0] = uint8_t(std::lround(std::clamp(c.r, 0.f, 1.f) * 255));
        cb[1] = uint8_t(std::lround(std::clamp(c.g, 0.f, 1.f) * 255));
        cb[2] = uint8_t(std::lround(std::clamp(c.b, 0.f, 1.f) * 255));
        cb[3] = uint8_t(std::lround(std::clamp(c.a, 0.f, 1.f) * 255));
    }
    // Indices past the vertex array would read outside the buffer: drop such triangles.
    std::vector<uint32_t> idx;
    idx.reserve(m.triangles.size());
    // Steps through whole triangles; one or two leftover indices at the end are ignored.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3)
        if (m.triangles[t] < n && m.triangles[t + 1] < n && m.triangles[t + 2] < n)
            idx.insert(idx.end(), {m.triangles[t], m.triangles[t + 1], m.triangles[t + 2]});
    // The array buffer may be the instance buffer or another mesh's by now, so it is bound again.
    // The index buffer needs no bind, as it came with the vertex array.
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(buf.size()), buf.data(), GL_STATIC_DRAW);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    // Counts the indices that were kept, which can be fewer than the mesh holds. Callers skip the
    // draw when it is 0.
    g.indexCount = idx.size();
}

// Binds a texture to a unit, creating its GL name for this generation and sending its texels if
// its version changed. A null or zero-sized texture is replaced by white, which leaves the product
// in the shader unchanged.
void GlRenderer::BindTexture(int unit, const Texture* t) {
    static const std::shared_ptr<Texture> white = Texture::White();
    if (!t || t->width() == 0 || t->height() == 0) t = white.get();
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    if (t->gpuGeneration != generation_) {
        t->gpuGeneration = generation_;
        // The recorded version described the old name's contents, so it is reset along with the
        // name.
        t->gpuVersion = 0;
        gl::GenTextures(1, &t->gpuName);
    }
    gl::BindTexture(GL_TEXTURE_2D, t->gpuName);
    if (t->gpuVersion == t->version()) return;
    t->gpuVersion = t->version();
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   t->pixels().data());
    // Filtering and wrapping are set together with the texels, so a change to either takes effect
    // only when version() changes too. Mipmaps are built for bilinear textures that ask for them;
    // point-filtered ones go without.
    bool linear = t->filterMode == FilterMode::Bilinear;
    bool mips = t->mipmaps && linear;
    if (mips) gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      mips     ? GL_LINEAR_MIPMAP_LINEAR
                      : linear ? GL_LINEAR
                               : GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = t->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Sends GL only what differs from the cached state. Other code that changes blending or depth
// directly would make the cache wrong until the next DrawFrame resets it.
void GlRenderer::SetBlend(int mode, bool depthTest, bool depthWrite) {
    if (mode != blend_) {
        blend_ = mode;
        if (mode == kOpaque) {
            gl::Disable(GL_BLEND);
        } else {
            gl::Enable(GL_BLEND);
            // Alpha has its own factors so that the target's alpha stays meaningful. Blending
            // source alpha 0.25 over 0.5 gives 0.25 + 0.75 * 0.5 = 0.625, while additive draws
            // leave the target's alpha as it was.
            if (mode == kAlpha)
                gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else
                gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        }
    }
    if (int(depthTest) != depthTest_) {
        depthTest_ = depthTest;
        depthTest ? gl::Enable(GL_DEPTH_TEST) : gl::Disable(GL_DEPTH_TEST);
    }
    if (int(depthWrite) != depthWrite_) {
        depthWrite_ = depthWrite;
        gl::DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    }
}

void GlRenderer::SetCull(bool on, bool mirrored) {
    // Culling and front-face winding are cached apart, since a mirrored object changes only the
    // winding.
    if (int(on) != cull_) {
        cull_ = on;
        on ? gl::Enable(GL_CULL_FACE) : gl::Disable(GL_CULL_FACE);
    }
    // Meshes wind clockwise from the front; a mirrored transform reverses that on screen.
    int front = mirrored ? GL_CCW : GL_CW;
    if (front != front_) {
        front_ = front;
        gl::FrontFace(GLenum(front));
    }
}

// Makes sure the reduced-size target fits the window and the scale, and returns false when it
// cannot be made. A 1920x1080 window at scale 0.5 gets a 960x540 target.
bool GlRenderer::SceneTarget(int windowW, int windowH) {
    const int w = std::max(1, int(std::lround(windowW * renderScale_)));
    const int h = std::max(1, int(std::lround(windowH * renderScale_)));
    if (sceneFbo_ && w == sceneW_ && h == sceneH_) return true;
    // The failed size is remembered, so the attempt is repeated only once the size changes.
    if (sceneTargetFailed_ && w == sceneW_ && h == sceneH_) return false;
    DropSceneTarget();
    sceneW_ = w;
    sceneH_ = h;
    const bool complete =
        gl::MakeColorDepthTarget(w, h, sceneFbo_, sceneColor_, sceneDepth_) == GL_FRAMEBUFFER_COMPLETE;
    // Making the target left it bound; the window's framebuffer goes back in either case.
    gl::BindFramebuffer(GL_FRAMEBUFFER, ctx_.framebuffer());
    if (!complete) {
        // Drawn at full size instead; said once per size, not every frame.
        Log::Error("GlRenderer", "cannot make the " + std::to_string(w) + "x" + std::to_string(h) +
                                     " target of the scaled scene; drawing at full size");
        // Frees the incomplete objects but also zeroes the size, which is why the size is stored
        // again below for the check above to match.
        DropSceneTarget();
        sceneW_ = w;
        sceneH_ = h;
        sceneTargetFailed_ = true;
        return false;
    }
    sceneTargetFailed_ = false;
    return true;
}

// Copes with a target that is missing or half made, as each name is tested before it is deleted.
// Clearing the names and size makes the next SceneTarget start afresh.
void GlRenderer::DropSceneTarget() {
    if (sceneFbo_) gl::DeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) gl::DeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) gl::DeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    sceneW_ = sceneH_ = 0;
}

// Draws all cameras in depth order. With a scale below 1, the perspective cameras at the front of
// the list go into the smaller target, which is stretched to the window; the first orthographic
// camera and those after it are drawn straight to the window at full size.
void GlRenderer::DrawFrame(RenderStats& stats) {
    if (!ok_) return;
    ctx_.MakeCurrent();
    gpu::Collect();
    // State may have been touched by someone else since the last frame.
    blend_ = depthTest_ = depthWrite_ = cull_ = front_ = -1;
    // 0 is not the name of any program or vertex array, so the first use of each binds for real.
    boundProgram_ = boundVao_ = 0;
    lastMaterial_ = nullptr;
    lastProgram_ = 0;
    gl::BindFramebuffer(GL_FRAMEBUFFER, ctx_.framebuffer());
    gl::DepthFunc(GL_LEQUAL);
    gl::CullFace(GL_BACK);
    // Clears obey the scissor box but not the viewport, so the scissor is what keeps a camera's
    // clear inside its own rectangle.
    gl::Enable(GL_SCISSOR_TEST);
    if (timing_) timings_.clear();

    const auto& cams = Camera::allCameras();
    if (cams.empty()) {
        // Nothing looks at the scene: show black rather than whatever the buffer held.
        gl::Scissor(0, 0, ctx_.drawableWidth(), ctx_.drawableHeight());
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A copy, as drawing may enable or disable cameras; kept to reuse its storage.
    cameraList_.assign(cams.begin(), cams.end());
    const std::vector<Camera*>& list = cameraList_;
    size_t next = 0;
    const int W = ctx_.drawableWidth(), H = ctx_.drawableHeight();
    if (renderScale_ < 0.999f && !list.empty() && !list[0]->orthographic && SceneTarget(W, H)) {
        // The scene into the smaller target, stretched to the window before the interface.
        gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        // Taken from the rounded target size, not from renderScale_: a window 1001 wide at 0.5
        // gives a target of 501, and only 501 / 1001 maps the full width exactly onto it.
        drawScaleX_ = float(sceneW_) / float(W);
        drawScaleY_ = float(sceneH_) / float(H);
        while (next < list.size() && !list[next]->orthographic) DrawCamera(*list[next++], stats);
        drawScaleX_ = drawScaleY_ = 1;
        // A blit is clipped by the scissor box, and the last camera's box would cut it.
        gl::Disable(GL_SCISSOR_TEST);
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, ctx_.framebuffer());
        TimingBegin();
        // Copies colour alone; GL does not allow linear filtering when depth is included.
        gl::BlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        TimingEnd("stretch: to the window");
        gl::BindFramebuffer(GL_FRAMEBUFFER, ctx_.framebuffer());
        gl::Enable(GL_SCISSOR_TEST);
        // The window's depth holds nothing of the scene; what draws over it starts clear.
        gl::Scissor(0, 0, W, H);
        // Turns depth writes on through the cache, because the clear below is ignored while they
        // are masked.
        SetBlend(kOpaque, true, true);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }
    // Continues after the cameras already drawn to the target, or from the first one when no
    // target was used.
    for (; next < list.size(); ++next) DrawCamera(*list[next], stats);
    gl::Disable(GL_SCISSOR_TEST);
    // With no vertex array bound, a later index buffer binding cannot change one of ours.
    gl::BindVertexArray(0);
    boundVao_ = 0;
}

// Renders one camera: clears its rectangle, fixes the matrices, light and fog for its draws,
// builds and sorts the items, then draws them in runs.
void GlRenderer::DrawCamera(Camera& cam, RenderStats& stats) {
    Rect pr = cam.pixelRect();
    // pixelRect is in window pixels; the scale turns it into target pixels and is 1 when drawing
    // to the window. At 0.5, a width of 400 becomes 200.
    int x = int(std::lround(pr.x * drawScaleX_)), y = int(std::lround(pr.y * drawScaleY_));
    int w = int(std::lround(pr.width * drawScaleX_)), h = int(std::lround(pr.height * drawScaleY_));
    if (w <= 0 || h <= 0) return;
    ++stats.cameras;
    gl::Viewport(x, y, w, h);
    gl::Scissor(x, y, w, h);
    GLbitfield clear = 0;
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
        const Color& c = cam.backgroundColor;
        gl::ClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) {
        SetBlend(kOpaque, true, true);  // a masked depth buffer would not clear
        TimingBegin();
        gl::Clear(clear);
        if (timing_) TimingEnd(cam.gameObject().name + ": clear");
    }

    viewProj_ = cam.projectionMatrix() * cam.worldToCameraMatrix();
    camPos_ = cam.transform().position();
    // A new number tells every program that its camera, light and fog colour uniforms are out of
    // date; UseProgram resends them on the program's next use.
    ++cameraEpoch_;
    // The first directional light, else a sun from above and behind the viewer.
    lightDir_ = glm::normalize(Vec3(0.3f, -1.f, 0.5f));
    lightColor_ = Vec3(0.9f);
    for (Light* l : Light::allLights()) {
        if (l->type != LightType::Directional) continue;
        // The direction in which the light travels, so the shader negates it before comparing it
        // with the normal.
        lightDir_ = glm::normalize(l->transform().forward());
        lightColor_ = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
        break;
    }
    ambient_ = Vec3(Light::ambientLight.r, Light::ambientLight.g, Light::ambientLight.b);
    // Distance fog from the global values a level sets ("_FogRange": start, end; none when the
    // end is not past the start).
    fogColor_ = Vec3(Shader::GetGlobalVector("_FogColor"));
    fogRange_ = Vec2(Shader::GetGlobalVector("_FogRange"));

    // The lists are members so that their storage is reused from camera to camera and frame to
    // frame.
    visible_.clear();
    CollectVisible(cam, visible_);
    items_.clear();
    std::vector<Item>& items = items_;
    for (const Seen& seen : visible_) {
        Renderer* r = seen.renderer;
        int kind = 0;
        const Mesh* mesh = nullptr;
        switch (r->kind()) {
            case Renderer::Kind::Mesh:
                mesh = static_cast<MeshRenderer*>(r)->drawnMesh();
                break;
            case Renderer::Kind::Text:
                mesh = &static_cast<TextMesh*>(r)->textMesh();
                break;
            case Renderer::Kind::Particles:
                kind = 1;
                break;
            case Renderer::Kind::Overlay:
                kind = 2;
                break;
            default:
                continue;
        }
        if (kind == 0 && (!mesh || mesh->triangles.empty())) continue;
        float d = glm::length(seen.bounds.center - camPos_);
        const auto& mats = r->sharedMaterials();
        if (mats.empty()) continue;
        // Each material gives an item with the whole mesh, so a renderer with two materials draws
        // its mesh twice.
        for (const auto& m : mats) {
            if (!m) continue;
            if (DrawsNothing(*m)) {
                // Particles and overlays draw with their first non-null material. If that one is
                // invisible the renderer is done; going on would draw the second material in its
                // place.
                if (kind != 0) break;
                continue;
            }
            // A negative determinant means an odd number of flipped axes, such as scale (-1,1,1),
            // which reverses the winding on screen. It is kept on the item because one instanced
            // draw can have just one winding.
            bool mirrored = kind == 0 && glm::determinant(r->transform().localToWorldMatrix()) < 0;
            items.push_back({r, m.get(), mesh, m->renderQueue(), r->sortingOrder, d, kind, mirrored});
            if (kind != 0) break;  // particles and overlays draw with one material
        }
    }
    auto transparent = [](const Item& a) {
        return a.queue >= 2500 || a.material->blendMode() != BlendMode::Opaque;
    };
    // Queue comes first, then sortingOrder. Blended items go far to near so that each covers what
    // is behind it. Opaque ones are grouped by material and mesh so that equal ones form runs,
    // then near to far so that the depth test rejects hidden pixels early. Comparing addresses has
    // no meaning beyond putting equal ones side by side.
    StableSort(items, itemScratch_, [&](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (transparent(a)) return a.distance > b.distance;  // back to front
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.distance < b.distance;
    });
    for (size_t i = 0; i < items.size();) {
        const Item& it = items[i];
        size_t j = i + 1;
        // Extends the run over neighbours with the same mesh, material and winding. Just adjacent
        // items are joined, so blended ones keep their back-to-front order inside the instanced
        // draw.
        if (it.kind == 0)
            while (j < items.size() && j - i < kMaxInstances && items[j].kind == 0 &&
                   items[j].mesh == it.mesh && items[j].material == it.material &&
                   items[j].mirrored == it.mirrored)
                ++j;
        // Builds the text for a timing entry; it is called only while timing is on, as it
        // allocates strings.
        auto label = [&](const Item& d, size_t n) {
            std::string s =
                cam.gameObject().name + ": " + d.renderer->gameObject().name + " [" + d.material->name + "]";
            if (d.kind == 1) s += " particles";
            if (d.kind == 2) s += " overlay";
            if (d.material->blendMode() != BlendMode::Opaque) s += " blended";
            if (n > 1) s += " x" + std::to_string(n);
            if (d.mesh) s += ", " + std::to_string(d.mesh->triangles.size() / 3 * n) + " triangles";
            return s;
        };
        if (j - i >= kMinInstances) {
            TimingBegin();
            DrawInstanced(items, i, j, stats);
            if (timing_) TimingEnd(label(it, j - i));
        } else {
            for (size_t k = i; k < j; ++k) {
                TimingBegin();
                DrawItem(items[k], cam, stats);
                if (timing_) TimingEnd(label(items[k], 1));
            }
        }
        i = j;
    }
}

// Binds the variant for these features and refreshes its per-camera uniforms, or returns null if
// it could not be built. Text and Billboard have no define in the shader, so they are masked out
// to avoid building identical programs.
GlRenderer::Program* GlRenderer::UseProgram(unsigned features) {
    Program* p = GetProgram(features & ~(ShaderFeature::Text | ShaderFeature::Billboard));
    if (!p) return nullptr;
    if (boundProgram_ != p->id) {
        gl::UseProgram(p->id);
        boundProgram_ = p->id;
    }
    // Uniforms belong to a program, so each one needs the camera's values once, the first time it
    // is used for that camera.
    if (p->cameraEpoch != cameraEpoch_) {
        p->cameraEpoch = cameraEpoch_;
        gl::UniformMatrix4fv(p->uViewProj, 1, GL_FALSE, &viewProj_[0][0]);
        gl::Uniform3f(p->uCamPos, camPos_.x, camPos_.y, camPos_.z);
        gl::Uniform3f(p->uLightDir, lightDir_.x, lightDir_.y, lightDir_.z);
        gl::Uniform3f(p->uLightColor, lightColor_.x, lightColor_.y, lightColor_.z);
        gl::Uniform3f(p->uAmbient, ambient_.x, ambient_.y, ambient_.z);
        gl::Uniform3f(p->uFogColor, fogColor_.x, fogColor_.y, fogColor_.z);
    }
    return p;
}

// Draws items first up to but not including last with one call. The caller guarantees that they
// share mesh, material and winding, so everything but the matrices is read from the first item.
void GlRenderer::DrawInstanced(const std::vector<Item>& items, size_t first, size_t last,
                               RenderStats& stats) {
    const Item& head = items[first];
    const Material& mat = *head.material;
    unsigned features = DrawnFeatures(mat) | kInstanced;
    Program* p = UseProgram(features);
    if (!p) return;
    int blend = BlendOf(mat.blendMode());
    // Blended surfaces test depth but do not write it, so they do not hide other blended things
    // drawn after them.
    SetBlend(blend, true, blend == kOpaque);
    SetCull(!mat.doubleSided, head.mirrored);
    // Both must match: a different program has its own material uniforms, and a different material
    // may have changed the shared texture units.
    if (lastMaterial_ != &mat || lastProgram_ != p->id) {
        lastMaterial_ = &mat;
        lastProgram_ = p->id;
        ApplyMaterial(*p, mat, features);
    }
    instanceData_.clear();
    const bool lit = features & ShaderFeature::Lit;
    for (size_t k = first; k < last; ++k) {
        Instance in;
        in.model = items[k].renderer->transform().localToWorldMatrix();
        // Unlit variants make no use of the normal matrix, so its inverse is not worked out for
        // them.
        if (lit) {
            // The inverse transpose keeps normals perpendicular under uneven scale: stretching x
            // by 2 scales the normal's x by 0.5. The shader normalises the result.
            glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(in.model)));
            in.normal0 = Vec4(nm[0], 0);
            in.normal1 = Vec4(nm[1], 0);
            in.normal2 = Vec4(nm[2], 0);
        }
        instanceData_.push_back(in);
    }
    // Comes before the instance data because it may bind another array buffer; it also binds the
    // vertex array for the draw.
    UploadMesh(*head.mesh);
    if (head.mesh->gpu.indexCount == 0) return;
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Specifying the whole buffer anew lets the driver hand out fresh memory instead of waiting
    // for an earlier draw that still reads the old contents.
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(Instance)), instanceData_.data(),
                   GL_STREAM_DRAW);
    gl::DrawElementsInstanced(GL_TRIANGLES, GLsizei(head.mesh->gpu.indexCount), GL_UNSIGNED_INT, nullptr,
                              GLsizei(instanceData_.size()));
    ++stats.drawCalls;
    stats.triangles += (long long)(head.mesh->gpu.indexCount / 3) * (long long)instanceData_.size();
}

// Draws a single item: a mesh with its own matrix, a particle system as quads rebuilt on the spot,
// or an overlay as the full-screen quad.
void GlRenderer::DrawItem(const Item& it, Camera& cam, RenderStats& stats) {
    const Material& mat = *it.material;
    unsigned features = DrawnFeatures(mat);
    if (it.kind == 2) features = (features | ShaderFeature::ScreenSpace) & ~ShaderFeature::Lit;
    if (it.kind == 1) features &= ~ShaderFeature::Lit;
    Program* p = UseProgram(features);
    if (!p) return;

    int blend = BlendOf(mat.blendMode());
    bool opaque = blend == kOpaque;
    const Transform& tr = it.renderer->transform();
    // Stays the identity for particles, whose corners are computed in world space, and is ignored
    // by overlays.
    Mat4 model(1);
    bool mirrored = false;
    const Mesh* mesh = it.mesh;
    if (it.kind == 0) {
        model = tr.localToWorldMatrix();
        mirrored = glm::determinant(Mat4(model)) < 0;
    } else if (it.kind == 1) {
        // Camera-facing quads built in world space.
        auto* ps = static_cast<ParticleSystem*>(it.renderer);
        const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
        Vec3 right = cam.transform().right(), up = cam.transform().up();
        stream_.Clear();
        for (const auto& q : ps->particles()) {
            Vec3 c = local ? tr.TransformPoint(q.position) : q.position;
            // Fraction of the particle's life that has passed. The colour is multiplied by a
            // factor going from 1 to endColor, so with an end alpha of 0 a particle is at half its
            // alpha midway.
            float t = std::clamp(q.age / q.lifetime, 0.f, 1.f);
            Color col{q.color.r * Lerp(1, ps->endColor.r, t), q.color.g * Lerp(1, ps->endColor.g, t),
                      q.color.b * Lerp(1, ps->endColor.b, t), q.color.a * Lerp(1, ps->endColor.a, t)};
            Vec3 rx = right * (q.size * 0.5f), uy = up * (q.size * 0.5f);
            if (ps->velocityScale > 0) {
                // A streak: from the particle back along its motion, as wide as its size and
                // turned about that line to face the camera.
                Vec3 v = local ? Vec3(tr.localToWorldMatrix() * Vec4(q.velocity, 0)) : q.velocity;
                // Half the streak as a vector. A velocity of 10 with scale 0.1 gives 0.5, and
                // moving the centre back by the same amount makes a quad 1 unit long that ends at
                // the particle.
                Vec3 along = v * (ps->velocityScale * 0.5f);
                // Perpendicular both to the motion and to the line of sight, so the quad turns its
                // broad side to the camera. Dividing by its length below sets the half width to
                // half the particle's size.
                Vec3 side = glm::cross(along, c - camPos_);
                float sl = glm::length(side);
                // A particle that stands still or moves straight along the line of sight gives no
                // usable side vector; it keeps the ordinary camera-facing quad.
                if (sl > 1e-6f && glm::length(along) > 1e-6f) {
                    uy = along;
                    rx = side * (q.size * 0.5f / sl);
                    c -= along;
                }
            }
            // Index of this quad's first corner, as all particles share one mesh.
            uint32_t b = uint32_t(stream_.vertices.size());
            stream_.vertices.insert(stream_.vertices.end(),
                                    {c - rx - uy, c - rx + uy, c + rx + uy, c + rx - uy});
            stream_.uv.insert(stream_.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
            for (int k = 0; k < 4; ++k) {
                stream_.normals.push_back(-cam.transform().forward());
                stream_.colors.push_back(col);
            }
            stream_.triangles.insert(stream_.triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        mesh = &stream_;
    } else {
        mesh = overlayQuad_.get();
    }
    // Overlays ignore depth, and among the item kinds just opaque meshes write it.
    SetBlend(blend, it.kind != 2, opaque && it.kind == 0);
    // Quads and overlays are drawn from both sides, so their winding does not matter.
    SetCull(it.kind == 0 && !mat.doubleSided, mirrored);

    gl::UniformMatrix4fv(p->uModel, 1, GL_FALSE, &model[0][0]);
    if (features & ShaderFeature::Lit) {
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
        gl::UniformMatrix3fv(p->uNormalMat, 1, GL_FALSE, &nm[0][0]);
    }
    // Opaque draws are sorted by material: its values stay set while it repeats. Particles and
    // overlays rebuild their stream and keep nothing.
    // Texture units are shared by all programs, so "same as last" means the last draw of any kind.
    if (lastMaterial_ != &mat || lastProgram_ != p->id || it.kind != 0) {
        lastMaterial_ = it.kind == 0 ? &mat : nullptr;
        lastProgram_ = p->id;
        ApplyMaterial(*p, mat, features);
    }
    UploadMesh(*mesh);
    if (mesh->gpu.indexCount == 0) return;
    gl::DrawElements(GL_TRIANGLES, GLsizei(mesh->gpu.indexCount), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += (long long)(mesh->gpu.indexCount / 3);
}

// Sends the material's colours, texture transforms, curve and fog to the program and binds its
// textures. The program must already be in use, as the uniform calls act on the bound one.
void GlRenderer::ApplyMaterial(Program& prog, const Material& mat, unsigned features) {
    Program* p = &prog;
    Color col = mat.GetColor("_Color"), tint = mat.GetColor("_TintColor");
    gl::Uniform4f(p->uColor, col.r, col.g, col.b, col.a);
    gl::Uniform4f(p->uTint, tint.r, tint.g, tint.b, tint.a);
    Vec2 so = mat.GetTextureOffset("_MainTex"), ss = mat.GetTextureScale("_MainTex");
    Vec2 so2 = mat.GetTextureOffset("_MainTex2"), ss2 = mat.GetTextureScale("_MainTex2");
    // Packed as scale in xy and offset in zw, the order the shader reads. With scale 2 and offset
    // 0.25, a coordinate of 0.5 becomes 1.25.
    gl::Uniform4f(p->uMainST, ss.x, ss.y, so.x, so.y);
    gl::Uniform4f(p->uMain2ST, ss2.x, ss2.y, so2.x, so2.y);
    if (features & ShaderFeature::Curved) {
        Vec4 q = mat.ResolveVector("_QOffset", Vec4(0));
        gl::Uniform4f(p->uQOffset, q.x, q.y, q.z, q.w);
        gl::Uniform1f(p->uDist, mat.ResolveFloat("_Dist", 30));
    }
    // Screen overlays and materials that ask for none ("_Fog" 0: the sky) are not fogged.
    const bool fog = fogRange_.y > fogRange_.x && !(features & ShaderFeature::ScreenSpace) &&
                     mat.ResolveFloat("_Fog", 1) > 0.5f;
    const float fogMode = !fog ? 0.f : mat.blendMode() == BlendMode::Additive ? 2.f : 1.f;
    gl::Uniform3f(p->uFogRange, fogRange_.x, fogRange_.y, fogMode);
    if (features & ShaderFeature::Texture) {
        // The one-texture variant does not sample unit 1, so whatever is bound there may stay.
        if (!(features & kOneTexture)) BindTexture(1, mat.GetTexture("_MainTex2").get());
        BindTexture(0, mat.GetTexture("_MainTex").get());
    }
}

// Waits for earlier GPU work to end, so that the interval holds just the draw that follows. These
// waits stall the pipeline, and timed frames run slower than normal ones.
void GlRenderer::TimingBegin() {
    if (!timing_) return;
    gl::Finish();
    timingStart_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
}

void GlRenderer::TimingEnd(std::string what) {
    if (!timing_) return;
    // Draw calls return before the GPU has done them; without this wait the time would cover
    // little more than issuing the commands.
    gl::Finish();
    const double now =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    timings_.push_back({std::move(what), now - timingStart_});
}

void GlRenderer::Finish() {
    if (!ok_) return;
    ctx_.MakeCurrent();
    gl::Finish();
}

// Returns the window's framebuffer as tightly packed RGBA rows, top row first. If the renderer
// cannot draw or the size is not positive, the result is empty and both sizes are set to 0.
std::vector<uint8_t> GlRenderer::ReadPixels(int& width, int& height) {
    width = ctx_.drawableWidth();
    height = ctx_.drawableHeight();
    std::vector<uint8_t> rows;
    if (!ok_ || width <= 0 || height <= 0) {
        width = height = 0;
        return rows;
    }
    ctx_.MakeCurrent();
    gl::BindFramebuffer(GL_FRAMEBUFFER, ctx_.framebuffer());
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(size_t(width) * height * 4);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rows.resize(raw.size());
    const size_t stride = size_t(width) * 4;
    // GL delivers the bottom row first, so the rows are reversed: with a height of 3, output row 0
    // comes from raw row 2.
    for (int r = 0; r < height; ++r)
        std::copy_n(&raw[size_t(height - 1 - r) * stride], stride, &rows[size_t(r) * stride]);
    return rows;
}

}  // namespace kv
