// The in-level interface as one template built in code: its own camera (orthographic, drawing
// only the touch layer, over the gameplay view), the HUD (score, health packs, nitro, fuel, the
// speedometer with its health ring and speed bar, the pause button and the steering buttons) and
// every window of the interface manager, each a panel of text and buttons. Level scenes place it
// with the scene part "parts/hud" ({"instance": "InLevelInterface"}).
//
// The interface sits far below the road, out of reach of the gameplay camera, so only its own
// camera draws it and the touch dispatcher on that camera hits its buttons.
#pragma once

#include <memory>

namespace kv {
class Engine;
class SceneObject;
class Texture;
}  // namespace kv

namespace InLevelInterface {

inline constexpr const char* TemplateName = "InLevelInterface";
inline constexpr int TouchLayer = 13;
inline constexpr float ViewHalfHeight = 5;  // the interface camera's orthographic size

// Adds the template's builder to the engine's template library.
void Install(kv::Engine& engine);
// Builds the template tree (what the library's builder does) and returns its root.
kv::SceneObject* Build(kv::Engine& engine);

// Ten digits side by side, for split-flap faces (offset digit / 10, scale 0.1).
std::shared_ptr<kv::Texture> DigitStrip();
// A bar whose left half is the fill (white) and right half the empty track.
std::shared_ptr<kv::Texture> BarTexture();

}  // namespace InLevelInterface
