#include "engine/core/Time.h"
#include "game/modes/Level.h"
#include "game/modes/LevelsManager.h"
#include "game/player/RunFixture.h"
#include "game/shop/FillGasButton.h"

namespace {

class PlayerManagerTest : public RunTest {};

TEST_F(PlayerManagerTest, SpeedRisesAlongTheTableAndStopsAt500) {
    StartRun();
    struct Case {
        float speed;
        float accel;  // per second, = table value * 50
    };
    const Case cases[] = {{25, 0.07f * 50},     {42, 0.06f * 50},
                          {59.7f, 0.017f * 50}, {60, 0.009f * 50},
                          {99.7f, 0.006f * 50}, {100, 0.003f * 50},
                          {150, 0.0011f * 50},  {199.6f, 0.0003f * 50},
                          {199.8f, 0},          {210, 0}};
    for (const Case& c : cases) {
        pm->Speed = c.speed;
        Step(1);
        EXPECT_NEAR(pm->Speed, c.speed + c.accel / 60, 1e-4f) << "from " << c.speed;
    }
    EXPECT_GE(GameSettings::speed(), 210);  // the run's top speed
    EXPECT_FLOAT_EQ(car()->speed, pm->Speed);
}

TEST_F(PlayerManagerTest, FuelBurnsWithSpeedAndAnEmptyTankOpensTheFreeRefillFirst) {
    StartRun();
    pm->Speed = 50;
    const float before = GameSettings::gas();
    Step(60);
    // 6 (the default burn) x Speed x time / 100000, with Speed rising a little meanwhile.
    EXPECT_NEAR(before - GameSettings::gas(), 6 * 50 * 1.0f / 100000, 2e-4f);

    FillGasButton::first_free_gas = false;
    Store().SetInt("restartedTimerFroGas", 0);  // no refill timer running yet
    GameSettings::gas(0);
    EXPECT_TRUE(pm->OutOfGas());
    kv::Time::setTimeScale(0.05f);  // paused or slowed: nothing happens
    Step(1);
    EXPECT_FALSE(FillGasButton::first_free_gas);
    kv::Time::setTimeScale(1);
    Step(1);
    EXPECT_TRUE(FillGasButton::first_free_gas) << "\"firstTimeGass\" unset: the free refill";
    EXPECT_TRUE(GameSettings::IsGasRestartedTimerPreff());
    EXPECT_GE(pm->AmountOfTimeToWaitForGas(), 590);
}

TEST_F(PlayerManagerTest, MilestonesRaiseTheChestMultiplierAndLightStars) {
    StartRun();
    auto at = [&](float speed) {
        pm->Speed = speed;
        Step(1);
    };
    PlayerManager::Score::Multiplier = 10;  // the first milestone of a run applies anyway
    at(74);                                 // 185 km/h, 115 mph
    EXPECT_EQ(PlayerManager::Score::Multiplier, 1);
    EXPECT_EQ(GameSettings::lastStars(), 1);
    EXPECT_TRUE(pm->first_star);

    at(76);  // 190 km/h, 118 mph: nothing
    EXPECT_EQ(PlayerManager::Score::Multiplier, 1);
    at(100.15f);  // 250 km/h but 156 mph: not this frame
    EXPECT_EQ(PlayerManager::Score::Multiplier, 1);
    at(99.85f);  // 250 km/h, 155 mph
    EXPECT_EQ(PlayerManager::Score::Multiplier, 4);
    EXPECT_EQ(GameSettings::lastStars(), 3);

    at(74);  // a lower milestone later in the run changes nothing
    EXPECT_EQ(PlayerManager::Score::Multiplier, 4);
    EXPECT_EQ(GameSettings::lastStars(), 3);

    // The chest score uses the multiplier, the gold ability (x2 at its first level) and the pack.
    PlayerManager::Score::AddChestScore(3);
    EXPECT_EQ(PlayerManager::Score::value(), 3 * 4 * PlayerManager::Score::ChestMultiplier() / 4);
    EXPECT_TRUE(PlayerManager::Score::collected);
}

TEST_F(PlayerManagerTest, HitsRepairsAndTheFirstHitGrade) {
    StartRun();
    pm->Speed = 104;  // 260 km/h
    pm->setDamage(0.3f);
    EXPECT_FLOAT_EQ(pm->damage(), 0.3f);
    EXPECT_EQ(pm->untouchableGranted, 6);  // silver
    EXPECT_FALSE(pm->untouchable_so_far);
    pm->Speed = 140;  // a later, faster hit grants nothing more
    pm->setDamage(0.5f);
    EXPECT_EQ(pm->untouchableGranted, 6);
    pm->setDamage(0.2f);  // lower: set as it is, no hit
    EXPECT_FLOAT_EQ(pm->damage(), 0.2f);
    pm->setDamage(-1.05f);  // a repair below 0 is a full repair
    EXPECT_EQ(pm->damage(), 0);
    EXPECT_TRUE(pm->IsAlive());

    struct Grade {
        float speed;
        int achievement;
    };
    const Grade grades[] = {{73.6f, -1}, {74, 5}, {99.8f, 6}, {132, 7}};
    for (const Grade& g : grades) {
        pm->untouchable_so_far = true;
        pm->untouchableGranted = -1;
        pm->Speed = g.speed;
        pm->setDamage(0.9f);
        pm->setDamage(0);
        EXPECT_EQ(pm->untouchableGranted, g.achievement) << "at " << g.speed;
    }
}

TEST_F(PlayerManagerTest, EndlessWreckWaitsForTheContinueThenRecreatesTheCar) {
    StartRun();
    Step(5);
    kv::Handle<kv::SceneObject> wreck = pm->player;
    const float z = pm->player->transform().position().z;
    pm->setDamage(1);
    EXPECT_TRUE(pm->killed());
    EXPECT_FALSE(pm->IsAlive());
    EXPECT_EQ(pm->number_of_saveMeUsed, 1);
    EXPECT_NE(pm->player.get(), wreck.get()) << "the dummy stands in for the wreck";
    EXPECT_TRUE(wreck->GetComponent<CarMovement>()->death);
    EXPECT_FALSE(wreck->GetComponent<CarMovement>()->enabled());

    // Another fatal hit on the wreck: no second crash, no second wreck routine.
    pm->setDamage(1);
    EXPECT_EQ(pm->number_of_saveMeUsed, 1);

    const float speedAtWreck = pm->Speed;
    StepSeconds(3);
    EXPECT_FLOAT_EQ(pm->Speed, speedAtWreck) << "no speed rise while wrecked";
    EXPECT_TRUE(pm->carMovement()->steerBlock());

    pm->Respawn();
    Step(1);
    EXPECT_EQ(pm->damage(), 0);
    StepSeconds(1.6f);
    EXPECT_FALSE(pm->killed());
    EXPECT_TRUE(pm->IsAlive());
    EXPECT_FALSE(wreck) << "the wreck is gone";
    ASSERT_NE(car(), nullptr);
    EXPECT_TRUE(car()->enabled());
    EXPECT_FALSE(car()->death);
    EXPECT_NEAR(pm->player->transform().position().x, 1.25f, 0.05f);
    EXPECT_NEAR(pm->player->transform().position().z, z, 25);
    EXPECT_GT(body()->velocity().z, 0);
}

TEST_F(PlayerManagerTest, CareerWreckFreezesTheCar) {
    LevelsManager::CurrentMode() = LevelMode::Career();
    LevelsManager::currentCareerLevelId(0);
    StartRun();
    ASSERT_EQ(LevelsManager::currentLevel()->type, Level::LevelType::career);
    Step(2);
    kv::SceneObject* carObject = pm->player.get();
    pm->setDamage(1);
    EXPECT_TRUE(pm->killed());
    EXPECT_FALSE(pm->IsAlive());
    EXPECT_EQ(pm->player.get(), carObject) << "no dummy in a career level";
    EXPECT_EQ(pm->number_of_saveMeUsed, 0);
    EXPECT_TRUE(car()->steerBlock());
    EXPECT_TRUE(car()->death);
    pm->Respawn();  // no continue in a career: the routine only waits
    StepSeconds(2);
    EXPECT_TRUE(pm->killed());
    LevelsManager::CurrentMode() = LevelMode::Endless();
}

// Nitro added beyond the tank stops at its capacity; a burn that leaves less than 0.01, or would
// go below zero, empties it.
TEST_F(PlayerManagerTest, NitroStaysBetweenEmptyAndTheCapacity) {
    StartRun();  // the test car burns 2 a second
    struct Row {
        float start;
        int capacity;
        int add;
        float burnSeconds;
        float expected;
    } rows[] = {
        {0, 10, 3, 0, 3},        {8, 10, 5, 0, 10},      {10, 10, 1, 0, 10},
        {1, 10, 0, 0.25f, 0.5f}, {0.1f, 10, 0, 0.1f, 0}, {0.5f, 10, 0, 0.2475f, 0},
    };
    for (const Row& r : rows) {
        pm->Nitro._Nitro = r.start;
        pm->Nitro.setCapacity(r.capacity);
        if (r.add) pm->Nitro.addNitro(r.add);
        if (r.burnSeconds > 0) pm->Nitro.burn(r.burnSeconds);
        EXPECT_NEAR(pm->Nitro.getNitro(), r.expected, 1e-5f)
            << r.start << " + " << r.add << ", burn " << r.burnSeconds;
        EXPECT_EQ(pm->Nitro.isEmpty(), r.expected == 0);
        if (r.add) {
            EXPECT_EQ(GameSettings::nitro(), int(r.expected)) << "the profile keeps the run's nitro";
        }
    }
}

TEST_F(PlayerManagerTest, SaveWritesTheRunIntoTheProfileOnce) {
    StartRun();
    const int games = GameSettings::totalGames();
    pm->Nitro.boostCapacity = 40;
    pm->Nitro._Nitro = 3.2f;
    pm->Nitro.addNitro(0);
    EXPECT_EQ(GameSettings::nitro(), 3);
    pm->Speed = 90;
    Step(1);
    pm->Save();
    pm->Save();  // the flow button fired twice
    EXPECT_EQ(GameSettings::totalGames(), games + 1);
    EXPECT_EQ(GameSettings::nitro(), 3);
    EXPECT_TRUE(GameSettings::summary());
    EXPECT_TRUE(pm->saved());
    Relaunch();
    EXPECT_EQ(GameSettings::totalGames(), games + 1);
    EXPECT_EQ(GameSettings::nitro(), 3);
}

}  // namespace
