/*
 * Carries out the method calls bound to a control. ReadValueCall resolves target and method from
 * JSON and checks a fixed argument once at load; Invoke later converts either that argument or the
 * control's value to the kind the method takes, and InvokeAll does so for a whole list.
 */
#include "platform/ui/value_call.h"

#include <cmath>

#include "platform/core/component.h"

namespace dustrun {

void ValueCall::Invoke(const Json& value) const {
    if (!target || !method) return;  // a target destroyed since the load reads null
    const Json& given = arg.is_null() ? value : arg;
    Json a;
    switch (method->arg) {
        case ArgKind::None:
            break;
        case ArgKind::Bool:
            // A number counts as true unless it is 0; text or null gives false.
            a = given.is_boolean() ? given.get<bool>()
                                   : (given.is_number() && given.get<double>() != 0.0);
            break;
        case ArgKind::Int:
            // Halves round away from zero, so 2.5 passes 3 and -2.5 passes -3.
            a = given.is_boolean() ? (given.get<bool>() ? 1 : 0)
                                   : static_cast<int>(std::lround(given.get<double>()));
            break;
        case ArgKind::Float:
            a = given.is_boolean() ? (given.get<bool>() ? 1.0f : 0.0f) : given.get<float>();
            break;
        case ArgKind::String:
            // Other kinds are passed as their JSON text, so true arrives as "true".
            a = given.is_string() ? given : Json(given.dump());
            break;
    }
    method->invoke(target->type().toObject(target), a);
}

void InvokeAll(const ValueCallList& calls, const Json& value) {
    ValueCallList copy = calls;
    for (const ValueCall& c : copy) c.Invoke(value);
}

namespace codec {

void ReadValueCall(const Json& v, ValueCall& out, LoadContext& ctx) {
    if (!v.is_object() || !v.contains("target") || !v.contains("method"))
        Fail("expected {\"target\": \"#id/Type\", \"method\": \"name\"} (\"arg\" optional)");
    Component* target = nullptr;
    // Fills in out.method, so it has to run before the argument's kind is read below.
    const std::string name = ReadCallTarget(v, target, out.method, ctx);
    out.target = target;
    out.arg = v.value("arg", Json());
    ArgKind k = out.method->arg;
    // Stricter than Invoke: a fixed true for a Float method is refused here, while a control's
    // true becomes 1.0.
    bool ok = out.arg.is_null() || k == ArgKind::None ||
              (k == ArgKind::Bool && out.arg.is_boolean()) ||
              ((k == ArgKind::Int || k == ArgKind::Float) && out.arg.is_number()) ||
              (k == ArgKind::String && out.arg.is_string());
    if (!ok) throw DataError("argument does not suit method \"" + name + "\"").Within("arg");
}

Json WriteValueCall(const ValueCall& call) { return WriteCall(call.target, call.method, call.arg); }

}  // namespace codec
}  // namespace dustrun
