// The settings screen (music, sound, vibration, speed units) stored, read back and applied; the
// alert line's priorities; and the widgets whose behaviour is more than looks.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/ui/Allerts.h"
#include "game/ui/AudioSettings.h"
#include "game/ui/ButtonSwitcher.h"
#include "game/ui/DotString.h"
#include "game/ui/MenuFixture.h"
#include "game/ui/MenuStations.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/MusicONOFF.h"
#include "game/ui/SpeedUnitsSettings.h"
#include "game/ui/StarsInMenu.h"

namespace St = MenuStations;

// The fixture's start-up walks the player's own route: skip the notifications, tap the SETTINGS
// card, wait for the station to change. Each test here therefore begins on the settings station
// with the menu running, and a failed assert in SetUp stops the test body from running.
class SettingsTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        SkipNotifications();
        Tap(Card("Station0/Content/SETTINGS"));
        TickSeconds(0.5f);
        ASSERT_EQ(station(), St::Settings);
    }
    kv::SceneObject* Row(const std::string& name) { return Card("Station6/Content/" + name); }
    // A music player of the menu and an effects source, as sound code places them.
    kv::AudioSource* menuMusic = nullptr;
    kv::AudioSource* effect = nullptr;
    // Not part of SetUp, because only the sound test needs sources. The closing Tick gives the new
    // components a frame before their state is checked.
    void AddSources() {
        kv::SceneObject* m = engine->CreateObject("MenuMusic");
        menuMusic = m->AddComponent<kv::AudioSource>();
        m->AddComponent<MusicInLevel>()->level = false;
        effect = engine->CreateObject("Horn")->AddComponent<kv::AudioSource>();
        Tick();
    }
};

TEST_F(SettingsTest, MusicAndSoundAreStoredReadBackAndAppliedAtOnce) {
    AddSources();
    EXPECT_TRUE(AudioSettings::Music());
    EXPECT_TRUE(menuMusic->enabled());
    EXPECT_FALSE(menuMusic->mute);
    Tap(Row("MusicSwitch"));
    EXPECT_FALSE(AudioSettings::Music());
    EXPECT_FALSE(Row("MusicSwitch")->GetComponent<ButtonSwitcher>()->status);
    // The default of -1 differs from both stored states, so a key that was never written fails the
    // check instead of passing as 0.
    EXPECT_EQ(kv::PrefsStore::Instance().GetInt("music", -1), 0);
    EXPECT_TRUE(menuMusic->mute);
    // Turning music off has two effects on the menu's source: it is muted and the component is
    // disabled as well. Code that turns music back on has both to undo.
    EXPECT_FALSE(menuMusic->enabled());
    EXPECT_FALSE(effect->mute);  // effects follow their own switch

    Tap(Row("SoundSwitch"));
    EXPECT_EQ(kv::PrefsStore::Instance().GetInt("sound", -1), 0);
    EXPECT_TRUE(effect->mute);
    EXPECT_NE(std::find(events.begin(), events.end(), "ui.music.turn_off"), events.end());

    // A new start reads both back, and the switches show them.
    Close();
    Open();
    EXPECT_FALSE(AudioSettings::Music());
    EXPECT_FALSE(AudioSettings::Sound());
    menu()->QuickChangeMenuCamera(St::Settings);
    Tick();
    EXPECT_FALSE(Row("MusicSwitch")->GetComponent<ButtonSwitcher>()->status);
    EXPECT_FALSE(Row("SoundSwitch")->GetComponent<ButtonSwitcher>()->status);
}

TEST_F(SettingsTest, AFreshInstallHasMusicBeforeAnyToggleExists) {
    // The preferences store is one shared instance, so the menu is closed before the store is
    // pointed at an empty directory. GameSettings::Restart then takes its values from that empty
    // store, and both getters must answer true with no menu built. The store is closed without
    // saving before the menu opens again.
    Close();
    kv::test::TempDir fresh;
    ASSERT_TRUE(kv::PrefsStore::Instance().Open(fresh.path()));
    GameSettings::Restart();
    EXPECT_TRUE(MusicONOFF::music());
    EXPECT_TRUE(AudioSettings::Sound());
    kv::PrefsStore::Instance().CloseWithoutSaving();
    Open();
}

TEST_F(SettingsTest, VibrationIsStoredWithTheControls) {
    EXPECT_TRUE(GameSettings::vibration());
    Tap(Row("VibrationSwitch"));
    EXPECT_FALSE(GameSettings::vibration());
    EXPECT_EQ(kv::PrefsStore::Instance().GetInt("vibration", -1), 0);
    Close();
    Open();
    EXPECT_FALSE(GameSettings::vibration());
}

