// One call that registers every game component, record and enumeration for scene and template
// files, and the game's template builders. Safe to call more than once.
#pragma once

namespace kv {
class Engine;
}

void RegisterGameComponents();
// Template builders and collision layers that need an engine (call once per Engine).
void InstallGameContent(kv::Engine& engine);
