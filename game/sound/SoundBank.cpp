/*
 * Synthesises the game's sound effects and music loops in code as buffers of float samples.
 * Callers come in through Clip and Music, which look the sound up in one process-wide bank under a
 * lock and build it on its first request, so later requests get the same clip. For an effect, Make
 * picks the generator; for music, Spec supplies the tempo, scale and chords that MusicLoop
 * renders. The generators sum filtered noise and decaying tones sample by sample, then scale the
 * result to a chosen peak, so amplitudes inside a generator set only the balance between its
 * parts. Noise and random choices start from constant seeds.
 */
#include "game/sound/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/Random.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr int kRate = kv::AudioClip::kSampleRate;

using Samples = std::vector<float>;

// The sample count is truncated, and a negative length gives an empty buffer instead of a huge
// unsigned size.
Samples Buffer(float seconds) {
    return Samples(size_t(std::max(0.f, seconds) * kRate), 0.f);
}

// A one-pole low-pass filter; cut-off in Hz.
struct LowPass {
    // The filter's memory, carried from one sample to the next. Give each signal its own instance
    // and feed it in time order.
    float y = 0;
    float operator()(float x, float cutoff) {
        // The share of the gap to the input closed per sample, between 0 and 1. A cut-off of kRate
        // / kTwoPi gives 1 - 1/e, about 0.63. The 1 Hz floor keeps a zero or negative cut-off from
        // freezing the filter or making it run away.
        const float a = 1.f - std::exp(-kTwoPi * std::max(1.f, cutoff) / kRate);
        y += a * (x - y);
        return y;
    }
};

// White noise: a draw of 0.75 becomes 0.5. Every call advances the generator, so adding or
// reordering calls changes all the noise that follows.
struct Noise {
    kv::Rng rng;
    explicit Noise(uint64_t seed) : rng(seed) {}
    float operator()() { return float(rng.NextDouble() * 2 - 1); }
};

// Rises from -1 towards 1 over a cycle and then drops back; phase 0.25 gives -0.5. Taking off the
// floor lets callers pass a phase that keeps growing.
float Saw(float phase) {  // phase in cycles
    return 2.f * (phase - std::floor(phase)) - 1.f;
}
float Square(float phase) {
    return phase - std::floor(phase) < 0.5f ? 1.f : -1.f;
}
// Starts at -1, crosses 0 at a quarter cycle and peaks at 1 halfway.
float Triangle(float phase) {
    return 1.f - 4.f * std::fabs(phase - std::floor(phase) - 0.5f);
}

// Short fades at both ends keep one-shots from clicking.
void Fade(Samples& s, float inSec, float outSec) {
    // A fade of zero length skips its loop, so the division by its length never sees zero. The
    // size checks cover buffers shorter than the fade. The last sample is multiplied by 0, so the
    // sound ends in silence.
    const size_t in = size_t(inSec * kRate), out = size_t(outSec * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

// Scales by the largest magnitude, so samples peaking at 2 with a target of 0.8 are multiplied by
// 0.4. It has to run after everything is mixed in.
void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (m <= 0) return;
    for (float& v : s) v *= peak / m;
}

// Makes a loop of the first `length` samples: the overhang past it is blended into the start,
// so the end runs on into the beginning with no step.
void CloseLoop(Samples& s, size_t length) {
    if (s.size() <= length) return;
    const size_t over = s.size() - length;
    for (size_t i = 0; i < over && i < length; ++i) {
        // The overhang starts at full weight: s[0] becomes s[length], the very sample that
        // followed s[length - 1]. With an overhang of 4 the original start comes back at weights
        // 0, 0.25, 0.5 and 0.75.
        const float w = float(i) / float(over);
        s[i] = s[i] * w + s[length + i] * (1 - w);
    }
    s.resize(length);
}

std::shared_ptr<kv::AudioClip> ClipOf(const char* name, Samples s) {
    auto c = std::make_shared<kv::AudioClip>();
    c->name = name;
    c->samples = std::move(s);
    return c;
}

// ---- loops ----

Samples EngineLoop() {
    // A one-second loop of whole cycles: a four-stroke burble at 50 Hz with its firing pulse.
    Samples s = Buffer(1.f);
    Noise n(11);
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        float v = 0;
        // Eight harmonics from 50 to 400 Hz, each at 1/k, with the even ones cut to 0.6 of that:
        // the second gets 0.3.
        for (int k = 1; k <= 8; ++k) v += std::sin(kTwoPi * 50.f * k * t) / float(k) * (k % 2 ? 1.f : 0.6f);
        // The gain swings between 0.3 and 1 at 25 Hz, half the base pitch, so every other 50 Hz
        // cycle is weaker. Both rates fit the one-second buffer in whole cycles; keep that if
        // either is retuned.
        const float pulse = 0.65f + 0.35f * std::sin(kTwoPi * 25.f * t);
        v = v * pulse + lp(n(), 700) * 0.6f;
        // tanh rounds off the peaks, which adds grit and keeps one tall peak from making Normalize
        // turn the rest down.
        s[i] = std::tanh(v * 0.9f);
    }
    Normalize(s, 0.8f);
    return s;
}

