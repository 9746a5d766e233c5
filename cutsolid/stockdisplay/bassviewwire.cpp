// The stock's raw edge events drawn as GL lines for inspection: the material runs of every cell's edge
// lists (optionally named for picking, with outlines, corner lines and normals), and the runs of one
// edge list as closed loops for the stock model's debugging exports.
#include "cutsolid/stockdisplay/bassview.h"

#include <GL/gl.h>

#include <cmath>

#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"

namespace {

// slShowBassElm walks the cell grid and hands each visited cell's X and Y lists to DrawList, which
// pairs an event with the next one on the same axis and passes the pairs that bound material to
// DrawRun. Edge turns a fraction along a cell edge and a height level into a world point.
// BassDebugDrawCellBars works apart from that path: it draws one list as closed loops through
// BassBarCorners and changes the stock's dZStep while it runs, so its loop must always reach the
// restoring code at the end.
constexpr long kSkipListA = 0x400;
constexpr long kSkipListB = 0x800;
constexpr long kNames = 0x10000;
constexpr long kCornerLine = 0x20000;
constexpr long kOutline = 0x40000;
constexpr long kSegments = 0x80000;
constexpr long kNormals = 0x100000;

// Keeps just the two join bits, so callers can compare the result with Up alone, Low alone or
// both.
uint8_t Joins(const BassBar& b) {
    return b.aux & (BassAux::Up | BassAux::Low);
}

bool Full(const BassBar& b) {
    return BarWidth(b) == kBassFullWidth;
}

// With both bits set, the event closes one run and opens the next, so material lies on both sides
// of it.
bool InnerVertex(const BassBar& b) {
    return Joins(b) == (BassAux::Up | BassAux::Low);
}

void EventColour(const BassBar& b) {
    if (b.colL == 6 || b.colU == 6)
        glColor3d(1, 0, 0);
    else
        glColor3d(0.2, 0.6, 1.0);
}

// Geometry of one edge: its start in grid cells and its direction (X edge or Y edge).
struct Edge {
    const SLbass* stock;
    double x, y; // start node, in cells
    bool alongX;

