// A store touch that may bring an interstitial: the advert shows only when the game's advert rules
// allow one now (none after the removal of adverts was bought, none within the frequency cap).
#pragma once

#include "game/player/Touchable.h"

class BuyItems : public Touchable {
    KV_COMPONENT(BuyItems)
  public:
    void OnTouch() override;
    using Touchable::OnTouch;
};

// Marks a store object whose closing the store statistics may follow; it does nothing itself.
class OnDisableStoreEvent : public kv::Component {
    KV_COMPONENT(OnDisableStoreEvent)
};
