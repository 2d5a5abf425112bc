// Cash-priced goods: the menu packs, the in-run refill and upsells, the pack offers' granters,
// rewards and the abilities store. Each is priced, capped and granted, and a purchase the cash
// does not cover changes nothing.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"
#include "game/profile/ProfileFixture.h"
#include "game/shop/AbilityStore.h"
#include "game/shop/FillGasButton.h"
#include "game/shop/FullHealthPackAdd.h"
#include "game/shop/FullNitroAdd.h"
#include "game/shop/GetPack.h"
#include "game/shop/PackOffer.h"
#include "game/shop/RewardUser.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopScreens.h"
#include "game/shop/TimeShiftPackAdd.h"
#include "game/shop/UpsellButtonInLevel.h"

namespace {

using GS = GameSettings;

// The pack and the button are plain members with no engine object behind them, so the tests call
// Press and OnTouch directly. Relaunch puts the saved profile back in place of the values in
// memory, so an expectation after it checks what was written and not just what was set.
class Consumables : public ProfileTest {
  protected:
    GetPack pack;
    FillGasButton gas;
};

// The nitro pack costs 500 and fills the tank to the current capacity, while a shield pack costs
// 1000 and adds one, up to five. Press answers "success", "failure" when the cash is short, or an
// empty string when there is no room.
TEST_F(Consumables, MenuPacksChargeExactlyTheirPriceUpToTheirCap) {
    int cap = GS::abilities()[GS::NitroCapacityAbility].currentVal();
    pack.type = PackTypeForCoins::BOOST;
    GS::nitro(0);
    GS::Cash(500);
    EXPECT_EQ(pack.Press(), "success");
    EXPECT_EQ(GS::Cash(), 0);
    EXPECT_EQ(GS::nitro(), cap);
    // 800 would cover the price of 500, so the empty answer can only come from the full tank.
    GS::Cash(800);
    EXPECT_EQ(pack.Press(), "") << "a full tank is not sold again";
    EXPECT_EQ(GS::Cash(), 800);
    GS::nitro(0);
    GS::Cash(499);
    EXPECT_EQ(pack.Press(), "failure");
    EXPECT_EQ(ShopScreens::LastNeedMoreCash(), "add_nitro_clicked");
    EXPECT_EQ(GS::Cash(), 499);

    pack.type = PackTypeForCoins::SHIELD;
    GS::shield(3);
    // Two presses take the count from 3 to 5 and the cash from 2500 to 500. The third finds too
    // little cash as well as no room, and its empty answer shows that the cap is checked before
    // the cash.
    GS::Cash(2500);
    EXPECT_EQ(pack.Press(), "success");
    EXPECT_EQ(pack.Press(), "success");
    EXPECT_EQ(pack.Press(), "");
    EXPECT_EQ(GS::shield(), 5);
    EXPECT_EQ(GS::Cash(), 500);
    // With room again, the 500 left is short of 1000, so the same press now fails and asks for
    // cash.
    GS::shield(0);
    EXPECT_EQ(pack.Press(), "failure");
    EXPECT_EQ(ShopScreens::LastNeedMoreCash(), "add_shield_clicked");

    pack.type = PackTypeForCoins::SMARTEST_DEALS;
    pack.Press();
    EXPECT_EQ(ShopScreens::LastStore(), int(ShopScreens::StoreType::SMARTEST_DEALS));

    // The shield count was set to 0 in memory after the last purchase. Getting 5 back means that
    // neither the failed press nor opening the store saved that zero.
    Relaunch();
    EXPECT_EQ(GS::Cash(), 500) << "each purchase is saved with its charge";
    EXPECT_EQ(GS::shield(), 5);
}

TEST_F(Consumables, TheFirstFreeRefillIsFreeAPaidOneCostsExactlyFiveHundred) {
    GS::gas(0);
    GS::Cash(500);
    // The flag is static and shared by every button, so the test sets it and does not rely on what
    // ran before.
    FillGasButton::first_free_gas = true;
    gas.OnTouch();
    EXPECT_FLOAT_EQ(GS::gas(), 1);
    EXPECT_EQ(GS::Cash(), 500);

    EXPECT_FALSE(FillGasButton::first_free_gas) << "the free refill is had once";
    GS::gas(0);
    gas.OnTouch();
    EXPECT_FLOAT_EQ(GS::gas(), 1);
    EXPECT_EQ(GS::Cash(), 0);
    Relaunch();
    EXPECT_EQ(GS::Cash(), 0);
    EXPECT_FLOAT_EQ(GS::gas(), 1);

    GS::gas(0);
    gas.OnTouch();
    EXPECT_FLOAT_EQ(GS::gas(), 0) << "no cash, no fuel";
    // This flag belongs to the one button and needs no cash: the tank fills while the balance is
    // still 0.
    gas.free = true;
    gas.OnTouch();
    EXPECT_FLOAT_EQ(GS::gas(), 1);
}

TEST_F(Consumables, PackOfferGrantersNeverTakeAnythingAway) {
    int cap = GS::abilities()[GS::HealthCapacityAbility].currentVal();
    // A granter that simply assigned the capacity would cut this count by ten. It may only raise a
    // count that is below the capacity.
    Keys::keysCount(cap + 10);  // bought packs beyond the capacity
    FullHealthPackAdd::Grant();
    EXPECT_EQ(Keys::keysCount(), cap + 10);
    Keys::keysCount(0);
    FullHealthPackAdd::Grant();
    Relaunch();
    EXPECT_EQ(Keys::keysCount(), cap) << "saved under both keys of the count";

    GS::nitro(0);
    FullNitroAdd::Grant();
    TimeShiftPackAdd::Grant();
    Relaunch();
    EXPECT_EQ(GS::nitro(), GS::abilities()[GS::NitroCapacityAbility].currentVal());
    EXPECT_EQ(GS::time_shift(), 1);
}

TEST_F(Consumables, RewardsAreGrantedSavedAndLabelled) {
    EXPECT_EQ(RewardUser::Label(RewardType::CASH, 0), "");
    EXPECT_EQ(RewardUser::Label(RewardType::HP, 1), "");
    EXPECT_EQ(RewardUser::Label(RewardType::CASH, 1250), "1.250");
    EXPECT_EQ(RewardUser::Label(RewardType::HP, 3), "3");
    RewardUser r;
    // The starting count is read from the profile, so the check below holds whatever a fresh
    // profile begins with.
    int packs = Keys::keysCount();
    r.type = RewardType::HP;
    r.amount = 2;
    r.RewardPlayer();
    r.type = RewardType::CASH;
    r.amount = 250;
    r.RewardPlayer();
    // The type is still CASH here. A negative reward must be ignored, leaving 250 and not 150.
    r.amount = -100;
    r.RewardPlayer();
    Relaunch();
    EXPECT_EQ(Keys::keysCount(), packs + 2);
    EXPECT_EQ(GS::Cash(), 250);
}

TEST_F(Consumables, AbilityLevelsPricesAndTheValueARunUses) {
    // The price at index n is paid to leave level n, and the value at index n applies while at it.
    // Four purchases therefore need five values: NITRO CAPACITY at level 1 has the value 50 and
    // costs 4000 to raise.
    struct Row {
        int index;
        const char* name;
        int prices[4];
        int values[5];
    };
    const Row rows[] = {
        {0, "SHIELD DURATION", {500, 1000, 5000, 8000}, {5, 8, 10, 15, 20}},
        {1, "NITRO CAPACITY", {1000, 4000, 20000, 80000}, {40, 50, 60, 70, 80}},
        {2, "HP CAPACITY", {2000, 8000, 40000, 80000}, {1, 2, 3, 4, 8}},
        {3, "GOLD MULTIPLIER", {2000, 8000, 25000, 100000}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a fresh million, so its charges do not depend on the rows before
        // it. The final balance after Relaunch depends on GOLD MULTIPLIER staying last in the
        // table.
        GS::Cash(1000000);
        EXPECT_EQ(AbilityStore::Panel(row.index).name, row.name);
        for (int level = 0; level < 4; ++level) {
            auto panel = AbilityStore::Panel(row.index);
            EXPECT_EQ(panel.stars, level + 1);
            EXPECT_EQ(panel.price, std::to_string(row.prices[level]));
            EXPECT_TRUE(panel.priceSymbol);
            // The GOLD MULTIPLIER row leaves its values empty, which makes them zero, so only its
            // prices and stars are checked.
            if (row.values[0]) {
                EXPECT_EQ(AbilityStore::Value(row.index), row.values[level]);
            }
            int cash = GS::Cash();
            // A refused purchase ends the test here, because the later expectations count on the
            // level having gone up by one.
            ASSERT_TRUE(AbilityStore::Buy(row.index));
            EXPECT_EQ(GS::Cash(), cash - row.prices[level]);
        }
        auto top = AbilityStore::Panel(row.index);
        EXPECT_EQ(top.stars, 5);
        EXPECT_EQ(top.price, "");
        EXPECT_FALSE(top.priceSymbol);
        EXPECT_EQ(top.stringB, "");
        if (row.values[0]) {
            EXPECT_EQ(AbilityStore::Value(row.index), row.values[4]);
        }
        int cash = GS::Cash();
        EXPECT_FALSE(AbilityStore::Buy(row.index)) << "nothing above the last level";
        EXPECT_EQ(GS::Cash(), cash);
    }
    Relaunch();
    EXPECT_EQ(GS::abilities()[GS::HealthCapacityAbility].level, 4);
    EXPECT_EQ(GS::Cash(), 1000000 - 2000 - 8000 - 25000 - 100000);  // the last row from its fresh million
}

TEST_F(Consumables, TooLittleCashForAnAbilityLeavesItAndOpensNeedMoreCash) {
    GS::Cash(499);
    EXPECT_FALSE(AbilityStore::Buy(GS::ShieldDurationAbility));
    EXPECT_EQ(GS::abilities()[GS::ShieldDurationAbility].level, 0);
    EXPECT_EQ(GS::Cash(), 499);
    EXPECT_FALSE(ShopScreens::LastNeedMoreCash().empty());
    // A negative price is refused before the grant runs, otherwise the charge would add cash. The
    // shield count stays at 1 and never becomes 9.
    EXPECT_FALSE(ShopController::BuyWithCash(-5, [] { GS::shield(9); }));
    EXPECT_EQ(GS::shield(), 1);
}

}  // namespace

namespace {

TEST_F(Consumables, PackOffersArePricedHiddenWhenPointlessAndNeverLowerTheCount) {
    kv::Engine engine;
    // The button needs a parent because a purchase hides the whole offer, and the offer is the
    // parent object: "Nitro" sits under "NitroOffer".
    auto offer = [&](const char* name) {
        kv::SceneObject* parent = engine.CreateObject(std::string(name) + "Offer");
        return engine.CreateObject(name, &parent->transform());
    };
    FullNitroBuyButton& nitro = *offer("Nitro")->AddComponent<FullNitroBuyButton>();
    nitro.price = 300;
    GS::nitro(0);
    GS::Cash(300);
    EXPECT_TRUE(nitro.Buy());
    EXPECT_EQ(GS::Cash(), 0);
    EXPECT_EQ(GS::nitro(), GS::abilities()[GS::NitroCapacityAbility].currentVal());
    EXPECT_TRUE(nitro.Pointless());
    EXPECT_FALSE(nitro.gameObject().transform().parent()->gameObject().activeSelf())
        << "the bought offer goes";
    // The price is available again, so the refusal comes from the full tank alone.
    GS::Cash(300);
    EXPECT_FALSE(nitro.Buy()) << "a full tank is not sold";
    EXPECT_EQ(GS::Cash(), 300);

    FullHealthBuyButton& health = *offer("Health")->AddComponent<FullHealthBuyButton>();
    health.price = 200;
    // The 300 left from the nitro check covers the price of 200, so only the count already above
    // capacity can stop this sale. Once the count is 0 the purchase goes through and leaves 100,
    // too little for the time shift at 500.
    Keys::keysCount(4);  // more than the first capacity of 1
    EXPECT_TRUE(health.Pointless());
    EXPECT_FALSE(health.Buy());
    EXPECT_EQ(Keys::keysCount(), 4);
    Keys::keysCount(0);
    EXPECT_TRUE(health.Buy());
    EXPECT_EQ(Keys::keysCount(), 1);

    TimeShiftBuyButton& shift = *offer("Shift")->AddComponent<TimeShiftBuyButton>();
    shift.price = 500;
    EXPECT_FALSE(shift.Buy());
    EXPECT_EQ(ShopScreens::LastNeedMoreCash(), "TimeShift");
    GS::Cash(500);
    EXPECT_TRUE(shift.Buy());
    Relaunch();
    EXPECT_EQ(GS::time_shift(), 1);
    EXPECT_EQ(GS::Cash(), 0);
}

}  // namespace

namespace {

TEST_F(Consumables, TheShieldUpsellStopsAtTheMenuPacksCapAndChargesOnlyForRoom) {
    kv::Engine engine;
    auto* upsell = engine.CreateObject("Upsell")->AddComponent<UpsellButtonInLevel>();
    upsell->type = UpsellType::SHILED;
    GS::shield(GetPack::ShieldCap - 1);
    // Cash for two purchases with room for only one makes the cap, not the balance, stop the
    // second tap.
    GS::Cash(upsell->price * 2);
    upsell->OnTouch();
    EXPECT_EQ(GS::shield(), GetPack::ShieldCap);
    EXPECT_EQ(GS::Cash(), upsell->price);
    upsell->OnTouch();
    EXPECT_EQ(GS::shield(), GetPack::ShieldCap) << "no sixth shield";
    EXPECT_EQ(GS::Cash(), upsell->price) << "nothing charged for a full store";
    Relaunch();
    // The literal 500 also pins the upsell's price, since one of the two prices is left.
    EXPECT_EQ(GS::Cash(), 500);
    EXPECT_EQ(GS::shield(), GetPack::ShieldCap) << "saved with its charge";
}

}  // namespace
