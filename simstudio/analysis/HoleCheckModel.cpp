/*
 * Compares the holes of an NC program with the circle centres of a DXF layer and keeps the outcome
 * as rows and texts for a window. What the kernel interface answers is copied into member vectors,
 * and the cell methods read only those. The filter lists hold positions in m_results, so a new
 * result passes through RebuildLists first and RefillResults second. The selection methods for
 * direction, layer and result set the kernel's current item along with the model's row.
 */
#include "simstudio/analysis/HoleCheckModel.h"

#include "simstudio/analysis/DxfNumberText.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <cmath>

namespace {

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

std::wstring Int(long v) {
    return std::to_wstring(v);
}

constexpr int kLeft = 0, kCentre = 1, kRight = 2;
// Tolerances no further apart than this count as equal, and a value not above it is not sent to
// the kernel.
constexpr double kToleranceEpsilon = 1e-10;

bool InRange(int row, size_t size) {
    return row >= 0 && static_cast<size_t>(row) < size;
}

} // namespace

HoleCheckModel::HoleCheckModel(HoleCheckCalls& kernel, HoleCheckHost& host, int decimals)
    : m_kernel(kernel), m_host(host), m_decimals(decimals) {}

std::wstring HoleCheckModel::Number(double v) const {
    return DxfNumberText(v, m_decimals);
}

// RebuildLists runs before RefillResults, which takes its row from the lists just built.
// Directions and layers start with their first row selected, or with -1 when there is none.
void HoleCheckModel::Open() {
    m_kernel.Init(1);
    m_kernel.SetShowHole(1);
    m_kernel.SetDxfShown(true);
    FillDirections();
    RebuildLists();
    RefillResults();
    FillLayers();
    m_toleranceText = DxfTrimmedNumberText(m_kernel.GetTolerance(), m_decimals);
}

void HoleCheckModel::Close() {
    m_kernel.TermHoleReport();
    m_kernel.SetShowHole(0);
    m_kernel.InitHoleState(0);
    m_kernel.SetDxfCurrentLayer(-1);
    m_host.RedrawViews();
    // The comparison outlives the window; it keeps its results but no current one.
    m_kernel.SetCurrentResult(-1);
}

// ---------------------------------------------------------------- directions

void HoleCheckModel::FillDirections() {
    m_directions = m_kernel.HoleDirections();
    m_direction = -1;
    if (!m_directions.empty()) SelectDirection(0);
}

void HoleCheckModel::SelectDirection(int row) {
    // A row outside the list clears the selection: -1 goes to the kernel too, and Compare then
    // ends before it runs the comparison.
    if (!InRange(row, m_directions.size())) row = -1;
    m_direction = row;
    m_kernel.SetCurrentHoleDir(row, -1);
    m_host.RedrawViews();
}

HoleCheckCell HoleCheckModel::DirectionCell(int row, int column) const {
    HoleCheckCell cell;
    cell.align = kRight;
    if (!InRange(row, m_directions.size())) return cell;
    const HoleCheckDirection& d = m_directions[static_cast<size_t>(row)];
    switch (column) {
    case 0: cell.text = Int(row + 1); break;
    case 1: cell.text = Int(d.holes); break;
    case 2: cell.text = Number(d.i); break;
    case 3: cell.text = Number(d.j); break;
    case 4: cell.text = Number(d.k); break;
    default: break;
    }
    return cell;
}

// ---------------------------------------------------------------- layer page

void HoleCheckModel::FillLayers() {
    // The three vectors run in parallel, one entry per shown layer, and m_layerIndexes leads from
    // a row back to the kernel's layer number. With layers shown, hidden, shown it holds {0, 2},
    // so row 1 stands for layer 2.
    m_layerIndexes.clear();
    m_layerCentres.clear();
    m_layerNames.clear();
    const std::vector<HoleCheckLayer> layers = m_kernel.DxfLayers();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i].shown) continue;
        m_layerIndexes.push_back(static_cast<long>(i));
        m_layerCentres.push_back(m_kernel.DxfCircleCenterCount(static_cast<long>(i)));
        m_layerNames.push_back(layers[i].name);
    }
    m_layerRow = -1;
    if (!m_layerIndexes.empty()) SelectLayer(0);
}

void HoleCheckModel::SelectLayer(int row) {
    if (!InRange(row, m_layerIndexes.size())) row = -1;
    m_layerRow = row;
    m_kernel.SetDxfCurrentLayer(row < 0 ? -1 : m_layerIndexes[static_cast<size_t>(row)]);
    m_host.RedrawViews();
}

