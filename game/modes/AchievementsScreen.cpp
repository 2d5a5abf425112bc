/*
 * Builds the achievements screen as a tree of objects and runs its opening, closing and redrawing.
 * BuildScreen() lays everything out once with empty titles and unlit marks, stores handles to the
 * rows and bars, and leaves the content switched off. Show() finds the live screen through the
 * singleton; Open() recounts, switches the content on and calls Refresh(), which copies each
 * achievement's state into the row of the same index. The camera and touch dispatcher sit under
 * the content, so they switch on and off with it.
 */
#include "game/modes/AchievementsScreen.h"

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/modes/Achievements.h"
#include "game/modes/AchievementsProgressBar.h"
#include "game/player/MirvakInputManager.h"
#include "game/ui/ScreenAnchor.h"

namespace {

using kv::Color;
using kv::SceneObject;
using kv::Vec2;
using kv::Vec3;

// Node() puts every object on this layer and the screen's camera draws this layer alone, so an
// object created without Node() needs the layer set by hand to appear.
constexpr int kTouchLayer = 13;
// Out of sight of the menu's own cameras.
const Vec3 kRootPosition{0, -4000, 0};

constexpr Color kBackdrop{0.03f, 0.04f, 0.08f, 1};
constexpr Color kPanel{0.08f, 0.11f, 0.19f, 1};
constexpr Color kGold{1, 0.8f, 0.15f, 1};
constexpr Color kText{1, 1, 1, 1};
constexpr Color kMuted{0.45f, 0.5f, 0.6f, 1};
constexpr Color kTrack{0.16f, 0.19f, 0.27f, 1};
constexpr Color kFill{0.2f, 0.75f, 0.85f, 1};
constexpr Color kSpeedFill{1, 0.55f, 0.1f, 1};
// Used both when the marks are built and when Refresh() draws an unearned row, so the two looks
// stay equal.
constexpr Color kMarkOff{0.2f, 0.23f, 0.3f, 1};

std::shared_ptr<kv::Material> Solid(const Color& c) {
    auto m = kv::Material::Create("Unlit/Color", c);
    m->doubleSided = true;
    return m;
}

SceneObject* Node(kv::Engine& e, SceneObject* parent, const std::string& name, Vec3 pos = {0, 0, 0}) {
    SceneObject* o = e.CreateObject(name, &parent->transform());
    o->layer = kTouchLayer;
    o->transform().setLocalPosition(pos);
    return o;
}

// Each call makes its own material, so the meshes built here do not start out sharing one. The
// orders used in this screen run from -5 for the backdrop through 0 to 3 for panel, bars and
// marks, with texts at 10.
kv::MeshRenderer* Draw(SceneObject* o, std::shared_ptr<kv::Mesh> mesh, const Color& c, int order) {
    auto* r = o->AddComponent<kv::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setSharedMaterial(Solid(c));
    r->sortingOrder = order;
    return r;
}

kv::TextMesh* Text(kv::Engine& e, SceneObject* parent, const std::string& name, const std::string& text,
                   Vec3 pos, float size, kv::TextAnchor anchor, const Color& color) {
    SceneObject* o = Node(e, parent, name, pos);
    auto* t = o->AddComponent<kv::TextMesh>();
    t->setText(text);
    t->setCharacterSize(size);
    t->setAnchor(anchor);
    t->setAlignment(kv::TextAlignment::Left);
    t->setColor(color);
    t->sortingOrder = 10;
    return t;
}

// A labelled bar: the text sits on the bar's own object, the fill on a pivot at its left end.
AchievementsProgressBar* Bar(kv::Engine& e, SceneObject* parent, const std::string& name,
                             const std::string& caption, int type, float y, const Color& fill) {
    const float length = 7.5f;
    SceneObject* row = Node(e, parent, name, {0, y, 0});
    Text(e, row, "Caption", caption, {-7.6f, 0, -0.05f}, 0.3f, kv::TextAnchor::MiddleLeft, kMuted);
    Draw(Node(e, row, "Track", {-0.2f, 0, 0.02f}), kv::Mesh::RoundedPanel(length + 0.2f, 0.42f, 0.12f, 3),
         kTrack, 1);
    // The fill grows rightwards because the scaled object is the pivot, not the quad. The pivot
    // sits at -0.2 - 3.75 = -3.95 and the quad's centre 3.75 to its right, so a fraction of 0.5
    // covers -3.95 to -0.2 and a full bar ends at 3.55, short of the value text at 4.0.
    SceneObject* pivot = Node(e, row, "Fill", {-0.2f - length * 0.5f, 0, 0});
    Draw(Node(e, pivot, "Quad", {length * 0.5f, 0, 0}), kv::Mesh::Quad(length, 0.28f), fill, 2);
    kv::TextMesh* value =
        Text(e, row, "Value", "", {4.0f, 0, -0.05f}, 0.32f, kv::TextAnchor::MiddleLeft, kText);
    auto* bar = value->gameObject().AddComponent<AchievementsProgressBar>();
    // Both fields must be set before the bar first updates: the default type is 0, and an empty
    // handle means nothing gets scaled.
    bar->type = type;
    bar->progressBar = pivot;
    return bar;
}

SceneObject* BuildScreen(kv::Engine& e) {
    SceneObject* root = e.CreateTemplate(AchievementsScreen::TemplateName);
    root->layer = kTouchLayer;
    root->transform().setLocalPosition(kRootPosition);
    auto* screen = root->AddComponent<AchievementsScreen>();

    SceneObject* content = Node(e, root, "Content");
    screen->content = content;
    SceneObject* camObj = Node(e, content, "Camera", {0, 0, -10});
    auto* cam = camObj->AddComponent<kv::Camera>();
    // From z = -10 the clip range of 0.1 to 40 takes in the whole layout, from the texts just in
    // front of the board to the backdrop at z = 2.
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 40;
    cam->clearFlags = kv::CameraClearFlags::Depth;
    cam->depth = 20;
    cam->cullingMask = 1u << kTouchLayer;
    camObj->AddComponent<MirvakInputManager>();

    // The backdrop hides the menu behind; the board keeps its layout on any screen shape.
    Draw(Node(e, content, "Backdrop", {0, 0, 2}), kv::Mesh::Quad(80, 80), kBackdrop, -5);
    SceneObject* board = Node(e, content, "Board");
    auto* anchor = board->AddComponent<ScreenAnchor>();
    // Slightly wider than the 16.2 panel, which leaves a narrow margin at each side.
    anchor->fitWidth = 16.4f;
    anchor->view = cam;
    Draw(Node(e, board, "Panel", {0, -0.35f, 0.5f}), kv::Mesh::RoundedPanel(16.2f, 8.4f, 0.4f, 5), kPanel, 0);
    kv::TextMesh* title = Text(e, board, "Title", "ACHIEVEMENTS", {0, 4.45f, -0.05f}, 0.7f,
                               kv::TextAnchor::MiddleCenter, kGold);
    title->setAlignment(kv::TextAlignment::Center);

    screen->bars.push_back(Bar(e, board, "EarnedBar", "EARNED", 0, 3.25f, kFill));
    screen->bars.push_back(Bar(e, board, "SpeedBar", "SPEED RECORD", 1, 2.6f, kSpeedFill));

    // Two columns of eleven.
    for (int i = 0; i < Achievements::Count; ++i) {
        // Index 10 ends the left column at y = 1.85 - 5 = -3.15, and index 11 starts the right one
        // back at 1.85. An index of 22 would get column 2, which shares the right column's x and
        // would land on row 11, so a longer table needs a new layout here.
        const int col = i / 11, line = i % 11;
        Vec3 at{col == 0 ? -7.4f : 0.4f, 1.85f - float(line) * 0.5f, -0.05f};
        SceneObject* row = Node(e, board, "Row" + std::to_string(i), at);
        // Refresh() finds the parts of a row by the names "Mark" and "Title"; renaming one here
        // alone would leave it unchanged on the screen without any error.
        Draw(Node(e, row, "Mark", {0.15f, 0, 0}), kv::Mesh::RoundedPanel(0.3f, 0.3f, 0.08f, 2), kMarkOff, 3);
        Text(e, row, "Title", "", {0.5f, 0, 0}, 0.3f, kv::TextAnchor::MiddleLeft, kMuted);
        screen->rows.push_back(row);
    }

    SceneObject* back = Node(e, board, "Back", {0, -4.1f, -0.05f});
    Draw(back, kv::Mesh::RoundedPanel(3.2f, 0.8f, 0.22f, 4), {0.24f, 0.3f, 0.42f, 1}, 2);
    back->AddComponent<kv::BoxCollider>()->size = {3.2f, 0.8f, 0.4f};
    Text(e, back, "Label", "BACK", {0, 0, -0.05f}, 0.38f, kv::TextAnchor::MiddleCenter, kText)
        ->setAlignment(kv::TextAlignment::Center);
    // The button's default is to open, so the one on the screen itself has to be switched to
    // closing.
    back->AddComponent<AchievementsScreenButton>()->open = false;

    // Only the content is switched off. The root stays active with the screen component on it, so
    // the screen can register itself and be opened later.
    content->SetActive(false);
    return root;
}

}  // namespace

