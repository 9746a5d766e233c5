// Meshes of work-holding definitions: primitives from the values, mesh and profile files, chuck jaws
// swept and repeated about the spindle axis, and stock groups stacked along Z.
#include "toolform/qxlcwjshape.h"

#include <vector>

#include "common/SaturatingCast.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slrevolved.h"
#include "toolform/cutting/CwjCodes.h"
#include "toolform/qxlworkjig.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kHalfPi = 1.5707963267948966;

constexpr long kNoMesh = -1006;
constexpr long kNoGroupMesh = -1010;
constexpr long kNotBuilt = -1011;

long Int(double v) {
    return SaturatingTrunc<long>(v);
}

struct MeshPtr {
    SLfacet* p = slCreateFacet();
    ~MeshPtr() {
        if (p != nullptr) slDestroyFacet(p);
    }
    SLfacet* Release() {
        SLfacet* out = p;
        p = nullptr;
        return out;
    }
};

long Primitive(SLfacet* mesh, uint32_t code, const double* p, bool& matched) {
    matched = true;
    switch (code) {
    case cwj::kBox:
        return slBox(mesh, p[0], p[1], p[2]);
    case cwj::kCylinder:
    case cwj::kBar:
        return slCylinder(mesh, p[0], p[1]);
    case cwj::kCylinderEx:
        return slCylinderEx(mesh, p[0], p[1], p[2], Int(p[3]), p[4]);
    case cwj::kCone:
        return slCone(mesh, p[0], p[1], p[2]);
    case cwj::kConeEx:
        return slConeEx(mesh, p[0], p[1], p[2], p[3], Int(p[4]), p[5]);
    case cwj::kPrism:
        return slPrism(mesh, p[0], p[1], Int(p[2]), p[3]);
    case cwj::kPrismEx:
        return slPrismEx(mesh, p[0], p[1], p[2], Int(p[3]), p[4], Int(p[5]), p[6]);
    case cwj::kPyramid:
        return slPyramid(mesh, p[0], p[1], p[2], Int(p[3]), p[4]);
    case cwj::kPyramidEx:
        return slPyramidEx(mesh, p[0], p[1], p[2], p[3], Int(p[4]), p[5], Int(p[6]), p[7]);
    case cwj::kFillet:
        return slFillet(mesh, p[0], p[1]);
    case cwj::kFilletEx:
        return slFilletEx(mesh, p[0], p[1], p[2], Int(p[3]), p[4]);
    default:
        matched = false;
        return 0;
    }
}

// A cylinder laid along X (turned about Y by -90 degrees) or along Y (about X by +90 degrees).
long LaidCylinder(SLfacet* mesh, const double* p, bool alongX) {
    if (const long rc = slCylinder(mesh, p[0], p[1]); rc != 0) return rc;
    tagSLm4x4s m{};
    if (alongX)
        slM4x4pRotY(&m, -kHalfPi);
    else
        slM4x4pRotX(&m, kHalfPi);
    return slMultiM4x4Facet(mesh, &m);
}

long RevolvedFile(SLfacet* mesh, const tagCwjDef* def, long divisions, long kind) {
    tagRvls* rvl = slCreateRvl();
    if (rvl == nullptr) return 0; // nothing to build from: an empty mesh
    if (divisions > 0) slSetRvlStepAngle(rvl, static_cast<double>(360 / divisions));
    long rc = slBuildRvl(rvl, kind, 1.0, 1.0, 1.0, def->path, 0);
    if (rc == 0) rc = slCnvRvlToFacet(mesh, rvl, 0.0);
    slDestroyRvl(rvl);
    return rc;
}

// The jaw profile in the x-y plane, extruded by p0, centred on its thickness, stood up along Z and
// repeated trunc(p1) times about Z (at most 360). The mesh is replaced by the repeated jaws.
long Jaw(SLfacet*& mesh, uint32_t code, const double* p) {
    if (code == cwj::kUserJaw) return 0;
    // One jaw a degree is more than a chuck holds: a larger count is a mistyped value, and merging
    // that many copies would not end.
    const long n = Int(p[1]);
    if (n > 360) return kNotBuilt;
    const double b = p[5] + p[3] - p[4];
    std::vector<tagfposuv> outline;
    if (code == cwj::kOuterJaw)
        outline = {{0, b}, {p[6], b}, {p[6], p[5]}, {p[7], p[5]}, {p[7], p[5] + p[3]}, {0, p[5] + p[3]}};
    else if (code == cwj::kInnerJaw)
        outline = {{0, b}, {p[7], b}, {p[7], p[5]}, {p[6], p[5]}, {p[6], p[5] + p[3]}, {0, p[5] + p[3]}};
    else
        outline = {{0, p[4]}, {p[5], p[4]}, {p[5], p[4] + p[3]}, {0, p[4] + p[3]}};
    if (const long rc = slSweep(mesh, outline.data(), static_cast<long>(outline.size()), p[0]); rc < 0)
        return rc;
    slTransFacet(mesh, qxpos{0, p[2], -p[0] / 2});
    tagSLm4x4s up{};
    slM4x4pRotY(&up, kHalfPi);
    slMultiM4x4Facet(mesh, &up);

    MeshPtr all;
    if (all.p == nullptr) return kNoMesh;
    for (long i = 0; i < n; ++i) {
        MeshPtr copy;
        if (copy.p == nullptr) return kNoMesh;
        if (const long rc = slCopyFacet(copy.p, mesh); rc != 0) return rc;
        tagSLm4x4s turn{};
        slM4x4pRotZ(&turn, static_cast<double>(i) * (360.0 / static_cast<double>(n)) * kDegToRad);
        slMultiM4x4Facet(copy.p, &turn);
        if (const long rc = slCombineFacet(all.p, copy.p); rc != 0) return rc;
    }
    slDestroyFacet(mesh);
    mesh = all.Release();
    return 0;
}

