/*
 * Finds purchases by comparing the profile with how it looked a frame earlier. Look copies cash,
 * levels, packs and ownership into a Seen; Frame takes a new one, records what rose or became
 * owned since last_, then keeps the new one as last_. The first look after entering a menu scene
 * only sets the baseline, so what the player already had is not reported.
 */
#include "app/MenuPurchases.h"

#include "engine/core/Engine.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarpaintsContainers.h"
#include "game/modes/LevelsManager.h"
#include "game/player/Parametrs.h"
#include "game/profile/GameSettings.h"

MenuPurchases::Seen MenuPurchases::Look() {
    Seen s;
    s.cash = GameSettings::Cash();
    for (const Ability& a : GameSettings::abilities()) s.abilityLevels.push_back(a.level);
    s.nitro = GameSettings::nitro();
    s.shield = GameSettings::shield();
    if (CarPrefabsContainer* cars = CarPrefabsContainer::instance())
        for (int i = 0; i < cars->Count(); ++i) {
            Parametrs* p = cars->parametrsAt(i);
            // Each car adds one entry to both lists, even with no parameters or no paint list, so
            // index i means the same car in each.
            s.cars.push_back(p && p->possesion);
            std::vector<bool> owned;
            if (Carpaints* list = CarpaintsContainers::instance().list(i))
                for (const Carpaint& c : list->_Carpaints) owned.push_back(c.posession);
            s.paints.push_back(std::move(owned));
        }
    return s;
}

void MenuPurchases::Frame(kv::Engine& engine) {
    if (engine.activeSceneName() != LevelsManager::MainMenuName) {
        seen_ = false;
        return;
    }
    // A new menu scene loads its own garage: what it shows first is the baseline.
    if (!seen_ || engine.activeScene().handle != sceneHandle_) {
        sceneHandle_ = engine.activeScene().handle;
        last_ = Look();
        seen_ = true;
        return;
    }
    Seen now = Look();
    const bool paid = now.cash < last_.cash;
    bool shop = false;
    const auto& abilities = GameSettings::abilities();
    // Each level gained is its own item, numbered from one: a stored level going from 0 to 2 adds
    // "NITRO CAPACITY 2" and "NITRO CAPACITY 3".
    for (size_t i = 0; i < now.abilityLevels.size() && i < last_.abilityLevels.size(); ++i)
        for (int l = last_.abilityLevels[i] + 1; l <= now.abilityLevels[i]; ++l) {
            shopItems_.push_back(abilities[i].name + " " + std::to_string(l + 1));
            shop = true;
        }
    // The packs fill a tank or add a shield for cash; a reward that fills them costs nothing.
    if (paid && now.nitro > last_.nitro) shopItems_.push_back("nitro"), shop = true;
    if (paid && now.shield > last_.shield) shopItems_.push_back("shield"), shop = true;
    // A drop in cash counts only in a frame that also gained a shop item: 500 falling to 300 then
    // adds 200.
    if (shop && paid) cashSpent_ += last_.cash - now.cash;
    // Ownership is compared index by index, which means something only while both looks list the
    // same number of cars.
    if (now.cars.size() == last_.cars.size() && now.paints.size() == last_.paints.size()) {
        CarPrefabsContainer* cars = CarPrefabsContainer::instance();
        for (size_t i = 0; i < now.cars.size(); ++i) {
            Parametrs* p = cars ? cars->parametrsAt(int(i)) : nullptr;
            const std::string name = p ? p->name : std::to_string(i);
            if (now.cars[i] && !last_.cars[i]) garageItems_.push_back("car:" + name);
            // A car bought comes with its first paint: only paints of a car owned before count.
            if (!last_.cars[i] || now.paints[i].size() != last_.paints[i].size()) continue;
            Carpaints* list = CarpaintsContainers::instance().list(int(i));
            for (size_t j = 0; j < now.paints[i].size(); ++j)
                if (now.paints[i][j] && !last_.paints[i][j] && list)
                    garageItems_.push_back("paint:" + name + "/" + list->_Carpaints[j].name);
        }
    }
    last_ = std::move(now);
}
