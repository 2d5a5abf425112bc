/*
 * Takes chests from the manager's pools, brings them into contact with a test car and checks what
 * the player gains or loses and whether the chest returns to its pool. Some tests let physics
 * report the contact; others call the handlers, the set-up routines or the random pickers
 * directly. A chest leaves its pool through GetFree, a set-up call places it or refuses it, and
 * discharging it makes it available again, so a test that keeps chests out drains a finite supply.
 * The crane and gold-only switches are static and are reset by the fixture around each test.
 */
#include <cmath>
#include <map>

#include "engine/core/Random.h"
#include "game/pickups/ChestsFixture.h"
#include "game/pickups/ChestsPreset.h"
#include "game/pickups/CoinReward.h"
#include "game/pickups/PickupRegistration.h"
#include "game/world/PartLevel_ObstacleGeneration.h"

// Each kind's effect through a real contact with the car: what changed, and whether the chest
// went back to its pool.
TEST_F(ChestsTest, EveryKindActsOnARealContact) {
    // Damage is given as absolute values and the rest as gains, with the score in units of the
    // chest multiplier. The fixture sets a chest damage of 0.1 and a resistance of 1, and from
    // that the crane chest adds 0.1, the air chest 0.2 and the plain one 0.133. A raised shield
    // takes the whole blow and leaves the chest on the road.
    struct Case {
        ChestType type;
        bool shieldOn;
        float damageBefore;
        float damageAfter;
        int scoreGain;
        float nitroGain;
        int healthGain;
        bool staysOnRoad;
    } cases[] = {
        {ChestType::gold, false, 0, 0, 1, 0, 0, false},
        {ChestType::boost, false, 0, 0, 0, 1, 0, false},
        {ChestType::health, false, 0.5f, 0, 0, 0, 1, false},
        {ChestType::health, false, 0, 0, 0, 0, 1, false},  // nothing to repair, the pack still comes
        {ChestType::damage, false, 0.2f, 0.2f + 0.133f, 0, 0, 0, false},
        {ChestType::damage_air, false, 0.2f, 0.4f, 0, 0, 0, false},
        {ChestType::damage_crane, false, 0.2f, 0.3f, 0, 0, 0, true},
        {ChestType::damage, true, 0.2f, 0.2f, 0, 0, 0, true},
        {ChestType::damage_crane, true, 0.2f, 0.2f, 0, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.type) * 10 + int(k.shieldOn));
        shield->shieldOn = k.shieldOn;
        // A long time, so that the shield does not run out during the frames of a case.
        shield->time = 100;
        shield->gameObject().SetActive(k.shieldOn);
        // Written straight to the field, so each case starts from its exact damage whatever the
        // one before left.
        pm->_damage = k.damageBefore;
        // Starting from no packs lets the pack count afterwards be compared directly with the
        // gain.
        GameSettings::health(0);
        // Score and nitro carry over from case to case, so only their differences are compared.
        const int score0 = PlayerManager::Score::value();
        const float nitro0 = pm->Nitro.getNitro();
        // The chest is put at the centre of the car's collider, so the bodies overlap from the
        // first physics step.
        ChestBehaviour* cb = Place(k.type, CarAt());
        ASSERT_NE(cb, nullptr);
        Frames(3);
        EXPECT_NEAR(pm->damage(), k.damageAfter, 1e-4f);
        EXPECT_EQ(PlayerManager::Score::value() - score0,
                  k.scoreGain * PlayerManager::Score::ChestMultiplier());
        EXPECT_NEAR(pm->Nitro.getNitro() - nitro0, k.nitroGain, 1e-4f);
        EXPECT_EQ(GameSettings::health(), k.healthGain);
        EXPECT_EQ(cb->gameObject().activeSelf(), k.staysOnRoad);
        // Only an unshielded plain damage chest is checked for a push. Its direction is left open,
        // hence the test for non-zero; its time comes to 1.5 + 0.75 = 2.25.
        if (k.type == ChestType::damage && !k.shieldOn) {
            CarMovement* cm = pm->carMovement();
            EXPECT_NE(cm->extraforce.force.x, 0.f);  // the side push
            EXPECT_NEAR(cm->extraforce.forceTime, 1.5f + 0.5f * 1.5f, 1e-4f);
        }
        // A chest left on the road would touch the car again in the next case and be missing from
        // its pool.
        if (cb->gameObject().activeSelf()) cb->DischargeChest();
    }
    shield->shieldOn = false;
}