long BuildCode(SLfacet*& mesh, tagCwjDef* def, long divisions) {
    const uint32_t code = def->code;
    const double* p = def->params;
    bool matched = false;
    if (const long rc = Primitive(mesh, code, p, matched); matched) return rc;
    switch (code) {
    case cwj::kCylinderX:
    case cwj::kCylinderY:
        return LaidCylinder(mesh, p, code == cwj::kCylinderX);
    case cwj::kStockStl:
    case cwj::kChuckStl:
    case cwj::kJawStl:
    case cwj::kJigStl:
        return slBuildFacetSTL(mesh, def->path, 0, qxpos{0, 0, 0});
    case cwj::kSweep:
        return slBuildFacetSweep(mesh, def->path, 0, qxpos{0, 0, 0});
    case cwj::kRvl:
        return RevolvedFile(mesh, def, divisions, RVL_BUILD_PROFILE_FILE);
    case cwj::kDxf:
        return RevolvedFile(mesh, def, divisions, RVL_BUILD_DXF);
    case cwj::kOuterJaw:
    case cwj::kInnerJaw:
    case cwj::kBlockJaw:
    case cwj::kUserJaw:
        return Jaw(mesh, code, p);
    default:
        return kNotBuilt; // the step bar too: it is built as a stock group
    }
}

bool IsStockGroup(uint32_t code) {
    return cwj::GroupOf(code) != 0 && (code & cwj::kFileFlag) == 0 && (code & 0xFFFF) != 0;
}

} // namespace

long qxlBuildCwjShape(tagCwjDef* def, long divisions) {
    if (def == nullptr) return kNotBuilt;
    if (def->shape != nullptr) slDestroyFacet(def->shape);
    def->shape = nullptr;
    SLfacet* mesh = slCreateFacet();
    if (mesh == nullptr) return kNoMesh;
    if (divisions > 0) slSetPrimitiveCircleSplit(divisions);
    long rc = 0;
    if (IsStockGroup(def->code)) {
        // The group's stack goes straight into the definition.
        slDestroyFacet(mesh);
        mesh = nullptr;
        rc = qxlAttachCwjMPFacet(def);
    } else {
        rc = BuildCode(mesh, def, divisions);
    }
    if (divisions > 0) slResetPrimitiveCircleSplit();
    if (mesh != nullptr) {
        if (rc == 0)
            def->shape = mesh;
        else
            slDestroyFacet(mesh);
    }
    if (rc != 0 && def->shape != nullptr) def->shape = slDestroyFacet(def->shape);
    return rc;
}

long qxlAttachCwjMPFacet(tagCwjDef* def) {
    if (def == nullptr) return kNoGroupMesh;
    MeshPtr combined;
    if (combined.p == nullptr) return kNoMesh;
    const uint32_t group = cwj::GroupOf(def->code);
    slSetMarginMinMaxD(0.0);
    double height = 0.0;
    bool first = true;
    for (tagCwjDef* m = def; m != nullptr && cwj::GroupOf(m->code) == group; m = m->next) {
        if (group == 0 && m != def) break; // an ungrouped definition stacks alone
        const uint32_t saved = m->code;
        m->code &= 0xFFFF;
        qxlBuildCwjShape(m, 0);
        m->code = saved;
        if (m->shape == nullptr) return kNoGroupMesh;
        qxpos lo{0, 0, 0}, hi{0, 0, 0};
        // An empty member has no height (its box would be the accumulator's empty bounds).
        if (slCountFacet(m->shape) > 0) slMinMaxFacet(&lo, &hi, m->shape);
        slTransFacet(m->shape, qxpos{0, 0, height});
        const long rc = first ? slCopyFacet(combined.p, m->shape) : slCombineFacet(combined.p, m->shape);
        if (rc != 0) return kNoMesh;
        first = false;
        height += hi.z - lo.z;
    }
    for (tagCwjDef* m = def; m != nullptr && cwj::GroupOf(m->code) == group; m = m->next) {
        if (group == 0 && m != def) break;
        if (m->shape != nullptr) m->shape = slDestroyFacet(m->shape);
    }
    def->shape = combined.Release();
    return 0;
}
