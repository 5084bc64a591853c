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
        .FIELD_OF(effectsscript, dirtthrow)
        .FIELD_OF(effectsscript, CONTROLLER)
        .FIELD_OF(effectsscript, nonbrake)
        .FIELD_OF(effectsscript, car);
    r.AddComponentType<engineeffect>("engineeffect")
        .FIELD_OF(engineeffect, script4car)
        .FIELD_OF(engineeffect, flame1)
        .FIELD_OF(engineeffect, flame2)
        .FIELD_OF(engineeffect, source)
        .FIELD_OF(engineeffect, engine)
        .VALUE_OF(engineeffect, waittime)
        .VALUE_OF(engineeffect, testtime)
        .VALUE_OF(engineeffect, temprevs)
        .VALUE_OF(engineeffect, firing)
        .VALUE_OF(engineeffect, i)
        .VALUE_OF(engineeffect, x);
    r.AddComponentType<spark>("spark").FIELD_OF(spark, sparks);
    r.AddComponentType<collision>("collision").FIELD_OF(collision, smashsound);
    r.AddComponentType<watereffect>("watereffect")
        .FIELD_OF(watereffect, effect)
        .FIELD_OF(watereffect, offfx)
        .FIELD_OF(watereffect, offfy);
    RegisterCarVisualTypes(r);
}

}  // namespace dustrun
