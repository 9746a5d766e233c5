// Resolving overlaps along one sorted board pair list of a build, so that the runs
// emitted from it no longer overlap. The walk compares each pair P with the next live
// pair Q under two side states (Ms and Ps): 0 no open run, 1 a run open on that side,
// 2 that side's run has been settled in this step.
#include "cutsolid/stock/bassbuild.h"
#include "cutsolid/stock/bassnode.h"

using namespace bassnode;

namespace {

constexpr uint8_t kUp = BassAux::Up;
constexpr uint8_t kLow = BassAux::Low;
constexpr uint8_t kMs = BassAux::Ms;
constexpr uint8_t kW = BassAux::Step;

enum class Step { Next, DropQ, SkipBoth, Cap, PAfterQ };

struct Resolver {
    N*& board;
    BassCloseLists& lists;
    int ms = 0;
    int ps = 0;
    N* cap = nullptr;  // the pair added by AddCapPair, the next P

    void Reset() { ms = ps = 0; }
    void Both(int v) { ms = ps = v; }
    int& Own(const N* n) { return Ms(n) ? ms : ps; }
    int& Other(const N* n) { return Ms(n) ? ps : ms; }
    // Full width opens or settles both sides, a partial width only the other one.
    void SetBySide(const N* Pl, int v)
    {
        if (Full(Pl))
            Both(v);
        else
            Other(Pl) = v;
    }

