// The occupancy grid of a milled stock round its turning axis: rasterising the stock's boards, the
// outline trace and the traced spans.
#include "cutsolid/revolved/rvlmillcut.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>

#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassthreadpool.h"

namespace cutsolid::revolved {

namespace {

// Cells covering a length with its far border included (a point there lies in a cell of its own), one
// more for a remainder.
int32_t CellCount(double length, double pitch) {
    const double n = std::trunc(length / pitch);
    return static_cast<int32_t>(n) + 1 + (std::fabs(length - n * pitch) >= 1e-10 ? 1 : 0);
}

double PhysicalMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0
               ? std::floor(static_cast<double>(pages) * static_cast<double>(page) / 1048576.0)
               : 0.0;
}

struct Piece {
    qxpos p, q;
    uint8_t colour;
};

// Calls f(piece) for the pieces of every material run of one board: the lower piece from the material
// side of the edge to the run's lowest vertex, the run's profile between its vertices, and the upper
// piece from its top vertex back to the material side.
template <class F>
void BoardPieces(const BassBarList& list, qxpos corner, qxpos along, double zOrigin, double zStep, F&& f) {
    auto at = [&](const BassBar& v, const BassBar& side) {
        const double w = BarWidth(v) / 1024.0;
        const double t = (side.aux & BassAux::Ms) ? w : 1.0 - w;
        return qxpos{corner.x + t * along.x, corner.y + t * along.y, zOrigin + BarLevel(v) * zStep};
    };
    auto edgeEnd = [&](const BassBar& v, const BassBar& side) {
        const double t = (side.aux & BassAux::Ms) ? 0.0 : 1.0;
        return qxpos{corner.x + t * along.x, corner.y + t * along.y, zOrigin + BarLevel(v) * zStep};
    };
    const size_t n = list.size();
    for (size_t i = 0; i < n;) {
        if (!(list[i].aux & BassAux::Up) || i + 1 >= n) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j + 1 < n && (list[j].aux & BassAux::Up))
            ++j;
        f(Piece{edgeEnd(list[i], list[i + 1]), at(list[i], list[i + 1]), list[i].colL});
        for (size_t k = i; k < j; ++k)
            f(Piece{at(list[k], list[k + 1]), at(list[k + 1], list[k + 1]), list[k].colU});
        f(Piece{at(list[j], list[j]), edgeEnd(list[j], list[j]), list[j].colU});
        i = j + 1;
    }
}

} // namespace

CGrid2DBTR::CGrid2DBTR(double zLow, double zHigh, double rMax, double p) : pitch(p), originZ(zLow) {
    cols = CellCount(zHigh - zLow, p);
    rows = CellCount(rMax, p);
    size = cols * rows;
    cells.assign(static_cast<size_t>(std::max(size, 0)), 0);
    colors.assign(cells.size(), 0);
}

void CGrid2DBTR::Fill(double z0, double r0, double z1, double r1, uint8_t colour, uint8_t* c,
                      uint8_t* k) const {
    Walk(z0, r0, z1, r1, [&](int col, int row) {
        if (!In(col, row)) return;
        c[Index(col, row)] = 1;
        k[Index(col, row)] = colour;
    });
}

