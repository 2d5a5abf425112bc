/*
 * Keeps the fixed set of plates in memory, with ownership and the chosen plate saved in the
 * preferences. Ready builds the registry on first use and again when the start count changes;
 * Build reads the tables and stored keys, then grants what the stars have earned. Grants pass
 * through SetPossesion, which queues a new plate, saves it, tells the subscribers and makes it the
 * current one. Handlers are called from copies of the subscriber lists, and those lists outlive a
 * rebuild.
 */
#include "game/pickups/LicensePlatesManager.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/profile/GameSettings.h"

namespace {

using E = LicensePlateEnum;

struct Row {
    E kind;
    int col, row;
    bool def;
    int stars;
    const char* info;
};

// The row index is the plate id, shared with kText and the stored keys. Reordering rows would hand
// saved ownership to other plates. Kinds may repeat, as LIMO does for ids 4 and 5.
const Row kTable[LicensePlatesManager::numberOfAvailablePlates] = {
    {E::NONE, 0, 0, true, 0, "none"},
    {E::ROCKY, 1, 0, true, 0, "none"},
    {E::MARIAN, 2, 0, false, 0, "soon new car"},
    {E::OMERTA, 3, 0, false, 0, "to unlock: get Omerta car"},
    {E::LIMO, 0, 1, false, 0, "to unlock: get Limo car"},
    {E::LIMO, 1, 1, false, 0, "to unlock: get Limo car"},
    {E::RHINOCER, 2, 1, false, 0, "to unlock: get Rhinocer car"},
    {E::RASTY, 3, 1, false, 0, "to unlock: get Rasty car"},
    {E::EXTERMO, 0, 2, false, 0, "to unlock: get Extermo car"},
    {E::ASTON_MARCIN, 1, 2, false, 0, "to unlock: get Aston Marcin car"},
    {E::KORVANE_LIKE, 2, 2, false, 0, "to unlock: like Korvane FB page"},
    {E::PELLAM_LIKE, 3, 2, false, 0, "to unlock: like Pellam FB page"},
    {E::DEFEAT_AIR_PLANE, 0, 3, false, 0, "to unlock: defeat Airplane"},
    {E::SWAG, 1, 3, false, 0, "to unlock: get any gold carpaint"},
    {E::ONE_STAR, 2, 3, false, 1, "to unlock: get one star"},
    {E::TWO_STAR, 3, 3, false, 2, "to unlock: get two stars"},
    {E::THREE_STAR, 0, 4, false, 3, "to unlock: get three stars"},
    {E::FORTH_STAR, 1, 4, false, 4, "to unlock: get four stars"},
    {E::FIVE_STAR, 2, 4, false, 5, "to unlock: get five stars"},
    {E::SIX_STAR, 3, 4, false, 6, "to unlock: get six stars"},
    {E::SHOP, 0, 5, false, 0, "to unlock: buy anything in store"},
    {E::SHOP, 1, 5, false, 0, "to unlock: buy anything in store"},
    {E::SHOP, 2, 5, false, 0, "to unlock: buy anything in store"},
    {E::SHOP, 3, 5, false, 0, "to unlock: buy anything in store"},
    {E::SHOP, 0, 6, false, 0, "to unlock: buy anything in store"},
};

// What each plate reads, by id.
const char* const kText[LicensePlatesManager::numberOfAvailablePlates] = {
    "",        "ROCKY",   "MARIAN", "OMERTA",  "LIMO 1", "LIMO 2", "RHINO",  "RASTY",  "XTERMO",
    "ASTON M", "KORVANE", "PELLAM", "SKY ACE", "SWAG",   "1 STAR", "2 STAR", "3 STAR", "4 STAR",
    "5 STAR",  "6 STAR",  "VIP 01", "VIP 02",  "VIP 03", "VIP 04", "VIP 05"};

struct Registry {
    // Fixed storage: byKind, queue and current point into it, and a rebuild assigns over the same
    // elements, so those addresses stay valid.
    std::array<LicensePlateEntity, LicensePlatesManager::numberOfAvailablePlates> plates;
    std::map<E, std::vector<LicensePlateEntity*>> byKind;
    std::deque<LicensePlateEntity*> queue;
    LicensePlateEntity* current = nullptr;
    std::vector<std::pair<int, LicensePlatesManager::PlateHandler>> onChange, onPossesion;
    std::vector<std::pair<int, std::function<void()>>> onNew;
    // One counter serves the three subscriber lists, so a token names one subscription among them
    // all.
    int nextToken = 1;
    // The copies raising calls, kept per depth of raising (a handler may raise again).
    std::deque<std::vector<std::pair<int, LicensePlatesManager::PlateHandler>>> raisingPlate;
    std::deque<std::vector<std::pair<int, std::function<void()>>>> raisingNew;
    int raiseDepth = 0;
    // The start count at the last build; Reload puts back -1 to force a new one.
    int builtAt = -1;
    bool building = false;
};

Registry& R() {
    static Registry r;
    // Room for every plate shown at once (the car's front and back, a spare car's, the garage's)
    // to subscribe in play without growing the lists.
    // The same for the copies raising takes, three handlers deep.
    static const bool roomy = [] {
        r.onChange.reserve(16);
        r.onPossesion.reserve(16);
        r.onNew.reserve(16);
        for (int depth = 0; depth < 3; ++depth) {
            r.raisingPlate.emplace_back().reserve(16);
            r.raisingNew.emplace_back().reserve(16);
        }
        return true;
    }();
    (void)roomy;
    return r;
}

void Build(Registry& r) {
    r.building = true;
    // Recorded before the grants below: they call Ready, which would otherwise start another
    // build.
    r.builtAt = GameSettings::StartCount();
    r.byKind.clear();
    // An entry for each kind up to SHOP, even one without plates, so lookups find an empty list
    // rather than nothing.
    for (int k = 0; k <= int(E::SHOP); ++k) r.byKind[E(k)];
    r.queue.clear();
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    for (int i = 0; i < LicensePlatesManager::numberOfAvailablePlates; ++i) {
        const Row& row = kTable[i];
        LicensePlateEntity& p = r.plates[size_t(i)];
        p = LicensePlateEntity{};
        p.id = i;
        p.type = row.kind;
        // Columns step by a quarter and rows by minus an eighth: plate 6, at column 2 and row 1,
        // gets 0.5 and -0.125.
        p.column = float(row.col) * 0.25f;
        p.row = float(row.row) * -0.125f;
        p.ownedByDefault = row.def;
        p.acces = row.def || s.GetInt(LicensePlatesManager::Key(i), 0) == 1;
        p.showPlate = i != 0;
        p.info = row.info;
        p.text = kText[i];
        p.starsNeeded = row.stars;
        p.likeKorvane = i == 10;
        p.likePellam = i == 11;
        r.byKind[row.kind].push_back(&p);
    }
    // Plate 1 is the choice for a profile that has stored none; an id outside the table is
    // replaced by it too.
    int cur = s.GetInt("currlp", 1);
    if (cur < 0 || cur >= LicensePlatesManager::numberOfAvailablePlates) {
        kv::Log::Warning("LicensePlates",
                         "stored plate " + std::to_string(cur) + " is not a plate; plate 1 is chosen");
        cur = 1;
    }
    // Set before the granting below, which may replace it with a newly earned plate.
    r.current = &r.plates[size_t(cur)];
    r.building = false;
    // What the stored profile has earned (these may grant, which uses the registry just built).
    LicensePlatesManager::GetForStars(GameSettings::Stars_BestScore());
    LicensePlatesManager::GetForFB();
    LicensePlatesManager::GetForShop();
}

Registry& Ready() {
    Registry& r = R();
    // The building flag lets calls made during a build use the half-filled registry instead of
    // starting over.
    if (!r.building && r.builtAt != GameSettings::StartCount()) Build(r);
    return r;
}

}  // namespace

