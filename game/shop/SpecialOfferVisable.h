// The special-offer marker of the stores: hidden from the start, shown by a pack whose promotion
// runs today. Reached through instance() while it exists, shown or not.
#pragma once

#include "engine/core/Component.h"
#include "game/util/SingletonBehaviour.h"

class SpecialOfferVisable : public kv::Component, public OwnInstance<SpecialOfferVisable> {
    KV_COMPONENT(SpecialOfferVisable)
  public:
    static SpecialOfferVisable* instance() { return Get(); }
    void Awake() override;
    // Shows the marker of the scene, when there is one.
    static void Show();
};
