/*
 * Fills a store button from two sources: the catalogue entry gives the title, the value and the
 * promotion, and the billing provider gives the price text. Start does this once and then sets up
 * the visibility check, which Update, OnDisable and OnTouch feed afterwards. A touch starts the
 * purchase and does not wait for its outcome here. Price changes go through InitialChangePrice,
 * which keeps the shown text and the parsed fields in step.
 */
#include "game/shop/ShopButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "game/shop/PriceUtilities.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopDictionaries.h"

namespace {
bool PricePart(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',';
}
}  // namespace

// Skips to the first digit, then takes digits and separators up to the first other character:
// "$1,234.56" gives "1,234.56". Text without a digit gives an empty string.
std::string ShopButton::ParsePricePart(const std::string& text) {
    size_t a = 0;
    while (a < text.size() && !(text[a] >= '0' && text[a] <= '9')) ++a;
    size_t b = a;
    while (b < text.size() && PricePart(text[b])) ++b;
    return text.substr(a, b - a);
}

// Cuts the amount out and joins what is left, spaces included, so "$5.99" gives "$". Without an
// amount the whole text comes back.
std::string ShopButton::ParseCurrencyPart(const std::string& text) {
    std::string part = ParsePricePart(text);
    size_t at = part.empty() ? std::string::npos : text.find(part);
    return at == std::string::npos ? text : text.substr(0, at) + text.substr(at + part.size());
}

void ShopButton::Start() {
    MenuButton::Start();
    // The entry is copied into the button. For an unknown product the copy keeps its defaults and
    // the button still starts, with an error in the log.
    if (const Shop::ShopEntry* e = ShopDictionaries::Find(shopItem.remoteName)) {
        shopEntry = *e;
        shopItem.promotion = e->promotion;
    } else {
        kv::Log::Error("Shop", "shop button " + gameObject().name + " sells unknown product '" +
                                   shopItem.remoteName + "'");
    }
    // The promotion is set up after it was copied from the entry, and only for an item that passes
    // its own check.
    if (shopItem.CheckIntegrity(gameObject().name))
        shopItem.Init(DateTime::Now(), ShopController::forcePromotionAll);
    if (kv::TextMesh* t = shopItem.title.get()) t->setText(shopEntry.title);
    if (kv::TextMesh* t = shopItem.valueText.get()) {
        // Gold comes first; without any, health and keys are added up. An entry with 0 gold, 5
        // health and 2 keys shows "7".
        int value = shopEntry.gold > 0 ? shopEntry.gold : shopEntry.health + shopEntry.keys;
        // The removal of adverts is what that product is bought for; its pack comes with it.
        std::string shown = shopItem.remoteName == "remove_ads" ? "NO ADS"
                            : value > 0                         ? std::to_string(value)
                            : shopEntry.doublecoin > 0          ? "x2"
                            : shopEntry.mystery > 0             ? "?"
                                                                : "";
        t->setText(shown);
    }
    // The store's own price text, in the player's locale.
    auto products = ShopController::Billing().QueryProducts({shopItem.remoteName});
    // No product in the reply leaves the price text and the parsed fields as they were.
    if (!products.empty()) InitialChangePrice(products[0].priceText);
    visibilityCheck = VisibilityCheck(*this);
}

void ShopButton::Update() {
    if (shopItem.promotionOn && shopItem.checkTimerTextNull) {
        timeSpan = DateTime::Now();
        if (kv::TextMesh* t = shopItem.promotionTimer.get()) t->setText(ShopItem::Countdown(timeSpan));
    }
    visibilityCheck.Update();
}

void ShopButton::OnDisable() {
    // One more check as the button goes off, apart from the per-frame one in Update.
    visibilityCheck.Update();
}

void ShopButton::OnTouch() {
    // The touch is recorded before the purchase starts, since a provider may deliver its result
    // within that call.
    visibilityCheck.OnClick();
    ShopController::StartPurchase(shopItem.remoteProduct());
}

// For "1,99 €" the label shows the text unchanged, while the price becomes "1,99", the currency "
// €" and the number 1.99. The fields are set even when there is no label. A PureOffer button keeps
// what it has.
void ShopButton::InitialChangePrice(const std::string& price) {
    if (PureOffer) return;
    if (kv::TextMesh* t = shopItem.priceText.get()) t->setText(price);
    shopItem.price = ParsePricePart(price);
    shopItem.currency = ParseCurrencyPart(price);
    shopItem.price_float = float(PriceUtilities::ToDouble(price));
}

void ShopButton::ChangePrice(const std::string& price) {
    if (PureOffer) return;
    InitialChangePrice(price);
    // Marks a price set through this call, unlike the one Start fills in.
    priceSet = true;
}

// Changes the promotion label alone; the parsed price and currency stay those of the regular
// price.
void ShopButton::InitialChangePromotionPrice(const std::string& price) {
    if (PureOffer) return;
    if (kv::TextMesh* t = shopItem.promotionPriceText.get()) t->setText(price);
}
