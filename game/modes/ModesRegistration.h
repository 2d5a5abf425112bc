// Registration of the levels, scenario and loading-scene components for scene files, and of the
// templates this subsystem builds in code (the star display, the level looks).
#pragma once

namespace kv {
class Engine;
}

void RegisterModesComponents();
// Template builders of this subsystem (call once per Engine).
void InstallModesContent(kv::Engine& engine);
