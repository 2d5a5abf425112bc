// The car's wheel set: shows the chosen set (tyre and rim mesh) on every wheel anchor, rebuilding
// only when the set changes or a refresh is asked, and the ghost wheels while the ghost look is on.
// Anchors 0 and 1 are the front wheels.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class AttachWheels : public kv::Component {
    KV_COMPONENT(AttachWheels)
  public:
    std::vector<kv::Handle<kv::SceneObject>> wheelAnchors;
    int wheelSet = 0;
    float frontWheelScale = 1;
    float WheelScale = 1;
    int _currentWheelSet = -1;
    bool refresh = false;

    // Each returns the new wheelSet; the wheels change in the next frame.
    int setFromIndex(int index);  // any index, negative too, wraps to a set
    int setLoop(int times);
    int setPreviousLoop(int times);
    int setValid();
    void TurnOnWidmo();
    void TurnOffWidmo();
    // Builds the wheels now when the set changed (what the next frame would do).
    void Rebuild();
    int builds() const { return builds_; }

    void Update() override;

  private:
    void Show(bool ghost);
    bool ghost_ = false;
    int builds_ = 0;
};
