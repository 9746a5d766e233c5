// Front half of cutting a stock: tool moves along a spiral pocket are rasterised
// block by block on the worker pool into per-worker cut packet tables, and every
// touched tile's packets are converted into tool profiles. Reports moves/s and
// tiles touched/s for a flat and a ball end mill (about 2,000 triangles each) at
// the default tile size and at a 4x finer one, with 1, 2, 4 and 8 workers.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cutsolid/slbass.h"
#include "stockbench.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/basspacket.h"
#include "cutsolid/stock/bassshader.h"
#include "cutsolid/stock/basssubtract.h"
#include "cutsolid/stock/bassthreadpool.h"

namespace {

// Times the rasterising of a tool along a spiral path, without applying the result to the stock.
// Each move is laid out as a grid of blocks, and each block becomes one pool job. A job shades the
// whole tool mesh through BassShader, whose callback files spans per tile in the running worker's
// own area, then turns the touched tiles' packets into bars and empties the area for the next job.
// Jobs share only read data and one atomic counter, so moves are queued without waiting for each
// other.
constexpr double kPi = 3.14159265358979323846;

struct Tri {
    qxpos p[3];
    qxpos n[3];
};

// Splits the quad along a-c, each corner keeping its own normal. Corners must go around the
// outline in order, or the two triangles overlap.
void AddQuad(std::vector<Tri>& out, qxpos a, qxpos b, qxpos c, qxpos d, qxpos na, qxpos nb, qxpos nc,
             qxpos nd) {
    out.push_back({{a, b, c}, {na, nb, nc}});
    out.push_back({{a, c, d}, {na, nc, nd}});
}

// Flat end mill: radius r, flute length h, n facets around (4n triangles).
std::vector<Tri> FlatMill(double r, double h, int n) {
    std::vector<Tri> t;
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        const qxpos d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
        const qxpos b0{r * d0.x, r * d0.y, 0}, b1{r * d1.x, r * d1.y, 0};
        const qxpos t0{b0.x, b0.y, h}, t1{b1.x, b1.y, h};
        // The side takes the radial directions as corner normals, so neighbouring facets agree
        // along their shared edge. The caps below are fans around the axis, the bottom one listing
        // b1 before b0 so that it winds downwards.
        AddQuad(t, b0, b1, t1, t0, d0, d1, d1, d0);
        t.push_back({{{0, 0, 0}, b1, b0}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}});
        t.push_back({{{0, 0, h}, t0, t1}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}});
    }
    return t;
}

// Ball end mill: hemisphere of radius r below a cylinder of length h.
std::vector<Tri> BallMill(double r, double h, int around, int rings) {
    std::vector<Tri> t;
    auto sphere = [&](double lat, double lon) {
        // Latitude 0 is the equator at z = r and latitude pi/2 the tip at z = 0, so the tool's
        // origin is its lowest point, as with the flat mill.
        const qxpos n{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), -std::sin(lat)};
        return std::pair<qxpos, qxpos>{{r * n.x, r * n.y, r + r * n.z}, n};
    };
    for (int k = 0; k < rings; ++k) {
        const double l0 = kPi / 2 * k / rings, l1 = kPi / 2 * (k + 1) / rings;
        for (int i = 0; i < around; ++i) {
            const double a0 = 2 * kPi * i / around, a1 = 2 * kPi * (i + 1) / around;
            auto [p00, n00] = sphere(l0, a0);
            auto [p01, n01] = sphere(l0, a1);
            auto [p10, n10] = sphere(l1, a0);
            auto [p11, n11] = sphere(l1, a1);
            // On the last ring p10 and p11 both fall on the tip, so the quad's second triangle
            // shrinks to practically no area. It still counts towards the mesh's size.
            AddQuad(t, p00, p01, p11, p10, n00, n01, n11, n10);
        }
    }
    // The cylinder starts at the equator, where the sphere's normals are also purely radial, so
    // shading runs on smoothly. It gets only a top cap, because the hemisphere closes the bottom.
    for (int i = 0; i < around; ++i) {
        const double a0 = 2 * kPi * i / around, a1 = 2 * kPi * (i + 1) / around;
        const qxpos d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
        const qxpos b0{r * d0.x, r * d0.y, r}, b1{r * d1.x, r * d1.y, r};
        const qxpos t0{b0.x, b0.y, r + h}, t1{b1.x, b1.y, r + h};
        AddQuad(t, b0, b1, t1, t0, d0, d1, d1, d0);
        t.push_back({{{0, 0, r + h}, t0, t1}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}});
    }
    return t;
}

// Working memory of one pool worker, kept across jobs so that its storage can be reused. It needs
// no lock as long as only the worker with that index uses it, and a job must leave table and
// touched empty.
struct Worker {
    BassPacketTable table;
    BassPacketScratch scratch;
    BassBarList bars;
    std::vector<int32_t> touched;
};

