/*
 * Lets the user choose the level of the kernel's messages in a list that asks the page for the
 * content of its cells. OnInitPage copies the kernel's message attributes into m_attrs and two
 * parallel level vectors; edits and OnDefaults change only the current levels, and OnOK passes the
 * differences to the kernel and the settings file. The kernel holds the category filter too, so
 * OnCategory sets it before rows are shown, and AttributeOf turns a shown row into a vector
 * position. The option word arrives through LoadFromPack, is updated in OnOK and leaves through
 * StoreToPack.
 */
#include "simstudio/settings/wx/MessSetting.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kIdCategory = 1973;
constexpr int kIdDefaults = 2097;
constexpr int kIdDescription = 1891;

// Ties a check box to its bit in the option word; the control id is also the string id of its
// label.
struct OptionBox {
    int id;
    uint32_t bit;
};
// Together the bits make 0x1F, which is kOptionBits. A box with a bit outside that mask would be
// cut off in StoreToPack.
constexpr OptionBox kOptionBoxes[] = {{1131, 0x01}, {1132, 0x02}, {2554, 0x04}, {2555, 0x08}, {2556, 0x10}};

// May return null, so callers test the result before they use it.
KernelCalls* Kernel() {
    return GetSettingsPageEnv().envFile.kernel;
}

} // namespace

CMessSetting::CMessSetting() : CQxPropertyPage(kTemplateId, SettingsString(157)) {}

// Bit 2 is tested before bit 1, so a level with both bits set (3) still gives index 0. A level
// with neither bit gives 2.
int CMessSetting::LevelIndex(int32_t kernelLevel) {
    if (kernelLevel & 2) return 0;
    if (kernelLevel & 1) return 1;
    return 2;
}

// Gives 2, 1 and 0 for the indexes 0, 1 and 2; any other index also gives 0.
int32_t CMessSetting::KernelLevel(int levelIndex) {
    return levelIndex == 0 ? 2 : levelIndex == 1 ? 1 : 0;
}

void CMessSetting::LoadFromPack(const tagGUIPackParams& pack) {
    m_optionWord = static_cast<uint32_t>(PackIntSlot(pack, 0));
}

// Slot 0 carries the option values and slot 1 a mask of the bits this page supplies. The mask is
// added with OR so that bits already set there survive.
void CMessSetting::StoreToPack(tagGUIPackParams& pack) {
    PackIntSlot(pack, 0) = static_cast<int32_t>(m_optionWord & kOptionBits);
    PackIntSlot(pack, 1) |= kOptionBits;
}

