// The garage: shows one car of the catalogue at a time with its stored paint, rims, spoilers and
// neon, browses cars and parts, and goes back to the last owned car or part on leaving a
// selector (storing it, so the next run drives exactly that). One per menu scene.
//
// The cars on show are copies of the catalogue's templates with their driving model off and the
// body kinematic: the preview bob moves them directly rather than through forces, so the garage
// needs no floor. Owned cars: "CarPossesion<prefabId>" = 1 (the first car is always owned).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/util/SingletonBehaviour.h"

class CarPrefabsContainer;
class CarPaintChange;
class AttachWheels;
class AttachSpoiler;
class AttachNeon;

// The stats panel: four text objects.
class CarStats : public kv::Component {
    KV_COMPONENT(CarStats)
  public:
    kv::Handle<kv::SceneObject> Name, Agility, DamageResistance, Handling;
    void UpdatePanel(int id);
    // "agility ||||" and the like.
    static std::string Bar(const char* label, int points);
};

class MainMenu_CarControler : public kv::Component, public OwnInstance<MainMenu_CarControler> {
    KV_COMPONENT(MainMenu_CarControler)
  public:
    static MainMenu_CarControler* instance() { return Get(); }

    bool setup_finished = false;
    kv::Handle<CarStats> _CarStats;
    std::vector<kv::Handle<kv::SceneObject>> cars_in_menu_order, cars_in_prefab_order;
    int currentCar = 0;
    float timeScale = 1;
    float currentTime = 0;

    kv::SceneObject* carObject(int menuId) const;
    kv::SceneObject* currentCarObject() const { return carObject(currentCar); }
    int currentCarPrefabId() const;
    int MenuToPrefabId(int i) const;
    int PrefabToMenuId(int i) const;
    bool owned(int menuId) const;

    void InstanceCar(kv::SceneObject* record);
    void SetActiveCar(int i);
    void DisableCar(int i);
    int ChangePrefab(int id);
    void GetSettingsForCar(int menuId);
    void LoadCarPosession();

    int nextLoopCar();
    int previousLoopCar();
    int lastValidCar();

    int nextLoopCarPaint();
    int previousLoopCarPaint();
    int nextLoopRim();
    int previousLoopRim();
    int nextFrontSpoiler();
    int nextRearSpoiler();
    int nextLoopNeon();
    int previousLoopNeon();

    int lastValidCarpaint();
    int lastValidRims();
    int LastValidFrontSpoiler();
    int LastValidRearSpoiler();
    int lastValidNeon();
    // Every part on show reverted to an owned one and stored for the car on show.
    void storeSelection();

    std::string nameCarpaint();
    std::string nameRims();
    std::string nameFrontSpoiler();
    std::string nameRearSpoiler();
    std::string nameNeon();
    // Price and ownership of the part on show of a kind (for the selector buttons).
    int partIndex(int kind) const;

    void slowCar() { timeTarget_ = 0.01f; }
    void fastCar() { timeTarget_ = 1; }

    CarPaintChange* paint() const;
    AttachWheels* wheels() const;
    AttachSpoiler* spoiler() const;
    AttachNeon* neon() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static std::string CarKey(int prefabId) { return "CarPossesion" + std::to_string(prefabId); }

  private:
    int showCar(int id);
    float timeTarget_ = 1;
};
