/*
 * Brings the scene's offscreen image to the window, either by a plain blit or through a
 * full-screen shader pass. Draw blits and returns when there is no profile and the first frames
 * are over. Otherwise Bloom leaves the blurred bright parts in bloomA_ and the composite program
 * reads them with the scene's image. The shader passes draw three vertices without attributes, so
 * Draw binds the empty vertex array before calling Bloom.
 */
#include "desktop/passes/post_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/passes/render_context.h"
#include "desktop/scene_shaders.h"
#include "platform/render/post_processing.h"
#include "platform/render/quality_levels.h"

namespace dustrun {

// Stops at the first program that fails, with its reason in error. The bloom targets are not made
// here, since their size follows the frame's.
bool PostPass::Init(RenderContext& c, std::string& error) {
    using namespace shaders;
    GlslDialect dialect = c.programs.dialect();
    return bright_.shader.Build(kScreenVertex, kBrightFragment, dialect, error) &&
           blur_.shader.Build(kScreenVertex, kBlurFragment, dialect, error) &&
           composite_.shader.Build(kScreenVertex, kCompositeFragment, dialect, error);
}

bool PostPass::Wanted(const RenderContext&, const FrameState& f) const { return f.offscreen; }

// The bright parts at a quarter size, blurred twice each way; `bloom` falls to 0 when the
// targets cannot be made.
void PostPass::Bloom(RenderContext& c, const FrameState& f, float& bloom) {
    // An image of 1280 by 720 gives 320 by 180; the lower bound keeps a side under 4 pixels from
    // becoming 0.
    int bw = std::max(1, f.width / 4), bh = std::max(1, f.height / 4);
    // The tests run in order, so no target is made while bloom is 0. The profile read further down
    // may be null, but Draw passes a bloom above 0 only when there is one.
    if (!(bloom > 0.0f && bloomA_.Ensure(bw, bh, false) && bloomB_.Ensure(bw, bh, false))) {
        bloom = 0.0f;
        return;
    }
    bloomA_.Bind();
    glUseProgram(bright_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.sceneTarget.texture());
    glUniform1i(bright_.U("uImage"), 0);
    glUniform2f(bright_.U("uTexel"), 1.0f / static_cast<float>(f.width),
                1.0f / static_cast<float>(f.height));
    glUniform1f(bright_.U("uThreshold"), f.profile->bloomThreshold);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(blur_.id());
    glUniform1i(blur_.U("uImage"), 0);
    // A target cannot be read while it is drawn to, so the two take turns: across from A into B,
    // then down from B into A. Each round ends in bloomA_, the one the composite samples.
    for (int pass = 0; pass < 2; ++pass) {
        bloomB_.Bind();
        glBindTexture(GL_TEXTURE_2D, bloomA_.texture());
        glUniform2f(blur_.U("uStep"), 1.0f / static_cast<float>(bw), 0.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        bloomA_.Bind();
        glBindTexture(GL_TEXTURE_2D, bloomB_.texture());
        glUniform2f(blur_.U("uStep"), 0.0f, 1.0f / static_cast<float>(bh));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // One bright pass and two rounds of two blurs.
    c.stats.drawCalls += 5;
}

void PostPass::Draw(RenderContext& c, FrameState& f) {
    const PostProcessProfile* profile = f.profile;
    // Depth testing and face culling are still off when this returns, on either path.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(c.emptyArray);
    // Without a profile the copy program runs up to frame count 1 and the blit starts at 2, so
    // both counts include a first use.
    if (c.framesDrawn <= 2) ++c.stats.firstUses;
    if (!profile && c.framesDrawn > 1) {
        // Only scaled to the window: the driver's blit costs a software rasteriser less than
        // a shader pass over every pixel of the window. Not on the first frames: llvmpipe
        // makes its blit code at the first blit, longer than the copy pass takes to draw.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, c.sceneTarget.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.windowWidth, f.windowHeight,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Sets the read and draw bindings together, so reading no longer points at the scene's
        // target.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++c.stats.drawCalls;
        return;
    }
    float bloom = profile ? profile->bloomIntensity * f.quality->bloomScale : 0.0f;
    // May set bloom to 0, so both the texture choice and uBloomIntensity below must use the value
    // it leaves.
    Bloom(c, f, bloom);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The composite fills the window, whose size can differ from the scene image's.
    glViewport(0, 0, f.windowWidth, f.windowHeight);
    SceneProgram& s = composite_;
    glUseProgram(s.id());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom > 0.0f ? bloomA_.texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.sceneTarget.texture());
    glUniform1i(s.U("uImage"), 0);
    glUniform1i(s.U("uBloom"), 1);
    // With no profile this is 0 and the grading uniforms are not written, so they keep their
    // earlier values.
    glUniform1i(s.U("uGrade"), profile ? 1 : 0);
    if (profile) {
        glUniform1f(s.U("uExposure"), profile->exposure);
        glUniform1f(s.U("uContrast"), profile->contrast);
        glUniform1f(s.U("uSaturation"), profile->saturation);
        glUniform3fv(s.U("uFilter"), 1, glm::value_ptr(profile->colorFilter));
        glUniform1f(s.U("uBloomIntensity"), bloom);
        glUniform1f(s.U("uVignette"), profile->vignette);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++c.stats.drawCalls;
}

}  // namespace dustrun
