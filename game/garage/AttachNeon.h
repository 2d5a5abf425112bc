// The car's neon: colours the glow objects under the car with the chosen neon (neon 0 is no
// glow) and keeps the glow flat under the car at its height for the menu or a level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class AttachNeon : public kv::Component {
    KV_COMPONENT(AttachNeon)
  public:
    kv::Handle<kv::SceneObject> neon;
    std::vector<kv::Handle<kv::SceneObject>> objectsToPaint;
    float neonY = 0.05f;
    int carIndex = 0;
    int materialId = 0;

    // Each returns the new materialId.
    int setFromIndex(int index);  // an index outside the neons gives neon 0
    int setNext(int times);
    int setPrevious();
    int setValid();
    void apply();

    void LateUpdate() override;
};