void BuildAchievementsScreenTemplate(kv::Engine& engine) {
    // Hands the library the building function rather than a finished screen.
    kv::TemplateLibrary::Of(engine).AddBuilder(AchievementsScreen::TemplateName, BuildScreen);
}

void AchievementsScreen::Awake() {
    SetInstance(this);
}

void AchievementsScreen::OnDestroy() {
    // Clears the registration only if it is still this screen's, so a screen destroyed after
    // another has registered does not unregister the newer one.
    if (Stored().get() == this) ClearInstance();
}

bool AchievementsScreen::Show() {
    AchievementsScreen* s = instance();
    if (!s) return false;
    s->Open();
    return true;
}

void AchievementsScreen::Hide() {
    if (AchievementsScreen* s = instance()) s->Close();
}

bool AchievementsScreen::IsOpen() {
    AchievementsScreen* s = instance();
    return s && s->isOpen();
}

bool AchievementsScreen::isOpen() const {
    // The content's active flag is the only record of being open, so there is no second state to
    // keep in step. A lost content object counts as closed.
    kv::SceneObject* c = content.get();
    return c && c->activeSelf();
}

void AchievementsScreen::Open() {
    // Must come before Refresh(): the earned bar reads the cached counts, which awards alone do
    // not update.
    Achievements::ReLoadProgress();
    if (kv::SceneObject* c = content.get()) c->SetActive(true);
    Refresh();
}

