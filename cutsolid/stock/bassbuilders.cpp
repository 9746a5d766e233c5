// Builders of the stock from shapes: reduce the shape to triangles, form the grid
// around it, rasterise every triangle in build mode and close the build.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassbuild.h"

namespace {

// Turns facet meshes, triangle sets, mesh files, round bodies and boxes into stock. A builder
// takes the shape's bounds, lays out the grid from them or from a given corner and pitch, and then
// hands its triangles to RunBuild, which opens the build, shades them and closes it. The grid has
// to exist before the build opens, and the position is set only after a successful close. The two
// Core functions skip the grid step and fill the grid the stock already has. Meshes made on the
// way belong to a FacetPtr, which destroys them on whichever return is taken.
struct FacetPtr {
    SLfacet* p = slCreateFacet();
    ~FacetPtr() { slDestroyFacet(p); }
};

// The cast to uint8_t keeps the table index in 0..255 even where the packed component is a signed
// byte: -1 reads entry 255.
qxpos DecodeNormal(const tagfacetpack& pack) {
    const double* table = slGetNrm8ToDoubleTbl();
    return {table[static_cast<uint8_t>(pack.nx)], table[static_cast<uint8_t>(pack.ny)],
            table[static_cast<uint8_t>(pack.nz)]};
}

// Runs one build over the whole grid: open, shade every triangle the feeder hands the
// shader, close. The stock keeps the result of the close; the caller decides what a
// failure does to it.
template <class Feed> int RunBuild(SLbass* stock, Feed&& feed) {
    // The feeders allocate their corner and shell lists inside this block too, so running out of
    // memory there ends in the same clean-up as in the shader or the close.
    try {
        const int rc = BassOpenBuild(stock);
        // A build that did not open is neither shaded nor closed; its code goes straight to the
        // caller.
        if (rc != 0) return rc;
        {
            // The tile counts are read after the open, and the inner scope ends the shader's life
            // before the close runs.
            const SLbassExt* e = stock->pExt;
            const BassShader shader(e->nOpType, 0, 0, e->nTileCntX, e->nTileCntY, BassBuildSink);
            feed(shader);
        }
        return BassCloseBuild(stock);
    } catch (const std::bad_alloc&) {
        // The node pool or a board ran out of memory: nothing of the build is usable.
        slClearBass(stock);
        return -6;
    }
}

// A triangle with a coordinate that is not a finite number has no place on the grid and is
// not shaded; a normal that is not finite gives way to the face's own, and so does a vertex without
// a normal (STL files often write zero facet normals), which would leave its surface unlit.
bool UsableTriangle(const qxpos pos[3], qxpos nrm[3]) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(pos[k].x) || !std::isfinite(pos[k].y) || !std::isfinite(pos[k].z)) return false;
    // One non-finite component in any of the three normals makes the whole set unusable, so all
    // three are replaced below. If they are finite, only the near-zero ones are.
    bool finite = true;
    for (int k = 0; k < 3; ++k)
        finite = finite && std::isfinite(nrm[k].x) && std::isfinite(nrm[k].y) && std::isfinite(nrm[k].z);
    auto none = [](const qxpos& n) {
        return std::fabs(n.x) < 1e-10 && std::fabs(n.y) < 1e-10 && std::fabs(n.z) < 1e-10;
    };
    if (finite && !none(nrm[0]) && !none(nrm[1]) && !none(nrm[2])) return true;
    // The face normal is the cross product of the two edges leaving vertex 0, so it follows the
    // winding: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
    const qxpos u{pos[1].x - pos[0].x, pos[1].y - pos[0].y, pos[1].z - pos[0].z};
    const qxpos v{pos[2].x - pos[0].x, pos[2].y - pos[0].y, pos[2].z - pos[0].z};
    qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A triangle without area has length 0, and huge coordinates can overflow the length; both
    // give a zero normal instead of a division that yields NaN. The triangle still counts as
    // usable.
    n = l > 0.0 && std::isfinite(l) ? qxpos{n.x / l, n.y / l, n.z / l} : qxpos{0, 0, 0};
    for (int k = 0; k < 3; ++k)
        if (!finite || none(nrm[k])) nrm[k] = n;
    return true;
}

