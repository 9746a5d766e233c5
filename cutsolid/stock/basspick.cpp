// Stock picking: the point and normal of the stock under the cursor, from the tile, level and hit
// flag the stock display's pick drawing leaves in the stock.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cwchar>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassview.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassfeaturepick.h"

namespace {

constexpr int kNoMaterial = -1;

// One examined board at the pick level.
struct BoardProbe {
    int32_t width = kNoMaterial; // 1/1024 of the tile; 1025 = interpolated to exactly full width
    int32_t side = 0;            // -1 from the minus end, +1 from the plus end, 0 undecided
    const BassBar* element = nullptr;
    bool flat = false;
    int8_t normal[3] = {0, 0, 0};
    const BassBar* lower = nullptr;
    const BassBar* upper = nullptr;
};

int32_t VertexSide(const BassBar& b) {
    return (b.aux & BassAux::Ms) ? -1 : 1;
}

bool HasUp(const BassBar& b) {
    return (b.aux & BassAux::Up) != 0;
}
bool HasLow(const BassBar& b) {
    return (b.aux & BassAux::Low) != 0;
}

void TakeNormal(BoardProbe& p, const BassBar* b, const int8_t* n, bool flat) {
    p.element = b;
    p.flat = flat;
    for (int i = 0; i < 3; ++i)
        p.normal[i] = n[i];
}

// The material run of the board that brackets the level, its width there and the normal to report.
BoardProbe ProbeBoard(const BassBarList& list, int32_t level) {
    BoardProbe p;
    const BassBar* lower = nullptr;
    const BassBar* upper = nullptr;
    for (const BassBar& b : list) {
        const bool up = HasUp(b), low = HasLow(b);
        if (up && !low) {
            lower = &b;
            continue;
        }
        if (lower && BarLevel(b) >= level && BarLevel(*lower) <= level) {
            upper = &b;
            break;
        }
        if (up && low) lower = &b;
    }
    if (!lower || !upper) return p;
    p.lower = lower;
    p.upper = upper;
    const int64_t a = BarLevel(*lower), bl = BarLevel(*upper);
    const int64_t wa = BarRawWidth(*lower), wb = BarRawWidth(*upper);
    // Two vertices on one level (a step) leave no span to interpolate over: the upper width holds.
    p.width = bl > a ? static_cast<int32_t>(static_cast<uint64_t>((level - a) * wb + (bl - level) * wa) /
                                            static_cast<uint64_t>(bl - a))
                     : static_cast<int32_t>(wb);
    if (level > a && level < bl) {
        TakeNormal(p, lower, lower->nrmU, false);
    } else if (level == bl) {
        if (wb == kBassFullWidth && HasUp(*upper))
            TakeNormal(p, upper, upper->nrmL, false);
        else
            TakeNormal(p, upper, upper->nrmU, !HasUp(*upper) && wb != 0);
    } else {
        if (wa == kBassFullWidth && HasLow(*lower))
            TakeNormal(p, lower, lower->nrmU, false);
        else
            TakeNormal(p, lower, lower->nrmL, !HasLow(*lower) && wa != 0);
    }
    if (wa == kBassFullWidth && wb == kBassFullWidth) {
        p.side = -1;
        p.width = kBassFullWidth;
        return p;
    }
    if (p.width == kBassFullWidth) p.width = kBassMarkedFull;
    if (wb == kBassFullWidth)
        p.side = VertexSide(*lower);
    else if (wa == kBassFullWidth)
        p.side = VertexSide(*upper);
    else
        p.side = VertexSide(*lower) == VertexSide(*upper) ? VertexSide(*lower) : 0;
    return p;
}

bool Partial(const BoardProbe& p) {
    return p.width != kNoMaterial && p.width != kBassFullWidth;
}

double ReadWidth(int32_t w) {
    return w >= kBassFullWidth ? kBassFullWidth : w;
}

// The offset along the board by the side rule.
double SideOffset(const BoardProbe& p, double d, double sub) {
    const double w = ReadWidth(p.width) * sub;
    if (p.side < 0) return w;
    if (p.side > 0) return d - w;
    return 0.0;
}

qxpos DecodeNormal(const int8_t* n) {
    const double* table = slGetNrm8ToDoubleTbl();
    double v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = table[static_cast<uint8_t>(n[i])];
        if (std::fabs(v[i]) < 1e-10) v[i] = 0.0;
    }
    return {v[0], v[1], v[2]};
}

