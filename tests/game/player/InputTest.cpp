/*
 * Feeds injected touches, mouse moves and keys through the input layer and checks what reaches the
 * car or the touchable objects. Swipes and keys go through ControllerManager; on-screen buttons go
 * through MirvakInputManager, which casts a ray from the camera to a collider. The swipe setting
 * chooses between the two styles, so InputTest turns it on and ButtonTest turns it off. Every
 * injected event needs a frame before its effect can be read, and turbo checks must first wait out
 * the cool-down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/TrafficFixture.h"
#include "game/player/ButtonsControl.h"
#include "game/player/CarMovement.h"
#include "game/player/ControllerManager.h"
#include "game/player/MirvakInputManager.h"
#include "game/player/Touchable.h"
#include "game/profile/GameSettings.h"

using kv::Input;
using kv::TouchPhase;
using kv::Vec2;
using kv::Vec3;

namespace {

// Counts the callbacks, so a test can tell a touch that never arrived from one that arrived
// without its end.
class CountingTouchable : public Touchable {
    KV_COMPONENT(CountingTouchable)
  public:
    int touches = 0, ends = 0, holds = 0;
    void OnTouch() override { ++touches; }
    void OnTouchEnd() override { ++ends; }
    void OnHold() override { ++holds; }
};

}  // namespace

class InputTest : public TrafficTest {
  protected:
    CarMovement* cm = nullptr;
    ControllerManager* controller = nullptr;

    void SetUp() override {
        TrafficTest::SetUp();
        // On a 1000 by 1000 screen, a swipe given as a fraction turns into pixels by a factor of
        // 1000, and both axes have the same scale.
        kv::Screen::SetSize(1000, 1000);
        GameSettings::swipe() = 1;
        auto* rb = car->AddComponent<kv::Rigidbody>();
        rb->useGravity = false;
        cm = car->AddComponent<CarMovement>();
        pm->Nitro.setCapacity(100);
        pm->Nitro._Nitro = 50;
        controller = engine.CreateObject("Controller")->AddComponent<ControllerManager>();
        // The new components get their first frame before the lane is set, so their start-up work
        // cannot overwrite it.
        Frames(1);
        cm->SetBothTracksSimultaneously(2);
    }

    // One frame for each phase; several phases injected together would not be seen as separate
    // steps of a gesture.
    void Touch(int finger, TouchPhase phase, Vec2 p) {
        Input::InjectTouch(finger, phase, p);
        Frames(1);
    }
    // A finger lands in the middle and moves by (dx, dy) of the screen, then lifts.
    void SwipeBy(float dx, float dy) {
        // A dx of 0.2 moves the finger from 500 to 700. The move and the lift share a position, so
        // the lift adds no distance.
        Touch(0, TouchPhase::Began, {500, 500});
        Touch(0, TouchPhase::Moved, {500 + dx * 1000, 500 + dy * 1000});
        Touch(0, TouchPhase::Ended, {500 + dx * 1000, 500 + dy * 1000});
    }
};

// The limit for steering lies between 0.13 and 0.14 of the width. When both axes move far enough,
// sideways wins: (0.2, 0.35) steers without turbo, while (0.1, 0.35) is too short sideways and
// starts turbo.
TEST_F(InputTest, SwipesSteerOncePerTouch) {
    struct Case {
        float dx, dy;
        int track;
        bool turbo;
    } cases[] = {
        {0.2f, 0, 3, false},     {-0.2f, 0, 1, false},   {0.14f, 0, 3, false}, {0.13f, 0, 2, false},
        {0.2f, 0.35f, 3, false}, {0.1f, 0.35f, 2, true}, {0, -0.3f, 2, false},
    };
    for (const Case& c : cases) {
        // An earlier row may have left turbo running or the car in another lane, so each row
        // starts from lane 2 with turbo off.
        cm->EndTurbo();
        cm->SetBothTracksSimultaneously(2);
        Frames(40);  // past the turbo cool-down
        SwipeBy(c.dx, c.dy);
        EXPECT_EQ(cm->track(), c.track) << c.dx << "," << c.dy;
        EXPECT_EQ(cm->turbo() > 1, c.turbo) << c.dx << "," << c.dy;
    }
    // Down ends a running turbo; holding on after a swipe fires nothing more.
    SwipeBy(0, -0.3f);
    EXPECT_FLOAT_EQ(cm->turbo(), 1);
    cm->SetBothTracksSimultaneously(2);
    Touch(0, TouchPhase::Began, {500, 500});
    Touch(0, TouchPhase::Moved, {700, 500});
    // Another 200 pixels would be enough for a second swipe, but this touch has already steered,
    // so the car stays in lane 3.
    Touch(0, TouchPhase::Moved, {900, 500});
    Touch(0, TouchPhase::Stationary, {900, 500});
    EXPECT_EQ(cm->track(), 3);
    // A cancelled touch does not eat the next swipe.
    Touch(0, TouchPhase::Canceled, {900, 500});
    // Starts from lane 3, so one step left gives lane 2.
    SwipeBy(-0.2f, 0);
    EXPECT_EQ(cm->track(), 2);
}

TEST_F(InputTest, TheMouseSwipesAsTheFirstFinger) {
    Input::InjectMouseButton(0, true, {500, 500});
    Frames(1);
    // Moves 200 pixels left, or 0.2 of the width, and 10 up, too little to matter: lane 2 becomes
    // 1.
    Input::InjectMouseMove({300, 510});
    Frames(1);
    Input::InjectMouseButton(0, false, {300, 510});
    Frames(1);
    EXPECT_EQ(cm->track(), 1);
}

TEST_F(InputTest, KeyboardDrivesTheSameFourCommands) {
    // The key is released in a frame of its own, so each call is a separate key press.
    auto press = [&](kv::KeyCode k) {
        Input::InjectKey(k, true);
        Frames(1);
        Input::InjectKey(k, false);
        Frames(1);
    };
    press(kv::KeyCode::LeftArrow);
    EXPECT_EQ(cm->track(), 1);
    // Two presses to the right, one on each key, take lane 1 to 3; neither key depends on the
    // other.
    press(kv::KeyCode::D);
    press(kv::KeyCode::RightArrow);
    EXPECT_EQ(cm->track(), 3);
    press(kv::KeyCode::A);
    EXPECT_EQ(cm->track(), 2);
    Frames(40);
    press(kv::KeyCode::Space);
    EXPECT_GT(cm->turbo(), 1);
    press(kv::KeyCode::DownArrow);
    EXPECT_FLOAT_EQ(cm->turbo(), 1);
}

TEST_F(InputTest, TheDispatcherRaisesSwipeDirectionsFromTheTouchList) {
    auto* mim = engine.CreateObject("UiCamera")->AddComponent<MirvakInputManager>();
    // Distances are in pixels here: (300, 300) is 200 from the start on both axes and raises
    // RIGHT, then UP, while (110, 110) is 10 away and raises nothing.
    mim->swipeTreshholdX = mim->swipeTreshholdY = 20;
    std::vector<MirvakInputManager::ESwipeDirection> got;
    int id = MirvakInputManager::AddSwipeListener(
        [&](MirvakInputManager::ESwipeDirection d) { got.push_back(d); });
    using D = MirvakInputManager::ESwipeDirection;
    struct Case {
        Vec2 to;
        std::vector<D> expected;
    } cases[] = {{{300, 100}, {D::RIGHT}}, {{-100, 100}, {D::LEFT}},        {{100, 400}, {D::UP}},
                 {{100, -200}, {D::DOWN}}, {{300, 300}, {D::RIGHT, D::UP}}, {{110, 110}, {}}};
    for (const Case& c : cases) {
        got.clear();
        Touch(0, TouchPhase::Began, {100, 100});
        Touch(0, TouchPhase::Moved, c.to);
        Touch(0, TouchPhase::Ended, c.to);
        EXPECT_EQ(got, c.expected) << c.to.x << "," << c.to.y;
    }
    // Another finger's release is no swipe.
    got.clear();
    // Finger 1 travels 300 pixels, far over the threshold, so only its being a different finger
    // keeps it from counting.
    Touch(1, TouchPhase::Began, {100, 100});
    Touch(1, TouchPhase::Ended, {400, 100});
    EXPECT_TRUE(got.empty());
    // The listener holds a reference to the local vector, so it must be removed before the test
    // returns.
    MirvakInputManager::RemoveSwipeListener(id);
}

class ButtonTest : public InputTest {
  protected:
    MirvakInputManager* mim = nullptr;

    void SetUp() override {
        InputTest::SetUp();
        // Overrides the swipe mode set by the base SetUp, so that the taps are answered by the
        // buttons.
        GameSettings::swipe() = 0;
        kv::SceneObject* cam = engine.CreateObject("UiCamera");
        cam->AddComponent<kv::Camera>();
        mim = cam->AddComponent<MirvakInputManager>();
    }
    // Locks, the enable flag and the inverse setting are static; left changed, they would leak
    // into later tests.
    void TearDown() override {
        MirvakInputManager::UnlockAllItems();
        MirvakInputManager::Enable = true;
        ButtonsControl::inverseControl = false;
        InputTest::TearDown();
    }
    // Builds what the ray needs to find: a collider on the Touch layer with a touchable on the
    // same object. The box is 1 by 1 and faces the camera with a depth of 0.2.
    template <class T>
    T* Button(const char* name, Vec3 at) {
        kv::SceneObject* o = engine.CreateObject(name);
        o->layer = CollisionLayers::Touch;
        o->transform().setPosition(at);
        o->AddComponent<kv::BoxCollider>()->size = {1, 1, 0.2f};
        return o->AddComponent<T>();
    }
    // Lands and lifts at one point, which takes two frames and is too still to be a swipe.
    void Tap(Vec2 p, int finger = 0) {
        Touch(finger, TouchPhase::Began, p);
        Touch(finger, TouchPhase::Ended, p);
    }
};

TEST_F(ButtonTest, ARayFromTheCameraPressesTheTouchedButton) {
    auto* left = Button<ButtonsControl>("Left", {0, 0, 5});
    left->_controlButtonType = ButtonControlType::LEFT;
    auto* right = Button<ButtonsControl>("Right", {2.5f, 0, 5});
    right->_controlButtonType = ButtonControlType::RIGHT;
    Frames(1);
    ASSERT_TRUE(left->gameObject().activeSelf());

    // The position comes from the camera's own projection, so it holds for any field of view. The
    // left button, straight ahead of the camera, is simply at the centre, (500, 500).
    const Vec3 rightOnScreen = kv::Camera::main()->WorldToScreenPoint({2.5f, 0, 5});
    Tap({500, 500});
    EXPECT_EQ(cm->track(), 1);
    Tap({rightOnScreen.x, rightOnScreen.y});
    EXPECT_EQ(cm->track(), 2);
    Tap({20, 980});  // nothing there
    EXPECT_EQ(cm->track(), 2);

    // The same left button now steers right, from lane 2 to 3.
    ButtonsControl::inverseControl = true;  // the lane buttons swap
    Tap({500, 500});
    EXPECT_EQ(cm->track(), 3);
}

TEST_F(ButtonTest, LockedAndDisabledInputReachNothing) {
    auto* t = Button<CountingTouchable>("Target", {0, 0, 5});
    Frames(1);
    Tap({500, 500});
    EXPECT_EQ(t->touches, 1);
    EXPECT_EQ(t->ends, 1);
    // A second finger's landing touches, its release does not end.
    Tap({500, 500}, 1);
    EXPECT_EQ(t->touches, 2);
    EXPECT_EQ(t->ends, 1);

    // Locked stops this one object, whereas the timed lock below holds back all items.
    t->Locked = true;
    Tap({500, 500});
    EXPECT_EQ(t->touches, 2);
    t->Locked = false;

    MirvakInputManager::LockAllItemForTime(0.5f);
    Tap({500, 500});
    EXPECT_EQ(t->touches, 2);
    // The 0.5 s lock lasts about 30 frames, so 40 are enough to outlast it.
    Frames(40);  // the timed lock runs out
    EXPECT_FALSE(MirvakInputManager::ItemsLocked());
    Tap({500, 500});
    EXPECT_EQ(t->touches, 3);
}

// Calls OnTouch directly, leaving out the camera and the ray, to test only what the buttons do.
TEST_F(ButtonTest, BoostTogglesTurboAndRepairSpendsAPack) {
    auto* boost = Button<ButtonsControl>("Boost", {0, 0, 5});
    boost->_controlButtonType = ButtonControlType::BOOST;
    auto* hp = Button<ButtonsControl>("Hp", {2.5f, 0, 5});
    hp->_controlButtonType = ButtonControlType::HP;
    Frames(40);
    boost->OnTouch();
    EXPECT_TRUE(cm->turboLocked);
    // The same button ends the turbo it started.
    boost->OnTouch();
    EXPECT_FLOAT_EQ(cm->turbo(), 1);

    GameSettings::health(2);
    pm->_damage = 0.5f;
    // One pack clears the whole 0.5 of damage and leaves 1 of the 2 packs.
    hp->OnTouch();
    EXPECT_EQ(GameSettings::health(), 1);
    EXPECT_FLOAT_EQ(pm->damage(), 0);
    hp->OnTouch();  // nothing to repair: nothing spent
    EXPECT_EQ(GameSettings::health(), 1);
}
