/*
 * Goes through the names the clip library lists and checks the stored clips and their outlines
 * against freshly synthesized ones, so no reference samples are needed. The last test adds a clip
 * from code and shows that a name in use is refused.
 */
#include "platform/audio/clip_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dustrun {
namespace {

// Every clip is made, audible, within full scale, free of NaNs, and the same on every making.
TEST(ClipLibrary, EveryClipIsAudibleInRangeAndDeterministic) {
    for (std::string_view name : ClipLibrary::Names()) {
        const AudioClip* clip = ClipLibrary::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length(), 0.02) << name;
        double energy = 0.0;
        float peak = 0.0f;
        for (float v : clip->samples) {
            ASSERT_TRUE(std::isfinite(v)) << name;
            peak = std::max(peak, std::fabs(v));
            // Summed in double, so that small squares are not lost against a growing total.
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LE(peak, 1.0f) << name;
        // The root mean square is taken over the whole clip, so a single loud sample cannot pass
        // for an audible one.
        EXPECT_GT(std::sqrt(energy / clip->samples.size()), 0.02) << name;
        EXPECT_EQ(ClipLibrary::Synthesize(name).samples, clip->samples) << name;
    }
    EXPECT_EQ(ClipLibrary::Get("no_such_clip"), nullptr);
}

TEST(ClipLibrary, AnOutlineHasTheLengthOfTheMadeClip) {
    for (std::string_view name : ClipLibrary::Names()) {
        const AudioClip* outline = ClipLibrary::Outline(name);
        ASSERT_NE(outline, nullptr) << name;
        const AudioClip made = ClipLibrary::Synthesize(name);
        EXPECT_EQ(outline->frames, made.samples.size()) << name;
        EXPECT_EQ(outline->sampleRate, made.sampleRate) << name;
    }
    EXPECT_EQ(ClipLibrary::Outline("no_such_clip"), nullptr);
}

TEST(ClipLibrary, CodeMadeClipsJoinUnderNewNamesOnly) {
    EXPECT_NE(ClipLibrary::Add("test_tone_add", {0.1f, 0.2f}), nullptr);
    EXPECT_TRUE(ClipLibrary::Known("test_tone_add"));
    EXPECT_EQ(ClipLibrary::Add("test_tone_add", {0.5f}), nullptr);
    EXPECT_EQ(ClipLibrary::Add(std::string(clips::kClick), {0.5f}), nullptr);
    // Still two samples: the refused Add of one sample under this name left the first clip in
    // place.
    EXPECT_EQ(ClipLibrary::Get("test_tone_add")->samples.size(), 2u);
}

}  // namespace
}  // namespace dustrun
