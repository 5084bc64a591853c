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
        .FIELDS_OF(effectsscript, dirtthrow, CONTROLLER, nonbrake, car);
    r.AddComponentType<engineeffect>("engineeffect")
        .FIELDS_OF(engineeffect, script4car, flame1, flame2, source, engine)
        .VALUES_OF(engineeffect, waittime, testtime, temprevs, firing, i, x);
    r.AddComponentType<spark>("spark").FIELD_OF(spark, sparks);
    r.AddComponentType<collision>("collision").FIELD_OF(collision, smashsound);
    r.AddComponentType<watereffect>("watereffect").FIELDS_OF(watereffect, effect, offfx, offfy);
    RegisterCarVisualTypes(r);
}

}  // namespace dustrun
