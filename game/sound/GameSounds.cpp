/*
 * Keeps one sound object alive across scenes and plays the game's effects, loops and music through
 * it. Other code can ask for sounds through static calls, which do nothing without an instance.
 * The remaining sounds come from polling: Update compares the scene, car, countdown and chests
 * with what it saw before and plays a sound on a change. Awake builds the sources that Update
 * relies on, and the scene is followed before the music, so a new tune begins its fade in the same
 * frame.
 */
#include "game/sound/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "game/mobs/MobManager.h"
#include "game/mobs/PoliceMovement.h"
#include "game/modes/TimeCount.h"
#include "game/pickups/ChestManager.h"
#include "game/player/CarCollisions.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/ui/GuiManager.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

namespace {
kv::Handle<GameSounds>& Stored() {
    static kv::Handle<GameSounds> h;
    return h;
}

// Closes a share of the gap per call. At rate 6 and 0.1 s that share is 0.6; at 0.5 s it would be
// 3, and the clamp makes it land on the target instead of overshooting.
float Approach(float from, float to, float rate, float dt) {
    return from + (to - from) * std::clamp(rate * dt, 0.f, 1.f);
}

void OnShow(int id) {
    if (id == int(MenuLeveLEventHandlerType::ON_CASH_EARNED)) GameSounds::Play(SoundId::CashEarned);
    // The 0.5 scales the mix level of 0.3, so the camera change is heard at 0.15.
    if (id == int(MenuLeveLEventHandlerType::CAMERA_CHANGE)) GameSounds::Play(SoundId::LaneChange, 0.5f);
}
}  // namespace

GameSounds* GameSounds::instance() {
    GameSounds* g = Stored().get();
    // An object on its way out counts as absent, so Ensure can make a new one and no sound is sent
    // to it.
    return g && !g->gameObject().isDestroying() ? g : nullptr;
}

GameSounds* GameSounds::Ensure(kv::Engine& engine) {
    if (GameSounds* g = instance()) return g;
    kv::SceneObject* o = engine.CreateObject("GameSounds");
    // Marked to survive scene loads, so music and fades carry on from one scene to the next.
    engine.DontDestroyOnLoad(o);
    return o->AddComponent<GameSounds>();
}

bool GameSounds::SoundOn() {
    // A setting not stored yet reads as on; a stored value other than 1 means off.
    return kv::PrefsStore::Instance().GetInt("sound", 1) == 1;
}

bool GameSounds::MusicOn() {
    return kv::PrefsStore::Instance().GetInt("music", 1) == 1;
}

MusicTrack GameSounds::TrackForScene(const std::string& s) {
    if (s == "main_menu") return MusicTrack::Menu;
    if (s == "level_fast_road") return MusicTrack::FastRoad;
    if (s == "level_night") return MusicTrack::Night;
    if (s == "level_storm_drains") return MusicTrack::StormDrains;
    if (s == "level_road_66") return MusicTrack::Road66;
    // Any other level plays the highway tune; the loading scene keeps what was playing.
    if (s.rfind("level_", 0) == 0) return MusicTrack::FastRoad;
    return MusicTrack::None;
}

// Base loudness per effect, which PlayHere multiplies by the caller's volume: a UiClick asked for
// at 0.5 plays at 0.2.
float GameSounds::MixLevel(SoundId id) {
    switch (id) {
        case SoundId::Wreck:
        case SoundId::MissileBlast:
        case SoundId::ChestExplosive:
            return 0.55f;
        case SoundId::HitFront:
        case SoundId::HitRear:
        case SoundId::HitSide:
            return 0.5f;
        case SoundId::NitroStart:
        case SoundId::PlanePass:
            return 0.45f;
        case SoundId::LaneChange:
            return 0.3f;
        case SoundId::UiClick:
        case SoundId::CountdownTick:
            return 0.4f;
        default:
            return 0.42f;
    }
}

SoundId GameSounds::ChestSound(ChestType type) {
    switch (type) {
        case ChestType::gold:
            return SoundId::ChestGold;
        case ChestType::boost:
            return SoundId::ChestNitro;
        case ChestType::health:
            return SoundId::ChestRepair;
        case ChestType::damage:
        case ChestType::damage_air:
        case ChestType::damage_crane:
            return SoundId::ChestDamage;
        case ChestType::MB:
            return SoundId::ChestSecret;
        case ChestType::explosive:
        case ChestType::drum:
            return SoundId::ChestExplosive;
    }
    // Reached for a value outside the listed cases, which can arise because FollowChests casts an
    // index to ChestType.
    return SoundId::ChestGold;
}

