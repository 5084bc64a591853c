/*
 * Makes the effect components known to the type registry under their string names, together with
 * the fields that can be set on them. A Required text belongs to the field listed just before it
 * and says what that reference is for. References that the components use without a null check are
 * marked this way.
 */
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
    using G = effectsscript;
    r.AddComponentType<G>("effectsscript")
        .FIELD_OF(G, dirtthrow)
        .Required("the dirt the wheels throw on terrain")
        .FIELD_OF(G, CONTROLLER)
        .Required("the controller told whether the car is on a road")
        .FIELD_OF(G, nonbrake)
        .Required("the visual shown while dirt is thrown")
        .FIELD_OF(G, car)
        .Required("the car body whose speed decides the dirt");
    using E = engineeffect;
    // The engine field is not Required because Step tests it before setting the pitch, so it may
    // stay empty. The burst's timers and counters are listed separately as values, since Start and
    // Step write them while running.
    r.AddComponentType<E>("engineeffect")
        .FIELD_OF(E, script4car)
        .Required("the controller whose revs set the pitch and the backfires")
        .FIELD_OF(E, flame1)
        .Required("the first exhaust flame of a backfire")
        .FIELD_OF(E, flame2)
        .Required("the second exhaust flame of a backfire")
        .FIELD_OF(E, source)
        .Required("the backfire's pop")
        .FIELD_OF(E, engine)
        .VALUES_OF(E, waittime, testtime, temprevs, firing, i, x);
    r.AddComponentType<spark>("spark")
        .FIELD_OF(spark, sparks)
        .Required("the sparks thrown while the body scrapes");
    r.AddComponentType<collision>("collision")
        .FIELD_OF(collision, smashsound)
        .Required("the crash sound played on every collision");
    // The two offsets need no Required text, as the class gives them defaults.
    r.AddComponentType<watereffect>("watereffect")
        .FIELD_OF(watereffect, effect)
        .Required("the splash that follows what is in the water")
        .FIELDS_OF(watereffect, offfx, offfy);
    // The car visuals register themselves in their own function, so calling this one covers both
    // groups.
    RegisterCarVisualTypes(r);
}

}  // namespace dustrun
