// Every registered field against its own range: a default that its range refuses would make
// the field impossible to write back from data or a scenario.
#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace dustrun {
namespace {

class NoReferences : public LoadContext {
  public:
    SceneObject* ResolveObject(const std::string&) override { codec::Fail("no objects here"); }
    Component* ResolveComponent(const std::string&, const TypeInfo&) override {
        codec::Fail("no components here");
    }
    TemplateRef ResolveTemplate(const std::string&) override { codec::Fail("no templates here"); }
};

TEST(FieldRange, EveryRegisteredDefaultReadsBackThroughItsOwnField) {
    NoReferences ctx;
    int checked = 0;
    for (const TypeInfo* type : TypeRegistry::Global().All()) {
        if (type->kind != TypeInfo::Kind::Component || !type->create) continue;
        std::unique_ptr<Component> c = type->create();
        void* object = type->toObject(c.get());
        for (const FieldInfo& f : type->fields) {
            if (f.readOnly) continue;
            SCOPED_TRACE(type->name + "." + f.name);
            Json value = f.write(object);
            try {
                f.read(object, value, ctx);
                ++checked;
            } catch (const DataError& e) {
                ADD_FAILURE() << value.dump() << ": " << e.Describe();
            }
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace dustrun
