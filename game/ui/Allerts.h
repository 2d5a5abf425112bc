// The alert line above the car in runs: one short message at a time, shown for 2 s, with a
// priority. A message is taken only when its rule allows it (below); a lower priority than the
// one showing is dropped. Once ClearAll() ran (the car was destroyed) the line stays silent.
//
//   damageAllert, bonusAllert   only while nothing is showing      priority stays 0
//   nitroAllert, goldAllert     only while the priority is 666     (no message sets 666)
//   customizeAllert(text, p)    p >= the current priority          priority p
//   ChestMultiplier             current priority <= 1              priority 1
//   speedAllert(speed, extra)   a new shown value, priority <= 1   priority 1
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/TextMesh.h"

class Allerts : public kv::Component {
    KV_COMPONENT(Allerts)
  public:
    static constexpr float ShowSeconds = 2;

    std::string _allert = "dmg";
    std::string _clear;
    int priority = 0;
    float currentTime = -1;
    int lastVelocity = 0;
    bool locked = false;
    kv::Vec3 start_position{0};
    kv::Handle<kv::TextMesh> text;  // the one on this object when unset

    void damageAllert();
    void bonusAllert();
    void nitroAllert();
    void goldAllert();
    void customizeAllert(const std::string& message, int p);
    void speedAllert(float speed, std::string_view extra);
    // True when speedAllert(speed, ...) would change nothing (the line already shows that value).
    bool showsSpeed(float speed) const;
    void ChestMultiplier();
    // Locks the line for good (the car was destroyed).
    void ClearAll();

    void OnEnable() override;
    void Update() override;
    // What the line shows now.
    const std::string& Shown() const;

  private:
    void Show(const std::string& message, int p);
};
