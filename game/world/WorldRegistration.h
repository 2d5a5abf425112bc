// Scene-file registration of the road world, the player's car, the gameplay camera and the car
// catalogue, and the road and car templates built in code.
#pragma once

namespace kv {
class Engine;
}

void RegisterWorldComponents();
void RegisterPlayerComponents();
void RegisterCameraComponents();
void RegisterGarageComponents();
// The "seg_fast_*" road segments, the built-in cars ("car_*") and the dummy car ("car_dummy").
void InstallWorldContent(kv::Engine& engine);
