#include "nckernel/workactions/WorkRevolved.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slwireframe.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlotContact.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "toolform/toolstock.h"

#include <cmath>
#include <algorithm>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

double Rad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The parameter shapes through the revolved primitives; kNoRevolvedForm for a code that is not one.
constexpr long kNoRevolvedForm = -9998;

long BuildParameterRvl(tagRvls* rvl, const tagWrkJigShape& s) {
    const double* p = s.param;
    switch (s.form) {
    case kShapeCylinder:
    case kShapeCylinderX:
    case kShapeCylinderY:
    case kShapeChuckBar:
        return slCylinderRvl(rvl, p[1], p[5]);
    case 0x2304:
        return slCylinderExRvl(rvl, p[1], p[2], p[5], ShapeCountParameter(p[10]), p[11]);
    case 0x2403:
        return slConeRvl(rvl, p[1], p[2], p[5]);
    case 0x2506:
        return slConeExRvl(rvl, p[1], p[2], p[3], p[5], ShapeCountParameter(p[10]), p[11]);
    case 0x2604:
        return slPrismRvl(rvl, p[1], p[5], ShapeCountParameter(p[8]), p[9]);
    case 0x2707:
        return slPrismExRvl(rvl, p[1], p[2], p[5], ShapeCountParameter(p[8]), p[9], ShapeCountParameter(p[10]), p[11]);
    case 0x2805:
        return slPyramidRvl(rvl, p[1], p[2], p[5], ShapeCountParameter(p[8]), p[9]);
    case 0x2908:
        return slPyramidExRvl(rvl, p[1], p[2], p[3], p[5], ShapeCountParameter(p[8]), p[9], ShapeCountParameter(p[10]), p[11]);
    case 0x2a02:
        return slFilletRvl(rvl, p[1], p[12]);
    case 0x2b05:
        return slFilletExRvl(rvl, p[1], p[12], p[2], ShapeCountParameter(p[10]), p[11]);
    default:
        return kNoRevolvedForm;
    }
}

// The jaw profile as a closed polygon of lines, each point (u, v) at (x = v, z = u), walked backwards.
long BuildJawRvl(tagWrkJigShape& shape) {
    std::vector<tagfposuv> pts;
    BuildJawProfile(&shape, &pts, true);
    if (pts.empty()) return 0;
    tagRvls* rvl = shape.rvl;
    if (rvl->forms != nullptr) slFreeRvlForm(rvl->forms);
    rvl->forms = nullptr;
    auto at = [&](size_t i) { return qxpos{pts[i].v, 0, pts[i].u}; };
    for (size_t i = pts.size() - 1; i > 0; --i)
        slPutRvlForm(&rvl->forms, RVL_LINE, at(i), at(i - 1), qxpos{0, 0, 0}, 0, 0, tagRvlAux{}, 1);
    slPutRvlForm(&rvl->forms, RVL_LINE, at(0), at(pts.size() - 1), qxpos{0, 0, 0}, 0, 0, tagRvlAux{}, 1);
    slResetRvlPrimitiveColor();
    slTransRvl(rvl, qxpos{0, 0, shape.param[7]});
    return 0;
}

// A drawn jaw's turned outline: the half-width body of its profile, enclosed by a solid of revolution.
long BuildDrawnJawRvl(tagWrkJigShape& shape) {
    std::vector<tagfposuv> pts;
    if (const long r = BuildJawProfile(&shape, &pts, true); r < 0) return r;
    tagfacets* half = SweepJawProfile(&shape, pts, true);
    if (half == nullptr) return -9998;
    const long r = slCnvFacetsToRvl(shape.rvl, half, 0);
    slDestroyFacets(half);
    if (r == 0) slTransRvl(shape.rvl, qxpos{0, 0, shape.param[7]});
    return r;
}

// The outline of a drawing (X along the axis, Y the radius) as the solid's profile, where it is drawn.
long ReadDrawnProfile(tagRvls* rvl, const wchar_t* path) {
    tagWireframe* wireframe = slCreateWireFrame();
    if (wireframe == nullptr) return -6;
    std::wstring name(path);
    long r = slBuildWireFrameDXF(wireframe, nullptr, name.data());
    if (r == 0) r = slMakeWireframeOnLineList(wireframe, 0, rvl->subGrid);
    if (r == 0) r = slChangRotOneLineWireFrame(wireframe, WF_CW);
    if (r == 0) r = slCnvWireFrameToRvl(rvl, wireframe, 101, 0);
    slDestroyWireFrame(wireframe);
    return r;
}

// The message origins of a failed revolved-solid build (a missing file is not told apart).
constexpr ShapeFailureOrigins kRevolvedFailureOrigins{0x090001AF, 0x080001AF, 0x070001AF,
                                                      0x0A0001AF, 0,          0x0B0001AF};

