#include "vehicle/effects/register_effect_types.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_emitter.h"
#include "vehicle/car_controller.h"
#include "vehicle/effects/car_visuals.h"
#include "vehicle/effects/collision.h"
#include "vehicle/effects/effectsscript.h"
#include "vehicle/effects/engineeffect.h"
#include "vehicle/effects/spark.h"
#include "vehicle/effects/watereffect.h"

namespace dustrun {

void RegisterVehicleEffectTypes(TypeRegistry& r) {
    r.AddComponentType<effectsscript>("effectsscript")
        .Field("dirtthrow", &effectsscript::dirtthrow)
        .Field("CONTROLLER", &effectsscript::CONTROLLER)
        .Field("nonbrake", &effectsscript::nonbrake)
        .Field("car", &effectsscript::car);
    r.AddComponentType<engineeffect>("engineeffect")
        .Field("script4car", &engineeffect::script4car)
        .Field("flame1", &engineeffect::flame1)
        .Field("flame2", &engineeffect::flame2)
        .Field("source", &engineeffect::source)
        .Field("engine", &engineeffect::engine)
        .Property("waittime", [](const engineeffect& e) { return e.waittime; })
        .Property("testtime", [](const engineeffect& e) { return e.testtime; })
        .Property("temprevs", [](const engineeffect& e) { return e.temprevs; })
        .Property("firing", [](const engineeffect& e) { return e.firing; })
        .Property("i", [](const engineeffect& e) { return e.i; })
        .Property("x", [](const engineeffect& e) { return e.x; });
    r.AddComponentType<spark>("spark").Field("sparks", &spark::sparks);
    r.AddComponentType<collision>("collision").Field("smashsound", &collision::smashsound);
    r.AddComponentType<watereffect>("watereffect")
        .Field("effect", &watereffect::effect)
        .Field("offfx", &watereffect::offfx)
        .Field("offfy", &watereffect::offfy);
    RegisterCarVisualTypes(r);
}

}  // namespace dustrun