// Physics can report one touch both as a trigger and as a collision. Without a guard in the chest,
// gold would pay twice and the crane chest would do 0.2 damage in place of 0.1.
TEST_F(ChestsTest, ATriggerAndACollisionInOneStepPayOnce) {
    for (ChestType type : {ChestType::gold, ChestType::damage_crane}) {
        pm->_damage = 0;
        const int score0 = PlayerManager::Score::value();
        // Thirty units away from the car, so the two handler calls below are the only contacts.
        ChestBehaviour* cb = Place(type, car->transform().position() + kv::Vec3(0, 0, 30));
        kv::Collision hit;
        hit.gameObject = car;
        hit.collider = carCollider;
        cb->OnTriggerEnter(*carCollider);
        cb->OnCollisionEnter(hit);
        if (type == ChestType::gold) {
            EXPECT_EQ(PlayerManager::Score::value() - score0, PlayerManager::Score::ChestMultiplier());
        }
        if (type == ChestType::damage_crane) {
            EXPECT_NEAR(pm->damage(), 0.1f, 1e-5f);
        }
        // The tally is indexed by the kind's numeric value and must also count the double report
        // once.
        EXPECT_EQ(chests->collected[size_t(type)], 1);
        if (cb->gameObject().activeSelf()) cb->DischargeChest();
    }
}

TEST_F(ChestsTest, TheThrowStaysFiniteWithTheCarStanding) {
    // Zero speed is the edge case: a throw velocity worked out by dividing by it would be infinite
    // or not a number.
    pm->Speed = 0;
    kv::SceneObject* truck = engine.CreateObject("Thrower");
    truck->transform().setPosition({1.25f, 3, 150});
    auto* g = truck->AddComponent<GenerateChests>();
    // Limits the throw to gold, so the kind of chest is not left to chance.
    GenerateChests::generateOnlyGold = true;
    kv::SceneObject* chest = g->Throw();
    ASSERT_NE(chest, nullptr);
    Frames(1);
    const kv::Vec3 v = chest->GetComponent<kv::Rigidbody>()->velocity();
    EXPECT_TRUE(std::isfinite(v.z));
    EXPECT_LT(std::fabs(v.z), 500.f);
    // The wait before the next throw must lie from the minimum up to, but not including, one more.
    EXPECT_GE(g->currentInterval, g->spawnIntervalMin);
    EXPECT_LT(g->currentInterval, g->spawnIntervalMin + 1);
}

