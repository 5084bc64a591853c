/*
 * Fills the global type registry in one pass: the platform's types, then the game's, then their
 * start priorities. Each module brings its own register function, and this is where they are
 * joined, so a new module's types need a call here. The order of the last step matters, since
 * priorities are set by type name on types already registered.
 */
#include "game/register_types.h"

#include "ads/register_ads_types.h"
#include "ai/register_ai_types.h"
#include "ai/register_traffic_types.h"
#include "citygen/register_citygen_types.h"
#include "coins/register_coin_types.h"
#include "drift/register_drift_types.h"
#include "game/demo/demo_types.h"
#include "game/start_priorities.h"
#include "ghost/register_ghost_types.h"
#include "level/register_level_types.h"
#include "menu/register_menu_types.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/register_render_types.h"
#include "platform/ui/register_ui_types.h"
#include "profile/register_profile_types.h"
#include "race/register_race_types.h"
#include "settings/uiqualitymanager.h"
#include "track/register_track_types.h"
#include "vehicle/effects/register_effect_types.h"
#include "vehicle/player_vehicle_types.h"
#include "vehicle/register_vehicle_types.h"

namespace dustrun {

void RegisterAllTypes() {
    // Shared by all calls, so the second and later ones return at once and no type is registered
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::Global();
    RegisterPlatformTypes(r);
    RegisterPhysicsTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
    RegisterAudioTypes(r);
    RegisterParticleTypes(r);
    RegisterVehicleTypes(r);
    RegisterPlayerVehicleTypes(r);
    RegisterVehicleEffectTypes(r);
    RegisterQualityPanelTypes(r);
    RegisterRaceTypes(r);
    RegisterTrackTypes(r);
    RegisterDriftTypes(r);
    RegisterAdsTypes(r);
    RegisterCoinTypes(r);
    RegisterProfileTypes(r);
    RegisterLevelTypes(r);
    RegisterGhostTypes(r);
    RegisterMenuTypes(r);
    RegisterAiTypes(r);
    RegisterTrafficTypes(r);
    RegisterCitygenTypes(r);
    RegisterDemoTypes(r);
    // Must stay after the calls above, including any added later.
    ApplyStartPriorities(r);
}

}  // namespace dustrun
