#include "app/object_path.h"

#include <charconv>

namespace dustrun {
namespace {

// Scenarios can only name what exists already, so references are refused here.
class NoReferences : public LoadContext {
public:
    SceneObject* ResolveObject(const std::string&) override { codec::Fail("references cannot be set from here"); }
    Component* ResolveComponent(const std::string&, const TypeInfo&) override {
        codec::Fail("references cannot be set from here");
    }
    TemplateRef ResolveTemplate(const std::string&) override { codec::Fail("references cannot be set from here"); }
};

struct Segment {
    std::string name;
    int index = -1;  // -1: no [i]
};

bool ParseSegment(std::string_view text, Segment& seg) {
    auto open = text.find('[');
    seg.name = std::string(text.substr(0, open));
    seg.index = -1;
    if (open == std::string_view::npos) return !seg.name.empty();
    if (text.back() != ']') return false;
    auto digits = text.substr(open + 1, text.size() - open - 2);
    int value = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || p != digits.data() + digits.size() || value < 0) return false;
    seg.index = value;
    return !seg.name.empty();
}

std::vector<std::string_view> SplitDots(std::string_view s) {
    std::vector<std::string_view> parts;
    while (true) {
        auto dot = s.find('.');
        parts.push_back(s.substr(0, dot));
        if (dot == std::string_view::npos) break;
        s.remove_prefix(dot + 1);
    }
    return parts;
}

// Walks "field[.field...]" from a component; stops at the last field, leaving it to the caller.
PathError Walk(Component*& component, std::string_view chain, const FieldInfo*& field, Segment& last,
               std::vector<Segment>& recordPath) {
    auto parts = SplitDots(chain);
    field = nullptr;
    recordPath.clear();
    Json current;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Segment seg;
        if (!ParseSegment(parts[i], seg)) return {"malformed path segment \"" + std::string(parts[i]) + "\""};
        if (field) {  // inside a record value: members of the JSON the field wrote
            recordPath.push_back(seg);
            continue;
        }
        const FieldInfo* f = component->type().FindField(seg.name);
        if (!f) return {component->type().name + " has no field or value \"" + seg.name + "\""};
        bool more = i + 1 < parts.size();
        if (more && f->componentAt) {
            Component* next = f->componentAt(component->type().toObject(component), seg.index < 0 ? 0 : seg.index);
            if (!next) return {component->type().name + "." + std::string(parts[i]) + " names no component"};
            component = next;
            continue;
        }
        field = f;
        last = seg;
    }
    if (!field) return {"the path ends at a component, not a value"};
    return {};
}

}  // namespace

PathError FindObject(Scene& scene, std::string_view path, SceneObject*& out) {
    out = scene.Find(path);
    if (!out) return {"no object \"" + std::string(path) + "\" in scene " + scene.name()};
    return {};
}

PathError FindComponent(Scene& scene, std::string_view path, Component*& out, std::string* rest) {
    auto colon = path.find(':');
    if (colon == std::string_view::npos) return {"expected \"Object/Path:Component...\", found \"" + std::string(path) + "\""};
    SceneObject* o = nullptr;
    if (auto e = FindObject(scene, path.substr(0, colon), o)) return e;
    std::string_view tail = path.substr(colon + 1);
    auto dot = tail.find('.');
    std::string type(tail.substr(0, dot));
    out = o->GetComponentByTypeName(type);
    if (!out) return {"object \"" + std::string(path.substr(0, colon)) + "\" has no " + type};
    if (rest) *rest = dot == std::string_view::npos ? "" : std::string(tail.substr(dot + 1));
    return {};
}

PathError ReadValue(Scene& scene, std::string_view path, Json& out) {
    Component* c = nullptr;
    std::string chain;
    if (auto e = FindComponent(scene, path, c, &chain)) return e;
    if (chain.empty()) return {"expected a field after the component in \"" + std::string(path) + "\""};
    const FieldInfo* f = nullptr;
    Segment last;
    std::vector<Segment> members;
    if (auto e = Walk(c, chain, f, last, members)) return e;
    out = f->write(c->type().toObject(c));
    auto step = [&](const Segment& s, bool member) -> PathError {
        if (member) {
            if (!out.is_object() || !out.contains(s.name)) return {"no member \"" + s.name + "\" in " + std::string(path)};
            out = Json(out[s.name]);
        }
        if (s.index >= 0) {
            if (!out.is_array() || s.index >= static_cast<int>(out.size()))
                return {"index " + std::to_string(s.index) + " is out of range in " + std::string(path)};
            out = Json(out[s.index]);
        }
        return {};
    };
    if (auto e = step(last, false)) return e;
    for (auto& m : members)
        if (auto e = step(m, true)) return e;
    return {};
}

PathError WriteValue(Scene& scene, std::string_view path, const Json& value) {
    Component* c = nullptr;
    std::string chain;
    if (auto e = FindComponent(scene, path, c, &chain)) return e;
    const FieldInfo* f = nullptr;
    Segment last;
    std::vector<Segment> members;
    if (auto e = Walk(c, chain, f, last, members)) return e;
    if (f->readOnly) return {c->type().name + "." + f->name + " is read-only"};
    // Build the whole new field value from its current JSON with the addressed part replaced.
    void* object = c->type().toObject(c);
    Json whole = f->write(object);
    Json* target = &whole;
    if (last.index >= 0) {
        if (!target->is_array() || last.index >= static_cast<int>(target->size())) return {"index out of range in " + std::string(path)};
        target = &(*target)[last.index];
    }
    for (auto& m : members) {
        if (!target->is_object() || !target->contains(m.name)) return {"no member \"" + m.name + "\" in " + std::string(path)};
        target = &(*target)[m.name];
        if (m.index >= 0) {
            if (!target->is_array() || m.index >= static_cast<int>(target->size())) return {"index out of range in " + std::string(path)};
            target = &(*target)[m.index];
        }
    }
    *target = value;
    NoReferences ctx;
    try {
        f->read(object, whole, ctx);
    } catch (const DataError& e) {
        return {"cannot set " + std::string(path) + ": " + e.reason()};
    }
    return {};
}

PathError CallMethod(Scene& scene, std::string_view path, const Json& arg) {
    Component* c = nullptr;
    std::string method;
    if (auto e = FindComponent(scene, path, c, &method)) return e;
    const MethodInfo* m = c->type().FindMethod(method);
    if (!m) return {c->type().name + " has no method \"" + method + "\""};
    try {
        m->invoke(c->type().toObject(c), arg);
    } catch (const DataError& e) {
        return {"cannot call " + std::string(path) + ": " + e.reason()};
    }
    return {};
}

}  // namespace dustrun
