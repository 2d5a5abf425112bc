// The shop across scenes: the billing provider in use, the purchase ledger and the two ways of
// paying. A real-money order is granted once per order id, whatever the provider delivers again;
// a cash purchase checks the cash, charges it, grants and saves, and the charge, the grant and
// the ledger entry reach the profile store in one transaction or not at all.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/shop/BillingProvider.h"

class ShopController {
  public:
    ShopController() = delete;

    // At most one instance of the shop lives in the process; later ones are refused.
    static bool objectCreated;
    // Every shop-button promotion on (set from the scene).
    static bool forcePromotionAll;
    // Fulfilment on touch, without a provider: only in development builds.
    static bool debugMode();
    static void debugMode(bool on);

    // The provider purchases go through; a sandbox one unless set otherwise.
    static BillingProvider& Billing();
    static void SetBilling(std::unique_ptr<BillingProvider> provider);

    // Asks the provider to sell the product; the outcome arrives through OnPurchaseUpdate.
    static void StartPurchase(const std::string& productId);
    static void OnPurchaseUpdate(const PurchaseUpdate& update);
    // What the last purchase outcome was, for the store screen: "purchased", "pending",
    // "cancelled", "failed", "already granted".
    static const std::string& LastOutcome();

    // Grants a completed order unless the ledger has it already, and acknowledges it to the
    // provider once saved. True when this call granted it.
    static bool Fulfil(const std::string& orderId, const std::string& productId);
    static bool IsGranted(const std::string& orderId);
    static std::string LedgerKey(const std::string& orderId) { return "purchase_order_" + orderId; }

    // Pays `price` cash for `grant`: false (nothing changes) when the cash is short or the price
    // negative. The charge, what `grant` changes and the save commit together.
    static bool BuyWithCash(int price, const std::function<void()>& grant);

    static std::string last_bought_item();
    static void last_bought_item(const std::string& id);
    static void DebugConsume(const std::string& productId);

    static int AddAnyPurchaseHandler(std::function<void()> handler);
    static void RemoveAnyPurchaseHandler(int id);
    static void RaiseAnyPurchase();

    // Back to a fresh process: the default provider, no handlers. For tests.
    static void Reset();
};
