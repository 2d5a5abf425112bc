/*
 * Holds the process-wide list of enabled renderers and the copy-on-demand rules for materials and
 * meshes. OnEnable and OnDisable enter and remove a renderer, whose registryIndex_ is its slot in
 * that list, or -1. material() and materials() clone the shared materials while instanced_ is
 * clear, then hand out the clones; MeshFilter does likewise with ownCopy_. World bounds come from
 * localBounds(), which MeshRenderer takes from the mesh it would draw.
 */
#include "engine/render/Renderer.h"

#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace kv {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> r;
    return r;
}
}  // namespace

// instanced_, visible_ and registryIndex_ keep their defaults, so the copy is unregistered until
// its own OnEnable and clones the materials before handing them out for editing.
Renderer::Renderer(const Renderer& o)
    : Component(o), sortingOrder(o.sortingOrder), kind_(o.kind_), materials_(o.materials_) {}

Renderer::~Renderer() {
    // A listed renderer must leave before its memory goes, or the registry would keep a dangling
    // pointer; if it was disabled already, the index is -1 and this does nothing.
    OnDisable();
}

void Renderer::OnEnable() {
    if (registryIndex_ >= 0) return;
    registryIndex_ = int(Registry().size());
    Registry().push_back(this);
}

void Renderer::OnDisable() {
    if (registryIndex_ < 0) return;
    auto& r = Registry();
    // Order matters for reproducible draws: close the gap rather than swap the last one in.
    r.erase(r.begin() + registryIndex_);
    // Later entries moved down one slot: after removing index 1 of three, the renderer at 2 now
    // holds 1.
    for (size_t i = size_t(registryIndex_); i < r.size(); ++i) r[i]->registryIndex_ = int(i);
    registryIndex_ = -1;
    visible_ = false;
}

const std::vector<Renderer*>& Renderer::allEnabled() {
    return Registry();
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_[0] = std::move(m);
    instanced_ = false;
}

Material* Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(Material::Create("Diffuse"));
        instanced_ = true;
    }
    // Clones every slot, not just the first, as one flag covers them all.
    if (!instanced_) materials();
    return materials_[0].get();
}

void Renderer::setMaterial(std::shared_ptr<Material> m) {
    setSharedMaterial(std::move(m));
    instanced_ = true;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials_.assign(std::make_move_iterator(ms.begin()), std::make_move_iterator(ms.end()));
    instanced_ = false;
}

void Renderer::setSharedMaterials(const PoolVector<std::shared_ptr<Material>>& ms) {
    materials_ = ms;
    instanced_ = false;
}

std::vector<Material*> Renderer::materials() {
    if (!instanced_) {
        for (auto& m : materials_) {
            if (!m) continue;
            auto copy = Material::CopyOf(*m);
            copy->name = m->name + " (Instance)";
            m = std::move(copy);
        }
        instanced_ = true;
    }
    std::vector<Material*> out;
    for (auto& m : materials_) out.push_back(m.get());
    return out;
}

Bounds Renderer::bounds() const {
    return localBounds().Transformed(transform().localToWorldMatrix());
}

Mesh* MeshFilter::mesh() {
    if (!sharedMesh) {
        sharedMesh = std::make_shared<Mesh>();
        ownCopy_ = true;
    }
    if (!ownCopy_) {
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
        ownCopy_ = true;
    }
    return sharedMesh.get();
}

const Mesh* MeshRenderer::drawnMesh() const {
    if (mesh) return mesh.get();
    MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    const Mesh* m = drawnMesh();
    return m ? m->bounds() : Bounds{};
}

FullScreenOverlay::FullScreenOverlay() {
    kind_ = Kind::Overlay;
    materials_.push_back(Material::Create("Overlay"));
}

Bounds FullScreenOverlay::bounds() const {
    return {};
}

}  // namespace kv
