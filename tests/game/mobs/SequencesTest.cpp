/*
 * Plays the spawner's scripted sequences, the pursuit, the thief truck and the gold run, through
 * to the career result. The fixture hands the manager its prefabs and turns ordinary generation
 * off. A test then either requests a sequence through targetGenerationMode and lets time pass with
 * Drive or Seconds, or sets the manager's progress flags and calls a single step itself. Outcomes
 * are read from those flags, from the chest containers and from careerSucceeded. The flags persist
 * between steps, so a test that starts midway has to mark the earlier parts as done.
 */
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "game/mobs/GoldRunTruck.h"
#include "game/mobs/PoliceMovement.h"
#include "game/mobs/TatianaMovement.h"
#include "game/mobs/ThiefTruckMovement.h"
#include "game/modes/GamemodeManager.h"
#include "game/modes/LevelsManager.h"
#include "game/pickups/ChestsFixture.h"

// The spawner's sequences on a small scene: the chests' test scene with a running player
// manager (so the career finish can run) and a car whose body moves at 30 m/s.
class SequencesTest : public ChestsTest {
  protected:
    MobManager* mm = nullptr;
    bool RunPlayer() const override { return true; }
    void SetUp() override {
        ChestsTest::SetUp();
        carBody->setVelocity({0, 0, 30});
        mm = MakeSpawner();
        mm->pursuitPolicePrefab = Template("PolicePursuit");
        mm->thiefTruckPrefab = Template("ThiefTruck");
        mm->TatianaPrefab = Template("Tatiana");
        mm->GoldRunTruck = Template("GoldRunTruck");
        mm->generationOn = false;
    }
    void Drive(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(1.f / 60);
            carBody->setVelocity({0, 0, 30});
            pm->player = car;
        }
    }
    // Converts to whole frames and drops any fraction: 6.5 seconds are 390 frames.
    void Seconds(float s) { Drive(int(s * 60)); }
    int BoostOut() const { return int(chests->boost_Container.chestInUse.size()); }
};

TEST_F(SequencesTest, ThePursuitSpawnsItsTrioLaysItsTrailAndFinishes) {
    // The second round runs with no boost chests left, to show that the pursuit still finishes
    // when its trail cannot be laid.
    for (bool emptyPool : {false, true}) {
        SCOPED_TRACE(emptyPool);
        // Clears what the first round left behind, since a pursuit marked as spawned and finished
        // would not start again.
        mm->_pursuitSpawned = mm->_isGenerationFinish = false;
        mm->PursuitTimer = 9;
        if (emptyPool)
            while (chests->GetFree(ChestType::boost)) {
            }
        mm->targetGenerationMode = GenerationMode::Pursuit;
        Drive(1);
        ASSERT_TRUE(mm->_pursuitSpawned);
        // Read after the spawning frame. The car covers 0.5 a frame, which the tolerance of 1.5
        // below allows for.
        const float carZ = car->transform().position().z;
        const int lanes[3] = {2, 3, 1};
        // Distances behind the car, in the order of the lanes above: with the car at z 100, the
        // three stand at 60, 55 and 65.
        const float behind[3] = {40, 45, 35};
        for (int i = 0; i < 3; ++i) {
            PoliceMovement* p = mm->pursuitPoliceContainer[size_t(i)].get();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->currentTrack, lanes[i]);  // each in its own lane
            EXPECT_EQ(p->pState, PoliceMovement::PoliceState::PURSUIT);
            EXPECT_EQ(p->Aggression, PoliceMovement::LevelsOfAggression::HARD);
            EXPECT_NEAR(p->transform().position().z, carZ - behind[i], 1.5f);
        }
        EXPECT_FLOAT_EQ(pm->carMovement()->turboStrength, 1.2f);
        Seconds(6.5f);  // the trail starts 5 s in, then a chest every quarter second
        if (!emptyPool) {
            // About 1.5 seconds of trail at four chests a second makes roughly six, so four leaves
            // some slack.
            EXPECT_GE(BoostOut(), 4);
            for (const auto& h : chests->boost_Container.chestInUse) {
                EXPECT_LE(std::fabs(h->transform().position().x), 4.5f + 1e-3f);
                EXPECT_NEAR(h->transform().position().y, 0.675f, 1e-3f);
            }
        }
        // Brings the total to about 9.5 seconds, past the 9 set in PursuitTimer.
        Seconds(3);
        EXPECT_TRUE(mm->_isGenerationFinish);
        EXPECT_FLOAT_EQ(pm->carMovement()->turboStrength, pm->carMovement()->turboValues[2]);
        kv::Handle<PoliceMovement> first = mm->pursuitPoliceContainer[0];
        ASSERT_TRUE(first);
        EXPECT_EQ(first->pState, PoliceMovement::PoliceState::BE_OVERTAKEN);
        Seconds(10.5f);
        EXPECT_FALSE(first);  // turned off and gone 10 s after the finish
        // Leaves the pursuit mode, so that the next round's request is a change of mode again.
        mm->targetGenerationMode = GenerationMode::Nothing;
        Drive(1);
        for (auto& c : chests->boost_Container.chestInUse)
            c->GetComponent<ChestBehaviour>()->DischargeChest();
        for (auto& c : chests->boost_Container.chestInUse) chests->Discharge(c.get());
    }
}

