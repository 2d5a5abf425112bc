// The autopilot's use of the power-ups, through the HUD buttons as a player would touch them:
// the shield when a damage chest lies just ahead in the car's lane or a helicopter is firing
// missiles, the phantom when the road ahead is crowded with traffic.
#pragma once

namespace kv {
class Engine;
}

void UsePowerupsWhenTheyHelp(kv::Engine& engine);
