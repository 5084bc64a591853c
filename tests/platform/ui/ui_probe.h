#pragma once
// A component that records the calls buttons make on it, registered for tests as "UiProbe".
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/engine/engine.h"

namespace dustrun::test {

class UiProbe : public Component {
  public:
    std::vector<std::string> calls;
    void Note(std::string what) { calls.push_back(std::move(what)); }
    // Outside a frame the switch happens at once, freeing the caller's scene.
    void LoadScene(int index) {
        calls.push_back("load");
        engine().scenes().Load(index);
    }

    static void Register() {
        TypeRegistry& r = TypeRegistry::Global();
        if (r.Find("UiProbe")) return;
        r.AddComponentType<UiProbe>("UiProbe")
            .Method("Note", &UiProbe::Note)
            .Method("LoadScene", &UiProbe::LoadScene);
    }
};

inline Json ProbeNode() {
    UiProbe::Register();
    return {
        {"name", "Probe"}, {"id", "probe"}, {"components", Json::array({{{"type", "UiProbe"}}})}};
}

// A bound call to the probe: {"target": "#probe/UiProbe", "method": "Note", "arg": what}.
inline Json Note(const std::string& what) {
    return {{"target", "#probe/UiProbe"}, {"method", "Note"}, {"arg", what}};
}

}  // namespace dustrun::test
