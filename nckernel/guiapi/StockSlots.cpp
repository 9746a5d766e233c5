#include "nckernel/guiapi/StockSlots.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "common/QxCharConverter.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/stock/bassext.h"
#include "machmodel/machmodel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/workactions/WorkRevolved.h"
#include "platform/FileSystem.h"
#include "toolform/qxltcstock.h"
#include "toolform/toolstock.h"

namespace {

QXLstock* g_slots[kStockSlotCount] = {};
QXLtcstock* g_toolChangeStock = nullptr;
KernelStockHooks g_hooks;
int32_t g_buildFailure = 0;
bool g_treeLeftToRead = false;
// Slots whose stock was built while the tree was left to the read.
bool g_treeOwed[kStockSlotCount] = {};
StockCutOptions g_options;

bool ValidSlot(long slot) {
    return slot >= 0 && slot < kStockSlotCount;
}

constexpr long Origin(long place, long index) {
    return place | index << 24;
}

// The machine model carries a dexel work by its stock's pointers: it lets go of the work before
// the stock goes.
void DetachStockFromModel(long slot) {
    const int32_t model = GetKernelMachineModel().slot;
    if (model < 0 || g_slots[slot] == nullptr) return;
    const uint32_t specId = 0x80000000u | static_cast<uint32_t>(slot);
    if (vmlGetSpecCompID(model, specId) <= 0) return;
    vmlDettachSpecComponet(model, specId);
    MachineModelChanged() = 1;
}

// Copies text into a 32-byte field and pads it with spaces; a text longer than 31 bytes is cut so
// that the next field keeps its place.
void PutField(char* field, const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), 31);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', 32 - n);
}

// The pipeline of asynchronous subtraction depends on nothing but the model's boards: one that is
// already there (made by an earlier queued cut) would only be replaced by an equal one.
bool HasSubtractPipeline(const SLbass* bass) {
    return bass != nullptr && bass->pExt != nullptr && bass->pExt->pSubtract != nullptr;
}

} // namespace

KernelStockHooks& GetKernelStockHooks() {
    return g_hooks;
}

void InstallKernelStockHooks(uint32_t editionFlags) {
    g_hooks = KernelStockHooks{};
    if ((editionFlags & 0x30) == 0) return;
    g_hooks.cutByMove = CutStockByMove;
    g_hooks.loadFromFile = LoadStockFromFile;
    g_hooks.saveToFile = SaveStockToFile;
    g_hooks.buildFromWork = BuildStockFromWorkModel;
    g_hooks.drawSlot = DrawStockSlot;
    g_hooks.drawContour = DrawStockContour;
    g_hooks.drawDragMesh = DrawStockDragMesh;
    g_hooks.drawRunFrame = DrawStockRunFrame;
}

QXLstock* GetStockSlot(long slot) {
    return ValidSlot(slot) ? g_slots[slot] : nullptr;
}

int32_t& BuildFailureFlag() {
    return g_buildFailure;
}

StockCutOptions& GetStockCutOptions() {
    return g_options;
}

bool CutterCheckOn() {
    return GetGuiSimSettings().cutErrCheck != 0;
}

bool StartOption(int field) {
    return field >= 0 && field < 96 && GetParamFields().flags[field] != 0;
}

bool AsyncSubtraction() {
    return GetTempEnvFlag(kTempEnvAsyncCutting) != 0;
}

std::wstring StockEditionName() {
    return GetEnvironmentInfo().modeName;
}

void BuildStockFileHeader(char header[128]) {
    CQxCharConverter cp932(932);
    PutField(header, "MILVOX_FILE_HEADER");
    PutField(header + 32, cp932.FromWide(StockEditionName()));
    PutField(header + 64, "14.0$");
    PutField(header + 96, "WORK_FILE2");
    header[127] = 0;
}

