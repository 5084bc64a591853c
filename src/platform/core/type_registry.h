#pragma once
// Reflection: every component type registers its name, its designer-set fields, its read-only
// values and its public methods. The scene loader fills fields from data, UI controls call
// methods, and the scenario runner reads, writes and calls all three. Values cross this layer as
// JSON, which is also the form they take in scene files.
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/data_error.h"
#include "platform/core/math.h"

namespace dustrun {

using Json = nlohmann::json;

class Component;
class SceneObject;
struct TypeInfo;
struct MethodInfo;

// An object tree described in data; Scene::Clone builds copies of it.
struct Template {
    std::string path;  // "@templates/cars/testcar.json" style reference, without the '@'
    Json root;         // the root object's description
    mutable bool validated = false;        // built once into a scratch scene to surface its errors
    mutable bool requiredChecked = false;  // and its required fields filled, for run-time copies
};
using TemplateRef = const Template*;

// Resolves "#id", "#id/Type" and "@path" while fields are read from data.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    virtual SceneObject* ResolveObject(const std::string& ref) = 0;
    virtual Component* ResolveComponent(const std::string& ref, const TypeInfo& wanted) = 0;
    virtual TemplateRef ResolveTemplate(const std::string& ref) = 0;
};

// A method call bound in data, as buttons and other controls hold them:
// {"target": "#id/Type", "method": "name", "arg": value}.
struct BoundCall {
    Component* target = nullptr;
    const MethodInfo* method = nullptr;
    Json arg;
    void Invoke() const;
};
using CallList = std::vector<BoundCall>;

enum class ArgKind { None, Bool, Int, Float, String };

// Arrays read from data hold at most this many entries unless their field allows more.
inline constexpr std::size_t kMaxDataArrayEntries = 100'000;

// What a field accepts from data, besides fitting its C++ type (an int field refuses 3e9, a float
// field 1e39, every number is finite). A field with a physical range names it when registered,
// with the unit in a trailing comment:
//     .FIELD_OF(RigidBody, mass, {0.001, 1e6})           // kg
//     .FIELD_OF(Terrain, patches, {.maxCount = 256})  // patches
// min and max are inclusive and apply to a number, to each component of a vector and to each
// number in an array; maxCount bounds an array's length. A value outside is a load error at the
// field's JSON pointer, and a scenario "set" outside it fails and leaves the field as it was.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    std::size_t maxCount = kMaxDataArrayEntries;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    bool readOnly = false;
    // A designer reference the component cannot run without: a scene whose copy of the
    // component leaves it empty (null, or an empty list) fails to load, with the reason given
    // (what the behaviour does with it). See TypeBuilder::Required.
    bool required = false;
    std::string requiredReason;
    // When set, the field is required only on a component for which this says true.
    std::function<bool(const void* object)> requiredWhen;
    FieldRange range;
    std::function<void(void* object, const Json& value, LoadContext& context)> read;
    std::function<Json(const void* object)> write;
    // For component-reference fields (single or array): the referenced component at index.
    std::function<Component*(const void* object, int index)> componentAt;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* object, const Json& arg)> invoke;
};

struct TypeInfo {
    enum class Kind { Component, Record, Enum };
    std::string name;
    Kind kind = Kind::Component;
    std::type_index cppType = typeid(void);
    int startPriority = 0;
    std::uint8_t hooks = 0;  // ComponentHook bits the type overrides
    std::function<std::unique_ptr<Component>()> create;
    void* (*toObject)(Component*) = nullptr;
    std::vector<FieldInfo> fields;  // designer fields first, then read-only values
    std::vector<MethodInfo> methods;
    std::vector<std::pair<std::string, int>> enumValues;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    bool IsA(const TypeInfo& base) const;
    std::function<bool(const Component*)> isInstance;  // dynamic type test
};

template <class T>
class TypeBuilder;

