// The interface's colours, shared by the main menu and the in-level interface so the two read as
// one game. Panel and Card, and Nitro and Blue, are near but not the same: each screen keeps the
// shade it was drawn with.
#pragma once

#include "engine/math/Math.h"

namespace Palette {
// Backgrounds.
inline constexpr kv::Color Panel{0.06f, 0.08f, 0.14f, 0.78f};  // HUD panels over the road
inline constexpr kv::Color Card{0.06f, 0.08f, 0.13f, 0.86f};   // the menu's cards
inline constexpr kv::Color Window{0.09f, 0.12f, 0.2f, 1};
inline constexpr kv::Color Rim{0.2f, 0.75f, 0.85f, 1};
inline constexpr kv::Color Backdrop{0, 0, 0, 0.6f};
// Texts.
inline constexpr kv::Color Text{1, 1, 1, 1};
inline constexpr kv::Color Muted{0.72f, 0.8f, 0.9f, 1};
inline constexpr kv::Color Highlight{1, 0.85f, 0.2f, 1};
// Buttons and what they stand for.
inline constexpr kv::Color Gold{1, 0.8f, 0.15f, 1};
inline constexpr kv::Color Go{0.15f, 0.68f, 0.35f, 1};
inline constexpr kv::Color Stop{0.78f, 0.2f, 0.2f, 1};
inline constexpr kv::Color Neutral{0.24f, 0.3f, 0.42f, 1};
inline constexpr kv::Color Shop{0.85f, 0.55f, 0.1f, 1};
inline constexpr kv::Color Health{0.9f, 0.15f, 0.2f, 1};
inline constexpr kv::Color Blue{0.2f, 0.5f, 0.95f, 1};  // the menu's blue buttons and props
inline constexpr kv::Color Nitro{0.2f, 0.55f, 1, 1};    // nitro in runs: its button and offers
inline constexpr kv::Color SpeedBar{1, 0.55f, 0.1f, 1};
inline constexpr kv::Color Video{0.5f, 0.32f, 0.85f, 1};  // a rewarded video's offer
}  // namespace Palette
