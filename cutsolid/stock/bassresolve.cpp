// Resolving overlaps along one sorted board pair list of a build, so that the runs
// emitted from it no longer overlap. The walk compares each pair P with the next live
// pair Q under two side states (Ms and Ps): 0 no open run, 1 a run open on that side,
// 2 that side's run has been settled in this step.
#include "cutsolid/stock/bassresolve.h"

using namespace bassnode;

namespace bassresolve {

// Walks the board pair list once with two pointers and sends each live P and Q to a rule block
// chosen by the two side states: BlockA with no run open, BlockM with one, BlockB with both. A
// block edits codes and flags in place, kills nodes or adds cap pairs, updates the states and
// returns a Step, from which the walk picks its next P and Q. The states live in one Resolver and
// carry over between steps, so earlier pairs decide how a later one is treated. A last P left over
// is checked separately.
Step Resolver::AfterFrontCap(N* P, N* Q) {
    Reset();
    if (Lvl(Up(P)) < Lvl(Q)) {
        // With Pu at 500 and Q at 700 there is a gap: the cap pair goes in behind P, becomes the
        // next P and meets this same Q.
        AddCapPair(P);
        return Step::Cap;
    }
    if (H(Q) || SameSide(P, Q)) {
        Merge(P, Q);
        return Step::Next;
    }
    return Step::DropQ;
}

Step Resolver::BlockB(N* P, N* Q) {
    N* Pu = Up(P);
    N* Qu = Up(Q);
    const bool same = SameSide(P, Q);
    if (!Closes(P) && !Full(P)) { // B1
        if (Marked(P) && Marked(Pu)) {
            FrontCap(P);
            return AfterFrontCap(P, Q);
        }
        KillPair(P);
        return Step::Next;
    }
    if (Del(Pu)) { // B2
        if (Opens(Q) && Lvl(Q) == Lvl(P)) {
            if (same && Wid(P) != Wid(Q)) {
                Toggle(P, kW);
                Toggle(Q, kW);
                Reset();
            } else if (Full(P)) {
                Reset();
            } else {
                // A partial width settles only the opposite side. With P on Ms, ps becomes 2 and
                // ms stays 1, so the next step goes to BlockM unmirrored.
                Other(P) = 2;
            }
            return Step::Next;
        }
        if (Full(P)) {
            Both(2);
            return Step::Next;
        }
        if (!Zero(P) && !same) {
            if (Closes(Q) && Lvl(Q) == Lvl(P)) {
                SetCode(Q, Lvl(P), kBassFullWidth);
                TakePayload(Q, P);
                KillPair(P);
                Kill(Qu);
                return Step::Next;
            }
            if (Closes(Q)) {
                // Q's own code must reach Qu before Q is overwritten. With P at level 100 and
                // width 300, Q then gets level 100 and width kBassFullWidth - 300.
                TakeCode(Qu, Q);
                TakePayload(Qu, Q);
                SetCode(Q, Lvl(P), Complement(Wid(P)));
            }
            JoinLower(Q, P);
            Reset();
            return Step::Next;
        }
        if (!Zero(P)) {
            if (Full(Q) && Lvl(Q) == Lvl(P)) {
                Toggle(Q, kUp);
                KillPair(P);
                Kill(Qu);
            } else if (Full(Q)) {
                SetCode(Qu, Lvl(Q), 0);
                TakePayload(Qu, Q);
                Toggle(Qu, kUp | kMs);
                Toggle(Q, kMs);
                SetCode(Q, Lvl(P), Complement(Wid(P)));
                JoinLower(Q, P);
                Reset();
            } else if (!Opens(Q)) {
                return Step::DropQ;
            } else if (Zero(Q)) {
                SetCode(Qu, Lvl(Q), kBassFullWidth);
                TakePayload(Qu, Q);
                Toggle(Qu, kLow | kMs);
                Toggle(Q, kLow | kMs);
                SetCode(Q, Lvl(P), Complement(Wid(P)));
                JoinLower(Q, P);
                Reset();
            }
            // A Q that opens with a partial width matches none of the branches: both pairs stay
            // unedited and both states stay 1.
            return Step::Next;
        }
        if (same) {
            if (!Full(Q)) return Zero(Q) && Has(Q, kUp) ? Step::SkipBoth : Step::DropQ;
            if (Lvl(Q) != Lvl(P)) {
                SetCode(Qu, Lvl(Q), 0);
                TakePayload(Qu, Q);
                Toggle(Qu, kMs);
                Clear(Qu, kUp);
                Toggle(Q, kMs);
                SetCode(Q, Lvl(P), kBassFullWidth);
                KillPair(P);
            } else {
                Clear(Q, kUp);
                KillPair(P);
                Kill(Qu);
            }
            return Step::Next;
        }
        if (!Closes(Q)) {
            if (Lvl(Q) == Lvl(P)) {
                SetCode(P, Lvl(P), Complement(Wid(Q)));
                JoinLower(Q, P);
                Reset();
            } else {
                SetCode(P, Lvl(P), kBassFullWidth);
                Toggle(P, kUp | kMs);
                TakePayload(Pu, P);
                TakeCode(Pu, Q);
                // P has changed sides by now, so Own settles the side it moved to, and the side it
                // left stays open.
                Own(P) = 2;
            }
            return Step::Next;
        }
        if (Lvl(Q) == Lvl(P)) {
            SetCode(Q, Lvl(Q), kBassFullWidth);
            KillPair(P);
            Kill(Qu);
        } else if (Zero(Q)) {
            TakeCode(Qu, Q);
            TakePayload(Qu, Q);
            SetCode(Q, Lvl(P), kBassFullWidth);
            TakePayload(Q, P);
            Toggle(Q, kUp | kMs);
            KillPair(P);
        } else {
            SetCode(P, Lvl(P), kBassFullWidth);
            Toggle(P, kUp | kMs);
            TakeCode(Pu, Q);
            TakePayload(Pu, P);
            Own(P) = 2;
        }
        return Step::Next;
    }
    if (H(P)) { // B3
        if (Lvl(Q) == Lvl(P) && Closes(Q))
            Absorb(P, Q);
        else
            KillPair(P);
        return Step::Next;
    }
    if (Marked(P)) { // B4
        if (Marked(Pu)) {
            FrontCap(P);
            return AfterFrontCap(P, Q);
        }
        return Step::Next;
    }
    if (!Full(P)) // B6
        return Step::Next;
    // B5
    if (Closes(Pu)) {
        Reset();
    } else if (H(Q)) {
        if (Lvl(Q) < Lvl(Pu)) return Step::DropQ;
        if (Opens(P)) {
            JoinUpper(P, Q);
            Reset();
        } else {
            Merge(P, Q);
        }
    } else if (!same && !Full(Q)) {
        if (!Opens(Q)) return Step::DropQ;
        if (Lvl(Pu) < Lvl(Q)) {
            Merge(P, Q);
            Own(P) = 2;
        } else {
            JoinUpper(P, Q);
            // JoinUpper kills Qu only where H(Q) holds, which was ruled out above, so it is killed
            // here.
            Kill(Qu);
            Reset();
        }
    } else if (!same && Lvl(Q) == Lvl(P)) {
        Toggle(Q, kUp);
        KillPair(P);
        Kill(Qu);
    } else if (!same) {
        if (Lvl(Pu) < Lvl(Q)) {
            SetCode(Qu, Lvl(Q), 0);
            TakePayload(Qu, Q);
            Toggle(Qu, kUp | kMs);
            Toggle(Q, kMs);
            TakeCode(Q, Pu);
        } else {
            MoveTo(Pu, Lvl(Q));
            Toggle(Q, kUp | kMs);
            TakeCode(Q, Pu);
            Kill(Qu);
        }
        Own(P) = 2;
    } else if (Closes(Q) && Lvl(Q) == Lvl(P)) {
        SetCode(Q, Lvl(Q), kBassFullWidth);
        KillPair(P);
        Kill(Qu);
    } else if (Closes(Q)) {
        if (Lvl(Pu) < Lvl(Q)) {
            TakeCode(Qu, Q);
            TakePayload(Qu, Q);
            Set(Q, kUp | kLow);
            TakeCode(Q, Pu);
        } else {
            MoveTo(Pu, Lvl(Q));
            TakeCode(Q, Pu);
        }
        Own(P) = 2;
    } else {
        Merge(P, Q);
    }
    return Step::Next;
}

} // namespace bassresolve