void RotateFacets(tagfacets* f, int axis, double degrees) {
    tagSLm4x4s m{};
    slM4x4pReset(&m);
    if (axis == 1)
        slM4x4pRotY(&m, Rad(degrees));
    else
        slM4x4pRotZ(&m, Rad(degrees));
    slMultiM4x4Facets(f, &m);
}

// The revolved solid the chuck presses with: its jaw's (in its clamping state) or its own, built when
// missing.
tagRvls* ChuckSolid(tagWrkJigItem* chuck) {
    tagWrkJigShape& s = chuck->jaw.form != 0 ? chuck->jaw : chuck->shape;
    if (s.rvl == nullptr) {
        if (&s == &chuck->jaw) s.param[4] = chuck->chucking != 0 ? chuck->clampval : 0;
        if (BuildShapeRevolvedSolid(&s, 0) != 0) return nullptr;
    }
    return s.rvl;
}

// With `enclosing`, a shape with no revolved form of its own and with facets gets the solid of
// revolution that encloses them.
long BuildRevolvedSolid(tagWrkJigShape* shape, long divisions, bool enclosing) {
    if (shape == nullptr) return -1;
    if (shape->rvl != nullptr) shape->rvl = slDestroyRvl(shape->rvl);
    shape->rvl = slCreateRvl();
    if (shape->rvl == nullptr) return MapShapeFailure(-6, *shape, kRevolvedFailureOrigins);
    if (divisions > 0) slSetRvlStepAngle(shape->rvl, 360.0 / static_cast<double>(divisions));
    long r = 0;
    switch (shape->form) {
    case kShapeStl:
    case kShapeChuckStl:
    case kShapeJawStl:
        r = slBuildRvl(shape->rvl, RVL_BUILD_STL, 0, 0, 0, shape->path, 0);
        if (r == 0 && shape->form == kShapeJawStl) slTransRvl(shape->rvl, qxpos{0, 0, shape->param[7]});
        break;
    case kShapeRvl:
        r = slBuildRvl(shape->rvl, RVL_BUILD_PROFILE_FILE, 1, 1, 1, shape->path, 0);
        break;
    case kShapeDxf:
    case kShapeChuckDxf:
        r = slBuildRvl(shape->rvl, RVL_BUILD_DXF, 0, 0, 0, shape->path, 0);
        break;
    case kShapeJawOuter:
    case kShapeJawInner:
    case kShapeJawBlock:
        r = BuildJawRvl(*shape);
        break;
    case kShapeJawDxf:
        r = BuildDrawnJawRvl(*shape);
        break;
    default:
        r = BuildParameterRvl(shape->rvl, *shape);
        if (r == kNoRevolvedForm && enclosing && shape->facets != nullptr)
            r = slCnvFacetsToRvl(shape->rvl, shape->facets, 0);
        break;
    }
    if (r == 0) return 0;
    shape->rvl = slDestroyRvl(shape->rvl);
    return MapShapeFailure(r, *shape, kRevolvedFailureOrigins);
}

} // namespace

long BuildShapeRevolvedSolid(tagWrkJigShape* shape, long divisions) {
    return BuildRevolvedSolid(shape, divisions, false);
}

long BuildWorkRevolvedForm(tagWrkJigShape* shape) {
    return BuildRevolvedSolid(shape, 0, true);
}

