#include "engine/core/Object.h"

#include <vector>

#include "engine/alloc/PoolAllocator.h"

namespace kv {
namespace {
struct Slot {
    Object* obj = nullptr;
    uint32_t gen = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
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

void* Object::operator new(std::size_t n) {
    return AllocateObjectMemory(n);
}

// Wider alignment than the pool's 16 bytes: the heap's own aligned form.
void* Object::operator new(std::size_t n, std::align_val_t a) {
    return ::operator new(n, a);
}

void Object::operator delete(void* p) noexcept {
    ObjectMemory().Release(p);
}

void Object::operator delete(void* p, std::align_val_t a) noexcept {
    ::operator delete(p, a);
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
