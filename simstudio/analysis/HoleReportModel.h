// The hole report without its windows: the holes of a chosen kind in a chosen coordinate system, the
// machining steps and depth marks of the current hole, the drilling-cycle detail of the current step,
// picked-hole distances, and the kernel and frame state the dialog owns while it is open.
#pragma once

#include "simstudio/analysis/HoleReportCalls.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::uint32_t kHoleReportModeBit = 0x10000;
inline constexpr std::uint32_t kHoleReportPickBit = 0x400000;
inline constexpr std::uint32_t kHoleReportDisplayMask = 126;
inline constexpr int kHoleReportTemplate = 577;
inline constexpr long kHoleReportViewKind = 1024;
inline constexpr long kHoleCycleViewKind = 0x100000;
// Message 11054 with wParam 1 and this lParam shows the NC line of the current step.
inline constexpr long kHoleReportSourceFlag = 0x40;

// Colours (COLORREF).
inline constexpr std::uint32_t kHoleSelectedBack = 0xFF0000;
inline constexpr std::uint32_t kHoleSelectedText = 0xDCDCDC;
inline constexpr std::uint32_t kHoleAlarmBack = 0x0000FF;
inline constexpr std::uint32_t kHoleAlarmText = 0xDCDCDC;
inline constexpr std::uint32_t kHoleMessageBack = 0x0096FF;
inline constexpr std::uint32_t kHoleMessageText = 0x141414;

struct HoleData {
    long workIndex = -1;
    double x = 0, y = 0, z = 0;
    double i = 0, j = 0, k = 0;
    std::vector<std::wstring> messages;
    std::vector<long> classes;
};
// The hole data of a pack as guiGetHoleData fills it.
HoleData HoleDataFromPack(const tagGUIPackParams& pack);

struct HoleStepData {
    long tool = 0;
    long type = 0;
    std::wstring toolName;
    std::wstring cycle;
    double z = 0, r = 0, f = 0, s = 0;
};
HoleStepData HoleStepFromPack(const tagGUIPackParams& pack);

enum class HoleList { kHoles, kSteps, kMarks, kCyclePoints, kDistances };

struct HoleCellLook {
    std::wstring text;
    bool alignRight = true;
    bool enabled = true;
    std::uint32_t selectedBack = kHoleSelectedBack;
    std::uint32_t selectedText = kHoleSelectedText;
    std::optional<std::uint32_t> back;
    std::optional<std::uint32_t> textColour;
};

struct HoleComboItem {
    std::wstring text;
    long data = 0;
};

// What the hole report needs of its window.
class HoleReportView {
public:
    virtual ~HoleReportView() = default;
    virtual void ShowMessageDialog() = 0;
    virtual void SetHoleRowCount(long rows) = 0;
    virtual void EnableHoleList(bool enable) = 0;
    virtual std::optional<long> FirstSelectedHoleRow() const = 0;
    // Selecting a row reaches SelectHole through the list's change notice, as a click does.
    virtual void SelectHoleRow(long row, bool focusAndScroll) = 0;
    // The step list gets the rows and row 0 is selected (reaching SelectStep the same way).
    virtual void SetStepRows(long rows) = 0;
    virtual std::optional<long> SelectedStepRow() const = 0;
    virtual void SetMarkRowCount(long rows) = 0;
    virtual void SetMessageText(const std::wstring& text) = 0;
    virtual void SetDistanceText(const std::wstring& text) = 0;
    // Fits the preview to its content and invalidates it; nothing for a preview without a view.
    virtual void RedrawHoleView() = 0;
    virtual void RedrawCycleView() = 0;
    virtual void RedrawHoleList() = 0;
    virtual void RedrawMarkList() = 0;
    virtual void RedrawCycleLists() = 0;
    virtual void InvalidateChildWindows() = 0;
    virtual void EnableDetailControls(bool enable) = 0;
    // 11054 (1, 0x40) to the main window.
    virtual void PostShowSource() = 0;
    // Both previews stop redrawing and give their kernel views back.
    virtual void EndPreviews() = 0;
};

// What the hole report needs of the main frame.
class HoleReportFrame {
public:
    virtual ~HoleReportFrame() = default;
    // The frame's display switches of settings group 5 and its saved copy for the cycle detail.
    virtual std::uint32_t ToolDisplayWord() const = 0;
    virtual bool ToolDisplaySaved() const = 0;
    virtual std::uint32_t SavedToolDisplayWord() const = 0;
    // saved true keeps `word` as the saved copy and marks it; false clears the mark.
    virtual void SetToolDisplaySaved(bool saved, std::uint32_t word) = 0;
    virtual void SetSimSettingGroup5(std::uint32_t word, std::uint32_t mask) = 0;
    // "HoleReportCoord" of section "Common".
    virtual void SaveHoleReportCoord(long coord) = 0;
    virtual void ClearHoleReportPointer() = 0;
    virtual void EndHolePicking() = 0;
    virtual void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) = 0;
    virtual void RedrawViews() = 0;
};

class HoleReportModel {
public:
    HoleReportModel(HoleReportCalls& kernel, HoleReportView& view, HoleReportFrame& frame,
                    std::wstring numberFormat = L"%.4lf");

    // The kernel side of the opening, after the window's controls exist (their previews included).
    void Open();
    // Items of the kind combo (data 0 to 3).
    static std::vector<HoleComboItem> KindItems();
    const std::vector<HoleComboItem>& CoordItems() const { return m_coordItems; }
    int CoordSelection() const { return m_coordSelection; }
    bool CoordLocked() const { return m_coordLocked; }
    // Items of the detail coordinate combo (data 0 and 1).
    static std::vector<HoleComboItem> DetailSetItems();
    bool DetailAvailable() const { return m_detailAvailable; }

    // -1: holes exist and none has a work-coordinate index above 0; else 0.
    long CheckHoleCoords();
    void FillHoleList();
    void OnKindChange(long kind);
    void OnCoordChange(int index);
    void OnDetailSetChange(int set);
    void SelectHole();
    void SelectStep(long row);
    void FillMarkList();
    // Returns guiGetCurHoleIndex's result: 0 when a hole was found.
    long OnHolePicked();
    void OnDetail();
    void CycleFirst();
    void CyclePrevious();
    void CycleNext();
    void CycleLast();
    // leavePicking: the frame ends hole picking too.
    void CloseReport(bool leavePicking);

    HoleCellLook CellLook(HoleList list, long row, int column);

    long Kind() const { return m_kind; }
    long HoleCount() const { return m_holeCount; }
    bool DetailMode() const { return m_detailMode; }
    int DetailSet() const { return m_detailSet; }
    bool Picked() const { return m_picked; }
    const std::vector<double>& Marks() const { return m_marks; }
    static constexpr long kCyclePointRows = 7;
    static constexpr long kDistanceRows = 3;

private:
    std::wstring Number(double value) const;
    std::wstring SmallNegativeNumber(double value) const;
    void RedrawDetail();
    void CyclePoints(int set, HoleReportPoint points[6]);

    HoleReportCalls& m_kernel;
    HoleReportView& m_view;
    HoleReportFrame& m_frame;
    std::wstring m_numberFormat;
    long m_kind = 0;
    long m_holeCount = 0;
    std::vector<HoleComboItem> m_coordItems;
    int m_coordSelection = 0;
    bool m_coordLocked = false;
    bool m_detailAvailable = false;
    bool m_picked = false;
    HoleReportPoint m_pickedPosition;
    bool m_detailMode = false;
    int m_detailSet = 0;
    std::vector<double> m_marks;
};
