#include "simstudio/shell/NcKernelShell.h"

#include "simstudio/shell/CommandLineInfo.h"
#include "simstudio/shell/NcStatWnd.h"

#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiInactive.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiModelCompare.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiPick.h"
#include "nckernel/GuiSafeMonitor.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiToolpathDxf.h"
#include "nckernel/GuiVmMotion.h"
#include "nckernel/GuiWorkRecorder.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/NcData.h"
#include "nckernel/NcDataManager.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/interp/RunControl.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {
// The kernel library's thickness check is an export with an empty body, and it has no model
// comparison yet; these report failure so that no caller takes them for done.
constexpr long kNotAvailable = -1;
// The kernel's path buffers: 259 characters and the terminator.
constexpr std::size_t kPathBuffer = 260;
} // namespace

long CCLInfo::InitKernelParamFields() {
    auto pack = std::make_unique<tagGUIPackParams>();
    FillKernelParamFields(*pack);
    return guiInitParamFields(*pack);
}

void NcKernelShell::ConnectFrame(platform::INotificationSink* frame) {
    guiSetFrameHwnd(frame);
}

long NcKernelShell::guiGetErrorCount() {
    return ::guiGetErrorCount();
}

tagMessage* NcKernelShell::guiGetError() {
    return ::guiGetError();
}

long NcKernelShell::guiSetSimErrorDetected(std::int16_t flag) {
    return ::guiSetSimErrorDetected(flag);
}

long NcKernelShell::guiSetCurVmCompID(long id) {
    return ::guiSetCurVmCompID(id);
}

long NcKernelShell::guiSetHiLightVmComp() {
    return ::guiSetHiLightVmComp();
}

long NcKernelShell::guiVmAllUnload() {
    return ::guiVmAllUnload();
}

long NcKernelShell::guiSetManualTool(long passed, long tool, std::int16_t setModal) {
    return ::guiSetManualTool(passed, tool, setModal);
}

long NcKernelShell::guiManuSetIdxhead(long number) {
    return ::guiManuSetIdxhead(number);
}

long NcKernelShell::guiInitPickQxView(long targets) {
    return ::guiInitPickQxView(targets);
}

long NcKernelShell::guiTermPickQxView() {
    return ::guiTermPickQxView();
}

long NcKernelShell::guiGetMacroID() {
    return ::guiGetMacroID();
}

std::wstring NcKernelShell::PnumChr() {
    std::wstring letters;
    CNcDataManager::GetInstance().GetPnumChr(letters);
    return letters;
}

long NcKernelShell::guiMdbgSetStepOver() {
    return ::guiMdbgSetStepOver();
}

long NcKernelShell::guiMdbgSetStepOut() {
    return ::guiMdbgSetStepOut();
}

void NcKernelShell::guiMdbgSetTrace(long level) {
    ::guiMdbgSetTrace(level);
}

long NcKernelShell::guiMdbgOpenPartTrace() {
    return ::guiMdbgOpenPartTrace();
}

void NcKernelShell::guiMdbgClosePartTrace() {
    ::guiMdbgClosePartTrace();
}

void NcKernelShell::guiMdbgResetPartTrace() {
    ::guiMdbgResetPartTrace();
}

std::wstring NcKernelShell::KernelPath(long kind, long index) {
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->lValue[8] = static_cast<std::int32_t>(kind);
    pack->lValue[9] = static_cast<std::int32_t>(index);
    if (::guiGetPathName(pack.get()) != 0) return std::wstring();
    return platform::GetUtf16(pack->szPath[0]);
}

namespace {
// A pack of the path table: kind and index 0 and the path; null for a path longer than the pack's
// field holds, which cut would name another file and start the kind's dialogs in another folder.
std::unique_ptr<tagGUIPackParams> PathPack(long kind, const std::wstring& path) {
    if (platform::Utf16Length(path) >= kPathBuffer) return nullptr;
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->lValue[8] = static_cast<std::int32_t>(kind);
    pack->lValue[9] = 0;
    platform::PutUtf16(pack->szPath[0], path);
    return pack;
}
} // namespace

