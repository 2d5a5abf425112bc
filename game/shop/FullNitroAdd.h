// The granter of a pack offer (one per scene, reached through instance()). Fills the profile's nitro to the
// "NITRO CAPACITY" value. Granting hides the offer (the granter's parent object); the caller charges and
// saves.
#pragma once

#include "engine/core/Component.h"
#include "game/util/SingletonBehaviour.h"

class FullNitroAdd : public kv::Component, public OwnInstance<FullNitroAdd> {
    KV_COMPONENT(FullNitroAdd)
  public:
    static FullNitroAdd* instance() { return Get(); }
    void Awake() override { Set(this); }
    // Grants without hiding anything when no granter is in the scene.
    static void Grant();
    void addFullNitro();
};
