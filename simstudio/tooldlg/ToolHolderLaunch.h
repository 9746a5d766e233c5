// The holder dialog as its launchers (operations of CToolCatalog) drive it; the toolkit's part of the
// program installs the dialog they construct.
#pragma once

#include <functional>
#include <memory>

class ToolHolderDialog {
public:
    virtual ~ToolHolderDialog() = default;
    virtual void SetNotifyWindow(void* window) = 0;
    // Prepares the dialog for the mode (0 new, 1 channel holder, 2 library entry) and runs it
    // modally: its result, 2 when it did not open.
    virtual long Open(int mode, long argument) = 0;
};

// Constructs the dialog: channel, new-holder flag, parent window, library flag.
using ToolHolderDialogFactory =
    std::function<std::unique_ptr<ToolHolderDialog>(long channel, int newHolder, void* parent, int library)>;

class ToolHolderCalls;
class ToolHolderDialogCalls;

// A new holder of the kind for the channel, as the tool-list setting dialog's holder buttons open
// it: the dialog's result, 2 when it did not open.
long OpenNewHolderDialog(long channel, long kind, void* parent, void* notify);

// The dialog the launchers open; an empty factory opens nothing (result 2).
void SetToolHolderLaunch(ToolHolderDialogFactory factory);
// The holder exports the dialog and its page ask: the application installs them with the catalogue.
void SetToolHolderLaunchKernel(ToolHolderCalls* page, ToolHolderDialogCalls* dialog);
ToolHolderCalls* ToolHolderLaunchPageKernel();
ToolHolderDialogCalls* ToolHolderLaunchDialogKernel();
