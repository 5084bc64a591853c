#pragma once
// The scene's live renderers, cameras and lights, so a backend draws without walking every
// object. Components join in OnStartRunning and leave in OnStopRunning: a member is running.
#include <algorithm>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/render_settings.h"

namespace dustrun {

class Camera;
class Light;
class MeshRenderer;
class ParticleEmitter;
class PostProcessVolume;
class ReflectionProbe;
class RoadPiece;
class RoadRibbon;
class Terrain;
class TrailRenderer;
class WaterSurface;

class RenderWorld : public SceneSystem {
  public:
    explicit RenderWorld(Scene& scene);

    // In the order they joined.
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Terrain*>& terrains() const { return terrains_; }
    const std::vector<ReflectionProbe*>& probes() const { return probes_; }
    const std::vector<PostProcessVolume*>& postProcessVolumes() const { return volumes_; }
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }
    const std::vector<RoadRibbon*>& roads() const { return roads_; }
    const std::vector<RoadPiece*>& roadPieces() const { return roadPieces_; }
    const std::vector<WaterSurface*>& waters() const { return waters_; }

    // The camera of highest depth; of equal depths the one that joined first. Null when none.
    Camera* activeCamera() const;
    // The first live RenderSettings, or one holding the defaults.
    const RenderSettings& settings() const;
    // The scene's fog switch: on the live RenderSettings, or on the defaults without one.
    void SetFog(bool on);
    bool fog() const { return settings().fog; }
    // The first enabled volume, or null (no post-processing).
    PostProcessVolume* postProcessVolume() const;

    void Add(MeshRenderer* r) { Join(renderers_, r); }
    void Remove(MeshRenderer* r) { Leave(renderers_, r); }
    void Add(Camera* c) { Join(cameras_, c); }
    void Remove(Camera* c) { Leave(cameras_, c); }
    void Add(Light* l) { Join(lights_, l); }
    void Remove(Light* l) { Leave(lights_, l); }
    void Add(RenderSettings* s) { Join(settings_, s); }
    void Remove(RenderSettings* s) { Leave(settings_, s); }
    void Add(Terrain* t) { Join(terrains_, t); }
    void Remove(Terrain* t) { Leave(terrains_, t); }
    void Add(ReflectionProbe* p) { Join(probes_, p); }
    void Remove(ReflectionProbe* p) { Leave(probes_, p); }
    void Add(PostProcessVolume* v) { Join(volumes_, v); }
    void Remove(PostProcessVolume* v) { Leave(volumes_, v); }
    void Add(ParticleEmitter* e) { Join(emitters_, e); }
    void Remove(ParticleEmitter* e) { Leave(emitters_, e); }
    void Add(TrailRenderer* t) { Join(trails_, t); }
    void Remove(TrailRenderer* t) { Leave(trails_, t); }
    void Add(RoadRibbon* r) { Join(roads_, r); }
    void Remove(RoadRibbon* r) { Leave(roads_, r); }
    void Add(RoadPiece* r) { Join(roadPieces_, r); }
    void Remove(RoadPiece* r) { Leave(roadPieces_, r); }
    void Add(WaterSurface* w) { Join(waters_, w); }
    void Remove(WaterSurface* w) { Leave(waters_, w); }

  private:
    template <class T>
    static void Join(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Leave(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
    std::vector<Terrain*> terrains_;
    std::vector<ReflectionProbe*> probes_;
    std::vector<PostProcessVolume*> volumes_;
    std::vector<ParticleEmitter*> emitters_;
    std::vector<TrailRenderer*> trails_;
    std::vector<RoadRibbon*> roads_;
    std::vector<RoadPiece*> roadPieces_;
    std::vector<WaterSurface*> waters_;
    RenderSettings defaults_;  // never attached to an object
};

}  // namespace dustrun
