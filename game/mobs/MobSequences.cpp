// The spawner's one-off sequences: the pursuit (its police trio, the weaving trail of boost
// chests and the finish), and the gold run (rows of obstacle chests, then the truck the car must
// catch three times, Tatiana at the second catch, and the finish).
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/mobs/GoldRunTruck.h"
#include "game/mobs/MobManager.h"
#include "game/mobs/PoliceMovement.h"
#include "game/modes/GamemodeManager.h"
#include "game/modes/Level.h"
#include "game/modes/LevelsManager.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/pickups/ChestManager.h"
#include "game/pickups/GenerateChests.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"

namespace {
// Null when there is no player manager or it has no car movement, so callers test the result
// before use.
CarMovement* PlayerCarMovement() {
    PlayerManager* pm = PlayerManager::instance();
    return pm ? pm->carMovement() : nullptr;
}
kv::SceneObject* PlayerCar() {
    PlayerManager* pm = PlayerManager::instance();
    return pm ? pm->player.get() : nullptr;
}
// Gives 0 without a car or a body. The gold run multiplies this speed, so its truck then stands
// still.
float PlayerVelocityZ() {
    kv::SceneObject* car = PlayerCar();
    kv::Rigidbody* rb = car ? car->GetComponent<kv::Rigidbody>() : nullptr;
    return rb ? rb->velocity().z : 0.f;
}
// A missing car counts as alive here, whereas PoliceMovement::PlayerDead counts it as dead.
bool PlayerDead() {
    CarMovement* cm = PlayerCarMovement();
    return cm && cm->death;
}
}  // namespace

// ---- the pursuit ----

void MobManager::GeneratePursuit() {
    // Built to be called again and again: the first call that finds a car sets the pursuit up, and
    // each later one checks the clock and lays at most one chest.
    GamemodeManager* gm = GamemodeManager::instance();
    // Without a gamemode manager the joker counts as shown. While it is shown, calls go on past
    // the finish, because the boost trail has to last until the mode changes.
    const bool jokerShown = _mode == GenerationMode::ThiefTruck && !(gm && gm->hidePursuitJoker());
    if (_isGenerationFinish && !jokerShown) return;
    kv::SceneObject* car = PlayerCar();
    if (!car) return;
    const kv::Vec3 c = car->transform().position();

    if (!_pursuitSpawned) {
        // A missing template skips the loop, but _pursuitSpawned is still set below, so the
        // warning comes once and the timer runs as usual.
        kv::SceneObject* tpl = pursuitPolicePrefab.get();
        if (!tpl)
            kv::Log::Warning("MobManager", "no pursuit police template: the pursuit runs without police");
        const int lanes[3] = {2, 3, 1};
        const float behind[3] = {40, 45, 35};
        for (int i = 0; i < 3 && tpl; ++i) {
            kv::SceneObject* o = engine().Instantiate(
                tpl, kv::Vec3(CarMovement::TrackToX(lanes[i]), c.y, c.z - behind[i]), kv::Quat(1, 0, 0, 0));
            PoliceMovement* p = o ? o->GetComponent<PoliceMovement>() : nullptr;
            pursuitPoliceContainer[size_t(i)] = p;
            if (!p) continue;
            // Written after Instantiate because PoliceMovement::OnEnable puts back the template's
            // state and aggression. Disabling and enabling the car again would lose both values.
            p->Aggression = PoliceMovement::LevelsOfAggression::HARD;
            p->pState = PoliceMovement::PoliceState::PURSUIT;
            // Each keeps the lane it came in, so the three do not pile into one.
            p->currentTrack = lanes[i];
            ++policeSpawned;
        }
        _pursuitSpawned = true;
        // A clock set ahead holds the trail back: the first chest is due after 3 seconds plus the
        // current _chestInterval.
        _lastChest = kv::Time::time() + 3;
        if (CarMovement* cm = PlayerCarMovement()) {
            cm->turboDuration = 0.2f;
            cm->turboBurning = 1;
            cm->turboStrength = 1.2f;
        }
        // The pursuit's length is measured on the level clock, the chest spacing on
        // kv::Time::time(). Keep each stamp with its own clock.
        generationTime = kv::Time::timeSinceLevelLoad();
    }

    const float elapsed = kv::Time::timeSinceLevelLoad() - generationTime;
    // Tested before the trail, so an empty boost pool cannot hold the pursuit's end off.
    if (elapsed >= PursuitTimer && !_isGenerationFinish) FinishPursuit();

    if (!(elapsed < PursuitTimer || jokerShown)) return;
    if (!(kv::Time::time() > _lastChest + _chestInterval)) return;
    ChestManager* chests = ChestManager::instance();
    // An empty pool leaves _lastChest alone, so the next call tries again instead of waiting
    // another interval.
    kv::SceneObject* chest = chests ? chests->GetFree(ChestType::boost) : nullptr;
    if (!chest) return;
    // sinChange is the latch that keeps one RandomSin running at a time; the routine sets it again
    // after its wait.
    if (sinChange) {
        sinChange = false;
        StartCoroutine("RandomSin", RandomSin());
    }
    // The trail weaves while sinTime follows the clock and runs straight while it is frozen.
    // Frozen at 1.57, for example, every chest lands at x = 4.5. When it thaws, x jumps to the
    // clock's present phase.
    if (sinBool) sinTime = kv::Time::time();
    chest->transform().SetPositionAndRotation(kv::Vec3(4.5f * std::sin(sinTime), 0.675f, c.z + 50),
                                              kv::Quat(1, 0, 0, 0));
    if (ChestBehaviour* cb = chest->GetComponent<ChestBehaviour>())
        cb->SetUpStacionary();
    else
        chest->SetActive(true);
    _chestInterval = 0.25f;
    _lastChest = kv::Time::time();
}

