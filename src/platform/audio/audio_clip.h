#pragma once
// A sound clip: mono float samples at a fixed rate, made once and never changed, so the mixer
// thread may read it through a plain pointer for as long as the process runs. An outline of a
// clip (ClipLibrary::Outline) has its length but no samples: enough to keep time by where
// nobody listens.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/type_registry.h"

namespace dustrun {

struct AudioClip {
    std::string name;
    int sampleRate = 48000;      // samples per second
    std::size_t frames = 0;      // length in samples, also of an outline
    std::vector<float> samples;  // -1..1; `frames` of them, none in an outline

    double length() const { return static_cast<double>(frames) / sampleRate; }  // seconds
    bool outline() const { return samples.size() < frames; }
};

// The name of a clip in scene data. Only the names of the clip library are accepted, so a
// misspelt clip fails when the scene loads instead of playing silence.
struct ClipName {
    std::string name;  // empty for none

    ClipName() = default;
    ClipName(const char* n) : name(n) {}
    ClipName(std::string n) : name(std::move(n)) {}
    bool empty() const { return name.empty(); }
    bool operator==(std::string_view o) const { return name == o; }
};

namespace codec {
template <>
struct Codec<ClipName> {
    static const char* Name() { return "clip"; }
    static void Read(const Json& v, ClipName& out, LoadContext&);
    static Json Write(const ClipName& v) { return v.name; }
};
}  // namespace codec

}  // namespace dustrun
