#pragma once
// One fuzz target: libFuzzer calls it with each input when built with clang's -fsanitize=fuzzer;
// in the normal build replay_main.cpp calls it with every file of the kept corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A private folder for the target's files, made once per process.
inline const std::filesystem::path& FuzzFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dustrun-fuzz-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()) ? pattern : "/tmp");
    }();
    return folder;
}
