// Frames per second of an offscreen view drawing a mesh of one million triangles: a triangle set through
// client vertex arrays, and a polygon mesh in immediate mode. Counters: frames/s and triangles/s.
#include "cutsolid/slcolor.h"
#include "cutsolid/slfacetdisplay.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slview.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Builds the same height field in two forms, a triangle set and a polygon mesh, and times one
// shaded draw of it per iteration. Each benchmark fills its geometry first and hands Scene::Run a
// callable that draws it, so building is never timed. Scene owns the surface, view and color map,
// and Run draws only if the constructor got all the way through.
constexpr int kSide = 707; // 2 x 707 x 708 = 1,001,112 triangles
constexpr int kRows = kSide + 1;

// A wavy height field over [-100, 100]² as pairs of triangles.
qxpos GridPoint(int i, int j) {
    // Indices run up to and including kSide and kRows, which land on +100. Neighbouring cells
    // compute a shared corner from the same indices and get identical coordinates, so the surface
    // has no cracks.
    const double x = -100.0 + 200.0 * i / kSide, y = -100.0 + 200.0 * j / kRows;
    return {x, y, 10.0 * std::sin(x / 15.0) * std::cos(y / 15.0)};
}

struct Scene {
    platform::GlSurface* surface = platform::GlCreateOffscreenSurface(512, 512);
    SLview* view = slCreateView();
    tagColorMap* map = slCreateColorMap();
    bool ready = false;

    Scene() {
        // Returning early leaves ready false, but the object still counts as constructed, so the
        // destructor runs and releases what the member initialisers created.
        if (!surface || slBuildView(view, surface, "") != 0) return;
        slSetViewSize(view, 512, 512);
        slSetViewPlane(view, 3);
        slColorMap(map);
        ready = true;
    }
    ~Scene() {
        // Takes the map out of use before it is destroyed.
        slColorMap(nullptr);
        slDestroyColorMap(map);
        slDestroyView(view);
        platform::GlDestroySurface(surface);
    }
    template <typename Draw> void Run(benchmark::State& state, long triangles, Draw draw) {
        if (!ready) {
            state.SkipWithError("no offscreen GL");
            return;
        }
        for (auto _ : state) {
            slBeginDraw(view, 1);
            draw();
            // Makes the frame's rendering finish inside the iteration, before slEndDraw; otherwise
            // part of its cost could slip into a later one.
            glFinish();
            slEndDraw(view, 1);
        }
        state.counters["frames/s"] =
            benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.SetItemsProcessed(state.iterations() * triangles);
    }
};

void BM_TriangleSetArrays(benchmark::State& state) {
    const long count = 2L * kSide * kRows;
    tagfacets* set = slCreateFacets(count);
    long index = 0;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kRows; ++j) {
            qxpos a = GridPoint(i, j), b = GridPoint(i + 1, j), c = GridPoint(i + 1, j + 1),
                  d = GridPoint(i, j + 1);
            // All corners get the straight-up normal rather than the slope of the surface, so the
            // waves show in the geometry but not in the normals.
            qxpos n{0, 0, 1};
            slInputFposFacets(set, index++, &a, &b, &c, &n, &n, &n, 2, 0);
            slInputFposFacets(set, index++, &a, &c, &d, &n, &n, &n, 2, 0);
        }
    Scene scene;
    scene.Run(state, count, [&] { slShowFacets(set, kSLshowShaded); });
    slDestroyFacets(set);
}
BENCHMARK(BM_TriangleSetArrays)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PolygonMeshImmediate(benchmark::State& state) {
    SLfacet* mesh = slCreateFacet();
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kRows; ++j) {
            qxpos n[1] = {{0, 0, 1}};
            qxpos t1[3] = {GridPoint(i, j), GridPoint(i + 1, j), GridPoint(i + 1, j + 1)};
            qxpos t2[3] = {GridPoint(i, j), GridPoint(i + 1, j + 1), GridPoint(i, j + 1)};
            slAddFacet(mesh, t1, n, 3, 3, 0);
            slAddFacet(mesh, t2, n, 3, 3, 0);
        }
    Scene scene;
    // Passes the same triangle count as the array version, 1,001,112 per frame, so the two rates
    // compare directly.
    scene.Run(state, 2L * kSide * kRows, [&] { slShowFacet(mesh, kSLshowShaded); });
    slDestroyFacet(mesh);
}
BENCHMARK(BM_PolygonMeshImmediate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
