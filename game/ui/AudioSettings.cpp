/*
 * Keeps both switches and the subscriptions in one state that is created on first use. A change
 * goes to memory, then to the store, then through Raise() to the subscribers and last to the audio
 * sources of the current engine. Access goes through S(), which reads both keys again once the
 * profile's start count has moved; the subscriptions survive that.
 */
#include "game/ui/AudioSettings.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "game/profile/GameSettings.h"
#include "game/ui/MusicONOFF.h"

namespace AudioSettings {
namespace {
struct State {
    int loadedFor = -1;  // the profile start-up the values were read for
    bool music = true;
    bool sound = true;
    std::map<int, std::function<void()>> subs;
    int next = 1;
};
State& S() {
    static State s;
    int start = GameSettings::StartCount();
    if (s.loadedFor != start) {
        s.loadedFor = start;
        kv::PrefsStore& p = kv::PrefsStore::Instance();
        // Only a stored 1 means on: a missing key reads as on, any other number as off.
        s.music = p.GetInt(MusicKey, 1) == 1;
        s.sound = p.GetInt(SoundKey, 1) == 1;
    }
    return s;
}
void ApplyCurrent() {
    if (kv::Engine* e = kv::Engine::CurrentOrNull()) Apply(*e);
}
}  // namespace

bool Music() {
    return S().music;
}
void SetMusic(bool on) {
    S().music = on;
    kv::PrefsStore::Instance().SetInt(MusicKey, on ? 1 : 0);
    Raise();
}
bool Sound() {
    return S().sound;
}
void SetSound(bool on) {
    S().sound = on;
    kv::PrefsStore::Instance().SetInt(SoundKey, on ? 1 : 0);
    Raise();
}

int Subscribe(std::function<void()> fn) {
    State& s = S();
    s.subs[s.next] = std::move(fn);
    return s.next++;
}
void Unsubscribe(int token) {
    S().subs.erase(token);
}
void Raise() {
    // Subscribers run from a copy, so one may subscribe or unsubscribe during the round. The
    // lookup in the live map skips one that an earlier subscriber has just removed.
    auto copy = S().subs;
    for (auto& [k, f] : copy)
        if (S().subs.count(k)) f();
    ApplyCurrent();
}

void Apply(kv::Engine& engine) {
    bool sound = Sound();
    for (kv::AudioSource* a : engine.FindObjectsOfType<kv::AudioSource>(true)) {
        if (a->GetComponent<MusicInLevel>()) continue;  // the music players apply themselves
        a->mute = !sound;
    }
    for (MusicInLevel* m : engine.FindObjectsOfType<MusicInLevel>(true)) m->Apply();
}

void Install(kv::Engine& engine) {
    engine.OnSceneLoaded([&engine](kv::Scene&) { Apply(engine); });
}
}  // namespace AudioSettings
