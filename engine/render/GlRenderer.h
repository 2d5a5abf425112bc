// The GL ES 3.0 drawing backend behind RenderModule, and the camera culling both backends share.
// Internal to the render layer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace kv {

class Camera;
class GpuContext;
class Material;
class Renderer;
class Texture;
struct RenderStats;

// World bounds of a renderer as a camera sees them, widened by the bend for curved materials.
Bounds CulledBounds(const Renderer& r, const Vec3& cameraPos);
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& viewProj);
    bool Intersects(const Bounds& b) const;
};
bool InFrustum(const Mat4& viewProj, const Bounds& b);
// Renderers this camera draws (layer and frustum), in registry order; marks each visible.
void CollectVisible(const Camera& cam, std::vector<Renderer*>& out);

class GlRenderer {
  public:
    explicit GlRenderer(GpuContext& ctx);
    ~GlRenderer();
    bool ok() const { return ok_; }
    void DrawFrame(RenderStats& stats);
    std::vector<uint8_t> ReadPixels(int& width, int& height);
    void Finish();

  private:
    struct Program {
        unsigned id = 0;
        int uModel, uNormalMat, uViewProj, uCamPos, uColor, uTint, uMainST, uMain2ST, uQOffset, uDist;
        int uLightDir, uLightColor, uAmbient, uMainTex, uMainTex2;
        uint64_t cameraEpoch = 0;
    };
    struct Item;
    Program* GetProgram(unsigned features);
    void UploadMesh(const Mesh& m);
    void BindTexture(int unit, const Texture* t);
    void DrawCamera(Camera& cam, RenderStats& stats);
    void DrawItem(const Item& it, Camera& cam, RenderStats& stats);
    void ApplyMaterial(Program& p, const Material& mat, unsigned features);
    void SetBlend(int mode, bool depthTest, bool depthWrite);
    void SetCull(bool on, bool mirrored);

    GpuContext& ctx_;
    bool ok_ = false;
    uint32_t generation_ = 0;
    std::unordered_map<unsigned, Program> programs_;
    Mesh stream_;  // particles and overlays, rebuilt per draw
    std::shared_ptr<Mesh> overlayQuad_;
    uint64_t cameraEpoch_ = 0;
    Mat4 viewProj_{1};
    Vec3 camPos_{0}, lightDir_{0, -1, 0}, lightColor_{1}, ambient_{0.3f};
    // Cached GL state.
    int blend_ = -1, depthTest_ = -1, depthWrite_ = -1, cull_ = -1, front_ = -1;
    unsigned boundProgram_ = 0;
    unsigned boundVao_ = 0;
    const Material* lastMaterial_ = nullptr;  // its values are set in lastProgram_
    unsigned lastProgram_ = 0;
};

}  // namespace kv
