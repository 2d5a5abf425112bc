// A local store that behaves like a real one without taking money: prices come from the tier
// table in the locale's own format, a purchase asks the player through a confirm dialog (or takes
// the next scripted answer, for tests and headless runs), pending purchases complete later, and
// unacknowledged or restored orders are delivered again.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "game/shop/BillingProvider.h"

class SandboxBillingProvider : public BillingProvider {
  public:
    enum class Answer { Approve, Cancel, Fail, Pend };
    // Asks the player to confirm buying `title` for `priceText`; calls `done(true)` to pay.
    using ConfirmDialog = std::function<void(const std::string& title, const std::string& priceText,
                                             std::function<void(bool)> done)>;

    // "en_US", "de_DE", "fr_FR", "en_GB", "nl_NL", "en_IE"...: dollars for en_US (and locales
    // with no euro format known), euros in the locale's format otherwise.
    explicit SandboxBillingProvider(std::string locale = "en_US");

    void SetLocale(std::string locale) { locale_ = std::move(locale); }
    void SetConfirmDialog(ConfirmDialog d) { dialog_ = std::move(d); }
    // Answers for the next purchases, used before the dialog is asked.
    void Script(Answer a) { script_.push_back(a); }

    std::string PriceText(int tier) const;

    std::vector<BillingProduct> QueryProducts(const std::vector<std::string>& ids) override;
    void Purchase(const std::string& productId) override;
    void Restore() override;
    void Acknowledge(const std::string& orderId) override;

    // A pending order is paid (or given up) now.
    void CompletePending(const std::string& orderId, bool paid = true);
    // Delivers every completed order that is not acknowledged yet, as a store does at start-up.
    void RedeliverUnacknowledged();
    // The store delivers this order once more, acknowledged or not.
    void Redeliver(const std::string& orderId);

    int Acknowledged(const std::string& orderId) const;
    const std::string& LastOrderId() const { return lastOrder_; }

  private:
    struct Order {
        std::string productId;
        bool pending = false;
        bool paid = false;
        int acks = 0;
    };
    void Answered(const std::string& productId, Answer a);

    std::string locale_;
    ConfirmDialog dialog_;
    std::deque<Answer> script_;
    std::map<std::string, Order> orders_;
    int nextOrder_ = 1;
    std::string lastOrder_;
};
