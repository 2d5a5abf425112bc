/*
 * Changes the queue once, at start; without a renderer or material nothing happens.
 */
#include "game/util/Priority.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

void Priority::Start() {
    if (auto* r = GetComponent<kv::Renderer>())
        if (kv::Material* m = r->material()) m->setRenderQueue(4001);
}
