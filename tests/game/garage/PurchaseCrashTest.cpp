// A purchase killed halfway: a child process buys a car and is SIGKILLed between taking the cash
// and granting the car (or right after the purchase returns). The next start must find either
// both the charge and the car, or neither.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/garage/GarageFixture.h"

namespace {

using GS = GameSettings;

class PurchaseCrashTest : public GarageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PurchaseCrashTest, KilledPurchaseLeavesCashAndOwnershipConsistent) {
    const bool killBetween = GetParam();
    GS::Cash(30000);
    GS::Save();
    engine.reset();
    Store().CloseWithoutSaving();

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!Store().Open(dir.path())) _exit(2);
        GS::Restart();
        OpenGarage();
        garage->nextLoopCar();
        garage->nextLoopCar();  // Limo, 25000
        OfferCar();
        if (killBetween) Buy::BetweenChargeAndGrant() = [] { raise(SIGKILL); };
        buy->buyIt();
        raise(SIGKILL);  // killed after the purchase, before any orderly shutdown
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    ASSERT_TRUE(Store().Open(dir.path()));
    GS::Restart();
    const bool owned = Store().GetInt("CarPossesion2", 0) == 1;
    if (killBetween) {
        EXPECT_EQ(GS::Cash(), 30000);
        EXPECT_FALSE(owned);
        EXPECT_EQ(Store().GetInt("CurrentCar", 0), 0);
    } else {
        EXPECT_EQ(GS::Cash(), 5000);
        EXPECT_TRUE(owned);
        EXPECT_EQ(Store().GetInt("CurrentCar", 0), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(KilledAt, PurchaseCrashTest, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? "BetweenChargeAndGrant" : "AfterThePurchase";
});

}  // namespace
