// A row of stars that light one after another: star k lights k / 5 + 0.05 s after the row is
// turned on, pops to twice its size and shrinks to 1.2 over two seconds. Each star's material
// shows the left (unlit) or right (lit) half of a two-state texture. When enabled with
// `selfEnable` the row shows the best stars ever (`bestResult`) or the last run's.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class StarsInMenu : public kv::Component {
    KV_COMPONENT(StarsInMenu)
  public:
    std::vector<kv::Handle<kv::SceneObject>> stars;
    bool selfEnable = true;
    bool bestResult = false;
    kv::Vec3 orgianScale{1, 1, 1};

    void Awake() override;
    void OnEnable() override;
    void TurnOn(int n);
    void Restart();
    void TurnOnStar(int k);
    // Lit stars now (for tests and the autopilot's eyes).
    int LitCount() const;

  private:
    kv::Routine Resize(int k);
    void SetLit(size_t k, bool lit);
    std::vector<bool> lit_;
};
