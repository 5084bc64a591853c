// The save-value reader: the input is a key file's content, read as every type the game loads.
// A value that parses must also write back and read again as the same value.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "platform/core/datetime.h"
#include "platform/save/json_text.h"
#include "platform/save/save_store.h"
#include "profile/car_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto value = dustrun::ParseSaveJson(text)) {
        auto dumped = dustrun::DumpCompactJson(*value);
        if (!dumped) std::abort();  // what was read must be writable
        auto again = dustrun::ParseSaveJson(*dumped);
        if (!again || *again != *value) std::abort();  // and read back the same
        std::string why;
        if (auto cars = dustrun::CarsFromJson(*value, &why))
            if (!dustrun::DumpCompactJson(dustrun::CarsToJson(*cars))) std::abort();
    }
    (void)dustrun::DateTime::ParseIso(text);

    std::ofstream(FuzzFolder() / "key", std::ios::binary | std::ios::trunc) << text;
    dustrun::SaveStore store(FuzzFolder());
    (void)store.LoadInt("key");
    (void)store.LoadFloat("key");
    (void)store.LoadBool("key");
    (void)store.LoadString("key");
    (void)store.LoadDateTime("key").ToIso();
    auto raw = store.LoadRaw("key");
    if (size <= dustrun::SaveStore::kMaxValueBytes && (!raw || *raw != text)) std::abort();
    return 0;
}
