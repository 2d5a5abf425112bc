/*
 * Keeps the garage's secret items in step with the profile: ownership and on/off values live in
 * GameSettings, and the page on show is one static id shared by list and paging buttons. Paging
 * moves the id, UpdatePanel shows that entry, and Set switches it on if it is owned.
 */
#include "game/pickups/SecretItem.h"

#include "game/garage/MainMenu_CarControler.h"
#include "game/player/Parametrs.h"
#include "game/profile/GameSettings.h"

namespace {
using GS = GameSettings;
// Any index other than 0 or 1 lands on the phantom, so callers check the range first. The result
// is a reference: writing to it changes the setting itself.
int& OwnedRef(int t) {
    return t == 0 ? GS::likeASir() : t == 1 ? GS::tooth() : GS::phantom();
}
int& OnRef(int t) {
    return t == 0 ? GS::likeASirON() : t == 1 ? GS::toothON() : GS::phantomON();
}
}  // namespace

bool SecretItem::Owned(int t) {
    return t >= 0 && t < Count && OwnedRef(t) == 1;
}

bool SecretItem::On(int t) {
    return t >= 0 && t < Count && OnRef(t) == 1;
}

void SecretItem::Set(int t) {
    if (!Owned(t)) return;
    for (int i = 0; i < Count; ++i) OnRef(i) = i == t ? 1 : 0;
    GS::saveMyster();
    // The car is refreshed only once the garage has finished its setup; otherwise just the
    // settings change.
    if (MainMenu_CarControler* g = MainMenu_CarControler::instance())
        if (g->setup_finished)
            if (kv::SceneObject* car = g->currentCarObject())
                if (Parametrs* p = car->GetComponent<Parametrs>()) p->MBextrasON();
}

std::function<void()>& SecretItem::OpenMysteryBox() {
    static std::function<void()> f;
    return f;
}

void SecretItem::ShowIcon() {
    const bool owned = Owned(type);
    if (iconIfUnlocked) iconIfUnlocked->SetActive(owned);
    if (iconIfLocked) iconIfLocked->SetActive(!owned);
}

void SecretItem::Start() {
    MenuButton::Start();
    ShowIcon();
}

void SecretItem::OnEnable() {
    ShowIcon();
}

void SecretItem::OnTouch() {
    if (!Owned(type)) {
        if (auto& open = OpenMysteryBox()) open();
        return;
    }
    Set();
}

int& SecretItemList::id() {
    static int i = 0;
    return i;
}

// From the empty page, id 3, this goes to (3 + 1) % 3 = 1, while Previous goes to (3 + 2) % 3 = 2.
void SecretItemList::Next() {
    id() = (id() + 1) % SecretItem::Count;
}

void SecretItemList::Previous() {
    id() = (id() + SecretItem::Count - 1) % SecretItem::Count;
}

// If several items are on, the phantom wins over the tooth and the tooth over the hat, and the
// losers are cleared.
void SecretItemList::Init() {
    if (GS::phantomON() == 1) {
        GS::likeASirON() = 0;
        GS::toothON() = 0;
        id() = 2;
    } else if (GS::toothON() == 1) {
        GS::likeASirON() = 0;
        id() = 1;
    } else if (GS::likeASirON() == 1 || GS::likeASir() != 1) {
        id() = 0;
    } else {
        // Reached with nothing on and the hat owned: opens on the first item still to be won. With
        // hat and tooth owned that is 2; with all three owned it is 3.
        id() = GS::tooth() != 1 ? 1 : GS::phantom() != 1 ? 2 : 3;
    }
}

void SecretItemList::UpdatePanel() {
    for (int i = 0; i < SecretItem::Count; ++i)
        if (SecretItem* s = secretItems[size_t(i)].get()) s->gameObject().SetActive(i == id());
    Set();
}

void SecretItemList::Set() {
    // id 3 is the empty page: there is no entry to switch.
    if (id() >= 0 && id() < SecretItem::Count) SecretItem::Set(id());
}

void SecretItemList::Start() {
    Init();
    UpdatePanel();
}

void SecretItemList::OnEnable() {
    Init();
    UpdatePanel();
}

void SecretItemChoose::OnTouch() {
    if (next)
        SecretItemList::Next();
    else
        SecretItemList::Previous();
    if (SecretItemList* l = secretItemList.get()) {
        l->UpdatePanel();
        l->Set();
    } else {
        SecretItemList::Set();
    }
}