TEST_F(SettingsTest, TheUnitButtonSwitchesEverySpeedText) {
    // A fresh install shows MPH and offers km/h.
    EXPECT_FALSE(GameSettings::IsKM());
    EXPECT_EQ(TextOf(&Row("Units")->transform().Find("Label")->gameObject()), "Km PH?");
    EXPECT_EQ(TextOf(Row("Unit")), "MPH");
    // 40 is in the game's own speed units. Shown speed is 2.5 times that, 100 km/h, and 100 /
    // 1.609 gives the 62 MPH expected below.
    kv::PrefsStore::Instance().SetFloat("speedRecord", 40);
    // The record was written straight into the store while the station was already showing, so the
    // test leaves the station and enters it again before reading the label. The unit button needs
    // no such trip: its tap alone must change the labels.
    menu()->Back();
    menu()->ChangeMenuCamera(St::Settings, false);
    Tick();
    EXPECT_EQ(TextOf(Row("Record")), "62 MPH");

    Tap(Row("Units"));
    EXPECT_TRUE(GameSettings::IsKM());
    EXPECT_EQ(kv::PrefsStore::Instance().GetInt("KM", -1), 1);
    EXPECT_EQ(TextOf(&Row("Units")->transform().Find("Label")->gameObject()), "Miles PH?");
    EXPECT_EQ(TextOf(Row("Unit")), "km/h");
    EXPECT_EQ(TextOf(Row("Record")), "100 km/h");
}

TEST(AllertsTest, PrioritiesDecideWhichMessageShows) {
    kv::Engine e;
    auto* a = e.CreateObject("Alert")->AddComponent<Allerts>();
    auto tick = [&](float s) {
        for (float t = 0; t < s; t += 1.f / 60) e.Tick(1.f / 60);
    };
    e.Tick(1.f / 60);
    EXPECT_EQ(a->Shown(), "");

    // The damage line has priority 0, so the speed alert that follows may replace it and raises
    // the current priority to 1.
    a->damageAllert();
    EXPECT_EQ(a->Shown(), "DMG");
    a->speedAllert(40, " fast");  // speed alerts override the damage line (priority 0)
    EXPECT_EQ(a->Shown(), std::to_string(int(GameSettings::returnSpeedInUnits(40))) + " fast");
    EXPECT_EQ(a->priority, 1);

    // Priority 5 holds the line against everything up to the tick: speed, chest and bonus alerts,
    // a custom one at 4, then nitro and gold. A refused alert is dropped, not queued, which is why
    // the line is empty once BOSS! has run out.
    a->customizeAllert("BOSS!", 5);
    a->speedAllert(60, "");
    a->ChestMultiplier();
    a->bonusAllert();
    EXPECT_EQ(a->Shown(), "BOSS!");
    a->customizeAllert("lower", 4);
    EXPECT_EQ(a->Shown(), "BOSS!");
    a->nitroAllert();
    a->goldAllert();
    EXPECT_EQ(a->Shown(), "BOSS!");
    tick(2.1f);
    EXPECT_EQ(a->Shown(), "");
    // The priority has to fall back to 0 together with the text, otherwise later low alerts would
    // stay blocked by a message no longer shown.
    EXPECT_EQ(a->priority, 0);

    // The same shown speed is not repeated.
    a->speedAllert(60, "x");
    // The earlier 60 never reached the line, since BOSS! held it, yet it still counts as the last
    // speed. A speed is remembered even when its alert is refused.
    EXPECT_EQ(a->Shown(), "");
    a->ChestMultiplier();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the multiplier's value open.
    EXPECT_EQ(a->Shown().rfind("Chests value x", 0), 0u);

    // After ClearAll even priority 100 shows nothing on the next frame, so it does more than empty
    // the line.
    a->ClearAll();
    a->customizeAllert("anything", 100);
    e.Tick(1.f / 60);
    EXPECT_EQ(a->Shown(), "");
}