void NcKernelShell::SetKernelPath(long kind, const std::wstring& path) {
    if (const auto pack = PathPack(kind, path)) ::guiSetPathName(*pack);
}

void NcKernelShell::SetKernelFolder(long kind, const std::wstring& path) {
    if (const auto pack = PathPack(kind, path)) ::guiSetDirName(*pack);
}

void NcKernelShell::guiInitPathName() {
    ::guiInitPathName();
}

void NcKernelShell::guiFilesDelete() {
    ::guiFilesDelete();
}

long NcKernelShell::guiGetPickInfo(long* attributes, long* count) {
    return ::guiGetPickInfo(attributes, count);
}

long NcKernelShell::guiSetPickAttr(long attributes) {
    return ::guiSetPickAttr(attributes);
}

long NcKernelShell::guiGetVmPickedCompID() {
    return ::guiGetVmPickedCompID();
}

void NcKernelShell::guiClearColDetailTool() {
    ::guiClearColDetailTool();
}

void NcKernelShell::guiTermModelComp() {
    ::guiTermModelComp();
}

void NcKernelShell::guiSetGuiStopFlag(std::int16_t value) {
    ::guiSetGuiStopFlag(value);
}

long NcKernelShell::guiSetShowMessMode(long kindMask) {
    return ::guiSetShowMessMode(kindMask);
}

long NcKernelShell::guiGetIdxheadLibName(std::wstring& name) {
    wchar_t buffer[kPathBuffer] = {};
    const long result = ::guiGetIdxheadLibName(buffer);
    name = buffer;
    return result;
}

long NcKernelShell::guiLoadIdxFile(const wchar_t* path) {
    return ::guiLoadIdxFile(path);
}

long NcKernelShell::NcFileCount(int channel) {
    return CNcStatWnd(channel).FileCount();
}

long NcKernelShell::LoadMaclib(bool quiet) {
    return CNcDataManager::GetInstance().LoadMaclib(quiet);
}

std::int16_t NcKernelShell::GetAutoDemoFlag() {
    return ::GetAutoDemoFlag();
}

void NcKernelShell::SetAutoDemoFlag(std::int16_t value) {
    ::SetAutoDemoFlag(value);
}

std::int16_t NcKernelShell::GetRewindFlag() {
    return ::GetRewindFlag();
}

void NcKernelShell::SetRewindFlag(std::int16_t value) {
    ::SetRewindFlag(value);
}

void NcKernelShell::guiSetPrjMasterMsf(const wchar_t* path) {
    ::guiSetPrjMasterMsf(path);
}

long NcKernelShell::guiResetMessage(long keepMask) {
    return ::guiResetMessage(keepMask);
}

void NcKernelShell::guiInitTestLog(const std::wstring& folder) {
    ::guiInitTestLog(folder);
}

void NcKernelShell::guiFileCloseForReadOnly(long kind, long index) {
    ::guiFileCloseForReadOnly(kind, index);
}

std::uint32_t NcKernelShell::guiSafeMon_GetBlocks() {
    return ::guiSafeMon_GetBlocks();
}

long NcKernelShell::guiGetMessageTotalCount() {
    return ::guiGetMessageTotalCount();
}

tagMessage* NcKernelShell::guiGetMessage(long shownIndex) {
    return ::guiGetMessage(shownIndex);
}

long NcKernelShell::guiGetOptAutoMode() {
    return ::guiGetOptAutoMode();
}

long NcKernelShell::guiGetMacroHideSingle() {
    return ::guiGetMacroHideSingle();
}

void NcKernelShell::guiSetMacroHideSingle() {
    ::guiSetMacroHideSingle();
}

std::atomic<std::int16_t>* NcKernelShell::guiGetGuiStop() {
    return ::guiGetGuiStop();
}

long NcKernelShell::guiGetParamFieldU(long slot) {
    return ::guiGetParamFieldU(slot);
}

