// A game controller as a player holds one, through SDL's virtual joystick: the events go the
// whole way from SDL's pump through the input layer to the car and the windows.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/GameController.h"
#include "game/mobs/TrafficFixture.h"
#include "game/player/CarMovement.h"
#include "game/player/ControllerManager.h"
#include "game/player/MenuButton.h"
#include "game/ui/GameplayFlowButton.h"
#include "game/ui/InterfaceFixture.h"
#include "game/ui/PadMenuFocus.h"

namespace {

// One virtual controller, plugged in on construction; Unplug pulls it out.
class VirtualPad {
  public:
    // Failure is reported through ok(): if SDL cannot start or the attach fails, joy_ stays null.
    // The game's controller layer is started before the attach, so the pad arrives as a newly
    // connected device.
    VirtualPad() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        kv::GameControllers::Start();
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "test pad";
        index_ = SDL_JoystickAttachVirtualEx(&d);
        // This handle is the test's own, used to write button and axis states; the game opens the
        // controller separately.
        if (index_ >= 0) joy_ = SDL_JoystickOpen(index_);
    }
    // The device goes first, then the game's open controllers, and the SDL subsystem they depend
    // on last.
    ~VirtualPad() {
        Unplug();
        kv::GameControllers::CloseAll();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool ok() const { return joy_ != nullptr; }
    // SDL applies a virtual state at its next joystick update, so the game sees nothing until a
    // frame has run.
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joy_, b, down ? 1 : 0);
    }
    // Scales -1..1 to SDL's signed 16-bit range: -0.9 becomes -29490.
    void Axis(SDL_GameControllerAxis a, float v) { SDL_JoystickSetVirtualAxis(joy_, a, Sint16(v * 32767)); }
    // A null joy_ marks the pad as already pulled out, which lets the destructor call this again
    // after a test has done so.
    void Unplug() {
        if (!joy_) return;
        SDL_JoystickClose(joy_);
        joy_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }

  private:
    int index_ = -1;
    SDL_Joystick* joy_ = nullptr;
};

}  // namespace

// Joins a steerable car, a ControllerManager and a virtual pad, so a button press is judged by
// what the car does.
class PadDrivingTest : public TrafficTest {
  protected:
    CarMovement* cm = nullptr;
    std::unique_ptr<VirtualPad> pad;

    void SetUp() override {
        TrafficTest::SetUp();
        auto* rb = car->AddComponent<kv::Rigidbody>();
        rb->useGravity = false;
        cm = car->AddComponent<CarMovement>();
        // Turbo is refused on an empty store, so the nitro tests need some from the start.
        pm->Nitro.setCapacity(100);
        pm->Nitro._Nitro = 50;
        engine.CreateObject("Controller")->AddComponent<ControllerManager>();
        pad = std::make_unique<VirtualPad>();
        // A fatal failure in SetUp keeps the test body from running, so no test drives a pad that
        // failed to open.
        ASSERT_TRUE(pad->ok()) << SDL_GetError();
        Frames(2);  // the controller is opened as SDL reports it
        ASSERT_EQ(kv::GameControllers::connected(), 1);
        cm->SetBothTracksSimultaneously(2);
    }
    void TearDown() override {
        // The pad closes its controllers while the game objects still exist, before the base
        // fixture clears up.
        pad.reset();
        TrafficTest::TearDown();
    }
    // Down and up get a frame each; both set within one frame could cancel out unseen, and without
    // the release a second press would not be a new one.
    void Press(SDL_GameControllerButton b) {
        pad->Button(b, true);
        Frames(1);
        pad->Button(b, false);
        Frames(1);
    }
};

TEST_F(PadDrivingTest, DpadAndStickChangeLanesTriggerAndAFireNitroBEndsIt) {
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(cm->track(), 3);
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(cm->track(), 2);
    // The stick changes one lane per push; resting past the release point keeps it held.
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f);
    // The first push takes lane 2 to 1. Easing to -0.4 does not count as a release, so going back
    // to -0.9 is still the same push.
    Frames(3);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, -0.4f);
    Frames(3);
    EXPECT_EQ(cm->track(), 1);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f);
    Frames(3);
    EXPECT_EQ(cm->track(), 1) << "a stick resting between the press and release points pushed again";
    // Only a return to the centre arms the stick again; the next push then takes lane 1 to 0.
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frames(1);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f);
    Frames(3);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frames(1);
    EXPECT_EQ(cm->track(), 0);

    Frames(40);  // past the turbo cool-down
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_GT(cm->turbo(), 1);
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FLOAT_EQ(cm->turbo(), 1);
    // B has just ended a turbo, so its cool-down must pass before the trigger can start another.
    Frames(40);
    pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    Frames(2);
    // The trigger is let go before the check: turbo goes on after the release and needs no
    // holding.
    pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Frames(1);
    EXPECT_GT(cm->turbo(), 1);
}