// Tells the sink which closed shell the next triangle belongs to; false for a repeated
// triangle, which is not shaded.
bool EnterShell(SLbass* stock, const std::vector<int32_t>& shells, size_t triangle) {
    // An empty list means BassClosedShells found nothing to tell apart, for example an open mesh
    // or a single body without repeats. Everything is then shaded and the current shell number
    // stays untouched.
    if (shells.empty()) return true;
    // Triangles with two equal corners or a non-finite coordinate also carry -1, so they are
    // dropped here along with the repeats.
    if (shells[triangle] < 0) return false;
    if (BassCloseLists* lists = stock->pExt->pCloseLists) lists->currentShell = shells[triangle];
    return true;
}

// Works in two passes, because the shells can only be found once the corners of the whole mesh are
// known, while the sink needs the shell number before each triangle is shaded.
void ShadeMeshPolygons(const BassShader& shader, SLbass* stock, const SLfacet* mesh) {
    std::vector<std::array<double, 9>> corners;
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        if (p->count < 3) continue;
        corners.push_back({p->vtx[0].x, p->vtx[0].y, p->vtx[0].z, p->vtx[1].x, p->vtx[1].y, p->vtx[1].z,
                           p->vtx[2].x, p->vtx[2].y, p->vtx[2].z});
    }
    const std::vector<int32_t> shells = BassClosedShells(corners);
    size_t i = 0;
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        // This must skip the same polygons as the first pass, or i would no longer point at the
        // polygon's own shell entry. For the same reason i advances even when the triangle is then
        // left out.
        if (p->count < 3) continue;
        if (!EnterShell(stock, shells, i++)) continue;
        qxpos nrm[3] = {DecodeNormal(p->pack[0]), DecodeNormal(p->pack[1]), DecodeNormal(p->pack[2])};
        if (!UsableTriangle(p->vtx, nrm)) continue;
        shader.ShadeTriangle(stock, p->vtx, nrm, 0, 0);
    }
}

// Common end of the two Core functions: a failed build leaves a cleared stock and passes its code
// on, a good one is moved to its position. The triangles themselves are shaded in the shape's own
// coordinates.
int FinishFill(SLbass* stock, int rc, qxpos position) {
    if (rc != 0) {
        slClearBass(stock);
        return rc;
    }
    slPositionBass(stock, position);
    return 0;
}

// Grid set-up of the builders on a given grid: origin and minimum at the corner, the shape's
// maximum as maximum, the given pitch.
int SpecGrid(SLbass* stock, const qxpos& corner, const qxpos& max, double tileSize) {
    // Written as a negated comparison so that NaN is refused as well. It comes before the clear,
    // so a bad pitch leaves the old stock as it was.
    if (!(tileSize > 0.0)) return -501;
    slClearBass(stock);
    // Extents run from the corner, not from the shape's own minimum: corner (-5, -5, 0) and
    // maximum (20, 10, 8) give 25 by 15 by 8.
    return BassSetupGrid(stock, max.x - corner.x, max.y - corner.y, max.z - corner.z, tileSize, corner, max,
                         corner);
}

// One triangle of a frustum mesh after its caps and quads were split.
struct FrustumTriangle {
    qxpos pos[3];
    tagfacetpack pack[3];
};

