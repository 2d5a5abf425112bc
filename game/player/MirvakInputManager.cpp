/*
 * Each frame first runs down a timed lock and then, unless input is locked, goes through the
 * platform's touches. For every phase FindTarget looks up the object under the finger afresh, so a
 * touch may begin on one object and end on another. The first finger's start point is kept and
 * compared with its end point, which is what the swipe listeners hear about. Locks, Enable and the
 * listeners are static and so shared by all instances.
 */
#include "game/player/MirvakInputManager.h"

#include <cmath>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/MenuButton.h"
#include "game/player/Touchable.h"
#include "game/sound/GameSounds.h"

bool MirvakInputManager::Enable = true;
bool MirvakInputManager::itemsLocked = false;
float MirvakInputManager::itemLockTime = 0;
bool MirvakInputManager::imteLockTimeEnabled = false;

namespace {
struct SwipeListeners {
    std::vector<std::pair<int, MirvakInputManager::OnSwipe>> fns;
    int next = 1;
};
// Made on first use, so listeners can be added even while other statics are being initialised.
SwipeListeners& Listeners() {
    static SwipeListeners l;
    return l;
}
}  // namespace

int MirvakInputManager::AddSwipeListener(OnSwipe fn) {
    SwipeListeners& l = Listeners();
    l.fns.emplace_back(l.next, std::move(fn));
    // Ids count up from 1 and are not given out twice, so a stale id cannot remove a later
    // listener.
    return l.next++;
}

void MirvakInputManager::RemoveSwipeListener(int id) {
    auto& v = Listeners().fns;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == id) {
            v.erase(it);
            return;
        }
}

void MirvakInputManager::RaiseSwipe(ESwipeDirection d) {
    // A copy, so a listener may unsubscribe while being called.
    auto fns = Listeners().fns;
    // A listener removed by an earlier one in this round is still called once, because the loop
    // runs over the copy.
    for (auto& [id, fn] : fns)
        if (fn) fn(d);
}

void MirvakInputManager::LockAllItemForTime(float sec) {
    LockAllItems();
    // Replaces the time left instead of adding to it: asking for 2 s with 5 s still to go leaves 2
    // s.
    itemLockTime = sec;
    imteLockTimeEnabled = true;
}

void MirvakInputManager::Update() {
    if (imteLockTimeEnabled) {
        itemLockTime -= kv::Time::unscaledDeltaTime();
        if (!(itemLockTime > 0)) {
            itemLockTime = 0;
            imteLockTimeEnabled = false;
            UnlockAllItems();
        }
    }
    // The countdown stands above this test because a timed lock could not end otherwise. Touches
    // of a locked frame are dropped, not queued.
    if (itemsLocked) return;

    const std::vector<kv::Touch>& touches = kv::Input::touches();
    for (size_t i = 0; i < touches.size(); ++i) {
        const kv::Touch& t = touches[i];
        const kv::Vec3 p(t.position.x, t.position.y, 10.f);
        switch (t.phase) {
            case kv::TouchPhase::Began:
                Touch(p);
                if (t.fingerId == 0) begSwipePosition = p;
                break;
            case kv::TouchPhase::Moved:
            case kv::TouchPhase::Stationary:
                Hold(p);
                break;
            case kv::TouchPhase::Ended:
                if (t.fingerId == 0) {
                    TouchEnd(p);
                    SwipeEnd(p);
                }
                break;
            // A touch the system takes away sends neither OnTouchEnd nor a swipe.
            case kv::TouchPhase::Canceled:
                break;
        }
    }
}

Touchable* MirvakInputManager::FindTarget(const kv::Vec3& screenPosition) const {
    // With Enable off touches reach no object, but swipes are still reported; a lock stops both.
    if (!Enable) return nullptr;
    kv::Camera* cam = GetComponent<kv::Camera>();
    if (!cam) return nullptr;
    kv::RaycastHit hit;
    if (!kv::Physics::Raycast(cam->ScreenPointToRay(screenPosition), hit, RayLength, TouchLayerMask))
        return nullptr;
    return hit.gameObject ? hit.gameObject->GetComponent<Touchable>() : nullptr;
}

void MirvakInputManager::Touch(const kv::Vec3& p) {
    Touchable* t = FindTarget(p);
    if (!t) return;
    if (t->Locked) {
        OnLockedItemClicked();
        return;
    }
    t->OnTouch(p);
    // The click sound is for menu buttons alone; other touchables make none here.
    if (dynamic_cast<MenuButton*>(t)) GameSounds::Play(SoundId::UiClick);
    OnItemClicked();
}

void MirvakInputManager::Hold(const kv::Vec3& p) {
    Touchable* t = FindTarget(p);
    if (t && !t->Locked) t->OnHold(p);
}

void MirvakInputManager::TouchEnd(const kv::Vec3& p) {
    Touchable* t = FindTarget(p);
    if (!t) return;
    if (t->Locked) {
        OnLockedItemClicked();
        return;
    }
    t->OnTouchEnd();
    OnItemClicked();
}

void MirvakInputManager::SwipeEnd(const kv::Vec3& p) {
    if (Listeners().fns.empty()) return;
    const float dx = p.x - begSwipePosition.x;
    // Each axis is judged by itself, so a slanted swipe can raise two directions, the horizontal
    // one first: from (100, 100) to (160, 70) gives RIGHT and then DOWN.
    if (std::fabs(dx) >= swipeTreshholdX) RaiseSwipe(dx > 0 ? ESwipeDirection::RIGHT : ESwipeDirection::LEFT);
    const float dy = p.y - begSwipePosition.y;
    if (std::fabs(dy) >= swipeTreshholdY) RaiseSwipe(dy > 0 ? ESwipeDirection::UP : ESwipeDirection::DOWN);
}