class TypeRegistry {
  public:
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> AddComponentType(std::string name, int startPriority = 0);
    template <class T>
    TypeBuilder<T> AddRecord(std::string name);
    template <class E>
    void AddEnum(std::string name, std::vector<std::pair<std::string, int>> values);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // Sets a registered component type's start priority (the game keeps its order in one table).
    void SetStartPriority(std::string_view name, int priority);
    template <class T>
    const TypeInfo& Get() const {
        if (auto* t = Find(std::type_index(typeid(T)))) return *t;
        throw std::logic_error(std::string("type not registered: ") + typeid(T).name());
    }
    std::vector<const TypeInfo*> All() const;

  private:
    TypeInfo& Insert(TypeInfo info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// ---- Codecs: how one C++ field type reads from and writes to JSON ----

namespace codec {

std::string ObjectRefText(const SceneObject* o);
std::string ComponentRefText(const Component* c);
SceneObject* ReadObjectRef(const Json& v, LoadContext& ctx);
Component* ReadComponentRef(const Json& v, LoadContext& ctx, const TypeInfo& wanted);
// The target and method of a call written {"target": "#id/Type", "method": "name", ...}, as
// buttons and value controls hold them; returns the method's name.
std::string ReadCallTarget(const Json& v, Component*& target, const MethodInfo*& method,
                           LoadContext& ctx);
void ReadBoundCall(const Json& v, BoundCall& call, LoadContext& ctx);
// The other way round: the call's target, method and (when not null) argument.
Json WriteCall(const Component* target, const MethodInfo* method, const Json& arg);
Json WriteBoundCall(const BoundCall& call);
const TypeInfo& RequireType(std::type_index t);
[[noreturn]] void Fail(const std::string& reason);
// A whole number that fits an int (3.0 counts), else DataError.
int ReadInt(const Json& v);
// A number within the 32-bit float range, else DataError (1e39 would become infinity).
float ReadFloat(const Json& v);

template <class M, class = void>
struct Codec;

template <class>
struct IsContainer : std::false_type {};
template <class>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {};
template <class X>
struct IsContainer<std::vector<X>> : std::true_type {};
template <class X, std::size_t N>
struct IsContainer<std::array<X, N>> : std::true_type {};

template <>
struct Codec<bool> {
    static const char* Name() { return "bool"; }
    static void Read(const Json& v, bool& out, LoadContext&) {
        if (!v.is_boolean()) Fail("expected true or false");
        out = v.get<bool>();
    }
    static Json Write(bool v) { return v; }
};
template <>
struct Codec<int> {
    static const char* Name() { return "int"; }
    static void Read(const Json& v, int& out, LoadContext&) { out = ReadInt(v); }
    static Json Write(int v) { return v; }
};
template <>
struct Codec<float> {
    static const char* Name() { return "float"; }
    static void Read(const Json& v, float& out, LoadContext&) { out = ReadFloat(v); }
    static Json Write(float v) { return v; }
};
template <>
struct Codec<std::string> {
    static const char* Name() { return "string"; }
    static void Read(const Json& v, std::string& out, LoadContext&) {
        if (!v.is_string()) Fail("expected a string");
        out = v.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};
template <>
struct Codec<Vec3> {
    static const char* Name() { return "vector3"; }
    static void Read(const Json& v, Vec3& out, LoadContext&);
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Quat> {  // Euler degrees in data
    static const char* Name() { return "rotation"; }
    static void Read(const Json& v, Quat& out, LoadContext& ctx);
    static Json Write(const Quat& q);
};
template <>
struct Codec<SceneObject*> {
    static const char* Name() { return "object"; }
    static void Read(const Json& v, SceneObject*& out, LoadContext& ctx) {
        out = ReadObjectRef(v, ctx);
    }
    static Json Write(const SceneObject* o) { return o ? Json(ObjectRefText(o)) : Json(); }
};
template <>
struct Codec<TemplateRef> {
    static const char* Name() { return "template"; }
    static void Read(const Json& v, TemplateRef& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) Fail("expected a template reference \"@path\"");
        out = ctx.ResolveTemplate(v.get<std::string>());
    }
    static Json Write(TemplateRef t) { return t ? Json("@" + t->path) : Json(); }
};
template <>
struct Codec<BoundCall> {
    static const char* Name() { return "call"; }
    static void Read(const Json& v, BoundCall& out, LoadContext& ctx) {
        ReadBoundCall(v, out, ctx);
    }
    static Json Write(const BoundCall& c) { return WriteBoundCall(c); }
};
// Component references.
template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* Name() { return "component"; }
    static void Read(const Json& v, T*& out, LoadContext& ctx) {
        out = static_cast<T*>(ReadComponentRef(v, ctx, RequireType(typeid(T))));
    }
    static Json Write(const T* c) { return c ? Json(ComponentRefText(c)) : Json(); }
};
// Enums by name (or by number).
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Name() { return "enum"; }
    static void Read(const Json& v, E& out, LoadContext&) {
        const TypeInfo& t = RequireType(typeid(E));
        if (v.is_number_integer())
            for (auto& [n, value] : t.enumValues)
                if (v.is_number_unsigned()
                        ? v.get<std::uint64_t>() == static_cast<std::uint64_t>(value) && value >= 0
                        : v.get<std::int64_t>() == value) {
                    out = static_cast<E>(value);
                    return;
                }
        if (v.is_string())
            for (auto& [n, value] : t.enumValues)
                if (n == v.get<std::string>()) {
                    out = static_cast<E>(value);
                    return;
                }
        std::string names;
        for (auto& [n, value] : t.enumValues) names += (names.empty() ? "" : ", ") + n;
        Fail("expected one of " + names + " for " + t.name);
    }
    static Json Write(E e) {
        const TypeInfo& t = RequireType(typeid(E));
        for (auto& [n, value] : t.enumValues)
            if (value == static_cast<int>(e)) return n;
        return static_cast<int>(e);
    }
};
// Small records such as a friction curve: a JSON object of registered members.
// A Ref reads and writes as the pointer it holds.
template <class X>
struct Codec<Ref<X>> {
    static const char* Name() { return Codec<X*>::Name(); }
    static void Read(const Json& v, Ref<X>& out, LoadContext& ctx) {
        X* target = out.get();
        Codec<X*>::Read(v, target, ctx);
        out = target;
    }
    static Json Write(const Ref<X>& r) { return Codec<X*>::Write(r.get()); }
};
template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Component, R> &&
                                 !IsContainer<R>::value && !IsRef<R>::value>> {
    static const char* Name() { return "record"; }
    static void Read(const Json& v, R& out, LoadContext& ctx) {
        const TypeInfo& t = RequireType(typeid(R));
        if (!v.is_object()) Fail("expected an object for " + t.name);
        for (auto& [key, value] : v.items()) {
            const FieldInfo* f = t.FindField(key);
            if (!f || f->readOnly) Fail("unknown member \"" + key + "\" of " + t.name);
            try {
                f->read(&out, value, ctx);
            } catch (DataError& e) {
                throw e.Within(key);
            }
        }
    }
    static Json Write(const R& r) {
        const TypeInfo& t = RequireType(typeid(R));
        Json o = Json::object();
        for (auto& f : t.fields) o[f.name] = f.write(&r);
        return o;
    }
};
template <class X>
struct ArrayCodec {
    template <class Container>
    static void ReadInto(const Json& v, Container& out, LoadContext& ctx, bool resizable) {
        if (!v.is_array()) Fail("expected an array");
        if (resizable) {
            if constexpr (requires { out.resize(0); }) out.resize(v.size());
        } else if (v.size() > out.size()) {
            Fail("expected at most " + std::to_string(out.size()) + " entries");
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            try {
                Codec<X>::Read(v[i], out[i], ctx);
            } catch (DataError& e) {
                throw e.Within(std::to_string(i));
            }
        }
    }
    template <class Container>
    static Json WriteFrom(const Container& c) {
        Json a = Json::array();
        for (const auto& x : c) a.push_back(Codec<X>::Write(x));
        return a;
    }
};
template <class X>
struct Codec<std::vector<X>> {
    static const char* Name() { return "array"; }
    static void Read(const Json& v, std::vector<X>& out, LoadContext& ctx) {
        ArrayCodec<X>::ReadInto(v, out, ctx, true);
    }
    static Json Write(const std::vector<X>& v) { return ArrayCodec<X>::WriteFrom(v); }
};
template <class X, std::size_t N>
struct Codec<std::array<X, N>> {
    static const char* Name() { return "array"; }
    static void Read(const Json& v, std::array<X, N>& out, LoadContext& ctx) {
        ArrayCodec<X>::ReadInto(v, out, ctx, false);
    }
    static Json Write(const std::array<X, N>& v) { return ArrayCodec<X>::WriteFrom(v); }
};

// DataError when a value read into a field lies outside the field's range.
[[noreturn]] void FailRange(double found, const FieldRange& range);
template <class M>
void CheckRange(const M& value, const FieldRange& range) {
    if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
        if (!(value >= range.min && value <= range.max))
            FailRange(static_cast<double>(value), range);
    } else if constexpr (std::is_same_v<M, Vec3>) {
        for (int i = 0; i < 3; ++i) try {
                CheckRange(value[i], range);
            } catch (DataError& e) {
                throw e.Within(std::to_string(i));
            }
    } else if constexpr (IsContainer<M>::value) {
        if (value.size() > range.maxCount)
            Fail("expected at most " + std::to_string(range.maxCount) + " entries, found " +
                 std::to_string(value.size()));
        using X = std::decay_t<decltype(*value.begin())>;
        if constexpr ((std::is_arithmetic_v<X> && !std::is_same_v<X, bool>) ||
                      std::is_same_v<X, Vec3>)
            for (std::size_t i = 0; i < value.size(); ++i) try {
                    CheckRange(value[i], range);
                } catch (DataError& e) {
                    throw e.Within(std::to_string(i));
                }
    }
}

template <class M>
struct ComponentAt {
    static constexpr bool kAny = false;
};
template <class T>
requires std::is_base_of_v<Component, T>
struct ComponentAt<T*> {
    static constexpr bool kAny = true;
    static Component* Get(T* const& m, int i) { return i == 0 ? m : nullptr; }
};
template <class T>
requires std::is_base_of_v<Component, T>
struct ComponentAt<std::vector<T*>> {
    static constexpr bool kAny = true;
    static Component* Get(const std::vector<T*>& m, int i) {
        return i >= 0 && i < static_cast<int>(m.size()) ? m[i] : nullptr;
    }
};
template <class T, std::size_t N>
requires std::is_base_of_v<Component, T>
struct ComponentAt<std::array<T*, N>> {
    static constexpr bool kAny = true;
    static Component* Get(const std::array<T*, N>& m, int i) {
        return i >= 0 && i < static_cast<int>(N) ? m[i] : nullptr;
    }
};

template <class T>
requires std::is_base_of_v<Component, T>
struct ComponentAt<Ref<T>> {
    static constexpr bool kAny = true;
    static Component* Get(const Ref<T>& m, int i) { return i == 0 ? m.get() : nullptr; }
};
template <class T>
requires std::is_base_of_v<Component, T>
struct ComponentAt<std::vector<Ref<T>>> {
    static constexpr bool kAny = true;
    static Component* Get(const std::vector<Ref<T>>& m, int i) {
        return i >= 0 && i < static_cast<int>(m.size()) ? m[i].get() : nullptr;
    }
};
template <class T, std::size_t N>
requires std::is_base_of_v<Component, T>
struct ComponentAt<std::array<Ref<T>, N>> {
    static constexpr bool kAny = true;
    static Component* Get(const std::array<Ref<T>, N>& m, int i) {
        return i >= 0 && i < static_cast<int>(N) ? m[i].get() : nullptr;
    }
};

template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else {
        static_assert(std::is_same_v<D, std::string>, "methods take bool, int, float or string");
        return ArgKind::String;
    }
}
template <class A>
std::decay_t<A> ArgFrom(const Json& j) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        if (!j.is_boolean()) Fail("expected a true/false argument");
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (!j.is_string()) Fail("expected a string argument");
    } else if constexpr (std::is_same_v<D, int>) {
        return ReadInt(j);
    } else {
        return ReadFloat(j);
    }
    return j.get<D>();
}

}  // namespace codec

