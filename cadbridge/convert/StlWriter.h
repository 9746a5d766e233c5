// Binary STL output: 80-byte header, uint32 triangle count, then per triangle the normal and three
// vertices as little-endian float32 and a zero uint16 attribute (50 bytes).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace cadbridge {

struct StlFacet {
    std::array<float, 3> normal;
    std::array<std::array<float, 3>, 3> vertex; // counter-clockwise seen from outside
};

// The 80 header bytes: a text that does not start with "solid" (so that no reader takes the file for
// ASCII STL), padded with zeros.
std::array<unsigned char, 80> StlHeader();

// Writes the whole file to fd, field by field. False on any write error (the caller removes the file).
bool WriteBinaryStl(int fd, const std::vector<StlFacet>& facets);

} // namespace cadbridge
