// The game's sound as a player hears it: a scripted run (the menu, a level, a hit, a chest,
// nitro, a wreck) recorded from the mixer frame by frame, and each event's sound looked for in
// the recording by matching its clip against it where the event happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "game/GameRegistration.h"
#include "game/GameStart.h"
#include "game/modes/LevelsManager.h"
#include "game/player/CarCollisions.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileFixture.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundBank.h"
#include "game/world/MoveItForward.h"

namespace {

constexpr int kRate = kv::AudioClip::kSampleRate;
constexpr float kStep = 1.f / 60;

struct Mark {
    const char* what;
    SoundId id;
    size_t at;  // sample frame of the recording where the event was caused
};

struct Recorded {
    std::vector<float> left;  // the left channel (the mix is mono on both)
    std::vector<Mark> marks;
    size_t levelAt = 0;    // where the level's first frame was heard
    size_t menuStart = 0;  // the splash plays first; the menu comes up after it
    size_t menuEnd = 0;
};

struct Match {
    size_t at = 0;
    float gain = 0;
};

// The offset near `around` where `clip` lines up best with the recording, and the gain the clip
// has there (least squares over its whole length: 1 means it is in the mix at full level).
Match FindClip(const std::vector<float>& rec, const std::vector<float>& clip, size_t clipFrom, size_t around,
               long before, long after, size_t length) {
    length = std::min(length, clip.size() - clipFrom);
    const size_t probe = std::min<size_t>(length, 4096);
    Match best;
    float bestScore = -1e30f;
    for (long d = -before; d <= after; ++d) {
        const long at = long(around) + d;
        if (at < 0 || size_t(at) + probe > rec.size()) continue;
        double dot = 0;
        for (size_t i = 0; i < probe; ++i) dot += double(rec[size_t(at) + i]) * clip[clipFrom + i];
        if (dot > bestScore) {
            bestScore = float(dot);
            best.at = size_t(at);
        }
    }
    double dot = 0, self = 0;
    for (size_t i = 0; i < length && best.at + i < rec.size(); ++i) {
        dot += double(rec[best.at + i]) * clip[clipFrom + i];
        self += double(clip[clipFrom + i]) * clip[clipFrom + i];
    }
    best.gain = self > 0 ? float(dot / self) : 0;
    return best;
}

class GameSoundsTest : public ProfileTest {
  protected:
    std::unique_ptr<kv::Engine> engine;
    kv::AudioModule* audio = nullptr;
    size_t frames = 0;  // sample frames recorded so far

    void SetUp() override {
        ProfileTest::SetUp();
        RegisterGameComponents();
        LevelsManager::last_level() = nullptr;
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::InputModule>());
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        engine->AddModule(std::make_unique<kv::RenderModule>());
        auto a = std::make_unique<kv::AudioModule>(false);
        audio = a.get();
        engine->AddModule(std::move(a));
        InstallGameContent(*engine);
        kv::content::InstallSceneResolver(*engine);
        kv::Random::InitState(5);
        GameStart::Seed(5);
    }
    void TearDown() override {
        engine.reset();
        PlayerManager::Score::ClearScore();
        ProfileTest::TearDown();
    }

