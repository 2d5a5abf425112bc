// The gold-run truck the car must catch three times: it picks a random lane every `interval`
// seconds and drifts over to it, and runs at the speed the spawner gives it every frame (the
// catch-and-escape rules are the spawner's). `isEnd`, set at the last catch, holds its lane.
// In slow motion (time scale 0.5 or less) it neither moves nor changes lane.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/util/LiveList.h"

namespace kv {
class Rigidbody;
}

class GoldRunTruck : public kv::Component, public LiveList<GoldRunTruck> {
    KV_COMPONENT(GoldRunTruck)
  public:
    GoldRunTruck() = default;
    GoldRunTruck(const GoldRunTruck& o)
        : kv::Component(o),
          LiveList<GoldRunTruck>(o),
          currentTrack(o.currentTrack),
          interval(o.interval),
          _velocity(o._velocity) {}

    int currentTrack = 2;
    float interval = 2;
    float lastTrackChange = 0;
    float _velocity = 50;
    bool freezeVelocity = false;
    bool isEnd = false;

    float velocity() const { return _velocity; }
    void setVelocity(float v) {
        if (!freezeVelocity) _velocity = v;
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    kv::Handle<kv::Rigidbody> rb_;
};
