/*
 * Chooses which of a car's spoilers is switched on and keeps ownership in the preferences store.
 * list() and index() map a kind to its objects and its current number, so the setters for both
 * kinds share show() and valid(). Awake calls load(), which fills the ownership flags and the
 * numbers but switches no object; the look changes when a setter reaches show(). buyAndSave writes
 * the keys that load() reads, so both must build them in the same way.
 */
#include "game/garage/AttachSpoiler.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/prefs/PrefsStore.h"
#include "game/garage/itemsParamters.h"
#include "game/modes/Achievements.h"
#include "game/player/Parametrs.h"

namespace {
int Wrap(int i, int n) {
    return n > 0 ? ((i % n) + n) % n : 0;
}
}  // namespace

namespace {
// The keys are written into a buffer on the stack: a car reads a dozen of them when it comes
// onto the road, and the texts are longer than a short string holds.
using KeyBuffer = char[96];

// The returned view points into the caller's buffer, so it lives no longer than that buffer and
// changes when the buffer is written again. snprintf reports the length it wanted, so the clamp
// limits an overlong text to 95 characters and an error to none.
std::string_view PossesionKeyIn(KeyBuffer& out, int car, itemTypes kind, int i) {
    const int n = std::snprintf(out, sizeof out, "SpoilerPossesion%d %s %d", car, ToString(kind), i);
    return {out, size_t(std::clamp(n, 0, int(sizeof out) - 1))};
}

std::string_view ActiveKeyIn(KeyBuffer& out, int car, itemTypes kind) {
    const int n = std::snprintf(out, sizeof out, "SpoilerActive%d %s", car, ToString(kind));
    return {out, size_t(std::clamp(n, 0, int(sizeof out) - 1))};
}
}  // namespace

std::string AttachSpoiler::PossesionKey(int car, itemTypes kind, int i) {
    KeyBuffer b;
    return std::string(PossesionKeyIn(b, car, kind, i));
}

std::string AttachSpoiler::ActiveKey(int car, itemTypes kind) {
    KeyBuffer b;
    return std::string(ActiveKeyIn(b, car, kind));
}

// Any kind but FrontSpoiler means rear here, which is why buyAndSave turns other kinds away before
// using it.
std::vector<kv::Handle<kv::SceneObject>>& AttachSpoiler::list(itemTypes kind) {
    return kind == itemTypes::FrontSpoiler ? frontSpoilers : rearSpoilers;
}
const std::vector<kv::Handle<kv::SceneObject>>& AttachSpoiler::list(itemTypes kind) const {
    return kind == itemTypes::FrontSpoiler ? frontSpoilers : rearSpoilers;
}
int& AttachSpoiler::index(itemTypes kind) {
    return kind == itemTypes::FrontSpoiler ? frontSpoiler : rearSpoiler;
}

// The car this spoiler set belongs to: its own record (the catalogue's selection is not always
// the car being dressed, e.g. in a run or while the garage shows another car).
int AttachSpoiler::carId() const {
    const Parametrs* p = const_cast<AttachSpoiler*>(this)->gameObject().GetComponent<Parametrs>();
    return p ? p->prefabId : 0;
}

itemsParamters* AttachSpoiler::item(itemTypes kind, int i) const {
    const auto& l = list(kind);
    if (i < 0 || i >= int(l.size()) || !l[size_t(i)]) return nullptr;
    return l[size_t(i)]->GetComponent<itemsParamters>();
}

bool AttachSpoiler::owned(itemTypes kind, int i) const {
    if (i == 0) return true;
    itemsParamters* p = item(kind, i);
    return p && p->possesion;
}

int AttachSpoiler::show(itemTypes kind, int i) {
    auto& l = list(kind);
    int& cur = index(kind);
    cur = Wrap(i, int(l.size()));
    // Every object is switched off, not just the previous one, because load() can change the
    // number without touching the objects.
    for (auto& h : l)
        if (h) h->SetActive(false);
    // An empty list still gives number 0, which is already past its end.
    if (cur < int(l.size()) && l[size_t(cur)]) l[size_t(cur)]->SetActive(true);
    return cur;
}

int AttachSpoiler::valid(itemTypes kind) {
    // With five spoilers of which 0 and 2 are owned, number 4 steps past 3 and stops at 2. Slot 0
    // counts as owned, so the walk ends there at the latest.
    int i = Wrap(index(kind), int(list(kind).size()));
    while (i > 0 && !owned(kind, i)) --i;
    return show(kind, i);
}

int AttachSpoiler::setNextFrontSpoiler() {
    return show(itemTypes::FrontSpoiler, frontSpoiler + 1);
}
int AttachSpoiler::setNextRearSpoiler() {
    return show(itemTypes::RearSpoiler, rearSpoiler + 1);
}
void AttachSpoiler::setFromIndexFrontSpoiler(int i) {
    show(itemTypes::FrontSpoiler, i);
}
void AttachSpoiler::setFromIndexRearSpoiler(int i) {
    show(itemTypes::RearSpoiler, i);
}
int AttachSpoiler::setValidFront() {
    return valid(itemTypes::FrontSpoiler);
}
int AttachSpoiler::setValidRear() {
    return valid(itemTypes::RearSpoiler);
}

std::string AttachSpoiler::nameFrontSpoiler() const {
    itemsParamters* p = item(itemTypes::FrontSpoiler, frontSpoiler);
    return p ? p->name : "noname";
}
std::string AttachSpoiler::nameRearSpoiler() const {
    itemsParamters* p = item(itemTypes::RearSpoiler, rearSpoiler);
    return p ? p->name : "noname";
}

void AttachSpoiler::buyAndSave(itemTypes type, int i) {
    if (type != itemTypes::FrontSpoiler && type != itemTypes::RearSpoiler) return;
    itemsParamters* p = item(type, i);
    if (!p) return;
    p->possesion = true;
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    s.SetInt(PossesionKey(carId(), type, i), 1);
    s.SetInt(ActiveKey(carId(), type), index(type));
    Achievements::checkAndSet(16);
}

void AttachSpoiler::load() {
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    // One buffer serves all the keys in turn, since each view is needed only for its own GetInt
    // call.
    KeyBuffer key;
    for (itemTypes kind : {itemTypes::FrontSpoiler, itemTypes::RearSpoiler}) {
        for (int i = 0; i < int(list(kind).size()); ++i)
            if (itemsParamters* p = item(kind, i))
                p->possesion = i == 0 || s.GetInt(PossesionKeyIn(key, carId(), kind, i), 0) == 1;
        // The stored number is taken as it is; show() and valid() wrap it to the list.
        index(kind) = s.GetInt(ActiveKeyIn(key, carId(), kind), 0);
    }
}

void AttachSpoiler::Awake() {
    load();
}
