// The modeless model comparison window of the Kiv and Vorn editions without its windows: the kernel's
// comparison parameters shown and edited, the gouge and uncut bands and their validation, the
// comparison area and its rubber band, the display switches and the start and end of the job.
#pragma once

#include "simstudio/analysis/ModelCompCalls.h"
#include "simstudio/analysis/ModelCompDialogView.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace model_comp {
// Controls of the window.
inline constexpr int kCompare = 2073;
inline constexpr int kCancel = 2;
inline constexpr int kDesignPath = 2065;
inline constexpr int kBrowse = 1475;
inline constexpr int kTarget = 2376;
inline constexpr int kMinTol = 1022;
inline constexpr int kMinTolLabel = 2070;
inline constexpr int kRefMode0 = 2067, kRefMode1 = 2072, kRefMode2 = 2068;
inline constexpr int kRefPoint[3] = {1842, 1843, 1844};
inline constexpr int kRefPick = 2110;
inline constexpr int kRotation[3] = {1756, 1757, 1758};
inline constexpr int kWholeStock = 2590, kAreaBox = 2591;
inline constexpr int kDivisions = 2570;
inline constexpr int kAreaMin[3] = {2572, 2573, 2574};
inline constexpr int kAreaMax[3] = {2575, 2576, 2577};
inline constexpr int kAreaLabels[6] = {1005, 1006, 1007, 1008, 1009, 1010};
inline constexpr int kPickMin = 2114, kPickMax = 2115;
inline constexpr int kAreaPick = 2565;
inline constexpr int kGougeList = 2071, kUncutList = 2568;
inline constexpr int kShowDesign = 2560, kShowGrid = 2561, kShowGougeCells = 2563, kShowUncutCells = 2564;
// Message of the own binding after a rubber band (wParam the view index).
inline constexpr unsigned kRubberBandMessage = 11144;
// Interaction-mode bit of the open window.
inline constexpr std::uint32_t kModeBit = 0x200000;
// Texts.
inline constexpr std::uint32_t kBandText = 20474, kBandAbove = 20225, kBandReached = 20664;
inline constexpr std::uint32_t kBandsInvalid = 40076;
// The palette of the band colours (0x00BBGGRR), also the kernel's defaults.
inline constexpr std::array<std::uint32_t, 6> kPalette = {0xA0FFFF, 0x0A91FF, 0x0000FF, 0xFFFF00, 0xFF7850, 0xAD8174};
} // namespace model_comp

// One cell of a band list as the window shows it.
struct ModelCompBandCell {
    std::wstring text;
    std::wstring tip;
    bool checkBox = false;
    bool checked = false;
    bool editNumber = false;
    bool colourCell = false;
    std::uint32_t colour = 0;
    int image = -1;
    bool enabled = true;
};

class ModelCompKivView : public ModelCompDialogView {
public:
    // Entries of the target combo (text, work id); the first is selected.
    virtual void FillTargets(const std::vector<std::pair<std::wstring, long>>& entries) = 0;
    virtual void RedrawBandLists() = 0;
    virtual void SetAllViewsShaded() = 0;
    // The open dialog for design models, starting from `start`; none when cancelled.
    virtual std::optional<std::wstring> ChooseDesignFile(const std::wstring& start) = 0;
    // The frame's comparison job; false when it did not start.
    virtual bool StartComparison() = 0;
    // The area pick switch of the window's own key and mouse binding.
    virtual void SetAreaPick(bool on) = 0;
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual std::uint32_t InteractionModeWord() const = 0;
    virtual bool BatchMode() const = 0;
};

class ModelCompKivModel {
public:
    enum Side { kGouge = 0, kUncut = 1 };

    ModelCompKivModel(ModelCompCalls& kernel, ModelCompKivView& view, int decimals);

    // The initialisation after the texts: targets, kernel settings, design reload, switches.
    void Init();
    void LoadSettings(const tagGUIPackParams& pack);