qxpos MapPoint(const qxpos& p, const tagSLm4x4s& m) {
    return qxpos{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                 p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                 p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

qxpos MapVector(const qxpos& p, const tagSLm4x4s& m) {
    return qxpos{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0],
                 p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1],
                 p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2]};
}

struct Segment {
    qxpos a, b;
};

// The boundary segment of a partial probe between its two vertices, relative to the grid origin.
Segment BoundarySegment(const SLbass* s, const BoardProbe& p, bool xBoard, int column, int row) {
    const double d = s->dTileSize, sub = s->dSubSize, dz = s->pExt->dZStep;
    auto at = [&](const BassBar& v) {
        double u = ReadWidth(BarRawWidth(v));
        if (p.side > 0) u = kBassFullWidth - u;
        const double z = BarLevel(v) * dz;
        return xBoard ? qxpos{column * d + u * sub, row * d, z} : qxpos{column * d, row * d + u * sub, z};
    };
    return {at(*p.lower), at(*p.upper)};
}

bool Same(const qxpos& a, const qxpos& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

struct PickResult {
    int result = -1;
    qxpos point{0, 0, 0};
    qxpos normal{0, 0, 0};
};

// Point and normal of the last pick; a found point is appended to the stock's pick recorder.
PickResult ComputePick(SLbass* s) {
    PickResult out;
    SLbassExt* e = s->pExt;
    if (!e || !e->pBoards) return out;
    const int c = e->nPickTileX, r = e->nPickTileY, level = e->nPickLevel;
    // The neighbour boards of the last column or row lie outside the grid: no point there.
    if (c < 0 || r < 0 || c + 1 >= e->nTileCntX || r + 1 >= e->nTileCntY) return out;
    const BassBoards& boards = *e->pBoards;
    const int tile = BassTileNo(*e, c, r);
    BoardProbe probe[4];
    probe[0] = ProbeBoard(boards.xBoards[tile], level);                  // A: X board of (c, r)
    probe[1] = ProbeBoard(boards.yBoards[tile], level);                  // B: Y board of (c, r)
    probe[2] = ProbeBoard(boards.yBoards[BassTileNo(*e, c + 1, r)], level); // C: Y board of (c + 1, r)
    probe[3] = ProbeBoard(boards.xBoards[BassTileNo(*e, c, r + 1)], level); // D: X board of (c, r + 1)
    const BoardProbe &A = probe[0], &B = probe[1], &C = probe[2], &D = probe[3];
    int empty = 0, full = 0;
    for (const BoardProbe& p : probe) {
        empty += p.width == kNoMaterial;
        full += p.width == kBassFullWidth;
    }
    if (empty == 4) return out;
    const int mode = empty == 3 ? 0 : empty == 2 ? 1 : empty == 1 ? 2 : full == 4 ? 4 : 3;
    const double d = s->dTileSize, sub = s->dSubSize;
    const qxpos o = s->BassOriginInWorld;
    const BoardProbe* decider = nullptr;
    double x = 0.0, y = 0.0;
    for (int i = 0; i < 4 && !decider; ++i) {
        const BoardProbe& p = probe[i];
        if (!Partial(p)) continue;
        decider = &p;
        switch (i) {
        case 0:
            x = c * d + o.x + SideOffset(p, d, sub), y = r * d + o.y;
            break;
        case 1:
            x = c * d + o.x, y = r * d + o.y + SideOffset(p, d, sub);
            break;
        case 2:
            x = (c + 1) * d + o.x, y = r * d + o.y + SideOffset(p, d, sub);
            break;
        default:
            x = c * d + o.x + SideOffset(p, d, sub), y = (r + 1) * d + o.y;
            break;
        }
    }
    if (!decider) {
        if (empty > 0) return out;
        int cx = c, cy = r;
        if (B.flat) {
        } else if (D.flat) {
            cy = r + 1;
        } else if (C.flat) {
            cx = c + 1;
        }
        x = cx * d + o.x, y = cy * d + o.y;
        decider = B.flat ? &B : &A;
    }
    out.point = MapPoint(qxpos{x, y, level * e->dZStep + o.z}, s->mMc);
    // Material in one board only gives a place but no surface direction.
    if (mode == 0) return out;
    qxpos n = DecodeNormal(decider->normal);
    if (mode >= 1 && mode <= 3) {
        Segment seg[2];
        int count = 0;
        const struct {
            const BoardProbe* p;
            bool xBoard;
            int column, row;
        } order[] = {{&A, true, c, r}, {&D, true, c, r + 1}, {&B, false, c, r}, {&C, false, c + 1, r}};
        for (const auto& o2 : order) {
            if (count == 2) break;
            if (!Partial(*o2.p) || !o2.p->lower || !o2.p->upper) continue;
            seg[count++] = BoundarySegment(s, *o2.p, o2.xBoard, o2.column, o2.row);
        }
        if (count == 2) {
            const qxpos third = Same(seg[1].a, seg[0].a) ? seg[1].b : seg[1].a;
            SLg3plane plane{};
            slG3BuildPlane3Vrtx(&plane, seg[0].a.x, seg[0].a.y, seg[0].a.z, seg[0].b.x, seg[0].b.y, seg[0].b.z,
                                third.x, third.y, third.z);
            qxpos m{plane.a, plane.b, plane.c};
            for (double* v : {&m.x, &m.y, &m.z})
                if (std::fabs(*v) < 1e-10) *v = 0.0;
            // Three points on one line give no plane: the vertex normal stays.
            if (std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.z) && (m.x != 0 || m.y != 0 || m.z != 0)) {
                if (m.x * n.x + m.y * n.y + m.z * n.z < 0) m = {-m.x, -m.y, -m.z};
                n = m;
            }
        }
    }
    out.normal = MapVector(n, s->mPosture);
    out.result = 0;
    BassAppendFeaturePick(s, out.point, out.normal, tile, *decider->element, decider->flat ? 1 : 0);
    return out;
}