// Caps of 24 vertices become fans from the cap centre, quads two triangles; other
// polygons (the mesh builder's own triangles) pass as they are.
std::vector<FrustumTriangle> BassSplitCylinderCaps(const SLfacet* mesh, int attribute) {
    // The count of 24 has to match the division count slBuildBassCylinder passes to the mesh
    // builder; with another count the caps would no longer be recognised and would lose all but
    // their first triangle.
    std::vector<FrustumTriangle> out;
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        if (p->count == 24) {
            tagfacetpack centrePack = p->pack[0];
            // The centre lies on the z axis at the cap's height, which holds only because the mesh
            // is built at position zero.
            const qxpos centre{0.0, 0.0, p->vtx[0].z};
            for (int k = 0; k < 24; ++k) {
                // The modulo joins the last vertex to the first: k = 23 pairs with 0, so the fan
                // closes with 24 triangles.
                const int k1 = (k + 1) % 24;
                FrustumTriangle t{{centre, p->vtx[k], p->vtx[k1]}, {centrePack, p->pack[k], p->pack[k1]}};
                for (tagfacetpack& pk : t.pack)
                    pk.color = static_cast<uint8_t>(attribute);
                out.push_back(t);
            }
        } else if (p->count == 4) {
            out.push_back({{p->vtx[0], p->vtx[1], p->vtx[2]}, {p->pack[0], p->pack[1], p->pack[2]}});
            // Both halves share the diagonal from vertex 0 to vertex 2 and keep the quad's
            // winding.
            FrustumTriangle t{{p->vtx[0], p->vtx[2], p->vtx[3]}, {p->pack[0], p->pack[2], p->pack[3]}};
            for (tagfacetpack& pk : t.pack)
                pk.color = static_cast<uint8_t>(attribute);
            out.push_back(t);
        } else if (p->count >= 3) {
            out.push_back({{p->vtx[0], p->vtx[1], p->vtx[2]}, {p->pack[0], p->pack[1], p->pack[2]}});
        }
    }
    return out;
}

// Normal from the winding, as in UsableTriangle, but without a check for overflow. A triangle
// without area returns the zero vector.
qxpos UnitNormal(const qxpos p[3]) {
    const qxpos u{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
    const qxpos v{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
    qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (l > 0.0) n = {n.x / l, n.y / l, n.z / l};
    return n;
}

} // namespace

int slBuildBassFacetCore(SLbass* bass, SLfacet* mesh, int attribute, qxpos position) {
    (void)attribute; // the mesh fill pushes colour 0
    if (!bass || !bass->pExt || !mesh) return -1;
    const int rc = RunBuild(bass, [&](const BassShader& shader) { ShadeMeshPolygons(shader, bass, mesh); });
    return FinishFill(bass, rc, position);
}

int slBuildBassFacetsCore(SLbass* bass, tagfacets* set, int attribute, qxpos position) {
    if (!bass || !bass->pExt || !set) return -1;
    const int rc = RunBuild(bass, [&](const BassShader& shader) {
        // A negative count is taken as 0, since converted to size_t it would ask for an enormous
        // vector. The loops below then do nothing.
        std::vector<std::array<double, 9>> corners(set->triCount > 0 ? set->triCount : 0);
        for (int32_t i = 0; i < set->triCount; ++i) {
            // order gives the triangle's number, from which block and place follow: number
            // kFacetsBlockTriangles is the first triangle of block 1. Each triangle takes nine
            // values, three per corner.
            const int32_t t = set->order[i];
            const double* v = set->vtxBlocks[t / kFacetsBlockTriangles] + 9 * (t % kFacetsBlockTriangles);
            std::copy(v, v + 9, corners[i].begin());
        }
        const std::vector<int32_t> shells = BassClosedShells(corners);
        for (int32_t i = 0; i < set->triCount; ++i) {
            // Shell entries follow the position i in order, as the corners were filled, not the
            // triangle number t.
            if (!EnterShell(bass, shells, static_cast<size_t>(i))) continue;
            const int32_t t = set->order[i];
            const double* v = set->vtxBlocks[t / kFacetsBlockTriangles] + 9 * (t % kFacetsBlockTriangles);
            const float* n = set->nrmBlocks[t / kFacetsBlockTriangles] + 9 * (t % kFacetsBlockTriangles);
            const qxpos pos[3] = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}};
            qxpos nrm[3] = {{n[0], n[1], n[2]}, {n[3], n[4], n[5]}, {n[6], n[7], n[8]}};
            if (!UsableTriangle(pos, nrm)) continue;
            // Only the low byte of the attribute becomes the colour: 0x1FF is shaded as 0xFF.
            shader.ShadeTriangle(bass, pos, nrm, attribute & 0xFF, 0);
        }
    });
    return FinishFill(bass, rc, position);
}

