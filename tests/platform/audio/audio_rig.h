#pragma once
// A scene with sound sources and the engine's audio, stepped frame by frame. Test tones are
// added to the clip library under their own names.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "support/test_engine.h"

namespace dustrun::test {

// A looping-safe sine of whole cycles per second: `seconds` long at 48 kHz.
inline std::string SineClip(float hz, float amplitude, float seconds = 2.0f) {
    std::string name = "test_sine_" + std::to_string(hz) + "_" + std::to_string(amplitude) + "_" +
                       std::to_string(seconds);
    if (!ClipLibrary::Get(name)) {
        std::vector<float> s(static_cast<std::size_t>(seconds * 48000.0f));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = amplitude * std::sin(6.283185307179586 * hz * static_cast<double>(i) / 48000.0);
        ClipLibrary::Add(name, std::move(s));
    }
    return name;
}

struct AudioRig {
    TestEngine env;
    std::unique_ptr<Scene> scene = env.EmptyScene();

    AudioEngine& audio() { return env.engine->audio(); }

    AudioSource* Source(const std::string& clip, Vec3 position = Vec3(0.0f), bool loop = true) {
        SceneObject* o = scene->CreateObject("Sound");
        o->transform().SetPosition(position);
        auto* s = o->Add<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    // Frames of the scene, each followed by the engine's end-of-frame audio hand-over.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            scene->RunFrame(dt);
            audio().EndFrame(scene.get(), dt);
        }
    }
    // Pulls `frames` stereo frames as a device would (set Drive::Device first).
    std::vector<float> Mix(int frames) {
        std::vector<float> out(2 * static_cast<std::size_t>(frames));
        audio().mixer().Render(out.data(), frames);
        return out;
    }
};

// Largest |sample| of one channel over the frames [from, end).
inline float Peak(const std::vector<float>& stereo, int channel, int from) {
    float m = 0.0f;
    for (std::size_t i = 2 * from + channel; i < stereo.size(); i += 2)
        m = std::max(m, std::fabs(stereo[i]));
    return m;
}

}  // namespace dustrun::test
