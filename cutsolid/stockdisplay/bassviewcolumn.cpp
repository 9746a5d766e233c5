// One image column of a stock image: the grid nodes that the column's vertical plane meets are walked
// front to back and the edge lists facing the viewer are drawn until every row of the column is covered.
#include "cutsolid/stockdisplay/bassview.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

// The row spans of one column. The tail points into the pool's own nodes, so a pool is passed by
// reference; a copy would still point into the first one.
struct ColumnPool {
    BassRowSpan head{};
    BassRowSpan nodes[kBassSpanNodes];
    BassRowSpan* tail = nullptr;
    int open = 0;
};

// Starts with a single open span over the image's rows. Drawing updates the open count, and a walk
// ends once it reaches zero.
void InitPool(ColumnPool& pool, const tagBassView* v) {
    InitRowSpanChain(&pool.head, pool.nodes, static_cast<int32_t>(std::trunc(v->imageMin[1])),
                     static_cast<int32_t>(std::trunc(v->imageMax[1])));
    pool.tail = &pool.nodes[kBassSpanNodes - 1];
    pool.open = 1;
}

// With an incremental redraw the column is cleared before it is drawn, so removed material goes.
void ClearColumn(const tagBassView* v, int column) {
    if (!(v->flags & kBassDrawIncremental)) return;
    uint8_t rgba[4];
    // Each channel is clamped before scaling, as a value outside 0 to 1 would not fit the byte.
    // The product is truncated, so 0.5 becomes 127.
    for (int i = 0; i < 3; ++i)
        rgba[i] = static_cast<uint8_t>(std::clamp(v->view->clearColour[i], 0.0f, 1.0f) * 255.0f);
    rgba[3] = 255;
    // The index starts in the first row and moves down by one image width, so column counts from
    // the image's left edge. Depth is reset with the colour; otherwise removed material would
    // still hold the pixel's depth.
    for (int64_t index = column; index >= 0 && index < v->imagePixels; index += v->imageWidth) {
        v->depthImage[index] = 1.0f;
        std::memcpy(v->colorImage + 4 * index, rgba, 4);
    }
}

// Gives null outside the grid, so callers can ask for a neighbour beyond the border. The list
// stays the property of the stock.
const BassBarList* ListA(const SLbass* s, int32_t x, int32_t y) {
    const SLbassExt* e = s->pExt;
    if (x < 0 || y < 0 || x >= e->nTileCntX || y >= e->nTileCntY) return nullptr;
    return &e->pBoards->xBoards[BassTileNo(*e, x, y)];
}

const BassBarList* ListB(const SLbass* s, int32_t x, int32_t y) {
    const SLbassExt* e = s->pExt;
    if (x < 0 || y < 0 || x >= e->nTileCntX || y >= e->nTileCntY) return nullptr;
    return &e->pBoards->yBoards[BassTileNo(*e, x, y)];
}

// A cell outside the grid has no lists and counts as empty.
bool CellEmpty(const SLbass* s, int32_t x, int32_t y) {
    const BassBarList* a = ListA(s, x, y);
    const BassBarList* b = ListB(s, x, y);
    return (!a || a->empty()) && (!b || b->empty());
}

// Allows a margin of one cell around the grid: with 10 tiles, -1 to 10 passes although lists exist
// only for 0 to 9. Callers therefore test the exact range before they read lists.
bool Inside(const SLbassExt* e, int32_t x, int32_t y) {
    return x >= -1 && x <= e->nTileCntX && y >= -1 && y <= e->nTileCntY;
}

bool PickedCell(const SLbass* s, int32_t x, int32_t y) {
    return s->pExt->nPickTileX == x && s->pExt->nPickTileY == y;
}

// Drawing all events or comparing needs the complete list. Otherwise the vertices too fine to be
// seen at this scale are left out.
int Collect(const tagBassView* v, const BassBarList& list, BassBarRefs& out) {
    if (v->flags & (kBassDrawAllEvents | kBassDrawCompare1 | kBassDrawCompare2)) return CollectBarRuns(list, out);
    return CollectBarRunsReduced(list, v->zStepsPerPixel, out);
}

