// The stock editing dialog without its windows: the page table of the product mode, the steps sent to
// the kernel's work edit, the save and discard questions, and the read-only property grid's contents.
// The kernel holds the edited stock; this keeps only the flags of the edit.
#pragma once

#include "simstudio/workui/WorkEditCalls.h"
#include "simstudio/workui/WorkEditHost.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Edit kinds: the first argument of the edit step and the kind of a tab page.
namespace work_edit_kind {
inline constexpr int kAnchor = 0;
inline constexpr int kZTurn = 1;
inline constexpr int kReverse = 2;
inline constexpr int kRotate = 3;
inline constexpr int kColor = 4;
} // namespace work_edit_kind

inline constexpr long kWorkShapeBox = 8451;
inline constexpr long kWorkShapeCylinder = 8706;
inline constexpr int kWorkItemCapacity = 8;
inline constexpr std::uint32_t kWorkEditPreviewKind = 0x4000;
inline constexpr int kWorkEditAxisMessage = 11124;
inline constexpr int kWorkEditTopCentre = 33022;
inline constexpr int kWorkEditBottomCentre = 33024;

// The dialog's windows as the edit logic sees them.
class WorkEditView : public WorkEditHost {
public:
    // The kind of the selected tab, -1 when there are no tabs.
    virtual int SelectedKind() const = 0;
    virtual std::array<std::wstring, 3> AnchorTexts() const = 0;
    virtual void SetAnchorTexts(const std::array<std::wstring, 3>& texts) = 0;
    virtual long ZTurnData() const = 0;
    virtual long ReverseData() const = 0;
    // The rotation page's angles then centre, or none when its numbers do not read.
    virtual std::optional<std::array<double, 6>> ReadRotation() = 0;
    virtual long ColorIndex() const = 0;
    virtual void EnableReset(bool enable) = 0;
    virtual void SelectItemIndex(int index) = 0;
    // The grid's contents changed; rebuilt: its groups and properties too.
    virtual void GridChanged(bool rebuilt) = 0;
    // The axis marker is to be updated once the current message is done.
    virtual void PostAxisUpdate() = 0;
    // The main frame's add-in request word, cleared as it is read.
    virtual std::uint32_t TakeAddInRequest() { return 0; }
    // An add-in saves the path for the item; the paths it chose, none when it failed.
    virtual std::optional<std::vector<std::wstring>> SaveFileByAddIn(long /*item*/,
                                                                     const std::wstring& /*path*/) {
        return std::nullopt;
    }
    virtual bool BatchMode() const { return false; }
};

struct WorkEditPage {
    int kind = 0;
    std::uint32_t labelId = 0;
};

struct WorkGridProperty {
    std::wstring name;
    std::wstring value;
    std::wstring description;
};
struct WorkGridGroup {
    std::wstring name;
    long data = 0;
    std::vector<WorkGridProperty> properties;
};

// Texts of numbers with the configured number of decimals.
std::wstring WorkLengthText(double value, int decimals);
// The length text without trailing zeros of its fraction, keeping one digit after the point.
std::wstring WorkGridText(double value, int decimals);
// A number's text without trailing zeros of its fraction, keeping one digit after the point; a whole
// number stays as it is ("100" is a hundred).
std::wstring WorkTrimFraction(std::wstring text);
// The number at the start of a text (blanks skipped), 0 when there is none.
double WorkTextToDouble(const std::wstring& text);
// "id+1 : name" of the item choice.
std::wstring WorkItemText(const WorkItemEntry& item);

class WorkEditModel {
public:
    WorkEditModel(WorkEditCalls& kernel, WorkEditView& view, std::uint32_t productMode, int decimals);

    // Starts the edit of the current item; false when the dialog must end at once.
    bool Init();
    // After the pages and the preview: the grid built and filled, nothing modified.
    void FinishInit();
    // The step of the selected page.
    void Apply();
    void Reset();
    // The item choice picked another item.
    void ChangeItem(long newId);
    // The save button; true when the dialog ends.
    bool Save();
    // The cancel path; true when the dialog ends.
    bool Cancel();
    // The dialog's window is gone.
    void Destroyed();
    void UpdateAxisMarker();
    // The point a page's point button gives for a menu command (the top or bottom centre of the stock,
    // or what the button resolved itself), as the three edit texts; none when nothing changes.
    std::optional<std::array<std::wstring, 3>> PickedPointTexts(int command, long item,
                                                                const std::optional<WorkEditPoint>& resolved);
    // The colour page's list: one kernel colour in the Tirso, Kiv and Vorn modes, else the cut colours.
    std::vector<std::uint32_t> ColourList(const std::vector<std::uint32_t>& cutColours);
    // The reverse choices: kind data and label string.
    std::vector<std::pair<long, std::uint32_t>> ReverseChoices() const;

    const std::vector<WorkEditPage>& Pages() const { return m_pages; }
    const std::vector<WorkItemEntry>& Items() const { return m_items; }
    bool ShowsItemChoice() const { return m_items.size() >= 2; }
    bool Lathe() const { return m_lathe; }
    long ShapeKind() const { return m_shapeKind; }
    long ItemId() const { return m_itemId; }
    bool Modified() const { return m_modified != 0; }
    bool AxisShown() const { return m_axisShown != 0; }
    int Decimals() const { return m_decimals; }
    std::uint32_t ProductMode() const { return m_mode; }
    const std::array<std::optional<WorkGridGroup>, 3>& Grid() const { return m_groups; }
    std::wstring LengthText(double value) const { return WorkLengthText(value, m_decimals); }

private:
    void BuildPropertyGrid(long shapeKind);
    void RefreshPropertyGrid();
    void BuildPageTable();
    void FitAndInvalidate();
    void EndPreview();
    void ClearModified();
    std::optional<std::wstring> ChooseFile();

    WorkEditCalls& m_kernel;
    WorkEditView& m_view;
    std::uint32_t m_mode;
    int m_decimals;
    int16_t m_modified = 0;
    std::array<std::optional<WorkGridGroup>, 3> m_groups;
    int32_t m_itemId = 0;
    uint32_t m_axisShown = 0;
    std::vector<WorkEditPage> m_pages;
    std::vector<WorkItemEntry> m_items;
    bool m_lathe = false;
    long m_shapeKind = kWorkShapeCylinder;
};