namespace {
// The message filter group: taken with a mask like the switch groups; the kernel fills and applies it
// but reports -1 both ways.
constexpr int kKernelMessageFilterGroup = 24;
bool SwitchGroup(int group) {
    return group == 1 || group == 5 || group == kKernelMessageFilterGroup;
}
bool WordGroup(int group) {
    return group == 22;
}
// Groups whose first word the shell reads and changes; their other values stay as the kernel has them.
bool PackGroup(int group) {
    return group == 6 || group == 10;
}
} // namespace

long NcKernelShell::guiGetSimSetting(long group, tagGUIPackParams* pack) {
    return ::guiGetSimSetting(group, pack);
}

long NcKernelShell::guiSetSimSetting(long group, tagGUIPackParams* pack, std::uint8_t force) {
    return ::guiSetSimSetting(group, pack, force);
}

std::uint32_t NcKernelShell::guiGetSimSetting(int group) {
    if (!SwitchGroup(group) && !WordGroup(group) && !PackGroup(group)) return m_words[group];
    auto pack = std::make_unique<tagGUIPackParams>();
    if (::guiGetSimSetting(group, pack.get()) != 0 && group != kKernelMessageFilterGroup) return 0;
    return static_cast<std::uint32_t>(pack->lValue[8]);
}

std::uint32_t NcKernelShell::guiGetLoadSetting() {
    auto pack = std::make_unique<tagGUIPackParams>();
    ::guiGetLoadSetting(pack.get());
    return static_cast<std::uint32_t>(pack->lValue[8]);
}

long NcKernelShell::guiSetSimSetting(int group, std::uint32_t word, std::uint32_t mask, bool* resetNeeded) {
    if (resetNeeded) *resetNeeded = false;
    if (!SwitchGroup(group) && !WordGroup(group) && !PackGroup(group)) {
        m_words[group] = (m_words[group] & ~mask) | (word & mask);
        return 0;
    }
    auto pack = std::make_unique<tagGUIPackParams>();
    if (SwitchGroup(group)) {
        // The kernel changes only the switches named; the others keep their state.
        pack->lValue[8] = static_cast<std::int32_t>(word);
        pack->lValue[9] = static_cast<std::int32_t>(mask);
    } else {
        // The whole group goes back: read it first so that only the word changes.
        if (PackGroup(group) && ::guiGetSimSetting(group, pack.get()) != 0) return -1;
        pack->lValue[8] = static_cast<std::int32_t>((guiGetSimSetting(group) & ~mask) | (word & mask));
    }
    const long result = ::guiSetSimSetting(group, pack.get(), 0);
    // Group 1 reports a changed switch that the run cannot take over without a reset.
    if (resetNeeded && group == 1) *resetNeeded = pack->bFlag[0] == 1;
    return result;
}

long NcKernelShell::guiGetLineColorMode() {
    return ::guiGetLineColorMode();
}

void NcKernelShell::guiSetLineColorMode(long mode) {
    ::guiSetLineColorMode(mode);
}

long NcKernelShell::guiSetAnimSlider(long step) {
    return ::guiSetAnimSlider(step);
}

void NcKernelShell::guiUpdateLineColor() {
    ::guiUpdateLineColor();
}

void NcKernelShell::guiOutputWorkProperty(std::int16_t flags) {
    ::guiOutputWorkProperty(flags);
}

void NcKernelShell::guiSetVmOptionRender(long bits) {
    ::guiSetVmOptionRender(bits);
}

long NcKernelShell::guiDeleteToolPath() {
    return ::guiDeleteToolPath();
}

long NcKernelShell::guiGetStdBreakPoint() {
    std::int16_t bits = 0;
    ::guiGetStdBreakPoint(&bits);
    return bits;
}

void NcKernelShell::guiSetStdBreakPoint(int bits) {
    ::guiSetStdBreakPoint(static_cast<std::int16_t>(bits));
}

std::int16_t NcKernelShell::guiGetOpStop() {
    return ::guiGetOpStop();
}

std::int16_t NcKernelShell::guiGetOpSkip(long index) {
    return ::guiGetOpSkip(index);
}

long NcKernelShell::guiGetPrjLoadFile(long kind, long index, std::wstring& path, const std::wstring& project) {
    wchar_t buffer[1024] = {};
    const long result = ::guiGetPrjLoadFile(kind, index, buffer, project.c_str());
    path = result == 0 ? std::wstring(buffer) : std::wstring();
    return result;
}

