/*
 * Builds object trees from JSON scene files and templates in two passes: objects and components
 * are created and ids collected first, then component fields are read, because a field may name an
 * object that appears later. A template instance is built by a nested Builder with an id scope of
 * its own, while the overrides written for it wait in the outer Builder. Scene loading, cloning
 * and template validation share that Builder; they differ in the scene they fill, in whether
 * required references are checked and in whether the result is woken. Bad data is reported as a
 * DataError that names the file and the JSON pointer.
 */
#include "platform/core/scene_loader.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine_core.h"

namespace dustrun {
namespace {

// Create rejects a key outside this set, so a misspelt key is an error rather than a silently
// missing setting. "comment" is accepted but never read, which leaves room for notes in the data.
const std::unordered_set<std::string> kObjectKeys = {"id",       "name",     "tag",    "active",
                                                     "position", "rotation", "scale",  "components",
                                                     "children", "template", "fields", "comment"};
const std::unordered_set<std::string> kComponentKeys = {"type", "enabled", "fields", "comment"};

// Where a component's fields are written in data, for reporting what it is missing.
struct ComponentSite {
    Component* component;
    std::string file;
    std::string pointer;  // of the component, or of the override a template copy would take
};

// Fields waiting for FillFields. The JSON is pointed to, not copied, so the file or template it
// belongs to must stay loaded and unmoved until then.
struct PendingFields {
    Component* component;
    const Json* fields;
    std::string pointer;  // of the fields object
    std::string file;
};

// Objects nest at most this deep, counting through template copies; a file alone is already
// bounded by its JSON nesting.
constexpr int kMaxObjectDepth = 64;

// The templates being copied, outermost first: a template met again inside its own copy would
// never end.
using TemplateChain = std::vector<const Template*>;

// One build: a file's objects (or a template copy) with their own id scope.
class Builder : public LoadContext {
  public:
    // The chain is shared by reference with nested builders, so each sees the templates being
    // copied around it. The depth is where this build's root sits in the whole tree, which lets
    // the nesting limit count across template copies.
    Builder(Scene& scene, std::string file, TemplateChain& chain, int depth = 0)
        : scene_(scene), file_(std::move(file)), chain_(chain), baseDepth_(depth) {}

    // Builds one complete tree. Required references are not checked here; a caller that wants that
    // calls CheckRequired afterwards.
    SceneObject* Build(const Json& desc, const std::string& pointer, Transform* parent) {
        SceneObject* o = Create(desc, pointer, parent);
        FillFields();
        return o;
    }

    SceneObject* ResolveObject(const std::string& ref) override {
        if (ref.size() < 2 || ref[0] != '#')
            codec::Fail("expected an object reference \"#id\", found \"" + ref + "\"");
        auto slash = ref.find('/');
        // The id ends at the slash, if there is one: "#car/Wheel" has its slash at 4, so substr(1,
        // 3) gives "car". Without a slash the rest of the text is the id.
        std::string id = ref.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        auto it = ids_.find(id);
        // Only ids of this Builder are known, so a file cannot reach an id declared inside a
        // template it instantiates, nor can the template reach out.
        if (it == ids_.end()) codec::Fail("no object with id \"" + id + "\" in this file");
        return it->second;
    }

    // "#id" takes the first component on the object that fits the wanted type; "#id/Type" picks
    // one by type name, which must then also fit the wanted type. The second form is needed when
    // an object has several that fit.
    Component* ResolveComponent(const std::string& ref, const TypeInfo& wanted) override {
        SceneObject* o = ResolveObject(ref);
        auto slash = ref.find('/');
        Component* c = nullptr;
        if (slash == std::string::npos) {
            for (auto& comp : o->components())
                if (wanted.isInstance(comp.get())) {
                    c = comp.get();
                    break;
                }
            if (!c) codec::Fail("object \"" + ref + "\" has no " + wanted.name);
        } else {
            std::string type = ref.substr(slash + 1);
            c = o->FindByTypeName(type);
            if (!c) codec::Fail("object \"" + ref.substr(0, slash) + "\" has no " + type);
            if (!wanted.isInstance(c)) codec::Fail("\"" + ref + "\" is not a " + wanted.name);
        }
        return c;
    }

