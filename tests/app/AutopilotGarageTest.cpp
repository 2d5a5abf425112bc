// The autopilot's garage visits: with cash it buys the cheapest affordable car, then paints for
// the car it drives; without cash it buys nothing.
#include <gtest/gtest.h>

#include "app/AutopilotGarage.h"
#include "game/garage/GarageFixture.h"

namespace {

using AutopilotGarageTest = GarageTest;

TEST_F(AutopilotGarageTest, BuysACarThenPaintsNowAndThen) {
    GameSettings::Cash(20000);
    kv::Rng rng(3);
    std::vector<std::string> bought;
    for (int visit = 0; visit < 30 && bought.size() < 3; ++visit) ShopInTheGarage(rng, bought);
    ASSERT_GE(bought.size(), 2u);
    EXPECT_EQ(bought[0], "car:Omerta");
    EXPECT_EQ(bought[1].rfind("paint:Omerta/", 0), 0u) << bought[1];
    EXPECT_TRUE(CarOwned(1));
    EXPECT_EQ(Store().GetInt("CurrentCar", 0), 1);
    EXPECT_GE(GameSettings::Cash(), 0);

    GameSettings::Cash(0);
    const size_t before = bought.size();
    for (int visit = 0; visit < 10; ++visit) ShopInTheGarage(rng, bought);
    EXPECT_EQ(bought.size(), before);
}

}  // namespace
