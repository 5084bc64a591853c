/*
 * Describes the city components to the type registry, one chain per class. Designer settings go in
 * as fields, run-time state as values, and the calls offered by name as methods. Pointers and
 * working data such as Cam, rb and Vacant are left out.
 */
#include "citygen/register_citygen_types.h"

#include "citygen/an_city_sample.h"
#include "citygen/an_hero_controller.h"
#include "citygen/an_simple_city_generator.h"
#include "citygen/an_simple_destroy.h"
#include "citygen/an_simple_transform.h"
#include "citygen/an_video_view.h"
#include "citygen/an_viewer.h"
#include "citygen/city_view_switch.h"
#include "citygen/held_axis.h"
#include "citygen/quality_hide.h"
#include "platform/core/type_registry.h"

namespace dustrun {

void RegisterCitygenTypes(TypeRegistry& r) {
    // VerityOf in the city generator searches template data for this same type name and for the
    // field Verity, so a rename here has to be made there too.
    r.AddComponentType<AN_CitySample>("AN_CitySample").FIELD_OF(AN_CitySample, Verity);

    using G = AN_SimpleCityGenerator;
    // builtCount is listed among the values although it is an accessor function; the counter
    // behind it is private. The same goes for held in HeldAxis.
    r.AddComponentType<G>("AN_SimpleCityGenerator")
        .FIELDS_OF(G, CityZoneCount, BigSectorCount, SqareLength, CityCentre, List1x1, List1x2,
                   ListAngle, ListSqare, GenerateOnStart)
        .VALUES_OF(G, MapLength, CurrentBigSectorCount, IntMap, builtCount)
        .METHOD_OF(G, Generate);

    using D = AN_SimpleDestroy;
    r.AddComponentType<D>("AN_SimpleDestroy")
        .FIELDS_OF(D, Chance, DestroyChildrens, LeaveCount)
        .VALUE_OF(D, i);

    using H = AN_HeroController;
    r.AddComponentType<H>("AN_HeroController")
        .FIELDS_OF(H, MoveSpeed, JumpForce, Sensitivity, HideCursor, Immoveble, AndroidControl)
        .VALUES_OF(H, jumpFlag, xmouse, ymouse, moveVector, startVector, yRotation)
        .METHODS_OF(H, JumpForAndroid, Moveble);

    using V = AN_Viewer;
    r.AddComponentType<V>("AN_Viewer")
        .FIELDS_OF(V, Walk, Run, Sensitivity, HideCursor)
        .VALUES_OF(V, Move, xmouse, ymouse, yRotation, Speed);

    using W = AN_VideoView;
    r.AddComponentType<W>("AN_VideoView")
        .FIELDS_OF(W, StartInvisible, DeltaTime, RandomOrder, Repeat)
        .VALUE_OF(W, k);

    // Required follows the field it belongs to. Switch dereferences both walker and flyer without
    // a null check, so the city scene has to set them.
    r.AddComponentType<CityViewSwitch>("CityViewSwitch")
        .FIELD_OF(CityViewSwitch, walker)
        .Required("the walker that Tab swaps for the flyer")
        .FIELD_OF(CityViewSwitch, flyer)
        .Required("the flying rig that Tab swaps for the walker")
        .FIELD_OF(CityViewSwitch, menuScene)
        .METHODS_OF(CityViewSwitch, Switch, ToMenu);

    // The on-screen buttons reach press and release through these entries.
    r.AddComponentType<HeldAxis>("HeldAxis")
        .FIELDS_OF(HeldAxis, axis, value)
        .VALUE_OF(HeldAxis, held)
        .METHODS_OF(HeldAxis, press, release);

    r.AddComponentType<QualityHide>("QualityHide").FIELD_OF(QualityHide, hideAtLevel);

    r.AddComponentType<AN_SimpleTransform>("AN_SimpleTransform")
        .FIELD_OF(AN_SimpleTransform, RotateSpeed);
}

}  // namespace dustrun