Samples WindLoop() {
    const size_t len = size_t(2.f * kRate);
    // The extra fifth of a second is the overhang that CloseLoop blends into the start and then
    // cuts off.
    Samples s(len + kRate / 5, 0.f);
    Noise n(12);
    LowPass lo, hi;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float x = n();
        // Subtracting one low-pass from another leaves roughly the band from 180 to 1100 Hz. Both
        // filters must get the same x, or the lows would not cancel.
        const float band = lo(x, 1100) - hi(x, 180);
        // The gain moves between 0.5 and 1 at 0.5 Hz, exactly one swell in the two-second loop, so
        // it meets itself at the seam.
        s[i] = band * (0.75f + 0.25f * std::sin(kTwoPi * 0.5f * t));
    }
    CloseLoop(s, len);
    Normalize(s, 0.8f);
    return s;
}

Samples NitroBurnLoop() {
    const size_t len = size_t(1.f * kRate);
    Samples s(len + kRate / 8, 0.f);
    Noise n(13);
    LowPass lp, flick;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float roar = lp(n(), 1600);
        // Noise filtered down to 30 Hz is very weak, hence the factor of 8 to make the flutter
        // audible.
        const float flutter = 0.7f + 0.3f * flick(n(), 30) * 8.f;
        // The 42 Hz tone makes whole cycles in the one-second loop, so the overhang is in step
        // with the start it is blended into.
        s[i] = roar * flutter + 0.35f * std::sin(kTwoPi * 42.f * t);
    }
    CloseLoop(s, len);
    Normalize(s, 0.8f);
    return s;
}

Samples SirenLoop() {
    // Two seconds: two rising-and-falling wails; the phase ends on a whole cycle.
    Samples s = Buffer(2.f);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        // Sweeps from 540 Hz up to 1060 Hz and back once a second. The average is 800 Hz, so two
        // seconds add up to 1600 whole cycles.
        const float f = 800.f - 260.f * std::cos(kTwoPi * t);
        // A changing pitch is summed step by step so the wave stays continuous; double keeps
        // rounding errors from building up.
        phase += double(f) / kRate;
        const float p = float(phase - std::floor(phase));
        // tanh flattens the sine towards a square wave for a harsher horn, and the triangle at
        // twice the phase adds the octave above.
        s[i] = std::tanh(2.5f * std::sin(kTwoPi * p)) * 0.7f + 0.3f * Triangle(p * 2.f);
    }
    Normalize(s, 0.7f);
    return s;
}

Samples RotorLoop() {
    // Ten blade slaps a second, each written with wrap-around so the loop has no seam.
    Samples s = Buffer(1.f);
    Noise n(14);
    const size_t len = s.size();
    for (int b = 0; b < 10; ++b) {
        const size_t at = size_t(b) * len / 10;
        // A new filter per slap, so no slap inherits the tail of the one before.
        LowPass lp;
        for (size_t i = 0; i < size_t(0.09f * kRate); ++i) {
            const float t = float(i) / kRate;
            const float env = std::exp(-t * 40.f);
            const float v = (lp(n(), 500) * 2.5f + std::sin(kTwoPi * 68.f * t)) * env;
            // Slaps are added to the buffer, not written over it. The last one starts at 0.9 s and
            // ends at 0.99 s, so the modulo comes into play only if slaps get longer or start
            // later.
            s[(at + i) % len] += v;
        }
    }
    LowPass hum;
    for (size_t i = 0; i < len; ++i) s[i] += hum(n(), 250) * 0.8f;
    Normalize(s, 0.8f);
    return s;
}

// ---- one-shots ----

