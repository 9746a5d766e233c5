/*
 * Runs a modal dialog that puts an embedded shape selection beside a list of library samples, with
 * a ShapeChoiceModel making the decisions. Run builds the model and lets it start up. The model
 * reaches the window back through the ShapeChoiceView overrides, while button, list and close
 * events are forwarded to the model. The embedded panel is either the chuck jaw selection or the
 * plain one, and a small adapter gives both the same interface. Its callbacks return to the model,
 * so a change of kind refills the sample list. When the modal loop ends, Run drops the adapter,
 * then the panel, and lets the model finish last.
 */
#include "simstudio/workui/wx/ShapeChoiceDlg.h"

#include "simstudio/analysis/wx/AssemblyAppendSample.h"

#include "platform/Utf8.h"
#include "simstudio/workui/wx/ChuckJawShapeDlg.h"
#include "simstudio/workui/wx/ShapeSelDlg.h"
#include "simstudiores/StringTable.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}
// Gives an empty caption when no application object exists, since wxTheApp is null then.
wxString AppName() {
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

// The shape selection as the shape choice drives it.
class ChuckJawEmbedded : public ShapeChoiceEmbedded {
public:
    explicit ChuckJawEmbedded(CSelectChuckJawShape& window) : m_window(window) {}
    long SetShape(const tagGUIPackParams* shape, const tagGUIPackParams* jaws) override {
        return m_window.SetShape(shape, jaws);
    }
    long GetShape(tagGUIPackParams* shape, tagGUIPackParams* jaws) override { return m_window.GetShape(shape, jaws); }
    void EndPreview() override { m_window.EndPreview(); }
    bool PreviewFailed() const override { return m_window.PreviewFailed(); }

private:
    // A reference without ownership: the window has to outlive the adapter, so Run resets the
    // adapter before it destroys the window.
    CSelectChuckJawShape& m_window;
};

// The plain selection has no jaws, so both calls ignore the jaw pack and GetShape leaves the
// caller's jaw pack as it was.
class SelectShapeEmbedded : public ShapeChoiceEmbedded {
public:
    explicit SelectShapeEmbedded(CSelectShape& window) : m_window(window) {}
    long SetShape(const tagGUIPackParams* shape, const tagGUIPackParams*) override { return m_window.SetShape(shape); }
    long GetShape(tagGUIPackParams* shape, tagGUIPackParams*) override { return m_window.GetShape(shape); }
    void EndPreview() override { m_window.EndPreview(); }
    bool PreviewFailed() const override { return m_window.PreviewFailed(); }

private:
    CSelectShape& m_window;
};

} // namespace

CSetWrkJigShape::CSetWrkJigShape(wxWindow* parent, const ShapeChoiceEnv& env)
    : CQxDialog(411, parent), m_env(env), m_noKernel(std::make_unique<ShapeSelCalls>()) {
    // The window must exist before Build, which creates the controls as its children.
    Create(411, parent, Res(1855));
    Build();
}

CSetWrkJigShape::~CSetWrkJigShape() {
    // m_model stays set after Run returns, so after a completed Run this is a further OnDestroy
    // call on the same model. Without a Run there is no model and nothing to end.
    if (m_model) m_model->OnDestroy();
}

