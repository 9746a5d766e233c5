/*
 * Builds the windows of the holder optimisation dialog and of its report item selection, and
 * leaves the decisions to a model object in each. User events go from the controls to m_model, and
 * the model answers through the view overrides, which fill rows, drive previews, open further
 * dialogs and close the window. DoModal must run OnInitDialog before showing, because the controls
 * are created there and the model's Init needs them. Function members of m_env, where set, take
 * the place of the modal steps.
 */
#include "simstudio/tooldlg/wx/OptHolderWx.h"

#include "simstudio/analysis/wx/ItemSelectList.h"
#include "simstudio/analysis/wx/ReportDialog.h"
#include "simstudio/tooldlg/OptHolderCalls.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxPreview.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace oh = optholder_id;

namespace {

constexpr int kOhToolImages = 120;
constexpr std::uint32_t kOhPreviewFlags = 0x90000000u;

wxStaticText* OhLabel(wxWindow* parent, int id) {
    return new wxStaticText(parent, id, wxString());
}

// The colour-column strip of the tool images, one image per cut colour, white transparent.
std::unique_ptr<CQxImageList> OhToolImages(const CToolCatalog* catalog) {
    // A null result is a normal outcome for a missing catalogue, an undersized strip or a failed
    // conversion; the tool list then simply has no images.
    if (catalog == nullptr) return nullptr;
    const ToolRaster& raster = catalog->ColourColumnStrip().Raster();
    if (raster.width < kOhToolImages || raster.height <= 0) return nullptr;
    wxImage image(raster.width, raster.height);
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            // The low byte is red, then green, then blue: 0x0000FF becomes (255, 0, 0).
            const std::uint32_t c = raster.At(x, y);
            image.SetRGB(x, y, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    auto images = std::make_unique<CQxImageList>();
    if (!images->CreateFromBitmap(wxBitmap(image), kOhToolImages, 0xFFFFFF)) return nullptr;
    return images;
}

// Turns a control id into its column, 0 to 2, or -1 when the id is not in the row. Handlers use
// the -1 to tell foreign controls apart, so it must be tested before the result serves as an
// index.
int OhColumnOf(const std::array<int, 3>& ids, int id) {
    for (int k = 0; k < 3; ++k)
        if (ids[k] == id) return k;
    return -1;
}

} // namespace

// ---------------------------------------------------------------- report selection

COptHolderSelect::COptHolderSelect(wxWindow* parent, OptHolderCalls& kernel)
    : CQxDialog(kTemplateId, parent), WxToolView<OptHolderSelectView>(static_cast<wxWindow&>(*this)),
      m_model(kernel, *this) {
    Create(kTemplateId, parent, wxString(ToolString(319)));
}

int COptHolderSelect::DoModal() {
    OnInitDialog();
    return ShowModal();
}

bool COptHolderSelect::OnInitDialog() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // An empty text that only reserves room in the layout; CreateItemSelector later puts the real
    // list on its place.
    auto* place = new wxStaticText(this, oh::kSelectorPlace, wxString(), wxDefaultPosition, wxSize(420, 260));
    sizer->Add(place, 1, wxEXPAND | wxALL, 6);
    auto* options = new wxFlexGridSizer(2, 4, 4);
    options->Add(OhLabel(this, oh::kOptionsLabel));
    options->AddSpacer(1);
    options->Add(new wxCheckBox(this, oh::kToolDataCheck, wxString()));
    options->AddSpacer(1);
    options->Add(new wxCheckBox(this, oh::kCountCheck, wxString()));
    options->Add(new wxComboBox(this, oh::kCountCombo), 0, wxEXPAND);
    options->Add(OhLabel(this, oh::kHolderLabel));
    options->AddSpacer(1);
    for (int k = 0; k < 3; ++k) {
        options->Add(new wxCheckBox(this, oh::kColumnChecks[k], wxString()));
        options->Add(new wxComboBox(this, oh::kHolderCombos[k]), 0, wxEXPAND);
    }
    sizer->Add(options, 0, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, wxString(ToolString(20451))), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString(ToolString(2))), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // Only the count box and the three column boxes affect which controls are enabled; the tool
    // data box is read without any reaction here.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        if (e.GetId() == oh::kCountCheck || OhColumnOf(oh::kColumnChecks, e.GetId()) >= 0) m_model.UpdateEnabling();
    });
    // The event is not skipped, so OK closes nothing by itself: the model decides and closes
    // through EndDialog. Cancel is left to the toolkit.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnOK(); }, wxID_OK);
    // Init comes after the controls and the layout, since the model works through view methods
    // that look controls up by id, as CreateItemSelector does with kSelectorPlace.
    m_model.Init();
    return true;
}

