// Arc milling cut of a B-rep stock: each piece's closed meshes are built and converted into a B-rep;
// subtracting it from the stock needs the B-rep booleans, which are not built yet.
#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "toolform/legacy/ArcBrepPath.h"
#include "toolform/qxlbrepcut.h"
#include "toolform/toolform.h"

int qxlMillArcBrep(tagBreps* stock, tagToolList* tool, int flags, qxpos start, qxpos end, qxpos centre,
                   double, double, tagSLm4x4s*, tagSLm4x4s* toolMatrix) {
    if (stock == nullptr || tool == nullptr || tool->shape == nullptr) return -1001;
    legacybrep::ArcCutPath path;
    if (const long rc = legacybrep::PlanArcPath(*tool->shape, flags, start, end, centre, path); rc < 0)
        return static_cast<int>(rc);
    SLfacet* meshes[3] = {slCreateFacet(), slCreateFacet(), slCreateFacet()};
    tagBreps* volume = slCreateBrep();
    long rc = meshes[0] && meshes[1] && meshes[2] && volume ? 0 : -6;
    if (rc == 0) {
        // The first piece's first mesh goes as far as the subtraction; the stock is never touched.
        const auto pieces = legacybrep::ArcPieces(path);
        int count = 0;
        qxpos drift{};
        legacybrep::BuildArcPieceMeshes(path, pieces.front().first, pieces.front().second, meshes, count,
                                        drift);
        slTessFacet(meshes[0]);
        slSetMinMaxFacet(meshes[0]);
        if (toolMatrix != nullptr) slMultiM4x4Facet(meshes[0], toolMatrix);
        rc = slCnvFacetToBrep(volume, meshes[0]);
        if (rc >= 0) {
            brSetMinMax(volume);
            rc = kBrepCutNotBuilt;
        }
    }
    for (SLfacet* m : meshes)
        if (m != nullptr) slDestroyFacet(m);
    if (volume != nullptr) slDestroyBrep(volume);
    return static_cast<int>(rc);
}
