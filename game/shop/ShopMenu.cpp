/*
 * Builds the shop and abilities screens from code and shows at most one of them, in step with the
 * main menu's camera station. Awake builds both and subscribes to the menu's show event; keys and
 * buttons then call Go, Leave or Close, which ask the menu to change station, and the resulting
 * event comes back through FollowStation to Open, the method that switches the screens. Where
 * there is no menu, or its station is already right, they call Open directly. Each LateUpdate
 * refits the screens to the camera and tells the key navigation which one is on top.
 */
#include "game/shop/ShopMenu.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/camera/MainMenuCameraManager.h"
#include "game/shop/AbilityStore.h"
#include "game/shop/AbillityPanel.h"
#include "game/shop/GetPack.h"
#include "game/shop/MorePacks.h"
#include "game/shop/PurchaseConfirm.h"
#include "game/shop/ShopButton.h"
#include "game/ui/MainMenuControler.h"
#include "game/ui/MenuKeyNavigation.h"
#include "game/ui/MenuLeveLEventHandlerType.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

namespace {

using kv::Color;
using kv::SceneObject;
using kv::Vec3;

constexpr int kTouchLayer = 13;
const Color kWindow{0.09f, 0.12f, 0.2f, 1}, kRim{0.85f, 0.55f, 0.1f, 1}, kCard{0.16f, 0.2f, 0.3f, 1};
const Color kGold{1, 0.8f, 0.15f, 1}, kMuted{0.72f, 0.8f, 0.9f, 1}, kHealth{0.95f, 0.35f, 0.4f, 1};
const Color kGo{0.15f, 0.68f, 0.35f, 1}, kDim{0.25f, 0.28f, 0.36f, 1}, kHighlight{1, 0.85f, 0.2f, 1};

// Helpers for ShopMenu::Build. Positions are local to the parent, and sorting orders decide what
// covers what: panels use 0 to 4 and text 10, so text is drawn over the panels.
struct Build {
    kv::Engine& e;
    SceneObject* Node(SceneObject* parent, const std::string& name, Vec3 pos) {
        SceneObject* o = e.CreateObject(name, &parent->transform());
        o->layer = kTouchLayer;
        o->transform().setLocalPosition(pos);
        return o;
    }
    SceneObject* Panel(SceneObject* parent, const std::string& name, Vec3 pos, float w, float h,
                       const Color& c, int order) {
        SceneObject* o = Node(parent, name, pos);
        auto* r = o->AddComponent<kv::MeshRenderer>();
        r->mesh = kv::Mesh::RoundedPanel(w, h, std::min(w, h) * 0.2f, 5);
        auto m = kv::Material::Create("Unlit/Color", c);
        m->doubleSided = true;
        r->setSharedMaterial(m);
        r->sortingOrder = order;
        return o;
    }
    kv::TextMesh* Text(SceneObject* parent, const std::string& name, const std::string& text, Vec3 pos,
                       float size, const Color& c = Color::white()) {
        SceneObject* o = Node(parent, name, pos);
        auto* t = o->AddComponent<kv::TextMesh>();
        t->setText(text);
        t->setCharacterSize(size);
        t->setAnchor(kv::TextAnchor::MiddleCenter);
        t->setAlignment(kv::TextAlignment::Center);
        t->setColor(c);
        t->sortingOrder = 10;
        return t;
    }
    // B needs an activeMesh member that takes a SceneObject. The highlight is 0.2 larger each way
    // and one order lower, so a 0.1 rim sticks out around the button.
    template <class B>
    B* Button(SceneObject* parent, const std::string& name, Vec3 pos, float w, float h, const Color& c) {
        SceneObject* o = Panel(parent, name, pos, w, h, c, 2);
        auto* col = o->AddComponent<kv::BoxCollider>();
        col->size = {w, h, 0.4f};
        B* b = o->AddComponent<B>();
        // The frame the menu's keys light on the chosen button.
        b->activeMesh = Panel(o, "Highlight", {0, 0, 0.03f}, w + 0.2f, h + 0.2f, kHighlight, 1);
        return b;
    }
    // A button of the screen's bottom row: BACK or the switch to the other screen.
    void Screen(SceneObject* parent, const std::string& name, const char* label, float x,
                ShopMenuButton::Action action) {
        auto* sb = Button<ShopMenuButton>(parent, name, {x, -3.7f, -0.1f}, 2.4f, 0.56f, kDim);
        sb->action = action;
        Text(&sb->gameObject(), "Label", label, {0, 0, -0.05f}, 0.26f);
    }
};

// Taps on the screen's empty parts stop here instead of reaching the menu behind it.
void Backdrop(SceneObject* window, float w, float h) {
    window->AddComponent<kv::BoxCollider>()->size = {w, h, 0.02f};
}

}  // namespace

