/*
 * Keeps a clone of each usable car template and shows one of them at a time, with its saved parts
 * and a gentle idle motion. Start fills the car lists, loads ownership and shows a valid car;
 * after that the browse methods step the catalogue or a component of the current car and return
 * the new index. The last-valid methods go back to an owned choice and save it. Two numberings run
 * side by side: currentCar and the catalogue use menu ids, while ownership keys and saved parts
 * use prefab ids, so calls crossing between them must convert.
 */
#include "game/garage/MainMenu_CarControler.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/TextMesh.h"
#include "game/garage/AttachNeon.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/AttachWheels.h"
#include "game/garage/CarPaintChange.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarpaintsContainers.h"
#include "game/garage/NeonsContainer.h"
#include "game/garage/WheelsContainer.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/Smoke.h"
#include "game/profile/GameSettings.h"

namespace {
kv::PrefsStore& Store() {
    return kv::PrefsStore::Instance();
}
void SetText(kv::SceneObject* o, const std::string& s) {
    if (o)
        if (auto* t = o->GetComponent<kv::TextMesh>()) t->setText(s);
}
}  // namespace

// Draws one stroke per point, so 3 points of agility give "agility |||". Negative points are
// raised to 0, because converted to size_t they would ask for an enormous string.
std::string CarStats::Bar(const char* label, int points) {
    return std::string(label) + " " + std::string(size_t(std::max(points, 0)), '|');
}

// With no catalogue, or no record for the id, the previous texts stay as they are.
void CarStats::UpdatePanel(int id) {
    CarPrefabsContainer* c = CarPrefabsContainer::instance();
    Parametrs* p = c ? c->parametrsAt(id) : nullptr;
    if (!p) return;
    SetText(Name.get(), p->name);
    SetText(Agility.get(), Bar("agility", p->agility));
    SetText(DamageResistance.get(), Bar("armour", p->damageResistance));
    SetText(Handling.get(), Bar("handling", p->handling));
}

void MainMenu_CarControler::Awake() {
    Set(this);
}

void MainMenu_CarControler::OnDestroy() {
    // Clears the registration just when it is still this object, so a controller registered later
    // is not dropped by an older one going away.
    if (Get() == this) Clear();
}

// The order matters: the clones must exist before LoadCarPosession can copy ownership onto them,
// and ownership must be known before lastValidCar picks a car to show.
void MainMenu_CarControler::Start() {
    currentTime = 0;
    CarPrefabsContainer* c = CarPrefabsContainer::instance();
    const int n = c ? c->Count() : 0;
    // Sized up front because InstanceCar writes each car into the slot of its id and takes the
    // list size as the limit for ids. A template that is left out leaves an empty handle in its
    // slot.
    cars_in_menu_order.assign(size_t(n), {});
    cars_in_prefab_order.assign(size_t(n), {});
    for (int i = 0; i < n; ++i) InstanceCar((*c)[i]);
    LoadCarPosession();
    currentCar = GameSettings::carPrefab();
    lastValidCar();
    setup_finished = true;
}

// Clones one template and files the same clone under both its menu id and its prefab id. If two
// templates share an id, the later one takes the slot and the earlier clone stays inactive.
void MainMenu_CarControler::InstanceCar(kv::SceneObject* record) {
    if (!record) return;
    Parametrs* p = record->GetComponent<Parametrs>();
    const int n = int(cars_in_menu_order.size());
    // Both ids are used directly as list indexes. With 7 cars, 0 to 6 are accepted and 7 is
    // refused.
    if (!p || p->menuId < 0 || p->menuId >= n || p->prefabId < 0 || p->prefabId >= n) {
        kv::Log::Warning("Garage", "car template " + record->name + " has a menuId or prefabId outside 0.." +
                                       std::to_string(n - 1) + "; it is left out of the garage");
        return;
    }
    kv::SceneObject* car = engine().Instantiate(record, &gameObject().transform());
    if (!car) return;
    car->transform().setLocalPosition(kv::Vec3(0, 0.11f, 0));
    // Update writes the car's position directly, so physics must not move it or pull it down as
    // well.
    if (auto* rb = car->GetComponent<kv::Rigidbody>()) {
        rb->isKinematic = true;
        rb->useGravity = false;
    }
    if (auto* cm = car->GetComponent<CarMovement>()) cm->set_enabled(false);
    if (Parametrs* cp = car->GetComponent<Parametrs>()) cp->IsMainMenu = true;
    // Cars start hidden; SetActiveCar turns on the chosen one.
    car->SetActive(false);
    cars_in_menu_order[size_t(p->menuId)] = car;
    cars_in_prefab_order[size_t(p->prefabId)] = car;
}

