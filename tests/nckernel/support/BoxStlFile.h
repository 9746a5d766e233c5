#pragma once

#include "cutsolid/slfacets.h"

#include <string>

// The box X0-100 Y0-100 Z-50-0 as twelve outward triangles in a binary STL: a model file written
// triangle by triangle, without the stock export's triangle pair per grid column. 0 or the first
// writer's code.
inline long WriteBoxStl(const std::wstring& path) {
    const double x[2] = {0, 100}, y[2] = {0, 100}, z[2] = {-50, 0};
    auto corner = [&](int i, int j, int k) { return qxpos{x[i], y[j], z[k]}; };
    slSetWriteTypeSTL(0);
    slSetFacetCntSTL(12);
    if (const int r = slOpenFileSTL(path.c_str()); r != 0) return r;
    long result = 0;
    auto quad = [&](qxpos n, qxpos a, qxpos b, qxpos c, qxpos d) {
        for (const int r : {slWriteTriangleSTL(n, a, b, c), slWriteTriangleSTL(n, a, c, d)})
            if (r != 0 && result == 0) result = r;
    };
    quad({0, 0, 1}, corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1));
    quad({0, 0, -1}, corner(0, 0, 0), corner(0, 1, 0), corner(1, 1, 0), corner(1, 0, 0));
    quad({1, 0, 0}, corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1), corner(1, 0, 1));
    quad({-1, 0, 0}, corner(0, 0, 0), corner(0, 0, 1), corner(0, 1, 1), corner(0, 1, 0));
    quad({0, 1, 0}, corner(0, 1, 0), corner(0, 1, 1), corner(1, 1, 1), corner(1, 1, 0));
    quad({0, -1, 0}, corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1));
    if (const int r = slCloseFileSTL(); r != 0 && result == 0) result = r;
    return result;
}