HoleCheckCell HoleCheckModel::LayerCell(int row, int column) const {
    HoleCheckCell cell;
    cell.align = kRight;
    if (!InRange(row, m_layerIndexes.size())) return cell;
    const size_t r = static_cast<size_t>(row);
    if (column == 0) cell.text = Int(row + 1);
    if (column == 1) cell.text = Int(m_layerCentres[r]);
    if (column == 2) cell.text = m_layerNames[r];
    return cell;
}

int HoleCheckModel::ExecCompare() {
    if (!InRange(m_layerRow, m_layerIndexes.size())) return 0;
    return static_cast<int>(m_kernel.Exec({m_layerIndexes[static_cast<size_t>(m_layerRow)]}));
}

// ---------------------------------------------------------------- results

void HoleCheckModel::Compare() {
    m_kernel.Init(0);
    RebuildLists();
    RefillResults();
    if (m_direction < 0) return;
    // Without a layer row nothing is compared: the error count of an earlier run would mislead.
    const bool compared = InRange(m_layerRow, m_layerIndexes.size());
    // Without a layer row this returns 0 and leaves the kernel alone. The lists are read a second
    // time because Exec may have given new results.
    ExecCompare();
    RebuildLists();
    RefillResults();
    if (compared) ShowErrorCount();
    m_host.RedrawViews();
}

void HoleCheckModel::ClearComparison() {
    m_kernel.Init(0);
    RebuildLists();
    RefillResults();
    m_errorLabel.clear();
    m_host.RedrawViews();
}

// Sorts positions in m_results, not copies, so both must be renewed together. A match, a hole
// without centre and a centre without hole, in this order, give Matched {0}, ProgramSide {1},
// DrawingSide {2}, Errors {1, 2} and All {0, 1, 2}.
void HoleCheckModel::RebuildLists() {
    m_kernel.GetResult(m_results);
    for (auto& list : m_lists)
        list.clear();
    auto& errors = m_lists[static_cast<int>(HoleCheckFilter::Errors)];
    for (size_t i = 0; i < m_results.size(); ++i) {
        const HoleCheckResult& r = m_results[i];
        const long index = static_cast<long>(i);
        // The match is tested first, since a matched row may carry a hole number as well and must
        // not count as an error. An unmatched row with neither number appears only under All.
        if (r.match) {
            m_lists[static_cast<int>(HoleCheckFilter::Matched)].push_back(index);
        } else if (r.hole >= 0) {
            m_lists[static_cast<int>(HoleCheckFilter::ProgramSide)].push_back(index);
            errors.push_back(index);
        } else if (r.dxf >= 0) {
            m_lists[static_cast<int>(HoleCheckFilter::DrawingSide)].push_back(index);
            errors.push_back(index);
        }
        m_lists[static_cast<int>(HoleCheckFilter::All)].push_back(index);
    }
}

std::vector<std::wstring> HoleCheckModel::FilterItems() const {
    const std::wstring labels[kListCount] = {Res(kErrorsText), Res(kProgramSideText), L"DXF", Res(kMatchedText),
                                             Res(kAllRowsText)};
    std::vector<std::wstring> items;
    for (int i = 0; i < kListCount; ++i) {
        std::wstring item = labels[i];
        // An empty list shows its label alone; three rows on the drawing side give "DXF : 3".
        if (!m_lists[i].empty()) item += L" : " + Int(static_cast<long>(m_lists[i].size()));
        items.push_back(item);
    }
    return items;
}

void HoleCheckModel::SetFilter(int item) {
    if (item < 0 || item >= kListCount) item = 0;
    m_filter = static_cast<HoleCheckFilter>(item);
    // The old row belonged to another list; -1 makes RefillResults take the first row of the new
    // one.
    m_resultRow = -1;
    RefillResults();
}

void HoleCheckModel::RefillResults() {
    const std::vector<long>& list = List(m_filter);
    if (list.empty()) {
        m_resultRow = -1;
        m_kernel.SetCurrentResult(-1);
    } else {
        // A row that still fits is kept: row 2 stays in a list of 5, while row 5 in a list of 3
        // falls back to 0.
        if (!InRange(m_resultRow, list.size())) m_resultRow = 0;
        // The kernel counts all results, not the filtered rows: row 1 of the list {4, 7} is result
        // 7.
        m_kernel.SetCurrentResult(list[static_cast<size_t>(m_resultRow)]);
        m_host.RedrawViews();
    }
    // The steps belong to the kernel's current result, so they are read after it is set.
    RefillSteps();
}

