// The plane boss: a scripted fly-over of fixed length. From 100 m behind the car it rushes low
// over it (the camera shakes as it passes) to its station ahead, pitches up and climbs, sways
// from side to side and closes in; at 35 s it sinks, pitches down and falls back behind the car,
// and at 42 s it is removed: one air boss defeated. Its height, station, pitch and sway change
// through eased routines that run once per physics step.
//
// While it flies its chest hatch (the template's "ChestSpawner" child) drops air-damage or gold
// chests onto the road from the level's chest pools, as a plane-kind chest generator does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class PlaneMovement : public kv::Component {
    KV_COMPONENT(PlaneMovement)
  public:
    PlaneMovement() = default;
    PlaneMovement(const PlaneMovement& o);

    float _y = 5.5f;
    float _z = 150;
    float _pitch = -6;
    float _swaying = 0;

    // The chest drop (plane kind): the hatch, the delay before the first, the spacing.
    kv::Handle<kv::SceneObject> chestSpawner;
    float spawnDelay = 1;
    float spawnIntervalMin = 1;
    float spawnIntervalMax = 2;

    void EndLife();
    void DestroyMe();
    bool shaken() const { return shaken_; }
    int chestsDropped() const { return chestsDropped_; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    kv::Routine SmoothChange(float* field, float to, float initialDelay, float time);
    void StartSmoothChange(const char* name, float* field, float to, float initialDelay, float time);
    kv::Routine StartSwaying(float delay);
    kv::Routine StopSwaying(float delay);
    kv::Routine EntryShake();
    void DropChests();

    bool shaken_ = false;
    bool removed_ = false;
    float startTime_ = 0;
    float lastSpawn_ = 0;
    float currentInterval_ = 1;
    int chestsDropped_ = 0;
};
