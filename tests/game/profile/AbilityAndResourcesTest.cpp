/*
 * Checks the upgradable abilities and the tuning values, first with their defaults and then with
 * stored or file-based changes. Ability levels go through the prefs store and are read back after
 * a relaunch, while tuning comes from a JSON file that replaces only the values it names. The
 * tuning values are static, so each step of the file test builds on the one before.
 */
#include <fstream>

#include "game/profile/ProfileFixture.h"

namespace {

using GS = GameSettings;

TEST_F(ProfileTest, AbilityTextsAndLevels) {
    auto& a = GS::abilities();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].stringA(), "shield duration 5sec");
    EXPECT_EQ(a[1].stringA(), "nitro capacity 40");
    EXPECT_EQ(a[2].stringA(), "health pack capacity 1");
    EXPECT_EQ(a[3].stringA(), "multiplier of golden crates value x2");
    EXPECT_EQ(a[3].stringB(), "buy x3 for");
    EXPECT_EQ(a[0].stringB(), "buy 8sec for");
    EXPECT_EQ(a[3].priceNext(), 2000);

    Ability& gold = a[GS::GoldMultiplierAbility];
    // Four upgrades lead from level 0 (x2) to level 4 (x10), the last one; there the offer text is
    // empty and the next price is 0.
    for (int i = 0; i < 4; ++i) gold.getNext();
    EXPECT_TRUE(gold.isMax());
    EXPECT_EQ(gold.currentVal(), 10);
    EXPECT_EQ(gold.stringB(), "");
    EXPECT_EQ(gold.priceNext(), 0);
    gold.getNext();  // at the last level: nothing changes
    EXPECT_EQ(gold.level, 4);
    // getNext stores the level itself, under the ability's name followed by "abilities". The
    // default of -1 would reveal a missing key.
    EXPECT_EQ(Store().GetInt("GOLD MULTIPLIERabilities", -1), 4);

    // A level beyond the table (from a tampered file) reads as the last one.
    Store().SetInt("NITRO CAPACITYabilities", 9);
    Flush();
    // The level is picked up from the store at launch, so the planted value needs a restart to
    // take effect.
    Relaunch();
    EXPECT_EQ(GS::abilities()[1].currentVal(), 80);
    EXPECT_EQ(GS::abilities()[1].stringB(), "");
}

TEST_F(ProfileTest, TuningDefaults) {
    EXPECT_FLOAT_EQ(ResourcesManager::DamageChestDistribution(), 0.001f);
    EXPECT_FLOAT_EQ(ResourcesManager::DamageChestDMG(), 0.0f);
    EXPECT_FLOAT_EQ(ResourcesManager::PlaneHardness(), 0.6655f);
    EXPECT_FLOAT_EQ(ResourcesManager::FloatBurning(), 6.0f);
    GS::health(1);
    // The share is divided by the health packs owned: 0.0162 with one, half of that with two.
    EXPECT_NEAR(ResourcesManager::HealthPacksDistribution(), 0.0162f, 1e-6);
    GS::health(2);
    EXPECT_NEAR(ResourcesManager::HealthPacksDistribution(), 0.0081f, 1e-6);
}

TEST_F(ProfileTest, LocalResourcesFileOverridesTuning) {
    const auto path = (dir.path() / "remote_resources.json").string();
    // Mixes quoted and bare numbers, since both are accepted, with one unreadable number and one
    // unknown group.
    std::ofstream(path) << R"({
        "fuel": {"Fuel_Burning": "0"},
        "SkullboxDMG": {"dmg": "0.25", "frequency": 2},
        "M_OutOfHP_D": {"Tittle": "Out of packs!", "Time Counter": "ten"},
        "truck_damage": {"rear_dmg": "2"},
        "unknown": {"x": "1"}
    })";
    ResourcesManager::DifficultyProperty = 0.9f;
    ASSERT_TRUE(ResourcesManager::LoadLocalResources(path));
    EXPECT_FLOAT_EQ(ResourcesManager::FloatBurning(), 300.0f);
    EXPECT_FLOAT_EQ(ResourcesManager::DamageChestDMG(), 0.25f);
    EXPECT_FLOAT_EQ(ResourcesManager::DamageChestDistribution(), 0.001f + 0.999f * 0.66f);
    EXPECT_EQ(ResourcesManager::M_OutOfHP_D__tittle, "Out of packs!");
    EXPECT_FLOAT_EQ(ResourcesManager::M_OutOfHP_D__time_counter, 10.0f);  // "ten" is refused
    // Only "ten" is reported; the unknown group is passed over without a warning.
    EXPECT_EQ(kv::Log::WarningCount(), 1);
    EXPECT_FLOAT_EQ(ResourcesManager::TruckRearDMG, 2.0f);
    EXPECT_FLOAT_EQ(ResourcesManager::TruckSideDMG, 1.0f);  // attribute absent: unchanged

    // A failed fetch sets the difficulty to 0.33 but keeps what the local file has loaded.
    ResourcesManager::ResourcesFetchFailed();
    EXPECT_FLOAT_EQ(ResourcesManager::DifficultyProperty, 0.33f);
    EXPECT_FLOAT_EQ(ResourcesManager::TruckRearDMG, 2.0f);

    std::ofstream(path, std::ios::trunc) << "{ not json";
    EXPECT_FALSE(ResourcesManager::LoadLocalResources(path));
    EXPECT_EQ(kv::Log::WarningCount(), 2);
    EXPECT_FALSE(ResourcesManager::LoadLocalResources((dir.path() / "absent.json").string()));
}

}  // namespace
