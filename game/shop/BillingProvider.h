// The store that takes real money: it lists products with their localised price texts, runs a
// purchase and reports its outcome, and delivers purchases again (a restore, or a delivery the
// game has not acknowledged yet). The game grants a delivery once per order id, whatever the
// provider repeats, and acknowledges it after the grant is saved.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct BillingProduct {
    std::string id;
    std::string priceText;  // as the store prints it for the player's locale: "1,99 €"
};

enum class PurchaseState { Purchased, Pending, Cancelled, Failed };

struct PurchaseUpdate {
    PurchaseState state = PurchaseState::Failed;
    std::string orderId;  // unique per completed purchase; empty unless Purchased or Pending
    std::string productId;
    std::string error;
};

class BillingProvider {
  public:
    using Listener = std::function<void(const PurchaseUpdate&)>;
    virtual ~BillingProvider() = default;

    // Every outcome and every (re-)delivery goes to the listener.
    void SetListener(Listener l) { listener_ = std::move(l); }

    virtual std::vector<BillingProduct> QueryProducts(const std::vector<std::string>& ids) = 0;
    virtual void Purchase(const std::string& productId) = 0;
    // Delivers every completed purchase the store remembers.
    virtual void Restore() = 0;
    // The game has granted and saved the order: the store stops delivering it.
    virtual void Acknowledge(const std::string& orderId) = 0;

  protected:
    void Deliver(const PurchaseUpdate& u) const {
        if (listener_) listener_(u);
    }

  private:
    Listener listener_;
};
