/*
 * Provides two ways to get a copy into the scene: building a bare drawn object from another's mesh
 * and materials, or using up a prepared copy with a fresh instantiation as fallback.
 */
#include "game/util/InstantiateUtilities.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace Stuff {
namespace InstantiateUtilities {

kv::SceneObject* CopyObjectAsMeshRenderer(kv::SceneObject* obj) {
    if (!obj) return nullptr;
    kv::Engine& e = obj->engine();
    kv::SceneObject* copy = e.CreateObject(obj->name + "copy", obj->transform().parent());
    copy->transform().setLocalPosition(obj->transform().localPosition());
    copy->transform().setLocalRotation(obj->transform().localRotation());
    copy->transform().setLocalScale(obj->transform().localScale());
    auto* filter = copy->AddComponent<kv::MeshFilter>();
    auto* renderer = copy->AddComponent<kv::MeshRenderer>();
    // The mesh filter's mesh is preferred; the renderer's own mesh is used only when the source
    // has no filter.
    if (auto* src = obj->GetComponent<kv::MeshFilter>())
        filter->setMesh(src->sharedMesh);
    else if (auto* srcR = obj->GetComponent<kv::MeshRenderer>())
        filter->setMesh(srcR->mesh);
    if (auto* srcR = obj->GetComponent<kv::Renderer>()) renderer->setSharedMaterials(srcR->sharedMaterials());
    return copy;
}

kv::SceneObject* PlaceReadyCopyOrInstantiate(kv::Engine& engine, kv::Handle<kv::SceneObject>& ready,
                                             const kv::SceneObject* original, const kv::Vec3& at) {
    kv::SceneObject* copy = ready.get();
    // Cleared in both cases, so a prepared copy is used at most once and the caller must refill
    // the handle.
    ready.reset();
    if (copy && !copy->isDestroying()) {
        // Placed before it is switched on, with the same identity rotation as the fallback.
        copy->transform().SetPositionAndRotation(at, kv::Quat(1, 0, 0, 0));
        copy->SetActive(true);
        return copy;
    }
    return engine.Instantiate(original, at, kv::Quat(1, 0, 0, 0));
}

}  // namespace InstantiateUtilities
}  // namespace Stuff
