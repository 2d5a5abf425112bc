// The HUD's panels on every screen shape the game meets: none covers another and none leaves
// the view, in landscape and upright on a 9:16 and a tall 9:19.5 phone.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/render/Renderer.h"
#include "game/ui/InterfaceFixture.h"

namespace {

// Starts inside out, low corner at 1e9 and high corner at -1e9, so the first min and max in Grow
// take the renderer's own values. A box that nothing was added to still has x1 below x0, which is
// how empty() knows it.
struct Box2 {
    std::string name;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool empty() const { return x1 < x0; }
};

// Widens b to hold the bounds of t and its children, recursively. An inactive object ends the walk
// for its whole subtree, so hidden parts take up no room.
void Grow(Box2& b, kv::Transform& t) {
    if (!t.gameObject().activeInHierarchy()) return;
    if (auto* r = t.gameObject().GetComponent<kv::Renderer>()) {
        const kv::Bounds w = r->bounds();
        // A renderer without width and height draws nothing, yet its position would still stretch
        // the box.
        if (w.extents.x > 0 || w.extents.y > 0) {
            b.x0 = std::min(b.x0, w.min().x);
            b.y0 = std::min(b.y0, w.min().y);
            b.x1 = std::max(b.x1, w.max().x);
            b.y1 = std::max(b.y1, w.max().y);
        }
    }
    for (kv::Transform* c : t.children()) Grow(b, *c);
}

// Depth first, root included, exact name; the first match wins and null means no match. Inactive
// objects are found too, and such a panel then fails the test on its empty box.
kv::SceneObject* Named(kv::Transform& root, const std::string& name) {
    if (root.gameObject().name == name) return &root.gameObject();
    for (kv::Transform* c : root.children())
        if (kv::SceneObject* o = Named(*c, name)) return o;
    return nullptr;
}

class HudLayoutTest : public InterfaceTest {};

TEST_F(HudLayoutTest, NoPanelCoversAnotherOnAnyScreenShape) {
    kv::SceneObject* stars = engine->Instantiate(kv::TemplateLibrary::Of(*engine).Get("StarsDisplay"),
                                                 kv::Vec3(0), kv::Quat(1, 0, 0, 0));
    ASSERT_NE(stars, nullptr);
    const char* parts[] = {"ScorePanel",   "PacksPanel",   "FuelPanel",    "PauseButton",
                           "Speedometer",  "LeftButton",   "RightButton",  "BoostButton",
                           "RepairButton", "ShieldButton", "PhantomButton"};
    kv::Camera* view = gui->GetComponentInChildren<kv::Camera>(true);
    ASSERT_NE(view, nullptr);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        kv::Screen::SetSize(w, h);
        // Measured only after two frames at the new size, so that the layout has had time to move
        // the panels.
        Tick(2);
        std::vector<Box2> boxes;
        for (const char* p : parts) {
            kv::SceneObject* o = Named(gui->transform(), p);
            ASSERT_NE(o, nullptr) << p;
            Box2 b{p};
            Grow(b, o->transform());
            ASSERT_FALSE(b.empty()) << p;
            boxes.push_back(b);
        }
        Box2 s{"stars"};
        Grow(s, stars->transform());
        ASSERT_FALSE(s.empty());
        boxes.push_back(s);

        const kv::Vec3 c = view->transform().position();
        // At 1280x720 the half width is 1.78 times the half height, at 1080x2340 only 0.46 times.
        const float halfH = view->orthographicSize, halfW = halfH * float(w) / float(h);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box2& a = boxes[i];
            EXPECT_GE(a.x0, c.x - halfW - 1e-3f) << a.name;
            EXPECT_LE(a.x1, c.x + halfW + 1e-3f) << a.name;
            EXPECT_GE(a.y0, c.y - halfH - 1e-3f) << a.name;
            EXPECT_LE(a.y1, c.y + halfH + 1e-3f) << a.name;
            // Starting at i + 1 compares each pair once: 12 boxes make 66 pairs.
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box2& b = boxes[j];
                // A gap along one axis is enough, and touching edges count as apart.
                const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
                EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
            }
        }
    }
    // The screen size outlives the test, so the fixture's landscape size is put back.
    kv::Screen::SetSize(1280, 720);
}

}  // namespace
