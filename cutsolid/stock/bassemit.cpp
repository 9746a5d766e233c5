// Emitting a resolved pair list into a board's element vector, and cleaning the vector
// into complete runs.
#include "cutsolid/stock/bassbuild.h"
#include "cutsolid/stock/bassnode.h"

using namespace bassnode;

namespace {

constexpr uint8_t kUp = BassAux::Up;
constexpr uint8_t kLow = BassAux::Low;
// The run flags give a vertex its place: Up alone is the bottom of a run, Low alone its top, both
// together an inner vertex.
constexpr uint8_t kRun = BassAux::Up | BassAux::Low;
constexpr uint8_t kW = BassAux::Step;

N* NextLive(N* n) {
    N* s = n->next;
    while (s && Del(s))
        s = s->next;
    return s;
}

BassBar ToBar(const N* n) {
    BassBar b{};
    b.bz = n->bz;
    for (int i = 0; i < 3; ++i) {
        b.nrmU[i] = n->rec.nrmU[i];
        b.nrmL[i] = n->rec.nrmL[i];
    }
    b.colL = n->rec.colL;
    b.colU = n->rec.colU;
    b.aux = static_cast<uint8_t>(n->rec.aux & ~BassAux::Scratch);
    b.spare = n->rec.spare;
    b.attrL = n->rec.attrL;
    b.attrU = n->rec.attrU;
    return b;
}

void CopyNormal(int8_t* to, const int8_t* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// The wider node's upper normal becomes the lower normal of the node above it.
void ExchangeNormals(N* r, N* s) {
    if (Wid(r) > Wid(s))
        CopyNormal(s->rec.nrmL, r->rec.nrmU);
    else
        CopyNormal(r->rec.nrmU, s->rec.nrmU);
}

inline uint8_t BarRun(const BassBar& b) {
    return b.aux & kRun;
}

// Merges b into a (both on one level): the wider code, the upper side's data from b.
void MergeInto(BassBar& a, const BassBar& b, bool takeRun) {
    // The whole code can be copied because both elements share a level, so only the width differs.
    // The lower side's normal, colour and attribute stay those of a.
    if (BarRawWidth(b) > BarRawWidth(a)) a.bz = b.bz;
    CopyNormal(a.nrmU, b.nrmU);
    a.colU = b.colU;
    a.attrU = b.attrU;
    // Taking b's run flags turns an inner vertex into the run's top; without them a bottom stays a
    // bottom.
    if (takeRun) a.aux = static_cast<uint8_t>((a.aux & ~kRun) | (b.aux & kRun));
}

} // namespace

void InsertBoardElement(BassBarList& list, const BassBar& bar) {
    const int32_t z = BarLevel(bar);
    auto it = list.begin();
    while (it != list.end() && BarLevel(*it) < z)
        ++it;
    // At an occupied level an element with Up goes behind the first one there, and a Low-only
    // element goes in front. With a top already at level 10, a new bottom at 10 lands after it, so
    // the lower run closes before the next one opens.
    if (it != list.end() && BarLevel(*it) == z && (bar.aux & kUp)) ++it;
    list.insert(it, bar);
}

namespace {

// Walks the live nodes with r as the pending vertex and s as its successor. r is emitted only once
// s has shown whether the two merge, form a step or make r superfluous. e holds the width last
// emitted, -1 before the first.
void EmitInto(BassBarNode* board, BassBarList& out) {
    N* P = board;
    while (P && Del(P))
        P = NextPair(P);
    if (!P) return;
    int32_t e = -1;
    auto emit = [&](N* n) {
        InsertBoardElement(out, ToBar(n));
        e = Wid(n);
    };
    N* r = P;
    if (!Del(Up(P))) {
        emit(P);
        r = Up(P);
    }
    N* s = NextLive(r);
    while (s) {
        if (Lvl(s) < Lvl(r)) {
            MoveTo(r, Lvl(s));
            continue;
        }
        if (Lvl(s) == Lvl(r)) {
            if (W(r) && W(s)) {
                if (Wid(r) == Wid(s)) {
                    // Equal widths leave no step: s absorbs r, which is not emitted, and takes
                    // over its upper normal.
                    CopyNormal(s->rec.nrmL, r->rec.nrmU);
                    Toggle(s, kLow | kW);
                } else {
                    ExchangeNormals(r, s);
                    emit(r);
                }
            } else if (Closes(r) && Opens(s)) {
                // One run ends where the next begins. With equal widths they join: s gains Low and
                // becomes an inner vertex, and r drops out.
                if (Wid(r) == Wid(s)) {
                    CopyNormal(s->rec.nrmL, r->rec.nrmU);
                    Toggle(s, kLow | kW);
                } else {
                    // Both ends of the step get one side: a full-width r takes the side of s,
                    // otherwise s takes that of r.
                    if (Full(r))
                        r->rec.aux =
                            static_cast<uint8_t>((r->rec.aux & ~BassAux::Ms) | (s->rec.aux & BassAux::Ms));
                    else
                        s->rec.aux =
                            static_cast<uint8_t>((s->rec.aux & ~BassAux::Ms) | (r->rec.aux & BassAux::Ms));
                    Toggle(r, kW);
                    Toggle(s, kW);
                    ExchangeNormals(r, s);
                    emit(r);
                }
            } else {
                if (Full(r) && Full(s)) {
                    SetCode(r, Lvl(r), kBassMarkedFull);
                    SetCode(s, Lvl(s), kBassMarkedFull);
                }
                // The order matters: s must receive r's upper normal before the next line
                // overwrites it.
                CopyNormal(s->rec.nrmL, r->rec.nrmU);
                CopyNormal(r->rec.nrmU, s->rec.nrmU);
                if (Has(r, BassAux::Curved) || Has(s, BassAux::Curved)) {
                    Set(r, BassAux::Curved);
                    Set(s, BassAux::Curved);
                }
                if (!W(s)) {
                    if (Closes(r)) {
                        s = NextLive(s); // s is passed over
                        continue;
                    }
                    if (Opens(r)) {
                        if (!Closes(s)) {
                            s = NextLive(s);
                            continue;
                        }
                        // r opens and s closes at one level. Only s goes on, so it needs Up as
                        // well to keep the run open above.
                        Set(s, kUp);
                    } else if (Flagless(s)) {
                        Set(s, kRun);
                    }
                }
            }
            r = s;
            s = NextLive(s);
            continue;
        }
        // With widths 300 below, 300 here and 300 above, an inner vertex is dropped; with 300,
        // 400, 300 it stays.
        if (Run(r)) {
            // An inner vertex that changes nothing is left out.
            if (!(Inner(r) && Wid(r) == e && Wid(r) == Wid(s))) emit(r);
        } else {
            CopyNormal(r->rec.nrmU, s->rec.nrmU);
            // A vertex without run flags takes those of s, or counts as inner when s has none
            // either.
            Set(r, Run(s) ? Run(s) : kRun);
            emit(r);
        }
        r = s;
        s = NextLive(s);
    }
    emit(r);
}

} // namespace

void EmitBoardPairs(BassBarNode* board, BassBarList& out) {
    if (!out.empty()) {
        EmitInto(board, out);
        return;
    }
    // Growing every fresh board element by element cost an allocation per doubling: the
    // elements gather in a reused buffer and move in with one allocation, of the capacity
    // that growth would have reached.
    thread_local BassBarList gathered;
    gathered.clear();
    EmitInto(board, gathered);
    size_t capacity = out.capacity();
    // Five elements for a vector without capacity give 1, 2, 4, 8, so 8 are reserved.
    while (capacity < gathered.size())
        capacity = capacity ? 2 * capacity : 1;
    out.reserve(capacity);
    out.assign(gathered.begin(), gathered.end());
}

// Works in place: everything before i has been cleaned already, and each pass either removes
// elements at i or moves i past one whole run.
void CleanBoardList(BassBarList& v) {
    if (v.empty()) return;
    v[0].aux &= static_cast<uint8_t>(~kW);
    size_t i = 0;
    while (i < v.size()) {
        if (v[i].aux & kLow) {
            // Where a run should begin: drop everything up to the next run bottom.
            size_t j = i + 1;
            while (j < v.size() && BarRun(v[j]) != kUp)
                ++j;
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i), v.begin() + static_cast<std::ptrdiff_t>(j));
            continue;
        }
        if (i + 1 == v.size()) {
            v.pop_back();
            break;
        }
        if (!(v[i + 1].aux & kLow)) {
            // The top below loses its step flag when the bottom removed here was the other half of
            // that step, unless the next element takes its place at the same level.
            if (i > 0 && BarLevel(v[i - 1]) == BarLevel(v[i]) &&
                (BarLevel(v[i + 1]) != BarLevel(v[i]) || !(v[i + 1].aux & kW)))
                v[i - 1].aux &= static_cast<uint8_t>(~kW);
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Run bottom p = v[i].
        BassBar& p = v[i];
        BassBar& nx = v[i + 1];
        if ((p.aux ^ nx.aux) & BassAux::Ms) {
            if (BarRawWidth(p) == kBassFullWidth)
                p.aux = static_cast<uint8_t>((p.aux & ~BassAux::Ms) | (nx.aux & BassAux::Ms));
            else if (BarRawWidth(nx) == kBassFullWidth && !(nx.aux & kUp))
                nx.aux = static_cast<uint8_t>((nx.aux & ~BassAux::Ms) | (p.aux & BassAux::Ms));
        }
        // A bottom keeps its step flag only if the element below carries one or its own first
        // segment has no height.
        if (i != 0 && !(v[i - 1].aux & kW) && BarLevel(nx) != BarLevel(p)) p.aux &= static_cast<uint8_t>(~kW);
        // The run's side: the bottom's, until a full-width vertex turns the run over to its
        // own side (the one place where a run may change sides).
        uint8_t side = p.aux & BassAux::Ms;
        size_t j = i + 1;
        bool top = false;
        while (j < v.size()) {
            const uint8_t run = BarRun(v[j]);
            if (run == kUp) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(j));
                continue;
            }
            if (run == kLow) {
                const bool keepW = j + 1 < v.size() && (v[j + 1].aux & kW) && !(v[j + 1].aux & kLow);
                if (!keepW) v[j].aux &= static_cast<uint8_t>(~kW);
                // An inner vertex at the top's level absorbs the top. The bottom is left out of
                // this, as a run needs two separate ends.
                if (j - 1 > i && BarLevel(v[j - 1]) == BarLevel(v[j])) {
                    MergeInto(v[j - 1], v[j], true);
                    if (keepW)
                        v[j - 1].aux |= kW;
                    else
                        v[j - 1].aux &= static_cast<uint8_t>(~kW);
                    v.erase(v.begin() + static_cast<std::ptrdiff_t>(j));
                    --j;
                }
                top = true;
                break;
            }
            BassBar& m = v[j];
            if (BarRawWidth(m) != kBassFullWidth)
                m.aux = static_cast<uint8_t>((m.aux & ~BassAux::Ms) | side);
            else
                side = m.aux & BassAux::Ms;
            m.aux &= static_cast<uint8_t>(~kW);
            // The merge must come before the erase, because m refers into the vector. j stays put,
            // since the next element moves into its place.
            if (BarLevel(v[j - 1]) == BarLevel(m)) {
                MergeInto(v[j - 1], m, false);
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(j));
                continue;
            }
            ++j;
        }
        // The list ended before a top was found, so the unclosed run is dropped from its bottom
        // on.
        if (!top) {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
            break;
        }
        i = j + 1;
    }
}
