// PNG files written without a toolkit (headless screenshots of views), on libpng.
#pragma once

#include <cstdint>
#include <filesystem>

namespace platform {

// Writes width x height RGB pixels (3 bytes each, rows top first, no padding) as an 8-bit RGB PNG.
// False when the arguments are empty or the file cannot be written; no partial file is left behind,
// and a file the image was to replace keeps its content.
bool WritePngRgb(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgb);

} // namespace platform