// Window x of node m of walk A.
double NodeWindowX(const tagBassView* v, int m) {
    const int32_t t = v->walkA[m].x + v->scanStartCell[0];
    const int32_t o = v->walkA[m].y + v->scanStartCell[1];
    double u = t * v->xStep[0] + v->gridOriginWin[0] + o * v->yStep[0];
    // The window position is that of the cell's start corner, not of its origin. Corner 0 is the
    // origin itself and needs no step.
    if (v->startCorner == 1) u += v->xStep[0];
    if (v->startCorner == 2) u += v->xyStep[0];
    if (v->startCorner == 3) u += v->yStep[0];
    return u;
}

// Finds the node of walk A that the column meets. It guesses in proportion to the image width,
// then steps to a better neighbour, which relies on window x growing with the index. With 41
// nodes, width 800 and column 200 the guess is 10.
int EntryNode(const tagBassView* v, int column) {
    const int last = v->walkACount - 1;
    const double x = column + v->imageMin[0];
    int m = std::min(last, static_cast<int>(std::trunc(double(column) * last / v->imageWidth + 0.5)));
    m = std::max(m, 0);
    auto lo = [&](int k) { return v->scanLimitLow + NodeWindowX(v, k); };
    auto hi = [&](int k) { return v->scanLimitHigh + NodeWindowX(v, k); };
    // When a node's range is narrower than a pixel, the search looks for one that fits the pixel
    // from n to n + 1 instead of comparing centres.
    if (hi(m) - lo(m) < 1) {
        const double n = std::trunc(x);
        if (lo(m) > n && std::trunc(x + 1) > hi(m)) return m;
        if (hi(m) > n + 1) {
            // Steps back until the range no longer passes the pixel's right border. The branch
            // below steps forward until it no longer starts before the left one. Both stop at the
            // ends of the walk.
            while (m > 0 && !(hi(m) <= n + 1))
                --m;
        } else {
            while (m < last && !(lo(m) >= n))
                ++m;
        }
        return m;
    }
    auto mid = [&](int k) { return (lo(k) + hi(k)) / 2; };
    const int dir = x >= mid(m) ? 1 : -1;
    // Goes on while the neighbour's centre is at least as near, so equal distances still move the
    // node on. The direction is fixed beforehand, so the loop cannot swing back and forth.
    while (m + dir >= 0 && m + dir <= last && std::fabs(mid(m + dir) - x) <= std::fabs(mid(m) - x))
        m += dir;
    return m;
}

// An edge list with the cell that holds it. The kind is 1 for an x board and 16 for a y board, and
// the list is null when the cell is off the grid.
struct FarEdge {
    const BassBarList* list;
    int32_t cellX, cellY;
    int32_t kind;
};

// The face comes by value, so both lists of a node can start from the same template. It points at
// refs during the draw, so refs must stay unchanged until DrawEdgeListRuns returns. A list that
// cannot be collected is not drawn and its code is returned.
int DrawList(BassColumnBuilder* b, ColumnPool& pool, const FarEdge& edge, BassViewFace face, BassBarRefs& refs) {
    tagBassView* v = b->view;
    const int rc = Collect(v, *edge.list, refs);
    if (rc != 0) return rc;
    face.cellX = edge.cellX;
    face.cellY = edge.cellY;
    face.listKind = edge.kind;
    face.barList = &refs;
    face.pickedCellMark = PickedCell(b->stock, edge.cellX, edge.cellY) ? 1 : 0;
    DrawEdgeListRuns(b->stock, v, &face, &pool.head, &pool.tail, &pool.open);
    return 0;
}

