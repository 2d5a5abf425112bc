// Touches, mouse and keys through the injection API, and a tap that reaches a collider through a
// ray from the camera.
#include <SDL.h>
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"

namespace kv::test {
namespace {

// Injects touches, mouse, keys and SDL events, then checks what a game reading Input once per
// frame would see. The tests queue events, call Input::BeginFrame and read the result, often
// stepping again without new events to watch a phase run out. Input and Screen are static, so the
// fixture resets the input around each test and fixes a 400 by 300 screen for the coordinate
// checks. The Application tests need no fixture. The last test ticks a whole engine, so that a tap
// travels through camera and physics to a component.
struct InputTest : ::testing::Test {
    void SetUp() override {
        Input::Reset();
        Screen::SetSize(400, 300);
    }
    void TearDown() override { Input::Reset(); }
    // Collects the phases in the order Input lists the touches, so a test can compare the whole
    // frame at once and an extra touch fails it too.
    static std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> p;
        for (const Touch& t : Input::touches()) p.push_back(t.phase);
        return p;
    }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameEach) {
    Input::InjectTouch(0, TouchPhase::Began, {10, 20});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 20));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    // No event arrived for this frame, so the held finger turns from Began to Stationary.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(0, TouchPhase::Moved, {15, 40});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Movement since the last frame: (15 - 10, 40 - 20) = (5, 20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 20));
    Input::InjectTouch(0, TouchPhase::Ended, {15, 40});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A lifted finger is listed for one frame as Ended and is gone in the next.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapWithinOneFrameIsSeenLandingThenLifting) {
    // One call supplies both landing and lifting. They come out on separate frames, so code that
    // looks once per frame misses neither.
    Input::InjectTap({50, 60});
    Input::BeginFrame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    Input::BeginFrame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    Input::BeginFrame();
    EXPECT_TRUE(Phases().empty());
}

TEST_F(InputTest, FingersGetTheLowestFreeIdAndFocusLossCancelsThem) {
    Input::InjectTouch(0, TouchPhase::Began, {1, 1});
    Input::InjectTouch(1, TouchPhase::Began, {2, 2});
    Input::BeginFrame();
    Input::InjectTouch(0, TouchPhase::Ended, {1, 1});
    // This frame reports finger 0 as Ended; the following one drops it.
    Input::BeginFrame();
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes a place in the list, not a finger id: with finger 0 gone, place 0 holds
    // finger 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    Input::InjectTouch(7, TouchPhase::Began, {3, 3});  // asks for 7, which is free
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);

    Input::CancelAll();
    Input::BeginFrame();
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Canceled}));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseActsAsFingerZeroAndKeysHaveEdges) {
    Input::InjectMouseButton(0, true, {100, 200});
    Input::InjectKey(KeyCode::LeftArrow, true);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::anyKeyDown());

    Input::InjectMouseMove({130, 190});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The mouse went from (100, 200) to (130, 190), hence (30, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, -10));
    // The down edge lasts for the frame of the press, while GetKey stays true until the release.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_EQ(Input::mousePosition(), Vec3(130, 190, 0));

    Input::InjectMouseButton(0, false, {130, 190});
    Input::InjectKey(KeyCode::LeftArrow, false);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));

    // Without mouse simulation the mouse is only a mouse.
    Input::simulateMouseWithTouches = false;
    Input::InjectMouseButton(0, true, {1, 1});
    Input::BeginFrame();
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, SdlEventsBecomeTouchesWithYUpAndKeysByName) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = 99;
    e.tfinger.x = 0.25f;
    // SDL gives finger positions as fractions of the window with y growing downward. On the 400 by
    // 300 screen this becomes x = 0.25 * 400 = 100 and y = (1 - 0.1) * 300 = 270.
    e.tfinger.y = 0.1f;  // near the top of the screen
    EXPECT_TRUE(Input::HandleSdlEvent(e));
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_F11;
    Input::HandleSdlEvent(k);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL's own finger id, 99 here, is not passed on; the first finger down becomes 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 100, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 270, 1e-3f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));

    // SDL's mouse copy of a finger is not a second touch.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes from touches with this id, which is how they can be told
    // from a real mouse.
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    Input::HandleSdlEvent(m);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST(ApplicationTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {{"https://example.org/korvane", true},
                 {"HTTP://example.org", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"market://details?id=x", false},
                 {"https://example.org/\n; rm -rf ~", false},
                 {"", false},
                 {"httpsx://example.org", false}};
    // The scheme matches in either case, but as a whole: httpsx is refused although it begins with
    // https. A line break refuses an address whose start is fine.
    for (const Case& c : cases) EXPECT_EQ(Application::IsOpenableURL(c.url), c.ok) << c.url;
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
}

