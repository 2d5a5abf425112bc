// The parameter record of every car template: its identity in the garage, its stats, price and
// ownership, its decoration slots and the phantom switch.
//
// When enabled it notes whether the main menu shows, puts the nitro flame out and, for an owned
// car, grants the car's plate kind. Before the first frame it puts the tooth ornament into its
// slot and shows the decorations the secret items switch on. The phantom moves the collider's
// object to the layer "CarWidmo" and gives paint and wheels the ghost look; outside the main menu
// it switches itself off more than 30 s (frame clock) after it was switched on.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/pickups/LicensePlateEnum.h"
#include "game/player/ShieldInLevel.h"

class Parametrs : public kv::Component {
    KV_COMPONENT(Parametrs)
  public:
    static constexpr float WidmoSeconds = 30.0f;
    static constexpr const char* WidmoLayer = "CarWidmo";
    static constexpr const char* CarLayer = "Car";

    LicensePlateEnum licensePlate = LicensePlateEnum::NONE;
    kv::Handle<ShieldInLevel> shield;
    int menuId = 0;
    int prefabId = 0;
    float mainMenuVelocity = 0;
    bool IsMainMenu = false;
    kv::Handle<kv::SceneObject> likeASirON;
    kv::Handle<kv::SceneObject> toothON;
    kv::Handle<kv::SceneObject> toothPrefab;
    kv::Handle<kv::SceneObject> nitroGFX;
    float timeWidmo = 0;
    float last_timeWidmo = 0;
    bool widmo = false;
    int maxSpeed = 0;
    int acceleration = 0;
    int handling = 0;
    int agility = 0;
    int damageResistance = 0;
    int boostCapacity = 0;
    float turboBurning = 0;
    kv::Handle<kv::SceneObject> Colider;
    int price = 1000;
    bool possesion = false;
    std::string name;  // display name

    // Order in the garage list: negative, zero or positive as menuId is below, equal or above.
    int CompareTo(const Parametrs& obj) const;
    void TurnOnWidmo();
    void TurnOffWidmo();
    // Shows exactly the decorations the profile's secret items switch on.
    void MBextrasON();
    // Puts the tooth ornament into its slot, once; Start does it unless it was done before (a
    // car copied ahead of time does it while it waits inactive).
    void MakeTooth();

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Adds the component and its fields to the registry that scene and template files use.
    static void Register();

  private:
    void SetColliderLayer(const char* layerName);
    bool toothMade_ = false;
};
