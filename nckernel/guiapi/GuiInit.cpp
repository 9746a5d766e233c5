// Start and stop of the kernel library and the exports the host calls around them.

#include "nckernel/views/ToolTraceCircles.h"
#include "nckernel/GuiKernel.h"

#include "nckernel/coords/CutColorShades.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/ViewFit.h"
#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/guiapi/BatchWorkBackup.h"
#include "nckernel/guiapi/GuiCutColours.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/SectionSettings.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/ToolPathDisplay.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStartup.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/PointStacks.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/Measure.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slutil.h"
#include "machmodel/machmodel.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <exception>

namespace {

tagColorMap* g_colorMap = nullptr;

// The box a view fits to for one item of the set-ups: a work's stock (or facets) at its machine
// position, a jig's or chuck's facets in the set-up that holds it; -1 for an item of no set-up.
long ItemMinMax(const tagWrkJigItem* item, double min[3], double max[3]) {
    if (item == nullptr) return -1;
    for (int slot = 0; slot < kWudCount; ++slot) {
        const tagWUD* wud = GetWorkJigList(slot);
        if (wud == nullptr) continue;
        for (const tagWrkJigItem* work = wud->works; work != nullptr; work = work->next) {
            if (work != item) continue;
            qxpos at = work->pos;
            ProgramToMachinePoint(&at);
            std::fill_n(min, 3, 0.0);
            std::fill_n(max, 3, 0.0);
            return GetWorkJigItemMinMax(work->id, min, max, at);
        }
        for (const tagWrkJigItem* chain : {wud->jigs, wud->chucks})
            for (const tagWrkJigItem* other = chain; other != nullptr; other = other->next)
                if (other == item) return GetWorkJigItemBox(slot, item, min, max);
    }
    return -1;
}

int CurrentSetup() {
    const NcChannelTable& table = GetNcChannelTable();
    if (table.current < 0 || table.current >= kNcChannelCount) return -1;
    const int32_t setup = table.records[table.current].pathListIndex;
    return setup >= 0 && setup < kWudCount ? setup : -1;
}

int MachineModelSlot() {
    return GetKernelMachineModel().slot;
}

long MachineModelWorldBox(int slot, double min[3], double max[3]) {
    qxpos lo{}, hi{}, centre{};
    double size = 0;
    if (const long r = vmlGetWorldMinMax(slot, &lo, &hi, &centre, &size); r != 0) return r;
    min[0] = lo.x, min[1] = lo.y, min[2] = lo.z;
    max[0] = hi.x, max[1] = hi.y, max[2] = hi.z;
    return 0;
}
size_t g_stackCapacity = kPointStackBase;

// Switch ranges that guiInitParamFields takes over.
constexpr int kCopiedFlags[][2] = {{0, 5}, {7, 9}, {11, 33}, {35, 65}, {69, 71}, {75, 76}};

// Texts kept while their switch is on: {switch, slot} for szText[1..4] and szPath[0..13].
constexpr int kTextSwitches[4] = {9, 11, 13, 28};
constexpr int kPathSwitches[14] = {8, 12, 23, 24, 25, 26, 27, 38, -1, 39, 40, -1, 73, 74};

void TakeTexts(const tagGUIPackParams& pack, KernelParamFields& f) {
    for (int k = 0; k < kParamTextCount; ++k) {
        f.texts[k].clear();
        f.hasText[k] = false;
    }
    for (int k = 1; k <= 4; ++k) {
        if (!f.flags[kTextSwitches[k - 1]]) continue;
        f.texts[k - 1] = PackTextAt(pack, k);
        f.hasText[k - 1] = true;
    }
    for (int k = 0; k <= 13; ++k) {
        const int sw = kPathSwitches[k];
        if (sw < 0 || !pack.bFlag[sw]) continue;
        // The test-log path: szPath[12] when its switch is set, else szPath[13] with the other one.
        if (k == 13 && pack.bFlag[73]) continue;
        f.texts[4 + k] = PackPathAt(pack, k);
        f.hasText[4 + k] = true;
    }
}

// Hands the fields the kernel start reads to their owners; the edition is known by now.
void ApplyStartFields(const KernelParamFields& f) {
    KernelStartParams& start = GetKernelStartParams();
    // Path 0 is the command line's batch file, not a folder; path 1 is the temporary-files folder.
    start.workFolder = ParamPath(1) ? *ParamPath(1) : std::wstring();
    start.translation = ParamText(3) ? *ParamText(3) : std::wstring();
    // One cutting worker is a choice of the dexel editions only.
    start.singleThread = f.flags[kFieldSingleThread] != 0 && IsDexelEdition();
    start.fineTurnDivision = f.flags[kFieldFineTurnDivision] != 0;
    NcKernelSettings& s = GetNcKernelSettings();
    s.batchMode = f.flags[kFieldBatch] != 0;
    s.noWarning = f.flags[kFieldNoWarning] != 0;
    s.autoExe = f.flags[kFieldAutoExe] != 0;
    s.NoToolOffsetsOption = f.flags[kFieldNoLengthComp] != 0;
    s.timeContinuousRuns = f.flags[kFieldRunTime] != 0;
    s.lookAheadTrace = f.flags[kFieldTrace] != 0;
    GetIndexStepSettings().RotaryStepOption = f.flags[kFieldRapidIndexRotation] != 0 ? 1 : 0;
    // The variable file that every reset hands to the dialect.
    InitProgramState& init = GetInitProgramState();
    const std::wstring* restartFile = ParamPath(7);
    init.dialectFileFlag = f.flags[kFieldRestartFile] != 0 && restartFile ? 1 : 0;
    init.dialectFilePath = init.dialectFileFlag ? *restartFile : std::wstring();
}

void FreeParamTexts() {
    KernelParamFields& f = GetParamFields();
    for (int k = 0; k < kParamTextCount; ++k) {
        f.texts[k].clear();
        f.texts[k].shrink_to_fit();
        f.hasText[k] = false;
    }
}

int CopyBounded(wchar_t* dst, size_t dstChars, const wchar_t* src, size_t limit, bool append) {
    constexpr int kEinval = 22, kErange = 34, kTruncate = 80;
    if (!dst || dstChars == 0) return kEinval;
    if (!src) {
        dst[0] = 0;
        return kEinval;
    }
    size_t start = 0;
    if (append) {
        while (start < dstChars && dst[start] != 0)
            ++start;
        if (start == dstChars) return kEinval; // the destination is not terminated
    }
    size_t n = 0;
    while (src[n] != 0 && n < limit)
        ++n;
    const size_t room = dstChars - 1 - start;
    const bool cut = n > room;
    std::copy_n(src, std::min(n, room), dst + start);
    dst[start + std::min(n, room)] = 0;
    if (cut) return append ? kErange : kTruncate;
    return 0;
}

} // namespace

