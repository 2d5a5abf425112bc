// Drawing components: the Renderer base (materials, visibility, bounds), MeshFilter and
// MeshRenderer, and the full-screen overlay.
//
// sharedMaterial() is the material as set (often shared with other objects); material() gives
// this renderer its own copy on first access and returns it from then on. A copied component
// (template instantiation) shares the original's materials and mesh and makes its own copy
// only when its material() is asked for.
#pragma once

#include <memory>
#include <vector>

#include "engine/alloc/PoolAllocator.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace kv {

class Camera;

class Renderer : public Component {
  public:
    Renderer() = default;
    Renderer(const Renderer& o);
    ~Renderer() override;
    void OnEnable() override;
    void OnDisable() override;
    // Every enabled renderer on an active object, in the order they were enabled.
    static const std::vector<Renderer*>& allEnabled();

    // The first material (most renderers have one).
    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material instance (made from the shared one on first call).
    Material* material();
    void setMaterial(std::shared_ptr<Material> m);  // sets it as this renderer's own
    const PoolVector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
    void setSharedMaterials(const PoolVector<std::shared_ptr<Material>>& ms);
    // Own instances of every material slot.
    std::vector<Material*> materials();
    bool hasInstancedMaterial() const { return instanced_; }

    // Seen by some camera in the last drawn frame (frustum test of the world bounds; the null
    // backend computes it too).
    bool isVisible() const { return visible_; }
    // World-space bounds.
    virtual Bounds bounds() const;
    // Local-space bounds of what is drawn.
    virtual Bounds localBounds() const { return {}; }
    // Order among renderers of the same render queue (higher draws later).
    int sortingOrder = 0;

    // Internal to the renderer.
    void SetVisible(bool v) { visible_ = v; }
    enum class Kind { Mesh, Particles, Overlay, Text, Other };
    Kind kind() const { return kind_; }

  protected:
    Kind kind_ = Kind::Other;
    PoolVector<std::shared_ptr<Material>> materials_;
    bool instanced_ = false;
    bool visible_ = false;

  private:
    int registryIndex_ = -1;
};

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
    KV_COMPONENT(MeshFilter)
  public:
    MeshFilter() = default;
    // A copy shares the mesh and makes its own again if it edits it.
    MeshFilter(const MeshFilter& o) : Component(o), sharedMesh(o.sharedMesh) {}
    std::shared_ptr<Mesh> sharedMesh;
    // This object's own copy of the mesh (made on first call), for code that edits vertices.
    Mesh* mesh();
    void setMesh(std::shared_ptr<Mesh> m) {
        sharedMesh = std::move(m);
        ownCopy_ = false;
    }

  private:
    bool ownCopy_ = false;
};

class MeshRenderer : public Renderer {
    KV_COMPONENT(MeshRenderer)
  public:
    MeshRenderer() { kind_ = Kind::Mesh; }
    // The mesh: the one set here, else this object's MeshFilter's.
    std::shared_ptr<Mesh> mesh;
    const Mesh* drawnMesh() const;
    Bounds localBounds() const override;
};

// A quad that covers the whole view of every camera that sees its layer, drawn at its
// material's render queue over the scene (damage flashes, fades). Uses "_TintColor" and "_Color".
class FullScreenOverlay : public Renderer {
    KV_COMPONENT(FullScreenOverlay)
  public:
    FullScreenOverlay();
    Bounds bounds() const override;
};

}  // namespace kv