// Runs two one-time ownership grants, then reads ownership from the store into the catalogue
// records and the clones. Each grant sets its flag before checking the number of games, so a
// profile with no games yet uses up the flag and will not get the grant later.
void MainMenu_CarControler::LoadCarPosession() {
    kv::PrefsStore& s = Store();
    auto key = [&](int i) { return s.GetInt(CarKey(i), 0) == 1; };
    auto own = [&](std::initializer_list<int> ids) {
        for (int i : ids) s.SetInt(CarKey(i), 1);
    };
    if (s.GetInt("bugR_c", 0) == 0) {
        s.SetInt("bugR_c", 1);
        if (GameSettings::totalGames() > 0) {
            // key reads the live store, so a grant is visible to the checks after it. This block
            // never writes cars 5 or 6, so on its own it cannot trigger the next one.
            if (key(2) || key(3)) own({2, 3});
            if (key(1)) own({4});
            if (GameSettings::IsPaidUser()) own({2, 3, 4, 1});
        }
    }
    if (s.GetInt("bugR_e", 0) == 0) {
        s.SetInt("bugR_e", 1);
        if (GameSettings::totalGames() > 0) {
            // Owning car 5 or 6 brings in all of 1 to 6; a store holding just car 5 ends up with
            // six cars.
            if (key(6) || key(5)) own({2, 3, 4, 1, 5, 6});
            if (GameSettings::IsPaidUser()) own({2, 3, 4, 1, 5, 6});
        }
    }
    CarPrefabsContainer* c = CarPrefabsContainer::instance();
    if (!c) return;
    for (int i = 0; i < c->Count(); ++i) {
        Parametrs* p = c->parametrsAt(i);
        if (!p) continue;
        // The first catalogue entry counts as owned whatever the store says.
        p->possesion = i == 0 || key(p->prefabId);
        // The clones were made before ownership was read and carry their own Parametrs, so the
        // flag is copied over. A template refused by InstanceCar can still be in the catalogue,
        // hence the range test.
        if (p->prefabId >= 0 && p->prefabId < int(cars_in_prefab_order.size()))
            if (kv::SceneObject* car = cars_in_prefab_order[size_t(p->prefabId)].get())
                if (Parametrs* cp = car->GetComponent<Parametrs>()) cp->possesion = p->possesion;
    }
}

// Gives null both for an id out of range and for an empty slot, so callers need a single test.
kv::SceneObject* MainMenu_CarControler::carObject(int menuId) const {
    return menuId >= 0 && menuId < int(cars_in_menu_order.size()) ? cars_in_menu_order[size_t(menuId)].get()
                                                                  : nullptr;
}

// Returns 0 when there is no such car. As 0 is also a real id, a caller cannot tell the two apart
// from the result.
int MainMenu_CarControler::MenuToPrefabId(int i) const {
    kv::SceneObject* o = carObject(i);
    Parametrs* p = o ? o->GetComponent<Parametrs>() : nullptr;
    return p ? p->prefabId : 0;
}

int MainMenu_CarControler::PrefabToMenuId(int i) const {
    if (i < 0 || i >= int(cars_in_prefab_order.size()) || !cars_in_prefab_order[size_t(i)]) return 0;
    Parametrs* p = cars_in_prefab_order[size_t(i)]->GetComponent<Parametrs>();
    return p ? p->menuId : 0;
}