void ShadeMoves(benchmark::State& state, bool ball) {
    const long workers = state.range(0);
    const double factor = static_cast<double>(state.range(1));
    slBassThreadPoolInit(workers);
    SLbass* stock = slCreateBass();
    slSetBassItems(stock, 1, factor);
    qxpos lo{0, 0, 0}, hi{100, 100, 50};
    slFormBass(stock, &lo, &hi);
    const SLbassExt* e = stock->pExt;
    // Flat: 4 x 500 = 2,000 triangles. Ball: 2 x 50 x 19 + 3 x 50 = 2,050. Both have radius 5 and
    // height 25 (for the ball 5 + 20), which the bounding box of each move below repeats; change
    // them together.
    const std::vector<Tri> tool = ball ? BallMill(5, 20, 50, 19) : FlatMill(5, 25, 500);
    const std::vector<qxpos> path = stockbench::Spiral(10000);
    std::vector<Worker> areas(BassThreadPool::kMaxWorkers);
    for (Worker& w : areas)
        w.table.Init(32, 32);
    std::atomic<int64_t> tilesTouched{0};

    for (auto _ : state) {
        for (const qxpos& at : path) {
            qxpos mn{at.x - 5, at.y - 5, at.z}, mx{at.x + 5, at.y + 5, at.z + 25};
            const BassBlockLayout l = BassLayoutBlocks(stock, mn, mx);
            std::vector<BassThreadPool::Task> jobs;
            for (int32_t j = 0; j < l.ny; ++j) {
                for (int32_t i = 0; i < l.nx; ++i) {
                    // Blocks are half-open and the last one is cut off at the layout's end: with
                    // x0 = 3, bw = 32 and x1 = 50 they are 3 to 35 and 35 to 50.
                    const int32_t bx0 = l.x0 + i * l.bw, bx1 = std::min(l.x0 + (i + 1) * l.bw, l.x1);
                    const int32_t by0 = l.y0 + j * l.bh, by1 = std::min(l.y0 + (j + 1) * l.bh, l.y1);
                    // The block bounds and the position are captured by value because they change
                    // or go away while the job is still queued. What is captured by reference
                    // lives until after the wait.
                    jobs.push_back([&, bx0, bx1, by0, by1, at](long w) {
                        Worker& wk = areas[static_cast<size_t>(w)];
                        const int32_t bw = bx1 - bx0;
                        BassShader sh(2, bx0, by0, bx1, by1,
                                      [&](SLbass*, int32_t n, const int32_t* z, const int32_t* wd,
                                          const tagNrm8x2s* rec, const int32_t* col, const int32_t* row) {
                                          // Records are consumed in pairs, k with k + 1; an odd
                                          // one left at the end is ignored.
                                          for (int32_t k = 0; k + 1 < n; k += 2) {
                                              // Tile numbers within the block start at 1 and run
                                              // row by row: column 2 of row 1 in a block 32 wide
                                              // is 1 + 2 + 32 = 35.
                                              const int32_t local = 1 + (col[k] - bx0) + (row[k] - by0) * bw;
                                              tagNrm8x2s up = rec[k + 1];
                                              int32_t uz = z[k + 1], uw = wd[k + 1];
                                              // With this bit set in the second record, the first
                                              // one serves as both ends of the span, and the
                                              // second end gets width 0.
                                              if (up.aux & 2) up = rec[k], uz = z[k], uw = 0;
                                              const size_t slot = wk.table.Slot(local);
                                              // Must come before AddSpan: a tile is noted while
                                              // both its lists are still empty, which is how it
                                              // gets into touched only once per job.
                                              if (wk.table.xLists[slot].records.empty() &&
                                                  wk.table.yLists[slot].records.empty())
                                                  wk.touched.push_back(local);
                                              wk.table.AddSpan(local, z[k], wd[k], rec[k], uz, uw, up);
                                          }
                                      });
                        for (const Tri& t : tool) {
                            qxpos p[3];
                            for (int v = 0; v < 3; ++v)
                                p[v] = {t.p[v].x + at.x, t.p[v].y + at.y, t.p[v].z + at.z};
                            sh.ShadeTriangle(stock, p, t.n, 1, 0);
                        }
                        // Clearing the lists matters as much as converting them: leftover records
                        // would mix into the worker's next block and keep its tiles from being
                        // noted as touched.
                        for (int32_t local : wk.touched) {
                            const size_t slot = wk.table.Slot(local);
                            wk.table.xLists[slot].ToBars(wk.scratch, 0, 0x1FFFFF, wk.bars);
                            wk.table.yLists[slot].ToBars(wk.scratch, 0, 0x1FFFFF, wk.bars);
                            wk.table.xLists[slot].Clear();
                            wk.table.yLists[slot].Clear();
                        }
                        tilesTouched.fetch_add(static_cast<int64_t>(wk.touched.size()),
                                               std::memory_order_relaxed);
                        wk.touched.clear();
                    });
                }
            }
            BassThreadPool::Instance().PushRange(std::move(jobs), 1);
        }
        // Waits once for the whole path, so jobs of different moves may overlap, and the
        // iteration's time includes all of them.
        slBassThreadPoolWait();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(path.size()));
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(path.size()) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    // A tile counts once for every job that touches it, so one crossed by 100 moves adds 100. The
    // plain "tiles" counter is the stock's own tile count.
    state.counters["tiles/s"] =
        benchmark::Counter(static_cast<double>(tilesTouched.load()), benchmark::Counter::kIsRate);
    state.counters["tiles"] = e->nTileCnt;
    state.counters["triangles"] = static_cast<double>(tool.size());
    state.counters["peakRSS_MB"] = stockbench::PeakRssKb() / 1024.0;
    slDestroyBass(stock);
    slBassThreadPoolTerm();
}

void BM_FlatMillSpiral(benchmark::State& state) {
    ShadeMoves(state, false);
}
void BM_BallMillSpiral(benchmark::State& state) {
    ShadeMoves(state, true);
}

} // namespace

BENCHMARK(BM_FlatMillSpiral)->Apply(stockbench::WorkersAndFactors);
BENCHMARK(BM_BallMillSpiral)->Apply(stockbench::WorkersAndFactors);

BENCHMARK_MAIN();
