/*
 * Runs a shopping trip as a chain of steps, making one move at a time with a pause between moves.
 * The trip buys abilities, then packs, closes the shop and, when the plan drew it, visits the
 * garage for a car or a paint. Purchases go through injected keys and taps, so each move reads
 * cash, prices and screens afresh to see what the last one achieved. Every step has a limited
 * number of moves, which keeps an unresponsive screen from holding the trip up.
 */
#include "app/AutopilotShop.h"

#include <functional>

#include "app/AutopilotInput.h"
#include "engine/core/Engine.h"
#include "game/garage/Buy.h"
#include "game/garage/CarPaintChange.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarpaintsContainers.h"
#include "game/garage/GarageStation.h"
#include "game/garage/MainMenu_CarControler.h"
#include "game/modes/LevelsManager.h"
#include "game/player/Parametrs.h"
#include "game/profile/GameSettings.h"
#include "game/shop/AbilityStore.h"
#include "game/shop/AbillityPanel.h"
#include "game/shop/FillGasButton.h"
#include "game/shop/GetPack.h"
#include "game/shop/ShopMenu.h"

namespace {
// Fuel for the next dry tank stays in the pocket.
constexpr int kReserve = FillGasButton::Price;
constexpr float kGap = 0.25f;  // real seconds between two moves, for the screen to answer
constexpr int kMaxMoves = 40;  // in one step: past this the step is given up

template <class T>
T* In(kv::SceneObject* root, const std::function<bool(T*)>& accept) {
    // A screen that is not there simply yields no button, so callers need no check of their own.
    if (!root) return nullptr;
    for (T* t : root->GetComponentsInChildren<T>())
        if (accept(t)) return t;
    return nullptr;
}

// A station whose car controller is missing or still setting up counts as no garage, which makes
// the garage steps end the trip.
GarageStation* Garage(kv::Engine& engine) {
    for (GarageStation* g : engine.FindObjectsOfType<GarageStation>())
        if (g->garage() && g->garage()->setup_finished) return g;
    return nullptr;
}
}  // namespace

void AutopilotShop::Plan() {
    step_ = Step::OpenAbilities;
    // Drawn once for the whole trip and read again when the shop closes.
    garage_ = rng_.Next(3) == 0;
    wait_ = 0;
    moves_ = 0;
}

void AutopilotShop::BeforeFrame(kv::Engine& engine, float realStep) {
    if (step_ == Step::Done || engine.activeSceneName() != LevelsManager::MainMenuName) return;
    wait_ += realStep;
    if (wait_ < kGap) return;
    // The excess is dropped, not carried over: with frames of 0.1 s, every third frame makes a
    // move.
    wait_ = 0;
    Move(engine);
}

