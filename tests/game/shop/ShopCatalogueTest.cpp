// What each product grants, and how purchases from the billing provider reach the profile:
// once per order id, nothing for cancelled, pending or failed ones, and restores that only add
// what was never granted.
#include <gtest/gtest.h>

#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"
#include "game/profile/ProfileFixture.h"
#include "game/shop/OnConsumeMethods.h"
#include "game/shop/PriceUtilities.h"
#include "game/shop/SandboxBillingProvider.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopDictionaries.h"

namespace {

using GS = GameSettings;

// One expected row of the catalogue. The cash and doublePack columns are compared as whole
// balances, since each row starts from a reset profile, while packs is the gain over the count
// read just before the purchase. The mystery column is true when phantom, tooth and likeASir must
// all read 1 afterwards.
struct Grant {
    const char* id;
    int cash;
    int packs;
    int doublePack;
    bool mystery;
};

// Puts a fresh sandbox behind the controller for each test. The controller takes ownership of the
// provider, so the sandbox pointer only borrows it and is good until another SetBilling call
// replaces that provider.
class ShopCatalogue : public ProfileTest {
  protected:
    SandboxBillingProvider* sandbox = nullptr;
    void SetUp() override {
        ProfileTest::SetUp();
        auto p = std::make_unique<SandboxBillingProvider>("en_US");
        // The raw pointer has to be taken before the move, because p is null after it.
        sandbox = p.get();
        ShopController::SetBilling(std::move(p));
    }
    static int Packs() { return Keys::keysCount(); }
};

TEST_F(ShopCatalogue, EveryProductGrantsWhatItsTitlePromisesAndItIsSaved) {
    const Grant table[] = {
        {"v1_pocket_change", 30000, 0, 0, false},
        {"v1_gold_stack", 50000, 0, 0, false},
        {"v1_trunk_full_of_gold", 125000, 0, 0, false},
        {"v1_gold_safe", 250000, 10, 0, false},
        {"v1_gold_trailer", 600000, 30, 0, true},
        {"v1_gold_vault", 1100000, 100, 0, true},
        {"double_1", 0, 0, 1, false},
        {"mb", 100000, 0, 0, true},
        {"smart_deal", 100000, 15, 1, true},
        {"remove_ads", 0, 1, 0, false},
        {"hp_1", 0, 8, 0, false},
        {"hp_2", 0, 20, 0, false},
        {"hp_3", 0, 50, 0, false},
    };
    // The size check makes a product that is added to the dictionary without a row here fail the
    // test instead of going unnoticed.
    ASSERT_EQ(ShopDictionaries::shopDictionary_ForCurrentVersion().size(), std::size(table));
    for (const Grant& g : table) {
        SCOPED_TRACE(g.id);
        GS::reset();
        // Resetting and relaunching keeps one row's goods out of the next: the cash column holds
        // totals, so 50000 after the 30000 of the first row would otherwise read as 80000.
        Relaunch();
        int packs = Packs();
        ASSERT_FALSE(GS::IsPaidUser());
        // The order id is built from the product id, for example "order-hp_1", so no two rows
        // share one. A repeated id would be taken for an order already granted.
        EXPECT_TRUE(ShopController::Fulfil(std::string("order-") + g.id, g.id));
        Relaunch();  // only what was saved counts
        EXPECT_EQ(GS::Cash(), g.cash);
        EXPECT_EQ(Packs(), packs + g.packs);
        EXPECT_EQ(GS::doublePack(), g.doublePack);
        // The three items are folded into one bool. A row with mystery false therefore passes as
        // soon as one of them is not 1.
        EXPECT_EQ(GS::phantom() == 1 && GS::tooth() == 1 && GS::likeASir() == 1, g.mystery);
        EXPECT_TRUE(GS::IsPaidUser());
        EXPECT_EQ(GS::ShowAdverts(), std::string(g.id) != "remove_ads");
        EXPECT_EQ(ShopController::last_bought_item(), g.id);
        EXPECT_FALSE(Store().GetString("DontBuyFor", "").empty());
    }
}

TEST_F(ShopCatalogue, AnOrderDeliveredAgainOrRestoredIsGrantedOnce) {
    sandbox->Script(SandboxBillingProvider::Answer::Approve);
    ShopController::StartPurchase("v1_gold_stack");
    // StartPurchase is given only a product, so the order id made for it has to be read back from
    // the sandbox.
    std::string order = sandbox->LastOrderId();
    EXPECT_EQ(ShopController::LastOutcome(), "purchased");
    EXPECT_EQ(GS::Cash(), 50000);
    EXPECT_EQ(sandbox->Acknowledged(order), 1);

    // Both routes bring the same order id to the controller again. A second grant would show as
    // 100000, a third as 150000.
    sandbox->Redeliver(order);
    sandbox->Restore();
    EXPECT_EQ(ShopController::LastOutcome(), "already granted");
    EXPECT_EQ(GS::Cash(), 50000);

    // After a restart the ledger still knows the order.
    Relaunch();
    sandbox->Restore();
    EXPECT_EQ(GS::Cash(), 50000);
}

TEST_F(ShopCatalogue, ARestoreGrantsOnlyOrdersNeverGranted) {
    sandbox->Script(SandboxBillingProvider::Answer::Approve);
    ShopController::StartPurchase("hp_1");
    // Read after hp_1 has been granted, so the comparison at the end catches a second grant of it,
    // which would add another 8 packs.
    int packs = Packs();
    // The next order is paid while the game is not listening (it died before the delivery).
    sandbox->SetListener(nullptr);
    sandbox->Script(SandboxBillingProvider::Answer::Approve);
    // Bought directly at the sandbox. With no listener the payment goes through but the profile
    // hears nothing, which is why the cash is still 0 on the next line.
    sandbox->Purchase("v1_pocket_change");
    EXPECT_EQ(GS::Cash(), 0);
    sandbox->SetListener([](const PurchaseUpdate& u) { ShopController::OnPurchaseUpdate(u); });
    sandbox->Restore();
    EXPECT_EQ(GS::Cash(), 30000);
    EXPECT_EQ(Packs(), packs);
}

TEST_F(ShopCatalogue, CancelledPendingAndFailedPurchasesGrantNothingUntilPaid) {
    using A = SandboxBillingProvider::Answer;
    // Pend has to come last: the checks below read the last outcome and the last order id, and
    // both must belong to the pending order.
    for (A a : {A::Cancel, A::Fail, A::Pend}) {
        sandbox->Script(a);
        ShopController::StartPurchase("v1_gold_safe");
    }
    EXPECT_EQ(ShopController::LastOutcome(), "pending");
    EXPECT_EQ(GS::Cash(), 0);
    EXPECT_FALSE(GS::IsPaidUser());

    std::string pending = sandbox->LastOrderId();
    // Completing without a second argument means the order was paid. Only now does v1_gold_safe
    // bring its 250000.
    sandbox->CompletePending(pending);
    EXPECT_EQ(GS::Cash(), 250000);
    sandbox->CompletePending(pending);  // a second completion is no second payment
    sandbox->RedeliverUnacknowledged();
    EXPECT_EQ(GS::Cash(), 250000);

    // A pending order that is given up grants nothing.
    sandbox->Script(A::Pend);
    ShopController::StartPurchase("mb");
    // The false says that the payment never came. The outcome turns to "failed" and the 250000
    // from the earlier order stays untouched.
    sandbox->CompletePending(sandbox->LastOrderId(), false);
    EXPECT_EQ(ShopController::LastOutcome(), "failed");
    EXPECT_EQ(GS::Cash(), 250000);

    // Without a scripted answer or a dialog to ask, the sandbox cannot take money.
    ShopController::StartPurchase("mb");
    // A scripted answer serves one purchase only. The Pend above was used up by the previous
    // order, so this one falls through to "cancelled".
    EXPECT_EQ(ShopController::LastOutcome(), "cancelled");
}

TEST_F(ShopCatalogue, TheConfirmDialogDecidesAndShowsTheLocalisedPrice) {
    sandbox->SetLocale("de_DE");
    std::string shown;
    bool answer = false;
    // The dialog holds references to shown and answer, so changing answer later changes what the
    // second purchase is told. For the same reason no purchase may start once this body has
    // returned.
    sandbox->SetConfirmDialog(
        [&](const std::string& title, const std::string& price, std::function<void(bool)> done) {
            shown = title + " " + price;
            done(answer);
        });
    ShopController::StartPurchase("hp_2");
    EXPECT_EQ(shown, "Mini Bonus 3,99 \xE2\x82\xAC");
    EXPECT_EQ(ShopController::LastOutcome(), "cancelled");
    answer = true;
    // Counted after the refused purchase, so the 20 packs can only come from the accepted one.
    int packs = Packs();
    ShopController::StartPurchase("hp_2");
    EXPECT_EQ(Packs(), packs + 20);
}

TEST_F(ShopCatalogue, PromotionalIdsGrantTheirBaseProductAndUnknownIdsNothing) {
    // The "_sp50" ending is dropped to find the base product, so this grants the same 50000 as
    // v1_gold_stack.
    EXPECT_TRUE(ShopController::Fulfil("p1", "v1_gold_stack_sp50"));
    EXPECT_EQ(GS::Cash(), 50000);
    EXPECT_FALSE(ShopController::Fulfil("p2", "no_such_pack"));
    // Nothing is left of this id once the ending is dropped, so there is no product to grant. The
    // next line shows that an empty order id is refused even for a known product.
    EXPECT_FALSE(ShopController::Fulfil("p3", "_sp50"));
    EXPECT_FALSE(ShopController::Fulfil("", "v1_gold_stack"));
    EXPECT_FALSE(ShopController::IsGranted("p2"));
    EXPECT_EQ(GS::Cash(), 50000);

    int raised = 0;
    // The handler runs for each Consume call, whether or not the id is known, hence 2 after one
    // false and one true. It refers to the local counter and is removed before that goes out of
    // scope.
    int h = ShopController::AddAnyPurchaseHandler([&] { ++raised; });
    EXPECT_FALSE(OnConsumeMethods::Consume("nothing"));
    EXPECT_TRUE(OnConsumeMethods::Consume("double_1"));
    ShopController::RemoveAnyPurchaseHandler(h);
    EXPECT_EQ(raised, 2);
}

TEST_F(ShopCatalogue, TierPricesInDollarsEurosAndTheSandboxLocales) {
    EXPECT_EQ(Tiers::Find(1).dolar(), "$0.99");
    EXPECT_EQ(Tiers::Find(14).euro(), "9.99\xE2\x82\xAC");  // cheaper in euros than tier 13
    EXPECT_EQ(Tiers::Find(13).euro(), "10.49\xE2\x82\xAC");
    EXPECT_EQ(Tiers::Find(11).dolar_d, 0);
    EXPECT_EQ(Tiers::fromIOS().size(), 21u);
    // One product in five locales, which differ in decimal mark, side of the currency sign and
    // kind of space. Where a digit follows the sign the literal is split in two, because a hex
    // escape would otherwise swallow the digit as part of itself.
    const std::pair<const char*, const char*> locales[] = {
        {"en_US", "$11.99"},
        {"de_DE", "9,99 \xE2\x82\xAC"},
        {"fr_FR", "9,99\xC2\xA0\xE2\x82\xAC"},
        {"nl_NL", "\xE2\x82\xAC 9,99"},
        {"en_IE",
         "\xE2\x82\xAC"
         "9.99"},
    };
    for (auto& [locale, text] : locales) {
        SandboxBillingProvider p(locale);
        auto products = p.QueryProducts({"mb", "unknown"});
        // The unknown id is left out of the answer, so two ids asked for give one product. This
        // must be an ASSERT, as the lines below index the first element.
        ASSERT_EQ(products.size(), 1u) << locale;
        EXPECT_EQ(products[0].priceText, text) << locale;
        EXPECT_DOUBLE_EQ(PriceUtilities::ToDouble(products[0].priceText),
                         locale == std::string("en_US") ? 11.99 : 9.99);
    }
}

TEST(PriceUtilities, ReadsTheAmountOutOfRealStorePriceTexts) {
    // The last separator is the decimal mark unless it only groups thousands: "1.234,56" gives
    // 1234.56, but "1,200" gives 1200 because three digits follow its only comma. Earlier
    // separators are dropped, so "1.2.3" becomes 12.3. A text without digits gives 0.
    const std::pair<const char*, double> table[] = {
        {"$0.99", 0.99},
        {"0,99 \xE2\x82\xAC", 0.99},
        {"1,99\xC2\xA0\xE2\x82\xAC", 1.99},
        {"\xE2\x82\xAC"
         "2.39",
         2.39},
        {"US$ 4.99", 4.99},
        {"R$ 5,99", 5.99},
        {"1.234,56 \xE2\x82\xAC", 1234.56},
        {"$1,234.56", 1234.56},
        {"1\xE2\x80\xAF"
         "234,56\xC2\xA0\xE2\x82\xAC",
         1234.56},  // narrow no-break space groups
        {"CHF 1'099.00", 1099.00},
        {"\xC2\xA5"
         "1,200",
         1200},
        {"\xE2\x82\xA9"
         "12,000",
         12000},
        {"\xE2\x82\xB9"
         "1,00,000.50",
         100000.50},
        {"\xD0\xB7\xD0\xBB 9,9", 9.9},
        {"Free", 0},
        {"", 0},
        {"1.2.3", 12.3},
    };
    for (auto& [text, value] : table) EXPECT_DOUBLE_EQ(PriceUtilities::ToDouble(text), value) << text;
    EXPECT_EQ(PriceUtilities::ToDecimalFormat("1.234,56 \xE2\x82\xAC"), "1234.56");
    EXPECT_EQ(PriceUtilities::ToDecimalFormat("abc"), "");
}

}  // namespace