// Build runs before Open because Open acts on the handles Build fills. The handler captures a
// Handle rather than this, so an event that arrives after the menu is gone finds null and does
// nothing.
void ShopMenu::Awake() {
    Set(this);
    Build();
    Open(Station::None);
    kv::Handle<ShopMenu> self(this);
    showToken_ = _Menu_LeveL_EventDispatcher::AddShowHandler([self](int id) {
        if (id != int(MenuLeveLEventHandlerType::CAMERA_CHANGE)) return;
        if (ShopMenu* m = self.get()) m->FollowStation();
    });
}

void ShopMenu::OnDestroy() {
    if (showToken_) _Menu_LeveL_EventDispatcher::RemoveShowHandler(showToken_);
    showToken_ = 0;
}

// A station other than the two closes both screens; with no camera manager the current screen
// stays as it is.
void ShopMenu::FollowStation() {
    MainMenuCameraManager* rig = MainMenuCameraManager::instance();
    if (!rig) return;
    int at = rig->current_MenuCamera_id;
    Open(at == shopStation ? Station::Shop : at == abilitiesStation ? Station::Abilities : Station::None);
}

void ShopMenu::Go(Station st) {
    MainMenuControler* menu = MainMenuControler::instance();
    MainMenuCameraManager* rig = MainMenuCameraManager::instance();
    if (st == Station::None) return Leave();
    if (!menu || !rig) return Open(st);
    int station = st == Station::Shop ? shopStation : abilitiesStation;
    // Already at the station, for example after Open(None) closed the screen there, there is no
    // station change to wait for, so the screen is opened here.
    if (rig->current_MenuCamera_id == station)
        Open(st);
    else
        menu->ChangeMenuCamera(station, false);  // the station change opens the screen
}

void ShopMenu::Leave() {
    MainMenuControler* menu = MainMenuControler::instance();
    MainMenuCameraManager* rig = MainMenuCameraManager::instance();
    // -1 marks a missing camera manager and leads to the direct close, so long as neither station
    // id is -1.
    int at = rig ? rig->current_MenuCamera_id : -1;
    if (menu && (at == shopStation || at == abilitiesStation))
        menu->Back();  // the station change closes the screen
    else
        Open(Station::None);
}

void ShopMenu::LateUpdate() {
    Place();
    // The menu's keys move between the shown screen's buttons only (the confirm sheet's while it
    // asks), never to the station card hidden behind.
    kv::Camera* cam = view.get();
    MenuKeyNavigation* nav = cam ? cam->gameObject().GetComponentInParent<MenuKeyNavigation>() : nullptr;
    if (!nav) return;
    // The confirm sheet is tested first, since open_ can still be Shop while it asks. With no
    // screen open the overlay is set to null.
    PurchaseConfirm* confirm = PurchaseConfirm::instance();
    kv::SceneObject* top = confirm && confirm->asking()  ? confirm->sheet.get()
                           : open_ == Station::Shop      ? shop.get()
                           : open_ == Station::Abilities ? abilities.get()
                                                         : nullptr;
    nav->overlay = top;
}

// In front of the interface camera, in the band below the cash bar, as wide as the view allows.
void ShopMenu::Place() {
    kv::Camera* cam = view.get();
    if (!cam) return;
    constexpr float kWidth = 15.6f, kHeight = 8.8f, kBelowBar = 0.5f;
    float halfH = cam->orthographic ? cam->orthographicSize : 5.f;
    float aspect = cam->aspect();
    float halfW = halfH * (aspect > 0 ? aspect : 16.f / 9.f);
    float s = std::min({1.f, 2 * halfW * 0.97f / kWidth, (2 * halfH - 2 * kBelowBar) / kHeight});
    kv::Transform& cam_t = cam->transform();
    kv::Transform& t = transform();
    // The shift down scales with the screen: at s = 1 and half height 5, the 8.6 high panel runs
    // from 3.8 to -4.8, leaving 1.2 free at the top.
    t.setPosition(cam_t.position() + cam_t.forward() * 10.f - cam_t.up() * (kBelowBar * s));
    t.setRotation(cam_t.rotation());
    t.setLocalScale({s, s, s});
}

