// The hole check: the hole directions of the program, the shown DXF layers, the tolerance and the
// results of the kernel's comparison, sorted into the five lists the filter chooses from. The window
// (wx/HoleCheckDlg) shows what this model holds and hands it every user action.
#pragma once

#include "simstudio/analysis/HoleCheckCalls.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the model asks of its surroundings.
class HoleCheckHost {
public:
    virtual ~HoleCheckHost() = default;
    virtual void RedrawViews() {}
    // The main window shows the NC line of the comparison's current step (message 11054).
    virtual void ShowStepSource() {}
    virtual void InformationBox(const std::wstring& /*text*/) {}
    // Stores the tolerance text in the settings file; false when the file could not be written.
    virtual bool SaveTolerance(const std::wstring& /*text*/) { return false; }
};

// The filter's lists, in the order of the filter's items.
enum class HoleCheckFilter { Errors = 0, ProgramSide = 1, DrawingSide = 2, Matched = 3, All = 4 };

// How a result row is painted.
enum class HoleCheckRowKind { Matched, HoleWithoutCentre, CentreWithoutHole };

struct HoleCheckCell {
    std::wstring text;
    int align = 0; // 0 left, 1 centre, 2 right
    int image = -1;
};

class HoleCheckModel {
public:
    static constexpr int kListCount = 5;
    // Texts of the labels that are string ids.
    static constexpr std::uint32_t kProgramSideText = 20170;
    static constexpr std::uint32_t kErrorsText = 301;
    static constexpr std::uint32_t kMatchedText = 21006;
    static constexpr std::uint32_t kAllRowsText = 20243;
    static constexpr std::uint32_t kErrorCountText = 20664;
    static constexpr std::uint32_t kCompareDoneText = 40073;

    HoleCheckModel(HoleCheckCalls& kernel, HoleCheckHost& host, int decimals);

    // The opening steps: the comparison rebuilt, holes and drawing shown, lists filled.
    void Open();
    // The closing steps; the model is not used afterwards.
    void Close();

    // ---- directions
    int DirectionCount() const { return static_cast<int>(m_directions.size()); }
    HoleCheckCell DirectionCell(int row, int column) const;
    void SelectDirection(int row);
    int SelectedDirection() const { return m_direction; }

    // ---- layer page
    int LayerCount() const { return static_cast<int>(m_layerIndexes.size()); }
    HoleCheckCell LayerCell(int row, int column) const;
    void SelectLayer(int row);
    int SelectedLayer() const { return m_layerRow; }
    // Compares with the selected layer's centres: the comparison's result, 0 without a layer row.
    int ExecCompare();

    // ---- results
    void Compare();
    void ClearComparison();
    std::vector<std::wstring> FilterItems() const;
    HoleCheckFilter Filter() const { return m_filter; }
    void SetFilter(int item);
    int ResultCount() const { return static_cast<int>(List(m_filter).size()); }
    HoleCheckCell ResultCell(int row, int column) const;
    HoleCheckRowKind ResultKind(int row) const;
    void SelectResult(int row);
    int SelectedResult() const { return m_resultRow; }
    const std::vector<long>& List(HoleCheckFilter filter) const { return m_lists[static_cast<int>(filter)]; }
    const std::wstring& ErrorLabel() const { return m_errorLabel; }

    // ---- steps
    int StepCount() const { return static_cast<int>(m_steps.size()); }
    HoleCheckCell StepCell(int row, int column) const;
    void SelectStep(int row) { m_stepRow = row; }
    int SelectedStep() const { return m_stepRow; }
    bool JumpEnabled() const { return !m_steps.empty(); }
    // Double click on a step row, or the jump button with the selected row.
    void ShowStep(int row);

    // ---- tolerance
    const std::wstring& ToleranceText() const { return m_toleranceText; }
    // The text typed into the tolerance edit; afterwards ToleranceText is what the edit shows.
    void CommitTolerance(const std::wstring& text);

private:
    void FillDirections();
    void FillLayers();
    void RebuildLists();
    void RefillResults();
    void RefillSteps();
    void ShowErrorCount();
    std::wstring Number(double v) const;

    HoleCheckCalls& m_kernel;
    HoleCheckHost& m_host;
    int m_decimals;
    std::vector<HoleCheckDirection> m_directions;
    int m_direction = -1;
    std::vector<HoleCheckResult> m_results;
    std::array<std::vector<long>, kListCount> m_lists;
    HoleCheckFilter m_filter = HoleCheckFilter::Errors;
    int m_resultRow = -1;
    std::vector<long> m_steps;
    int m_stepRow = -1;
    std::vector<long> m_layerIndexes;
    std::vector<long> m_layerCentres;
    std::vector<std::wstring> m_layerNames;
    int m_layerRow = -1;
    std::wstring m_errorLabel;
    std::wstring m_toleranceText;
};