tagColorMap* KernelColorMap() {
    return g_colorMap;
}

long guiInitParamFields(tagGUIPackParams pack) {
    KernelParamFields& f = GetParamFields();
    f.memorySize = pack.lValue[8];
    f.second = pack.lValue[9];
    f.thickness = pack.dValue[0];
    std::copy_n(pack.dValue + 1, 3, f.numbers);
    std::fill(std::begin(f.flags), std::end(f.flags), int16_t{0});
    for (const auto& r : kCopiedFlags)
        for (int i = r[0]; i <= r[1]; ++i)
            f.flags[i] = pack.bFlag[i];
    TakeTexts(pack, f);
    const long result = InitEnvironmentInfo();
    ApplyStartFields(f);
    return result;
}

long guiInitDll(long flags) {
    ResetMachineSettings();
    GetKernelStartParams().tolerance = GetDebugSettings().values[2];
    InitKernelState();
    // Views draw (and moves play step by step) until a caller withdraws the permission.
    GetMachineAnimationState().redrawCounter = 1;
    if (!g_colorMap) {
        g_colorMap = slCreateColorMap();
        if (g_colorMap) slColorMap(g_colorMap);
    }
    // The stock display picks its shades from the table; every entry gets its row now.
    if (g_colorMap) {
        AllocCutColorShades(g_colorMap);
        for (int n = 0; n < kCutColorEntries; ++n)
            SetCutColorEntry(n);
    }
    long result = AllocPointStacks(g_stackCapacity) == 0 ? 0 : -1;
    ResetToolTraceCircles();
    InstallToolTraceCircles();
    if (flags & 1) {
        InstallViewLayers();
    } else if (flags & 2) {
        OstrelMode() = 1;
        InstallOstrelViewLayers();
    } else {
        result = -1;
    }
    vmlInitDll();
    MachineModelInUse() = true;
    // The main views fit to the kernel's scene box: the set-ups' items and the DXF drawings shown.
    ViewSceneSource scene = GetViewSceneSource();
    scene.sceneBox = GetSceneExtent;
    // Shaded views centre on their works, machine-model views on the machine model.
    scene.itemMinMax = ItemMinMax;
    scene.currentSetup = CurrentSetup;
    scene.machineModelSlot = MachineModelSlot;
    scene.worldMinMax = MachineModelWorldBox;
    SetViewSceneSource(scene);
    if (GetParamFields().flags[kFieldFixedArcDiv]) {
        slSetRvlArcDiv(1);
        qxlSetBiteArcDiv(1);
    }
    CaptureSimSettingsDefaults();
    ResetModelCompSettings();
    ResetSectionSettings();
    return result;
}

