/*
 * Moves values between a tagGUIPackParams and the controls of two dialog pages, addressing each
 * control by its numeric id through ToolControls. For both models Init comes first, because it
 * fills the lists in which LoadValues later selects; StoreValues then reads the controls back into
 * the same pack slots. Preset lists are filled at the first drop-down and remembered by a flag,
 * which ResetPresetList clears. Focus on a value box is passed to the owner as a message carrying
 * the parameter index.
 */
#include "simstudio/tooldlg/ToolCutPages.h"

#include <utility>

namespace {

constexpr int kChoiceCombo = 2231;
constexpr int kExtraEdit = 1022;
// Control id first, string id second. Texts are shared: string 20572 serves the controls 2303,
// 2304 and 2306.
constexpr std::pair<int, std::uint32_t> kCutStatics[] = {
    {1574, 20210}, {2303, 20572}, {1568, 20571}, {1576, 20211}, {2304, 20572}, {2305, 20571}, {1579, 20210},
    {2306, 20572}, {2307, 20571}, {1578, 20212}, {2277, 2277},   {2437, 2437},
};

constexpr int kToolRefCombos[3] = {1588, 1589, 1590};
constexpr int kRadios[3] = {2274, 2275, 2276};
constexpr int kSameHoleCheck = 2743;
constexpr int kDrillLabel = 2643;
constexpr int kOverhangCombo = 1594, kClearanceCombo = 1595;
constexpr long kOverhangIndex = 41, kClearanceIndex = 43;
constexpr int kTapControls[] = {1509, 1514, 1592, 1593, 1004, 1005, kOverhangCombo, kClearanceCombo};
constexpr std::uint32_t kNoToolText = 20225;
constexpr unsigned long kToolWalkFlags = 0x800005;
constexpr long kTapKind = 90008, kDrillKind = 90010;
constexpr int kRefCommentChars = 255;

} // namespace

// Number 12 with the comment "Drill" gives "12 (Drill)"; with an empty comment it gives "12".
std::wstring ToolReferenceText(long number, const std::wstring& comment) {
    std::wstring text = std::to_wstring(number);
    if (!comment.empty()) text += L" (" + comment + L")";
    return text;
}

// ---------------------------------------------------------------- cutting conditions

const std::array<ToolCutModel::ValueField, 9>& ToolCutModel::Fields() {
    // A row's position is also its position in m_loaded, so both arrays must keep the same length.
    // Parameter indices repeat: six boxes share 51 and three share 52, while box ids and slots are
    // unique.
    static const std::array<ValueField, 9> fields = {{
        {1581, 51, 40}, {2300, 51, 43}, {1569, 51, 44},
        {1585, 52, 42}, {2301, 52, 47}, {2302, 52, 48},
        {1584, 51, 41}, {2308, 51, 45}, {2309, 51, 46},
    }};
    return fields;
}

ToolCutModel::ToolCutModel(ToolControls& controls, ToolMillCalls& kernel, ToolPageHost& host, int decimals)
    : m_controls(controls), m_kernel(kernel), m_host(host), m_decimals(decimals) {}

void ToolCutModel::Init() {
    for (const auto& [id, text] : kCutStatics)
        m_controls.SetText(id, ToolString(text));
    // Emptied first so that running Init again does not double the two items. Their data, 0 and 1,
    // are the values StoreValues writes to bFlag[5].
    m_controls.ResetList(kChoiceCombo);
    m_controls.AddListItem(kChoiceCombo, ToolString(20592), 0);
    m_controls.AddListItem(kChoiceCombo, ToolString(20593), 1);
    m_controls.SetSelection(kChoiceCombo, 0);
}

void ToolCutModel::LoadValues(const tagGUIPackParams& pack) {
    for (const ValueField& f : Fields())
        m_controls.SetText(f.comboId, ToolNumberText(pack.dValue[f.slot], m_decimals));
    m_controls.SetText(kExtraEdit, ToolNumberText(pack.dValue[49], m_decimals));
    // Selects by position, which works because the items were added in the order of their data.
    // Any flag other than 1 shows the first item.
    m_controls.SetSelection(kChoiceCombo, pack.bFlag[5] == 1 ? 1 : 0);
}

void ToolCutModel::StoreValues(tagGUIPackParams& pack) const {
    for (const ValueField& f : Fields())
        pack.dValue[f.slot] = ToolTextToDouble(m_controls.GetText(f.comboId));
    pack.dValue[49] = ToolTextToDouble(m_controls.GetText(kExtraEdit));
    const int selection = m_controls.GetSelection(kChoiceCombo);
    // A negative selection means nothing is chosen; the flag then keeps what the caller had put in
    // the pack.
    if (selection >= 0) pack.bFlag[5] = static_cast<int16_t>(m_controls.ListData(kChoiceCombo, selection));
}

