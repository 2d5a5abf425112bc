// The touch dispatcher: turns the platform's touches into calls on touchable objects by casting
// a ray from the camera on its object (at most 150 units, touch layer 13 only), and reports
// swipes of the first finger to the listeners of `Swipe`.
//
// Locks are process-wide: `LockAllItems` stops all input until `UnlockAllItems`;
// `LockAllItemForTime` unlocks by itself after the given real seconds (it also runs out while the
// game is frozen by a window, so a timed lock can never outlive its time).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Touchable;

class MirvakInputManager : public kv::Component {
    KV_COMPONENT(MirvakInputManager)
  public:
    enum class ESwipeDirection { NONE = 0, UP = 1, DOWN = 2, RIGHT = 3, LEFT = 4, COUNT = 5 };
    using OnSwipe = std::function<void(ESwipeDirection)>;

    static constexpr float RayLength = 150;
    static constexpr unsigned TouchLayerMask = 8192;

    float swipeTreshholdX = 1;  // pixels
    float swipeTreshholdY = 1;
    kv::Vec3 begSwipePosition{0};

    static bool Enable;
    static bool itemsLocked;
    static float itemLockTime;
    static bool imteLockTimeEnabled;
    // Listeners of swipes; add with AddSwipeListener, remove with the returned id.
    static int AddSwipeListener(OnSwipe fn);
    static void RemoveSwipeListener(int id);

    static void LockAllItems() { itemsLocked = true; }
    static void UnlockAllItems() { itemsLocked = false; }
    static bool ItemsLocked() { return itemsLocked; }
    static void LockAllItemForTime(float sec);

    virtual void OnLockedItemClicked() {}
    virtual void OnItemClicked() {}

    void Update() override;
    // What a touch at the screen position would reach (null for nothing).
    Touchable* FindTarget(const kv::Vec3& screenPosition) const;

  private:
    void Touch(const kv::Vec3& p);
    void Hold(const kv::Vec3& p);
    void TouchEnd(const kv::Vec3& p);
    void SwipeEnd(const kv::Vec3& p);
    static void RaiseSwipe(ESwipeDirection d);
};
