/*
 * Keeps the global table of types, indexed by name and by C++ type, and turns JSON into numbers,
 * vectors, rotations, references and bound method calls. Types must be registered before data is
 * read, because references and calls are checked against the table. Bad data is thrown as
 * DataError, to which callers add the key or index with Within on the way out; mistakes in
 * registration throw logic_error instead.
 */
#include "platform/core/type_registry.h"

#include <cmath>
#include <cstdio>

#include "platform/core/scene_object.h"

namespace dustrun {

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Insert(TypeInfo info) {
    // The C++ type is tested before the name, or a harmless repeat would end in the duplicate name
    // error below.
    if (auto it = byType_.find(info.cppType); it != byType_.end()) {
        // Registering twice (tests and the app both register everything): keep the first.
        return *it->second;
    }
    if (byName_.count(info.name))
        throw std::logic_error("type name registered twice: " + info.name);
    // Each TypeInfo sits in its own allocation, so its address holds while types_ grows; the maps
    // and the components' type_ pointers rely on that.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* t = types_.back().get();
    byName_[t->name] = t;
    byType_[t->cppType] = t;
    return *t;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

// An unknown name or a type of another kind throws, so a misspelt name cannot leave a priority
// silently unset.
void TypeRegistry::SetStartPriority(std::string_view name, int priority) {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end() || it->second->kind != TypeInfo::Kind::Component)
        throw std::logic_error("start priority for an unregistered component: " +
                               std::string(name));
    it->second->startPriority = priority;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// In order of registration.
std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (auto& t : types_) all.push_back(t.get());
    return all;
}

// The result points into fields, so it lasts only as long as that vector is left unchanged.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& base) const { return this == &base; }

// An unset call, or one whose target is marked destroyed, does nothing. toObject turns the
// Component pointer into the object pointer that the method's invoke expects.
void BoundCall::Invoke() const {
    if (!target || !method || target->destroyed()) return;
    method->invoke(target->type().toObject(target), arg);
}

namespace codec {

void Fail(const std::string& reason) { throw DataError(reason); }

namespace {
// Nine significant digits are enough to tell any two 32-bit floats apart.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}
}  // namespace

// Accepts whole numbers however they are written, so 3 and 3.0 both give 3. 2.5 is refused as not
// whole, and 3e10 falls through to the range error at the end.
int ReadInt(const Json& v) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Tested first because is_number_integer is true for unsigned values too, and one above the
    // int64 range would be misread there.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
            return static_cast<int>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= kMin && i <= kMax) return static_cast<int>(i);
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is checked before the cast, since casting a double that does not fit an int is
        // undefined.
        if (d == std::trunc(d) && d >= kMin && d <= kMax) return static_cast<int>(d);
        if (d != std::trunc(d)) Fail("expected a whole number, found " + Number(d));
    } else {
        Fail("expected a whole number");
    }
    Fail("expected a whole number from " + std::to_string(kMin) + " to " + std::to_string(kMax) +
         ", found " + v.dump());
}

float ReadFloat(const Json& v) {
    if (!v.is_number()) Fail("expected a number");
    // Read as a double first so that a value such as 1e39 can be refused before it is narrowed.
    const double d = v.get<double>();
    // The negated test also refuses NaN.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        Fail("expected a number within the 32-bit float range, found " + v.dump());
    return static_cast<float>(d);
}

// An infinite bound marks an open side and is left out of the text: a minimum of 0 with no maximum
// and a found value of -1 reads "expected a value at least 0, found -1".
void FailRange(double found, const FieldRange& range) {
    std::string want = std::isinf(range.min) ? "at most " + Number(range.max)
                       : std::isinf(range.max)
                           ? "at least " + Number(range.min)
                           : "from " + Number(range.min) + " to " + Number(range.max);
    Fail("expected a value " + want + ", found " + Number(found));
}

// The error shows the compiler's own name for the type, as there is no registered name to show.
const TypeInfo& RequireType(std::type_index t) {
    if (const TypeInfo* info = TypeRegistry::Global().Find(t)) return *info;
    throw DataError(std::string("type not registered: ") + t.name());
}

std::string ObjectRefText(const SceneObject* o) { return o->Path(); }
// Gives text such as "Car/Wheel:Type", with the path from the root. The pointer must not be null;
// WriteCall tests it first.
std::string ComponentRefText(const Component* c) {
    return c->object().Path() + ":" + c->type().name;
}

