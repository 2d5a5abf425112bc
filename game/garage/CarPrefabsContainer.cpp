/*
 * Holds the sorted list of car templates and the position of the current one. Awake drops empty
 * handles, falls back to the built-in cars if none remain, sorts, publishes itself as the instance
 * and loads the stored position. Stepping changes id in memory only; setValid and buyAndSave store
 * it through save. Ownership is stored under a car's prefabId while id is a place in the list, so
 * the two numbers must not be swapped.
 */
#include "game/garage/CarPrefabsContainer.h"

#include <algorithm>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "game/modes/Achievements.h"
#include "game/pickups/LicensePlatesManager.h"
#include "game/player/Parametrs.h"
#include "game/profile/GameSettings.h"
#include "game/util/SingletonBehaviour.h"

namespace {
const char* const kBuiltIn[CarPrefabsContainer::BuiltInCarCount] = {
    "car_rasty",   "car_omerta",       "car_limo",      "car_rhinocer",
    "car_extermo", "car_aston_marcin", "car_korvane_gt"};
}

CarPrefabsContainer* CarPrefabsContainer::instance() {
    return OwnInstance<CarPrefabsContainer>::Get();
}

const char* CarPrefabsContainer::BuiltInCarName(int i) {
    return i >= 0 && i < BuiltInCarCount ? kBuiltIn[i] : nullptr;
}

void CarPrefabsContainer::UseBuiltInCars() {
    CarPrefabs.clear();
    kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine());
    // A name the library has no template for is skipped, so the list can be shorter than
    // BuiltInCarCount.
    for (int i = 0; i < BuiltInCarCount; ++i)
        if (kv::SceneObject* t = lib.Get(kBuiltIn[i])) CarPrefabs.emplace_back(t);
    Sort();
}

void CarPrefabsContainer::Sort() {
    std::stable_sort(CarPrefabs.begin(), CarPrefabs.end(), [](const auto& a, const auto& b) {
        const Parametrs* pa = a ? a->template GetComponent<Parametrs>() : nullptr;
        const Parametrs* pb = b ? b->template GetComponent<Parametrs>() : nullptr;
        // Entries without a Parametrs go to the end and count as equal to each other, which keeps
        // the order consistent for stable_sort.
        if (!pa || !pb) return pa != nullptr;
        return pa->CompareTo(*pb) < 0;
    });
}

void CarPrefabsContainer::Awake() {
    CarPrefabs.erase(std::remove_if(CarPrefabs.begin(), CarPrefabs.end(), [](const auto& h) { return !h; }),
                     CarPrefabs.end());
    if (CarPrefabs.empty()) UseBuiltInCars();
    Sort();
    OwnInstance<CarPrefabsContainer>::Set(this);
    load();
}

void CarPrefabsContainer::OnDestroy() {
    // Only the registered container clears the slot; one that has been replaced must not remove
    // its successor.
    if (OwnInstance<CarPrefabsContainer>::Get() == this) OwnInstance<CarPrefabsContainer>::Clear();
}

kv::SceneObject* CarPrefabsContainer::operator[](int i) const {
    return i >= 0 && i < Count() ? CarPrefabs[size_t(i)].get() : nullptr;
}

Parametrs* CarPrefabsContainer::parametrsAt(int i) const {
    kv::SceneObject* o = (*this)[i];
    return o ? o->GetComponent<Parametrs>() : nullptr;
}

int CarPrefabsContainer::prefabId() const {
    Parametrs* p = parametrsAt(id);
    return p ? p->prefabId : 0;
}

void CarPrefabsContainer::load() {
    id = kv::PrefsStore::Instance().GetInt(CurrentCarKey, 0);
}

void CarPrefabsContainer::save() {
    GameSettings::carPrefab() = id;
    kv::PrefsStore::Instance().SetInt(CurrentCarKey, id);
}

int CarPrefabsContainer::setLoop() {
    int n = std::max(Count(), 1);
    id = (id + 1) % n;
    return id;
}

int CarPrefabsContainer::setPreviousLoop() {
    int n = std::max(Count(), 1);
    // Adding n before the remainder keeps a step back from 0 positive: with 7 cars, (0 - 1 + 7) %
    // 7 = 6.
    id = (id - 1 + n) % n;
    return id;
}

int CarPrefabsContainer::setValid() {
    Parametrs* p = parametrsAt(id);
    if (p && p->possesion) {
        save();
        return id;
    }
    // The car on show is not owned, so the choice returns to the profile's car, which save() sets
    // along with the stored key.
    id = GameSettings::carPrefab();
    return id;
}

void CarPrefabsContainer::buyAndSave() {
    Parametrs* p = parametrsAt(id);
    if (!p) return;
    p->possesion = true;
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    s.SetInt("CarPossesion" + std::to_string(p->prefabId), 1);
    // The first car is owned without its key ever being written, so it counts as owned here.
    bool five = true;
    // Read after the write above so that this purchase counts: cars 1 to 4 and the first one make
    // five.
    for (int i = 1; i <= 4; ++i) five = five && s.GetInt("CarPossesion" + std::to_string(i), 0) == 1;
    if (five) Achievements::checkAndSet(16);
    save();
    LicensePlatesManager::GetPlatesForType(p->licensePlate);
}