void ToolCutModel::OnFocus(int comboId) {
    // Box ids are unique in the table, so at most one message goes out, and none for a foreign id.
    for (const ValueField& f : Fields())
        if (f.comboId == comboId) m_host.SendToOwner(tool_msg::kPresetFocus, f.index, 1);
}

void ToolCutModel::OnDropDown(int comboId) {
    const auto& fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The flag is tested per box, not per parameter index, so two boxes with index 51 each
        // fill their own list once.
        if (fields[i].comboId != comboId || m_loaded[i] != 0) continue;
        FillPresetList(m_controls, comboId, fields[i].index, m_kernel, m_decimals);
        m_loaded[i] = 1;
    }
}

void ToolCutModel::ResetPresetList(long index) {
    const auto& fields = Fields();
    // The loop must not stop at the first match: resetting index 51 has to clear the flags of six
    // boxes.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].index == index) m_loaded[i] = 0;
}

// ---------------------------------------------------------------- hole page

ToolHoleModel::ToolHoleModel(ToolControls& controls, ToolMillCalls& kernel, ToolPageHost& host, int decimals)
    : m_controls(controls), m_kernel(kernel), m_host(host), m_decimals(decimals) {}

void ToolHoleModel::Init() {
    m_controls.SetText(1587, ToolString(20214));
    // For the radio buttons the control id doubles as the string id, which is not so for 1592 and
    // 1593 below.
    for (int id : kRadios)
        m_controls.SetText(id, ToolString(static_cast<std::uint32_t>(id)));
    m_controls.SetText(kDrillLabel, ToolString(2643));
    m_controls.SetText(1509, ToolString(1509));
    m_controls.SetText(1592, ToolString(1510));
    m_controls.SetText(1593, ToolString(1511));
    m_controls.SetText(kSameHoleCheck, ToolString(2743));
    m_controls.SetTextLimit(kExtraEdit, 15);
    m_controls.SetText(kExtraEdit, L"");
    // ShowKindControls only ever shows controls, so everything that depends on the kind has to
    // start hidden here.
    for (int id : kTapControls)
        m_controls.ShowControl(id, false);
    m_controls.ShowControl(kDrillLabel, false);
    m_controls.ShowControl(kExtraEdit, false);
    for (int id : kToolRefCombos)
        FillToolList(id);
}

void ToolHoleModel::FillToolList(int comboId) {
    m_controls.ResetList(comboId);
    // This item must come first: LoadValues falls back to position 0, and its data 0 is what
    // StoreValues then writes as the reference.
    m_controls.AddListItem(comboId, L"0 (" + ToolString(kNoToolText) + L")", 0);
    // The lists show the tools of channel 0 whatever channel the owner edits.
    if (m_kernel.guiSetNextToolItem(0, 1, 0, nullptr) != 0) return;
    // The continue statements jump to the loop condition, so a skipped entry still advances the
    // walk. It ends at the first non-zero result.
    do {
        tagGUIPackParams pack{};
        if (m_kernel.guiGetCurToollistData(kToolWalkFlags, &pack) < 0) continue;
        const long number = PackIntSlot(pack, 1);
        // Keeps entries marked T with a positive number. Number 0 is already taken by the item for
        // no tool.
        if (pack.bFlag[3] != L'T' || number <= 0) continue;
        std::wstring comment = MillPackText(pack, 1);
        if (comment.size() > kRefCommentChars) comment.resize(kRefCommentChars);
        m_controls.AddListItem(comboId, ToolReferenceText(number, comment), number);
    } while (m_kernel.guiSetNextToolItem(0, 2, 0, nullptr) == 0);
}

void ToolHoleModel::AddToolToLists(long number, const std::wstring& comment) {
    for (int id : kToolRefCombos)
        m_controls.AddListItem(id, ToolReferenceText(number, comment), number);
}

void ToolHoleModel::SetChoice(int value) {
    // Values other than 1 and 2 check the first button, so a pack value of 7 shows as 0.
    const int checked = value == 2 ? 2 : value == 1 ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        m_controls.SetCheck(kRadios[i], i == checked);
}