TEST_F(ChestsTest, CraneChestsAndDrumsHangFallAndGoBackToTheirPools) {
    // Both kinds are refused while cranes are off, so the switch has to come before any set-up.
    ChestBehaviour::crane = true;
    kv::SceneObject* segment = engine.CreateObject("Segment");
    segment->transform().setPosition({0, 0, 160});
    for (ChestType type : {ChestType::drum, ChestType::damage_crane}) {
        SCOPED_TRACE(int(type));
        // Put back on each pass, because the previous kind left the car far down the road. The
        // node hangs at z = 160, so the gap is 85.
        car->transform().setPosition({1.25f, 0, 75});
        ChestsContainer* pool = chests->ContainerOf(type);
        // Refused chests are not discharged by this test. The count at the end can match this one
        // only if set-up itself sends them back.
        const int free0 = int(pool->chestsDischarged.size());
        // One in five is admitted: ask until a node gets one.
        ChestBehaviour* cb = nullptr;
        kv::SceneObject* node = engine.CreateObject("Node", &segment->transform());
        node->transform().setLocalPosition({1.25f, 5.1f, 0});
        // With a one in five chance, sixty refusals in a row happen about 1.5 times in a million,
        // so the limit guards against an endless loop without making the test flaky.
        for (int i = 0; i < 60 && !cb; ++i) {
            kv::SceneObject* c = chests->GetFree(type);
            ASSERT_NE(c, nullptr);
            auto* b = c->GetComponent<ChestBehaviour>();
            // Drums and crane chests have their own set-up calls, both taking the node to hang
            // from.
            type == ChestType::drum ? b->SetUpDrum(node->transform()) : b->SetUpCrain(node->transform());
            if (c->activeSelf()) cb = b;
        }
        ASSERT_NE(cb, nullptr);
        EXPECT_NEAR(glm::distance(cb->transform().position(), node->transform().position()), 0.f, 1e-4f);
        EXPECT_EQ(cb->transform().parent(), nullptr);  // hung at the node, not carried by it
        Frames(5);
        if (type == ChestType::damage_crane) {
            EXPECT_FALSE(cb->detached);
        }             // the car is still far off
        MoveCar(60);  // within Speed x 1.25 of the chest
        Frames(90);
        EXPECT_TRUE(cb->detached);
        // The node is at height 5.1, so anything under 5 shows that the chest has let go and is
        // dropping.
        EXPECT_LT(cb->transform().position().y, 5.f);  // it fell
        MoveCar(200);                                  // now far behind the car
        Frames(2);
        EXPECT_FALSE(cb->gameObject().activeSelf());
        // Passing the chest is enough to recycle it: nothing here discharges it by hand.
        EXPECT_EQ(int(pool->chestsDischarged.size()), free0);
    }
}

TEST_F(ChestsTest, AdmissionKeepsOnlyWhatTheRulesAllow) {
    // A fixed seed makes the counts the same on every run. The tolerances are still more than
    // three standard deviations wide: for 2000 tries at 0.6 one deviation is about 0.011.
    kv::Random::InitState(3);
    int healthShown = 0, cranesShown = 0;
    constexpr int kTries = 2000;
    GameSettings::health(0);
    for (int i = 0; i < kTries; ++i) {
        ChestBehaviour::crane = true;
        // Each try hands its chest back, or the pool would be empty long before 2000 tries.
        for (ChestType t : {ChestType::health, ChestType::damage_crane}) {
            kv::SceneObject* c = chests->GetFree(t);
            c->GetComponent<ChestBehaviour>()->SetUpStacionary();
            // The conditional yields the counter itself, not a copy, so the addition reaches the
            // right one.
            if (c->activeSelf()) (t == ChestType::health ? healthShown : cranesShown) += 1;
            // Called for refused chests too, so discharging must cope with one that is already
            // inactive.
            c->GetComponent<ChestBehaviour>()->DischargeChest();
        }
    }
    EXPECT_NEAR(healthShown / double(kTries), 0.6, 0.04);
    EXPECT_NEAR(cranesShown / double(kTries), 0.2, 0.03);
    // With packs in hand, or without cranes, none at all.
    GameSettings::health(2);
    ChestBehaviour::crane = false;
    for (ChestType t : {ChestType::health, ChestType::damage_crane, ChestType::drum}) {
        kv::SceneObject* c = chests->GetFree(t);
        c->GetComponent<ChestBehaviour>()->SetUpStacionary();
        EXPECT_FALSE(c->activeSelf());
    }
}

