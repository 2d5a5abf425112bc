// In-level steering: turns swipes of the first finger (swipe scheme) and the desktop keyboard
// into the four steering commands, which the on-screen buttons (button scheme) also call:
// Left, Right (one lane aside), Up (turbo on), Down (turbo off).
//
// A swipe fires while the finger is still moving, once it has travelled 1 / swipeSensitivity of
// the screen, and at most once per touch. Keys: left/right arrows or A/D, up or space for
// nitro, down to end it; they work in either scheme.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/util/SingletonBehaviour.h"

class CarMovement;

class ControllerManager : public kv::Component, public OwnInstance<ControllerManager> {
    KV_COMPONENT(ControllerManager)
  public:
    // Seconds without a lane command after which the next one earns the idle-driver achievement.
    static constexpr float IdleAchievementSeconds = 20;
    static constexpr int IdleAchievementId = 10;

    float timeStart = 0;
    bool _swipeLock = false;
    kv::Vec3 _touchStart{0};
    kv::Vec3 _touchEnd{0};
    float swipeSensitivity = 7.5f;
    bool swipe = true;

    static ControllerManager* instance() { return OwnInstance<ControllerManager>::Get(); }

    // The four commands, told to listeners whichever way they came (swipe, keys, buttons), after
    // the car was given them. A listener may remove itself while it is told.
    enum class Command { Left, Right, Up, Down };
    static int AddCommandListener(std::function<void(Command)> fn);
    static void RemoveCommandListener(int id);

    void Left();
    void Right();
    void Up();
    void Down();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void LaneCommand(int delta);
    static void Tell(Command c);
    void ReadSwipe();
    void ReadKeys();
    static CarMovement* Car();
    static kv::Vec3 ToViewport(const kv::Vec2& screen);
};
