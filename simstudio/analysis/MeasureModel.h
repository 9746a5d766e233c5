// The measurement window without its windows: its thickness page (from a picked stock point along
// or against the face's normal) and its two-element page (distance or angle between two points,
// lines or planes), the picks handed to the kernel and the result line and table.
#pragma once

#include "simstudio/analysis/MeasureCalls.h"
#include "simstudio/analysis/ModelCompDialogView.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace measure {
inline constexpr int kTab = 2074, kRecompute = 1097, kResult = 2126, kResultList = 2137;
// Thickness page.
inline constexpr int kThickMode = 2117, kOutwardMode = 2118, kDirectionKind = 2116;
inline constexpr int kDirection[3] = {2130, 2131, 2132};
// Two-element page.
inline constexpr int kElement1 = 2133, kElement2 = 2134, kKind1 = 1628, kKind2 = 1629;
inline constexpr int kMenu1 = 2135, kMenu2 = 2136;
inline constexpr int kEdits1[6] = {1022, 1023, 1024, 1025, 1026, 1027};
inline constexpr int kEdits2[6] = {1028, 1029, 1030, 1031, 1032, 1033};
// Point menu commands.
inline constexpr int kCmdOrigin = 33020, kCmdWorkCoords = 33021;
inline constexpr int kCmdAxisX = 33068, kCmdAxisY = 33069, kCmdAxisZ = 33070;
inline constexpr int kCmdPlaneXY = 33071, kCmdPlaneZX = 33072, kCmdPlaneYZ = 33073;
inline constexpr std::uint32_t kModeBit = 0x100000;
inline constexpr std::uint32_t kPickMode = 0x100000;
} // namespace measure

// One row of the result table: name, image, X, Y, Z.
struct MeasureRow {
    std::uint32_t textId = 0;
    int image = 0;
    ModelCompPoint point;
};

class MeasureView : public ModelCompDialogView {
public:
    // Selection of a combo or of the tab control.
    virtual int Selection(int id) const = 0;
    virtual void SetSelection(int id, int index) = 0;
    virtual void FocusAndSelect(int id) = 0;
    virtual void ClearRows() = 0;
    virtual void AddRow(const MeasureRow& row) = 0;
    // Every 3-D view's pick flags (the views refresh).
    virtual void SetViewPickFlags(std::uint32_t flags) = 0;
    virtual void EnableMenuCommand(int button, int command, bool enable) = 0;
};

class MeasureModel {
public:
    MeasureModel(MeasureCalls& kernel, MeasureView& view, int decimals);

    // Initial texts of the pages' fields.
    void InitPages();
    void ShowPage(int tab);
    void ThickActivated();
    void TwoElmActivated();
    void DirectionKindChanged();
    void ModeButton(int id);
    void ApplyPickMode();
    void UpdateControls();
    void EnableMenuByKind(int button, int kind);
    void ApplyPickAttr(int which);
    void FillThickPack(tagGUIPackParams& pack);
    void FillTwoElmPack(tagGUIPackParams& pack);
    void ShowElements(const tagGUIPackParams& pack);
    // A point menu of element 1 or 2 ended with `command`; `resolved` is the menu's own point.
    void PointMenu(int element, int command, const std::optional<ModelCompPoint>& resolved);
    void ElementChanged(int id);
    void ProcessPick(bool recompute);
    // The pick toggle of the key and mouse binding.
    void TogglePick();

    int CurrentTab() const { return m_tab; }
    long PickAttr() const { return m_pickAttr; }

private:
    std::wstring Number(double v) const { return ModelCompNumberText(v, m_decimals); }
    double Read(int id) const { return ModelCompTextToDouble(m_view.GetText(id)); }
    void Swap(int a, int b);

    MeasureCalls& m_kernel;
    MeasureView& m_view;
    int m_decimals;
    int m_tab = 0;
    long m_pickAttr = 0;
    ModelCompPoint m_origin;
};
