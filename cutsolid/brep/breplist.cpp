// Connected pieces of a B-rep: facet connectivity marking, the object count and the chain of solids that
// holds one solid per piece.
#include "cutsolid/slbrep.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "cutsolid/brep/brepinternal.h"
#include "cutsolid/slfacets.h"

using namespace cutsolid::brep;

// Splits a solid into its connected pieces by flooding from facet to facet across shared edges.
// MarkFacet floods one piece and GetNextSearch finds the seed of the next, until no facet is
// unmarked; slCountObjBrep merely counts the rounds. slBuildBrepList also stamps a piece number
// into the solid's own mark fields, copies each piece out by that number and then restores the
// marks, so the source solid is altered while the call runs. Failures come back as negative codes.
long MarkFacet(int32_t* marks, long start, long, const tagBreps* brep, const int32_t* barrier) {
    if (!marks || !brep || start < 0 || start >= brep->fcnt) return -1;
    try {
        // The flood advances in waves. A mark of 0 means unseen, 1 waiting in a wave and 2
        // finished; marks left by earlier pieces stay in place.
        std::vector<int32_t> wave{static_cast<int32_t>(start)}, next;
        marks[start] = 1;
        while (!wave.empty()) {
            next.clear();
            for (int32_t f : wave) {
                for (int32_t e : brep->ftbl[f].wel) {
                    // Edges flagged 1 in the barrier stop the flood; without a barrier it covers
                    // the whole connected piece.
                    if (barrier && barrier[e] == 1) continue;
                    const tagBrepWels& w = brep->wtbl[e];
                    // The current facet is already marked, so an unmarked facet[0] must be the
                    // neighbour. With facets {12, 0} seen from 0, facet 12 is taken if still
                    // unmarked; otherwise the choice falls on 0 and the next test skips it.
                    const int32_t other = marks[w.facet[0]] != 0 ? w.facet[1] : w.facet[0];
                    if (marks[other] != 0) continue;
                    // Marked on queueing, not on visiting, so a facet reached over two edges
                    // enters the wave once.
                    marks[other] = 1;
                    next.push_back(other);
                }
                marks[f] = 2;
            }
            wave.swap(next);
        }
    } catch (const std::bad_alloc&) {
        return -6;
    }
    return 0;
}

long GetNextSearch(long start, const int32_t* marks, const tagBreps* brep) {
    if (!marks || !brep) return -1;
    // Going on from the last seed is enough, since every facet below it is already marked. The -1
    // at the end stops the callers' loops.
    for (long k = start < 0 ? 0 : start; k < brep->fcnt; ++k)
        if (marks[k] == 0) return k;
    return -1;
}

long slCountObjBrep(const tagBreps* brep) {
    if (!brep) return -201;
    // An empty solid has no facet 0 to start from, which MarkFacet would refuse.
    if (brep->fcnt == 0) return 0;
    int32_t* marks = AllocTable<int32_t>(brep->fcnt);
    if (!marks) return -6;
    long count = 0;
    for (long f = 0; f >= 0; f = GetNextSearch(f, marks, brep)) {
        const long rc = MarkFacet(marks, f, 0, brep, nullptr);
        if (rc != 0) {
            std::free(marks);
            return rc;
        }
        ++count;
    }
    std::free(marks);
    return count;
}

