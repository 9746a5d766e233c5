// Cutting a stock through the asynchronous subtraction pipeline: a flat and a ball
// end mill (about 2,000 triangles each) along 10,000 moves of a spiral pocket in a
// 100 x 100 x 50 stock (default tile size and a 4x finer one), and along 10,000
// short moves (20 rings of 500 segments) in a 72 x 73 x 2.1 plate, with 1, 2, 4 and
// 8 workers; and the flat mill along a whole program of 100,204 short moves in that
// plate (the rings at ten levels) with 1 and 8 workers. Reports moves/s, changed tiles/s, the shares of the
// workers' time in shading, conversion, merging and waiting, peak memory and the board memory per tile after
// the cut, the tiles shaded and the blocks shaded again at their merge; at the default tiles the
// final boards are checked against a reference hash.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cutsolid/slbass.h"
#include "stockbench.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/basssubtract.h"
#include "cutsolid/stock/bassthreadpool.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Mesh {
    std::vector<qxpos> p; // three per triangle
    std::vector<qxpos> n;
    void Tri(qxpos a, qxpos b, qxpos c, qxpos na, qxpos nb, qxpos nc) {
        p.insert(p.end(), {a, b, c});
        n.insert(n.end(), {na, nb, nc});
    }
    void Quad(qxpos a, qxpos b, qxpos c, qxpos d, qxpos na, qxpos nb, qxpos nc, qxpos nd) {
        Tri(a, b, c, na, nb, nc);
        Tri(a, c, d, na, nc, nd);
    }
};

// Flat end mill: radius r, flute length h, n facets around (4n triangles).
Mesh FlatMill(double r, double h, int n) {
    Mesh m;
    const qxpos down{0, 0, -1}, up{0, 0, 1};
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        const qxpos d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
        const qxpos b0{r * d0.x, r * d0.y, 0}, b1{r * d1.x, r * d1.y, 0};
        const qxpos t0{b0.x, b0.y, h}, t1{b1.x, b1.y, h};
        m.Quad(b0, b1, t1, t0, d0, d1, d1, d0);
        m.Tri({0, 0, 0}, b1, b0, down, down, down);
        m.Tri({0, 0, h}, t0, t1, up, up, up);
    }
    return m;
}

// Ball end mill: hemisphere of radius r below a cylinder of length h.
Mesh BallMill(double r, double h, int around, int rings) {
    Mesh m;
    auto sphere = [&](double lat, double lon) {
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
            m.Quad(p00, p01, p11, p10, n00, n01, n11, n10);
        }
    }
    const qxpos up{0, 0, 1};
    for (int i = 0; i < around; ++i) {
        const double a0 = 2 * kPi * i / around, a1 = 2 * kPi * (i + 1) / around;
        const qxpos d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
        const qxpos b0{r * d0.x, r * d0.y, r}, b1{r * d1.x, r * d1.y, r};
        const qxpos t0{b0.x, b0.y, r + h}, t1{b1.x, b1.y, r + h};
        m.Quad(b0, b1, t1, t0, d0, d1, d1, d0);
        m.Tri({0, 0, r + h}, t0, t1, up, up, up);
    }
    return m;
}

tagfacets* ToFacets(Mesh& m) {
    const long count = static_cast<long>(m.p.size() / 3);
    tagfacets* f = slCreateFacets(count);
    for (long i = 0; i < count; ++i)
        slInputFposAryFacets(f, i, &m.p[3 * i], &m.n[3 * i], 2, 1);
    slSetMinMaxFacets(f);
    return f;
}

