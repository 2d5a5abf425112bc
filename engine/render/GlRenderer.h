// The GL ES 3.0 drawing backend behind RenderModule, and the camera culling both backends share.
// Internal to the render layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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
Bounds CulledBounds(const Renderer& r, const Bounds& world, const Vec3& cameraPos);
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& viewProj);
    bool Intersects(const Bounds& b) const;
};
bool InFrustum(const Mat4& viewProj, const Bounds& b);
// Renderers this camera draws (layer and frustum) with their world bounds, in registry order;
// marks each visible.
struct Seen {
    Renderer* renderer;
    Bounds bounds;
};
void CollectVisible(const Camera& cam, std::vector<Seen>& out);

class GlRenderer {
  public:
    explicit GlRenderer(GpuContext& ctx);
    ~GlRenderer();
    bool ok() const { return ok_; }
    void DrawFrame(RenderStats& stats);
    std::vector<uint8_t> ReadPixels(int& width, int& height);
    void Finish();
    // Share of the window's size the perspective cameras at the start of the frame (the 3D
    // scene) are drawn at, then stretched to the window; the cameras after them (the interface)
    // draw at full size. 1 draws straight into the window.
    void SetRenderScale(float s) { renderScale_ = s; }
    float renderScale() const { return renderScale_; }

    // Profiling aid: with timing on, every draw (and clear and stretch) waits for the one before
    // and is timed on its own, which shows where a software rasterizer spends its frame. It
    // makes drawing much slower; benches turn it on, the game never does.
    struct DrawTiming {
        std::string what;  // object, material and how it was drawn
        double ms = 0;
    };
    void SetDrawTiming(bool on) { timing_ = on; }
    const std::vector<DrawTiming>& drawTimings() const { return timings_; }

  private:
    struct Program {
        unsigned id = 0;
        int uModel, uNormalMat, uViewProj, uCamPos, uColor, uTint, uMainST, uMain2ST, uQOffset, uDist;
        int uLightDir, uLightColor, uAmbient, uMainTex, uMainTex2;
        int uFogColor = -1, uFogRange = -1;
        uint64_t cameraEpoch = 0;
    };
    struct Item {
        Renderer* renderer;
        const Material* material;
        const Mesh* mesh;  // null for particles and overlays
        int queue;
        int order;
        float distance;
        int kind;  // 0 mesh, 1 particles, 2 overlay
        bool mirrored;
    };
    Program* GetProgram(unsigned features);
    void UploadMesh(const Mesh& m);
    void BindTexture(int unit, const Texture* t);
    void DrawCamera(Camera& cam, RenderStats& stats);
    void DrawItem(const Item& it, Camera& cam, RenderStats& stats);
    void ApplyMaterial(Program& p, const Material& mat, unsigned features);
    // Draws items [first, last), which share a mesh, a material and their winding, in one call.
    void DrawInstanced(const std::vector<Item>& items, size_t first, size_t last, RenderStats& stats);
    Program* UseProgram(unsigned features);
    void SetBlend(int mode, bool depthTest, bool depthWrite);
    void SetCull(bool on, bool mirrored);
    // The scaled scene's target, made or resized for the window's size; false if it cannot be.
    bool SceneTarget(int windowW, int windowH);
    void DropSceneTarget();

    GpuContext& ctx_;
    bool ok_ = false;
    uint32_t generation_ = 0;
    std::unordered_map<unsigned, Program> programs_;
    Mesh stream_;  // particles and overlays, rebuilt per draw
    std::shared_ptr<Mesh> overlayQuad_;
    uint64_t cameraEpoch_ = 0;
    Mat4 viewProj_{1};
    Vec3 camPos_{0}, lightDir_{0, -1, 0}, lightColor_{1}, ambient_{0.3f};
    Vec3 fogColor_{0};
    Vec2 fogRange_{0};
    // Cached GL state.
    int blend_ = -1, depthTest_ = -1, depthWrite_ = -1, cull_ = -1, front_ = -1;
    unsigned boundProgram_ = 0;
    unsigned boundVao_ = 0;
    unsigned instanceVbo_ = 0;
    struct Instance {
        Mat4 model{1};
        Vec4 normal0{1, 0, 0, 0}, normal1{0, 1, 0, 0}, normal2{0, 0, 1, 0};
    };
    std::vector<Instance> instanceData_;
    std::vector<Seen> visible_;  // per camera, kept to reuse their storage
    std::vector<Item> items_;
    std::vector<Item> itemScratch_;           // the draw-order sort's buffer, kept
    std::vector<Camera*> cameraList_;         // the cameras of the frame being drawn
    const Material* lastMaterial_ = nullptr;  // its values are set in lastProgram_
    unsigned lastProgram_ = 0;
    float renderScale_ = 1;
    float drawScaleX_ = 1, drawScaleY_ = 1;  // camera rects to the target being drawn
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneW_ = 0, sceneH_ = 0;
    bool sceneTargetFailed_ = false;
    bool timing_ = false;
    std::vector<DrawTiming> timings_;
    double timingStart_ = 0;
    void TimingBegin();
    void TimingEnd(std::string what);
};

}  // namespace kv
