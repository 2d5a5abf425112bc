/*
 * Takes a purchase from the offer on the panel to the saved profile. checkAndSet picks the face to
 * show from the cash at that moment; buyIt checks the cash again, then that the car is owned and
 * the kind can be granted, before it charges, calls grant and saves. Refusals and failed grants
 * both go through revert, which puts owned items back on show, and then hide the panel. The grant
 * handlers, the hide list and the two hooks are static, so panels share them.
 */
#include "game/garage/Buy.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarpaintsContainers.h"
#include "game/garage/MainMenu_CarControler.h"
#include "game/garage/NeonsContainer.h"
#include "game/garage/WheelsContainer.h"
#include "game/player/Parametrs.h"
#include "game/profile/GameSettings.h"
#include "game/ui/MainMenuControler.h"

namespace {
// Created on first use, so a handler can be registered from another file's static initialiser
// whatever the initialisation order.
std::map<itemTypes, Buy::Grant>& Grants() {
    static std::map<itemTypes, Buy::Grant> g;
    return g;
}

bool IsCarPart(itemTypes t) {
    return t == itemTypes::Carpaint || t == itemTypes::Rims || t == itemTypes::Neon ||
           t == itemTypes::FrontSpoiler || t == itemTypes::RearSpoiler;
}

void SetText(kv::SceneObject* o, const std::string& s) {
    if (!o) return;
    if (auto* t = o->GetComponent<kv::TextMesh>()) t->setText(s);
}
}  // namespace

std::vector<std::function<void()>*>& Buy::Hide() {
    static std::vector<std::function<void()>*> handlers;
    return handlers;
}

void Buy::RaiseHide() {
    // A handler may remove itself while it runs.
    auto copy = Hide();
    // Walking a copy keeps the loop valid while handlers change the list. Looking each one up
    // again skips a handler that an earlier one removed, whose panel may be gone.
    for (auto* h : copy)
        if (std::find(Hide().begin(), Hide().end(), h) != Hide().end()) (*h)();
}

void Buy::RegisterGrant(itemTypes kind, Grant grant) {
    if (grant)
        Grants()[kind] = std::move(grant);
    else
        Grants().erase(kind);
}

std::function<void()>& Buy::NeedMoreCash() {
    static std::function<void()> f;
    return f;
}

std::function<void()>& Buy::BetweenChargeAndGrant() {
    static std::function<void()> hook;
    return hook;
}

void Buy::Start() {
    OnHideGFX();
    updateTextPrice();
}

void Buy::OnEnable() {
    onHide_ = [this] { OnHide(); };
    // The list holds the address of this member, so OnDisable must take it out before the
    // component goes away, or RaiseHide would call through a dangling pointer.
    Hide().push_back(&onHide_);
}

void Buy::OnDisable() {
    auto& h = Hide();
    h.erase(std::remove(h.begin(), h.end(), &onHide_), h.end());
}

void Buy::OnHideGFX() {
    for (auto* o : {panel.get(), tooExpensive.get(), acceptation.get()})
        if (o) o->SetActive(false);
}

void Buy::OnHide() {
    OnHideGFX();
}

void Buy::updateTextPrice() {
    SetText(priceEX_textmesh.get(), std::to_string(price));
    SetText(priceACC_textmesh.get(), std::to_string(price));
}

void Buy::setTooExpensive() {
    updateTextPrice();
    OnHideGFX();
    if (panel) panel->SetActive(true);
    if (tooExpensive) tooExpensive->SetActive(true);
}

void Buy::setAcceptatione() {
    updateTextPrice();
    // Both faces go off before one comes on, so a change from too expensive does not leave the two
    // showing together.
    OnHideGFX();
    if (panel) panel->SetActive(true);
    if (acceptation) acceptation->SetActive(true);
}

bool Buy::affordable() const {
    // A negative price is refused, since charging it would add cash.
    return price >= 0 && price <= GameSettings::Cash();
}

void Buy::checkAndSet() {
    if (affordable())
        setAcceptatione();
    else
        setTooExpensive();
}

void Buy::revert() {
    MainMenu_CarControler* g = MainMenu_CarControler::instance();
    if (!g) return;
    g->lastValidCar();
    g->lastValidCarpaint();
    g->LastValidFrontSpoiler();
    g->LastValidRearSpoiler();
    g->lastValidRims();
    g->lastValidNeon();
}