// Releases the police, settles the level result and marks the sequence finished. GeneratePursuit
// calls it once, guarded by _isGenerationFinish.
void MobManager::FinishPursuit() {
    for (kv::Handle<PoliceMovement>& h : pursuitPoliceContainer) {
        PoliceMovement* p = h.get();
        if (!p) continue;
        // The car must drop back for good, so its routines are stopped too: a pending SecondAttack
        // would otherwise set PURSUIT again after its 2 seconds.
        p->pState = PoliceMovement::PoliceState::BE_OVERTAKEN;
        p->Aggression = PoliceMovement::LevelsOfAggression::PEACEFUL;
        p->StopAllCoroutines();
        // Run by the spawner, so stopping the car's own routines cannot cut it short.
        StartCoroutine(PoliceMovement::TurnOffPolice(h, true, 10));
    }
    GamemodeManager* gm = GamemodeManager::instance();
    Level* level = LevelsManager::currentLevel();
    const bool jokerHidden = gm && gm->hidePursuitJoker();
    if (PlayerManager* pm = PlayerManager::instance(); pm && level) {
        // The escape run ends here; so does the pursuit mission when its thief truck is hidden,
        // or it could never be won.
        if (level->scenario == Level::ScenarioType::EscapeRun ||
            (level->scenario == Level::ScenarioType::PursuitRun && jokerHidden))
            pm->FinishCareerLevel(12);
    }
    // The weak pursuit turbo ends with every pursuit, not only the thief truck's.
    if (CarMovement* cm = PlayerCarMovement()) cm->ResetTurboSettings();
    // With the joker shown the mode stays ThiefTruck, and GeneratePursuit keeps laying boost
    // chests after this finish.
    if (_mode == GenerationMode::ThiefTruck && jokerHidden) targetGenerationMode = GenerationMode::Nothing;
    if (gm) gm->bossActive = false;
    _isGenerationFinish = true;
}

// Decides between weaving and running straight for the next 2.5 seconds. From straight, both
// branches lead to weaving, so two straight stretches never follow each other; from weaving, the
// odds are even.
kv::Routine MobManager::RandomSin() {
    const float v = kv::Random::value();
    if (v >= 0.5f)
        sinBool = true;
    else
        sinBool = !sinBool;
    co_await kv::WaitForSeconds(2.5f);
    sinChange = true;
}

// ---- the gold run ----

void MobManager::GenerateGoldRun() {
    if (PlayerDead()) {
        // The sequence's clock stands still while the car is wrecked.
        generationTime += kv::Time::deltaTime();
        return;
    }
    // Runs once, on the first call with a living car. _isGenerationFinish is cleared because the
    // truck phase uses it to mean that the truck's release has been tried.
    if (!_goldRunSpawned) {
        _lastChest = kv::Time::time();
        _goldRunSpawned = true;
        _isGenerationFinish = false;
        generationTime = kv::Time::timeSinceLevelLoad();
    }
    // The two phases overlap: chest rows go on until 40 seconds, while the truck is released at
    // 37.
    GoldRunObstacles();
    GoldRunTruckPhase();
}

