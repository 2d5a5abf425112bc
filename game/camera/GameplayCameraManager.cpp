/*
 * Places the in-level camera behind the player's car. WakeUp resets the shake and the starting
 * pose; LateUpdate then hands the car's position to Follow, which eases currentOffset toward
 * currentActiveOffset, moves the camera by it, aims it and blends the field of view. Choosing
 * another view just changes the target offset, so the change is gradual. Shake coroutines reach
 * Follow through _shake.
 */
#include "game/camera/GameplayCameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/modes/Level.h"
#include "game/modes/LevelsManager.h"
#include "game/player/PlayerManager.h"
#include "game/util/SingletonBehaviour.h"

GameplayCameraManager* GameplayCameraManager::instance() {
    return OwnInstance<GameplayCameraManager>::Get();
}

void GameplayCameraManager::Awake() {
    OwnInstance<GameplayCameraManager>::Set(this);
}

void GameplayCameraManager::OnDestroy() {
    // The check keeps an old camera, destroyed late, from unregistering the one that replaced it.
    if (OwnInstance<GameplayCameraManager>::Get() == this) OwnInstance<GameplayCameraManager>::Clear();
}

void GameplayCameraManager::Start() {
    // A level with no persistent rig to wake the camera still gets its sweep-in.
    if (!woken_) WakeUp();
}

void GameplayCameraManager::WakeUp() {
    woken_ = true;
    gameObject().SetActive(true);
    // The fov held at waking becomes the resting value that Follow eases back to, so a later
    // change to fov fades out.
    _initialFov = fov;
    _shake = kv::Vec2(0);
    PlayerCamera = GetComponent<kv::Camera>();
    SetStartCamera();
}

void GameplayCameraManager::Sleep() {
    woken_ = false;
    gameObject().SetActive(false);
}

void GameplayCameraManager::SetStartCamera() {
    transform().setLocalPosition(kv::Vec3(0));
    transform().setLocalRotation(kv::Quat(1, 0, 0, 0));
    currentActiveOffset = normalOffset;
    Level* level = LevelsManager::currentLevel();
    currentOffset =
        level && level->scenario == Level::ScenarioType::PursuitRun ? pursuitStartOffset : startOffset;
    // Seeding the smoothed distance here starts it at this level's value instead of easing from
    // the last one.
    _smoothZOffset = currentOffset.z;
    transform().Translate(kv::Vec3(-80, currentOffset.y, 0), kv::Space::World);
    kv::Vec3 p = transform().position();
    transform().LookAt(kv::Vec3(_shake.x + p.x * 0.25f, currentOffset.x, 0), kv::kUp);
}

void GameplayCameraManager::LateUpdate() {
    if (pause) return;
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    if (!car) return;
    Follow(car->transform().position(), kv::Time::time(), kv::Time::deltaTime());
}

void GameplayCameraManager::Follow(const kv::Vec3& carPos, float t, float dt) {
    const float k = kv::Clamp01(dt);
    // The sine terms make the breathing: the height target swings 0.25 either way over about 12.6
    // s, the distance target 0.2 over about 31 s.
    currentOffset.y = kv::Lerp(currentOffset.y, currentActiveOffset.y + 0.25f * std::sin(0.5f * t), k);
    currentOffset.z = kv::Lerp(currentOffset.z, currentActiveOffset.z + 0.2f * std::sin(0.2f * t), k);
    currentOffset.x = kv::Lerp(currentOffset.x, currentActiveOffset.x, k);

    const kv::Vec3 cam = transform().position();
    // Dividing by cameraCentering keeps the camera nearer the middle of the road: at 1.5, a car at
    // x = 6 draws it toward x = 4.
    const float X = kv::Lerp(cam.x, carPos.x / cameraCentering, kv::Clamp01(damping * dt));
    const float Y = kv::Lerp(cam.y, currentOffset.y + _shake.y, kv::Clamp01(damping * dt));
    _smoothZOffset = kv::Lerp(_smoothZOffset, currentOffset.z, kv::Clamp01(4 * dt));

    // Depth is tied directly to the car and just the distance behind it is smoothed, so a fast car
    // cannot outrun the camera.
    transform().setPosition(kv::Vec3(std::clamp(X - _shake.x, -8.5f, 8.5f),
                                     std::clamp(Y - _shake.y, 0.1f, 7.0f), carPos.z - _smoothZOffset));
    // The up vector leans with the sideways gap: 6 units between camera and car tilt it by 0.1,
    // about 6 degrees.
    const kv::Vec3 up = kv::kUp + kv::kRight * ((X - carPos.x) / 60);
    transform().LookAt(kv::Vec3(X * 0.25f + _shake.x, currentOffset.x + _shake.y, carPos.z), up);

    fov = kv::Lerp(fov, _initialFov, k);
    if (kv::Camera* c = PlayerCamera.get()) c->fieldOfView = kv::Lerp(c->fieldOfView, fov, k);
}

void GameplayCameraManager::Shake(float strength, int times, float dying) {
    StartCoroutine(ShakeRoutine(strength, times, dying));
}

kv::Routine GameplayCameraManager::ShakeRoutine(float strength, int times, float dying) {
    kv::Rng& rng = kv::Random::engineRng();
    kv::Vec3 d(0);
    // A vector close to zero cannot be normalised, so the draw is repeated up to 16 times before
    // the x axis is taken instead.
    for (int i = 0; i < 16 && glm::length(d) < 1e-4f; ++i)
        d = kv::Vec3(rng.Range(-1, 1), rng.Range(-1, 1), rng.Range(-1, 1));
    if (glm::length(d) < 1e-4f) d = kv::Vec3(1, 0, 0);
    d = glm::normalize(d);
    kv::Vec2 s = kv::Vec2(d.x, d.y) * strength;
    // Kicks alternate in sign and shrink by `dying`; taking back the same amount after 0.02 s
    // keeps them from adding up. With dying 0.5 they scale as 1, -0.5, 0.25.
    for (int i = 0; i < times; ++i) {
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        _shake += sign * s;
        co_await kv::WaitForSeconds(0.02f);
        _shake -= sign * s;
        s *= dying;
    }
    _shake = kv::Vec2(0);
}