TEST_F(SequencesTest, TheThiefTruckComesUpHoldsThenEscapesAndEndsTheLevelOnce) {
    mm->_isGenerationFinish = true;  // the pursuit part is over
    mm->_pursuitSpawned = true;
    mm->PursuitTimer = 0;
    mm->targetGenerationMode = GenerationMode::ThiefTruck;
    Drive(1);
    ASSERT_TRUE(mm->_bossSpawned);
    ThiefTruckMovement* t = engine.FindObjectOfType<ThiefTruckMovement>();
    ASSERT_NE(t, nullptr);
    // The truck is destroyed during the test, so the loop and the later checks go through a
    // handle.
    kv::Handle<ThiefTruckMovement> truck(t);
    EXPECT_NEAR(t->DistanceToPlayer(), 40, 1.5f);
    float escapeAhead = 0;
    // Allows up to a minute for the truck to come up, hold and start its escape, and stops early
    // if the truck disappears.
    for (int i = 0; i < 60 * 60 && truck && !truck->followNitro; ++i) {
        Drive(1);
        // The distance is negative once the truck is ahead, so the sign is turned. It is taken in
        // the frame the escape starts, before the truck pulls away.
        if (truck && truck->followNitro) escapeAhead = -truck->DistanceToPlayer();
    }
    ASSERT_TRUE(truck);
    ASSERT_TRUE(truck->followNitro);
    EXPECT_NEAR(escapeAhead, 15, 0.6f);
    // The start of the escape is not yet the win; success has to wait until the escape has run.
    EXPECT_FALSE(pm->careerSucceeded());
    Seconds(8.2f);
    EXPECT_TRUE(pm->careerSucceeded());
    EXPECT_FALSE(truck);             // gone after its escape
    EXPECT_FALSE(mm->_bossSpawned);  // so a later boss may come
    EXPECT_EQ(mm->targetGenerationMode, GenerationMode::Nothing);
}

TEST_F(SequencesTest, EachGoldRunPatternLaysItsRow) {
    // A fixed seed makes the random redraws the same on every run.
    kv::Random::InitState(21);
    mm->_goldRunSpawned = true;
    mm->generationTime = kv::Time::timeSinceLevelLoad();
    std::set<int> seen;
    for (int round = 0; round < 200 && seen.size() < 4; ++round) {
        const int type = 1 + round % 4;
        mm->obstacleGenerationType = type;
        mm->obstacleRepeater = 3;
        mm->obstacleState = 1;
        // True for four rounds, then false for four, so when type 4 comes round again it gets the
        // other value: round 3 expects lanes 1 and 2, round 7 expects 0 and 3.
        mm->obstacleBool = round % 8 < 4;
        // Puts the last chest far in the past, so a row is due at once.
        mm->_lastChest = -100;
        const long long placed0 = mm->obstaclesPlaced;
        // A redrawn round skips the clean-up at the end of the loop, so older chests may still be
        // out. The copy lets the lanes be taken from new chests alone.
        std::vector<kv::Handle<kv::SceneObject>> before = chests->damage_Container.chestInUse;
        mm->GoldRunObstacles();
        const int applied = mm->obstacleGenerationType;
        if (applied != type) continue;  // the one-in-ten redraw picked another pattern
        seen.insert(type);
        std::set<int> lanes;
        // Turns x back into a lane: lane centres are 2.5 apart from -3.75, so x 1.25 gives 5 / 2.5
        // = 2.
        for (const auto& h : chests->damage_Container.chestInUse)
            if (std::find(before.begin(), before.end(), h) == before.end())
                lanes.insert(int(std::lround((h->transform().position().x + 3.75f) / 2.5f)));
        const long long n = mm->obstaclesPlaced - placed0;
        switch (type) {
            case 1:  // a pause: nothing, and the chest clock stays
                EXPECT_EQ(n, 0);
                EXPECT_FLOAT_EQ(mm->_lastChest, -100);
                EXPECT_EQ(mm->obstacleRepeater, 2);
                break;
            case 2:  // a pair two lanes apart
                EXPECT_EQ(lanes, (std::set<int>{1, 3}));
                break;
            case 3:  // a wall with the gap in lane 1
                EXPECT_EQ(lanes, (std::set<int>{0, 2, 3}));
                break;
            case 4:
                EXPECT_EQ(lanes, round % 8 < 4 ? (std::set<int>{1, 2}) : (std::set<int>{0, 3}));
                break;
        }
        for (auto& c : chests->damage_Container.chestInUse) chests->Discharge(c.get());
        chests->damage_Container.chestInUse.clear();
    }
    EXPECT_EQ(seen.size(), 4u);
}

