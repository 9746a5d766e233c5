// Helpers shared by the stock tests: stocks with known material, and board comparison.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"

namespace stocktest {

// Runs `body` on a thread of its own and waits for it. A body still blocked after the limit ends the
// program: it holds references to the caller's objects, and a later test could wake it.
inline void ReturnsWithin(std::chrono::seconds limit, const char* what, std::function<void()> body) {
    auto done = std::make_shared<std::promise<void>>();
    auto returned = done->get_future();
    std::thread([done, body = std::move(body)] {
        body();
        done->set_value();
    }).detach();
    if (returned.wait_for(limit) == std::future_status::ready) return;
    std::fprintf(stderr, "%s did not return within %lld s\n", what, static_cast<long long>(limit.count()));
    std::_Exit(1);
}

inline BassBar Bar(int level, int width, uint8_t aux, uint8_t colour = 1) {
    BassBar b{};
    b.bz = BarCode(width, level);
    b.aux = aux;
    b.colL = colour;
    b.colU = colour;
    return b;
}

inline int Level(const SLbass* s, double z) {
    return static_cast<int>(std::trunc((z - s->BassOriginInBody.z) * s->pExt->dZScale + 0.5));
}

// Puts the axis-parallel box lo..hi (body coordinates) into a formed stock's boards,
// as the profile the dexel model holds for it: on each board line that meets the
// box, one run whose width is the box's extent along that board.
inline void FillBox(SLbass* s, qxpos lo, qxpos hi, uint8_t colour = 1) {
    SLbassExt* e = s->pExt;
    const double d = s->dTileSize;
    const int z0 = Level(s, lo.z), z1 = Level(s, hi.z);
    auto run = [&](BassBarList& list, double a0, double lineAt, double lineLo, double lineHi, double from,
                   double to, uint8_t board) {
        list.clear();
        if (lineAt < lineLo || lineAt > lineHi) return;
        const double s0 = std::fmax(a0, from), s1 = std::fmin(a0 + d, to);
        if (!(s1 > s0)) return;
        int width = 0;
        uint8_t side = 0;
        if (s0 <= a0 && s1 >= a0 + d) {
            width = 1024;
        } else if (s0 <= a0) {
            width = static_cast<int>(std::trunc((s1 - a0) / s->dSubSize + 0.5));
            side = BassAux::Ms;
        } else if (s1 >= a0 + d) {
            width = static_cast<int>(std::trunc((a0 + d - s0) / s->dSubSize + 0.5));
        } else {
            return; // narrower than a tile: not representable on one board
        }
        list.push_back(Bar(z0, width, board | side | BassAux::Up, colour));
        list.push_back(Bar(z1, width, board | side | BassAux::Low, colour));
        list[0].nrmL[2] = -127;
        list[1].nrmU[2] = 127;
    };
    for (int r = 0; r < e->nTileCntY; ++r) {
        for (int c = 0; c < e->nTileCntX; ++c) {
            const int t = BassTileNo(*e, c, r);
            const double x0 = s->BassOriginInBody.x + c * d;
            const double y0 = s->BassOriginInBody.y + r * d;
            run(e->pBoards->xBoards[t], x0, y0, lo.y, hi.y, lo.x, hi.x, BassAux::XBoard);
            run(e->pBoards->yBoards[t], y0, x0, lo.x, hi.x, lo.y, hi.y, 0);
        }
    }
}

inline bool SameBar(const BassBar& a, const BassBar& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every board of every tile holds byte-identical elements.
inline ::testing::AssertionResult SameBoards(const SLbass* a, const SLbass* b) {
    const SLbassExt* ea = a->pExt;
    const SLbassExt* eb = b->pExt;
    if (ea->nTileCntX != eb->nTileCntX || ea->nTileCntY != eb->nTileCntY)
        return ::testing::AssertionFailure() << "grids differ";
    for (int t = 1; t <= ea->nTileCnt; ++t) {
        for (int board = 0; board < 2; ++board) {
            const auto& la = board ? ea->pBoards->yBoards[t] : ea->pBoards->xBoards[t];
            const auto& lb = board ? eb->pBoards->yBoards[t] : eb->pBoards->xBoards[t];
            if (la.size() != lb.size())
                return ::testing::AssertionFailure()
                       << "tile " << t << " board " << board << " sizes " << la.size() << " vs " << lb.size();
            for (size_t i = 0; i < la.size(); ++i)
                if (!SameBar(la[i], lb[i]))
                    return ::testing::AssertionFailure()
                           << "tile " << t << " board " << board << " element " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

struct StockPtr {
    SLbass* p = slCreateBass();
    ~StockPtr() { slDestroyBass(p); }
    SLbass* operator->() const { return p; }
    operator SLbass*() const { return p; }
};

struct FacetsPtr {
    tagfacets* p;
    ~FacetsPtr() { slDestroyFacets(p); }
    operator tagfacets*() const { return p; }
    tagfacets* operator->() const { return p; }
};

// The volume a tool sweeps in one move, as a closed box with outward normals and colour 7.
inline FacetsPtr SweptBox(qxpos lo, qxpos hi) {
    const qxpos c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    qxpos normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    FacetsPtr set{slCreateFacets(12)};
    for (int f = 0; f < 6; ++f) {
        qxpos a = c[faces[f][0]], b = c[faces[f][1]], d = c[faces[f][2]], e = c[faces[f][3]];
        slInputFposFacets(set, 2 * f, &a, &b, &d, &normals[f], &normals[f], &normals[f], 7, 0);
        slInputFposFacets(set, 2 * f + 1, &a, &d, &e, &normals[f], &normals[f], &normals[f], 7, 0);
    }
    slSetMinMaxFacets(set);
    return set;
}

} // namespace stocktest