using bassresolve::Resolver;
using bassresolve::Step;

void ResolveBoardPairs(BassBarNode*& board, BassCloseLists& lists) {
    Resolver r{board, lists};
    N* P = board;
    // An empty board has nothing to settle; a board of one pair skips the loop and meets only the
    // check at the end.
    if (!P) return;
    N* Q = NextPair(P);
    while (Q) {
        // Steps kill pairs without unlinking them, so dead ones are still met here. They are
        // passed over with the states unchanged.
        if (Dead(P)) {
            P = Q;
            Q = NextPair(Q);
            continue;
        }
        if (Dead(Q)) {
            Q = NextPair(Q);
            continue;
        }
        Step step = Step::Next;
        if (r.ms == 0 && r.ps == 0)
            step = r.BlockA(P, Q);
        else if (r.ms == 1 && r.ps != 1)
            step = r.BlockM(P, Q, false);
        else if (r.ps == 1 && r.ms != 1)
            step = r.BlockM(P, Q, true);
        else if (r.ms == 1 && r.ps == 1)
            step = r.BlockB(P, Q);
        // No block handles 2 and 2, so a step that settled both sides starts the next one from 0
        // and 0.
        if (r.ms == 2 && r.ps == 2) r.Reset();
        switch (step) {
        case Step::Next:
            P = Q;
            Q = NextPair(Q);
            break;
        case Step::DropQ:
            KillPair(Q);
            Q = NextPair(Q);
            break;
        case Step::SkipBoth:
            P = NextPair(Q);
            // Both skipped pairs stay in the list; with nothing behind them there is no last P to
            // check.
            if (!P) return;
            Q = NextPair(P);
            break;
        case Step::Cap:
            P = r.cap;
            Q = NextPair(P);
            break;
        case Step::PAfterQ: {
            // P is unlinked and put back directly after Q; the next step compares Q with P.
            N** link = &board;
            while (*link != P)
                link = &(*link)->next->next;
            *link = NextPair(P);
            // NextPair(Q) is read before the next line points Up(Q) at P; the other way round P
            // would be linked to itself. From P, Q, R the list becomes Q, P, R.
            Up(P)->next = NextPair(Q);
            Up(Q)->next = P;
            N* oldP = P;
            P = Q;
            Q = oldP;
            break;
        }
        }
    }
    if (!P || Dead(P)) return;
    N* Pu = Up(P);
    bool keep;
    // With a run still open the last pair must close it, and H(P) must be false; with none open it
    // stays only if it opens and closes a run by itself.
    if (r.ms == 1 || r.ps == 1)
        keep = (Closes(P) || Closes(Pu)) && !H(P);
    else
        keep = Opens(P) && Closes(Pu);
    if (!keep) KillPair(P);
}