// Creates both screens and the confirm sheet under this object. The helper is written ::Build
// because inside this class plain Build names this method.
void ShopMenu::Build() {
    ::Build b{engine()};
    SceneObject* root = &gameObject();

    // The shop: every product of the store, then the packs bought with cash.
    SceneObject* s = b.Panel(root, "Shop", {0, 0, -1}, 15.4f, 8.6f, kRim, 0);
    shop = s;
    Backdrop(b.Panel(s, "Window", {0, 0, -0.05f}, 15.0f, 8.2f, kWindow, 1), 15.0f, 8.2f);
    b.Text(s, "Title", "SHOP", {0, 3.6f, -0.1f}, 0.7f, kGold);
    const char* ids[] = {"v1_pocket_change",
                         "v1_gold_stack",
                         "v1_trunk_full_of_gold",
                         "v1_gold_safe",
                         "v1_gold_trailer",
                         "v1_gold_vault",
                         "double_1",
                         "mb",
                         "smart_deal",
                         "remove_ads",
                         "hp_1",
                         "hp_2",
                         "hp_3"};
    int i = 0;
    for (const char* id : ids) {
        // Five columns, filled row by row: i = 6, double_1, lands in the second column and row at
        // x = -2.9, y = 0.1. The 13 products and 2 cash packs fill all 15 cells; a sixteenth would
        // sit at y = -3.9, over the BACK button at -3.7.
        float x = -5.8f + float(i % 5) * 2.9f, y = 2.1f - float(i / 5) * 2.0f;
        auto* sb = b.Button<ShopButton>(s, std::string("Buy_") + id, {x, y, -0.1f}, 2.7f, 1.8f, kCard);
        SceneObject* o = &sb->gameObject();
        sb->shopItem.remoteName = id;
        sb->shopItem.title = b.Text(o, "Title", "", {0, 0.55f, -0.05f}, 0.22f);
        bool health = id[0] == 'h';
        sb->shopItem.valueText = b.Text(o, "Value", "", {0, 0.05f, -0.05f}, 0.34f, health ? kHealth : kGold);
        sb->shopItem.priceText = b.Text(o, "Price", "", {0, -0.5f, -0.05f}, 0.26f, kMuted);
        ++i;
    }
    struct Pack {
        const char* name;
        const char* label;
        PackTypeForCoins type;
    };
    // i runs on from the products, so these take cells 13 and 14, the last two of the third row.
    // The prices are plain label text; the button itself receives just the type.
    for (const Pack& p : {Pack{"FullNitro", "FULL NITRO\n500 gold", PackTypeForCoins::BOOST},
                          Pack{"OneShield", "+1 SHIELD\n1000 gold", PackTypeForCoins::SHIELD}}) {
        float x = -5.8f + float(i % 5) * 2.9f, y = 2.1f - float(i / 5) * 2.0f;
        auto* gp = b.Button<GetPack>(s, p.name, {x, y, -0.1f}, 2.7f, 1.8f, kGo);
        gp->type = p.type;
        b.Text(&gp->gameObject(), "Label", p.label, {0, 0, -0.05f}, 0.26f);
        ++i;
    }
    b.Text(s, "Hint", "Esc: back   A: abilities", {0, -3.7f, -0.1f}, 0.24f, kMuted);
    b.Screen(s, "Back", "BACK", -5.0f, ShopMenuButton::Action::Back);
    b.Screen(s, "ToAbilities", "ABILITIES", 5.0f, ShopMenuButton::Action::Abilities);

    // The abilities store: one panel per ability, with its stars and the next level's price.
    SceneObject* a = b.Panel(root, "Abilities", {0, 0, -1}, 15.4f, 8.6f, kRim, 0);
    abilities = a;
    Backdrop(b.Panel(a, "Window", {0, 0, -0.05f}, 15.0f, 8.2f, kWindow, 1), 15.0f, 8.2f);
    b.Text(a, "Title", "ABILITIES", {0, 3.6f, -0.1f}, 0.7f, kGold);
    for (int k = 0; k < AbilityStore::Count; ++k) {
        // Rows are 1.5 high and 1.6 apart. The fourth sits at -2.55 and ends at -3.3, just above
        // the bottom buttons, whose top edge is at -3.42; a fifth would overlap them.
        float y = 2.25f - float(k) * 1.6f;
        SceneObject* row = b.Panel(a, "Ability" + std::to_string(k), {0, y, -0.1f}, 14.0f, 1.5f, kCard, 2);
        auto* panel = row->AddComponent<AbillityPanel>();
        panel->index = k;
        panel->name = b.Text(row, "Name", "", {-4.9f, 0.3f, -0.05f}, 0.3f, kGold);
        panel->stringA = b.Text(row, "StringA", "", {-4.9f, -0.25f, -0.05f}, 0.24f, kMuted);
        // A dim star stays under each gold one, so turning a gold star off shows the dim one.
        // starsOn is filled left to right, making its index the star's position.
        for (int st = 0; st < 5; ++st) {
            Vec3 at{-1.2f + float(st) * 0.55f, 0, -0.05f};
            b.Panel(row, "Star" + std::to_string(st), at, 0.42f, 0.42f, kDim, 3);
            panel->starsOn.push_back(
                b.Panel(row, "StarOn" + std::to_string(st), at + Vec3(0, 0, -0.02f), 0.42f, 0.42f, kGold, 4));
        }
        panel->stringB = b.Text(row, "StringB", "", {2.6f, 0.3f, -0.05f}, 0.24f, kMuted);
        // The price is a child of the symbol node, so hiding the symbol hides the price with it.
        SceneObject* symbol = b.Node(row, "PriceSymbol", {2.6f, -0.25f, -0.05f});
        panel->priceSymbol = symbol;
        panel->price = b.Text(symbol, "Price", "", {0, 0, 0}, 0.3f, kGold);
        auto* buy = b.Button<BuyAbillity>(row, "Buy", {5.6f, 0, -0.1f}, 2.0f, 1.0f, kGo);
        buy->_abillityPanel = panel;
        panel->buyLabel = b.Text(&buy->gameObject(), "Label", "BUY", {0, 0, -0.05f}, 0.34f);
    }
    b.Text(a, "Hint", "Esc: back   S: shop", {0, -3.7f, -0.1f}, 0.24f, kMuted);
    b.Screen(a, "Back", "BACK", -5.0f, ShopMenuButton::Action::Back);
    b.Screen(a, "ToShop", "SHOP", 5.0f, ShopMenuButton::Action::Shop);

    // The sheet is a child of the root, not of the shop, so hiding the shop does not hide it and
    // Open has to answer it instead. Its z of -2.5 puts it in front of the screens at -1.
    b.Node(root, "PurchaseConfirm", {0, 0, -2.5f})->AddComponent<PurchaseConfirm>();
}