// Lays one row per interval. obstacleGenerationType selects the pattern and obstacleRepeater
// counts the rows it has left; both persist between calls.
void MobManager::GoldRunObstacles() {
    const float elapsed = kv::Time::timeSinceLevelLoad() - generationTime;
    if (!(elapsed < 40) || !(kv::Time::time() > _lastChest + _chestInterval)) return;
    // PlaceObstacle takes z by reference, so the random shifts add up along a row. Shifts of +12
    // and -5 put the chests at 172 and 167 m ahead of the car.
    float z = CarZ() + 160;
    // The refill uses the type in force before the draw below. A pattern drawn in mid-run
    // therefore takes over the rows left: type 4 replacing type 2 with 3 rows to go starts with 3.
    if (obstacleRepeater < 1) {
        switch (obstacleGenerationType) {
            case 1:
                obstacleRepeater = 4;
                break;
            case 2:
                obstacleRepeater = 5;
                break;
            case 3:
                obstacleRepeater = kv::Random::Range(1, 4);
                break;
            case 4:
                obstacleRepeater = kv::Random::Range(2, 5);
                break;
            default:
                break;
        }
    }
    if (kv::Random::value() <= 0.1f || obstacleGenerationType == 0)
        obstacleGenerationType = kv::Random::Range(1, 5);
    switch (obstacleGenerationType) {
        case 1:
            // A pause: its rows pass on consecutive frames and leave the chest clock alone.
            _chestInterval = 1;
            obstacleRepeater -= 1;
            if (obstacleRepeater <= 0) obstacleGenerationType = 0;
            return;
        case 2: {
            _chestInterval = 1;
            // The parity of the counter makes a chequerboard: 5 rows left fills lanes 1 and 3, 4
            // rows left fills lanes 0 and 2.
            const int p = obstacleRepeater % 2;
            PlaceObstacle(p, 20, z);
            PlaceObstacle(p + 2, 20, z);
            obstacleRepeater -= 1;
            break;
        }
        case 3:
            _chestInterval = 1;
            // Three lanes are blocked and obstacleState names the open one, which stays the same
            // for the whole run of rows.
            for (int l = 0; l < 4; ++l)
                if (l != obstacleState) PlaceObstacle(l, 20, z);
            obstacleRepeater -= 1;
            // The gap moves by exactly one lane between runs, so the way through is always next to
            // the last one. From the outer lanes 0 and 3 it can only move inwards.
            if (obstacleRepeater <= 0) {
                if (obstacleState == 2)
                    obstacleState = kv::Random::value() < 0.5f ? 3 : 1;
                else if (obstacleState == 1)
                    obstacleState = kv::Random::value() < 0.5f ? 2 : 0;
                else if (obstacleState == 0)
                    obstacleState = 1;
                else
                    obstacleState = 2;
            }
            break;
        case 4:
            _chestInterval = 0.8f;
            // Blocks the two middle lanes or the two outer ones, and swaps over when the run of
            // rows ends.
            if (obstacleBool) {
                PlaceObstacle(1, 25, z);
                PlaceObstacle(2, 25, z);
            } else {
                PlaceObstacle(0, 25, z);
                PlaceObstacle(3, 25, z);
            }
            obstacleRepeater -= 1;
            if (obstacleRepeater <= 0) obstacleBool = !obstacleBool;
            break;
        default:
            obstacleGenerationType = kv::Random::Range(1, 5);
            break;
    }
    _lastChest = kv::Time::time();
}

// Moves z even when no chest is free, so the rest of the row is still staggered. A lane without a
// free chest stays empty.
void MobManager::PlaceObstacle(int lane, float spread, float& z) {
    const int k = kv::Random::Range(-1, 2);
    z += kv::Random::Range(-spread, spread);
    ChestManager* chests = ChestManager::instance();
    kv::SceneObject* chest = chests ? chests->GetFree(ChestType::damage) : nullptr;
    if (!chest) return;
    chest->transform().setPosition(kv::Vec3(CarMovement::TrackToX(lane) + 0.5f * float(k), 0.675f, z));
    if (ChestBehaviour* cb = chest->GetComponent<ChestBehaviour>()) cb->SetUpStacionaryBase();
    chest->transform().setRotation(kv::QuatFromEuler({0, kv::Random::Range(0.f, 360.f), 0}));
    // Activated last, once position and rotation are final.
    chest->SetActive(true);
    ++obstaclesPlaced;
}

