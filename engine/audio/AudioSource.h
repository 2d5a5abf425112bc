// A sound player on a scene object: clip, play/stop/pause, loop, mute, volume, pitch.
//
// The source's state (isPlaying, time) is kept on the main thread from the frame clock, so it is
// the same with a sound card, with none, and in headless runs. A disabled or inactive source is
// silent and stops; a muted one keeps playing silently. Music that must survive scene loads sits on
// an object kept with DontDestroyOnLoad.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace kv {

class AudioSource : public Component {
    KV_COMPONENT(AudioSource)
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;
    bool loop = false;
    bool mute = false;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever this source plays, once.
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);
    bool isPlaying() const { return playing_ && !paused_; }
    float time() const { return time_; }
    void setTime(float t);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal to the audio module.
    void Advance(float realDt);
    int voiceId() const { return voice_; }

  private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    int voice_ = 0;
};

// Master volume and pause of everything heard.
class AudioListener : public Component {
    KV_COMPONENT(AudioListener)
  public:
    static float volume();
    static void setVolume(float v);
    static bool pause();
    static void setPause(bool p);
};

}  // namespace kv