void CSetWrkJigShape::Build() {
    // Stays empty until CreateEmbedded places one of the two selection panels in it.
    m_embeddedHolder = new wxPanel(this, wxID_ANY);
    m_list = new wxListCtrl(this, 1954, wxDefaultPosition, wxSize(200, 220), wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->InsertColumn(0, Res(20148), wxLIST_FORMAT_LEFT, 40);
    m_list->InsertColumn(1, Res(20149), wxLIST_FORMAT_LEFT, 140);
    m_appendButton = new wxButton(this, 1530, Res(1524));
    m_deleteButton = new wxButton(this, 1549, Res(1101));
    m_nameLabel = new wxStaticText(this, 1531, Res(20149));
    m_nameEdit = new wxTextCtrl(this, 1957, wxString());
    auto* ok = new wxButton(this, wxID_OK);
    auto* cancel = new wxButton(this, wxID_CANCEL, Res(2));

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxStaticText(this, 1953, Res(20139)), 0, wxBOTTOM, 2);
    side->Add(m_list, 1, wxEXPAND);
    auto* libButtons = new wxBoxSizer(wxHORIZONTAL);
    libButtons->Add(m_appendButton, 0, wxRIGHT, 4);
    libButtons->Add(m_deleteButton);
    side->Add(libButtons, 0, wxTOP, 4);
    side->Add(m_nameLabel, 0, wxTOP, 8);
    side->Add(m_nameEdit, 0, wxEXPAND);
    auto* endButtons = new wxBoxSizer(wxHORIZONTAL);
    endButtons->AddStretchSpacer();
    endButtons->Add(ok, 0, wxRIGHT, 4);
    endButtons->Add(cancel);
    side->Add(endButtons, 0, wxEXPAND | wxTOP, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_embeddedHolder, 0, wxALL, 0);
    row->Add(side, 1, wxEXPAND | wxALL, 8);
    SetSizer(row);

    // The handlers are bound in the constructor, but the model first exists in Run, so each of
    // them tests m_model.
    m_appendButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_model) m_model->OnAppendSample();
    });
    m_deleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_model) m_model->OnDeleteSample();
    });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        if (m_model) m_model->OnSampleDoubleClick(e.GetIndex());
    });
    // The event is not skipped, so the toolkit's own OK handling does not close the dialog. The
    // model decides, and closes it through EndDialog; without a model the dialog ends directly.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_model) m_model->OnOK();
        else EndModal(wxID_OK);
    });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_model) m_model->OnCancel();
        else EndModal(wxID_CANCEL);
    });
    // The close box takes the same path as Cancel, so the model is told of both.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        if (m_model) m_model->OnCancel();
        else EndModal(wxID_CANCEL);
    });
}

int CSetWrkJigShape::Run(int mode, bool diameterMode, tagGUIPackParams* shape, tagGUIPackParams* jaws) {
    // Works on a copy, so the fallback kernel and question callback filled in below never enter
    // m_env and a later Run starts from the caller's settings.
    JigLibEnv library = m_env.library;
    // The model takes the kernel by reference and needs a real object; a default ShapeSelCalls
    // stands in when the caller gave none.
    library.kernel = m_env.kernel ? m_env.kernel : m_noKernel.get();
    if (!library.askYesNo) library.askYesNo = [this](const std::wstring& text) { return AskYesNo(text); };
    // ShapeChoiceView is a private base, so the conversion has to happen inside this class;
    // make_unique could not do it from outside.
    ShapeChoiceView& view = *this;
    m_model = std::make_unique<ShapeChoiceModel>(*library.kernel, view, mode, diameterMode, m_env.productMode, shape,
                                                 jaws, library);
    // Called once m_model is set, because the window's callbacks look the model up there. Layout
    // and Fit follow, so they take in any controls shown or sizes set during the start.
    m_model->OnInitDialog();
    Layout();
    Fit();
    const int result = ShowModal();
    // The window's end: the selection goes and the library is written when it changed.
    m_embedded.reset();
    // At most one of the two panels is normally there. The pointers are cleared because they are
    // public and Destroy ends the windows' use.
    if (m_select) {
        m_select->Destroy();
        m_select = nullptr;
    }
    if (m_chuck) {
        m_chuck->Destroy();
        m_chuck = nullptr;
    }
    m_model->OnDestroy();
    return result;
}

