/*
 * Builds the shield and phantom buttons in code. Button makes the touchable root with its
 * collider, anchor and SpecialItemInGameplay; the faces and their labels are then hung beneath it
 * and handed to that component, which holds them from there on. Node is the common base of the
 * helpers, so roots, faces and texts share the interface's touch layer.
 */
#include "game/ui/PowerupButtons.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/player/SpecialItemInGameplay.h"
#include "game/ui/InLevelInterface.h"
#include "game/ui/MenuListener_InLevelText.h"
#include "game/ui/ScreenAnchor.h"

using kv::Color;
using kv::SceneObject;
using kv::Vec2;
using kv::Vec3;

namespace {

// Used for both the drawn panel and the collider, so the touch area keeps matching the picture
// when the size changes.
constexpr Vec2 kSize{1.7f, 1.25f};

SceneObject* Node(kv::Engine& e, SceneObject* parent, const char* name, Vec3 at = {0, 0, 0}) {
    SceneObject* o = e.CreateObject(name, &parent->transform());
    o->layer = InLevelInterface::TouchLayer;
    o->transform().setLocalPosition(at);
    return o;
}

void Face(SceneObject* o, const Color& c) {
    // A colour with alpha below 1 needs the blending shader; the three faces built here, at 0.9
    // and 0.6, take that branch.
    auto m = kv::Material::Create(c.a < 1 ? "Unlit/Transparent" : "Unlit/Color", c);
    m->doubleSided = true;
    auto* r = o->AddComponent<kv::MeshRenderer>();
    r->mesh = kv::Mesh::RoundedPanel(kSize.x, kSize.y, 0.35f, 5);
    r->setSharedMaterial(m);
    r->sortingOrder = 2;
}

kv::TextMesh* Label(kv::Engine& e, SceneObject* parent, const char* name, const std::string& text, Vec3 at,
                    float size, const Color& c = {1, 1, 1, 1}) {
    SceneObject* o = Node(e, parent, name, at);
    auto* t = o->AddComponent<kv::TextMesh>();
    t->setText(text);
    t->setCharacterSize(size);
    t->setAnchor(kv::TextAnchor::MiddleCenter);
    t->setAlignment(kv::TextAlignment::Center);
    t->setColor(c);
    // Higher than the face's order of 2, to keep the text on top of its panel.
    t->sortingOrder = 10;
    return t;
}

SpecialItemInGameplay* Button(kv::Engine& e, SceneObject* hud, const char* name, Vec2 offset,
                              kv::Handle<kv::Camera> view) {
    SceneObject* o = Node(e, hud, name);
    o->AddComponent<kv::BoxCollider>()->size = {kSize.x, kSize.y, 0.4f};
    auto* a = o->AddComponent<ScreenAnchor>();
    // Bottom-left corner, so positive offsets move the button inward. In a view of half width 7.5
    // the scale is 1 and the shield's centre lands at x = -7.5 + 1.2 = -6.3.
    a->anchor = {-1, -1};
    a->offset = offset;
    a->view = view;
    return o->AddComponent<SpecialItemInGameplay>();
}

}  // namespace

void BuildPowerupButtons(kv::Engine& e, SceneObject* hud, kv::Handle<kv::Camera> view) {
    // Without a HUD there is no parent to build under, and nothing is created.
    if (!hud) return;
    SpecialItemInGameplay* shield = Button(e, hud, "ShieldButton", {1.2f, 3.05f}, view);
    shield->type = SpecialItemInGameplayType::SHIELD;
    SceneObject* face = Node(e, &shield->gameObject(), "Enabled");
    Face(face, {0.1f, 0.55f, 0.7f, 0.9f});
    Label(e, face, "Label", "SHIELD", {0, 0.22f, -0.05f}, 0.32f);
    kv::TextMesh* count = Label(e, face, "Count", "", {0, -0.25f, -0.05f}, 0.4f, {0.75f, 0.95f, 1, 1});
    // The count is created empty; this listener is given the text and the SHIELD_SHORT_TEXT type,
    // so no number is written here.
    auto* l = count->gameObject().AddComponent<MenuListener_InLevelText>();
    l->type = MenuListener_InLevelTextType::SHIELD_SHORT_TEXT;
    l->textMesh = count;
    shield->enabled = face;

    // The centres are 3.15 - 1.2 = 1.95 apart and the faces 1.7 wide, which leaves a gap of 0.25
    // at full scale. Changing kSize or either offset changes that gap.
    SpecialItemInGameplay* phantom = Button(e, hud, "PhantomButton", {3.15f, 3.05f}, view);
    phantom->type = SpecialItemInGameplayType::PHANTOM;
    SceneObject* on = Node(e, &phantom->gameObject(), "Enabled");
    Face(on, {0.45f, 0.25f, 0.75f, 0.9f});
    Label(e, on, "Label", "PHANTOM", {0, 0.22f, -0.05f}, 0.3f);
    SceneObject* off = Node(e, &phantom->gameObject(), "Disabled");
    Face(off, {0.2f, 0.2f, 0.25f, 0.6f});
    Label(e, off, "Label", "PHANTOM", {0, 0.22f, -0.05f}, 0.3f, {0.6f, 0.6f, 0.65f, 1});
    Label(e, off, "Locked", "OFF", {0, -0.25f, -0.05f}, 0.3f, {0.6f, 0.6f, 0.65f, 1});
    // The two faces occupy the same spot. Nothing here picks which one shows; the component
    // receives both for that.
    phantom->enabled = on;
    phantom->disabled = off;
    // Parented to the enabled face, so the seconds disappear together with it when the disabled
    // face is shown.
    phantom->text = Label(e, on, "Seconds", "", {0, -0.25f, -0.05f}, 0.42f, {0.9f, 0.8f, 1, 1});
}