// Expects LoadFromPack to have run, because the check boxes are set from m_optionWord.
void CMessSetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* filter = new wxBoxSizer(wxHORIZONTAL);
    filter->Add(new wxStaticText(this, 1972, SettingsString(1972)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_category = new wxComboBox(this, kIdCategory, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_READONLY);
    filter->Add(m_category, 1);
    top->Add(filter, 0, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticText(this, 1974, SettingsString(1974)), 0, wxLEFT, 5);
    m_list = new CQxListCtrlEx(this, kListId, wxLC_SINGLE_SEL | wxBORDER_SUNKEN | wxLC_HRULES | wxLC_VRULES);
    m_list->SetMinSize(wxSize(-1, 200));
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    top->Add(new wxButton(this, kIdDefaults, SettingsString(2179)), 0, wxALL, 5);
    top->Add(new wxStaticText(this, kIdDescription, wxString()), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    top->Add(new wxStaticText(this, 2557, SettingsString(2557)), 0, wxALL, 5);
    for (const OptionBox& box : kOptionBoxes)
        top->Add(new wxCheckBox(this, box.id, SettingsString(box.id)), 0, wxLEFT | wxTOP, 5);
    SetSizer(top);

    const int categories[3] = {20243, 20535, 20069};
    // The category number travels as the entry's client data, not as a real pointer, and
    // SelectedCategory casts it back. Entry 0 stands for no filter.
    for (long data = 0; data < 3; ++data)
        m_category->Append(SettingsString(categories[data]), reinterpret_cast<void*>(data));
    m_category->SetSelection(0);
    // The texts are stored in LevelIndex order, so one index serves the cells, the drop-down and
    // the text comparison in OnListEndEdit.
    for (int i = 0; i < 3; ++i)
        m_levelText[i] = SettingsString(20250 + i);

    m_attrs.clear();
    if (KernelCalls* kernel = Kernel()) {
        const long count = kernel->guiGetVariableMessAttrCount();
        if (count > 0) {
            m_attrs.resize(static_cast<std::size_t>(count));
            // A failed read drops the whole array, since its entries cannot be relied on; the page
            // then has no levels to show or edit.
            if (kernel->guiGetVariableMessAttr(m_attrs.data(), count) != 0) m_attrs.clear();
        }
    }
    // Both level vectors get one entry per attribute, at the attribute's own position. The
    // category vectors hold such positions in ascending order.
    for (std::size_t p = 0; p < m_attrs.size(); ++p) {
        const KernelCalls::MessAttr& attr = m_attrs[p];
        if (attr.category == 1) m_category1.push_back(static_cast<int64_t>(p));
        if (attr.category == 2) m_category2.push_back(static_cast<int64_t>(p));
        m_curLevel.push_back(LevelIndex(attr.curSetting));
        m_defLevel.push_back(LevelIndex(attr.defSetting));
    }

    m_list->InsertColumn(0, SettingsString(157));
    m_list->InsertColumn(1, SettingsString(20253));
    m_list->InsertColumn(2, SettingsString(1527));
    Bind(wxEVT_LISTEX_GETCELLINFO, &CMessSetting::OnListGetCell, this);
    m_levelChoices.clear();
    for (const wxString& text : m_levelText)
        m_levelChoices.push_back(text.ToStdWstring());
    m_list->RemoveColumnEditor(1);
    m_list->m_arrComboColumns.push_back(1);
    // The list is given the address of m_levelChoices, so the vector must stay in place as long as
    // the list uses it.
    m_list->m_arrComboChoices.push_back(&m_levelChoices);
    m_list->m_bCellCursor = 1;
    m_list->m_bTabNavigation = 1;
    Bind(wxEVT_LISTEX_BEGINEDIT, [this](CQxListNotifyEvent& event) {
        if (event.GetList() == m_list) event.SetAnswer(OnListMayEdit());
    });
    Bind(wxEVT_LISTEX_ENDEDIT, [this](CQxListNotifyEvent& event) {
        // A cancelled edit brings no text.
        if (event.GetList() == m_list && event.GetText())
            OnListEndEdit(event.GetRow(), event.GetColumn(), wxString(*event.GetText()));
    });
    // Needs the columns and the cell handler set up above, because it sets the row count and the
    // column widths and redraws the list.
    OnCategory();
    for (const OptionBox& box : kOptionBoxes)
        static_cast<wxCheckBox*>(FindWindow(box.id))->SetValue((m_optionWord & box.bit) != 0);

    m_category->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnCategory(); });
    FindWindow(kIdDefaults)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { OnItemSelected(event.GetIndex()); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { BeginLevelEdit(event.GetIndex()); });
    // The list follows the page's size: its own size event comes after the page's layout.
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Without Skip the list's own size handling would not run.
        event.Skip();
        SizeColumns();
    });
    Layout();
    SizeColumns();
}

long CMessSetting::SelectedCategory() const {
    const int selection = m_category ? m_category->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND) return 0;
    return static_cast<long>(reinterpret_cast<intptr_t>(m_category->GetClientData(static_cast<unsigned>(selection))));
}

// Without a filter the row is the position itself. With one, the row indexes the category's
// vector: if m_category1 is {0, 3, 4}, row 1 gives 3. This holds only while the kernel lists its
// filtered messages in the same order as the attributes.
long CMessSetting::AttributeOf(long row) const {
    if (row < 0) return -1;
    const long category = SelectedCategory();
    if (category == 0) return row < static_cast<long>(m_attrs.size()) ? row : -1;
    const std::vector<int64_t>& map = category == 1 ? m_category1 : m_category2;
    return row < static_cast<long>(map.size()) ? static_cast<long>(map[static_cast<std::size_t>(row)]) : -1;
}

// Gives 60 percent to the message and splits the rest. A width of 500 gives 300, 98 and 98, the
// missing 4 pixels being slack against a horizontal scroll bar.
void CMessSetting::SizeColumns() {
    if (!m_list) return;
    int w = m_list->GetClientSize().x;
    // The client width is reduced by a scroll bar when the rows do not fit, so the item count must
    // be set before this runs.
    if (m_list->GetItemCount() > m_list->GetCountPerPage()) w -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list);
    const int first = static_cast<int>(0.6 * w);
    const int b = static_cast<int>(0.5 * (w - first));
    m_list->SetColumnWidth(0, first);
    m_list->SetColumnWidth(1, b - 2);
    m_list->SetColumnWidth(2, w - b - first - 2);
}

