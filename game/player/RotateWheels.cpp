/*
 * Start measures the wheel and seeds lastZ_, so the first Update sees only the step along z since
 * then, not the whole distance from zero.
 */
#include "game/player/RotateWheels.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

void RotateWheels::Start() {
    const kv::Mesh* mesh = nullptr;
    if (auto* mf = GetComponent<kv::MeshFilter>()) mesh = mf->sharedMesh.get();
    if (!mesh)
        if (auto* mr = GetComponent<kv::MeshRenderer>()) mesh = mr->drawnMesh();
    float height = mesh ? mesh->bounds().size().y : 0;
    // Half the scaled height: 0.8 high at scale 0.5 gives 0.2. With no mesh the radius is 0 and
    // the wheel never turns.
    _wheelRadius = height * transform().localScale().y * 0.5f;
    lastZ_ = transform().position().z;
}

void RotateWheels::Update() {
    float z = transform().position().z;
    _velocity = std::abs(lastZ_ - z);
    lastZ_ = z;
    float degrees = _velocity * _wheelRadius * 3.14159265f * 60;
    if (degrees != 0) transform().Rotate(kv::kRight, degrees, kv::Space::Self);
}
