// The announcement of newly granted plates: while enabled it shows the queued plates one after
// another, each flipping up into view for a second (the one before flips away first); the last
// one stays up. Uses the real-time step, so it also plays in a paused menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

struct LicensePlateEntity;

class NewLicensePlatesArray : public kv::Component {
    KV_COMPONENT(NewLicensePlatesArray)
  public:
    // The plate picture: an object with a TextMesh on itself or a child for the plate's text.
    kv::Handle<kv::SceneObject> NewLicensePlate;
    bool InCorutine = false;
    kv::Vec3 GoalRotationOnHide{0, 180, 0};
    kv::Vec3 GoalRotationOnShow{90, 180, 0};

    // The plate on show, null before the first.
    const LicensePlateEntity* shown() const { return shown_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    enum class Phase { Idle, Hiding, Gap, Showing, Holding };
    void Next();
    Phase phase_ = Phase::Idle;
    float t_ = 0;
    const LicensePlateEntity* shown_ = nullptr;
};
