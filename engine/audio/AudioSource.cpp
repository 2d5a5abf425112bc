/*
 * Plays a clip on a scene object by keeping its own clock and holding the id of a voice in the
 * mixer. Play, Pause, Stop and setTime change the local state whether or not a module exists, and
 * pass the change on when one does. Advance, called once a frame for registered sources, moves the
 * clock and sends the current volume, pitch and loop to the voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioModule.h"

namespace kv {
namespace {
float Audible(const AudioSource& s) {
    return s.mute ? 0.f : std::clamp(s.volume, 0.f, 1.f);
}
}  // namespace

// Copies the settings only. The copy starts stopped with voice 0; sharing the id would let the
// copy's destructor stop the original's voice.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      playOnAwake(o.playOnAwake),
      loop(o.loop),
      mute(o.mute),
      volume(o.volume),
      pitch(o.pitch) {}

AudioSource::~AudioSource() {
    if (AudioModule* m = AudioModule::Current()) {
        m->StopVoice(voice_);
        m->Unregister(this);
    }
}

void AudioSource::Play() {
    AudioModule* m = AudioModule::Current();
    if (m) m->StopVoice(voice_);
    voice_ = 0;
    time_ = 0;
    paused_ = false;
    // An empty clip counts as not playing, with or without a mixer.
    playing_ = clip && !clip->samples.empty();
    if (!playing_) return;
    if (m) {
        m->Register(this);
        voice_ = m->StartVoice(clip, 0, loop, Audible(*this), pitch);
    }
}

void AudioSource::Stop() {
    if (AudioModule* m = AudioModule::Current()) m->StopVoice(voice_);
    voice_ = 0;
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (!playing_) return;
    paused_ = true;
    if (AudioModule* m = AudioModule::Current()) m->UpdateVoice(voice_, Audible(*this), pitch, loop, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioModule* m = AudioModule::Current()) m->UpdateVoice(voice_, Audible(*this), pitch, loop, false);
}

// The voice's id is not kept, so Stop, Pause and later volume changes do not reach it; its level
// is fixed here.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    if (AudioModule* m = AudioModule::Current())
        m->StartVoice(std::move(c), 0, false, Audible(*this) * std::clamp(volumeScale, 0.f, 1.f), pitch);
}

void AudioSource::setTime(float t) {
    if (!clip) return;
    time_ = std::clamp(t, 0.f, clip->length());
    if (playing_) {
        // Restart the voice at the new place.
        if (AudioModule* m = AudioModule::Current()) {
            m->StopVoice(voice_);
            voice_ = m->StartVoice(clip, time_, loop, Audible(*this), pitch);
            // StartVoice gives a running voice, so a paused source has to pause its new one again.
            if (paused_) m->UpdateVoice(voice_, Audible(*this), pitch, loop, true);
        }
    }
}

void AudioSource::OnEnable() {
    if (AudioModule* m = AudioModule::Current()) m->Register(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioModule* m = AudioModule::Current()) m->Unregister(this);
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Advance(float dt) {
    if (!playing_ || paused_ || !clip) return;
    const float len = clip->length();
    // The same pitch floor as in the mixer, so clock and voice keep step.
    time_ += dt * std::max(0.01f, pitch);
    if (time_ >= len) {
        if (loop && len > 0) {
            // Keeps the overshoot: 2.05 s into a 2 s loop goes on from 0.05 s.
            time_ = std::fmod(time_, len);
        } else {
            Stop();
            return;
        }
    }
    // The public fields can be changed at any time without a call, so they are sent to the voice
    // each frame.
    if (AudioModule* m = AudioModule::Current()) m->UpdateVoice(voice_, Audible(*this), pitch, loop, false);
}

}  // namespace kv
