// A run on a small scene: a fresh profile, an engine with physics, the player manager and a
// test car that floats with no gravity (so no road is needed), stepped at 60 frames per second.
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/GameRegistration.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileFixture.h"
#include "game/world/WorldManager.h"

// Base for tests that need a live run. SetUp makes only the profile and the engine; pm stays null
// until StartRun or a derived fixture's own start builds the manager, so car() and body() must not
// be called earlier.
class RunTest : public ProfileTest {
  protected:
    std::unique_ptr<kv::Engine> engine;
    PlayerManager* pm = nullptr;

    // The profile comes first because the fuel setting is written into it. The fixed seed makes
    // the world's random choices repeat from test to test.
    void SetUp() override {
        ProfileTest::SetUp();
        RegisterGameComponents();
        engine = std::make_unique<kv::Engine>();
        engine->AddModule(std::make_unique<kv::PhysicsModule>());
        InstallGameContent(*engine);
        WorldManager::SeedRand(11);
        GameSettings::gas(1);
    }
    // The engine goes first, so components are destroyed while the profile is still there. The
    // score is static and would otherwise carry over into the next test.
    void TearDown() override {
        engine.reset();
        PlayerManager::Score::ClearScore();
        ProfileTest::TearDown();
    }

    kv::SceneObject* TestCar(const char* name = "test_car") {
        kv::SceneObject* root = engine->CreateTemplate(name);
        auto* rb = root->AddComponent<kv::Rigidbody>();
        rb->useGravity = false;
        rb->mass = 10;
        // Movement is off in the template; switching it on for the spawned car is left to the run.
        root->AddComponent<CarMovement>()->set_enabled(false);
        auto* p = root->AddComponent<Parametrs>();
        p->agility = 4;
        p->turboBurning = 2;
        p->damageResistance = 1;
        kv::SceneObject* flame = engine->CreateObject("NitroGFX", &root->transform());
        p->nitroGFX = flame;
        // StartPowerupRun searches for this exact name, so the two spellings must stay the same.
        kv::SceneObject* box = engine->CreateObject("Colider", &root->transform());
        box->AddComponent<kv::BoxCollider>()->size = {1.8f, 0.9f, 4.2f};
        return root;
    }
    kv::SceneObject* DummyCar() {
        kv::SceneObject* root = engine->CreateTemplate("test_dummy");
        auto* rb = root->AddComponent<kv::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        root->AddComponent<CarMovement>()->set_enabled(false);
        return root;
    }
    // Starts a run with the test car and takes one frame (the run start).
    void StartRun() {
        kv::SceneObject* car = TestCar();
        kv::SceneObject* dummy = DummyCar();
        engine->BeginBuild();
        kv::SceneObject* o = engine->CreateObject("PlayerManager");
        pm = o->AddComponent<PlayerManager>();
        pm->carPrefab = car;
        pm->carDummyPrefab = dummy;
        engine->EndBuild();
        Step(1);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine->Tick(1.f / 60);
    }
    // Rounds to the nearest frame, so a product just under a whole number does not lose one: 1.6 s
    // gives 96 frames.
    void StepSeconds(float s) { Step(int(s * 60 + 0.5f)); }
    CarMovement* car() const { return pm->carMovement(); }
    kv::Rigidbody* body() const { return pm->player ? pm->player->GetComponent<kv::Rigidbody>() : nullptr; }
};
