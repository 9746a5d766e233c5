/*
 * Opens the milling tool dialog through an installed factory, so this code needs no toolkit
 * headers. Each launcher builds a dialog, sets the notify window where it takes one, and calls
 * Open, whose mode tells how to read the argument: 0 a kind, 1 a tool number, 2 a library number.
 * The dialog lives only for that call.
 */
#include "simstudio/tooldlg/ToolDialogLaunch.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolMillCalls.h"

#include <utility>

namespace {

constexpr long kNotOpened = 2;
constexpr long kToolItem = 3;

struct Launch {
    ToolMillCalls* kernel = nullptr;
    ToolMillDialogFactory factory;
};

Launch& Installed() {
    // Created on first use, so installing does not depend on the order of static initialisation.
    static Launch launch;
    return launch;
}

std::unique_ptr<ToolMillDialog> MakeDialog(long channel, int newTool, void* parent, int library) {
    const Launch& launch = Installed();
    return launch.factory ? launch.factory(channel, newTool, parent, library) : nullptr;
}

} // namespace

void SetToolDialogLaunch(ToolMillCalls* kernel, ToolMillDialogFactory factory) {
    // The factory is replaced even when the kernel is null, so an empty one uninstalls the dialog.
    if (kernel != nullptr) Installed().kernel = kernel;
    Installed().factory = std::move(factory);
}

void SetToolDialogLaunchKernel(ToolMillCalls* kernel) {
    Installed().kernel = kernel;
}

ToolMillCalls* ToolDialogLaunchKernel() {
    return Installed().kernel;
}

long CToolCatalog::OpenNewMillTool(long channel, long kind, void* parent, int library) const {
    auto dialog = MakeDialog(channel, 1, parent, library);
    return dialog ? dialog->Open(0, kind, nullptr) : kNotOpened;
}

long CToolCatalog::OpenMillFromLibrary(long channel, long libraryNumber, void* parent, void* notify) const {
    auto dialog = MakeDialog(channel, 1, parent, 0);
    if (!dialog) return kNotOpened;
    dialog->SetNotifyWindow(notify);
    return dialog->Open(2, libraryNumber, nullptr);
}

long CToolCatalog::OpenMillTool(long channel, long number, void* parent, int newTool, void* notify,
                                const wchar_t* name) const {
    ToolMillCalls* kernel = Installed().kernel;
    // The kernel must find the tool first; any non-zero result ends here, before a dialog is
    // built.
    if (kernel == nullptr || kernel->guiSetNextToolItem(channel, kToolItem, number, name) != 0) return kNotOpened;
    auto dialog = MakeDialog(channel, newTool, parent, 0);
    if (!dialog) return kNotOpened;
    dialog->SetNotifyWindow(notify);
    return dialog->Open(1, number, name);
}

long CToolCatalog::OpenMillLibraryEntry(long libraryNumber, void* parent) const {
    auto dialog = MakeDialog(0, 1, parent, 1);
    return dialog ? dialog->Open(2, libraryNumber, nullptr) : kNotOpened;
}
