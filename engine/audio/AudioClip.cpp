/*
 * Makes mono float clips at 44.1 kHz, either generated in code or converted from WAV files through
 * SDL. A request by name goes through Named, which tries its cache, then a file in the content
 * folder, then Synthesize, so the caller gets a clip even for a bad name or an unreadable file.
 * The generators share three helpers: Make sizes a zeroed buffer, Tone adds sines onto it and Fade
 * tapers its ends. The cache has no lock, so calls to Named must not overlap between threads.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace kv {
namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr int kRate = AudioClip::kSampleRate;

// A negative length counts as 0 and gives an empty clip; 0.1 s gives 4410 zeroed samples.
std::shared_ptr<AudioClip> Make(const std::string& name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(size_t(std::max(0.f, seconds) * kRate), 0.f);
    return c;
}

// Short fades at both ends keep generated sounds from clicking.
void Fade(std::vector<float>& s, float inSec, float outSec) {
    // The first and last samples become exactly 0. A fade of no length skips its loop, so nothing
    // is divided by zero, and the size tests cover a clip shorter than its fade.
    size_t in = size_t(inSec * kRate), out = size_t(outSec * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

// Adds to what the buffer holds, so calls can overlap into chords; whatever runs past the clip's
// end is dropped. A decay of 0 holds the level, while 9 leaves exp(-0.9), about 0.41 of it, after
// 0.1 s.
void Tone(std::vector<float>& s, float start, float len, float freq, float amp, float decay = 0) {
    size_t a = size_t(start * kRate), n = size_t(len * kRate);
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
        float t = float(i) / kRate;
        float env = decay > 0 ? std::exp(-t * decay) : 1.f;
        s[a + i] += amp * env * std::sin(kTwoPi * freq * t);
    }
}

// Named puts the name into a file path: with neither dots nor slashes allowed, it cannot lead to
// another folder.
bool SafeName(const std::string& n) {
    return !n.empty() && n.size() < 64 && std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Silence(float seconds) {
    return Make("silence", seconds);
}

std::shared_ptr<AudioClip> AudioClip::Synthesize(const std::string& kind) {
    // Seeded from the kind, so a kind gets the same seed each time it is generated within a run.
    Rng rng(0x5eed + std::hash<std::string>{}(kind));
    auto noise = [&] { return float(rng.NextDouble() * 2 - 1); };
    if (kind == "silence") return Silence(0.1f);
    if (kind == "engine") {
        // One second holding whole cycles of every partial, so the loop joins without a seam.
        auto c = Make(kind, 1.f);
        for (size_t i = 0; i < c->samples.size(); ++i) {
            float t = float(i) / kRate;
            float saw = 0;
            for (int h = 1; h <= 6; ++h) saw += std::sin(kTwoPi * 55.f * h * t) / float(h);
            c->samples[i] = 0.35f * saw * (0.85f + 0.15f * std::sin(kTwoPi * 6.f * t));
        }
        return c;
    }
    if (kind == "crash" || kind == "explosion") {
        float len = kind == "crash" ? 0.7f : 1.4f;
        auto c = Make(kind, len);
        // lp follows the noise by the fraction k per sample, which smooths it. The explosion's
        // smaller k gives a duller and quieter rumble, hence the gain of 2.5 further down.
        float lp = 0, k = kind == "crash" ? 0.35f : 0.08f;
        for (size_t i = 0; i < c->samples.size(); ++i) {
            float t = float(i) / kRate;
            lp += k * (noise() - lp);
            c->samples[i] =
                0.9f * lp * std::exp(-t * (kind == "crash" ? 6.f : 2.5f)) * (kind == "crash" ? 1.f : 2.5f);
        }
        Tone(c->samples, 0, len, kind == "crash" ? 90.f : 45.f, 0.4f, 5.f);
        Fade(c->samples, 0.002f, 0.05f);
        return c;
    }
    if (kind == "pickup" || kind == "coin") {
        auto c = Make(kind, 0.3f);
        const float notes[] = {660, 880, 1320};
        int count = kind == "coin" ? 2 : 3;
        // Each note starts 0.07 s after the last and runs to the clip's end. A coin plays two
        // notes, 660 and 880 raised by half to 990 and 1320 Hz; a pickup plays all three as
        // listed.
        for (int i = 0; i < count; ++i)
            Tone(c->samples, i * 0.07f, 0.3f - i * 0.07f, notes[i] * (kind == "coin" ? 1.5f : 1.f), 0.35f,
                 9.f);
        Fade(c->samples, 0.002f, 0.03f);
        return c;
    }
    if (kind == "alert") {
        auto c = Make(kind, 0.45f);
        Tone(c->samples, 0, 0.2f, 988, 0.4f);
        Tone(c->samples, 0.22f, 0.2f, 740, 0.4f);
        Fade(c->samples, 0.005f, 0.02f);
        return c;
    }
    if (kind == "button") {
        auto c = Make(kind, 0.06f);
        Tone(c->samples, 0, 0.06f, 1800, 0.5f, 70.f);
        Fade(c->samples, 0.001f, 0.01f);
        return c;
    }
    if (kind == "nitro") {
        auto c = Make(kind, 0.9f);
        float lp = 0;
        for (size_t i = 0; i < c->samples.size(); ++i) {
            float t = float(i) / kRate;
            // The smoothing opens up as the sound goes on, from 0.05 at the start to 0.32 at 0.9
            // s, so the hiss brightens. The half sine on the next line starts and ends near 0,
            // which does the work of Fade.
            lp += (0.05f + 0.3f * t) * (noise() - lp);
            c->samples[i] = 0.8f * lp * std::sin(3.14159f * t / 0.9f);
        }
        return c;
    }
    if (kind == "siren") {
        auto c = Make(kind, 1.2f);
        float phase = 0;
        for (size_t i = 0; i < c->samples.size(); ++i) {
            float t = float(i) / kRate;
            float f = 750 + 350 * std::sin(kTwoPi * t / 1.2f);
            // The phase is summed step by step because the pitch moves between 400 and 1100 Hz;
            // sin(f * t) with a changing f would jump. The sweep averages 750 Hz, so 1.2 s holds
            // 900 whole cycles and the clip can loop.
            phase += kTwoPi * f / kRate;
            c->samples[i] = 0.3f * std::sin(phase);
        }
        return c;
    }
    if (kind == "music") {
        // Eight bars of a plain arpeggio: enough to hear that the music plays and loops.
        auto c = Make(kind, 4.f);
        const float chords[4][3] = {
            {220, 277.2f, 329.6f}, {196, 246.9f, 293.7f}, {174.6f, 220, 261.6f}, {196, 246.9f, 293.7f}};
        for (int bar = 0; bar < 4; ++bar)
            for (int step = 0; step < 8; ++step) {
                // Steps 0-2 climb the chord, 3-5 repeat it an octave up and 6-7 begin it again:
                // the first bar plays 220, 277.2, 329.6, 440, 554.4, 659.2, 220, 277.2 Hz.
                float f = chords[bar][step % 3] * (step >= 3 && step < 6 ? 2.f : 1.f);
                Tone(c->samples, bar * 1.f + step * 0.125f, 0.2f, f, 0.18f, 10.f);
            }
        for (int bar = 0; bar < 4; ++bar) Tone(c->samples, bar * 1.f, 1.f, chords[bar][0] / 2, 0.15f, 2.f);
        return c;
    }
    Log::Warning("AudioClip", "no generated sound named \"" + kind + "\"; using a short silence");
    return Silence(0.1f);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    SDL_AudioSpec format;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &buf, &len)) {
        Log::Warning("AudioClip::LoadWav", "cannot read " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 1, kRate) < 0) {
        SDL_FreeWAV(buf);
        Log::Warning("AudioClip::LoadWav", "cannot convert " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place and may need up to len_mult times the input's size on the way, so the
    // buffer is made that large first.
    std::vector<Uint8> work(size_t(len) * size_t(std::max(1, cvt.len_mult)));
    std::copy(buf, buf + len, work.begin());
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = int(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("AudioClip::LoadWav", "cannot convert " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // When no conversion was needed, the bytes are already mono floats at kRate and len_cvt is not
    // the length to use.
    size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(len);
    auto c = std::make_shared<AudioClip>();
    c->name = std::filesystem::path(path).stem().string();
    c->samples.resize(bytes / sizeof(float));
    std::copy_n(reinterpret_cast<const float*>(work.data()), c->samples.size(), c->samples.data());
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Named(const std::string& name) {
    // Keyed by the name asked for and never emptied, so callers share one clip per name and a
    // change to its samples reaches them all. Fallbacks are stored too, so a missing sound is
    // looked up and logged once.
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> c;
    if (SafeName(name)) {
        std::string file = content::ContentDir() + "/sounds/" + name + ".wav";
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) c = LoadWav(file);
    } else {
        Log::Warning("AudioClip::Named", "not a sound name: \"" + name.substr(0, 64) + "\"");
    }
    if (!c) c = Synthesize(SafeName(name) ? name : "silence");
    cache[name] = c;
    return c;
}

}  // namespace kv