    // A template named by a field is copied at run time, where no scene fills its fields.
    TemplateRef ResolveTemplate(const std::string& ref) override { return FindTemplate(ref, true); }

    TemplateRef FindTemplate(const std::string& ref, bool copiedAtRunTime) {
        if (ref.size() < 2 || ref[0] != '@')
            codec::Fail("expected a template reference \"@path\", found \"" + ref + "\"");
        const Template* t;
        try {
            t = &scene_.core().assets().GetTemplate(ref);
        } catch (DataError& e) {
            // Turns a failure to get the template into an error at the reference being read,
            // keeping the original description as its reason.
            codec::Fail(e.Describe());
        }
        // Outside the try on purpose: an error found inside the template keeps the template's own
        // file and pointer instead of being folded into this reference.
        SceneLoader::ValidateTemplate(scene_.core(), *t, copiedAtRunTime);
        return t;
    }

    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) {
        throw DataError(reason, pointer, file_);
    }

    // Returns the given value when the key is absent, so callers pass the current setting to keep
    // it. That is how a template copy keeps whatever its instance does not mention.
    template <class T>
    T Read(const Json& desc, const char* key, const std::string& pointer, T value) {
        // Must come first: operator[] on a const Json has undefined behaviour for a missing key.
        if (!desc.contains(key)) return value;
        try {
            codec::Codec<T>::Read(desc[key], value, *this);
        } catch (DataError& e) {
            if (!e.file().empty()) throw;  // from another file (a template): already placed
            e.Within(key);
            Fail(pointer + e.pointer(), e.reason());
        }
        return value;
    }

