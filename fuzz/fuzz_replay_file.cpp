// The replay reader: any bytes are read or refused with a reason, never a crash; what is read
// writes out as a file that reads back.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (auto run = dustrun::DecodeReplay(bytes, why)) {
        if (!dustrun::DecodeReplay(dustrun::EncodeReplay(*run), why)) std::abort();
        for (std::size_t k = 0; k < run->keyframes(); ++k)
            for (int c = 0; c < run->header.cars; ++c) (void)run->pose(k, c);
    } else if (why.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
