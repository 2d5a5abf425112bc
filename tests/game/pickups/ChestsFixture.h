// A road-less level for the chests: the traffic test scene plus a chest manager with every pool,
// and a car that the chests can touch (a body on the "Car" layer with a collider, the run's
// collision handler for the chest damage, and a shield it may switch on).
#pragma once

#include "engine/physics/Physics.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/TrafficFixture.h"
#include "game/modes/LevelsManager.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/pickups/ChestManager.h"
#include "game/pickups/GenerateChests.h"
#include "game/pickups/PickupRegistration.h"
#include "game/player/CarCollisions.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/ShieldInLevel.h"

class ChestsTest : public TrafficTest {
  protected:
    ChestManager* chests = nullptr;
    ShieldInLevel* shield = nullptr;
    CarCollisions* collisions = nullptr;
    kv::BoxCollider* carCollider = nullptr;
    kv::Rigidbody* carBody = nullptr;

    // A test that needs the player manager's own routines (the career finish) runs it.
    virtual bool RunPlayer() const { return false; }

    void SetUp() override {
        TrafficTest::SetUp();
        if (RunPlayer()) {
            // Woken before the test car has its driving model, which it would take for a stray car.
            pm->gameObject().SetActive(true);
            Frames(1);
            if (kv::SceneObject* own = pm->player.get(); own && own != car) engine.Destroy(own);
            pm->player = car;
            Frames(1);
        }
        ChestBehaviour::crane = false;
        GenerateChests::generateOnlyGold = false;
        PlayerManager::Score::ClearScore();
        LevelsManager::currentEndlessLevelId(1);  // damage chests always admitted there

        car->layer = CollisionLayers::Car;
        carBody = car->AddComponent<kv::Rigidbody>();
        carBody->useGravity = false;
        carBody->drag = 0;
        carCollider = car->AddComponent<kv::BoxCollider>();
        carCollider->size = {1.8f, 1.2f, 4.2f};
        carCollider->center = {0, 0.6f, 0};
        car->AddComponent<CarMovement>()->set_enabled(false);
        collisions = car->AddComponent<CarCollisions>();
        collisions->set_enabled(false);
        collisions->chestDamage = 0.1f;
        auto* params = car->AddComponent<Parametrs>();
        params->set_enabled(false);
        params->handling = 5;
        params->damageResistance = 1;
        // The bubble is an object of its own under the car (it hides itself when made).
        shield = engine.CreateObject("Shield", &car->transform())->AddComponent<ShieldInLevel>();
        params->shield = shield;
        pm->_parametrs = params;
        pm->Nitro.boostCapacity = 10;

        kv::SceneObject* o = engine.CreateObject("ChestManager");
        o->SetActive(false);
        chests = o->AddComponent<ChestManager>();
        for (ChestType t : {ChestType::gold, ChestType::boost, ChestType::damage, ChestType::damage_air,
                            ChestType::damage_crane, ChestType::health, ChestType::MB, ChestType::drum})
            chests->chests.emplace_back(Template(ChestTemplateName(t).c_str()));
        o->SetActive(true);
    }
    void TearDown() override {
        ChestManager::ClearInstance();
        ChestBehaviour::crane = false;
        GenerateChests::generateOnlyGold = false;
        TrafficTest::TearDown();
    }

    // A chest of that kind set up standing at `at`, without the admission draw.
    ChestBehaviour* Place(ChestType type, kv::Vec3 at) {
        kv::SceneObject* c = chests->GetFree(type);
        if (!c) return nullptr;
        c->transform().SetPositionAndRotation(at, kv::Quat(1, 0, 0, 0));
        auto* cb = c->GetComponent<ChestBehaviour>();
        cb->SetUpStacionaryBase();
        return cb;
    }
    kv::Vec3 CarAt() const { return car->transform().position() + kv::Vec3(0, 0.6f, 0); }
};
