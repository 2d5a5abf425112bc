// The plates on a car model (front and rear): each shows the chosen plate's text, or hides when
// the chosen plate is "no plate". Follows every change of the chosen plate while enabled.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

struct LicensePlateEntity;

class LicensePlate : public kv::Component {
    KV_COMPONENT(LicensePlate)
  public:
    // Each plate object carries a TextMesh (on itself or a child) for the plate's text.
    std::vector<kv::Handle<kv::SceneObject>> licensePlates;

    void OnChangePlate(const LicensePlateEntity& plate);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    int token_ = 0;
};
