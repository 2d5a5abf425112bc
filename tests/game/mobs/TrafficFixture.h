// A level-like scene in a few lines: an engine with physics, the game's layers and traffic
// templates, a profile on a fresh store in a temp folder, and a player manager that is only a holder for the
// car object and its speed (its own run logic is kept asleep on an inactive object).
#pragma once

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "game/GameRegistration.h"
#include "game/mobs/MobManager.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ResourcesManager.h"
#include "game/world/WorldManager.h"
#include "prefs/TempDir.h"

class TrafficTest : public ::testing::Test {
  protected:
    kv::test::TempDir dir;
    kv::Engine engine;
    PlayerManager* pm = nullptr;
    kv::SceneObject* car = nullptr;

    void SetUp() override {
        ASSERT_TRUE(kv::PrefsStore::Instance().Open(dir.path()));
        GameSettings::Restart();
        engine.AddModule(std::make_unique<kv::InputModule>());
        engine.AddModule(std::make_unique<kv::PhysicsModule>());
        RegisterGameComponents();
        InstallGameContent(engine);
        kv::Random::InitState(7);
        WorldManager::rand().Seed(11);
        kv::Input::Reset();

        kv::SceneObject* holder = engine.CreateObject("PlayerManager");
        holder->SetActive(false);
        pm = holder->AddComponent<PlayerManager>();
        PlayerManager::SetInstance(pm);
        car = engine.CreateObject("Car");
        car->transform().setPosition({1.25f, 0, 75});
        pm->player = car;
        pm->Speed = 25;
    }
    void TearDown() override {
        PlayerManager::ClearInstance();
        MobManager::ClearInstance();
        kv::Input::Reset();
        kv::PrefsStore::Instance().CloseWithoutSaving();
        ResourcesManager::ResetToDefaults();
    }

    kv::SceneObject* Template(const char* name) { return kv::TemplateLibrary::Of(engine).Get(name); }

    // A spawner with one plain truck type, one tractor unit and one trailer of each kind.
    MobManager* MakeSpawner(bool withDropping = true, bool withPolice = false) {
        kv::SceneObject* o = engine.CreateObject("MobManager");
        o->SetActive(false);
        auto* mm = o->AddComponent<MobManager>();
        mm->trucks = {Truck{Template("Truck"), 0, false},
                      Truck{Template("TractorUnit"), TrafficTemplates_TractorAnchor(), true}};
        mm->trailers = {Trailer{Template("Trailer"), false}};
        if (withDropping) mm->trailers.push_back(Trailer{Template("DroppingTrailer"), true});
        if (withPolice) mm->policeCars = {Police{Template("PolicePatrol")}};
        o->SetActive(true);
        return mm;
    }
    static float TrafficTemplates_TractorAnchor() { return -6.5f; }

    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
    void MoveCar(float dz) { car->transform().setPosition(car->transform().position() + kv::Vec3(0, 0, dz)); }
};
