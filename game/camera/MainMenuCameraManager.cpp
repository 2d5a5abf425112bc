/*
 * Moves one real camera between numbered menu stations. Awake orders and numbers the stations and
 * seeds the rig's pose; selecting a station swaps the shown objects, sets the target pose and
 * announces the change. Update then closes the gap between the current and target values, which a
 * jump has already made equal. floatingLerp scales the swing: a glide sets it to 1, a jump to 0,
 * and Update lets it die out.
 */
#include "game/camera/MainMenuCameraManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

namespace {
// Interpolation of two position vectors by angle and length about the origin, so a glide bends
// around the scene instead of cutting through it.
kv::Vec3 SlerpVector(const kv::Vec3& a, const kv::Vec3& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    float la = glm::length(a), lb = glm::length(b);
    // A vector this short has no usable direction, so the blend falls back to a straight line.
    if (la < 1e-5f || lb < 1e-5f) return a + (b - a) * t;
    kv::Vec3 na = a / la, nb = b / lb;
    float d = std::clamp(glm::dot(na, nb), -1.f, 1.f);
    float angle = std::acos(d) * t;
    // The part of nb at right angles to na spans the plane of the turn. Parallel or opposite
    // directions leave none, and the direction then stays at na. From (2, 0, 0) to (0, 0, 4) at t
    // = 0.5 the length is 3 and the angle 45 degrees, giving (2.12, 0, 2.12).
    kv::Vec3 rel = nb - na * d;
    float rl = glm::length(rel);
    kv::Vec3 dir = rl < 1e-5f ? na : na * std::cos(angle) + (rel / rl) * std::sin(angle);
    return dir * (la + (lb - la) * t);
}
}  // namespace

// Keeps the width seen at 3:2 by scaling the tangent of the half angle: a station at 50 needs
// about 69.9 degrees at aspect 1. At 0.5 it would need about 109, so the 100 cap applies. An
// aspect of zero or less returns the station's value and avoids the division.
float MainMenuCameraManager::FieldOfViewFor(float stationFov, float aspect) {
    constexpr float kWide = 1.5f;
    if (aspect <= 0 || aspect >= kWide) return stationFov;
    float half = glm::radians(stationFov) * 0.5f;
    float v = 2 * std::atan(std::tan(half) * kWide / aspect);
    return std::min(glm::degrees(v), 100.f);
}

namespace {
float TargetFov(const kv::Camera* rc, const MenuCamera* c) {
    return MainMenuCameraManager::FieldOfViewFor(c->fieldOfView, rc->aspect());
}
}  // namespace

MenuCamera* MainMenuCameraManager::operator[](int index) const {
    return Valid(index) ? cameras[size_t(index)].get() : nullptr;
}

// Callers dereference the handle once this passes, so the test for an empty handle matters as much
// as the range.
bool MainMenuCameraManager::Valid(int index) const {
    return index >= 0 && index < int(cameras.size()) && cameras[size_t(index)];
}

void MainMenuCameraManager::Awake() {
    SetInstance(this);
    if (MenuCamera* home = MainMenu.get()) {
        // A missing home station is inserted in front; one found further back trades places with
        // the first, so [A, B, Home] becomes [Home, B, A]. current_MenuCamera_id is read against
        // this new order.
        auto it = std::find_if(cameras.begin(), cameras.end(), [&](auto& h) { return h.get() == home; });
        if (it == cameras.end()) {
            cameras.insert(cameras.begin(), MainMenu);
        } else if (it != cameras.begin()) {
            std::swap(*it, cameras.front());
        }
    }
    for (size_t i = 0; i < cameras.size(); ++i)
        if (MenuCamera* c = cameras[i].get()) {
            c->gameObject().SetActive(true);
            // Empty handles keep their slot, so an id stays equal to the index in `cameras`.
            c->id = int(i);
        }
    if (!RealCamera) RealCamera = GetComponentInChildren<kv::Camera>(true);
    // The placement of `camera` wins; without it the rig starts at the current station, with the
    // rotation that suits the screen's shape.
    kv::Transform* seed = camera ? &camera->transform() : nullptr;
    if (!seed && Valid(current_MenuCamera_id)) seed = &cameras[size_t(current_MenuCamera_id)]->transform();
    if (seed) {
        currentOffset = currentActiveOffset = seed->position();
        currentRotation = currentActiveRotation = seed->rotation();
        if (!camera && Valid(current_MenuCamera_id))
            currentRotation = currentActiveRotation =
                cameras[size_t(current_MenuCamera_id)]->RotationFor(MenuCamera::PortraitScreen());
        transform().setPosition(currentOffset);
        transform().setRotation(currentRotation);
    }
    for (size_t i = 0; i < cameras.size(); ++i)
        if (MenuCamera* c = cameras[i].get()) c->ShowObjects(int(i) == current_MenuCamera_id);
    if (kv::Camera* rc = RealCamera.get())
        if (MenuCamera* c = CurrentMenuCamera()) rc->fieldOfView = TargetFov(rc, c);
}