int MainMenu_CarControler::currentCarPrefabId() const {
    return MenuToPrefabId(currentCar);
}

// Asks the catalogue record, not the clone on show; an unknown id counts as not owned.
bool MainMenu_CarControler::owned(int menuId) const {
    CarPrefabsContainer* c = CarPrefabsContainer::instance();
    Parametrs* p = c ? c->parametrsAt(menuId) : nullptr;
    return p && p->possesion;
}

// This and the three lookups below search the current car on each call, because the car changes
// while browsing. They give null when no car is shown or it lacks the component.
CarPaintChange* MainMenu_CarControler::paint() const {
    kv::SceneObject* o = currentCarObject();
    return o ? o->GetComponent<CarPaintChange>() : nullptr;
}
AttachWheels* MainMenu_CarControler::wheels() const {
    kv::SceneObject* o = currentCarObject();
    return o ? o->GetComponent<AttachWheels>() : nullptr;
}
AttachSpoiler* MainMenu_CarControler::spoiler() const {
    kv::SceneObject* o = currentCarObject();
    return o ? o->GetComponent<AttachSpoiler>() : nullptr;
}
AttachNeon* MainMenu_CarControler::neon() const {
    kv::SceneObject* o = currentCarObject();
    return o ? o->GetComponent<AttachNeon>() : nullptr;
}

void MainMenu_CarControler::DisableCar(int i) {
    if (kv::SceneObject* o = carObject(i)) o->SetActive(false);
}

// Switching every car off first leaves at most one visible. An id without a car leaves none
// visible, yet currentCar still takes that id.
int MainMenu_CarControler::ChangePrefab(int id) {
    for (int i = 0; i < int(cars_in_menu_order.size()); ++i) DisableCar(i);
    SetActiveCar(id);
    return id;
}

void MainMenu_CarControler::SetActiveCar(int i) {
    currentCar = i;
    kv::SceneObject* car = currentCarObject();
    if (!car) return;
    car->SetActive(true);
    if (auto* cm = car->GetComponent<CarMovement>()) cm->set_enabled(false);
    // The true argument includes inactive children, so the smoke is found even when its object is
    // already off.
    if (Smoke* s = car->GetComponentInChildren<Smoke>(true)) {
        if (kv::SceneObject* so = s->smoke.get()) so->SetActive(false);
        s->set_enabled(false);
    }
    if (Parametrs* p = car->GetComponent<Parametrs>()) p->MBextrasON();
    GetSettingsForCar(i);
}

// Dresses a car in its saved parts each time it is shown, which also discards whatever was tried
// on but not saved. Settings are loaded by prefab id, while the paint catalogue is asked by menu
// id.
void MainMenu_CarControler::GetSettingsForCar(int menuId) {
    kv::SceneObject* car = carObject(menuId);
    if (!car) return;
    const int id = MenuToPrefabId(menuId);
    const bool own = Store().GetInt(CarKey(id), 0) != 0;
    if (auto* p = car->GetComponent<CarPaintChange>()) {
        // Prefab 0 is treated as owned without an entry in the store.
        if (id == 0 || own) {
            p->setFromIndex(GameSettings::loadCarpaint(id));
            Carpaint* cp = CarpaintsContainers::instance().paint(menuId, p->materialId);
            // A saved paint that is missing from the catalogue or no longer owned falls back to
            // paint 0.
            if (!cp || !cp->posession) p->setFromIndex(0);
        } else if (id == 3) {
            // Cars not yet owned are shown in a fixed paint: prefab 3 in paint 0, prefab 2 in 7,
            // prefab 1 in 6, and others in the one they already carry. This is for display; saving
            // is skipped for cars that are not owned.
            p->setFromIndex(0);
        } else if (id == 2) {
            p->setFromIndex(7);
        } else if (id == 1) {
            p->setFromIndex(6);
        } else {
            p->updateMaterial();
        }
    }
    if (auto* w = car->GetComponent<AttachWheels>()) w->setFromIndex(GameSettings::loadRims(id));
    if (auto* s = car->GetComponent<AttachSpoiler>()) {
        s->setFromIndexFrontSpoiler(GameSettings::loadFrontSpoiler(id));
        s->setFromIndexRearSpoiler(GameSettings::loadRearSpoiler(id));
    }
    if (auto* n = car->GetComponent<AttachNeon>()) n->setFromIndex(GameSettings::loadNeon(id));
}