// Tells buyIt whether the item was given; on false the cash is paid back. The fields read depend
// on the kind: paint takes currentCarId and materialId, neon and rims materialId, front and rear
// spoilers currentCarId and itemId, a car materialId as its place in the list, and an ability
// itemId.
bool Buy::grant() {
    CarPrefabsContainer* cars = CarPrefabsContainer::instance();
    switch (itemType) {
        case itemTypes::Carpaint:
            CarpaintsContainers::instance().buyAndSave(currentCarId, materialId);
            return true;
        case itemTypes::Neon:
            NeonsContainer::instance().buyAndSave(materialId);
            return true;
        case itemTypes::Rims:
            WheelsContainer::instance().buyAndSave(materialId);
            return true;
        case itemTypes::FrontSpoiler:
        case itemTypes::RearSpoiler: {
            MainMenu_CarControler* g = MainMenu_CarControler::instance();
            kv::SceneObject* car = g ? g->carObject(currentCarId) : nullptr;
            AttachSpoiler* s = car ? car->GetComponent<AttachSpoiler>() : nullptr;
            if (!s) return false;
            s->buyAndSave(itemType, itemId);
            return true;
        }
        case itemTypes::Car:
            if (!cars) return false;
            cars->id = materialId;
            cars->buyAndSave();
            if (MainMenu_CarControler* g = MainMenu_CarControler::instance()) g->LoadCarPosession();
            return true;
        case itemTypes::Spoiler:
            return true;
        default: {
            // A registered handler comes first, so one registered for Ability replaces the level
            // raise below.
            auto it = Grants().find(itemType);
            if (it != Grants().end() && it->second) {
                it->second(*this);
                return true;
            }
            if (itemType != itemTypes::Ability) return false;
            // An ability's next level; the last level cannot be bought again.
            auto& abilities = GameSettings::abilities();
            if (itemId < 0 || itemId >= int(abilities.size()) || abilities[size_t(itemId)].isMax())
                return false;
            abilities[size_t(itemId)].getNext();
            return true;
        }
    }
}

bool Buy::buyIt() {
    bool ok = affordable();
    if (ok && IsCarPart(itemType)) {
        // Parts are only sold for a car the player owns.
        CarPrefabsContainer* cars = CarPrefabsContainer::instance();
        Parametrs* p = cars ? cars->parametrsAt(currentCarId) : nullptr;
        if (!p || !p->possesion) {
            kv::Log::Warning("Buy", "a part for car " + std::to_string(currentCarId) +
                                        ", which the player does not own, was refused");
            ok = false;
        }
    }
    // A kind that nothing can grant is turned away here, before any cash moves.
    if (ok && !IsCarPart(itemType) && itemType != itemTypes::Car && itemType != itemTypes::Spoiler &&
        itemType != itemTypes::Ability && !Grants().count(itemType)) {
        kv::Log::Warning("Buy", std::string("nothing sells ") + ToString(itemType) + " yet");
        ok = false;
    }
    if (!ok) {
        // The refusal can have another cause, such as a car the player does not own, where more
        // cash would not help.
        if (!affordable())
            if (auto& more = NeedMoreCash()) more();
        revert();
        OnHideGFX();
        return false;
    }
    // Cash, item and selection are written in memory first and reach the store in one durable
    // transaction at the save below; nothing of the purchase is committed before it.
    GameSettings::AddCash(-static_cast<long long>(price));
    if (auto& hook = BetweenChargeAndGrant()) hook();
    // A grant can still fail after the charge, for instance for an ability at its last level. With
    // 500 cash and a price of 500, the balance goes to 0 and back to 500.
    if (!grant()) {
        GameSettings::AddCash(price);
        revert();
        OnHideGFX();
        return false;
    }
    if (MainMenu_CarControler* g = MainMenu_CarControler::instance()) {
        // The item just bought stays on show and becomes the stored choice.
        g->lastValidCarpaint();
        g->storeSelection();
    }
    if (MainMenuControler* m = MainMenuControler::instance()) m->checkAchievements();
    // Comes after the grant, the selection and the achievements check so that one save covers
    // them.
    GameSettings::Save();
    OnHideGFX();
    return true;
}

void BuyButton::OnTouch() {
    if (Buy* b = Parent.get()) b->buyIt();
}
