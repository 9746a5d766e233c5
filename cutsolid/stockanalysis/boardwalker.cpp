// Board profile segments of a tile for the revolved-grid input.
#include "cutsolid/stockanalysis/boardwalker.h"

#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassext.h"

namespace {

// Turns the X and then the Y board list of one tile into line segments in body coordinates. Begin
// fixes the tile and places the cursor; each successful Next takes one pair of consecutive
// vertices and sets a bit mask of the segments it yields, which NextBoardSegment and Segment then
// step through. The walker keeps raw pointers into the board lists, so these must stay unchanged
// during a walk.
constexpr int32_t kMs = 8;

int32_t SideOf(const BassBar& b) {
    return (b.aux & BassAux::Ms) ? kMs : 0;
}

} // namespace

// Kinds are the bits of parts, visited in rising order, and 0 both starts and ends the sequence.
// With parts 5 the kinds run 0, 1, 4, 0.
int32_t NextBoardSegment(int32_t kind, int32_t parts) {
    switch (kind) {
    case 0:
        if (parts & 1) return 1;
        [[fallthrough]];
    case 1:
        if (parts & 2) return 2;
        return (parts & 4) ? 4 : 0;
    case 2:
        return (parts & 4) ? 4 : 0;
    default:
        return 0;
    }
}

bool BassBoardWalker::Begin(SLbass* s, int32_t tileNo) {
    if (!s || !s->pExt || !s->pExt->pBoards || tileNo < 1 || tileNo > s->pExt->nTileCnt) return false;
    const SLbassExt& e = *s->pExt;
    stock = s;
    subSize = s->dTileSize / 1024.0;
    tile = tileNo;
    carriedSide = kMs;
    // Tiles count from 1, row by row along X: with 4 columns, tile 6 lies at column 1, row 1.
    corner =
        qxpos{s->BassOriginInBody.x + ((tileNo - 1) % e.nTileCntX) * s->dTileSize,
              s->BassOriginInBody.y + ((tileNo - 1) / e.nTileCntX) * s->dTileSize, s->BassOriginInBody.z};
    list = &e.pBoards->xBoards[tileNo];
    next = list->data();
    end = list->data() + list->size();
    vertex = nullptr;
    yPending = true;
    parts = 0;
    kind = 0;
    return true;
}

// Meaningful only for a kind whose bit is set in parts, since C and D stay zero when their cap is
// absent.
void BassBoardWalker::Segment(int32_t segmentKind, qxpos& from, qxpos& to) const {
    if (segmentKind == 1) {
        from = C;
        to = A;
    } else if (segmentKind == 2) {
        from = A;
        to = B;
    } else {
        from = B;
        to = D;
    }
}

bool BassBoardWalker::Next() {
    const double zStep = stock->pExt->dZStep;
    for (;;) {
        parts = 0;
        kind = 0;
        A = B = C = D = qxpos{0, 0, 0};
        // Step 2: the next vertex with material above that has a successor.
        const BassBar* p = nullptr;
        while (!p) {
            // An Up vertex at the end of the list is passed over too, because its successor is
            // read below.
            while (next && next < end && !((next->aux & BassAux::Up) && next + 1 < end))
                ++next;
            if (next && next < end) {
                p = next;
                break;
            }
            if (!yPending) return false;
            yPending = false;
            list = &stock->pExt->pBoards->yBoards[tile];
            next = list->data();
            end = list->data() + list->size();
        }
        const BassBar* q = p + 1;
        vertex = p;
        // The upper vertex stays under the cursor: if it also has Up it becomes the lower end of
        // the next pair, so a run of three vertices takes two calls.
        next = q;
        const BassBar* first = list->data();
        const int32_t wp = BarRawWidth(*p), wq = BarRawWidth(*q);
        int32_t sideP, sideQ;
        if (wp == kBassFullWidth && wq == kBassFullWidth) {
            // With full width at both ends there is no side segment, but the caps still need a
            // side to be measured from; at a step it comes from the neighbouring run.
            sideP = (p->aux & BassAux::Step) ? carriedSide : kMs;
            sideQ = ((q->aux & BassAux::Step) && q + 1 < end) ? SideOf(q[1]) : kMs;
        } else {
            parts |= 2;
            sideP = sideQ = wp != kBassFullWidth ? SideOf(*p) : SideOf(*q);
            // A full tile that a wall on its edge only touches is marked (1025) and keeps the side
            // bit it had; the wall's normal across the board tells which end the wall is on.
            const int8_t across = (p->aux & BassAux::XBoard) ? p->nrmU[0] : p->nrmU[1];
            if (wp >= kBassFullWidth && wq >= kBassFullWidth && across != 0) sideP = sideQ = across > 0 ? kMs : 0;
        }
        const bool xBoard = (p->aux & BassAux::XBoard) != 0;
        auto at = [&](int32_t w, int32_t side, const BassBar& level) {
            const int32_t wc = w > kBassFullWidth ? kBassFullWidth : w;
            const double u = (side == kMs ? wc : kBassFullWidth - wc) * subSize;
            const double z = BarLevel(level) * zStep + corner.z;
            return xBoard ? qxpos{corner.x + u, corner.y, z} : qxpos{corner.x, corner.y + u, z};
        };
        A = at(wp, sideP, *p);
        B = at(wq, sideQ, *q);
        if (!(p->aux & BassAux::Low) && wp != 0) {
            int32_t capEnd = 0;
            bool exists = true;
            // On a step only the width beyond the run beneath is a cap. With 600 above 400 the
            // bottom cap spans 400 to 600; with 400 above 600 the lower run's top cap covers that
            // ledge instead, so it is not emitted twice.
            if ((p->aux & BassAux::Step) && p != first) {
                capEnd = BarRawWidth(p[-1]);
                exists = wp > capEnd;
            }
            if (exists) {
                parts |= 1;
                C = at(capEnd, sideP, *p);
            }
        }
        if (!(q->aux & BassAux::Up) && wq != 0) {
            int32_t capEnd = 0;
            bool exists = true;
            if (q->aux & BassAux::Step) {
                capEnd = q + 1 < end ? BarRawWidth(q[1]) : 0;
                exists = wq > capEnd;
            }
            if (exists) {
                parts |= 4;
                D = at(capEnd, sideQ, *q);
            }
        }
        carriedSide = sideQ;
        // A pair may yield no segment at all, for example inside a full-width stretch; the loop
        // then moves on to the next pair.
        kind = NextBoardSegment(0, parts);
        if (kind != 0) return true;
    }
}