long NcKernelShell::guiApplyPrjInterface() {
    return ::guiApplyPrjInterface();
}

long NcKernelShell::guiVmIsManualMoved() {
    return ::guiVmIsManualMoved();
}

long NcKernelShell::guiLoadVmAxisVal() {
    return ::guiLoadVmAxisVal();
}

void NcKernelShell::guiVmSetManualMoved(long flag) {
    ::guiVmSetManualMoved(flag);
}

void NcKernelShell::guiGetWorkRecorderSetting(long& on, long& triggers) {
    QxWorkRecorderSettings settings;
    ::guiGetWorkRecorderSetting(settings);
    on = settings.on;
    triggers = settings.triggers;
}

std::wstring NcKernelShell::guiGetWorkRecorderDataPath() {
    return ::guiGetWorkRecorderDataPath();
}

long NcKernelShell::WorkRecorderRecordCount() {
    std::vector<QxWorkRecord> records;
    ::guiGetWorkRecorderRecords(records);
    return static_cast<long>(records.size());
}

void NcKernelShell::guiWorkRecorderExecInit() {
    ::guiWorkRecorderExecInit();
}

void NcKernelShell::guiGetWorkRecorderRecords(std::vector<QxWorkRecord>& records) {
    ::guiGetWorkRecorderRecords(records);
}

std::int32_t NcKernelShell::guiGetWorkRecorderCountMax() {
    return ::guiGetWorkRecorderCountMax();
}

long NcKernelShell::guiWorkRecorderLoadWork(std::int32_t index, bool keepPaths) {
    return ::guiWorkRecorderLoadWork(index, keepPaths);
}

void NcKernelShell::guiWorkRecorderDeleteRecord(std::int32_t index) {
    ::guiWorkRecorderDeleteRecord(index);
}

void NcKernelShell::guiEnableWorkRecorder() {
    ::guiEnableWorkRecorder();
}

void NcKernelShell::guiDisableWorkRecorder() {
    ::guiDisableWorkRecorder();
}

void NcKernelShell::guiSetWorkRecorderDataPath(const std::wstring& path) {
    ::guiSetWorkRecorderDataPath(path);
}

std::vector<std::wstring> NcKernelShell::guiSafeMon_RestoreNc() {
    std::vector<std::wstring> files;
    ::guiSafeMon_RestoreNc(0, files);
    return files;
}

void NcKernelShell::guiSafeMon_RestoreWrk() {
    ::guiSafeMon_RestoreWrk();
}

long NcKernelShell::guiFileOpenMch(const wchar_t* path) {
    // Kept for the error-line report, which names the failing line's text, not the file.
    m_strMachineFile = path != nullptr ? path : L"";
    return ::guiFileOpenMch(path);
}

long NcKernelShell::MachineErrorLine(std::wstring& text) {
    wchar_t buffer[kPathBuffer] = {};
    long line = 0;
    if (::guiGetMchErrorLine(buffer, &line) != 0) line = 0;
    text = buffer;
    return line;
}

long NcKernelShell::MachineErrorFile(std::wstring& path) {
    std::wstring text;
    const long line = MachineErrorLine(text);
    path = line > 0 ? m_strMachineFile : std::wstring();
    return line;
}

long NcKernelShell::guiGetChCount() {
    return ::guiGetChCount();
}

long NcKernelShell::guiFileOpenTool(int channel, const wchar_t* path) {
    return ::guiLoadTolFile(channel, path, 0, false);
}

long NcKernelShell::guiCheckMsfFileVer(const wchar_t* path) {
    return ::guiCheckMsfFileVer(path);
}

long NcKernelShell::guiVmLoad(const wchar_t* path) {
    return ::guiVmLoad(path);
}

long NcKernelShell::guiVmUnload() {
    return ::guiVmUnload();
}

long NcKernelShell::guiVmErrCheck() {
    return ::guiVmErrCheck();
}