TEST_F(ChestsTest, PickersFollowTheirWeightsAndTheGoldSwitch) {
    kv::Random::InitState(5);
    std::map<ChestType, int> normal, plane;
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) {
        // A kind not drawn before starts at zero in the map.
        normal[chests->PickNormal(kv::Random::value())]++;
        plane[chests->PickPlane(kv::Random::value())]++;
    }
    // The weights need not add up to one; a kind's share is its weight over this total. If the
    // three values from the resources manager came to 0.48, the total would be 1 and gold would
    // take half the draws.
    const double total = ResourcesManager::DamageChestDistribution() + 0.5 + 0.02 +
                         ResourcesManager::HealthPacksDistribution() +
                         ResourcesManager::MysteryChestDistribution();
    EXPECT_NEAR(normal[ChestType::gold] / double(kDraws), 0.5 / total, 0.01);
    EXPECT_NEAR(normal[ChestType::boost] / double(kDraws), 0.02 / total, 0.005);
    EXPECT_NEAR(normal[ChestType::MB] / double(kDraws), ResourcesManager::MysteryChestDistribution() / total,
                0.002);
    // Needed besides the share above, because with a small weight a count of zero could also fall
    // within the 0.002 tolerance.
    EXPECT_GT(normal[ChestType::MB], 0);  // the mystery chest reaches the road
    EXPECT_NEAR(plane[ChestType::damage_air] / double(kDraws), ResourcesManager::PlaneHardness(), 0.01);

    // The flag outranks the generation type: false gives a damage chest even in a gold run, and
    // true gives gold even for a plane.
    kv::SceneObject* c = chests->GenerateForMob(false, ChestManager::ChestGenerationType::GOLDRUN);
    EXPECT_EQ(c->GetComponent<ChestBehaviour>()->chestType, ChestType::damage);
    c = chests->GenerateForMob(true, ChestManager::ChestGenerationType::PLANE);
    EXPECT_EQ(c->GetComponent<ChestBehaviour>()->chestType, ChestType::gold);
}

TEST_F(ChestsTest, PoolsHandOutTheirSizesThenNothing) {
    for (ChestType t : {ChestType::gold, ChestType::boost, ChestType::damage, ChestType::damage_air,
                        ChestType::damage_crane, ChestType::health, ChestType::MB, ChestType::drum}) {
        // GetFree takes a chest out even if it is not set up afterwards, so the loop ends when the
        // pool is empty.
        int n = 0;
        while (chests->GetFree(t)) ++n;
        EXPECT_EQ(n, ChestManager::PoolSize(t)) << int(t);
    }
    // The fixture supplies no template for this kind, and asking for it must give null.
    EXPECT_EQ(chests->GetFree(ChestType::explosive), nullptr);
}

TEST_F(ChestsTest, TheMysteryChestGrantsASecretItem) {
    GameSettings::likeASir() = GameSettings::tooth() = GameSettings::phantom() = 0;
    ChestBehaviour* cb = Place(ChestType::MB, CarAt());
    ASSERT_NE(cb, nullptr);
    Frames(3);
    // Which of the three items comes is left open, so the test looks at their sum.
    EXPECT_EQ(GameSettings::likeASir() + GameSettings::tooth() + GameSettings::phantom(), 1);
    EXPECT_FALSE(cb->gameObject().activeSelf());
}

TEST_F(ChestsTest, ACoinRewardPaysItsValueOnce) {
    kv::SceneObject* o = engine.CreateObject("Reward");
    auto* r = o->AddComponent<CoinReward>();
    r->coinRewardType = CoinReward::CoinRewards::a10000;
    const long long cash0 = GameSettings::Cash();
    r->UpdateGFX(true);
    r->GetReward();
    r->GetReward();
    // The amount paid is 5000 although the enumerator is called a10000. The second claim must add
    // nothing.
    EXPECT_EQ(r->rewardValue, 5000);
    EXPECT_EQ(GameSettings::Cash() - cash0, 5000);
}

