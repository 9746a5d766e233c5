// Reading back a binary STL, and the checks a converted mesh must pass.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace cadbridge_test {

struct Triangle {
    std::array<float, 3> normal;
    std::array<std::array<float, 3>, 3> vertex;
};

struct StlMesh {
    std::array<unsigned char, 80> header{};
    std::vector<Triangle> triangles;
};

// Parses the bytes field by field; false when the size does not match the count or is too short.
bool ParseBinaryStl(const std::string& bytes, StlMesh& mesh);
bool ReadBinaryStl(const std::string& path, StlMesh& mesh);

// Closed and consistently oriented: with vertices joined by their exact coordinates, every directed
// edge is met exactly once in the opposite direction.
bool IsClosedMesh(const std::vector<Triangle>& triangles);

// Smallest and largest coordinate on each axis.
struct Bounds {
    std::array<float, 3> min;
    std::array<float, 3> max;
};
Bounds MeshBounds(const std::vector<Triangle>& triangles);

// Volume enclosed by the mesh (divergence theorem: sum of signed tetrahedra from the origin).
double MeshVolume(const std::vector<Triangle>& triangles);

} // namespace cadbridge_test