int slBuildBassFacet(SLbass* bass, SLfacet* mesh, int attribute, qxpos position) {
    if (!bass || !mesh) return -1;
    qxpos min, max;
    // Each step runs only if the one before returned 0, and the first failing code is returned.
    // pExt is checked by the Core function, after slFormBass has run.
    int rc = static_cast<int>(slMinMaxFacet(&min, &max, mesh));
    if (rc == 0) rc = slFormBass(bass, &min, &max);
    if (rc == 0) rc = slBuildBassFacetCore(bass, mesh, attribute, position);
    return rc;
}

int slBuildBassFacets(SLbass* bass, tagfacets* set, int attribute, qxpos position) {
    if (!bass || !set) return -1;
    qxpos min, max;
    int rc = static_cast<int>(slGetMinMaxFacets(&min, &max, set));
    if (rc == 0) rc = slFormBass(bass, &min, &max);
    if (rc == 0) rc = slBuildBassFacetsCore(bass, set, attribute, position);
    return rc;
}

namespace {

using MeshReader = long (*)(SLfacet*, const wchar_t*, long, qxpos);

// The path is tested first, so a call with both pointers null returns -5. The reader gets a zero
// position, because the requested one is applied to the finished stock.
int BuildFromFile(SLbass* bass, const wchar_t* path, int attribute, qxpos position, MeshReader read) {
    if (!path) return -5;
    if (!bass) return -1;
    FacetPtr mesh;
    if (!mesh.p) return -1;
    const int rc = static_cast<int>(read(mesh.p, path, attribute, qxpos{0, 0, 0}));
    if (rc != 0) return rc;
    return slBuildBassFacet(bass, mesh.p, attribute, position);
}

} // namespace

int slBuildBassStl(SLbass* bass, const wchar_t* path, int attribute, qxpos position) {
    return BuildFromFile(bass, path, attribute, position, slBuildFacetSTL);
}

int slBuildBassSweep(SLbass* bass, const wchar_t* path, int attribute, qxpos position) {
    return BuildFromFile(bass, path, attribute, position, slBuildFacetSweep);
}

int slBuildSpecBassFacet(SLbass* bass, SLfacet* mesh, int attribute, qxpos position, const qxpos* corner,
                         double tileSize) {
    // A negative pitch ends here with -1, while zero or NaN passes this test and is refused by
    // SpecGrid with -501.
    if (!bass || !bass->pExt || !mesh || tileSize < 0.0) return -1;
    if (!corner) return -501;
    qxpos min, max;
    int rc = static_cast<int>(slMinMaxFacet(&min, &max, mesh));
    // Only the maximum of the bounds is used; the given corner takes the place of the minimum.
    if (rc == 0) rc = SpecGrid(bass, *corner, max, tileSize);
    if (rc == 0) rc = slBuildBassFacetCore(bass, mesh, attribute, position);
    return rc;
}

int slBuildSpecBassFacets(SLbass* bass, tagfacets* set, int attribute, qxpos position, const qxpos* corner,
                          double tileSize) {
    if (!bass || !bass->pExt || !set || tileSize < 0.0) return -1;
    if (!corner) return -501;
    qxpos min, max;
    int rc = static_cast<int>(slGetMinMaxFacets(&min, &max, set));
    if (rc == 0) rc = SpecGrid(bass, *corner, max, tileSize);
    if (rc == 0) rc = slBuildBassFacetsCore(bass, set, attribute, position);
    return rc;
}

