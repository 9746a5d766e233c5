// The kernel calls of the stock file commands and of the refresh after tool edits.
#include "simstudio/shell/NcKernelShell.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiStatus.h"
#include "nckernel/GuiToolStations.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkSetup.h"

#include <memory>

void NcKernelShell::guiStatNC_RenameMacroView(long channel) {
    ::guiStatNC_RenameMacroView(channel);
}

void NcKernelShell::guiTool_CheckStation(long channel) {
    ::guiTool_CheckStation(channel);
}

long NcKernelShell::guiLoadModelInfo(const wchar_t* path) {
    // The pack only takes the answer, which the command does not use.
    auto pack = std::make_unique<tagGUIPackParams>();
    return ::guiLoadModelInfo(path, pack.get());
}

long NcKernelShell::guiFileOpenWrk(long stockId, const wchar_t* path) {
    return ::guiFileOpenWrk(stockId, path);
}

long NcKernelShell::guiCheckRvlStock(const wchar_t* path) {
    return ::guiCheckRvlStock(path);
}

void NcKernelShell::guiSetMinToolDia() {
    ::guiSetMinToolDia();
}

long NcKernelShell::guiCheckStdWrk(const wchar_t* path) {
    return ::guiCheckStdWrk(path);
}