// Takes the entry node for the column, then adds the offsets of walk B to it one by one. The walk
// ends when no row is open, a pick has hit, the walk leaves the grid or a list fails with a code
// other than -502.
int ScanColumnCells(BassColumnBuilder* b, int column, ColumnPool& pool) {
    tagBassView* v = b->view;
    const SLbass* s = b->stock;
    const SLbassExt* e = s->pExt;
    ClearColumn(v, column);
    if (v->walkACount < 1) return 0;
    const int entry = EntryNode(v, column);
    const int32_t ex = v->walkA[entry].x + v->scanStartCell[0];
    const int32_t ey = v->walkA[entry].y + v->scanStartCell[1];
    const bool comparing = (v->flags & (kBassDrawCompare1 | kBassDrawCompare2)) != 0;
    const bool sectionOn = e->pViewSec && e->pViewSec->mode == 1;
    bool metInside = false, havePrevious = false;
    int32_t px = 0, py = 0;
    // At least 1, so the loop moves on even when columnStep is zero.
    const int step = std::max(1, v->columnStep);
    for (int m = 0; m < v->walkBCount; m += step) {
        if (pool.open <= 0 || v->pickHit) break;
        int32_t t = ex + v->walkB[m].x;
        const int32_t o = ey + v->walkB[m].y;
        if (!Inside(e, t, o)) {
            // Nodes before the grid are skipped, but once the walk has been inside, leaving the
            // grid ends it.
            if (metInside) break;
            continue;
        }
        metInside = true;
        int16_t onPlane = 0, onSide = 0;
        if (sectionOn && SectionHidesCell(b, t, o, &onPlane, &onSide) != 0) continue;
        // Done after the grid and section tests, which use the node's own position. From here on t
        // is the cell to the left: node (5, 7) gives the x board list of cell (4, 7) and the y
        // board list of cell (5, 6).
        if (v->startCorner == 2) --t;
        if (t < 0 || t >= e->nTileCntX || o < 0 || o >= e->nTileCntY) continue;
        FarEdge a{}, bb{};
        switch (v->startCorner) {
        case 0:
            a = {ListA(s, t, o), t, o, 1}, bb = {ListB(s, t, o), t, o, 16};
            break;
        case 1:
            a = {ListA(s, t - 1, o), t - 1, o, 1}, bb = {ListB(s, t, o), t, o, 16};
            break;
        case 2:
            a = {ListA(s, t, o), t, o, 1}, bb = {ListB(s, t + 1, o - 1), t + 1, o - 1, 16};
            break;
        default:
            a = {ListA(s, t, o), t, o, 1}, bb = {ListB(s, t, o - 1), t, o - 1, 16};
            break;
        }
        // The cell beyond the node frames the reference row and depth.
        int32_t rx = t, ry = o;
        if (v->startCorner == 1) rx = t - 1;
        if (v->startCorner == 2 || v->startCorner == 3) ry = o - 1;
        BassViewFace face{};
        face.column = column;
        face.worldCorner[2] = s->BassOriginInWorld.z;
        face.onSectionPlane = onPlane;
        face.onSectionPlaneSide = onSide;
        // The row is taken at half the cell's diagonal step. The depth gets the same half step
        // except in a comparison, where it stays at the cell's origin.
        face.projectedCorner[1] = rx * v->xStep[1] + v->gridOriginWin[1] + ry * v->yStep[1] + v->xyStep[1] / 2;
        face.projectedCorner[2] = rx * v->xStep[2] + v->gridOriginWin[2] + ry * v->yStep[2];
        if (!comparing) face.projectedCorner[2] += v->xyStep[2] / 2;
        // If the last drawn node has the same t (major axis 1) or the same o (major axis 16), only
        // one list is drawn here. With major axis 1, node (5, 8) after (5, 7) draws just the x
        // board list.
        const bool single =
            havePrevious && ((v->viewMajorAxis == 16 && py == o) || (v->viewMajorAxis == 1 && px == t));
        int rc = 0;
        bool drawn = false;
        if (single) {
            const FarEdge& only = v->viewMajorAxis == 1 ? a : bb;
            // An empty cell leaves the previous node as it was. A cell with bars only in its other
            // list passes this test: nothing is drawn, but the node is still remembered.
            if (!only.list || CellEmpty(s, only.cellX, only.cellY)) continue;
            if (!only.list->empty()) rc = DrawList(b, pool, only, face, b->scratch[0]);
            drawn = true;
        } else {
            const bool aMissing = !a.list || a.list->empty();
            const bool bMissing = !bb.list || bb.list->empty();
            if (aMissing && bMissing) continue;
            // The list of the major axis is drawn first, as it claims the open rows before the
            // other. The second is tried only if the first succeeded and rows remain.
            const FarEdge& first = v->viewMajorAxis == 1 ? a : bb;
            const FarEdge& second = v->viewMajorAxis == 1 ? bb : a;
            if (first.list && !first.list->empty()) rc = DrawList(b, pool, first, face, b->scratch[0]);
            if (rc == 0 && second.list && !second.list->empty() && pool.open > 0)
                rc = DrawList(b, pool, second, face, b->scratch[1]);
            drawn = true;
        }
        // The code -502 means that a list does not begin with a plain run start. The walk goes on
        // past such a node, while other codes end the column.
        if (rc != 0 && rc != -502) return rc;
        if (drawn) {
            havePrevious = true;
            px = t, py = o;
        }
        if (v->pickHit) break;
    }
    return 0;
}

