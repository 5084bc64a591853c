#pragma once
// A small graphics panel of four drop-downs that act on the running scene at once and save
// nothing: the engine's quality level, the post-processing profile, the terrain's detail
// density and its shape quality (heightmap pixel error). The O key shows and hides the panel.
// The quality box always shows the level being drawn, whoever chose it.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class Dropdown;
class PostProcessVolume;
class SceneObject;
class Terrain;
class TypeRegistry;

struct NameValue {
    float value = 0.0f;  // what is applied
    std::string name;    // the drop-down entry
};

class UIQualityManager : public Component {
  public:
    // ---- designer ----
    Ref<SceneObject> canvas;  // the panel the key toggles
    Ref<PostProcessVolume> postProcessVolume;
    std::vector<std::string> volumes;  // post-processing profiles, by name
    Ref<Dropdown> dpPostProcessing;
    Ref<Dropdown> dpQuality;
    Ref<Terrain> terrain;
    std::vector<NameValue> detailDensities;
    Ref<Dropdown> dpDetailDensity;
    std::vector<NameValue> shapeQualities;
    Ref<Dropdown> dpShapeQuality;

    void SetPostProcessing(int id);
    void SetQuality(int id);
    // An index outside the list is logged as an out-of-range argument and changes nothing.
    void SetDetailDensity(int id);
    void SetShapeQuality(int id);

    void Start() override;
    void Update() override;
};

void RegisterQualityPanelTypes(TypeRegistry& registry);

}  // namespace dustrun
