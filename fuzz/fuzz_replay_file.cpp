// The replay reader: any bytes are read or refused with a reason, never a crash; what is read
// writes out as a file that reads back. Each input is also read once more with its header's
// size and checksum made right, so the payload's own checks are fuzzed, not only the checksum.
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "replay/replay_file.h"

namespace {

void ReadOrRefuse(std::string_view bytes) {
    std::string why;
    if (auto run = dustrun::DecodeReplay(bytes, why)) {
        if (!dustrun::DecodeReplay(dustrun::EncodeReplay(*run), why)) std::abort();
        for (std::size_t k = 0; k < run->keyframes(); ++k)
            for (int c = 0; c < run->header.cars; ++c) (void)run->pose(k, c);
    } else if (why.empty()) {
        std::abort();  // a refusal always says why
    }
}

void PutU32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadOrRefuse(bytes);
    if (size >= 20) {
        std::string sealed(bytes);
        const std::size_t payload = size - 20;
        PutU32(sealed, 12, static_cast<std::uint32_t>(payload));
        const uLong crc =
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(sealed.data() + 20),
                  static_cast<uInt>(payload));
        PutU32(sealed, 16, static_cast<std::uint32_t>(crc));
        ReadOrRefuse(sealed);
    }
    return 0;
}
