// The car catalogue: the car templates sorted by their garage position (menuId), the selected
// car's index, and the stored selection ("CurrentCar"). One per menu scene and per level scene.
// A scene without one (or with an empty list) is served the built-in cars, so a run always has
// a car to drive.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class Parametrs;

class CarPrefabsContainer : public kv::Component {
    KV_COMPONENT(CarPrefabsContainer)
  public:
    static constexpr const char* CurrentCarKey = "CurrentCar";
    static constexpr int BuiltInCarCount = 7;

    std::vector<kv::Handle<kv::SceneObject>> CarPrefabs;
    int id = 0;

    static CarPrefabsContainer* instance();

    int Count() const { return int(CarPrefabs.size()); }
    // The car template at list index i, or null outside the list.
    kv::SceneObject* operator[](int i) const;
    Parametrs* parametrsAt(int i) const;
    int prefabId() const;
    void load();
    void save();
    int setLoop();
    int setPreviousLoop();
    int setValid();
    // Buys the selected car: marks it owned, writes its key and the selection, unlocks its plates.
    void buyAndSave();

    // The template names of the built-in cars, by list index.
    static const char* BuiltInCarName(int i);
    // Fills the list with the built-in car templates (when the scene gave none).
    void UseBuiltInCars();

    void Awake() override;
    void OnDestroy() override;

  private:
    void Sort();
};
