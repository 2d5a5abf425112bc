/*
 * Builds a new four-corner quad for each state shown and passes touches on to the subscribers. A
 * touch leaves the status as it is; the picture changes when a subscriber calls Change().
 */
#include "game/ui/ButtonSwitcher.h"

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

int ButtonSwitcher::AddTouched(std::function<void()> fn) {
    touched_[next_] = std::move(fn);
    return next_++;
}

void ButtonSwitcher::RemoveTouched(int token) {
    touched_.erase(token);
}

void ButtonSwitcher::Change(bool on) {
    status = on;
    auto* r = GetComponent<kv::MeshRenderer>();
    if (!r) return;
    auto m = std::make_shared<kv::Mesh>();
    m->name = "ButtonSwitcher";
    m->vertices = {{-1, 0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}, {-1, -0.5f, 0}};
    // On maps v 0 to 0.5 and off maps v 0.5 to 1, with v1 at the top corners.
    float v0 = on ? 0.f : 0.5f, v1 = on ? 0.5f : 1.f;
    m->uv = {{0, v1}, {1, v1}, {1, v0}, {0, v0}};
    m->triangles = {0, 1, 2, 2, 3, 0};
    m->normals.assign(4, kv::Vec3(0, 0, -1));
    m->RecalculateBounds();
    m->UploadMeshData();
    r->mesh = m;
}

void ButtonSwitcher::OnTouch() {
    auto copy = touched_;
    for (auto& [k, f] : copy)
        if (touched_.count(k)) f();
}