long SaveStockToFile(long slot, const wchar_t* path) {
    QXLstock* stock = GetStockSlot(slot);
    if (stock == nullptr || path == nullptr) return -1;
    // Prove the target can be written without emptying it: the writer replaces it only once the
    // new file is complete, so a failing save keeps the old file.
    const std::string native = platform::NativePath(path);
    const bool existed = ::access(native.c_str(), F_OK) == 0;
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT, 0666);
    if (fd < 0) {
        PostNcMessage(-5, 0, Origin(48, 0), 0);
        return -1;
    }
    ::close(fd);
    char header[128] = {};
    BuildStockFileHeader(header);
    const int r = qxlSaveStock(stock, path, header, 2);
    if (r != 0) {
        if (!existed) ::unlink(native.c_str());
        PostNcMessage(-6, 0, Origin(48, 0), 0);
    }
    return r;
}

long CheckStockWriter(const wchar_t* path) {
    if (path == nullptr) return -1007;
    std::wstring name;
    const long r = qxlGetModuleNameStock(path, name);
    if (r != 0) return r;
    if (name == StockEditionName() && !name.empty()) return 0;
    if (name == L"Quorlin") return 0;
    for (const wchar_t* other : {L"TIRSOvorl", L"SOLIDvorl", L"TURNvorl", L"Kiv", L"Vorn"})
        if (name == other) return -13;
    return -11;
}

namespace {

long MapLoadError(long code, long place, long index) {
    long mapped = -7;
    switch (code) {
    case -1007:
        mapped = -5;
        break;
    case -13:
        mapped = -10;
        break;
    case -11:
        mapped = -1705;
        break;
    case -6:
        mapped = -100;
        break;
    case -5:
        mapped = -3;
        break;
    default:
        break;
    }
    SetMessageOrigin(Origin(place, index));
    return mapped;
}

} // namespace

long LoadStockChecked(QXLstock* stock, const wchar_t* path) {
    if (stock == nullptr) return MapLoadError(-1001, 368, 1);
    const long check = CheckStockWriter(path);
    if (check != 0) return MapLoadError(check, 368, 1);
    const int r = qxlLoadStock(stock, path, 0);
    if (r != 0) return MapLoadError(r, 368, 1);
    if (stock->bass == nullptr) return 0;
    int32_t parallel = 0, subtraction = 0;
    slGetBassWorkerCounts(stock->bass, &parallel, &subtraction);
    if (StartOption(kFieldNoParallelStock)) parallel = 0;
    if (StartOption(kFieldNoSubtractWorkers) || GetTempEnvFlag(kTempEnvNoSubtractWorkers) != 0) subtraction = 0;
    slSetBassWorkerCounts(stock->bass, parallel, subtraction);
    if (AsyncSubtraction() && !HasSubtractPipeline(stock->bass)) slBassSubtractInit(stock->bass);
    return 0;
}

bool StockFileReadsWhole(const wchar_t* path) {
    if (g_hooks.loadFromFile == nullptr) return true;
    QXLstock* scratch = qxlCreateStock();
    const bool reads =
        scratch != nullptr && CheckStockWriter(path) == 0 && qxlLoadStock(scratch, path, 0) == 0;
    qxlDestroyStock(scratch);
    return reads;
}

long InspectStockFile(QXLstock* stock, const wchar_t* path) {
    if (stock == nullptr) return MapLoadError(-1001, 47, 3);
    const long check = CheckStockWriter(path);
    if (check != 0) return MapLoadError(check, 47, 3);
    const int r = qxlLoadStock(stock, path, 1);
    if (r < 0) return MapLoadError(r, 47, 3);
    return 0;
}

namespace {

// The dexel model's box tree: 0; -100 out of memory; -1706 another failure.
long BuildStockTree(QXLstock* stock) {
    const long tree = slBuildAABBTreeModelBass(stock->bass);
    if (tree == 0) return 0;
    if (tree == -6) {
        SetMessageOrigin(Origin(47, 1));
        return -100;
    }
    SetMessageOrigin(Origin(47, 2));
    return -1706;
}

} // namespace