// Shared end of the car browsing methods: switches the car, updates the stats if a panel is
// attached, and hands the id back for the caller to return.
int MainMenu_CarControler::showCar(int id) {
    ChangePrefab(id);
    if (CarStats* s = _CarStats.get()) s->UpdatePanel(id);
    return id;
}

// The browsing position lives in the catalogue, not here; setLoop moves it and its result becomes
// the current car.
int MainMenu_CarControler::nextLoopCar() {
    CarPrefabsContainer* c = CarPrefabsContainer::instance();
    return c ? showCar(c->setLoop()) : 0;
}
int MainMenu_CarControler::previousLoopCar() {
    CarPrefabsContainer* c = CarPrefabsContainer::instance();
    return c ? showCar(c->setPreviousLoop()) : 0;
}
int MainMenu_CarControler::lastValidCar() {
    CarPrefabsContainer* c = CarPrefabsContainer::instance();
    if (!c) return 0;
    // A position without a record is reset to the first car before setValid starts from it.
    if (!c->parametrsAt(c->id)) c->id = 0;
    return showCar(c->setValid());
}

// Like the other part steps below, this changes the car on show without saving. A car lacking the
// component gives 0, which is also a valid index.
int MainMenu_CarControler::nextLoopCarPaint() {
    CarPaintChange* p = paint();
    return p ? p->setLoop() : 0;
}
int MainMenu_CarControler::previousLoopCarPaint() {
    CarPaintChange* p = paint();
    return p ? p->setPreviousLoop() : 0;
}
int MainMenu_CarControler::nextLoopRim() {
    AttachWheels* w = wheels();
    return w ? w->setLoop(1) : 0;
}
int MainMenu_CarControler::previousLoopRim() {
    AttachWheels* w = wheels();
    return w ? w->setPreviousLoop(1) : 0;
}
int MainMenu_CarControler::nextFrontSpoiler() {
    AttachSpoiler* s = spoiler();
    return s ? s->setNextFrontSpoiler() : 0;
}
int MainMenu_CarControler::nextRearSpoiler() {
    AttachSpoiler* s = spoiler();
    return s ? s->setNextRearSpoiler() : 0;
}
int MainMenu_CarControler::nextLoopNeon() {
    AttachNeon* n = neon();
    return n ? n->setNext(1) : 0;
}
int MainMenu_CarControler::previousLoopNeon() {
    AttachNeon* n = neon();
    return n ? n->setPrevious() : 0;
}

// Leaving a selector: only an owned part of an owned car is stored; the parts shown on a car
// that is not owned are never written.
int MainMenu_CarControler::lastValidCarpaint() {
    CarPaintChange* p = paint();
    if (!p) return 0;
    int i = p->setValid();
    // Saved under the prefab id, the same key GetSettingsForCar loads by.
    if (owned(currentCar)) GameSettings::saveCarpaint(currentCarPrefabId(), i);
    return i;
}
int MainMenu_CarControler::lastValidRims() {
    AttachWheels* w = wheels();
    if (!w) return 0;
    int i = w->setValid();
    if (owned(currentCar)) GameSettings::saveRims(currentCarPrefabId(), i);
    return i;
}
int MainMenu_CarControler::LastValidFrontSpoiler() {
    AttachSpoiler* s = spoiler();
    if (!s) return 0;
    int i = s->setValidFront();
    if (owned(currentCar)) GameSettings::saveFrontSpoiler(currentCarPrefabId(), i);
    return i;
}
int MainMenu_CarControler::LastValidRearSpoiler() {
    AttachSpoiler* s = spoiler();
    if (!s) return 0;
    int i = s->setValidRear();
    if (owned(currentCar)) GameSettings::saveRearSpoiler(currentCarPrefabId(), i);
    return i;
}
int MainMenu_CarControler::lastValidNeon() {
    AttachNeon* n = neon();
    if (!n) return 0;
    int i = n->setValid();
    if (owned(currentCar)) GameSettings::saveNeon(currentCarPrefabId(), i);
    return i;
}