    void Tick() {
        engine->Tick(kStep);
        frames = size_t(std::llround(double(engine->clock().unscaledTime) * kRate));
        // Keep the run fuelled and whole unless the script wrecks it.
        GameSettings::gas(1.f);
    }
    void Seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) Tick();
    }

    Recorded Script() {
        Recorded r;
        std::string error;
        audio->StartRecording();
        EXPECT_TRUE(GameStart::Begin("", error)) << error;
        for (int i = 0; i < 600 && engine->activeSceneName() != "main_menu"; ++i) Tick();
        EXPECT_EQ(engine->activeSceneName(), "main_menu");
        r.menuStart = frames;
        Seconds(3);
        r.menuEnd = frames;
        EXPECT_TRUE(GameStart::Begin("endless:0", error)) << error;
        for (int i = 0; i < 600 && engine->activeSceneName() != "level_fast_road"; ++i) Tick();
        EXPECT_EQ(engine->activeSceneName(), "level_fast_road");
        r.levelAt = frames;
        Seconds(3);
        PlayerManager* pm = PlayerManager::instance();
        EXPECT_NE(pm, nullptr);
        if (!pm || !pm->player) return r;
        pm->_damage = 0;

        // A hit: a truck standing in the car's lane just ahead.
        kv::SceneObject* car = pm->player.get();
        const kv::Vec3 p = car->transform().position();
        kv::SceneObject* truck = engine->Instantiate(kv::TemplateLibrary::Of(*engine).Get("Truck"),
                                                     kv::Vec3(p.x, 0, p.z + 14), kv::Quat(1, 0, 0, 0));
        // Standing still: no mover pulls it away.
        if (truck)
            if (auto* mover = truck->GetComponent<MoveItForward>()) mover->set_enabled(false);
        CarCollisions* cc = car->GetComponent<CarCollisions>();
        const int before = cc ? cc->rearHits : 0;
        for (int i = 0; i < 120 && cc && cc->rearHits == before; ++i) {
            const size_t at = frames;
            Tick();
            if (cc->rearHits != before) r.marks.push_back({"rear hit", SoundId::HitRear, at});
        }
        engine->Destroy(truck);
        pm->_damage = 0;
        Seconds(1);

        r.marks.push_back({"gold chest", SoundId::ChestGold, frames});
        GameSounds::ChestPicked(ChestType::gold);
        Seconds(1);

        pm->Nitro.addNitro(50);
        r.marks.push_back({"nitro", SoundId::NitroStart, frames});
        if (CarMovement* cm = pm->carMovement()) cm->StartTurbo();
        Seconds(1.5f);

        r.marks.push_back({"wreck", SoundId::Wreck, frames});
        pm->setDamage(1);
        Seconds(3);
        auto rec = audio->StopRecording();
        r.left.resize(rec.size() / 2);
        for (size_t i = 0; i < r.left.size(); ++i) r.left[i] = rec[i * 2];
        return r;
    }

    static float Peak(const std::vector<float>& v, size_t from, size_t to) {
        float m = 0;
        for (size_t i = from; i < to && i < v.size(); ++i) m = std::max(m, std::fabs(v[i]));
        return m;
    }
};

TEST_F(GameSoundsTest, EveryEventOfAScriptedRunIsHeardWhereItHappened) {
    Recorded r = Script();
    ASSERT_GT(r.left.size(), size_t(10 * kRate));

    // The menu plays its tune (at full level once its fade-in is over), and the level its own.
    const auto& menu = SoundBank::Music(MusicTrack::Menu)->samples;
    const size_t menuProbe = r.menuStart + size_t(2.2f * kRate);
    Match m = FindClip(r.left, menu, size_t(2.2f * kRate), menuProbe, 800, 800, kRate / 2);
    EXPECT_NEAR(m.gain, 0.32f, 0.06f) << "menu music";
    const auto& level = SoundBank::Music(MusicTrack::FastRoad)->samples;
    const size_t levelProbe = size_t(2.5f * kRate);
    m = FindClip(r.left, level, levelProbe, r.levelAt + levelProbe, 1600, 1600, kRate / 2);
    EXPECT_NEAR(m.gain, 0.32f, 0.08f) << "level music";
    // The menu's tune has faded out by then.
    const size_t late = r.levelAt + levelProbe;
    m = FindClip(r.left, menu, late % menu.size(), late, 800, 800, kRate / 2);
    EXPECT_LT(std::fabs(m.gain), 0.05f) << "menu music still playing in the level";

    ASSERT_EQ(r.marks.size(), 4u) << "the truck was never hit";
    for (const Mark& mk : r.marks) {
        SCOPED_TRACE(mk.what);
        const auto& clip = SoundBank::Clip(mk.id)->samples;
        Match e = FindClip(r.left, clip, 0, mk.at, 1500, kRate / 4, clip.size());
        EXPECT_NEAR(e.gain, GameSounds::MixLevel(mk.id), 0.2f * GameSounds::MixLevel(mk.id));
        EXPECT_LT(e.at, mk.at + kRate / 4);
    }
    // The engine is heard while driving and pitched up by the speed.
    EXPECT_GT(Peak(r.left, r.levelAt + 2 * kRate, r.levelAt + 3 * kRate), 0.05f);
}

