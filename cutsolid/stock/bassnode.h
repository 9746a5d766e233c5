// Small accessors of closing-list nodes shared by the build's closing steps.
#pragma once

#include "cutsolid/stock/bassbuild.h"

namespace bassnode {

using N = BassBarNode;

inline int32_t Lvl(const N* n) {
    return static_cast<int32_t>(n->bz & kBassZMask);
}
inline int32_t Wid(const N* n) {
    return static_cast<int32_t>(n->bz >> 21);
}
// Widths live in an 11-bit field: a complement of a marked width wraps as the field does.
inline void SetCode(N* n, int32_t level, int32_t width) {
    n->bz = (static_cast<uint32_t>(width & 0x7FF) << 21) | (static_cast<uint32_t>(level) & kBassZMask);
}
inline void MoveTo(N* n, int32_t level) {
    SetCode(n, level, Wid(n));
}
inline void TakeCode(N* n, const N* from) {
    n->bz = from->bz;
}
inline void TakePayload(N* n, const N* from) {
    n->rec = from->rec;
}

inline bool Has(const N* n, uint8_t bit) {
    return (n->rec.aux & bit) != 0;
}
inline void Toggle(N* n, uint8_t bit) {
    n->rec.aux ^= bit;
}
inline void Set(N* n, uint8_t bit) {
    n->rec.aux |= bit;
}
inline void Clear(N* n, uint8_t bit) {
    n->rec.aux &= static_cast<uint8_t>(~bit);
}

inline bool Del(const N* n) {
    return Has(n, BassNodeAux::Deleted);
}
inline void Kill(N* n) {
    Set(n, BassNodeAux::Deleted);
}
inline bool H(const N* n) {
    return Has(n, BassNodeAux::Trace);
}
inline bool W(const N* n) {
    return Has(n, BassAux::Step);
}
inline bool Ms(const N* n) {
    return Has(n, BassAux::Ms);
}

inline uint8_t Run(const N* n) {
    return n->rec.aux & (BassAux::Up | BassAux::Low);
}
inline bool Opens(const N* n) {
    return Run(n) == BassAux::Up;
}
inline bool Closes(const N* n) {
    return Run(n) == BassAux::Low;
}
inline bool Inner(const N* n) {
    return Run(n) == (BassAux::Up | BassAux::Low);
}
inline bool Flagless(const N* n) {
    return Run(n) == 0;
}

inline bool Full(const N* n) {
    return Wid(n) == kBassFullWidth;
}
inline bool Marked(const N* n) {
    return Wid(n) == kBassMarkedFull;
}
inline bool Zero(const N* n) {
    return Wid(n) == 0;
}

// Pairs: the lower node heads the pair, its next is the upper node.
inline N* Up(N* pair) {
    return pair->next;
}
inline N* NextPair(N* pair) {
    return pair->next->next;
}
inline bool Dead(const N* pair) {
    return Del(pair) && Del(pair->next);
}
inline void KillPair(N* pair) {
    Kill(pair);
    Kill(pair->next);
}

} // namespace bassnode
