/*
 * Connects the settings screen's two switches to the stored sound settings, and the music players
 * to the same store. A touch flips the setting, reports it and redraws the switch; storing the
 * music setting notifies the subscribed players, which then work out afresh whether to play. The
 * background-sound object keeps to a single copy across scene loads.
 */
#include "game/ui/MusicONOFF.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/modes/LevelsManager.h"
#include "game/ui/AudioSettings.h"

bool MusicONOFF::music() {
    return AudioSettings::Music();
}

void MusicONOFF::OnEnable() {
    if (ButtonSwitcher* b = button.get()) {
        token_ = b->AddTouched([this] { OnChange(); });
        b->Change(music());
    }
}

void MusicONOFF::OnDisable() {
    if (ButtonSwitcher* b = button.get()) b->RemoveTouched(token_);
}

void MusicONOFF::Init() {
    if (ButtonSwitcher* b = button.get()) b->Change(music());
    AudioSettings::Raise();
}

void MusicONOFF::OnChange() {
    bool on = !music();
    SWRVE_EventsManager::Music(on);
    AudioSettings::SetMusic(on);  // stores it and raises the change
    if (ButtonSwitcher* b = button.get()) b->Change(on);
}

void SoundONOFF::OnEnable() {
    if (ButtonSwitcher* b = button.get()) {
        token_ = b->AddTouched([this] { OnChange(); });
        b->Change(AudioSettings::Sound());
    }
}

void SoundONOFF::OnDisable() {
    if (ButtonSwitcher* b = button.get()) b->RemoveTouched(token_);
}

void SoundONOFF::OnChange() {
    bool on = !AudioSettings::Sound();
    SWRVE_EventsManager::UiEvent(on ? "sound.turn_on" : "sound.turn_off");
    AudioSettings::SetSound(on);
    if (ButtonSwitcher* b = button.get()) b->Change(on);
}

void MusicInLevel::Start() {
    token_ = AudioSettings::Subscribe([this] { Apply(); });
    Apply();
}

void MusicInLevel::OnEnable() {
    Apply();
}

void MusicInLevel::OnDestroy() {
    // The subscription spans disabled periods too, so it has to end here, before the captured
    // pointer dies.
    AudioSettings::Unsubscribe(token_);
}

void MusicInLevel::Apply() {
    if (!audioSource) audioSource = GetComponent<kv::AudioSource>();
    kv::AudioSource* a = audioSource.get();
    if (!a) return;
    // Asked without the advertisement: a music player starting is no moment for one.
    bool inMenu = LevelsManager::LoadedSceneIsMainMenu();
    bool belongs = level ? !inMenu : inMenu;
    bool on = belongs && MusicONOFF::music();
    // Off its own ground a player is disabled but not muted; a level player in a run with music
    // off is both.
    a->mute = belongs && !on;
    if (a->enabled() != on) a->set_enabled(on);
}

void SoundBackGround::Awake() {
    // A second copy removes itself, so the first stays registered.
    if (SoundBackGround* other = Get(); other && other != this) {
        gameObject().engine().Destroy(&gameObject());
        return;
    }
    Set(this);
    gameObject().engine().DontDestroyOnLoad(&gameObject());
}

void SoundBackGround::OnDestroy() {
    // A removed duplicate must leave the first one's registration alone.
    if (Get() == this) Clear();
}