// Draws one list of a cell: the first one in the order below that has bars. A missing list counts
// as empty, and nothing is drawn unless at least two of the four have bars.
int DrawCellEdgeList(BassColumnBuilder* b, BassViewFace faces[3], const BassBarList* lists[4], ColumnPool& pool) {
    tagBassView* v = b->view;
    int empty = 0;
    for (int i = 0; i < 4; ++i) {
        b->scratch[i].clear();
        if (lists[i]) {
            const int rc = CollectBarRunsReduced(*lists[i], v->zStepsPerPixel, b->scratch[i]);
            if (rc != 0) return rc;
        }
        if (b->scratch[i].empty()) ++empty;
    }
    if (empty > 2) return 0;
    // Lists a, b, c, d are 0, 1, 2, 3; the order by start corner and major axis.
    static constexpr int kOrder[4][2][4] = {
        {{0, 1, 2, 3}, {1, 0, 3, 2}},
        {{0, 3, 2, 1}, {3, 0, 1, 2}},
        {{2, 3, 0, 1}, {3, 2, 1, 0}},
        {{2, 1, 0, 3}, {1, 2, 3, 0}},
    };
    // The mask keeps the corner inside the table. For corner 0 and major axis 1 the order is 0, 1,
    // 2, 3, so list 1 is drawn only if list 0 is empty.
    const int* order = kOrder[v->startCorner & 3][v->viewMajorAxis == 1 ? 0 : 1];
    for (int k = 0; k < 4; ++k) {
        const int which = order[k];
        if (b->scratch[which].empty()) continue;
        // Lists 2 and 3 lie on the cell's far sides and need the faces moved by one step in y and
        // x. Lists 0 and 1 share the cell's own face.
        BassViewFace& face = which == 3 ? faces[1] : which == 2 ? faces[2] : faces[0];
        face.listKind = which == 0 || which == 2 ? 1 : 16;
        face.barList = &b->scratch[which];
        DrawEdgeListRuns(b->stock, v, &face, &pool.head, &pool.tail, &pool.open);
        return 0;
    }
    return 0;
}

