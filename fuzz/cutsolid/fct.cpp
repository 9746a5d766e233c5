// FCT facet files: any file gives a code, and the mesh holds only whole triangles (a format error keeps
// the triangles read before it).
#include "cutsolid/slfacets.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/cutsolid/MeshChecks.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::wstring path = fuzz::WriteInput("mesh.fct", data, size);
    SLfacet* mesh = slCreateFacet();
    const long rc = slBuildFacetFCT(mesh, path.data(), qxpos{0, 0, 0});
    fuzz::CheckMesh(mesh, true);
    FUZZ_CHECK(rc == 0 || rc == -1 || rc == -6);
    slDestroyFacet(mesh);
    return 0;
}
