#include "simstudio/nceditor/wx/MdbgRecorder.h"

#include "common/QxFormat.h"
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/MacroDebugRecords.h"
#include "platform/Utf8.h"
#include "simstudio/nceditor/NcEditorFrame.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace {

wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// The menu ids are above what the toolkit takes.
constexpr int kMenuShift = 16384;

class CallItemData : public wxTreeItemData {
public:
    explicit CallItemData(long ibn) : ibn(ibn) {}
    long ibn;
};

CQxListCtrlEx* MakeList(wxWindow* parent, int id) {
    // Full-row selection is the report view's own; no client edge.
    return new CQxListCtrlEx(parent, id, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES |
                                             wxBORDER_NONE);
}

// Columns sized in proportion to `weights` over the list's client width.
void SizeColumns(CQxListCtrlEx* list, std::initializer_list<int> weights) {
    if (list == nullptr) return;
    int total = 0;
    for (int w : weights) total += w;
    const int width = std::max(list->GetClientSize().GetWidth(), 40 * static_cast<int>(weights.size()));
    int column = 0;
    for (int w : weights) list->SetColumnWidth(column++, width * w / total);
}

// A recorded block's NC line is shown when the kernel finds the block.
void ShowRecordedBlock(long ibn) {
    if (ibn >= 0 && guiSetMacroRecorderObj(ibn)) NcPostToMainWindow(kMdbgRecMsgShowSource, 1, kMdbgRecSourceFlag);
}

} // namespace

// ---------------------------------------------------------------- pages

CMdbgRecorderBase::CMdbgRecorderBase(CMdbgRecorder* dialog, wxWindow* parent, std::shared_ptr<MDBGRecords> records,
                                     int templateId)
    : wxPanel(parent, templateId), m_pDialog(dialog), m_records(std::move(records)), m_nTemplateId(templateId) {}

void CMdbgRecorderBase::OnBlockCommand(int command) {
    if (command == ID_MDBGREC_SHOW_BLOCK) m_pDialog->OnShowBlock(m_nContextBlock);
    if (command == ID_MDBGREC_BREAK_AT) m_pDialog->OnBreakAtBlock(m_nContextBlock);
    m_nContextBlock = -1;
}

void CMdbgRecorderBase::BuildContextMenu(wxMenu& menu, bool withWatch) const {
    menu.Append(ID_MDBGREC_SHOW_BLOCK - kMenuShift, L"Show the NC line");
    menu.Append(ID_MDBGREC_BREAK_AT - kMenuShift, L"Break at this block");
    if (!withWatch) return;
    menu.AppendSeparator();
    menu.Append(ID_MDBGREC_WATCH0 - kMenuShift, L"Add to watch 1");
    menu.Append(ID_MDBGREC_WATCH1 - kMenuShift, L"Add to watch 2");
}

CMdbgRecorderVar::CMdbgRecorderVar(CMdbgRecorder* dialog, wxWindow* parent, std::shared_ptr<MDBGRecords> records)
    : CMdbgRecorderBase(dialog, parent, records, kTemplateId), m_model(records) {
    m_pAssigns = new wxCheckBox(this, ID_MDBGREC_ASSIGNS, L"Assignments");
    m_pReferences = new wxCheckBox(this, ID_MDBGREC_REFERENCES, L"References");
    m_pAssigns->SetValue(true);
    m_pReferences->SetValue(true);
    m_pVarList = MakeList(this, ID_MDBGREC_VAR_LIST);
    m_pVarList->InsertColumn(0, L"var");
    m_pVarList->InsertColumn(1, L"attr");
    m_pAccessList = MakeList(this, ID_MDBGREC_ACCESS_LIST);
    for (const wchar_t* heading : {L"ibn", L"nest", L"value", L"ncblock"})
        m_pAccessList->InsertColumn(m_pAccessList->GetColumnCount(), heading);
    m_pAccessList->m_bReadOnly = 1;

    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    boxes->Add(m_pAssigns, 0, wxRIGHT, 10);
    boxes->Add(m_pReferences);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(m_pVarList, 1, wxEXPAND | wxRIGHT, 4);
    lists->Add(m_pAccessList, 2, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(boxes, 0, wxALL, 4);
    top->Add(lists, 1, wxEXPAND | wxALL, 4);
    SetSizer(top);

    Bind(wxEVT_LISTEX_GETCELLINFO, &CMdbgRecorderVar::OnCell, this);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ShowAccesses(); }, ID_MDBGREC_ASSIGNS);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ShowAccesses(); }, ID_MDBGREC_REFERENCES);
    m_pVarList->Bind(wxEVT_LIST_ITEM_SELECTED, &CMdbgRecorderVar::OnVarSelected, this);
    m_pAccessList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { OnAccessDoubleClick(e.GetIndex()); });
    m_pAccessList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& e) {
        OnAccessRightClick(e.GetIndex());
        ShowMenuAt(wxGetMousePosition());
    });
    for (const int id : {ID_MDBGREC_SHOW_BLOCK, ID_MDBGREC_BREAK_AT, ID_MDBGREC_WATCH0, ID_MDBGREC_WATCH1})
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnCommand(id); }, id - kMenuShift);
    RefreshRecords();
}

