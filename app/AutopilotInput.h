// The autopilot's hands: it presses keys and taps buttons through the input layer, as a player
// does, so a run it drives is recorded like any other and replays without it.
#pragma once

#include "engine/input/Input.h"

namespace kv {
class Engine;
}
class Touchable;

// Presses and releases the key within the next frame.
void AutopilotPressKey(kv::KeyCode k);
// Taps the button where the player sees it, through the touch dispatcher whose camera reaches
// it. When no dispatcher reaches it (covered, or off screen) it is pressed directly, which a
// replay cannot repeat; that is logged. Returns true when the tap went through input.
bool AutopilotTap(kv::Engine& engine, Touchable* button);
