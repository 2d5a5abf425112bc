// The granter of a pack offer (one per scene, reached through instance()). Gives the one time-shift item the
// player can hold. Granting hides the offer (the granter's parent object); the caller charges and saves.
#pragma once

#include "engine/core/Component.h"
#include "game/util/SingletonBehaviour.h"

class TimeShiftPackAdd : public kv::Component, public OwnInstance<TimeShiftPackAdd> {
    KV_COMPONENT(TimeShiftPackAdd)
  public:
    static TimeShiftPackAdd* instance() { return Get(); }
    void Awake() override { Set(this); }
    // Grants without hiding anything when no granter is in the scene.
    static void Grant();
    void addTimeShiftPack();
};
