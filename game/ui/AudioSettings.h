// The sound settings and the one place that applies them: music on/off ("music", default on) and
// sound effects on/off ("sound", default on), both read from the store at their first use (and
// again after the profile restarts), so they have a value before any toggle exists.
//
// How sound code follows them:
// - Subscribe(fn) is called after every change (the music toggle's `TurnOnOf`).
// - Apply(engine) runs on every change and after every scene load: a source with MusicInLevel
//   follows the music rule of its player; every other source is muted exactly while sound is
//   off. Code that creates sources later in a scene sets `mute = !AudioSettings::Sound()`.
#pragma once

#include <functional>

namespace kv {
class Engine;
}

namespace AudioSettings {
inline constexpr const char* MusicKey = "music";
inline constexpr const char* SoundKey = "sound";

bool Music();
void SetMusic(bool on);
bool Sound();
void SetSound(bool on);

int Subscribe(std::function<void()> fn);
void Unsubscribe(int token);
void Raise();

void Apply(kv::Engine& engine);
// Applies the settings after each scene load of this engine.
void Install(kv::Engine& engine);
}  // namespace AudioSettings
