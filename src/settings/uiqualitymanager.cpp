/*
 * Connects four drop-downs to the running scene's graphics. Start fills them; three setters use
 * the chosen index to pick an entry of a designer list for the post-processing volume or the
 * terrain, and the fourth passes it on as the engine's quality level. Update handles the panel key
 * and keeps the quality box current. An option's position is the index its setter expects, so
 * options and lists must keep the same order.
 */
#include "settings/uiqualitymanager.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/render/post_processing.h"
#include "platform/render/terrain.h"
#include "platform/ui/dropdown.h"

namespace dustrun {

namespace {

// For a list of 4, index 4 is refused and logged as outside 0..3. The size becomes an int before 1
// is taken off, so an empty list reads 0..-1 instead of wrapping round to a huge number.
bool InRange(int id, std::size_t size, const char* what) {
    if (id >= 0 && static_cast<std::size_t>(id) < size) return true;
    DebugLog::Write(std::string("ArgumentOutOfRangeException: ") + what + " index " +
                    std::to_string(id) + " is outside 0.." +
                    std::to_string(static_cast<int>(size) - 1));
    return false;
}

// Keeps the list's order, so a drop-down index picks the value that belongs to the name shown.
std::vector<std::string> Names(const std::vector<NameValue>& list) {
    std::vector<std::string> out;
    for (const NameValue& n : list) out.push_back(n.name);
    return out;
}

}  // namespace

// The quality names go in before SetValue, because the last index is taken from the filled
// options. The other three drop-downs are filled without choosing an entry here.
void UIQualityManager::Start() {
    dpQuality->AddOptions(engine().graphics().quality.names());
    // Choosing the last entry fires the drop-down's change, which applies that level.
    dpQuality->SetValue(static_cast<int>(dpQuality->options.size()) - 1);
    dpPostProcessing->AddOptions(volumes);
    dpDetailDensity->AddOptions(Names(detailDensities));
    dpShapeQuality->AddOptions(Names(shapeQualities));
}

void UIQualityManager::Update() {
    if (engine().input().GetKeyDown("o")) canvas->SetActive(!canvas->active());
    // Others switch the level too (the level controller right after this panel's start, the
    // settings presets): the box shows the level drawn, without applying it again.
    const int drawn = engine().graphics().quality.GetQualityLevel();
    if (dpQuality->value != drawn) dpQuality->SetValueWithoutNotify(drawn);
}

void UIQualityManager::SetPostProcessing(int id) {
    if (!InRange(id, volumes.size(), "volumes")) return;
    postProcessVolume->SetProfile(volumes[static_cast<std::size_t>(id)]);
}

void UIQualityManager::SetQuality(int id) { engine().graphics().quality.SetQualityLevel(id); }

void UIQualityManager::SetDetailDensity(int id) {
    if (!InRange(id, detailDensities.size(), "detailDensities")) return;
    // The value is assigned before Flush so that the flush covers it; a refused index has returned
    // before either.
    terrain->detailObjectDensity = detailDensities[static_cast<std::size_t>(id)].value;
    terrain->Flush();
}

void UIQualityManager::SetShapeQuality(int id) {
    if (!InRange(id, shapeQualities.size(), "shapeQualities")) return;
    terrain->heightmapPixelError = shapeQualities[static_cast<std::size_t>(id)].value;
    terrain->Flush();
}

// Required belongs to the field named just before it. The three lists carry no such mark; while
// one is empty, InRange refuses each index into it.
void RegisterQualityPanelTypes(TypeRegistry& r) {
    r.AddRecord<NameValue>("NameValue").FIELD_OF(NameValue, value).FIELD_OF(NameValue, name);
    using Q = UIQualityManager;
    r.AddComponentType<Q>("UIQualityManager")
        .FIELD_OF(Q, canvas)
        .Required("the panel the O key shows and hides")
        .FIELD_OF(Q, postProcessVolume)
        .Required("the volume whose profile it switches")
        .FIELD_OF(Q, volumes)
        .FIELD_OF(Q, dpPostProcessing)
        .Required("the post-processing drop-down it fills")
        .FIELD_OF(Q, dpQuality)
        .Required("the quality drop-down it fills and keeps current")
        .FIELD_OF(Q, terrain)
        .Required("the terrain whose detail and shape it sets")
        .FIELD_OF(Q, detailDensities)
        .FIELD_OF(Q, dpDetailDensity)
        .Required("the detail density drop-down it fills")
        .FIELD_OF(Q, shapeQualities)
        .FIELD_OF(Q, dpShapeQuality)
        .Required("the shape quality drop-down it fills")
        .METHODS_OF(Q, SetPostProcessing, SetQuality, SetDetailDensity, SetShapeQuality);
}

}  // namespace dustrun