    void AddCapPair(N* P);
    void FrontCap(N* P);
    void Absorb(N* X, N* Y);
    void JoinUpper(N* X, N* Y);
    void JoinLower(N* X, N* Y);
    void Merge(N* P, N* Q);
    Step BlockA(N* P, N* Q);
    Step BlockM(N* P, N* Q, bool mirror);
    Step BlockB(N* P, N* Q);
    Step AfterFrontCap(N* P, N* Q);
};

bool SameSide(const N* a, const N* b) { return Ms(a) == Ms(b); }
void TakeSide(N* n, const N* from) { n->rec.aux = static_cast<uint8_t>((n->rec.aux & ~kMs) | (from->rec.aux & kMs)); }
int32_t Complement(int32_t w) { return kBassFullWidth - w; }

void Resolver::AddCapPair(N* P)
{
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
    cu->next = Pu->next;
    c->next = cu;
    Pu->next = c;
    cap = c;
}

void Resolver::FrontCap(N* P)
{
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
    N** link = &board;
    while (*link != P)
        link = &(*link)->next->next;
    c->next = cu;
    cu->next = P;
    *link = c;
}

// X is taken into Y: both of X's nodes go, Y keeps the wider extent.
void Resolver::Absorb(N* X, N* Y)
{
    N* Xu = Up(X);
    N* Yu = Up(Y);
    Kill(X);
    Kill(Xu);
    if (W(X) || W(Y))
        Set(Y, kW);
    if (H(Y)) {
        if (Wid(X) > Wid(Y))
            TakeCode(Y, X);
        if (Wid(Xu) > Wid(Yu))
            TakeCode(Yu, Xu);
    } else {
        SetCode(Y, Lvl(Y), Ms(Y) ? Wid(Xu) : Wid(X));
    }
}

// Updates Y's lower node for a join at its level; shared by both joins.
void JoinTarget(N* X, N* Y, bool lower)
{
    N* Yu = Up(Y);
    if (!H(Y)) {
        SetCode(Y, Lvl(Y), kBassFullWidth);
        TakeSide(Y, X);
        Set(Y, kW);
        return;
    }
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

void Resolver::JoinUpper(N* X, N* Y)
{
    N* Xu = Up(X);
    MoveTo(Xu, Lvl(Y));
    Clear(Xu, kUp);
    Set(Xu, kLow | kW);
    JoinTarget(X, Y, false);
}

void Resolver::JoinLower(N* X, N* Y)
{
    JoinTarget(X, Y, true);
    Clear(X, kLow);
    Set(X, kUp | kW);
    MoveTo(X, Lvl(Y));
}

void Resolver::Merge(N* P, N* Q)
{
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
            if (Wid(Pu) < Wid(Q))
                SetCode(Pu, Lvl(Pu), Wid(Q));
            TakeCode(Q, Pu);
        } else if (Del(Qu)) {
            TakeCode(Pu, Q);
            TakePayload(Pu, P);
            Clear(Pu, BassNodeAux::Trace | BassNodeAux::Deleted);
            Set(Pu, kUp | kLow);
        } else {
            if (Wid(P) < Wid(Q))
                SetCode(P, Lvl(P), Wid(Q));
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
            if (W(P))
                Set(Q, kW);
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
                return;  // the early end: the states stay as they are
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
            const int32_t w = Wid(Pu);
            SetCode(Pu, Lvl(Q), w);
            SetCode(Q, Lvl(Q), w);
        } else {
            TakeCode(Q, P);
            KillPair(P);
        }
        if (Full(P))
            Own(P) = 2;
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
    if (ms != 1 && ps != 1)
        Reset();
}

Step Resolver::BlockA(N* P, N* Q)
{
    N* Pu = Up(P);
    N* Qu = Up(Q);
    const bool same = SameSide(P, Q);
    if (!Opens(P)) {  // A1
        if (!Marked(P) || Lvl(Q) >= Lvl(Pu)) {
            KillPair(P);
            return Step::Next;
        }
        if (!Opens(Q))
            return Step::DropQ;
        SetCode(P, Lvl(Q), kBassMarkedFull);
        SetCode(Q, Lvl(Q), kBassMarkedFull);
        Kill(Qu);
        return Step::PAfterQ;
    }
    if (Del(Pu)) {  // A2
        if (H(Q) && Has(Q, kUp))
            return Step::DropQ;
        if (Full(P) && Lvl(Q) != Lvl(P)) {
            Both(1);
            return Step::Next;
        }
        if (Full(P)) {
            if (!W(P) && !same)
                TakeSide(P, Q);
            Merge(P, Q);
            return Step::Next;
        }
        if (!same) {
            if (!Opens(Q) || H(Q)) {
                if (Wid(Q) < kBassFullWidth)
                    return Step::DropQ;
                if (Marked(Q) || Lvl(Q) >= Lvl(P))
                    KillPair(P);
            } else if (Lvl(Q) != Lvl(P)) {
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
            if (Zero(P))
                return Step::SkipBoth;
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
    if (H(P)) {  // A3
        if (Lvl(Q) == Lvl(P) && Opens(Q))
            Absorb(P, Q);
        else
            KillPair(P);
        return Step::Next;
    }
    // A4
    if (Closes(Pu))
        return Step::Next;
    if (Marked(P) && Marked(Pu) && W(P)) {
        if (Lvl(Pu) < Lvl(Q)) {
            AddCapPair(P);
            return Step::Cap;
        }
        if (same)
            Merge(P, Q);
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
            Other(P) = 1;
        } else {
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
Step Resolver::BlockM(N* P, N* Q, bool mirror)
{
    N* Pu = Up(P);
    N* Qu = Up(Q);
    auto onSide = [mirror](const N* n) { return Ms(n) != mirror; };
    int& otherState = mirror ? ms : ps;
    if (Full(Pu) && Run(Pu) && !Del(Pu) && !H(P) && Lvl(Pu) < Lvl(Q)) {  // M1
        otherState = 1;
        return Step::Next;
    }
    if ((Closes(P) || Closes(Pu)) && !H(P)) {  // M2
        Reset();
        return Step::Next;
    }
    if (H(P)) {  // M3
        if (mirror ? Opens(P) : Opens(Q))
            return Step::Next;
        auto fullOtherLevel = [&] {
            TakeCode(Qu, Q);
            TakePayload(Qu, Q);
            Toggle(Q, kUp);
            TakeCode(Q, Pu);
            KillPair(P);
        };
        if (onSide(Q)) {
            if (!Full(Q))
                return Step::DropQ;
            if (Lvl(Q) != Lvl(P)) {
                fullOtherLevel();
            } else {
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
    if (onSide(P)) {  // M4
        KillPair(P);
        return Step::Next;
    }
    if (Marked(P) && Marked(Pu)) {  // M5
        if (Lvl(Pu) < Lvl(Q) && !Zero(Q)) {
            AddCapPair(P);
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
            if (!Full(Q))
                return Step::DropQ;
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
        if (Zero(Q))
            Kill(Qu);
        JoinUpper(P, Q);
        Reset();
    }
    return Step::Next;
}

Step Resolver::AfterFrontCap(N* P, N* Q)
{
    Reset();
    if (Lvl(Up(P)) < Lvl(Q)) {
        AddCapPair(P);
        return Step::Cap;
    }
    if (H(Q) || SameSide(P, Q)) {
        Merge(P, Q);
        return Step::Next;
    }
    return Step::DropQ;
}

Step Resolver::BlockB(N* P, N* Q)
{
    N* Pu = Up(P);
    N* Qu = Up(Q);
    const bool same = SameSide(P, Q);
    if (!Closes(P) && !Full(P)) {  // B1
        if (Marked(P) && Marked(Pu)) {
            FrontCap(P);
            return AfterFrontCap(P, Q);
        }
        KillPair(P);
        return Step::Next;
    }
    if (Del(Pu)) {  // B2
        if (Opens(Q) && Lvl(Q) == Lvl(P)) {
            if (same && Wid(P) != Wid(Q)) {
                Toggle(P, kW);
                Toggle(Q, kW);
                Reset();
            } else if (Full(P)) {
                Reset();
            } else {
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
            return Step::Next;
        }
        if (same) {
            if (!Full(Q))
                return Zero(Q) && Has(Q, kUp) ? Step::SkipBoth : Step::DropQ;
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
    if (H(P)) {  // B3
        if (Lvl(Q) == Lvl(P) && Closes(Q))
            Absorb(P, Q);
        else
            KillPair(P);
        return Step::Next;
    }
    if (Marked(P)) {  // B4
        if (Marked(Pu)) {
            FrontCap(P);
            return AfterFrontCap(P, Q);
        }
        return Step::Next;
    }
    if (!Full(P))  // B6
        return Step::Next;
    // B5
    if (Closes(Pu)) {
        Reset();
    } else if (H(Q)) {
        if (Lvl(Q) < Lvl(Pu))
            return Step::DropQ;
        if (Opens(P)) {
            JoinUpper(P, Q);
            Reset();
        } else {
            Merge(P, Q);
        }
    } else if (!same && !Full(Q)) {
        if (!Opens(Q))
            return Step::DropQ;
        if (Lvl(Pu) < Lvl(Q)) {
            Merge(P, Q);
            Own(P) = 2;
        } else {
            JoinUpper(P, Q);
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

}  // namespace

void ResolveBoardPairs(BassBarNode*& board, BassCloseLists& lists)
{
    Resolver r{board, lists};
    N* P = board;
    if (!P)
        return;
    N* Q = NextPair(P);
    while (Q) {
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
        if (r.ms == 2 && r.ps == 2)
            r.Reset();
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
            if (!P)
                return;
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
            Up(P)->next = NextPair(Q);
            Up(Q)->next = P;
            N* oldP = P;
            P = Q;
            Q = oldP;
            break;
        }
        }
    }
    if (!P || Dead(P))
        return;
    N* Pu = Up(P);
    bool keep;
    if (r.ms == 1 || r.ps == 1)
        keep = (Closes(P) || Closes(Pu)) && !H(P);
    else
        keep = Opens(P) && Closes(Pu);
    if (!keep)
        KillPair(P);
}