// Creates the two-list selector over the placeholder. After a failure m_pSelect is null again,
// which turns SetSelectorItems into a no-op and makes ReadSelectorItems return false.
bool COptHolderSelect::CreateItemSelector() {
    m_pSelect = new CSelectItem();
    if (!m_pSelect->Create(this)) {
        delete m_pSelect;
        m_pSelect = nullptr;
        return false;
    }
    m_pSelect->PlaceOn(FindWindow(oh::kSelectorPlace));
    // The first item never moves out of the chosen list; the others keep their order.
    m_pSelect->FixedItem() = 0;
    m_pSelect->KeepSorted() = 1;
    m_pSelect->HideUpDown();
    return true;
}

void COptHolderSelect::SetSelectorItems(const tagGUIPackParams& pack) {
    if (m_pSelect != nullptr) m_pSelect->SetItems(&pack);
}

bool COptHolderSelect::ReadSelectorItems(tagGUIPackParams& pack) const {
    if (m_pSelect == nullptr) return false;
    m_pSelect->GetItems(&pack);
    return true;
}

// Any result other than kOptHolderOk is reported as Cancel, so DoModal's caller sees just two
// outcomes.
void COptHolderSelect::EndDialog(int result) {
    const int code = result == kOptHolderOk ? wxID_OK : wxID_CANCEL;
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

// ---------------------------------------------------------------- optimisation dialog

COptHolder::COptHolder(wxWindow* parent, const OptHolderDialogEnv& env)
    : CQxDialog(kTemplateId, parent), WxToolView<OptHolderView>(static_cast<wxWindow&>(*this)), m_env(env),
      m_model(*env.kernel, *this, env.catalog, env.decimals) {
    Create(kTemplateId, parent, wxString(ToolString(564)));
}

// Members are destroyed before the base class deletes the child windows, so m_pToolImages would be
// gone while the list still pointed to it. Detaching the images first prevents that.
COptHolder::~COptHolder() {
    // The list's images go with the dialog, after the list.
    if (m_pList != nullptr) m_pList->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

int COptHolder::DoModal() {
    OnInitDialog();
    return ShowModal();
}

bool COptHolder::OnInitDialog() {
    auto* body = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListCtrl(this, oh::kToolList, wxDefaultPosition, wxSize(560, 150), wxLC_REPORT | wxLC_SINGLE_SEL);
    // Pairs of string id and pixel width, in the order in which AddRow fills columns 0 to 4.
    const std::pair<std::uint32_t, int> columns[] = {{20199, 80}, {20081, 100}, {20075, 100}, {20213, 80}, {20149, 180}};
    for (const auto& [text, width] : columns)
        m_pList->AppendColumn(wxString(ToolString(text)), wxLIST_FORMAT_LEFT, width);
    m_pToolImages = OhToolImages(m_env.catalog);
    // SetImageList does not take ownership, so m_pToolImages has to keep the images alive for as
    // long as the list uses them.
    if (m_pToolImages) m_pList->SetImageList(m_pToolImages.get(), wxIMAGE_LIST_SMALL);
    body->Add(m_pList, 1, wxEXPAND | wxALL, 6);

    auto* grid = new wxFlexGridSizer(4, 4, 4);
    // The grid has four columns, a label and one for each of the three holders; the blank cell
    // keeps the titles above the holder columns.
    grid->AddSpacer(1);
    for (int id : oh::kTitles)
        grid->Add(OhLabel(this, id));
    // Adds one full grid row, a label and three controls. make creates the control for an id, so
    // rows of boxes, edits and plain texts share the same layout code.
    auto row = [&](int label, const std::array<int, 3>& ids, auto make) {
        grid->Add(OhLabel(this, label), 0, wxALIGN_CENTER_VERTICAL);
        for (int id : ids)
            grid->Add(make(id), 1, wxEXPAND);
    };
    row(1906, oh::kCombos, [this](int id) -> wxWindow* { return new wxComboBox(this, id); });
    row(1909, oh::kNames, [this](int id) -> wxWindow* { return OhLabel(this, id); });
    row(1912, oh::kUnderneck, [this](int id) -> wxWindow* { return new wxTextCtrl(this, id); });
    row(1915, oh::kValues, [this](int id) -> wxWindow* { return OhLabel(this, id); });
    row(1918, oh::kNearValues, [this](int id) -> wxWindow* { return OhLabel(this, id); });
    grid->Add(OhLabel(this, oh::kApplyLabel), 0, wxALIGN_CENTER_VERTICAL);
    for (int id : oh::kApply)
        grid->Add(new wxButton(this, id, wxString()), 1, wxEXPAND);
    grid->AddSpacer(1);
    for (int k = 0; k < 3; ++k) {
        m_previews[k] = new CQxPreview(this, oh::kPreviews[k], wxDefaultPosition, wxSize(180, 180));
        grid->Add(m_previews[k], 1, wxEXPAND);
    }
    body->Add(grid, 0, wxEXPAND | wxALL, 6);
    // The other columns' labels carry their texts too; they sit hidden behind the first column's.
    for (int first : {1906, 1909, 1912, 1915, 1918})
        for (int k = 1; k < 3; ++k)
            OhLabel(this, first + k)->Hide();

    auto* options = new wxBoxSizer(wxHORIZONTAL);
    options->Add(OhLabel(this, oh::kMarginLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    options->Add(new wxTextCtrl(this, oh::kMargin), 0, wxRIGHT, 8);
    options->Add(new wxCheckBox(this, oh::kShowUsed, wxString()), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    options->Add(new wxCheckBox(this, oh::kShowNear, wxString()), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    options->Add(new wxButton(this, oh::kUpdate, wxString()), 0, wxRIGHT, 4);
    options->Add(new wxButton(this, oh::kReport, wxString()), 0, wxRIGHT, 4);
    options->Add(new wxButton(this, oh::kReset, wxString()), 0);
    body->Add(options, 0, wxEXPAND | wxALL, 6);

    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(OhLabel(this, oh::kPathLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pPath = new CQxFilePathEdit(this, oh::kPath);
    file->Add(m_pPath, 1, wxEXPAND | wxRIGHT, 2);
    auto* open = new wxButton(this, oh::kFileButton, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    CQxImageList icons;
    if (icons.CreateFromResource(m_env.imageVariant ? 378 : 377, 15, 0x0000FF))
        open->SetBitmap(icons.GetBitmap(0));
    open->SetLabel(wxString());
    file->Add(open, 0);
    file->AddSpacer(12);
    file->Add(new wxButton(this, wxID_OK, wxString(ToolString(20209))), 0);
    body->Add(file, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(body);

    // Binding needs the list to exist, and it precedes Init so that events raised during the
    // initialisation already reach the model.
    BindEvents();
    m_model.Init();
    m_initialised = true;
    return true;
}

void COptHolder::BindEvents() {
    // m_selecting is set while SelectRow changes the selection from code; without the test the
    // model would handle that selection a second time.
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        if (!m_selecting) m_model.OnRowSelected();
    });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        const int column = OhColumnOf(oh::kCombos, e.GetId());
        if (column >= 0) m_model.OnCandidateChange(column);
    });
    // Button events bubble up from the children to this single handler. The ids handled here, OK
    // and Cancel included, are not skipped, so the toolkit does not close the dialog behind the
    // model's back; unknown ids are passed on.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        const int id = e.GetId();
        if (const int column = OhColumnOf(oh::kApply, id); column >= 0)
            m_model.OnApply(column);
        else if (id == oh::kUpdate)
            m_model.OnUpdate();
        else if (id == oh::kReport)
            m_model.OnReport();
        else if (id == oh::kReset)
            m_model.OnReset();
        else if (id == oh::kFileButton)
            m_model.OnFileButton();
        else if (id == wxID_OK)
            m_model.OnOK();
        else if (id == wxID_CANCEL)
            m_model.OnCancel();
        else
            e.Skip();
    });
    // Nothing is skipped or destroyed here: the window goes away only when the model calls
    // EndDialog.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_model.OnCancel(); });
    // The hook sees the key before the focused control does. Escape stops here, so it reaches the
    // model once and is not also turned into a Cancel click; other keys must be skipped or typing
    // would stop working.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) {
            m_model.OnCancel();
            return;
        }
        e.Skip();
    });
}

void COptHolder::ClearRows() {
    m_pList->DeleteAllItems();
}

// Appends at the end. The row's entry is kept as item data, which lets FirstSelectedRowData hand
// the model its own entry number and not the position in the list.
void COptHolder::AddRow(const OptHolderRow& row) {
    const long at = m_pList->InsertItem(m_pList->GetItemCount(), wxString(row.number), static_cast<int>(row.image));
    m_pList->SetItem(at, 1, wxString(row.kindName));
    m_pList->SetItem(at, 2, wxString(row.length));
    m_pList->SetItem(at, 3, wxString(row.holder));
    m_pList->SetItem(at, 4, wxString(row.comment));
    m_pList->SetItemData(at, row.entry);
}

int COptHolder::RowCount() const {
    return m_pList->GetItemCount();
}

std::optional<long> COptHolder::FirstSelectedRowData() const {
    const long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // GetNextItem gives -1 when nothing is selected.
    if (row < 0) return std::nullopt;
    return static_cast<long>(m_pList->GetItemData(row));
}

// Selects and shows a row on the model's behalf; a row outside the list is ignored, which covers
// an empty list.
void COptHolder::SelectRow(int row) {
    if (row < 0 || row >= m_pList->GetItemCount()) return;
    // The logic runs the selection's handling itself.
    m_selecting = true;
    m_pList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->EnsureVisible(row);
    m_selecting = false;
    m_pList->SetFocus();
}

bool COptHolder::InitPreview(int column) {
    CQxPreview* preview = m_previews[static_cast<std::size_t>(column)];
    // The flags are set before InitPreview runs and are added to those already there. A negative
    // result means that the preview could not be started.
    preview->m_nFlags |= kOhPreviewFlags;
    return preview->InitPreview(kOptHolderPreviewKind) >= 0;
}

int COptHolder::PreviewIndex(int column) const {
    return m_previews[static_cast<std::size_t>(column)]->m_nViewIndex;
}

void COptHolder::FitPreview(int column) {
    CQxPreview* preview = m_previews[static_cast<std::size_t>(column)];
    // A negative index means there is no view to work on, either because none was started or
    // because EndDialog has already cleared it.
    if (preview->m_nViewIndex < 0) return;
    preview->RunViewOperation(CQxPreview::FitOperation(preview->m_nKind, preview->m_nViewIndex), false);
    preview->Refresh(false);
}

void COptHolder::SetPreviewRedraw(int column, bool on) {
    const auto k = static_cast<std::size_t>(column);
    // Freeze and Thaw calls nest in the toolkit, so each must be paired. m_frozen lets repeated
    // requests pass without effect: off, off, on gives one Freeze and one Thaw, and the preview
    // redraws again.
    if (on == !m_frozen[k]) return;
    if (on)
        m_previews[k]->Thaw();
    else
        m_previews[k]->Freeze();
    m_frozen[k] = !on;
}

void COptHolder::SetPathText(const std::wstring& path) {
    m_pPath->SetPathText(wxString(path));
}

// Returns no value when the user cancels, so the model can tell that from a chosen path. A
// chooseDataFile function in m_env replaces the dialog entirely.
std::optional<std::wstring> COptHolder::ChooseDataFile() {
    if (m_env.chooseDataFile) return m_env.chooseDataFile();
    CQxFileDialog dialog(true, this, static_cast<int>(kOptHolderFileKind), 0, false, -1, true);
    dialog.InitFolderFromKernel();
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    return dialog.m_aPaths.front();
}

bool COptHolder::RunReportSelect() {
    if (m_env.selectReport) return m_env.selectReport();
    COptHolderSelect select(this, *m_env.kernel);
    return select.DoModal() == wxID_OK;
}

void COptHolder::RunReport() {
    if (m_env.runReport) {
        m_env.runReport();
        return;
    }
    // Without a kernel for the report there is nothing to show, and the command ends silently.
    if (m_env.report.kernel == nullptr) return;
    CReport report(this, 3, m_env.report);
    report.DoModal();
}

void COptHolder::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}

void COptHolder::ShowInformation(const std::wstring& text) {
    if (m_env.inform) {
        m_env.inform(text);
        return;
    }
    wxMessageBox(wxString(text), GetTitle(), wxOK | wxICON_INFORMATION, this);
}

void COptHolder::EndDialog(int result) {
    // The kernel's previews were ended before: the windows must not end them again.
    for (CQxPreview* preview : m_previews)
        if (preview != nullptr) preview->m_nViewIndex = -1;
    const int code = result == kOptHolderOk ? wxID_OK : wxID_CANCEL;
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

// The constructor dereferences env.kernel, so the null check has to come first. The dialog copies
// env, but the kernel and the catalogue are held by pointer and must outlive the call.
void RunOptHolderDialog(wxWindow* parent, const OptHolderDialogEnv& env) {
    if (env.kernel == nullptr) return;
    COptHolder dialog(parent, env);
    dialog.DoModal();
}
