#pragma once
// A loaded scene: its objects, the start queue, per-frame dispatch, routines, deferred destroys
// and the scene-wide systems (physics world, render settings...).
//
// One frame (Scene::RunFrame):
//   for each physics step of 0.02 game-seconds:
//     pending Starts -> PhysicsStep -> systems' physics step -> overlap/contact events
//   pending Starts -> Update -> routines -> AfterUpdate -> deferred destroys
// The scene switch, if one was asked for, happens after that (SceneManager).
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/game_time.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace dustrun {

class Engine;
class EngineCore;

// A scene-wide service, created on first use by Scene::System<T>().
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // After every component's PhysicsStep: step the simulation and dispatch its events.
    virtual void Simulate(float dt) { (void)dt; }
};

class Scene {
  public:
    Scene(EngineCore& engine, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const;
    EngineCore& core() const { return engine_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    GameTime& time() const;

    // ---- objects ----
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a copy of the template's object tree at the given world pose.
    SceneObject* Clone(const Template& tmpl, const Vec3& position, const Quat& rotation,
                       Transform* parent = nullptr);
    // Destroyed at the end of the frame (or `delay` game-seconds later).
    void Destroy(SceneObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Destroyed now: hooks run and the object leaves the scene at once.
    void DestroyNow(SceneObject* object);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // '/'-separated names from the root down; inactive objects are found too.
    SceneObject* Find(std::string_view path) const;
    SceneObject* FindWithTag(std::string_view tag) const;  // active objects only
    template <class T>
    T* FindFirst() const {
        for (Component* c : components_)
            if (c && !c->destroyed() && c->object().activeInScene())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // Whether the pointer still names a live object of this scene.
    bool Contains(const SceneObject* object) const;
    std::size_t ObjectCount() const { return objects_.size() - unfreedObjects_; }

    // ---- routines ----
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(Component& owner);

    // ---- systems ----
    template <class T>
    T& System() {
        auto it = systems_.find(typeid(T));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        systemOrder_.push_back(sys.get());
        systems_.emplace(typeid(T), std::move(sys));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // ---- the frame ----
    // Advances the clocks by one frame of `realDt` real seconds and runs its phases.
    void RunFrame(float realDt);
    // Runs Init/OnStartRunning through everything loaded so far; the loader calls it once
    // fields are set.
    void Activate();
    void RunPendingStarts();

    // Called by SceneObject and Component (activation bookkeeping).
    void OnComponentAdded(Component& component);
    void OnActiveChanged(SceneObject& object);
    void OnEnabledChanged(Component& component);
    void OnRootChanged(SceneObject& object, bool isRoot);
    // Puts the component into, or takes it out of, the lists of the hooks it runs: a component
    // is listed while it has started, is enabled, not destroyed and active in the hierarchy.
    void SyncHookLists(Component& component);
    bool live() const { return live_; }

    // While alive, objects and components being built wait for Wake() before their hooks run,
    // so that their fields are filled first.
    class BuildGuard {
      public:
        explicit BuildGuard(Scene& s) : scene_(s) { ++scene_.building_; }
        ~BuildGuard() { --scene_.building_; }
        BuildGuard(const BuildGuard&) = delete;
        BuildGuard& operator=(const BuildGuard&) = delete;

      private:
        Scene& scene_;
    };
    // Runs Init/OnStartRunning (and queues Start) through a freshly built subtree.
    void Wake(SceneObject& root);

  private:
    struct StartKey {
        int priority;
        std::uint64_t sequence;
        bool operator<(const StartKey& o) const {
            return priority != o.priority ? priority < o.priority : sequence < o.sequence;
        }
    };
    struct RoutineSlot {
        Component* owner;
        Routine::Handle handle;
        long readyFrame;  // for frame waits
    };
    struct DelayedDestroy {
        SceneObject* object;
        double at;  // game clock
    };

    void Refresh(SceneObject& object, bool parentActive);
    void Wake(Component& c);
    void QueueStart(Component& c);
    void ResumeRoutine(RoutineSlot& slot);
    void Schedule(RoutineSlot& slot);
    void MarkDestroyed(SceneObject& object);
    void ClearRefs(SceneObject& object);  // every Ref into the subtree reads null
    void Remove(SceneObject& object);
    void FlushDestroys();
    void Compact();
    // The listed components of one per-step hook, in creation order.
    struct HookList {
        std::vector<Component*> items;
        std::uint64_t changes = 0;  // tells a pass in progress that it must find its place again
    };
    static constexpr int kHookLists = 3;  // PhysicsStep, Update, AfterUpdate
    template <class Fn>
    void RunHook(int list, Fn&& fn);
    void MarkStarted(Component& c);
    void MarkComponentDestroyed(Component& c);

    EngineCore& engine_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;  // Init and OnStartRunning run as things are added
    int building_ = 0;
    bool inFrame_ = false;
    std::uint64_t nextSequence_ = 0;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;  // creation order; null slots after immediate destroys
    bool needsCompact_ = false;
    // Compacting trims the component lists of the objects that lost one; the scene-wide lists
    // are swept only once their destroyed entries are a good share, so a frame that ends a skid
    // mark does not walk the whole scene. Destroyed entries are skipped wherever lists are read.
    std::vector<SceneObject*> trimObjects_;
    std::size_t unfreedObjects_ = 0;     // destroyed, still in objects_
    std::size_t unsweptComponents_ = 0;  // destroyed, still in components_
    std::set<std::pair<StartKey, Component*>> pendingStarts_;
    std::vector<RoutineSlot> routines_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
    HookList hookLists_[kHookLists];
};

}  // namespace dustrun