long CGrid2DBTR::InputBass(const SLbass* stock, double zMin, double zMax) {
    (void)zMin;
    (void)zMax;
    const SLbassExt* e = stock->pExt;
    if (e == nullptr || e->pBoards == nullptr || size <= 0) return -1;
    BassThreadPool& pool = BassThreadPool::Instance();
    long n = std::max<long>(1, static_cast<long>(pool.GetSize()));
    if (20.0 * std::floor(static_cast<double>(size) * n / 1048576.0) > PhysicalMegabytes()) n = 1;
    const double d = stock->dTileSize;
    const qxpos o = stock->BassOriginInBody;
    auto offGrid = [](double q) { return std::fabs(q - std::trunc(q + 0.5)) > 1e-10; };
    const bool offAxis = offGrid(o.x / d) || offGrid(o.y / d);
    std::vector<std::vector<uint8_t>> jobCells(static_cast<size_t>(n)), jobColours(static_cast<size_t>(n));
    std::atomic<int32_t> next{0};
    const int32_t tiles = e->nTileCntX * e->nTileCntY;
    auto job = [&, this](size_t k) {
        std::vector<uint8_t>& c = jobCells[k];
        std::vector<uint8_t>& colour = jobColours[k];
        c.assign(static_cast<size_t>(size), 0);
        colour.assign(static_cast<size_t>(size), 0);
        auto radial = [&](const Piece& piece) {
            const qxpos &P = piece.p, &Q = piece.q;
            const double rP = std::hypot(P.x, P.y), rQ = std::hypot(Q.x, Q.y);
            if (offAxis && !(P.x * Q.x >= 1e-10 && P.y * Q.y >= 1e-10)) {
                // The piece may pass the axis' planes: split it where it comes closest to the axis.
                const double dx = Q.x - P.x, dy = Q.y - P.y, len2 = dx * dx + dy * dy;
                const double t = len2 > 0 ? std::clamp(-(P.x * dx + P.y * dy) / len2, 0.0, 1.0) : 0.0;
                const qxpos C{P.x + t * dx, P.y + t * dy, P.z + t * (Q.z - P.z)};
                auto same = [](const qxpos& a, const qxpos& b) {
                    return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10 &&
                           std::fabs(a.z - b.z) <= 1e-10;
                };
                if (!same(C, P) && !same(C, Q)) {
                    const double rC = std::hypot(C.x, C.y);
                    Fill(P.z, rP, C.z, rC, piece.colour, c.data(), colour.data());
                    Fill(C.z, rC, Q.z, rQ, piece.colour, c.data(), colour.data());
                    return;
                }
            }
            Fill(P.z, rP, Q.z, rQ, piece.colour, c.data(), colour.data());
        };
        for (int32_t t; (t = next.fetch_add(1, std::memory_order_relaxed)) < tiles;) {
            const int32_t col = t % e->nTileCntX, row = t / e->nTileCntX;
            const int32_t no = BassTileNo(*e, col, row);
            const qxpos corner{o.x + col * d, o.y + row * d, 0};
            BoardPieces(e->pBoards->xBoards[static_cast<size_t>(no)], corner, {d, 0, 0}, o.z, e->dZStep,
                        radial);
            BoardPieces(e->pBoards->yBoards[static_cast<size_t>(no)], corner, {0, d, 0}, o.z, e->dZStep,
                        radial);
        }
    };
    if (n == 1) {
        job(0);
    } else {
        for (long k = 0; k < n; ++k)
            pool.Push([&job, k](long) { job(static_cast<size_t>(k)); });
        pool.Wait();
        // Disjoint chunks of the grid, each OR-ed together from every job's grids.
        const int32_t q = size / static_cast<int32_t>(n) + 1;
        for (long k = 0; k < n; ++k) {
            pool.Push([&, k](long) {
                for (int32_t i = static_cast<int32_t>(k) * q; i < std::min<int32_t>((k + 1) * q, size); ++i)
                    for (long j = 1; j < n; ++j) {
                        jobCells[0][static_cast<size_t>(i)] |=
                            jobCells[static_cast<size_t>(j)][static_cast<size_t>(i)];
                        jobColours[0][static_cast<size_t>(i)] |=
                            jobColours[static_cast<size_t>(j)][static_cast<size_t>(i)];
                    }
            });
        }
        pool.Wait();
    }
    cells = std::move(jobCells[0]);
    colors = std::move(jobColours[0]);
    // The solid part of the axis row is made continuous; a hollow stock keeps its empty axis row.
    const auto first = std::find(cells.begin(), cells.end(), uint8_t{1});
    if (first != cells.end() && first - cells.begin() < cols) {
        int last = cols - 1;
        while (last >= 0 && cells[static_cast<size_t>(last)] != 1)
            --last;
        for (int i = static_cast<int>(first - cells.begin()) + 1; i < last; ++i)
            cells[static_cast<size_t>(i)] = 1;
    }
    return 0;
}

