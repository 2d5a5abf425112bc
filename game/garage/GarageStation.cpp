/*
 * Builds the garage screen out of scene objects and runs it from the keyboard. Awake creates the
 * car controller, the text lines, the buy panel and the plate grid; Update then turns key presses
 * into calls. A browse key goes to Browse, which has the controller step one part on the car,
 * fills the buy panel if the result is not owned, and ends in Refresh. Refresh writes the shared
 * state (open, selector_, label_, the controller's current car) back to the screen. Leave must run
 * before the screen switches to something else, so that an unowned item being tried on is put
 * back.
 */
#include "game/garage/GarageStation.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/garage/AttachNeon.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/AttachWheels.h"
#include "game/garage/Buy.h"
#include "game/garage/CarPaintChange.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarpaintsContainers.h"
#include "game/garage/MainMenu_CarControler.h"
#include "game/garage/NeonsContainer.h"
#include "game/garage/PaintMaterials.h"
#include "game/garage/WheelsContainer.h"
#include "game/garage/itemsParamters.h"
#include "game/pickups/LicensePlatesManager.h"
#include "game/pickups/NewLicensePlatesArray.h"
#include "game/pickups/SecretItem.h"
#include "game/player/Parametrs.h"
#include "game/profile/GameSettings.h"

using kv::Color;
using kv::Vec3;

namespace {
// Accepts a null object or one without a text mesh, so callers can pass a handle's get()
// unchecked.
void SetText(kv::SceneObject* o, const std::string& s) {
    if (o)
        if (auto* t = o->GetComponent<kv::TextMesh>()) t->setText(s);
}
// Indexed by the secret-item page. Refresh lets through pages below SecretItem::Count, so a larger
// count needs more names here.
const char* const kSecretNames[3] = {"Gentleman's hat", "Golden tooth", "Phantom"};
}  // namespace

// Creates a text line under root_, which must therefore exist first; the line then shows and hides
// with the screen. The anchor makes `at` the upper left corner, so lines of different length stay
// aligned on the left.
kv::SceneObject* GarageStation::Text(const char* name, const Vec3& at, float size, const Color& c) {
    kv::SceneObject* o = engine().CreateObject(name, &root_->transform());
    o->transform().setLocalPosition(at);
    auto* t = o->AddComponent<kv::TextMesh>();
    t->setCharacterSize(size);
    t->setAnchor(kv::TextAnchor::UpperLeft);
    t->setColor(c);
    return o;
}