// Registration that names a member once: its registered name is the member's own, which scene
// files and scenarios use letter for letter. A name that differs from the member is written out
// with Field, Property or Method.
//     r.AddComponentType<R>("rallyscript")
//         .FIELD_OF(R, completetimeinseconds, {0, 86400})  // s
//         .VALUE_OF(R, timer)                               // read-only
//         .METHOD_OF(R, timerstart);
#define FIELD_OF(Type, member, ...) Field(#member, &Type::member __VA_OPT__(, ) __VA_ARGS__)
#define VALUE_OF(Type, member) Property(#member, &Type::member)
#define METHOD_OF(Type, member) Method(#member, &Type::member)
// Several in a row, in the order given: .FIELDS_OF(R, playerdone, aidone, checks). A field with a
// range, a unit comment or Required() after it takes a line of its own.
#define FIELDS_OF(Type, ...) DUSTRUN_EACH_MEMBER(FIELD_OF, Type, __VA_ARGS__)
#define VALUES_OF(Type, ...) DUSTRUN_EACH_MEMBER(VALUE_OF, Type, __VA_ARGS__)
#define METHODS_OF(Type, ...) DUSTRUN_EACH_MEMBER(METHOD_OF, Type, __VA_ARGS__)

// One `how(Type, member)` per member, joined by '.'; the usual __VA_OPT__ recursion, rescanned
// enough times for 256 members.
#define DUSTRUN_EACH_MEMBER(how, Type, ...) \
    __VA_OPT__(DUSTRUN_RESCAN(DUSTRUN_EACH_STEP(how, Type, __VA_ARGS__)))