    qxpos At(double along, int32_t level) const {
        const SLbassExt* e = stock->pExt;
        const double cx = alongX ? x + along : x, cy = alongX ? y : y + along;
        // Cells are divided by dInvTileSize and levels by dZScale. With dInvTileSize 2, cell 3
        // plus 0.5 along gives 3.5 / 2 = 1.75 from the origin.
        return {stock->BassOriginInWorld.x + cx / e->dInvTileSize, stock->BassOriginInWorld.y + cy / e->dInvTileSize,
                stock->BassOriginInWorld.z + level / e->dZScale};
    }
};

// The part of the edge an event covers, in cells: from the start to f with bit 3, else from 1 - f to 1.
void Extent(const BassBar& b, bool fromStart, double& a, double& c) {
    // Widths count 1024ths of a cell: 256 gives f = 0.25, so the event covers 0 to 0.25 from the
    // start, or 0.75 to 1 from the far end.
    const double f = BarWidth(b) / 1024.0;
    if (fromStart) {
        a = 0, c = f;
    } else {
        a = 1 - f, c = 1;
    }
}

// Gives the end of the event that lies within the edge, where the outline links two events of a
// run.
double InnerEnd(const BassBar& b, bool fromStart) {
    const double f = BarWidth(b) / 1024.0;
    return fromStart ? f : 1 - f;
}

// Emits bare vertices, so the caller must already be between glBegin(GL_LINES) and glEnd.
void Line(const qxpos& p, const qxpos& q) {
    glVertex3d(p.x, p.y, p.z);
    glVertex3d(q.x, q.y, q.z);
}

void Segment(const Edge& edge, double a, double c, int32_t level) {
    Line(edge.At(a, level), edge.At(c, level));
}

void White() {
    glColor3d(1, 1, 1);
    glNormal3d(1, 0, 0);
}

void DrawCellVerticalLine(const SLbass* stock, double x, double y) {
    const Edge edge{stock, x, y, true};
    glColor3d(0.5, 0.5, 0.5);
    glBegin(GL_LINES);
    // At distance 0 the direction of the edge has no effect, so both lists of a cell give the same
    // upright line at its start node.
    Line(edge.At(0, 0), edge.At(0, kBassTopStep));
    glEnd();
}

qxpos UnitOrAsIs(qxpos n) {
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A zero vector is returned unchanged to avoid dividing by zero. Byte normals divided by 127
    // are rounded, so they seldom have unit length exactly.
    if (length > 0 && std::fabs(length - 1.0) > 1e-10) n = {n.x / length, n.y / length, n.z / length};
    return n;
}

void DrawBarNormals(const SLbass* stock, const BassBar& b, double x, double y) {
    const bool alongX = (b.aux & BassAux::XBoard) != 0;
    const double f = BarWidth(b) / 1024.0;
    // The normals start at the event's inner end, the same point that InnerEnd gives, but the side
    // and axis come from the event's own bits.
    const double along = (b.aux & BassAux::Ms) ? f : 1 - f;
    const qxpos p = Edge{stock, x, y, alongX}.At(along, BarLevel(b));
    const double half = 0.5 * stock->dTileSize;
    const qxpos second = UnitOrAsIs({b.nrmL[0] / 127.0, b.nrmL[1] / 127.0, b.nrmL[2] / 127.0});
    const qxpos first = UnitOrAsIs({b.nrmU[0] / 127.0, b.nrmU[1] / 127.0, b.nrmU[2] / 127.0});
    glBegin(GL_LINES);
    // Red shows nrmL and blue shows nrmU, each half a tile long.
    glColor3d(1, 0, 0);
    Line(p, {p.x + second.x * half, p.y + second.y * half, p.z + second.z * half});
    glColor3d(0, 0, 1);
    Line(p, {p.x + first.x * half, p.y + first.y * half, p.z + first.z * half});
    glEnd();
}

void DrawRun(long flags, const SLbass* stock, const Edge& edge, const BassBar& p, const BassBar& n, long cell) {
    // The side is read from p and applied to both events, so the run is drawn from one end of the
    // edge.
    const bool fromStart = (p.aux & BassAux::Ms) != 0;
    const int32_t zp = BarLevel(p), zn = BarLevel(n);
    // GL does not allow glLoadName between glBegin and glEnd, so the name is set before each
    // block. The caller must have put an entry on the name stack.
    if (flags & kNames) glLoadName(static_cast<GLuint>(cell));
    double pa, pc, na, nc;
    Extent(p, fromStart, pa, pc);
    Extent(n, fromStart, na, nc);
    // Two full events have no inner end to link, so this case draws horizontals only and returns
    // before the linking line below.
    if (Full(p) && Full(n)) {
        glBegin(GL_LINES);
        if (flags & kSegments) {
            EventColour(p);
            Segment(edge, 0, 1, zp);
            EventColour(n);
            Segment(edge, na, nc, zn);
        }
        glEnd();
        if (flags & kOutline) {
            if (flags & kNames) glLoadName(static_cast<GLuint>(cell));
            glBegin(GL_LINES);
            White();
            // Events shared by two stacked runs are left out, so the outline shows just the outer
            // limits of the stack.
            if (!InnerVertex(p)) Segment(edge, 0, 1, zp);
            if (!InnerVertex(n)) Segment(edge, na, nc, zn);
            glEnd();
        }
        if (flags & kCornerLine) DrawCellVerticalLine(stock, edge.x, edge.y);
        return;
    }
    glBegin(GL_LINES);
    if (flags & kSegments) {
        EventColour(p);
        Segment(edge, pa, pc, zp);
        EventColour(n);
        Segment(edge, na, nc, zn);
    }
    glEnd();
    if (flags & kCornerLine) DrawCellVerticalLine(stock, edge.x, edge.y);
    if (flags & kOutline) {
        if (flags & kNames) glLoadName(static_cast<GLuint>(cell));
        glBegin(GL_LINES);
        White();
        // A partial run gets its lower horizontal where material starts (Up alone) and its upper
        // one where material ends (Low alone).
        if (Joins(p) == BassAux::Up) Segment(edge, pa, pc, zp);
        if (Joins(n) == BassAux::Low) Segment(edge, na, nc, zn);
        // The link slants when the widths differ: from the start, widths 512 above and 256 below
        // join 0.5 at zn to 0.25 at zp.
        Line(edge.At(InnerEnd(n, fromStart), zn), edge.At(InnerEnd(p, fromStart), zp));
        glEnd();
    }
}

void DrawList(long flags, const SLbass* stock, const BassBarList& list, const Edge& edge, long cell) {
    const bool xList = edge.alongX;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const BassBar& p = list[i];
        // Done before the search for a partner, so the last event shows its normals too.
        if (flags & kNormals) DrawBarNormals(stock, p, edge.x, edge.y);
        const BassBar* n = nullptr;
        // Events of the other axis are passed over; in a list of one axis the very next event
        // matches.
        for (std::size_t j = i + 1; j < list.size() && !n; ++j)
            if (((list[j].aux & BassAux::XBoard) != 0) == xList) n = &list[j];
        if (!n) continue;
        // The gap between two material runs is not drawn.
        if (Joins(p) == BassAux::Low && Joins(*n) == BassAux::Up && !(p.aux & BassAux::Step)) continue;
        // A gap pair gets this far only if its lower event carries Step.
        DrawRun(flags, stock, edge, p, *n, cell);
    }
}

} // namespace