void AchievementsScreen::Close() {
    if (kv::SceneObject* c = content.get()) c->SetActive(false);
}

void AchievementsScreen::Refresh() {
    const std::vector<Achievement>& list = Achievements::ListOfAchievements();
    // Rows and achievements are paired by index and the shorter list sets the end, so a mismatch
    // leaves the extra ones untouched.
    for (size_t i = 0; i < rows.size() && i < list.size(); ++i) {
        kv::SceneObject* row = rows[i].get();
        if (!row) continue;
        const bool have = list[i].have;
        if (kv::Transform* t = row->transform().Find("Title"))
            if (auto* text = t->gameObject().GetComponent<kv::TextMesh>()) {
                text->setText(list[i].name);
                text->setColor(have ? kText : kMuted);
            }
        if (kv::Transform* m = row->transform().Find("Mark"))
            if (auto* r = m->gameObject().GetComponent<kv::MeshRenderer>())
                if (kv::Material* mat = r->material()) mat->setColor(have ? kGold : kMarkOff);
    }
    for (auto& b : bars)
        if (AchievementsProgressBar* bar = b.get()) bar->UpdateProgressBar();
}

void AchievementsScreen::Update() {
    // The open test keeps a closed screen from reacting to Escape.
    if (isOpen() && kv::Input::GetKeyDown(kv::KeyCode::Escape)) Close();
}

void AchievementsScreenButton::OnTouch() {
    if (open)
        AchievementsScreen::Show();
    else
        AchievementsScreen::Hide();
}