void GarageStation::Awake() {
    kv::Engine& e = engine();
    // Browse uses the catalogue's instance without a null test, so one has to exist before any key
    // is handled.
    if (!CarPrefabsContainer::instance()) e.CreateObject("Cars")->AddComponent<CarPrefabsContainer>();
    root_ = e.CreateObject("GarageScreen", &gameObject().transform());
    // The car on show stays when the screen's texts are closed: the menu shows the player's car.
    kv::SceneObject* show = e.CreateObject("GarageCar", &gameObject().transform());
    // The controller rewrites the local position and angles of the car below this object every
    // frame, so the lasting placement and turn have to sit here on the parent.
    show->transform().setLocalPosition({0.3f, -0.9f, 2});
    show->transform().setLocalEulerAngles({10, 145, 0});
    garage_ = show->AddComponent<MainMenu_CarControler>();

    const Color white{0.92f, 0.94f, 1, 1}, gold{1, 0.8f, 0.15f, 1}, dim{0.6f, 0.66f, 0.78f, 1};
    auto* stats = root_->AddComponent<CarStats>();
    stats->Name = Text("CarName", {-6.2f, 1.5f, 0}, 0.42f, gold);
    stats->Agility = Text("Agility", {-6.2f, 0.85f, 0}, 0.3f, white);
    stats->DamageResistance = Text("Armour", {-6.2f, 0.45f, 0}, 0.3f, white);
    stats->Handling = Text("Handling", {-6.2f, 0.05f, 0}, 0.3f, white);
    // The controller updates these stats itself whenever it shows a car; Refresh reaches them
    // through the same field.
    garage_->_CarStats = stats;
    partLine_ = Text("Part", {-6.2f, -0.55f, 0}, 0.3f, white);
    priceLine_ = Text("Price", {-6.2f, -0.95f, 0}, 0.3f, gold);
    secretLine_ = Text("Secret", {-6.2f, -1.45f, 0}, 0.26f, dim);
    helpLine_ = Text("Help", {-6.2f, -3.3f, 0}, 0.2f, dim);
    SetText(helpLine_.get(),
            "G garage  <- -> cars  P paint  W rims  F/R spoilers  N neon  (shift: back)  "
            "B buy  Esc leave  L plates (arrows, B choose)  M secret item");

    // The buy panel: a frame with a too-expensive and an acceptance face, each with its price.
    kv::SceneObject* panelObj = e.CreateObject("BuyPanel", &root_->transform());
    buy_ = panelObj->AddComponent<Buy>();
    kv::SceneObject* frame = e.CreateObject("Frame", &panelObj->transform());
    // At z 0.2 the frame lies behind the price texts, which stay at z 0.
    frame->transform().setLocalPosition({-4.4f, -1.1f, 0.2f});
    auto* fr = frame->AddComponent<kv::MeshRenderer>();
    fr->mesh = kv::Mesh::Box({3.9f, 0.5f, 0.02f});
    fr->setSharedMaterial(PaintMaterials::Surface("buy_frame", {0.12f, 0.14f, 0.22f, 1}, 1));
    kv::SceneObject* tooExpensive = e.CreateObject("TooExpensive", &panelObj->transform());
    kv::SceneObject* accept = e.CreateObject("Accept", &panelObj->transform());
    // The frame's active flag doubles as the sign that an offer is up: Refresh, BuyOffered and the
    // B key all test it.
    buy_->panel = frame;
    buy_->tooExpensive = tooExpensive;
    buy_->acceptation = accept;
    // Both prices take the same spot as the cash line, which is why Refresh blanks that line while
    // an offer shows.
    kv::SceneObject* ex = Text("PriceTooExpensive", {-6.2f, -0.95f, 0}, 0.3f, {1, 0.35f, 0.3f, 1});
    // Text() parents to root_; moving the line under its face makes it switch with that face, and
    // the true argument keeps its place on screen.
    ex->transform().SetParent(&tooExpensive->transform(), true);
    kv::SceneObject* ok = Text("PriceAccept", {-6.2f, -0.95f, 0}, 0.3f, {0.45f, 1, 0.5f, 1});
    ok->transform().SetParent(&accept->transform(), true);
    buy_->priceEX_textmesh = ex;
    buy_->priceACC_textmesh = ok;
    BuildPlates();
    BuildAnnouncement();
    if (kv::SceneObject* h = hide.get()) h->SetActive(false);
}

