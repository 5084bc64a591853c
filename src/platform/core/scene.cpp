/*
 * Runs a scene's objects and components from waking to freeing. Activate and the change callbacks
 * lead through Refresh to Wake, which calls Init and OnStartRunning and queues Start. RunFrame
 * then runs the physics steps, Update, routines and AfterUpdate in that order, with pending starts
 * ahead of each step and of Update. Running components sit in per-hook lists sorted by sequence,
 * which SyncHookLists maintains. Destroying first runs hooks and sets flags, while the memory
 * stays until Compact, so code further up the call stack can still hold pointers to what it
 * destroyed.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine_core.h"
#include "platform/core/scene_loader.h"

namespace dustrun {

Scene::Scene(EngineCore& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Unloading: every woken component gets OnStopRunning and OnDestroy while the systems still
    // exist, so colliders can leave the physics world and sounds can stop.
    live_ = false;
    // The OnStopRunning calls come before the first OnDestroy of this unload, so a component that
    // is stopping can still reach the others. The flag is cleared first so that the hook runs
    // once.
    for (Component* c : components_) {
        if (!c || c->destroyed_) continue;
        if (c->startedRunning_) {
            c->startedRunning_ = false;
            c->OnStopRunning();
        }
    }
    for (Component* c : components_) {
        if (!c || c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->initialized_) c->OnDestroy();
    }
    // A routine stopped since the last routine phase keeps an empty slot until then.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    for (HookList& l : hookLists_) l.items.clear();
    // Objects go before the systems, so component destructors run while the systems still exist.
    objects_.clear();
    systems_.clear();
}

GameTime& Scene::time() const { return engine_.time(); }
Engine& Scene::engine() const { return engine_.engine(); }

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(this, std::move(name)));
    SceneObject* o = objects_.back().get();
    roots_.push_back(o);
    if (parent) o->transform().SetParent(parent, false);
    return o;
}

void Scene::OnRootChanged(SceneObject& object, bool isRoot) {
    if (isRoot) {
        if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end())
            roots_.push_back(&object);
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
    }
}

SceneObject* Scene::Clone(const Template& tmpl, const Vec3& position, const Quat& rotation,
                          Transform* parent) {
    return SceneLoader::CloneTemplate(*this, tmpl, position, rotation, parent);
}

bool Scene::Contains(const SceneObject* object) const {
    for (auto& o : objects_)
        if (o.get() == object) return !o->destroyed_;
    return false;
}

SceneObject* Scene::Find(std::string_view path) const {
    // For a/b/c the root must be named a, and FindChild gets b/c. When that fails, the search goes
    // on to other roots named a. Inactive objects are found too, unlike in FindWithTag.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->destroyed_ || r->name != first) continue;
        if (slash == std::string_view::npos) return r;
        if (SceneObject* found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && o->activeInScene()) return o.get();
    return nullptr;
}

// ---- activation ----

void Scene::Wake(Component& c) {
    // Init runs once, even for a disabled component, and the flag is set before the call so that
    // waking again from inside Init does not repeat it.
    if (!c.initialized_) {
        c.initialized_ = true;
        c.Init();
    }
    if (c.destroyed_ || !c.owner_->activeInScene()) return;
    if (c.enabled_ && !c.startedRunning_) {
        c.startedRunning_ = true;
        c.OnStartRunning();
    }
    QueueStart(c);
}

void Scene::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_ || !c.enabled_ || c.destroyed_) return;
    c.startQueued_ = true;
    // Ordered by startPriority, then by sequence, so components of equal priority start in the
    // order they were added.
    pendingStarts_.insert({{c.type_->startPriority, c.sequence_}, &c});
}

void Scene::Refresh(SceneObject& object, bool parentActive) {
    bool active = parentActive && object.active_ && !object.destroyed_;
    // Hooks may add components or children: walk copies.
    std::vector<Component*> comps;
    comps.reserve(object.components_.size());
    for (auto& c : object.components_) comps.push_back(c.get());
    // An object's own components are handled before its children, which take active as their
    // parent's state. When a hook flips this object's state the walk ends, children included, as
    // active no longer holds.
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        if (active) {
            Wake(*c);
        } else if (c->startedRunning_) {
            c->startedRunning_ = false;
            c->OnStopRunning();
        }
        // A hook may have switched this object off again; stop where it stands.
        if (active != (parentActive && object.active_ && !object.destroyed_)) return;
    }
    std::vector<Transform*> children = object.transform_.children();
    for (Transform* child : children) Refresh(child->object(), active);
}

void Scene::Activate() {
    // Set before the walk so that components added by hooks wake themselves in OnComponentAdded,
    // as objects created meanwhile are not in the copied roots.
    live_ = true;
    std::vector<SceneObject*> roots = roots_;
    for (SceneObject* r : roots) Refresh(*r, true);
}

void Scene::OnComponentAdded(Component& c) {
    // Numbers rise with creation and are not reused, and the hook lists and start order sort by
    // them. While building_ is set nothing is woken here.
    c.sequence_ = nextSequence_++;
    components_.push_back(&c);
    if (live_ && !building_ && c.owner_->activeInScene()) Wake(c);
}

void Scene::Wake(SceneObject& root) {
    if (!live_) return;
    Transform* parent = root.transform_.parent();
    Refresh(root, parent ? parent->object().activeInScene() : true);
}

void Scene::OnActiveChanged(SceneObject& object) {
    if (!live_ || building_) return;
    Transform* parent = object.transform_.parent();
    Refresh(object, parent ? parent->object().activeInScene() : true);
}

void Scene::OnEnabledChanged(Component& c) {
    if (!live_ || building_ || c.destroyed_ || !c.owner_->activeInScene()) return;
    if (c.enabled_) {
        Wake(c);
    } else if (c.startedRunning_) {
        c.startedRunning_ = false;
        c.OnStopRunning();
    }
}

void Scene::RunPendingStarts() {
    // Takes the first entry anew each time, because Start may queue more components, which then
    // start in this same call. Clearing startQueued_ lets a component skipped while not running be
    // queued again.
    while (!pendingStarts_.empty()) {
        Component* c = pendingStarts_.begin()->second;
        pendingStarts_.erase(pendingStarts_.begin());
        c->startQueued_ = false;
        if (c->started_ || !c->running()) continue;  // queued again when enabled
        MarkStarted(*c);
        c->Start();
    }
}

// ---- destroying ----

void Scene::Destroy(SceneObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({object, time().time + delay});
        return;
    }
    // Nothing is destroyed yet: the object lives on until FlushDestroys, and asking twice queues
    // it once.
    if (std::find(destroyQueue_.begin(), destroyQueue_.end(), object) == destroyQueue_.end())
        destroyQueue_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    if (component->startedRunning_) {
        component->startedRunning_ = false;
        component->OnStopRunning();
    }
    // Marked before OnDestroy, so a second Destroy from inside the hook returns at once. Refs are
    // cleared after the hook, which can still read them. The memory stays with the owner until
    // Compact.
    MarkComponentDestroyed(*component);
    if (component->initialized_) component->OnDestroy();
    StopRoutines(*component);
    component->ClearRefs();
    trimObjects_.push_back(component->owner_);
    ++unsweptComponents_;
    needsCompact_ = true;
}

void Scene::MarkDestroyed(SceneObject& object) {
    std::vector<Transform*> children = object.transform_.children();
    for (Transform* child : children) MarkDestroyed(child->object());
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        if (c->startedRunning_) {
            c->startedRunning_ = false;
            c->OnStopRunning();
        }
    }
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        MarkComponentDestroyed(*c);
        if (c->initialized_) c->OnDestroy();
        StopRoutines(*c);
        ++unsweptComponents_;
    }
    object.destroyed_ = true;
    ++unfreedObjects_;
    object.RefreshActiveInScene();
}

void Scene::DestroyNow(SceneObject* object) {
    if (!object || object->destroyed_) return;
    MarkDestroyed(*object);
    // Once every OnDestroy of the subtree has run, nothing may reach it any more.
    ClearRefs(*object);
    // Just the top of the subtree is unlinked. Its descendants stay attached to one another and
    // are freed together in Compact.
    if (Transform* parent = object->transform_.parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->transform_),
                       siblings.end());
        object->transform_.parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
    needsCompact_ = true;
}

void Scene::ClearRefs(SceneObject& object) {
    for (Transform* child : object.transform_.children()) ClearRefs(child->object());
    for (auto& c : object.components_) c->ClearRefs();
    object.ClearRefs();
}

void Scene::FlushDestroys() {
    double now = time().time;
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].at <= now) {
            Destroy(delayedDestroys_[i].object);
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Destroying may queue more (OnDestroy handlers): loop until quiet.
    while (!destroyQueue_.empty()) {
        // Swapped out so that handlers can add to destroyQueue_ while this batch is walked. An
        // object already destroyed with its parent is still allocated, and DestroyNow skips it.
        std::vector<SceneObject*> queue;
        queue.swap(destroyQueue_);
        for (SceneObject* o : queue) DestroyNow(o);
    }
}

void Scene::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Entries that point at destroyed components and objects must go before those are freed, since
    // later walks read through them.
    for (auto it = pendingStarts_.begin(); it != pendingStarts_.end();)
        it = it->second->destroyed_ ? pendingStarts_.erase(it) : std::next(it);
    delayedDestroys_.erase(
        std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                       [](const DelayedDestroy& d) { return d.object->destroyed_; }),
        delayedDestroys_.end());
    auto destroyed = [](const std::unique_ptr<Component>& c) { return c->destroyed_; };
    for (SceneObject* o : trimObjects_) {
        if (o->destroyed_) continue;  // goes whole below
        auto& comps = o->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(), destroyed), comps.end());
    }
    trimObjects_.clear();
    constexpr std::size_t kSweepAt = 256;  // destroyed entries worth a walk of the scene
    // Waiting spreads the cost of the full walk. With 8000 objects and 24000 components the share
    // is 32000 / 16 = 2000, while a scene of 1000 entries uses the floor of 256.
    const std::size_t share = (objects_.size() + components_.size()) / 16;
    if (unfreedObjects_ + unsweptComponents_ < std::max(kSweepAt, share)) return;
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return !c || c->destroyed_; }),
                      components_.end());
    unsweptComponents_ = 0;
    // Destroyed objects are children of destroyed objects or detached roots: free them all.
    for (auto& o : objects_)
        if (o->destroyed_) o->components_.clear();
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; }),
        objects_.end());
    unfreedObjects_ = 0;
}

// ---- routines ----

void Scene::StartRoutine(Component& owner, Routine routine) {
    // The slot is local during resume because the routine may itself start routines and grow
    // routines_. One that finishes before its first pause is destroyed without being listed.
    RoutineSlot slot{&owner, routine.Release(), 0};
    if (!slot.handle) return;
    slot.handle.resume();
    if (slot.handle.promise().error) std::rethrow_exception(slot.handle.promise().error);
    if (slot.handle.done()) {
        slot.handle.destroy();
        return;
    }
    Schedule(slot);
    routines_.push_back(slot);
}

void Scene::StopRoutines(Component& owner) {
    // Slots are emptied, not erased, because RunFrame may be walking routines_ by index.
    for (auto& r : routines_)
        if (r.owner == &owner && r.handle) {
            r.handle.destroy();
            r.handle = nullptr;
        }
}

void Scene::Schedule(RoutineSlot& slot) {
    auto& p = slot.handle.promise();
    const GameTime& t = time();
    switch (p.wait) {
        case Routine::promise_type::Wait::Seconds:
            p.wakeAt = t.time + p.seconds;
            break;
        case Routine::promise_type::Wait::RealSeconds:
            p.wakeAt = t.realtimeSinceStartup + p.seconds;
            break;
        // Started between frames: the coming frame is already the next one.
        default:
            // With frameCount 10, a pause asked for inside the frame is ready at 11, so a routine
            // started in Update is not resumed again in the same frame's routine phase.
            slot.readyFrame = inFrame_ ? t.frameCount + 1 : t.frameCount;
            break;
    }
}

void Scene::ResumeRoutine(RoutineSlot& slot) {
    Routine::Handle h = slot.handle;
    h.resume();
    if (h.promise().error) {
        auto error = h.promise().error;
        h.destroy();
        slot.handle = nullptr;
        std::rethrow_exception(error);
    }
    if (h.done()) {
        h.destroy();
        slot.handle = nullptr;
    }
}

// ---- the frame ----

namespace {
// The position here is the list number passed to RunHook: 0 physics step, 1 update, 2 after
// update.
constexpr std::uint8_t kListHooks[] = {kHookPhysicsStep, kHookUpdate, kHookAfterUpdate};

}  // namespace

void Scene::MarkStarted(Component& c) {
    c.started_ = true;
    SyncHookLists(c);
}

void Scene::MarkComponentDestroyed(Component& c) {
    c.destroyed_ = true;
    SyncHookLists(c);
}

void Scene::SyncHookLists(Component& c) {
    // A component belongs in a list while runs holds and its type has the hook's bit, and listed_
    // mirrors that. This must be called after any of these inputs changes, or hooks run for
    // stopped components or are missed.
    const bool runs = c.started_ && !c.destroyed_ && c.enabled_ && c.owner_->activeInScene_;
    for (int k = 0; k < kHookLists; ++k) {
        const std::uint8_t bit = kListHooks[k];
        const bool want = runs && (c.type_->hooks & bit);
        if (want == ((c.listed_ & bit) != 0)) continue;
        auto& items = hookLists_[k].items;
        // Creation order is sequence order, so the list stays sorted by sequence.
        auto at =
            std::lower_bound(items.begin(), items.end(), c.sequence_,
                             [](const Component* x, std::uint64_t s) { return x->sequence_ < s; });
        if (want) {
            items.insert(at, &c);
            c.listed_ |= bit;
        } else {
            items.erase(at);
            c.listed_ &= static_cast<std::uint8_t>(~bit);
        }
        ++hookLists_[k].changes;
    }
}

template <class Fn>
void Scene::RunHook(int list, Fn&& fn) {
    // The same visits as asking every component, in creation order, whether it runs at the
    // moment its turn comes. Components created during the pass wait for the next one (they
    // have not started), so the pass ends at the first sequence number not yet handed out.
    HookList& l = hookLists_[list];
    const std::uint64_t end = nextSequence_;
    std::size_t i = 0;
    while (i < l.items.size()) {
        Component* c = l.items[i];
        const std::uint64_t sequence = c->sequence_;
        if (sequence >= end) break;
        // With sequences 3, 5, 8 and the pass at 5, removing 3 leaves 5, 8, and a plain ++i would
        // then skip 8. The search for the first sequence above 5 finds it.
        const std::uint64_t changes = l.changes;
        fn(*c);
        if (l.changes == changes) {
            ++i;
        } else {
            // A hook switched something on or off: carry on after the one just visited.
            i = static_cast<std::size_t>(std::upper_bound(l.items.begin(), l.items.end(), sequence,
                                                          [](std::uint64_t s, const Component* x) {
                                                              return s < x->sequence_;
                                                          }) -
                                         l.items.begin());
        }
    }
}

void Scene::RunFrame(float realDt) {
    GameTime& t = time();
    inFrame_ = true;
    t.unscaledDeltaTime = realDt;
    t.realtimeSinceStartup += realDt;
    // The cap keeps one long stall from demanding a long run of physics steps, while the real-time
    // clock above still gets the full time. A timeScale of 0 gives dt 0, yet Update still runs.
    float dt = std::min(realDt, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = dt;

    FrameWork& work = engine_.frameWork();
    t.fixedAccumulator += dt;
    const long stepsBefore = t.fixedStepCount;
    {
        WorkTimer physics(work, work.physicsSeconds);
        // Leftover time carries over: with a step of 0.02 and 0.05 gathered, two steps run and
        // 0.01 stays. The 1e-7 lets a sum that rounding left just short count as a full step,
        // which can leave a tiny negative rest, reset to 0 below.
        while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
            t.fixedAccumulator -= t.fixedDeltaTime;
            t.inFixedStep = true;
            t.fixedTime += t.fixedDeltaTime;
            // Before each step, so a component created in the last step gets Start before its
            // first PhysicsStep.
            RunPendingStarts();
            RunHook(0, [](Component& c) { c.PhysicsStep(); });
            for (std::size_t i = 0; i < systemOrder_.size(); ++i)
                systemOrder_[i]->Simulate(t.fixedDeltaTime);
            ++t.fixedStepCount;
            t.inFixedStep = false;
        }
    }
    work.physicsSteps += static_cast<int>(t.fixedStepCount - stepsBefore);
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
    // The clock moves after the physics steps, so they still see the previous frame's time while
    // Update sees the new one.
    t.time += dt;
    WorkTimer scripts(work, work.scriptSeconds);

    RunPendingStarts();
    RunHook(1, [](Component& c) { c.Update(); });

    // Fixed before the walk, so routines started by a resumed one wait for a later frame.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = routines_[i];
        if (!slot.handle) continue;
        // Switching the owner's object off ends the routine for good, while disabling just the
        // component does not end it.
        if (slot.owner->destroyed_ || !slot.owner->owner_->activeInScene()) {
            slot.handle.destroy();
            slot.handle = nullptr;
            continue;
        }
        auto& p = slot.handle.promise();
        bool ready = p.wait == Routine::promise_type::Wait::Seconds ? t.time >= p.wakeAt
                     : p.wait == Routine::promise_type::Wait::RealSeconds
                         ? t.realtimeSinceStartup >= p.wakeAt
                         : t.frameCount >= slot.readyFrame;
        if (!ready) continue;
        RoutineSlot copy = slot;  // resuming may start routines and grow the list
        ResumeRoutine(copy);
        if (copy.handle) Schedule(copy);
        routines_[i] = copy;
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineSlot& s) { return !s.handle; }),
                    routines_.end());

    RunHook(2, [](Component& c) { c.AfterUpdate(); });
    // Comes after the last hook pass, and Compact follows so that memory is freed when no hook of
    // this frame is running.
    FlushDestroys();
    Compact();
    ++t.frameCount;
    inFrame_ = false;
}

}  // namespace dustrun
