/*
 * Decides whether a shop button's promotion runs today, checks its setup and formats the time left
 * in the day.
 */
#include "game/shop/ShopItem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

bool ShopItem::CheckIntegrity(const std::string& objectName) const {
    if (!promotion) return true;
    if (promotion->promotionIntervals.empty()) {
        kv::Log::Error("Shop", "Promotion intervals are not set: " + objectName);
        return false;
    }
    if (promotion->promotionDay <= 0 || !promotionPriceText.get() ||
        (checkTimerTextNull && !promotionTimer.get())) {
        kv::Log::Error("Shop", "Check shop item promotion settings: " + objectName);
        return false;
    }
    return true;
}

// With promotionDay 3 and intervals 5 and 10, day 2 gives 5 % 5 = 0 and is on; day 3 gives 6 and
// is off. The interval > 0 test keeps the modulo from dividing by zero.
bool ShopItem::PromotionDay(const Shop::ShopEntry::Promotion& p, int dayOfYear) {
    for (int interval : p.promotionIntervals)
        if (interval > 0 && (dayOfYear + p.promotionDay) % interval == 0) return true;
    return false;
}

int ShopItem::DayOfYear(const DateTime& t) {
    DateTime jan1 = DateTime::FromCivil(t.year(), 1, 1, 0, 0, 0, t.kind);
    return int((t.Date().ticks - jan1.ticks) / DateTime::TicksPerDay) + 1;
}

// Without a promotion, forceAll has no effect and promotionOn keeps its value.
void ShopItem::Init(const DateTime& today, bool forceAll) {
    if (promotion) promotionOn = forceAll || PromotionDay(*promotion, DayOfYear(today));
    if (!promotionOn)
        if (kv::TextMesh* t = promotionPriceText.get())
            if (kv::Transform* p = t->gameObject().transform().parent()) p->gameObject().SetActive(false);
}

// At 22:58:30 there are 3690 seconds left, giving "1h 1m 30s ". Midnight would give a full 24h, so
// it is capped to 23h 59m 59s.
std::string ShopItem::Countdown(const DateTime& now) {
    int left = 24 * 3600 - (now.hour() * 3600 + now.minute() * 60 + now.second());
    if (left >= 24 * 3600) left = 24 * 3600 - 1;
    return std::to_string(left / 3600) + "h " + std::to_string(left / 60 % 60) + "m " +
           std::to_string(left % 60) + "s ";
}