// Lays the plates out in rows of five, so id 7 lands in column 2, row 1, at (1.44, -0.42). The
// cursor keys in Update rely on the same width of five, and plates_ holds 25 handles, so the plate
// count must not exceed that. Faces and texts are left to RefreshPlates.
void GarageStation::BuildPlates() {
    kv::Engine& e = engine();
    plateRoot_ = e.CreateObject("Plates", &root_->transform());
    plateRoot_->transform().setLocalPosition({3.2f, 1.9f, 0});
    auto mesh = kv::Mesh::Box({0.62f, 0.3f, 0.02f});
    for (int id = 0; id < LicensePlatesManager::numberOfAvailablePlates; ++id) {
        const int col = id % 5, row = id / 5;
        kv::SceneObject* p = e.CreateObject("Plate" + std::to_string(id), &plateRoot_->transform());
        p->transform().setLocalPosition({col * 0.72f, -row * 0.42f, 0});
        auto* r = p->AddComponent<kv::MeshRenderer>();
        r->mesh = mesh;
        kv::SceneObject* label = e.CreateObject("Text", &p->transform());
        label->transform().setLocalPosition({0, 0, -0.02f});
        auto* t = label->AddComponent<kv::TextMesh>();
        t->setCharacterSize(0.11f);
        t->setAnchor(kv::TextAnchor::MiddleCenter);
        t->setAlignment(kv::TextAlignment::Center);
        plates_[size_t(id)] = p;
    }
    plateInfo_ = Text("PlateInfo", {-0.3f, -2.2f, 0}, 0.2f, {0.85f, 0.9f, 1, 1});
    // Moved under the grid so that the hint hides with it. The local position is then set afresh,
    // just below the fifth row at y -1.68.
    plateInfo_->transform().SetParent(&plateRoot_->transform(), false);
    plateInfo_->transform().setLocalPosition({-0.3f, -2.15f, 0});
    // The callback captures this, so the token is kept for OnDestroy to end the subscription.
    platesToken_ = LicensePlatesManager::OnChangePossesion([this](LicensePlateEntity&) { RefreshPlates(); });
}

// Newly won plates flip up beside the car whenever the menu shows, garage open or not.
void GarageStation::BuildAnnouncement() {
    kv::Engine& e = engine();
    // Hangs from the station's own object because Refresh switches root_ off while the screen is
    // closed.
    kv::SceneObject* holder = e.CreateObject("NewPlates", &gameObject().transform());
    holder->transform().setLocalPosition({4.6f, -1.5f, 0});
    kv::SceneObject* pic = e.CreateObject("Plate", &holder->transform());
    auto* r = pic->AddComponent<kv::MeshRenderer>();
    r->mesh = kv::Mesh::Box({1.1f, 0.5f, 0.02f});
    r->setSharedMaterial(PaintMaterials::Surface("licence_plate", {0.95f, 0.93f, 0.85f, 1}, 1));
    kv::SceneObject* label = e.CreateObject("Text", &pic->transform());
    label->transform().setLocalPosition({0, 0, -0.02f});
    auto* t = label->AddComponent<kv::TextMesh>();
    t->setCharacterSize(0.22f);
    t->setAnchor(kv::TextAnchor::MiddleCenter);
    t->setAlignment(kv::TextAlignment::Center);
    t->setColor({0.05f, 0.08f, 0.25f, 1});
    // Just the picture starts hidden; the holder that carries the component stays active.
    pic->SetActive(false);
    auto* show = holder->AddComponent<NewLicensePlatesArray>();
    show->NewLicensePlate = pic;
    // This plate faces the menu camera upright; it flips up from lying flat.
    show->GoalRotationOnHide = {90, 0, 0};
    show->GoalRotationOnShow = {0, 0, 0};
}

