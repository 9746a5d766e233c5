// A kernel that answers the frame from fields the test sets, output captured as lines, and a pump
// that feeds the frame's queue until nothing more can arrive.
#pragma once

#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/NcMessage.h"

#include "platform/Utf8.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class FakeKernel : public IShellKernel {
public:
    std::deque<tagMessage> errors;
    std::vector<tagMessage> messages;
    long reportedErrorCount = -1; // -1: the queue's size
    int simErrorDetected = 0;
    long autoMode = 0, macroHideSingle = 0;
    std::atomic<std::int16_t> stopCell{0};
    std::map<long, long> paramU;
    std::map<int, std::uint32_t> simSettings;
    std::function<long()> runBody = [] { return 0L; };
    std::function<long()> resetBody = [] { return 0L; };
    std::vector<std::wstring> loaded; // "mch:path", "nc0:path", ...
    long loadStatus = 0;
    int runs = 0, resets = 0;
    tagMessage taken{};

    static tagMessage Message(const wchar_t* text, int category, int tool = 0) {
        tagMessage m{};
        std::wcsncpy(m.text, text, 255);
        m.category = category;
        m.tool = tool;
        return m;
    }

    long guiGetErrorCount() override {
        return reportedErrorCount >= 0 ? reportedErrorCount : static_cast<long>(errors.size());
    }
    tagMessage* guiGetError() override {
        if (errors.empty()) return nullptr;
        taken = errors.front();
        errors.pop_front();
        if (reportedErrorCount > 0) --reportedErrorCount;
        return &taken;
    }
    long guiSetSimErrorDetected(std::int16_t flag) override {
        simErrorDetected = flag;
        return 0;
    }
    int messageResets = 0;
    long guiResetMessage(long) override {
        ++messageResets;
        messages.clear();
        return 0;
    }
    std::vector<long> showModes;
    long guiSetShowMessMode(long kindMask) override {
        showModes.push_back(kindMask);
        return 0;
    }
    long guiGetMessageTotalCount() override { return static_cast<long>(messages.size()); }
    tagMessage* guiGetMessage(long i) override {
        return i >= 0 && i < static_cast<long>(messages.size()) ? &messages[i] : nullptr;
    }
    long guiGetOptAutoMode() override { return autoMode; }
    // The kernel hands the mark out once.
    long guiGetMacroHideSingle() override { return std::exchange(macroHideSingle, 0); }
    int macroHideSets = 0;
    void guiSetMacroHideSingle() override { ++macroHideSets; }
    std::atomic<std::int16_t>* guiGetGuiStop() override { return &stopCell; }
    std::int16_t stoppedByUser = 0;
    void guiSetGuiStopFlag(std::int16_t value) override { stoppedByUser = value; }
    long guiGetParamFieldU(long slot) override { return paramU.count(slot) ? paramU[slot] : 0; }
    std::uint32_t guiGetSimSetting(int group) override { return simSettings[group]; }
    // Group 9 (the user-defined points) in its pack form; other groups are refused.
    tagGUIPackParams userPoints{};
    long guiGetSimSetting(long group, tagGUIPackParams* pack) override {
        if (group != 9) return -1;
        *pack = userPoints;
        return 0;
    }
    long guiSetSimSetting(long group, tagGUIPackParams* pack, std::uint8_t) override {
        if (group != 9) return -1;
        userPoints = *pack;
        return 0;
    }
    // Group-1 switches whose change the kernel reports as needing a reset.
    std::uint32_t resetSwitches = 0x110;
    long guiSetSimSetting(int group, std::uint32_t word, std::uint32_t mask, bool* resetNeeded) override {
        if (group == 5) group5Sends.emplace_back(word, mask);
        if (group == 1) group1Sends.emplace_back(word, mask);
        const std::uint32_t before = simSettings[group];
        simSettings[group] = (before & ~mask) | (word & mask);
        if (resetNeeded) *resetNeeded = group == 1 && ((before ^ simSettings[group]) & resetSwitches) != 0;
        return 0;
    }
    std::uint32_t loadSetting = 0;
    std::uint32_t guiGetLoadSetting() override { return loadSetting; }
    long lineColorMode = 0;
    long guiGetLineColorMode() override { return lineColorMode; }
    void guiSetLineColorMode(long mode) override { lineColorMode = mode; }
    int lineRecolours = 0, toolPathDeletes = 0;
    std::vector<int> workPropertyOutputs;
    std::vector<long> renderOptions;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> group5Sends, group1Sends; // word, mask
    void guiUpdateLineColor() override { ++lineRecolours; }
    void guiOutputWorkProperty(std::int16_t flags) override { workPropertyOutputs.push_back(flags); }
    void guiSetVmOptionRender(long bits) override { renderOptions.push_back(bits); }
    long guiDeleteToolPath() override {
        ++toolPathDeletes;
        return 0;
    }
    long stdBreakPoint = 0;
    std::vector<int> breakPointsSet;
    long guiGetStdBreakPoint() override { return stdBreakPoint; }
    void guiSetStdBreakPoint(int bits) override { breakPointsSet.push_back(bits); }
    std::int16_t opStop = 0;
    std::int16_t opSkips[9] = {};
    std::int16_t guiGetOpStop() override { return opStop; }
    std::int16_t guiGetOpSkip(long index) override { return index >= 0 && index < 9 ? opSkips[index] : 0; }
    // The project's files by kind and index: the path (result 0), or the result alone.
    std::map<std::pair<long, long>, std::wstring> projectFiles;
    std::map<std::pair<long, long>, long> projectFileResults;
    std::wstring projectAsked;
    long guiGetPrjLoadFile(long kind, long index, std::wstring& path, const std::wstring& project) override {
        projectAsked = project;
        path.clear();
        if (const auto it = projectFiles.find({kind, index}); it != projectFiles.end()) {
            path = it->second;
            return 0;
        }
        const auto result = projectFileResults.find({kind, index});
        return result != projectFileResults.end() ? result->second : -1;
    }
    // The project's DXF drawings applied: logged, with how many files and model calls came before.
    std::pair<std::size_t, std::size_t> dxfAppliedAfter{};
    long guiApplyPrjInterface() override {
        calls.push_back("apply dxf");
        dxfAppliedAfter = {loaded.size(), vmCalls.size()};
        return 0;
    }
    // The machine model's moved-by-hand mark (-1: no model); every call logged in `calls`.
    long manualMoved = -1;
    long guiVmIsManualMoved() override { return manualMoved; }
    long guiLoadVmAxisVal() override {
        calls.push_back("load axes");
        if (manualMoved == 1) manualMoved = 0;
        return 0;
    }
    void guiVmSetManualMoved(long flag) override {
        calls.push_back("moved " + std::to_string(flag));
        manualMoved = flag;
    }
    long recorderOn = 0, recorderTriggers = 1, recorderRecords = 0;
    std::wstring recorderPath;
    void guiGetWorkRecorderSetting(long& on, long& triggers) override {
        on = recorderOn;
        triggers = recorderTriggers;
    }
    std::wstring guiGetWorkRecorderDataPath() override { return recorderPath; }
    long WorkRecorderRecordCount() override { return recorderRecords; }
    void guiWorkRecorderExecInit() override { calls.push_back("recorder init"); }
    std::vector<QxWorkRecord> recorderList;
    std::int32_t recorderMax = -1;
    long recorderLoadResult = 1;
    void guiGetWorkRecorderRecords(std::vector<QxWorkRecord>& records) override { records = recorderList; }
    std::int32_t guiGetWorkRecorderCountMax() override { return recorderMax; }
    long guiWorkRecorderLoadWork(std::int32_t index, bool keepPaths) override {
        calls.push_back("recorder load " + std::to_string(index) + (keepPaths ? " keep" : ""));
        return recorderLoadResult;
    }
    void guiWorkRecorderDeleteRecord(std::int32_t index) override {
        calls.push_back("recorder delete " + std::to_string(index));
        if (index < 0)
            recorderList.clear();
        else if (static_cast<std::size_t>(index) < recorderList.size())
            recorderList.erase(recorderList.begin() + index);
        recorderRecords = static_cast<long>(recorderList.size());
    }
    void guiEnableWorkRecorder() override {
        calls.push_back("recorder on");
        if (!recorderPath.empty()) recorderOn = 1;
    }
    void guiDisableWorkRecorder() override {
        calls.push_back("recorder off");
        recorderOn = 0;
    }
    void guiSetWorkRecorderDataPath(const std::wstring& path) override {
        calls.push_back("recorder folder");
        if (!path.empty()) recorderPath = path;
    }
    std::vector<std::wstring> restoreNc;
    std::vector<std::wstring> guiSafeMon_RestoreNc() override { return std::exchange(restoreNc, {}); }
    void guiSafeMon_RestoreWrk() override { calls.push_back("restore stock"); }
    long guiFileOpenMch(const wchar_t* path) override {
        loaded.push_back(L"mch:" + std::wstring(path));
        return loadStatus;
    }
    long channelCount = 1;
    long guiGetChCount() override { return channelCount; }
    long guiFileOpenTool(int channel, const wchar_t* path) override {
        loaded.push_back(L"tol" + std::to_wstring(channel) + L":" + path);
        return loadStatus;
    }
    // The machine model: every call in `vmCalls` ("version p", "load p" or "load -", "check",
    // "attach", "unload"); the version and load answers are set by the test.
    std::vector<std::wstring> vmCalls;
    long vmVersion = 0, vmLoadResult = 0;
    long guiCheckMsfFileVer(const wchar_t* path) override {
        vmCalls.push_back(L"version " + std::wstring(path));
        return vmVersion;
    }
    long guiVmLoad(const wchar_t* path) override {
        vmCalls.push_back(L"load " + std::wstring(path != nullptr ? path : L"-"));
        return vmLoadResult;
    }
    long guiVmUnload() override {
        vmCalls.push_back(L"unload");
        return 0;
    }
    long guiVmErrCheck() override {
        vmCalls.push_back(L"check");
        return 0;
    }
    void AttachSetUpsToMachineModel() override { vmCalls.push_back(L"attach"); }
    // The older format's conversion ("compat init", "compat term"), saves ("save p flags"), the
    // model check's list (emptied by "clear errors") and the texts added to the message list.
    long vmSaveResult = 0, vmErrCount = 0, vmModified = 0;
    std::vector<std::wstring> messageTexts;
    long guiInitCompatiVmLoad() override {
        vmCalls.push_back(L"compat init");
        return 0;
    }
    void guiTermCompatiVmLoad() override { vmCalls.push_back(L"compat term"); }
    long guiVmSave(const wchar_t* path, long flags) override {
        vmCalls.push_back(L"save " + std::wstring(path) + L" " + std::to_wstring(flags));
        return vmSaveResult;
    }
    long guiGetVmErrListCount(long) override { return vmErrCount; }
    long guiClearVmErrList() override {
        vmCalls.push_back(L"clear errors");
        vmErrCount = 0;
        return 0;
    }
    long guiCheckVmModified() override { return vmModified; }
    long guiSetMessageStr(const wchar_t* text) override {
        messageTexts.emplace_back(text);
        return 0;
    }
    int ncOpens = 0;
    long OpenNcFiles(int channel, const std::vector<std::wstring>& paths) override {
        ++ncOpens;
        for (const auto& path : paths)
            loaded.push_back(L"nc" + std::to_wstring(channel) + L":" + path);
        return loadStatus;
    }
    long ClearNcProgram(int channel) override {
        calls.push_back("clear nc" + std::to_string(channel));
        return 0;
    }
    long guiFileSaveWrk(long, long, const wchar_t* path) override { return Save("wrk", path); }
    long guiFileSaveWrkForBatch(long, long, const wchar_t* path) override { return Save("wrk", path); }
    long guiFileSaveWrkToStl(long, const wchar_t* path) override { return Save("stl", path); }
    long guiFileSaveWrkToDxf(long, const wchar_t* path) override { return Save("dxf", path); }
    long Save(const char* kind, const wchar_t* path) {
        saved.push_back(std::string(kind) + ":" + platform::Utf8FromWide(path));
        std::ofstream(platform::Utf8FromWide(path)) << kind;
        return saveResult;
    }
    std::vector<std::string> saved;
    long saveResult = 0;
    long ContinuousRun() override {
        ++runs;
        return runBody();
    }
    long SingleBlock() override {
        ++singles;
        return 0;
    }
    int singles = 0;
    std::vector<int> resetViews; // the view-reset request of each reset
    long SimulationReset(int viewReset) override {
        ++resets;
        resetViews.push_back(viewReset);
        calls.push_back("reset");
        return resetBody();
    }
    long thickResult = 0, compResult = 0;
    std::wstring thickArgs;
    long ThicknessCheck(double thickness, const std::wstring& name) override {
        thickArgs = std::to_wstring(thickness) + L" " + name;
        return thickResult;
    }
    long ModelComparison() override { return compResult; }
    long workCompResult = 0, dxfResult = 0;
    std::wstring workCompArgs, dxfArgs;
    long BuildComparisonStock(const std::wstring& cadPath, const std::wstring& stockPath) override {
        workCompArgs = cadPath + L" " + stockPath;
        return workCompResult;
    }
    long LoadDxfDisplay(const std::wstring& path, int allLayers) override {
        dxfArgs = path + L" " + std::to_wstring(allLayers);
        return dxfResult;
    }
    // Work-holding and safe monitor: every call in order ("rebuild", "record 2 5", "unlink",
    // "redraw 0", "replay"; resets are counted in `resets` and logged as "reset").
    std::vector<std::string> calls;
    long rebuildResult = 0, recordResult = 0;
    std::vector<std::wstring> replayPrograms;
    std::function<void()> rebuildBody = [] {};
    long guiReBuildWJ() override {
        calls.push_back("rebuild");
        rebuildBody();
        return rebuildResult;
    }
    long guiSafeMon_Record(long mode, long count) override {
        calls.push_back("record " + std::to_string(mode) + " " + std::to_string(count));
        return recordResult;
    }
    void guiSafeMon_UnLink() override { calls.push_back("unlink"); }
    long kernelRecording = -1;
    long guiSafeMon_IsRecording() override { return kernelRecording; }
    std::vector<std::wstring> SafeMonitorPrograms() override { return replayPrograms; }
    long enableShowRvl = 0;
    long guiGetEnableShowRvl() override { return enableShowRvl; }
    void guiSafeMon_Replay() override { calls.push_back("replay"); }
    void guiSetRedraw(int on) override { calls.push_back("redraw " + std::to_string(on)); }
    long guiSetCurVmCompID(long id) override {
        calls.push_back("component " + std::to_string(id));
        return 0;
    }
    long guiSetHiLightVmComp() override {
        calls.push_back("highlight");
        return 0;
    }
    long guiVmAllUnload() override {
        vmCalls.push_back(L"unload all");
        return 0;
    }
    std::vector<std::string> pickCalls; // "init <targets in hex>", "term"
    long guiInitPickQxView(long targets) override {
        std::ostringstream text;
        text << "init " << std::hex << targets;
        pickCalls.push_back(text.str());
        return 0;
    }
    long guiTermPickQxView() override {
        pickCalls.push_back("term");
        return 0;
    }
    long pickedCount = 0; // the kernel's number of picked elements
    long guiGetPickInfo(long* attributes, long* count) override {
        if (attributes) *attributes = 0;
        if (count) *count = pickedCount;
        return 0;
    }
    long guiSetPickAttr(long attributes) override {
        pickCalls.push_back("attr " + std::to_string(attributes));
        return 0;
    }
    long pickedComponent = 0; // handed out once; -1 without a model
    long guiGetVmPickedCompID() override {
        return pickedComponent < 0 ? pickedComponent : std::exchange(pickedComponent, 0);
    }
    void guiClearColDetailTool() override { calls.push_back("clear collision tool"); }
    void guiTermModelComp() override { calls.push_back("end comparison"); }
    // The machine's index-head library: the name with result 0, none (result 1) when empty.
    std::wstring headLibrary;
    long guiGetIdxheadLibName(std::wstring& name) override {
        name = headLibrary;
        return headLibrary.empty() ? 1 : 0;
    }
    long guiLoadIdxFile(const wchar_t* path) override {
        calls.push_back("load heads " + platform::Utf8FromWide(path));
        return 0;
    }
    std::map<int, long> ncFiles;  // files per channel
    std::vector<long> maclibResults; // answers in turn, then 0
    long NcFileCount(int channel) override { return ncFiles.count(channel) ? ncFiles[channel] : 0; }
    long LoadMaclib(bool quiet) override {
        calls.push_back(quiet ? "maclib quiet" : "maclib");
        if (maclibResults.empty()) return 0;
        const long r = maclibResults.front();
        maclibResults.erase(maclibResults.begin());
        return r;
    }
    std::int16_t autoDemo = 0, rewind = 0;
    std::int16_t GetAutoDemoFlag() override { return autoDemo; }
    void SetAutoDemoFlag(std::int16_t value) override { autoDemo = value; }
    std::int16_t GetRewindFlag() override { return rewind; }
    void SetRewindFlag(std::int16_t value) override { rewind = value; }
    long guiSetManualTool(long passed, long tool, std::int16_t setModal) override {
        calls.push_back("manual tool " + std::to_string(passed) + " " + std::to_string(tool) + " " +
                        std::to_string(setModal));
        return 0;
    }
    long guiManuSetIdxhead(long number) override {
        calls.push_back("manual index head " + std::to_string(number));
        return 0;
    }
    long macroId = 0;
    long guiGetMacroID() override { return macroId; }
    std::wstring pnumChars = L"O";
    std::wstring PnumChr() override { return pnumChars; }
    // The kernel's path table by kind (index 0 only).
    std::map<long, std::wstring> kernelPaths;
    std::wstring KernelPath(long kind, long) override { return kernelPaths[kind]; }
    std::map<long, std::wstring> kernelFolders;
    void SetKernelPath(long kind, const std::wstring& path) override { kernelPaths[kind] = path; }
    void SetKernelFolder(long kind, const std::wstring& path) override { kernelFolders[kind] = path; }
    void guiInitPathName() override { calls.push_back("init paths"); }
    void guiFilesDelete() override { calls.push_back("files delete"); }
    void guiSetPrjMasterMsf(const wchar_t* path) override {
        calls.push_back("master " + platform::Utf8FromWide(path));
    }
    // What the save questions read: edited NC programs by channel, the stock items and which of
    // them changed, the tool data count; the saves are logged in `calls` ("save tools 0 p", "save
    // heads p") and answer `toolSaveResult` and `headSaveResult`.
    std::map<long, long> ncModified;
    std::vector<ShellStockItem> stockItems;
    std::map<long, long> stockModified;
    long toolDataCount = 1, toolSaveResult = 0, headSaveResult = 0;
    long guiIsFileModifyNc(long channel) override { return ncModified.count(channel) ? ncModified[channel] : 0; }
    std::set<std::pair<int, long>> ncFilesModified; // (channel, file) edited
    long NcFileModified(int channel, long file) override {
        return ncFilesModified.count({channel, file}) ? 1 : 0;
    }
    std::vector<ShellStockItem> StockItems() override { return stockItems; }
    long guiIsModifiedStock(long id) override { return stockModified.count(id) ? stockModified[id] : 0; }
    long guiGetTUDCnt() override { return toolDataCount; }
    long guiSaveTolFile(long channel, const wchar_t* path) override {
        calls.push_back("save tools " + std::to_string(channel) + " " + platform::Utf8FromWide(path));
        return toolSaveResult;
    }
    long guiSaveIdxFile(const wchar_t* path) override {
        calls.push_back("save heads " + platform::Utf8FromWide(path));
        return headSaveResult;
    }
    // Tool loads with their flags ("load tools 0 p view 0 keep 1", also in `loaded` as "tol0:p") and
    // the stations set up again ("stations 0 1").
    long guiLoadTolFile(long channel, const wchar_t* path, std::int16_t view, bool keep) override {
        calls.push_back("load tools " + std::to_string(channel) + " " + platform::Utf8FromWide(path) + " view " +
                        std::to_string(view) + " keep " + std::to_string(keep ? 1 : 0));
        return guiFileOpenTool(static_cast<int>(channel), path);
    }
    long stationResult = 0;
    long guiInitStationVm(long channel, std::int16_t clear) override {
        calls.push_back("stations " + std::to_string(channel) + " " + std::to_string(clear));
        return stationResult;
    }
    // The machine file that failed and its line, handed out once.
    std::wstring machineErrorFile;
    long machineErrorLine = 0;
    long MachineErrorFile(std::wstring& path) override {
        path = std::exchange(machineErrorFile, std::wstring());
        return std::exchange(machineErrorLine, 0);
    }
    // Macro views renamed and stations checked, by channel in call order.
    std::vector<long> renamedMacroViews, checkedStations;
    void guiStatNC_RenameMacroView(long channel) override { renamedMacroViews.push_back(channel); }
    void guiTool_CheckStation(long channel) override { checkedStations.push_back(channel); }
    // The stock open's calls in order ("info p", "open 2 p", "revolved p", "min tool", and "std p"
    // for the standard-stock question).
    std::vector<std::string> stockCalls;
    long modelInfoResult = 0, openStockResult = 0;
    long standardStock = 0;
    long guiLoadModelInfo(const wchar_t* path) override {
        stockCalls.push_back("info " + platform::Utf8FromWide(path));
        return modelInfoResult;
    }
    long guiFileOpenWrk(long stockId, const wchar_t* path) override {
        stockCalls.push_back("open " + std::to_string(stockId) + " " + platform::Utf8FromWide(path));
        return openStockResult;
    }
    long guiCheckRvlStock(const wchar_t* path) override {
        stockCalls.push_back("revolved " + platform::Utf8FromWide(path));
        return 0;
    }
    void guiSetMinToolDia() override { stockCalls.push_back("min tool"); }
    long guiCheckStdWrk(const wchar_t* path) override {
        stockCalls.push_back("std " + platform::Utf8FromWide(path));
        return standardStock;
    }
};

class CapturedOutput : public IShellOutput {
public:
    std::vector<std::wstring> out, err;
    void Out(const std::wstring& line) override { out.push_back(line); }
    void Err(const std::wstring& line) override { err.push_back(line); }
};

// A gate a worker body waits at until the test opens it.
class Gate {
public:
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_cv.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
};

// A private scratch folder, removed with its content.
struct ScratchDir {
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "shelltestXXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Feeds queued messages to the frame until the queue is empty and no job runs, or the frame closed;
// unlike the headless loop it does not close an idle frame.
inline void Pump(CMainFrame& frame, int limit = 100000) {
    platform::Notification n;
    while (!frame.IsClosed() && limit-- > 0) {
        if (frame.Queue().TryTake(n)) {
            frame.Dispatch(n.message, n.wparam, n.lparam);
            continue;
        }
        if (!frame.Job()) break;
        if (frame.Queue().WaitTake(n, 5000)) frame.Dispatch(n.message, n.wparam, n.lparam);
    }
}