  public:
    // Creates one object with its components and, recursively, its children, but only queues
    // component fields. Ids are registered on the way, so references resolve properly only after
    // the whole file has passed through here.
    SceneObject* Create(const Json& desc, const std::string& pointer, Transform* parent,
                        int depth = 0) {
        if (!desc.is_object()) Fail(pointer, "expected an object description");
        // Levels 0 to 63 are allowed. A template instance at level 3 starts its inner Builder at
        // 3, so the template's children are at level 4.
        if (baseDepth_ + depth >= kMaxObjectDepth)
            Fail(pointer, "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                              " levels (counting template copies)");
        for (auto& [key, value] : desc.items())
            if (!kObjectKeys.count(key)) Fail(pointer + "/" + key, "unknown key \"" + key + "\"");

        SceneObject* o;
        if (desc.contains("template")) {
            o = CreateFromTemplate(desc, pointer, parent, depth);
        } else {
            if (desc.contains("fields"))
                Fail(pointer + "/fields", "\"fields\" overrides belong to template instances");
            o = scene_.CreateObject(Read<std::string>(desc, "name", pointer, "Object"), parent);
        }
        if (desc.contains("name")) o->name = Read<std::string>(desc, "name", pointer, o->name);
        o->tag = Read<std::string>(desc, "tag", pointer, o->tag);
        Transform& t = o->transform();
        t.localPosition = Read<Vec3>(desc, "position", pointer, t.localPosition);
        t.localRotation = Read<Quat>(desc, "rotation", pointer, t.localRotation);
        t.localScale = Read<Vec3>(desc, "scale", pointer, t.localScale);
        bool active = Read<bool>(desc, "active", pointer, o->active());
        if (!active) o->SetActive(false);

        if (desc.contains("id")) {
            if (!desc["id"].is_string() || desc["id"].get<std::string>().empty())
                Fail(pointer + "/id", "expected a non-empty text id");
            std::string id = desc["id"].get<std::string>();
            // emplace leaves the first entry in place and returns false for a duplicate, which is
            // reported instead of letting references pick one of the two.
            if (!ids_.emplace(id, o).second)
                Fail(pointer + "/id", "id \"" + id + "\" is used twice");
        }

        if (desc.contains("components")) {
            const Json& comps = desc["components"];
            if (!comps.is_array()) Fail(pointer + "/components", "expected an array");
            for (std::size_t i = 0; i < comps.size(); ++i)
                LoadComponent(*o, comps[i], pointer + "/components/" + std::to_string(i));
        }
        if (desc.contains("children")) {
            const Json& children = desc["children"];
            if (!children.is_array()) Fail(pointer + "/children", "expected an array");
            for (std::size_t i = 0; i < children.size(); ++i)
                Create(children[i], pointer + "/children/" + std::to_string(i), &o->transform(),
                       depth + 1);
        }
        return o;
    }

    // Adds the component at once, so that references can find it, and leaves its fields for
    // FillFields.
    void LoadComponent(SceneObject& o, const Json& desc, const std::string& pointer) {
        if (!desc.is_object()) Fail(pointer, "expected a component description");
        for (auto& [key, value] : desc.items())
            if (!kComponentKeys.count(key))
                Fail(pointer + "/" + key, "unknown key \"" + key + "\"");
        if (!desc.contains("type") || !desc["type"].is_string())
            Fail(pointer + "/type", "expected a component type name");
        std::string typeName = desc["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        // A registered type that is not a component, or has no create function, is reported just
        // like an unregistered name.
        if (!type || type->kind != TypeInfo::Kind::Component || !type->create)
            Fail(pointer + "/type", "unknown component type \"" + typeName + "\"");
        Component* c = o.Add(*type);
        sites_.push_back({c, file_, pointer});
        if (desc.contains("enabled")) {
            if (!desc["enabled"].is_boolean()) Fail(pointer + "/enabled", "expected true or false");
            c->SetEnabled(desc["enabled"].get<bool>());
        }
        if (desc.contains("fields")) {
            if (!desc["fields"].is_object()) Fail(pointer + "/fields", "expected an object");
            pending_.push_back({c, &desc["fields"], pointer + "/fields", file_});
        }
    }

    // Copies a template under the parent and queues this file's overrides for it. The other keys
    // of the description, such as name, position or extra components, are applied by Create after
    // this returns.
    SceneObject* CreateFromTemplate(const Json& desc, const std::string& pointer, Transform* parent,
                                    int depth) {
        if (!desc["template"].is_string()) Fail(pointer + "/template", "expected \"@path\"");
        TemplateRef t;
        try {
            t = FindTemplate(desc["template"].get<std::string>(), false);
        } catch (DataError& e) {
            // An error that already names a file was placed inside the template and passes through
            // unchanged; otherwise it belongs to the reference here.
            if (!e.file().empty()) throw;
            Fail(pointer + "/template", e.reason());
        }
        // With the chain holding a, b and a met again, the message reads "@a -> @b -> @a". The
        // same template may still appear twice side by side, since each copy leaves the chain when
        // it is done.
        if (std::find(chain_.begin(), chain_.end(), t) != chain_.end()) {
            std::string cycle;
            for (auto it = std::find(chain_.begin(), chain_.end(), t); it != chain_.end(); ++it)
                cycle += "@" + (*it)->path + " -> ";
            Fail(pointer + "/template", "the template includes itself: " + cycle + "@" + t->path);
        }
        // The template's own ids stay inside its copy.
        chain_.push_back(t);
        Builder inner(scene_, t->path, chain_, baseDepth_ + depth);
        SceneObject* root = inner.Create(t->root, "/root", parent);
        // The template's own fields are read before this file's overrides, so the overrides win.
        // They are read by the inner Builder, because their "#id" references mean ids inside the
        // template.
        inner.FillFields();
        chain_.pop_back();
        // A copy's missing fields are reported where this file would override them.
        for (ComponentSite& site : inner.sites_) {
            std::string path;
            // Collects the names from the component's object up to, but not including, the copy's
            // root. A Light on Lamp under Body gives "Body/Lamp:Light", and one on the root just
            // "Light": the same form the override keys below use.
            for (const SceneObject* at = &site.component->object(); at != root;
                 at = &at->transform().parent()->object())
                path = path.empty() ? at->name : at->name + "/" + path;
            const std::string key = (path.empty() ? "" : path + ":") + site.component->type().name;
            // Handing the sites up one level per nested copy gives the outermost Builder all of
            // them, each pointing at the place in its own file where an override would go.
            sites_.push_back({site.component, file_, pointer + "/fields/" + key});
        }
        if (desc.contains("fields")) {
            const Json& overrides = desc["fields"];
            if (!overrides.is_object()) Fail(pointer + "/fields", "expected an object");
            for (auto& [key, value] : overrides.items()) {
                std::string where = pointer + "/fields/" + key;
                // The last colon separates path and type, so object names may contain colons
                // themselves. A key without a colon means a component on the copy's root.
                auto colon = key.rfind(':');
                SceneObject* target = root;
                std::string typeName = key;
                if (colon != std::string::npos) {
                    target = root->FindChild(key.substr(0, colon));
                    typeName = key.substr(colon + 1);
                    if (!target)
                        Fail(where, "the template has no child \"" + key.substr(0, colon) + "\"");
                }
                // Sees only components that came with the template; those listed under
                // "components" in the same description are added later and take their fields
                // there.
                Component* c = target->FindByTypeName(typeName);
                if (!c) Fail(where, "the template's object has no " + typeName);
                if (!value.is_object()) Fail(where, "expected an object");
                // Queued here rather than in the inner Builder, so that "#id" in an override
                // refers to this file's objects.
                pending_.push_back({c, &value, where, file_});
            }
        }
        return root;
    }

  public:
    // Reads the queued fields in the order they were queued, so a later entry for the same field
    // replaces an earlier one. Run it after the last Create of the build.
    void FillFields() {
        // Fields may name objects anywhere in the file, so they are read once all exist.
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            PendingFields p = pending_[i];
            const TypeInfo& type = p.component->type();
            void* object = type.toObject(p.component);
            for (auto& [key, value] : p.fields->items()) {
                const FieldInfo* f = type.FindField(key);
                if (!f)
                    throw DataError(type.name + " has no field \"" + key + "\"",
                                    p.pointer + "/" + key, p.file);
                if (f->readOnly)
                    throw DataError(type.name + "." + key + " is read-only", p.pointer + "/" + key,
                                    p.file);
                try {
                    f->read(object, value, *this);
                } catch (DataError& e) {
                    // Errors with a file come from another file, such as a template this field
                    // names, and keep their place. Others get this field's key and pointer added.
                    if (!e.file().empty()) throw;
                    e.Within(key);
                    throw DataError(e.reason(), p.pointer + e.pointer(), p.file);
                } catch (const Json::exception& e) {
                    // A codec that met a JSON shape it did not test for.
                    throw DataError(std::string("unexpected value: ") + e.what(),
                                    p.pointer + "/" + key, p.file);
                }
            }
        }
        pending_.clear();
    }

    // Every required designer reference of the components built is filled.
    void CheckRequired() const {
        // Run this after FillFields, overrides included: a template may leave a reference empty
        // for the including file to fill, and requiredWhen looks at the component's filled values.
        for (const ComponentSite& site : sites_) {
            const TypeInfo& type = site.component->type();
            const void* object = type.toObject(site.component);
            for (const FieldInfo& f : type.fields) {
                if (!f.required || (f.requiredWhen && !f.requiredWhen(object))) continue;
                // Testing the written JSON covers single references and lists alike: null or []
                // fails as a whole, and [a, null, b] fails naming entry 1.
                const Json value = f.write(object);
                if (value.is_null() || (value.is_array() && value.empty()))
                    throw DataError(type.name + "." + f.name +
                                        " is required but was left empty: " + f.requiredReason,
                                    site.pointer, site.file);
                if (value.is_array())
                    for (std::size_t i = 0; i < value.size(); ++i)
                        if (value[i].is_null())
                            throw DataError(type.name + "." + f.name + " is required but entry " +
                                                std::to_string(i) +
                                                " was left empty: " + f.requiredReason,
                                            site.pointer, site.file);
            }
        }
    }

  private:
    Scene& scene_;
    std::string file_;
    // Owned by the function that started the outermost build, so it must outlive this Builder and
    // those nested in it.
    TemplateChain& chain_;
    int baseDepth_;
    std::unordered_map<std::string, SceneObject*> ids_;
    std::vector<PendingFields> pending_;
    std::vector<ComponentSite> sites_;
};

}  // namespace

// Looks up the file for the build index and loads it; a failure throws, so no half-built scene is
// returned.
std::unique_ptr<Scene> SceneLoader::Load(EngineCore& engine, int buildIndex) {
    return LoadFile(engine, engine.assets().SceneFile(buildIndex), buildIndex);
}

// Builds all top-level objects with a single Builder, so ids are shared across the file and must
// be unique in it. The scene is returned with its fields filled but without a call to Activate
// here.
std::unique_ptr<Scene> SceneLoader::LoadFile(EngineCore& engine, const std::string& file,
                                             int buildIndex) {
    const Json& data = engine.assets().File(file);
    if (!data.is_object()) throw DataError("expected a scene object", "", file);
    for (auto& [key, value] : data.items())
        if (key != "name" && key != "objects" && key != "comment")
            throw DataError("unknown key \"" + key + "\"", "/" + key, file);
    // Checked before value() below, which throws a JSON type error without file or pointer when
    // the key holds something other than text.
    if (data.contains("name") && !data["name"].is_string())
        throw DataError("expected a text", "/name", file);
    std::string name = data.value("name", file);
    auto scene = std::make_unique<Scene>(engine, name, buildIndex);
    if (!data.contains("objects") || !data["objects"].is_array())
        throw DataError("expected an \"objects\" array", "/objects", file);
    TemplateChain chain;
    Builder builder(*scene, file, chain);
    const Json& objects = data["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
        builder.Create(objects[i], "/objects/" + std::to_string(i), nullptr);
    // Only after the loop, because a field in the first object may refer to the last one.
    builder.FillFields();
    builder.CheckRequired();
    return scene;
}

// Builds a copy in a running scene and returns its root. Missing required references are not
// looked for here; ResolveTemplate has that done in advance for templates named by fields.
SceneObject* SceneLoader::CloneTemplate(Scene& scene, const Template& tmpl, const Vec3& position,
                                        const Quat& rotation, Transform* parent) {
    // Starting the chain with the template itself catches one that instantiates itself, directly
    // or through another.
    TemplateChain chain{&tmpl};
    Builder builder(scene, tmpl.path, chain);
    SceneObject* root;
    {
        // The guard must end before Wake and cover both the build and the pose, so that hooks
        // first run on an object with its fields filled and standing at its final place.
        Scene::BuildGuard guard(scene);
        root = builder.Build(tmpl.root, "/root", parent);
        // Set after parenting, and as a world pose, so it replaces the root position and rotation
        // from the template while its scale stays.
        root->transform().SetPositionAndRotation(position, rotation);
    }
    scene.Wake(*root);
    return root;
}

// Checks a template by building it in a throwaway scene, so mistakes in it surface when it is
// referenced rather than when it is first cloned. Results are remembered in the template's flags.
void SceneLoader::ValidateTemplate(EngineCore& engine, const Template& tmpl, bool copiedAtRunTime) {
    // A template first used as an instance is validated without the required check. If a field
    // names it later, requiredChecked is still false and it is built again, this time with that
    // check.
    if (tmpl.validated && (tmpl.requiredChecked || !copiedAtRunTime)) return;
    tmpl.validated = true;  // set first: a template may refer to itself
    if (copiedAtRunTime) tmpl.requiredChecked = true;
    Scene scratch(engine, "template check", -1);
    TemplateChain chain{&tmpl};
    Builder builder(scratch, tmpl.path, chain);
    try {
        builder.Build(tmpl.root, "/root", nullptr);
        // Skipped for instances, since the including file may still fill what is empty; its own
        // CheckRequired covers those components.
        if (copiedAtRunTime) builder.CheckRequired();
    } catch (...) {
        // Clears both flags so that the next use reports the error again instead of taking the
        // template as checked.
        tmpl.validated = false;
        tmpl.requiredChecked = false;
        throw;
    }
}

}  // namespace dustrun
