// Arc milling cut of a B-rep stock: each piece of the arc gives one closed mesh (the tool clear of the
// arc axis) or three (tool, clipped sweep, tool), each converted into a B-rep and subtracted from the
// stock with the drift retry, one after the other.
#include <cmath>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "toolform/legacy/ArcBrepPath.h"
#include "toolform/qxlbrepcut.h"
#include "toolform/toolform.h"

namespace {

// Subtracts the piece meshes one by one; the first negative result ends the cut (the pieces already
// subtracted stay cut).
long CutPieces(tagBreps* stock, const legacybrep::ArcCutPath& path, SLfacet* const meshes[3], tagBreps* tool,
               tagSLm4x4s* toolMatrix) {
    long rc = 0;
    // Across the axis every piece ends in whole tools; the tool where one piece ends is the tool where
    // the next begins (and a full circle ends where it began). Taking the same volume out of its own
    // hole again only meets coinciding walls, so each tool position is subtracted once.
    std::vector<qxpos> toolsCut;
    auto cutBefore = [&](int i) {
        const qxpos& p = path.positions[static_cast<size_t>(i)];
        for (const qxpos& q : toolsCut)
            if (std::fabs(p.x - q.x) < 1e-9 && std::fabs(p.y - q.y) < 1e-9 && std::fabs(p.z - q.z) < 1e-9)
                return true;
        toolsCut.push_back(p);
        return false;
    };
    for (const auto& [i0, i1] : legacybrep::ArcPieces(path)) {
        int count = 0;
        qxpos drift{};
        legacybrep::BuildArcPieceMeshes(path, i0, i1, meshes, count, drift);
        for (int k = 0; k < count && rc >= 0; ++k) {
            if (count == 3 && k != 1 && cutBefore(k == 0 ? i0 : i1)) continue;
            slTessFacet(meshes[k]);
            slSetMinMaxFacet(meshes[k]);
            if (toolMatrix != nullptr) slMultiM4x4Facet(meshes[k], toolMatrix);
            rc = slCnvFacetToBrep(tool, meshes[k]);
            if (rc < 0) break;
            brSetMinMax(tool);
            rc = slBooleanBrepDrift(stock, tool, 2, &drift, 63, 0.08);
        }
        for (int k = 0; k < 3; ++k)
            slResetFacet(meshes[k]);
        if (rc < 0) return rc;
    }
    return 0;
}

} // namespace

int qxlMillArcBrep(tagBreps* stock, tagToolList* tool, int flags, qxpos start, qxpos end, qxpos centre,
                   double, double, tagSLm4x4s*, tagSLm4x4s* toolMatrix) {
    if (stock == nullptr || tool == nullptr || tool->shape == nullptr) return -1001;
    legacybrep::ArcCutPath path;
    if (const long rc = legacybrep::PlanArcPath(*tool->shape, flags, start, end, centre, path); rc < 0)
        return static_cast<int>(rc);
    SLfacet* meshes[3] = {slCreateFacet(), slCreateFacet(), slCreateFacet()};
    tagBreps* volume = slCreateBrep();
    long rc = meshes[0] && meshes[1] && meshes[2] && volume ? 0 : -6;
    if (rc == 0) rc = CutPieces(stock, path, meshes, volume, toolMatrix);
    for (SLfacet* m : meshes)
        if (m != nullptr) slDestroyFacet(m);
    if (volume != nullptr) slDestroyBrep(volume);
    return static_cast<int>(rc);
}