Samples NitroStart() {
    Samples s = Buffer(0.9f);
    Noise n(21);
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        // The filter opens from 300 to 4800 Hz during the first 0.35 s and then stays there, which
        // gives the rising whoosh.
        const float cutoff = 300.f + 4500.f * std::min(1.f, t / 0.35f);
        const float env = std::min(1.f, t / 0.04f) * std::exp(-t * 3.2f);
        float v = lp(n(), cutoff) * env * 1.4f;
        // Because the falling frequency is multiplied by t, the heard pitch is the slope of the
        // product, 55 - 40t: it slides from 55 Hz to 19 Hz by the end.
        v += std::sin(kTwoPi * (55.f - 20.f * t) * t) * std::exp(-t * 9.f);
        s[i] = v;
    }
    Fade(s, 0.002f, 0.05f);
    Normalize(s, 0.9f);
    return s;
}

Samples LaneChange() {
    const float T = 0.36f;
    Samples s = Buffer(T);
    Noise n(22);
    LowPass lp, hp;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float u = t / T;
        // A squared half sine is zero at both ends, so this sound needs no Fade. Loudness and
        // cut-off both peak halfway, the latter at 3100 Hz.
        const float env = std::pow(std::sin(kPi * u), 2.f);
        const float cutoff = 500.f + 2600.f * std::sin(kPi * u);
        const float x = n();
        // hp is a low-pass too; subtracting its output is what removes the rumble below about 200
        // Hz.
        s[i] = (lp(x, cutoff) - hp(x, 200)) * env;
    }
    Normalize(s, 0.8f);
    return s;
}

// Struck metal: a burst of filtered noise plus one sine per partial. Higher entries in the list
// die sooner; with a decay of 9 the rates are 9, 11.7, 14.4 and 17.1. The result is not
// normalised, so the caller has to do that.
Samples Clang(uint64_t seed, float seconds, std::initializer_list<float> partials, float decay,
              float noiseLevel, float noiseCut) {
    Samples s = Buffer(seconds);
    Noise n(seed);
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        float v = lp(n(), noiseCut) * noiseLevel * std::exp(-t * decay * 0.6f);
        int k = 0;
        for (float f : partials)
            v += std::sin(kTwoPi * f * t) * std::exp(-t * decay * (1 + 0.3f * k++)) * 0.5f;
        s[i] = v;
    }
    Fade(s, 0.001f, 0.04f);
    return s;
}

Samples HitSide() {
    Samples s = Clang(31, 0.5f, {410, 1130, 2270, 3170}, 9, 2.5f, 3500);
    Normalize(s, 0.85f);
    return s;
}

Samples HitRear() {
    Samples s = Buffer(0.55f);
    Noise n(32);
    LowPass lp;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        // The thump drops from 80 Hz towards 45 Hz, most of the way within the first quarter
        // second.
        phase += (45.0 + 35.0 * std::exp(-t * 12)) / kRate;
        float v = std::sin(kTwoPi * float(phase)) * std::exp(-t * 7.f) * 1.2f;
        v += lp(n(), 1300) * 2.f * std::exp(-t * 22.f);
        v += std::sin(kTwoPi * 780.f * t) * 0.35f * std::exp(-t * 25.f);
        s[i] = v;
    }
    Fade(s, 0.001f, 0.05f);
    Normalize(s, 0.9f);
    return s;
}

Samples HitFront() {
    Samples s = Buffer(0.95f);
    Noise n(33);
    LowPass lp, thud;
    kv::Rng r(34);
    std::vector<float> bursts;
    // Start times of the crackles, within the first half second. They come from their own
    // generator, so changing their number leaves the noise sequence alone.
    for (int k = 0; k < 9; ++k) bursts.push_back(float(r.NextDouble()) * 0.5f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        float crackle = 0;
        // Each burst adds a spike that decays from its own start, so bursts close together pile
        // up.
        for (float b : bursts)
            if (t >= b) crackle += std::exp(-(t - b) * 45.f);
        float v = lp(n(), 2600) * (1.5f * std::exp(-t * 5.f) + crackle * 0.6f);
        v += thud(std::sin(kTwoPi * 50.f * t), 200) * 2.f * std::exp(-t * 5.f);
        s[i] = v;
    }
    Fade(s, 0.001f, 0.08f);
    Normalize(s, 0.95f);
    return s;
}

