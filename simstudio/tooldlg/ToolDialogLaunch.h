// The entry points through which lists, panes and tabs open the milling tool dialog. They are
// operations of CToolCatalog; the toolkit's part of the program installs the dialog they construct.
#pragma once

#include <functional>
#include <memory>

class ToolMillCalls;

// The milling tool dialog as the launchers drive it.
class ToolMillDialog {
public:
    virtual ~ToolMillDialog() = default;
    // The window that receives message 11040 after each store, in place of the parent.
    virtual void SetNotifyWindow(void* window) = 0;
    // Prepares the dialog for the mode and runs it modally: its result, 2 when it did not open.
    virtual long Open(int mode, long argument, const wchar_t* name) = 0;
};

// Constructs the dialog: channel, new-tool flag, parent window, library flag.
using ToolMillDialogFactory =
    std::function<std::unique_ptr<ToolMillDialog>(long channel, int newTool, void* parent, int library)>;

// The kernel the launchers ask and the dialog they open; an empty factory opens nothing (result 2).
// A null kernel keeps the one installed before.
void SetToolDialogLaunch(ToolMillCalls* kernel, ToolMillDialogFactory factory);
// The kernel alone: the application installs it with the catalogue, the toolkit the dialog.
void SetToolDialogLaunchKernel(ToolMillCalls* kernel);
ToolMillCalls* ToolDialogLaunchKernel();