TEST(ApplicationTest, FocusAndPauseAreSentOncePerChange) {
    // Application's state is static, and the test counts on starting focused: otherwise the first
    // NotifyFocus(false) would be no change.
    Application::ResetForTests();
    std::vector<std::string> log;
    int a = Application::OnFocusChanged([&](bool f) { log.push_back(f ? "focus" : "blur"); });
    int b = Application::OnPause([&](bool p) { log.push_back(p ? "pause" : "resume"); });
    Application::NotifyFocus(false);
    // Repeats the current state, so nothing is logged.
    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    Application::Unsubscribe(a);
    // The focus listener is gone by now, so the log gains nothing, yet isFocused still follows the
    // change.
    Application::NotifyFocus(true);
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume"}));
    EXPECT_TRUE(Application::isFocused());
    // The callbacks hold a reference to the local log, so they must be removed before it goes out
    // of scope.
    Application::Unsubscribe(b);
    Application::ResetForTests();
}

// Hands each landing touch to the first object a ray from the main camera hits, as the game's
// touch dispatcher does for its buttons.
class TapDispatcher : public Component {
    KV_COMPONENT(TapDispatcher)
  public:
    std::vector<SceneObject*> hits;
    uint32_t mask = Physics::AllLayers;
    void Update() override {
        for (const Touch& t : Input::touches()) {
            // Reacts to the landing frame alone, so a tap that lasts several frames counts once.
            if (t.phase != TouchPhase::Began) continue;
            Camera* cam = Camera::main();
            if (!cam) continue;
            RaycastHit hit;
            if (Physics::Raycast(cam->ScreenPointToRay(Vec3(t.position, 0)), hit, 150, mask))
                hits.push_back(hit.gameObject);
        }
    }
};

TEST_F(InputTest, TapOnAQuadWithAColliderReachesItThroughACameraRay) {
    Stage stage(nullptr);
    stage.engine.AddModule(std::make_unique<PhysicsModule>());
    stage.engine.AddModule(std::make_unique<InputModule>());
    // Equal to the step passed to Tick below, so each tick covers one fixed step.
    Time::setFixedDeltaTime(0.02f);
    stage.camera->transform().setPosition({0, 1, -2});

    auto makeButton = [&](const char* name, const Vec3& pos) {
        auto* r = stage.Add(Mesh::Quad(2, 1), pos, Material::Create("Unlit/Color"), name);
        auto* box = r->gameObject().AddComponent<BoxCollider>();
        // As wide and high as the quad, so what can be hit matches what is drawn.
        box->setSize({2, 1, 0.1f});
        r->gameObject().layer = 13;
        return &r->gameObject();
    };
    SceneObject* left = makeButton("left", {-3, 1, 10});
    SceneObject* right = makeButton("right", {3, 1, 10});
    auto* dispatcher = stage.engine.CreateObject("input")->AddComponent<TapDispatcher>();
    // Bit 13 matches the layer given to the buttons.
    dispatcher->mask = 1u << 13;
    stage.engine.Tick(0.02f);  // colliders join the world

    // Off centre but inside the right button, which spans x from 2 to 4 and y from 0.5 to 1.5.
    Vec3 onRight = stage.camera->WorldToScreenPoint({3.5f, 1.2f, 10});
    Input::InjectTap(Vec2(onRight));
    stage.engine.Tick(0.02f);
    // The second tick carries the lift, which must not add another hit.
    stage.engine.Tick(0.02f);
    ASSERT_EQ(dispatcher->hits.size(), 1u);
    EXPECT_EQ(dispatcher->hits[0], right);

    Vec3 onLeft = stage.camera->WorldToScreenPoint({-3, 1, 10});
    // The buttons end at x = -2 and x = 2, so a ray through x = 0 passes between them.
    Vec3 between = stage.camera->WorldToScreenPoint({0, 1, 10});
    Input::InjectTap(Vec2(between));
    stage.engine.Tick(0.02f);
    // The earlier tap still has its lift to come in this tick, so this one uses another finger.
    Input::InjectTap(Vec2(onLeft), 1);
    stage.engine.Tick(0.02f);
    // One hit more than before: the tap between the buttons added none.
    ASSERT_EQ(dispatcher->hits.size(), 2u);
    EXPECT_EQ(dispatcher->hits[1], left);
}

}  // namespace
}  // namespace kv::test
