// Set-up of one stock draw: the image rectangle the stock covers, the angle that turns the stock's Z axis
// into an image column, the start corner of the front-to-back scan, the window steps of one grid cell and
// the two scan walks every image column reuses with an offset.
#include "cutsolid/stockdisplay/bassview.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"

namespace {

constexpr double kTiny = 1e-10;

// The grid and the body have separate heights: z0 is the level where the Z steps start, while
// bottom and top are the limits of the material box. Projecting an event needs z0, the outline of
// the stock needs bottom and top.
struct GridInfo {
    int32_t nx, ny;
    double pitch;
    double x0, y0, z0;
    double bottom, top;
};

GridInfo GridOf(const SLbass* stock) {
    const SLbassExt* e = stock->pExt;
    GridInfo g{};
    g.nx = e->nTileCntX;
    g.ny = e->nTileCntY;
    g.pitch = stock->dTileSize;
    g.x0 = stock->BassOriginInWorld.x;
    g.y0 = stock->BassOriginInWorld.y;
    g.z0 = stock->BassOriginInWorld.z;
    g.bottom = stock->BodyOriginInWorld.z + stock->MinInBody.z;
    g.top = stock->BodyOriginInWorld.z + stock->MaxInBody.z;
    return g;
}

// True only when a comparison flag is set and the comparison stock is complete, so code behind
// this test may follow the pointers without further checks.
bool ComparisonDraw(const tagBassView* rec) {
    return (rec->flags & (kBassDrawCompare1 | kBassDrawCompare2)) && rec->compare && rec->compare->stock &&
           rec->compare->stock->pExt;
}

// The outline the scan covers: the drawn stock's grid, in a comparison draw widened to the comparison
// stock's grid. Corners in world units.
void ScanOutline(const SLbass* stock, const tagBassView* rec, double lo[2], double hi[2], double& bottom,
                 double& top) {
    const GridInfo g = GridOf(stock);
    lo[0] = g.x0, lo[1] = g.y0, hi[0] = g.x0 + g.nx * g.pitch, hi[1] = g.y0 + g.ny * g.pitch;
    bottom = g.bottom, top = g.top;
    if (!ComparisonDraw(rec)) return;
    const GridInfo c = GridOf(rec->compare->stock);
    lo[0] = std::min(lo[0], c.x0), lo[1] = std::min(lo[1], c.y0);
    hi[0] = std::max(hi[0], c.x0 + c.nx * c.pitch), hi[1] = std::max(hi[1], c.y0 + c.ny * c.pitch);
    bottom = std::min(bottom, c.bottom), top = std::max(top, c.top);
}

// The stock matrix is filled in only for a rotated stock. In other draws it still holds zeros, so
// it must not be applied there.
qxpos ToWorld(const tagBassView* rec, qxpos p) {
    return BassViewRotated(rec) ? slMultiM4x4(p, &rec->stockMatrix) : p;
}

// gluProject with the matrices of the ordinary drawing: those the view saved for a pick in progress,
// else the ones captured at the start of the draw.
void ProjectViewPoint(double out[3], qxpos p, const tagBassView* rec) {
    const SLview* v = rec->view;
    // Any non-zero viewport entry marks saved matrices. Viewport, model-view and projection are
    // then all taken from the view, never mixed with the captured ones.
    const bool saved =
        v->savedViewport[0] != 0 || v->savedViewport[1] != 0 || v->savedViewport[2] != 0 || v->savedViewport[3] != 0;
    GLint viewport[4];
    for (int i = 0; i < 4; ++i)
        viewport[i] = saved ? v->savedViewport[i] : rec->viewport[i];
    const double* mv = saved ? v->savedModelView : rec->modelview;
    const double* pr = saved ? v->savedProjection : rec->projection;
    // A point that cannot be projected becomes 0, 0, 0 instead of leaving the output unset.
    if (gluProject(p.x, p.y, p.z, mv, pr, viewport, &out[0], &out[1], &out[2]) != GL_TRUE)
        out[0] = out[1] = out[2] = 0.0;
}

void ProjectGrid(double out[3], const tagBassView* rec, qxpos p) {
    ProjectViewPoint(out, ToWorld(rec, p), rec);
}

// Applies a plane rotation with its shift to x and y; the depth in p[2] is left alone, because
// turning the image does not change how far away a point is.
void ApplyR(const double r[3][3], double p[3]) {
    const double x = r[0][0] * p[0] + r[0][1] * p[1] + r[0][2];
    const double y = r[1][0] * p[0] + r[1][1] * p[1] + r[1][2];
    p[0] = x;
    p[1] = y;
}

// Window point into the image frame.
void ToImageFrame(const tagBassView* rec, const double r[3][3], double p[3]) {
    // Without an image angle the image frame is the window itself and the point stays in window
    // pixels. With one, the point is turned first and then measured from the lower left of the
    // rotated rectangle; the order matters because rotOrigin is given in the turned frame.
    if (rec->imageAngle == 0.0) return;
    ApplyR(r, p);
    p[0] -= rec->rotOrigin[0];
    p[1] -= rec->rotOrigin[1];
}

// The first point sets the box instead of widening it. The boxes start out as zeros, and a stock
// between 50 and 80 would otherwise get a box reaching down to 0.
void GrowBox(double lo[3], double hi[3], const double p[3], bool first) {
    for (int i = 0; i < 3; ++i) {
        if (first) {
            lo[i] = hi[i] = p[i];
        } else {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
}

// Rounds to six decimals, away from zero at the half: -12.3456789 becomes -12.345679. The scaled
// value passes through a 32-bit integer, so the angle must stay below about 2147 in size.
double RoundAngle(double a) {
    const double shifted = a + (a < 0 ? -5e-7 : 5e-7);
    return static_cast<int32_t>(shifted * 1000000.0) / 1000000.0;
}

// Box corners C0..C7 in world coordinates before the stock rotation.
void BoxCorners(const SLbass* stock, const tagBassView* rec, qxpos c[8]) {
    double lo[2], hi[2], bottom, top;
    ScanOutline(stock, rec, lo, hi, bottom, top);
    // Corners 0 to 3 go round the bottom starting at low x and low y, and corner i + 4 stands
    // above corner i. The start corner and its neighbours, found with (s + 1) % 4 and (s + 3) % 4,
    // depend on this order.
    const double xs[4] = {lo[0], hi[0], hi[0], lo[0]}, ys[4] = {lo[1], lo[1], hi[1], hi[1]};
    for (int i = 0; i < 4; ++i) {
        c[i] = {xs[i], ys[i], bottom};
        c[i + 4] = {xs[i], ys[i], top};
    }
}

int32_t CellsOver(double extent, double pitch) {
    const double cells = extent / pitch;
    const double whole = std::round(cells);
    // A quotient within 1e-10 of a whole number counts as that number, so 12.00000000001 gives 12
    // cells and not 13, while 12.3 gives 13.
    return static_cast<int32_t>(std::fabs(cells - whole) <= 1e-10 ? whole : std::ceil(cells));
}

// Projects the eight box corners and derives from them the window box, the angle of the image, the
// side the stock is seen from and the corner where the scan starts. Later steps of the set-up
// depend on all four results, so it runs before them.
int CalcStockWindowBox(const SLbass* stock, tagBassView* rec, double nearPoint[3]) {
    if (!stock || !rec->view) return -1;
    const GridInfo g = GridOf(stock);
    qxpos c[8];
    BoxCorners(stock, rec, c);
    // A comparison scans the union of two grids, which can be larger than the drawn stock's. The
    // capacity is raised here, before SetupColumnMode allocates the walks with it.
    if (ComparisonDraw(rec)) {
        rec->unionCellsX = CellsOver(c[1].x - c[0].x, g.pitch);
        rec->unionCellsY = CellsOver(c[3].y - c[0].y, g.pitch);
        rec->walkCapacity = 2 * std::max(rec->unionCellsX, rec->unionCellsY) + 2;
    }
    double pc[8][3];
    for (int i = 0; i < 8; ++i) {
        ProjectGrid(pc[i], rec, c[i]);
        GrowBox(rec->boxMin, rec->boxMax, pc[i], i == 0);
    }
    const double ex = c[1].x - c[0].x, ey = c[3].y - c[0].y, ez = c[4].z - c[0].z;
    double u[3];
    // The direction of the Z axis in the window is measured between two projected points. For a
    // flat stock these would be too close together to give a steady angle, so the upper point is
    // raised to the longer horizontal side: a plate of 300 by 200 by 5 is measured over a height
    // of 300.
    if (ez < ex || ez < ey)
        ProjectGrid(u, rec, {c[0].x, c[0].y, c[0].z + std::max(ex, ey)});
    else
        std::memcpy(u, pc[4], sizeof u);
    const double dy = u[1] - pc[0][1], dx = u[0] - pc[0][0];
    rec->zAxisDown = dy < 0 && std::fabs(dy) >= 1 ? 1 : 0;
    // A larger window depth is further away, so an upper point at least as deep as the lower one
    // means that the stock is seen from below.
    rec->viewFromBelow = u[2] >= pc[0][2] ? 1 : 0;
    const bool longAxis = std::fabs(dx) >= 1 || std::fabs(dy) >= 1;
    double theta = 0.0;
    // The angle between the projected axis and the image's vertical. The sign follows from dx
    // below: dx = 3 and dy = 4 give acos(0.8), about 0.6435, and an image angle of -0.6435. The
    // clamp keeps rounding from pushing the quotient outside the domain of acos.
    if (longAxis) theta = std::acos(std::clamp(dy / std::hypot(dx, dy), -1.0, 1.0));
    // A sideways drift of a pixel or less counts as vertical, and the image needs no turning. The
    // exceptions are a rotated stock and an axis that points down; with dx = 0 and dy = -50 the
    // angle is pi, a half turn.
    if (std::fabs(dx) > 1)
        rec->imageAngle = dx > 0 ? -theta : theta;
    else if (BassViewRotated(rec) || rec->zAxisDown)
        rec->imageAngle = dx > 0 ? -theta : theta;
    else
        rec->imageAngle = 0.0;
    rec->axisView = 0;
    int corner = 0;
    if (longAxis) {
        const double d0 = pc[0][2], d1 = pc[1][2], d2 = pc[2][2], d3 = pc[3][2];
        // Takes the bottom corner with the smallest depth. The strict comparisons give a tie to
        // the lower index: depths 0.4, 0.3, 0.3, 0.4 choose corner 1.
        if (d3 < d2 && d3 < d0 && d3 < d1)
            corner = 3;
        else if (d2 < d0 && d2 < d1)
            corner = 2;
        else if (d0 > d1)
            corner = 1;
        else
            corner = 0;
        const qxpos w = ToWorld(rec, c[corner]);
        nearPoint[0] = w.x, nearPoint[1] = w.y, nearPoint[2] = w.z;
    } else {
        // Seen end-on, the sign tells which end faces the viewer: 1 when the top is nearer, -1
        // when the bottom is. Depth cannot pick a start corner here, so the position in the window
        // decides, beginning with the lowest corner.
        rec->axisView = pc[4][2] < pc[0][2] ? 1 : -1;
        corner = 0;
        if (pc[0][1] > pc[1][1] || (std::fabs(pc[0][1] - pc[1][1]) <= kTiny && pc[0][0] > pc[1][0])) corner = 1;
        if (pc[2][1] < pc[corner][1] || (std::fabs(pc[2][1] - pc[corner][1]) <= kTiny && pc[2][0] < pc[1][0]))
            corner = 2;
        if (pc[3][1] < pc[corner][1] || (std::fabs(pc[3][1] - pc[corner][1]) <= kTiny && pc[3][0] < pc[2][0]))
            corner = 3;
        std::memcpy(nearPoint, pc[corner], sizeof(double) * 3);
    }
    rec->startCorner = corner;
    return 0;
}

// Where the cross line through s (along (-l, h)) meets the view line through p (along (h, l)).
void CrossMeet(double out[2], const double s[2], const double p[2], double h, double l) {
    // Solves for the factor a along the cross line. With s = (0, 0), p = (4, 2) and a view along x
    // (h = 1, l = 0), det is 1 and a is 2, so the lines meet at (0, 2). A zero direction has no
    // solution and gives s itself.
    const double det = l * l + h * h;
    const double a = det > 0 ? (-(p[0] - s[0]) * l + h * (p[1] - s[1])) / det : 0.0;
    out[0] = s[0] - a * l;
    out[1] = s[1] + a * h;
}

int32_t FloorCell(double v) {
    // Scan points can lie outside the grid, with negative coordinates. Floor puts -0.5 into cell
    // -1, where a plain cast would put it into cell 0 and make that cell twice as wide.
    return static_cast<int32_t>(std::floor(v));
}

// The three places that span the scan. Start to corner runs across the view and becomes walk A,
// start to end runs along the view and becomes walk B. The cells are whole indexes; the points are
// the same places before rounding down, as lengths from the grid origin.
struct ScanCells {
    int32_t start[3], corner[3], end[3];
    double startPoint[2], cornerPoint[2], endPoint[2];
};

qxpos ToGridDirection(const SLbass* stock, const tagBassView* rec, qxpos d) {
    return BassViewRotated(rec) ? slMultiM4x4(d, &stock->mPostureInv) : d;
}

// The world direction of an eye axis under the model-view of the ordinary drawing (column-major GL
// matrix: row k of its rotation is eye axis k in world coordinates).
void EyeAxisInWorld(const tagBassView* rec, int axis, double sign, double out[3]) {
    const SLview* v = rec->view;
    const bool saved =
        v->savedViewport[0] != 0 || v->savedViewport[1] != 0 || v->savedViewport[2] != 0 || v->savedViewport[3] != 0;
    const double* m = saved ? v->savedModelView : rec->modelview;
    double d[3] = {m[axis], m[4 + axis], m[8 + axis]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A matrix without a direction gives a zero vector, which CameraDirection takes as unknown and
    // then keeps the direction from the angles.
    for (int i = 0; i < 3; ++i)
        out[i] = length > 0 ? sign * d[i] / length : 0.0;
}

// The direction the view's angles give, unless the camera composes its angles otherwise (an angle the
// order code's formula leaves out): the picture must be scanned along the direction it is drawn with.
void CameraDirection(const tagBassView* rec, const double local[3], int axis, double sign, double out[3]) {
    ViewDirFromAngles(out, rec->view, local);
    double eye[3];
    EyeAxisInWorld(rec, axis, sign, eye);
    const double dot = out[0] * eye[0] + out[1] * eye[1] + out[2] * eye[2];
    const bool known = eye[0] != 0.0 || eye[1] != 0.0 || eye[2] != 0.0;
    // For unit vectors this threshold corresponds to an angle of about 0.000045 radians, so
    // rounding noise keeps the computed direction and a real difference takes the camera's.
    if (known && dot < 1.0 - 1e-9)
        for (int i = 0; i < 3; ++i)
            out[i] = eye[i];
}

int CalcScanCells(const SLbass* stock, tagBassView* rec, ScanCells& out) {
    if (!stock || !rec->view) return -1;
    const GridInfo g = GridOf(stock);
    const double down[3] = {0, 0, -1};
    // The camera looks along the negative eye Z axis, hence axis 2 with sign -1.
    CameraDirection(rec, down, 2, -1.0, rec->viewDir);
    const qxpos body = ToGridDirection(stock, rec, {rec->viewDir[0], rec->viewDir[1], rec->viewDir[2]});
    rec->viewDirBody[0] = body.x, rec->viewDirBody[1] = body.y, rec->viewDirBody[2] = body.z;
    double h = body.x, l = body.y;
    // A view straight along the grid's Z axis has no horizontal part to scan along, and CrossMeet
    // needs a direction that is not zero. The screen's up direction takes its place, so the scan
    // goes up the window.
    if (rec->axisView != 0 || (std::fabs(h) < kTiny && std::fabs(l) < kTiny)) {
        const double up[3] = {0, 1, 0};
        double w[3];
        CameraDirection(rec, up, 1, 1.0, w);
        const qxpos b = ToGridDirection(stock, rec, {w[0], w[1], w[2]});
        h = b.x, l = b.y;
    }
    const int s = rec->startCorner;
    // p and n are the corners before and after the start corner, o the one opposite. Seen end-on
    // from below, the order of the corners appears mirrored, so p and n change places.
    int p = (s + 3) % 4, n = (s + 1) % 4;
    const int o = (s + 2) % 4;
    if (rec->axisView == -1) std::swap(p, n);
    double lo[2], hi[2], bottom, top;
    ScanOutline(stock, rec, lo, hi, bottom, top);
    const double c = stock->pExt->dInvTileSize;
    // Outline corners are counted in cells of the drawn stock's grid. In a comparison they can be
    // negative or exceed its cell count where the other stock reaches further.
    const double ax = (lo[0] - g.x0) * c, ay = (lo[1] - g.y0) * c, bx = (hi[0] - g.x0) * c, by = (hi[1] - g.y0) * c;
    const double cellCorner[4][2] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
    double m[2];
    // On a grid of 10 by 10 cells with start corner 0 and a view along the diagonal, start is (-5,
    // 5), corner (5, -5) and end (5, 15). The scan rectangle lies square to the view and encloses
    // the whole grid, so parts of it fall outside the grid.
    CrossMeet(m, cellCorner[s], cellCorner[p], h, l);
    out.start[0] = FloorCell(m[0]), out.start[1] = FloorCell(m[1]), out.start[2] = 0;
    out.startPoint[0] = m[0] * g.pitch, out.startPoint[1] = m[1] * g.pitch;
    CrossMeet(m, cellCorner[s], cellCorner[n], h, l);
    out.corner[0] = FloorCell(m[0]), out.corner[1] = FloorCell(m[1]), out.corner[2] = 0;
    out.cornerPoint[0] = m[0] * g.pitch, out.cornerPoint[1] = m[1] * g.pitch;
    CrossMeet(m, cellCorner[o], cellCorner[p], h, l);
    out.end[0] = FloorCell(m[0]), out.end[1] = FloorCell(m[1]), out.end[2] = 0;
    out.endPoint[0] = m[0] * g.pitch, out.endPoint[1] = m[1] * g.pitch;
    if (std::fabs(l) < kTiny && h < 0) ++out.start[0], ++out.corner[0];
    if (std::fabs(h) < kTiny && l < 0) ++out.start[1], ++out.corner[1];
    return 0;
}

// Horizontal extents in the image of the grid's X and Y edges give the cells per image pixel.
double CalcCellsPerPixel(const SLbass* stock, const tagBassView* rec, const double r[3][3]) {
    // Compares cell counts with pixel extents measured along the rotated image's x axis: 200 cells
    // over 100 pixels give 2. An edge covering less than 0.01 pixel is seen end-on and left out,
    // since dividing by it would give a huge ratio. If neither edge has any width the result is 0,
    // which Fill refuses outside a pick.
    const GridInfo g = GridOf(stock);
    double o[3], x[3], y[3];
    ProjectGrid(o, rec, {g.x0, g.y0, g.z0});
    ProjectGrid(x, rec, {g.x0 + (g.nx - 1) * g.pitch, g.y0, g.z0});
    ProjectGrid(y, rec, {g.x0, g.y0 + (g.ny - 1) * g.pitch, g.z0});
    auto hx = [&](const double p[3]) { return r[0][0] * p[0] + r[0][1] * p[1] + r[0][2]; };
    const double ex = std::fabs(hx(x) - hx(o)), ey = std::fabs(hx(y) - hx(o));
    if (ey < 0.01) return ex > 0 ? g.nx / ex : 0.0;
    if (ex < 0.01) return g.ny / ey;
    return std::min(g.nx / ex, g.ny / ey);
}

// The grid origin corner and its three neighbours one cell along X, Y and both, in the image frame.
void ProjectCellCorners(const SLbass* stock, tagBassView* rec, const double r[3][3]) {
    // The steps are measured once at the grid origin and then stand for any cell, which holds
    // exactly only when the projection is parallel. They are differences, so rotOrigin cancels out
    // and is taken off the origin point alone.
    const GridInfo g = GridOf(stock);
    double o[3], x[3], y[3], xy[3];
    ProjectGrid(o, rec, {g.x0, g.y0, g.z0});
    ProjectGrid(x, rec, {g.x0 + g.pitch, g.y0, g.z0});
    ProjectGrid(y, rec, {g.x0, g.y0 + g.pitch, g.z0});
    ProjectGrid(xy, rec, {g.x0 + g.pitch, g.y0 + g.pitch, g.z0});
    if (rec->imageAngle != 0.0) {
        ApplyR(r, o), ApplyR(r, x), ApplyR(r, y), ApplyR(r, xy);
    }
    for (int i = 0; i < 3; ++i) {
        rec->xStep[i] = x[i] - o[i];
        rec->yStep[i] = y[i] - o[i];
        rec->xyStep[i] = xy[i] - o[i];
        rec->xStepAbs[i] = std::fabs(rec->xStep[i]);
        rec->yStepAbs[i] = std::fabs(rec->yStep[i]);
    }
    rec->gridOriginWin[0] = o[0] - (rec->imageAngle != 0.0 ? rec->rotOrigin[0] : 0.0);
    rec->gridOriginWin[1] = o[1] - (rec->imageAngle != 0.0 ? rec->rotOrigin[1] : 0.0);
    rec->gridOriginWin[2] = o[2];
}

// The rectangle of the stock in the rotated image frame: the rotated box cut by the rotated window
// rectangle.
void CalcRotatedRect(tagBassView* rec, const double r[3][3], const double corners[8][3], double rotLo[3],
                     double rotHi[3], double rectLo[3], double rectHi[3]) {
    // Turns the stock's box corners and the window's rectangle by the same matrix and keeps the
    // overlap of their bounding boxes. Both must be in the same turned frame before they can be
    // compared.
    for (int i = 0; i < 8; ++i) {
        double p[3] = {corners[i][0], corners[i][1], corners[i][2]};
        ApplyR(r, p);
        GrowBox(rotLo, rotHi, p, i == 0);
    }
    const double wx[4] = {rec->imageMin[0], rec->imageMax[0], rec->imageMax[0], rec->imageMin[0]};
    const double wy[4] = {rec->imageMin[1], rec->imageMin[1], rec->imageMax[1], rec->imageMax[1]};
    double wlo[3] = {}, whi[3] = {};
    for (int i = 0; i < 4; ++i) {
        double p[3] = {wx[i], wy[i], 0.0};
        ApplyR(r, p);
        GrowBox(wlo, whi, p, i == 0);
    }
    const bool windowLowX = wlo[0] > rotLo[0];
    rectLo[0] = std::max(rotLo[0], wlo[0]);
    rectLo[1] = std::max(rotLo[1], wlo[1]);
    rectHi[0] = std::min(rotHi[0], whi[0]);
    rectHi[1] = std::min(rotHi[1], whi[1]);
    // Neither side may exceed the view's diagonal, the same limit by which Fill caps the image
    // width, height and pixel count.
    const double d = rec->view->diagonal;
    rectHi[0] = std::min(rectHi[0], rectLo[0] + d);
    rectHi[1] = std::min(rectHi[1], rectLo[1] + d);
    rectLo[2] = windowLowX ? std::min(rec->imageMin[2], rec->imageMax[2]) : rotLo[2];
    rectHi[2] = rotHi[2];
}

int CalcChangedRect(const SLbass* stock, const tagBassView* rec, const double r[3][3], double lo[3],
                    double hi[3]) {
    const SLbassExt* e = stock->pExt;
    const GridInfo g = GridOf(stock);
    // A negative first cell marks that nothing was changed; there is no rectangle then and the
    // outputs stay untouched.
    if (e->nChgMinX < 0) return -1;
    // The last changed cell is included, so its far side is one cell further: cells 3 to 5 with a
    // pitch of 2 cover 6 to 12 from the origin. In Z the full height of the grid is taken, because
    // only the changed cells are known here and not their heights.
    const double xa = g.x0 + e->nChgMinX * g.pitch, xb = g.x0 + (e->nChgMaxX + 1) * g.pitch;
    const double ya = g.y0 + e->nChgMinY * g.pitch, yb = g.y0 + (e->nChgMaxY + 1) * g.pitch;
    const double zt = g.z0 + kBassTopStep * e->dZStep;
    for (int i = 0; i < 8; ++i) {
        double p[3];
        // The three low bits of i choose the x, y and z side, which gives all eight corners of the
        // changed block.
        ProjectGrid(p, rec, {(i & 1) ? xb : xa, (i & 2) ? yb : ya, (i & 4) ? zt : g.z0});
        if (rec->imageAngle != 0.0) ApplyR(r, p);
        GrowBox(lo, hi, p, i == 0);
    }
    return 0;
}

// Window x of a grid node, in the frame the image is rendered in (rotated, before rotOrigin is taken off).
double NodeX(const SLbass* stock, const tagBassView* rec, const double r[3][3], int32_t x, int32_t y) {
    const GridInfo g = GridOf(stock);
    double p[3];
    ProjectGrid(p, rec, {g.x0 + x * g.pitch, g.y0 + y * g.pitch, g.z0});
    if (rec->imageAngle != 0.0) ApplyR(r, p);
    return p[0];
}

// Trims the start and corner cells to the image's x range; the end cell moves with the start cell.
void ClipScanWalk(const SLbass* stock, const tagBassView* rec, const double r[3][3], ScanCells& cells,
                  double lowX, double highX, const BassWalkStep* walk, int count) {
    // Follows walk A from the start cell and keeps the last node at or before the image's near
    // border and the first at or past its far border. For nodes at -9, -4, 1 up to 96, 101, 106
    // and an image from 0 to 100, the walk is cut to -4 and 101, so the image stays covered. The
    // walk must still hold single steps, not the sums made by SumWalk.
    int32_t x = cells.start[0], y = cells.start[1];
    int32_t newStart[2] = {x, y};
    int32_t newCorner[2] = {cells.corner[0], cells.corner[1]};
    bool cornerSet = false;
    // The walk can run right or left in the window; the two borders change roles when it runs
    // left.
    const bool rising = NodeX(stock, rec, r, cells.corner[0], cells.corner[1]) >= NodeX(stock, rec, r, x, y);
    for (int i = 0; i < count; ++i) {
        x += walk[i].x;
        y += walk[i].y;
        const double nx = NodeX(stock, rec, r, x, y);
        const bool belowLow = rising ? nx <= lowX : nx >= highX;
        const bool pastHigh = rising ? nx >= highX : nx <= lowX;
        if (belowLow) newStart[0] = x, newStart[1] = y;
        if (!cornerSet && pastHigh) {
            newCorner[0] = x, newCorner[1] = y;
            cornerSet = true;
        }
    }
    // The end cell gets the same shift as the start, which keeps the direction and length of walk
    // B.
    const int32_t dx = newStart[0] - cells.start[0], dy = newStart[1] - cells.start[1];
    cells.start[0] = newStart[0], cells.start[1] = newStart[1];
    cells.corner[0] = newCorner[0], cells.corner[1] = newCorner[1];
    cells.end[0] += dx, cells.end[1] += dy;
}

// Turns single steps into offsets from the first cell: (0, 0), (1, 0), (0, 1), (1, 0) becomes (0,
// 0), (1, 0), (1, 1), (2, 1). A second call on the same walk would add the offsets up again.
void SumWalk(BassWalkStep* walk, int count) {
    for (int i = 1; i < count; ++i) {
        walk[i].x += walk[i - 1].x;
        walk[i].y += walk[i - 1].y;
        walk[i].z += walk[i - 1].z;
    }
}

bool SetupColumnMode(SLbass* stock, tagBassView* rec, const double r[3][3], ScanCells& cells) {
    const GridInfo g = GridOf(stock);
    const auto cap = static_cast<std::size_t>(rec->walkCapacity);
    // Both walks belong to the record. When a later step fails, BuildBassView frees them through
    // FreeBassView, so the early returns here need no clean-up.
    rec->walkA = static_cast<BassWalkStep*>(std::calloc(cap, sizeof(BassWalkStep)));
    rec->walkB = static_cast<BassWalkStep*>(std::calloc(cap, sizeof(BassWalkStep)));
    if (!rec->walkA || !rec->walkB) return false;
    const int first = WalkGridLine(cells.start, cells.corner, rec->walkA, rec->walkCapacity);
    double sp[3], cp[3];
    ProjectGrid(sp, rec, {g.x0 + cells.startPoint[0], g.y0 + cells.startPoint[1], g.z0});
    ProjectGrid(cp, rec, {g.x0 + cells.cornerPoint[0], g.y0 + cells.cornerPoint[1], g.z0});
    // The stock counts as whole when the image cuts nothing off at the left or right. Then the
    // scan starts at the exact projected point; otherwise the walk is trimmed and starts at the
    // node of a cell.
    bool whole;
    if (rec->imageAngle != 0.0)
        whole = std::trunc(rec->boxMin[0]) >= std::trunc(rec->imageMin[0] + rec->rotOrigin[0]) &&
                std::trunc(rec->imageMax[0] + rec->rotOrigin[0]) >= std::trunc(rec->boxMax[0]);
    else
        whole = sp[0] >= 0 && cp[0] <= rec->view->width;
    if (!whole) {
        // NodeX returns positions before rotOrigin is taken off, so the image limits are shifted
        // into that same frame before the comparison.
        const double shift = rec->imageAngle != 0.0 ? rec->rotOrigin[0] : 0.0;
        ClipScanWalk(stock, rec, r, cells, rec->imageMin[0] + shift, rec->imageMax[0] + shift, rec->walkA, first);
    }
    double origin[3];
    if (whole)
        ProjectGrid(origin, rec, {g.x0 + cells.startPoint[0], g.y0 + cells.startPoint[1], g.z0});
    else
        ProjectGrid(origin, rec, {g.x0 + cells.start[0] * g.pitch, g.y0 + cells.start[1] * g.pitch, g.z0});
    ToImageFrame(rec, r, origin);
    std::memcpy(rec->scanOrigin, origin, sizeof origin);
    std::memcpy(rec->scanStartCell, cells.start, sizeof cells.start);
    // Walk A is built a second time because trimming may have moved its ends. The summing follows
    // only after this, since the trimming needs single steps.
    rec->walkACount = WalkGridLine(cells.start, cells.corner, rec->walkA, rec->walkCapacity);
    rec->walkBCount = WalkGridLine(cells.start, cells.end, rec->walkB, rec->walkCapacity);
    SumWalk(rec->walkA, rec->walkACount);
    SumWalk(rec->walkB, rec->walkBCount);
    rec->firstColumn = 0;
    rec->lastColumn = static_cast<int32_t>(std::trunc(rec->imageMax[0]) - std::trunc(rec->imageMin[0]));
    if ((rec->flags & kBassDrawIncremental) && stock->pExt->nChgMinX < 0) {
        // Nothing was cut since the last draw: no column is rendered again, the kept images are shown.
        rec->lastColumn = -1;
    } else if (rec->flags & kBassDrawIncremental) {
        double lo[3] = {}, hi[3] = {};
        if (CalcChangedRect(stock, rec, r, lo, hi) != 0) return false;
        const double shift = rec->imageAngle != 0.0 ? rec->rotOrigin[0] : 0.0;
        const int32_t base = static_cast<int32_t>(std::trunc(rec->imageMin[0]));
        // The changed columns are widened by one on each side to make up for truncation. With the
        // image starting at 100 and a change from 120.6 to 150.2, columns 19 to 51 are rendered
        // again, within the limits of the image.
        rec->firstColumn =
            std::max<int32_t>(0, static_cast<int32_t>(std::trunc(lo[0] - shift)) - base - 1);
        rec->lastColumn =
            std::min<int32_t>(rec->lastColumn, static_cast<int32_t>(std::trunc(hi[0] - shift)) - base + 1);
    }
    ProjectCellCorners(stock, rec, r);
    return true;
}

// Cell mode: the columns' planes cross the grid along the scan line from the start corner; its angle with
// the grid edge leaving the start corner, its length per image column and the column numbering from the
// near corner.
bool SetupCellMode(SLbass* stock, tagBassView* rec, const double r[3][3], const ScanCells& cells) {
    const GridInfo g = GridOf(stock);
    double lo[2], hi[2], bottom, top;
    ScanOutline(stock, rec, lo, hi, bottom, top);
    const double xs[4] = {lo[0], hi[0], hi[0], lo[0]}, ys[4] = {lo[1], lo[1], hi[1], hi[1]};
    const int s = rec->startCorner;
    if (s < 0 || s > 3) return false;
    const int n = (s + 1) % 4;
    const double edge[2] = {xs[n] - xs[s], ys[n] - ys[s]};
    const double scan[2] = {cells.cornerPoint[0] - cells.startPoint[0], cells.cornerPoint[1] - cells.startPoint[1]};
    const double le = std::hypot(edge[0], edge[1]), ls = std::hypot(scan[0], scan[1]);
    const double width = rec->boxMax[0] - rec->boxMin[0];
    // These lengths are divisors below. Written as negations, the tests refuse NaN as well as
    // values that are too small.
    if (!(le > kTiny) || !(ls > kTiny) || !(width > kTiny)) return false;
    const double cosine = std::clamp((edge[0] * scan[0] + edge[1] * scan[1]) / (le * ls), -1.0, 1.0);
    double angle = NormalizeDegrees(std::acos(cosine) * 180.0 / std::numbers::pi);
    // acos gives 0 to 180 degrees, so this only folds a scan line running exactly against the edge
    // onto 0.
    if (angle >= 180.0) angle -= 180.0;
    rec->scanAngle = angle;
    rec->scanSin = std::fabs(std::sin(angle * std::numbers::pi / 180.0));
    rec->scanCos = std::fabs(std::cos(angle * std::numbers::pi / 180.0));
    rec->pitchSin = g.pitch * rec->scanSin;
    rec->pitchCos = g.pitch * rec->scanCos;
    // The grid length that one image column covers. A scan line of 50 over 200 pixels gives 0.25,
    // or 4 pixels per unit; a pitch of 2 at 30 degrees then spans 1 unit, which is 4 columns.
    rec->scanLengthPerPixel = ls / width;
    rec->scanPixelsPerLength = 1.0 / rec->scanLengthPerPixel;
    rec->pitchSinPx = rec->pitchSin / rec->scanLengthPerPixel;
    rec->pitchCosPx = rec->pitchCos / rec->scanLengthPerPixel;
    double nc[3];
    ProjectGrid(nc, rec, {xs[s], ys[s], bottom});
    ToImageFrame(rec, r, nc);
    std::memcpy(rec->nearCornerWin, nc, sizeof nc);
    // Columns are numbered from the pixel nearest to the near corner, so numbers to its left are
    // negative. A corner at 120.3 gives column 0 at pixel 120 and, with 0.25 per pixel, a phase of
    // 0.075; a box beginning at 80 starts at column -40.
    const double a = std::trunc(nc[0] + 0.5);
    rec->cellPhase = rec->scanLengthPerPixel * (nc[0] - a);
    const int32_t ai = static_cast<int32_t>(a);
    // A rotated image starts at pixel 0 and is rendered over its full width; otherwise the columns
    // are limited to the overlap of box and image.
    if (rec->imageAngle != 0.0) {
        rec->firstColumn = -ai;
        rec->lastColumn = rec->imageWidth - 1 - ai;
    } else {
        rec->firstColumn = static_cast<int32_t>(std::max(std::trunc(rec->boxMin[0]), std::trunc(rec->imageMin[0]))) - ai;
        rec->lastColumn = static_cast<int32_t>(std::min(std::trunc(rec->imageMax[0]), std::trunc(rec->boxMax[0]))) - ai;
    }
    rec->cellScanAxis = angle <= 45.0 ? 1 : 2;
    // The edge leaving corners 0 and 2 runs along X, the one leaving 1 and 3 along Y. An angle up
    // to 45 degrees means that the scan line stays closer to that edge, and countAlong then takes
    // the number of cells on the other axis.
    const bool followsX = ((s == 0 || s == 2) && angle <= 45.0) || ((s == 1 || s == 3) && angle > 45.0);
    const bool widened = ComparisonDraw(rec);
    const int32_t countX = widened ? rec->unionCellsX : g.nx, countY = widened ? rec->unionCellsY : g.ny;
    rec->countAlong = followsX ? countY : countX;
    ProjectCellCorners(stock, rec, r);
    return true;
}

// Longest run of walk B entries that stay on one X (or Y) offset; a run that lasts to the end is not
// counted.
int LongestRun(const tagBassView* rec, bool alongY) {
    int best = 0, run = 0;
    // Counts steps and not entries: X offsets 0, 0, 0, 1, 1 give 2. Walk B must already hold
    // summed offsets, because single steps would compare unrelated values.
    for (int i = 1; i < rec->walkBCount; ++i) {
        const bool same =
            alongY ? rec->walkB[i].x == rec->walkB[i - 1].x : rec->walkB[i].y == rec->walkB[i - 1].y;
        if (same) {
            ++run;
        } else {
            best = std::max(best, run);
            run = 0;
        }
    }
    return best;
}

// Depends on the summed walk B and on viewMajorAxis, so Fill calls it after both are set. The low
// limit is never positive and the high limit never negative.
void SetScanLimits(tagBassView* rec) {
    const int e = rec->walkBCount > 1 && rec->walkB[1].x == rec->walkB[0].x ? 1 : 2;
    if (rec->viewMajorAxis == 1) {
        const int rx = LongestRun(rec, false);
        rec->scanLimitLow = -rec->xStepAbs[0] * rx;
        rec->scanLimitHigh = rec->yStepAbs[0] * (e == 1 ? 2 : 1);
    } else {
        const int ry = LongestRun(rec, true);
        rec->scanLimitLow = -rec->xStepAbs[0] * (e == 1 ? 1 : 2);
        rec->scanLimitHigh = rec->yStepAbs[0] * ry;
    }
}

// Prepares the images for a full draw: clear colour everywhere and depth 1, the far end of the
// range, so that any stock pixel lies in front. An incremental draw skips this, as it would wipe
// the columns that are kept.
void FillImages(tagBassView* rec) {
    const SLview* v = rec->view;
    uint8_t rgba[4];
    for (int i = 0; i < 3; ++i)
        rgba[i] = static_cast<uint8_t>(std::clamp(v->clearColour[i], 0.0f, 1.0f) * 255.0f);
    rgba[3] = (rec->flags & kBassDrawAlpha) ? 180 : 255;
    for (int32_t i = 0; i < rec->imagePixels; ++i) {
        std::memcpy(rec->colorImage + 4 * static_cast<std::size_t>(i), rgba, 4);
        rec->depthImage[i] = 1.0f;
    }
    if (rec->compareImage && (rec->flags & (kBassDrawCompare1 | kBassDrawCompare2)))
        std::memset(rec->compareImage, 0, static_cast<std::size_t>(rec->imagePixels) * kSLmdlCmpCellBytes);
}

void SetSection(const SLbass* stock, tagBassView* rec) {
    const SLbassExt* e = stock->pExt;
    if (!e->pViewSec || e->pViewSec->mode != 1) return;
    const BassViewSec& s = *e->pViewSec;
    // The section point is used without taking off the grid origin, so it has to be given relative
    // to it. With cells of 0.5 an x of 7.3 gives 14.6 and therefore cell 14.
    if (s.axis == kBassSectionX) rec->sectionCellX = static_cast<int32_t>(s.point.x * e->dInvTileSize);
    if (s.axis == kBassSectionY) rec->sectionCellY = static_cast<int32_t>(s.point.y * e->dInvTileSize);
    if (s.axis == kBassSectionZ) rec->sectionStepZ = static_cast<int32_t>(s.point.z * e->dZScale);
}

// Fills the record in a fixed order: captured matrices, stock rotation, window box, clipped image,
// rotated frame, scan cells, drawing mode. Each stage reads what the earlier ones stored. False
// means that nothing can be drawn, and the caller frees the record.
bool Fill(tagBassView* rec, SLbass* stock) {
    const SLbassExt* e = stock->pExt;
    // Captured first, because every projection below goes through these matrices unless the view
    // holds saved ones.
    glGetDoublev(GL_PROJECTION_MATRIX, rec->projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, rec->modelview);
    glGetIntegerv(GL_VIEWPORT, rec->viewport);
    const bool comparing = (rec->flags & (kBassDrawCompare1 | kBassDrawCompare2)) != 0;
    if (comparing) {
        if (!rec->compare || !rec->compare->stock) return false;
        rec->compareTolerance = std::max(stock->dSubSize, e->dZStep);
        tagMinMax3 box{rec->compare->boxMin.x, rec->compare->boxMin.y, rec->compare->boxMin.z,
                       rec->compare->boxMax.x, rec->compare->boxMax.y, rec->compare->boxMax.z};
        // The comparison box is turned back into the drawn stock's own axes and then measured from
        // its grid origin, so that it can be compared with grid positions directly.
        slRotate3DMinMaxD(&box, &stock->mMcInv);
        const qxpos& o = stock->BassOriginInWorld;
        rec->compareBoxMin[0] = box.xmin - o.x, rec->compareBoxMin[1] = box.ymin - o.y;
        rec->compareBoxMin[2] = box.zmin - o.z;
        rec->compareBoxMax[0] = box.xmax - o.x, rec->compareBoxMax[1] = box.ymax - o.y;
        rec->compareBoxMax[2] = box.zmax - o.z;
    }
    // A scan line is at most as long as the grid's diagonal, about 1.41 times the longer side, and
    // its staircase of cells at most 1.41 times that again. Twice the longer side therefore holds
    // the steps, and entry 0 is the start cell.
    rec->walkCapacity = 2 * std::max(e->nTileCntX, e->nTileCntY) + 2;
    const double angles[3] = {stock->dRotA, stock->dRotB, stock->dRotC};
    // A posture built from a matrix that is not a number has no angles to round into steps.
    for (double a : angles)
        if (!std::isfinite(a)) return false;
    bool rotated = false;
    for (int i = 0; i < 3; ++i) {
        rec->rotAngle[i] = angles[i] != 0.0 ? RoundAngle(angles[i]) : 0.0;
        // The flag is taken from the rounded angle, so a turn of 0.0000003 counts as none and the
        // draw keeps the simpler unrotated path.
        rec->rotSet[i] = rec->rotAngle[i] != 0.0 ? 1 : 0;
        rotated = rotated || rec->rotSet[i];
    }
    // Must come before CalcStockWindowBox, which projects the corners through stockMatrix as soon
    // as a rotation flag is set.
    if (rotated) {
        rec->stockMatrix = stock->mMc;
        rec->stockMatrix2 = stock->mPosture;
    }
    double nearPoint[3];
    if (CalcStockWindowBox(stock, rec, nearPoint) != 0) return false;
    // A camera whose matrices hold no finite numbers projects the stock nowhere; sizing the image from
    // such a box would turn NaN into pixel counts.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(rec->boxMin[i]) || !std::isfinite(rec->boxMax[i])) return false;
    double lo[3], hi[3];
    std::memcpy(lo, rec->boxMin, sizeof lo);
    std::memcpy(hi, rec->boxMax, sizeof hi);
    // A stock entirely outside the window ends the set-up here, before any image size is computed.
    if (ClipRectToView(rec->view, lo, hi) != 0) return false;
    std::memcpy(rec->imageMin, lo, sizeof lo);
    std::memcpy(rec->imageMax, hi, sizeof hi);
    // Both border pixels count: 10.2 to 19.9 covers pixels 10 to 19, which makes 10 columns.
    rec->imageWidth = static_cast<int32_t>(std::trunc(hi[0]) - std::trunc(lo[0])) + 1;
    rec->imageHeight = static_cast<int32_t>(std::trunc(hi[1]) - std::trunc(lo[1])) + 1;
    rec->imagePixels = rec->imageWidth * rec->imageHeight;
    double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (rec->imageAngle != 0.0) {
        // From here on the rendering goes into the caller's alternate buffers, and the first set
        // moves to the alternate slots. FillImages runs later, so it clears the buffers that are
        // really drawn into.
        std::swap(rec->colorImage, rec->colorImageAlt);
        std::swap(rec->depthImage, rec->depthImageAlt);
        std::swap(rec->compareImage, rec->compareImageAlt);
        rec->drawsRotated = 1;
        double sLo[3] = {rec->imageMin[0] - 2, rec->imageMin[1] - 2, rec->imageMin[2]};
        double sHi[3] = {rec->imageMax[0] + 1, rec->imageMax[1] + 1, rec->imageMax[2]};
        ClipRectToView(rec->view, sLo, sHi);
        std::memcpy(rec->screenMin, sLo, sizeof sLo);
        std::memcpy(rec->screenMax, sHi, sizeof sHi);
        rec->screenWidth = static_cast<int32_t>(std::trunc(sHi[0]) - std::trunc(sLo[0])) + 1;
        rec->screenHeight = static_cast<int32_t>(std::trunc(sHi[1]) - std::trunc(sLo[1])) + 1;
        rec->screenPixels = rec->screenWidth * rec->screenHeight;
        // The image turns about the centre of the stock's window box. The same centre is kept in
        // the image frame below, where rotOrigin is already taken off.
        rec->rotCentre[0] = (rec->boxMin[0] + rec->boxMax[0]) / 2;
        rec->rotCentre[1] = (rec->boxMin[1] + rec->boxMax[1]) / 2;
        rec->rotCentre[2] = 0.0;
        MakeRotation2D(r, rec->imageAngle, rec->rotCentre);
        qxpos c[8];
        BoxCorners(stock, rec, c);
        double pc[8][3];
        for (int i = 0; i < 8; ++i)
            ProjectGrid(pc[i], rec, c[i]);
        double rotLo[3] = {}, rotHi[3] = {}, rectLo[3] = {}, rectHi[3] = {};
        CalcRotatedRect(rec, r, pc, rotLo, rotHi, rectLo, rectHi);
        const double w = rectHi[0] - rectLo[0], h = rectHi[1] - rectLo[1];
        // A negative size means that the turned stock and the turned window do not overlap; the
        // negated test also catches NaN.
        if (!(w >= 0) || !(h >= 0)) return false;
        const int32_t d = rec->view->diagonal;
        const int32_t iw = static_cast<int32_t>(std::trunc(w)) + 1, ih = static_cast<int32_t>(std::trunc(h)) + 1;
        rec->imageMin[0] = 0, rec->imageMin[1] = 0, rec->imageMin[2] = rectLo[2];
        rec->imageMax[0] = w, rec->imageMax[1] = h, rec->imageMax[2] = 0;
        rec->imageWidth = std::min(iw, d);
        rec->imageHeight = std::min(ih, d);
        // The product is formed in 64 bits, so it cannot overflow before it is limited.
        rec->imagePixels = static_cast<int32_t>(std::min<int64_t>(int64_t(iw) * ih, int64_t(d) * d));
        // From this point boxMin and boxMax are in the turned frame while the image starts at 0;
        // comparing the two needs rotOrigin added to the image limits.
        std::memcpy(rec->boxMin, rotLo, sizeof rotLo);
        std::memcpy(rec->boxMax, rotHi, sizeof rotHi);
        rec->rotOrigin[0] = rectLo[0], rec->rotOrigin[1] = rectLo[1], rec->rotOrigin[2] = rectLo[2];
        rec->rotCentreImage[0] = rec->rotCentre[0] - rec->rotOrigin[0];
        rec->rotCentreImage[1] = rec->rotCentre[1] - rec->rotOrigin[1];
        rec->rotCentreImage[2] = -rec->rotOrigin[2];
    }
    if (!(rec->flags & kBassDrawIncremental)) FillImages(rec);
    ScanCells cells{};
    CalcScanCells(stock, rec, cells);
    const double c = CalcCellsPerPixel(stock, rec, r);
    // A pick uses the mode stored in the view and skips the test of the cell size.
    if (rec->flags & kBassDrawPick) {
        rec->mode = rec->view->stockDrawMode;
    } else {
        if (c < 1e-6) return false;
        // Cells larger than pixels are drawn cell by cell; a comparison always is.
        const bool comparing = (rec->flags & (kBassDrawCompare1 | kBassDrawCompare2)) != 0;
        if (rec->flags & kBassDrawChooseMode)
            rec->mode = !comparing && c > 1 ? kBassColumnMode : kBassCellMode;
        else
            rec->mode = kBassColumnMode;
    }
    if (rec->mode == kBassColumnMode && !SetupColumnMode(stock, rec, r, cells)) return false;
    if (rec->mode == kBassCellMode && !SetupCellMode(stock, rec, r, cells)) return false;
    if (rec->mode == kBassColumnMode) {
        const int s = rec->startCorner;
        for (int i = 0; i < 3; ++i) {
            const double x = rec->xStep[i], y = rec->yStep[i];
            // The step to the cell diagonally behind, seen from the start corner. From corner 1,
            // at high x and low y, this means one cell back in x and one on in y. In cell mode the
            // field stays zero, which switches off the kink test of the run drawing.
            rec->diagStep[i] = s == 0 ? x + y : s == 1 ? y - x : s == 2 ? -x - y : x - y;
        }
    }
    rec->fractionUnit = 1.0 / 1024.0;
    // 1 stands for X and 16 for Y; when both components are equally large, Y is taken.
    rec->viewMajorAxis = std::fabs(rec->viewDirBody[0]) > std::fabs(rec->viewDirBody[1]) ? 1 : 16;
    if (rec->mode == kBassColumnMode) SetScanLimits(rec);
    rec->nrmTable = slGetNrm8ToDoubleTbl();
    SetSection(stock, rec);
    return true;
}

} // namespace

bool BassViewRotated(const tagBassView* view) {
    return view->rotSet[0] || view->rotSet[1] || view->rotSet[2];
}

qxpos BassRotateNormal(const tagBassView* view, const qxpos& n) {
    // A normal turns but does not move, so the translation row is cleared. This happens on a copy,
    // which leaves the record's matrix intact. The matrix is set only for a rotated stock, so
    // callers test BassViewRotated first.
    tagSLm4x4s m = view->stockMatrix2;
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0;
    return slMultiM4x4(n, &m);
}

// Brings an angle into one turn counted from 0: -90 gives 270, 725 gives 5 and both 360 and -360
// give 0.
double NormalizeDegrees(double angle) {
    if (angle == 360.0 || angle == -360.0) return 0.0;
    angle = std::fmod(angle, 360.0);
    if (angle < 0) angle += 360.0;
    return angle;
}

// Turns a direction by the view's angles in the sequence chosen by rotationOrder. Only order '2'
// uses all three angles; the others leave one out, which is why CameraDirection checks the result
// against the matrix. For the default order and a first angle of 90 degrees, (0, 0, -1) becomes
// (0, -1, 0) before the turn about Z.
void ViewDirFromAngles(double out[3], const SLview* view, const double direction[3]) {
    constexpr double kDeg = std::numbers::pi / 180.0;
    const double a = view->angle[0] * kDeg, b = view->angle[1] * kDeg, c = view->angle[2] * kDeg;
    double x = direction[0], y = direction[1], z = direction[2];
    auto aboutX = [&] {
        // Both new components are computed before either is stored, because each needs the old
        // value of the other.
        const double y2 = y * std::cos(a) + z * std::sin(a), z2 = -y * std::sin(a) + z * std::cos(a);
        y = y2, z = z2;
    };
    auto aboutY = [&] {
        const double x2 = x * std::cos(b) - z * std::sin(b), z2 = x * std::sin(b) + z * std::cos(b);
        x = x2, z = z2;
    };
    auto aboutZ = [&] {
        const double x2 = x * std::cos(c) + y * std::sin(c), y2 = -x * std::sin(c) + y * std::cos(c);
        x = x2, y = y2;
    };
    switch (view->rotationOrder) {
    case '1':
        aboutY(), aboutZ();
        break;
    case '2':
        aboutY(), aboutZ(), aboutX();
        break;
    case '3':
        aboutY(), aboutX();
        break;
    case '4':
        aboutZ(), aboutY();
        break;
    case '5':
        aboutX(), aboutY();
        break;
    default:
        aboutX(), aboutZ();
        break;
    }
    out[0] = x, out[1] = y, out[2] = z;
}

// Builds the turn by minus the angle about the centre; the third column holds the shift that keeps
// the centre in place. With the angle of -0.6435 from the example of a Z axis along (3, 4), the
// axis is turned to (0, 5) and stands upright.
void MakeRotation2D(double out[3][3], double angle, const double centre[3]) {
    const double c = std::cos(-angle), s = std::sin(-angle);
    const double cx = centre[0], cy = centre[1];
    out[0][0] = c, out[0][1] = -s, out[0][2] = cx - c * cx + s * cy;
    out[1][0] = s, out[1][1] = c, out[1][2] = cy - s * cx - c * cy;
    out[2][0] = 0, out[2][1] = 0, out[2][2] = 1;
}

// Cuts a rectangle to the window: 0 when some of it is visible, 1 when it lies outside, -1 without
// a view. The depth entries are not touched. After a 1 the lower corner may already have been
// changed, so the rectangle should not be used any further.
int ClipRectToView(const SLview* view, double lower[3], double upper[3]) {
    if (!view) return -1;
    if (lower[0] >= view->width || lower[1] >= view->height) return 1;
    if (lower[0] < 0) {
        lower[0] = 0;
        if (upper[0] <= 0) return 1;
    }
    if (lower[1] < 0) {
        lower[1] = 0;
        if (upper[1] <= 0) return 1;
    }
    upper[0] = std::min<double>(upper[0], view->width);
    upper[1] = std::min<double>(upper[1], view->height);
    return 0;
}

// Writes a staircase of single-cell steps, each along X or Y and never both. From (0, 0) to (3, 1)
// the increments are 1000 and 333 thousandths, and the entries are (0, 0), (1, 0), (1, 0), (0, 1),
// (1, 0). Returns the number of entries; the walk ends early when the capacity is used up.
int WalkGridLine(const int32_t from[3], const int32_t to[3], BassWalkStep* out, int capacity) {
    if (capacity < 1) return 0;
    out[0] = {0, 0, 0};
    const int32_t dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
    const int64_t manhattan = std::llabs(dx) + std::llabs(dy);
    // Start and end in the same cell still give two entries when there is room, the second without
    // any movement in X or Y.
    if (manhattan == 0) {
        if (capacity < 2) return 1;
        out[1] = {dx, dy, dz};
        return 2;
    }
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    int64_t incX = int64_t(dx) * 1000 / n, incY = int64_t(dy) * 1000 / n;
    // A side shorter than a thousandth of the other would get no increment at all and the walk would
    // never use up its distance; the smallest increment still reaches the end.
    if (incX == 0 && dx != 0) incX = dx > 0 ? 1 : -1;
    if (incY == 0 && dy != 0) incY = dy > 0 ? 1 : -1;
    auto roundCells = [](int64_t fixed) {
        return fixed >= 0 ? (fixed + 500) / 1000 : -((-fixed + 500) / 1000);
    };
    int64_t px = 0, py = 0, cx = 0, cy = 0;
    int count = 1;
    int64_t steps = 0;
    bool zPending = dz != 0;
    while (steps < manhattan && count < capacity) {
        px += incX;
        py += incY;
        // The clamp holds an axis at its end while the other one is still catching up, so the walk
        // cannot run past the target.
        const int64_t nx = std::clamp<int64_t>(roundCells(px), std::min(0, dx), std::max(0, dx));
        const int64_t ny = std::clamp<int64_t>(roundCells(py), std::min(0, dy), std::max(0, dy));
        if (nx != cx && count < capacity) {
            // The whole Z difference goes onto the first step written, and the steps after it
            // carry 0.
            out[count++] = {static_cast<int32_t>(nx - cx), 0, zPending ? dz : 0};
            zPending = false;
            cx = nx;
            ++steps;
        }
        if (ny != cy && count < capacity && steps < manhattan) {
            out[count++] = {0, static_cast<int32_t>(ny - cy), zPending ? dz : 0};
            zPending = false;
            cy = ny;
            ++steps;
        }
    }
    return count;
}

// Projects the vertical line of the grid at x = 0 and y = 0 and derives how many pixels and how
// much depth one Z step covers. It uses the record's matrices and rotation, so the record has to
// be filled first.
void SetBassViewDepthScale(SLbass* stock, tagBassView* rec) {
    const SLbassExt* e = stock->pExt;
    const double zb = stock->BassOriginInWorld.z, zt = zb + kBassTopStep * e->dZStep;
    double p0[3], pb[3], pt[3];
    ProjectGrid(p0, rec, {0, 0, 0});
    ProjectGrid(pb, rec, {0, 0, zb});
    ProjectGrid(pt, rec, {0, 0, zt});
    const double l1 = std::hypot(pt[0] - p0[0], pt[1] - p0[1]);
    const double l2 = std::hypot(pt[0] - pb[0], pt[1] - pb[1]);
    const double dz = pt[2] - pb[2];
    // A Z axis seen end-on covers less than a pixel: every event then falls on one pixel.
    rec->zStepsPerPixel = l1 > 1.0 ? static_cast<int32_t>(kBassTopStep / l1) : kBassTopStep;
    rec->zDepthPerStep = dz / kBassTopStep;
    // Seen end-on, height covers no pixels and a depth per pixel would divide by zero. In this
    // case depthPerPixel holds the nearer of the two end depths instead of a ratio.
    if (rec->axisView != 0 || l2 <= kTiny) {
        rec->zPixelsPerLength = 0;
        rec->zPixelsPerStep = 0;
        rec->depthPerPixel = static_cast<float>(std::min(pb[2], pt[2]));
        rec->zDepthPerStepF = static_cast<float>(rec->zDepthPerStep);
        return;
    }
    rec->zPixelsPerStep = l2 / kBassTopStep;
    rec->zPixelsPerLength = l2 / (kBassTopStep * e->dZStep);
    // The change of depth along the projected axis: a difference of 0.1 over 200 pixels gives
    // 0.0005 per pixel.
    rec->depthPerPixel = static_cast<float>(dz) / static_cast<float>(l2);
    rec->zDepthPerStepF = static_cast<float>(dz) / static_cast<float>(kBassTopStep);
}

// Creates the record for one draw, or returns null when an input is missing or the set-up fails.
// The images, stock, view and comparison buffer are only referred to and must outlive the record.
tagBassView* BuildBassView(SLbass* stock, SLview* view, uint32_t flags, uint8_t* colour, uint8_t* colourAlt,
                           float* depth, float* depthAlt, uint8_t* compare, uint8_t* compareAlt,
                           BassMdlcmpView* buffer) {
    if (!stock || !stock->pExt || !stock->pExt->pBoards || !view) return nullptr;
    // The zeroed memory matters: Fill sets the rotation flags, section cells and walks only in
    // some cases, and elsewhere zero has to mean that they are absent.
    auto* rec = static_cast<tagBassView*>(std::calloc(1, sizeof(tagBassView)));
    if (!rec) return nullptr;
    rec->flags = flags;
    rec->colorImage = colour;
    rec->colorImageAlt = colourAlt;
    rec->depthImage = depth;
    rec->depthImageAlt = depthAlt;
    rec->compareImage = compare;
    rec->compareImageAlt = compareAlt;
    rec->compare = buffer;
    rec->stock = stock;
    rec->view = view;
    if (!Fill(rec, stock)) {
        FreeBassView(rec);
        return nullptr;
    }
    return rec;
}

// Accepts null and half-filled records, whose walks may still be null. The image buffers are left
// to the caller.
void FreeBassView(tagBassView* record) {
    if (!record) return;
    std::free(record->walkA);
    std::free(record->walkB);
    std::free(record);
}
