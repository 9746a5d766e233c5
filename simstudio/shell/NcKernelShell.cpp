#include "simstudio/shell/NcKernelShell.h"

#include "simstudio/shell/CommandLineInfo.h"
#include "simstudio/shell/NcStatWnd.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiInactive.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/interp/RunControl.h"

#include <memory>

namespace {
// The kernel library exports no DXF stock output, thickness check or model comparison
// yet; these report failure so that no caller takes them for done.
constexpr long kNotAvailable = -1;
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

long NcKernelShell::guiResetMessage(long keepMask) {
    return ::guiResetMessage(keepMask);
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

std::atomic<std::int16_t>* NcKernelShell::guiGetGuiStop() {
    return ::guiGetGuiStop();
}

long NcKernelShell::guiGetParamFieldU(long slot) {
    return ::guiGetParamFieldU(slot);
}

namespace {
bool SwitchGroup(int group) {
    return group == 1 || group == 5;
}
bool WordGroup(int group) {
    return group == 22 || group == 24;
}
} // namespace

std::uint32_t NcKernelShell::guiGetSimSetting(int group) {
    if (!SwitchGroup(group) && !WordGroup(group)) return m_words[group];
    auto pack = std::make_unique<tagGUIPackParams>();
    if (::guiGetSimSetting(group, pack.get()) != 0) return 0;
    return static_cast<std::uint32_t>(pack->lValue[8]);
}

void NcKernelShell::guiSetSimSetting(int group, std::uint32_t word, std::uint32_t mask) {
    if (!SwitchGroup(group) && !WordGroup(group)) {
        m_words[group] = (m_words[group] & ~mask) | (word & mask);
        return;
    }
    auto pack = std::make_unique<tagGUIPackParams>();
    if (SwitchGroup(group)) {
        // The kernel changes only the switches named; the others keep their state.
        pack->lValue[8] = static_cast<std::int32_t>(word);
        pack->lValue[9] = static_cast<std::int32_t>(mask);
    } else {
        pack->lValue[8] = static_cast<std::int32_t>((guiGetSimSetting(group) & ~mask) | (word & mask));
    }
    ::guiSetSimSetting(group, pack.get(), 0);
}

long NcKernelShell::guiFileOpenMch(const wchar_t* path) {
    return ::guiFileOpenMch(path);
}

long NcKernelShell::MachineErrorLine(std::wstring& text) {
    wchar_t buffer[260] = {};
    long line = 0;
    if (::guiGetMchErrorLine(buffer, &line) != 0) line = 0;
    text = buffer;
    return line;
}

long NcKernelShell::guiGetChCount() {
    return ::guiGetChCount();
}

long NcKernelShell::guiFileOpenTool(int channel, const wchar_t* path) {
    return ::guiLoadTolFile(channel, path, 0, false);
}

long NcKernelShell::OpenNcFiles(int channel, const std::vector<std::wstring>& paths) {
    return CNcStatWnd(channel).OpenFiles(CNcStatWnd::kReplace, paths);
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

long NcKernelShell::SimulationReset() {
    treset_sw(0);
    return 0;
}

long NcKernelShell::ThicknessCheck(double, const std::wstring&) {
    return kNotAvailable;
}

long NcKernelShell::ModelComparison() {
    return kNotAvailable;
}
