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

    void OnEnable() override;
    void OnDisable() override;

  private:
    // The copy of each preset made so far, kept (put away) while the piece is off the road: a
    // recycled road segment shows it again instead of copying the template anew.
    std::vector<kv::Handle<kv::SceneObject>> made_;
};
