// STL files (binary and ASCII) read into a mesh and into a triangle set: a failed read leaves an empty
// mesh and no set; a good one gives the same triangle count both ways, with counts matching arrays.
#include "cutsolid/slfacets.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/cutsolid/MeshChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::wstring path = fuzz::WriteInput("model.stl", data, size);
    SLfacet* mesh = slCreateFacet();
    const long rc = slBuildFacetSTL(mesh, path.c_str(), 3, qxpos{1, 2, 3});
    const long meshCount = fuzz::CheckMesh(mesh, true);
    if (rc != 0) FUZZ_CHECK(meshCount == 0);
    slDestroyFacet(mesh);

    slResetFacetError();
    tagfacets* set = slBuildFacetsSTL(path.c_str(), 3, qxpos{1, 2, 3});
    if (set == nullptr) {
        FUZZ_CHECK(rc != 0 ? slGetFacetLastError() == rc : true);
    } else {
        fuzz::CheckSet(set);
        FUZZ_CHECK(rc == 0 && set->triCount == meshCount);
        slDestroyFacets(set);
    }
    return 0;
}