long LoadStockFromFile(long slot, const wchar_t* path, const qxpos* position, const double* angles) {
    if (!ValidSlot(slot)) return -1;
    if (g_slots[slot] == nullptr) g_slots[slot] = qxlCreateStock();
    QXLstock* stock = g_slots[slot];
    if (stock == nullptr) return -100;
    DetachStockFromModel(slot); // a load replaces the stock's dexels
    const long loaded = LoadStockChecked(stock, path);
    if (loaded != 0) return loaded;
    const bool dexel = IsDexelEdition();
    if (angles != nullptr &&
        (std::fabs(angles[0]) > 1e-10 || std::fabs(angles[1]) > 1e-10 || std::fabs(angles[2]) > 1e-10) &&
        dexel) {
        const tagSLm4x4s turn = BuildStockRotationMatrix(angles);
        qxlRotateStockMt(stock, &turn);
        slSetBassMc(stock->bass);
    }
    qxpos at = position != nullptr ? *position : qxpos{0, 0, 0};
    ProgramToMachinePoint(&at);
    if (dexel && qxlSetStockSettingPos(stock, at) != 0) {
        SetMessageOrigin(Origin(377, 1));
        return -9999;
    }
    g_treeOwed[slot] = false;
    return BuildStockTree(stock);
}

namespace {

// The project's master-model switch (settings group 17, bit 0x4) with a master-model file for the
// slot.
bool SlotHasMasterModel(long slot) {
    constexpr uint32_t kUseMasterModels = 0x4;
    return (GetNcKernelSettings().simFlags17 & kUseMasterModels) != 0 &&
           GetGuiSimSettings().masterModels[slot][0] != 0;
}

long BuildFailed(long value, long index) {
    PostNcMessage(-3909, value, Origin(423, index), 0);
    g_buildFailure = 1;
    return -1;
}

// The turning form of a stock just built from a work model: a copy of the shape's revolved form,
// which the work set-up builds when the shape has none. The form's error is the result, with the
// dexel model kept; a stock whose form cannot even be created is given up.
long GiveStockRevolvedForm(long slot, WorkShapeRecord* shape) {
    QXLstock* stock = g_slots[slot];
    if (stock->rvl == nullptr) stock->rvl = slCreateRvl();
    if (stock->rvl == nullptr) {
        slBassThreadPoolWait();
        g_slots[slot] = qxlDestroyStock(stock);
        return 0;
    }
    stock->rvlFacetsCurrent = 0;
    long result = 0;
    if (shape->rvl == nullptr && shape->source != nullptr) {
        result = BuildWorkRevolvedForm(shape->source);
        shape->rvl = shape->source->rvl;
    }
    if (shape->rvl == nullptr) {
        stock->rvl = slDestroyRvl(stock->rvl);
        return result;
    }
    if (const long r = slCopyRvl(stock->rvl, shape->rvl); r != 0) {
        stock->rvl = slDestroyRvl(stock->rvl);
        return r;
    }
    return result;
}

} // namespace

