/*
 * Decides from the day of the year whether a pack is on promotion, shows that on its widgets, and
 * grants the contents on buy.
 */
#include "game/shop/goldPack.h"

#include "engine/core/Log.h"
#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"
#include "game/shop/ShopItem.h"
#include "game/shop/SpecialOfferVisable.h"

bool goldPack::PromotionDay(int d, int a, int b, int offset) {
    if (a < 1) return false;
    // With a period of 7 and an offset of 3, day 4 matches, since 4 + 3 is 7, and so does day 11.
    if ((d + offset) % a == 0) return true;
    // The NoDay test matters: with a period of 7, the unset 571 would otherwise match day 3, as
    // 574 divides by 7.
    return b != NoDay && (d + b) % a == 0;
}

void goldPack::CheckPromotion(const DateTime& now) {
    if (!isPromotable) return;
    if (dayA < 1) {
        kv::Log::Error("Shop", "pack " + gameObject().name + " has a promotion period below one day");
        isPromotable = false;
        return;
    }
    if (PromotionDay(ShopItem::DayOfYear(now), dayA, dayB, dayOffset)) {
        promotionOn = true;
        SpecialOfferVisable::Show();
    }
}

void goldPack::Awake() {
    CheckPromotion(DateTime::Now());
}

void goldPack::Start() {
    // Repeated after Awake because the marker hides itself in its own Awake, which may come after
    // this pack's.
    CheckPromotion(DateTime::Now());
    if (kv::TextMesh* t = valueText.get()) t->setText(std::to_string(_value));
    if (isPromotable && !promotionOn)
        if (kv::SceneObject* p = promotion.get()) p->SetActive(false);
}

void goldPack::Update() {
    if (!promotionOn) return;
    if (kv::TextMesh* t = timer.get()) t->setText(ShopItem::Countdown(DateTime::Now()));
}

void goldPack::buy() {
    // A key pack gives its fixed amount, whatever _value says.
    if (KeyPack) {
        Keys::Buy(KeyPackAmount);
        return;
    }
    if (_value <= 0) return;
    GameSettings::AddCash(_value);
    GameSettings::Save();
}