// Shared by the chest and missile blasts, which differ in seed, length and decay. A larger decay
// dies away faster.
Samples Explosion(uint64_t seed, float seconds, float decay) {
    Samples s = Buffer(seconds);
    Noise n(seed);
    LowPass lp, sub;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float env = std::min(1.f, t / 0.01f) * std::exp(-t * decay);
        // The cut-off falls from 3500 Hz towards 300 Hz, so the blast opens bright and ends as a
        // rumble.
        const float cutoff = 300.f + 3200.f * std::exp(-t * 4.f);
        float v = lp(n(), cutoff) * 2.2f * env;
        // Little of the noise survives a 90 Hz low-pass, so the sub-bass is raised by 9 before the
        // tanh below limits the sum.
        v += sub(n(), 90) * 9.f * std::exp(-t * decay * 0.8f);
        v += std::sin(kTwoPi * (38.f + 30.f * std::exp(-t * 6.f)) * t) * env * 0.8f;
        s[i] = std::tanh(v);
    }
    Fade(s, 0.001f, 0.15f);
    Normalize(s, 0.95f);
    return s;
}

Samples Wreck() {
    // The crash itself: metal folding and glass raining down. The blast comes from the
    // explosion pool, which has its own sound.
    Samples s = Buffer(1.8f);
    Noise n(41);
    LowPass lp;
    kv::Rng r(42);
    std::vector<float> bursts;
    for (int k = 0; k < 14; ++k) bursts.push_back(float(r.NextDouble()) * 0.7f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        float crunch = 0;
        for (float b : bursts)
            if (t >= b) crunch += std::exp(-(t - b) * 30.f);
        float v = lp(n(), 3200) * (1.2f * std::exp(-t * 3.f) + crunch * 0.5f);
        v += (std::sin(kTwoPi * 310.f * t) + 0.7f * std::sin(kTwoPi * 733.f * t) +
              0.5f * std::sin(kTwoPi * 1470.f * t)) *
             0.35f * std::exp(-t * 4.f);
        s[i] = v;
    }
    // Sixteen short pings for the glass, starting between 0.1 and 1.4 s. They draw from r after
    // the crunch bursts have, so changing the number of bursts also moves and retunes the pings.
    for (int k = 0; k < 16; ++k) {
        const float at = 0.1f + float(r.NextDouble()) * 1.3f;
        const float f = 2200.f + float(r.NextDouble()) * 3500.f;
        const size_t a0 = size_t(at * kRate);
        for (size_t i = 0; i < size_t(0.08f * kRate) && a0 + i < s.size(); ++i) {
            const float t = float(i) / kRate;
            s[a0 + i] += std::sin(kTwoPi * f * t) * 0.2f * std::exp(-t * 60.f);
        }
    }
    Fade(s, 0.001f, 0.15f);
    Normalize(s, 0.95f);
    return s;
}

// A short tone with a bell-like decay, added at `start` seconds.
void Note(Samples& s, float start, float len, float freq, float amp, float decay, float (*wave)(float)) {
    // Notes are added, so they may overlap, and whatever runs past the end of the buffer is
    // dropped. wave takes its phase in cycles, not radians. The 3 ms attack prevents a click at
    // the start.
    const size_t a = size_t(start * kRate), n = size_t(len * kRate);
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float env = std::min(1.f, t / 0.003f) * std::exp(-t * decay);
        s[a + i] += amp * env * wave(freq * t);
    }
}

float Sine(float phase) {
    return std::sin(kTwoPi * phase);
}
// The weights add up to 1, so it peaks at the same level as the plain waves and can replace them
// in Note.
float SoftSquare(float phase) {
    return 0.6f * Square(phase) + 0.4f * Sine(phase);
}

Samples ChestGold() {
    Samples s = Buffer(0.45f);
    Note(s, 0, 0.09f, 988, 0.5f, 12, SoftSquare);
    // Starts 20 ms before the first note ends, so the two join, and finishes exactly with the
    // buffer at 0.45 s.
    Note(s, 0.07f, 0.38f, 1319, 0.5f, 7, SoftSquare);
    Fade(s, 0, 0.03f);
    Normalize(s, 0.7f);
    return s;
}

