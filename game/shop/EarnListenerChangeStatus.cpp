/*
 * Routes the outcome of a rewarded video to the panel enabled last. Enabling a panel resets its
 * faces, makes it the listener and installs the shared callback, which drops outcomes of another
 * reward kind. The outcome then ends in `Succes` or `Failure`.
 */
#include "game/shop/EarnListenerChangeStatus.h"

#include "game/services/CallBacks.h"
#include "game/ui/GuiManager.h"

bool EarnListenerChangeStatus::adTest = false;
bool EarnListenerChangeStatus::adTestState = false;

namespace {
bool AdTestOn() {
#ifdef NDEBUG
    // With NDEBUG defined the switch is ignored, whatever `adTest` holds.
    return false;
#else
    return EarnListenerChangeStatus::adTest;
#endif
}
}  // namespace

int EarnListenerChangeStatus::rewardKind() const {
    using K = CallBacks::AdmobRewardType;
    // Matched by name, since the numbers differ: NITRO is 2 here, while the watch button sends 3
    // for it and 2 for CASH.
    switch (type) {
        case EarnListenerChangeStatus_type::HEALTH:
            return int(K::HEALTH);
        case EarnListenerChangeStatus_type::FUEL:
            return int(K::FUEL_UP);
        case EarnListenerChangeStatus_type::NITRO:
            return int(K::NITRO);
        case EarnListenerChangeStatus_type::SHIELD:
            return int(K::SHIELD);
    }
    // Reached only by a value outside the four enumerators.
    return -1;
}

kv::Handle<EarnListenerChangeStatus>& EarnListenerChangeStatus::Listening() {
    static kv::Handle<EarnListenerChangeStatus> h;
    return h;
}

// The ads layer reports each outcome once; the panel shown last, when it is of the asked-for
// kind, takes it.
void EarnListenerChangeStatus::OnEnable() {
    PreparePanel();
    Listening() = this;
    CallBacks::Watched() = [](bool success) {
        // The panel is looked up when the outcome arrives, not captured, so one closed in the
        // meantime is not called.
        EarnListenerChangeStatus* p = Listening().get();
        if (p && int(CallBacks::admobRewardType) == p->rewardKind()) p->Watched(success);
    };
}

void EarnListenerChangeStatus::OnDisable() {
    // If another panel was enabled before this one closed, it is already the listener and must
    // stay so.
    if (Listening().get() == this) Listening() = nullptr;
}

void EarnListenerChangeStatus::Watched(bool success) {
    if (AdTestOn()) success = adTestState;
    if (success)
        Succes();
    else
        Failure();
}

void EarnListenerChangeStatus::VideoNotAvailabe() {
    if (AdTestOn() && adTestState) return Watched(true);
    Failure();
}

void EarnListenerChangeStatus::Succes() {
    // Back runs first and the return to the run follows; a health panel stops after back.
    if (Touchable* b = back.get()) b->OnTouch();
    // A tank from a video goes back to the road as well: the fuel window's own back leaves the run.
    if (type == EarnListenerChangeStatus_type::NITRO || type == EarnListenerChangeStatus_type::SHIELD ||
        type == EarnListenerChangeStatus_type::FUEL)
        if (GuiManager* g = GuiManager::instance()) g->ContinueGameplay();
}

void EarnListenerChangeStatus::Failure() {
    if (kv::SceneObject* f = failure.get()) f->SetActive(true);
    if (kv::SceneObject* w = watchVideo.get()) w->SetActive(false);
}

void EarnListenerChangeStatus::PreparePanel() {
    if (kv::SceneObject* w = watchVideo.get()) w->SetActive(true);
    if (kv::SceneObject* f = failure.get()) f->SetActive(false);
}
