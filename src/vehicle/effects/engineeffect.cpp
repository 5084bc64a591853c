/*
 * Sets the engine pitch from the revs and runs the backfire as a small state machine stepped once
 * per frame. Falling revs are detected against a sample refreshed every 0.2 s, and waittime gates
 * both the burst and the pause after it.
 */
#include "vehicle/effects/engineeffect.h"

#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_emitter.h"
#include "vehicle/car_controller.h"

namespace dustrun {

float engineeffect::EnginePitch(float revs) { return Clamp(revs * 3.5f, 0.5f, 9.0f); }

void engineeffect::Start() {
    auto now = static_cast<float>(scene().time().Now());
    waittime = now + 1.0f;
    testtime = now + 0.2f;
}

void engineeffect::Update() { Step(static_cast<float>(scene().time().Now()), script4car->Revs()); }

void engineeffect::Step(float now, float revs) {
    if (engine) engine->pitch = EnginePitch(revs);
    // With a sample of 0.60, revs of 0.58 count as falling and 0.595 do not. A burst also advances
    // only on such frames, one pop each.
    if (now > waittime && revs > 0.2f && revs < temprevs - 0.01f) {
        if (!firing) {
            // Qualified because the engine field hides the inherited engine() here.
            i = Component::engine().random().Range(2, 6);  // 2 to 5 pops
            waittime = now + 0.1f;
        }
        firing = true;
        if (x < i) {
            source->Play();
            flame1->Emit(1);
            flame2->Emit(1);
            x += 1;
        } else {
            firing = false;
            x = 0;
            waittime = now + Component::engine().random().Range(1.0f, 5.0f);
        }
    }
    // Sampled after the comparison above, so revs are never compared with themselves.
    if (now > testtime) {
        temprevs = revs;
        testtime = now + 0.2f;
    }
}

}  // namespace dustrun