void guiTermDll() {
    RemoveBatchWorkBackups();
    ResetModelCompSettings();
    GradientBackgroundSwitch() = false;
    StrokeCompatReportSwitch() = false;
    FreeCutColorShades();
    ClearCutColorBands();
    if (g_colorMap) {
        slDestroyColorMap(g_colorMap);
        g_colorMap = nullptr;
    }
    FreeParamTexts();
    EnvironmentInfo& env = GetEnvironmentInfo();
    std::fill(std::begin(env.date), std::end(env.date), L'\0');
    slGetDateToday(env.date, 32);
    // The log copies touch the file system: a failure is reported, and the stop goes on.
    try {
        ShutdownKernelFiles();
    } catch (const std::exception&) {
        SetMessageWordText(GetNcKernelSettings().appDataFolder);
        PostNcMessage(-9998, 0, 0x0100014C, 0);
    }
    ReleaseKernelObjects();
    FreePointStacks();
    ClearMeasureState(); // a line element's pending planes
    FreeViewLayers();
    FreeToolTraceCircles();
    // The host names the data folder for each start; the next start must not write into this one's.
    GetNcKernelSettings().appDataFolder.clear();
    // Last: the stop's own messages above still show their texts.
    ReleaseMessageTexts();
}

void guiSetFrameHwnd(platform::INotificationSink* frame) {
    SetKernelNotificationSink(frame);
}

void guiSetRunNo(long runNumber) {
    // Set once before the first job; the simulation worker reads it for its temporary file names.
    SetKernelRunNumber(runNumber);
}

void guiSetLsStackSize(long n) {
    const size_t capacity = PointStackCapacityFor(n);
    if (AllocPointStacks(capacity) == 0) g_stackCapacity = capacity;
}

long guiGetMajorVersion() {
    return 27;
}

void guiSetDebugSetting(tagGUIPackParams& pack) {
    CQxDebugSettings& d = GetDebugSettings();
    d.debug[0] = pack.bFlag[0] != 0;
    d.debug[1] = pack.bFlag[1] != 0;
}

void guiGetDebugSetting(tagGUIPackParams& pack) {
    const CQxDebugSettings& d = GetDebugSettings();
    SetPackFlag(pack, 0, d.debug[0]);
    SetPackFlag(pack, 1, d.debug[1]);
}

