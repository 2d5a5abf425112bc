/*
 * Handles the garage's buttons: stepping through cars, paints, rims, neons and spoilers, offering
 * what is not owned, and entering or leaving each selector. A step button prepares the buy panel,
 * asks the car controller for the next or previous index, looks up that item, updates the label
 * and then makes the offer. Leaving through a back button hides the panel and returns the preview
 * to the last valid choice. The controller is fetched anew on each touch, and without one the
 * selection does not change.
 */
#include "game/garage/GarageButtons.h"

#include "engine/render/TextMesh.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarpaintsContainers.h"
#include "game/garage/MainMenu_CarControler.h"
#include "game/garage/NeonsContainer.h"
#include "game/garage/WheelsContainer.h"
#include "game/garage/itemsParamters.h"
#include "game/player/Parametrs.h"

namespace {
MainMenu_CarControler* G() {
    return MainMenu_CarControler::instance();
}

// Offers an unowned item on the panel; parts only for an owned car.
void Offer(Buy* b, itemTypes kind, int index, int price, bool owned) {
    // An owned item ends here with the panel as Prepare left it. The item's kind is not set here,
    // so Prepare must have run first.
    MainMenu_CarControler* g = G();
    if (!b || !g || owned) return;
    if (kind != itemTypes::Car && !g->owned(g->currentCar)) return;
    // The same index goes into both id fields, and checkAndSet comes last because the panel's
    // fields must be filled by then.
    b->currentCarId = g->currentCar;
    b->materialId = index;
    b->itemId = index;
    b->price = price;
    b->checkAndSet();
}

// Clears the previous offer before the selection moves. The kind is set first, so it is already
// the new one when the panel is hidden.
void Prepare(Buy* b, itemTypes kind, bool hideAll) {
    if (!b) return;
    b->itemType = kind;
    if (hideAll)
        b->OnHide();
    else
        b->OnHideGFX();
}
}  // namespace

// Does nothing if the label object or its text is absent, so a button without a name display still
// works.
void ItemMenuButton::Label(const std::string& text) {
    if (kv::SceneObject* o = name.get())
        if (auto* t = o->GetComponentInChildren<kv::TextMesh>(true)) t->setText(text);
}

void CarButtonNext::OnTouch() {
    MainMenu_CarControler* g = G();
    CarPrefabsContainer* c = CarPrefabsContainer::instance();
    if (!g || !c) return;
    Prepare(buyPanel.get(), itemTypes::Car, false);
    // Every selector type other than NEXT_LOOP steps backwards.
    int i = selectorTypeButton == SelectorTypeButton::NEXT_LOOP ? g->nextLoopCar() : g->previousLoopCar();
    if (Parametrs* p = c->parametrsAt(i)) Offer(buyPanel.get(), itemTypes::Car, i, p->price, p->possesion);
}

void CarPaintButtonNext::OnTouch() {
    MainMenu_CarControler* g = G();
    if (!g) return;
    Prepare(buyPanel.get(), itemTypes::Carpaint, false);
    int i = selectorTypeButton == SelectorTypeButton::NEXT_LOOP ? g->nextLoopCarPaint()
                                                                : g->previousLoopCarPaint();
    // Paints belong to a car, so the lookup needs the current car as well as the index the step
    // returned.
    Carpaint* p = CarpaintsContainers::instance().paint(g->currentCar, i);
    if (!p) return;
    Label(p->name);
    Offer(buyPanel.get(), itemTypes::Carpaint, i, p->price, p->posession);
}

void CarPaintButtonNext::updateName() {
    if (MainMenu_CarControler* g = G()) {
        // The preview goes back to the last valid paint before the name is read; the other way
        // round, the label could show a paint that was only being tried.
        g->lastValidCarpaint();
        Label(g->nameCarpaint());
    }
}

void CarRimsButtonNext::OnTouch() {
    MainMenu_CarControler* g = G();
    if (!g) return;
    Prepare(buyPanel.get(), itemTypes::Rims, false);
    int i = selectorTypeButton == SelectorTypeButton::NEXT_LOOP ? g->nextLoopRim() : g->previousLoopRim();
    // Rims come from one list common to all cars, so the index alone identifies the set.
    WheelSet* w = WheelsContainer::instance().at(i);
    if (!w) return;
    Label(w->name);
    Offer(buyPanel.get(), itemTypes::Rims, i, w->price, w->possesion);
}