// levelStart is active just when no screen is open. The confirm sheet is answered only if it
// stands under this object, and the ability panels are refreshed after activation, at each
// opening.
void ShopMenu::Open(Station st) {
    open_ = st;
    if (auto* o = shop.get()) o->SetActive(st == Station::Shop);
    if (auto* o = abilities.get()) o->SetActive(st == Station::Abilities);
    if (auto* o = levelStart.get()) o->SetActive(st == Station::None);
    if (st == Station::None) MorePacks::ClearFlags();
    // Leaving the shop while the store asks to confirm is a no to the store.
    if (st != Station::Shop)
        if (PurchaseConfirm* c = PurchaseConfirm::instance();
            c && c->asking() && c->transform().IsChildOf(&transform()))
            c->Answer(false);
    if (st == Station::Abilities)
        for (auto* p : abilities->GetComponentsInChildren<AbillityPanel>()) p->UpdatePanel();
}

void ShopMenu::Update() {
    using kv::Input;
    using kv::KeyCode;
    if (Input::GetKeyDown(KeyCode::S)) Go(Station::Shop);
    if (Input::GetKeyDown(KeyCode::A)) Go(Station::Abilities);
    // In the menu, Escape is the menu's own step back (one station, which closes the screen);
    // Backspace closes the shop's screens whatever led from one to the other.
    const bool menu = MainMenuControler::instance() != nullptr;
    if (Input::GetKeyDown(KeyCode::Backspace)) Close();
    if (Input::GetKeyDown(KeyCode::Escape) && !menu) Open(Station::None);
}

void ShopMenu::Close() {
    MainMenuControler* menu = MainMenuControler::instance();
    MainMenuCameraManager* rig = MainMenuCameraManager::instance();
    if (!menu || !rig) return Open(Station::None);
    // Back through the menu's history (four deep) to the station before the shop's.
    for (int i = 0; i < 4; ++i) {
        // The id is read again after each step: from home to shop to abilities, the first Back
        // reaches the shop, the second home, and the loop stops there. This relies on Back
        // changing current_MenuCamera_id at once.
        int at = rig->current_MenuCamera_id;
        if (at != shopStation && at != abilitiesStation) break;
        menu->Back();
    }
    Open(Station::None);
}

// Goes through Leave and Go, not Open, so that in the menu the camera station and the screen
// change together.
void ShopMenuButton::OnTouch() {
    ShopMenu* m = ShopMenu::instance();
    if (!m) return;
    switch (action) {
        case Action::Back:
            m->Leave();
            break;
        case Action::Shop:
            m->Go(ShopMenu::Station::Shop);
            break;
        case Action::Abilities:
            m->Go(ShopMenu::Station::Abilities);
            break;
    }
}
