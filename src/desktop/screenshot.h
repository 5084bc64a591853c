#pragma once
// Saves what has been drawn into the current GL framebuffer as a PNG.
#include <string>

namespace dustrun {

// Reads width x height pixels of the framebuffer being drawn (before the swap). False with the
// reason when the file can't be written.
bool SaveFramebufferPng(const std::string& path, int width, int height, std::string& error);

}  // namespace dustrun
