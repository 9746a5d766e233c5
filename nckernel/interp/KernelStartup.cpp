#include "nckernel/interp/KernelStartup.h"
#include "nckernel/GuiWorkEdit.h"

#include "nckernel/cnc/CNC.h"
#include "nckernel/dialects/StatusFormatter.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/views/HoleViews.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/KernelServices.h"
#include "nckernel/interp/LatheContourMoves.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/motion/WordDuplication.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ToolPathSearch.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/nctext/NcMessageLog.h"
#include "nckernel/views/StatusItems.h"

#include "common/QxFile.h"
#include "cutsolid/slbass.h"
#include "toolform/toolstock.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <thread>

namespace {

KernelStartParams g_params;
double g_tolerance = 1e-6;

constexpr long kMaxWorkers = 16;
constexpr long kOriginKeepLastCopy = 357 | 1 << 24;

std::wstring WithSeparator(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
    return folder;
}

// Copies an existing file to the work folder as "last" with the extension; a missing file is no error.
void KeepLastCopy(int kind, const wchar_t* extension) {
    std::wstring path;
    if (GetKernelPath(kind, 0, path) != 0 || !CQxFile::Exists(path.c_str())) return;
    const NcKernelSettings& settings = GetNcKernelSettings();
    const std::wstring& folder =
        settings.appDataFolder.empty() ? settings.workFolder : settings.appDataFolder;
    if (folder.empty()) return;
    const std::wstring target = WithSeparator(folder) + L"last" + extension;
    // A copy that cannot be made (a read-only or missing folder) is reported; the stop goes on.
    if (!platform::CopyFileReplace(path, target)) {
        SetMessageWordText(target);
        PostNcMessage(-9998, 0, kOriginKeepLastCopy, 1);
    }
}

} // namespace

KernelStartParams& GetKernelStartParams() {
    return g_params;
}

long KernelWorkerCount(unsigned hardwareThreads, bool singleThread) {
    if (singleThread) return 1;
    const long n = static_cast<long>(hardwareThreads) - 1;
    return std::clamp(n, 1L, kMaxWorkers);
}

double GetKernelTolerance() {
    return g_tolerance;
}

void InitKernelState() {
    ResolveStatusItemLabels();
    if (GetStatusRecord() == nullptr) CreateStatusRecord();
    NcKernelSettings& settings = GetNcKernelSettings();
    std::wstring kernelFolder = WithSeparator(g_params.kernelFolder);
    // Each start takes its folder from its own parameters, never from an earlier start.
    settings.workFolder.clear();
    if (!g_params.workFolder.empty())
        settings.workFolder = WithSeparator(g_params.workFolder);
    else if (!kernelFolder.empty())
        settings.workFolder = kernelFolder;
    // Without either, temporary files go to the system's temporary folder, never the working folder.
    std::wstring temp;
    if (settings.workFolder.empty() && platform::GetTempFolder(temp))
        settings.workFolder = WithSeparator(temp);
    settings.workFile = WithSeparator(settings.workFolder) + L"_QXwrk_";

    // Translation pairs: at most 16, a missing target is a blank.
    CharConversionTable& conv = GetCharConversionTable();
    conv = CharConversionTable{};
    const std::wstring& pairs = g_params.translation;
    const size_t count = std::min<size_t>(16, (pairs.size() + 1) / 2);
    for (size_t i = 0; i < count; ++i) {
        conv.from[i] = pairs[2 * i];
        conv.to[i] = 2 * i + 1 < pairs.size() ? pairs[2 * i + 1] : L' ';
    }

    // Picks are marked in magenta and highlighted in yellow.
    GetPickOverlayColours() = PickOverlayColours{{255, 255, 0}, 0x00FF00FFu};

    // The current channel's magazine, with the holder arc division of the temporary settings.
    CreateCurrentToolMagazine();
    // The stock hooks of the edition, the per-move stock cut and the tool change's tool lookup.
    InstallKernelStockHooks(settings.productMode);
    InstallStockCutDispatch();
    InstallToolPathSearch();
    SetToolLookup(LookupChannelTool);
    // Reports read the tools of the loaded tool files.
    SetReportMagazineSource(ToolChannelMagazine);
    CreateWordDuplicationManager();
    ClearWordDuplications(GetWordDuplicationManager()->duplication);
    for (int list = 0; list <= 3; ++list)
        UnloadWorkJigItems(list);
    slBassThreadPoolInit(KernelWorkerCount(std::thread::hardware_concurrency(), g_params.singleThread));
    qxlSetDivCntTurnCutStock(g_params.fineTurnDivision ? 180 : 36);
    CreateWorkJigList(0);
    if (!HasMessageList() && InitMessageList() != 0) FreeMessageList();
    // Channel transforms and offsets from their start values; positions go through the chain.
    ResetCoordinateState();
    InvalidateWorkTableSnapshot();
    g_tolerance = g_params.tolerance > 0.0 ? g_params.tolerance : 1e-6;
}

void ShutdownKernelFiles() {
    CncTermDialect();
    CloseMessageLog();
    KeepLastCopy(101, L".log");
    CloseMotionFile();
    FreeProgramIndex();
    FreeEveryPathPointList();
    KeepLastCopy(18, L".txt");
}

void ReleaseKernelObjects() {
    FreeCommandDefinitions();
    DestroyStatusFormatter();
    DestroyStatusRecord();
    FreePickList();
    ResetHoleReportState();
    guiShowAxisWorkEdit(nullptr);
    DestroyAllKernelViews();
    // The model carries works by their stocks' pointers: it goes before the stocks do.
    UnloadMachineModel();
    for (int list = 0; list <= 3; ++list) {
        UnloadWorkJigItems(list);
        FreeWorkJigList(list);
    }
    // Every tool channel goes when the kernel ends; the stocks go with the cutting pool, after it
    // has finished what it holds for them.
    DestroyToolMagazines(0);
    ClearAllChannelAttachments();
    FreeStockSlots();
    DestroyWordDuplicationManager();
    DeleteToolDirectionOrientation();
    FreeRotaryAxes();
    FreeMessageList();
    ClearGraphRecords();
    DestroyActiveCnc();
    // The last finished lathe cycle's record is kept for the next cycle block; none comes now, and
    // a restarted kernel must not start with it.
    FreeLastLatheCycle();
}