// Creates the panel for the mode and returns its adapter, or null when the window could not be
// created. m_embedded keeps ownership, so the returned pointer is good until Run resets it or
// another call replaces it.
ShapeChoiceEmbedded* CSetWrkJigShape::CreateEmbedded(int mode, const tagGUIPackParams& available, bool diameterMode) {
    ShapeSelEnv env;
    env.kernel = m_env.kernel;
    env.showMessages = m_env.showMessages;
    env.decimals = m_env.library.decimals;
    env.kindChanged = [this](long kind) {
        if (m_model) m_model->FillSampleList(kind);
    };
    env.previewEnded = [this] {
        if (m_model) m_model->OnPreviewEnded();
    };
    if (mode == shape_choice_mode::kChuck) {
        auto* chuck = new CSelectChuckJawShape(env);
        chuck->SetDiameterMode(diameterMode);
        if (!chuck->Create(m_embeddedHolder)) {
            // A panel whose Create failed has no parent to delete it, so it is deleted here.
            delete chuck;
            return nullptr;
        }
        m_embeddedHolder->SetMinSize(chuck->GetSize() + wxSize(20, 20));
        chuck->Show();
        m_chuck = chuck;
        m_embedded = std::make_unique<ChuckJawEmbedded>(*chuck);
        return m_embedded.get();
    }
    auto* select = new CSelectShape(env);
    // Given before Create, because Create builds the grid and starts the panel's model.
    select->SetAvailableKinds(available);
    if (!select->Create(m_embeddedHolder)) {
        delete select;
        return nullptr;
    }
    // The panel sits at (10, 10) in the holder, so 20 extra pixels leave a margin of 10 on every
    // side: a 600 x 400 panel asks for 620 x 420.
    m_embeddedHolder->SetMinSize(select->GetSize() + wxSize(20, 20));
    select->Show();
    m_select = select;
    m_embedded = std::make_unique<SelectShapeEmbedded>(*select);
    return m_embedded.get();
}

void CSetWrkJigShape::ShowNameEdit(bool show, const std::wstring& name) {
    m_nameLabel->Show(show);
    m_nameEdit->Show(show);
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_nameEdit->ChangeValue(name);
}

std::wstring CSetWrkJigShape::NameText() const {
    return m_nameEdit->GetValue().ToStdWstring();
}

// Replaces the whole list. The control is the sole store of the rows here: number and name become
// the two columns and the data value the item data, from which RowAt rebuilds a row.
void CSetWrkJigShape::SetSampleRows(const std::vector<ShapeSampleRow>& rows) {
    m_list->Freeze();
    m_list->DeleteAllItems();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const long at = m_list->InsertItem(static_cast<long>(i), rows[i].number);
        m_list->SetItem(at, 1, rows[i].name);
        m_list->SetItemData(at, rows[i].data);
    }
    m_list->Thaw();
}

std::optional<ShapeSampleRow> CSetWrkJigShape::RowAt(long index) const {
    // Also catches the -1 that the list returns for "no item", so callers can pass an index on
    // unchecked.
    if (index < 0 || index >= m_list->GetItemCount()) return std::nullopt;
    ShapeSampleRow row;
    row.number = m_list->GetItemText(index, 0).ToStdWstring();
    row.name = m_list->GetItemText(index, 1).ToStdWstring();
    row.data = static_cast<long>(m_list->GetItemData(index));
    return row;
}

// Goes by the focused row, not the selected one. With no focus GetNextItem gives -1, which RowAt
// turns into an empty result.
std::optional<ShapeSampleRow> CSetWrkJigShape::FocusedRow() const {
    return RowAt(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
}

// The number is a proposal and is read back after the dialog, so the user's version counts. The
// kind name goes in but is not returned; the pair is number and sample name.
std::optional<std::pair<std::wstring, std::wstring>> CSetWrkJigShape::AskSample(const std::wstring& number,
                                                                               const std::wstring& kindName) {
    CAppendSample dialog(this);
    dialog.m_strNumber = number;
    dialog.m_strShapeName = kindName;
    if (dialog.DoModal() != wxID_OK) return std::nullopt;
    return std::make_pair(dialog.m_strNumber.ToStdWstring(), dialog.m_strName.ToStdWstring());
}

void CSetWrkJigShape::Error(std::uint32_t stringId) {
    wxMessageBox(Res(stringId), AppName(), wxOK | wxICON_ERROR, this);
}

bool CSetWrkJigShape::AskYesNo(const std::wstring& text) {
    return wxMessageBox(text, AppName(), wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

void CSetWrkJigShape::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}

void CSetWrkJigShape::EndDialog(bool ok) {
    // EndModal is valid only while the modal loop runs, so a call before ShowModal or after its
    // end does nothing.
    if (IsModal()) EndModal(ok ? wxID_OK : wxID_CANCEL);
}
