// Registers the main menu's components (fields readable from scene files, and the references a
// copy of the menu template re-points), and installs the menu template and the sound settings.
#pragma once

namespace kv {
class Engine;
}

void RegisterMenuComponents();
void InstallMenuContent(kv::Engine& engine);