long BuildStockFromWorkModel(long slot, WorkShapeRecord* shape) {
    if (!ValidSlot(slot) || shape == nullptr) return -1;
    if (shape->shapeCode == 0) return 0;
    // The work set-up builds missing facets (finer circles with start option 59).
    if (shape->facets == nullptr && shape->source != nullptr) {
        const long r = LoadWorkModelFacets(shape->source, StartOption(kFieldFineWorkFacets) ? 180 : 36, 0);
        if (r < 0) return BuildFailed(r, 1);
        shape->facets = shape->source->facets;
    }
    if (shape->facets == nullptr) return BuildFailed(-9998, 2);

    tagBassItems items{};
    bool carried = false;
    if (g_slots[slot] != nullptr) {
        if (g_slots[slot]->bass != nullptr) carried = slGetBassAllItems(g_slots[slot]->bass, &items) >= 0;
        slBassThreadPoolWait(); // queued cuts of the old stock write into it
        DetachStockFromModel(slot);
        g_slots[slot] = qxlDestroyStock(g_slots[slot]);
    }
    QXLstock* stock = qxlCreateStock();
    if (stock == nullptr) return BuildFailed(0, 3);
    stock->bass = slCreateBass();
    if (stock->bass == nullptr) {
        qxlDestroyStock(stock);
        return BuildFailed(0, 3);
    }
    // A stock that is to come from the slot's master model keeps the model's default resolution.
    if (carried)
        slSetBassAllItems(stock->bass, &items);
    else if (!SlotHasMasterModel(slot)) {
        slGetBassAllItems(stock->bass, &items);
        items.factor = -1.0;
        items.level = shape->precisionLevel;
        slSetBassAllItems(stock->bass, &items);
    }
    if (slBuildBassFacets(stock->bass, shape->facets, 0, qxpos{0, 0, 0}) != 0) {
        qxlDestroyStock(stock);
        return BuildFailed(0, 3);
    }
    g_slots[slot] = stock;
    long result = 0;
    // A lathe programmed in diameters, not toolform's mill-turn switch.
    if (GetCoordinateState().DiameterProgramming == 1 && StartOption(kFieldStockRevolvedForm))
        result = GiveStockRevolvedForm(slot, shape);
    if (g_slots[slot] == nullptr) return BuildFailed(0, 4);
    // The read that follows gives its model a pipeline and a box tree of its own.
    g_treeOwed[slot] = g_treeLeftToRead && result == 0;
    if (g_treeOwed[slot]) return 0;
    if (AsyncSubtraction()) slBassSubtractInit(g_slots[slot]->bass);
    // The touch tests (skip moves, contact searches) run on the model's box tree, as for a stock
    // loaded from a file.
    const long tree = BuildStockTree(g_slots[slot]);
    return result != 0 ? result : tree;
}

StockTreeLeftToRead::StockTreeLeftToRead(bool on) : m_kept(g_treeLeftToRead) {
    g_treeLeftToRead = on || m_kept;
}

StockTreeLeftToRead::~StockTreeLeftToRead() {
    g_treeLeftToRead = m_kept;
    if (m_kept) return;
    for (long slot = 0; slot < kStockSlotCount; ++slot) {
        if (!g_treeOwed[slot]) continue;
        g_treeOwed[slot] = false;
        QXLstock* stock = g_slots[slot];
        if (stock == nullptr || stock->bass == nullptr) continue;
        if (AsyncSubtraction()) slBassSubtractInit(stock->bass);
        BuildStockTree(stock);
    }
}

long ResetStockSettingPosition(long slot) {
    if (!IsDexelEdition()) return 0;
    QXLstock* stock = GetStockSlot(slot);
    if (stock == nullptr || qxlSetStockSettingPos(stock, qxpos{0, 0, 0}) != 0) {
        SetMessageOrigin(Origin(377, 1));
        return -9999;
    }
    return 0;
}

long DestroyStockSlot(long slot) {
    if (!ValidSlot(slot)) return -1;
    slBassThreadPoolWait(); // queued cuts write into the stock
    DetachStockFromModel(slot);
    g_slots[slot] = qxlDestroyStock(g_slots[slot]);
    return 0;
}

long FreeStockSlots() {
    DestroyWorkSolids(-1);
    FreeStockDragMeshes();
    FreeWorkEditSave();
    // Queued cuts and volume tasks write into the stocks: none may be running when they go.
    slBassThreadPoolWait();
    if (IsDexelEdition()) {
        for (long slot = 0; slot < kStockSlotCount; ++slot) {
            DetachStockFromModel(slot);
            g_slots[slot] = qxlDestroyStock(g_slots[slot]);
        }
        slBassThreadPoolTerm();
    }
    g_toolChangeStock = qxlDestroyTCStock(g_toolChangeStock);
    return 0;
}

long guiGetEnableShowRvl() {
    if (GetNcMachineSettings().lathe == 0) return 0;
    for (const QXLstock* stock : g_slots)
        if (stock != nullptr && stock->rvl == nullptr) return 0;
    return 1;
}

QXLtcstock*& ToolChangeStock() {
    return g_toolChangeStock;
}