void CMdbgRecorderVar::RefreshRecords() {
    m_model.Refresh();
    m_pVarList->SetItemCount(m_model.VariableCount());
    m_pVarList->Refresh();
    SizeColumns(m_pVarList, {2, 1});
    ShowAccesses();
}

void CMdbgRecorderVar::ShowAccesses() {
    m_model.ShowAccesses(m_pAssigns->GetValue(), m_pReferences->GetValue());
    m_pAccessList->SetItemCount(m_model.AccessCount());
    m_pAccessList->Refresh();
    SizeColumns(m_pAccessList, {1, 1, 2, 2});
}

void CMdbgRecorderVar::ChooseVariable(long row) {
    m_model.ChooseVariable(row);
    ShowAccesses();
}

void CMdbgRecorderVar::OnVarSelected(wxListEvent& event) {
    ChooseVariable(event.GetIndex());
}

void CMdbgRecorderVar::OnCell(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr) return;
    if (event.GetList() == m_pVarList) {
        info->strText = m_model.VariableCell(info->nRow, info->nColumn);
        if (m_model.VariableIsReferenceOnly(info->nRow)) info->clrBack = kMdbgRecorderReferenceColour;
    } else if (event.GetList() == m_pAccessList) {
        if (m_model.ChosenVariable() < 0) return;
        info->strText = m_model.AccessCell(info->nRow, info->nColumn);
        if (m_model.AccessIsReference(info->nRow)) info->clrBack = kMdbgRecorderReferenceColour;
    }
}

void CMdbgRecorderVar::OnAccessDoubleClick(long row) {
    ShowRecordedBlock(m_model.AccessBlock(row));
}

void CMdbgRecorderVar::OnAccessRightClick(long row) {
    const long ibn = m_model.AccessBlock(row);
    if (ibn >= 0) m_nContextBlock = static_cast<int>(ibn);
}

void CMdbgRecorderVar::ShowMenuAt(const wxPoint& screen) {
    if (m_nContextBlock < 0) return;
    wxMenu menu;
    BuildContextMenu(menu, true);
    PopupMenu(&menu, ScreenToClient(screen));
}

void CMdbgRecorderVar::AddToWatch(int list) {
    const std::wstring name = m_model.ChosenName();
    if (name.empty()) return;
    guiSetValueMacroWatch(list, -1, name.c_str());
    NcPostToMainWindow(kMdbgRecMsgReloadWatch, static_cast<uintptr_t>(list), 0);
}

void CMdbgRecorderVar::OnCommand(int command) {
    if (command == ID_MDBGREC_WATCH0 || command == ID_MDBGREC_WATCH1)
        AddToWatch(command - ID_MDBGREC_WATCH0);
    else
        OnBlockCommand(command);
}