TEST_F(ChestsTest, APresetFillsItsSlotsWhileCranesAreOnAndLetsGoOfThem) {
    kv::SceneObject* piece = engine.CreateObject("Piece");
    // Kept inactive while it is put together, so that the presets are in place when activation
    // first looks at them.
    piece->SetActive(false);
    piece->transform().setPosition({-1.25f, 0, 300});
    auto* attach = piece->AddComponent<AttachChestPreset>();
    attach->presets = {Template("ChestPreset_line")};
    piece->SetActive(true);  // cranes off: nothing comes
    EXPECT_FALSE(attach->attached);
    piece->SetActive(false);

    // The switch is read when the piece becomes active, so it has to be set first.
    ChestBehaviour::crane = true;
    piece->SetActive(true);
    ASSERT_TRUE(attach->attached);
    auto* preset = attach->attached->GetComponent<ChestsPreset>();
    // The two lists run in parallel: chest i fills slot i, which the position check below relies
    // on.
    ASSERT_EQ(preset->chests.size(), preset->goldenChests.size());
    // A copy of the handles, since the preset may empty or refill its own list once the piece is
    // hidden. A handle to a destroyed chest tests false, so the later assertion also proves that
    // the chests still exist.
    std::vector<kv::Handle<kv::SceneObject>> placed = preset->chests;
    // Kept to show later that the same preset object is used again.
    kv::SceneObject* presetObject = attach->attached.get();
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_NEAR(
            glm::distance(placed[i]->transform().position(), preset->goldenChests[i]->transform().position()),
            0.f, 1e-4f);
    piece->SetActive(false);  // the piece goes: its chests stay on the road, loose
    Frames(1);
    for (auto& c : placed) {
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->activeSelf());
        EXPECT_EQ(c->transform().parent(), nullptr);
    }
    // The piece comes back (a recycled road segment): its preset shows again and fills its slots
    // anew with chests of the pools, no new copy made.
    piece->SetActive(true);
    ASSERT_TRUE(attach->attached);
    EXPECT_EQ(attach->attached.get(), presetObject);
    EXPECT_TRUE(presetObject->activeSelf());
    EXPECT_EQ(presetObject->GetComponent<ChestsPreset>()->chests.size(), preset->goldenChests.size());
}

TEST_F(ChestsTest, APieceMakesEachPresetOnceWithItselfAndACopyOfThePieceTakesOverTheOnesItCameWith) {
    // Counts direct children that carry a preset, whether active or not; each comparison adds 0 or
    // 1.
    auto presetsUnder = [](kv::SceneObject* o) {
        int n = 0;
        for (kv::Transform* c : o->transform().children())
            n += c->gameObject().GetComponent<ChestsPreset>() != nullptr;
        return n;
    };
    kv::SceneObject* piece = engine.CreateObject("Piece");
    piece->SetActive(false);
    piece->transform().setPosition({-1.25f, 0, 300});
    auto* attach = piece->AddComponent<AttachChestPreset>();
    attach->presets = {Template("ChestPreset_line"), Template("ChestPreset_zigzag")};
    piece->SetActive(true);  // cranes off: both are made, neither shows
    EXPECT_EQ(presetsUnder(piece), 2);
    for (kv::Transform* c : piece->transform().children()) EXPECT_FALSE(c->gameObject().activeSelf());
    piece->SetActive(false);

    ChestBehaviour::crane = true;
    piece->SetActive(true);
    ASSERT_TRUE(attach->attached);
    EXPECT_EQ(presetsUnder(piece), 2) << "showing a preset copies nothing";

    // The road's pool grows by copying a piece in use, presets and all.
    kv::SceneObject* copy = engine.Instantiate(piece, {-1.25f, 0, 400}, kv::Quat(1, 0, 0, 0));
    EXPECT_EQ(presetsUnder(copy), 2) << "the copies that came with the piece serve it; none is made again";
    auto* copied = copy->GetComponent<AttachChestPreset>();
    ASSERT_TRUE(copied->attached);
    // The copy must point at its own child; a reference carried over unchanged would still lead to
    // the original piece's preset.
    EXPECT_EQ(copied->attached->transform().parent(), &copy->transform());
    EXPECT_TRUE(copied->attached->activeSelf());
}
