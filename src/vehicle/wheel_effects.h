#pragma once
// Skid effects of one wheel: tyre smoke, the skid sound and a skid-mark trail. The car's
// controller decides when a wheel skids and calls in here. The smoke is as heavy as the tyre
// slides (a launch at full grip makes none, a burnout or a slide at speed a cloud), and a loose
// road throws dust in its colour instead.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace dustrun {

class AudioSource;
class ParticleEmitter;
class RigidBody;
class SceneObject;
class Wheel;
struct WheelHit;

class WheelEffects : public Component {
  public:
    // ---- designer ----
    TemplateRef SkidTrailTemplate = nullptr;
    // One emitter may serve all four wheels: it is moved to the contact point before each puff.
    Ref<ParticleEmitter> skidParticles;

    // Collects finished trails until they are destroyed; shared by every wheel of the scene.
    static Ref<SceneObject> skidTrailsDetachedParent;

    bool skidding() const { return skidding_; }          // a trail is being laid
    bool PlayingAudio() const { return playingAudio_; }  // the skid sound is on

    void EmitTyreSmoke();
    void EndSkidTrail();
    void PlayAudio();
    void StopAudio();

    SceneObject* skidTrail() const { return skidTrail_; }  // the trail being laid, if any

    void Start() override;

    // 0 (no smoke) .. 1 (the heaviest) for a tyre sliding as `hit` says on a car moving at
    // `velocity` (m/s, world).
    static float SmokeShare(const WheelHit& hit, Vec3 velocity);

  private:
    Routine StartSkidTrail();
    // The collector of this scene, made when missing (first wheel, or a new scene).
    SceneObject* DetachedParent();
    float WheelRadius() const;

    bool skidding_ = false;
    bool playingAudio_ = false;
    Ref<AudioSource> m_AudioSource;
    Ref<SceneObject> skidTrail_;
    Ref<Wheel> m_Wheel;
    Ref<RigidBody> body_;  // the car's, for the ground speed
};

}  // namespace dustrun
