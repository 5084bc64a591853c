/*
 * Holds the code of two small demo components and the function that registers them. Turner works
 * every frame by itself, while ClickCounter changes when its registered Clicked method is called.
 */
#include <string>

#include "game/demo/click_counter.h"
#include "game/demo/demo_types.h"
#include "game/demo/turner.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"

namespace dustrun {

void Turner::Update() {
    Transform& t = transform();
    // Scaling by the frame time makes the rate independent of frame rate; normalizing stops
    // rounding errors from building up.
    t.localRotation = glm::normalize(
        AngleAxis(degreesPerSecond * scene().time().deltaTime, Vec3(0, 1, 0)) * t.localRotation);
}

void ClickCounter::Clicked() {
    ++clicks;
    if (label)
        label->text = "Clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times");
}

void RegisterDemoTypes(TypeRegistry& r) {
    r.AddComponentType<Turner>("Turner").FIELD_OF(Turner, degreesPerSecond);
    r.AddComponentType<ClickCounter>("ClickCounter")
        .FIELD_OF(ClickCounter, label)
        .VALUE_OF(ClickCounter, clicks)
        .METHOD_OF(ClickCounter, Clicked);
}

}  // namespace dustrun