// Returns 1 when there is no stock data to draw and 0 otherwise. A cell of 0 selects the whole
// grid.
long slShowBassElm(long flags, SLbass* stock, long cell) {
    if (!stock || !stock->pExt || !stock->pExt->pBoards) return 1;
    const SLbassExt* e = stock->pExt;
    // The highest flag wins. With 0x4000 only rows and columns 0, 4, 8 and so on are visited, so a
    // single requested cell between them is not drawn.
    const int step = (flags & 0x8000) ? 8 : (flags & 0x4000) ? 4 : (flags & 0x2000) ? 2 : 1;
    const bool named = (flags & kNames) != 0;
    for (int32_t x = 0; x < e->nTileCntX; x += step) {
        for (int32_t y = 0; y < e->nTileCntY; y += step) {
            const long number = BassTileNo(*e, x, y);
            if (cell != 0 && number != cell) continue;
            // Naming overrides both skip flags, so a picking pass sees both lists.
            if (named || !(flags & kSkipListA))
                DrawList(flags, stock, e->pBoards->xBoards[number], Edge{stock, double(x), double(y), true}, number);
            if (named || !(flags & kSkipListB))
                DrawList(flags, stock, e->pBoards->yBoards[number], Edge{stock, double(x), double(y), false}, number);
        }
    }
    return 0;
}

void BassBarCorners(const SLbass* stock, const BassBar* bar, qxpos* first, qxpos* second, const qxpos* corner) {
    const SLbassExt* e = stock->pExt;
    // Height uses dZStep here, not dZScale as in Edge, which lets BassDebugDrawCellBars stretch
    // the picture by changing that one field.
    const double z = corner->z + BarLevel(*bar) * e->dZStep;
    const bool alongX = (bar->aux & BassAux::XBoard) != 0;
    const double pitch = stock->dTileSize;
    auto along = [&](double d) {
        return alongX ? qxpos{corner->x + d, corner->y, z} : qxpos{corner->x, corner->y + d, z};
    };
    const double length = BarWidth(*bar) * stock->dSubSize;
    // A full event takes the exact pitch, so its end does not depend on rounding in length.
    // Otherwise, with pitch 2 and length 0.5, the event spans 0 to 0.5 with Ms and 1.5 to 2
    // without.
    if (BarRawWidth(*bar) == kBassFullWidth) {
        *first = along(0), *second = along(pitch);
    } else if (bar->aux & BassAux::Ms) {
        *first = along(0), *second = along(length);
    } else {
        *first = along(pitch - length), *second = along(pitch);
    }
}

// Returns 0 when there is nothing to draw or the list pairs up to its end, and -1 when an event is
// left without a partner or the axis changes. Loops drawn before such a stop stay drawn.
int BassDebugDrawCellBars(SLbass* stock, int32_t x, int32_t y, int highlight, int thick, int listKind,
                          double zScale) {
    if (!stock || !stock->pExt || !stock->pExt->pBoards) return 0;
    SLbassExt* e = stock->pExt;
    if (x < 0 || y < 0 || x >= e->nTileCntX || y >= e->nTileCntY) return 0;
    const int32_t number = BassTileNo(*e, x, y);
    if (number > e->nTileCnt) return 0;
    const BassBarList& list = listKind == 128 ? e->pBoards->xBoards[number] : e->pBoards->yBoards[number];
    if (list.empty()) return 0;
    glPushMatrix();
    const double savedStep = e->dZStep;
    // This changes the shared stock, so every way out from here on must be a break that reaches
    // the restore and the glPopMatrix.
    e->dZStep *= zScale;
    const qxpos corner{stock->BassOriginInWorld.x + x * stock->dTileSize,
                       stock->BassOriginInWorld.y + y * stock->dTileSize, stock->BassOriginInWorld.z};
    int result = 0;
    std::size_t lower = 0, upper = 1;
    while (true) {
        if (upper >= list.size()) {
            result = -1;
            break;
        }
        const BassBar& lo = list[lower];
        const BassBar& hi = list[upper];
        if ((lo.aux & BassAux::XBoard) != (hi.aux & BassAux::XBoard)) {
            result = -1;
            break;
        }
        qxpos a, b, c, d;
        BassBarCorners(stock, &lo, &a, &b, &corner);
        BassBarCorners(stock, &hi, &c, &d, &corner);
        if (highlight)
            listKind == 128 ? glColor3d(0, 0, 1) : glColor3d(1, 0, 1);
        else
            listKind == 128 ? glColor3d(1, 0, 0) : glColor3d(0, 1, 0);
        glLineWidth(thick ? 5.0f : 1.5f);
        glBegin(GL_LINE_LOOP);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
        // The upper event is walked backwards, d before c, so the loop goes round the run instead
        // of crossing itself.
        glVertex3d(d.x, d.y, d.z);
        glVertex3d(c.x, c.y, c.z);
        glEnd();
        glLineWidth(1.0f);
        if (upper + 1 == list.size()) break;
        // A closing event is not reused, while a shared one also starts the next run. Events Up,
        // Up|Low, Low, Up, Low give the pairs (0,1), (1,2) and (3,4).
        if ((hi.aux & BassAux::Step) || Joins(hi) == BassAux::Low)
            lower = upper + 1;
        else
            lower = upper;
        upper = lower + 1;
        // An opening event at the end of the list has no partner: Up, Low, Up draws (0,1) and then
        // stops here with -1.
        if (upper >= list.size()) {
            result = -1;
            break;
        }
    }
    e->dZStep = savedStep;
    glPopMatrix();
    return result;
}
