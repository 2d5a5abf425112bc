// A child process buys and is killed with SIGKILL in the middle of purchases: whatever moment it
// dies at, the saved profile holds cash and goods of whole purchases only, and no order granted
// twice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/prefs/PrefsStore.h"
#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"
#include "game/shop/ShopController.h"
#include "prefs/KillLoop.h"
#include "prefs/TempDir.h"

namespace {

using GS = GameSettings;

// A provider that takes no part: the ledger is the game's own.
class SilentProvider : public BillingProvider {
  public:
    std::vector<BillingProduct> QueryProducts(const std::vector<std::string>&) override { return {}; }
    void Purchase(const std::string&) override {}
    void Restore() override {}
    void Acknowledge(const std::string&) override {}
};

std::string Order(int64_t n) {
    return "order-" + std::to_string(n);
}

struct Saved {
    int cash = 0, packs = 0, counter = 0, shield = 0;
    int64_t orders = 0;
};

Saved Read(const std::filesystem::path& dir) {
    kv::PrefsStore store;
    EXPECT_TRUE(store.Open(dir));
    Saved s;
    s.cash = store.GetInt("totalScore", 0);
    s.packs = store.GetInt(GS::HealthKey, -1);
    s.counter = store.GetInt(GS::KeysCounterKey, -1);
    s.shield = store.GetInt("shield", -1);
    while (store.HasKey(ShopController::LedgerKey(Order(s.orders + 1)))) ++s.orders;
    store.CloseWithoutSaving();
    return s;
}

// The largest gold pack grants cash, packs and a mystery box: several save points, one purchase.
[[noreturn]] void BuyForever(const std::filesystem::path& dir, int fd) {
    if (!kv::PrefsStore::Instance().Open(dir)) _exit(2);
    GS::Restart();
    ShopController::SetBilling(std::make_unique<SilentProvider>());
    int64_t n = 0;
    while (ShopController::IsGranted(Order(n + 1))) ++n;
    for (;;) {
        ++n;
        if (!ShopController::Fulfil(Order(n), "v1_gold_trailer")) _exit(3);
        if (kv::PrefsStore::Instance().HasPendingWrites()) _exit(4);
        kv::test::ReportSaved(fd, n);
    }
}

TEST(PurchaseCrash, KilledDuringRealMoneyPurchasesKeepsWholeGrantsOnly) {
    kv::test::TempDir dir;
    kv::PrefsStore::Instance().CloseWithoutSaving();
    int startPacks = -1;  // the fresh profile's packs, whichever of its two counts came first
    kv::test::KillLoop(
        60, 19, [&](int fd) { BuyForever(dir.path(), fd); },
        [&](int64_t lastReported, int kill) -> int64_t {
            Saved s = Read(dir.path());
            EXPECT_GE(s.orders, lastReported) << "after kill " << kill;
            EXPECT_LE(s.orders, lastReported + 1) << "after kill " << kill;
            EXPECT_EQ(s.cash, 600000 * s.orders) << "after kill " << kill;
            if (startPacks < 0) startPacks = s.packs - 30 * int(s.orders);
            EXPECT_EQ(s.packs, startPacks + 30 * s.orders) << "after kill " << kill;
            EXPECT_EQ(s.counter, s.packs) << "after kill " << kill;
            return s.orders;
        });
}

// The child saves in the middle of a cash purchase (a grant that saves on its own), tells the
// parent it stands between the charge and the grant, and waits to be killed there.
[[noreturn]] void KilledBetweenChargeAndGrant(const std::filesystem::path& dir, int fd) {
    if (!kv::PrefsStore::Instance().Open(dir)) _exit(2);
    GS::Restart();
    GS::Cash(5000);
    GS::shield(0);
    GS::Save();
    ShopController::BuyWithCash(1000, [fd] {
        GS::Save();
        kv::test::ReportSaved(fd, 1);
        for (;;) pause();
    });
    _exit(5);
}

TEST(PurchaseCrash, KilledBetweenTheChargeAndTheGrantKeepsTheCash) {
    kv::test::TempDir dir;
    kv::PrefsStore::Instance().CloseWithoutSaving();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        KilledBetweenChargeAndGrant(dir.path(), fds[1]);
    }
    close(fds[1]);
    int64_t gen = 0;
    ASSERT_EQ(read(fds[0], &gen, sizeof gen), ssize_t(sizeof gen));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    close(fds[0]);

    Saved s = Read(dir.path());
    EXPECT_EQ(s.cash, 5000) << "charged without the shield";
    EXPECT_EQ(s.shield, 0);
}

}  // namespace
