// Model comparison exports: settings through the pack, the design model and its placement.
#include "nckernel/GuiModelCompare.h"

#include "common/SaturatingCast.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/toolstock.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cmath>

namespace {

// Start-up fields: a work file may be a design model; revolved designs are turned in 2-degree steps.
constexpr int kFieldWorkDesign = 58;
constexpr int kFieldFineRvlDesign = 59;
constexpr size_t kExtensionMax = 16;

bool ComparisonEdition() {
    return (GetEditionBits() & (kEditionKiv | kEditionVorn)) != 0;
}

std::wstring PackPath(const tagGUIPackParams& pack, int k) {
    return platform::GetUtf16(pack.szPath[k]);
}

void SetPackPath(tagGUIPackParams& pack, int k, const std::wstring& path) {
    platform::PutUtf16(pack.szPath[k], path);
}

bool MachineKindSet() {
    return GetNcMachineFileReader().generation != 0;
}

// The current channel's work coordinates, without the lathe halving and the origin shift.
qxpos WorkToMachine(qxpos p) {
    const double* w = CurrentChannelState().programTransform;
    return {w[0] * p.x + w[1] * p.y + w[2] * p.z + w[3], w[4] * p.x + w[5] * p.y + w[6] * p.z + w[7],
            w[8] * p.x + w[9] * p.y + w[10] * p.z + w[11]};
}

qxpos MachineToWork(qxpos p) {
    const tagSLm4x4s inverse = slM4x4Inverse(RowMatrixOf(CurrentChannelState().programTransform));
    return slMultiM4x4(p, &inverse);
}

// The box of the design mesh as turned by the rotation; identity rotation when no angle is set.
void UpdateDesignBox(ModelCompSettings& s) {
    if (!AnyAngleTurned(s.angles)) {
        slM4x4pReset(&s.rotation);
        if (s.designMesh != nullptr) slGetMinMaxFacets(&s.designMin, &s.designMax, s.designMesh);
        return;
    }
    s.rotation = BuildStockRotationMatrix(s.angles);
    if (s.designMesh == nullptr) return;
    tagfacets* copy = slCopyFacets(s.designMesh);
    if (copy == nullptr) return;
    slMultiM4x4Facets(copy, &s.rotation);
    slGetMinMaxFacets(&s.designMin, &s.designMax, copy);
    slDestroyFacets(copy);
}

long LoadRvlDesign(ModelCompSettings& s) {
    tagfacets* mesh = slCreateFacets(0);
    if (mesh == nullptr) {
        SetMessageOrigin(ModelCompOrigin(364, 3));
        return -100;
    }
    tagRvls* rvl = slCreateRvl();
    if (rvl == nullptr) {
        slDestroyFacets(mesh);
        SetMessageOrigin(ModelCompOrigin(364, 4));
        return -100;
    }
    long code = 0;
    if (slBuildRvl(rvl, RVL_BUILD_PROFILE_FILE, 0, 0, 0, s.designPath.c_str(), 11) != 0) {
        SetMessageOrigin(ModelCompOrigin(364, 5));
        code = -9998;
    } else {
        slSetRvlStepAngle(rvl, GetParamFields().flags[kFieldFineRvlDesign] != 0 ? 2.0 : 10.0);
        if (slCnvRvlToFacets(mesh, rvl, 0.0) != 0) {
            SetMessageOrigin(ModelCompOrigin(364, 6));
            code = -9998;
        }
    }
    slDestroyRvl(rvl);
    if (code != 0) {
        slDestroyFacets(mesh);
        return code;
    }
    s.designMesh = mesh;
    s.designKind = 2;
    return 0;
}

long LoadWorkDesign(ModelCompSettings& s) {
    if (GetParamFields().flags[kFieldWorkDesign] == 0) {
        SetMessageOrigin(ModelCompOrigin(364, 8));
        return -3101;
    }
    QXLstock* stock = qxlCreateStock();
    if (stock == nullptr) {
        SetMessageOrigin(ModelCompOrigin(364, 7));
        return -100;
    }
    if (const long r = LoadStockChecked(stock, s.designPath.c_str()); r != 0) {
        qxlDestroyStock(stock);
        return r;
    }
    s.designStock = stock;
    s.designKind = 3;
    return 0;
}

} // namespace

// ---------------------------------------------------------------- settings record

ModelCompSettings& GetModelCompSettings() {
    static ModelCompSettings settings;
    return settings;
}

ModelCompRun::ModelCompRun() = default;
ModelCompRun::~ModelCompRun() = default;

