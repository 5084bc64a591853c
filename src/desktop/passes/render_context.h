#pragma once
// What the passes of a frame share: the lit programs, the meshes and textures more than one pass
// draws with, the shadow map and the scene's image, the terrain kept between frames, and the
// frame's figures.
#include <memory>

#include "desktop/gl_targets.h"
#include "desktop/passes/decoration_meshes.h"
#include "desktop/passes/ground_texture.h"
#include "desktop/passes/lit_programs.h"
#include "desktop/passes/object_meshes.h"
#include "desktop/passes/render_frame.h"
#include "desktop/passes/render_stats.h"

namespace dustrun {

struct RenderContext {
    RenderContext();
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // The lit program of this kind for the frame, in use with the frame's uniforms set; null
    // when the driver refuses it.
    SceneProgram* UseLit(LitProgram kind, const FrameState& f);
    // A software rasteriser bins the whole frame on this thread before its workers shade any of
    // it: handing over each finished pass lets them shade while the next one is binned.
    void FlushSoftware() const;

    LitPrograms programs;
    GroundTexture ground;
    ObjectMeshes objects;
    DecorationMeshes decoration;
    ShadowTarget shadow;
    KeptShadow keptShadow;
    ColorTarget sceneTarget;
    std::unique_ptr<TerrainCache> terrain;  // of the scene being drawn, when it has one
    bool roadsBuilt = false;                // the road pass has laid this scene's roads
    GLuint emptyArray = 0;  // full-screen passes make their vertices from the vertex id
    bool software = false;  // llvmpipe or softpipe
    long framesDrawn = 0;
    RenderStats stats;
};

}  // namespace dustrun