long BuildJawProfile(const tagWrkJigShape* shape, std::vector<tagfposuv>* profile, bool revolved) {
    if (shape == nullptr || profile == nullptr) return -1;
    profile->clear();
    const double* p = shape->param;
    const double s = p[4];
    const double w = p[0];
    if (shape->form == kShapeJawBlock) {
        double f = p[2] - s, h = p[1];
        const double l = p[5];
        if (revolved) {
            // The jaw's corners at half its width reach further out (or in) than its centre line.
            const double m = f + h, q = w / 2;
            if (std::fabs(m) >= std::fabs(f)) {
                h = std::sqrt(m * m + q * q) - f;
            } else {
                const double f2 = std::sqrt(f * f + q * q);
                h = f2 + m;
                f = -f2;
            }
        }
        *profile = {{0, f}, {l, f}, {l, f + h}, {0, f + h}};
        return 0;
    }
    if (shape->form == kShapeJawDxf) {
        // The drawn outline, walked from its last element back to its first.
        tagRvls* drawn = slCreateRvl();
        if (drawn == nullptr) return -6;
        if (shape->rvl != nullptr) drawn->subGrid = shape->rvl->subGrid;
        const long r = ReadDrawnProfile(drawn, shape->path);
        std::vector<const tagRvlForms*> elements;
        for (const tagRvlForms* e = drawn->forms; r == 0 && e != nullptr; e = e->next)
            elements.push_back(e);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e)
            profile->push_back(tagfposuv{(*e)->start.z, (*e)->start.x - s});
        slDestroyRvl(drawn);
        return r;
    }
    if (shape->form != kShapeJawOuter && shape->form != kShapeJawInner) return 0;
    double f = p[3] - s, g = p[1], h = p[2], m = p[5], o = p[6];
    const double r = std::fabs(f), t = f + g, k = (w / 2) * (w / 2);
    if (revolved && shape->form == kShapeJawOuter) {
        if (r <= std::fabs(t)) {
            const double e = std::sqrt(t * t + k) - std::fabs(t);
            h += e;
            g += e;
        } else {
            const double c = std::sqrt(f * f + k);
            h = std::sqrt((h - t) * (h - t) + k) + t;
            f -= c - r;
            g += c - r;
        }
    } else if (revolved) {
        double a;
        if (r >= std::fabs(t - h)) {
            f = std::sqrt(f * f + k);
            a = std::sqrt(t * t + k) - t;
            g = std::sqrt(t * t + k) - f;
        } else {
            a = std::sqrt((t - h) * (t - h) + k) - std::fabs(t - h);
        }
        h += a;
    }
    const double b = f + g, d = b - h;
    if (shape->form == kShapeJawInner) std::swap(m, o);
    *profile = {{0, d}, {m, d}, {m, f}, {o, f}, {o, b}, {0, b}};
    return 0;
}

tagfacets* SweepJawProfile(const tagWrkJigShape* shape, const std::vector<tagfposuv>& profile, bool half) {
    if (shape == nullptr || profile.empty()) return nullptr;
    const double* p = shape->param;
    const double w = p[0];
    std::vector<tagfposuv> pts = profile;
    tagfacets* body = slSweepFacets(pts.data(), static_cast<long>(pts.size()), half ? w / 2 : w);
    if (body == nullptr) return nullptr;
    slTransFacets(body, qxpos{0, 0, -w / 2});
    RotateFacets(body, 1, 90);
    RotateFacets(body, 2, p[9] + 90);
    if (half) return body;
    // A jaw count below one still makes the one jaw rather than dividing by zero.
    const long n = std::max(1L, ShapeCountParameter(p[8]));
    tagfacets* all = nullptr;
    for (long i = 0; i < n; ++i) {
        tagfacets* copy = slCopyFacets(body);
        if (copy == nullptr) break;
        RotateFacets(copy, 2, static_cast<double>(i) * 360.0 / static_cast<double>(n));
        if (all == nullptr)
            all = copy;
        else {
            slCombineFacets(&all, copy);
            slDestroyFacets(copy);
        }
    }
    slDestroyFacets(body);
    return all;
}

long ApplyChucksToTurningStock(tagWrkJigItem* work, tagWrkJigItem* chucks) {
    if (work == nullptr) return 0;
    QXLstock* stock = GetStockSlot(work->id);
    if (stock == nullptr || stock->rvl == nullptr) return 0;
    qxpos workAt = work->pos;
    ProgramToMachinePoint(&workAt);
    for (tagWrkJigItem* chuck = chucks; chuck != nullptr; chuck = chuck->next) {
        if (std::fabs(chuck->pos.x - work->pos.x) > 1e-10 || std::fabs(chuck->pos.y - work->pos.y) > 1e-10)
            continue;
        const tagRvls* solid = ChuckSolid(chuck);
        if (solid == nullptr) continue;
        tagRvls* copy = slCreateRvl();
        if (copy == nullptr || slCopyRvl(copy, solid) != 0) {
            slDestroyRvl(copy);
            continue;
        }
        qxpos chuckAt = chuck->pos;
        ProgramToMachinePoint(&chuckAt);
        slTransRvl(copy, qxpos{chuckAt.x - workAt.x, chuckAt.y - workAt.y, chuckAt.z - workAt.z});
        const long r = SetRvlBeginAtContact(stock->rvl, copy, work->chucktype);
        slDestroyRvl(copy);
        if (r == 1) return 1;
    }
    SetRvlBeginAtContact(stock->rvl, nullptr, work->chucktype);
    return 0;
}

long ApplyChucksToTurningStocks(int slot, tagWrkJigItem* work) {
    tagWUD* wud = GetWorkJigList(slot);
    if (wud == nullptr) return -1;
    if (work != nullptr) {
        ApplyChucksToTurningStock(work, wud->chucks);
        return 0;
    }
    for (tagWrkJigItem* w = wud->works; w != nullptr; w = w->next)
        ApplyChucksToTurningStock(w, wud->chucks);
    return 0;
}
