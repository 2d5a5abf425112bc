// The runtime: owns the scenes and their objects, the clock, the routines and the modules
// (physics, rendering, input, audio), and runs one frame at a time.
//
// One frame, Engine::Tick(realStep):
//   1. modules' BeginFrame (input is read here)
//   2. clocks advance (the step is capped, then scaled)
//   3. Start of every component that became active since the last frame
//   4. for each whole fixed step that fits in the scaled time: FixedUpdate of all components,
//      modules' FixedStep (the physics step, then its contact callbacks), then routines waiting
//      for the physics step
//   5. Update of all components, then invokes due and routines waiting for a frame or seconds
//   6. LateUpdate of all components
//   7. modules' Render
//   8. routines waiting for the end of the frame
//   9. the defined point for structural changes: destroys (OnDisable, OnDestroy, removal) and
//      then a requested scene change
// Components created during a frame join the update lists at step 9 and start the next frame.
//
// There is one Engine per process at a time; game code reaches it through Engine::Current().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace kv {

class Scene {
  public:
    std::string name;
    int handle = 0;  // distinct for every load
    bool isPersistent = false;
    std::vector<SceneObject*> RootObjects() const;

  private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

// Builds a scene's objects into the engine (the content loader registers one per scene file).
// Returns false and logs when the scene cannot be built; the engine then removes what it built.
using SceneBuilder = std::function<bool(Engine&, Scene&)>;

// Progress of an asynchronous scene load. Progress stops at 0.9 until activation is allowed.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;
    std::string sceneName;
};

class EngineModule {
  public:
    virtual ~EngineModule() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void SceneLoaded(Scene&) {}
    virtual void SceneUnloading(Scene&) {}
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one frame with the given real step in seconds.
    void Tick(float realStep);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // Objects.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A template's root: never updated, copied with Instantiate.
    SceneObject* CreateTemplate(std::string name);
    // Deep copy of a template or of a live object, placed at a world position and rotation.
    // References inside the copied tree point to the copy. Creation callbacks run before it returns.
    SceneObject* Instantiate(const SceneObject* original, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
    // The same copy with its root inactive: nothing in it wakes (no Awake, OnEnable or Start)
    // until the root is activated. Lets a level make what it will show later while it loads.
    SceneObject* InstantiateInactive(const SceneObject* original, const Vec3& position, const Quat& rotation,
                                     Transform* parent = nullptr);
    // Destruction takes effect at the end of the frame (or after `delay` scaled seconds).
    void Destroy(SceneObject* obj, float delay = 0);
    void Destroy(Component* c);
    // Destroys at once; for loaders and teardown, not for game code in an update.
    void DestroyImmediate(SceneObject* obj);
    void DontDestroyOnLoad(SceneObject* obj);

    SceneObject* Find(std::string_view nameOrPath) const;  // active objects only
    SceneObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->isTemplate_ || o->destroyRequested_) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) {
                if (includeInactive || t->isActiveAndEnabled()) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->isTemplate_ || o->destroyRequested_) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            std::vector<T*> cs;
            o->GetComponents<T>(cs);
            for (T* c : cs)
                if (includeInactive || c->isActiveAndEnabled()) out.push_back(c);
        }
        return out;
    }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // Scenes.
    void RegisterScene(std::string name, SceneBuilder builder);
    // Fallback used for names with no registered builder (the content loader's file lookup).
    void SetSceneResolver(std::function<SceneBuilder(std::string_view)> resolver);
    bool HasScene(std::string_view name) const;
    // Loads at the end of this frame. Returns false (and logs) for an unknown scene.
    bool LoadScene(std::string_view name);
    // Loads now, outside of a frame (start-up and tests).
    bool LoadSceneNow(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    Scene& activeScene() { return *active_; }
    const std::string& activeSceneName() const { return active_->name; }
    Scene& persistentScene() { return *persistent_; }
    // Called after every scene load with the new scene. Returns an id for Unsubscribe.
    int OnSceneLoaded(std::function<void(Scene&)> fn);
    void Unsubscribe(int id);

    // Modules.
    template <class M>
    M* GetModule() const {
        auto it = modules_.find(std::type_index(typeid(M)));
        return it == modules_.end() ? nullptr : static_cast<M*>(it->second);
    }
    template <class M>
    M* AddModule(std::unique_ptr<M> m) {
        M* raw = m.get();
        modules_[std::type_index(typeid(M))] = raw;
        moduleOrder_.push_back(std::move(m));
        return raw;
    }

    // Building: while a batch is open, new components do not run their creation callbacks;
    // EndBuild runs them for the batch's objects in creation order.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // Internal to the runtime (components, objects and routines call these).
    void ComponentAttached(Component* c);
    void ActivateComponent(Component* c);    // Awake if needed, OnEnable, queue Start
    void DeactivateComponent(Component* c);  // OnDisable if enabled
    void StopRoutinesOf(Component* c);
    RoutineId StartRoutine(Component* owner, std::string_view name, Routine r);
    void StopRoutine(Component* owner, std::string_view name);
    void StopRoutine(RoutineId id);
    bool RoutineRunning(RoutineId id) const;
    bool RoutineRunning(const Component* owner, std::string_view name) const;
    void AddInvoke(Component* owner, std::string_view name, float delay, float rate,
                   std::function<void()> fn);
    void CancelInvoke(Component* owner, std::string_view name, bool all);
    bool Invoking(const Component* owner, std::string_view name) const;
    size_t routineCount() const;
    void ObjectSceneChanged(SceneObject* o, Scene* s);

  private:
    struct Impl;
    void RunStarts();
    void FixedStep();
    void ApplyDestroys();
    void ApplySceneChange();
    void DestroyNow(SceneObject* o);
    void UnloadActiveScene();
    bool BuildScene(const std::string& name);
    void FinishBuiltObjects(size_t firstObject);
    SceneBuilder Resolve(std::string_view name) const;
    void ResumeRoutines(int kind);
    // One pass of a per-frame callback over the components, in update order.
    void RunPass(void (Component::*callback)(), bool Component::*notOverridden);
    // Started, enabled and not being destroyed: the components a frame's callbacks go to.
    static bool CanRunCallbacks(const Component* c);
    void RebuildRunList();
    void DropFromList(Component* c);  // leaves a hole that ApplyDestroys closes

    Clock clock_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // update order
    // Indices into components_ of those that could run callbacks when last looked at (started,
    // enabled, not being destroyed), so that a pass need not touch every pooled or template
    // component. Any change to those states marks it stale.
    std::vector<uint32_t> runList_;
    bool runListStale_ = true;
    bool componentHoles_ = false;  // components_ has null entries left by destruction
    std::vector<Component*> startQueue_;
    std::vector<Component*> startScratch_;
    std::unordered_map<std::type_index, EngineModule*> modules_;
    std::vector<std::unique_ptr<EngineModule>> moduleOrder_;
    std::unique_ptr<Impl> impl_;
    int buildDepth_ = 0;
    size_t buildFirstObject_ = 0;
    bool inFrame_ = false;
    int sceneCounter_ = 0;
};

}  // namespace kv