void GameSounds::Play(SoundId id, float volume) {
    if (GameSounds* g = instance()) g->PlayHere(id, volume);
}

void GameSounds::ChestPicked(ChestType type) {
    Play(ChestSound(type));
}

// Stores a wish and plays nothing itself; FollowDrive fades the source towards it. The wish stands
// until the next call for the same loop, so whoever turns it on has to turn it off. Ids other than
// the siren and the rotor are ignored.
void GameSounds::SetLoop(SoundId loop, bool on, float volume) {
    GameSounds* g = instance();
    if (!g) return;
    const int i = loop == SoundId::SirenLoop ? 0 : loop == SoundId::RotorLoop ? 1 : -1;
    if (i < 0) return;
    g->loopWanted_[size_t(i)] = on ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

void GameSounds::PlayHere(SoundId id, float volume) {
    // Loops are refused because they have sources of their own, which can be faded and stopped.
    if (!oneShots_ || SoundBank::IsLoop(id) || !SoundOn()) return;
    oneShots_->PlayOneShot(SoundBank::Clip(id), std::clamp(MixLevel(id) * volume, 0.f, 1.f));
}

kv::AudioSource* GameSounds::MakeSource(const char* name, bool loop) {
    kv::SceneObject* o = engine().CreateObject(name, &transform());
    auto* s = o->AddComponent<kv::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    // Loops start silent and are raised by the follow methods. The one-shot source stays at full
    // volume, since each effect brings its own.
    s->volume = loop ? 0.f : 1.f;
    return s;
}

void GameSounds::Awake() {
    // A second copy leaves before it touches the stored handle or the event handler, so the first
    // one goes on undisturbed.
    if (instance() && instance() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    Stored() = this;
    oneShots_ = MakeSource("OneShots", false);
    engine_ = MakeSource("Engine", true);
    engine_->clip = SoundBank::Clip(SoundId::EngineLoop);
    wind_ = MakeSource("Wind", true);
    wind_->clip = SoundBank::Clip(SoundId::WindLoop);
    burn_ = MakeSource("NitroBurn", true);
    burn_->clip = SoundBank::Clip(SoundId::NitroBurnLoop);
    loops_[0] = MakeSource("Siren", true);
    loops_[0]->clip = SoundBank::Clip(SoundId::SirenLoop);
    loops_[1] = MakeSource("Rotor", true);
    loops_[1]->clip = SoundBank::Clip(SoundId::RotorLoop);
    // Two sources, so that one tune can fade out while the next fades in. They get their clips in
    // FollowScene.
    music_[0] = MakeSource("MusicA", true);
    music_[1] = MakeSource("MusicB", true);
    // The one-shots are made now too: a sound first heard in play then synthesises nothing.
    for (int i = 0; i < int(SoundId::Count); ++i) SoundBank::Clip(SoundId(i));
    showToken_ = _Menu_LeveL_EventDispatcher::AddShowHandler(&OnShow);
}

void GameSounds::OnDestroy() {
    // A discarded duplicate also comes through here. Without this test it would clear the live
    // instance's handle.
    if (Stored().get() == this) {
        Stored().reset();
        _Menu_LeveL_EventDispatcher::RemoveShowHandler(showToken_);
    }
}

void GameSounds::Update() {
    // Real time, not game time: with the game frozen, scaled time would stand still and the fades
    // with it.
    const float dt = kv::Time::unscaledDeltaTime();
    FollowScene();
    FollowMusic(dt);
    FollowDrive(dt);
    FollowCountdown();
    FollowChests();
    // Sound effects of other systems' own sources (the bosses' rotors and engines, missiles,
    // explosions) follow the same setting as ours; only the music follows the music setting.
    if (kv::AudioModule* m = kv::AudioModule::Current()) {
        const bool on = SoundOn();
        for (kv::AudioSource* s : m->sources())
            if (s != music_[0] && s != music_[1]) s->mute = !on;
    }
}

void GameSounds::FollowScene() {
    const std::string& name = engine().activeSceneName();
    if (name == scene_) return;
    scene_ = name;
    // Closing a scene empties the dispatcher's lists: listen again in the new one.
    _Menu_LeveL_EventDispatcher::RemoveShowHandler(showToken_);
    // The old token is removed first, so a handler that is still listed does not end up there
    // twice and sound double.
    showToken_ = _Menu_LeveL_EventDispatcher::AddShowHandler(&OnShow);
    const MusicTrack want = TrackForScene(name);
    // Two levels with the same track share one unbroken tune instead of restarting it.
    if (want == MusicTrack::None || want == track_) return;
    track_ = want;
    // The new tune starts silent on the back source and the two swap places.
    musicFront_ = 1 - musicFront_;
    kv::AudioSource* s = music_[size_t(musicFront_)];
    s->clip = SoundBank::Music(want);
    // The back source may still be fading out from an earlier change; without the reset its
    // leftover gain would pass to the new tune.
    musicGain_[size_t(musicFront_)] = 0;
    s->volume = 0;
    s->Play();
}

void GameSounds::FollowMusic(float dt) {
    const bool on = MusicOn();
    const float level = 0.32f;
    for (int i = 0; i < 2; ++i) {
        kv::AudioSource* s = music_[size_t(i)];
        float& g = musicGain_[size_t(i)];
        const float step = dt / CrossfadeSeconds;
        // The gains move in a straight line and the sine shapes them. At 0.25 and 0.75 the sines
        // are about 0.38 and 0.92, whose squares add up to 1.
        g = i == musicFront_ ? std::min(1.f, g + step) : std::max(0.f, g - step);
        // Equal-power crossfade: the sum stays as loud through the change.
        s->volume = level * std::sin(g * 1.5707963f);
        // Muted rather than stopped, so the tune is still running when the setting is turned back
        // on.
        s->mute = !on;
        if (i != musicFront_ && g <= 0 && s->isPlaying()) s->Stop();
    }
}

void GameSounds::FollowDrive(float dt) {
    const bool soundOn = SoundOn();
    const bool frozen = kv::Time::timeScale() <= 0.01f;
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    CarMovement* cm = pm ? pm->carMovement() : nullptr;
    CarCollisions* cc = car ? car->GetComponent<CarCollisions>() : nullptr;
    float speed = 0;
    // Forward speed along z; rolling backwards counts as standing still.
    if (car)
        if (kv::Rigidbody* rb = car->GetComponent<kv::Rigidbody>()) speed = std::max(0.f, rb->velocity().z);
    const bool alive = pm && car && !pm->killed();
    const bool turbo = alive && cm && cm->turbo() > 1;

    if (car_ != car) {
        // A new car (a run start or a continue): its counters start from what it has.
        car_ = car;
        lane_ = cm ? cm->track() : -1;
        side_ = cc ? cc->sideHits : 0;
        rear_ = cc ? cc->rearHits : 0;
        front_ = cc ? cc->frontHits : 0;
        turbo_ = turbo;
    }
    // Hits are found by comparing counters with the last frame's, so several of one kind in a
    // single frame make one sound.
    if (cc) {
        // Kept in a variable because side_ is overwritten before the lane check below needs the
        // answer.
        const bool sideHit = cc->sideHits > side_;
        if (sideHit) PlayHere(SoundId::HitSide, 1);
        if (cc->rearHits > rear_) PlayHere(SoundId::HitRear, 1);
        if (cc->frontHits > front_) PlayHere(SoundId::HitFront, 1);
        side_ = cc->sideHits;
        rear_ = cc->rearHits;
        front_ = cc->frontHits;
        // A side hit pushes the car over a lane; that is heard as the hit, not as a swerve.
        if (cm && cm->track() != lane_) {
            // Louder with speed: 30 gives 0.75, and 60 or more gives the full 1. At 5 or below the
            // change is silent, yet lane_ is still updated, so it is not heard late.
            if (alive && !sideHit && speed > 5)
                PlayHere(SoundId::LaneChange, std::min(1.f, 0.5f + speed / 120));
            lane_ = cm->track();
        }
    } else if (cm) {
        // Without a collision component there is no hit to tell a swerve from, so a plain lane
        // change is played.
        if (cm->track() != lane_ && alive && speed > 5) PlayHere(SoundId::LaneChange, 1);
        lane_ = cm->track();
    }
    if (turbo && !turbo_) PlayHere(SoundId::NitroStart, 1);
    turbo_ = turbo;
    const bool killed = pm && pm->killed();
    // Sounds on the change to killed, not while it lasts. A revived player, or a missing player
    // manager, arms it again.
    if (killed && !killed_) PlayHere(SoundId::Wreck, 1);
    killed_ = killed;

    // The drive loops: louder and higher with speed, silent while the run is frozen or over.
    const float n = std::clamp(speed / 100.f, 0.f, 1.6f);
    driveGain_ = Approach(driveGain_, alive && !frozen ? 1.f : 0.f, 6, dt);
    const float g = soundOn ? driveGain_ : 0.f;
    // Starts a loop once it is audible and stops it below a small threshold. The threshold is
    // needed because Approach nears zero without quite reaching it on ordinary frames.
    auto drive = [&](kv::AudioSource* s, float volume, float pitch) {
        s->volume = std::clamp(volume * g, 0.f, 1.f);
        s->pitch = pitch;
        s->mute = !soundOn;
        const bool want = s->volume > 0.001f;
        if (want && !s->isPlaying()) s->Play();
        if (!want && s->isPlaying()) s->Stop();
    };
    // At speed 50 the volume is 0.21 and the pitch 0.925; at 100 they are 0.26 and 1.3. Beyond
    // that the volume holds while the pitch climbs until n reaches 1.6.
    drive(engine_, 0.16f + 0.1f * std::min(n, 1.f), 0.55f + 0.75f * n + (turbo ? 0.2f : 0.f));
    // Squared, so wind stays faint at low speed: half of 100 gives a quarter of the volume.
    drive(wind_, 0.3f * n * n, 0.8f + 0.4f * n);
    drive(burn_, turbo ? 0.3f : 0.f, 1.f);

    // Siren while pursuit police are on the road, and whatever other systems asked for.
    bool police = false;
    // A dead or missing player leaves the manager null, which ends the police siren.
    if (MobManager* mm = alive ? MobManager::instance() : nullptr)
        for (auto& h : mm->pursuitPoliceContainer)
            if (PoliceMovement* p = h.get(); p && p->gameObject().activeInHierarchy()) police = true;
    policeSiren_ = police;
    for (int i = 0; i < 2; ++i) {
        float want = loopWanted_[size_t(i)];
        // Slot 0 is the siren, as in SetLoop. Taking the larger value keeps a louder request from
        // being lowered by the police.
        if (i == 0 && policeSiren_) want = std::max(want, 0.6f);
        kv::AudioSource* s = loops_[size_t(i)];
        // Fades from the source's present volume, so a changed wish blends in. A full wish ends at
        // 0.35, the police at 0.21.
        s->volume = Approach(s->volume, soundOn && !frozen ? want * 0.35f : 0.f, 4, dt);
        s->mute = !soundOn;
        const bool play = s->volume > 0.001f;
        if (play && !s->isPlaying()) s->Play();
        if (!play && s->isPlaying()) s->Stop();
    }
}

void GameSounds::FollowCountdown() {
    GuiManager* gui = GuiManager::instance();
    kv::SceneObject* window = gui ? gui->saveMe.get() : nullptr;
    TimeCount* count = gui ? gui->licznikRepairMe.get() : nullptr;
    if (!window || !count || !window->activeInHierarchy() || !count->run || count->finished ||
        count->timeToEnd == TimeCount::NotSet) {
        countdownSecond_ = -1;
        return;
    }
    // One tick each time the shown second changes.
    const int second = int(std::ceil(std::max(0.f, count->timeToEnd)));
    if (second != countdownSecond_) {
        // The -1 marks a countdown not seen yet: one first met at 0 stays silent. The last three
        // seconds tick at full volume.
        if (countdownSecond_ >= 0 || second > 0) PlayHere(SoundId::CountdownTick, second <= 3 ? 1.f : 0.7f);
        countdownSecond_ = second;
    }
}

void GameSounds::FollowChests() {
    ChestManager* cm = PlayerManager::instance() ? ChestManager::instance() : nullptr;
    if (!cm) return;
    if (chestManager_.get() != cm) {
        // A new level: its counts start from what it has.
        chestManager_ = cm;
        chests_ = cm->collected;
        return;
    }
    // The index is the chest type's number. Two chests of one type in the same frame give a single
    // sound.
    for (size_t i = 0; i < chests_.size(); ++i)
        if (cm->collected[i] > chests_[i]) PlayHere(ChestSound(ChestType(int(i))), 1);
    chests_ = cm->collected;
}

float GameSounds::enginePitch() const {
    return engine_ ? engine_->pitch : 0;
}

float GameSounds::engineVolume() const {
    // A stopped engine reports 0, even if its source still holds a small volume.
    return engine_ && engine_->isPlaying() ? engine_->volume : 0;
}
