#include "engine/core/Object.h"

#include <vector>

namespace kv {
namespace {
struct Slot {
    Object* obj = nullptr;
    uint32_t gen = 1;
};
struct Table {
    // Room for a level's objects and components up front: a new peak in play then takes no
    // memory for its slots.
    Table() {
        slots.reserve(16384);
        free.reserve(16384);
        slots.emplace_back();  // slot 0 is the null handle
    }
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table& T() {
    static Table t;
    return t;
}
uint32_t Acquire(Object* o, uint32_t& gen) {
    Table& t = T();
    uint32_t s;
    if (!t.free.empty()) {
        s = t.free.back();
        t.free.pop_back();
    } else {
        s = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[s].obj = o;
    gen = t.slots[s].gen;
    ++t.live;
    return s;
}
}  // namespace

Object::Object() {
    slot_ = Acquire(this, gen_);
}
Object::Object(const Object&) {
    slot_ = Acquire(this, gen_);
}

Object::~Object() {
    Table& t = T();
    Slot& s = t.slots[slot_];
    s.obj = nullptr;
    ++s.gen;
    t.free.push_back(slot_);
    --t.live;
}

Object* Object::Resolve(uint32_t slot, uint32_t gen) {
    Table& t = T();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.gen == gen ? s.obj : nullptr;
}

size_t Object::LiveCount() {
    return T().live;
}

}  // namespace kv
