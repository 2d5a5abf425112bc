// A garage on a fresh profile: the built-in cars, the catalogue and the garage controller in a
// small menu scene, stepped at 60 frames per second. Relaunch() starts the game again on what
// the last save left in the store.
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/GameRegistration.h"
#include "game/garage/AttachNeon.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/AttachWheels.h"
#include "game/garage/Buy.h"
#include "game/garage/CarPaintChange.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarpaintsContainers.h"
#include "game/garage/MainMenu_CarControler.h"
#include "game/garage/NeonsContainer.h"
#include "game/garage/WheelsContainer.h"
#include "game/player/Parametrs.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileFixture.h"

class GarageTest : public ProfileTest {
  protected:
    std::unique_ptr<kv::Engine> engine;
    MainMenu_CarControler* garage = nullptr;
    CarPrefabsContainer* cars = nullptr;
    Buy* buy = nullptr;

    void SetUp() override {
        ProfileTest::SetUp();
        RegisterGameComponents();
        OpenGarage();
    }
    void TearDown() override {
        engine.reset();
        Buy::BetweenChargeAndGrant() = nullptr;
        Buy::NeedMoreCash() = nullptr;
        ProfileTest::TearDown();
    }
    void OpenGarage() {
        engine.reset();
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        InstallGameContent(*engine);
        engine->BeginBuild();
        cars = engine->CreateObject("Cars")->AddComponent<CarPrefabsContainer>();
        garage = engine->CreateObject("Garage")->AddComponent<MainMenu_CarControler>();
        buy = engine->CreateObject("BuyPanel")->AddComponent<Buy>();
        engine->EndBuild();
        Step(1);
    }
    void RelaunchGarage() {
        engine.reset();
        Relaunch();
        OpenGarage();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine->Tick(1.f / 60);
    }
    // Offers what is on show of `kind` on the panel, as the selector buttons do.
    void Offer(itemTypes kind, int index, int price) {
        buy->itemType = kind;
        buy->currentCarId = garage->currentCar;
        buy->materialId = index;
        buy->itemId = index;
        buy->price = price;
        buy->checkAndSet();
    }
    void OfferCar() {
        Parametrs* p = cars->parametrsAt(cars->id);
        Offer(itemTypes::Car, cars->id, p->price);
    }
    bool CarOwned(int prefabId) { return Store().GetInt("CarPossesion" + std::to_string(prefabId), 0) == 1; }
};
