/*
 * Turns text paths into reads, writes and method calls on a live scene. A path is cut at its first
 * colon into object and component, then at dots into fields, and the walk follows component
 * references until it reaches a field whose value is handled as JSON. A field write takes the
 * field's present JSON, replaces the addressed part and hands the whole back to the field's own
 * reader. The object's pose and state are tried first, on a separate branch, because they are not
 * components. Failures come back as a PathError, and a DataError from decoding or invoking is
 * turned into one.
 */
#include "app/object_path.h"

#include <charconv>
#include <exception>

namespace dustrun {
namespace {

// Scenarios can only name what exists already, so references are refused here.
class NoReferences : public LoadContext {
  public:
    // The overrides have a result type but no return statement, so they rely on Fail not
    // returning. A field whose reader asks for an object, component or template therefore cannot
    // be written by path.
    SceneObject* ResolveObject(const std::string&) override {
        codec::Fail("references cannot be set from here");
    }
    Component* ResolveComponent(const std::string&, const TypeInfo&) override {
        codec::Fail("references cannot be set from here");
    }
    TemplateRef ResolveTemplate(const std::string&) override {
        codec::Fail("references cannot be set from here");
    }
};

// One dot-separated part of a path: "m_Wheels[3]" gives name "m_Wheels" and index 3, "m_Topspeed"
// leaves index at -1. Index 0 is a real element, so test with < 0 or >= 0, not for zero.
struct Segment {
    std::string name;
    int index = -1;  // -1: no [i]
};

// Accepts a non-empty name with at most one index, which must end the text. "[2]" fails for its
// empty name, "a[]" for having no digits, and "a[1][2]" because "1][2" is not wholly a number. On
// false, seg may be partly filled.
bool ParseSegment(std::string_view text, Segment& seg) {
    auto open = text.find('[');
    seg.name = std::string(text.substr(0, open));
    seg.index = -1;
    if (open == std::string_view::npos) return !seg.name.empty();
    if (text.back() != ']') return false;
    // For "m_Wheels[3]" open is 8 and the size 11, so this takes 11 - 8 - 2 = 1 character from
    // position 9: "3".
    auto digits = text.substr(open + 1, text.size() - open - 2);
    int value = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end pointer check refuses "3x", and ec catches overflow. "-1" does parse, but must be
    // refused here because -1 already means "no index".
    if (ec != std::errc() || p != digits.data() + digits.size() || value < 0) return false;
    seg.index = value;
    return !seg.name.empty();
}

// The parts are views into the caller's text, which must outlive them. Empty parts are kept:
// "a..b" gives "a", "" and "b", and empty text gives one empty part, which ParseSegment then
// refuses.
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
PathError Walk(Component*& component, std::string_view chain, const FieldInfo*& field,
               Segment& last, std::vector<Segment>& recordPath) {
    auto parts = SplitDots(chain);
    field = nullptr;
    recordPath.clear();
    Json current;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Segment seg;
        if (!ParseSegment(parts[i], seg))
            return {"malformed path segment \"" + std::string(parts[i]) + "\""};
        if (field) {  // inside a record value: members of the JSON the field wrote
            recordPath.push_back(seg);
            continue;
        }
        // The name is looked up on the component reached so far, so after a reference has been
        // followed it is the referenced component's type that counts.
        const FieldInfo* f = component->type().FindField(seg.name);
        if (!f) return {component->type().name + " has no field or value \"" + seg.name + "\""};
        bool more = i + 1 < parts.size();
        // A component reference is followed only while more path remains. In
        // "m_Wheels[3].sidewaysSlip" the first segment moves to wheel 3 and the second becomes the
        // field; "m_Wheels[3]" alone stays a field with index 3.
        if (more && f->componentAt) {
            Component* next = f->componentAt(component->type().toObject(component),
                                             seg.index < 0 ? 0 : seg.index);
            if (!next)
                return {component->type().name + "." + std::string(parts[i]) +
                        " names no component"};
            // The caller's pointer moves along too. On return it is the component that owns the
            // field, and callers need that one for toObject, not the one they started from.
            component = next;
            continue;
        }
        // From here on, later segments go to recordPath. "forwardFriction.stiffness" ends with
        // field forwardFriction and recordPath holding "stiffness".
        field = f;
        last = seg;
    }
    if (!field) return {"the path ends at a component, not a value"};
    return {};
}

// "Path:Transform.position" and "Path:SceneObject.active": the object's own pose and state,
// which are not components.
struct ObjectValue {
    SceneObject* object = nullptr;
    std::string kind, name;  // "Transform" or "SceneObject", then the value's name
    int index = -1;          // [i] of a vector value, -1 for the whole value
};

// The result says whether the path is of this kind, not whether it succeeded: true may come with
// error set, so callers must look at error before using out. False sends them on to the component
// route.
bool SplitObjectValue(Scene& scene, std::string_view path, ObjectValue& out, PathError& error) {
    auto colon = path.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view tail = path.substr(colon + 1);
    auto dot = tail.find('.');
    std::string kind(tail.substr(0, dot));
    if (kind != "Transform" && kind != "SceneObject") return false;
    if (auto e = FindObject(scene, path.substr(0, colon), out.object)) {
        error = e;
        return true;
    }
    out.kind = kind;
    std::string_view name = dot == std::string_view::npos ? "" : tail.substr(dot + 1);
    Segment seg;
    // Only a name with a bracket is parsed as a segment. A plain name passes unchecked, even an
    // empty one, and is refused later when it matches none of the known values.
    if (name.find('[') != std::string_view::npos) {
        if (!ParseSegment(name, seg)) {
            error = {"malformed path segment \"" + std::string(name) + "\""};
            return true;
        }
        out.name = seg.name;
        out.index = seg.index;
    } else {
        out.name = std::string(name);
    }
    return true;
}

// The element [index] of a vector value, or an error naming the path.
PathError Element(Json& value, int index, std::string_view path) {
    // Only the upper bound is tested, so index must not be negative; ReadValue calls this only
    // when an index was given.
    if (!value.is_array() || index >= static_cast<int>(value.size()))
        return {"index " + std::to_string(index) + " is out of range in " + std::string(path)};
    // The element lives inside the value being overwritten, so it is copied out before the
    // assignment.
    value = Json(value[static_cast<std::size_t>(index)]);
    return {};
}

// Needs v.object set, as SplitObjectValue leaves it on success. Rotations are given as Euler
// angles in degrees, the same form WriteObjectValue takes, so a value read here can be changed and
// written back.
PathError ReadObjectValue(const ObjectValue& v, Json& out) {
    Transform& t = v.object->transform();
    auto json3 = [](const Vec3& x) { return codec::Codec<Vec3>::Write(x); };
    if (v.kind == "Transform") {
        if (v.name == "position")
            out = json3(t.position());
        else if (v.name == "localPosition")
            out = json3(t.localPosition);
        else if (v.name == "rotation")
            out = json3(ToEulerDegrees(t.rotation()));
        else if (v.name == "localRotation")
            out = json3(ToEulerDegrees(t.localRotation));
        else if (v.name == "localScale")
            out = json3(t.localScale);
        else if (v.name == "forward")
            out = json3(t.forward());
        else
            return {"Transform has no value \"" + v.name +
                    "\" (position, localPosition, rotation, localRotation, localScale, forward)"};
        return {};
    }
    if (v.name == "active")
        out = v.object->active();
    else if (v.name == "activeInHierarchy")
        out = v.object->activeInScene();
    else if (v.name == "tag")
        out = v.object->tag;
    else if (v.name == "name")
        out = v.object->name;
    else
        return {"SceneObject has no value \"" + v.name +
                "\" (active, activeInHierarchy, tag, name)"};
    return {};
}

// Accepts fewer names than the read side: forward, activeInHierarchy and name can be read but not
// set. World position and rotation go through setters, while the local values are assigned
// directly.
PathError WriteObjectValue(const ObjectValue& v, const Json& value) {
    Transform& t = v.object->transform();
    NoReferences none;
    try {
        if (v.kind == "Transform") {
            Vec3 x;
            // Decoding comes before the name is checked, so a value that is not a vector is
            // reported first, even for an unknown name.
            codec::Codec<Vec3>::Read(value, x, none);
            if (v.name == "position")
                t.SetPosition(x);
            else if (v.name == "localPosition")
                t.localPosition = x;
            else if (v.name == "rotation")
                t.SetRotation(EulerDegrees(x));
            else if (v.name == "localRotation")
                t.localRotation = EulerDegrees(x);
            else if (v.name == "localScale")
                t.localScale = x;
            else
                return {"Transform." + v.name + " cannot be set"};
            return {};
        }
        if (v.name == "active") {
            bool b = false;
            codec::Codec<bool>::Read(value, b, none);
            v.object->SetActive(b);
        } else if (v.name == "tag") {
            codec::Codec<std::string>::Read(value, v.object->tag, none);
        } else {
            return {"SceneObject." + v.name + " cannot be set"};
        }
    } catch (const DataError& e) {
        return {"cannot set " + v.kind + "." + v.name + ": " + e.reason()};
    }
    return {};
}

}  // namespace