    ModelCompBandCell BandCell(Side side, int row, int column) const;
    // A click on the check box of a band's first column.
    void BandCheckClicked(Side side, int row);
    bool CanEditCells() const;
    // An edited threshold (column 1, text) or colour (column 2).
    void BandThresholdEdited(Side side, int row, const std::wstring& text);
    void BandColourEdited(Side side, int row, std::uint32_t colour);
    // Thresholds and colours into the pack; false (and the message) when the bands are out of order.
    bool CollectBands(tagGUIPackParams& pack);

    void Compare();
    void CompareDone();
    void ResetResult(bool refreshLimits);
    void EnableControls(bool enable);
    long GetShowFlags() const;
    void ShowSwitchChanged();
    void RestoreShowSwitches(long saved);
    void BrowseDesign();
    void TargetChanged(long target);
    void ReferenceModeChanged();
    // The point menu's resolved point, none when it gave no point.
    void ReferencePointPicked(const std::optional<ModelCompPoint>& point);
    void ValueCommitted(int id);
    void AreaKindChanged();
    void AreaCornerPicked(bool maximum, const std::optional<ModelCompPoint>& point);
    void ClampArea();
    void ApplyArea();
    void AreaPickModeChanged();
    void RubberBandArea(long viewIndex);
    // False while the comparison runs: the window stays open.
    bool CanClose() const { return !m_running; }
    // The window is gone: the kernel's comparison data go and the views are redrawn.
    void Destroyed();

    bool Running() const { return m_running; }
    bool ResultValid() const { return m_resultValid != 0; }
    long Target() const { return m_target; }
    int ReferenceMode() const { return m_referenceMode; }
    bool DesignIsWork() const { return m_designIsWork != 0; }
    long Divisions() const { return m_divisions; }
    bool BandEnabled(Side side, int row) const { return m_enabled[Index(side, row)] != 0; }
    double Threshold(Side side, int row) const { return m_thresholds[Index(side, row)]; }
    std::uint32_t Colour(Side side, int row) const { return m_colours[Index(side, row)]; }
    long BandResult(Side side) const { return m_bandResults[side]; }
    const ModelCompPoint& AreaMin() const { return m_areaMin; }
    const ModelCompPoint& AreaMax() const { return m_areaMax; }
    const ModelCompPoint& LimitMin() const { return m_limitMin; }
    const ModelCompPoint& LimitMax() const { return m_limitMax; }
    const ModelCompPoint& ReferencePoint() const { return m_referencePoint; }
    const std::array<double, 3>& Rotation() const { return m_rotation; }
    long SavedShowFlags() const { return m_savedShowFlags; }
    // The bands' rule as the error message states it.
    static std::wstring BandRuleText();

private:
    static int Index(Side side, int row) { return side * 3 + row; }
    std::wstring Trimmed(double value) const { return ModelCompTrimmedText(value, m_decimals); }
    std::wstring Number(double value) const { return ModelCompNumberText(value, m_decimals); }
    // An empty design pack: the kernel places the model again and drops its result.
    void SendEmptyDesign();
    long SendPlacement();
    void ShowPoint(const int (&ids)[3], const ModelCompPoint& point, bool trimmed);
    ModelCompPoint ReadPoint(const int (&ids)[3]) const;
    void ShowMinTol();

    ModelCompCalls& m_kernel;
    ModelCompKivView& m_view;
    int m_decimals;
    bool m_running = false;
    long m_target = 0;
    int m_resultValid = 0;
    long m_savedShowFlags = 0;
    std::array<std::uint32_t, 6> m_colours = model_comp::kPalette;
    std::array<double, 6> m_thresholds{};
    std::array<std::int16_t, 6> m_enabled{};
    std::int16_t m_designIsWork = 0;
    int m_referenceMode = 0;
    std::array<long, 2> m_bandResults{-1, -1};
    ModelCompPoint m_referencePoint;
    std::array<double, 3> m_rotation{};
    long m_divisions = 1;
    ModelCompPoint m_areaMin, m_areaMax, m_limitMin, m_limitMax;
};