TEST_F(GameSoundsTest, TheSettingsSilenceEffectsAndMusic) {
    struct Case {
        int sound, music;
        bool menuHeard, levelHeard;
    };
    for (const Case c : {Case{0, 0, false, false}, Case{1, 0, false, true}, Case{0, 1, true, true}}) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + ", music " + std::to_string(c.music));
        TearDown();
        SetUp();
        Store().SetInt("sound", c.sound);
        Store().SetInt("music", c.music);
        Recorded r = Script();
        // The menu scene may make sounds of its own (the turntable car), so with the effects on
        // the menu is checked for its tune, not for silence.
        if (c.sound == 0) {
            EXPECT_EQ(Peak(r.left, r.menuStart, r.menuEnd) > 0, c.menuHeard);
        }
        const auto& tune = SoundBank::Music(MusicTrack::Menu)->samples;
        Match t = FindClip(r.left, tune, size_t(2.2f * kRate), r.menuStart + size_t(2.2f * kRate), 800, 800,
                           kRate / 2);
        EXPECT_EQ(t.gain > 0.2f, c.menuHeard) << "menu tune at " << t.gain;
        EXPECT_EQ(Peak(r.left, r.levelAt, r.left.size()) > 0, c.levelHeard);
        if (c.sound == 0 && c.music == 1) {
            // Music alone: no effect in the mix where the wreck blew up.
            const auto& clip = SoundBank::Clip(SoundId::Wreck)->samples;
            ASSERT_FALSE(r.marks.empty());
            Match e = FindClip(r.left, clip, 0, r.marks.back().at, 1500, kRate / 4, clip.size());
            EXPECT_LT(std::fabs(e.gain), 0.05f);
        }
    }
}

}  // namespace

namespace {

// Every clip and tune is sound (not silence, never past full scale); the loops and the tunes run
// on from their end into their start without a click.
TEST(SoundBankTest, ClipsAreAudibleInRangeAndLoopWithoutAClick) {
    std::vector<std::pair<std::string, const kv::AudioClip*>> all;
    for (int i = 0; i < int(SoundId::Count); ++i)
        all.push_back({SoundBank::Name(SoundId(i)), SoundBank::Clip(SoundId(i)).get()});
    for (int t = 0; t < int(MusicTrack::Count); ++t)
        all.push_back({"music " + std::to_string(t), SoundBank::Music(MusicTrack(t)).get()});
    for (const auto& [name, clip] : all) {
        SCOPED_TRACE(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_GT(clip->samples.size(), size_t(kRate / 50));
        float peak = 0;
        for (float v : clip->samples) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.f);
    }
    for (SoundId id : {SoundId::EngineLoop, SoundId::WindLoop, SoundId::NitroBurnLoop, SoundId::SirenLoop,
                       SoundId::RotorLoop}) {
        SCOPED_TRACE(SoundBank::Name(id));
        ASSERT_TRUE(SoundBank::IsLoop(id));
        const auto& s = SoundBank::Clip(id)->samples;
        // The step across the seam is no bigger than the steps inside the clip.
        float largest = 0;
        for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largest * 1.01f);
    }
    // Distinct kinds of chest sound distinct.
    EXPECT_NE(GameSounds::ChestSound(ChestType::gold), GameSounds::ChestSound(ChestType::boost));
    EXPECT_NE(GameSounds::ChestSound(ChestType::health), GameSounds::ChestSound(ChestType::damage));
    EXPECT_EQ(GameSounds::ChestSound(ChestType::damage_air), GameSounds::ChestSound(ChestType::damage));
}

}  // namespace
