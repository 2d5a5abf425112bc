// The buy panel every garage selector, the shop's consumable offers and the abilities store
// share, and its confirm button.
//
// Use: set `itemType`, `price` and the index fields for what is offered, call checkAndSet() to
// show the panel's acceptance or too-expensive face, and let the BuyButton (or your own code)
// call buyIt().
//
// Contract of buyIt():
// - Too little cash (below `price`): nothing is charged or granted, the main menu is asked for
//   more cash and the garage's car on show goes back to its last owned car and parts (neon too).
// - A part (paint, rims, spoiler, neon) for a car the player does not own is refused the same way.
// - Otherwise the cash is taken, the item granted and the profile saved, all in one durable
//   transaction of the preferences store: a process killed anywhere in between leaves both the
//   cash and the item as they were.
// - A price equal to the cash can be paid, and the acceptance face offers it.
// An ability (`itemId` = its index in the profile) is raised one level; its last level is refused.
// Kinds the garage does not sell itself (nitro, health, time shift, ...) are granted by a handler
// the owning subsystem registers with RegisterGrant() (which also replaces the built-in grant of
// a kind); a kind with no handler is refused with nothing charged.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/MenuButton.h"
#include "game/profile/itemTypes.h"

class Buy : public kv::Component {
    KV_COMPONENT(Buy)
  public:
    kv::Handle<kv::SceneObject> panel, tooExpensive, acceptation;
    kv::Handle<kv::SceneObject> priceEX_textmesh, priceACC_textmesh;  // objects with a TextMesh
    int price = 0;
    itemTypes itemType = itemTypes::Car;
    int materialId = 0;
    int currentCarId = 0;
    int itemId = 0;

    // Raised by the main menu's back button: every enabled panel hides.
    static std::vector<std::function<void()>*>& Hide();
    static void RaiseHide();

    void OnHideGFX();
    void OnHide();
    void updateTextPrice();
    void setTooExpensive();
    void setAcceptatione();
    void checkAndSet();
    bool buyIt();

    bool affordable() const;

    using Grant = std::function<void(const Buy&)>;
    // Lets another subsystem sell `kind` through the panel (replaces an earlier handler; an
    // empty one removes it).
    static void RegisterGrant(itemTypes kind, Grant grant);
    // What opens the need-more-cash screen; the main menu sets it.
    static std::function<void()>& NeedMoreCash();
    // For tests: runs after the cash is taken and before the item is granted.
    static std::function<void()>& BetweenChargeAndGrant();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool grant();
    void revert();
    std::function<void()> onHide_;
};

// Touching it buys what its panel offers.
class BuyButton : public MenuButton {
    KV_COMPONENT(BuyButton)
  public:
    kv::Handle<Buy> Parent;
    void OnTouch() override;
};
