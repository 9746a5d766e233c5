/*
 * Opens the holder dialog for its different callers without depending on the toolkit that draws
 * it. The application first installs a factory and the two kernel interfaces; each launcher then
 * has the factory construct a dialog, opens it modally and returns its result. The dialog is
 * destroyed when the launcher returns. Until a factory is installed, launching gives the
 * not-opened result.
 */
#include "simstudio/tooldlg/ToolHolderLaunch.h"

#include "simstudio/tooldlg/ToolCatalog.h"

#include <utility>

namespace {

constexpr long kNotOpened = 2;

ToolHolderDialogFactory& Installed() {
    static ToolHolderDialogFactory factory;
    return factory;
}

std::unique_ptr<ToolHolderDialog> MakeDialog(long channel, int newHolder, void* parent, int library) {
    // Calling an empty std::function would throw, so an uninstalled factory yields a null dialog,
    // which the launchers turn into 2.
    return Installed() ? Installed()(channel, newHolder, parent, library) : nullptr;
}

} // namespace

struct HolderKernels {
    ToolHolderCalls* page = nullptr;
    ToolHolderDialogCalls* dialog = nullptr;
};

HolderKernels& Kernels() {
    static HolderKernels kernels;
    return kernels;
}

void SetToolHolderLaunch(ToolHolderDialogFactory factory) {
    Installed() = std::move(factory);
}

void SetToolHolderLaunchKernel(ToolHolderCalls* page, ToolHolderDialogCalls* dialog) {
    // Both pointers are stored without ownership, so the objects must outlive their use by the
    // dialog.
    Kernels() = {page, dialog};
}

ToolHolderCalls* ToolHolderLaunchPageKernel() {
    return Kernels().page;
}

ToolHolderDialogCalls* ToolHolderLaunchDialogKernel() {
    return Kernels().dialog;
}

long OpenNewHolderDialog(long channel, long kind, void* parent, void* notify) {
    auto dialog = MakeDialog(channel, 1, parent, 0);
    if (!dialog) return kNotOpened;
    // Open runs modally and returns after the dialog has ended, so the notify window has to be set
    // before it.
    dialog->SetNotifyWindow(notify);
    return dialog->Open(0, kind);
}

long CToolCatalog::OpenHolderFromLibrary(long channel, long libraryNumber, void* parent, void* notify) const {
    auto dialog = MakeDialog(channel, 1, parent, 0);
    if (!dialog) return kNotOpened;
    dialog->SetNotifyWindow(notify);
    // Mode 2 with library flag 0 uses the library entry as a template for a new channel holder;
    // OpenHolderLibraryEntry passes flag 1 and edits the entry itself.
    return dialog->Open(2, libraryNumber);
}

long CToolCatalog::OpenHolder(long channel, long number, void* parent, int newHolder) const {
    auto dialog = MakeDialog(channel, newHolder, parent, 0);
    return dialog ? dialog->Open(1, number) : kNotOpened;
}

long CToolCatalog::OpenHolderLibraryEntry(long libraryNumber, void* parent) const {
    auto dialog = MakeDialog(0, 1, parent, 1);
    return dialog ? dialog->Open(2, libraryNumber) : kNotOpened;
}
