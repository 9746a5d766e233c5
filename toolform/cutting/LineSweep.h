// Internal pieces of the line-move swept volume: the rings of a built tool seen in the local move
// frame (tool axis +Z, move (0, h, d) with h >= 0 and d >= 0) and the triangle emitters shared by the
// simple variants and the silhouette sweep.
#pragma once

#include "toolform/cutting/FacetBlockList.h"
#include "toolform/toolform.h"

namespace cutting {

struct LineSweep {
    const tagToolShapeRings* s = nullptr;
    int n = 0; // top ring
    int p = 0; // lower split ring
    int q = 0; // upper split ring
    qxpos M{}; // move in the local frame
    double h = 0, d = 0, phi = 0;
    FacetBlockList* out = nullptr;

    static int A(int j) { return ((j % 36) + 36) % 36; }
    qxpos P(int k, int j) const { return {s->ringxy[k][A(j)], s->ringxy[k][36 + A(j)], s->ringz[k]}; }
    qxpos PE(int k, int j) const {
        const qxpos a = P(k, j);
        return {a.x + M.x, a.y + M.y, a.z + M.z};
    }
    qxpos At(int k, int j, bool end) const { return end ? PE(k, j) : P(k, j); }
    qxpos Up(int k, int j) const { return {s->upnrmxy[k][A(j)], s->upnrmxy[k][36 + A(j)], s->upnrmz[k]}; }
    qxpos Down(int k, int j) const {
        return {s->downnrmxy[k][A(j)], s->downnrmxy[k][36 + A(j)], s->downnrmz[k]};
    }
    double Radius(int k) const { return s->ringxy[k][0]; }

    void Tri(qxpos a, qxpos b, qxpos c, qxpos na, qxpos nb, qxpos nc) const {
        AddFacetTriangle(*out, TriangleRecord{{a, b, c}, {na, nb, nc}});
    }
    // Cell (k, j): the band between rings k-1 and k, angles j and j+1, at the start or the end.
    void Cell(int k, int j, bool end) const;
    // Overrides of the stored corner normals (null: the stored ones) for the four corners
    // (k-1, j), (k-1, j+1), (k, j+1), (k, j).
    void CellWith(int k, int j, bool end, const qxpos* const corner[4]) const;
    // Only the triangle on one side of a diagonal: `rising` the diagonal (k-1, j)-(k, j+1), else
    // (k, j)-(k-1, j+1); `upper` the triangle above it.
    void HalfCell(int k, int j, bool end, bool rising, bool upper, const qxpos* const corner[4]) const;
    void Bands(int from, int to, bool end) const; // bands (k-1, k) for k = from down to `to`
    void Cap(int k, bool end) const;              // fan over ring k, normals +Z
    void Bottom(int k, bool end) const;           // fan under ring k, normals -Z
    void Tube(int k) const;                       // ring k swept from the start to the end

    void Silhouette();   // the general variant
    void Rest() const;   // the tool at rest: the top cap and every band under it
    void Column() const; // a move along the axis: the tool lengthened by the move at its straight run

    // p and q from the rings 0..n: the widest straight run (radii compared exactly), p = q = n
    // when there is none.
    void SplitRings();
};

// A straight move seen from the tool: the world move, its tool-frame vector (vx, vy, d), the
// horizontal length h, the inclination phi and the heading theta. A downward move is built as the
// reversed upward one: theta turned by pi, d made positive and `flip` the translation that puts it back.
struct LineMoveFrame {
    qxpos world{};
    qxpos mv{};
    double h = 0, d = 0, phi = 0, theta = 0;
    bool zero = false; // every world component below 1e-10
    qxpos flip{};

    LineMoveFrame(qxpos start, qxpos end, const tagSLm4x4s& inverse);
    // The variant when the caller names none: 1 along the axis (or no move), else 0.
    long DefaultKind() const;
    // A sweep of rings 0..top of a shape aimed at this move (local move vector (0, h, d)), its
    // triangles going to `out`.
    LineSweep Sweep(const tagToolShapeRings* shape, int top, FacetBlockList* out) const;
    // Flip translation, heading, tool posture, start: the matrix that places the local mesh.
    tagSLm4x4s Placement(const tagSLm4x4s& toolMatrix, qxpos start) const;
};

// qxlMakeLineMvFacets, writing the volume into a facet set the stock's subtraction pipeline
// hands back when recycle is set (the volume is then pushed into that pipeline).
tagfacets* MakeLineMvFacets(const tagToolShape* shape, double limit, qxpos start, qxpos end,
                            const tagSLm4x4s* toolMatrix, const tagSLm4x4s* inverse, wchar_t reverse,
                            long attribute, long perVertexNormals, const long* moveKind, tagSLm4x4s* out,
                            SLbass* recycle);

} // namespace cutting
