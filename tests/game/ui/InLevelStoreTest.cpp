// The gold and health stores of a run: their products with the store's prices, purchases through
// the sandbox store, view and touch statistics, and the daily promotion with its countdown.
#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.h"
#include "game/player/PlayerManager.h"
#include "game/profile/Keys.h"
#include "game/shop/SandboxBillingProvider.h"
#include "game/shop/ShopButton.h"
#include "game/shop/ShopController.h"
#include "game/shop/UpsellButtonInLevel.h"
#include "game/ui/InterfaceFixture.h"

namespace {

class InLevelStore : public InterfaceTest {
  protected:
    SandboxBillingProvider* sandbox = nullptr;
    // The billing goes in before the base SetUp, because that one loads the level and runs a
    // frame, and the shop buttons in it must already find this provider. ShopController takes
    // ownership; the raw pointer stays here so that tests can script the next answer.
    void SetUp() override {
        auto p = std::make_unique<SandboxBillingProvider>("de_DE");
        sandbox = p.get();
        ShopController::SetBilling(std::move(p));
        InterfaceTest::SetUp();
    }
    // Looks through the gold window first, then the health window, closed ones included. Returns
    // null for an unknown product id.
    ShopButton* Button(const char* id) {
        for (auto* b : gui->moreGold->GetComponentsInChildren<ShopButton>(true))
            if (b->shopItem.remoteName == id) return b;
        for (auto* b : gui->moreHealth->GetComponentsInChildren<ShopButton>(true))
            if (b->shopItem.remoteName == id) return b;
        return nullptr;
    }
    // A product that was never shown or touched has no key yet and reads as 0.
    static int Stat(const std::string& key) { return kv::PrefsStore::Instance().GetInt(key, 0); }
};

TEST_F(InLevelStore, ProductsShowTheStorePriceAndSellThroughTheStore) {
    gui->OpenWindow(gui->moreGold.get(), nullptr);
    Tick(2);
    ShopButton* stack = Button("v1_gold_stack");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->shopItem.title->text(), "Gold Stack");
    EXPECT_EQ(stack->shopItem.valueText->text(), "50000");
    // The bytes are the UTF-8 euro sign. The label keeps the currency, price holds the number part
    // alone, and price_float reads the comma as the decimal point: "2,39" becomes 2.39.
    EXPECT_EQ(stack->shopItem.priceText->text(), "2,39 \xE2\x82\xAC");
    EXPECT_EQ(stack->shopItem.price, "2,39");
    EXPECT_FLOAT_EQ(stack->shopItem.price_float, 2.39f);

    sandbox->Script(SandboxBillingProvider::Answer::Approve);
    Tap(&stack->gameObject());
    EXPECT_EQ(GameSettings::Cash(), 50000);
    EXPECT_EQ(Stat("showItemClickedv1_gold_stack"), 1);
    EXPECT_EQ(Stat("showItemCountv1_gold_stack"), 1) << "the touch is no second view";

    // A cancelled purchase still counts as a touch, so the clicks go to 2 while the gold stays at
    // 50000.
    sandbox->Script(SandboxBillingProvider::Answer::Cancel);
    Tap(&stack->gameObject());
    EXPECT_EQ(GameSettings::Cash(), 50000);
    EXPECT_EQ(Stat("showItemClickedv1_gold_stack"), 2);
}

TEST_F(InLevelStore, EveryNewAppearanceIsCountedOnce) {
    gui->OpenWindow(gui->moreHealth.get(), nullptr);
    // Ten frames on screen are one view; closing and opening the window again makes the second.
    Tick(10);
    EXPECT_EQ(Stat("showItemCounthp_2"), 1);
    gui->ContinueGameplay();
    Tick(3);
    gui->OpenWindow(gui->moreHealth.get(), nullptr);
    Tick(10);
    EXPECT_EQ(Stat("showItemCounthp_2"), 2);
    // The gold window was not opened in this test, so its product has no view.
    EXPECT_EQ(Stat("showItemCountv1_gold_stack"), 0);
}

TEST(ShopItemPromotion, RunsOnItsDaysAndCountsDownToMidnight) {
    Shop::ShopEntry::Promotion p;
    // With promotionDay 3 the expected days are 2, 7, 12 and so on up to 27.
    p.promotionDay = 3;
    for (int day = 1; day <= 30; ++day)
        EXPECT_EQ(ShopItem::PromotionDay(p, day), day % 5 == 2) << "day " << day;
    EXPECT_EQ(ShopItem::DayOfYear(DateTime::FromCivil(2026, 1, 1)), 1);
    // A leap year's last day, late in the evening: the hour must not push the number past 366.
    EXPECT_EQ(ShopItem::DayOfYear(DateTime::FromCivil(2024, 12, 31, 23)), 366);
    // The time left is counted to the next midnight, so 12:30:15 leaves 11h 29m 45s. At midnight
    // itself the text starts from 23h 59m 59s and not from 24h.
    EXPECT_EQ(ShopItem::Countdown(DateTime::FromCivil(2026, 5, 1, 10, 0, 0)), "14h 0m 0s ");
    EXPECT_EQ(ShopItem::Countdown(DateTime::FromCivil(2026, 5, 1, 23, 59, 59)), "0h 0m 1s ");
    EXPECT_EQ(ShopItem::Countdown(DateTime::FromCivil(2026, 5, 1, 0, 0, 0)), "23h 59m 59s ");
    EXPECT_EQ(ShopItem::Countdown(DateTime::FromCivil(2026, 5, 1, 12, 30, 15)), "11h 29m 45s ");

    ShopItem item;
    item.remoteName = "mb";
    // Without a promotion the item needs no texts; the same item with one is refused until it has
    // them.
    EXPECT_TRUE(item.CheckIntegrity("plain"));
    item.promotion = p;
    EXPECT_FALSE(item.CheckIntegrity("no texts")) << "a promotion needs its price and timer texts";
    item.promotion->promotionIntervals.clear();
    EXPECT_FALSE(item.CheckIntegrity("no intervals"));
    item.promotion = p;
    // 2 January is day 2, a promotion day, so the product sold is the one with the "_sp50" suffix.
    // 3 January is not, unless the second argument forces the promotion on.
    item.Init(DateTime::FromCivil(2026, 1, 2), false);
    EXPECT_TRUE(item.promotionOn);
    EXPECT_EQ(item.remoteProduct(), "mb_sp50");
    item.Init(DateTime::FromCivil(2026, 1, 3), false);
    EXPECT_FALSE(item.promotionOn);
    item.Init(DateTime::FromCivil(2026, 1, 3), true);
    EXPECT_TRUE(item.promotionOn);

    // The split keeps the space with the currency, and the currency may stand before or after the
    // number.
    EXPECT_EQ(ShopButton::ParsePricePart("1,99 \xE2\x82\xAC"), "1,99");
    EXPECT_EQ(ShopButton::ParseCurrencyPart("1,99 \xE2\x82\xAC"), " \xE2\x82\xAC");
    EXPECT_EQ(ShopButton::ParseCurrencyPart("$0.99"), "$");
}

}  // namespace
