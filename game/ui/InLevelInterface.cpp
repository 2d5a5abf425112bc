/*
 * Builds the whole in-level interface in code, as one template: Install registers Build, which
 * makes the root, its camera and managers, then the tutorial card, the HUD, the strip for a hidden
 * HUD and the windows. The Builder helpers create the nodes, and the Build functions store
 * pointers to them in the managers and listeners that drive them later. Order matters: the camera
 * has to exist before anything is anchored, the managers before the parts that fill in their
 * fields, and a window before a button that opens it.
 */
#include "game/ui/InLevelInterface.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "game/modes/TimeCount.h"
#include "game/modes/TimeCountDigitInst.h"
#include "game/modes/TimeManager.h"
#include "game/modes/Tutorial.h"
#include "game/player/ButtonsControl.h"
#include "game/player/GasBar.h"
#include "game/player/MirvakInputManager.h"
#include "game/player/TankGas.h"
#include "game/services/WatchVideo.h"
#include "game/services/submitRatings.h"
#include "game/shop/EarnListenerChangeStatus.h"
#include "game/shop/FillGasButton.h"
#include "game/shop/FillTankMenu.h"
#include "game/shop/PurchaseConfirm.h"
#include "game/shop/RepairByHealthPacks.h"
#include "game/shop/ShopButton.h"
#include "game/shop/UpsellButtonInLevel.h"
#include "game/ui/Allerts.h"
#include "game/ui/BackButton.h"
#include "game/ui/ChangeMenu_ByActive.h"
#include "game/ui/GameplayFlowButton.h"
#include "game/ui/GuiManager.h"
#include "game/ui/HudFuelBar.h"
#include "game/ui/HudManager.h"
#include "game/ui/MenuListener_InLevelText.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/Palette.h"
#include "game/ui/PowerupButtons.h"
#include "game/ui/RepairPanel_Listener.h"
#include "game/ui/ScreenAnchor.h"
#include "game/ui/VelocityText.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

