/*
 * Holds the logic of the face mill's tip and shank dialogs, with a shared base model that owns the
 * values and two derived models that decide which rows a type has. The window calls Init once it
 * exists, then passes on type buttons, cell edits and OK. Choosing a type sets the row names, the
 * picture and the row count, and a type button also loads default values. OK asks the kernel
 * whether the shown values are complete. After that the caller fetches the type and the values
 * with GetResult.
 */
#include "simstudio/tooldlg/ToolMillFacemillPrim.h"

#include "simstudio/tooldlg/ToolFacemillCalls.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kNameColumn = 0, kValueColumn = 1;
// The values live in an array of five in the base model, so a slot count above 5 would run past
// its end. The shank needs four, for D1, L1, D2 and L2.
constexpr int kTipSlots = 5, kShankSlots = 4;
constexpr int kShankInitialItems = 4;

} // namespace

// A null values pointer leaves the slots at 0, and values beyond the slot count are dropped.
// Window and kernel are kept as references, so both must outlive the model. The row count stays 0
// until a type is selected.
ToolFacemillPrimModel::ToolFacemillPrimModel(ToolFacemillPrimWindow& window, ToolFacemillCalls& kernel, bool tip,
                                             std::uint32_t caption, int slots, int decimals,
                                             std::function<bool()> idle, long type, const std::vector<double>* values)
    : m_window(window), m_type(type), m_kernel(kernel), m_tip(tip), m_caption(caption), m_slots(slots),
      m_decimals(decimals), m_idle(std::move(idle)) {
    if (values != nullptr) {
        const std::size_t n = std::min(values->size(), static_cast<std::size_t>(m_slots));
        std::copy(values->begin(), values->begin() + static_cast<std::ptrdiff_t>(n), m_values.begin());
    }
}

std::wstring ToolFacemillPrimModel::RowName(int row) const {
    if (row < 0 || row >= static_cast<int>(m_names.size())) return {};
    return m_names[static_cast<std::size_t>(row)];
}

// Slots are checked against the slot count and not the row count, so a slot below the shown rows
// can still be read. Outside the slots the answer is 0.
double ToolFacemillPrimModel::Value(int slot) const {
    if (slot < 0 || slot >= m_slots) return 0;
    return m_values[static_cast<std::size_t>(slot)];
}

// Takes the shown rows alone: a cylinder shank has two rows, so D1 and L1 are returned although
// the array holds five numbers. The kernel check and both GetResult methods work on this list.
std::vector<double> ToolFacemillPrimModel::RowValues() const {
    const int n = std::min(m_rows, m_slots);
    return std::vector<double>(m_values.begin(), m_values.begin() + n);
}

// A row outside the list gives an empty, read-only cell, so the list may ask for rows while its
// count is changing.
FacemillCell ToolFacemillPrimModel::Cell(int row, int column) const {
    FacemillCell cell;
    if (row < 0 || row >= m_rows) return cell;
    if (column == kNameColumn) {
        cell.text = RowName(row);
    } else if (column == kValueColumn) {
        cell.text = ToolNumberText(Value(row), m_decimals);
        cell.editable = true;
        cell.rightAligned = true;
    }
    return cell;
}

bool ToolFacemillPrimModel::MayEdit(int row, int column) const {
    // Without an idle callback the application counts as idle, and editing is allowed.
    if (m_idle && !m_idle()) return false;
    return column == kValueColumn && row >= 0 && row < m_rows && row < m_slots;
}

// Repeats the range test of MayEdit but not the idle test, because the edit has already begun when
// the text arrives. An edit outside the rows is dropped without a message.
void ToolFacemillPrimModel::EditCell(int row, int column, const std::wstring& text) {
    if (column != kValueColumn || row < 0 || row >= m_rows || row >= m_slots) return;
    // Kept as shown: the value is rounded to the displayed decimals.
    const std::wstring shown = ToolNumberText(ToolTextToDouble(text), m_decimals);
    // Converting to text and back makes the stored number equal to the one on screen: with two
    // decimals, 12.346 becomes the text 12.35 and then the value 12.35.
    m_values[static_cast<std::size_t>(row)] = ToolTextToDouble(shown);
}

bool ToolFacemillPrimModel::OnOk() {
    // Here -1 is the kernel's one refusal; other results let the dialog close.
    if (m_kernel.guiCheckFacemillParam(m_tip, m_type, RowValues()) != -1) return true;
    m_window.ShowErrorAtOk(kFacemillIncomplete, static_cast<int>(kFacemillIncomplete));
    m_window.SetCaption(ToolString(m_caption));
    return false;
}

// Changes names and count but neither the values nor the window's list, so callers must pass the
// new count to SetRowCount themselves.
void ToolFacemillPrimModel::SetRows(const std::vector<std::wstring>& names) {
    m_names = names;
    m_rows = static_cast<int>(names.size());
}

// Clearing first matters when a type has fewer rows than the one before: going from two steps to a
// cylinder leaves 20, 18, 0, 0 and no old D2 or L2.
void ToolFacemillPrimModel::ResetValues(const std::vector<double>& defaults) {
    m_values.fill(0);
    const std::size_t n = std::min(defaults.size(), static_cast<std::size_t>(m_slots));
    std::copy(defaults.begin(), defaults.begin() + static_cast<std::ptrdiff_t>(n), m_values.begin());
}

// ---------------------------------------------------------------- tip