void NcKernelShell::AttachSetUpsToMachineModel() {
    // A refused station or item is reported through the kernel's messages.
    for (long channel = 0; channel < ::guiGetChCount(); ++channel)
        ::guiInitStationVm(channel, 0);
    for (long slot = 0; slot < ::guiGetWUDCnt(); ++slot)
        ::guiVmAttachWJ(slot);
}

long NcKernelShell::guiInitCompatiVmLoad() {
    return ::guiInitCompatiVmLoad();
}

void NcKernelShell::guiTermCompatiVmLoad() {
    ::guiTermCompatiVmLoad(nullptr, 0);
}

long NcKernelShell::guiVmSave(const wchar_t* path, long flags) {
    return ::guiVmSave(path, flags);
}

long NcKernelShell::guiGetVmErrListCount(long kind) {
    return ::guiGetVmErrListCount(kind);
}

long NcKernelShell::guiClearVmErrList() {
    return ::guiClearVmErrList();
}

long NcKernelShell::guiCheckVmModified() {
    return ::guiCheckVmModified();
}

long NcKernelShell::guiSetMessageStr(const wchar_t* text) {
    return ::guiSetMessageStr(text);
}

long NcKernelShell::OpenNcFiles(int channel, const std::vector<std::wstring>& paths) {
    return CNcStatWnd(channel).OpenFiles(CNcStatWnd::kReplace, paths);
}

long NcKernelShell::ClearNcProgram(int channel) {
    return CNcStatWnd(channel).OpenFiles(CNcStatWnd::kReplace, {});
}

long NcKernelShell::guiFileSaveWrk(long id, long mode, const wchar_t* path) {
    return ::guiFileSaveWrk(id, mode, path);
}

long NcKernelShell::guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) {
    return ::guiFileSaveWrkForBatch(id, mode, path);
}

long NcKernelShell::guiFileSaveWrkToStl(long id, const wchar_t* path) {
    return ::guiFileSaveWrkToStl(id, path);
}

long NcKernelShell::guiFileSaveWrkToDxf(long id, const wchar_t* path) {
    return ::guiFileSaveWrkToDxf(id, path);
}

long NcKernelShell::ContinuousRun() {
    contexec();
    return 0;
}

long NcKernelShell::SingleBlock() {
    blockexec();
    return 0;
}

long NcKernelShell::SimulationReset(int viewReset) {
    treset_sw(viewReset != 0 ? 1 : 0);
    return 0;
}

long NcKernelShell::ThicknessCheck(double thickness, const std::wstring&) {
    ::guiSetThickSetting(thickness);
    // The kernel's thickness check has no body: the job reports failure rather than a check not made.
    return kNotAvailable;
}

long NcKernelShell::ModelComparison() {
    return ::guiDoModelComp();
}

long NcKernelShell::LoadDxfDisplay(const std::wstring& path, int allLayers) {
    return ::guiLoadDxfDisplay(path.c_str(), allLayers);
}

long NcKernelShell::guiReBuildWJ() {
    return ::guiReBuildWJ();
}

long NcKernelShell::guiGetEnableShowRvl() {
    return ::guiGetEnableShowRvl();
}

long NcKernelShell::guiSafeMon_Record(long mode, long count) {
    return ::guiSafeMon_Record(mode, count);
}

void NcKernelShell::guiSafeMon_UnLink() {
    ::guiSafeMon_UnLink();
}

long NcKernelShell::guiSafeMon_IsRecording() {
    return ::guiSafeMon_IsRecording();
}

std::vector<std::wstring> NcKernelShell::SafeMonitorPrograms() {
    std::vector<std::wstring> files;
    ::guiSafeMon_GetNCforReplay(files);
    return files;
}

void NcKernelShell::guiSafeMon_Replay() {
    ::guiSafeMon_Replay();
}

void NcKernelShell::guiSetRedraw(int on) {
    ::guiSetRedraw(static_cast<int16_t>(on != 0 ? 1 : 0));
}

long NcKernelShell::guiFileNewWrk() {
    return ::guiFileNewWrk();
}