// Goes through the image rows instead of the nodes. The column selects a node of walk A, each row
// selects an offset of walk B, and their sum is the cell to draw.
int ScanColumnCellsPlan(BassColumnBuilder* b, int column, ColumnPool& pool) {
    tagBassView* v = b->view;
    const SLbass* s = b->stock;
    const SLbassExt* e = s->pExt;
    ClearColumn(v, column);
    if (v->walkACount < 1 || v->walkBCount < 1 || v->imageWidth < 1) return 0;
    // Integer division rounds down: column 300 of 800 with 11 nodes gives 3000 / 800 = 3.
    const int ia = std::min(column * (v->walkACount - 1) / v->imageWidth, v->walkACount - 1);
    const int32_t bx = v->scanStartCell[0] + v->walkA[std::max(ia, 0)].x;
    const int32_t by = v->scanStartCell[1] + v->walkA[std::max(ia, 0)].y;
    const double shift = v->imageAngle != 0.0 ? v->rotOrigin[1] : 0.0;
    const int32_t rowFrom = static_cast<int32_t>(std::trunc(v->imageMin[1] + shift));
    const int32_t rowTo = static_cast<int32_t>(std::trunc(v->imageMax[1] + shift));
    // A close view of a large stock puts its box billions of pixels out: the row-to-walk arithmetic
    // stays in doubles, which hold these integers exactly.
    double span = std::trunc(v->boxMax[1] - v->boxMin[1]) + 1;
    // Keeps the division below defined when the box has no height.
    if (span <= 0) span = 1;
    const double boxLow = std::trunc(v->boxMin[1]);
    const bool sectionOn = e->pViewSec && e->pViewSec->mode == 1;
    const double pitch = s->dTileSize;
    bool metInside = false;
    for (int32_t i = rowFrom; i < rowTo; ++i) {
        if (pool.open <= 0) break;
        // Maps the row's place in the box to an entry of walk B. With boxLow 100, span 400 and 41
        // entries, row 150 gives 50 * 40 / 400 = 5. Rows before the box are skipped, and the first
        // one past the walk's end stops the loop.
        const double along = std::trunc((i - boxLow) * (v->walkBCount - 1) / span);
        if (along < 0) continue;
        if (along >= v->walkBCount) break;
        const int k = static_cast<int>(along);
        const int32_t x = bx + v->walkB[k].x, y = by + v->walkB[k].y;
        if (!Inside(e, x, y)) {
            if (metInside) break;
            continue;
        }
        metInside = true;
        int16_t onPlane = 0, onSide = 0;
        if (sectionOn && SectionHidesCell(b, x, y, &onPlane, &onSide) != 0) continue;
        if (x < 0 || x >= e->nTileCntX || y < 0 || y >= e->nTileCntY) continue;
        // The four sides of the cell: its own two lists, then the x board list of the next row and
        // the y board list of the next column. At the grid's last row or column the far one is
        // null.
        const BassBarList* lists[4] = {ListA(s, x, y), ListB(s, x, y), ListA(s, x, y + 1), ListB(s, x + 1, y)};
        BassViewFace faces[3] = {};
        BassViewFace& own = faces[0];
        own.cellX = own.cellXFull = x;
        own.cellY = own.cellYFull = y;
        own.column = column;
        own.onSectionPlane = onPlane;
        own.onSectionPlaneSide = onSide;
        own.end1.projected[1] = own.end2.projected[1] = i;
        own.worldCorner[0] = x * pitch, own.worldCorner[1] = y * pitch, own.worldCorner[2] = s->BassOriginInWorld.z;
        own.projectedCorner[1] = x * v->xStep[1] + v->gridOriginWin[1] + y * v->yStep[1];
        own.projectedCorner[2] = x * v->xStep[2] + v->gridOriginWin[2] + y * v->yStep[2];
        own.pickedCellMark = PickedCell(s, x, y) ? 1 : 0;
        // Copied once the cell's own face is complete, then moved by one step. cellX and cellY
        // still name the drawn cell, while cellXFull or cellYFull names the neighbour that holds
        // the list.
        faces[1] = own;
        faces[1].worldCorner[0] += pitch;
        faces[1].projectedCorner[1] += v->xStep[1];
        faces[1].projectedCorner[2] += v->xStep[2];
        faces[1].cellXFull = x + 1;
        faces[2] = own;
        faces[2].worldCorner[1] += pitch;
        faces[2].projectedCorner[1] += v->yStep[1];
        faces[2].projectedCorner[2] += v->yStep[2];
        faces[2].cellYFull = y + 1;
        const int rc = DrawCellEdgeList(b, faces, lists, pool);
        if (rc != 0) return rc;
        if (v->pickHit) break;
    }
    return 0;
}

