// Thickening of a mesh through a B-rep solid: the mesh's vertices are merged into a closed solid, every
// vertex is offset along its angle-weighted normal and the solid is turned back into triangles.
#include "cutsolid/slfacets.h"

#include "cutsolid/slbrep.h"

long slThickFacet(SLfacet* out, const SLfacet* in, double thickness) {
    if (out == nullptr || in == nullptr) return -626;
    if (const long rc = slResetFacet(out)) return rc;
    tagBreps* solid = slCreateBrep();
    if (solid == nullptr) return -6;
    long rc = slCnvFacetToBrep(solid, in);
    if (rc == 0) {
        tagBreps* thick = slCreateBrep();
        if (thick == nullptr) {
            rc = -6;
        } else {
            rc = slThickBrep(thick, solid, thickness);
            if (rc == 0) rc = slCnvBrepToFacet(out, thick);
            slDestroyBrep(thick);
        }
    }
    slDestroyBrep(solid);
    return rc;
}
