// Makes the chest components known to scene and template files, and installs the chest templates
// built in code (one per kind, named "Chest_<kind>").
#pragma once

#include <string>
#include <vector>

#include "game/pickups/ChestType.h"

namespace kv {
class Engine;
}

void RegisterPickupComponents();
void InstallPickupTemplates(kv::Engine& engine);
std::string ChestTemplateName(ChestType type);
// The chest presets road pieces may carry.
std::vector<std::string> ChestPresetNames();
