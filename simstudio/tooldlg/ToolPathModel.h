// The tool-path pane's logic without the toolkit: the check-box tree of each tool data set (its
// tools, work coordinates and four groups of path categories) and its exchange with the current
// view's hide lists in the kernel. The pane's window mirrors Roots() into its tree control.
#pragma once

#include "simstudio/tooldlg/ToolPathCalls.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ToolPathItem {
    std::wstring text;
    // Root: the set's index; group: its hide category; category item: its bit number.
    long data = 0;
    bool checked = true;
    bool expanded = false;
    std::vector<ToolPathItem> children;
};

// An item of the tree: a root alone, a group of a root, or an item of a group.
struct ToolPathRef {
    int root = -1;
    int group = -1;
    int leaf = -1;
    bool operator==(const ToolPathRef&) const = default;
};

class ToolPathHost {
public:
    virtual ~ToolPathHost() = default;
    virtual void SendToMainWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void RedrawAllViews() = 0;
    // The kind name of a tool kind code, as the tool catalogue gives it.
    virtual std::wstring KindName(long kind) = 0;
};

namespace tool_path {
inline constexpr int kMaxSets = 12;
// Sent with wParam 2 and lParam 0 or 1 whenever the check of the rapid-path item changes here.
inline constexpr unsigned kMsgCategoryShown = 15324;
inline constexpr int kListAll = 1;
inline constexpr int kListUsed = 2;
// The groups under each root, in tree order.
enum Group { kTools = 0, kCoords, kPlanes, kMotion, kPathKind, kDisplay, kGroupCount };
inline constexpr long kGroupCategory[kGroupCount] = {1, 2, 4, 8, 16, 32};
inline constexpr std::uint32_t kGroupText[kGroupCount] = {20117, 333, 20295, 20690, 20691, 20334};
// The string of the tools group's first item, and the work-coordinate name shown under another text.
inline constexpr std::uint32_t kNoToolText = 20694;
inline constexpr std::uint32_t kCoordNameText = 20696;
inline constexpr std::uint32_t kCoordShownText = 20697;
inline constexpr std::uint32_t kRapidItemText = 20676;
} // namespace tool_path

class CToolPathModel {
public:
    CToolPathModel(ToolPathCalls& calls, ToolPathHost& host);

    // Rebuilds the root of one set (0-11), or every root for -1.
    void FillTree(long start);
    // Reads the view's hide lists and sets the checks, the tree's enabling and the caption (-1: the
    // remembered view).
    void SyncPostureChecks(long view);
    void ApplyPostureToChecks(long view);
    // Every root again and the checks of the remembered view.
    void Refill();
    // New tool data: the last run's record and every main view's hide lists are cleared, then Refill.
    void Rebuild();
    // The tool-bar button: all tools and coordinates, or only those the last run used.
    void ToggleListMode();
    // A click on an item's check box: toggles it as the tree does, then applies the change.
    void ClickCheck(const ToolPathRef& ref);
    // Applies the already toggled check of the item.
    void OnCheckClick(const ToolPathRef& ref);

    const std::vector<ToolPathItem>& Roots() const { return m_roots; }
    ToolPathItem* Item(const ToolPathRef& ref);
    void SetExpanded(const ToolPathRef& ref, bool expanded);
    // The position in Roots() of the set's root, -1 when it has none.
    int RootOfSet(long set) const;
    int ListMode() const { return m_nListMode; }
    long CurrentView() const { return m_nCurrentView; }
    const std::wstring& Caption() const { return m_strCaption; }
    bool TreeEnabled() const { return m_bTreeEnabled; }
    const ToolPathHideLists& HiddenLists() const { return m_hidden; }
    const ToolPathRef& Selected() const { return m_selected; }

    // What an item stands for: a tool item the number its text starts with, a work-coordinate item
    // the index its name has in the kernel's table.
    static long ToolItemNumber(const std::wstring& text);
    long CoordItemIndex(const std::wstring& text);

private:
    void FillToolDataItems(ToolPathItem& root, long set);
    void ReadPosture();
    // What the kernel's list of the group gets for its item (tool number, coordinate index or bit
    // number).
    std::int32_t HideValue(int group, const ToolPathItem& item);
    long Post(long mode, std::vector<std::int32_t> values, long category);
    void SendRapidState(bool shown);

    ToolPathCalls& m_calls;
    ToolPathHost& m_host;
    std::vector<ToolPathItem> m_roots;
    int m_nListMode = tool_path::kListAll;
    long m_nCurrentView = 0;
    ToolPathHideLists m_hidden;
    long m_nViewFlags = 0;
    long m_nViewKind = 0;
    std::array<std::wstring, tool_path::kGroupCount> m_groupTexts;
    bool m_bFilledOnce = false;
    bool m_bTreeEnabled = true;
    std::wstring m_strCaption;
    ToolPathRef m_selected;
};