ToolMillFacemillTipModel::ToolMillFacemillTipModel(ToolFacemillPrimWindow& window, ToolFacemillCalls& kernel,
                                                   int decimals, std::function<bool()> idle, long type,
                                                   const std::vector<double>* values, double fillet, double angle)
    : ToolFacemillPrimModel(window, kernel, true, facemill_tip::kCaption, kTipSlots, decimals, std::move(idle), type,
                            values),
      m_fillet(fillet), m_angle(angle) {}

void ToolMillFacemillTipModel::Init() {
    m_window.SetCaption(ToolString(facemill_tip::kCaption));
    for (int id : facemill_tip::kButtons)
        m_window.SetText(id, ToolString(static_cast<std::uint32_t>(id)));
    // This must come before the hiding below, as it works on the label and edit field too. It
    // selects the stored type without touching the values given to the constructor.
    SelectType(m_type);
    // Only the circle exists, so the choice is not offered.
    m_window.ShowControl(facemill_tip::kLabel, false);
    m_window.ShowControl(facemill_tip::kEdit, false);
    for (int id : facemill_tip::kButtons)
        m_window.ShowControl(id, false);
}

void ToolMillFacemillTipModel::SelectType(long type) {
    m_type = type;
    m_names.clear();
    m_window.EnableControl(facemill_tip::kEdit, true);
    m_window.EnableControl(facemill_tip::kLabel, true);
    if (type == kFacemillTipCircle) {
        SetRows({L"D"});
        m_window.SetCheck(facemill_tip::kCircleButton, true);
        m_window.ShowPicture(facemill_tip::kCirclePicture);
        m_window.EnableControl(facemill_tip::kEdit, false);
        m_window.EnableControl(facemill_tip::kLabel, false);
    }
    m_window.SetRowCount(m_rows);
}

// The defaults follow SelectType, which leaves values alone. SetRowCount is called again because
// the first call, inside SelectType, ran while the old values were still in place.
void ToolMillFacemillTipModel::OnTypeButton(int id) {
    if (id != facemill_tip::kCircleButton) return;
    SelectType(kFacemillTipCircle);
    ResetValues({10});
    m_window.SetRowCount(m_rows);
}

void ToolMillFacemillTipModel::GetResult(long& type, std::vector<double>& values, double& fillet,
                                         double& angle) const {
    type = m_type;
    std::vector<double> rows = RowValues();
    // A circle has no rows for fillet and angle, so the numbers given to the constructor go back
    // unchanged.
    if (m_type == kFacemillTipCircle) {
        values = std::move(rows);
        fillet = m_fillet;
        angle = m_angle;
        return;
    }
    // The other tip types carry the fillet radius and the rotation angle as their last two rows.
    angle = rows.empty() ? m_angle : rows.back();
    if (!rows.empty()) rows.pop_back();
    fillet = rows.empty() ? m_fillet : rows.back();
    if (!rows.empty()) rows.pop_back();
    values = std::move(rows);
}

// ---------------------------------------------------------------- shank

ToolMillFacemillShankModel::ToolMillFacemillShankModel(ToolFacemillPrimWindow& window, ToolFacemillCalls& kernel,
                                                       int decimals, std::function<bool()> idle, long type,
                                                       const std::vector<double>* values)
    : ToolFacemillPrimModel(window, kernel, false, facemill_shank::kCaption, kShankSlots, decimals, std::move(idle),
                            type, values) {}

void ToolMillFacemillShankModel::Init() {
    m_window.SetCaption(ToolString(facemill_shank::kCaption));
    for (int id : facemill_shank::kButtons)
        m_window.SetText(id, ToolString(static_cast<std::uint32_t>(id)));
    for (int id : {2623, 2624, 2625})
        m_window.ShowControl(id, false);
    // The list starts with four items, and SelectType then sets the count the type really has.
    m_window.SetRowCount(kShankInitialItems);
    SelectType(m_type);
}

// The two check marks are set as a pair, so choosing one type always clears the other button.
void ToolMillFacemillShankModel::SelectType(long type) {
    m_type = type;
    m_names.clear();
    if (type == kFacemillShankCylinder) {
        SetRows({L"D1", L"L1"});
        m_window.SetCheck(facemill_shank::kCylinderButton, true);
        m_window.SetCheck(facemill_shank::kTwoStepButton, false);
        m_window.ShowPicture(3);
    } else if (type == kFacemillShankTwoStep) {
        SetRows({L"D1", L"L1", L"D2", L"L2"});
        m_window.SetCheck(facemill_shank::kTwoStepButton, true);
        m_window.SetCheck(facemill_shank::kCylinderButton, false);
        m_window.ShowPicture(4);
    }
    m_window.SetRowCount(m_rows);
}

// An unknown button returns before anything changes. A cylinder starts with D1 20 and L1 18; two
// steps start with D1 20, L1 18, D2 15 and L2 25.
void ToolMillFacemillShankModel::OnTypeButton(int id) {
    if (id == facemill_shank::kCylinderButton) {
        SelectType(kFacemillShankCylinder);
        ResetValues({20, 18});
    } else if (id == facemill_shank::kTwoStepButton) {
        SelectType(kFacemillShankTwoStep);
        ResetValues({20, 18, 15, 25});
    } else {
        return;
    }
    m_window.SetRowCount(m_rows);
}

// The number of values follows the type: two for a cylinder, four for two steps.
void ToolMillFacemillShankModel::GetResult(long& type, std::vector<double>& values) const {
    type = m_type;
    values = RowValues();
}
