/*
 * Buys at most one item per call: the cheapest affordable car not yet owned or, when there is
 * none, the cheapest affordable paint for the car on show. The garage is first stepped round to
 * the chosen item, then a local buy panel is filled with the matching ids and price and asked to
 * buy. Leaving a run is separate from this: it saves the player and loads the menu scene.
 */
#include "app/AutopilotGarage.h"

#include "engine/core/Engine.h"
#include "game/garage/Buy.h"
#include "game/garage/CarPaintChange.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarpaintsContainers.h"
#include "game/garage/MainMenu_CarControler.h"
#include "game/modes/LevelsManager.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"

bool ShopInTheGarage(kv::Rng& rng, std::vector<std::string>& bought) {
    MainMenu_CarControler* g = MainMenu_CarControler::instance();
    CarPrefabsContainer* cars = CarPrefabsContainer::instance();
    if (!g || !g->setup_finished || !cars) return false;
    // The draw comes after the readiness checks, so a call that finds no finished garage takes
    // nothing from the random sequence.
    if (rng.Next(3) != 0) return false;
    const int cash = GameSettings::Cash();
    Buy panel;

    int car = -1;
    for (int i = 0; i < cars->Count(); ++i) {
        Parametrs* p = cars->parametrsAt(i);
        // The strict comparison keeps the first of equal prices: with 500 in cash and unowned cars
        // at 700, 400 and 400, index 1 is chosen.
        if (p && !p->possesion && p->price <= cash && (car < 0 || p->price < cars->parametrsAt(car)->price))
            car = i;
    }
    if (car >= 0) {
        while (g->currentCar != car) g->nextLoopCar();
        Parametrs* p = cars->parametrsAt(car);
        panel.itemType = itemTypes::Car;
        panel.materialId = car;
        panel.price = p->price;
        if (panel.buyIt()) {
            bought.push_back("car:" + p->name);
            return true;
        }
        // A failed car purchase ends the visit; paints are looked at only when no car was
        // affordable.
        return false;
    }

    CarPaintChange* paint = g->paint();
    Carpaints* list = CarpaintsContainers::instance().list(g->currentCar);
    if (!paint || !list) return false;
    int best = -1;
    for (int j = 0; j < int(list->_Carpaints.size()); ++j) {
        const Carpaint& c = list->_Carpaints[size_t(j)];
        if (!c.posession && c.price <= cash && (best < 0 || c.price < list->_Carpaints[size_t(best)].price))
            best = j;
    }
    if (best < 0) return false;
    while (paint->materialId != best) g->nextLoopCarPaint();
    panel.itemType = itemTypes::Carpaint;
    // A paint needs two ids, the car it belongs to and its index in that car's list.
    panel.currentCarId = g->currentCar;
    panel.materialId = best;
    panel.price = list->_Carpaints[size_t(best)].price;
    if (!panel.buyIt()) return false;
    bought.push_back("paint:" + cars->parametrsAt(g->currentCar)->name + "/" +
                     list->_Carpaints[size_t(best)].name);
    return true;
}

void LeaveTheRunForTheGarage(kv::Engine& engine) {
    if (PlayerManager* pm = PlayerManager::instance()) pm->Save();
    engine.LoadScene(LevelsManager::MainMenuName);
}