void CarRimsButtonNext::updateName() {
    if (MainMenu_CarControler* g = G()) {
        g->lastValidRims();
        Label(g->nameRims());
    }
}

void NeonButtonNext::OnTouch() {
    MainMenu_CarControler* g = G();
    if (!g) return;
    // Neon is the one selector here that hides the panel with OnHide; the others use OnHideGFX.
    Prepare(buyPanel.get(), itemTypes::Neon, true);
    int i = selectorTypeButton == SelectorTypeButton::NEXT_LOOP ? g->nextLoopNeon() : g->previousLoopNeon();
    Neon* n = NeonsContainer::instance().at(i);
    if (!n) return;
    Label(n->name);
    Offer(buyPanel.get(), itemTypes::Neon, i, n->price, n->posession);
}

void NeonButtonNext::updateName() {
    if (MainMenu_CarControler* g = G()) {
        g->lastValidNeon();
        Label(g->nameNeon());
    }
}

void CarSpoilerButtonNext::OnTouch() {
    MainMenu_CarControler* g = G();
    // The spoiler attacher comes from the controller's car, so a missing controller and a car
    // without the attacher both end the touch here.
    AttachSpoiler* s = g ? g->spoiler() : nullptr;
    if (!s) return;
    const itemTypes kind = rear ? itemTypes::RearSpoiler : itemTypes::FrontSpoiler;
    Prepare(buyPanel.get(), kind, false);
    // Spoiler buttons only step forward and do not consult selectorTypeButton; rear decides which
    // of the two lists moves.
    int i = rear ? g->nextRearSpoiler() : g->nextFrontSpoiler();
    Label(rear ? g->nameRearSpoiler() : g->nameFrontSpoiler());
    itemsParamters* it = s->item(kind, i);
    // Ownership is asked of the attacher by kind and index, and the price is read from the item
    // itself.
    Offer(buyPanel.get(), kind, i, it ? it->price : 0, s->owned(kind, i));
}

void CarSpoilerButtonNext::updateName() {
    if (MainMenu_CarControler* g = G()) {
        if (rear)
            g->LastValidRearSpoiler();
        else
            g->LastValidFrontSpoiler();
        Label(rear ? g->nameRearSpoiler() : g->nameFrontSpoiler());
    }
}

// Refreshes the selector's label before its menu is shown, so it does not open with an outdated
// name. Each reference is optional and skipped when unset.
void GoToSelector::OnTouch() {
    if (ItemMenuButton* s = selector.get()) s->updateName();
    if (OtherMenu) OtherMenu->SetActive(true);
    if (Parent) Parent->SetActive(false);
    if (timeCompress)
        if (MainMenu_CarControler* g = G()) g->slowCar();
    // A name of "rims" is reported as "garage.customize.rims"; an empty name sends no event.
    if (!SWRVE_name.empty()) SWRVE_EventsManager::UiEvent("garage.customize." + SWRVE_name);
}

// The common way out of a selector: drop the open offer, let the subclass restore its own item
// through Revert, then swap the menus.
void LastValidButton::OnTouch() {
    if (Buy* b = buyPanel.get()) b->OnHide();
    Revert();
    if (OtherMenu) OtherMenu->SetActive(true);
    if (Parent) Parent->SetActive(false);
}

// Restores the car alone and, unlike the part selectors, leaves the preview's speed untouched.
void LastValidCar::Revert() {
    if (MainMenu_CarControler* g = G()) g->lastValidCar();
}
void LastValidCarpaint::Revert() {
    if (MainMenu_CarControler* g = G()) {
        // Undoes the slowCar call that GoToSelector makes when timeCompress is set.
        g->fastCar();
        g->lastValidCarpaint();
    }
}
// Leaving any selector brings the preview back to speed (a slowed preview would stay slow).
void LastValidRims::Revert() {
    if (MainMenu_CarControler* g = G()) {
        g->fastCar();
        g->lastValidRims();
    }
}
void LastValidNeon::Revert() {
    if (MainMenu_CarControler* g = G()) {
        g->fastCar();
        g->lastValidNeon();
    }
}
void LastValidSpoiler::Revert() {
    if (MainMenu_CarControler* g = G()) {
        g->fastCar();
        // Only the side this button was set up for is restored, so a choice made on the other end
        // of the car is kept.
        if (rear)
            g->LastValidRearSpoiler();
        else
            g->LastValidFrontSpoiler();
    }
}