void AutopilotShop::Move(kv::Engine& engine) {
    ShopMenu* menu = ShopMenu::instance();
    auto next = [this](Step s) {
        step_ = s;
        moves_ = 0;
    };
    // The count includes this call, so a step gets 40 moves and the 41st gives it up. The fallback
    // still closes what the step had open: the shop after abilities or packs, the garage after
    // browsing.
    if (++moves_ > kMaxMoves) {
        // A screen that does not answer: the trip moves on rather than stay in the menu.
        next(step_ == Step::Abilities || step_ == Step::Packs ? Step::CloseShop
             : step_ == Step::Browse                          ? Step::Close
                                                              : Step::Done);
        return;
    }
    switch (step_) {
        case Step::Done:
            return;
        case Step::OpenAbilities:
            if (!menu) return next(Step::OpenGarage);
            AutopilotPressKey(kv::KeyCode::A);
            return next(Step::Abilities);
        // One ability is bought per move, the cheapest first. The step stays current after a tap,
        // so the next move chooses again with the new cash and prices, until nothing can be bought
        // without touching the reserve.
        case Step::Abilities: {
            int best = -1;
            for (int i = 0; i < AbilityStore::Count; ++i) {
                const int price = AbilityStore::PriceNext(i);
                // A price of zero or less is not an offer. Otherwise the cash left after paying
                // must be at least the reserve, so leaving exactly the reserve is allowed.
                if (price > 0 && GameSettings::Cash() - price >= kReserve &&
                    (best < 0 || price < AbilityStore::PriceNext(best)))
                    best = i;
            }
            BuyAbillity* buy =
                best < 0 ? nullptr : In<BuyAbillity>(menu->abilities.get(), [best](BuyAbillity* b) {
                    AbillityPanel* p = b->_abillityPanel.get();
                    return p && p->index == best;
                });
            // Having nothing affordable and finding no button for the choice both lead on to the
            // packs.
            if (!buy) return next(Step::OpenShop);
            AutopilotTap(engine, buy);
            return;
        }
        case Step::OpenShop:
            AutopilotPressKey(kv::KeyCode::S);
            pack_ = 0;
            return next(Step::Packs);
        case Step::Packs:
            // The index is a member, so a later move resumes here instead of starting over with
            // the first pack.
            for (; pack_ < 2; ++pack_) {
                const PackTypeForCoins type = pack_ == 0 ? PackTypeForCoins::BOOST : PackTypeForCoins::SHIELD;
                const int price = pack_ == 0 ? GetPack::BoostPrice : GetPack::ShieldPrice;
                const bool forSale =
                    pack_ == 0
                        ? GameSettings::nitro() <
                              GameSettings::abilities()[GameSettings::NitroCapacityAbility].currentVal()
                        : GameSettings::shield() < GetPack::ShieldCap;
                if (!forSale || GameSettings::Cash() - price < kReserve) continue;
                GetPack* pack = In<GetPack>(menu->shop.get(), [type](GetPack* p) { return p->type == type; });
                if (!pack) continue;
                // Advanced before the tap, because the return skips the loop's own increment. Each
                // pack is thus tapped at most once in a trip, whether or not the purchase
                // succeeds.
                ++pack_;
                AutopilotTap(engine, pack);
                return;
            }
            return next(Step::CloseShop);
        case Step::CloseShop:
            // Backspace, not Escape: the menu's keys take Escape as a step back as well.
            AutopilotPressKey(kv::KeyCode::Backspace);
            return next(garage_ ? Step::OpenGarage : Step::Done);
        case Step::OpenGarage:
            // The target has to be chosen before the key is pressed, since the choice is refused
            // once the garage is open. With nothing affordable the garage stays shut.
            if (!ChooseInGarage(engine)) return next(Step::Done);
            AutopilotPressKey(kv::KeyCode::G);
            return next(Step::Browse);
        case Step::Browse: {
            GarageStation* g = Garage(engine);
            MainMenu_CarControler* car = g ? g->garage() : nullptr;
            if (!car || !g->open) return next(Step::Done);
            CarPaintChange* paint = car->paint();
            // At least one browse first: only browsing puts the item on the buy panel.
            const bool there =
                moves_ > 1 && (paint_ ? paint && paint->materialId == target_ : car->currentCar == target_);
            // One press per move, checked on the next. The first move always presses, so within 40
            // moves a target can be at most 39 presses away.
            if (!there) {
                AutopilotPressKey(paint_ ? kv::KeyCode::P : kv::KeyCode::RightArrow);
                return;
            }
            Buy* panel = g->buyPanel();
            // Without a visible buy panel no purchase is attempted, and the garage is closed all
            // the same.
            if (panel && panel->panel && panel->panel->activeSelf()) AutopilotPressKey(kv::KeyCode::B);
            return next(Step::Close);
        }
        case Step::Close:
            // The garage's key closes it and keeps the car on show as the one to drive.
            if (GarageStation* g = Garage(engine); g && g->open) AutopilotPressKey(kv::KeyCode::G);
            return next(Step::Done);
    }
}

// Sets the target and its kind for the browsing step. Prices are compared with all the cash here,
// without holding back the reserve.
bool AutopilotShop::ChooseInGarage(kv::Engine& engine) {
    GarageStation* g = Garage(engine);
    CarPrefabsContainer* cars = CarPrefabsContainer::instance();
    if (!g || !cars || g->open) return false;
    MainMenu_CarControler* garage = g->garage();
    const int cash = GameSettings::Cash();
    target_ = -1;
    for (int i = 0; i < cars->Count(); ++i) {
        Parametrs* p = cars->parametrsAt(i);
        if (p && !p->possesion && p->price <= cash &&
            (target_ < 0 || p->price < cars->parametrsAt(target_)->price))
            target_ = i;
    }
    // From here on the target is a car index when this is false and a paint index when it is true.
    // In the paint case it is still -1, so the search below starts empty.
    paint_ = target_ < 0;
    if (!paint_) return true;
    // Only paints of the car now on show are considered, as browsing paints does not change the
    // car.
    Carpaints* list = CarpaintsContainers::instance().list(garage->currentCar);
    if (!list || !garage->paint()) return false;
    for (int j = 0; j < int(list->_Carpaints.size()); ++j) {
        const Carpaint& c = list->_Carpaints[size_t(j)];
        if (!c.posession && c.price <= cash &&
            (target_ < 0 || c.price < list->_Carpaints[size_t(target_)].price))
            target_ = j;
    }
    return target_ >= 0;
}
