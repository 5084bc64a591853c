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

#include "support/temp_dir.h"

namespace dustrun::test {

class SaveTestFolder : public TempDir {
  public:
    // Every entry of the folder, hidden ones included, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path(), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace dustrun::test
