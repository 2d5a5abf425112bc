/*
 * Mixes the playing voices into stereo and drives the clocks of the registered sources. With a
 * device, SDL's audio thread runs Callback, which calls Mix, while the main thread starts, updates
 * and stops voices; the mutex guards the voice list and the recording between them. The lists of
 * sources belong to the main thread and take no lock. EndFrame advances the sources first, and
 * then, when there is no device, moves the voices on itself, either by mixing into the recording
 * or by stepping their positions.
 */
#include "engine/audio/AudioModule.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kv {
namespace {
// The module made last; sources reach the mixer through it and must cope with null.
AudioModule* gCurrent = nullptr;
float gMasterVolume = 1;
bool gMasterPause = false;
}  // namespace

// Lives on the heap behind impl_, so the address given to SDL as userdata stays the same for the
// module's life.
struct AudioModule::Impl {
    struct Voice {
        // Ids count up from 1, which leaves 0 free to mean no voice.
        int id;
        // Shared ownership keeps the samples alive while they play, even after the source that
        // started them is gone.
        std::shared_ptr<AudioClip> clip;
        // Fractional, because pitch and the device's rate move it by steps that are not whole
        // samples.
        double pos = 0;  // in samples
        bool loop = false;
        float volume = 1;
        float pitch = 1;
        bool paused = false;
    };
    SDL_AudioDeviceID device = 0;
    int deviceRate = AudioClip::kSampleRate;
    bool initialisedAudio = false;
    mutable std::mutex mutex;
    std::vector<Voice> voices;
    std::vector<AudioSource*> sources;
    // Scratch for EndFrame; its contents mean nothing between frames.
    std::vector<AudioSource*> advancing;
    int nextId = 1;
    bool recording = false;
    std::vector<float> recorded;
    double recordDebt = 0;  // the fraction of a sample frame carried to the next frame

    // Sums the voices into interleaved stereo and moves them on; the lock is held by the caller.
    void Mix(float* out, int frames, double rateRatio) {
        std::fill(out, out + size_t(frames) * 2, 0.f);
        // A master pause only silences the output. Voices still move on below, so a one-shot
        // started before it can run out unheard.
        const float master = gMasterPause ? 0.f : gMasterVolume;
        for (Voice& v : voices) {
            const auto& s = v.clip->samples;
            if (v.paused || s.empty()) continue;
            // How far one output frame moves through the clip: at pitch 1 on a 48000 Hz device,
            // 44100 / 48000 = 0.91875 samples. The floor keeps a zero or negative pitch creeping
            // forwards, so pos never runs below the start.
            const double step = std::max(0.01f, v.pitch) * rateRatio;
            for (int i = 0; i < frames; ++i) {
                if (v.pos >= double(s.size())) {
                    if (!v.loop) break;
                    v.pos = std::fmod(v.pos, double(s.size()));
                }
                size_t a = size_t(v.pos);
                // Blends the two samples around pos: 10.25 gives 0.75 of sample 10 and 0.25 of
                // sample 11. After the last sample a loop blends into the first one, so its seam
                // is smooth; a one-shot repeats the last.
                size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
                float f = float(v.pos - double(a));
                float smp = (s[a] * (1 - f) + s[b] * f) * v.volume * master;
                out[i * 2] += smp;
                out[i * 2 + 1] += smp;
                v.pos += step;
            }
        }
        // Several loud voices can add up past full scale, so the sum is cut to the range once all
        // are in.
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
        // Finished one-shots leave here, and a one-shot with an empty clip leaves at its first
        // mix. Loops stay until StopVoice.
        voices.erase(
            std::remove_if(voices.begin(), voices.end(),
                           [](const Voice& v) { return !v.loop && v.pos >= double(v.clip->samples.size()); }),
            voices.end());
    }

    static void Callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<Impl*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        // A frame is two floats, 8 bytes, so 8192 bytes make 1024 frames.
        self->Mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)),
                  double(AudioClip::kSampleRate) / double(self->deviceRate));
    }
};

AudioModule::AudioModule(bool openDevice) : impl_(std::make_unique<Impl>()) {
    gCurrent = this;
    // Room for more voices than ever play at once: a burst of one-shots takes none in play.
    impl_->voices.reserve(64);
    if (!openDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("AudioModule", std::string("no audio (") + SDL_GetError() + "); running silent");
        return;
    }
    impl_->initialisedAudio = true;
    SDL_AudioSpec want{}, have{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Impl::Callback;
    want.userdata = impl_.get();
    // Only the rate may differ from what was asked for; SDL converts the rest, so Mix can count on
    // stereo floats.
    impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!impl_->device) {
        Log::Info("AudioModule", std::string("no sound device (") + SDL_GetError() + "); running silent");
        return;
    }
    // Set before the device is unpaused, since Callback divides by it from its first run.
    impl_->deviceRate = have.freq > 0 ? have.freq : AudioClip::kSampleRate;
    SDL_PauseAudioDevice(impl_->device, 0);
}

