/*
 * Plays the announcement as a small state machine stepped by Update: Idle, then Hiding if a plate
 * is up, Gap, Showing, Holding, and back through Next. Next only picks the phase; the plate leaves
 * the queue it shares with LicensePlatesManager at the end of Gap. t_ is the progress of the
 * current phase and restarts at each change, while shown_ remembers the last plate taken, so the
 * next one knows there is something to flip away.
 */
#include "game/pickups/NewLicensePlatesArray.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "game/pickups/LicensePlatesManager.h"

namespace {
kv::Quat Between(const kv::Vec3& a, const kv::Vec3& b, float t) {
    return glm::slerp(kv::QuatFromEuler(a), kv::QuatFromEuler(b), kv::Clamp01(t));
}
}  // namespace

void NewLicensePlatesArray::OnEnable() {
    if (InCorutine) return;
    InCorutine = true;
    Next();
}

// shown_ is kept, so after enabling again the next plate still flips the old one away first. A
// plate waiting out Hiding or Gap is still in the queue and is not lost.
void NewLicensePlatesArray::OnDisable() {
    InCorutine = false;
    phase_ = Phase::Idle;
}

// Takes the next queued plate: flips the one on show away first, else shows it at once.
void NewLicensePlatesArray::Next() {
    auto& queue = LicensePlatesManager::NewLicensePlates();
    if (queue.empty()) {
        phase_ = Phase::Idle;
        InCorutine = false;
        return;
    }
    InCorutine = true;
    t_ = 0;
    phase_ = shown_ ? Phase::Hiding : Phase::Gap;
    if (phase_ == Phase::Gap) t_ = 1;  // nothing to hide: no pause before the first
}

void NewLicensePlatesArray::Update() {
    kv::SceneObject* pic = NewLicensePlate.get();
    const float dt = kv::Time::unscaledDeltaTime();
    switch (phase_) {
        case Phase::Idle:
            if (!LicensePlatesManager::NewLicensePlates().empty()) Next();
            return;
        case Phase::Hiding:
            t_ += 2 * dt;
            // The eighth power holds the plate almost still and then whips it away: at t_ 0.5 it
            // has turned only 0.4% of the way. A long frame can push t_ past 1, which Between
            // clamps.
            if (pic)
                pic->transform().setLocalRotation(
                    Between(GoalRotationOnShow, GoalRotationOnHide, std::pow(t_, 8.f)));
            if (t_ >= 1) {
                phase_ = Phase::Gap;
                t_ = 0;
            }
            return;
        case Phase::Gap:
            t_ += dt;
            if (t_ < 1) return;
            {
                auto& queue = LicensePlatesManager::NewLicensePlates();
                // Looked at again because the queue is shared and may have been emptied since Next
                // saw it.
                if (queue.empty()) {
                    phase_ = Phase::Idle;
                    InCorutine = false;
                    return;
                }
                shown_ = queue.front();
                queue.pop_front();
            }
            if (pic) {
                pic->SetActive(true);
                if (auto* text = pic->GetComponentInChildren<kv::TextMesh>(true))
                    text->setText(shown_->id == 0 ? "none" : shown_->text);
                pic->transform().setLocalRotation(kv::QuatFromEuler(GoalRotationOnHide));
            }
            phase_ = Phase::Showing;
            t_ = 0;
            return;
        case Phase::Showing:
            t_ += 4 * dt;
            // The square root starts fast and settles gently: at t_ 0.25 half the turn is done.
            if (pic)
                pic->transform().setLocalRotation(
                    Between(GoalRotationOnHide, GoalRotationOnShow, std::sqrt(kv::Clamp01(t_))));
            if (t_ >= 1) {
                phase_ = Phase::Holding;
                t_ = 0;
            }
            return;
        case Phase::Holding:
            t_ += dt;
            if (t_ >= 1) Next();
            return;
    }
}