// Redraws the whole grid from the plate records, the current plate and the cursor. It also runs
// from the possession callback, possibly while the screen is closed, so it sets the grid's
// visibility from both flags each time.
void GarageStation::RefreshPlates() {
    if (!plateRoot_) return;
    plateRoot_->SetActive(showPlates && open);
    const LicensePlateEntity& cur = LicensePlatesManager::currentPlate();
    for (int id = 0; id < LicensePlatesManager::numberOfAvailablePlates; ++id) {
        kv::SceneObject* p = plates_[size_t(id)].get();
        LicensePlateEntity* plate = LicensePlatesManager::Get(id);
        if (!p || !plate) continue;
        const bool owned = plate->acces;
        // An unowned shop plate gets its own colour and a question mark; other locked plates stay
        // dark and blank.
        const bool mystery = !owned && plate->type == LicensePlateEnum::SHOP;
        Color c = owned     ? Color(0.95f, 0.93f, 0.85f, 1)
                  : mystery ? Color(0.35f, 0.2f, 0.5f, 1)
                            : Color(0.2f, 0.22f, 0.28f, 1);
        // The current plate's gold replaces the ownership colour, and the cursor is blended in
        // afterwards so both remain visible. Gold (1, 0.85, 0.25) under the cursor becomes about
        // (0.685, 0.83, 0.59).
        if (id == cur.id) c = Color(1, 0.85f, 0.25f, 1);
        if (id == cursor_) c = Color::Lerp(c, Color(0.3f, 0.8f, 1, 1), 0.45f);
        // The colour is part of the material name, so plates in different states ask for different
        // materials. The blended gold above gives plate_face_174_211_149.
        p->GetComponent<kv::MeshRenderer>()->setSharedMaterial(
            PaintMaterials::Surface("plate_face_" + std::to_string(int(c.r * 255)) + "_" +
                                        std::to_string(int(c.g * 255)) + "_" + std::to_string(int(c.b * 255)),
                                    c, 1));
        // A locked plate lies face down: its text hidden; a locked shop plate shows the mystery mark.
        std::string text = owned ? (id == 0 ? "none" : plate->text) : mystery ? "?" : "";
        if (kv::SceneObject* label =
                p->transform().Find("Text") ? &p->transform().Find("Text")->gameObject() : nullptr)
            if (auto* t = label->GetComponent<kv::TextMesh>()) {
                t->setText(text);
                t->setColor(owned ? Color(0.05f, 0.08f, 0.25f, 1) : Color(1, 1, 1, 1));
            }
    }
    // The hint under the grid follows the cursor: an owned plate gives its text, a locked one the
    // stars it needs or, when it needs none, its info line.
    if (LicensePlateEntity* sel = LicensePlatesManager::Get(cursor_)) {
        std::string hint = sel->acces ? "plate: " + (sel->id == 0 ? std::string("none") : sel->text)
                           : sel->starsNeeded > 0 ? std::to_string(sel->starsNeeded) + " stars needed"
                                                  : sel->info;
        SetText(plateInfo_.get(), hint);
    }
}

// Returns false and changes nothing for an unknown or locked plate. Otherwise the redraw moves the
// gold highlight to the new choice.
bool GarageStation::ChoosePlate(int id) {
    LicensePlateEntity* p = LicensePlatesManager::Get(id);
    if (!p || !p->acces) return false;
    LicensePlatesManager::currentPlate(*p);
    RefreshPlates();
    return true;
}

void GarageStation::Start() {
    // Comes first because Refresh reads the secret-item page. With open still false, that Refresh
    // also hides the texts built in Awake.
    SecretItemList::Init();
    Refresh();
}

// Without this, a later plate change would call into a destroyed station. A token of 0 means there
// is no subscription.
void GarageStation::OnDestroy() {
    if (platesToken_) LicensePlatesManager::Unsubscribe(platesToken_);
    platesToken_ = 0;
}

