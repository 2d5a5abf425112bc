/*
 * Passes the touch straight on, keeping no state of its own.
 */
#include "game/shop/BuyItems.h"

#include "game/services/AdsScript.h"

void BuyItems::OnTouch() {
    AdsScript::OfferAdvert();
}