// Every board of every tile one run of full width over the whole height: a solid block.
void FillSolid(SLbass* s) {
    SLbassExt* e = s->pExt;
    for (int32_t t = 1; t <= e->nTileCnt; ++t) {
        for (int board = 0; board < 2; ++board) {
            BassBarList& list = board == 0 ? e->pBoards->xBoards[static_cast<size_t>(t)]
                                           : e->pBoards->yBoards[static_cast<size_t>(t)];
            const uint8_t side = board == 0 ? BassAux::XBoard : 0;
            BassBar lo{}, hi{};
            lo.bz = BarCode(kBassFullWidth, 0);
            lo.aux = side | BassAux::Up;
            lo.nrmL[2] = -127;
            hi.bz = BarCode(kBassFullWidth, kBassTopLevel);
            hi.aux = side | BassAux::Low;
            hi.nrmU[2] = 127;
            lo.colL = lo.colU = hi.colL = hi.colU = 1;
            list.assign({lo, hi});
        }
    }
}

double BoardBytesPerTile(const SLbass* s) {
    const SLbassExt* e = s->pExt;
    double bytes = 0;
    for (int32_t t = 1; t <= e->nTileCnt; ++t)
        bytes += 2 * sizeof(BassBarList) + (e->pBoards->xBoards[static_cast<size_t>(t)].capacity() +
                                            e->pBoards->yBoards[static_cast<size_t>(t)].capacity()) *
                                               sizeof(BassBar);
    return bytes / e->nTileCnt;
}

int64_t ChangedTiles(const SLbass* s) {
    const SLbassExt* e = s->pExt;
    if (!e->pTileState) return 0;
    int64_t n = 0;
    for (int32_t t = 1; t <= e->nTileCnt; ++t)
        n += BassTestTileState(e->pTileState, t) ? 1 : 0;
    return n;
}

enum class Path { Spiral, Rings, Program };

struct Case {
    bool ball;
    Path path;
};

// Hash of the final boards the engine gave when the benchmark was written (full paths,
// default tiles): faster cutting must leave every board as it was. The ball mill's were taken
// again once tied packet records were ordered whatever order the workers shaded them in.
uint64_t ReferenceHash(const Case& c) {
    if (c.path == Path::Spiral) return c.ball ? 0x5391ddda8d678df3ull : 0x8ce7d3f3af856cc9ull;
    if (c.path == Path::Program) return 0; // no reference taken
    return c.ball ? 0xa8b7db265e023045ull : 0x7a6ecaa1f5352f9dull;
}