void ResetModelCompSettings() {
    ModelCompSettings& s = GetModelCompSettings();
    DropModelCompRun();
    slDestroyFacets(s.designMesh);
    qxlDestroyStock(s.designStock);
    qxlDestroyStock(s.compStock);
    s = ModelCompSettings{};
    slM4x4pReset(&s.rotation);
}

long GetMinModelCompTolerance(double* tolerance) {
    const ModelCompSettings& s = GetModelCompSettings();
    const QXLstock* stock = GetStockSlot(s.target);
    if (tolerance == nullptr || stock == nullptr || stock->bass == nullptr) return -1;
    const double pitch = stock->bass->dTileSize;
    const double t = pitch / 1000.0;
    if (t > 0.01)
        *tolerance = std::trunc(t * 100.0) / 100.0;
    else
        *tolerance = pitch <= 0.05 ? 0.001 : 0.01;
    return 0;
}

long LoadDesignModel() {
    ModelCompSettings& s = GetModelCompSettings();
    if (s.compStock == nullptr) {
        s.compStock = qxlCreateStock();
        if (s.compStock == nullptr) {
            SetMessageOrigin(ModelCompOrigin(363, 1));
            return -100;
        }
    }
    if (s.compStock->bass == nullptr) {
        s.compStock->bass = slCreateBass();
        if (s.compStock->bass == nullptr) {
            SetMessageOrigin(ModelCompOrigin(363, 2));
            return -100;
        }
    }
    s.designMesh = slDestroyFacets(s.designMesh);
    s.designStock = qxlDestroyStock(s.designStock);
    s.designKind = 0;
    const std::wstring& e = s.designExtension;
    if (e == L".stl" || e == L".Stl" || e == L".STL") {
        s.designMesh = slBuildFacetsSTL(s.designPath.c_str(), 11, qxpos{0, 0, 0});
        if (s.designMesh == nullptr) {
            SetMessageOrigin(ModelCompOrigin(364, 1));
            return -9998;
        }
        s.designKind = 1;
        return 0;
    }
    if (e == L".rvl" || e == L".Rvl" || e == L".RVL") return LoadRvlDesign(s);
    if (e == L".wrk" || e == L".WRK" || e == L".Wrk") return LoadWorkDesign(s);
    SetMessageOrigin(ModelCompOrigin(364, 9));
    return -3101;
}

// ---------------------------------------------------------------- exports

void guiGetMinTolModelComp(double* tolerance) {
    GetMinModelCompTolerance(tolerance);
}

void guiGetModelCompN(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    ModelCompSettings& s = GetModelCompSettings();
    if (MachineKindSet() && s.gravityInProgram == 0) {
        if (MachinePlane() != 10) s.gravity = MachineToWork(s.gravity);
        s.gravityInProgram = 1;
    }
    pack->bFlag[1] = s.designKind == 3 ? 1 : 0;
    pack->bFlag[3] = s.areaOn;
    pack->bFlag[4] = s.gravityInProgram;
    PackIntSlot(*pack, 0) = s.placement;
    PackIntSlot(*pack, 1) = s.divisions;
    for (int i = 0; i < 3; ++i) {
        pack->dValue[i] = s.gouge[i];
        pack->dValue[3 + i] = s.uncut[i];
        for (int c = 0; c < 3; ++c) {
            pack->dValueEx[3 * i + c] = s.gougeColour[i][c] / 255.0;
            pack->dValueEx[9 + 3 * i + c] = s.uncutColour[i][c] / 255.0;
        }
    }
    SetExPoint(*pack, 18, s.gravity);
    SetExPoint(*pack, 21, s.areaMin);
    SetExPoint(*pack, 24, s.areaMax);
    SetExPoint(*pack, 27, qxpos{s.angles[0], s.angles[1], s.angles[2]});
    SetPackPath(*pack, 0, s.designPath);
}

void guiSetTolModelCompN(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    ModelCompSettings& s = GetModelCompSettings();
    for (int i = 0; i < 3; ++i) {
        s.gouge[i] = pack->dValue[i];
        s.uncut[i] = pack->dValue[3 + i];
        for (int c = 0; c < 3; ++c) {
            // Held at the integer range: a component that is no number or far out would not convert.
            s.gougeColour[i][c] = SaturatingTrunc<int32_t>(pack->dValueEx[3 * i + c] * 255.0);
            s.uncutColour[i][c] = SaturatingTrunc<int32_t>(pack->dValueEx[9 + 3 * i + c] * 255.0);
        }
    }
}

