// The HUD's power-up buttons, bottom left above the steering buttons: the shield (with the
// number of shields held) and the phantom (lit only while the phantom item is switched on; it
// counts its 30 s down and is then spent for the run).
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace kv {
class Engine;
class SceneObject;
}  // namespace kv

void BuildPowerupButtons(kv::Engine& e, kv::SceneObject* hud, kv::Handle<kv::Camera> view);