int slBuildSpecBassStl(SLbass* bass, const wchar_t* path, int attribute, qxpos position, const qxpos* corner,
                       double tileSize) {
    // The corner and the pitch are tested only after the file has been read, so a reading error is
    // reported before a bad grid.
    if (!path) return -5;
    if (!bass || !bass->pExt) return -1;
    FacetPtr mesh;
    if (!mesh.p) return -1;
    int rc = static_cast<int>(slBuildFacetSTL(mesh.p, path, attribute, qxpos{0, 0, 0}));
    if (rc != 0) return rc;
    return slBuildSpecBassFacet(bass, mesh.p, attribute, position, corner, tileSize);
}

int slBuildBassCylinder(SLbass* bass, double topDiameter, double bottomDiameter, double height, int attribute,
                        qxpos position) {
    if (!bass || !bass->pExt) return -1;
    FacetPtr mesh;
    if (!mesh.p) return -1;
    // The mesh builder's result is not checked: whatever polygons it made are built.
    slBuildFacetCylinder(mesh.p, topDiameter, bottomDiameter, height, attribute, 24, qxpos{0, 0, 0});
    const std::vector<FrustumTriangle> triangles = BassSplitCylinderCaps(mesh.p, attribute);
    // Without this test the bounds below would start from a vertex that does not exist.
    if (triangles.empty()) return -1;
    qxpos min = triangles[0].pos[0], max = min;
    for (const FrustumTriangle& t : triangles) {
        for (const qxpos& p : t.pos) {
            min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
            max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
        }
    }
    int rc = slFormBass(bass, &min, &max);
    if (rc != 0) return rc;
    rc = RunBuild(bass, [&](const BassShader& shader) {
        for (const FrustumTriangle& t : triangles) {
            const qxpos n = UnitNormal(t.pos);
            // Cap triangles lie at one height, so x and y of their normal come out exactly 0 and
            // they get no flag; side triangles, whose normal leans off the z axis, get 0x40.
            const int flags = (n.x != 0.0 || n.y != 0.0) ? 0x40 : 0;
            const qxpos nrm[3] = {DecodeNormal(t.pack[0]), DecodeNormal(t.pack[1]), DecodeNormal(t.pack[2])};
            shader.ShadeTriangle(bass, t.pos, nrm, t.pack[0].color, flags);
        }
    });
    // Position is set only on success. After running out of memory RunBuild has already cleared
    // the stock.
    if (rc == 0) slPositionBass(bass, position);
    return rc;
}

int slDbgBuildBassBox(SLbass* bass, double sizeX, double sizeY, double sizeZ, int attribute, qxpos position) {
    if (!bass || !bass->pExt) return -1;
    FacetPtr mesh;
    if (!mesh.p) return -1;
    // The offset is half of each size: a box of 40 by 20 by 10 is handed (20, 10, 5).
    slBuildFacetBox(mesh.p, sizeX, sizeY, sizeZ, attribute, qxpos{sizeX / 2, sizeY / 2, sizeZ / 2});
    qxpos min, max;
    int rc = static_cast<int>(slMinMaxFacet(&min, &max, mesh.p));
    if (rc == 0) rc = slFormBass(bass, &min, &max);
    if (rc != 0) return rc;
    rc = RunBuild(bass, [&](const BassShader& shader) {
        for (const tagfacetlist* p = mesh.p->head; p; p = p->next) {
            const qxpos n = slGetNrmFacet(p, 1);
            // A face whose normal comes back as zero has no direction to be shaded with and is
            // left out.
            if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0) continue;
            const qxpos nrm[3] = {n, n, n};
            shader.ShadeTriangle(bass, p->vtx, nrm, p->pack[0].color, 0);
            // The second half of a quad reuses the face's one normal, since a box face is flat.
            if (p->count == 4) {
                const qxpos second[3] = {p->vtx[0], p->vtx[2], p->vtx[3]};
                shader.ShadeTriangle(bass, second, nrm, p->pack[0].color, 0);
            }
        }
    });
    if (rc == 0) slPositionBass(bass, position);
    return rc;
}
