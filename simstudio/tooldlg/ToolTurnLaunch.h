// The turning tool dialog as its launchers (operations of CToolCatalog) drive it; the toolkit's part
// of the program installs the dialog they construct.
#pragma once

#include <functional>
#include <memory>

struct tagGUIPackParams;
class ToolTurnCalls;

class ToolTurnDialog {
public:
    virtual ~ToolTurnDialog() = default;
    virtual void SetNotifyWindow(void* window) = 0;
    // The groups the mask names; points: 45 outline points (x, z, r) or null.
    virtual void LoadFromPack(unsigned long mask, const tagGUIPackParams& pack, const double* points) = 0;
    // Runs the dialog modally: its result.
    virtual long Run() = 0;
};

// Constructs the dialog: channel, new-tool flag, parent window, library flag.
using ToolTurnDialogFactory =
    std::function<std::unique_ptr<ToolTurnDialog>(long channel, int newTool, void* parent, int library)>;

// The dialog the launchers open and how the kernel's message list is shown; an empty factory opens
// nothing (result 2).
void SetToolTurnLaunch(ToolTurnDialogFactory factory, std::function<void()> showMessages = {});
// The turning exports the launchers and the dialog ask: the application installs them with the
// catalogue, the toolkit the dialog.
void SetToolTurnLaunchKernel(ToolTurnCalls* kernel);
ToolTurnCalls* ToolTurnLaunchKernel();