template <size_t N>
void WriteText(wchar_t* text, size_t size, const wchar_t (&formatted)[N]) {
    if (!text || size == 0) return;
    std::wmemset(text, 0, size);
    std::wcsncpy(text, formatted, size - 1);
}

} // namespace

int slBassPickGetCoord(SLbass* bass, qxpos* point, qxpos* normal) {
    if (!bass || !bass->pExt) return -1;
    const PickResult r = ComputePick(bass);
    if (r.result != 0) return -1;
    if (point) *point = r.point;
    if (normal) *normal = r.normal;
    return 0;
}

void slBassDebugPickedTile(SLbass* bass, long& tileX, long& tileY, long& tileNo) {
    if (!bass || !bass->pExt) return;
    const SLbassExt& e = *bass->pExt;
    tileX = e.nPickTileX;
    tileY = e.nPickTileY;
    tileNo = static_cast<long>(e.nPickTileY) * e.nTileCntX + e.nPickTileX + 1;
}

int slBassPickProcess(SLview* view, SLbass* bass, wchar_t* text1, size_t text1Size, wchar_t* text2,
                      size_t text2Size, int* tileX, int* tileY, int drawFlags) {
    if (!view || !bass || !bass->pExt) return -1;
    if (!slMakeCurrentView(view)) return -1;
    // The pick renders with the matrices of the ordinary drawing, which the selection pass replaces.
    glGetDoublev(GL_PROJECTION_MATRIX, view->savedProjection);
    glGetDoublev(GL_MODELVIEW_MATRIX, view->savedModelView);
    glGetIntegerv(GL_VIEWPORT, view->savedViewport);
    glFlush();
    const int32_t cursor[2] = {view->pickPoint[0], view->pickPoint[1]};
    slBeginPick(view, cursor[0], view->savedViewport[3] - cursor[1]);
    slShowBass_OLD(drawFlags | kBassDrawPick, bass, view, 0, nullptr);
    slEndPick(view);
    for (int32_t& v : view->savedViewport)
        v = 0;
    view->pickPoint[0] = cursor[0];
    view->pickPoint[1] = cursor[1];
    const SLbassExt& e = *bass->pExt;
    if (tileX) *tileX = e.nPickTileX;
    if (tileY) *tileY = e.nPickTileY;
    if (e.bPickHit == 0) return -510;
    const PickResult r = ComputePick(bass);
    wchar_t first[128], second[160];
    std::swprintf(first, 128, L"X_TileNo %4ld:\tY_TileNo %4ld:\tGetZ %10ld:\r\n\t", static_cast<long>(e.nPickTileX),
                  static_cast<long>(e.nPickTileY), static_cast<long>(e.nPickLevel));
    // glibc leaves a wide buffer it overflows unterminated: a point far out is cut to the buffer.
    if (std::swprintf(second, 160, L"X: %10.4lf    Y: %10.4lf    Z: %10.4lf \r\n Result: %ld\r\n", r.point.x,
                      r.point.y, r.point.z, static_cast<long>(r.result)) < 0)
        second[159] = L'\0';
    WriteText(text1, text1Size, first);
    WriteText(text2, text2Size, second);
    return 0;
}
