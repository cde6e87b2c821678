#pragma once
// PNG files of rendered frames, and reading them back (tests, tools).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA pixels, top row first; written without alpha. False (with `error`) when the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);
// False when the file is missing or not an image.
bool ReadImage(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace engine
