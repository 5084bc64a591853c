#include "platform/core/type_registry.h"

#include "platform/core/scene_object.h"

namespace dustrun {

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Insert(TypeInfo info) {
    if (auto it = byType_.find(info.cppType); it != byType_.end()) {
        // Registering twice (tests and the app both register everything): keep the first.
        return *it->second;
    }
    if (byName_.count(info.name))
        throw std::logic_error("type name registered twice: " + info.name);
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

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (auto& t : types_) all.push_back(t.get());
    return all;
}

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

void BoundCall::Invoke() const {
    if (!target || !method || target->destroyed()) return;
    method->invoke(target->type().toObject(target), arg);
}

namespace codec {

void Fail(const std::string& reason) { throw DataError(reason); }

const TypeInfo& RequireType(std::type_index t) {
    if (const TypeInfo* info = TypeRegistry::Global().Find(t)) return *info;
    throw DataError(std::string("type not registered: ") + t.name());
}

std::string ObjectRefText(const SceneObject* o) { return o->Path(); }
std::string ComponentRefText(const Component* c) {
    return c->gameObject().Path() + ":" + c->type().name;
}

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

void ReadBoundCall(const Json& v, BoundCall& call, LoadContext& ctx) {
    if (!v.is_object() || !v.contains("target") || !v.contains("method"))
        Fail("expected {\"target\": \"#id/Type\", \"method\": \"name\", \"arg\": value}");
    if (!v["method"].is_string()) throw DataError("expected a method name").Within("method");
    try {
        // Any component type: the method is looked up on what the reference names.
        call.target =
            ctx.ResolveComponent(v["target"].get<std::string>(), RequireType(typeid(Component)));
    } catch (DataError& e) {
        throw e.Within("target");
    }
    if (!call.target) throw DataError("the call needs a target").Within("target");
    std::string name = v["method"].get<std::string>();
    call.method = call.target->type().FindMethod(name);
    if (!call.method)
        throw DataError(call.target->type().name + " has no method \"" + name + "\"")
            .Within("method");
    call.arg = v.value("arg", Json());
    ArgKind k = call.method->arg;
    bool ok = k == ArgKind::None || (k == ArgKind::Bool && call.arg.is_boolean()) ||
              ((k == ArgKind::Int || k == ArgKind::Float) && call.arg.is_number()) ||
              (k == ArgKind::String && call.arg.is_string());
    if (!ok) throw DataError("argument does not suit method \"" + name + "\"").Within("arg");
}

Json WriteBoundCall(const BoundCall& call) {
    Json o = Json::object();
    o["target"] = call.target ? Json(ComponentRefText(call.target)) : Json();
    o["method"] = call.method ? Json(call.method->name) : Json();
    if (!call.arg.is_null()) o["arg"] = call.arg;
    return o;
}

}  // namespace codec

void codec::Codec<Vec3>::Read(const Json& v, Vec3& out, LoadContext&) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
        Fail("expected [x, y, z]");
    out = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

void codec::Codec<Quat>::Read(const Json& v, Quat& out, LoadContext& ctx) {
    Vec3 e;
    Codec<Vec3>::Read(v, e, ctx);
    out = EulerDegrees(e);
}

Json codec::Codec<Quat>::Write(const Quat& q) { return Codec<Vec3>::Write(ToEulerDegrees(q)); }

}  // namespace dustrun
