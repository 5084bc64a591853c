#pragma once
// One fuzz target: libFuzzer calls it with each input when built with clang's -fsanitize=fuzzer;
// in the normal build replay_main.cpp calls it with every file of the kept corpus.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