// The truck is put where each catch needs it; the spawner's rules do the rest.
class GoldRunCatchTest : public SequencesTest {
  protected:
    void RunCatches(bool wreckDuringFinish) {
        // Marks the spawn and the timed part as done, so the phase step works with the truck
        // created here.
        mm->_goldRunSpawned = true;
        mm->_isGenerationFinish = true;
        kv::SceneObject* o =
            engine.Instantiate(Template("GoldRunTruck"), {1.25f, 0, 400}, kv::Quat(1, 0, 0, 0));
        mm->goldRunTruck = o->GetComponent<GoldRunTruck>();
        // Puts the truck d ahead of the car and runs one phase step with no frame between, so the
        // distance alone decides what happens.
        auto place = [&](float d) {
            o->transform().setPosition({o->transform().position().x, 0, car->transform().position().z + d});
            mm->GoldRunTruckPhase();
        };
        // Each catch goes from out of reach at 100, through the gold-only range at 50, to caught
        // at 10. The try count reads 1, 2, 2, because the third catch ends the run instead of
        // adding a try.
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(c);
            place(100);
            EXPECT_TRUE(mm->goldTruckChange);
            EXPECT_FALSE(GenerateChests::generateOnlyGold);
            place(50);
            EXPECT_TRUE(GenerateChests::generateOnlyGold);  // gold only while it can be caught
            place(10);
            EXPECT_EQ(mm->_GoldRunTries, std::min(c + 1, 2));
            EXPECT_EQ(engine.FindObjectOfType<TatianaMovement>() != nullptr, c >= 1);
        }
        EXPECT_TRUE(mm->goldRunTruck->isEnd);
        // The finish starts once the car has passed the truck, here by 7 units.
        place(-7);
        EXPECT_TRUE(mm->GTEndCoroutine);
        // The wreck comes after the finish has started but before it completes, and it has to
        // cancel the success.
        if (wreckDuringFinish) pm->setKilled(true);
        Seconds(3.3f);
        EXPECT_EQ(pm->careerSucceeded(), !wreckDuringFinish);
    }
};

TEST_F(GoldRunCatchTest, ThreeCatchesBringTatianaAtTheSecondAndThenTheFinish) {
    RunCatches(false);
}

TEST_F(GoldRunCatchTest, AWreckInTheFinishWindowOpensNoSuccess) {
    RunCatches(true);
}

TEST_F(SequencesTest, WithTheThiefTruckHiddenThePursuitMissionIsStillWon) {
    std::string error;
    ASSERT_NE(LevelsManager::SelectFromCommandLine("career:0", error), nullptr) << error;
    // Stored before the manager is created and activated, so the setting is in place whenever it
    // is read.
    kv::PrefsStore::Instance().SetInt(GamemodeManager::HidePursuitJokerKey, 1);
    kv::SceneObject* o = engine.CreateObject("GamemodeManager");
    o->SetActive(false);
    auto* gm = o->AddComponent<GamemodeManager>();
    o->SetActive(true);
    gm->set_enabled(false);  // its timeline is not under test here
    ASSERT_TRUE(gm->hidePursuitJoker());
    mm->PursuitTimer = 1;
    mm->targetGenerationMode = GenerationMode::Pursuit;
    Seconds(1.5f);
    EXPECT_TRUE(mm->_isGenerationFinish);
    // No thief truck comes to end the level, so the win has to follow from the finished pursuit
    // itself.
    Seconds(12.5f);
    EXPECT_TRUE(pm->careerSucceeded());
    // Selects an endless level again, so the career choice does not carry over into later tests.
    ASSERT_NE(LevelsManager::SelectFromCommandLine("endless:0", error), nullptr) << error;
}

TEST_F(GoldRunCatchTest, TatianaLeavesAfterThirteenSecondsAndFreesTheBossSlot) {
    RunCatches(false);
    // While Tatiana is on the road the boss slot must be held; if she has already gone, either
    // value is accepted.
    EXPECT_TRUE(mm->_bossSpawned || engine.FindObjectOfType<TatianaMovement>() == nullptr);
    // RunCatches has already let 3.3 seconds pass since she came, so this goes well beyond her
    // thirteen.
    Seconds(14);
    EXPECT_EQ(engine.FindObjectOfType<TatianaMovement>(), nullptr);
    EXPECT_FALSE(mm->_bossSpawned);
}
