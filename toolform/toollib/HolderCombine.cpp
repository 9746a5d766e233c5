// Holder dimensions, combined holders and the outer box of a magazine's tools.
#include "toolform/qxltoollib.h"
#include "toolform/toollib/HolderProfile.h"

#include "cutsolid/slfacets.h"

#include <algorithm>
#include <cmath>

void qxlReturnHolderLength(tagHolderList* holder) {
    if (!holder) return;
    const double* p = holder->params;
    switch (holder->type) {
    case kHolderStd:
    case kHolderTaper:
        holder->length = p[1];
        break;
    case kHolderStep:
        holder->length = p[1] + p[3];
        break;
    case kHolderTstep:
        holder->length = p[1] + p[4];
        break;
    case kHolderUser:
        holder->length = holder->paramCount >= 2 ? p[(holder->paramCount / 2) * 2 - 1] : 0;
        break;
    case kHolderCombine:
        break;
    default:
        holder->length = 0;
        break;
    }
}

void qxlReturnHolderDia(tagHolderList* holder) {
    if (!holder) return;
    const double* p = holder->params;
    switch (holder->type) {
    case kHolderStd:
        holder->diameter = holder->bottomDiameter = p[0];
        break;
    case kHolderTaper:
        holder->diameter = std::max(p[0], p[2]);
        holder->bottomDiameter = p[0];
        break;
    case kHolderStep:
        holder->diameter = std::max(p[0], p[2]);
        holder->bottomDiameter = p[0];
        break;
    case kHolderTstep:
        holder->diameter = std::max({p[0], p[2], p[3]});
        holder->bottomDiameter = p[0];
        break;
    case kHolderUser: {
        const int points = holder->paramCount / 2;
        double largest = 0;
        for (int i = 0; i < points; ++i)
            largest = std::max(largest, p[2 * i]);
        holder->diameter = points > 0 ? 2 * largest : 0;
        holder->bottomDiameter = points > 0 ? 2 * p[0] : 0;
        break;
    }
    case kHolderCombine:
        break;
    default:
        holder->diameter = holder->bottomDiameter = 0;
        break;
    }
}

long qxlIsIncludedHolderID(const tagHolderList* a, const tagHolderList* b) {
    if (!a || !b) return 0;
    if (a->id == b->id) return 1;
    if (b->type != kHolderCombine || !b->combine) return 0;
    for (const auto& part : b->combine->parts)
        if (part.id == a->id) return 1;
    return 0;
}

namespace toollib {

void AppendHolderProfile(const tagHolderList& h, double base, std::vector<ProfilePoint>& out) {
    const double* p = h.params;
    switch (h.type) {
    case kHolderStd:
        out.insert(out.end(), {{p[0] / 2, base, 0}, {p[0] / 2, base + p[1], 0}});
        break;
    case kHolderTaper:
        out.insert(out.end(), {{p[0] / 2, base, 0}, {p[2] / 2, base + p[1], 0}});
        break;
    case kHolderStep:
        out.insert(out.end(), {{p[0] / 2, base, 0},
                               {p[0] / 2, base + p[1], 0},
                               {p[2] / 2, base + p[1], 0},
                               {p[2] / 2, base + p[1] + p[3], 0}});
        break;
    case kHolderTstep:
        out.insert(out.end(), {{p[0] / 2, base, 0},
                               {p[2] / 2, base + p[1], 0},
                               {p[3] / 2, base + p[1], 0},
                               {p[3] / 2, base + p[1] + p[4], 0}});
        break;
    case kHolderUser:
        for (int i = 0; i < h.paramCount / 2 && i < 41; ++i)
            out.push_back({p[2 * i], base + p[2 * i + 1], h.radii[i]});
        break;
    default:
        break;
    }
}

} // namespace toollib

