#pragma once

// The tool paths the stock benchmarks cut and the board hash they check, without the
// benchmark library, so the tests can run the same paths.
#include <cmath>
#include <cstdint>
#include <vector>

#include "cutsolid/sltypes.h"
#include "cutsolid/stock/bassext.h"

namespace stockbench {

// Tool positions along an outward spiral inside a 100 x 100 stock, 5 below its top at 50.
inline std::vector<qxpos> Spiral(int moves) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<qxpos> p;
    p.reserve(static_cast<size_t>(moves));
    for (int i = 0; i < moves; ++i) {
        const double f = double(i) / moves;
        const double a = f * 2 * kPi * 20;
        const double rad = 2 + 42 * f;
        p.push_back({50 + rad * std::cos(a), 50 + rad * std::sin(a), 45});
    }
    return p;
}

// Tool positions of a program of many short moves: `rings` concentric rings of 500
// straight segments each around (36, 36.5), 1.5 apart from radius 32 inwards, the tool
// tip at 1 in a stock 2.1 high.
inline std::vector<qxpos> Rings(int rings) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<qxpos> p;
    p.reserve(static_cast<size_t>(rings) * 500);
    for (int k = 0; k < rings; ++k) {
        const double rad = 32 - 1.5 * k;
        for (int j = 0; j < 500; ++j) {
            const double a = 2 * kPi * j / 500;
            p.push_back({36 + rad * std::cos(a), 36.5 + rad * std::sin(a), 1});
        }
    }
    return p;
}

// Tool positions of a whole short-move program in the same plate: ten levels 0.1 apart
// from 2.0 down to 1.1, each the 20 rings of Rings(20) joined by one step-over move
// per ring, between an approach, a plunge, a retract and a return home: 100,204 moves.
inline std::vector<qxpos> RingsProgram() {
    const std::vector<qxpos> rings = Rings(20);
    std::vector<qxpos> p;
    p.reserve(100204);
    p.push_back({36, 36.5, 10});
    p.push_back({rings.front().x, rings.front().y, 10});
    for (int level = 0; level < 10; ++level) {
        const double z = 2.0 - 0.1 * level;
        for (size_t k = 0; k < rings.size(); ++k) {
            p.push_back({rings[k].x, rings[k].y, z});
            // After the last segment of a ring the tool steps over to the next ring's start.
            if (k % 500 == 499) {
                const qxpos& next = rings[(k + 1) % rings.size()];
                p.push_back({next.x, next.y, z});
            }
        }
    }
    p.push_back({p.back().x, p.back().y, 10});
    p.push_back({36, 36.5, 10});
    return p;
}

// FNV-1a hash of every board of every tile, byte for byte.
inline uint64_t BoardHash(const SLbass* s) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    const SLbassExt* e = s->pExt;
    for (int32_t t = 1; t <= e->nTileCnt; ++t) {
        for (const BassBarList* list :
             {&e->pBoards->xBoards[static_cast<size_t>(t)], &e->pBoards->yBoards[static_cast<size_t>(t)]}) {
            const uint64_t n = list->size();
            mix(&n, sizeof n);
            mix(list->data(), list->size() * sizeof(BassBar));
        }
    }
    return h;
}

} // namespace stockbench