TEST(MenuWidgetsTest, FadeItemReachesFullOpacityAndFadesBack) {
    kv::Engine e;
    kv::SceneObject* o = e.CreateObject("Fade");
    auto* r = o->AddComponent<kv::MeshRenderer>();
    r->mesh = kv::Mesh::Quad(1, 1);
    r->setSharedMaterial(kv::Material::Create("Unlit/Transparent", kv::Color::white()));
    auto* f = o->AddComponent<FadeItem>();
    // Twelve simulated seconds are ample for the fade, so the test fixes where the value ends and
    // not how fast it gets there.
    for (int i = 0; i < 60 * 12; ++i) e.Tick(1.f / 60);
    EXPECT_FLOAT_EQ(f->value, 1.f);
    EXPECT_FLOAT_EQ(r->material()->GetColor("_TintColor").a, 1.f);
    f->ON = false;
    f->delay = 0.5f;
    for (int i = 0; i < 60 * 20; ++i) e.Tick(1.f / 60);
    // Fading out runs the value past zero down to minus the delay, here -0.5, while the alpha
    // written to the material stops at 0. Code reading value must not take it for an opacity.
    EXPECT_FLOAT_EQ(f->value, -0.5f);
    EXPECT_FLOAT_EQ(r->material()->GetColor("_TintColor").a, 0.f);
}

TEST(MenuWidgetsTest, DotStringGroupsThousands) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},        {999, "999"},           {1000, "1 000"},
        {1234, "1 234"}, {1000000, "1 000 000"}, {-25000, "-25 000"}};
    for (auto& [n, text] : cases) EXPECT_EQ(DotString::Convert(n), text) << n;
}

TEST(MenuWidgetsTest, ASwitchShowsTheLowerHalfWhenOn) {
    kv::Engine e;
    kv::SceneObject* o = e.CreateObject("Switch");
    o->AddComponent<kv::MeshRenderer>();
    auto* s = o->AddComponent<ButtonSwitcher>();
    int touched = 0;
    s->AddTouched([&] { ++touched; });
    s->Change(true);
    auto mesh = o->GetComponent<kv::MeshRenderer>()->mesh;
    ASSERT_EQ(mesh->vertices.size(), 4u);
    EXPECT_EQ(mesh->triangles, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
    // Both comparisons include 0.5 because the two halves of the texture meet on that edge. The
    // mesh is fetched again after Change(false), so the check also holds if the switch puts a new
    // mesh in place.
    for (const kv::Vec2& uv : mesh->uv) EXPECT_LE(uv.y, 0.5f);
    s->Change(false);
    for (const kv::Vec2& uv : o->GetComponent<kv::MeshRenderer>()->mesh->uv) EXPECT_GE(uv.y, 0.5f);
    s->OnTouch();
    // One call after two uses of Change shows that only a touch notifies listeners. Setting the
    // state from code stays silent, so a listener that calls Change does not trigger itself.
    EXPECT_EQ(touched, 1);
}

TEST(MenuWidgetsTest, AStarRowLightsItsStarsOneAfterAnother) {
    kv::Engine e;
    kv::SceneObject* row = e.CreateObject("Row");
    auto* s = row->AddComponent<StarsInMenu>();
    // With selfEnable off the row waits for TurnOn, which gives the timing below a known start.
    s->selfEnable = false;
    for (int i = 0; i < 5; ++i) {
        kv::SceneObject* star = e.CreateObject("Star", &row->transform());
        auto* r = star->AddComponent<kv::MeshRenderer>();
        r->mesh = kv::Mesh::Quad(1, 1);
        r->setSharedMaterial(kv::Material::Create("Unlit/Transparent", kv::Color::white()));
        s->stars.push_back(star);
    }
    e.Tick(0.01f);
    s->TurnOn(3);
    const float step = 0.01f;
    std::vector<float> litAt;
    for (float t = 0; t < 1; t += step) {
        int before = s->LitCount();
        e.Tick(step);
        // The recorded time is that of the tick's start. Stars are due 0.05 s after TurnOn and
        // then 0.2 s apart, so the third comes at 0.05 + 2 * 0.2 = 0.45. The tolerance of 0.02 is
        // two steps.
        if (s->LitCount() > before) litAt.push_back(t);
    }
    ASSERT_EQ(litAt.size(), 3u);
    const float want[] = {0.05f, 0.25f, 0.45f};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(litAt[size_t(k)], want[k], 0.02f) << "star " << k;
    e.Tick(3);
    e.Tick(0.1f);
    // After the long wait a lit star rests at 1.2 times its size. Index 3 is the first star beyond
    // the three lit ones and keeps scale 1.
    EXPECT_NEAR(s->stars[0]->transform().localScale().x, 1.2f, 0.01f);
    EXPECT_FLOAT_EQ(s->stars[3]->transform().localScale().x, 1.f);
}
