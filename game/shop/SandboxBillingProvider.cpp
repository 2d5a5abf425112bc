/*
 * Plays a store in memory: products come from the shop dictionaries and orders live in a map for
 * as long as the provider does. Purchase finds an answer, from the script or the dialog, and
 * Answered turns it into an order or a refusal. Outcomes leave through Deliver, as purchased,
 * pending, cancelled or failed. A paid order can be delivered more than once until and after it is
 * acknowledged, so the receiver must recognise an order id it has already granted.
 */
#include "game/shop/SandboxBillingProvider.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/shop/ShopDictionaries.h"

SandboxBillingProvider::SandboxBillingProvider(std::string locale) : locale_(std::move(locale)) {}

std::string SandboxBillingProvider::PriceText(int tier) const {
    DolarEuro p = Tiers::Find(tier);
    char buf[48];
    // Two decimals are always printed, so the separator sits three characters from the end: in
    // "5.99" that is index 1, giving "5,99" for a comma locale.
    auto decimals = [&](double v, char sep) {
        std::snprintf(buf, sizeof buf, "%.2f", v);
        std::string s = buf;
        if (sep != '.') s[s.size() - 3] = sep;
        return s;
    };
    const std::string& l = locale_;
    if (l == "en_IE" || l == "en_EU") return "\xE2\x82\xAC" + decimals(p.euro_d, '.');
    if (l == "nl_NL") return "\xE2\x82\xAC " + decimals(p.euro_d, ',');
    // French puts a no-break space before the sign.
    if (l == "fr_FR") return decimals(p.euro_d, ',') + "\xC2\xA0\xE2\x82\xAC";
    if (l == "de_DE" || l == "es_ES" || l == "it_IT" || l == "pl_PL" || l == "pt_PT")
        return decimals(p.euro_d, ',') + " \xE2\x82\xAC";
    // Every locale not matched above ends here, en_GB included.
    return "$" + decimals(p.dolar_d, '.');
}

// Unknown ids are left out, so the result can be shorter than the request; match products by id,
// not by position.
std::vector<BillingProduct> SandboxBillingProvider::QueryProducts(const std::vector<std::string>& ids) {
    std::vector<BillingProduct> out;
    for (const std::string& id : ids)
        if (const Shop::ShopEntry* e = ShopDictionaries::Find(id)) out.push_back({id, PriceText(e->tier)});
    return out;
}

void SandboxBillingProvider::Purchase(const std::string& productId) {
    const Shop::ShopEntry* e = ShopDictionaries::Find(productId);
    if (!e) {
        // No order exists for a refused purchase, so its order id is empty.
        Deliver({PurchaseState::Failed, "", productId, "unknown product"});
        return;
    }
    if (!script_.empty()) {
        Answer a = script_.front();
        // Taken off the queue before it is played, so a purchase started from the delivery gets
        // the next answer and not this one again.
        script_.pop_front();
        Answered(productId, a);
        return;
    }
    if (!dialog_) {
        // Nobody to ask: a store without its sheet on screen cannot take money.
        Deliver({PurchaseState::Cancelled, "", productId, "no confirm dialog"});
        return;
    }
    // The dialog may answer much later, so the product id is copied into the callback. The
    // provider itself is captured by pointer and has to outlive an open question.
    dialog_(e->title, PriceText(e->tier),
            [this, productId](bool ok) { Answered(productId, ok ? Answer::Approve : Answer::Cancel); });
}

void SandboxBillingProvider::Answered(const std::string& productId, Answer a) {
    switch (a) {
        case Answer::Cancel:
            Deliver({PurchaseState::Cancelled, "", productId, ""});
            return;
        case Answer::Fail:
            Deliver({PurchaseState::Failed, "", productId, "payment declined"});
            return;
        case Answer::Approve:
        case Answer::Pend:
            break;
    }
    // Numbers are spent on approved and pending purchases alone: after a cancel the first order is
    // still "SANDBOX.1".
    std::string id = "SANDBOX." + std::to_string(nextOrder_++);
    lastOrder_ = id;
    // Recorded before it is delivered, so a receiver that acknowledges during the delivery finds
    // the order.
    Order& o = orders_[id];
    o.productId = productId;
    o.pending = a == Answer::Pend;
    o.paid = a == Answer::Approve;
    Deliver({o.paid ? PurchaseState::Purchased : PurchaseState::Pending, id, productId, ""});
}

void SandboxBillingProvider::CompletePending(const std::string& orderId, bool paid) {
    auto it = orders_.find(orderId);
    // A finished order is ignored, so completing it twice delivers once and cannot turn a paid
    // order into a failed one.
    if (it == orders_.end() || !it->second.pending) return;
    it->second.pending = false;
    it->second.paid = paid;
    Deliver({paid ? PurchaseState::Purchased : PurchaseState::Failed, orderId, it->second.productId,
             paid ? "" : "payment declined"});
}

// Delivers paid orders whether or not they were acknowledged. The map sorts by text, so
// "SANDBOX.10" comes before "SANDBOX.2".
void SandboxBillingProvider::Restore() {
    for (auto& [id, o] : orders_)
        if (o.paid) Deliver({PurchaseState::Purchased, id, o.productId, ""});
}

void SandboxBillingProvider::RedeliverUnacknowledged() {
    // An acknowledgement made during the delivery changes the order's count and not the map, so
    // the walk can go on.
    for (auto& [id, o] : orders_)
        if (o.paid && o.acks == 0) Deliver({PurchaseState::Purchased, id, o.productId, ""});
}

void SandboxBillingProvider::Redeliver(const std::string& orderId) {
    auto it = orders_.find(orderId);
    if (it != orders_.end() && it->second.paid)
        Deliver({PurchaseState::Purchased, orderId, it->second.productId, ""});
}

void SandboxBillingProvider::Acknowledge(const std::string& orderId) {
    auto it = orders_.find(orderId);
    if (it == orders_.end()) {
        kv::Log::Warning("Billing", "acknowledge of unknown order " + orderId);
        return;
    }
    // Counted rather than flagged, so Acknowledged can tell a repeated acknowledgement from a
    // single one.
    ++it->second.acks;
}

int SandboxBillingProvider::Acknowledged(const std::string& orderId) const {
    auto it = orders_.find(orderId);
    return it == orders_.end() ? 0 : it->second.acks;
}
