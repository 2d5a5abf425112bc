// Sounds: mono float samples at the mixer's rate, synthesised in code or read from WAV files.
//
// AudioClip::Named(name) gives the game's stock sounds: a file content/sounds/<name>.wav when it
// exists, else a sound generated here ("engine" hum (loops), "crash", "pickup", "alert",
// "button", "nitro", "siren", "explosion", "coin", "music" (a short loop)). Unknown names log and
// give a short silence.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kv {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    std::string name;
    std::vector<float> samples;  // mono, [-1, 1], kSampleRate
    float length() const { return float(samples.size()) / kSampleRate; }
    int frequency() const { return kSampleRate; }
    int channels() const { return 1; }

    static std::shared_ptr<AudioClip> Named(const std::string& name);
    // Reads a WAV (any format SDL reads), mixing down to mono at kSampleRate. Null (logged) on failure.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    static std::shared_ptr<AudioClip> Synthesize(const std::string& kind);
    static std::shared_ptr<AudioClip> Silence(float seconds);
};

}  // namespace kv
