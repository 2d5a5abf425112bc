/*
 * Follows one shop button through a small state machine fed by Update, and adds to stored counters
 * when it appears or is clicked. A default-made checker has no button, and its Update and OnClick
 * do nothing.
 */
#include "game/shop/VisibilityCheck.h"

#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/shop/ShopButton.h"

namespace {
// Depth-first search: an inactive object cuts off its whole branch, and a parent's renderer wins
// over its children's. The result is kept from construction on, not searched again.
kv::Renderer* FirstDrawn(kv::SceneObject& o) {
    if (!o.activeSelf()) return nullptr;
    if (auto* r = o.GetComponent<kv::Renderer>()) return r;
    for (kv::Transform* c : o.transform().children())
        if (kv::Renderer* r = FirstDrawn(c->gameObject())) return r;
    return nullptr;
}

void Count(const std::string& key) {
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    s.SetInt(key, s.GetInt(key, 0) + 1);
}
}  // namespace

VisibilityCheck::VisibilityCheck(ShopButton& button) : button_(&button) {
    renderer_ = FirstDrawn(button.gameObject());
}

bool VisibilityCheck::isVisiable() const {
    kv::Renderer* r = renderer_.get();
    return r && r->enabled() && r->gameObject().activeInHierarchy() && button_ && button_->enabled();
}

void VisibilityCheck::Update() {
    if (!button_) return;
    bool seen = isVisiable();
    // An appearance is counted from BEGINING_VISABLE, on an update that still sees the button.
    // After an absence, the first sighting just returns to that state and the second counts, so a
    // one-update flash is not counted.
    switch (state) {
        case VisibilityCheckState::BEGINING_VISABLE:
            if (seen) {
                state = VisibilityCheckState::VISABLE;
                Count(ViewKey(button_->shopItem.remoteName));
                SWRVE_EventsManager::ItemViewedInStore(button_->shopItem.remoteName);
            } else {
                state = VisibilityCheckState::END_VISABLE;
            }
            break;
        case VisibilityCheckState::VISABLE:
            if (!seen) state = VisibilityCheckState::END_VISABLE;
            break;
        case VisibilityCheckState::END_VISABLE:
            if (seen) state = VisibilityCheckState::BEGINING_VISABLE;
            break;
    }
}

void VisibilityCheck::OnClick() {
    if (!button_) return;
    Count(ClickKey(button_->shopItem.remoteName));
    SWRVE_EventsManager::StartPurchase(button_->shopItem.remoteName);
}