// The reference lists must be filled before this runs, since a stored number is found by comparing
// it with the item data.
void ToolHoleModel::LoadValues(const tagGUIPackParams& pack) {
    for (int k = 0; k < 3; ++k) {
        const int id = kToolRefCombos[k];
        // Slots 9, 10 and 11 belong to the boxes 1588, 1589 and 1590 in that order; StoreValues
        // uses the same pairing.
        const long wanted = PackIntSlot(pack, 9 + k);
        // Position 0 stays selected when the number is zero, negative or not in the list.
        int select = 0;
        if (wanted > 0)
            for (int i = 0, n = m_controls.ListCount(id); i < n; ++i)
                if (m_controls.ListData(id, i) == wanted) {
                    select = i;
                    break;
                }
        m_controls.SetSelection(id, select);
    }
    SetChoice(pack.bFlag[1]);
    m_controls.SetText(kExtraEdit, ToolNumberText(pack.dValue[51], m_decimals));
    m_controls.SetText(kOverhangCombo, ToolNumberText(pack.dValue[17], m_decimals));
    m_controls.SetText(kClearanceCombo, ToolNumberText(pack.dValue[19], m_decimals));
    m_controls.SetCheck(kSameHoleCheck, pack.bFlag[8] != 0);
}

void ToolHoleModel::StoreValues(tagGUIPackParams& pack) const {
    for (int k = 0; k < 3; ++k) {
        const int selection = m_controls.GetSelection(kToolRefCombos[k]);
        // Without a selection the pack's reference slot is left as it was.
        if (selection >= 0)
            PackIntSlot(pack, 9 + k) = static_cast<int32_t>(m_controls.ListData(kToolRefCombos[k], selection));
    }
    // With no button checked the result is 0, the same as for the first button.
    pack.bFlag[1] = m_controls.IsChecked(kRadios[2]) ? 2 : m_controls.IsChecked(kRadios[1]) ? 1 : 0;
    pack.dValue[51] = ToolTextToDouble(m_controls.GetText(kExtraEdit));
    pack.dValue[17] = ToolTextToDouble(m_controls.GetText(kOverhangCombo));
    pack.dValue[19] = ToolTextToDouble(m_controls.GetText(kClearanceCombo));
    pack.bFlag[8] = m_controls.IsChecked(kSameHoleCheck) ? 1 : 0;
}

// Kinds other than these two leave the page as Init made it. Nothing is hidden again, so a change
// of kind on the same page would leave earlier controls visible.
void ToolHoleModel::ShowKindControls(long kind) {
    if (kind == kDrillKind) {
        m_controls.ShowControl(kDrillLabel, true);
        m_controls.ShowControl(kExtraEdit, true);
    } else if (kind == kTapKind) {
        for (int id : kTapControls)
            m_controls.ShowControl(id, true);
    }
}

void ToolHoleModel::OnFocus(int comboId) {
    if (comboId == kOverhangCombo) m_host.SendToOwner(tool_msg::kPresetFocus, kOverhangIndex, 1);
    if (comboId == kClearanceCombo) m_host.SendToOwner(tool_msg::kPresetFocus, kClearanceIndex, 1);
}

void ToolHoleModel::OnDropDown(int comboId) {
    // Each box has its own flag, set after filling, so the presets are read once until
    // ResetPresetList clears it.
    if (comboId == kOverhangCombo && m_loaded1594 == 0) {
        FillPresetList(m_controls, comboId, kOverhangIndex, m_kernel, m_decimals, false);
        m_loaded1594 = 1;
    } else if (comboId == kClearanceCombo && m_loaded1595 == 0) {
        FillPresetList(m_controls, comboId, kClearanceIndex, m_kernel, m_decimals, false);
        m_loaded1595 = 1;
    }
}

void ToolHoleModel::OnEditCommitted(int controlId) {
    if (controlId != kExtraEdit) return;
    // Zero and positive values are accepted as typed. An entry of -3 brings up the error, is
    // replaced by 0 in the page's decimals, and the focus returns to the edit.
    if (ToolTextToDouble(m_controls.GetText(kExtraEdit)) >= 0) return;
    m_host.ShowErrorAt(kExtraEdit, 40069, 40069);
    m_controls.SetText(kExtraEdit, ToolNumberText(0, m_decimals));
    m_controls.FocusControl(kExtraEdit);
}

void ToolHoleModel::ResetPresetList(long index) {
    // Takes parameter indices, 41 and 43, not control ids; any other index changes nothing.
    if (index == kOverhangIndex) m_loaded1594 = 0;
    if (index == kClearanceIndex) m_loaded1595 = 0;
}
