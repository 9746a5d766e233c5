// Normalising a collected pair and inserting it into its board's sorted pair list.
#include "cutsolid/stock/bassbuild.h"
#include "cutsolid/stock/bassnode.h"

using namespace bassnode;

namespace {

constexpr uint8_t kUp = BassAux::Up;
constexpr uint8_t kLow = BassAux::Low;
constexpr uint8_t kMs = BassAux::Ms;
constexpr uint8_t kTrace = BassNodeAux::Trace;

void DropUpper(N* upper) {
    SetCode(upper, 0, 0);
    Kill(upper);
}

// The pair's lower node L (level c, width wb) and upper node U (level d, width wa)
// are brought into the order bottom-to-top that the resolver expects.
void NormalisePair(N* L, N* U) {
    const int32_t c = Lvl(L), d = Lvl(U), wb = Wid(L), wa = Wid(U);
    if (c < d) {
        if (wb != 0 && wa == kBassFullWidth) {
            SetCode(L, d, 0);
            Toggle(L, kUp | kMs);
            Kill(U);
        } else if (wb != kBassFullWidth && wa == 0) {
            SetCode(L, d, 0);
            Toggle(L, kUp);
            DropUpper(U);
        }
        return;
    }
    if (L->bz == U->bz) {
        KillPair(L);
        return;
    }
    if (Inner(L)) {
        if (wb == kBassFullWidth && wa == 0) {
            Toggle(L, kUp);
            DropUpper(U);
        } else if (wb == kBassFullWidth) {
            SetCode(L, c, kBassFullWidth - wa);
            Toggle(L, kUp | kMs);
            DropUpper(U);
        } else if (wa == 0) {
            SetCode(L, d, wb);
            Toggle(L, kUp);
            DropUpper(U);
        } else if (c > d) {
            // The upper end is raised past the lower one; at the top level it cannot rise (its
            // level would wrap to 0), so the lower end drops below the upper one instead.
            if (d >= kBassTopLevel - 1 || (c >= kBassTopLevel && d > 0))
                SetCode(L, d - 1, wb);
            else if (c < kBassTopLevel)
                SetCode(U, c + 1, wa);
        } else if (wb == wa) {
            KillPair(L);
        } else if (!Ms(L)) {
            SetCode(U, c, kBassFullWidth - wa);
            Toggle(U, kLow | kMs | kTrace);
            Toggle(L, kUp | kTrace);
        } else {
            TakeCode(U, L);
            Toggle(L, kUp | kTrace);
            TakePayload(U, L);
            Toggle(L, kMs);
            SetCode(L, c, kBassFullWidth - wa);
        }
        return;
    }
    if (Inner(U)) {
        if (wb == wa) {
            Toggle(U, kUp | kLow);
        } else if (wa == kBassFullWidth && wb == 0) {
            SetCode(L, c, kBassFullWidth);
            DropUpper(U);
        } else if (wa == kBassFullWidth) {
            SetCode(L, d, kBassFullWidth - wb);
            Toggle(L, kUp | kMs);
            DropUpper(U);
        } else if (wb == 0) {
            SetCode(L, c, wa);
            Set(L, kUp);
            DropUpper(U);
        } else if (c > d) {
            if (d != 0)
                SetCode(L, d - 1, wb);
            else
                SetCode(U, c + 1, wa);
        } else if (Ms(L)) {
            SetCode(L, c, kBassFullWidth - wb);
            Toggle(L, kUp | kMs | kTrace);
            Toggle(U, kLow | kTrace);
        } else {
            TakeCode(L, U);
            Toggle(U, kLow | kTrace);
            TakePayload(L, U);
            Toggle(U, kMs);
            SetCode(U, c, kBassFullWidth - wb);
        }
    }
}

// At an equal lower level: whether the new pair goes in front of Q.
bool GoesInFront(const N* L, const N* Q) {
    if (H(L)) return true;
    if (H(Q) || (Zero(Q) && Del(Q->next))) return false;
    if (Closes(L)) return true;
    if (Opens(L)) return !Closes(Q);
    const bool qPlain = Inner(Q) || Flagless(Q);
    if (Wid(L) == kBassFullWidth) return qPlain;
    if (Wid(L) == kBassMarkedFull) return qPlain && Wid(Q) != kBassFullWidth;
    if (Run(Q) != 0) return false;
    return Inner(L);
}

} // namespace

bool InsertClosePair(BassBarNode*& board, BassBarNode* pair) {
    N* L = pair;
    N* U = pair->next;
    if (!H(L) && !Del(U)) {
        NormalisePair(L, U);
        if (Wid(L) == Wid(U) && !Del(U) && (Run(L) || Run(U))) {
            if (Inner(L))
                Clear(L, kUp | kLow);
            else if (Inner(U))
                Clear(U, kUp | kLow);
        }
        if (L->bz == U->bz && !Del(U)) KillPair(L);
    }
    if (Del(L)) return false;
    N** link = &board;
    while (*link) {
        N* Q = *link;
        if (Lvl(Q) > Lvl(L)) break;
        if (Lvl(Q) == Lvl(L) && GoesInFront(L, Q)) break;
        link = &Q->next->next;
    }
    U->next = *link;
    *link = L;
    return true;
}