void CutMoves(benchmark::State& state, Case c) {
    const long workers = state.range(0);
    const double factor = static_cast<double>(state.range(1));
    slBassThreadPoolInit(workers);
    const bool spiral = c.path == Path::Spiral;
    // Spiral: D10 in a 100 x 100 x 50 block; rings: D6 with 20 mm flutes in a 72 x 73 x 2.1 plate.
    Mesh mesh = spiral ? (c.ball ? BallMill(5, 20, 50, 19) : FlatMill(5, 25, 500))
                       : (c.ball ? BallMill(3, 17, 50, 19) : FlatMill(3, 20, 500));
    tagfacets* tool = ToFacets(mesh);
    std::vector<qxpos> path = spiral                    ? stockbench::Spiral(10000)
                              : c.path == Path::Program ? stockbench::RingsProgram()
                                                        : stockbench::Rings(20);
    // STOCK_BENCH_MOVES cuts only the path's first moves (for runs under callgrind); the
    // reference hashes hold for whole paths only.
    const bool whole = stockbench::KeepFirstMoves(path);
    const qxpos lo{0, 0, 0}, hi = spiral ? qxpos{100, 100, 50} : qxpos{72, 73, 2.1};
    SLbass* stock = slCreateBass();
    slSetBassItems(stock, 1, factor);
    int64_t changed = 0, wallNs = 0;
    double cpu = 0;
    stockbench::WorkerFigures figures;
    double bytesPerTile = 0;
    uint64_t hash = 0;

    for (auto _ : state) {
        state.PauseTiming();
        qxpos l = lo, h = hi;
        slFormBass(stock, &l, &h);
        FillSolid(stock);
        slBassSubtractInit(stock);
        const int64_t t0 = BassNowNs();
        const double cpu0 = stockbench::ProcessCpuSeconds();
        state.ResumeTiming();
        for (const qxpos& at : path) {
            tagSLm4x4s m;
            slM4x4pReset(&m);
            m.m[3][0] = at.x, m.m[3][1] = at.y, m.m[3][2] = at.z;
            slBassSubtractPush(stock, tool, &m, nullptr);
        }
        if (slBassSubtractGetResult(stock) < 0) state.SkipWithError("subtraction failed");
        state.PauseTiming();
        wallNs += BassNowNs() - t0;
        slBassThreadPoolWait();
        cpu += stockbench::ProcessCpuSeconds() - cpu0;
        figures.Add(stock);
        changed += ChangedTiles(stock);
        bytesPerTile = BoardBytesPerTile(stock);
        hash = stockbench::BoardHash(stock);
        state.ResumeTiming();
    }
    const uint64_t expected = factor == 1 && whole ? ReferenceHash(c) : 0;
    char label[64];
    std::snprintf(label, sizeof label, "boards %016llx", static_cast<unsigned long long>(hash));
    if (expected != 0 && hash != expected) {
        std::snprintf(label, sizeof label, "the boards differ from the reference: %016llx",
                      static_cast<unsigned long long>(hash));
        state.SkipWithError(label);
    }
    state.SetLabel(label);
    const double moves = static_cast<double>(path.size()) * state.iterations();
    const double busy = static_cast<double>(workers) * static_cast<double>(wallNs);
    state.SetItemsProcessed(static_cast<int64_t>(moves));
    state.counters["moves/s"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
    // Tile merges that changed a tile (tiles/s), tiles changed at least once, and the shares of
    // the workers' time: shading, converting packets to bars ahead of the merge, merging, and the
    // rest (waiting, queueing).
    figures.Report(state, busy, "wait%");
    state.counters["distinct/s"] =
        benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kIsRate);
    state.counters["moves/cpu_s"] = moves / cpu;
    state.counters["pitch_um"] = stock->dTileSize * 1000.0;
    state.counters["tiles"] = stock->pExt->nTileCnt;
    state.counters["triangles"] = static_cast<double>(slGetFacetsCount(tool));
    state.counters["bytes/tile"] = bytesPerTile;
    state.counters["peakRSS_MB"] = stockbench::PeakRssKb() / 1024.0;
    slDestroyBass(stock);
    slDestroyFacets(tool);
    slBassThreadPoolTerm();
}

void BM_FlatMillPocket(benchmark::State& state) {
    CutMoves(state, {false, Path::Spiral});
}
void BM_BallMillPocket(benchmark::State& state) {
    CutMoves(state, {true, Path::Spiral});
}
void BM_FlatMillRings(benchmark::State& state) {
    CutMoves(state, {false, Path::Rings});
}
void BM_BallMillRings(benchmark::State& state) {
    CutMoves(state, {true, Path::Rings});
}
void BM_FlatMillProgram(benchmark::State& state) {
    CutMoves(state, {false, Path::Program});
}

// 1, 2, 4 and 8 workers at the default tile size.
void Workers(benchmark::internal::Benchmark* b) {
    for (int workers : {1, 2, 4, 8})
        b->Args({workers, 1});
    b->ArgNames({"workers", "factor"})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_FlatMillPocket)->Apply(stockbench::WorkersAndFactors);
BENCHMARK(BM_BallMillPocket)->Apply(stockbench::WorkersAndFactors);
BENCHMARK(BM_FlatMillRings)->Apply(Workers);
BENCHMARK(BM_BallMillRings)->Apply(Workers);
// The whole 100,204-move program, one and eight workers.
BENCHMARK(BM_FlatMillProgram)
    ->Args({1, 1})
    ->Args({8, 1})
    ->ArgNames({"workers", "factor"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