AudioModule::~AudioModule() {
    // Closing the device waits for a running callback to end, so none can touch impl_ once it is
    // freed.
    if (impl_->device) SDL_CloseAudioDevice(impl_->device);
    if (impl_->initialisedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (gCurrent == this) gCurrent = nullptr;
}

AudioModule* AudioModule::Current() {
    return gCurrent;
}

bool AudioModule::hasDevice() const {
    return impl_->device != 0;
}

// Returns 0 for a null clip, an id that StopVoice ignores. The start is turned into samples: 0.5 s
// becomes 22050.
int AudioModule::StartVoice(std::shared_ptr<AudioClip> clip, float time, bool loop, float volume,
                            float pitch) {
    if (!clip) return 0;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    int id = impl_->nextId++;
    impl_->voices.push_back(
        {id, std::move(clip), double(time) * AudioClip::kSampleRate, loop, volume, pitch, false});
    return id;
}

// An id whose voice has ended matches nothing and is ignored. The position is left alone, so
// moving a sound takes a new voice.
void AudioModule::UpdateVoice(int id, float volume, float pitch, bool loop, bool paused) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (auto& v : impl_->voices)
        if (v.id == id) {
            v.volume = volume;
            v.pitch = pitch;
            v.loop = loop;
            v.paused = paused;
        }
}

void AudioModule::StopVoice(int id) {
    if (!id) return;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto& vs = impl_->voices;
    vs.erase(std::remove_if(vs.begin(), vs.end(), [id](const Impl::Voice& v) { return v.id == id; }),
             vs.end());
}

void AudioModule::Register(AudioSource* s) {
    auto& v = impl_->sources;
    // Both OnEnable and Play register a source; a second entry would advance its clock twice a
    // frame.
    if (std::find(v.begin(), v.end(), s) != v.end()) return;
    v.push_back(s);
    // The frame's walking copy grows with the list, here rather than in a later frame.
    if (impl_->advancing.capacity() < v.capacity()) impl_->advancing.reserve(v.capacity());
}

void AudioModule::Unregister(AudioSource* s) {
    auto& v = impl_->sources;
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

const std::vector<AudioSource*>& AudioModule::sources() const {
    return impl_->sources;
}

int AudioModule::voiceCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return int(impl_->voices.size());
}

void AudioModule::MixForTest(float* out, int frames) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->Mix(out, frames, 1.0);
}

void AudioModule::StartRecording() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->recording = true;
    // Needed even after StopRecording, which moves the buffer out and leaves it in an unspecified
    // state.
    impl_->recorded.clear();
    impl_->recordDebt = 0;
}

std::vector<float> AudioModule::StopRecording() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->recording = false;
    return std::move(impl_->recorded);
}

bool AudioModule::recording() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->recording;
}

void AudioModule::EndFrame() {
    const float dt = Time::unscaledDeltaTime();
    // Sources keep their own clock so their state is the same with and without a device.
    // A source may stop (and leave the list) while it advances: walk a copy, kept between frames
    // so a frame allocates nothing.
    impl_->advancing.assign(impl_->sources.begin(), impl_->sources.end());
    for (AudioSource* s : impl_->advancing) s->Advance(dt);
    if (!impl_->device && impl_->recording && dt > 0) {
        // The part of a frame left over is carried on, so rounding does not shorten the recording.
        // A step of 0.0125 s wants 551.25 frames: 551 are mixed and 0.25 waits, and after four
        // such steps the total is 2205.
        const double want = double(dt) * AudioClip::kSampleRate + impl_->recordDebt;
        const int frames = int(want);
        impl_->recordDebt = want - frames;
        std::lock_guard<std::mutex> lock(impl_->mutex);
        const size_t at = impl_->recorded.size();
        impl_->recorded.resize(at + size_t(frames) * 2);
        // Mix also moves the voices on, which is why the silent stepping below is a separate
        // branch: running both would play them at double speed.
        impl_->Mix(impl_->recorded.data() + at, frames, 1.0);
    } else if (!impl_->device && dt > 0) {
        // No callback runs: retire voices (one-shots) as if they had played.
        std::vector<float> scratch;
        std::lock_guard<std::mutex> lock(impl_->mutex);
        for (auto& v : impl_->voices)
            if (!v.paused) v.pos += double(dt) * AudioClip::kSampleRate * std::max(0.01f, v.pitch);
        auto& vs = impl_->voices;
        vs.erase(std::remove_if(
                     vs.begin(), vs.end(),
                     [](const Impl::Voice& v) { return !v.loop && v.pos >= double(v.clip->samples.size()); }),
                 vs.end());
        // Wrapped each frame as Mix would do it. An empty clip is passed over, as fmod by 0 gives
        // NaN.
        for (auto& v : vs)
            if (v.loop && !v.clip->samples.empty()) v.pos = std::fmod(v.pos, double(v.clip->samples.size()));
    }
}

// The mixer keeps nothing per scene; sources stop their voices and leave the list by themselves.
void AudioModule::SceneUnloading(Scene&) {}

float AudioListener::volume() {
    return gMasterVolume;
}
void AudioListener::setVolume(float v) {
    gMasterVolume = std::clamp(v, 0.f, 1.f);
}
bool AudioListener::pause() {
    return gMasterPause;
}
void AudioListener::setPause(bool p) {
    gMasterPause = p;
}

}  // namespace kv
