/*
 * Runs objects and their components frame by frame: Tick moves the clock, then runs starts, fixed
 * steps, updates, invokes, routines, late updates and rendering, and ends with the queued destroys
 * and scene change. Objects are owned by objects_ or by the template list, while components_ and
 * the start queue hold plain pointers that are blanked when a component is destroyed. Creation
 * callbacks wait while a build is open and are delivered by the outermost EndBuild. Routines and
 * invokes belong to a component; stopping one only marks it dead, and a later sweep removes it.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/alloc/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace kv {
namespace {
// The pool is looked up by name once and the reference kept. Coroutine frames and routine entries
// both come from it.
BlockPool& RoutinePool() {
    static BlockPool& pool = BlockPool::Named("routines");
    return pool;
}

// Routine and invoke names come from a small fixed set (the code's own literals): each is kept
// once here, so starting a routine by a long name copies no text. The table and the texts have
// room for several hundred names, taken once, so a name first started in play (a boss's flight,
// a crane phase) copies into room that is there already; past that room names go to a set that
// allocates.
struct NameHash {
    using is_transparent = void;
    // Together with is_transparent and std::equal_to<>, taking a string_view lets the overflow set
    // be searched without first building a std::string.
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
// Made with the first engine rather than by the first routine started in play.
struct NameTable {
    // The power of two lets a mask wrap the probe, and the load limit of 768 names guarantees an
    // empty slot, without which a search for an unknown name would never end.
    static constexpr size_t kSlots = 1024;  // a power of two, kept under three quarters full
    std::vector<std::string_view> slots = std::vector<std::string_view>(kSlots);
    // Must never be resized: the slots hold views into this buffer, and so do the routine and
    // invoke entries that keep an interned name.
    std::vector<char> texts = std::vector<char>(32 * 1024);
    size_t textsUsed = 0, slotsUsed = 0;
    std::unordered_set<std::string, NameHash, std::equal_to<>> more;
};
NameTable& Names() {
    static NameTable t;
    return t;
}

// Open addressing with linear probing: a name whose slot is taken tries the next one, and slot
// 1023 wraps to 0. An empty view marks a free slot, so an empty name is returned before it can
// reach the table. The result stays valid as long as the table does, which is why entries can
// store a view.
std::string_view InternName(std::string_view name) {
    if (name.empty()) return {};
    NameTable& t = Names();
    constexpr size_t kSlots = NameTable::kSlots;
    size_t at = NameHash{}(name) & (kSlots - 1);
    for (; !t.slots[at].empty(); at = (at + 1) & (kSlots - 1))
        if (t.slots[at] == name) return t.slots[at];
    // Both limits must hold, and a text that fills the buffer exactly still fits. The used counts
    // only grow, so a name once sent to the overflow set never fits here later and is not stored
    // twice.
    if (t.slotsUsed < kSlots * 3 / 4 && t.textsUsed + name.size() <= t.texts.size()) {
        std::copy(name.begin(), name.end(), t.texts.begin() + std::ptrdiff_t(t.textsUsed));
        t.slots[at] = std::string_view(t.texts.data() + t.textsUsed, name.size());
        t.textsUsed += name.size();
        ++t.slotsUsed;
        return t.slots[at];
    }
    auto it = t.more.find(name);
    if (it == t.more.end()) it = t.more.emplace(name).first;
    return *it;  // a node's string never moves
}
}  // namespace

// A null from the pool becomes an exception, because the coroutine would otherwise build its frame
// at a null address.
void* Routine::promise_type::operator new(std::size_t n) {
    if (void* p = RoutinePool().Allocate(n)) return p;
    throw std::bad_alloc();
}
void Routine::promise_type::operator delete(void* p) noexcept {
    RoutinePool().Release(p);
}

// ---------------------------------------------------------------------------------------------
// Routines and invokes
struct RoutineEntry {
    static void* operator new(std::size_t n) { return RoutinePool().Allocate(n); }
    static void operator delete(void* p) noexcept { RoutinePool().Release(p); }
    unsigned long long id = 0;
    Component* owner = nullptr;
    std::string_view name;  // interned
    // The outermost frame, owned by this entry and destroyed by the sweep in ResumeRoutines or by
    // the engine's destructor.
    Routine::Handle top;
    // The innermost frame, which is the one to resume. It differs from top while one routine
    // awaits another.
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    // Measured on the scaled or the unscaled clock according to wait; the other kinds of wait
    // leave it at 0.
    double until = 0;
    long long suspendFrame = 0;
    long long suspendFixed = 0;
    // True while the routine's code is on the call stack. Such a routine is neither resumed again
    // nor has its frame destroyed, even when it stops itself.
    bool running = false;
    bool dead = false;
};

struct InvokeEntry {
    Component* owner = nullptr;
    std::string_view name;  // interned
    double fireAt = 0;
    // Seconds between repeats; zero or less means the invoke fires once.
    float rate = -1;
    long long addedFrame = 0;
    std::function<void()> fn;
    bool dead = false;
};

struct Engine::Impl {
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::vector<InvokeEntry> invokes;
    unsigned long long nextRoutineId = 1;
    // Counts the routine passes and first runs now on the call stack. Entries are erased only when
    // it is 0.
    int passDepth = 0;
    bool routinesDirty = false;
    std::vector<Handle<SceneObject>> destroyQueue;
    std::vector<Handle<Component>> componentDestroyQueue;
    std::vector<Handle<SceneObject>> objectsDestroying;  // the queues' scratch twins
    std::vector<Handle<Component>> componentsDestroying;
    std::vector<std::pair<const Object*, Object*>> copyMap;  // Instantiate's, kept
    std::vector<SceneObject*> copyMade;
    struct FinishScratch {
        std::vector<SceneObject*> built;
        std::vector<Handle<Component>> comps;
    };
    // Held by pointer so that a deeper build can add its own lists without moving those an outer
    // one is still walking.
    std::vector<std::unique_ptr<FinishScratch>> finishScratch;  // one per depth of building
    int finishDepth = 0;
    std::vector<SceneObject*> subtree;  // the outermost DestroyNow's list of objects
    int destroyDepth = 0;
    struct Delayed {
        Handle<SceneObject> obj;
        double at;
    };
    std::vector<Delayed> delayedDestroys;
    std::unordered_map<std::string, SceneBuilder> scenes;
    std::function<SceneBuilder(std::string_view)> resolver;
    std::string pendingScene;
    bool hasPendingScene = false;
    std::shared_ptr<AsyncOperation> async;
    int asyncFrames = 0;
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoaded;
    int nextSubscription = 1;
    std::vector<std::unique_ptr<SceneObject>> templates;
    // A dead entry counts as gone even before the sweep removes it. Ids start at 1, so 0 never
    // matches.
    RoutineEntry* Find(unsigned long long id) {
        for (auto& r : routines)
            if (r->id == id && !r->dead) return r.get();
        return nullptr;
    }
};

namespace {
Engine* gCurrent = nullptr;

RoutineEntry* EntryOf(std::coroutine_handle<Routine::promise_type> h) {
    return h.promise().entry;
}

// Records where to resume and when the wait began. The frame and fixed step numbers let
// ResumeRoutines tell a fresh wait from one that has lasted into a later frame or step. A
// coroutine with no entry is left unrecorded, so the engine will not resume it.
void Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind k, double until) {
    RoutineEntry* e = EntryOf(h);
    if (!e) return;
    const Clock& c = Engine::Current().clock();
    e->wait = k;
    e->until = until;
    e->current = h;
    e->suspendFrame = c.frameCount;
    e->suspendFixed = c.fixedStepCount;
}
}  // namespace

// An awaited routine hands control straight back to its parent. An outermost one is marked dead
// and returns a no-op handle, so control goes back to whoever called resume. Its frame is not
// destroyed here, since the sweep does that once no pass is running.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.entry) p.entry->current = p.parent;
        return p.parent;
    }
    if (p.entry) {
        p.entry->wait = WaitKind::None;
        p.entry->dead = true;
    }
    return std::noop_coroutine();
}

// The child shares its parent's entry, so a wait at any depth is recorded in one place and
// stopping the entry stops the whole chain. Returning the child's handle starts it at once.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    h_.promise().entry = parent.promise().entry;
    h_.promise().parent = parent;
    if (h_.promise().entry) h_.promise().entry->current = h_;
    return h_;
}

// Uses the scaled clock, so the wait stands still while the time scale is 0. Even a wait of 0
// seconds lasts until a later frame, because ResumeRoutines also compares frame numbers.
void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    Suspend(h, WaitKind::ScaledSeconds, Engine::Current().clock().time + seconds);
}
// Ignores the time scale, but the unscaled clock still moves by the clamped step, so one very long
// frame counts for at most maximumDeltaTime.
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    Suspend(h, WaitKind::RealSeconds, Engine::Current().clock().unscaledTime + seconds);
}
void WaitForFixedUpdate::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    Suspend(h, WaitKind::FixedUpdate, 0);
}
void WaitForEndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    Suspend(h, WaitKind::EndOfFrame, 0);
}
void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    Suspend(h, WaitKind::NextFrame, 0);
}

// ---------------------------------------------------------------------------------------------

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    if (!engine_) return out;
    // The scene keeps no list of its own: every engine object is checked, and the roots come out
    // in the order they were added.
    for (auto& o : engine_->objects())
        if (o && o->scene() == this && !o->transform().parent() && !o->isTemplate()) out.push_back(o.get());
    return out;
}

Engine::Engine() : impl_(std::make_unique<Impl>()) {
    active_ = std::make_unique<Scene>();
    active_->engine_ = this;
    active_->name = "";
    persistent_ = std::make_unique<Scene>();
    persistent_->engine_ = this;
    persistent_->name = "DontDestroyOnLoad";
    persistent_->isPersistent = true;
    // The newest engine becomes the current one. The destructor clears the pointer only if it
    // still refers to the engine being destroyed.
    gCurrent = this;
    // A level's worth up front (the busiest holds some thousands of each).
    objects_.reserve(4096);
    components_.reserve(4096);
    startQueue_.reserve(1024);
    startScratch_.reserve(1024);
    // A frame that destroys or schedules more than before (a boss leaving with its missiles)
    // finds the room there.
    for (auto* q : {&impl_->destroyQueue, &impl_->objectsDestroying}) q->reserve(256);
    for (auto* q : {&impl_->componentDestroyQueue, &impl_->componentsDestroying}) q->reserve(256);
    impl_->delayedDestroys.reserve(256);
    impl_->invokes.reserve(256);
    impl_->routines.reserve(512);
    impl_->subtree.reserve(512);
    // The routines' pool and name table exist before the first routine starts.
    RoutinePool();
    Names();
}

Engine::~Engine() {
    // Objects go first so that their OnDestroy can still reach the modules.
    std::vector<SceneObject*> roots;
    // Roots are gathered first because DestroyNow erases from objects_, which would invalidate a
    // loop over it.
    for (auto& o : objects_)
        if (o && !o->transform().parent()) roots.push_back(o.get());
    for (SceneObject* r : roots) DestroyNow(r);
    objects_.clear();
    // Coroutine handles do not own their frames, so any routine still left must have its frame
    // destroyed by hand before its entry goes.
    for (auto& r : impl_->routines)
        if (r->top) r->top.destroy();
    impl_->routines.clear();
    impl_->invokes.clear();
    impl_->templates.clear();
    while (!moduleOrder_.empty()) moduleOrder_.pop_back();
    modules_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Current() {
    assert(gCurrent && "no Engine exists");
    return *gCurrent;
}
Engine* Engine::CurrentOrNull() {
    return gCurrent;
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto o = std::make_unique<SceneObject>(this, std::move(name));
    SceneObject* raw = o.get();
    // A child of a template is itself a template: it gets no scene and stays out of objects_, so
    // passes and searches never see it.
    if (parent && parent->gameObject().isTemplate()) {
        raw->isTemplate_ = true;
        impl_->templates.push_back(std::move(o));
    } else {
        raw->scene_ = parent ? parent->gameObject().scene() : active_.get();
        objects_.push_back(std::move(o));
    }
    // Marks the object for FinishBuiltObjects, which gives it its creation callbacks when the
    // outermost build ends.
    if (buildDepth_ > 0) raw->building_ = true;
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

SceneObject* Engine::CreateTemplate(std::string name) {
    auto o = std::make_unique<SceneObject>(this, std::move(name));
    SceneObject* raw = o.get();
    raw->isTemplate_ = true;
    impl_->templates.push_back(std::move(o));
    return raw;
}

void Engine::ComponentAttached(Component* c) {
    if (c->owner_->isTemplate_) return;
    // Remembering the place lets DropFromList find the component without a search. ApplyDestroys
    // renumbers it whenever the list is compacted.
    c->listIndex_ = uint32_t(components_.size());
    components_.push_back(c);
    // The run list takes room when the component list does, in a frame that makes components.
    if (runList_.capacity() < components_.capacity()) runList_.reserve(components_.capacity());
}

void Engine::DropFromList(Component* c) {
    // Destroying a big object must not search the whole list once per component.
    const uint32_t i = c->listIndex_;
    // The pointer is compared as well as the index, so a component that was never listed, or was
    // already dropped, cannot blank another one's place.
    if (i < components_.size() && components_[i] == c) {
        // Blanked rather than erased, because a pass may be walking the list by index.
        // ApplyDestroys closes the holes at the end of the frame.
        components_[i] = nullptr;
        componentHoles_ = true;
    }
    c->listIndex_ = UINT32_MAX;
    runListStale_ = true;
}

// Brings a component up in a fixed order: Awake once, then OnEnable if it and its object are
// active, then a place in the start queue. Each flag is set before its callback, so a callback
// that leads back here does not run twice. A disabled component still gets Awake.
void Engine::ActivateComponent(Component* c) {
    SceneObject* o = c->owner_;
    if (c->destroyRequested_ || o->isTemplate_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Checked again after Awake, which may have disabled the component, switched off its object or
    // asked for its destruction.
    if (c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy() && !c->destroyRequested_) {
        c->enabledCalled_ = true;
        runListStale_ = true;
        c->OnEnable();
        // Start happens once in a component's life, so enabling it again later does not queue it,
        // nor does switching it off and on before the queue is run.
        if (!c->started_ && !c->queuedForStart_) {
            c->queuedForStart_ = true;
            startQueue_.push_back(c);
        }
    }
}

// OnDisable answers only an OnEnable that was really delivered, so calling this on a component
// that is already off does nothing.
void Engine::DeactivateComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    runListStale_ = true;
    c->OnDisable();
}

void Engine::BeginBuild() {
    // Only the outermost build notes where its objects begin. With 120 objects present, the batch
    // starts at index 120, and nested builds join that batch.
    if (buildDepth_++ == 0) buildFirstObject_ = objects_.size();
}

void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    FinishBuiltObjects(buildFirstObject_);
}

void Engine::FinishBuiltObjects(size_t first) {
    // Everything built in the batch gets its creation callbacks, in creation order, after all of
    // the batch's fields are set. A callback may build again: each depth has its own kept lists.
    auto& scratch = impl_->finishScratch;
    if (scratch.size() <= size_t(impl_->finishDepth))
        scratch.push_back(std::make_unique<Impl::FinishScratch>());
    Impl::FinishScratch& lists = *scratch[size_t(impl_->finishDepth)];
    ++impl_->finishDepth;
    std::vector<SceneObject*>& built = lists.built;
    std::vector<Handle<Component>>& comps = lists.comps;
    built.clear();
    comps.clear();
    for (size_t i = first; i < objects_.size(); ++i)
        if (objects_[i] && objects_[i]->building_) built.push_back(objects_[i].get());
    // Cleared for the whole batch before any callback runs, so even the first Awake finds no
    // object still marked as being built.
    for (SceneObject* o : built) o->building_ = false;
    for (SceneObject* o : built)
        for (auto& c : o->components_) comps.emplace_back(c.get());
    // Handles, not pointers, because one component's callback may destroy another in the batch;
    // its handle then gives null. Components on inactive objects are skipped here and get no Awake
    // from this batch.
    for (auto& h : comps) {
        Component* c = h.get();
        if (c && c->owner_->activeInHierarchy()) ActivateComponent(c);
    }
    built.clear();
    comps.clear();
    --impl_->finishDepth;
}

namespace {
using CopyMap = std::vector<std::pair<const Object*, Object*>>;

// Copies depth first, each parent before its children, so made starts with the root. The map pairs
// every original object and copied component with its copy for the later remapping of references.
void CopyTree(Engine& e, const SceneObject* src, Transform* parent, bool asRoot, CopyMap& map,
              std::vector<SceneObject*>& made) {
    SceneObject* o = e.CreateObject(src->name, parent);
    o->tag = src->tag;
    o->layer = src->layer;
    if (!asRoot || !src->activeSelf()) o->SetActive(src->activeSelf());
    const Transform& st = src->transform();
    o->transform().setLocalPosition(st.localPosition());
    o->transform().setLocalRotation(st.localRotation());
    o->transform().setLocalScale(st.localScale());
    map.emplace_back(src, o);
    made.push_back(o);
    // The copy's lists are sized once from the original's, not grown one entry at a time.
    o->reserveComponents(src->components().size());
    o->transform().reserveChildren(st.children().size());
    for (auto& c : src->components()) {
        // Null means the type cannot be copied. The rest of the object still is, and references to
        // the skipped component go on pointing at the original, since it has no entry in the map.
        Component* copy = c->CloneNew();
        if (!copy) {
            Log::Error("Engine.Instantiate", std::string("component ") + c->typeName() + " on '" + src->name +
                                                 "' cannot be copied (no KV_COMPONENT); skipped");
            continue;
        }
        o->AttachComponent(std::unique_ptr<Component>(copy));
        map.emplace_back(c.get(), copy);
    }
    for (Transform* ch : st.children()) CopyTree(e, &ch->gameObject(), &o->transform(), false, map, made);
}
}  // namespace

SceneObject* Engine::Instantiate(const SceneObject* original, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
    if (!original) {
        Log::Error("Engine.Instantiate", "original is null");
        return nullptr;
    }
    // Holds back the creation callbacks until the pose is set and the references are remapped;
    // otherwise Awake could see fields that still point into the original.
    BeginBuild();
    // Kept lists (a copy never starts another before EndBuild): copying a template in play
    // allocates only the new objects themselves.
    CopyMap& map = impl_->copyMap;
    std::vector<SceneObject*>& made = impl_->copyMade;
    map.clear();
    made.clear();
    CopyTree(*this, original, nullptr, true, map, made);
    // Ordered by original address so that remap can use a binary search.
    std::sort(map.begin(), map.end());
    SceneObject* root = made.front();
    // The parent is set before the pose, so position and rotation are world values and do not
    // shift with the parent.
    if (parent) root->transform().SetParent(parent, false);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    // References into the copied tree now point at the copy.
    auto remap = [&](Object* target) -> Object* {
        auto it = std::lower_bound(map.begin(), map.end(), target,
                                   [](const auto& entry, const Object* key) { return entry.first < key; });
        // A target outside the copied tree is kept as it is. If a turret refers to its own barrel
        // and to a shared target, the copy refers to its own new barrel but to the same shared
        // target.
        return it == map.end() || it->first != target ? target : it->second;
    };
    for (SceneObject* o : made)
        for (auto& c : o->components_) ComponentRegistry::RemapReferences(*c, remap);
    EndBuild();
    return root;
}

SceneObject* Engine::Instantiate(const SceneObject* original, Transform* parent) {
    // Passes null on so that the error is logged in one place.
    if (!original) return Instantiate(original, Vec3(0), Quat(1, 0, 0, 0), parent);
    const Transform& t = original->transform();
    // A template's local pose is used, a live object's world pose. With a parent, that pose counts
    // as an offset in the parent's space: a template at (1, 0, 0) under an unrotated, unscaled
    // parent at (10, 0, 0) appears at (11, 0, 0).
    Vec3 p = original->isTemplate() ? t.localPosition() : t.position();
    Quat r = original->isTemplate() ? t.localRotation() : t.rotation();
    if (parent) {
        p = parent->TransformPoint(p);
        r = parent->rotation() * r;
    }
    return Instantiate(original, p, r, parent);
}

SceneObject* Engine::InstantiateInactive(const SceneObject* original, const Vec3& position,
                                         const Quat& rotation, Transform* parent) {
    // Inside an outer build the copy's creation callbacks wait for EndBuild, by which time its
    // root is off: the callbacks then skip the whole inactive tree.
    BeginBuild();
    SceneObject* root = Instantiate(original, position, rotation, parent);
    // A null original gives no root, but EndBuild must still follow so that the build depth stays
    // balanced.
    if (root) root->SetActive(false);
    EndBuild();
    return root;
}

// Destruction is deferred to ApplyDestroys at the end of the frame, but the mark made here already
// hides the object from searches and stops its callbacks. Repeated requests are ignored. With a
// delay, only a handle and a time on the scaled clock are stored, and the object stays fully alive
// until then.
void Engine::Destroy(SceneObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        impl_->delayedDestroys.push_back({Handle<SceneObject>(obj), clock_.time + delay});
        return;
    }
    if (obj->destroyRequested_) return;
    obj->destroyRequested_ = true;
    runListStale_ = true;
    impl_->destroyQueue.emplace_back(obj);
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyRequested_) return;
    c->destroyRequested_ = true;
    runListStale_ = true;
    impl_->componentDestroyQueue.emplace_back(c);
}

void Engine::DestroyImmediate(SceneObject* obj) {
    if (obj) DestroyNow(obj);
}

// Moves the whole tree from its root, even when called for a child. UnloadActiveScene picks roots
// by scene, so the tree outlives a scene change.
void Engine::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    SceneObject* root = &obj->transform().root()->gameObject();
    ObjectSceneChanged(root, persistent_.get());
}

void Engine::ObjectSceneChanged(SceneObject* o, Scene* s) {
    o->scene_ = s;
    for (Transform* c : o->transform().children()) ObjectSceneChanged(&c->gameObject(), s);
}

namespace {
// Lists parents before children, so walking the result backwards reaches children first.
void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform().children()) CollectSubtree(&c->gameObject(), out);
}
}  // namespace

// Tears down a whole subtree at once: marks it, sends OnDisable across all of it, then OnDestroy,
// and only then frees the memory. Callbacks can therefore still reach the other objects of the
// tree.
void Engine::DestroyNow(SceneObject* root) {
    // The outermost call reuses one list; one made from OnDestroy gets its own.
    std::vector<SceneObject*> nested;
    std::vector<SceneObject*>& all = impl_->destroyDepth == 0 ? impl_->subtree : nested;
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(impl_->destroyDepth);
    all.clear();
    CollectSubtree(root, all);
    for (SceneObject* o : all) o->destroyRequested_ = true;
    runListStale_ = true;
    // Disable callbacks for what was enabled, then destruction callbacks.
    for (SceneObject* o : all)
        for (auto& c : o->components_) DeactivateComponent(c.get());
    for (SceneObject* o : all)
        for (auto& c : o->components_) {
            StopRoutinesOf(c.get());
            CancelInvoke(c.get(), {}, true);
            // Only a component that had its Awake gets OnDestroy, and clearing the flag first
            // keeps a nested destroy from calling it again. Its routines and invokes are already
            // stopped by then.
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    // OnDestroy may have destroyed more objects at once; collect again before deleting.
    all.clear();
    CollectSubtree(root, all);
    if (Transform* p = root->transform().parent()) p->RemoveChild(&root->transform());
    root->transform().parent_ = nullptr;
    // Children are freed before their parents.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) {
            DropFromList(c.get());
            auto si = std::find(startQueue_.begin(), startQueue_.end(), c.get());
            // Blanked rather than erased: RunStarts steps over nulls, and ApplyDestroys removes
            // them.
            if (si != startQueue_.end()) *si = nullptr;
        }
        o->components_.clear();
        // The children were freed earlier in this backward walk, so these pointers are stale by
        // now.
        o->transform().children_.clear();
        if (o->isTemplate_) {
            for (auto& t : impl_->templates)
                if (t.get() == o) t.reset();
        } else {
            for (auto& ob : objects_)
                if (ob.get() == o) {
                    ob.reset();
                    break;
                }
        }
    }
    std::erase(objects_, nullptr);
    std::erase(impl_->templates, nullptr);
}

// A plain name matches an active object at any depth, and a leading slash limits it to roots. In a
// longer path the first part must name a root: "Arena/Gate/Lock" finds the root "Arena" and passes
// "Gate/Lock" to its transform. If that leads nowhere or to an inactive object, the next root of
// the same name is tried.
SceneObject* Engine::Find(std::string_view path) const {
    bool absolute = !path.empty() && path.front() == '/';
    if (absolute) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (!o || o->destroyRequested_ || !o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (o->name == first && (!absolute || !o->transform().parent())) return o.get();
        } else if (!o->transform().parent() && o->name == first) {
            if (Transform* t = o->transform().Find(path.substr(slash + 1)))
                if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && !o->destroyRequested_ && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineId Engine::StartRoutine(Component* owner, std::string_view name, Routine r) {
    if (!r.valid() || !owner) return {};
    if (!owner->owner_ || !owner->owner_->activeInHierarchy()) {
        std::string msg;
        msg.append("'").append(name).append("' not started: object '");
        msg.append(owner->owner_ ? owner->owner_->name : std::string("?")).append("' is inactive");
        Log::Warning("Engine.StartCoroutine", msg);
        return {};
    }
    auto e = std::make_unique<RoutineEntry>();
    e->id = impl_->nextRoutineId++;
    e->owner = owner;
    e->name = InternName(name);
    // The entry takes over the coroutine frame from the Routine object.
    e->top = r.release();
    e->top.promise().entry = e.get();
    e->current = e->top;
    // The pointer stays good if the routine starts others as it runs, because the vector moves
    // only the owning pointers, not the entries.
    RoutineEntry* raw = e.get();
    impl_->routines.push_back(std::move(e));
    RoutineId id{raw->id};
    // Runs at once up to its first wait.
    raw->running = true;
    // While the depth is raised, a stop made from inside the routine only marks the entry, so the
    // frame now executing is not destroyed.
    ++impl_->passDepth;
    raw->current.resume();
    --impl_->passDepth;
    raw->running = false;
    // It finished, or was stopped, before returning here. The id is still given out, but
    // RoutineRunning already says false for it.
    if (raw->dead) {
        impl_->routinesDirty = true;
        return id;
    }
    return id;
}

void Engine::StopRoutine(Component* owner, std::string_view name) {
    for (auto& r : impl_->routines)
        if (!r->dead && r->owner == owner && r->name == name) {
            r->dead = true;
            impl_->routinesDirty = true;
        }
    // Sweeps at once when no routine is on the call stack; otherwise the dirty flag leaves the
    // work to a later sweep.
    if (impl_->passDepth == 0) ResumeRoutines(-1);
}

void Engine::StopRoutine(RoutineId id) {
    if (RoutineEntry* r = impl_->Find(id.id)) {
        r->dead = true;
        impl_->routinesDirty = true;
    }
    if (impl_->passDepth == 0) ResumeRoutines(-1);
}

void Engine::StopRoutinesOf(Component* c) {
    bool any = false;
    for (auto& r : impl_->routines)
        if (!r->dead && r->owner == c) {
            r->dead = true;
            // The component is about to be freed, while a routine that is running now keeps its
            // entry for a while longer.
            r->owner = nullptr;
            any = true;
        }
    if (any) impl_->routinesDirty = true;
    if (any && impl_->passDepth == 0) ResumeRoutines(-1);
}

bool Engine::RoutineRunning(RoutineId id) const {
    return impl_->Find(id.id) != nullptr;
}

bool Engine::RoutineRunning(const Component* owner, std::string_view name) const {
    for (auto& r : impl_->routines)
        if (!r->dead && r->owner == owner && r->name == name) return true;
    return false;
}

size_t Engine::routineCount() const {
    size_t n = 0;
    for (auto& r : impl_->routines) n += r->dead ? 0 : 1;
    return n;
}

// kind < 0 only sweeps finished or stopped routines.
void Engine::ResumeRoutines(int kindInt) {
    if (kindInt >= 0) {
        WaitKind kind = WaitKind(kindInt);
        ++impl_->passDepth;
        // The count is fixed first, so routines started during the pass are not visited by it.
        // Indexing is needed because a start may move the vector; nothing is erased while
        // passDepth is raised.
        size_t n = impl_->routines.size();
        for (size_t i = 0; i < n; ++i) {
            RoutineEntry* r = impl_->routines[i].get();
            if (r->dead || r->running || r->wait != kind) continue;
            bool due = false;
            switch (kind) {
                case WaitKind::NextFrame:
                    due = clock_.frameCount > r->suspendFrame;
                    break;
                case WaitKind::ScaledSeconds:
                    // The frame test keeps a wait of 0 from ending in the frame it began. The
                    // small tolerance absorbs rounding in the summed clock: a wait of 0.5 begun at
                    // time 5 ends in the first later frame that reaches 5.5.
                    due = clock_.frameCount > r->suspendFrame && clock_.time >= r->until - 1e-9;
                    break;
                case WaitKind::RealSeconds:
                    due = clock_.frameCount > r->suspendFrame && clock_.unscaledTime >= r->until - 1e-9;
                    break;
                case WaitKind::FixedUpdate:
                    due = clock_.fixedStepCount > r->suspendFixed;
                    break;
                case WaitKind::EndOfFrame:
                    // Needs no frame test: this pass runs once per Tick and visits each entry
                    // once, so a routine that waits for the end of frame again is next resumed in
                    // the following Tick.
                    due = true;
                    break;
                default:
                    break;
            }
            if (!due) continue;
            // Cleared before resuming, because the routine's next wait sets it again from inside
            // the call.
            r->wait = WaitKind::None;
            r->running = true;
            r->current.resume();
            r->running = false;
            if (r->dead) impl_->routinesDirty = true;
        }
        --impl_->passDepth;
    }
    // Only with no pass on the call stack: erasing entries would shift the indexes a pass is
    // using. The frame is destroyed before its entry is dropped, as the entry holds the only
    // handle to it.
    if (impl_->passDepth == 0 && impl_->routinesDirty) {
        impl_->routinesDirty = false;
        auto& v = impl_->routines;
        for (auto& r : v)
            if (r->dead && !r->running && r->top) {
                r->top.destroy();
                r->top = {};
            }
        std::erase_if(v, [](const std::unique_ptr<RoutineEntry>& r) { return r->dead && !r->running; });
    }
}

// ---------------------------------------------------------------------------------------------
// Invokes

void Engine::AddInvoke(Component* owner, std::string_view name, float delay, float rate,
                       std::function<void()> fn) {
    InvokeEntry e;
    e.owner = owner;
    e.name = InternName(name);
    // A negative delay counts as 0. Even then the first call comes in a later frame than this one,
    // because Tick also checks addedFrame.
    e.fireAt = clock_.time + std::max(0.f, delay);
    e.rate = rate;
    e.addedFrame = clock_.frameCount;
    e.fn = std::move(fn);
    impl_->invokes.push_back(std::move(e));
}

// Only marks entries, since it may be called from an invoke while Tick walks the list. With all
// set, the name is ignored.
void Engine::CancelInvoke(Component* owner, std::string_view name, bool all) {
    for (auto& i : impl_->invokes)
        if (i.owner == owner && (all || i.name == name)) i.dead = true;
}

bool Engine::Invoking(const Component* owner, std::string_view name) const {
    for (auto& i : impl_->invokes)
        if (!i.dead && i.owner == owner && i.name == name) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    impl_->scenes[std::move(name)] = std::move(builder);
}

void Engine::SetSceneResolver(std::function<SceneBuilder(std::string_view)> resolver) {
    impl_->resolver = std::move(resolver);
}

// A registered scene wins over the resolver. An empty builder means that no scene has this name.
SceneBuilder Engine::Resolve(std::string_view name) const {
    auto it = impl_->scenes.find(std::string(name));
    if (it != impl_->scenes.end()) return it->second;
    if (impl_->resolver) return impl_->resolver(name);
    return {};
}

bool Engine::HasScene(std::string_view name) const {
    return bool(Resolve(name));
}

// Only notes the request; the change happens at the end of a frame, in ApplySceneChange. A second
// call before then replaces the first.
bool Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Engine.LoadScene", "no scene named '" + std::string(name) + "'");
        return false;
    }
    impl_->pendingScene = std::string(name);
    impl_->hasPendingScene = true;
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    if (!HasScene(name)) {
        Log::Error("Engine.LoadSceneAsync", "no scene named '" + std::string(name) + "'");
        // An unknown scene gives an operation that is already finished and failed, so a caller
        // polling isDone does not wait forever.
        op->failed = true;
        op->isDone = true;
        return op;
    }
    impl_->async = op;
    impl_->asyncFrames = 0;
    return op;
}

int Engine::OnSceneLoaded(std::function<void(Scene&)> fn) {
    int id = impl_->nextSubscription++;
    impl_->sceneLoaded.emplace_back(id, std::move(fn));
    return id;
}

void Engine::Unsubscribe(int id) {
    std::erase_if(impl_->sceneLoaded, [id](auto& p) { return p.first == id; });
}

void Engine::UnloadActiveScene() {
    // Modules are told while the scene's objects still exist.
    for (auto& m : moduleOrder_) m->SceneUnloading(*active_);
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (o && o->scene_ == active_.get() && !o->transform().parent()) roots.push_back(o.get());
    // Handles, because the OnDestroy of one root may destroy another root in the list.
    std::vector<Handle<SceneObject>> handles(roots.begin(), roots.end());
    for (auto& h : handles)
        if (SceneObject* o = h.get()) DestroyNow(o);
    impl_->destroyQueue.clear();
}

// Replaces the active scene: the old one is unloaded, a new one made active, and the builder run
// inside a build so that creation callbacks come after all of it. The new scene stays active even
// when the builder is missing or fails, and modules and subscribers are told in either case.
bool Engine::BuildScene(const std::string& name) {
    SceneBuilder b = Resolve(name);
    UnloadActiveScene();
    auto scene = std::make_unique<Scene>();
    scene->engine_ = this;
    scene->name = name;
    scene->handle = ++sceneCounter_;
    active_ = std::move(scene);
    clock_.sceneLoadTime = clock_.time;
    size_t first = objects_.size();
    BeginBuild();
    bool ok = b && b(*this, *active_);
    if (!ok) {
        // Nothing half-built stays.
        std::vector<Handle<SceneObject>> built;
        for (size_t i = first; i < objects_.size(); ++i)
            if (objects_[i] && !objects_[i]->transform().parent()) built.emplace_back(objects_[i].get());
        for (auto& h : built)
            if (SceneObject* o = h.get()) {
                // These objects never had their creation callbacks, so clearing the flag keeps
                // DestroyNow from sending OnDestroy.
                for (auto& c : o->components_) c->awoken_ = false;
                DestroyNow(o);
            }
        // Lowers the depth without EndBuild, which would deliver creation callbacks.
        --buildDepth_;
        Log::Error("Engine.LoadScene", "scene '" + name + "' could not be built; it is left empty");
    } else {
        EndBuild();
    }
    for (auto& m : moduleOrder_) m->SceneLoaded(*active_);
    // Copied so that a callback may subscribe or unsubscribe without disturbing the loop.
    auto subs = impl_->sceneLoaded;
    for (auto& [id, fn] : subs) fn(*active_);
    return ok;
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Engine.LoadScene", "no scene named '" + std::string(name) + "'");
        return false;
    }
    return BuildScene(std::string(name));
}

void Engine::ApplySceneChange() {
    if (impl_->async) {
        auto op = impl_->async;
        ++impl_->asyncFrames;
        // Loading is quick here; progress still moves over a few frames for the loading screens.
        op->progress = std::min(0.9f, 0.3f * float(impl_->asyncFrames));
        if (op->progress >= 0.9f && op->allowSceneActivation) {
            // Released before the build, so an asynchronous load requested during it is kept for
            // later frames.
            impl_->async.reset();
            bool ok = BuildScene(op->sceneName);
            op->failed = !ok;
            op->progress = 1.f;
            op->isDone = true;
            // At most one scene is built per frame, so a plain LoadScene request made as well
            // waits for the next one.
            return;
        }
    }
    if (impl_->hasPendingScene) {
        impl_->hasPendingScene = false;
        BuildScene(impl_->pendingScene);
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::RunStarts() {
    // Starts may activate more components; those start in the same pass.
    while (!startQueue_.empty()) {
        startScratch_.clear();
        // The queue is swapped out because Start may add to it; the outer loop then takes up what
        // was added.
        std::swap(startScratch_, startQueue_);
        for (Component* c : startScratch_) {
            if (!c) continue;
            // Cleared even if Start is skipped below, so a component disabled before its Start can
            // be queued again when next enabled.
            c->queuedForStart_ = false;
            if (c->started_ || c->destroyRequested_ || !c->enabledCalled_) continue;
            c->started_ = true;
            runListStale_ = true;
            c->Start();
        }
    }
}

// Null stands for a hole left by a destroyed component. A destroy request on the component or on
// its own object stops callbacks at once, well before the memory is freed.
bool Engine::CanRunCallbacks(const Component* c) {
    return c && c->started_ && c->enabledCalled_ && !c->destroyRequested_ && !c->owner_->destroyRequested_;
}

void Engine::RebuildRunList() {
    // Indexes are gathered in ascending order, so callbacks keep the order of components_.
    runList_.clear();
    for (size_t i = 0; i < components_.size(); ++i)
        if (CanRunCallbacks(components_[i])) runList_.push_back(uint32_t(i));
    runListStale_ = false;
}

// Calls one callback on every component that can run it, using the short run list for as long as
// it stays true. Each component is tested again just before its call, since an earlier callback
// may have changed it. Those whose flag is set are passed over without a virtual call.
void Engine::RunPass(void (Component::*callback)(), bool Component::*notOverridden) {
    // Components added during the pass wait for the next one.
    const size_t n = components_.size();
    auto canRun = [&](const Component* c) { return CanRunCallbacks(c) && !(c->*notOverridden); };
    if (runListStale_) RebuildRunList();
    size_t next = 0;  // the first index of components_ not yet looked at
    for (size_t k = 0; k < runList_.size() && !runListStale_; ++k) {
        const size_t i = runList_[k];
        next = i + 1;
        Component* c = components_[i];
        if (canRun(c)) (c->*callback)();
    }
    // Continues from the last place reached, so nothing runs twice. If the list is 0, 2, 5 and the
    // call at 2 enables component 4, the loop below goes on from 3 and reaches both 4 and 5.
    if (!runListStale_) return;
    // A callback changed what can run (enabled, started or destroyed something): the rest of the
    // pass looks at every component, as the list may have left out one that can run now.
    for (size_t i = next; i < n; ++i) {
        Component* c = components_[i];
        if (canRun(c)) (c->*callback)();
    }
}

void Engine::FixedStep() {
    clock_.inFixedStep = true;
    clock_.fixedTime += clock_.fixedDeltaTime;
    RunPass(&Component::FixedUpdate, &Component::noFixedUpdate_);
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->FixedStep(clock_.fixedDeltaTime);
    // Counted before the routines resume, so one that began waiting in this step's FixedUpdate
    // goes on in the same step: it noted 7, and the count is now 8. If it waits again it notes 8
    // and is held until the next step.
    ++clock_.fixedStepCount;
    ResumeRoutines(int(WaitKind::FixedUpdate));
    clock_.inFixedStep = false;
}

void Engine::Tick(float realStep) {
    inFrame_ = true;
    for (auto& m : moduleOrder_) m->BeginFrame();

    // A negative step becomes 0 and a long stall is cut to the maximum, which also limits how many
    // fixed steps one frame has to catch up on.
    float step = std::clamp(realStep, 0.f, clock_.maximumDeltaTime);
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = step;
    clock_.unscaledTime += step;
    clock_.deltaTime = step * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    // The first frame sets the average; later ones move it a fifth of the way. An average of 0.020
    // and a step of 0.030 give 0.022.
    clock_.smoothDeltaTime =
        clock_.frameCount == 1 ? clock_.deltaTime : clock_.smoothDeltaTime * 0.8f + clock_.deltaTime * 0.2f;

    // Comes before the fixed steps and updates, so components queued by now have had Start before
    // their first FixedUpdate or Update.
    RunStarts();

    clock_.fixedAccumulator += clock_.deltaTime;
    // Runs as many fixed steps as the scaled time covers and carries the rest over: with a fixed
    // step of 0.02, a frame of 0.05 runs two and leaves 0.01. The tolerance keeps rounding from
    // putting a due step off to the next frame.
    while (clock_.fixedAccumulator >= clock_.fixedDeltaTime - 1e-7) {
        clock_.fixedAccumulator -= clock_.fixedDeltaTime;
        FixedStep();
    }

    RunPass(&Component::Update, &Component::noUpdate_);
    // Invokes due.
    for (size_t i = 0; i < impl_->invokes.size(); ++i) {
        InvokeEntry& e = impl_->invokes[i];
        // An invoke added in this frame waits for a later one, even with no delay.
        if (e.dead || clock_.frameCount <= e.addedFrame || clock_.time < e.fireAt - 1e-9) continue;
        // The next time counts from the due time, not from now, so repeats do not drift. Each
        // entry fires at most once per frame: due at 2.0 with a rate of 0.1 and the clock at 2.25,
        // it fires now and catches up one call per frame.
        if (e.rate > 0)
            e.fireAt += e.rate;
        else
            e.dead = true;
        auto fn = e.fn;  // the call may add invokes and move the vector
        if (fn) fn();
    }
    std::erase_if(impl_->invokes, [](const InvokeEntry& e) { return e.dead; });
    // Routines resume between Update and LateUpdate. One that resumes here and begins a timed wait
    // is not picked up again by the next two calls, because its wait began in this frame.
    ResumeRoutines(int(WaitKind::NextFrame));
    ResumeRoutines(int(WaitKind::ScaledSeconds));
    ResumeRoutines(int(WaitKind::RealSeconds));

    RunPass(&Component::LateUpdate, &Component::noLateUpdate_);

    for (auto& m : moduleOrder_) m->Render();
    ResumeRoutines(int(WaitKind::EndOfFrame));

    // The defined point for structural changes.
    for (auto& d : impl_->delayedDestroys)
        if (clock_.time >= d.at)
            if (SceneObject* o = d.obj.get()) Destroy(o);
    // Also drops entries whose object has already gone, without waiting for their time.
    std::erase_if(impl_->delayedDestroys,
                  [this](const Impl::Delayed& d) { return !d.obj || clock_.time >= d.at; });
    // Destroys are applied before the scene change, so their OnDestroy still runs with the old
    // scene active.
    ApplyDestroys();
    ApplySceneChange();
    for (auto& m : moduleOrder_) m->EndFrame();
    inFrame_ = false;
}

void Engine::ApplyDestroys() {
    // Repeats until both queues are empty, since an OnDestroy may queue more. Components queued on
    // their own go before whole objects.
    while (!impl_->destroyQueue.empty() || !impl_->componentDestroyQueue.empty()) {
        // Swapped with scratch lists that keep their storage, so that the queues do too.
        auto& comps = impl_->componentsDestroying;
        comps.swap(impl_->componentDestroyQueue);
        for (auto& h : comps) {
            Component* c = h.get();
            if (!c) continue;
            SceneObject* o = c->owner_;
            DeactivateComponent(c);
            StopRoutinesOf(c);
            CancelInvoke(c, {}, true);
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
            DropFromList(c);
            auto si = std::find(startQueue_.begin(), startQueue_.end(), c);
            if (si != startQueue_.end()) *si = nullptr;
            // Frees the component, so it must come after everything that still uses the pointer.
            std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        comps.clear();
        auto& objs = impl_->objectsDestroying;
        objs.swap(impl_->destroyQueue);
        for (auto& h : objs)
            if (SceneObject* o = h.get()) DestroyNow(o);
        objs.clear();
    }
    // Closing the holes moves components, so the run list's places are rebuilt; a frame that
    // destroyed nothing keeps both.
    if (componentHoles_) {
        std::erase(components_, nullptr);
        // Each component moved to a new place, and DropFromList relies on the stored index to find
        // it.
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->listIndex_ = uint32_t(i);
        componentHoles_ = false;
        runListStale_ = true;
    }
    std::erase(startQueue_, nullptr);
}

}  // namespace kv
