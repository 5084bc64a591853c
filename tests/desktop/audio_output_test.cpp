#include "desktop/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/mixer.h"

namespace dustrun {
namespace {

// With a sound card, or without one (CI: no device opens and the silent sink takes over), the
// output starts, pulls the mixer at about the output rate, and stops cleanly.
TEST(AudioOutput, PullsTheMixerWithOrWithoutADevice) {
    Mixer mixer;
    AudioOutput out(mixer);
    out.Start();
    EXPECT_FALSE(out.description().empty());
    // OpenAL's null driver is a device that plays nowhere; CTest runs this test with it too.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (drivers && std::string(drivers) == "null") {
        EXPECT_TRUE(out.onDevice());
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.framesRendered() < static_cast<std::uint64_t>(kOutputRate / 5) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(mixer.framesRendered(), static_cast<std::uint64_t>(kOutputRate / 5));
    out.Stop();
    std::uint64_t after = mixer.framesRendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(mixer.framesRendered(), after);
}

}  // namespace
}  // namespace dustrun
