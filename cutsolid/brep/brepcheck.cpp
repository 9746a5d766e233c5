// Topology check of a B-rep: every edge in use, its successors and the third edge of each of its two
// triangles must agree on vertices, successors and facets.
#include "cutsolid/slbrep.h"

#include <string>

#include "common/QxFormat.h"
#include "cutsolid/brep/brepinternal.h"

namespace {

// One fault record per thread: a result stays valid until the same thread checks again.
thread_local breperrs faultRecord;

bool InUse(uint16_t mark) {
    return (mark & 1) != 0;
}

class TopologyCheck {
public:
    explicit TopologyCheck(const tagBreps* brep) : b_(brep) {}

    // 0 when sound, else the fault code with the record's indices set.
    int32_t Edge(int32_t e) {
        const tagBrepWels& E = b_->wtbl[e];
        if (E.vrtx[0] == E.vrtx[1]) return Fault(-11, -1, e, -1);
        if (const int32_t rc = Side(e, 0)) return rc;
        return Side(e, 1);
    }

private:
    bool ValidEdge(int32_t w) const {
        if (w < 0 || w >= b_->wcnt) return false;
        const tagBrepWels& W = b_->wtbl[w];
        for (int k = 0; k < 2; ++k) {
            if (W.vrtx[k] < 0 || W.vrtx[k] >= b_->vcnt || !InUse(b_->vtbl[W.vrtx[k]].mark)) return false;
            if (W.wel[k] < 0 || W.wel[k] >= b_->wcnt || !InUse(b_->wtbl[W.wel[k]].mark)) return false;
            if (W.facet[k] < 0 || W.facet[k] >= b_->fcnt || !InUse(b_->ftbl[W.facet[k]].mark)) return false;
        }
        return true;
    }

    int32_t Fault(int32_t code, int32_t vrtx, int32_t wel, int32_t facet) {
        faultRecord.code = code;
        faultRecord.vrtx = vrtx;
        faultRecord.wel = wel;
        faultRecord.facet = facet;
        return code;
    }

    // Side i of edge e: the loop of facet[i], in which wel[i] follows e at the vertex `join` (the end for
    // side 0, the start for side 1). Side 1 is side 0 with the pairs exchanged.
    int32_t Side(int32_t e, int i) {
        const int o = 1 - i;
        const tagBrepWels& E = b_->wtbl[e];
        const int32_t join = E.vrtx[o];
        const int32_t far = E.vrtx[i];
        const int32_t w = E.wel[i];
        const int32_t f = E.facet[i];
        if (!ValidEdge(w)) return Fault(-11, -1, w, -1);
        const tagBrepWels& W = b_->wtbl[w];
        int use; // the pair of w that its loop in f reads
        if (W.vrtx[i] == join)
            use = i;
        else if (W.vrtx[o] == join)
            use = o;
        else // a successor that does not go on from the edge's vertex leaves the loop open
            return Fault(-11, -1, w, -1);
        if (W.facet[use] != f) return Fault(-12, -1, -1, W.facet[use]);
        if (W.wel[0] == e || W.wel[1] == e) return Fault(-11, -1, -1, -1);
        const int32_t t = W.wel[use];
        if (!ValidEdge(t)) return Fault(-11, -1, w, -1);
        const int32_t c = W.vrtx[1 - use];
        const tagBrepWels& T = b_->wtbl[t];
        if (T.vrtx[i] == c) {
            if (T.vrtx[o] != far) return Fault(-10, T.vrtx[o], -1, -1);
            if (T.wel[i] != e) return Fault(-11, -1, T.wel[i], -1);
            if (T.facet[i] != f) return Fault(-12, -1, -1, T.facet[i]);
        } else {
            if (T.vrtx[o] != c) return Fault(-10, -1, -1, -1);
            if (T.vrtx[i] != far) return Fault(-10, T.vrtx[i], -1, -1);
            if (T.wel[o] != e) return Fault(-11, -1, T.wel[o], -1);
            if (T.facet[o] != f) return Fault(-12, -1, -1, T.facet[o]);
        }
        if (T.wel[0] == w || T.wel[1] == w) return Fault(-11, -1, -1, -1);
        return 0;
    }

    const tagBreps* b_;
};

} // namespace

breperrs* brCHECKtopology(const tagBreps* brep) {
    faultRecord.vrtx = faultRecord.wel = faultRecord.facet = -1;
    if (!brep) return nullptr;
    TopologyCheck check(brep);
    for (int32_t e = 0; e < brep->wcnt; ++e) {
        if (!InUse(brep->wtbl[e].mark)) continue;
        if (check.Edge(e) != 0) return &faultRecord;
    }
    return nullptr;
}

namespace {

// A long text is cut to the line's 255 characters rather than lost.
void CopyLine(wchar_t (&line)[256], const std::wstring& text) {
    const size_t n = text.size() < 255 ? text.size() : 255;
    text.copy(line, n);
    line[n] = L'\0';
}

} // namespace

void brINVALIDmsg(const tagBreps* brep, const wchar_t* where, const wchar_t* text, brInvalidLines* lines) {
    brInvalidLines local;
    brInvalidLines& out = lines != nullptr ? *lines : local;
    // "%Ix" is the pointer-sized hexadecimal of the Windows runtime.
    CopyLine(out.text, FormatWindowsWideText(L"(%llx : %s) %s\n",
                                             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(brep)),
                                             where ? where : L"", text ? text : L""));
    CopyLine(out.counts, FormatWindowsWideText(L"F%ld,W%ld,V%ld\n", static_cast<long>(brep ? brep->fcnt : 0),
                                               static_cast<long>(brep ? brep->wcnt : 0),
                                               static_cast<long>(brep ? brep->vcnt : 0)));
}

long brIsRightVrtxFacet(const tagBreps* brep, long* facet) {
    if (!brep || !facet) return -1;
    *facet = -1;
    for (int32_t k = 0; k < brep->fcnt; ++k) {
        const tagBrepFacets& f = brep->ftbl[k];
        if (!InUse(f.mark)) continue;
        const qxpos n = brGETnormal_of_facet(brep, &f, 1);
        for (const tagNrm8s& v : f.vnrm) {
            // A degenerate facet has no direction to agree with (its unit normal is not finite).
            if (!(cutsolid::brep::Dot(n, nrm8tofpos3(v)) > 0)) {
                *facet = k;
                return 0;
            }
        }
    }
    return 1;
}

long brIsRightWelFacet(const tagBreps* brep, long* facet) {
    if (!brep || !facet) return -1;
    *facet = -1;
    for (int32_t k = 0; k < brep->fcnt; ++k) {
        const tagBrepFacets& f = brep->ftbl[k];
        if (!InUse(f.mark)) continue;
        for (int j = 0; j < 3; ++j) {
            const int32_t e = f.wel[j];
            const int32_t a = f.vrtx[j], b = f.vrtx[(j + 1) % 3];
            const bool joins = e >= 0 && e < brep->wcnt &&
                               ((brep->wtbl[e].vrtx[0] == a && brep->wtbl[e].vrtx[1] == b) ||
                                (brep->wtbl[e].vrtx[0] == b && brep->wtbl[e].vrtx[1] == a));
            if (!joins) {
                *facet = k;
                return 0;
            }
        }
    }
    return 1;
}