// Until 37 seconds this only samples the car's speed. Then it releases the truck once, and on
// later calls steers the gap by giving the truck a fraction or multiple of the car's speed.
void MobManager::GoldRunTruckPhase() {
    const float elapsed = kv::Time::timeSinceLevelLoad() - generationTime;
    const float carVz = PlayerVelocityZ();
    kv::SceneObject* car = PlayerCar();
    if (elapsed >= 37 && !_isGenerationFinish) {
        // Set before the template check, so a failed release is neither retried nor logged again.
        _isGenerationFinish = true;
        // Inside this class the name means the template handle, which hides the component class;
        // the type is therefore written ::GoldRunTruck.
        kv::SceneObject* tpl = GoldRunTruck.get();
        if (!tpl || !car) {
            kv::Log::Warning("MobManager", "no gold-run truck template: the gold run cannot be won");
            return;
        }
        const kv::Vec3 c = car->transform().position();
        kv::SceneObject* o = engine().Instantiate(tpl, kv::Vec3(CarMovement::TrackToX(2), c.y, c.z + 180),
                                                  kv::Quat(1, 0, 0, 0));
        goldRunTruck = o ? o->GetComponent<::GoldRunTruck>() : nullptr;
        if (::GoldRunTruck* t = goldRunTruck.get()) t->setVelocity(goldRunStartVelocity_);
    } else if (elapsed < 37 && !_isGenerationFinish) {
        // The truck that comes out later starts at the car's speed.
        goldRunStartVelocity_ = carVz;
        return;
    }
    ::GoldRunTruck* truck = goldRunTruck.get();
    if (!truck || !car) return;
    // Positive while the truck is ahead of the car.
    const float d = truck->transform().position().z - CarZ();
    const float dt = kv::Time::deltaTime();
    float f = 1;
    // Beyond 65 m the truck slows to let the car gain, and goldTruckChange arms the next catch.
    if (d > 65) {
        GenerateChests::generateOnlyGold = false;
        goldTruckChange = true;
        f = 0.9f;
    }
    // f starts afresh on each call, so the blend depends on frame time and distance and does not
    // build up. At 50 m with dt 0.02, a fleeing truck gets weight 0.5 and f = 1.1; an armed one
    // gets weight 0.65 and f = 0.935.
    if (d > 15 && d < 85) {
        GenerateChests::generateOnlyGold = goldTruckChange;
        f = kv::Lerp(f, goldTruckChange ? 0.9f : 1.2f, dt * d * (goldTruckChange ? 0.65f : 0.5f));
    }
    // A catch counts only while armed. The first two disarm it, so the truck must get more than 65
    // m away before another counts.
    if (d < 17 && goldTruckChange) {
        GamemodeManager* gm = GamemodeManager::instance();
        // Tested before the counter goes up, so 1 means that this is the second catch.
        if (_GoldRunTries == 1 && !(gm && gm->hideGoldrunTatiana()) && !_bossSpawned) {
            if (kv::SceneObject* tpl = TatianaPrefab.get()) {
                const kv::Vec3 c = car->transform().position();
                engine().Instantiate(tpl, kv::Vec3(CarMovement::TrackToX(1), c.y, c.z - 7),
                                     kv::Quat(1, 0, 0, 0));
                _bossSpawned = true;
            }
        }
        if (_GoldRunTries < 2) {
            goldTruckChange = false;
            _GoldRunTries += 1;
        } else {
            // The last catch stays armed, so this branch runs on each call within 17 m and keeps
            // the truck slow enough to be passed.
            f = kv::Lerp(f, 0.8f, dt * 5);
            truck->isEnd = true;
        }
    }
    if (d < 2 && goldTruckChange) f = kv::Lerp(f, 0.65f, dt * d * 0.4f);
    // The win needs the car more than 6 m past the truck after the last catch. GTEndCoroutine
    // makes sure the level is finished once.
    if (d < -6 && !GTEndCoroutine && truck->isEnd) {
        if (PlayerManager* pm = PlayerManager::instance()) pm->FinishCareerLevel(3);
        GTEndCoroutine = true;
    }
    // Tied to the car's present speed: at 30 m/s and f = 0.9 the truck does 27, and the gap closes
    // by 3 m each second.
    truck->setVelocity(f * carVz);
}
