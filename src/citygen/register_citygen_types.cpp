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
    r.AddComponentType<AN_CitySample>("AN_CitySample").Field("Verity", &AN_CitySample::Verity);

    using G = AN_SimpleCityGenerator;
    r.AddComponentType<G>("AN_SimpleCityGenerator")
        .Field("CityZoneCount", &G::CityZoneCount)
        .Field("BigSectorCount", &G::BigSectorCount)
        .Field("SqareLength", &G::SqareLength)
        .Field("CityCentre", &G::CityCentre)
        .Field("List1x1", &G::List1x1)
        .Field("List1x2", &G::List1x2)
        .Field("ListAngle", &G::ListAngle)
        .Field("ListSqare", &G::ListSqare)
        .Field("GenerateOnStart", &G::GenerateOnStart)
        .Property("MapLength", &G::MapLength)
        .Property("CurrentBigSectorCount", &G::CurrentBigSectorCount)
        .Property("IntMap", &G::IntMap)
        .Property("builtCount", &G::builtCount)
        .Method("Generate", &G::Generate);

    using D = AN_SimpleDestroy;
    r.AddComponentType<D>("AN_SimpleDestroy")
        .Field("Chance", &D::Chance)
        .Field("DestroyChildrens", &D::DestroyChildrens)
        .Field("LeaveCount", &D::LeaveCount)
        .Property("i", &D::i);

    using H = AN_HeroController;
    r.AddComponentType<H>("AN_HeroController")
        .Field("MoveSpeed", &H::MoveSpeed)
        .Field("JumpForce", &H::JumpForce)
        .Field("Sensitivity", &H::Sensitivity)
        .Field("HideCursor", &H::HideCursor)
        .Field("Immoveble", &H::Immoveble)
        .Field("AndroidControl", &H::AndroidControl)
        .Property("jumpFlag", &H::jumpFlag)
        .Property("xmouse", &H::xmouse)
        .Property("ymouse", &H::ymouse)
        .Property("moveVector", &H::moveVector)
        .Property("startVector", &H::startVector)
        .Property("yRotation", &H::yRotation)
        .Method("JumpForAndroid", &H::JumpForAndroid)
        .Method("Moveble", &H::Moveble);

    using V = AN_Viewer;
    r.AddComponentType<V>("AN_Viewer")
        .Field("Walk", &V::Walk)
        .Field("Run", &V::Run)
        .Field("Sensitivity", &V::Sensitivity)
        .Field("HideCursor", &V::HideCursor)
        .Property("Move", &V::Move)
        .Property("xmouse", &V::xmouse)
        .Property("ymouse", &V::ymouse)
        .Property("yRotation", &V::yRotation)
        .Property("Speed", &V::Speed);

    using W = AN_VideoView;
    r.AddComponentType<W>("AN_VideoView")
        .Field("StartInvisible", &W::StartInvisible)
        .Field("DeltaTime", &W::DeltaTime)
        .Field("RandomOrder", &W::RandomOrder)
        .Field("Repeat", &W::Repeat)
        .Property("k", &W::k);

    r.AddComponentType<CityViewSwitch>("CityViewSwitch")
        .Field("walker", &CityViewSwitch::walker)
        .Field("flyer", &CityViewSwitch::flyer)
        .Field("menuScene", &CityViewSwitch::menuScene)
        .Method("Switch", &CityViewSwitch::Switch);

    r.AddComponentType<QualityHide>("QualityHide").Field("hideAtLevel", &QualityHide::hideAtLevel);

    r.AddComponentType<AN_SimpleTransform>("AN_SimpleTransform")
        .Field("RotateSpeed", &AN_SimpleTransform::RotateSpeed);
}

}  // namespace dustrun
