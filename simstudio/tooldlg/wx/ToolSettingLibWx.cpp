/*
 * Builds the library browser and serves as the view of a ToolSettingLibModel. The controls report
 * clicks to the model, and the model answers through the view methods, which update the list, the
 * path and the search fields. The list holds no texts: it asks for each cell through OnCellInfo,
 * which fetches it from the model. The model is created before the controls but started only after
 * them, and Finish closes it once, whichever way the dialog ends.
 */
#include "simstudio/tooldlg/wx/ToolSettingLibWx.h"

#include "simstudio/tooldlg/ToolMillControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kPickId = 1679, kNameId = 1022, kSearchId = 2425, kResetId = 1086, kOpenId = 1475,
              kPathId = 1027;
constexpr int kSizeIds[4] = {1023, 1024, 1025, 1026};

wxString Text(std::uint32_t id) {
    return wxString(ToolString(id));
}

} // namespace

CToolSettingLib::CToolSettingLib(long channel, long library, int subKind, wxWindow* parent,
                                 const LibToolEnv& env, ToolSettingLibHost host)
    : wxDialog(parent, kTemplateId, Text(20638), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_env(env) {
    // The kernel pointer in the environment is dereferenced here and must not be null. The model
    // receives this dialog as its view while there are no controls yet, so nothing may make it
    // call back before Start.
    m_model = std::make_unique<ToolSettingLibModel>(*m_env.kernel, *this, channel, library, subKind,
                                                    m_env.catalog, std::move(host));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 2441, Text(2441)), 0, wxALL, 4);

    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    auto* open = new wxButton(this, kOpenId, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxBU_EXACTFIT | wxBORDER_NONE);
    CQxImageList strip;
    if (strip.CreateFromResource(378, 15, 0x0000FFu)) {
        const wxIcon icon = strip.ExtractImage(0, 0);
        // Without the image the button still works, but it is blank, as it has no text either.
        if (icon.IsOk()) open->SetBitmap(icon);
    }
    fileRow->Add(open, 0, wxALL, 2);
    m_pPath = new wxTextCtrl(this, kPathId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    fileRow->Add(m_pPath, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    top->Add(fileRow, 0, wxEXPAND);

    m_search.Build(this, top, kNameId, kSizeIds);
    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    searchRow->Add(new wxButton(this, kSearchId, Text(2425)), 0, wxALL, 2);
    searchRow->Add(new wxButton(this, kResetId, Text(1086)), 0, wxALL, 2);
    top->Add(searchRow, 0, wxEXPAND);

    m_pList = CreateLibraryList(this, library == kLibAttachments ? 2 : 3);
    top->Add(m_pList, 1, wxEXPAND | wxALL, 3);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    actions->Add(new wxButton(this, kPickId, Text(20528)), 0, wxALL, 2);
    actions->AddStretchSpacer();
    actions->Add(new wxButton(this, wxID_OK, Text(20209)), 0, wxALL, 2);
    top->Add(actions, 0, wxEXPAND);
    SetSizerAndFit(top);

    // Bound to the dialog, because the list's cell requests are answered here and not in the list.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CToolSettingLib::OnCellInfo, this);
    // Activating a row passes true to PickRow, while the pick button passes false; the row is
    // otherwise handled alike.
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                  [this](wxListEvent& event) { m_model->PickRow(static_cast<int>(event.GetIndex()), true); });
    m_pList->Bind(wxEVT_LIST_COL_CLICK,
                  [this](wxListEvent& event) { m_model->ColumnClick(event.GetColumn()); });
    m_pList->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        FitLibraryColumns(m_pList, m_model->List(), true);
        // Skipped so that the list still does its own work on a change of size.
        event.Skip();
    });
    m_search.kind->Bind(wxEVT_CHOICE,
                        [this](wxCommandEvent&) { m_model->KindChanged(m_search.SelectedKind()); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            const std::vector<int> rows = SelectedLibraryRows(m_pList);
            // Only the first selected row is taken, even if several are selected. Without a
            // selection the button does nothing.
            if (!rows.empty()) m_model->PickRow(rows.front(), false);
        },
        kPickId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model->Search(m_search.Read()); }, kSearchId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model->ResetSearch(); }, kResetId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model->OpenLibrary(); }, kOpenId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The model is closed while the dialog is still modal and its controls exist.
            Finish();
            EndModal(wxID_OK);
        },
        wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        Finish();
        // Skipping leaves the actual closing to the default handler of the dialog.
        event.Skip();
    });

    // From here the model may call any view method, so the list, the path field and the search
    // fields must all exist. The kinds are filled in afterwards, from what the model offers once
    // it has started.
    m_model->Start();
    m_search.FillKinds(m_model->KindFilters());
}

// Covers a dialog that is destroyed without OK or a close event. The model is still alive here,
// since members go only after this body.
CToolSettingLib::~CToolSettingLib() {
    Finish();
}

void CToolSettingLib::Finish() {
    // OK, closing and the destructor can follow one another; the flag lets only the first of them
    // through to the model.
    if (m_closed) return;
    m_closed = true;
    m_model->Close();
}

void CToolSettingLib::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    // Cell requests of other lists are passed on untouched.
    if (info == nullptr || event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    info->strText = m_model->CellText(info->nRow, info->nColumn);
    // The tip repeats the cell's text, which keeps it readable where the column cuts it off.
    info->strTip = info->strText;
}

// The count comes first, so that the columns are fitted to the new number of rows.
void CToolSettingLib::SetItemCount(int count) {
    m_pList->SetItemCount(count);
    FitLibraryColumns(m_pList, m_model->List(), true);
    m_pList->Refresh();
}

void CToolSettingLib::ShowPath(const std::wstring& path) {
    // ChangeValue, unlike SetValue, sends no text event.
    m_pPath->ChangeValue(wxString(path));
}

void CToolSettingLib::SetRedraw(bool on) {
    SetLibraryListRedraw(m_pList, m_redrawLocks, on);
}

void CToolSettingLib::Repaint() {
    m_pList->Refresh();
}

void CToolSettingLib::ShowMessageDialog() {
    // The callback is optional; without it the request has no effect.
    if (m_env.showMessages) m_env.showMessages();
}

void CToolSettingLib::ShowInformation(std::uint32_t stringId) {
    ShowLibraryInformation(this, stringId);
}

LibAnswer CToolSettingLib::Ask(std::uint32_t stringId, bool withCancel) {
    return AskLibraryQuestion(this, m_env, stringId, withCancel);
}

std::optional<std::wstring> CToolSettingLib::ChooseFile(bool save, int fileKind) {
    return ChooseLibraryFile(this, save, fileKind);
}

void CToolSettingLib::EnableSizeFilter(bool enable) {
    m_search.EnableSize(enable);
}

void CToolSettingLib::ShowSizeFilter(bool show) {
    m_search.ShowSize(show);
    // Showing or hiding the fields changes the space they need, so the sizers have to run again.
    Layout();
}

void CToolSettingLib::FocusList() {
    m_pList->SetFocus();
}
