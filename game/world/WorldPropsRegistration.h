// Scene-file registration of the world bend, the objects kept across scenes, the roadside prop
// movers, the power-ups and car extras and the material effects; and the templates they use:
// the roadside props ("prop_*"), the far scenery ("far_*") and the tooth ornament ("car_tooth").
#pragma once

namespace kv {
class Engine;
}

void RegisterWorldPropsComponents();
void InstallWorldPropsContent(kv::Engine& engine);
