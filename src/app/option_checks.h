#pragma once
// Command-line values are checked as scene data is: a number outside its range, or one that is
// not a number at all, names the option, the value and the range, and the command stops with
// exit code 2 before anything is written.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dustrun {

// Whole numbers from lo to hi, both included.
CLI::Validator WholeNumber(std::int64_t lo, std::int64_t hi);
// Whole numbers from 0 to hi, for what does not fit the signed range (a seed).
CLI::Validator UnsignedNumber(std::uint64_t hi);
// Finite numbers from lo to hi (NaN, infinities and numbers beyond a double are refused).
CLI::Validator Number(double lo, double hi);

// Why `folder` cannot hold the save files (it, or the first of its parents that exists, is not
// a folder), or nullopt.
std::optional<std::string> SaveFolderError(const std::filesystem::path& folder);

}  // namespace dustrun
