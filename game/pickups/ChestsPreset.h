// A fixed group of chest slots inside a road decoration: Init fills each slot with a pooled gold
// chest (one in twenty a boost chest) until a pool runs dry; Disable lets the chests go (they stay
// on the road and are recycled once the car has passed them).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class ChestsPreset : public kv::Component {
    KV_COMPONENT(ChestsPreset)
  public:
    ChestsPreset() = default;
    ChestsPreset(const ChestsPreset& o) : kv::Component(o), goldenChests(o.goldenChests) {}

    std::vector<kv::Handle<kv::SceneObject>> goldenChests;  // the slots
    std::vector<kv::Handle<kv::SceneObject>> chests;        // what was placed in them

    // Takes room for a full set of chests, so that Init allocates nothing.
    void Prepare();
    void Init();
    void Disable();
};

// On a road piece: while cranes are on, attaches one of its preset templates when the piece is
// enabled, and removes it again when the piece is disabled.
class AttachChestPreset : public kv::Component {
    KV_COMPONENT(AttachChestPreset)
  public:
    AttachChestPreset() = default;
    AttachChestPreset(const AttachChestPreset& o) : kv::Component(o), presets(o.presets) {}

    std::vector<kv::Handle<kv::SceneObject>> presets;
    kv::Handle<kv::SceneObject> attached;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // A copy of every preset, made with the piece and kept put away (inactive, riding with the
    // piece) while not shown: the cranes coming on copies nothing in play.
    std::vector<kv::Handle<kv::SceneObject>> made_;
};
