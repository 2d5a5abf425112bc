// A cash-priced pack offer of the menus (full health packs, full nitro, the time shift): hidden
// while it would add nothing; a touch pays `price` and grants it in one saved purchase, or opens
// the need-more-cash screen. Until the garage's shared buy panel is in the menu, the touch is the
// confirm.
#pragma once

#include "game/player/MenuButton.h"
#include "game/profile/itemTypes.h"

class PackOffer : public MenuButton {
  public:
    int price = 0;

    void Start() override;
    void OnTouch() override;
    // Buys the pack; false when the cash is short or the pack adds nothing.
    bool Buy();
    virtual itemTypes type() const = 0;
    // The offer adds nothing now (the profile holds the full amount already).
    virtual bool Pointless() const = 0;

  protected:
    virtual void Grant() = 0;
    void HideOffer();
};

class FullHealthBuyButton : public PackOffer {
    KV_COMPONENT(FullHealthBuyButton)
  public:
    itemTypes type() const override { return itemTypes::Health; }
    bool Pointless() const override;

  protected:
    void Grant() override;
};

class FullNitroBuyButton : public PackOffer {
    KV_COMPONENT(FullNitroBuyButton)
  public:
    itemTypes type() const override { return itemTypes::Nitro; }
    bool Pointless() const override;

  protected:
    void Grant() override;
};

class TimeShiftBuyButton : public PackOffer {
    KV_COMPONENT(TimeShiftBuyButton)
  public:
    itemTypes type() const override { return itemTypes::TimeShift; }
    bool Pointless() const override;

  protected:
    void Grant() override;
};