void LicensePlateEntity::SetPossesion(bool a) {
    Registry& r = Ready();
    const bool newly = !acces && a;
    if (newly) {
        // Announced before acces changes, so these handlers still read the plate as not owned.
        r.queue.push_back(this);
        LicensePlatesManager::RaiseNewPlates();
    }
    acces = a;
    // Plate 0 is stored as owned even when possession is taken away.
    kv::PrefsStore::Instance().SetInt(LicensePlatesManager::Key(id), (acces || id == 0) ? 1 : 0);
    LicensePlatesManager::RaiseChangePossesion(*this);
    // Only a first grant selects the plate; granting an owned one again saves and notifies but
    // leaves the choice alone.
    if (newly) LicensePlatesManager::currentPlate(*this);
}

void LicensePlatesManager::Reload() {
    R().builtAt = -1;
    Ready();
}

void LicensePlatesManager::GetPlatesForType(LicensePlateEnum kind) {
    Registry& r = Ready();
    auto it = r.byKind.find(kind);
    if (it == r.byKind.end()) return;
    for (LicensePlateEntity* p : it->second) p->SetPossesion(true);
}

void LicensePlatesManager::GetForStars(int n) {
    if (n < 1 || n > 6) return;
    // Star kinds have consecutive values, so n = 3 grants kinds 13, 14 and 15. Of the plates that
    // are new, the last one granted ends up current.
    for (int k = 0; k < n; ++k) GetPlatesForType(E(int(E::ONE_STAR) + k));
}

int LicensePlatesManager::GetForFB() {
    return GameSettings::pellam_fanpage_liked() + GameSettings::korvane_fanpage_liked();
}