void MainMenuCameraManager::OnDestroy() {
    if (Stored().get() == this) ClearInstance();
}

void MainMenuCameraManager::Set_Current_MenuCamera_Id(int index) {
    if (!Valid(index)) {
        kv::Log::Warning("MainMenuCameraManager", "no menu station " + std::to_string(index));
        return;
    }
    // Hiding comes before showing, so an object listed by both stations ends up visible.
    if (MenuCamera* prev = CurrentMenuCamera()) prev->ShowObjects(false);
    current_MenuCamera_id = index;
    cameras[size_t(index)]->ShowObjects(true);
    setCurrentCamera();
}

void MainMenuCameraManager::setCurrentCamera() {
    floatingLerp = 1;
    if (MenuCamera* c = CurrentMenuCamera()) {
        currentActiveOffset = c->transform().position();
        currentActiveRotation = c->RotationFor(MenuCamera::PortraitScreen());
    }
    // Sent last, once the new index and targets are in place for listeners to read.
    _Menu_LeveL_EventDispatcher::ShowCamera();
}

void MainMenuCameraManager::quickMenuCamera(int index) {
    if (!Valid(index)) {
        kv::Log::Warning("MainMenuCameraManager", "no menu station " + std::to_string(index));
        return;
    }
    floatingLerp = 0;
    if (MenuCamera* prev = CurrentMenuCamera()) prev->ShowObjects(false);
    current_MenuCamera_id = index;
    MenuCamera* c = cameras[size_t(index)].get();
    c->ShowObjects(true);
    // Current and target values are set together; otherwise Update would glide from the old place.
    currentActiveOffset = currentOffset = c->transform().position();
    currentActiveRotation = currentRotation = c->RotationFor(MenuCamera::PortraitScreen());
    transform().setPosition(currentOffset);
    transform().setRotation(currentRotation);
    if (kv::Camera* rc = RealCamera.get()) rc->fieldOfView = TargetFov(rc, c);
    _Menu_LeveL_EventDispatcher::ShowCamera();
}

void MainMenuCameraManager::Update() {
    const float t = kv::Time::time(), dt = kv::Time::deltaTime();
    // The swing fades at 4.5 per second, to about 1% after one second.
    floatingLerp += (0 - floatingLerp) * std::clamp(4.5f * dt, 0.f, 1.f);
    kv::Vec3 swing = kv::Vec3(0, 1, 0) * (std::sin(t) * 1.5f) + transform().forward() * (std::sin(t) * 3.5f);
    // The swing is added to the target, not the position, so it is smoothed too. SlerpVector
    // clamps 5 * dt itself.
    currentOffset = SlerpVector(currentOffset, currentActiveOffset + swing * floatingLerp, 5 * dt);
    transform().setPosition(currentOffset);
    if (kv::Camera* rc = RealCamera.get())
        if (MenuCamera* c = CurrentMenuCamera())
            rc->fieldOfView += (TargetFov(rc, c) - rc->fieldOfView) * std::clamp(5 * dt, 0.f, 1.f);
    // A window turned between wide and tall takes the station's other view.
    if (MenuCamera* c = CurrentMenuCamera())
        currentActiveRotation = c->RotationFor(MenuCamera::PortraitScreen());
    currentRotation = glm::slerp(currentRotation, currentActiveRotation, std::clamp(3 * dt, 0.f, 1.f));
    transform().setRotation(currentRotation);
}