// The Up bit without the Low bit marks the first bar of a run: it joins to the bar above and to
// none below.
bool PlainRunStart(const BassBar& b) {
    return (b.aux & (BassAux::Up | BassAux::Low)) == BassAux::Up;
}

bool SameBytes(const uint8_t* a, const uint8_t* b) {
    return std::memcmp(a, b, 3) == 0;
}

const uint8_t* Bytes(const BassBar* b) {
    return reinterpret_cast<const uint8_t*>(b);
}

} // namespace

// Links all nodes in both directions and gives the first one the whole row range; the others are
// empty spares. The array must hold kBassSpanNodes entries. The head is separate, and the first
// node does not point back to it.
void InitRowSpanChain(BassRowSpan* head, BassRowSpan* nodes, int32_t firstRow, int32_t lastRow) {
    for (int i = 0; i < kBassSpanNodes; ++i) {
        nodes[i].next = i + 1 < kBassSpanNodes ? &nodes[i + 1] : nullptr;
        nodes[i].previous = i > 0 ? &nodes[i - 1] : nullptr;
        nodes[i].firstRow = nodes[i].lastRow = 0;
    }
    head->next = &nodes[0];
    head->previous = nullptr;
    nodes[0].firstRow = firstRow;
    nodes[0].lastRow = lastRow;
}

// Returns 0 for a cell to draw and -1 for a hidden one or missing arguments. Both flags are
// cleared first, so they are valid on any return. Without an active section along x or y nothing
// is hidden.
int SectionHidesCell(const BassColumnBuilder* b, int cellX, int cellY, int16_t* onPlane, int16_t* onPlaneSide) {
    if (onPlane) *onPlane = 0;
    if (onPlaneSide) *onPlaneSide = 0;
    if (!b || !b->stock || !b->view) return -1;
    const SLbassExt* e = b->stock->pExt;
    const BassViewSec* s = e->pViewSec;
    if (!s || s->mode != 1 || (s->axis != kBassSectionX && s->axis != kBassSectionY)) return 0;
    const bool alongX = s->axis == kBassSectionX;
    const int32_t plane = alongX ? b->view->sectionCellX : b->view->sectionCellY;
    const int32_t c = alongX ? cellX : cellY;
    const int32_t limit = alongX ? e->nTileCntX : e->nTileCntY;
    // The cell in the section plane is kept whichever side is cut away, and it is the only one
    // that gets flagged.
    if (c == plane) {
        if (onPlane) *onPlane = 1;
        if (onPlaneSide && s->side == 1) *onPlaneSide = 1;
        return 0;
    }
    if (s->side == 0) return c >= 0 && c < plane ? 0 : -1;
    // The upper limit is included, so the margin cell past the grid passes too. With the plane at
    // 5 and 10 tiles, this side shows 6 to 10 and the other 0 to 4, each besides cell 5.
    return c > plane && c <= limit ? 0 : -1;
}

// The result holds pointers into the list, so it is valid only while the list stays unchanged. On
// -502 it is empty.
int CollectBarRuns(const BassBarList& list, BassBarRefs& out) {
    out.clear();
    if (!list.empty() && !PlainRunStart(list[0])) return -502;
    for (const BassBar& b : list)
        out.push_back(&b);
    return 0;
}