bool LicensePlatesManager::GetForShop() {
    return GameSettings::IsPaidUser();
}

LicensePlateEntity* LicensePlatesManager::Get(int id) {
    Registry& r = Ready();
    return id >= 0 && id < numberOfAvailablePlates ? &r.plates[size_t(id)] : nullptr;
}

LicensePlateEntity& LicensePlatesManager::currentPlate() {
    Registry& r = Ready();
    return r.current ? *r.current : r.plates[1];
}

void LicensePlatesManager::currentPlate(LicensePlateEntity& plate) {
    Registry& r = Ready();
    r.current = &plate;
    // Subscribers are told before the choice is saved, so a handler reading the stored id still
    // finds the earlier one.
    RaiseChangePlate(plate);
    kv::PrefsStore::Instance().SetInt("currlp", plate.id);
}

bool LicensePlatesManager::HaveThemAll() {
    return kv::PrefsStore::Instance().GetInt("haveAllLP", 0) == 1;
}

void LicensePlatesManager::HaveThemAll(bool v) {
    kv::PrefsStore::Instance().SetInt("haveAllLP", v ? 1 : 0);
}

void LicensePlatesManager::BuyAll() {
    HaveThemAll(true);
    for (LicensePlateEntity& p : Ready().plates) p.SetPossesion(true);
}

const std::vector<LicensePlateEntity*>& LicensePlatesManager::ofKind(LicensePlateEnum kind) {
    return Ready().byKind[kind];
}

std::deque<LicensePlateEntity*>& LicensePlatesManager::NewLicensePlates() {
    // The live queue, not a copy: what a caller removes is gone for others too, and a rebuild
    // empties it.
    return Ready().queue;
}

int LicensePlatesManager::OnChangePlate(PlateHandler h) {
    // R rather than Ready: subscribing doesn't trigger a build.
    Registry& r = R();
    r.onChange.emplace_back(r.nextToken, std::move(h));
    return r.nextToken++;
}
int LicensePlatesManager::OnChangePossesion(PlateHandler h) {
    Registry& r = R();
    r.onPossesion.emplace_back(r.nextToken, std::move(h));
    return r.nextToken++;
}
int LicensePlatesManager::OnNewPlates(std::function<void()> h) {
    Registry& r = R();
    r.onNew.emplace_back(r.nextToken, std::move(h));
    return r.nextToken++;
}
void LicensePlatesManager::Unsubscribe(int token) {
    Registry& r = R();
    auto drop = [token](auto& v) {
        // A token that isn't listed, 0 included, removes nothing. A handler dropped during a raise
        // may still be called in that raise, because it runs over a copy.
        v.erase(std::remove_if(v.begin(), v.end(), [token](const auto& e) { return e.first == token; }),
                v.end());
    };
    drop(r.onChange);
    drop(r.onPossesion);
    drop(r.onNew);
}

namespace {
// A raise calls a copy of the list (a handler may subscribe or leave), taken into a copy kept per
// depth of raising: once the lists have been their longest a raise allocates nothing.
template <class List, class Call>
void RaiseOver(const List& live, std::deque<List>& kept, int& depth, Call&& call) {
    // Growing a deque at its end leaves references to its elements valid, so an outer raise keeps
    // its copy while a nested one adds another.
    if (kept.size() <= size_t(depth)) kept.emplace_back();
    List& copy = kept[size_t(depth)];
    copy.assign(live.begin(), live.end());
    // Raised for the duration of the calls, so a handler that raises again gets a different copy
    // instead of overwriting the one being walked.
    ++depth;
    for (auto& [t, h] : copy) call(h);
    --depth;
    copy.clear();
}
}  // namespace

void LicensePlatesManager::RaiseChangePlate(LicensePlateEntity& plate) {
    Registry& r = R();
    RaiseOver(r.onChange, r.raisingPlate, r.raiseDepth, [&](PlateHandler& h) { h(plate); });
}
void LicensePlatesManager::RaiseChangePossesion(LicensePlateEntity& plate) {
    Registry& r = R();
    RaiseOver(r.onPossesion, r.raisingPlate, r.raiseDepth, [&](PlateHandler& h) { h(plate); });
}
void LicensePlatesManager::RaiseNewPlates() {
    Registry& r = R();
    RaiseOver(r.onNew, r.raisingNew, r.raiseDepth, [](std::function<void()>& h) { h(); });
}

void LicensePlatesManager::PrepareKeys() {
    Registry& r = Ready();
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    for (const LicensePlateEntity& p : r.plates) {
        const std::string key = Key(p.id);
        // Only missing keys are written, so stored ownership isn't overwritten.
        if (!s.HasKey(key)) s.SetInt(key, (p.acces || p.id == 0) ? 1 : 0);
    }
    if (!s.HasKey("currlp")) s.SetInt("currlp", currentPlate().id);
}
