/*
 * Moves load values between a parameter pack and the controls of two pages, and fetches preset
 * lists from the kernel when a box is first dropped down. The events of both pages pass the page's
 * own field table to the shared base class, which finds the box by its control id. A box's
 * position in that table is also its position in m_loaded, so table order and marks belong
 * together. Init has to fill the two choice lists before ShowValues can select in them.
 */
#include "simstudio/tooldlg/ToolLoadPages.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace ld = load_id;

namespace {

// Control id first, string id second. The two numbers often match but need not: control 1869 shows
// string 20571.
constexpr std::pair<int, std::uint32_t> kLoadLabels[] = {{1869, 20571}, {1870, 20572}, {1868, 1868}};
constexpr std::pair<int, std::uint32_t> kOptionLabels[] = {
    {1992, 1992}, {1869, 20571}, {1870, 20572}, {1995, 1995}, {1996, 1996}, {1997, 20254},
    {1993, 1993}, {2002, 2002},  {2003, 2003},  {2006, 2006}, {2007, 2007}, {ld::kSwitchCheck, 1994},
};
constexpr int kLoadRateSlot = 16, kLoadFirstChoiceSlot = 17, kLoadSecondChoiceSlot = 18, kLoadSwitchFlag = 2;
constexpr std::uint32_t kLoadOffText = 20259, kLoadOnText = 20257, kLoadThirdText = 20258;

// Selects the item whose data is `data`; the first item when none has it.
void LoadSelectByData(ToolControls& controls, int id, long data) {
    // Starting from 0 makes the first item the fallback: with items carrying 0 and 1, a stored 2
    // selects item 0. An empty list gets no selection at all.
    int select = 0;
    for (int i = 0, n = controls.ListCount(id); i < n; ++i)
        if (controls.ListData(id, i) == data) {
            select = i;
            break;
        }
    if (controls.ListCount(id) > 0) controls.SetSelection(id, select);
}

int32_t LoadSelectedData(const ToolControls& controls, int id) {
    // No selection reads as 0, the same data the first item of both choice lists carries.
    const int selection = controls.GetSelection(id);
    return selection >= 0 ? static_cast<int32_t>(controls.ListData(id, selection)) : 0;
}

// The text's number cut to a whole number, kept inside the slot's range (a typed 1e30 must not
// overflow the conversion).
int32_t LoadTruncatedSlotValue(const std::wstring& text) {
    // Cuts toward zero, so "12.9" gives 12 and "-3.7" gives -3.
    const double value = std::trunc(ToolTextToDouble(text));
    // wcstod accepts "nan", and NaN alone differs from itself. It would pass both range tests
    // below and reach a cast with undefined behaviour.
    if (!(value == value)) return 0;
    constexpr double kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    if (value <= kMin) return std::numeric_limits<int32_t>::min();
    if (value >= kMax) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

} // namespace

// ---------------------------------------------------------------- preset boxes

void ToolLoadPresetBoxes::Focus(const ToolLoadField* fields, std::size_t count, int comboId) {
    // The owner gets the parameter index, not the control id; a combo missing from the table, such
    // as the rate box, sends nothing.
    for (std::size_t i = 0; i < count; ++i)
        if (fields[i].comboId == comboId) m_host.SendToOwner(tool_msg::kPresetFocus, fields[i].index, 1);
}

void ToolLoadPresetBoxes::DropDown(const ToolLoadField* fields, std::size_t count, int comboId) {
    for (std::size_t i = 0; i < count; ++i) {
        // count must not exceed the six marks of m_loaded, as i indexes both.
        if (fields[i].comboId != comboId || m_loaded[i] != 0) continue;
        FillPresetList(m_controls, comboId, fields[i].index, m_kernel, m_decimals);
        // Set even when the kernel defines no presets, so the box is not asked about again until
        // Reset clears its mark.
        m_loaded[i] = 1;
    }
}

// Clears just the mark; the old items stay in the box until the next drop-down rebuilds them.
void ToolLoadPresetBoxes::Reset(const ToolLoadField* fields, std::size_t count, long index) {
    for (std::size_t i = 0; i < count; ++i)
        if (fields[i].index == index) m_loaded[i] = 0;
}

// ---------------------------------------------------------------- tool-load page

const std::array<ToolLoadField, 2>& ToolLoadModel::Fields() {
    static const std::array<ToolLoadField, 2> fields = {{{ld::kUpperCombo, 53, 29}, {ld::kLowerCombo, 54, 30}}};
    return fields;
}

void ToolLoadModel::Init() {
    for (const auto& [id, text] : kLoadLabels)
        m_controls.SetText(id, ToolString(text));
}

// ---------------------------------------------------------------- load-option page

const std::array<ToolLoadField, 6>& ToolLoadOptModel::Fields() {
    // Parameter indices 68-73 pair with double slots 31-36 in the same order. The rate box is left
    // out because its value travels in an integer slot.
    static const std::array<ToolLoadField, 6> fields = {{
        {ld::kUpperCombo, 68, 31},
        {ld::kLowerCombo, 69, 32},
        {ld::kCombo3, 70, 33},
        {ld::kCombo4, 71, 34},
        {ld::kCombo5, 72, 35},
        {ld::kSwitchedCombo, 73, 36},
    }};
    return fields;
}

void ToolLoadOptModel::Init() {
    for (const auto& [id, text] : kOptionLabels)
        m_controls.SetText(id, ToolString(text));
    // Emptying first keeps a repeated Init from doubling the items. The last argument of each item
    // is the value that goes into the pack, independent of the item's position.
    m_controls.ResetList(ld::kFirstList);
    m_controls.AddListItem(ld::kFirstList, ToolString(kLoadOffText), 0);
    m_controls.AddListItem(ld::kFirstList, ToolString(kLoadOnText), 1);
    m_controls.SetSelection(ld::kFirstList, 0);
    m_controls.ResetList(ld::kSecondList);
    m_controls.AddListItem(ld::kSecondList, ToolString(kLoadOffText), 0);
    m_controls.AddListItem(ld::kSecondList, ToolString(kLoadOnText), 1);
    m_controls.AddListItem(ld::kSecondList, ToolString(kLoadThirdText), 2);
    m_controls.SetSelection(ld::kSecondList, 0);
}

void ToolLoadOptModel::ShowValues(const tagGUIPackParams& pack) {
    for (const ToolLoadField& f : Fields())
        m_controls.SetText(f.comboId, ToolNumberText(pack.dValue[f.slot], m_decimals));
    // The kernel keeps this one as a fraction and hands it over in hundredths.
    m_controls.SetText(ld::kRateCombo, std::to_wstring(PackIntSlot(pack, kLoadRateSlot)));
    LoadSelectByData(m_controls, ld::kFirstList, PackIntSlot(pack, kLoadFirstChoiceSlot));
    LoadSelectByData(m_controls, ld::kSecondList, PackIntSlot(pack, kLoadSecondChoiceSlot));
    m_controls.SetCheck(ld::kSwitchCheck, pack.bFlag[kLoadSwitchFlag] != 0);
    // Has to come after SetCheck, because it reads the check box back.
    EnableByCheck();
}

// Boxes greyed by the switch are stored too, so their values survive a switched-off state. An
// empty value box stores 0.
void ToolLoadOptModel::StoreValues(tagGUIPackParams& pack) const {
    for (const ToolLoadField& f : Fields())
        pack.dValue[f.slot] = ToolTextToDouble(m_controls.GetText(f.comboId));
    PackIntSlot(pack, kLoadRateSlot) = LoadTruncatedSlotValue(m_controls.GetText(ld::kRateCombo));
    PackIntSlot(pack, kLoadFirstChoiceSlot) = LoadSelectedData(m_controls, ld::kFirstList);
    PackIntSlot(pack, kLoadSecondChoiceSlot) = LoadSelectedData(m_controls, ld::kSecondList);
    pack.bFlag[kLoadSwitchFlag] = m_controls.IsChecked(ld::kSwitchCheck) ? 1 : 0;
}

// The first five value boxes stay as they are; the switch governs just the sixth, the rate and the
// two lists.
void ToolLoadOptModel::EnableByCheck() {
    const bool on = m_controls.IsChecked(ld::kSwitchCheck);
    for (int id : {ld::kSwitchedCombo, ld::kRateCombo, ld::kFirstList, ld::kSecondList})
        m_controls.EnableControl(id, on);
}
