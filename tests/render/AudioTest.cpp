// Sound sources keep their state with no sound card; the mixer sums what plays; music survives a
// scene load.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace kv::test {
namespace {

// Checks audio through two views: the state a source reports (isPlaying, time, voiceCount) and the
// peak of samples mixed on request. Each fixture test gets its own Engine; Source makes a source
// that starts playing, Run moves engine time on in fixed ticks, and Loudness pulls a mix from the
// module. The last test stands apart, building its module with true instead of false and accepting
// a machine with or without a device.
struct AudioTest : ::testing::Test {
    Engine engine;
    AudioModule* audio = nullptr;
    void SetUp() override { audio = engine.AddModule(std::make_unique<AudioModule>(false)); }
    AudioSource* Source(const std::string& clip, bool loop = false) {
        SceneObject* o = engine.CreateObject(clip);
        // The object sleeps while it is set up, so the source wakes with its clip and loop flag
        // already in place and can play on awake.
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = AudioClip::Named(clip);
        s->loop = loop;
        o->SetActive(true);
        return s;
    }
    void Run(float seconds) {
        // The small margin absorbs rounding: if six steps of 0.05 add up to slightly under 0.3,
        // there is still no seventh tick.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) engine.Tick(0.05f);
    }
    float Loudness(int frames = 2048) {
        // Two floats per frame, left and right: 2048 frames need 4096.
        std::vector<float> buf(size_t(frames) * 2);
        audio->MixForTest(buf.data(), frames);
        float peak = 0;
        for (float f : buf) peak = std::max(peak, std::fabs(f));
        return peak;
    }
};

TEST_F(AudioTest, EveryStockSoundHasSomethingToPlay) {
    for (const char* n :
         {"engine", "crash", "pickup", "alert", "button", "nitro", "siren", "explosion", "coin", "music"}) {
        auto c = AudioClip::Named(n);
        ASSERT_NE(c, nullptr) << n;
        EXPECT_GT(c->length(), 0.03f) << n;
        // An unknown name gives a silent clip rather than null, so only the peak proves that the
        // sound exists.
        float peak = 0;
        for (float s : c->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << n;
        EXPECT_LE(peak, 1.5f) << n;
    }
    EXPECT_EQ(AudioClip::Named("engine"), AudioClip::Named("engine"));  // loaded once
    EXPECT_LT(AudioClip::Named("../../etc/passwd")->length(), 0.2f);    // not a name: a silence
}

TEST_F(AudioTest, SourcesPlayOnAwakeStopAtTheEndAndLoopWhenAsked) {
    AudioSource* once = Source("alert");  // 0.45 s
    AudioSource* hum = Source("engine", true);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_TRUE(hum->isPlaying());
    // At 0.3 s the 0.45 s alert is still sounding; the second run takes it to 0.6 s, past its end.
    Run(0.3f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.3f, 0.06f);
    Run(0.3f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_LT(hum->time(), 1.f);  // wrapped around its one-second loop

    hum->pitch = 2;
    float before = hum->time();
    Run(0.2f);
    // Pitch 2 covers 0.4 s of clip in 0.2 s. Adding 1 before fmod handles the wrap: from 0.6 to
    // 0.0 gives -0.6 + 1 = 0.4.
    EXPECT_NEAR(std::fmod(hum->time() - before + 1.f, 1.f), 0.4f, 0.06f);
}

TEST_F(AudioTest, MutedSourcesKeepPlayingSilentlyAndDisabledOnesStop) {
    AudioSource* hum = Source("engine", true);
    EXPECT_GT(Loudness(), 0.05f);
    hum->mute = true;
    // Changes to mute or volume get at least one tick before the mix is measured, so the test does
    // not depend on them reaching the mixer at once.
    Run(0.1f);
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_EQ(Loudness(), 0.f);
    hum->mute = false;
    hum->volume = 0.5f;
    Run(0.05f);
    // Over a whole loop the peak does not depend on where the mix starts.
    float half = Loudness(AudioClip::kSampleRate);
    hum->volume = 1;
    Run(0.05f);
    // Going from volume 0.5 to 1 must double the peak: with half at 0.2, the result has to be
    // within 0.01 of 0.4.
    EXPECT_NEAR(Loudness(AudioClip::kSampleRate), 2 * half, 0.05f * half);

    // Unlike mute, disabling gives up the voice altogether.
    hum->set_enabled(false);
    EXPECT_FALSE(hum->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 0);
    hum->set_enabled(true);  // plays on awake again, as the menu music does when its object wakes
    EXPECT_TRUE(hum->isPlaying());
    hum->gameObject().SetActive(false);
    EXPECT_FALSE(hum->isPlaying());
}

TEST_F(AudioTest, OneShotsAndPauseAndMasterVolume) {
    AudioSource* s = Source("button");
    // Ends the clip that began on awake, so the one voice counted below is the one-shot.
    s->Stop();
    s->PlayOneShot(AudioClip::Named("crash"));
    EXPECT_EQ(audio->voiceCount(), 1);
    EXPECT_FALSE(s->isPlaying());  // one-shots are not the source's own clip
    Run(1.f);
    EXPECT_EQ(audio->voiceCount(), 0);

    AudioSource* m = Source("music", true);
    m->Pause();
    EXPECT_FALSE(m->isPlaying());
    float t = m->time();
    Run(0.2f);
    // Exact equality is meant: a paused source must not advance at all.
    EXPECT_EQ(m->time(), t);
    EXPECT_EQ(Loudness(), 0.f);
    m->UnPause();
    // The source is playing again here, so this silence can only come from the listener's volume.
    AudioListener::setVolume(0);
    EXPECT_EQ(Loudness(), 0.f);
    // The volume is set through a static call, not on the fixture, so it goes back to 1 for the
    // tests that follow as well.
    AudioListener::setVolume(1);
    EXPECT_GT(Loudness(8192), 0.01f);
}

TEST_F(AudioTest, MusicKeptAcrossScenesPlaysOn) {
    // The scenes add nothing themselves, so what exists after a load is what the test made.
    engine.RegisterScene("menu", [](Engine&, Scene&) { return true; });
    engine.RegisterScene("level", [](Engine&, Scene&) { return true; });
    ASSERT_TRUE(engine.LoadSceneNow("menu"));
    AudioSource* music = Source("music", true);
    engine.DontDestroyOnLoad(&music->gameObject());
    AudioSource* local = Source("engine", true);
    // The raw pointer dangles once the scene is gone; the handle can still be asked.
    Handle<AudioSource> localHandle(local);
    Run(0.5f);
    ASSERT_TRUE(engine.LoadSceneNow("level"));
    Run(0.1f);
    EXPECT_FALSE(localHandle);
    EXPECT_TRUE(music->isPlaying());
    // 0.5 s before the load plus 0.1 s after it: the load neither restarts nor skips the music.
    EXPECT_NEAR(music->time(), 0.6f, 0.06f);
    EXPECT_EQ(audio->voiceCount(), 1);
}

TEST(AudioDeviceTest, DummyDriverOrNoDeviceRunsWithoutFailing) {
    Engine engine;
    auto* audio = engine.AddModule(std::make_unique<AudioModule>(true));
    auto* s = engine.CreateObject("s")->AddComponent<AudioSource>();
    s->clip = AudioClip::Named("pickup");
    s->Play();
    // Twenty ticks make one second, enough for the clip to end.
    for (int i = 0; i < 20; ++i) engine.Tick(0.05f);
    EXPECT_FALSE(s->isPlaying());
    (void)audio->hasDevice();
}

}  // namespace
}  // namespace kv::test