namespace InLevelInterface {
namespace {

using kv::Color;
using kv::SceneObject;
using kv::Vec2;
using kv::Vec3;
using TextType = MenuListener_InLevelTextType;

constexpr float kPi = 3.14159265f;
// Far below the road: the gameplay camera never sees it.
const Vec3 kRootPosition{0, -2000, 0};

// Both sides are drawn, so triangle winding does not decide whether a shape shows. The countdown
// hinge and the needle's pivot turn their meshes away from the usual facing. Each call makes a new
// material, which lets one object's colour or texture offset change without touching another's.
std::shared_ptr<kv::Material> Mat(const char* shader, const Color& c) {
    auto m = kv::Material::Create(shader, c);
    m->doubleSided = true;
    return m;
}
std::shared_ptr<kv::Material> Solid(const Color& c) {
    // Blending is used only when the colour needs it: alpha 0.85 takes the transparent shader,
    // alpha 1 the opaque one.
    return Mat(c.a < 1 ? "Unlit/Transparent" : "Unlit/Color", c);
}

void Finish(kv::Mesh& m, const char* name) {
    m.name = name;
    // Every normal is -z, toward the interface camera at z = -10. The count comes from the
    // vertices, as do the bounds, so callers fill in the vertices before calling this.
    m.normals.assign(m.vertices.size(), Vec3(0, 0, -1));
    m.RecalculateBounds();
    m.UploadMeshData();
}

// A quad facing the interface camera with a chosen stretch of texture.
std::shared_ptr<kv::Mesh> UvQuad(float w, float h, Vec2 uvMin, Vec2 uvMax, float pivotY = 0) {
    auto m = std::make_shared<kv::Mesh>();
    float hx = w * 0.5f;
    // pivotY slides the quad along y so that its node's origin need not be its middle. A flap face
    // of height 0.75 with pivotY -0.375 runs from y = -0.75 to 0, which puts its top edge exactly
    // on the hinge.
    float y0 = -h * 0.5f + pivotY, y1 = h * 0.5f + pivotY;
    m->vertices = {{-hx, y0, 0}, {-hx, y1, 0}, {hx, y1, 0}, {hx, y0, 0}};
    m->uv = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    Finish(*m, "UvQuad");
    return m;
}

// A ring whose texture u runs clockwise from the top, so a fill by offset empties it evenly.
std::shared_ptr<kv::Mesh> Ring(float inner, float outer, int segments) {
    auto m = std::make_shared<kv::Mesh>();
    // The loop makes one more pair of points than there are segments. The last pair repeats the
    // first position but with u = 1 instead of 0; sharing the first pair would make the closing
    // segment run the texture backwards. With 72 segments that is 73 pairs, or 146 vertices.
    for (int i = 0; i <= segments; ++i) {
        float u = float(i) / segments;
        // u = 0 gives 90 degrees, the top, and u = 0.25 gives 0 degrees, the right side, so a
        // growing u goes clockwise as the camera sees it.
        float a = kPi * 0.5f - u * 2 * kPi;
        Vec3 d(std::cos(a), std::sin(a), 0);
        m->vertices.push_back(d * inner);
        m->vertices.push_back(d * outer);
        m->uv.push_back({u, 0});
        m->uv.push_back({u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Even indices are inner points and odd ones outer, so a and b are this pair and c and d
        // the next. Segment 0 becomes triangles 0, 1, 3 and 0, 3, 2.
        uint32_t a = uint32_t(2 * i), b = a + 1, c = a + 2, d = a + 3;
        m->triangles.insert(m->triangles.end(), {a, b, d, a, d, c});
    }
    Finish(*m, "Ring");
    return m;
}

// A triangle fan around vertex 0, shaded from the centre colour to the rim colour by vertex
// colours. The rim's first point is stored again at the end, so the last triangle can use i + 1
// without wrapping: 32 segments give 34 vertices, and the last triangle is 0, 32, 33.
std::shared_ptr<kv::Mesh> Disc(float radius, int segments, const Color& rim, const Color& centre) {
    auto m = std::make_shared<kv::Mesh>();
    m->vertices.push_back({0, 0, 0});
    m->colors.push_back(centre);
    m->uv.push_back({0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        float a = -float(i) / segments * 2 * kPi;
        m->vertices.push_back({std::cos(a) * radius, std::sin(a) * radius, 0});
        m->colors.push_back(rim);
        m->uv.push_back({0.5f, 0.5f});
    }
    for (int i = 1; i <= segments; ++i)
        m->triangles.insert(m->triangles.end(), {0u, uint32_t(i), uint32_t(i + 1)});
    Finish(*m, "Disc");
    return m;
}

// Flat shapes assembled from boxes with vertex colours (the material colour tints them).
std::shared_ptr<kv::Mesh> Shape(const std::vector<std::pair<Vec3, Vec3>>& boxes, const Color& c) {
    kv::MeshBuilder b;
    for (auto& [centre, size] : boxes) b.AddBox(centre, size, c);
    return b.Build("Icon");
}

// Makes nodes and their components with the settings the interface shares. Node needs a parent
// that exists, and it puts each object on the touch layer, the same layer that is handed to the
// interface camera. The helpers return the component or node they made, so callers finish the
// setup on the result.
class Builder {
  public:
    explicit Builder(kv::Engine& e) : e_(e) {}

    SceneObject* Root() {
        SceneObject* r = e_.CreateTemplate(TemplateName);
        r->layer = TouchLayer;
        return r;
    }

    SceneObject* Node(SceneObject* parent, const std::string& name, Vec3 pos = {0, 0, 0}) {
        // The position set below is local to the parent, so moving a window or panel carries its
        // contents along.
        SceneObject* o = e_.CreateObject(name, &parent->transform());
        o->layer = TouchLayer;
        o->transform().setLocalPosition(pos);
        return o;
    }

    // order settles which flat shape is drawn over another. The meshes here use -5 for a window's
    // backdrop, about 0 to 1 for panels, and 2 to 4 for button faces, bars, digits and icons.
    kv::MeshRenderer* Draw(SceneObject* o, std::shared_ptr<kv::Mesh> mesh, std::shared_ptr<kv::Material> mat,
                           int order = 0) {
        auto* r = o->AddComponent<kv::MeshRenderer>();
        r->mesh = std::move(mesh);
        r->setSharedMaterial(std::move(mat));
        r->sortingOrder = order;
        return r;
    }

    SceneObject* Panel(SceneObject* parent, const std::string& name, Vec3 pos, Vec2 size, const Color& c,
                       float radius = 0.3f, int order = 0) {
        SceneObject* o = Node(parent, name, pos);
        Draw(o, kv::Mesh::RoundedPanel(size.x, size.y, radius, 5), Solid(c), order);
        return o;
    }

    kv::TextMesh* Text(SceneObject* parent, const std::string& name, const std::string& text, Vec3 pos,
                       float size, kv::TextAnchor anchor = kv::TextAnchor::MiddleCenter,
                       const Color& color = Palette::Text) {
        SceneObject* o = Node(parent, name, pos);
        auto* t = o->AddComponent<kv::TextMesh>();
        t->setText(text);
        t->setCharacterSize(size);
        t->setAnchor(anchor);
        t->setAlignment(kv::TextAlignment::Center);
        t->setColor(color);
        // Text sorts at 10, above the highest order given to a mesh here, which is 4, so a label
        // is not covered by its own button or panel.
        t->sortingOrder = 10;
        return t;
    }

    MenuListener_InLevelText* Counter(SceneObject* parent, const std::string& name, TextType type, Vec3 pos,
                                      float size, kv::TextAnchor anchor = kv::TextAnchor::MiddleCenter,
                                      const Color& color = Palette::Text) {
        // The text starts empty because its content belongs to the listener, which gets both the
        // mesh to write to and the type that selects the value.
        kv::TextMesh* t = Text(parent, name, "", pos, size, anchor, color);
        auto* l = t->gameObject().AddComponent<MenuListener_InLevelText>();
        l->type = type;
        l->textMesh = t;
        return l;
    }

    // A touchable button: a rounded face with a collider on the touch layer and a label.
    template <class B>
    B* Button(SceneObject* parent, const std::string& name, const std::string& label, Vec3 pos, Vec2 size,
              const Color& c, float labelSize = 0.42f) {
        SceneObject* o = Node(parent, name, pos);
        // The corner radius is 28% of the shorter side, so small and wide buttons look alike: a
        // 3.6 by 1.0 button gets 0.28, a 1.2 square one about 0.34.
        Draw(o, kv::Mesh::RoundedPanel(size.x, size.y, std::min(size.x, size.y) * 0.28f, 5), Solid(c), 2);
        auto* col = o->AddComponent<kv::BoxCollider>();
        col->size = {size.x, size.y, 0.4f};
        // The node's name matters: the back buttons in BuildWindows look their text up as "Label".
        // The small negative z puts the text in front of the face.
        Text(o, "Label", label, {0, 0, -0.05f}, labelSize);
        // The behaviour is added last, when the face, collider and label are already there, and is
        // returned so that the caller can set its type or target.
        return o->AddComponent<B>();
    }

    ScreenAnchor* Anchor(SceneObject* o, Vec2 anchor, Vec2 offset, float fitWidth = 0) {
        // The anchor counts from -1 to 1 across the view, left to right and bottom to top, and the
        // offset moves the node from there. The score panel, 3.6 wide, is anchored at {-1, 1} with
        // an x offset of 2.05, which leaves 2.05 - 1.8 = 0.25 between it and the left edge.
        auto* a = o->AddComponent<ScreenAnchor>();
        a->anchor = anchor;
        a->offset = offset;
        a->fitWidth = fitWidth;
        // The camera is copied at this moment, so camera_ must be set before the first anchor is
        // made.
        a->view = camera_;
        return a;
    }

    kv::Handle<kv::Camera> camera_;

  private:
    kv::Engine& e_;
};

// One flip-card digit: a dark card, two fixed halves and a flap with two faces on a hinge. All
// four faces show the same digit strip but have a material each, so every face can stand at its
// own digit. The quads only choose the upper or lower half of the texture; the digit comes from
// the material's offset.
TimeCountDigitInst* MakeDigit(Builder& b, SceneObject* parent, const std::string& name, Vec3 pos) {
    const float w = 1.0f, h = 1.5f;
    SceneObject* d = b.Node(parent, name, pos);
    b.Draw(b.Node(d, "Card", {0, 0, 0.05f}), kv::Mesh::RoundedPanel(w + 0.12f, h + 0.12f, 0.12f, 3),
           Solid({0.02f, 0.02f, 0.04f, 1}), 1);
    auto strip = DigitStrip();
    auto face = [&](SceneObject* p, const char* n, bool upper, Vec3 at, float pivot) {
        SceneObject* f = b.Node(p, n, at);
        auto mat = Mat("Unlit/Texture", Color::white());
        mat->setMainTexture(strip);
        // One tenth of the strip is one digit, so an x offset of 0.7 would show the 7.
        mat->setMainTextureScale({0.1f, 1});
        b.Draw(f, UvQuad(w, h * 0.5f, {0, upper ? 0.5f : 0}, {1, upper ? 1 : 0.5f}, pivot), mat, 3);
        return f;
    };
    auto* inst = d->AddComponent<TimeCountDigitInst>();
    SceneObject* upperNew = face(d, "UpperNew", true, {0, h * 0.25f, 0}, 0);
    SceneObject* lowerOld = face(d, "LowerOld", false, {0, -h * 0.25f, 0}, 0);
    SceneObject* hinge = b.Node(d, "Hinge", {0, 0, -0.03f});
    // At 89 degrees the flap is almost edge-on to the camera. Its two faces also start inactive,
    // so a digit at rest shows just the fixed halves.
    hinge->transform().setLocalEulerAngles({89, 0, 0});
    // The flap hangs below its hinge: its front is the new digit's lower half, its back the old
    // digit's upper half.
    SceneObject* front = face(hinge, "FlapFront", false, {0, 0, 0}, -h * 0.25f);
    SceneObject* back = face(hinge, "FlapBack", true, {0, 0, 0.002f}, -h * 0.25f);
    front->SetActive(false);
    back->SetActive(false);
    // The four faces go in as a fixed sequence: upper half, flap front, flap back, lower half.
    // Reordering them would hand the digit's animation the wrong pieces.
    inst->charts = {upperNew, front, back, lowerOld};
    inst->axis = hinge;
    return inst;
}

TimeCount* MakeCountdown(Builder& b, SceneObject* parent, Vec3 pos, int type) {
    SceneObject* c = b.Node(parent, "Countdown", pos);
    // The cards are 1.12 wide and their centres 1.16 apart, which leaves a gap of 0.04 between
    // tens and units.
    auto* tens = MakeDigit(b, c, "Tens", {-0.58f, 0, 0});
    auto* units = MakeDigit(b, c, "Units", {0.58f, 0, 0});
    kv::TextMesh* unit =
        b.Text(c, "Unit", "Secunds", {0, -1.1f, 0}, 0.34f, kv::TextAnchor::MiddleCenter, Palette::Muted);
    auto* t = c->AddComponent<TimeCount>();
    t->type = type;
    // Tens come first, then units, matching their places on screen.
    t->timeCountDigit = {tens, units};
    t->timeUnitText = unit;
    return t;
}

// A fuel dial whose needle goes from E to F over the wait for the free tank.
void BuildFuelDial(Builder& b, SceneObject* parent, Vec3 at) {
    SceneObject* dial = b.Node(parent, "FuelDial", at);
    b.Draw(dial, Disc(0.5f, 32, {0.2f, 0.24f, 0.32f, 1}, {0.05f, 0.06f, 0.1f, 1}),
           Mat("Unlit/Color", Color::white()), 2);
    b.Text(dial, "E", "E", {-0.3f, 0.12f, -0.02f}, 0.2f, kv::TextAnchor::MiddleCenter, Palette::Health);
    b.Text(dial, "F", "F", {0.3f, 0.12f, -0.02f}, 0.2f, kv::TextAnchor::MiddleCenter, Palette::Go);
    // The gauge turns its needle about its parent's y; this pivot points that axis at the viewer.
    SceneObject* pivot = b.Node(dial, "Pivot", {0, 0, -0.03f});
    pivot->transform().setLocalEulerAngles({-90, 0, 0});
    SceneObject* needle = b.Node(pivot, "Needle");
    b.Draw(needle,
           Shape({{{0, 0.2f, 0}, {0.05f, 0.4f, 0.01f}}, {{0, 0, 0}, {0.1f, 0.1f, 0.01f}}}, Palette::SpeedBar),
           Mat("Unlit/Color", Color::white()), 4);
    auto* g = needle->AddComponent<GasGauge>();
    // The two end angles are symmetric, a sweep of 136 degrees, so the middle between E and F is
    // angle 0.
    g->startPoint = -68;  // at E; positive angles turn clockwise as seen
    g->endPoint = 68;
}

struct WindowParts {
    SceneObject* root;
    SceneObject* body;
};

// The common frame of a window. The tag marks its root as a window for GuiManager, and the 80 by
// 80 backdrop behind the panel darkens the view around it. The rim is 0.3 larger than the panel in
// both directions, so a border of 0.15 shows on every side. The window is built active;
// BuildWindows hides it at the end.
WindowParts MakeWindow(Builder& b, SceneObject* windows, const std::string& name, const std::string& title,
                       const Color& rim = Palette::Rim) {
    SceneObject* w = b.Node(windows, name);
    w->tag = GuiManager::WindowTag;
    // The fitted width of 9.8 is the 9.5 rim plus 0.15 on either side.
    b.Anchor(w, {0, 0}, {0, -0.3f}, 9.8f);
    b.Draw(b.Node(w, "Backdrop", {0, 0, 1.5f}), kv::Mesh::Quad(80, 80), Solid(Palette::Backdrop), -5);
    b.Panel(w, "Rim", {0, 0, 0.6f}, {9.5f, 6.5f}, rim, 0.5f, 0);
    b.Panel(w, "Panel", {0, 0, 0.5f}, {9.2f, 6.2f}, Palette::Window, 0.42f, 1);
    b.Text(w, "Title", title, {0, 2.35f, 0}, 0.62f);
    return {w, w};
}

SceneObject* BuildHud(Builder& b, SceneObject* root, GuiManager* gui, HudManager* hud) {
    SceneObject* h = b.Node(root, "HUD");
    // Both managers get the HUD node: HudManager switches it through HudSetActive, and GuiManager
    // keeps its own pointer.
    gui->hud = h;
    hud->hud = h;

    // Score, top left.
    SceneObject* score = b.Panel(h, "ScorePanel", {}, {3.6f, 1.1f}, Palette::Panel, 0.35f);
    // The three panels on the left share the x offset 2.05 and the width 3.6, so their edges line
    // up. Measured down from the top of the view, the score covers 0.25 to 1.35, the packs 1.55 to
    // 2.55 and the fuel 2.7 to 3.4. A change to one height means moving the panels below it.
    b.Anchor(score, {-1, 1}, {2.05f, -0.8f});
    SceneObject* coin = b.Node(score, "CoinIcon", {-1.25f, 0, -0.05f});
    b.Draw(coin, Disc(0.36f, 24, {0.85f, 0.55f, 0.05f, 1}, {1, 0.92f, 0.35f, 1}),
           Mat("Unlit/Color", Color::white()), 4);
    hud->coinIcon = coin;
    b.Counter(score, "Score", TextType::SCORE_SHORT_TEXT, {-0.7f, 0, -0.05f}, 0.62f,
              kv::TextAnchor::MiddleLeft);

    // Health packs and nitro under it.
    SceneObject* packs = b.Panel(h, "PacksPanel", {}, {3.6f, 1.0f}, Palette::Panel, 0.35f);
    b.Anchor(packs, {-1, 1}, {2.05f, -2.05f});
    SceneObject* hp = b.Node(packs, "HealthIcon", {-1.25f, 0, -0.05f});
    // The cross carries its colour in its vertices under a white material, because HudManager sets
    // this material's colour every frame for the damage blink. White leaves the cross as built; a
    // colour kept in the material would be overwritten.
    b.Draw(hp,
           Shape({{{0, 0, 0}, {0.56f, 0.18f, 0.02f}}, {{0, 0, 0}, {0.18f, 0.56f, 0.02f}}}, Palette::Health),
           Mat("Unlit/Color", Color::white()), 4);
    hud->healthIcon = hp;
    b.Counter(packs, "HealthPacks", TextType::HEALTH_SHORT_TEXT, {-0.8f, 0, -0.05f}, 0.5f,
              kv::TextAnchor::MiddleLeft);
    SceneObject* ni = b.Node(packs, "NitroIcon", {0.35f, 0, -0.05f});
    b.Draw(ni,
           Shape({{{0, -0.06f, 0}, {0.26f, 0.42f, 0.02f}},
                  {{0, 0.2f, 0}, {0.12f, 0.16f, 0.02f}},
                  {{0, 0.3f, 0}, {0.2f, 0.05f, 0.02f}}},
                 Palette::Nitro),
           Mat("Unlit/Color", Color::white()), 4);
    hud->nitroIcon = ni;
    b.Counter(packs, "Nitro", TextType::BOOST_SHORT_TEXT, {0.75f, 0, -0.05f}, 0.5f,
              kv::TextAnchor::MiddleLeft);

    // Fuel.
    SceneObject* fuel = b.Panel(h, "FuelPanel", {}, {3.6f, 0.7f}, Palette::Panel, 0.3f);
    b.Anchor(fuel, {-1, 1}, {2.05f, -3.05f});
    b.Text(fuel, "Label", "FUEL", {-1.2f, 0, -0.05f}, 0.3f, kv::TextAnchor::MiddleCenter, Palette::Muted);
    b.Draw(b.Node(fuel, "Track", {0.35f, 0, -0.02f}), kv::Mesh::Quad(2.3f, 0.26f),
           Solid({0.2f, 0.22f, 0.28f, 1}), 2);
    // The pivot stands at the left end of the track: the track is centred at 0.35 and 2.3 wide, so
    // 0.35 - 1.15 = -0.8. HudFuelBar scales this node along x, and scaling leaves the node's
    // origin where it is.
    SceneObject* fillPivot = b.Node(fuel, "Fill", {-0.8f, 0, -0.04f});
    {
        auto m = UvQuad(2.3f, 0.26f, {0, 0}, {1, 1});
        for (auto& v : m->vertices) v.x += 1.15f;  // grows from its left end
        m->RecalculateBounds();
        b.Draw(fillPivot, m, Mat("Unlit/Color", Palette::Gold), 3);
    }
    // The component sits on the panel and is pointed at the fill, so the scaling affects the bar
    // but not the label or the track.
    fuel->AddComponent<HudFuelBar>()->fill = fillPivot;

    // Pause, top right.
    auto* pause =
        b.Button<GameplayFlowButton>(h, "PauseButton", "II", {}, {1.2f, 1.2f}, Palette::Neutral, 0.55f);
    pause->type = GameplayFlowButtonType::Pause;
    // Buttons placed by an anchor are created at {} since the anchor decides where they stand.
    b.Anchor(&pause->gameObject(), {1, 1}, {-0.9f, -0.9f});

    // Speedometer with the health ring, bottom right, kept low and small enough to stay under
    // the car's lanes (the car drives across the lower middle of the view).
    SceneObject* speedo = b.Node(h, "Speedometer");
    // At scale 0.8 the ring's outer radius of 1.62 becomes about 1.3, so it ends some 0.45 short
    // of the right edge. The speed bar below it ends about 0.12 above the bottom edge.
    b.Anchor(speedo, {1, -1}, {-1.75f, 1.85f})->baseScale = 0.8f;
    b.Draw(b.Node(speedo, "Dial", {0, 0, 0.05f}),
           Disc(1.5f, 48, {0.04f, 0.05f, 0.09f, 0.85f}, {0.1f, 0.12f, 0.18f, 0.85f}),
           Mat("Unlit/Transparent", Color::white()), 0);
    SceneObject* ring = b.Node(speedo, "HealthRing", {0, 0, 0});
    {
        // The ring shows a window of the bar texture 0.17 wide, whose filled part ends at u = 0.5.
        // Damage 0 puts the window at about 0.325 to 0.495, all filled. Damage 0.5 starts it at
        // about 0.412, so roughly the first 52% of the ring, clockwise from the top, is filled.
        // Damage 1 starts it at 0.5, which is empty. The scale and the offset formula in
        // HudManager have to change together.
        auto mat = Mat("Unlit/Transparent", HudManager::HealthRingColor(0));
        mat->setMainTexture(BarTexture());
        mat->setMainTextureScale({HudManager::HealthRingScale, 1});
        mat->setMainTextureOffset({HudManager::HealthRingOffset(0), 0});
        b.Draw(ring, Ring(1.3f, 1.62f, 72), mat, 2);
    }
    hud->hpCircleBar = ring;
    kv::TextMesh* speedText = b.Text(speedo, "Speed", "0", {0, 0.2f, -0.05f}, 0.95f);
    auto* vt = speedText->gameObject().AddComponent<VelocityText>();
    vt->text = speedText;
    hud->speed = vt;
    kv::TextMesh* unitText =
        b.Text(speedo, "Unit", "", {0, -0.55f, -0.05f}, 0.34f, kv::TextAnchor::MiddleCenter, Palette::Muted);
    vt->unit = true;
    vt->unitLabel = unitText;

    // Speed bar under the dial.
    SceneObject* bar = b.Node(speedo, "SpeedBar", {0, -1.95f, 0});
    b.Draw(b.Node(bar, "Frame", {0, 0, 0.03f}), kv::Mesh::RoundedPanel(3.5f, 0.42f, 0.12f, 3),
           Solid({0.04f, 0.05f, 0.09f, 0.85f}), 0);
    {
        // The bar shows half of the texture at a time. Speed 0 starts at 0.5 and shows only the
        // empty half; speed 100 starts at 0.25 and is half filled; speed 200 starts at 0 and is
        // full. Beyond that the offset goes negative, and the texture's clamping keeps the bar
        // full.
        auto mat = Mat("Unlit/Transparent", Palette::SpeedBar);
        mat->setMainTexture(BarTexture());
        mat->setMainTextureScale({0.5f, 1});
        mat->setMainTextureOffset({HudManager::SpeedBarOffset(0), 0});
        b.Draw(bar, UvQuad(3.3f, 0.24f, {0, 0}, {1, 1}), mat, 2);
    }
    hud->speedBar = bar;

    // The alert line over the car: speed milestones, chest multipliers, messages of the run.
    SceneObject* alert = b.Node(h, "AlertLine");
    // Anchored to the middle of the view and raised by 1.2, so the line keeps its distance from
    // the centre whatever the screen's shape.
    b.Anchor(alert, {0, 0}, {0, 1.2f});
    kv::TextMesh* alertText =
        b.Text(alert, "Text", "", {0, 0, 0}, 0.6f, kv::TextAnchor::MiddleCenter, Palette::Gold);
    alert->AddComponent<Allerts>()->text = alertText;

    // Warnings under the alert line: nearly out of fuel, or the car badly hurt.
    SceneObject* warn = b.Node(h, "Warnings");
    b.Anchor(warn, {0, 1}, {0, -1.5f});
    auto* warnings = warn->AddComponent<Warnings>();
    warnings->lowGasWarning =
        &b.Text(warn, "LowGas", "LOW FUEL!", {0, 0, 0}, 0.5f, kv::TextAnchor::MiddleCenter, Palette::Gold)
             ->gameObject();
    warnings->healthWarning = &b.Text(warn, "Damage", "HEAVY DAMAGE!", {0, 0, 0}, 0.5f,
                                      kv::TextAnchor::MiddleCenter, Palette::Health)
                                   ->gameObject();

    // Steering buttons of the button scheme (they hide themselves in the swipe scheme).
    auto steer = [&](const char* name, const char* label, ButtonControlType type, Vec2 anchor, Vec2 offset,
                     Vec2 size, const Color& c) {
        // The lambda returns the anchor rather than the button, so that nitro and repair can add a
        // second placement for an upright screen.
        auto* bc = b.Button<ButtonsControl>(h, name, label, {}, size, c, 0.5f);
        bc->_controlButtonType = type;
        return b.Anchor(&bc->gameObject(), anchor, offset);
    };
    // The left button spans 0.35 to 2.05 from the screen's left edge and the right one 2.3 to 4.0,
    // which leaves 0.25 between them.
    steer("LeftButton", "<", ButtonControlType::LEFT, {-1, -1}, {1.2f, 1.2f}, {1.7f, 1.7f},
          {0.18f, 0.22f, 0.32f, 0.8f});
    steer("RightButton", ">", ButtonControlType::RIGHT, {-1, -1}, {3.15f, 1.2f}, {1.7f, 1.7f},
          {0.18f, 0.22f, 0.32f, 0.8f});
    // Nitro and repair side by side along the bottom edge, left of the speedometer.
    // Upright, there is no room between the steering buttons and the speedometer: the two stand
    // above the steering and power-up buttons instead.
    steer("BoostButton", "NITRO", ButtonControlType::BOOST, {1, -1}, {-4.5f, 0.9f}, {1.8f, 1.2f},
          {0.15f, 0.4f, 0.85f, 0.85f})
        ->SetPortrait({-1, -1}, {3.15f, 4.75f});
    // Counted from the right edge, repair covers 5.7 to 7.3 and nitro 3.6 to 5.4, so they stand
    // 0.3 apart and clear of the speedometer, which reaches to about 3.15. Upright, repair stands
    // over the left steering button and nitro over the right one, at the same x offsets.
    steer("RepairButton", "FIX", ButtonControlType::HP, {1, -1}, {-6.5f, 0.9f}, {1.6f, 1.2f},
          {0.75f, 0.15f, 0.2f, 0.85f})
        ->SetPortrait({-1, -1}, {1.2f, 4.75f});
    return h;
}

// A single line along the bottom edge with four counters, 3 units apart and centred on the strip.
// It starts inactive and is returned so that Build can hand it to GuiManager.
SceneObject* BuildOnHideHud(Builder& b, SceneObject* root) {
    SceneObject* strip = b.Panel(root, "OnHideHud", {0, 0, 0.2f}, {12.4f, 0.8f}, Palette::Panel, 0.3f);
    b.Anchor(strip, {0, -1}, {0, 0.55f}, 12.6f);
    b.Counter(strip, "Score", TextType::ON_HIDE_HUD_SCORE, {-4.5f, 0, -0.05f}, 0.36f);
    b.Counter(strip, "Nitro", TextType::ON_HIDE_HUD_NITRO, {-1.5f, 0, -0.05f}, 0.36f);
    b.Counter(strip, "HP", TextType::ON_HIDE_HUD_HP, {1.5f, 0, -0.05f}, 0.36f);
    b.Counter(strip, "Cash", TextType::ON_HIDE_HUD_TOTAL_SCORE, {4.5f, 0, -0.05f}, 0.36f,
              kv::TextAnchor::MiddleCenter, Palette::Gold);
    strip->SetActive(false);
    return strip;
}

// The tutorial's card under the top of the HUD, with an arrow per step that pulses while it waits.
void BuildTutorialOverlay(Builder& b, SceneObject* node) {
    // Tutorial goes on the outer node while the card below it starts hidden, so hiding the card
    // does not switch off the component that has to show it again.
    auto* tutorial = node->AddComponent<Tutorial>();
    SceneObject* card = b.Panel(node, "Card", {0, 0, 0.3f}, {9.6f, 1.9f}, Palette::Panel, 0.35f);
    ScreenAnchor* at = b.Anchor(card, {0, 1}, {0, -2.75f}, 9.8f);
    // Below the counters, which take the top of a narrow screen.
    at->SetPortrait({0, 1}, {0, -5.1f});
    // The rim is larger by 0.1 on every side and sorts at -1, below the card's 0, so only its edge
    // is visible.
    b.Panel(card, "Rim", {0, 0, 0.02f}, {9.8f, 2.1f}, Palette::Rim, 0.4f, -1);
    tutorial->caption = b.Text(card, "Caption", "", {0.6f, 0.3f, -0.05f}, 0.4f);
    tutorial->hint =
        b.Text(card, "Hint", "", {0.6f, -0.45f, -0.05f}, 0.28f, kv::TextAnchor::MiddleCenter, Palette::Muted);
    // The position in this list is the step's index in stepObjects: sideways arrows first, then
    // up, then down. The arrows share one spot on the card and start hidden, so a new step needs
    // its arrow at the matching place in the list.
    for (const char* arrow : {"\u2190 \u2192", "\u2191", "\u2193"}) {
        SceneObject* a = b.Node(card, "Arrow", {-4.0f, 0, -0.05f});
        b.Text(a, "Glyph", arrow, {0, 0, 0}, 0.8f, kv::TextAnchor::MiddleCenter, Palette::Gold);
        a->SetActive(false);
        tutorial->stepObjects.push_back(a);
    }
    card->SetActive(false);
    tutorial->tutorialObjects.push_back(card);
}

// The usual button and the height of a window's bottom row. With centres at -2.1 and 2.1, two such
// buttons cover -3.9 to -0.3 and 0.3 to 3.9, well inside the panel's half width of 4.6. The row's
// lower edge, -2.35, stays above the panel's at -3.1.
constexpr Vec2 kButton{3.6f, 1.0f};
constexpr float kRow = -1.85f;

// Builds each window as a direct child of one node and stores its root in GuiManager. The lambdas
// below make the repeated pieces: text, back buttons, links, video offers and product rows. Being
// a direct child matters, because the loop at the end hides exactly those; anything deeper keeps
// its own active flag and appears with its window.
void BuildWindows(Builder& b, SceneObject* root, GuiManager* gui) {
    SceneObject* ws = b.Node(root, "Windows", {0, 0, 0.1f});
    auto body = [&](SceneObject* w, const std::string& text, float y = 1.2f) {
        b.Text(w, "Body", text, {0, y, 0}, 0.36f, kv::TextAnchor::MiddleCenter, Palette::Muted);
    };
    // toGame and exit are separate flags: the stores pass neither, the offers made during a run
    // pass toGame, and the buttons that give up the run pass exit, which also gives them the stop
    // colour.
    auto back = [&](SceneObject* w, const char* label, Vec3 pos, bool toGame, bool exit) {
        auto* bb = b.Button<BackButton>(w, "BackButton", label, pos, kButton,
                                        exit ? Palette::Stop : Palette::Neutral);
        bb->backToGame = toGame;
        bb->isExitFromGame = exit;
        // This relies on Button having created a child called "Label" that carries a TextMesh.
        bb->btnText = bb->gameObject().transform().Find("Label")->gameObject().GetComponent<kv::TextMesh>();
        return bb;
    };
    // The target menu is stored as a pointer right away, so it must already be built. That fixes
    // the order of the windows in this function.
    auto open = [&](SceneObject* w, const char* label, Vec3 pos, SceneObject* menu, const Color& c) {
        auto* o = b.Button<ChangeMenu_ByActive>(w, "Open", label, pos, kButton, c);
        o->parent = w;
        o->Menu = menu;
        return o;
    };
    const Vec3 left{-2.1f, kRow, 0}, right{2.1f, kRow, 0}, centre{0, kRow, 0};
    // A rewarded video for what the window is about: its button, and the line that takes its
    // place when no video could be shown.
    auto videoOffer = [&](SceneObject* w, Vec3 at, WatchVideo::WatchVideoButton kind,
                          EarnListenerChangeStatus_type type, Touchable* after) {
        // The video button and the failure text share one parent, and the listener that swaps them
        // sits on that parent. Hiding either child therefore leaves the listener active. Both
        // children are built active here.
        SceneObject* v = b.Node(w, "Video", at);
        auto* watch =
            b.Button<WatchVideo>(v, "WatchVideo", "WATCH A VIDEO", {}, {3.6f, 0.75f}, Palette::Video, 0.3f);
        watch->type = kind;
        watch->PreviousWindow = w;
        SceneObject* failed = b.Node(v, "Failure");
        b.Text(failed, "Text", "No video right now", {}, 0.3f, kv::TextAnchor::MiddleCenter, Palette::Muted);
        auto* panel = v->AddComponent<EarnListenerChangeStatus>();
        panel->type = type;
        // This may be null: the fuel offer passes no button, the others pass the window's own back
        // button.
        panel->back = after;
        panel->watchVideo = &watch->gameObject();
        panel->failure = failed;
    };

    // A row of real-money products: title, what it gives and the store's price.
    auto products = [&](SceneObject* w, std::initializer_list<const char*> ids, const Color& c) {
        // Products are 2.8 wide and 3.0 apart, so three of them stand at -3, 0 and 3 and cover
        // -4.4 to 4.4 of a panel that reaches 4.6. A fourth would be centred at 6, outside the
        // window.
        float x = -3.0f;
        for (const char* id : ids) {
            auto* sb = b.Button<ShopButton>(w, std::string("Buy_") + id, "", {x, -0.3f, 0}, {2.8f, 1.6f},
                                            Palette::Neutral);
            // The id names the product, while title, value and price are empty texts handed to the
            // shop item to be filled in. They take the place of the button's own label, which is
            // left blank.
            sb->shopItem.remoteName = id;
            sb->shopItem.title = b.Text(&sb->gameObject(), "Title", "", {0, 0.45f, -0.05f}, 0.27f);
            sb->shopItem.valueText = b.Text(&sb->gameObject(), "Value", "", {0, 0, -0.05f}, 0.36f,
                                            kv::TextAnchor::MiddleCenter, c);
            sb->shopItem.priceText = b.Text(&sb->gameObject(), "Price", "", {0, -0.45f, -0.05f}, 0.3f,
                                            kv::TextAnchor::MiddleCenter, Palette::Muted);
            x += 3.0f;
        }
    };

    // The stores first: other windows lead to them.
    auto gold = MakeWindow(b, ws, "MoreGold", "GOLD STORE", Palette::Gold);
    // The window's root is what gets stored, so showing or hiding it takes the backdrop, texts and
    // buttons along.
    gui->moreGold = gold.root;
    body(gold.root, "Gold buys fuel, nitro and repairs on the road.", 1.6f);
    b.Counter(gold.root, "Cash", TextType::ON_HIDE_HUD_TOTAL_SCORE, {0, 0.95f, 0}, 0.5f,
              kv::TextAnchor::MiddleCenter, Palette::Gold);
    products(gold.root, {"v1_pocket_change", "v1_gold_stack", "v1_trunk_full_of_gold"}, Palette::Gold);
    back(gold.root, "BACK", centre, false, false);

    auto health = MakeWindow(b, ws, "MoreHealth", "HEALTH STORE", Palette::Health);
    gui->moreHealth = health.root;
    body(health.root, "A health pack repairs your car, even after a crash.", 1.6f);
    b.Counter(health.root, "Packs", TextType::HEALTH_LONG_TEXT, {0, 0.95f, 0}, 0.5f);
    products(health.root, {"hp_1", "hp_2", "hp_3"}, Palette::Health);
    back(health.root, "BACK", centre, false, false);

    auto pause = MakeWindow(b, ws, "PauseMenu", "PAUSED");
    gui->pauseMenu = pause.root;
    body(pause.root, "The road waits for you.");
    // Both stores are reached from here with the pause window as parent. The links sit at y = 0.1,
    // a row above the Continue and Exit buttons.
    open(pause.root, "GOLD STORE", {-2.1f, 0.1f, 0}, gold.root, Palette::Shop);
    open(pause.root, "HEALTH STORE", {2.1f, 0.1f, 0}, health.root, Palette::Health);
    b.Button<GameplayFlowButton>(pause.root, "Continue", "CONTINUE", right, kButton, Palette::Go)->type =
        GameplayFlowButtonType::ContinueGameplay;
    b.Button<GameplayFlowButton>(pause.root, "Exit", "Exit", left, kButton, Palette::Stop)->type =
        GameplayFlowButtonType::Exit;

    auto save = MakeWindow(b, ws, "SaveMe", "", Palette::Stop);
    gui->saveMe = save.root;
    {
        // One window with two faces, for a driver with health packs and one without. Each face has
        // its own title, and GuiManager receives both meshes so the wording can be changed. The
        // countdown and the exit button belong to both cases, so they hang on the window itself.
        SceneObject* withPacks = b.Node(save.root, "WithPacks");
        SceneObject* noPacks = b.Node(save.root, "NoPacks");
        gui->M_CarIsSmashed_D__tittle_text_mesh =
            b.Text(withPacks, "Title", "Your Car is Smashed!", {0, 2.35f, 0}, 0.62f);
        gui->M_OutOfHP_D__tittle_text_mesh =
            b.Text(noPacks, "Title", "Your Car is Smashed!", {0, 2.35f, 0}, 0.62f);
        b.Counter(withPacks, "Keys", TextType::SAVEME_LONG_TEXT, {2.1f, 0.55f, 0}, 0.42f);
        b.Text(withPacks, "Cost", "one health pack", {2.1f, -0.05f, 0}, 0.3f, kv::TextAnchor::MiddleCenter,
               Palette::Muted);
        b.Button<RepairByHealthPacks>(withPacks, "Repair", "REPAIR", right, kButton, Palette::Go);
        b.Text(noPacks, "Out", "No health packs left", {2.1f, 0.4f, 0}, 0.32f, kv::TextAnchor::MiddleCenter,
               Palette::Muted);
        auto* get = open(noPacks, "GET PACKS", right, health.root, Palette::Health);
        // open made the face the link's parent, but the face is only a part of the window. The
        // link has to act on the whole window, so the root replaces it.
        get->parent = save.root;
        get->StopTimeCount = true;
        b.Text(save.root, "ContinueIn", "continue in", {-2.1f, 1.5f, 0}, 0.3f, kv::TextAnchor::MiddleCenter,
               Palette::Muted);
        TimeCount* c = MakeCountdown(b, save.root, {-2.1f, 0.3f, -0.05f}, 1);
        gui->licznikRepairMe = c;
        // The link is created before the countdown exists, so its pointer is filled in here. It is
        // the same countdown that GuiManager holds, which lets the link stop the running one.
        get->timeCount = c;
        back(save.root, "Exit", left, false, true);
        // Two listeners with opposite Show values, one per face, so the same condition that
        // reveals one face hides the other.
        auto* shown = save.root->AddComponent<RepairPanel_Listener>();
        shown->Show = true;
        shown->panel = withPacks;
        auto* hidden = save.root->AddComponent<RepairPanel_Listener>();
        hidden->Show = false;
        hidden->panel = noPacks;
    }

    auto needGold = MakeWindow(b, ws, "NeedMoreGold", "NOT ENOUGH GOLD", Palette::Gold);
    gui->needMoreGold = needGold.root;
    body(needGold.root, "Get more gold in the gold store.", 0.8f);
    open(needGold.root, "GOLD STORE", right, gold.root, Palette::Shop);
    back(needGold.root, "BACK", left, false, false);

    // A window that sells one more of something with a decline button.
    auto upsell = [&](const char* name, const char* title, const std::string& text, const char* button,
                      const char* label, UpsellType type) {
        // Nitro and shield use the same layout: text at 0.8, the video offer at -0.45 and the buy
        // and decline buttons in the bottom row. The type selects the matching video reward;
        // anything other than NITRO is treated as a shield.
        auto w = MakeWindow(b, ws, name, title, Palette::Nitro);
        body(w.root, text, 0.8f);
        auto* u = b.Button<UpsellButtonInLevel>(w.root, button, label, right, kButton, Palette::Nitro);
        u->type = type;
        u->previousMenu = w.root;
        // The decline button is made before the video offer because the offer takes a pointer to
        // it.
        BackButton* no = back(w.root, "NO THANKS", left, true, false);
        videoOffer(w.root, {0, -0.45f, 0},
                   type == UpsellType::NITRO ? WatchVideo::WatchVideoButton::NITRO
                                             : WatchVideo::WatchVideoButton::SHIELD,
                   type == UpsellType::NITRO ? EarnListenerChangeStatus_type::NITRO
                                             : EarnListenerChangeStatus_type::SHIELD,
                   no);
        return w.root;
    };
    gui->nitro = upsell("OutOfNitro", "OUT OF NITRO", "Fill the nitro tank for 500 gold.", "FillNitro",
                        "FILL NITRO", UpsellType::NITRO);
    gui->shield = upsell("OutOfShields", "OUT OF SHIELDS", "One more shield for 500 gold.", "AddShield",
                         "ADD SHIELD", UpsellType::SHILED);

    auto firstGas = MakeWindow(b, ws, "FirstTimeGas", "OUT OF GAS", Palette::Gold);
    gui->firstTimeGas = firstGas.root;
    body(firstGas.root, "Your first tank is on us!", 0.8f);
    // The only button of this window, so it stands in the centre and is wider than usual; there is
    // no way to decline.
    b.Button<FillGasButton>(firstGas.root, "FillFree", "FILL UP FREE", centre, {4.2f, 1.0f}, Palette::Go)
        ->free = true;

    {
        auto gas = MakeWindow(b, ws, "FillTankMenu", "OUT OF GAS", Palette::Gold);
        // The left column holds the countdown to the free tank, and the right column holds the
        // dial with one of two faces under it.
        auto* menu = gas.root->AddComponent<FillTankMenu>();
        gui->GasFill = menu;
        b.Text(gas.root, "FreeIn", "free tank in", {-2.1f, 1.5f, 0}, 0.3f, kv::TextAnchor::MiddleCenter,
               Palette::Muted);
        TimeCount* c = MakeCountdown(b, gas.root, {-2.1f, 0.3f, -0.05f}, 0);
        // The menu gets the countdown it has to run. The 0 passed above and the 1 in the save
        // window are the types that tell the two countdowns apart.
        menu->timeCount = c;
        BuildFuelDial(b, gas.root, {2.1f, 1.45f, -0.05f});
        // The tank is free once the wait is over (or a free tank was granted), else it costs cash.
        SceneObject* forCash = b.Node(gas.root, "ForCash");
        b.Text(forCash, "Price", "a full tank: 500 gold", {2.1f, 0.4f, 0}, 0.3f, kv::TextAnchor::MiddleCenter,
               Palette::Muted);
        auto* paid = b.Button<FillGasButton>(forCash, "Fill", "FILL UP", right, kButton, Palette::Go);
        paid->previousMenu = gas.root;
        SceneObject* freeFace = b.Node(gas.root, "Free");
        b.Text(freeFace, "Ready", "your free tank is ready", {2.1f, 0.4f, 0}, 0.3f,
               kv::TextAnchor::MiddleCenter, Palette::Muted);
        b.Button<FillGasButton>(freeFace, "FillFree", "FILL UP FREE", right, kButton, Palette::Go)->free =
            true;
        // The two faces take up the same place, so only one should be visible at a time; TankGas
        // receives both in order to switch them. The video offer is a child of the paid face, so
        // it disappears once the tank is free.
        auto* tank = gas.root->AddComponent<TankGas>();
        tank->Free = freeFace;
        tank->ForCash = forCash;
        back(gas.root, "Exit", left, false, true);
        // The window's only back leaves the run, so the video's tank goes back to the road instead.
        videoOffer(forCash, {2.1f, -0.5f, 0}, WatchVideo::WatchVideoButton::FUEL_UP,
                   EarnListenerChangeStatus_type::FUEL, nullptr);
    }

    auto hpUp = MakeWindow(b, ws, "HealthPackUp", "NO HEALTH PACKS", Palette::Health);
    gui->healtPackUp = hpUp.root;
    b.Counter(hpUp.root, "Packs", TextType::HEALTH_LONG_TEXT, {0, 0.8f, 0}, 0.45f);
    open(hpUp.root, "HEALTH STORE", right, health.root, Palette::Health);
    // Kept in a variable because the video offer below needs it as its way back to the game.
    BackButton* hpBack = back(hpUp.root, "BACK", left, true, false);
    videoOffer(hpUp.root, {0, -0.45f, 0}, WatchVideo::WatchVideoButton::HEALTH,
               EarnListenerChangeStatus_type::HEALTH, hpBack);

    auto earned = MakeWindow(b, ws, "HealthEarned", "HEALTH PACK EARNED", Palette::Go);
    gui->onHealthEarnedWindow = earned.root;
    // The same counter type as in the health store, so both windows report the same number of
    // packs.
    b.Counter(earned.root, "Packs", TextType::HEALTH_LONG_TEXT, {0, 0.8f, 0}, 0.45f);
    back(earned.root, "CONTINUE", centre, true, false);

    auto video = MakeWindow(b, ws, "EarnVideoFailure", "NO VIDEO", Palette::Stop);
    gui->earnVideoFailure = video.root;
    body(video.root, "The video could not be played. Try again later.", 0.8f);
    back(video.root, "BACK", centre, false, false);

    auto rate = MakeWindow(b, ws, "RateMe", "ENJOYING KORVANE?", Palette::Gold);
    gui->rateMe = rate.root;
    b.Text(rate.root, "Stars", "* * * * *", {0, 0.7f, 0}, 0.9f, kv::TextAnchor::MiddleCenter, Palette::Gold);
    body(rate.root, "Tell other drivers what you think.", -0.3f);
    b.Button<submitRatings>(rate.root, "Rate", "RATE", right, kButton, Palette::Go);
    // Both answers use the same component; isHideBtn is what makes this one the button that puts
    // the question off.
    b.Button<submitRatings>(rate.root, "Later", "LATER", left, kButton, Palette::Neutral)->isHideBtn = true;

    auto done = MakeWindow(b, ws, "FirstTimeGameOver", "MISSION COMPLETE", Palette::Go);
    gui->FirstTimeGameOver = done.root;
    b.Counter(done.root, "Score", TextType::ON_HIDE_HUD_SCORE, {0, 0.8f, 0}, 0.55f);
    b.Button<GameplayFlowButton>(done.root, "Exit", "Exit", centre, kButton, Palette::Go)->type =
        GameplayFlowButtonType::Exit;

    // Shown by the manager; hidden until then.
    for (kv::Transform* t : ws->transform().children()) t->gameObject().SetActive(false);

    // The store's confirm sheet, over every window.
    SceneObject* confirm = b.Node(root, "PurchaseConfirm", {0, 0, -0.4f});
    // The sheet hangs on the root instead of the windows node, so the loop above does not hide it.
    // Its z of -0.4 is nearer the camera than the windows' 0.1.
    b.Anchor(confirm, {0, 0}, {0, -0.3f}, 9.8f);
    confirm->AddComponent<PurchaseConfirm>();
}

}  // namespace

// Draws the digits 0 to 9 side by side into one texture of 480 by 72 pixels. It is built on the
// first call and shared by all the digit faces after that, so a change to it would show on every
// card. A cell of 48 by 72 has the same 2 to 3 proportion as the 1.0 by 1.5 card, which keeps the
// digits undistorted.
std::shared_ptr<kv::Texture> DigitStrip() {
    static std::shared_ptr<kv::Texture> strip;
    if (strip) return strip;
    const int cw = 48, ch = 72;
    auto tex = std::make_shared<kv::Texture>(cw * 10, ch, Color{0.13f, 0.14f, 0.17f, 1});
    tex->name = "DigitStrip";
    tex->wrapMode = kv::TextureWrapMode::Repeat;
    tex->mipmaps = false;
    auto font = kv::Font::Default();
    // Without a font the cells stay plain, and the strip is still finished, stored and returned,
    // so callers get a texture either way.
    if (font) {
        for (int d = 0; d < 10; ++d) {
            const kv::Font::Glyph& g = font->GetGlyph(uint32_t('0' + d));
            const auto& atlas = font->atlas();
            if (!atlas || atlas->width() <= 0) break;
            int aw = atlas->width(), ah = atlas->height();
            // The glyph's texture coordinates become pixel positions in the atlas. Rounding
            // matters because a product such as 63.9999 would be cut to 63 and shift the glyph by
            // a pixel.
            int gx = int(std::lround(g.u0 * aw)), gy = int(std::lround(g.v0 * ah));
            int gw = int(std::lround((g.u1 - g.u0) * aw)), gh = int(std::lround((g.v1 - g.v0) * ah));
            // Centres the glyph in its cell. Digit 3 with a width of 30 starts at 3 * 48 + (48 -
            // 30) / 2 = 153.
            int ox = d * cw + (cw - gw) / 2, oy = (ch - gh) / 2;
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    int tx = ox + x, ty = oy + y;
                    // A glyph larger than its cell gets a start outside it, for example 2 pixels
                    // to the left for a width of 52. Those pixels are dropped, so no digit spills
                    // into its neighbour or off the texture.
                    if (tx < d * cw || tx >= (d + 1) * cw || ty < 0 || ty >= ch) continue;
                    float a = atlas->GetPixel(gx + x, gy + y).a;
                    Color bg = tex->GetPixel(tx, ty);
                    // Blends from the card colour toward white by the glyph's coverage: red 0.13
                    // at half coverage becomes 0.13 + 0.87 * 0.5 = 0.565. Alpha stays 1, so the
                    // card remains solid.
                    tex->SetPixel(tx, ty,
                                  {bg.r + (1 - bg.r) * a, bg.g + (1 - bg.g) * a, bg.b + (1 - bg.b) * a, 1});
                }
        }
    }
    // The split between the two halves of every card.
    for (int x = 0; x < cw * 10; ++x) tex->SetPixel(x, ch / 2, {0.02f, 0.02f, 0.03f, 1});
    // Applied once after all the pixels are set, and only then stored for later calls.
    tex->Apply();
    strip = tex;
    return strip;
}

// A strip whose left half is white and whose right half is a translucent grey, with the border at
// u = 0.5, the value HudManager's offset formulas are built around. The health ring and the speed
// bar share it; each has its own material, so they scroll and tint it independently. White lets
// the material colour through unchanged.
std::shared_ptr<kv::Texture> BarTexture() {
    static std::shared_ptr<kv::Texture> bar;
    if (bar) return bar;
    const int w = 256, h = 4;
    auto tex = std::make_shared<kv::Texture>(w, h, Color::white());
    tex->name = "BarFill";
    // Clamping repeats the edge colour beyond 0 and 1, so an offset past either end shows more of
    // the same half instead of wrapping round to the other.
    tex->wrapMode = kv::TextureWrapMode::Clamp;
    tex->mipmaps = false;
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) tex->SetPixel(x, y, {0.25f, 0.28f, 0.35f, 0.45f});
    tex->Apply();
    bar = tex;
    return bar;
}

// The managers sit on the root, which stays active while the HUD and the windows are switched on
// and off below it.
kv::SceneObject* Build(kv::Engine& engine) {
    Builder b(engine);
    SceneObject* root = b.Root();
    root->transform().setLocalPosition(kRootPosition);

    SceneObject* camObj = b.Node(root, "InterfaceCamera", {0, 0, -10});
    // The camera stands 10 units in front of the root's plane, so smaller z values are nearer to
    // it. Panels and texts rely on that when they use a negative z to come forward.
    kv::Camera* cam = AddInterfaceCamera(camObj, ViewHalfHeight, TouchLayer);
    camObj->AddComponent<MirvakInputManager>();
    // Set before any part is built, since each anchor made later copies this handle.
    b.camera_ = cam;

    root->AddComponent<_Menu_LeveL_EventDispatcher>();
    root->AddComponent<TimeManager>();
    auto* hud = root->AddComponent<HudManager>();
    auto* gui = root->AddComponent<GuiManager>();

    SceneObject* tut = b.Node(root, "Tutorial");
    BuildTutorialOverlay(b, tut);
    gui->tutorial = tut;

    // BuildHud returns its node so that the power-up buttons can be placed under it; they then
    // appear and disappear with the HUD.
    SceneObject* hudRoot = BuildHud(b, root, gui, hud);
    BuildPowerupButtons(engine, hudRoot, b.camera_);
    gui->OnHideHudObject = BuildOnHideHud(b, root);
    BuildWindows(b, root, gui);
    return root;
}

void Install(kv::Engine& engine) {
    // Build is passed as a function, not called here, so its signature has to stay one the
    // template library accepts. The name is the same one Root gives the template.
    kv::TemplateLibrary::Of(engine).AddBuilder(TemplateName, Build);
}

}  // namespace InLevelInterface