#define DUSTRUN_EACH_STEP(how, Type, member, ...) \
    how(Type, member) __VA_OPT__(.DUSTRUN_EACH_AGAIN DUSTRUN_PARENS(how, Type, __VA_ARGS__))
#define DUSTRUN_EACH_AGAIN() DUSTRUN_EACH_STEP
#define DUSTRUN_PARENS ()
#define DUSTRUN_RESCAN(...) \
    DUSTRUN_RESCAN3(DUSTRUN_RESCAN3(DUSTRUN_RESCAN3(DUSTRUN_RESCAN3(__VA_ARGS__))))
#define DUSTRUN_RESCAN3(...) \
    DUSTRUN_RESCAN2(DUSTRUN_RESCAN2(DUSTRUN_RESCAN2(DUSTRUN_RESCAN2(__VA_ARGS__))))
#define DUSTRUN_RESCAN2(...) \
    DUSTRUN_RESCAN1(DUSTRUN_RESCAN1(DUSTRUN_RESCAN1(DUSTRUN_RESCAN1(__VA_ARGS__))))
#define DUSTRUN_RESCAN1(...) __VA_ARGS__

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // The member may belong to a base class of T. See FieldRange for `range`.
    template <class M, class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Field(std::string name, M B::*member,
                                                        FieldRange range = {}) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = codec::Codec<M>::Name();
        f.range = range;
        f.read = [member, range](void* o, const Json& v, LoadContext& ctx) {
            // Read into a copy so that a refused value leaves the field as it was.
            M value = static_cast<T*>(o)->*member;
            codec::Codec<M>::Read(v, value, ctx);
            codec::CheckRange(value, range);
            static_cast<T*>(o)->*member = std::move(value);
        };
        f.write = [member](const void* o) {
            return codec::Codec<M>::Write(static_cast<const T*>(o)->*member);
        };
        if constexpr (codec::ComponentAt<M>::kAny)
            f.componentAt = [member](const void* o, int i) {
                return codec::ComponentAt<M>::Get(static_cast<const T*>(o)->*member, i);
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Marks the field registered last as required: a scene that leaves it empty fails to load
    // with the component's pointer and the reason, which says what the behaviour needs it for
    // ("the sensor whose forward axis is the left ray"). A template is checked when a scene names
    // it for copies made at run time; one placed in a scene is checked where it is placed, since
    // that scene may fill the field.
    TypeBuilder& Required(std::string reason) {
        info_.fields.back().required = true;
        info_.fields.back().requiredReason = std::move(reason);
        return *this;
    }
    // Required only on a component whose flag is set (a finish line's list of checkpoints, which
    // the checkpoints of the same type do without).
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Required(std::string reason, bool B::*when) {
        Required(std::move(reason));
        info_.fields.back().requiredWhen = [when](const void* o) {
            return static_cast<const T*>(o)->*when;
        };
        return *this;
    }

    // Takes over every field, value and method registered for the base type B (registered
    // before T), so data and scenarios reach them through the derived type's name too.
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Inherit() {
        const TypeInfo& base = TypeRegistry::Global().Get<B>();
        auto up = [](void* o) -> void* { return static_cast<B*>(static_cast<T*>(o)); };
        auto upConst = [](const void* o) -> const void* {
            return static_cast<const B*>(static_cast<const T*>(o));
        };
        for (const FieldInfo& f : base.fields) {
            FieldInfo copy = f;
            if (f.read)
                copy.read = [r = f.read, up](void* o, const Json& v, LoadContext& c) {
                    r(up(o), v, c);
                };
            copy.write = [w = f.write, upConst](const void* o) { return w(upConst(o)); };
            if (f.componentAt)
                copy.componentAt = [g = f.componentAt, upConst](const void* o, int i) {
                    return g(upConst(o), i);
                };
            info_.fields.push_back(std::move(copy));
        }
        for (const MethodInfo& m : base.methods)
            info_.methods.push_back(
                {m.name, m.arg, [call = m.invoke, up](void* o, const Json& a) { call(up(o), a); }});
        return *this;
    }

    // A read-only value computed by the object, such as a speed.
    template <class Getter>
    TypeBuilder& Property(std::string name, Getter getter) {
        using R = std::decay_t<std::invoke_result_t<Getter, const T&>>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = codec::Codec<R>::Name();
        f.readOnly = true;
        f.write = [getter](const void* o) {
            return codec::Codec<R>::Write(std::invoke(getter, *static_cast<const T*>(o)));
        };
        if constexpr (codec::ComponentAt<R>::kAny)
            f.componentAt = [getter](const void* o, int i) {
                return codec::ComponentAt<R>::Get(std::invoke(getter, *static_cast<const T*>(o)),
                                                  i);
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Method(std::string name, void (B::*fn)()) {
        info_.methods.push_back({std::move(name), ArgKind::None,
                                 [fn](void* o, const Json&) { (static_cast<T*>(o)->*fn)(); }});
        return *this;
    }
    template <class A, class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Method(std::string name, void (B::*fn)(A)) {
        info_.methods.push_back(
            {std::move(name), codec::ArgKindOf<A>(),
             [fn](void* o, const Json& a) { (static_cast<T*>(o)->*fn)(codec::ArgFrom<A>(a)); }});
        return *this;
    }

  private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::AddComponentType(std::string name, int startPriority) {
    TypeInfo info;
    info.name = std::move(name);
    info.kind = TypeInfo::Kind::Component;
    info.cppType = typeid(T);
    info.startPriority = startPriority;
    info.hooks = HooksOverriddenBy<T>();
    if constexpr (!std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.toObject = [](Component* c) -> void* { return static_cast<T*>(c); };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    return TypeBuilder<T>(Insert(std::move(info)));
}

template <class T>
TypeBuilder<T> TypeRegistry::AddRecord(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.kind = TypeInfo::Kind::Record;
    info.cppType = typeid(T);
    return TypeBuilder<T>(Insert(std::move(info)));
}

template <class E>
void TypeRegistry::AddEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
    TypeInfo info;
    info.name = std::move(name);
    info.kind = TypeInfo::Kind::Enum;
    info.cppType = typeid(E);
    info.enumValues = std::move(values);
    Insert(std::move(info));
}

// Registers the engine's own component types; the game adds its own (see game/register_types.h).
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace dustrun
