// The car's paint: puts the chosen paint's four materials (body, spoilers, chrome, carbon) on the
// car's surface objects and the glass material on its window; the ghost look replaces all of
// them with the see-through ghost material until it is switched off.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class CarPaintChange : public kv::Component {
    KV_COMPONENT(CarPaintChange)
  public:
    std::vector<kv::Handle<kv::SceneObject>> objectsToPaint_main, objectsToPaint_spoilers,
        objectsToPaint_chrom, objectsToPaint_carbon;
    kv::Handle<kv::SceneObject> window;
    int carIndex = 0;  // the car's menuId
    int materialId = 0;

    void Awake() override;
    int count() const;
    // Each returns the new materialId.
    int setFromIndex(int index);  // an index outside the car's paints gives paint 0
    int setLoop();
    int setNext(int times);
    int setPreviousLoop();
    int setValid();  // back to the nearest owned paint at or below
    void TurnOnWidmo();
    void TurnOfWidmo();
    bool widmo() const { return widmo_; }
    void updateMaterial();

  private:
    bool widmo_ = false;
};