int CGrid2DBTR::TraceOutline(double z, double x) {
    if (traced) return -1;
    int c = static_cast<int>(std::trunc((z - originZ) / pitch));
    int r = static_cast<int>(std::trunc((x - originR) / pitch));
    if (!In(c, r) || !(cells[static_cast<size_t>(Index(c, r))] & kMaterial)) {
        bool found = false;
        for (int k = 0; k < 8 && !found; ++k) {
            const int nc = c + kDirColumn[k], nr = r + kDirRow[k];
            if (In(nc, nr) && (cells[static_cast<size_t>(Index(nc, nr))] & kMaterial)) {
                c = nc, r = nr;
                found = true;
            }
        }
        if (!found) return -1;
    }
    const int start = Index(c, r);
    cells[static_cast<size_t>(start)] = 3;
    int dir = 3;
    // Each outline cell is entered from at most eight directions: more steps than that never close.
    for (int64_t steps = 0; steps <= 8 * static_cast<int64_t>(size); ++steps) {
        int e = -1;
        for (int k = 0; k < 8; ++k) {
            const int t = (dir + 5 + k) % 8;
            const int nc = c + kDirColumn[t], nr = r + kDirRow[t];
            if (In(nc, nr) && (cells[static_cast<size_t>(Index(nc, nr))] & kMaterial)) {
                e = t;
                break;
            }
        }
        if (e < 0) return -1;
        const int nc = c + kDirColumn[e], nr = r + kDirRow[e];
        cells[static_cast<size_t>(Index(nc, nr))] = 3;
        if (e % 2 == 0) {
            // A diagonal step keeps the outline edge-connected through the cell beside it.
            const int sc = c + kDirColumn[e + 1], sr = r + kDirRow[e + 1];
            if (In(sc, sr)) cells[static_cast<size_t>(Index(sc, sr))] = 3;
        }
        c = nc, r = nr, dir = e;
        if (Index(c, r) == start) {
            traced = true;
            return 0;
        }
    }
    return -1;
}

int CGrid2DBTR::FindDeparture(int cell) {
    std::deque<int> queue{cell};
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        if (at < 0 || at >= size) return -1;
        cells[static_cast<size_t>(at)] |= kSearched;
        const int c = at % cols, r = at / cols;
        for (int k = 0; k < 8; ++k) {
            const int nc = c + kDirColumn[k], nr = r + kDirRow[k];
            if (!In(nc, nr)) continue;
            const int i = Index(nc, nr);
            const uint8_t b = cells[static_cast<size_t>(i)];
            if (!(b & kOutline) || (b & kSearched)) continue;
            if (!(b & kNearProfile)) return i;
            // Marked now so that a cell is queued once.
            cells[static_cast<size_t>(i)] |= kSearched;
            queue.push_back(i);
        }
    }
    return -1;
}

void CGrid2DBTR::BuildChain(int c, int r, const std::vector<Run>& runs, uint8_t colour,
                            MillCutPolyline& out) const {
    for (size_t i = 0; i < runs.size(); ++i) {
        int dc = runs[i].count * kDirColumn[runs[i].dir], dr = runs[i].count * kDirRow[runs[i].dir];
        // A staircase of single steps becomes one slanted segment.
        if (i + 1 < runs.size() && (runs[i].count == 1 || runs[i + 1].count == 1)) {
            ++i;
            dc += runs[i].count * kDirColumn[runs[i].dir];
            dr += runs[i].count * kDirRow[runs[i].dir];
        }
        out.push_back({originZ + c * pitch, originR + r * pitch, originZ + (c + dc) * pitch,
                       originR + (r + dr) * pitch, colour});
        c += dc;
        r += dr;
    }
}

bool CGrid2DBTR::TraceSpan(int c, int r, MillCutPolyline& out) {
    if (!traced) return false;
    uint8_t colour = 0;
    if (In(c, r)) {
        cells[static_cast<size_t>(Index(c, r))] = kChained;
        colour = colors[static_cast<size_t>(Index(c, r))];
    }
    int chainC = c, chainR = r;
    std::vector<Run> runs;
    int count = 1;
    static constexpr int kOrder[8] = {1, 3, 5, 7, 0, 2, 4, 6};
    for (;;) {
        int e = -1;
        for (const int k : kOrder) {
            const int nc = c + kDirColumn[k], nr = r + kDirRow[k];
            if (In(nc, nr) && (cells[static_cast<size_t>(Index(nc, nr))] & 6) == kOutline) {
                e = k;
                break;
            }
        }
        if (e < 0) break;
        c += kDirColumn[e];
        r += kDirRow[e];
        const auto i = static_cast<size_t>(Index(c, r));
        cells[i] = kChained;
        if (!runs.empty() && runs.back().dir == e)
            ++runs.back().count;
        else
            runs.push_back({1, e});
        ++count;
        if (colors[i] != colour) {
            BuildChain(chainC, chainR, runs, colour, out);
            chainC = c, chainR = r;
            colour = colors[i];
            runs.clear();
        }
    }
    BuildChain(chainC, chainR, runs, colour, out);
    if (count < 5) out.clear();
    return !out.empty();
}

} // namespace cutsolid::revolved