long NcKernelShell::guiConvertToWrk(const JobParamPack& pack) {
    // The typed lists fill the kernel's pack in order; the job refused strings that would be cut.
    auto kernelPack = std::make_unique<tagGUIPackParams>();
    const std::size_t ints = std::min<std::size_t>(pack.ints.size(), 64);
    for (std::size_t i = 0; i < ints; ++i)
        PackIntSlot(*kernelPack, static_cast<int>(i)) = pack.ints[i];
    const std::size_t values = std::min<std::size_t>(pack.values.size(), 64);
    for (std::size_t i = 0; i < values; ++i)
        kernelPack->dValue[i] = pack.values[i];
    const std::size_t strings = std::min<std::size_t>(pack.strings.size(), 16);
    for (std::size_t i = 0; i < strings; ++i) {
        const std::wstring& text = pack.strings[i];
        platform::PutUtf16(kernelPack->szPath[i], JobParamPack::kPathMax + 1, text);
    }
    const std::size_t shorts = std::min<std::size_t>(pack.shorts.size(), 96);
    for (std::size_t i = 0; i < shorts; ++i)
        kernelPack->bFlag[i] = pack.shorts[i];
    return ::guiConvertToWrk(kernelPack.get());
}

void NcKernelShell::ReportMessage(const std::wstring& text) {
    ::guiSetMessageStr(text.c_str());
}

long NcKernelShell::guiIsFileModifyNc(long channel) {
    return ::guiIsFileModifyNc(channel);
}

long NcKernelShell::NcFileModified(int channel, long file) {
    const CNcData* data = CNcDataManager::GetInstance().GetNcData(channel, file);
    return data && data->IsModified() == 1 ? 1 : 0;
}

std::vector<ShellStockItem> NcKernelShell::StockItems() {
    // The stock questions look at the first eight items, as many as the kernel's stock slots.
    constexpr long kStockRecords = 8;
    long works = 0;
    ::guiGetAllItemCntWJ(&works, nullptr, nullptr);
    const long count = std::min(works, kStockRecords);
    if (count <= 0) return {};
    std::vector<tagWrkJigInterface> records(static_cast<std::size_t>(count));
    const long got = ::guiGetWorkParamsWJ(-1, count, records.data());
    // -1: more items than room; the room is full.
    const long n = got < 0 ? count : std::min(got, count);
    std::vector<ShellStockItem> items;
    for (long i = 0; i < n; ++i) {
        const tagWrkJigInterface& r = records[static_cast<std::size_t>(i)];
        ShellStockItem item;
        item.id = r.id;
        for (int k = 0; k < kWorkNameLen && r.name[k]; ++k)
            item.name += r.name[k];
        items.push_back(std::move(item));
    }
    return items;
}

long NcKernelShell::guiIsModifiedStock(long id) {
    return ::guiIsModifiedStock(id);
}

long NcKernelShell::guiGetTUDCnt() {
    return ::guiGetTUDCnt();
}

long NcKernelShell::guiSaveTolFile(long channel, const wchar_t* path) {
    return ::guiSaveTolFile(channel, path);
}

long NcKernelShell::guiSaveIdxFile(const wchar_t* path) {
    // The kernel answers 0 also when it could not write the file (it only keeps the cause for its
    // next message), and the frame then loads the file at the path back over the edited index heads.
    // The save is done only when a new file stands there: the kernel puts it in place by renaming a
    // whole copy, which is another file than the one it replaced.
    const std::string native = platform::NativePath(path != nullptr ? path : L"");
    struct stat before {};
    const bool existed = ::stat(native.c_str(), &before) == 0;
    const long result = ::guiSaveIdxFile(path);
    if (result != 0) return result;
    struct stat after {};
    if (::stat(native.c_str(), &after) != 0) return -1;
    if (existed && after.st_ino == before.st_ino && after.st_dev == before.st_dev) return -1;
    return 0;
}

long NcKernelShell::guiLoadTolFile(long channel, const wchar_t* path, std::int16_t view, bool keep) {
    return ::guiLoadTolFile(channel, path, view, keep);
}

long NcKernelShell::guiInitStationVm(long channel, std::int16_t clear) {
    return ::guiInitStationVm(channel, clear);
}
