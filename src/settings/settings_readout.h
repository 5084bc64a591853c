#pragma once
// Beside the settings panel's controls: each slider's value as the game will use it, and which
// quality preset the saved graphics keys match (its button lit), or "Custom". Read from the save
// store every frame, so a slider drag or a preset shows at once.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class Image;
class SaveStore;
class Text;

class SettingsReadout : public Component {
  public:
    // ---- designer ----
    Ref<Text> sensitivityvalue;
    Ref<Text> detailvalue;
    Ref<Text> treevalue;
    Ref<Text> fpsvalue;
    Ref<Text> scalevalue;
    std::vector<Ref<Image>> presetbuttons;  // Low, Mid, High, Very high
    Ref<Text> presetlabel;
    Vec3 presetColor{0.22f, 0.3f, 0.4f};   // RGB of a preset button
    Vec3 activeColor{0.2f, 0.64f, 0.32f};  // RGB of the one in force

    // The preset the saved keys match: 0 Low .. 3 Very high, or -1.
    static int ActivePreset(const SaveStore& save);
    // A float as the panel shows it: at most two decimals, no trailing zeros.
    static std::string Short(float value);

    void Update() override;
};

}  // namespace dustrun
