// Turning forms of work-holding definitions: the profile text of a step bar, and a turning-centre stock
// built from one definition (its revolved profile, and a B-rep where the shape is not round).
#include "toolform/qxlcwjshape.h"

#include <cstdint>
#include <string>

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "common/SaturatingCast.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slwireframe.h"
#include "toolform/cutting/CwjCodes.h"
#include "toolform/legacy/TCStockSectors.h"
#include "toolform/qxltcstock.h"
#include "toolform/qxlworkjig.h"

namespace {

constexpr long kNoFile = -1007;
constexpr long kNotStep = -1010;
constexpr long kNoTurnForm = -1001;
constexpr long kNoMemory = -1006;
constexpr long kNoLineList = -1200;
// Circle division of the mesh a B-rep is made from.
constexpr long kBrepDivisions = 24;
constexpr long kPlaneZX = 101;

long Int(double v) {
    return SaturatingTrunc<long>(v);
}

void AppendLine(std::wstring& out, double a, double b) {
    wchar_t line[128];
    FormatWideString(line, std::size(line), L"LINE %lf %lf\n", a, b);
    out += line;
}

long DxfProfile(tagRvls* rvl, tagCwjDef* def) {
    tagWireframe* wire = slCreateWireFrame();
    if (wire == nullptr) return kNoMemory;
    long rc = slBuildWireFrameDXF(wire, nullptr, def->path);
    if (rc == 0) rc = slMakeWireframeOnLineList(wire, 0, slGetSubGrid(rvl));
    if (rc == 0) rc = slChangRotOneLineWireFrame(wire, WF_CW);
    if (rc == 0) rc = slCnvWireFrameToRvl(rvl, wire, kPlaneZX, 1);
    slDestroyWireFrame(wire);
    return rc;
}

// The definition's revolved profile into `rvl`; `needsBrep` tells that the profile only encloses the
// shape. kNoTurnForm for a code without a revolved form.
long BuildCwjTCStockProfile(tagRvls* rvl, tagCwjDef* def, bool& needsBrep) {
    const double* p = def->params;
    needsBrep = false;
    switch (def->code) {
    case cwj::kCylinder:
        return slCylinderRvl(rvl, p[0], p[1]);
    case cwj::kCylinderEx:
        needsBrep = Int(p[3]) > 0;
        return slCylinderExRvl(rvl, p[0], p[1], p[2], Int(p[3]), p[4]);
    case cwj::kCone:
        return slConeRvl(rvl, p[0], p[1], p[2]);
    case cwj::kConeEx:
        needsBrep = Int(p[4]) > 0;
        return slConeExRvl(rvl, p[0], p[1], p[2], p[3], Int(p[4]), p[5]);
    case cwj::kPrism:
        needsBrep = true;
        return slPrismRvl(rvl, p[0], p[1], Int(p[2]), p[3]);
    case cwj::kPrismEx:
        needsBrep = true;
        return slPrismExRvl(rvl, p[0], p[1], p[2], Int(p[3]), p[4], Int(p[5]), p[6]);
    case cwj::kPyramid:
        needsBrep = true;
        return slPyramidRvl(rvl, p[0], p[1], p[2], Int(p[3]), p[4]);
    case cwj::kPyramidEx:
        needsBrep = true;
        return slPyramidExRvl(rvl, p[0], p[1], p[2], p[3], Int(p[4]), p[5], Int(p[6]), p[7]);
    case cwj::kFillet:
        return slFilletRvl(rvl, p[0], p[1]);
    case cwj::kFilletEx:
        needsBrep = Int(p[3]) > 0;
        return slFilletExRvl(rvl, p[0], p[1], p[2], Int(p[3]), p[4]);
    case cwj::kStockStl:
        needsBrep = true;
        return slBuildRvl(rvl, RVL_BUILD_STL, 0.0, 0.0, 0.0, def->path, 0);
    case cwj::kRvl:
        return slBuildRvl(rvl, RVL_BUILD_PROFILE_FILE, 1.0, 1.0, 1.0, def->path, 0);
    case cwj::kDxf:
        return DxfProfile(rvl, def);
    default:
        return kNoTurnForm;
    }
}

} // namespace

long qxlAttachCwjRvl(tagCwjDef* def) {
    if (def == nullptr) return kNoFile;
    CQxFile file(932);
    if (!file.OpenForWrite(def->path)) return kNoFile;
    std::wstring out = L"ZXPLANE\nFROM 0.0 0.0\n";
    const uint32_t group = cwj::GroupOf(def->code);
    double lastEnd = 0.0, length = 0.0;
    long rc = 0;
    for (const tagCwjDef* m = def; m != nullptr && cwj::GroupOf(m->code) == group; m = m->next) {
        double from = 0.0, to = 0.0, step = 0.0;
        const uint32_t kind = m->code & 0xFFFF;
        if (kind == cwj::kCylinder) {
            from = to = m->params[0];
            step = m->params[1];
        } else if (kind == cwj::kCone) {
            from = m->params[0];
            to = m->params[1];
            step = m->params[2];
        } else {
            rc = kNotStep;
            break;
        }
        // A step that starts at another size than the last one ended is reached by a line across.
        if (from != lastEnd) AppendLine(out, from, length);
        length += step;
        AppendLine(out, to, length);
        lastEnd = to;
    }
    if (rc == 0) AppendLine(out, 0.0, length);
    file.WriteString(out.c_str());
    if (!file.Close() && rc == 0) return kNoFile;
    return rc;
}

long qxlBuildCwjTCStock(QXLtcstock* stock, tagCwjDef* def) {
    if (stock == nullptr) return kNoTurnForm;
    tcstock::FreeForms(stock);
    stock->rvl_last = slCreateRvl();
    stock->rvl_main = slCreateRvl();
    if (stock->rvl_last == nullptr || stock->rvl_main == nullptr) return kNoMemory;
    if (def == nullptr) return kNoTurnForm;
    bool needsBrep = false;
    long rc = BuildCwjTCStockProfile(stock->rvl_main, def, needsBrep);
    if (needsBrep && stock->enable_kind2 != 0) {
        stock->brep = slCreateBrep();
        if (stock->brep == nullptr) return kNoMemory;
        rc = qxlBuildCwjShape(def, kBrepDivisions);
        if (rc == 0) rc = slCnvFacetToBrep(stock->brep, def->shape);
        if (def->shape != nullptr) def->shape = slDestroyFacet(def->shape);
    }
    if (rc == kNoLineList) return rc;
    if (rc != 0) return kNoTurnForm;
    return slCopyRvl(stock->rvl_last, stock->rvl_main) == 0 ? 0 : kNoTurnForm;
}
