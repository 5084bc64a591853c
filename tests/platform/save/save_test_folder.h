#pragma once
// A fresh, empty folder per test under the system's temporary directory, removed afterwards,
// with small helpers to look at the raw files.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dustrun::test {

class SaveTestFolder {
  public:
    SaveTestFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dustrun-save-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~SaveTestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SaveTestFolder(const SaveTestFolder&) = delete;
    SaveTestFolder& operator=(const SaveTestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    // Every entry of the folder, hidden ones included, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path_, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace dustrun::test