void guiSetModelCompN(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    ModelCompSettings& s = GetModelCompSettings();
    s.areaOn = static_cast<uint8_t>(pack->bFlag[3]);
    s.gravityInProgram = static_cast<uint8_t>(pack->bFlag[4]);
    s.placement = PackIntSlot(*pack, 0);
    s.divisions = PackIntSlot(*pack, 1);
    guiSetTolModelCompN(pack);
    s.gravity = ExPoint(*pack, 18);
    s.areaMin = ExPoint(*pack, 21);
    s.areaMax = ExPoint(*pack, 24);
    const qxpos angles = ExPoint(*pack, 27);
    s.angles[0] = angles.x;
    s.angles[1] = angles.y;
    s.angles[2] = angles.z;
    // Stored only: the design is loaded by guiSetDesignModelComp.
    s.designPath = PackPath(*pack, 0);
}

void guiGetModelComp(tagGUIPackParams* pack) {
    if (ComparisonEdition()) guiGetModelCompN(pack);
}

void guiSetModelComp(tagGUIPackParams* pack) {
    if (ComparisonEdition()) guiSetModelCompN(pack);
}

void guiSetTolModelComp(tagGUIPackParams* pack) {
    if (ComparisonEdition()) guiSetTolModelCompN(pack);
}

qxpos guiGetEditInputGravityModelCompN() {
    const ModelCompSettings& s = GetModelCompSettings();
    if (MachineKindSet() && s.gravityInProgram != 0 && MachinePlane() != 10) return WorkToMachine(s.gravity);
    return s.gravity;
}

long guiSetDesignModelComp(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    ModelCompSettings& s = GetModelCompSettings();
    bool newBox = false;
    if (pack->lValue[0] > 0) {
        s.placement = PackIntSlot(*pack, 0);
        if (s.placement == 2) s.gravity = ExPoint(*pack, 18);
    } else if (pack->lValue[6] > 0) {
        const qxpos angles = ExPoint(*pack, 27);
        s.angles[0] = angles.x;
        s.angles[1] = angles.y;
        s.angles[2] = angles.z;
        newBox = true;
    }
    if (pack->lValue[4] > 0) {
        s.designPath = PackPath(*pack, 0);
        const size_t dot = s.designPath.find_last_of(L'.');
        s.designExtension =
            dot == std::wstring::npos ? std::wstring() : s.designPath.substr(dot, kExtensionMax);
        if (const long code = LoadDesignModel(); code != 0) {
            PostNcMessage(-7, code, ModelCompOrigin(354, 1), 0);
            s.designPath.clear();
            s.designExtension.clear();
            return -1;
        }
        pack->bFlag[0] = s.designKind == 3 ? 1 : 0;
        if (s.designKind == 3) s.placement = 0;
        newBox = true;
    }
    if (newBox) UpdateDesignBox(s);
    DropModelCompRun();
    s.reference = qxpos{0, 0, 0};
    if (s.placement == 1) {
        if (const QXLstock* stock = GetStockSlot(s.target); stock != nullptr && stock->bass != nullptr)
            s.reference = stock->bass->BodyOriginInWorld;
    } else if (s.placement == 2) {
        s.reference = s.gravityInProgram != 0 && MachinePlane() != 10 ? WorkToMachine(s.gravity) : s.gravity;
    }
    return 0;
}

void guiTermModelComp() {
    ModelCompSettings& s = GetModelCompSettings();
    s.designStock = qxlDestroyStock(s.designStock);
    s.designMesh = slDestroyFacets(s.designMesh);
    DropModelCompRun();
    s.show = s.drawShow = 0;
    s.compStock = qxlDestroyStock(s.compStock);
}

long guiGetResultModelComp(long* gouge, long* uncut) {
    if (!ComparisonEdition()) return 0;
    return GetModelCompResultBands(gouge, uncut);
}

void guiSetTargetIDModelComp(long slot) {
    GetModelCompSettings().target = static_cast<int32_t>(slot);
}

void guiSetAreaModelComp(uint8_t on, long divisions, const qxpos* min, const qxpos* max) {
    ModelCompSettings& s = GetModelCompSettings();
    s.areaOn = on;
    s.divisions = static_cast<int32_t>(divisions);
    if (min != nullptr) s.areaMin = *min;
    if (max != nullptr) s.areaMax = *max;
    DropModelCompRun();
}

void guiSetShowElmModelComp(long flags) {
    ModelCompSettings& s = GetModelCompSettings();
    s.show = s.drawShow = static_cast<int32_t>(flags);
}

long guiGetModelCompMinMax(qxpos* min, qxpos* max) {
    if (!ComparisonEdition()) return 0;
    return GetModelCompBox(min, max);
}

long guiGetCurHolderCmpData(tagGUIPackParams*) {
    return -1;
}
