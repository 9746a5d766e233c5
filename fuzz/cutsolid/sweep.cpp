// Sweep files: read through the callbacks, and built into a mesh and a set. A refused profile builds
// nothing; a built one has matching counts.
#include "cutsolid/slfacets.h"
#include "cutsolid/slsweep.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/cutsolid/MeshChecks.h"

namespace {

// Shared by the three callbacks, which only add to it; the target zeroes it before each read
// because one process runs many inputs.
long calls = 0;
long OnPlane(long, double, double) {
    return ++calls, 0;
}
long OnPoint(double, double) {
    return ++calls, 0;
}
long OnArc(long, double, double, double, double) {
    return ++calls, 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::wstring path = fuzz::WriteInput("profile.swp", data, size);
    // The cast drops the parameter list, so each number must be paired with a function of the
    // signature the reader calls for it; 2 and 3 share OnPoint.
    slSweepCallBack(1, reinterpret_cast<SLsweepAnyProc>(OnPlane));
    slSweepCallBack(2, reinterpret_cast<SLsweepAnyProc>(OnPoint));
    slSweepCallBack(3, reinterpret_cast<SLsweepAnyProc>(OnPoint));
    slSweepCallBack(4, reinterpret_cast<SLsweepAnyProc>(OnArc));
    calls = 0;
    slReadSweep(path.c_str());
    // Bounds the callbacks by the input length: a 10-byte file may cause at most 10 calls, an
    // empty one none.
    FUZZ_CHECK(static_cast<size_t>(calls) <= size);
    for (int type = 1; type <= 4; ++type)
        slSweepCallBack(type, nullptr);

    SLfacet* mesh = slCreateFacet();
    const long rc = slBuildFacetSweep(mesh, path.c_str(), 2, qxpos{0, 0, 0});
    const long count = fuzz::CheckMesh(mesh, true);
    // CheckMesh has already walked the mesh even after a refusal, so a failed build must still
    // leave a valid, empty list.
    if (rc != 0) FUZZ_CHECK(count == 0);
    slDestroyFacet(mesh);

    tagfacets* set = slBuildFacetsSweep(path.c_str(), 2, qxpos{0, 0, 0});
    if (set != nullptr) {
        fuzz::CheckSet(set);
        FUZZ_CHECK(rc == 0 && set->triCount == count);
        slDestroyFacets(set);
    } else {
        // Both builders must refuse the same files: no set is accepted only when the mesh build
        // failed too.
        FUZZ_CHECK(rc != 0);
    }
    return 0;
}