class PadWindowsTest : public InterfaceTest {
  protected:
    std::unique_ptr<VirtualPad> pad;
    void SetUp() override {
        InterfaceTest::SetUp();
        // The highlight is static state that outlives a test, so it is cleared both here and in
        // TearDown.
        PadMenuFocus::Reset();
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->ok()) << SDL_GetError();
        Tick(2);
        ASSERT_EQ(kv::GameControllers::connected(), 1);
    }
    void TearDown() override {
        pad.reset();
        PadMenuFocus::Reset();
        InterfaceTest::TearDown();
    }
    void Press(SDL_GameControllerButton b) {
        pad->Button(b, true);
        Tick();
        pad->Button(b, false);
        Tick();
    }
    // Needs both signs, since a visible window over a running clock, or a stopped clock with no
    // window, is not a proper pause.
    bool Paused() { return gui->pauseMenu->activeSelf() && kv::Time::timeScale() == 0.f; }
};

// Start works both ways, while B is tried only as a way out. The clock is checked along with the
// window count, because closing the window must also set time going again.
TEST_F(PadWindowsTest, StartPausesAndResumesBResumes) {
    Press(SDL_CONTROLLER_BUTTON_START);
    TickSeconds(0.2f);
    ASSERT_TRUE(Paused());
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(WindowsShown(), 0);
    EXPECT_EQ(kv::Time::timeScale(), 1.f);

    Press(SDL_CONTROLLER_BUTTON_START);
    TickSeconds(0.2f);
    ASSERT_TRUE(Paused());
    Press(SDL_CONTROLLER_BUTTON_B);
    TickSeconds(0.2f);
    EXPECT_EQ(WindowsShown(), 0);
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
}

TEST_F(PadWindowsTest, DpadMovesOverTheButtonsAndAPressesTheHighlightedOne) {
    Press(SDL_CONTROLLER_BUTTON_START);
    TickSeconds(0.2f);
    ASSERT_TRUE(Paused());
    EXPECT_EQ(PadMenuFocus::focused(), nullptr) << "nothing is highlighted before the player moves";
    // Step down until the continue button is highlighted; each step highlights one button only.
    GameplayFlowButton* go = nullptr;
    // Remembers where the walk began, so coming back to it ends the search; the limit of 12 steps
    // covers a walk that never returns there.
    MenuButton* first = nullptr;
    for (int i = 0; i < 12 && !go; ++i) {
        Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        MenuButton* f = PadMenuFocus::focused();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->Marked);
        if (!first)
            first = f;
        else if (f == first)
            break;  // went round
        // The highlight can rest on a MenuButton of another kind, for which the cast gives null
        // and the walk goes on.
        if (auto* g = dynamic_cast<GameplayFlowButton*>(f);
            g && g->type == GameplayFlowButtonType::ContinueGameplay)
            go = g;
    }
    ASSERT_NE(go, nullptr) << "the pause window's continue button was never reached";
    // One step up and one down must land on the same button, which also puts the highlight back
    // for the A press.
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_FALSE(go->Marked) << "the highlight moved on but the old button stayed marked";
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(PadMenuFocus::focused(), go);
    Press(SDL_CONTROLLER_BUTTON_A);
    TickSeconds(0.2f);
    EXPECT_EQ(WindowsShown(), 0);
    EXPECT_EQ(kv::Time::timeScale(), 1.f);
}

TEST_F(PadWindowsTest, PullingTheControllerOutPausesTheRun) {
    pad->Unplug();
    // The loss is noticed on a tick, not inside Unplug, so one has to run before the result is
    // read.
    Tick();
    TickSeconds(0.2f);
    EXPECT_EQ(kv::GameControllers::connected(), 0);
    EXPECT_TRUE(Paused());
    // Pulled out while paused, it stays paused rather than toggling back.
    VirtualPad again;
    // A second pad is needed because the first is gone for good. Plugging it in must not resume
    // the run, and pulling it out must not toggle the pause.
    ASSERT_TRUE(again.ok());
    Tick(2);
    again.Unplug();
    TickSeconds(0.2f);
    EXPECT_TRUE(Paused());
}