// Settles all five parts, not just the one browsed. Each call skips a car that lacks its
// component, so this works on any car.
void MainMenu_CarControler::storeSelection() {
    lastValidCarpaint();
    lastValidRims();
    LastValidFrontSpoiler();
    LastValidRearSpoiler();
    lastValidNeon();
}

// Not a plain read: it goes through setValid, the same call used on leaving the selector, so the
// paint being tried on is given up. nameRims does likewise, whereas nameNeon reads the index as it
// stands.
std::string MainMenu_CarControler::nameCarpaint() {
    CarPaintChange* p = paint();
    if (!p) return "noname";
    Carpaint* cp = CarpaintsContainers::instance().paint(currentCar, p->setValid());
    return cp ? cp->name : "noname";
}
std::string MainMenu_CarControler::nameRims() {
    AttachWheels* w = wheels();
    if (!w) return "noname";
    WheelSet* s = WheelsContainer::instance().at(w->setValid());
    return s ? s->name : "noname";
}
std::string MainMenu_CarControler::nameFrontSpoiler() {
    AttachSpoiler* s = spoiler();
    return s ? s->nameFrontSpoiler() : "noname";
}
std::string MainMenu_CarControler::nameRearSpoiler() {
    AttachSpoiler* s = spoiler();
    return s ? s->nameRearSpoiler() : "noname";
}
std::string MainMenu_CarControler::nameNeon() {
    AttachNeon* n = neon();
    Neon* ne = n ? NeonsContainer::instance().at(n->materialId) : nullptr;
    return ne ? ne->name : "noname";
}

void MainMenu_CarControler::Update() {
    // The easing below covers a share of 2 * dt of the gap per frame: from 1 toward 0.5 with dt
    // 0.02, the first step gives 0.98. The cap at 1 stops a very long frame from overshooting, and
    // within 0.01 the speed snaps to its target.
    const float dt = kv::Time::deltaTime();
    // Eases toward the slow or normal preview speed; the wheels follow it.
    if (std::abs(timeScale - timeTarget_) > 0.01f)
        timeScale = kv::Lerp(timeScale, timeTarget_, std::min(1.f, 2 * dt));
    else
        timeScale = timeTarget_;
    // Adds up scaled time instead of multiplying the total by timeScale, so a change of speed does
    // not make the motion jump.
    currentTime += dt * timeScale;
    kv::SceneObject* car = currentCarObject();
    if (!car) return;
    if (Parametrs* p = car->GetComponent<Parametrs>()) p->mainMenuVelocity = timeScale * 12;
    const float t = currentTime;
    // The fourth power is never negative and flattens small values, 0.5 becoming 0.0625. The car
    // therefore rests near the centre most of the time, with occasional drifts to between -1.2 and
    // 0 in x and between 0 and 0.8 in z.
    auto p4 = [](float v) { return v * v * v * v; };
    const float x = -1.2f * p4(std::sin(0.3f * t)) * p4(std::sin(0.5f * t));
    const float z = 0.8f * p4(std::sin(0.2f * t)) * p4(std::sin(0.3f * t));
    // Scaled by timeScale so that the shake fades as the preview slows. At speed 1 it stays within
    // 0.02 units, which tilts the car by at most 0.8 and 0.4 degrees.
    const float bob = 0.02f * timeScale * std::sin(10 * t) * std::sin(2.5f * t) * std::sin(1.5f * t);
    // The pose is computed afresh from currentTime rather than added to the last one, so no error
    // builds up and a newly shown car continues the same motion. The 0.11 matches the height set
    // in InstanceCar.
    car->transform().setLocalPosition(kv::Vec3(x, 0.11f + bob, z));
    car->transform().setLocalEulerAngles(kv::Vec3(bob * 40, 0, bob * 20));
}