namespace {

// Every mark back to 1; after a failure only the piece marks given here, so that records out of use stay
// out of use.
void ResetMarks(tagBreps* b, bool all) {
    auto reset = [all](uint16_t& mark) {
        if (all || mark >= 2) mark = 1;
    };
    for (int32_t k = 0; k < b->fcnt; ++k)
        reset(b->ftbl[k].mark);
    for (int32_t k = 0; k < b->wcnt; ++k)
        reset(b->wtbl[k].mark);
    for (int32_t k = 0; k < b->vcnt; ++k)
        reset(b->vtbl[k].mark);
}

// The records marked `piece`, renumbered in table order into a new solid; null without memory.
tagBreps* ExtractPiece(const tagBreps* b, uint16_t piece) {
    std::vector<int32_t> fmap, wmap, vmap;
    try {
        fmap.assign(static_cast<size_t>(b->fcnt), -1);
        wmap.assign(static_cast<size_t>(b->wcnt), -1);
        vmap.assign(static_cast<size_t>(b->vcnt), -1);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    int32_t fc = 0, wc = 0, vc = 0;
    // The maps give old index to new index, with -1 for records of other pieces. Marks 2, 3, 2
    // with piece 2 give 0, -1, 1.
    for (int32_t k = 0; k < b->fcnt; ++k)
        if (b->ftbl[k].mark == piece) fmap[static_cast<size_t>(k)] = fc++;
    for (int32_t k = 0; k < b->wcnt; ++k)
        if (b->wtbl[k].mark == piece) wmap[static_cast<size_t>(k)] = wc++;
    for (int32_t k = 0; k < b->vcnt; ++k)
        if (b->vtbl[k].mark == piece) vmap[static_cast<size_t>(k)] = vc++;
    tagBreps* out = slCreateBrep();
    if (!out) return nullptr;
    // Each table gets 1000 spare records beyond its count, and the size fields below record that
    // capacity.
    out->ftbl = AllocTable<tagBrepFacets>(fc + 1000);
    out->wtbl = AllocTable<tagBrepWels>(wc + 1000);
    out->vtbl = AllocTable<tagBrepVrtxs>(vc + 1000);
    if (!out->ftbl || !out->wtbl || !out->vtbl) return slDestroyBrep(out);
    out->fcnt = fc;
    out->wcnt = wc;
    out->vcnt = vc;
    out->fsize = fc + 1000;
    out->wsize = wc + 1000;
    out->vsize = vc + 1000;
    out->color = b->color;
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const int32_t to = fmap[static_cast<size_t>(k)];
        if (to < 0) continue;
        tagBrepFacets f = b->ftbl[k];
        for (int i = 0; i < 3; ++i) {
            // MarkPieces has made sure that a facet's edges and vertices carry the facet's own
            // mark, so these lookups do not meet -1.
            f.vrtx[i] = vmap[static_cast<size_t>(f.vrtx[i])];
            f.wel[i] = wmap[static_cast<size_t>(f.wel[i])];
        }
        f.mark = 1;
        out->ftbl[to] = f;
    }
    for (int32_t k = 0; k < b->wcnt; ++k) {
        const int32_t to = wmap[static_cast<size_t>(k)];
        if (to < 0) continue;
        tagBrepWels w = b->wtbl[k];
        for (int i = 0; i < 2; ++i) {
            w.vrtx[i] = vmap[static_cast<size_t>(w.vrtx[i])];
            w.wel[i] = wmap[static_cast<size_t>(w.wel[i])];
            w.facet[i] = fmap[static_cast<size_t>(w.facet[i])];
        }
        w.mark = 1;
        out->wtbl[to] = w;
    }
    for (int32_t k = 0; k < b->vcnt; ++k) {
        const int32_t to = vmap[static_cast<size_t>(k)];
        if (to < 0) continue;
        out->vtbl[to] = b->vtbl[k];
        out->vtbl[to].mark = 1;
    }
    brSetMinMax(out);
    return out;
}

// Gives every facet of each piece the mark piece + 2 and its edges and vertices the same; false when a
// facet stays unreached or a record is shared between pieces or was not in use.
bool MarkPieces(tagBreps* b, int32_t* marks, long& pieces, long& error) {
    pieces = 0;
    for (long f = 0; f >= 0; f = GetNextSearch(f, marks, b)) {
        error = MarkFacet(marks, f, 0, b, nullptr);
        if (error != 0) return false;
        // 0 and 1 already stand for out of use and in use, so pieces are numbered from 2.
        const uint16_t value = static_cast<uint16_t>(pieces + 2);
        for (int32_t k = 0; k < b->fcnt; ++k)
            if (marks[k] != 0 && b->ftbl[k].mark == 1) b->ftbl[k].mark = value;
        ++pieces;
        // The marks are 16 bits wide: after 65534 pieces the next value would be 65536 and wrap to
        // 0. Facets left over keep mark 1 and are refused below.
        if (pieces + 2 > 0xffff) break;
    }
    error = -1;
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        if (f.mark < 2) return false;
        for (int i = 0; i < 3; ++i) {
            uint16_t& w = b->wtbl[f.wel[i]].mark;
            uint16_t& v = b->vtbl[f.vrtx[i]].mark;
            // An edge or vertex must be unclaimed or already claimed by this piece. If two cubes
            // share one corner vertex, the first claims it with 2 and a facet marked 3 then fails
            // here.
            if ((w != 1 && w != f.mark) || (v != 1 && v != f.mark)) return false;
            w = f.mark;
            v = f.mark;
        }
    }
    error = 0;
    return true;
}

} // namespace