void guiSetTempEnvSetting(tagGUIPackParams& pack) {
    CQxDebugSettings& d = GetDebugSettings();
    for (int i = 0; i < 8; ++i)
        SetTempEnvFlag(i, pack.bFlag[i] != 0 ? 1 : 0);
    d.ninth = pack.bFlag[8] != 0;
    d.arcDivisionMode = pack.lValue[8];
    std::copy_n(pack.dValue, 3, d.values);
}

void guiGetTempEnvSetting(tagGUIPackParams& pack) {
    const CQxDebugSettings& d = GetDebugSettings();
    SetPackFlag(pack, 0, GetTempEnvFlag(0) != 0);
    SetPackFlag(pack, 1, GetTempEnvFlag(1) != 0);
    std::copy_n(d.values, 3, pack.dValue);
}

int unisncpy_s(wchar_t* dst, size_t dstChars, const wchar_t* src, size_t) {
    return CopyBounded(dst, dstChars, src, static_cast<size_t>(-1), false);
}
int inusncpy_s(wchar_t* dst, size_t dstChars, const wchar_t* src, size_t count) {
    return unisncpy_s(dst, dstChars, src, count);
}
int unisncat_s(wchar_t* dst, size_t dstChars, const wchar_t* src, size_t count) {
    return CopyBounded(dst, dstChars, src, count, true);
}
int inusncat_s(wchar_t* dst, size_t dstChars, const wchar_t* src, size_t count) {
    return unisncat_s(dst, dstChars, src, count);
}
wchar_t _uniconv(wchar_t c) {
    return c;
}
wchar_t _inuconv(wchar_t c) {
    return c;
}

long guiGetParamFieldU(long field) {
    switch (field) {
    case 16:
    case 32:
    case 33:
    case 41:
    case 42:
    case 54:
    case 55:
    case 58:
    case 71:
        return GetParamFields().flags[field];
    default:
        return 0;
    }
}

long guiGetParamFieldC(long field, wchar_t* buffer) {
    if (field == 1 && buffer) {
        if (const std::wstring* t = ParamText(1)) CopyWideText(buffer, 256, *t);
    }
    return 0;
}

void guiSetParamFieldsAfterLoadPrj() {
    KernelParamFields& f = GetParamFields();
    if (f.memorySize > 0) {
        KernelModelMemory() = static_cast<int64_t>(f.memorySize) * 1048576;
        f.memorySize = 0;
    }
    if (f.thickness > 0.0) {
        for (int slot = 0; slot < 4; ++slot) {
            const tagWUD* w = GetWorkJigList(slot);
            for (tagWrkJigItem* first : {w ? w->works : nullptr, w ? w->jigs : nullptr})
                for (tagWrkJigItem* item = first; item; item = item->next)
                    item->shape.prec = f.thickness;
        }
        f.thickness = 0.0;
    }
}

long guiGetLineColorMode() {
    static constexpr long kBits[4] = {1, 2, 8, 4};
    const int mode = GetGuiSimSettings().lineColorMode;
    return mode >= 0 && mode < 4 ? kBits[mode] : 0;
}

void guiSetLineColorMode(long bits) {
    int16_t& mode = GetGuiSimSettings().lineColorMode;
    if (bits & 1)
        mode = 0;
    else if (bits & 2)
        mode = 1;
    else if (bits & 4)
        mode = 3;
    else if (bits & 8)
        mode = 2;
}

long guiGetLineColorModePrj() {
    return GetGuiSimSettings().lineColorMode;
}

void guiSetLineColorModePrj(long mode) {
    GetGuiSimSettings().lineColorMode = mode == 1 ? 1 : 0;
}

void guiUpdateLineColor() {
    RebuildToolPathDisplay();
}

std::atomic<int16_t>* guiGetGuiStop() {
    return &GetUserStopRequest();
}

void guiSetGuiStop(int16_t value) {
    GetUserStopRequest().store(value);
}

int16_t guiGetGuiStopFlag() {
    return GetRunControlState().stoppedByUser;
}

void guiSetGuiStopFlag(int16_t value) {
    GetRunControlState().stoppedByUser = value;
}

int16_t guiGetProgramStopFlag() {
    return GetRunControlState().stoppedAtProgramStop;
}
