// Edits shared by the resolver's rule blocks: cap pairs, absorbing, joining at a level,
// and merging two overlapping pairs.
#include "cutsolid/stock/bassresolve.h"

using namespace bassnode;

namespace bassresolve {

// Changes the pairs that the rule blocks have compared, by moving codes and flags between the four
// nodes of P and Q and by linking new cap pairs into the list. Merge is the general case: it tests
// P, then Q, for the situation at hand, edits the codes, calls a join or kills a pair, and sets
// the side states. The caps, joins and Absorb leave the states alone, so their callers must set
// them. Nodes are killed in place and stay linked, which lets the walk go on from a pair it holds.
void Resolver::AddCapPair(N* P) {
    N* Pu = Up(P);
    N* c = lists.TakePair();
    N* cu = c->next;
    TakePayload(c, Pu);
    SetCode(c, Lvl(Pu), kBassFullWidth);
    Toggle(c, kUp | kW);
    c->rec.nrmU[0] = c->rec.nrmU[1] = c->rec.nrmL[0] = c->rec.nrmL[1] = 0;
    c->rec.nrmU[2] = c->rec.nrmL[2] = -127;
    *cu = *c;
    Kill(cu);
    Toggle(Pu, kLow | kW);
    // The copy gave cu the same next as c, which is cu itself, so both links are set after it.
    // Pu's old successor has to be read before Pu is pointed at c.
    cu->next = Pu->next;
    c->next = cu;
    Pu->next = c;
    cap = c;
}

void Resolver::FrontCap(N* P) {
    N* c = lists.TakePair();
    N* cu = c->next;
    TakePayload(c, P);
    SetCode(c, Lvl(P), kBassFullWidth);
    Toggle(c, kLow | kW);
    c->rec.nrmU[0] = c->rec.nrmU[1] = c->rec.nrmL[0] = c->rec.nrmL[1] = 0;
    c->rec.nrmU[2] = c->rec.nrmL[2] = 127;
    *cu = *c;
    Kill(cu);
    Toggle(P, kUp | kW);
    // The link to P is searched from the head, a pair at a time. P must be on the board or the
    // search runs off the end. If P is first, board itself is changed.
    N** link = &board;
    while (*link != P)
        link = &(*link)->next->next;
    c->next = cu;
    cu->next = P;
    *link = c;
}

// X is taken into Y: both of X's nodes go, Y keeps the wider extent.
void Resolver::Absorb(N* X, N* Y) {
    N* Xu = Up(X);
    N* Yu = Up(Y);
    // The widths of X are still read below, so this relies on Kill leaving a node's code in place.
    Kill(X);
    Kill(Xu);
    if (W(X) || W(Y)) Set(Y, kW);
    if (H(Y)) {
        if (Wid(X) > Wid(Y)) TakeCode(Y, X);
        if (Wid(Xu) > Wid(Yu)) TakeCode(Yu, Xu);
    } else {
        SetCode(Y, Lvl(Y), Ms(Y) ? Wid(Xu) : Wid(X));
    }
}

// Updates Y's lower node for a join at its level; shared by both joins.
static void JoinTarget(N* X, N* Y, bool lower) {
    N* Yu = Up(Y);
    if (!H(Y)) {
        SetCode(Y, Lvl(Y), kBassFullWidth);
        TakeSide(Y, X);
        Set(Y, kW);
        return;
    }
    // Yu's code has to be taken here, before Yu is zeroed and killed below. The upper join takes
    // only its width, so Y stays at its level.
    if (Ms(X)) {
        if (lower)
            TakeCode(Y, Yu);
        else
            SetCode(Y, Lvl(Y), Wid(Yu));
        TakePayload(Y, Yu);
    }
    Toggle(Y, kW | BassNodeAux::Trace);
    SetCode(Yu, 0, 0);
    Kill(Yu);
}

void Resolver::JoinUpper(N* X, N* Y) {
    N* Xu = Up(X);
    MoveTo(Xu, Lvl(Y));
    Clear(Xu, kUp);
    Set(Xu, kLow | kW);
    JoinTarget(X, Y, false);
}

void Resolver::JoinLower(N* X, N* Y) {
    JoinTarget(X, Y, true);
    Clear(X, kLow);
    Set(X, kUp | kW);
    // X is moved last because JoinTarget can change Y's level: where H(Y) holds, with Y at 200, Yu
    // at 350 and X on Ms, both X and Y end at 350.
    MoveTo(X, Lvl(Y));
}

void Resolver::Merge(N* P, N* Q) {
    N* Pu = Up(P);
    N* Qu = Up(Q);
    const bool same = SameSide(P, Q);
    if (H(P)) {
        if (Has(P, kUp)) {
            JoinUpper(Q, P);
            Both(2);
        } else if (Has(P, kLow)) {
            JoinLower(Q, P);
            Both(2);
        }
    } else if (H(Q)) {
        if (Has(Q, kUp)) {
            JoinUpper(P, Q);
            Both(2);
        } else if (Has(Q, kLow)) {
            TakeCode(Ms(P) ? Qu : Q, Pu);
            if (Del(P))
                SetBySide(P, Has(P, kUp) ? 1 : 2);
            else if (Opens(P))
                SetBySide(P, 1);
            else if (Closes(P))
                SetBySide(P, 2);
            else if (Full(P))
                Own(P) = 2;
        }
    } else if (Opens(P) && same) {
        if (Zero(Q) && Closes(Q)) {
            // Qu must take Q's level before Q is overwritten; the same order holds in the branches
            // below that reuse Qu.
            SetCode(Qu, Lvl(Q), 0);
            TakePayload(Qu, Q);
            if (Del(Pu)) {
                TakeCode(Q, P);
                TakePayload(Q, P);
                Set(Q, kLow);
            } else {
                TakeCode(Q, Pu);
                TakePayload(Q, Pu);
            }
        } else if (!Del(Pu)) {
            // The wider of the two widths wins: Pu at 500 with width 300 and Q with width 450 both
            // end at 500 with width 450.
            if (Wid(Pu) < Wid(Q)) SetCode(Pu, Lvl(Pu), Wid(Q));
            TakeCode(Q, Pu);
        } else if (Del(Qu)) {
            TakeCode(Pu, Q);
            TakePayload(Pu, P);
            // Pu was deleted until now; clearing the flag brings it back as the upper end of P, at
            // Q's code.
            Clear(Pu, BassNodeAux::Trace | BassNodeAux::Deleted);
            Set(Pu, kUp | kLow);
        } else {
            if (Wid(P) < Wid(Q)) SetCode(P, Lvl(P), Wid(Q));
            TakeCode(Q, P);
        }
        SetBySide(P, 1);
    } else if (Opens(P)) {
        if (Marked(Q) && Marked(Qu)) {
            KillPair(P);
        } else if (Closes(Q)) {
        } else if (Inner(Q) || Flagless(Q)) {
            SetBySide(P, 1);
        } else if (Lvl(Q) == Lvl(P)) {
            SetCode(Q, Lvl(Q), kBassFullWidth);
            if (W(P)) Set(Q, kW);
            KillPair(P);
            Kill(Qu);
        } else if (Zero(Q)) {
            SetCode(Qu, Lvl(Q), kBassFullWidth);
            TakePayload(Qu, Q);
            Toggle(Qu, kLow | kMs);
            if (Del(Pu)) {
                TakeCode(Q, P);
                TakePayload(Q, P);
                Set(Q, kLow);
            } else if (Lvl(Pu) >= Lvl(Q)) {
                TakeCode(Q, P);
                TakePayload(Q, P);
                KillPair(P);
                return; // the early end: the states stay as they are
            } else {
                TakeCode(Q, Pu);
                TakePayload(Q, Pu);
            }
            SetBySide(P, 1);
        } else if (Del(Pu)) {
            SetCode(Qu, Lvl(Q), kBassFullWidth);
            TakePayload(Qu, Q);
            Toggle(Qu, kLow | kMs);
            Toggle(Q, kUp);
            TakeCode(Q, P);
            Other(P) = 1;
        } else {
            JoinUpper(P, Q);
            Both(2);
        }
    } else if (Closes(P)) {
        if (!same) {
            if (Lvl(Q) == Lvl(P)) {
                SetCode(Q, Lvl(Q), kBassFullWidth);
                KillPair(P);
            } else {
                if (Zero(Q)) {
                    TakeCode(Qu, Q);
                    TakePayload(Qu, Q);
                    Toggle(Q, kUp);
                    SetCode(Q, Lvl(P), Complement(Wid(P)));
                }
                JoinLower(Q, P);
            }
        } else if (Full(Q)) {
            if (Lvl(Q) == Lvl(P)) {
                SetCode(Q, Lvl(Q), kBassFullWidth);
                TakePayload(Q, P);
                KillPair(P);
            } else {
                SetCode(Qu, Lvl(Q), 0);
                TakePayload(Qu, Q);
                Toggle(Qu, kUp | kMs);
                Toggle(Q, kMs);
                SetCode(Q, Lvl(P), Complement(Wid(P)));
                if (Zero(P))
                    KillPair(P);
                else
                    JoinLower(Q, P);
            }
        }
    } else if (Marked(P) && Marked(Pu)) {
        if (same) {
            // P's upper end is brought to the level of Q, so the two pairs meet there without
            // overlapping.
            MoveTo(Pu, Lvl(Q));
            TakeCode(Q, Pu);
        } else if (Full(Q)) {
            if (Lvl(Pu) < Lvl(Q)) {
                SetCode(Qu, Lvl(Q), 0);
                TakePayload(Qu, Q);
                Toggle(Qu, kLow | kMs);
                Toggle(Q, kMs);
                TakeCode(Q, Pu);
            } else if (Lvl(Q) < Lvl(Pu)) {
                SetCode(Pu, Lvl(Q), kBassMarkedFull);
                SetCode(Q, Lvl(Q), kBassMarkedFull);
                Toggle(Q, kUp);
                Kill(Qu);
            } else {
                Toggle(Q, kUp);
                TakeCode(Q, Pu);
                Kill(Qu);
            }
        }
    } else if (same) {
        if (!Zero(Q)) {
            if (Wid(Pu) < Wid(Q)) {
                TakeCode(Pu, Q);
            } else if (Del(Qu)) {
                SetCode(Pu, Lvl(Q), Wid(Pu));
                SetCode(Q, Lvl(Q), Wid(Pu));
            } else {
                TakeCode(Q, Pu);
            }
        } else if (Lvl(Pu) < Lvl(Q)) {
            if (Del(Pu)) {
                TakeCode(Q, P);
                KillPair(P);
            } else {
                TakeCode(Qu, Q);
                TakePayload(Qu, Q);
                Toggle(Q, kUp);
                TakeCode(Q, Pu);
            }
        } else if (Lvl(Q) > Lvl(P) && Lvl(Q) < Lvl(Pu)) {
            // Q starts inside P: with P from 100 to 500 and Q at 300, Pu and Q both end at 300
            // with Pu's width.
            const int32_t w = Wid(Pu);
            SetCode(Pu, Lvl(Q), w);
            SetCode(Q, Lvl(Q), w);
        } else {
            TakeCode(Q, P);
            KillPair(P);
        }
        if (Full(P)) Own(P) = 2;
    } else if (Opens(Q)) {
        if (Lvl(Q) <= Lvl(Pu)) {
            JoinUpper(P, Q);
            Kill(Qu);
            Reset();
        } else {
            SetCode(Qu, Lvl(Q), kBassFullWidth);
            TakePayload(Qu, Q);
            Toggle(Qu, kLow | kMs);
            Toggle(Q, kLow | kMs);
            TakeCode(Q, Pu);
        }
    }
    // A side left at 2 beside a 0 would match no block in the walk, which would then step on
    // without comparing. So a Both(2) set above ends as 0 and 0 here, while a side at 1 keeps the
    // other side's 2.
    if (ms != 1 && ps != 1) Reset();
}

} // namespace bassresolve