Samples ChestNitro() {
    Samples s = Buffer(0.5f);
    Noise n(51);
    LowPass lp;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        phase += (400.0 + 1400.0 * t / 0.5) / kRate;
        // The straight fall reaches zero at 0.5 s, the buffer's length, so no Fade is needed.
        // Change both together.
        const float env = std::min(1.f, t / 0.02f) * (1 - t / 0.5f);
        s[i] = (0.6f * Saw(float(phase)) + 0.4f * lp(n(), 3000)) * env;
    }
    Normalize(s, 0.7f);
    return s;
}

Samples ChestRepair() {
    Samples s = Buffer(0.65f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // Each note starts 0.09 s after the one before and is shortened by as much, so all four end
    // together at 0.65 s as a chord.
    for (int k = 0; k < 4; ++k) Note(s, k * 0.09f, 0.65f - k * 0.09f, notes[k], 0.35f, 6, Sine);
    Fade(s, 0, 0.04f);
    Normalize(s, 0.7f);
    return s;
}

Samples ChestDamage() {
    Samples s = Buffer(0.45f);
    LowPass lp;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        // The pitch falls steadily from 300 to 120 Hz, the opposite of the rising nitro chest.
        phase += (300.0 - 180.0 * t / 0.45) / kRate;
        s[i] = lp(Square(float(phase)), 1400) * std::min(1.f, t / 0.005f) * std::exp(-t * 3.f);
    }
    Fade(s, 0, 0.04f);
    Normalize(s, 0.7f);
    return s;
}

Samples ChestSecret() {
    Samples s = Buffer(0.85f);
    const float notes[] = {1318.5f, 1661.2f, 1975.5f, 2637.f, 1975.5f, 2637.f};
    // The last note starts at 0.35 s and ends at 0.75 s, inside the 0.85 s buffer; more notes need
    // a longer one.
    for (int k = 0; k < 6; ++k) Note(s, k * 0.07f, 0.4f, notes[k], 0.3f, 9, Sine);
    Fade(s, 0, 0.05f);
    Normalize(s, 0.65f);
    return s;
}

Samples MissileLaunch() {
    Samples s = Buffer(1.0f);
    Noise n(61);
    LowPass lp, hp;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float x = n();
        // Taking the low-passed part away leaves what lies above about 1500 Hz; the 6000 Hz filter
        // below then softens the top.
        const float hiss = x - hp(x, 1500);
        phase += (220.0 + 500.0 * t) / kRate;
        const float env = std::min(1.f, t / 0.05f) * std::exp(-t * 2.5f);
        s[i] = (lp(hiss, 6000) * 1.2f + 0.25f * Saw(float(phase))) * env;
    }
    Fade(s, 0, 0.08f);
    Normalize(s, 0.8f);
    return s;
}

Samples PlanePass() {
    const float T = 3.5f;
    Samples s = Buffer(T);
    Noise n(71);
    LowPass lp, lp2;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float u = t / T;
        // Closing in, overhead at 45 %, then going away lower (its pitch falls as it passes).
        const float near = std::exp(-std::pow((u - 0.45f) / 0.22f, 2.f));
        const float cutoff = 400.f + 3000.f * near;
        // A smooth step in pitch: about 900 Hz on approach, 740 Hz overhead and 580 Hz going away.
        phase += (900.0 - 320.0 / (1.0 + std::exp(-(u - 0.45) * 14))) / kRate;
        // near scales the whole sum and the saw once more, so the engine tone stands out only
        // close to the pass while the noise carries further.
        s[i] = (lp(n(), cutoff) * 1.6f + lp2(n(), 120) * 3.f + 0.15f * Saw(float(phase)) * near) * near;
    }
    Fade(s, 0.05f, 0.2f);
    Normalize(s, 0.85f);
    return s;
}

Samples UiClick() {
    Samples s = Buffer(0.06f);
    Noise n(81);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        // The noise gives just the attack: after 10 ms it is down to about 2 % while the tone
        // still has half its level.
        s[i] = std::sin(kTwoPi * 1800.f * t) * std::exp(-t * 70.f) + n() * 0.5f * std::exp(-t * 400.f);
    }
    Fade(s, 0, 0.01f);
    Normalize(s, 0.6f);
    return s;
}

Samples CountdownTick() {
    Samples s = Buffer(0.16f);
    Note(s, 0, 0.16f, 880, 0.5f, 18, Sine);
    Note(s, 0, 0.16f, 1760, 0.15f, 25, Sine);
    Fade(s, 0, 0.02f);
    Normalize(s, 0.6f);
    return s;
}

