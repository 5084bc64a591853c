#pragma once
// References between scene objects and components that cannot dangle.
//
// A Ref<T> names a scene object or a component and reads as null once its target is destroyed:
// every target keeps an intrusive list of the refs that name it and empties them when the scene
// destroys it (and, as a last resort, when it is freed). Setting, copying and dropping a ref
// relinks two pointers and allocates nothing, so refs may change in a physics step.
//
// A Ref reads like the pointer it replaces (`if (car)`, `car->Brake()`, `Foo* f = car;`). Refs are
// for the simulation thread only, like the objects they name.
#include <cstddef>
#include <type_traits>

namespace dustrun {

class RefTarget;

class RefBase {
  public:
    RefBase() = default;
    RefBase(const RefBase&) = delete;
    RefBase& operator=(const RefBase&) = delete;
    ~RefBase() { Unlink(); }

  protected:
    void Link(RefTarget* target, void* object);
    void Unlink();
    void CopyFrom(const RefBase& other) {
        if (other.target_ == target_) return;
        Unlink();
        Link(other.target_, other.object_);
    }
    RefTarget* target_ = nullptr;
    void* object_ = nullptr;  // the target as the Ref's own type, so no cast needs it complete

  private:
    friend class RefTarget;
    RefBase* prev_ = nullptr;
    RefBase* next_ = nullptr;
};

// Base of everything a Ref may name (SceneObject, Component).
class RefTarget {
  public:
    RefTarget() = default;
    RefTarget(const RefTarget&) = delete;
    RefTarget& operator=(const RefTarget&) = delete;
    ~RefTarget() { ClearRefs(); }

    // Every Ref naming this reads null from now on.
    void ClearRefs();
    bool Referenced() const { return refs_ != nullptr; }

  private:
    friend class RefBase;
    RefBase* refs_ = nullptr;
};

template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    Ref(const Ref& other) : RefBase() { CopyFrom(other); }
    Ref(Ref&& other) noexcept : RefBase() { CopyFrom(other); }
    Ref& operator=(const Ref& other) {
        CopyFrom(other);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        CopyFrom(other);
        return *this;
    }
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Unlink();
        return *this;
    }

    T* get() const { return static_cast<T*>(object_); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

  private:
    void Set(T* target) {
        static_assert(std::is_base_of_v<RefTarget, T>, "a Ref names a scene object or component");
        RefTarget* t = target;
        if (t == target_) return;
        Unlink();
        Link(t, target);
    }
};

inline void RefBase::Link(RefTarget* target, void* object) {
    target_ = target;
    if (!target) return;
    object_ = object;
    next_ = target->refs_;
    if (next_) next_->prev_ = this;
    prev_ = nullptr;
    target->refs_ = this;
}

inline void RefBase::Unlink() {
    if (!target_) return;
    if (prev_)
        prev_->next_ = next_;
    else
        target_->refs_ = next_;
    if (next_) next_->prev_ = prev_;
    target_ = nullptr;
    object_ = nullptr;
    prev_ = next_ = nullptr;
}

inline void RefTarget::ClearRefs() {
    for (RefBase* r = refs_; r;) {
        RefBase* next = r->next_;
        r->target_ = nullptr;
        r->object_ = nullptr;
        r->prev_ = r->next_ = nullptr;
        r = next;
    }
    refs_ = nullptr;
}

}  // namespace dustrun
