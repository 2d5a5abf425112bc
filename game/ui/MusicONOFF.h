// The settings screen's sound toggles and the music players that follow them.
// - MusicONOFF: the music switch; `music` is the stored setting (AudioSettings).
// - SoundONOFF: the sound-effects switch.
// - MusicInLevel: on a music player; a level player plays everywhere but the main menu, a menu
//   player only there, and only while music is on (muted while it is off).
// - SoundBackGround: the one background-sound object, kept across scene loads.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/ui/ButtonSwitcher.h"
#include "game/util/SingletonBehaviour.h"

class MusicONOFF : public kv::Component {
    KV_COMPONENT(MusicONOFF)
  public:
    kv::Handle<ButtonSwitcher> button;
    static bool music();
    void Start() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;
    void Init();
    void OnChange();

  private:
    int token_ = 0;
};

class SoundONOFF : public kv::Component {
    KV_COMPONENT(SoundONOFF)
  public:
    kv::Handle<ButtonSwitcher> button;
    void OnEnable() override;
    void OnDisable() override;
    void OnChange();

  private:
    int token_ = 0;
};

class MusicInLevel : public kv::Component {
    KV_COMPONENT(MusicInLevel)
  public:
    bool level = true;
    kv::Handle<kv::AudioSource> audioSource;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Apply();

  private:
    int token_ = 0;
};

class SoundBackGround : public kv::Component, public OwnInstance<SoundBackGround> {
    KV_COMPONENT(SoundBackGround)
  public:
    static SoundBackGround* instance() { return Get(); }
    void Awake() override;
    void OnDestroy() override;
};
