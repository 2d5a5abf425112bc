// Registration of the in-level interface's components (and of the run clock, countdowns and the
// window buttons they use) for scene and template files, and the interface's template builder.
#pragma once

namespace kv {
class Engine;
}

void RegisterUiComponents();
// Adds the "InLevelInterface" template builder (call once per Engine).
void InstallUiContent(kv::Engine& engine);
