// Particle emitters drawn as camera-facing quads.
//
// Particles are simulated in Update on the scaled clock with the emitter's own seeded generator,
// so headless runs are reproducible and every backend holds the same particles. Emission runs
// while the system is playing and `emission.enabled`; Emit(n) bursts regardless.
// The material (default "Particles/Additive" with a soft dot) multiplies each particle's colour.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace kv {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Cone, Sphere, Box };

class ParticleSystem : public Renderer {
    KV_COMPONENT(ParticleSystem)
  public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& o);

    struct Particle {
        Vec3 position{0};
        Vec3 velocity{0};
        Color color = Color::white();  // at birth; drawn faded toward endColor over its life
        float size = 1;
        float lifetime = 1;  // total
        float age = 0;
    };
    struct Emission {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second
    };

    // Settings.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // cone half-angle, degrees; emits along the object's +z
    float shapeRadius = 0.5f;
    Color endColor{1, 1, 1, 0};  // colour at the end of life (multiplies startColor)
    // Above 0, each particle is drawn stretched along its motion: a streak `velocityScale`
    // seconds of travel long (speed lines, sparks); 0 draws round camera-facing quads.
    float velocityScale = 0;
    Emission emission;

    float emissionRate() const { return emission.rateOverTime; }
    void setEmissionRate(float r) { emission.rateOverTime = r; }
    bool enableEmission() const { return emission.enabled; }
    void setEnableEmission(bool e) { emission.enabled = e; }

    void Play();
    void Stop(bool clear = false);  // stops emitting; live particles finish
    void Pause();
    void Clear();
    void Emit(int count);
    // Takes room for `maxParticles` now rather than at the first spawn (a pooled effect made
    // ahead of play then allocates nothing when it first plays).
    void Reserve();
    // Advances by `dt` scaled seconds (Update calls it with the frame step).
    void Simulate(float dt);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }
    void SetSeed(uint64_t seed) { rng_.Seed(seed); }

    void Awake() override;
    void Update() override;
    Bounds bounds() const override;

  private:
    void SpawnOne();
    std::vector<Particle> particles_;
    Rng rng_;
    float time_ = 0;
    float emitAccum_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace kv