CMdbgRecorderCall::CMdbgRecorderCall(CMdbgRecorder* dialog, wxWindow* parent, std::shared_ptr<MDBGRecords> records)
    : CMdbgRecorderBase(dialog, parent, std::move(records), kTemplateId) {
    m_pTree = new wxTreeCtrl(this, ID_MDBGREC_CALL_TREE, wxDefaultPosition, wxDefaultSize,
                             wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT);
    m_pCountList = MakeList(this, ID_MDBGREC_ACCESS_LIST);
    m_pCountList->InsertColumn(0, L"name");
    m_pCountList->InsertColumn(1, L"count", wxLIST_FORMAT_RIGHT);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_pTree, 2, wxEXPAND | wxALL, 4);
    top->Add(m_pCountList, 1, wxEXPAND | wxALL, 4);
    SetSizer(top);

    Bind(wxEVT_LISTEX_GETCELLINFO, &CMdbgRecorderCall::OnCell, this);
    m_pTree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CMdbgRecorderCall::OnTreeActivated, this);
    m_pTree->Bind(wxEVT_TREE_ITEM_MENU, &CMdbgRecorderCall::OnTreeMenu, this);
    for (const int id : {ID_MDBGREC_SHOW_BLOCK, ID_MDBGREC_BREAK_AT})
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnCommand(id); }, id - kMenuShift);
    RefreshRecords();
}

void CMdbgRecorderCall::RefreshRecords() {
    BuildCallTree();
    FillCallCounts();
}

void CMdbgRecorderCall::BuildCallTree() {
    m_pTree->DeleteAllItems();
    const wxTreeItemId root = m_pTree->AddRoot(wxString());
    const std::vector<MdbgCallTreeItem> items = m_records ? MdbgBuildCallTree(*m_records) : std::vector<MdbgCallTreeItem>{};
    std::vector<wxTreeItemId> ids;
    for (const MdbgCallTreeItem& item : items) {
        const wxTreeItemId parent = item.parent < 0 ? root : ids[static_cast<size_t>(item.parent)];
        ids.push_back(m_pTree->AppendItem(parent, wxString(item.text), -1, -1, new CallItemData(item.ibn)));
    }
    // Children first, so that an expanded item inside a collapsed one stays expanded when shown.
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].expanded && m_pTree->ItemHasChildren(ids[i])) m_pTree->Expand(ids[i]);
}

void CMdbgRecorderCall::FillCallCounts() {
    m_counts = m_records ? MdbgCallCounts(*m_records) : std::vector<std::pair<std::wstring, int>>{};
    m_pCountList->SetItemCount(static_cast<long>(m_counts.size()));
    m_pCountList->Refresh();
    SizeColumns(m_pCountList, {1, 1});
}

void CMdbgRecorderCall::OnCell(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_pCountList) return;
    if (info->nRow < 0 || static_cast<size_t>(info->nRow) >= m_counts.size()) return;
    const auto& [name, count] = m_counts[static_cast<size_t>(info->nRow)];
    if (info->nColumn == 0) info->strText = name;
    if (info->nColumn == 1) {
        info->strText = FormatWindowsWideText(L"%d", count);
        info->nAlign = 2;
    }
}

void CMdbgRecorderCall::OnTreeDoubleClick(long ibn) {
    ShowRecordedBlock(ibn);
}

void CMdbgRecorderCall::OnTreeContext(long ibn) {
    m_nContextBlock = static_cast<int>(ibn);
}

void CMdbgRecorderCall::OnTreeActivated(wxTreeEvent& event) {
    if (auto* data = dynamic_cast<CallItemData*>(m_pTree->GetItemData(event.GetItem()))) OnTreeDoubleClick(data->ibn);
}

void CMdbgRecorderCall::OnTreeMenu(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    if (item.IsOk()) {
        m_pTree->SelectItem(item);
        if (auto* data = dynamic_cast<CallItemData*>(m_pTree->GetItemData(item))) OnTreeContext(data->ibn);
    }
    if (m_nContextBlock < 0) return;
    wxMenu menu;
    BuildContextMenu(menu, false);
    PopupMenu(&menu, ScreenToClient(wxGetMousePosition()));
}

