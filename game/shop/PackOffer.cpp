/*
 * PackOffer holds the buying flow, and the three buttons supply what differs: the item type, the
 * test for a full profile and the grant. Start hides an offer that has nothing to add, and a touch
 * goes through Buy, which tests again, charges the price and hides the offer on success.
 * Capacities are read from the profile at each test, so an upgraded ability counts at once.
 */
#include "game/shop/PackOffer.h"

#include "engine/core/SceneObject.h"
#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"
#include "game/shop/FullHealthPackAdd.h"
#include "game/shop/FullNitroAdd.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopScreens.h"
#include "game/shop/TimeShiftPackAdd.h"

namespace {
int Capacity(int ability) {
    return GameSettings::abilities()[size_t(ability)].currentVal();
}
}  // namespace

void PackOffer::Start() {
    MenuButton::Start();
    if (Pointless()) HideOffer();
}

void PackOffer::HideOffer() {
    // The parent is switched off, not the button itself, so everything under that parent
    // disappears with it. A button without a parent stays visible.
    if (kv::Transform* p = gameObject().transform().parent()) p->gameObject().SetActive(false);
}

bool PackOffer::Buy() {
    // Tested again because the profile may have filled up since Start, and a full one must not be
    // charged.
    if (Pointless()) return false;
    // The grant is passed in as a callback to run as part of the purchase. A false result is
    // answered with the need-more-cash screen and leaves the offer showing.
    if (!ShopController::BuyWithCash(price, [this] { Grant(); })) {
        ShopScreens::NeedMoreCash(ToString(type()));
        return false;
    }
    HideOffer();
    return true;
}

void PackOffer::OnTouch() {
    Buy();
}

// A player holding more packs than the capacity (bought ones) has nothing to gain from it.
bool FullHealthBuyButton::Pointless() const {
    return Keys::keysCount() >= Capacity(GameSettings::HealthCapacityAbility);
}
void FullHealthBuyButton::Grant() {
    FullHealthPackAdd::Grant();
}

bool FullNitroBuyButton::Pointless() const {
    return GameSettings::nitro() >= Capacity(GameSettings::NitroCapacityAbility);
}
void FullNitroBuyButton::Grant() {
    FullNitroAdd::Grant();
}

bool TimeShiftBuyButton::Pointless() const {
    // The time shift has no capacity ability behind it: holding one is already full.
    return GameSettings::time_shift() >= 1;
}
void TimeShiftBuyButton::Grant() {
    TimeShiftPackAdd::Grant();
}
