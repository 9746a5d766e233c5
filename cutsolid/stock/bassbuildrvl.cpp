// Builders of the stock from revolved solids: the solid becomes a triangle mesh in its own angular
// steps, which is built like any other mesh.
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"

namespace {

struct MeshHolder {
    SLfacet* p = slCreateFacet();
    ~MeshHolder() { slDestroyFacet(p); }
};

struct SolidHolder {
    tagRvls* p = slCreateRvl();
    ~SolidHolder() { slDestroyRvl(p); }
};

// Division counts beyond a whole turn of one-degree steps (or none) have no step of whole degrees.
bool ValidDivisions(int divisions) {
    return divisions >= 1 && divisions <= 360;
}

// Reads the profile file into the solid and sets its steps so that each is a whole number of degrees
// (72 stays 72, 100 becomes 120).
int ReadProfile(tagRvls* solid, const wchar_t* path, int attribute, int divisions) {
    const int rc = static_cast<int>(slBuildRvl(solid, RVL_BUILD_PROFILE_FILE, 0, 0, 0, path, attribute));
    if (rc != 0) return rc;
    solid->stepCount = static_cast<int32_t>(360.0 / (360 / divisions) + 0.5);
    return 0;
}

} // namespace

int slBuildBassRvlCore(SLbass* bass, tagRvls* solid, int attribute, qxpos position) {
    if (bass == nullptr || solid == nullptr) return -1;
    MeshHolder mesh;
    if (mesh.p == nullptr) return -6;
    const int rc = static_cast<int>(slCnvRvlToFacet(mesh.p, solid, 0.0));
    if (rc != 0) return rc;
    return slBuildBassFacet(bass, mesh.p, attribute, position);
}

int slBuildBassRvl(SLbass* bass, const wchar_t* path, int attribute, qxpos position, int divisions) {
    if (path == nullptr) return -5;
    if (bass == nullptr || !ValidDivisions(divisions)) return -1;
    SolidHolder solid;
    const int rc = ReadProfile(solid.p, path, attribute, divisions);
    if (rc != 0) return rc;
    return slBuildBassRvlCore(bass, solid.p, attribute, position);
}

int slBuildSpecBassRvlCore(SLbass* bass, tagRvls* solid, int attribute, qxpos position, const qxpos* corner,
                           double tileSize) {
    if (bass == nullptr || solid == nullptr) return -1;
    MeshHolder mesh;
    if (mesh.p == nullptr) return -1;
    const int rc = static_cast<int>(slCnvRvlToFacet(mesh.p, solid, 0.0));
    if (rc != 0) return rc;
    return slBuildSpecBassFacet(bass, mesh.p, attribute, position, corner, tileSize);
}

int slBuildSpecBassRvl(SLbass* bass, const wchar_t* path, int attribute, qxpos position, const qxpos* corner,
                       double tileSize, int divisions) {
    if (path == nullptr) return -5;
    if (bass == nullptr || !ValidDivisions(divisions)) return -1;
    SolidHolder solid;
    const int rc = ReadProfile(solid.p, path, attribute, divisions);
    if (rc != 0) return rc;
    return slBuildSpecBassRvlCore(bass, solid.p, attribute, position, corner, tileSize);
}
