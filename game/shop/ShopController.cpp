/*
 * Turns the provider's purchase updates into grants that happen once per order, and runs cash
 * purchases through the same kind of save batch. StartPurchase sends a product to the provider,
 * whose listener hands its updates to OnPurchaseUpdate; a completed one goes on to Fulfil, which
 * checks the ledger, grants, writes the ledger key and acknowledges. The provider, handlers, debug
 * flag and last outcome sit in one State, while the ledger is kept in the preferences store.
 */
#include "game/shop/ShopController.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/GameSettings.h"
#include "game/shop/OnConsumeMethods.h"
#include "game/shop/SandboxBillingProvider.h"
#include "game/shop/ShopDictionaries.h"

bool ShopController::objectCreated = false;
bool ShopController::forcePromotionAll = false;

namespace {

struct State {
    std::unique_ptr<BillingProvider> billing;
    std::map<int, std::function<void()>> handlers;
    int nextHandler = 1;
    bool debug = false;
    std::string outcome;
};

State& S() {
    static State s;
    return s;
}

kv::PrefsStore& Store() {
    return kv::PrefsStore::Instance();
}

}  // namespace

bool ShopController::debugMode() {
#ifdef NDEBUG
    return false;
#else
    return S().debug;
#endif
}

// In an NDEBUG build the getter returns false whatever is set here.
void ShopController::debugMode(bool on) {
    S().debug = on;
}

BillingProvider& ShopController::Billing() {
    State& s = S();
    if (!s.billing) SetBilling(std::make_unique<SandboxBillingProvider>());
    return *s.billing;
}

// The listener is attached here, so that the provider's updates reach OnPurchaseUpdate. Passing
// null drops the current provider, and the next Billing() call installs a sandbox one.
void ShopController::SetBilling(std::unique_ptr<BillingProvider> provider) {
    State& s = S();
    s.billing = std::move(provider);
    if (s.billing) s.billing->SetListener([](const PurchaseUpdate& u) { OnPurchaseUpdate(u); });
}

void ShopController::StartPurchase(const std::string& productId) {
    if (debugMode()) {
        DebugConsume(productId);
        return;
    }
    Billing().Purchase(productId);
}

const std::string& ShopController::LastOutcome() {
    return S().outcome;
}

void ShopController::OnPurchaseUpdate(const PurchaseUpdate& u) {
    std::string& out = S().outcome;
    switch (u.state) {
        case PurchaseState::Pending:
            out = "pending";
            return;
        case PurchaseState::Cancelled:
            out = "cancelled";
            return;
        case PurchaseState::Failed:
            out = "failed";
            kv::Log::Warning("Shop", "purchase of " + u.productId + " failed: " + u.error);
            return;
        case PurchaseState::Purchased:
            break;
    }
    bool granted = Fulfil(u.orderId, u.productId);
    out = granted ? "purchased" : "already granted";
    if (granted) SWRVE_EventsManager::CompletePurchase(u.productId);
}

bool ShopController::IsGranted(const std::string& orderId) {
    return Store().HasKey(LedgerKey(orderId));
}

bool ShopController::Fulfil(const std::string& orderId, const std::string& productId) {
    if (orderId.empty()) {
        kv::Log::Error("Shop", "delivery of " + productId + " without an order id: not granted");
        return false;
    }
    if (IsGranted(orderId)) {
        // Granted before, perhaps without the provider hearing of it: tell it again.
        Billing().Acknowledge(orderId);
        return false;
    }
    std::string id = ShopDictionaries::CatalogueId(productId);
    if (id.empty()) {
        kv::Log::Error("Shop", "order " + orderId + " names unknown product '" + productId + "'");
        return false;
    }
    // The grant and the ledger key share one batch: saved apart, a crash between them could grant
    // an order twice or lose a paid one.
    GameSettings::BeginSaveBatch();
    // ShopEntry::Perform reads this id for its health report, so it is stored before the product
    // is consumed.
    last_bought_item(id);
    OnConsumeMethods::Consume(id);
    Store().SetString(LedgerKey(orderId), id);
    GameSettings::Save();
    bool saved = GameSettings::EndSaveBatch();
    // Unsaved, the store keeps the writes pending; the ledger in memory already stops a second
    // grant, and the provider delivers again at the next start if the process dies first.
    if (saved) Billing().Acknowledge(orderId);
    return true;
}

bool ShopController::BuyWithCash(int price, const std::function<void()>& grant) {
    if (price < 0) {
        kv::Log::Error("Shop", "refused a negative price " + std::to_string(price));
        return false;
    }
    // With 500 cash a price of 500 passes and leaves 0, while 501 returns here before a batch is
    // opened.
    if (GameSettings::Cash() < price) return false;
    GameSettings::BeginSaveBatch();
    GameSettings::AddCash(-price);
    if (grant) grant();
    GameSettings::Save();
    GameSettings::EndSaveBatch();
    return true;
}

std::string ShopController::last_bought_item() {
    return Store().GetString("last_bought_item", "none");
}

void ShopController::last_bought_item(const std::string& id) {
    Store().SetString("last_bought_item", id);
}

// Uses no order id or ledger, so each call consumes the product again; the id is taken as given,
// without the CatalogueId lookup Fulfil makes.
void ShopController::DebugConsume(const std::string& productId) {
    if (!debugMode()) return;
    last_bought_item(productId);
    OnConsumeMethods::Consume(productId);
}

int ShopController::AddAnyPurchaseHandler(std::function<void()> handler) {
    int id = S().nextHandler++;
    S().handlers[id] = std::move(handler);
    return id;
}

void ShopController::RemoveAnyPurchaseHandler(int id) {
    S().handlers.erase(id);
}

// Works on a copy, so a handler may add or remove handlers while it runs; one removed mid-round is
// still called in it, and one added waits for the next.
void ShopController::RaiseAnyPurchase() {
    auto copy = S().handlers;
    for (auto& [id, h] : copy)
        if (h) h();
}

// nextHandler runs on, so an id handed out before the reset cannot remove a handler added after
// it.
void ShopController::Reset() {
    State& s = S();
    s.billing.reset();
    s.handlers.clear();
    s.debug = false;
    s.outcome.clear();
    forcePromotionAll = false;
}
