// The tool-list pane without its windows: the tree of the kernel's tool lists (one node per list
// with its tools, holders and D, H and P entries), its refill that keeps what the user had open and
// scrolled to, the entry dialogs, the mount command and the pane's command rules.
#pragma once

#include "simstudio/tooldlg/ToolListCalls.h"
#include "simstudio/tooldlg/ToolListTexts.h"

#include <array>
#include <cstdint>
#include <string>

// The pane's tree control as the logic sees it. Items are opaque handles, null for none.
using ToolTreeItem = void*;
class ToolTreeView {
public:
    virtual ~ToolTreeView() = default;
    // A top-level node after `after` (first when null).
    virtual ToolTreeItem InsertRoot(ToolTreeItem after, const std::wstring& text, int picture, std::uint32_t data) = 0;
    virtual ToolTreeItem AppendChild(ToolTreeItem parent, const std::wstring& text, int picture,
                                     std::uint32_t data) = 0;
    // The item and everything below it.
    virtual void DeleteItem(ToolTreeItem item) = 0;
    virtual ToolTreeItem Parent(ToolTreeItem item) const = 0;
    virtual ToolTreeItem FirstChild(ToolTreeItem item) const = 0;
    virtual ToolTreeItem NextSibling(ToolTreeItem item) const = 0;
    virtual std::uint32_t Data(ToolTreeItem item) const = 0;
    virtual std::wstring Text(ToolTreeItem item) const = 0;
    virtual void SetItem(ToolTreeItem item, const std::wstring& text, int picture) = 0;
    virtual bool IsExpanded(ToolTreeItem item) const = 0;
    virtual void SetExpanded(ToolTreeItem item, bool expanded) = 0;
    virtual ToolTreeItem FirstVisible() const = 0;
    virtual void ScrollToTop(ToolTreeItem item) = 0;
    virtual ToolTreeItem Selected() const = 0;
    virtual void LockUpdates(bool locked) = 0;
};

// What the pane takes from the main window.
class ToolListPaneHost {
public:
    virtual ~ToolListPaneHost() = default;
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual std::uint32_t InteractionModeWord() const = 0;
    virtual bool BatchRunning() const = 0;
    virtual void SendToMainWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void PostCommandToMainWindow(int command) = 0;
    // The application's number format: decimals of lengths.
    virtual int NumberDecimals() const { return 4; }
};

namespace tool_pane {
inline constexpr int kCmdMount = 33131;
inline constexpr int kCmdToolSetting = 32827;
inline constexpr int kCmdOpenEntry = 33222;
inline constexpr unsigned kMsgMountTool = 11043;
inline constexpr unsigned kMsgMountAttachment = 11044;
inline constexpr unsigned kMsgEntryChanged = 11040;
} // namespace tool_pane

enum class ToolPaneMenu {
    kNone,         // nothing is shown
    kEntry,        // the entry menu
    kEntryNoMount, // the entry menu without the mount command
};

class CToolListTree {
public:
    CToolListTree(ToolListCalls& kernel, ToolTreeView& tree, ToolListPaneHost& host);

    // -1 rebuilds every list's node, a list index that list's node only.
    void FillTree(int list);
    // The node of list i, null when absent.
    ToolTreeItem ListNode(int list) const;

    // Opens the entry's definition dialog (nothing for a list node); `window` is the pane's window.
    void OpenItemDialog(ToolTreeItem item, void* window);
    // A definition dialog changed an entry of kind `kindBit`: the edited item shows it again.
    void OnEntryChanged(std::uint32_t kindBit);
    ToolTreeItem EditedItem() const { return m_editedItem; }

    // Commands 33131, 32827 and 33222 on the selected item.
    bool CommandEnabled(int command) const;
    void RunCommand(int command, void* window);
    // The menu for a right click on `item` (null: outside the items).
    ToolPaneMenu ContextMenuFor(ToolTreeItem item) const;

    void SetMountAllowed(int allowed) { m_mountAllowed = allowed; }
    int MountAllowed() const { return m_mountAllowed; }

    // The text and picture of a tool or holder entry read into `pack` (tools: groups 0x200000F).
    struct Shown {
        std::wstring text;
        int picture = -1;
    };
    Shown FormatToolItem(tagGUIPackParams& pack);
    Shown FormatHolderItem(const tagGUIPackParams& pack) const;
    Shown FormatOffsetItem(std::uint32_t kindBit, const tagGUIPackParams& pack) const;

private:
    bool NoJobRuns() const;
    void FillChildren(int list, ToolTreeItem node);
    // The list index of an entry's node, or of a node itself.
    int ListOfItem(ToolTreeItem item) const;

    ToolListCalls& m_kernel;
    ToolTreeView& m_tree;
    ToolListPaneHost& m_host;
    std::array<ToolTreeItem, kToolListSlots> m_listNodes{};
    ToolTreeItem m_editedItem = nullptr;
    int m_mountAllowed = 0;
};