tagBrepLists* slCreateBrepList() {
    return static_cast<tagBrepLists*>(std::calloc(1, sizeof(tagBrepLists)));
}

// Frees the nodes only. The solids they point to must be destroyed separately, before their nodes
// are gone.
tagBrepLists* slDestroyBrepList(tagBrepLists* list) {
    while (list) {
        tagBrepLists* next = list->next;
        std::free(list);
        list = next;
    }
    return nullptr;
}

long slBuildBrepList(tagBrepLists* list, tagBreps* brep) {
    if (!list || !brep) return -1;
    if (brep->fcnt == 0) return 0;
    int32_t* marks = AllocTable<int32_t>(brep->fcnt);
    if (!marks) return -6;
    long pieces = 0, error = 0;
    const bool marked = MarkPieces(brep, marks, pieces, error);
    std::free(marks);
    tagBrepLists* chain = nullptr;
    if (marked) {
        for (long p = 0; p < pieces; ++p) {
            tagBreps* solid = ExtractPiece(brep, static_cast<uint16_t>(p + 2));
            tagBrepLists* node = solid ? slCreateBrepList() : nullptr;
            if (!node) {
                // This solid is not in the chain yet, so the cleanup further down would not reach
                // it.
                slDestroyBrep(solid);
                error = -6;
                break;
            }
            node->brep = solid;
            // Each piece goes to the front, so the finished list runs from the last piece found to
            // the first.
            node->next = chain;
            chain = node;
        }
    }
    // Has to wait until extraction is over, because ExtractPiece selects records by these marks.
    ResetMarks(brep, error == 0);
    if (error != 0) {
        // Nothing half-built is handed out.
        for (tagBrepLists* n = chain; n; n = n->next)
            slDestroyBrep(n->brep);
        slDestroyBrepList(chain);
        return error;
    }
    // The first node's contents move into the caller's node and only its empty shell is freed. The
    // caller's old pointers are overwritten, so the list should come in empty.
    list->brep = chain->brep;
    list->next = chain->next;
    std::free(chain);
    return 0;
}

long slShowBrepList(long flags, const tagBrepLists* list) {
    for (; list; list = list->next)
        if (list->brep) slShowBrep(flags, list->brep);
    return 0;
}

long slCountBrepList(const tagBrepLists* list) {
    long n = 0;
    // Counts nodes whether or not they hold a solid, so a newly created list already counts as 1.
    for (; list; list = list->next)
        ++n;
    return n;
}

long slCnvFacetsToBrep(tagBreps* brep, const tagfacets* set) {
    if (!brep) return -1;
    SLfacet* mesh = slConvFacetsToFacet(set);
    if (!mesh) return -1;
    const long rc = slCnvFacetToBrep(brep, mesh);
    // The mesh is only a stepping stone and is released whether or not the conversion succeeded.
    slDestroyFacet(mesh);
    return rc;
}