// Thins a list for display. Run starts and bars without the Up bit are kept, so runs stay whole,
// and only vertices inside a run can be dropped.
int CollectBarRunsReduced(const BassBarList& list, int stepsPerPixel, BassBarRefs& out) {
    out.clear();
    if (list.empty()) return 0;
    if (!PlainRunStart(list[0])) return -502;
    // Three pixels in level steps, computed in 64 bits so that the product cannot overflow. With
    // 40 steps per pixel the reach is 120.
    const int64_t reach = 3 * int64_t(stepsPerPixel);
    const BassBar* lastKept = nullptr;
    const BassBar* dropped = nullptr;
    bool afterFullVertex = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const BassBar* b = &list[i];
        const uint8_t joins = b->aux & (BassAux::Up | BassAux::Low);
        if (joins == BassAux::Up) {
            out.push_back(b);
            lastKept = b;
            dropped = nullptr;
            afterFullVertex = false;
            continue;
        }
        if (!(b->aux & BassAux::Up)) {
            out.push_back(b);
            lastKept = b;
            dropped = nullptr;
            afterFullVertex = false;
            continue;
        }
        // A vertex inside a run.
        const uint8_t* p = Bytes(b);
        bool keep;
        if (BarWidth(*b) == kBassFullWidth) {
            // Puts back the vertex dropped just before a full width one, so the change to full
            // width starts where the list has it and not at an earlier vertex.
            if (dropped && BarWidth(*dropped) != kBassFullWidth) out.push_back(dropped);
            // A vertex whose two sides differ in bytes 10 and 11 or in their normals marks a
            // visible change and is kept.
            keep = true;
        } else if (p[10] != p[11] || !SameBytes(p + 4, p + 7)) {
            // The first vertex after a full width one is kept as well, which preserves the step
            // back to a partial width.
            keep = true;
        } else if (afterFullVertex) {
            keep = true;
        } else {
            const BassBar* next = i + 1 < list.size() ? &list[i + 1] : nullptr;
            // Distances count from the last kept bar, not the last dropped one, so small gaps
            // cannot add up beyond the reach. With base 1000 and reach 120, a vertex at 1050 is
            // dropped if the next bar is at 1100 but kept if it is at 1200, unless it is flat.
            const int64_t base = lastKept ? BarLevel(*lastKept) : 0;
            const bool nearThis = BarLevel(*b) - base <= reach;
            const bool nearNext = !next || BarLevel(*next) - base <= reach;
            // Flat means that the normal agrees with the bars on both sides. Such a vertex is
            // dropped at any distance.
            const bool flat = lastKept && SameBytes(p + 4, Bytes(lastKept) + 4) &&
                              (!next || SameBytes(p + 4, Bytes(next) + 7));
            keep = !((nearThis && nearNext) || flat);
        }
        if (keep) {
            const bool fullVertex = BarWidth(*b) == kBassFullWidth;
            afterFullVertex = fullVertex;
            out.push_back(b);
            lastKept = b;
            dropped = nullptr;
        } else {
            dropped = b;
            afterFullVertex = false;
        }
    }
    return 0;
}

// Every column starts with a fresh pool, so no covered rows carry over from another. Missing
// arguments and an unknown mode give -1.
int BuildViewColumn(BassColumnBuilder* builder, int column) {
    if (!builder || !builder->stock || !builder->view) return -1;
    ColumnPool pool;
    InitPool(pool, builder->view);
    switch (builder->view->mode) {
    case kBassColumnMode:
        // With axisView 0 the walk goes from node to node, otherwise from row to row.
        return builder->view->axisView != 0 ? ScanColumnCellsPlan(builder, column, pool)
                                            : ScanColumnCells(builder, column, pool);
    case kBassCellMode:
        // An incremental redraw keeps the previous image: the column is cleared so removed material goes.
        ClearColumn(builder->view, column - builder->view->firstColumn);
        // Only the node array is handed on, as ScanColumnDiagonals links it again behind a head of
        // its own.
        return ScanColumnDiagonals(builder, column, pool.nodes);
    default:
        return -1;
    }
}
