/*
 * Gathers the live particles of all emitters into one float list, uploads it and draws each
 * particle as an instanced four-vertex strip. Draw walks the emitters twice, so blended particles
 * fill the front of the list and additive ones the rest, and a single split index lets one buffer
 * serve both draws. Init must have made the vertex array, with its per-instance attributes, before
 * Draw runs.
 */
#include "desktop/passes/particle_pass.h"

#include "desktop/passes/render_context.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_world.h"

namespace dustrun {
namespace {
// Three groups of four floats. The attribute offsets in Init and drawRange and the insert in Draw
// all follow this layout and must change together.
constexpr int kParticleFloats = 12;  // per particle: place, colour, motion
}

ParticlePass::~ParticlePass() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (array_) glDeleteVertexArrays(1, &array_);
}

bool ParticlePass::Init(RenderContext&, std::string&) {
    if (array_) return true;
    glGenVertexArrays(1, &array_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    for (GLuint k = 0; k < 3; ++k) {
        glEnableVertexAttribArray(k);
        // The stride is 48 bytes, with the groups at 0, 16 and 32.
        glVertexAttribPointer(k, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                              reinterpret_cast<const void*>(k * 4 * sizeof(float)));
        // Advances once per instance, so all four corners read the same particle.
        glVertexAttribDivisor(k, 1);
    }
    glBindVertexArray(0);
    return true;
}

void ParticlePass::Draw(RenderContext& c, FrameState& f) {
    std::vector<float>& v = vertices_;
    v.clear();
    int additiveFirst = 0;
    // Blended particles first, then the additive ones.
    for (int pass = 0; pass < 2; ++pass) {
        // Counted in particles, not floats: 36 floats gathered by now make the first additive
        // index 3.
        if (pass == 1) additiveFirst = static_cast<int>(v.size() / kParticleFloats);
        for (const ParticleEmitter* e : f.world->emitters()) {
            if (e->additive != (pass == 1) || e->liveCount() == 0) continue;
            float stretch = e->stretch ? 2.0f : 0.0f;
            for (int i = 0; i < e->liveCount(); ++i) {
                const Particle& p = e->particles()[i];
                float t = ParticleEmitter::LifeFraction(p);
                // Going from size 1 to 3 at half its life with scale 0.5, a particle gets 2 * 0.7
                // = 1.4. Scale shrinks the size to no less than 40 percent, but takes the alpha
                // below all the way towards 0.
                float size =
                    (e->startSize + (e->endSize - e->startSize) * t) * (0.4f + 0.6f * p.scale);
                if (p.scale <= 0.0f) continue;
                if (!f.frustum.SphereVisible(p.position, size)) continue;
                Vec3 col = glm::mix(e->startColor, e->endColor, t) * p.tint;
                float a = (e->startAlpha + (e->endAlpha - e->startAlpha) * t) * p.scale;
                // The last float carries two things: a spin of 0.5 is stored as 0.4995, or as
                // 2.4995 when the emitter stretches.
                v.insert(v.end(),
                         {p.position.x, p.position.y, p.position.z, size, col.x, col.y, col.z, a,
                          p.velocity.x, p.velocity.y, p.velocity.z, p.spin * 0.999f + stretch});
            }
        }
    }
    int total = static_cast<int>(v.size() / kParticleFloats);
    c.stats.particles = total;
    // With nothing in view the particle program is not even requested, so it is not built until a
    // particle shows.
    if (total == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    SceneProgram* p = c.UseLit(LitProgram::Particle, f);
    if (!p) return;
    p->SetVec3("uCameraRight", f.right);
    p->SetVec3("uCameraUp", f.up);
    p->SetVec3("uCameraForward", f.forward);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Without this, a near quad's transparent parts would hide particles drawn after it.
    glDepthMask(GL_FALSE);
    glBindVertexArray(array_);
    // Re-pointing takes whichever buffer is bound to GL_ARRAY_BUFFER, so buffer_ must still be
    // bound. A range starting at particle 100 begins 4800 bytes in.
    auto drawRange = [&](int first, int count, bool additive) {
        if (count <= 0) return;
        glUniform1i(p->U("uAdditive"), additive ? 1 : 0);
        // Additive colours sum to the same result in any order, and the blend itself ignores their
        // alpha.
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Instanced attributes start at `first`: re-point them for this range.
        for (GLuint k = 0; k < 3; ++k)
            glVertexAttribPointer(
                k, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                reinterpret_cast<const void*>(
                    (static_cast<std::size_t>(first) * kParticleFloats + k * 4) * sizeof(float)));
        // No attribute advances per vertex, so the shader can tell the corners apart only by the
        // vertex id.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
        ++c.stats.drawCalls;
    };
    drawRange(0, additiveFirst, false);
    drawRange(additiveFirst, total - additiveFirst, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace dustrun
