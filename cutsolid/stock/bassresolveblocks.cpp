// Rule blocks A (no run open) and M/S (a run open on one side) of the resolver.
#include "cutsolid/stock/bassresolve.h"

using namespace bassnode;

namespace bassresolve {

// Applies the first rule that fits P, tried in a fixed order from A1 or M1 down, so a later rule
// relies on the earlier ones having ruled out their cases. BlockA starts with both states at 0 and
// opens a run by setting a state to 1; BlockM starts with one side at 1 and may open the other or
// clear both. Overlaps that need no edit of their own go to Merge, which sets the states itself,
// while the joins leave that to the caller, hence the Reset after them.
Step Resolver::BlockA(N* P, N* Q) {
    N* Pu = Up(P);
    N* Qu = Up(Q);
    const bool same = SameSide(P, Q);
    if (!Opens(P)) { // A1
        if (!Marked(P) || Lvl(Q) >= Lvl(Pu)) {
            KillPair(P);
            return Step::Next;
        }
        if (!Opens(Q)) return Step::DropQ;
        // P reaches past Q's level, so its start is lifted to that level. With P from 100 to 500
        // and Q opening at 300, P becomes 300 to 500 and the pairs swap places, Q first.
        SetCode(P, Lvl(Q), kBassMarkedFull);
        SetCode(Q, Lvl(Q), kBassMarkedFull);
        Kill(Qu);
        return Step::PAfterQ;
    }
    if (Del(Pu)) { // A2
        if (H(Q) && Has(Q, kUp)) return Step::DropQ;
        if (Full(P) && Lvl(Q) != Lvl(P)) {
            // Pu is deleted, so nothing in this pair ends the full-width run: both sides open and
            // Q goes to BlockB next.
            Both(1);
            return Step::Next;
        }
        if (Full(P)) {
            // Merge works out the side relation again, so after this it sees P and Q as one side.
            if (!W(P) && !same) TakeSide(P, Q);
            Merge(P, Q);
            return Step::Next;
        }
        if (!same) {
            if (!Opens(Q) || H(Q)) {
                if (Wid(Q) < kBassFullWidth) return Step::DropQ;
                if (Marked(Q) || Lvl(Q) >= Lvl(P)) KillPair(P);
            } else if (Lvl(Q) != Lvl(P)) {
                // Qu saves Q's level before Q takes P's code. With P at 100 and Q at 300, the pair
                // of Q then reaches from 100 to 300.
                SetCode(Qu, Lvl(Q), kBassFullWidth);
                TakePayload(Qu, Q);
                Toggle(Qu, kLow | kMs);
                Toggle(Q, kLow | kMs);
                TakeCode(Q, P);
                Other(P) = 1;
            } else {
                SetCode(Q, Lvl(P), kBassFullWidth);
                TakePayload(Q, P);
                KillPair(P);
                Kill(Qu);
            }
            return Step::Next;
        }
        if (Zero(Q) && Has(Q, kLow)) {
            if (Zero(P)) return Step::SkipBoth;
            TakeCode(Qu, Q);
            TakePayload(Qu, Q);
            Set(Q, kUp);
            TakeCode(Q, P);
            Other(P) = 1;
            return Step::Next;
        }
        Merge(P, Q);
        return Step::Next;
    }
    if (H(P)) { // A3
        if (Lvl(Q) == Lvl(P) && Opens(Q))
            Absorb(P, Q);
        else
            KillPair(P);
        return Step::Next;
    }
    // A4
    if (Closes(Pu)) return Step::Next;
    if (Marked(P) && Marked(Pu) && W(P)) {
        if (Lvl(Pu) < Lvl(Q)) {
            AddCapPair(P);
            return Step::Cap;
        }
        if (same) Merge(P, Q);
        return Step::Next;
    }
    if (Full(Pu)) {
        if (Lvl(Q) == Lvl(Pu)) {
            if (same)
                Merge(P, Q);
            else
                Both(1);
        } else if (Lvl(Q) > Lvl(Pu)) {
            Both(1);
        } else if (same) {
            Merge(P, Q);
        } else if (Wid(Q) < kBassFullWidth) {
            return Step::DropQ;
        } else if (Lvl(Qu) >= Lvl(Pu)) {
            const int32_t w = Wid(Q);
            SetCode(P, Lvl(Pu), w);
            SetCode(Q, Lvl(Pu), w);
            TakePayload(P, Pu);
            Toggle(P, kLow | kMs);
            Kill(Pu);
            // P has been flipped, so Other names the side it was on before.
            Other(P) = 1;
        } else {
            // Q ends inside P: with P from 100 to 500 and Q from 200 to 300, P now starts at 300
            // and meets the pair after Q.
            TakeCode(P, Qu);
            return Step::DropQ;
        }
        return Step::Next;
    }
    if (same) {
        Merge(P, Q);
        return Step::Next;
    }
    if (Opens(Q) && !Zero(Q)) {
        if (Lvl(Q) < Lvl(Pu)) {
            SetCode(Q, Lvl(P), kBassFullWidth);
            TakePayload(Q, P);
            KillPair(P);
            Kill(Qu);
        } else {
            JoinUpper(P, Q);
            Reset();
        }
        return Step::Next;
    }
    if (Opens(Q)) {
        if (Lvl(Q) > Lvl(Pu)) {
            Toggle(Q, kLow | kMs);
            SetCode(Qu, Lvl(Q), kBassFullWidth);
            TakePayload(Qu, Q);
            TakeCode(Q, Pu);
            Other(P) = 1;
        } else if (Lvl(Q) == Lvl(P)) {
            SetCode(Q, Lvl(Q), kBassFullWidth);
            KillPair(P);
            Kill(Qu);
        } else {
            SetCode(Qu, Lvl(Q), kBassFullWidth);
            TakePayload(Qu, Pu);
            TakeCode(Q, P);
            TakePayload(Q, P);
            KillPair(P);
        }
        return Step::Next;
    }
    if (Full(Q)) {
        const int32_t w = Wid(Pu);
        SetCode(Pu, Lvl(Q), w);
        SetCode(Q, Lvl(Q), w);
        Clear(Q, kUp);
        Set(Q, kLow);
        // This puts Q on P's side, so Merge sees both on one side.
        Toggle(Q, kMs);
        Kill(Qu);
        Merge(P, Q);
        return Step::Next;
    }
    if (Marked(Q) && Lvl(Q) == Lvl(P)) {
        KillPair(P);
        return Step::Next;
    }
    return Step::DropQ;
}

// Block M (an Ms run open); with mirror, block S: sides and their states exchanged.
Step Resolver::BlockM(N* P, N* Q, bool mirror) {
    N* Pu = Up(P);
    N* Qu = Up(Q);
    // onSide is true for nodes on the side whose run is open: Ms nodes without mirror, the others
    // with it.
    auto onSide = [mirror](const N* n) { return Ms(n) != mirror; };
    int& otherState = mirror ? ms : ps;
    if (Full(Pu) && Run(Pu) && !Del(Pu) && !H(P) && Lvl(Pu) < Lvl(Q)) { // M1
        // The run side is already 1, so both are now open and the next step goes to BlockB.
        otherState = 1;
        return Step::Next;
    }
    if ((Closes(P) || Closes(Pu)) && !H(P)) { // M2
        Reset();
        return Step::Next;
    }
    if (H(P)) { // M3
        if (mirror ? Opens(P) : Opens(Q)) return Step::Next;
        auto fullOtherLevel = [&] {
            TakeCode(Qu, Q);
            TakePayload(Qu, Q);
            Toggle(Q, kUp);
            TakeCode(Q, Pu);
            KillPair(P);
        };
        if (onSide(Q)) {
            if (!Full(Q)) return Step::DropQ;
            if (Lvl(Q) != Lvl(P)) {
                fullOtherLevel();
            } else {
                // Absorb chooses between P's two widths by Q's side when H(Q) is false, so the
                // flip must come first. Where it compares widths instead, the 0 lets any wider P
                // win.
                SetCode(Q, Lvl(Q), 0);
                Toggle(Q, kMs);
                Clear(Q, kUp);
                Absorb(P, Q);
            }
        } else if (Closes(Q)) {
            if (Lvl(Q) != Lvl(P))
                fullOtherLevel();
            else
                Absorb(P, Q);
        } else {
            JoinLower(Q, P);
            Reset();
        }
        return Step::Next;
    }
    if (onSide(P)) { // M4
        KillPair(P);
        return Step::Next;
    }
    if (Marked(P) && Marked(Pu)) { // M5
        if (Lvl(Pu) < Lvl(Q) && !Zero(Q)) {
            AddCapPair(P);
            // With both states at 0 the cap pair is judged by BlockA when it becomes P.
            Reset();
            return Step::Cap;
        }
        if (H(Q)) {
            if (Opens(P)) {
                JoinUpper(P, Q);
                Reset();
            } else {
                Merge(P, Q);
            }
        } else if (onSide(Q)) {
            if (!Full(Q)) return Step::DropQ;
            const int32_t w = Wid(Pu);
            SetCode(Pu, Lvl(Q), w);
            SetCode(Q, Lvl(Q), w);
            if (Closes(Q)) {
                Toggle(Q, kMs);
            } else {
                Toggle(Q, kUp | kMs);
                Kill(Qu);
            }
        } else {
            Merge(P, Q);
        }
        return Step::Next;
    }
    // M6
    if (H(Q)) {
        if (Has(Q, kUp)) {
            JoinUpper(P, Q);
            Reset();
        } else {
            Merge(P, Q);
        }
    } else if (!onSide(Q)) {
        if (Full(Pu) && Lvl(Pu) < Lvl(Q))
            otherState = 1;
        else
            Merge(P, Q);
    } else if (Full(Q)) {
        if (Lvl(Pu) < Lvl(Q)) {
            Toggle(Q, kMs);
            Clear(Q, kUp);
            SetCode(Qu, Lvl(Q), 0);
            TakePayload(Qu, Q);
            Set(Q, kUp);
            TakeCode(Q, Pu);
        } else {
            Toggle(Q, kMs);
            Clear(Q, kUp);
            const int32_t w = Wid(Pu);
            SetCode(Pu, Lvl(Q), w);
            SetCode(Q, Lvl(Q), w);
            Kill(Qu);
        }
    } else if (!Opens(Q)) {
        return Step::DropQ;
    } else if (Lvl(Pu) < Lvl(Q)) {
        Toggle(Q, kLow | kMs);
        SetCode(Qu, Lvl(Q), kBassFullWidth);
        TakePayload(Qu, Q);
        TakeCode(Q, Pu);
    } else {
        if (Zero(Q)) Kill(Qu);
        // Q opens at or below Pu's level, so JoinUpper brings Pu to Q: Pu at 500 and Q at 300 meet
        // at 300, and no run stays open.
        JoinUpper(P, Q);
        Reset();
    }
    return Step::Next;
}

} // namespace bassresolve