// A JSON null is a valid empty reference, while any other value that is not a string is an error.
SceneObject* ReadObjectRef(const Json& v, LoadContext& ctx) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) Fail("expected an object reference \"#id\"");
    return ctx.ResolveObject(v.get<std::string>());
}

Component* ReadComponentRef(const Json& v, LoadContext& ctx, const TypeInfo& wanted) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) Fail("expected a component reference \"#id/Type\"");
    return ctx.ResolveComponent(v.get<std::string>(), wanted);
}

// The caller must have checked that both keys exist, as ReadBoundCall does. The target is resolved
// before the method because the method is looked up on the target's actual type. Both outputs may
// already be set when an error is thrown.
std::string ReadCallTarget(const Json& v, Component*& target, const MethodInfo*& method,
                           LoadContext& ctx) {
    if (!v["method"].is_string()) throw DataError("expected a method name").Within("method");
    try {
        // Any component type: the method is looked up on what the reference names.
        target = ReadComponentRef(v["target"], ctx, RequireType(typeid(Component)));
    } catch (DataError& e) {
        throw e.Within("target");
    }
    // ReadComponentRef lets null through, but a call without a target has no type to look the
    // method up on.
    if (!target) throw DataError("the call needs a target").Within("target");
    std::string name = v["method"].get<std::string>();
    method = target->type().FindMethod(name);
    if (!method)
        throw DataError(target->type().name + " has no method \"" + name + "\"").Within("method");
    return name;
}

void ReadBoundCall(const Json& v, BoundCall& call, LoadContext& ctx) {
    if (!v.is_object() || !v.contains("target") || !v.contains("method"))
        Fail("expected {\"target\": \"#id/Type\", \"method\": \"name\", \"arg\": value}");
    const std::string name = ReadCallTarget(v, call.target, call.method, ctx);
    // A missing argument becomes JSON null, which passes only for a method that takes none.
    call.arg = v.value("arg", Json());
    ArgKind k = call.method->arg;
    // This checks just the kind of value. For a method without an argument, whatever was given is
    // accepted and kept.
    bool ok = k == ArgKind::None || (k == ArgKind::Bool && call.arg.is_boolean()) ||
              ((k == ArgKind::Int || k == ArgKind::Float) && call.arg.is_number()) ||
              (k == ArgKind::String && call.arg.is_string());
    if (!ok) throw DataError("argument does not suit method \"" + name + "\"").Within("arg");
    // A number must also fit the argument's type, or the click would fail later.
    try {
        // The results are dropped; the calls are made for their errors. An Int method given 2.5
        // passes the kind check above and is refused here.
        if (k == ArgKind::Int) ReadInt(call.arg);
        if (k == ArgKind::Float) ReadFloat(call.arg);
    } catch (DataError& e) {
        throw e.Within("arg");
    }
}

// Unset parts are written as null, but a null argument is left out, which ReadBoundCall reads back
// as null.
Json WriteCall(const Component* target, const MethodInfo* method, const Json& arg) {
    Json o = Json::object();
    o["target"] = target ? Json(ComponentRefText(target)) : Json();
    o["method"] = method ? Json(method->name) : Json();
    if (!arg.is_null()) o["arg"] = arg;
    return o;
}

Json WriteBoundCall(const BoundCall& call) { return WriteCall(call.target, call.method, call.arg); }

}  // namespace codec

void codec::Codec<Vec3>::Read(const Json& v, Vec3& out, LoadContext&) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
        Fail("expected [x, y, z]");
    // Each axis is stored as it is read, so [1, 1e39, 2] fails under "1" with x already changed.
    for (int i = 0; i < 3; ++i) try {
            out[i] = ReadFloat(v[i]);
        } catch (DataError& e) {
            throw e.Within(std::to_string(i));
        }
}

// The three numbers are Euler angles in degrees, so shape and range errors are those of a Vec3.
void codec::Codec<Quat>::Read(const Json& v, Quat& out, LoadContext& ctx) {
    Vec3 e;
    Codec<Vec3>::Read(v, e, ctx);
    out = EulerDegrees(e);
}

// Several angle triples can name one rotation, such as yaws of 10 and 370, so the text may differ
// from what was read.
Json codec::Codec<Quat>::Write(const Quat& q) { return Codec<Vec3>::Write(ToEulerDegrees(q)); }

}  // namespace dustrun
