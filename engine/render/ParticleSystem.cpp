/*
 * Emits, moves and retires particles on the CPU. Update passes the frame time to Simulate, which
 * turns the emission rate into spawns, then ages and moves the list and drops what has expired.
 * Play, Stop and Pause steer it through playing_ and paused_. SpawnOne, reached from Simulate and
 * Emit, adds the particles and enforces maxParticles. Stored positions are local or world
 * according to simulationSpace, so changing it while particles live would reinterpret them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kv {
namespace {
uint64_t NextSeed() {
    // Seeds by creation order, so a seeded run makes the same particles every time.
    static uint64_t counter = 0x9e3779b97f4a7c15ULL;
    counter += 0x9e3779b97f4a7c15ULL;
    return counter;
}
std::shared_ptr<Material> DefaultParticleMaterial() {
    // Built on first use and shared by the systems that take it, so editing it changes them all.
    static std::shared_ptr<Material> m = [] {
        auto mat = Material::Create("Particles/Additive");
        mat->name = "Default-Particle";
        mat->setMainTexture(Texture::SoftDot());
        return mat;
    }();
    return m;
}
}  // namespace

ParticleSystem::ParticleSystem() : rng_(NextSeed()) {
    kind_ = Kind::Particles;
    materials_.push_back(DefaultParticleMaterial());
}

// Copies settings, not live particles, clock or play state. The copy takes a fresh seed so it does
// not repeat the source's random sequence.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o),
      duration(o.duration),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      maxParticles(o.maxParticles),
      simulationSpace(o.simulationSpace),
      shape(o.shape),
      shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius),
      endColor(o.endColor),
      velocityScale(o.velocityScale),
      emission(o.emission),
      rng_(NextSeed()) {}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
    // Calling Play on a running system leaves its clock and pending emission alone.
    if (!playing_) {
        time_ = 0;
        emitAccum_ = 0;
    }
    playing_ = true;
    paused_ = false;
}

// Without clear, live particles keep moving and die of age, because Simulate stops only for
// paused_.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    if (playing_) {
        playing_ = false;
        paused_ = true;
    }
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Reserve() {
    // A negative maxParticles counts as 0 here and so never reaches the cast inside reserve.
    if (particles_.capacity() < size_t(std::max(0, maxParticles))) particles_.reserve(size_t(maxParticles));
}

// Works whether or not the system is playing; spawns beyond maxParticles are dropped silently.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // This also returns for a limit of zero or less, which makes the unsigned casts below valid.
    if (int(particles_.size()) >= std::max(0, maxParticles)) return;
    // Room for the most particles at once, taken at the first spawn: a live system never grows.
    if (particles_.capacity() < size_t(maxParticles)) particles_.reserve(size_t(maxParticles));
    Particle p;
    Vec3 pos(0), dir(0, 0, 1);
    const float kPi = 3.14159265f;
    switch (shape) {
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc: a quarter of its area lies
            // within half the radius, and sqrt(0.25) = 0.5.
            float a = rng_.Range(0, 2 * kPi), r = shapeRadius * std::sqrt(rng_.Range(0, 1));
            pos = {std::cos(a) * r, std::sin(a) * r, 0};
            float tilt = glm::radians(std::clamp(shapeAngle, 0.f, 90.f)) * std::sqrt(rng_.Range(0, 1));
            float spin = rng_.Range(0, 2 * kPi);
            dir = {std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin), std::cos(tilt)};
            break;
        }
        case ParticleShape::Sphere: {
            // Even z and even angle give directions spread evenly over the sphere. The cube root
            // below does the same for depth, as an eighth of the volume lies within half the
            // radius.
            float z = rng_.Range(-1, 1), a = rng_.Range(0, 2 * kPi), s = std::sqrt(std::max(0.f, 1 - z * z));
            dir = {s * std::cos(a), s * std::sin(a), z};
            pos = dir * shapeRadius * std::cbrt(rng_.Range(0, 1));
            break;
        }
        case ParticleShape::Box:
            // shapeRadius is half the cube's side; dir stays at +z.
            pos = Vec3(rng_.Range(-1, 1), rng_.Range(-1, 1), rng_.Range(-1, 1)) * shapeRadius;
            break;
    }
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        // The transform is applied once, at birth, so world particles do not follow the object
        // later.
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * startSpeed;
    } else {
        p.position = pos;
        p.velocity = dir * startSpeed;
    }
    p.color = startColor;
    p.size = startSize;
    p.lifetime = std::max(1e-3f, startLifetime);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    time_ += dt;
    if (playing_) {
        if (emission.enabled && emission.rateOverTime > 0) {
            // The fraction carries over between steps: at rate 10 and dt 0.25, 2.5 emits 2 and
            // leaves 0.5, and the next step reaches 3.0 and emits 3.
            emitAccum_ += emission.rateOverTime * dt;
            // A little slack so that rate x time adding up to a whole number emits that many.
            int n = int(emitAccum_ + 1e-4f);
            // The slack can round up past the sum, so the remainder is held at 0 or more.
            emitAccum_ = std::max(0.f, emitAccum_ - float(n));
            for (int i = 0; i < n; ++i) SpawnOne();
        }
        // Checked after emission, so the step that reaches the duration still emits.
        if (!loop && time_ >= duration) playing_ = false;
    }
    Vec3 g = Vec3(0, -9.81f, 0) * gravityModifier;
    // Local particles need gravity turned into the object's space, so that they still fall toward
    // world down when it is rotated.
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0)
        g = transform().InverseTransformDirection(g) * glm::length(g);
    // Includes particles spawned in this step, which therefore move by a full dt at once. Velocity
    // is updated before position.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Bounds(transform().position(), Vec3(0));
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    Bounds b;
    bool first = true;
    for (const Particle& p : particles_) {
        Vec3 w = local ? transform().TransformPoint(p.position) : p.position;
        Bounds one(w, Vec3(p.size));
        // The first box replaces the default one, which would otherwise pull the origin into the
        // result.
        if (first)
            b = one;
        else
            b.Encapsulate(one);
        first = false;
    }
    return b;
}

}  // namespace kv