void CMdbgRecorderCall::OnCommand(int command) {
    OnBlockCommand(command);
}

// ---------------------------------------------------------------- the dialog

CMdbgRecorder::CMdbgRecorder(wxWindow* owner, MdbgRecorderEnv env) : CQxDialog(kTemplateId, owner), m_env(std::move(env)) {}

CMdbgRecorder::~CMdbgRecorder() = default;

bool CMdbgRecorder::Create() {
    if (!CQxDialog::Create(kTemplateId, GetParentWindow(), Res(kTemplateId))) return false;
    SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRefresh(); }, ID_MDBGREC_REFRESH);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); }, ID_MDBGREC_EXPORT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearBreak(); }, ID_MDBGREC_CLEAR_BREAK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnOK(); });
    return OnInitDialog();
}

bool CMdbgRecorder::OnInitDialog() {
    m_records = std::make_shared<MDBGRecords>();
    guiGetMDBGRecords(*m_records); // without a records object the copy stays empty

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_MDBGREC_REFRESH, L"Refresh"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, ID_MDBGREC_EXPORT, L"Export"), 0, wxRIGHT, 12);
    m_pBreakEdit = new wxTextCtrl(this, ID_MDBGREC_BREAK_EDIT, L"-1", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    buttons->Add(m_pBreakEdit, 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, ID_MDBGREC_CLEAR_BREAK, L"Clear break"), 0);
    m_pTabs = new wxNotebook(this, ID_MDBGREC_TABS);
    CreatePages();
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(buttons, 0, wxALL, 6);
    top->Add(m_pTabs, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    top->Add(new wxButton(this, wxID_OK, L"OK"), 0, wxALIGN_RIGHT | wxALL, 6);
    SetSizer(top);
    SetSize(FromDIP(wxSize(620, 440)));
    m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        e.Skip();
        ShowCurrentPage();
    });
    return true;
}

void CMdbgRecorder::CreatePages() {
    m_pVarPage = new CMdbgRecorderVar(this, m_pTabs, m_records);
    m_pTabs->AddPage(m_pVarPage, L"var", true);
    m_pCallPage = new CMdbgRecorderCall(this, m_pTabs, m_records);
    m_pTabs->AddPage(m_pCallPage, L"call", false);
}

void CMdbgRecorder::ShowCurrentPage() {
    if (m_pTabs == nullptr) return;
    const int page = m_pTabs->GetSelection();
    m_pVarPage->Show(page == 0);
    m_pCallPage->Show(page == 1);
}

void CMdbgRecorder::OnRefresh() {
    m_records->Clear();
    guiGetMDBGRecords(*m_records);
    m_pVarPage->RefreshRecords();
    m_pCallPage->RefreshRecords();
}

void CMdbgRecorder::OnExport() {
    const std::wstring folder = MdbgRecorderExport(*m_records, m_env.userDataFolder);
    const std::wstring message = MdbgRecorderExportMessage(folder);
    if (m_env.showInformation)
        m_env.showInformation(message);
    else
        wxMessageBox(wxString(message), GetTitle(), wxOK | wxICON_INFORMATION, this);
}

void CMdbgRecorder::OnShowBlock(long ibn) {
    ShowRecordedBlock(ibn);
}

void CMdbgRecorder::OnBreakAtBlock(long ibn) {
    if (ibn < 0) return;
    ShowRecordedBlock(ibn);
    SetBreakBlock(ibn);
}

void CMdbgRecorder::SetBreakBlock(long ibn) {
    NcPostToMainWindow(kMdbgRecMsgBreakBlock, 0, ibn);
    if (m_pBreakEdit != nullptr) m_pBreakEdit->ChangeValue(wxString(FormatWindowsWideText(L"%d", static_cast<int>(ibn))));
}

void CMdbgRecorder::OnOK() {
    if (m_bClosing) return;
    m_bClosing = true;
    SetBreakBlock(-1);
    if (m_env.closed) m_env.closed();
    Destroy();
}