Samples CashEarned() {
    Samples s = Buffer(0.55f);
    Note(s, 0, 0.2f, 1568, 0.4f, 10, SoftSquare);
    Note(s, 0.1f, 0.45f, 2093, 0.4f, 7, SoftSquare);
    Fade(s, 0, 0.03f);
    Normalize(s, 0.6f);
    return s;
}

// ---- music ----

struct TrackSpec {
    // Sets the loop's length as well as its speed: eight bars of four beats at 96 bpm last 20
    // seconds.
    float bpm;
    int root;                   // MIDI note of the key's root
    std::array<int, 7> scale;   // semitone steps of the mode
    std::array<int, 4> chords;  // scale degrees, one chord per bar (repeated)
    float drive;                // 0 = sparse (menu), 1 = full drums and eighth-note bass
    // Waveform of the melody; takes its phase in cycles.
    float (*lead)(float);
    uint64_t seed;
};

// Note 69 is 440 Hz and 12 semitones double it, so note 57 gives 220 Hz.
float MidiHz(float note) {
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

int ScaleNote(const TrackSpec& k, int degree) {
    // Division rounded down, so degrees below the root work too: -1 gives octave -1 and step 6,
    // where plain integer division would give a negative index. Degree 9 in a major scale on 60 is
    // octave 1, step 2: 60 + 12 + 4 = 76.
    const int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int d = degree - oct * 7;
    return k.root + oct * 12 + k.scale[size_t(d)];
}

// Adds one synthesised note into a loop buffer, wrapping its tail round to the start.
template <class Voice>
void Put(Samples& s, float start, float len, Voice voice) {
    // The buffer must not be empty, since its size is the divisor of the wrap. voice is called
    // once per sample in time order, which is what lets the voices below keep a filter between
    // calls.
    const size_t n = s.size();
    const size_t a = size_t(start * kRate);
    const size_t count = size_t(len * kRate);
    for (size_t i = 0; i < count; ++i) s[(a + i) % n] += voice(float(i) / kRate);
}

Samples MusicLoop(const TrackSpec& k) {
    const int bars = 8;
    const float beat = 60.f / k.bpm, bar = beat * 4;
    Samples s = Buffer(bar * bars);
    kv::Rng rng(k.seed);
    // A changed seed gives the drums a different sequence from the one that picks the melody.
    Noise noise(k.seed ^ 0x9e37);
    for (int b = 0; b < bars; ++b) {
        const int chord = k.chords[size_t(b % 4)];
        const float t0 = b * bar;
        // Pad: the chord's three notes, slightly detuned saws through a soft filter.
        for (int v = 0; v < 3; ++v) {
            // Every other scale degree from the chord's root, so the scale itself decides whether
            // the chord is major or minor.
            const float f = MidiHz(float(ScaleNote(k, chord + 2 * v)));
            LowPass lp;
            // Held for the bar and faded over 0.3 s beneath the next chord's attack. In the last
            // bar that tail wraps to the start of the loop and hides the seam.
            Put(s, t0, bar + 0.3f, [&](float t) {
                const float env =
                    std::min(1.f, t / 0.25f) * (t > bar ? std::max(0.f, 1 - (t - bar) / 0.3f) : 1.f);
                const float x = Saw(f * t) + Saw(f * 1.006f * t);
                return lp(x, 900 + 300 * k.drive) * env * 0.06f;
            });
        }
        // Bass: the chord's root, quarter notes, eighths when driving.
        const int steps = k.drive > 0.5f ? 8 : 4;
        const float step = bar / steps;
        // 24 semitones down is two octaves, a quarter of the frequency.
        const float bf = MidiHz(float(ScaleNote(k, chord) - 24));
        for (int i = 0; i < steps; ++i) {
            // In the eighth-note pattern, the fourth and eighth steps jump up a fifth.
            const float f = (i % 4 == 3 && k.drive > 0.5f) ? bf * 1.5f : bf;
            LowPass lp;
            Put(s, t0 + i * step, step * 0.95f, [&](float t) {
                const float env = std::min(1.f, t / 0.004f) * std::exp(-t * 3.5f);
                // The envelope also drives the filter, from about 1400 Hz at the attack down to
                // 500, so each note starts bright and dulls as it fades.
                return lp(Saw(f * t), 500 + 900 * env) * env * 0.28f;
            });
        }
        // Drums.
        for (int i = 0; i < 8; ++i) {
            const float at = t0 + i * beat * 0.5f;
            const bool onBeat = i % 2 == 0;
            // Kick on all four beats, or only on the first and third when drive is 0.3 or less, as
            // for the menu.
            if (onBeat && (k.drive > 0.3f || i % 4 == 0))
                Put(s, at, 0.3f, [&](float t) {
                    const float f = 45.f + 80.f * std::exp(-t * 30.f);
                    return std::sin(kTwoPi * f * t) * std::exp(-t * 11.f) * 0.45f;
                });
            // Snare on the second and fourth beats. It shares one noise generator with the hi-hat,
            // so adding or removing a hit changes the noise of those after it.
            if ((i == 2 || i == 6) && k.drive > 0.3f) {
                LowPass lp;
                Put(s, at, 0.2f, [&](float t) {
                    const float x = noise();
                    return ((x - lp(x, 900)) * 0.6f + std::sin(kTwoPi * 190.f * t) * 0.3f) *
                           std::exp(-t * 18.f) * 0.35f;
                });
            }
            if (k.drive > 0.0f) {
                LowPass lp;
                Put(s, at + (onBeat ? 0 : 0.f), 0.05f, [&](float t) {
                    const float x = noise();
                    // Hi-hat: only the noise above the filter is kept, and the off-beats are
                    // louder than the beats.
                    return (x - lp(x, 6000)) * std::exp(-t * 70.f) * 0.18f * (onBeat ? 0.6f : 1.f);
                });
            }
        }
        // Lead: an arpeggio over the chord in eighths, with rests chosen by the track's seed
        // (the second half of the loop answers the first with more notes).
        for (int i = 0; i < 8; ++i) {
            const bool play = rng.NextDouble() < (b >= 4 ? 0.75 : 0.5);
            // Drawn before the rest is decided, so a rest uses up its pick as well. Reordering
            // these draws would change the melodies.
            const int pick = rng.Next(0, 4);
            if (!play) continue;
            // Picks 0 to 2 are the chord's three notes and 3 its root an octave higher; the final
            // 7 lifts the line an octave above the pad.
            const int deg = chord + (pick == 3 ? 7 : 2 * pick) + 7;
            const float f = MidiHz(float(ScaleNote(k, deg)));
            const float len = beat * (rng.NextDouble() < 0.3 ? 1.0f : 0.5f);
            LowPass lp;
            Put(s, t0 + i * beat * 0.5f, len + 0.15f, [&](float t) {
                const float env = std::min(1.f, t / 0.01f) * std::exp(-t * 4.f) *
                                  (t > len ? std::max(0.f, 1 - (t - len) / 0.15f) : 1.f);
                // The wobble scales the whole phase, so the vibrato deepens as the note goes on.
                const float vib = 1 + 0.004f * std::sin(kTwoPi * 5.f * t);
                return lp(k.lead(f * vib * t), 2500) * env * 0.13f;
            });
        }
    }
    Normalize(s, 0.8f);
    return s;
}

const TrackSpec& Spec(MusicTrack t) {
    static const std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11}, minor{0, 2, 3, 5, 7, 8, 10},
        dorian{0, 2, 3, 5, 7, 9, 10}, phrygian{0, 1, 3, 5, 7, 8, 10}, mixolydian{0, 2, 4, 5, 7, 9, 10};
    static const TrackSpec specs[] = {
        {96, 60, major, {0, 4, 5, 3}, 0.2f, Triangle, 101},        // menu: calm, bright
        {128, 57, minor, {0, 5, 2, 6}, 1.0f, SoftSquare, 102},     // fast road: driving
        {110, 62, dorian, {0, 3, 6, 4}, 0.7f, Saw, 103},           // night: synth pads and arps
        {140, 52, phrygian, {0, 1, 0, 6}, 1.0f, Square, 104},      // storm drains: dark and quick
        {118, 55, mixolydian, {0, 6, 3, 0}, 0.8f, Triangle, 105},  // road 66: open desert
    };
    // Rows are chosen by the enum's numeric value, so their order must follow MusicTrack. There is
    // no range check here; Music makes it before calling.
    return specs[int(t)];
}

