// Makes the traffic and enemy components, their records and enumerations known to scene and
// template files, and installs the traffic templates built in code.
#pragma once

namespace kv {
class Engine;
}

void RegisterMobComponents();
// Template builders for trucks, tractor units, trailers and patrol police (call once per Engine).
void InstallTrafficTemplates(kv::Engine& engine);
// Template builders for the career missions' thief truck, Tatiana and gold-run truck.
void InstallCareerTemplates(kv::Engine& engine);
