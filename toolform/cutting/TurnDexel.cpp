// The dexel model's cut of a straight turning move: the region the cutting outline sweeps in the turning
// plane, revolved about the body's Z axis quarter turn by quarter turn, is subtracted from the model. A
// threading move revolves the outline along the thread's helix instead. An outline that is not convex is
// cut as the triangles it splits into, since only a convex outline sweeps the region between its two
// placements and the lines joining its corners.
#include <cmath>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/sltessellate.h"
#include "toolform/cutting/StockWait.h"
#include "toolform/cutting/TurnOutline.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

namespace toolform::cutting {

namespace {

struct FormList {
    tagRvlForms* head = nullptr;
    FormList() = default;
    explicit FormList(tagRvlForms* h) : head(h) {}
    FormList(FormList&& o) noexcept : head(o.head) { o.head = nullptr; }
    FormList& operator=(FormList&&) = delete;
    ~FormList() {
        if (head != nullptr) slFreeRvlForm(head);
    }
    tagRvlForms* Release() {
        tagRvlForms* h = head;
        head = nullptr;
        return h;
    }
};

struct RvlOwner {
    tagRvls* rvl = slCreateRvl();
    RvlOwner() = default;
    RvlOwner(const RvlOwner&) = delete;
    RvlOwner& operator=(const RvlOwner&) = delete;
    ~RvlOwner() { slDestroyRvl(rvl); }
};

struct FacetsOwner {
    tagfacets* set = slCreateFacets(0);
    ~FacetsOwner() { slDestroyFacets(set); }
};

// One convex region of the cutting outline; its revolved solid is built per cut.
struct TurnPiece {
    FormList forms;
};

// The pieces of the cut under way; emptied at the start of every cut and freed at its end.
std::vector<TurnPiece> g_turnPieces;

struct PieceListScope {
    PieceListScope() { g_turnPieces.clear(); }
    ~PieceListScope() { g_turnPieces.clear(); }
};

long Count(const tagRvlForms* f) {
    long n = 0;
    for (; f != nullptr; f = f->next)
        ++n;
    return n;
}

// Twice the signed area in (x, z): positive for the sense of rotation of a profile.
double Orientation(const tagRvlForms* head) {
    double sum = 0;
    for (const tagRvlForms* f = head; f != nullptr; f = f->next)
        sum += f->start.x * f->end.z - f->end.x * f->start.z;
    return sum;
}

tagRvlForms* NewLine(const tagRvlForms& like, qxpos from, qxpos to) {
    tagRvlForms* e = slGetRvlFormHeap();
    if (e == nullptr) return nullptr;
    const tagRvlForms keep = *e;
    *e = like;
    e->next = nullptr;
    e->auxRef = keep.auxRef;
    e->kind = RVL_LINE;
    e->start = from;
    e->end = to;
    e->center = {0, 0, 0};
    e->radius = 0;
    slRefineNrm(e, RVL_NRM_KEEP);
    return e;
}

// Joins every gap between an element's end and its successor's start (the last's successor being the
// first) with a line of the cutting attribute, so the outline is closed.
bool CloseOutlineGaps(tagRvlForms* head) {
    for (tagRvlForms* e = head; e != nullptr; e = e->next) {
        const tagRvlForms* next = e->next != nullptr ? e->next : head;
        if (e->end.x == next->start.x && e->end.z == next->start.z) continue;
        tagRvlForms* gap = slGetRvlFormHeap();
        if (gap == nullptr) return false;
        tagRvlForms* keepNext = e->next;
        *gap = *e;
        gap->next = keepNext;
        gap->kind = RVL_LINE;
        gap->attr = kBiteCutting;
        gap->start = e->end;
        gap->end = next->start;
        const double dr = gap->end.x - gap->start.x, dz = gap->end.z - gap->start.z;
        const double len = std::hypot(dr, dz);
        qxpos n{dz, 0, -dr};
        if (len >= 1e-10) n = {dz / len, 0, -dr / len};
        gap->startNormal = gap->endNormal = n;
        e->next = gap;
        e = gap;
    }
    return true;
}

// The insert outline turned by the posture with only its cutting elements, closed.
tagRvlForms* PrepareBiteOutline(const tagRvlForms* outline, const tagSLm4x4s* posture) {
    FormList turned(TurnedOutline(outline, posture));
    tagRvlForms* kept = nullptr;
    tagRvlForms** tail = &kept;
    for (tagRvlForms* e = turned.Release(); e != nullptr;) {
        tagRvlForms* next = e->next;
        e->next = nullptr;
        if (e->attr == kBiteCutting) {
            *tail = e;
            tail = &e->next;
        } else {
            slFreeRvlForm(e);
        }
        e = next;
    }
    if (kept != nullptr && !CloseOutlineGaps(kept)) {
        slFreeRvlForm(kept);
        return nullptr;
    }
    return kept;
}

bool Touch(const tagRvlForms* a, const tagRvlForms* b) {
    auto same = [](const qxpos& p, const qxpos& q) {
        return std::fabs(p.x - q.x) <= 1e-10 && std::fabs(p.z - q.z) <= 1e-10;
    };
    return same(a->start, b->start) || same(a->start, b->end) || same(a->end, b->start) ||
           same(a->end, b->end);
}

// True when the line through some element's end points crosses an element that does not touch it.
bool OutlineIsConvex(const tagRvlForms* head) {
    for (const tagRvlForms* e = head; e != nullptr; e = e->next) {
        SLg2line line;
        if (slG2BuildLine2Vrtx(&line, e->start.z, e->start.x, e->end.z, e->end.x) != 0) continue;
        for (const tagRvlForms* o = head; o != nullptr; o = o->next) {
            if (o == e || Touch(e, o)) continue;
            SLg2lseg seg;
            if (slG2BuildLSeg2Vrtx(&seg, o->start.z, o->start.x, o->end.z, o->end.x) != 0) continue;
            SLg2sol sol{};
            if (slG2SolLineXLSeg(&line, &seg, &sol, 100) == 0 && sol.code == 0 && sol.n > 0) return false;
        }
    }
    return true;
}

long AddTurnPiece(tagRvlForms* forms) {
    try {
        g_turnPieces.push_back(TurnPiece{FormList(forms)});
    } catch (...) {
        slFreeRvlForm(forms);
        return -6;
    }
    return 0;
}

// Splits the outline into triangles over its end points, each a piece of three line elements turning
// the way the outline does.
long TriangulateBiteOutline(const tagRvlForms* outline) {
    std::vector<const tagRvlForms*> corners;
    for (const tagRvlForms* e = outline; e != nullptr; e = e->next)
        corners.push_back(e);
    SLtesssp* tess = slCreateTessSP();
    if (tess == nullptr) return -6;
    slSetTessSPTolerance(tess, 1e-4);
    slSetTessSPThreshold(tess, 1e-4);
    slTessSPBeginPolygon(tess, 0);
    for (const tagRvlForms* e : corners)
        slTessSPVertex(tess, e->end.z, e->end.x);
    long rc = slTessSPEndPolygon(tess, nullptr);
    const bool positive = Orientation(outline) >= 0;
    for (const SLtesstri* t = tess->triangles; t != nullptr && rc == 0; t = t->next) {
        qxpos p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = corners[t->id[i]]->end;
        const double turn = (p[1].z - p[0].z) * (p[2].x - p[0].x) - (p[1].x - p[0].x) * (p[2].z - p[0].z);
        if (std::fabs(turn) < 1e-12) continue; // a sliver has no area to cut
        // Shoelace in (x, z) of the triangle against the outline's own sense.
        const double area = p[0].x * p[1].z - p[1].x * p[0].z + p[1].x * p[2].z - p[2].x * p[1].z +
                            p[2].x * p[0].z - p[0].x * p[2].z;
        if ((area >= 0) != positive) std::swap(p[1], p[2]);
        tagRvlForms* head = nullptr;
        tagRvlForms** tail = &head;
        for (int i = 0; i < 3 && rc == 0; ++i) {
            tagRvlForms* line = NewLine(*corners[t->id[0]], p[i], p[(i + 1) % 3]);
            if (line == nullptr) {
                rc = -6;
                break;
            }
            *tail = line;
            tail = &line->next;
        }
        if (rc != 0) {
            if (head != nullptr) slFreeRvlForm(head); // a null list would empty the whole pool
            break;
        }
        rc = AddTurnPiece(head);
    }
    slDestroyTessSP(tess);
    return rc;
}

// Keeps the part of a closed list with r >= 0: elements crossing the axis are cut there and the two cut
// points joined by a line along the axis. Null when nothing is left.
tagRvlForms* ClipOutlineToAxis(tagRvlForms* head) {
    if (head == nullptr) return nullptr;
    std::vector<tagRvlForms*> forms;
    bool below = false;
    for (tagRvlForms* e = head; e != nullptr; e = e->next) {
        forms.push_back(e);
        below = below || e->start.x < 0 || e->end.x < 0;
    }
    if (!below) return head;
    // Walk from an element that starts on the kept side, so an exit comes before its entry.
    size_t first = forms.size();
    for (size_t i = 0; i < forms.size() && first == forms.size(); ++i)
        if (forms[i]->start.x >= 0) first = i;
    tagRvlForms* out = nullptr;
    tagRvlForms** tail = &out;
    bool ok = true;
    auto append = [&](const tagRvlForms& like, qxpos from, qxpos to) {
        if (!ok || (from.x == to.x && from.z == to.z)) return;
        tagRvlForms* e = slGetRvlFormHeap();
        if (e == nullptr) {
            ok = false;
            return;
        }
        const tagRvlForms keep = *e;
        *e = like;
        e->next = nullptr;
        e->auxRef = keep.auxRef;
        e->start = from;
        e->end = to;
        *tail = e;
        tail = &e->next;
    };
    auto axisPoint = [](const tagRvlForms* e) {
        const double u = e->start.x / (e->start.x - e->end.x);
        return qxpos{0, 0, e->start.z + u * (e->end.z - e->start.z)};
    };
    qxpos exit{};
    const tagRvlForms* exitElement = nullptr;
    if (first < forms.size()) {
        for (size_t k = 0; k < forms.size(); ++k) {
            const tagRvlForms* e = forms[(first + k) % forms.size()];
            const bool sIn = e->start.x >= 0, eIn = e->end.x >= 0;
            if (sIn && eIn) {
                append(*e, e->start, e->end);
            } else if (sIn) {
                exit = axisPoint(e);
                exitElement = e;
                append(*e, e->start, exit);
            } else if (eIn) {
                const qxpos entry = axisPoint(e);
                if (exitElement != nullptr) {
                    tagRvlForms* axis = NewLine(*exitElement, exit, entry);
                    if (axis == nullptr)
                        ok = false;
                    else {
                        *tail = axis;
                        tail = &axis->next;
                    }
                }
                exitElement = nullptr;
                append(*e, entry, e->end);
            }
        }
    }
    slFreeRvlForm(head);
    if (!ok || Count(out) < 3) {
        if (out != nullptr) slFreeRvlForm(out);
        return nullptr;
    }
    for (tagRvlForms* e = out; e != nullptr; e = e->next)
        if (e->kind == RVL_LINE) slRefineNrm(e, RVL_NRM_KEEP);
    return out;
}

tagRvlForms Placed(const tagRvlForms& e, qxpos at) {
    tagRvlForms f = e;
    f.next = nullptr;
    f.auxRef = nullptr;
    f.start = {e.start.x + at.x, 0, e.start.z + at.z};
    f.end = {e.end.x + at.x, 0, e.end.z + at.z};
    f.center = {e.center.x + at.x, 0, e.center.z + at.z};
    return f;
}

// Outer boundary of one piece placed at P and at Q and of the lines its end points run along.
tagRvlForms* SweptPieceOutline(const tagRvlForms* outline, qxpos p, qxpos q, long* status) {
    std::vector<tagRvlForms> forms;
    for (const tagRvlForms* e = outline; e != nullptr; e = e->next)
        forms.push_back(Placed(*e, q));
    const double dr = q.x - p.x, dz = q.z - p.z;
    if (dr * dr + dz * dz >= 1.0001e-6) {
        for (const tagRvlForms* e = outline; e != nullptr; e = e->next)
            forms.push_back(Placed(*e, p));
        for (int back = 0; back < 2; ++back)
            for (const tagRvlForms* e = outline; e != nullptr; e = e->next) {
                tagRvlForms f = Placed(*e, p);
                const qxpos a{e->end.x + p.x, 0, e->end.z + p.z}, b{e->end.x + q.x, 0, e->end.z + q.z};
                f.kind = RVL_LINE;
                f.start = back ? b : a;
                f.end = back ? a : b;
                slRefineNrm(&f, back ? RVL_NRM_REVERSE : RVL_NRM_KEEP);
                forms.push_back(f);
            }
    }
    return slGetRidge(forms.data(), static_cast<long>(forms.size()), status, 1e-4);
}

// The revolved region one piece sweeps along the line from P to Q, as up to two profiles: what lies at
// r >= 0 and the mirror image of what lies at r <= 0 (both turn into the same rings). A region that
// straddles the axis gives both, one wholly on either side one of them.
long SweepTurnPiece(const TurnPiece& piece, std::vector<tagRvlForms*>& out, qxpos p, qxpos q, int64_t attr) {
    long status = 0;
    tagRvlForms* ridge = SweptPieceOutline(piece.forms.head, p, q, &status);
    if (ridge == nullptr) return status < 0 ? status : -105;
    bool below = false, above = false;
    for (tagRvlForms* f = ridge; f != nullptr; f = f->next) {
        slRefineNrm(f, RVL_NRM_KEEP);
        f->attr = attr;
        below = below || f->start.x < -1e-10;
        above = above || f->start.x > 1e-10;
    }
    if (below) {
        tagRvls mirror{};
        mirror.forms = above ? slCopyRvlForm(ridge) : ridge;
        if (mirror.forms == nullptr) {
            slFreeRvlForm(ridge);
            return -6;
        }
        slMirrorZRvl(&mirror);
        if (tagRvlForms* clipped = ClipOutlineToAxis(mirror.forms)) out.push_back(clipped);
        if (!above) return 0;
    }
    if (tagRvlForms* clipped = ClipOutlineToAxis(ridge)) out.push_back(clipped);
    return 0;
}

bool NearWhole(double v) {
    return std::fabs(v - std::round(v)) <= 1e-10;
}

// The quadrant subtraction mirrors about the body's Z axis on the column grid: it needs an unturned model
// whose axis lies on a grid line in the middle of the grid.
bool ExactSubtractionFits(const SLbass* bass) {
    if (std::fabs(bass->dRotA) > 1e-10 || std::fabs(bass->dRotB) > 1e-10 || std::fabs(bass->dRotC) > 1e-10)
        return false;
    const double pitch = bass->dTileSize;
    if (!(pitch > 0)) return false;
    const double cx = (bass->BodyOriginInWorld.x - bass->BassOriginInWorld.x) / pitch;
    const double cy = (bass->BodyOriginInWorld.y - bass->BassOriginInWorld.y) / pitch;
    if (!NearWhole(cx) || !NearWhole(cy)) return false;
    // The mirrored quadrant covers the grid only when the axis lies at its middle: the columns beyond
    // twice the axis column are never cut, and those short of it never mirrored. The builders leave one
    // column of margin past the material.
    qxpos lo{}, hi{};
    if (slGetBassTileSizeInBody(bass, lo, hi) != 0) return false;
    const auto middle = [](double count, double axis) {
        const double n = std::round(count), c = std::round(axis);
        return c > 0 && n >= 2 * c && n <= 2 * c + 1;
    };
    return middle((hi.x - lo.x) / pitch, cx) && middle((hi.y - lo.y) / pitch, cy);
}

enum class Subtraction { Queued, Feature, Exact, Plain };

struct CutSum {
    long sum = 0;
    long failure = 0;
    // False once a subtraction failed: the cut ends there.
    bool Add(long rc) {
        if (rc < 0) {
            failure = rc;
            return false;
        }
        sum += rc;
        return true;
    }
    long Result() const { return failure < 0 ? failure : sum; }
};

long Subtract(SLbass* bass, tagfacets* set, Subtraction how, const qxpos& start, const qxpos& end,
              const tagSLm4x4s* posture) {
    switch (how) {
    case Subtraction::Queued:
        // The pipeline copies the set, so it can be refilled for the next segment at once.
        slBassSubtractPush(bass, set, nullptr, nullptr);
        return 0;
    case Subtraction::Feature:
        return slFeatureBass(bass, set, qxpos{start.x, 0, start.z}, qxpos{end.x, 0, end.z}, posture, nullptr);
    case Subtraction::Exact:
        return slSubtBassWithRvlFct(bass, set);
    case Subtraction::Plain:
        return slSubtBass(bass, set, nullptr);
    }
    return 0;
}

// Turns the set about Z by the angle in degrees, from +X toward +Y (points are row vectors: p' = p·M).
void TurnAboutZ(tagfacets* set, double degrees) {
    if (degrees == 0) return;
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    tagSLm4x4s m;
    slM4x4pReset(&m);
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    slMultiM4x4Facets(set, &m);
}

// Threading: each piece revolved along the helix of the lead, a turn at a time in four quarter steps.
constexpr double kMaxThreadTurns = 10000;

long CutThread(SLbass* bass, tagfacets* set, Subtraction how, const qxpos& start, const qxpos& end,
               int64_t attr, double lead, double spindleAngle, const tagSLm4x4s* posture, long quarterSteps) {
    const double dz = end.z - start.z;
    const double turns = std::fabs(dz / lead);
    // More turns than a thread of 2 m at a lead of 0.2 has come from a mistyped lead: four subtractions a
    // turn would keep the cut busy for days.
    if (!(turns <= kMaxThreadTurns)) return -1001;
    const qxpos perTurn{(end.x - start.x) / turns, 0, (end.z - start.z) / turns};
    const double w = lead < 0 ? -90.0 : 90.0;
    const long whole = static_cast<long>(std::floor(turns));
    const double rest = turns - static_cast<double>(whole);
    CutSum total;
    for (const TurnPiece& piece : g_turnPieces) {
        RvlOwner rvl;
        if (rvl.rvl == nullptr) return -6;
        rvl.rvl->forms = slCopyRvlForm(piece.forms.head);
        if (rvl.rvl->forms == nullptr) return -6;
        slTransRvl(rvl.rvl, start);
        // A thread cut on the negative side is its mirror image half a turn on; its taper is mirrored too.
        double phase = -spindleAngle;
        qxpos advance = perTurn;
        if (start.x < 0 && end.x < 1e-10) {
            slMirrorZRvl(rvl.rvl);
            phase += 180;
            advance.x = -advance.x;
        }
        slSetRvlAttr(rvl.rvl, attr);
        rvl.rvl->forms = ClipOutlineToAxis(rvl.rvl->forms);
        if (rvl.rvl->forms == nullptr) continue;
        // The helix is revolved from the profile as it runs: an outline turned the other way round (a
        // posture that mirrors the turning plane) would give it inverted facets.
        if (Orientation(rvl.rvl->forms) < 0 && slReverseRvl(rvl.rvl, RVL_NRM_KEEP) != 0) return -6;
        auto quarter = [&](double from, double to) {
            long rc = slCnvRvlToDivFacets(set, rvl.rvl, from, to, quarterSteps, 0, 1, advance);
            if (rc < 0) return total.Add(rc);
            TurnAboutZ(set, phase);
            return total.Add(Subtract(bass, set, how, start, end, posture));
        };
        for (long turn = 0; turn < whole; ++turn) {
            for (int i = 1; i <= 4; ++i)
                if (!quarter((i - 1) * w, i * w)) return total.Result();
            slTransRvl(rvl.rvl, advance);
        }
        if (rest >= 1e-10) {
            const double last = (lead < 0 ? -360.0 : 360.0) * rest;
            for (int i = 1; std::fabs((i - 1) * w) < std::fabs(last) - 1e-10; ++i) {
                const double to = std::fabs(i * w) < std::fabs(last) ? i * w : last;
                if (!quarter((i - 1) * w, to)) return total.Result();
            }
        }
    }
    return total.Result();
}

// Any other move: the region each piece sweeps, revolved in four overlapping segments, or, where the
// model allows, one segment that the quadrant subtraction completes.
long CutSweep(SLbass* bass, tagfacets* set, Subtraction how, long flags, const qxpos& start, const qxpos& end,
              int64_t attr, const tagSLm4x4s* posture, long stepAngle, long quarterSteps) {
    if ((flags & kTurnFlagStraight) == 0) return 0; // circular moves never reach the dexel model
    const double dr = end.x - start.x, dz = end.z - start.z;
    if (dr * dr + dz * dz <= 1e-6) return 0;
    CutSum total;
    for (const TurnPiece& piece : g_turnPieces) {
        std::vector<tagRvlForms*> profiles;
        const long rc = SweepTurnPiece(piece, profiles, start, end, attr);
        std::vector<RvlOwner> solids(profiles.size());
        for (size_t k = 0; k < profiles.size(); ++k) {
            if (solids[k].rvl == nullptr) {
                slFreeRvlForm(profiles[k]);
                continue;
            }
            solids[k].rvl->forms = profiles[k];
        }
        if (rc < 0) {
            total.Add(rc);
            return total.Result();
        }
        for (RvlOwner& solid : solids) {
            if (solid.rvl == nullptr) return -6;
            const int segments = how == Subtraction::Exact ? 1 : 4;
            for (int i = 1; i <= segments; ++i) {
                const long made = slCnvRvlToDivFacets(set, solid.rvl, 90.0 * (i - 1), 90.0 * i + stepAngle,
                                                      quarterSteps, 0, 0, qxpos{0, 0, 0});
                if (made < 0) {
                    if (made == -1) break; // nothing of the region leaves the axis
                    total.Add(made);
                    return total.Result();
                }
                if (!total.Add(Subtract(bass, set, how, start, end, posture))) return total.Result();
            }
        }
    }
    return total.Result();
}

} // namespace

long TurnCutDexel(SLbass* bass, const tagBiteShape* bite, long flags, const qxpos& start, const qxpos& end,
                  int64_t attr, double feed, double spindleAngle, const tagSLm4x4s* posture, long dexelMode) {
    if (bass == nullptr || bite == nullptr || bite->cutProfile == nullptr) return -1001;
    const bool feature = (flags & kTurnFlagFeatureSearch) != 0;
    const bool async = (dexelMode & 1) != 0 && !feature;
    FormList outline(PrepareBiteOutline(bite->cutProfile, posture));
    if (outline.head == nullptr) return -1001;
    if (qxlBiteCrossCheck(outline.head) != 0) return -1001;
    const Subtraction how = async                        ? Subtraction::Queued
                            : feature                    ? Subtraction::Feature
                            : ExactSubtractionFits(bass) ? Subtraction::Exact
                                                         : Subtraction::Plain;
    if (how == Subtraction::Queued)
        ::cutting::EnsureSubtractPipeline(bass);
    else
        slBassThreadPoolWait(); // changed or read here and now: earlier moves still queued go first

    PieceListScope pieces;
    if (Count(outline.head) >= 3 && !OutlineIsConvex(outline.head)) {
        if (const long rc = TriangulateBiteOutline(outline.head); rc != 0) return rc < 0 ? rc : -1001;
    } else {
        tagRvlForms* copy = slCopyRvlForm(outline.head);
        if (copy == nullptr) return -6;
        if (const long rc = AddTurnPiece(copy); rc != 0) return rc;
    }
    FacetsOwner facets;
    if (facets.set == nullptr) return -6;
    long stepAngle = 10, quarterSteps = 10;
    qxlGetDivCntTurnCutStock(&stepAngle, &quarterSteps);
    if ((flags & kTurnFlagThread) != 0 && std::fabs(end.z - start.z) > 1e-10 && std::fabs(feed) > 1e-10) {
        // The helix is cut whole: the quadrant subtraction would mirror it into other threads.
        const Subtraction threadHow = how == Subtraction::Exact ? Subtraction::Plain : how;
        return CutThread(bass, facets.set, threadHow, start, end, attr, feed, spindleAngle, posture,
                         quarterSteps);
    }
    return CutSweep(bass, facets.set, how, flags, start, end, attr, posture, stepAngle, quarterSteps);
}

} // namespace toolform::cutting