struct Bank {
    // Guards both arrays. A slot is null until its sound is first asked for.
    std::mutex mutex;
    std::array<std::shared_ptr<kv::AudioClip>, size_t(SoundId::Count)> clips;
    std::array<std::shared_ptr<kv::AudioClip>, size_t(MusicTrack::Count)> music;
};
// Built on first use, which C++ makes thread-safe, and kept until the process exits.
Bank& TheBank() {
    static Bank b;
    return b;
}

// There is no default case, so compilers that warn about unhandled enum values can point out a
// sound without a generator.
Samples Make(SoundId id) {
    switch (id) {
        case SoundId::EngineLoop:
            return EngineLoop();
        case SoundId::WindLoop:
            return WindLoop();
        case SoundId::NitroBurnLoop:
            return NitroBurnLoop();
        case SoundId::SirenLoop:
            return SirenLoop();
        case SoundId::RotorLoop:
            return RotorLoop();
        case SoundId::NitroStart:
            return NitroStart();
        case SoundId::LaneChange:
            return LaneChange();
        case SoundId::HitSide:
            return HitSide();
        case SoundId::HitRear:
            return HitRear();
        case SoundId::HitFront:
            return HitFront();
        case SoundId::Wreck:
            return Wreck();
        case SoundId::ChestGold:
            return ChestGold();
        case SoundId::ChestNitro:
            return ChestNitro();
        case SoundId::ChestRepair:
            return ChestRepair();
        case SoundId::ChestDamage:
            return ChestDamage();
        case SoundId::ChestSecret:
            return ChestSecret();
        case SoundId::ChestExplosive:
            return Explosion(43, 1.0f, 4.f);
        case SoundId::MissileLaunch:
            return MissileLaunch();
        case SoundId::MissileBlast:
            return Explosion(44, 1.6f, 2.8f);
        case SoundId::PlanePass:
            return PlanePass();
        case SoundId::UiClick:
            return UiClick();
        case SoundId::CountdownTick:
            return CountdownTick();
        case SoundId::CashEarned:
            return CashEarned();
        case SoundId::Count:
            break;
    }
    // Count or an unknown value gets a short silence instead of a null clip.
    return Buffer(0.05f);
}
}  // namespace

