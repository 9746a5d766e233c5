// The holder dialog's page for a combined holder (kind 100006): a stack of up to eight holders of the
// channel. The combination lives in the kernel's combined-holder editor, which the page drives and the
// kernel's holder preview draws from; the page itself keeps only what it shows.
#pragma once

#include "simstudio/tooldlg/ToolHolderParam.h"

#include <string>
#include <vector>

// One holder the combination can take, as the kernel lists it.
struct HolderCombItem {
    long number = 0;
    int nameIndex = -1; // into the catalogue's kind names
    std::wstring comment;
    double diameter = 0;
    double length = 0;
};

// One part of the combination: the index of its holder item (-1 when the holder is gone), its length.
struct HolderCombPart {
    long item = -1;
    double length = 0;
};

// The kernel's combined-holder editor and its checks; the default bodies are a kernel that is not there.
class ToolHolderCombCalls {
public:
    virtual ~ToolHolderCombCalls() = default;
    virtual void Init(long /*channel*/) {}
    // 1 when the parts of that combined holder were appended.
    virtual long Set(long /*number*/) { return 0; }
    virtual bool Get(long /*row*/, HolderCombItem& /*item*/) const { return false; }
    virtual bool GetParam(long /*row*/, HolderCombPart& /*part*/) const { return false; }
    virtual long GetHolderCount() const { return 0; }
    virtual long GetParamCount() const { return 0; }
    virtual void AddParam(long /*item*/) {}
    virtual void RemoveParam(long /*part*/) {}
    virtual void SwapParam(long /*a*/, long /*b*/) {}
    virtual void SetSelectParam(long /*item*/) {}
    // The combination's largest radius (x) and height (z); false when it has none.
    virtual bool GetMinMax(double& /*maxX*/, double& /*maxZ*/) { return false; }
    // The page is gone: the kernel's preview draws its preview holder again.
    virtual void Term() {}
    virtual long guiSetCurCombineHolderlistData() { return -1; }
    virtual long guiCheckCombineHolderParams(long /*number*/) { return -1; }
};

namespace holdercomb_id {
inline constexpr int kHolderLabel = 1177, kKindName = 2170, kShapeLabel = 1751;
inline constexpr int kItemList = 1776, kPartList = 1838;
inline constexpr int kAdd = 1524, kRemove = 1549, kUp = 1062, kDown = 1063;
inline constexpr int kLengthLabel = 1004, kLengthEdit = 1022, kDiameterLabel = 1005, kDiameterEdit = 1023;
inline constexpr int kTemplate = 791;
} // namespace holdercomb_id

inline constexpr long kMaxHolderCombParts = 8;

// The page's window as its logic sees it.
class ToolHolderCombWindow : public ToolControls, public ToolPageHost {
public:
    virtual bool CreateWindow() = 0;
    // The list's virtual row count, then the list is drawn anew.
    virtual void SetRowCount(int listId, long rows) = 0;
    virtual void RedrawList(int listId) = 0;
    // The selected rows, ascending.
    virtual std::vector<long> SelectedRows(int listId) const = 0;
    // Only this row selected, focused and marked.
    virtual void SelectRow(int listId, long row) = 0;
    virtual void FitColumns() = 0;
};

// Column widths of a list: usable width is the list's width less 4, less the scroll bar when the rows
// do not fit on one page; all but the last column take their share (per cent, truncated), the last
// one the rest.
std::vector<int> HolderCombColumnWidths(int listWidth, long rows, long rowsPerPage, int scrollBarWidth,
                                        const std::vector<int>& percents);

class ToolHolderCombParamModel : public CToolHolderParamBase {
public:
    ToolHolderCombParamModel(ToolHolderCombWindow& window, ToolHolderCombCalls& kernel,
                             const CToolCatalog& catalog, int decimals);
    ~ToolHolderCombParamModel() override;
    ToolHolderCombParamModel(const ToolHolderCombParamModel&) = delete;
    ToolHolderCombParamModel& operator=(const ToolHolderCombParamModel&) = delete;

    bool CreatePage(long channel, long kind, bool existing, bool library) override;
    void InitNewHolder() override {}
    void LoadFromHolderList(long number) override;
    void LoadFromLibrary(long /*entry*/) override {}
    long StoreToHolderList() override;
    long StoreToLibrary(long /*entry*/, long /*kind*/, const std::wstring& /*comment*/) override {
        return -1;
    }
    void SendToPreview(bool fit) override;
    bool CheckValues(long number) override;

    void Init();
    void UpdateButtons();
    void ShowSize();
    // The text of a cell of either list; empty when the row has nothing.
    std::wstring CellText(int listId, long row, int column) const;

    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    // List 1776's item-changed notice with the item's new and old state bits.
    void OnItemChanged(long item, unsigned newState, unsigned oldState);
    void OnPartsClick();

    long Channel() const { return m_channel; }
    const std::vector<std::wstring>& KindNames() const { return m_kindNames; }

private:
    void RefreshParts(bool fit);
    long FirstSelectedPart() const;

    ToolHolderCombWindow& m_window;
    ToolHolderCombCalls& m_kernel;
    const CToolCatalog& m_catalog;
    int m_decimals;
    long m_channel = 0;
    long m_kind = 0;
    bool m_started = false;
    std::vector<std::wstring> m_kindNames;
};
