// The game's sound: one object for the whole process (kept across scene loads) that plays the
// drive (engine and wind pitched and mixed by speed, the nitro burn), every event of a run and
// the music of the menu and of each level, crossfading between tunes when the scene changes.
//
// The drive and most run events are heard by watching the run's own state each frame (the car's
// speed, lane, nitro and hit counters, the chests collected, the wreck, the save-me countdown),
// so the systems that
// cause them need not know about sound. Systems whose events leave no such trace call in:
//
//   GameSounds::Play(SoundId::MissileLaunch);
//   GameSounds::ChestPicked(ChestType::gold);
//   GameSounds::SetLoop(SoundId::RotorLoop, true);   // while the chopper is up
//
// The settings mute for real: "sound" 0 stops every effect, "music" 0 the music (both stored
// ints, 1 = on, read live from the profile store).
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/pickups/ChestType.h"
#include "game/sound/SoundBank.h"

namespace kv {
class AudioSource;
class Engine;
class SceneObject;
}  // namespace kv

class GameSounds : public kv::Component {
    KV_COMPONENT(GameSounds)
  public:
    static GameSounds* instance();
    // The sound object, made (and kept across scene loads) on the first call.
    static GameSounds* Ensure(kv::Engine& engine);

    // A one-shot at its mixing level times `volume`; nothing while effects are off.
    static void Play(SoundId id, float volume = 1);
    static void ChestPicked(ChestType type);
    static SoundId ChestSound(ChestType type);
    // Starts or stops a loop that another system owns (siren, rotor).
    static void SetLoop(SoundId loop, bool on, float volume = 1);

    static bool SoundOn();
    static bool MusicOn();
    static MusicTrack TrackForScene(const std::string& sceneName);
    // The level a one-shot is mixed at (before `volume` and the master volume).
    static float MixLevel(SoundId id);
    // Seconds a music change takes to crossfade.
    static constexpr float CrossfadeSeconds = 2.f;

    MusicTrack currentTrack() const { return track_; }
    // What the drive loops play at now (for tests and the summary).
    float enginePitch() const;
    float engineVolume() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    kv::AudioSource* MakeSource(const char* name, bool loop);
    void FollowScene();
    void FollowMusic(float dt);
    void FollowDrive(float dt);
    void FollowCountdown();
    void FollowChests();
    void PlayHere(SoundId id, float volume);

    kv::AudioSource* oneShots_ = nullptr;
    kv::AudioSource* engine_ = nullptr;
    kv::AudioSource* wind_ = nullptr;
    kv::AudioSource* burn_ = nullptr;
    std::array<kv::AudioSource*, 2> loops_{};  // siren, rotor
    std::array<float, 2> loopWanted_{};
    std::array<kv::AudioSource*, 2> music_{};
    std::array<float, 2> musicGain_{};
    int musicFront_ = 0;
    MusicTrack track_ = MusicTrack::None;
    std::string scene_;

    // What was seen of the run last frame.
    kv::Handle<kv::SceneObject> car_;
    int lane_ = -1;
    int side_ = 0, rear_ = 0, front_ = 0;
    bool turbo_ = false;
    bool killed_ = false;
    int countdownSecond_ = -1;
    float driveGain_ = 0;
    bool policeSiren_ = false;
    int showToken_ = 0;
    kv::Handle<kv::Component> chestManager_;
    std::array<int, 9> chests_{};
};