const char* SoundBank::Name(SoundId id) {
    static const char* names[] = {"engine",          "wind",           "nitro_burn",    "siren",
                                  "rotor",           "nitro_start",    "lane_change",   "hit_side",
                                  "hit_rear",        "hit_front",      "wreck",         "chest_gold",
                                  "chest_nitro",     "chest_repair",   "chest_damage",  "chest_secret",
                                  "chest_explosive", "missile_launch", "missile_blast", "plane_pass",
                                  "ui_click",        "countdown_tick", "cash_earned"};
    // Checks only the number of names; their order must be kept in step with SoundId by hand.
    static_assert(sizeof(names) / sizeof(names[0]) == size_t(SoundId::Count));
    const int i = int(id);
    return i >= 0 && i < int(SoundId::Count) ? names[i] : "none";
}

// The loops are listed by hand, so a new looping sound has to be added here as well.
bool SoundBank::IsLoop(SoundId id) {
    return id == SoundId::EngineLoop || id == SoundId::WindLoop || id == SoundId::NitroBurnLoop ||
           id == SoundId::SirenLoop || id == SoundId::RotorLoop;
}

// The reference points into the bank and stays valid after the lock is released, because a filled
// slot is not replaced. An id out of range yields a null pointer, so callers must check.
const std::shared_ptr<kv::AudioClip>& SoundBank::Clip(SoundId id) {
    static const std::shared_ptr<kv::AudioClip> none;
    const int i = int(id);
    if (i < 0 || i >= int(SoundId::Count)) return none;
    Bank& b = TheBank();
    std::lock_guard<std::mutex> lock(b.mutex);
    auto& c = b.clips[size_t(i)];
    // Built while the lock is held, so two threads cannot make the same clip twice, but a first
    // request also holds up any other thread asking for a sound or tune.
    if (!c) c = ClipOf(Name(id), Make(id));
    return c;
}

const std::shared_ptr<kv::AudioClip>& SoundBank::Music(MusicTrack track) {
    static const std::shared_ptr<kv::AudioClip> none;
    const int i = int(track);
    if (i < 0 || i >= int(MusicTrack::Count)) return none;
    Bank& b = TheBank();
    std::lock_guard<std::mutex> lock(b.mutex);
    auto& c = b.music[size_t(i)];
    // Renders the whole eight-bar loop on first request, far more work than an effect, so asking
    // early avoids a stall at the moment the music should start.
    if (!c) c = ClipOf("music", MusicLoop(Spec(track)));
    return c;
}
