/*
 * Subscribes in `Start`, reacts to the two cash outcomes in `OnShow` and unsubscribes in
 * `OnDestroy`.
 */
#include "game/shop/CashRewardPanelInMenu.h"

#include "game/ui/MenuLeveLEventHandlerType.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

void CashRewardPanelInMenu::Start() {
    // The handler holds a handle rather than `this`, so a call after the panel is gone finds null
    // and does nothing.
    kv::Handle<CashRewardPanelInMenu> self(this);
    token_ = _Menu_LeveL_EventDispatcher::AddShowHandler([self](int id) {
        if (CashRewardPanelInMenu* p = self.get()) p->OnShow(id);
    });
}

void CashRewardPanelInMenu::OnEnable() {
    // Brings back the watch button that an earlier failure hid.
    if (Touchable* t = toshow.get()) t->gameObject().SetActive(true);
}

void CashRewardPanelInMenu::OnDestroy() {
    if (token_) _Menu_LeveL_EventDispatcher::RemoveShowHandler(token_);
    token_ = 0;
}

void CashRewardPanelInMenu::OnShow(int id) {
    if (id == int(MenuLeveLEventHandlerType::ON_CASH_EARNED_FAILURE)) {
        if (Touchable* t = toshow.get()) t->gameObject().SetActive(false);
        if (kv::SceneObject* f = onFaiulure.get()) f->SetActive(true);
    } else if (id == int(MenuLeveLEventHandlerType::ON_CASH_EARNED)) {
        if (Touchable* s = succes.get()) s->OnTouch();
    }
}
