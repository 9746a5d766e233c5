// The resolver of a build's board pair lists: its side states, its step outcomes and the
// edits its rule blocks apply. Internal to the resolve step.
#pragma once

#include "cutsolid/stock/bassbuild.h"
#include "cutsolid/stock/bassnode.h"

namespace bassresolve {

using bassnode::N;

constexpr uint8_t kUp = BassAux::Up;
constexpr uint8_t kLow = BassAux::Low;
constexpr uint8_t kMs = BassAux::Ms;
constexpr uint8_t kW = BassAux::Step;

// How a step of the walk ends: P := Q; Q dropped (P stays); both skipped; the cap pair
// as the next P; P moved behind Q (Q is compared with P next).
enum class Step { Next, DropQ, SkipBoth, Cap, PAfterQ };

struct Resolver {
    N*& board;
    BassCloseLists& lists;
    int ms = 0;
    int ps = 0;
    N* cap = nullptr; // the pair added by AddCapPair, the next P

    void Reset() { ms = ps = 0; }
    void Both(int v) { ms = ps = v; }
    int& Own(const N* n) { return bassnode::Ms(n) ? ms : ps; }
    int& Other(const N* n) { return bassnode::Ms(n) ? ps : ms; }
    // Full width opens or settles both sides, a partial width only the other one.
    void SetBySide(const N* Pl, int v) {
        if (bassnode::Full(Pl))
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

inline bool SameSide(const N* a, const N* b) {
    return bassnode::Ms(a) == bassnode::Ms(b);
}
inline void TakeSide(N* n, const N* from) {
    n->rec.aux = static_cast<uint8_t>((n->rec.aux & ~kMs) | (from->rec.aux & kMs));
}
inline int32_t Complement(int32_t w) {
    return kBassFullWidth - w;
}

} // namespace bassresolve
