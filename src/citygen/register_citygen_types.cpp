#include "citygen/register_citygen_types.h"

#include "citygen/an_city_sample.h"
#include "citygen/an_hero_controller.h"
#include "citygen/an_simple_city_generator.h"
#include "citygen/an_simple_destroy.h"
#include "citygen/an_simple_transform.h"
#include "citygen/an_video_view.h"
#include "citygen/an_viewer.h"
#include "citygen/city_view_switch.h"
#include "citygen/quality_hide.h"
#include "platform/core/type_registry.h"

namespace dustrun {

void RegisterCitygenTypes(TypeRegistry& r) {
    r.AddComponentType<AN_CitySample>("AN_CitySample").FIELD_OF(AN_CitySample, Verity);

    using G = AN_SimpleCityGenerator;
    r.AddComponentType<G>("AN_SimpleCityGenerator")
        .FIELD_OF(G, CityZoneCount)
        .FIELD_OF(G, BigSectorCount)
        .FIELD_OF(G, SqareLength)
        .FIELD_OF(G, CityCentre)
        .FIELD_OF(G, List1x1)
        .FIELD_OF(G, List1x2)
        .FIELD_OF(G, ListAngle)
        .FIELD_OF(G, ListSqare)
        .FIELD_OF(G, GenerateOnStart)
        .VALUE_OF(G, MapLength)
        .VALUE_OF(G, CurrentBigSectorCount)
        .VALUE_OF(G, IntMap)
        .VALUE_OF(G, builtCount)
        .METHOD_OF(G, Generate);

    using D = AN_SimpleDestroy;
    r.AddComponentType<D>("AN_SimpleDestroy")
        .FIELD_OF(D, Chance)
        .FIELD_OF(D, DestroyChildrens)
        .FIELD_OF(D, LeaveCount)
        .VALUE_OF(D, i);

    using H = AN_HeroController;
    r.AddComponentType<H>("AN_HeroController")
        .FIELD_OF(H, MoveSpeed)
        .FIELD_OF(H, JumpForce)
        .FIELD_OF(H, Sensitivity)
        .FIELD_OF(H, HideCursor)
        .FIELD_OF(H, Immoveble)
        .FIELD_OF(H, AndroidControl)
        .VALUE_OF(H, jumpFlag)
        .VALUE_OF(H, xmouse)
        .VALUE_OF(H, ymouse)
        .VALUE_OF(H, moveVector)
        .VALUE_OF(H, startVector)
        .VALUE_OF(H, yRotation)
        .METHOD_OF(H, JumpForAndroid)
        .METHOD_OF(H, Moveble);

    using V = AN_Viewer;
    r.AddComponentType<V>("AN_Viewer")
        .FIELD_OF(V, Walk)
        .FIELD_OF(V, Run)
        .FIELD_OF(V, Sensitivity)
        .FIELD_OF(V, HideCursor)
        .VALUE_OF(V, Move)
        .VALUE_OF(V, xmouse)
        .VALUE_OF(V, ymouse)
        .VALUE_OF(V, yRotation)
        .VALUE_OF(V, Speed);

    using W = AN_VideoView;
    r.AddComponentType<W>("AN_VideoView")
        .FIELD_OF(W, StartInvisible)
        .FIELD_OF(W, DeltaTime)
        .FIELD_OF(W, RandomOrder)
        .FIELD_OF(W, Repeat)
        .VALUE_OF(W, k);

    r.AddComponentType<CityViewSwitch>("CityViewSwitch")
        .FIELD_OF(CityViewSwitch, walker)
        .FIELD_OF(CityViewSwitch, flyer)
        .FIELD_OF(CityViewSwitch, menuScene)
        .METHOD_OF(CityViewSwitch, Switch);

    r.AddComponentType<QualityHide>("QualityHide").FIELD_OF(QualityHide, hideAtLevel);

    r.AddComponentType<AN_SimpleTransform>("AN_SimpleTransform")
        .FIELD_OF(AN_SimpleTransform, RotateSpeed);
}

}  // namespace dustrun
