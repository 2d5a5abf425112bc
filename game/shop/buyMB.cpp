#include "game/shop/buyMB.h"

#include <cmath>
#include <cstdio>

#include "game/profile/GameSettings.h"
#include "game/shop/ShopDictionaries.h"

std::string buyMB::PriceText(float cents) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::round(double(cents)) / 100.0);
    // A dollar sign leads the amount, a euro sign follows it.
    if (GameSettings::currency() == Currencies::Dolar) return GameSettings::currencyString() + buf;
    return buf + GameSettings::currencyString();
}

void buyMB::Start() {
    MenuButton::Start();
    // The box's own tier, not a fixed 9.99 that is right in euros only.
    DolarEuro p = ShopDictionaries::shopDictionary_ForCurrentVersion().at("mb").price();
    double v = GameSettings::currency() == Currencies::Euro ? p.euro_d : p.dolar_d;
    float cents = float(std::round(v * 100));
    SetPrice(cents, cents);
}

void buyMB::SetPrice(float p, float promo) {
    if (kv::TextMesh* t = price.get()) t->setText(PriceText(p));
    if (kv::TextMesh* t = promotionPrice.get()) t->setText(PriceText(promo));
}