PathError FindObject(Scene& scene, std::string_view path, SceneObject*& out) {
    out = scene.Find(path);
    if (!out) return {"no object \"" + std::string(path) + "\" in scene " + scene.name()};
    return {};
}

// "TestCar:CarController.m_Wheels[3].sidewaysSlip" gives object "TestCar", type "CarController"
// and rest "m_Wheels[3].sidewaysSlip". The dot is searched only after the colon, so object names
// may contain dots. rest is filled on success only, and is empty when nothing follows the type.
PathError FindComponent(Scene& scene, std::string_view path, Component*& out, std::string* rest) {
    auto colon = path.find(':');
    if (colon == std::string_view::npos)
        return {"expected \"Object/Path:Component...\", found \"" + std::string(path) + "\""};
    SceneObject* o = nullptr;
    if (auto e = FindObject(scene, path.substr(0, colon), o)) return e;
    std::string_view tail = path.substr(colon + 1);
    auto dot = tail.find('.');
    std::string type(tail.substr(0, dot));
    out = o->FindByTypeName(type);
    if (!out) return {"object \"" + std::string(path.substr(0, colon)) + "\" has no " + type};
    if (rest) *rest = dot == std::string_view::npos ? "" : std::string(tail.substr(dot + 1));
    return {};
}

