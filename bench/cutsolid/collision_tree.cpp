// Throughput of the bounding-volume trees: build over triangle sets, placed box-against-set
// queries and set-against-set queries.
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// n small random triangles in a cube of side 100.
tagfacets* RandomSet(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> pos(0, 100), off(-0.8, 0.8);
    tagfacets* set = slCreateFacets(n);
    qxpos normal{0, 0, 1};
    for (int i = 0; i < n; ++i) {
        const qxpos c{pos(gen), pos(gen), pos(gen)};
        qxpos v[3];
        for (qxpos& p : v)
            p = qxpos{c.x + off(gen), c.y + off(gen), c.z + off(gen)};
        slInputFposFacets(set, i, &v[0], &v[1], &v[2], &normal, &normal, &normal, 1, 0);
    }
    return set;
}

tagfacets* BoxSet(double sx, double sy, double sz) {
    const qxpos c[8] = {{0, 0, 0},  {sx, 0, 0},  {sx, sy, 0},  {0, sy, 0},
                        {0, 0, sz}, {sx, 0, sz}, {sx, sy, sz}, {0, sy, sz}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    tagfacets* set = slCreateFacets(12);
    qxpos normal{0, 0, 1};
    int i = 0;
    for (const auto& q : quads) {
        qxpos a = c[q[0]], b = c[q[1]], d = c[q[2]], e = c[q[3]];
        slInputFposFacets(set, i++, &a, &b, &d, &normal, &normal, &normal, 1, 0);
        slInputFposFacets(set, i++, &a, &d, &e, &normal, &normal, &normal, 1, 0);
    }
    slBuildAABBTreeModelFacets(set);
    return set;
}

void BM_TreeBuild(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tagfacets* set = RandomSet(n, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(slBuildAABBTreeModelFacets(set));
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
    slDestroyFacets(set);
}
BENCHMARK(BM_TreeBuild)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A 4 x 3 x 2 box at random placements against a tree over n triangles, first contact only.
void BM_BoxQuery(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tagfacets* set = RandomSet(n, 2);
    slBuildAABBTreeModelFacets(set);
    tagfacets* box = BoxSet(4, 3, 2);
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> pos(0, 100), ang(0, 6.28);
    std::vector<tagSLm4x4s> placements(1024);
    for (tagSLm4x4s& m : placements) {
        tagSLm4x4s r, t;
        slM4x4pRotZ(&r, ang(gen));
        slM4x4pTransn(&t, pos(gen), pos(gen), pos(gen));
        m = slM4x4Concate(r, t);
    }
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    size_t i = 0;
    int64_t contacts = 0;
    for (auto _ : state) {
        tagSLm4x4s& m = placements[i++ % placements.size()];
        contacts += slCollisionFacetsXFacets(set, box, &identity, &m, 0.05) > 0;
    }
    state.counters["queries/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["contact share"] = static_cast<double>(contacts) / static_cast<double>(state.iterations());
    slDestroyFacets(set);
    slDestroyFacets(box);
}
BENCHMARK(BM_BoxQuery)->Arg(100000)->Arg(1000000);

// Two large sets slightly shifted against each other: a query that reaches many leaf pairs.
void BM_SetAgainstSet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tagfacets* a = RandomSet(n, 4);
    tagfacets* b = RandomSet(n, 5);
    slBuildAABBTreeModelFacets(a);
    slBuildAABBTreeModelFacets(b);
    tagSLm4x4s identity, shift;
    slM4x4pReset(&identity);
    slM4x4pTransn(&shift, 0.5, 0.25, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(slCollisionFacetsXFacets(a, b, &identity, &shift, 0.0));
    state.counters["queries/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    slDestroyFacets(a);
    slDestroyFacets(b);
}
BENCHMARK(BM_SetAgainstSet)->Arg(10000)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