void CMessSetting::OnListGetCell(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    KernelCalls* kernel = Kernel();
    if (!info || !kernel) return;
    const wchar_t* message = nullptr;
    // The kernel is asked by shown row, while the levels below are found by attribute position.
    if (kernel->guiGetMessageAttrStr(info->nRow, &message) != 0 || !message) return;
    const long p = AttributeOf(info->nRow);
    if (p < 0 || static_cast<std::size_t>(p) >= m_curLevel.size()) return;
    const int current = m_curLevel[static_cast<std::size_t>(p)];
    const int initial = m_defLevel[static_cast<std::size_t>(p)];
    const bool changed = current != initial;
    switch (info->nColumn) {
    case 0:
        info->strText = message;
        info->bBold = changed ? 1 : 0;
        break;
    case 1:
        info->strText = m_levelText[current].ToStdWstring();
        info->nKind = LISTEX_CELL_DROPLIST;
        info->bBold = changed ? 1 : 0;
        break;
    case 2:
        // The default level appears only where the current one differs, so an untouched row leaves
        // this column empty.
        if (changed) info->strText = m_levelText[initial].ToStdWstring();
        break;
    default:
        break;
    }
}

int CMessSetting::OnListMayEdit() const {
    const SettingsPageEnv& env = GetSettingsPageEnv();
    // With no idle callback installed, editing is allowed.
    return !env.isInteractiveIdle || env.isInteractiveIdle() ? 1 : 0;
}

bool CMessSetting::BeginLevelEdit(long row) {
    // The list asks the page (OnListMayEdit) before it opens its drop-down.
    return m_list && m_list->BeginComboCell(row, 1);
}

void CMessSetting::OnListEndEdit(long row, long column, const wxString& text) {
    if (column != 1) return;
    const long p = AttributeOf(row);
    if (p < 0 || static_cast<std::size_t>(p) >= m_curLevel.size()) return;
    int index = 0; // a text that is no level sets the alarm level
    for (int i = 0; i < 3; ++i)
        if (text == m_levelText[i]) index = i;
    m_curLevel[static_cast<std::size_t>(p)] = index;
    if (m_list) m_list->RefreshItem(row);
}

// Resets the levels of all categories, not just the one shown. The kernel and the file learn of it
// only in OnOK.
void CMessSetting::OnDefaults() {
    m_curLevel = m_defLevel;
    if (!m_list) return;
    m_list->Freeze();
    SizeColumns();
    m_list->Thaw();
    m_list->Refresh();
}

void CMessSetting::OnCategory() {
    long rows = 0;
    if (KernelCalls* kernel = Kernel()) rows = kernel->guiSetShowMessCategory(SelectedCategory());
    // A negative answer from the kernel counts as an empty list.
    m_rowCount = rows < 0 ? 0 : rows;
    m_list->SetItemCount(m_rowCount);
    m_list->Freeze();
    SizeColumns();
    if (m_rowCount > 0) m_list->EnsureVisible(m_rowCount - 1);
    m_list->Thaw();
    m_list->Refresh();
}

// If the kernel has no text for the row, the previous description stays.
void CMessSetting::OnItemSelected(long row) {
    KernelCalls* kernel = Kernel();
    const wchar_t* text = nullptr;
    if (!kernel || kernel->guiGetMessageAttrInfoStr(row, &text) != 0 || !text) return;
    FindWindow(kIdDescription)->SetLabel(wxString(text));
}

void CMessSetting::OnOK() {
    // Without the list the controls were never created, so there is nothing to read or save.
    if (m_list) {
        SettingsPageEnv& env = GetSettingsPageEnv();
        CEnvFile file(env.envFile);
        for (std::size_t p = 0; p < m_attrs.size(); ++p) {
            const KernelCalls::MessAttr& attr = m_attrs[p];
            const int32_t level = KernelLevel(m_curLevel[p]);
            // Compares with the level read in OnInitPage, so a level changed and then changed back
            // is not written. A message at 1 that now has index 0 becomes 2 and is written.
            if (level == attr.curSetting) continue;
            if (KernelCalls* kernel = Kernel()) kernel->guiSetMessCurSetting(attr.number, level);
            file.SaveMessAttr(attr.number, level, attr.defSetting);
        }
        auto checked = [this](int id) { return static_cast<wxCheckBox*>(FindWindow(id))->GetValue(); };
        // Changes only the bits that have a box; other bits of the word go on to
        // SaveMessageOptions as they were loaded.
        for (const OptionBox& box : kOptionBoxes)
            m_optionWord = checked(box.id) ? (m_optionWord | box.bit) : (m_optionWord & ~box.bit);
        file.SaveMessageOptions(m_optionWord);
    }
    CQxPropertyPage::OnOK();
}
