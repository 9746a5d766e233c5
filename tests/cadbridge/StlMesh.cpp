/*
 * Reads a binary STL back into triangles and measures the result, so that tests can judge a
 * converted mesh without the code that wrote it. ReadBinaryStl loads the file and leaves the
 * decoding to ParseBinaryStl. The closedness, bounds and volume checks work on the triangle list
 * alone and keep no state between calls.
 */
#include "cadbridge/StlMesh.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

namespace cadbridge_test {
namespace {

// Puts the four bytes together from the highest down, so the result does not depend on the
// machine's byte order: 02 00 00 00 gives 2. The cast to unsigned char stops bytes from 0x80 up
// from being sign-extended. The caller must make sure four bytes are there.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

float F32At(const std::string& bytes, std::size_t at) {
    const std::uint32_t bits = U32At(bytes, at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

bool ParseBinaryStl(const std::string& bytes, StlMesh& mesh) {
    if (bytes.size() < 84) return false;
    const std::uint64_t count = U32At(bytes, 80);
    // The count is held in 64 bits, so the product cannot wrap. The exact match also lets the loop
    // below read whole records without further bounds checks.
    if (84 + 50 * count != bytes.size()) return false;
    std::memcpy(mesh.header.data(), bytes.data(), 80);
    mesh.triangles.clear();
    for (std::size_t at = 84; at < bytes.size(); at += 50) {
        Triangle t{};
        for (int c = 0; c < 3; ++c)
            t.normal[c] = F32At(bytes, at + 4 * c);
        for (int v = 0; v < 3; ++v) {
            for (int c = 0; c < 3; ++c)
                t.vertex[v][c] = F32At(bytes, at + 12 + 12 * v + 4 * c);
        }
        // A nonzero attribute field also fails the parse, and the mesh then holds just the
        // triangles before it; use the mesh only after true.
        if (bytes[at + 48] != 0 || bytes[at + 49] != 0) return false;
        mesh.triangles.push_back(t);
    }
    return true;
}

bool ReadBinaryStl(const std::string& path, StlMesh& mesh) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseBinaryStl(bytes, mesh);
}

bool IsClosedMesh(const std::vector<Triangle>& triangles) {
    if (triangles.empty()) return false;
    std::map<std::tuple<float, float, float>, int> ids;
    auto id = [&ids](const std::array<float, 3>& p) {
        // emplace keeps an existing entry, so a repeated point gets its old number back and a new
        // one gets the next free number.
        return ids.emplace(std::make_tuple(p[0], p[1], p[2]), static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> directed;
    for (const Triangle& t : triangles) {
        const int v[3] = {id(t.vertex[0]), id(t.vertex[1]), id(t.vertex[2])};
        for (int k = 0; k < 3; ++k) {
            // An edge between two equal points is skipped, as it has no opposite direction to be
            // matched with.
            if (v[k] != v[(k + 1) % 3]) ++directed[{v[k], v[(k + 1) % 3]}];
        }
    }
    for (const auto& [edge, count] : directed) {
        // A count above one means that two triangles run along the edge the same way, as with a
        // duplicated or flipped triangle.
        if (count != 1) return false;
        const auto back = directed.find({edge.second, edge.first});
        if (back == directed.end() || back->second != 1) return false;
    }
    return true;
}

Bounds MeshBounds(const std::vector<Triangle>& triangles) {
    // The limits start inverted so that the first vertex replaces them; an empty list returns them
    // unchanged.
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
              std::numeric_limits<float>::lowest()}};
    for (const Triangle& t : triangles) {
        for (const auto& v : t.vertex) {
            for (int c = 0; c < 3; ++c) {
                b.min[c] = std::min(b.min[c], v[c]);
                b.max[c] = std::max(b.max[c], v[c]);
            }
        }
    }
    return b;
}

double MeshVolume(const std::vector<Triangle>& triangles) {
    double sum = 0.0;
    for (const Triangle& t : triangles) {
        const auto& a = t.vertex[0];
        const auto& b = t.vertex[1];
        const auto& c = t.vertex[2];
        const double cx = double(b[1]) * c[2] - double(b[2]) * c[1];
        const double cy = double(b[2]) * c[0] - double(b[0]) * c[2];
        const double cz = double(b[0]) * c[1] - double(b[1]) * c[0];
        // Adds a · (b × c), six times the signed volume of the tetrahedron. The corners (1,0,0),
        // (0,1,0), (0,0,1) add 1, which gives 1/6 in the end.
        sum += a[0] * cx + a[1] * cy + a[2] * cz;
    }
    return sum / 6.0;
}

} // namespace cadbridge_test
