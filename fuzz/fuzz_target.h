#pragma once
// One fuzz target: libFuzzer calls it with each input when built with clang's -fsanitize=fuzzer;
// in the normal build replay_main.cpp calls it with every file of the kept corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A private folder for the target's files, made once per process and removed when it ends
// (a test runs the whole corpus in one process; many runs would otherwise fill the temp folder).
inline const std::filesystem::path& FuzzFolder() {
    struct Folder {
        std::filesystem::path path;
        bool made = false;
        ~Folder() {
            std::error_code ec;
            if (made) std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dustrun-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data())) return Folder{pattern, true};
        return Folder{"/tmp", false};
    }();
    return folder.path;
}
