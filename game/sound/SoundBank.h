// Every sound and tune of the game, made in code the first time it is asked for and kept for the
// process. Clips are mono at the mixer's rate; loops join without a seam (tails wrap around to
// the start), so they can play for ever.
//
//   auto clip = SoundBank::Clip(SoundId::HitRear);
//   auto tune = SoundBank::Music(MusicTrack::Night);
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

enum class SoundId {
    // Loops the drive keeps running.
    EngineLoop,
    WindLoop,
    NitroBurnLoop,
    SirenLoop,
    RotorLoop,
    // One-shots.
    NitroStart,
    LaneChange,
    HitSide,
    HitRear,
    HitFront,
    Wreck,
    ChestGold,
    ChestNitro,
    ChestRepair,
    ChestDamage,
    ChestSecret,
    ChestExplosive,
    MissileLaunch,
    MissileBlast,
    PlanePass,
    UiClick,
    CountdownTick,
    CashEarned,
    Count
};

enum class MusicTrack { None = -1, Menu = 0, FastRoad, Night, StormDrains, Road66, Count };

class SoundBank {
  public:
    static const std::shared_ptr<kv::AudioClip>& Clip(SoundId id);
    static const std::shared_ptr<kv::AudioClip>& Music(MusicTrack track);
    static bool IsLoop(SoundId id);
    static const char* Name(SoundId id);
};
