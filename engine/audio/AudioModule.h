// The mixer: SDL's audio callback sums the playing voices. With no sound device (or
// SDL_AUDIODRIVER=dummy) it runs silent and every AudioSource still keeps its state.
//
//   engine.AddModule(std::make_unique<AudioModule>());          // opens the device if it can
//   engine.AddModule(std::make_unique<AudioModule>(false));     // silent on purpose
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace kv {

class AudioClip;
class AudioSource;

class AudioModule : public EngineModule {
  public:
    explicit AudioModule(bool openDevice = true);
    ~AudioModule() override;
    static AudioModule* Current();

    bool hasDevice() const;
    void EndFrame() override;
    void SceneUnloading(Scene&) override;

    // Internal to AudioSource.
    int StartVoice(std::shared_ptr<AudioClip> clip, float time, bool loop, float volume, float pitch);
    void UpdateVoice(int id, float volume, float pitch, bool loop, bool paused);
    void StopVoice(int id);
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    int voiceCount() const;
    // The sources that have played and are enabled (main thread).
    const std::vector<AudioSource*>& sources() const;
    // Mixes `frames` samples (stereo interleaved) as the device callback does; tests call it.
    void MixForTest(float* out, int frames);
    // Recording of what would be heard. With no device, each frame then mixes exactly its real
    // step of sound into the recording (stereo interleaved, kSampleRate) rather than only moving
    // the voices on, so a run's sound is the same on every machine. Ignored with a device.
    void StartRecording();
    std::vector<float> StopRecording();
    bool recording() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kv