void HoleCheckModel::SelectResult(int row) {
    const std::vector<long>& list = List(m_filter);
    if (!InRange(row, list.size())) return;
    m_resultRow = row;
    m_kernel.SetCurrentResult(list[static_cast<size_t>(row)]);
    m_host.RedrawViews();
    RefillSteps();
}

HoleCheckRowKind HoleCheckModel::ResultKind(int row) const {
    const std::vector<long>& list = List(m_filter);
    if (!InRange(row, list.size())) return HoleCheckRowKind::Matched;
    const HoleCheckResult& r = m_results[static_cast<size_t>(list[static_cast<size_t>(row)])];
    if (r.match) return HoleCheckRowKind::Matched;
    return r.hole >= 0 ? HoleCheckRowKind::HoleWithoutCentre : HoleCheckRowKind::CentreWithoutHole;
}

HoleCheckCell HoleCheckModel::ResultCell(int row, int column) const {
    HoleCheckCell cell;
    const std::vector<long>& list = List(m_filter);
    if (!InRange(row, list.size())) return cell;
    const HoleCheckResult& r = m_results[static_cast<size_t>(list[static_cast<size_t>(row)])];
    switch (column) {
    case 0:
        cell.text = Int(row + 1);
        cell.align = kCentre;
        cell.image = r.match ? 1 : 2;
        break;
    case 1:
        cell.align = kLeft;
        cell.text = r.match ? L"-" : (r.hole < 0 ? L"DXF" : Res(kProgramSideText));
        break;
    case 2: cell.align = kRight, cell.text = Number(r.x); break;
    case 3: cell.align = kRight, cell.text = Number(r.y); break;
    case 4: cell.align = kRight, cell.text = Number(r.z); break;
    default: break;
    }
    return cell;
}

void HoleCheckModel::ShowErrorCount() {
    const long n = m_kernel.GetErrorCount();
    // A negative count empties the label and shows no box, while 0 is reported like any other
    // number.
    if (n < 0) {
        m_errorLabel.clear();
        return;
    }
    m_errorLabel = Res(kErrorCountText) + L" : " + Int(n);
    m_host.InformationBox(Res(kCompareDoneText) + L"\n" + m_errorLabel);
}

// ---------------------------------------------------------------- steps

void HoleCheckModel::RefillSteps() {
    m_steps.clear();
    // Whatever a failed call left in the vector is dropped, so there are no step rows and
    // JumpEnabled is false.
    if (!m_kernel.GetCurrentProcessParam(m_steps)) m_steps.clear();
    m_stepRow = m_steps.empty() ? -1 : 0;
}

HoleCheckCell HoleCheckModel::StepCell(int row, int column) const {
    HoleCheckCell cell;
    cell.align = kRight;
    if (!InRange(row, m_steps.size())) return cell;
    cell.text = column == 0 ? Int(row + 1) : Int(m_steps[static_cast<size_t>(row)]);
    return cell;
}

void HoleCheckModel::ShowStep(int row) {
    if (!InRange(row, m_steps.size())) return;
    // ShowStepSource takes no row, so the kernel's current step must be set first.
    m_kernel.SetCurrentProcess(row);
    m_host.ShowStepSource();
}

// ---------------------------------------------------------------- tolerance

void HoleCheckModel::CommitTolerance(const std::wstring& text) {
    // The typed number is rounded to the display's decimals and read back, so the kernel gets the
    // value the text shows: with three decimals "0.0504" becomes "0.05". A text that is no number
    // gives 0.
    const std::wstring trimmed = DxfTrimmedNumberText(DxfReadNumber(text), m_decimals);
    const double v = DxfReadNumber(trimmed);
    if (v > kToleranceEpsilon) m_kernel.SetTolerance(v);
    const double inForce = m_kernel.GetTolerance();
    // The kernel has the last word. If its tolerance differs, the edit goes back to the value in
    // force and nothing is saved: typing 0 while 0.01 is in force shows "0.010" with three
    // decimals.
    if (std::fabs(v - inForce) > kToleranceEpsilon) {
        m_toleranceText = DxfNumberText(inForce, m_decimals);
        return;
    }
    m_toleranceText = trimmed;
    m_host.SaveTolerance(trimmed);
}