// Steps one selector and offers the result if it is not owned. A positive direction goes forward
// and anything else goes back, except for spoilers, which step forward whatever the direction.
void GarageStation::Browse(itemTypes kind, int dir) {
    MainMenu_CarControler* g = garage_.get();
    Buy* b = buy_.get();
    if (!g || !b) return;
    // Changing to another kind first leaves the old selector, which puts unowned parts back. Leave
    // resets selector_ and label_, so both must be set after it.
    if (selector_ != kind) Leave();
    selector_ = kind;
    // Any earlier offer is taken down before the step; a new one goes up further below, and just
    // for an unowned item.
    b->OnHideGFX();
    b->itemType = kind;
    b->currentCarId = g->currentCar;
    bool owned = true;
    int price = 0;
    switch (kind) {
        case itemTypes::Car: {
            int i = dir > 0 ? g->nextLoopCar() : g->previousLoopCar();
            Parametrs* p = CarPrefabsContainer::instance()->parametrsAt(i);
            owned = p && p->possesion;
            price = p ? p->price : 0;
            // The index on offer travels in materialId for cars, paints, rims and neons, but in
            // itemId for spoilers.
            b->materialId = i;
            label_ = "car: " + (p ? p->name : std::string("?"));
            break;
        }
        case itemTypes::Carpaint: {
            int i = dir > 0 ? g->nextLoopCarPaint() : g->previousLoopCarPaint();
            Carpaint* c = CarpaintsContainers::instance().paint(g->currentCar, i);
            owned = c && c->posession;
            price = c ? c->price : 0;
            b->materialId = i;
            label_ = "paint: " + (c ? c->name : std::string("?"));
            break;
        }
        case itemTypes::Rims: {
            int i = dir > 0 ? g->nextLoopRim() : g->previousLoopRim();
            WheelSet* w = WheelsContainer::instance().at(i);
            owned = w && w->possesion;
            price = w ? w->price : 0;
            b->materialId = i;
            label_ = "rims: " + (w ? w->name : std::string("?"));
            break;
        }
        case itemTypes::FrontSpoiler:
        case itemTypes::RearSpoiler: {
            const bool rear = kind == itemTypes::RearSpoiler;
            int i = rear ? g->nextRearSpoiler() : g->nextFrontSpoiler();
            AttachSpoiler* s = g->spoiler();
            itemsParamters* it = s ? s->item(kind, i) : nullptr;
            // A car without the spoiler component counts as owning the item, so nothing is offered
            // for it.
            owned = !s || s->owned(kind, i);
            price = it ? it->price : 0;
            b->itemId = i;
            label_ = std::string(rear ? "rear spoiler: " : "front spoiler: ") + (it ? it->name : "?");
            break;
        }
        case itemTypes::Neon: {
            int i = dir > 0 ? g->nextLoopNeon() : g->previousLoopNeon();
            Neon* n = NeonsContainer::instance().at(i);
            owned = n && n->posession;
            price = n ? n->price : 0;
            b->materialId = i;
            label_ = "neon: " + (n ? n->name : std::string("?"));
            break;
        }
        default:
            return;
    }
    if (!owned) {
        // The price has to be in place before checkAndSet puts up the offer.
        b->price = price;
        // A part cannot be bought for a car the player does not own; the label says so and the
        // panel stays down.
        if (kind != itemTypes::Car && !g->owned(g->currentCar)) {
            label_ += "  (buy the car first)";
            b->OnHideGFX();
        } else {
            b->checkAndSet();
        }
    }
    Refresh();
}

// Puts back owned items. From the car selector it returns to a valid car, which also reloads that
// car's saved parts; from a part selector it reverts and stores the current car's parts. Car is
// the resting value of selector_, so calling this with nothing browsed takes the car path.
void GarageStation::Leave() {
    MainMenu_CarControler* g = garage_.get();
    if (!g) return;
    if (buy_) buy_->OnHide();
    if (selector_ == itemTypes::Car)
        g->lastValidCar();
    else
        g->storeSelection();
    selector_ = itemTypes::Car;
    label_.clear();
    Refresh();
}

// Tests for a visible offer itself because it is public and can be called without the B key. With
// no offer it returns false and leaves the label alone.
bool GarageStation::BuyOffered() {
    Buy* b = buy_.get();
    if (!b || !b->panel || !b->panel->activeSelf()) return false;
    const bool ok = b->buyIt();
    label_ = ok ? "bought!" : "not enough cash";
    Refresh();
    return ok;
}

