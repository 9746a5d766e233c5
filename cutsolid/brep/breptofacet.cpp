// B-rep to facet mesh: one triangle per facet, put in front of the mesh's polygon list.
#include "cutsolid/slbrep.h"

#include <cmath>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

namespace {

// A packed byte through the shared decode table and back. Rounding gives back the stored byte (the
// table holds byte / 127 to three decimals); truncating would shrink about half of the bytes by one step
// on every conversion.
int8_t Repack(signed char s, const double* table) {
    return static_cast<int8_t>(std::lround(table[static_cast<unsigned char>(s)] * 127.0));
}

} // namespace

long slCnvBrepToFacet(SLfacet* mesh, const tagBreps* brep) {
    if (!mesh || !brep) return -1;
    const double* table = slGetNrm8ToDoubleTbl();
    for (int32_t k = 0; k < brep->fcnt; ++k) {
        const tagBrepFacets& f = brep->ftbl[k];
        tagfacetlist* t = slBeginFacetList3(mesh, 3, brFacetColor(f));
        if (!t) return -1;
        for (int i = 0; i < 3; ++i) {
            t->vtx[i] = brep->vtbl[f.vrtx[i]].pos;
            t->pack[i].nx = Repack(f.vnrm[i].x, table);
            t->pack[i].ny = Repack(f.vnrm[i].y, table);
            t->pack[i].nz = Repack(f.vnrm[i].z, table);
        }
        t->next = mesh->head;
        mesh->head = t;
    }
    return slSetMinMaxFacet(mesh);
}

tagfacets* slCnvBrepToFacets(const tagBreps* brep) {
    if (!brep) return nullptr;
    SLfacet* mesh = slCreateFacet();
    if (!mesh) return nullptr;
    tagfacets* set = slCnvBrepToFacet(mesh, brep) == 0 ? slConvFacetToFacets(mesh) : nullptr;
    slDestroyFacet(mesh);
    return set;
}

long slBuildBrepStl(tagBreps* brep, const wchar_t* path, long colour, qxpos origin) {
    if (!brep) return -1;
    if (!path || path[0] == L'\0') return -5;
    SLfacet* mesh = slCreateFacet();
    if (!mesh) return -6;
    long rc = slBuildFacetSTL(mesh, path, colour, origin);
    if (rc == 0) rc = slMakeSphere4Facet(mesh);
    if (rc == 0) rc = slCnvFacetToBrep(brep, mesh);
    slDestroyFacet(mesh);
    if (rc != 0) return rc;
    brSetMinMax(brep);
    brSetFacetPlaneUnitNrm(brep);
    return 0;
}