void CollectStockCutResults() {
    if (!AsyncSubtraction() || !IsDexelEdition()) return;
    for (long slot = 0; slot < kStockSlotCount; ++slot) {
        QXLstock* stock = g_slots[slot];
        if (stock == nullptr || stock->bass == nullptr) continue;
        const int32_t r = slBassSubtractGetResult(stock->bass);
        if (r != 0) {
            // The work item of the slot has been cut and is no longer as saved. It is not marked
            // changed: that bit has the next build read the stock from the work's file again, which
            // would throw the cut away (a cut made on the calling thread marks nothing either).
            if (tagWrkJigItem* work = FindWorkJigItem(kKindWork, static_cast<int32_t>(slot)); work != nullptr)
                work->flags &= ~kItemSaved;
            slBassSubtractResetResult(stock->bass);
            if (r == -6)
                PostNcMessage(-9001, 0, Origin(460, 1), 1);
            else if (r < 0)
                PostNcMessage(-7905, 0, Origin(460, 2), 1);
        }
        slBassSubtractUpdateZMap(stock->bass);
    }
}

long ApplyMillCutToRvlStock(long) {
    return 0;
}

StockSectionSettings& GetStockSectionSettings() {
    static StockSectionSettings settings;
    return settings;
}

long ClearStockSection() {
    if (!IsDexelEdition()) return 0;
    const int mode = GetStockSectionSettings().mode;
    for (QXLstock* stock : g_slots) {
        if (stock == nullptr) continue;
        if (stock->bass != nullptr) slSetBassViewSec(stock->bass, 0, 0, qxpos{0, 0, 0}, 0, mode);
        if (stock->rvl != nullptr) slClearRvlSection(stock->rvl);
    }
    return 0;
}

long ApplyStockSection() {
    if (!IsDexelEdition()) return 0;
    const StockSectionSettings& s = GetStockSectionSettings();
    if (s.on != 1) return ClearStockSection();
    const int code = std::abs(s.axis);
    const int plane = code == 56 ? 601 : code == 57 ? 602 : code == 58 ? 603 : 0;
    const long side = s.axis < 0 ? 1 : 0;
    for (QXLstock* stock : g_slots) {
        if (stock == nullptr) continue;
        if (stock->bass != nullptr) slSetBassViewSec(stock->bass, 1, plane, s.point, side, s.mode);
        if (stock->rvl != nullptr) {
            const qxpos p{s.point.x - stock->settingPos.x, s.point.y - stock->settingPos.y,
                          s.point.z - stock->settingPos.z};
            slSetRvlSection(stock->rvl, plane, p, side, s.mode);
        }
    }
    return 0;
}

void FinishStockCuts() {
    if (!AsyncSubtraction() || !IsDexelEdition()) return;
    slBassThreadPoolWait();
    for (QXLstock* stock : g_slots)
        if (stock != nullptr && stock->bass != nullptr) slBassSubtractUpdateZMap(stock->bass);
}

void GetStockSlotMinMax(long slot, double min[3], double max[3], const double offset[3]) {
    QXLstock* stock = GetStockSlot(slot);
    if (!IsDexelEdition() || stock == nullptr || stock->bass == nullptr || min == nullptr || max == nullptr)
        return;
    qxpos lo, hi;
    if (slMinMaxBass(&lo, &hi, stock->bass) != 0) return;
    tagMinMax3 box{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    slRotate3DMinMaxD(&box, &stock->bass->mMc);
    const double zero[3] = {0, 0, 0};
    const double* d = offset != nullptr ? offset : zero;
    min[0] = box.xmin + d[0], min[1] = box.ymin + d[1], min[2] = box.zmin + d[2];
    max[0] = box.xmax + d[0], max[1] = box.ymax + d[1], max[2] = box.zmax + d[2];
}

wchar_t IsStdStockName(const wchar_t* path) {
    if (path == nullptr || path[0] == 0) return 1;
    const std::wstring text(path);
    const size_t cut = text.find_last_of(L"\\/:");
    const std::wstring name = text.substr(cut == std::wstring::npos ? 0 : cut + 1).substr(0, 260);
    return name.compare(0, 14, L"_qx$stdstock__") == 0 && name.size() >= 14 ? 1 : 0;
}