// Nothing here runs per frame, so whatever changes the label, the car, the cash or the open flag
// has to call this afterwards.
void GarageStation::Refresh() {
    if (root_) root_->SetActive(open);
    if (garage_ && garage_->_CarStats) garage_->_CarStats->UpdatePanel(garage_->currentCar);
    SetText(partLine_.get(), label_);
    SetText(priceLine_.get(), "cash " + std::to_string(GameSettings::Cash()));
    // The secret-items page: the entry shown and whether it is on, off or still to be won.
    const int page = SecretItemList::id();
    std::string secret = "secret item: ";
    // A page outside the name table means no entry has been picked yet. For a valid page, On is
    // tested before Owned, otherwise an item that is switched on would read as off.
    if (page < 0 || page >= SecretItem::Count)
        secret += "- (M to page)";
    else
        secret += std::string(kSecretNames[page]) + (SecretItem::On(page)      ? " (on)"
                                                     : SecretItem::Owned(page) ? " (off)"
                                                                               : " (locked: mystery box)");
    SetText(secretLine_.get(), secret);
    // Must follow the cash text written above, since the buy panel shows its price in the same
    // place.
    if (buy_ && buy_->panel && buy_->panel->activeSelf()) SetText(priceLine_.get(), "");
    RefreshPlates();
}

// Handles keys in layers: G works at any time, a closed screen ignores the rest, and an open plate
// grid takes the keys before the selectors see them.
void GarageStation::Update() {
    using kv::Input;
    using kv::KeyCode;
    if (Input::GetKeyDown(KeyCode::G)) {
        // Leaving before closing keeps an unowned item from staying on the car in the menu.
        // showPlates is not reset, so closing with the grid up brings the grid back on the next G.
        if (open) Leave();
        open = !open;
        Refresh();
    }
    if (!open) return;
    const int dir = (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) ? -1 : 1;
    if (showPlates) {
        int c = cursor_;
        if (Input::GetKeyDown(KeyCode::RightArrow)) c += 1;
        if (Input::GetKeyDown(KeyCode::LeftArrow)) c -= 1;
        if (Input::GetKeyDown(KeyCode::DownArrow)) c += 5;
        if (Input::GetKeyDown(KeyCode::UpArrow)) c -= 5;
        // Wraps into 0..24; the added 25 is needed because % keeps the sign in C++. Up from plate
        // 2 gives -3, which becomes 22: same column, last row. Right from 24 gives 0.
        c = (c % 25 + 25) % 25;
        if (c != cursor_) {
            cursor_ = c;
            RefreshPlates();
        }
        if (Input::GetKeyDown(KeyCode::B)) ChoosePlate(cursor_);
        if (Input::GetKeyDown(KeyCode::L) || Input::GetKeyDown(KeyCode::Escape)) {
            showPlates = false;
            RefreshPlates();
        }
        // Stops here so that the arrows, B and Escape do not also drive the selectors below.
        return;
    }
    if (Input::GetKeyDown(KeyCode::RightArrow)) Browse(itemTypes::Car, 1);
    if (Input::GetKeyDown(KeyCode::LeftArrow)) Browse(itemTypes::Car, -1);
    if (Input::GetKeyDown(KeyCode::P)) Browse(itemTypes::Carpaint, dir);
    if (Input::GetKeyDown(KeyCode::W)) Browse(itemTypes::Rims, dir);
    if (Input::GetKeyDown(KeyCode::F)) Browse(itemTypes::FrontSpoiler, 1);
    if (Input::GetKeyDown(KeyCode::R)) Browse(itemTypes::RearSpoiler, 1);
    if (Input::GetKeyDown(KeyCode::N)) Browse(itemTypes::Neon, dir);
    if (Input::GetKeyDown(KeyCode::B) && buy_ && buy_->panel && buy_->panel->activeSelf()) BuyOffered();
    if (Input::GetKeyDown(KeyCode::Escape)) Leave();
    if (Input::GetKeyDown(KeyCode::L)) {
        // The selector keys do not work while the grid is up, so the item being tried on is put
        // back first.
        Leave();
        showPlates = true;
        RefreshPlates();
    }
    if (Input::GetKeyDown(KeyCode::M)) {
        // The page moves before Set and Refresh, so both work on the new entry.
        SecretItemList::Next();
        SecretItemList::Set();
        Refresh();
    }
}
