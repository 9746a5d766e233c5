// The definition dialogs that the tool-list pane, the tool-list setting dialog and its pages open:
// what they ask for, and the one function through which they ask. The program binds the function to
// the tool dialogs' launchers; until then every request reports that nothing was opened.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct tagGUIPackParams;

enum class ToolDialogKind {
    kMill,
    kTurn,
    kHolder,
    kOffsetD,
    kOffsetH,
    kOffsetP,
    kAttachment,
    kLibrary, // the tool-library browser; `type` holds the library kind 1 to 3
};

struct ToolDialogRequest {
    ToolDialogKind kind = ToolDialogKind::kMill;
    long list = 0;
    // An existing entry (create false), or a new one of `type` (tool type code, holder kind,
    // attachment kind).
    bool create = false;
    long number = 0;
    long type = 0;
    int mode = 0;
    // A named tool (number -2) is opened by its long name.
    std::wstring longName;
    // A new attachment: its prefilled pack.
    const tagGUIPackParams* pack = nullptr;
    // The library browser: 1 from the milling page, 0 from the turning page.
    int pageFlag = 0;
    // 1: a new entry or entry `number` of the kernel's library (the library editor's tabs).
    int library = 0;
    // Library entry `number` filled into a new item of channel `list` (the library browser).
    bool fromLibrary = false;
    // The toolkit windows of the opener: the dialog's parent and the window it notifies (11040).
    void* parent = nullptr;
    void* notify = nullptr;
};

// The dialog's result (IDOK 1, IDCANCEL 2, 2 also when the entry is missing); -1 when no opener is bound.
using ToolDialogOpener = std::function<int(const ToolDialogRequest&)>;
void SetToolDialogOpener(ToolDialogOpener opener);
int OpenToolDialog(const ToolDialogRequest& request);
