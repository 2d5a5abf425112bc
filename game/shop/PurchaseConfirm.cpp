/*
 * Builds the confirm sheet from code in Awake, hides it and registers it as the sandbox store's
 * dialog. Ask stores the caller's callback, writes the question and shows the sheet; a button's
 * touch leads to Answer, which hides it and passes the choice back. The stored callback doubles as
 * the state: while it is set a question is open. Each question that is asked gets one answer, even
 * when a newer question or the sheet's destruction cuts it short.
 */
#include "game/shop/PurchaseConfirm.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/shop/SandboxBillingProvider.h"
#include "game/shop/ShopController.h"

namespace {
using kv::Color;
using kv::SceneObject;

// The parent's layer is copied at creation, so the parent's layer must be set before its children
// are made.
SceneObject* Node(kv::Engine& e, SceneObject* parent, const std::string& name, kv::Vec3 pos) {
    SceneObject* o = e.CreateObject(name, &parent->transform());
    o->layer = parent->layer;
    o->transform().setLocalPosition(pos);
    return o;
}

// Colours with an alpha below 1 get the transparent shader, which here is the backdrop at 0.6. The
// order sets the stacking: backdrop 20, rim 21, panel 22, button faces 23, with texts at 30.
void Draw(SceneObject* o, std::shared_ptr<kv::Mesh> mesh, const Color& c, int order) {
    auto* r = o->AddComponent<kv::MeshRenderer>();
    r->mesh = std::move(mesh);
    auto m = kv::Material::Create(c.a < 1 ? "Unlit/Transparent" : "Unlit/Color", c);
    m->doubleSided = true;
    r->setSharedMaterial(m);
    r->sortingOrder = order;
}

kv::TextMesh* Text(kv::Engine& e, SceneObject* parent, const std::string& text, kv::Vec3 pos, float size) {
    SceneObject* o = Node(e, parent, "Text", pos);
    auto* t = o->AddComponent<kv::TextMesh>();
    t->setText(text);
    t->setCharacterSize(size);
    t->setAnchor(kv::TextAnchor::MiddleCenter);
    t->setAlignment(kv::TextAlignment::Center);
    t->sortingOrder = 30;
    return t;
}
}  // namespace

void PurchaseConfirm::Awake() {
    Set(this);
    kv::Engine& e = engine();
    SceneObject* s = Node(e, &gameObject(), "Sheet", {0, 0, 0});
    sheet = s;
    // The backdrop swallows taps meant for the store behind.
    SceneObject* back = Node(e, s, "Backdrop", {0, 0, 0.3f});
    Draw(back, kv::Mesh::Quad(60, 60), {0, 0, 0, 0.6f}, 20);
    back->AddComponent<kv::BoxCollider>()->size = {60, 60, 0.1f};
    // The rim is 0.3 larger than the panel in both directions, so a border of 0.15 shows on each
    // side.
    Draw(Node(e, s, "Rim", {0, 0, 0.1f}), kv::Mesh::RoundedPanel(8.4f, 4.2f, 0.5f, 5), {1, 0.8f, 0.15f, 1},
         21);
    Draw(Node(e, s, "Panel", {0, 0, 0.05f}), kv::Mesh::RoundedPanel(8.1f, 3.9f, 0.42f, 5),
         {0.09f, 0.12f, 0.2f, 1}, 22);
    Text(e, s, "SANDBOX STORE", {0, 1.45f, 0}, 0.28f)->setColor({0.72f, 0.8f, 0.9f, 1});
    question = Text(e, s, "", {0, 0.55f, 0}, 0.36f);
    auto button = [&](const char* label, float x, bool buy, const Color& c) {
        SceneObject* o = Node(e, s, label, {x, -0.9f, 0});
        Draw(o, kv::Mesh::RoundedPanel(3.0f, 1.0f, 0.28f, 5), c, 23);
        o->AddComponent<kv::BoxCollider>()->size = {3.0f, 1.0f, 0.4f};
        auto* b = o->AddComponent<PurchaseConfirmButton>();
        b->buy = buy;
        // The mark is 0.2 larger than the face and one order below it, so it shows as a 0.1 frame
        // around the button. It is handed to the button as its active mesh.
        SceneObject* mark = Node(e, o, "Highlight", {0, 0, 0.02f});
        Draw(mark, kv::Mesh::RoundedPanel(3.2f, 1.2f, 0.34f, 5), {1, 0.85f, 0.2f, 1}, 22);
        b->activeMesh = mark;
        Text(e, o, label, {0, 0, -0.05f}, 0.4f);
    };
    button("BUY", 1.8f, true, {0.15f, 0.68f, 0.35f, 1});
    button("CANCEL", -1.8f, false, {0.78f, 0.2f, 0.2f, 1});
    // Hidden once everything is built, until Ask shows it.
    s->SetActive(false);
    // With another billing provider the cast gives null and the sheet is never registered.
    if (auto* sandbox = dynamic_cast<SandboxBillingProvider*>(&ShopController::Billing()))
        sandbox->SetConfirmDialog(
            [](const std::string& title, const std::string& price, std::function<void(bool)> done) {
                // The instance is looked up when a question comes, not captured, because the
                // provider keeps this callback after the sheet is gone. It then answers no, so the
                // purchase still ends.
                if (PurchaseConfirm* c = PurchaseConfirm::instance())
                    c->Ask(title, price, std::move(done));
                else
                    done(false);
            });
}

void PurchaseConfirm::OnDestroy() {
    // An open question is answered: the store does not wait for a sheet that is gone.
    if (done_) Answer(false);
    // Another sheet may have taken the instance in the meantime; it must not be cleared by this
    // one.
    if (Get() == this) Clear();
}

void PurchaseConfirm::Ask(const std::string& title, const std::string& price,
                          std::function<void(bool)> done) {
    // One question at a time: the earlier one is answered no before its callback is replaced, or
    // its purchase would wait forever.
    if (done_) Answer(false);
    done_ = std::move(done);
    if (kv::TextMesh* q = question.get()) q->setText("Buy " + title + " for " + price + "?");
    if (SceneObject* s = sheet.get()) s->SetActive(true);
}

void PurchaseConfirm::Answer(bool buy) {
    // The callback is taken out and the sheet hidden before the call, so a callback that asks a
    // new question keeps both its callback and its visible sheet. A second tap finds nothing
    // stored and has no effect.
    auto done = std::move(done_);
    done_ = nullptr;
    if (SceneObject* s = sheet.get()) s->SetActive(false);
    if (done) done(buy);
}
