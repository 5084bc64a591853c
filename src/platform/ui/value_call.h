#pragma once
// A method call bound in data that a control makes when its value changes:
// {"target": "#id/Type", "method": "name"} passes the control's value (a toggle's bool, a
// slider's float, a drop-down's index) converted to the method's argument type;
// {"target", "method", "arg": v} passes the fixed value v instead.
#include <vector>

#include "platform/core/type_registry.h"

namespace dustrun {

struct ValueCall {
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    Json arg;  // null: pass the control's value
    void Invoke(const Json& value) const;
};
using ValueCallList = std::vector<ValueCall>;

// Runs every call of a copy of the list, so a handler may rewire the control.
void InvokeAll(const ValueCallList& calls, const Json& value);

namespace codec {
void ReadValueCall(const Json& v, ValueCall& out, LoadContext& ctx);
Json WriteValueCall(const ValueCall& call);

template <>
struct Codec<ValueCall> {
    static const char* Name() { return "value call"; }
    static void Read(const Json& v, ValueCall& out, LoadContext& ctx) {
        ReadValueCall(v, out, ctx);
    }
    static Json Write(const ValueCall& c) { return WriteValueCall(c); }
};
}  // namespace codec

}  // namespace dustrun
