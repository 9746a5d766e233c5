// Helpers shared by the facet-mesh sources: normal packing, block addressing, storage and tree release.
#pragma once

#include <cmath>
#include <cstdint>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

namespace cutsolid::facets {

inline constexpr double kDoubleMax = 1.7976931348623157e308;

// Component * 127 truncated toward zero; values outside [-1, 1] keep the low 8 bits of the product.
inline int8_t PackComponent(double c) {
    if (!std::isfinite(c)) return 0;
    double t = std::trunc(c * 127.0);
    if (t > 2147483647.0 || t < -2147483648.0) return 0;
    return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(t)) & 0xFFu));
}

// Exact decoding (byte / 127), so packing a decoded value again gives back the same byte.
inline double UnpackComponent(int8_t b) {
    return static_cast<double>(b) / 127.0;
}

// The shared decode table's value of a packed byte: byte / 127 rounded to three decimals, -128 as 0.
inline double TableComponent(int8_t b) {
    return slGetNrm8ToDoubleTbl()[static_cast<uint8_t>(b)];
}

// p * M for a row vector with the translation in the fourth row.
inline qxpos TransformPoint(const qxpos& p, const tagSLm4x4s& m) {
    return qxpos{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                 p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                 p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}
inline qxpos TransformVector(const qxpos& p, const tagSLm4x4s& m) {
    return qxpos{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0],
                 p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1],
                 p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2]};
}

inline void PackNormal(tagfacetpack& p, const qxpos& n) {
    p.nx = PackComponent(n.x);
    p.ny = PackComponent(n.y);
    p.nz = PackComponent(n.z);
}

inline qxpos UnpackNormal(const tagfacetpack& p) {
    return qxpos{UnpackComponent(p.nx), UnpackComponent(p.ny), UnpackComponent(p.nz)};
}

inline qxpos Sub(const qxpos& a, const qxpos& b) {
    return qxpos{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline qxpos Add(const qxpos& a, const qxpos& b) {
    return qxpos{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline qxpos Scale(const qxpos& a, double s) {
    return qxpos{a.x * s, a.y * s, a.z * s};
}
inline double Dot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline qxpos Cross(const qxpos& a, const qxpos& b) {
    return qxpos{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const qxpos& a) {
    return std::sqrt(Dot(a, a));
}

// A text item that is a decimal number to its last character: an optional sign, digits with at most one
// point (at least one digit), an optional exponent with digits. The number scanners read an item only
// as far as it goes, so a decimal comma, a unit or a second point would give a silently wrong value.
inline bool IsNumberText(const wchar_t* s) {
    auto digits = [&s] {
        const wchar_t* from = s;
        while (*s >= L'0' && *s <= L'9')
            ++s;
        return s != from;
    };
    if (*s == L'+' || *s == L'-') ++s;
    bool mantissa = digits();
    if (*s == L'.') {
        ++s;
        mantissa = digits() || mantissa;
    }
    if (!mantissa) return false;
    if (*s == L'e' || *s == L'E') {
        ++s;
        if (*s == L'+' || *s == L'-') ++s;
        if (!digits()) return false;
    }
    return *s == 0;
}

// An optional sign and digits, nothing else.
inline bool IsIntegerText(const wchar_t* s) {
    if (*s == L'+' || *s == L'-') ++s;
    if (*s < L'0' || *s > L'9') return false;
    while (*s >= L'0' && *s <= L'9')
        ++s;
    return *s == 0;
}

// Storage position of triangle `index` and the start of its nine values in its block.
struct FacetSlot {
    int32_t position;
    int32_t block;
    int32_t offset;
};
inline FacetSlot SlotOf(const tagfacets& set, int32_t index) {
    const int32_t p = set.order[index];
    return FacetSlot{p, p / kFacetsBlockTriangles, 9 * (p % kFacetsBlockTriangles)};
}
inline double* VertexValues(const tagfacets& set, const FacetSlot& s) {
    return set.vtxBlocks[s.block] + s.offset;
}
inline float* NormalValues(const tagfacets& set, const FacetSlot& s) {
    return set.nrmBlocks[s.block] + s.offset;
}
inline qxpos VertexAt(const double* v, int k) {
    return qxpos{v[3 * k], v[3 * k + 1], v[3 * k + 2]};
}
inline qxpos NormalAt(const float* n, int k) {
    return qxpos{n[3 * k], n[3 * k + 1], n[3 * k + 2]};
}

// Allocates storage for count > 0 triangles into a record whose storage is empty; -1 on failure (the
// caller then releases it with ResetFacetsStorage).
long InitFacetsStorage(tagfacets& set, int32_t count);
// Frees blocks, arrays, colours, order table and tree, then zeroes the whole record.
void ResetFacetsStorage(tagfacets& set);

// Releases a bounding-volume tree attached to a mesh or set and clears the pointer.
void ReleaseFacetTree(tagaabbtreemodel*& tree);
// Union of the leaf boxes of a tree (centre -/+ half extents); false when the tree has no leaf boxes.
bool FacetTreeBox(const tagaabbtreemodel* tree, qxpos& min, qxpos& max);

// Degeneracy test shared by the mesh checks and the STL routines: every component of (p1-p0) x (p2-p0)
// below 1e-10 in magnitude (absolute, not scaled by the triangle's size).
bool IsDegenerate(const qxpos& p0, const qxpos& p1, const qxpos& p2);

// Frees one polygon record with its arrays.
void FreeFacetList(tagfacetlist* poly);

// Clears the STL reader's options for the next read (forced format, inversion), as every read does; for
// callers that refuse their arguments before reading.
void ClearStlReadOptions();

// Records why the pointer-returning STL set builder failed (slGetFacetLastError).
void SetFacetLastError(long code);

} // namespace cutsolid::facets