namespace {

void UnlinkStations(tagToolMagazine* magazine, const tagHolderList* holder) {
    for (tagToolStation* s = magazine->stations; s; s = s->next)
        if (s->holder == holder) s->holder = nullptr;
}

// Repairs one combined holder; false when it lost every part and must go.
bool RepairCombined(tagToolMagazine* magazine, tagHolderList* holder, bool refresh) {
    auto& parts = holder->combine->parts;
    double total = 0, widest = 0;
    for (size_t i = 0; i < parts.size();) {
        const tagHolderList* part =
            parts[i].id == holder->id ? nullptr : qxlGetHolder(magazine->holders, parts[i].id);
        if (!part || part->type == kHolderCombine) {
            parts.erase(parts.begin() + static_cast<long>(i));
            continue;
        }
        if (refresh) parts[i].length = part->length;
        total += parts[i].length;
        widest = std::max(widest, part->diameter);
        ++i;
    }
    if (parts.empty()) return false;
    holder->length = total;
    holder->diameter = widest;
    const tagHolderList* tip = qxlGetHolder(magazine->holders, parts.back().id);
    holder->bottomDiameter = tip ? tip->bottomDiameter : 0;

    std::vector<toollib::ProfilePoint> profile;
    double base = 0;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        const tagHolderList* part = qxlGetHolder(magazine->holders, it->id);
        if (!part) continue;
        std::vector<toollib::ProfilePoint> own;
        toollib::AppendHolderProfile(*part, base, own);
        size_t from = 0;
        if (!profile.empty() && !own.empty() && std::fabs(profile.back().x - own[0].x) <= 1e-10 &&
            std::fabs(profile.back().z - own[0].z) <= 1e-10)
            from = 1;
        profile.insert(profile.end(), own.begin() + static_cast<long>(from), own.end());
        base += part->length;
    }
    const size_t points = std::min<size_t>(profile.size(), 41);
    holder->paramCount = static_cast<int32_t>(points * 2);
    for (size_t i = 0; i < points; ++i) {
        holder->params[2 * i] = profile[i].x;
        holder->params[2 * i + 1] = profile[i].z;
        holder->radii[i] = profile[i].radius;
    }
    return true;
}

} // namespace

long qxlVerifyCombineHolder(tagToolMagazine* magazine, long id, bool refresh) {
    if (!magazine) return 0;
    for (tagHolderList* h = magazine->holders; h;) {
        tagHolderList* next = h->next;
        if (h->type == kHolderCombine && h->combine && (id < 0 || h->id == id)) {
            if (!RepairCombined(magazine, h, refresh)) {
                // Stations must not keep pointing at the freed holder.
                UnlinkStations(magazine, h);
                magazine->holders = qxlDeleteHolderList(magazine->holders, h);
            }
        }
        h = next;
    }
    return 0;
}

namespace {
void Widen(tagMinMax3& box, const tagMinMax3& with) {
    box.xmin = std::min(box.xmin, with.xmin);
    box.ymin = std::min(box.ymin, with.ymin);
    box.zmin = std::min(box.zmin, with.zmin);
    box.xmax = std::max(box.xmax, with.xmax);
    box.ymax = std::max(box.ymax, with.ymax);
    box.zmax = std::max(box.zmax, with.zmax);
}
void WidenByFacets(tagMinMax3& box, const tagfacets* facets) {
    qxpos lo{}, hi{};
    if (!facets || slGetMinMaxFacets(&lo, &hi, facets) != 0) return;
    Widen(box, tagMinMax3{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z});
}

// A built bite is measured as it is; otherwise a temporary one is built and freed again.
void WidenByBite(tagMinMax3& box, const tagToolList& tool) {
    if (tool.biteshape) {
        WidenByFacets(box, tool.biteshape->allFacets);
        return;
    }
    tagToolList probe;
    probe.Copy(tool);
    tagBiteShape* shape = qxlCreateBiteShape();
    if (!shape) return;
    if (qxlBuildBiteShape(shape, 0, 0, &probe) == 0) WidenByFacets(box, shape->allFacets);
    if (probe.biteshape != shape) qxlDestroyBiteShape(shape);
}

} // namespace

long qxlGetToolHolderMinMax(tagToolMagazine* magazine, tagMinMax3* box, long mode, double value) {
    if (!magazine || !box) return -1;
    for (tagToolList* t = magazine->tools; t; t = t->next) {
        if (t->kind != L'T') continue;
        if (t->type < 90000) {
            WidenByBite(*box, *t);
            continue;
        }
        // Measured on a temporary copy: the tool's own shapes stay exactly as the caller left them.
        tagToolList probe;
        probe.Copy(*t);
        if (qxlBuildToolShape(&probe, magazine->holders, mode, value, kToolSectionMax) != 0)
            probe.DeleteShape();
        Widen(*box, probe.GetMinMax());
    }
    return 0;
}