PathError ReadValue(Scene& scene, std::string_view path, Json& out) {
    ObjectValue ov;
    PathError err;
    if (SplitObjectValue(scene, path, ov, err)) {
        if (err) return err;
        if (auto e = ReadObjectValue(ov, out)) return e;
        return ov.index < 0 ? PathError{} : Element(out, ov.index, path);
    }
    Component* c = nullptr;
    std::string chain;
    if (auto e = FindComponent(scene, path, c, &chain)) return e;
    if (chain.empty())
        return {"expected a field after the component in \"" + std::string(path) + "\""};
    const FieldInfo* f = nullptr;
    Segment last;
    std::vector<Segment> members;
    if (auto e = Walk(c, chain, f, last, members)) return e;
    out = f->write(c->type().toObject(c));
    // Narrows out by one segment. The name of last was already used up in choosing the field, so
    // only its index applies; a record member is looked up by name first and then indexed.
    auto step = [&](const Segment& s, bool member) -> PathError {
        if (member) {
            if (!out.is_object() || !out.contains(s.name))
                return {"no member \"" + s.name + "\" in " + std::string(path)};
            out = Json(out[s.name]);
        }
        if (s.index >= 0) {
            if (!out.is_array() || s.index >= static_cast<int>(out.size()))
                return {"index " + std::to_string(s.index) + " is out of range in " +
                        std::string(path)};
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
    ObjectValue ov;
    PathError err;
    if (SplitObjectValue(scene, path, ov, err)) {
        if (err) return err;
        if (ov.index < 0) return WriteObjectValue(ov, value);
        // One component of a vector: the rest keeps its current value.
        Json whole;
        // Starting from the present vector is what lets "position[1]" change y alone: [1, 2, 3]
        // with 5 becomes [1, 5, 3] and is written as a whole.
        if (auto e = ReadObjectValue(ov, whole)) return e;
        if (!whole.is_array() || ov.index >= static_cast<int>(whole.size()))
            return {"index " + std::to_string(ov.index) + " is out of range in " +
                    std::string(path)};
        whole[static_cast<std::size_t>(ov.index)] = value;
        return WriteObjectValue(ov, whole);
    }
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
        if (!target->is_array() || last.index >= static_cast<int>(target->size()))
            return {"index out of range in " + std::string(path)};
        // target points into whole, so the final assignment edits whole itself. The pointers stay
        // valid because nothing is added to the JSON on the way down.
        target = &(*target)[last.index];
    }
    for (auto& m : members) {
        // The contains test also matters because operator[] on a JSON object would add a missing
        // member instead of failing.
        if (!target->is_object() || !target->contains(m.name))
            return {"no member \"" + m.name + "\" in " + std::string(path)};
        target = &(*target)[m.name];
        if (m.index >= 0) {
            if (!target->is_array() || m.index >= static_cast<int>(target->size()))
                return {"index out of range in " + std::string(path)};
            target = &(*target)[m.index];
        }
    }
    *target = value;
    NoReferences ctx;
    try {
        // The field's reader sees the complete value, so the replaced part is decoded together
        // with everything around it.
        f->read(object, whole, ctx);
    } catch (const DataError& e) {
        return {"cannot set " + std::string(path) + ": " + e.reason()};
    }
    return {};
}

// Everything after the component's first dot is taken as the method name, so methods are called on
// the named component itself and references are not followed.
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

PathError WriteSetting(Scene& scene, std::string_view setting, bool& malformed) {
    const auto eq = setting.find('=');
    // Stays true until the JSON has parsed, so both early returns count as malformed and later
    // errors belong to the write.
    malformed = true;
    if (eq == std::string_view::npos) return {"no ="};
    Json value;
    try {
        // Splitting at the first = leaves later ones to the JSON, so a string value such as "x=y"
        // survives. Strings need their JSON quotes.
        value = Json::parse(setting.substr(eq + 1));
    } catch (const std::exception& e) {
        return {e.what()};
    }
    malformed = false;
    return WriteValue(scene, setting.substr(0, eq), value);
}

}  // namespace dustrun
