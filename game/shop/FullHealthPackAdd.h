// The granter of a pack offer (one per scene, reached through instance()). Fills the health packs up to the
// "HP CAPACITY" value. A player holding more (bought packs) keeps them: the offer only ever adds. Granting
// hides the offer (the granter's parent object); the caller charges and saves.
#pragma once

#include "engine/core/Component.h"
#include "game/util/SingletonBehaviour.h"

class FullHealthPackAdd : public kv::Component, public OwnInstance<FullHealthPackAdd> {
    KV_COMPONENT(FullHealthPackAdd)
  public:
    static FullHealthPackAdd* instance() { return Get(); }
    void Awake() override { Set(this); }
    // Grants without hiding anything when no granter is in the scene.
    static void Grant();
    void addFullHealthPack();
};
