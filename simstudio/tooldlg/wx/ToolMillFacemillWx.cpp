/*
 * Provides the windows for editing a face mill: a page with its values, and one dialog each for
 * the tip and the shank on a common base. The models decide and the windows carry out: clicks,
 * cell queries and edits go to the model, which calls back to set checks, pictures and row counts.
 * A derived dialog has to call Build before its model's Init, since the controls and the base's
 * model pointer are set there. The page opens a dialog on a tip or shank record and writes the
 * record back only after OK.
 */
#include "simstudio/tooldlg/wx/ToolMillFacemillWx.h"

#include "simstudio/tooldlg/ToolFacemillCalls.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFu;

wxString Res(std::uint32_t id) {
    return wxString(ToolString(id));
}

// Returns null when the bitmap cannot be loaded. StripImage accepts that null, so a window without
// its strip still opens, only without images.
std::unique_ptr<CQxImageList> Strip(int resourceId, int images) {
    auto list = std::make_unique<CQxImageList>();
    if (!list->CreateFromResource(resourceId, images, kWhite)) return nullptr;
    return list;
}

// The image of a one-row strip as a bitmap; null outside the strip or without one.
wxBitmap StripImage(const CQxImageList* list, int image) {
    // Valid images run from 0 to the count minus 1: in a strip of 5, image 4 is the last and 5
    // gives the null bitmap.
    if (list == nullptr || image < 0 || image >= list->GetImageCount()) return wxNullBitmap;
    const wxIcon icon = list->ExtractImage(0, image);
    if (!icon.IsOk()) return wxNullBitmap;
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    return bitmap;
}

// Packs the colour with red in the lowest byte: red 1, green 2, blue 3 gives 0x030201.
std::uint32_t WindowText() {
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    return static_cast<std::uint32_t>(c.Red()) | static_cast<std::uint32_t>(c.Green()) << 8 |
           static_cast<std::uint32_t>(c.Blue()) << 16;
}

} // namespace

// ---------------------------------------------------------------- tip and shank dialogs

CToolFacemillPrimDlg::CToolFacemillPrimDlg(int templateId, wxWindow* parent)
    : CQxDialog(templateId, parent), WxToolView(static_cast<wxWindow&>(*this)) {
    // The template id is also the id of the string used as the title.
    Create(templateId, parent, Res(static_cast<std::uint32_t>(templateId)));
}

CToolFacemillPrimDlg::~CToolFacemillPrimDlg() {
    // The list asks this dialog for cells while it goes: it must go first.
    delete m_list;
    m_list = nullptr;
}

void CToolFacemillPrimDlg::Build(const int* buttons, const int* images, int buttonCount, int buttonStrip,
                                 int stripImages, int pictureId, int listId, bool typeEdit,
                                 ToolFacemillPrimModel& model) {
    // Only the address is kept. The model is a member of the derived dialog, and until this line
    // runs the event handlers find null and do nothing with it.
    m_model = &model;
    m_buttonImages = Strip(buttonStrip, stripImages);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* types = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < buttonCount; ++i) {
        auto* button = new wxToggleButton(this, buttons[i], wxString());
        // `images` gives the strip image for each button, which need not equal the button's own
        // position. A missing image leaves the button blank but usable.
        const wxBitmap image = StripImage(m_buttonImages.get(), images[i]);
        if (image.IsOk()) button->SetBitmap(image);
        types->Add(button, 0, wxALL, 2);
    }
    column->Add(types, 0, wxALL, 2);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_pictureWnd = new wxStaticBitmap(this, pictureId, wxNullBitmap, wxDefaultPosition, wxSize(120, 120));
    body->Add(m_pictureWnd, 0, wxALL, 4);
    // Only the columns are set up here. The number of rows comes through SetRowCount, and the text
    // of the cells is supplied on request by OnCellInfo.
    m_list = new CQxListCtrlEx(this, listId, wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_list->AppendColumn("item", wxLIST_FORMAT_LEFT, 50);
    m_list->AppendColumn("size", wxLIST_FORMAT_LEFT, 100);
    m_list->SetBackgroundColour(*wxWHITE);
    m_list->m_bCellCursor = 1;
    m_list->m_bTabNavigation = 1;
    m_list->SetMinSize(wxSize(170, 110));
    body->Add(m_list, 1, wxEXPAND | wxALL, 4);
    column->Add(body, 1, wxEXPAND);
    // The tip dialog asks for this extra row, the shank dialog does not.
    if (typeEdit) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, 1004, wxString()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        auto* edit = new CQxEdit(this, 1022);
        edit->m_decimalCount = 4;
        row->Add(edit, 1, wxALL, 2);
        column->Add(row, 0, wxEXPAND);
    }
    auto* buttonsRow = new wxBoxSizer(wxHORIZONTAL);
    buttonsRow->AddStretchSpacer();
    buttonsRow->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttonsRow->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    column->Add(buttonsRow, 0, wxEXPAND);
    SetSizer(column);

    // The list events are caught at the dialog, so each handler first checks that the event comes
    // from its own list.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CToolFacemillPrimDlg::OnCellInfo, this);
    Bind(wxEVT_LISTEX_BEGINEDIT, &CToolFacemillPrimDlg::OnBeginEdit, this);
    Bind(wxEVT_LISTEX_ENDEDIT, &CToolFacemillPrimDlg::OnEndEdit, this);
    // The handler does not skip the event, so the toolkit's own closing on OK stays out and a
    // refusal by the model keeps the dialog open.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOkButton(); }, wxID_OK);
}

bool CToolFacemillPrimDlg::IsChecked(int id) const {
    // The cast also gives null when no window has this id; that case and every other kind of
    // control go to m_controls.
    if (auto* toggle = dynamic_cast<wxToggleButton*>(FindWindow(id))) return toggle->GetValue();
    return m_controls.IsChecked(id);
}

void CToolFacemillPrimDlg::SetCheck(int id, bool on) {
    if (auto* toggle = dynamic_cast<wxToggleButton*>(FindWindow(id))) {
        // SetValue sends no toggle event, so a model that sets the checks from OnTypeButton is not
        // called again by its own change.
        toggle->SetValue(on);
        return;
    }
    m_controls.SetCheck(id, on);
}

void CToolFacemillPrimDlg::ShowPicture(int image) {
    // The number is stored even when no bitmap can be shown, so Picture() tells what was asked for
    // while the window keeps its former image.
    m_picture = image;
    const wxBitmap bitmap = StripImage(m_pictures.get(), image);
    if (m_pictureWnd != nullptr && bitmap.IsOk()) m_pictureWnd->SetBitmap(bitmap);
}

void CToolFacemillPrimDlg::SetRowCount(int rows) {
    if (m_list == nullptr) return;
    m_list->SetItemCount(rows);
    // Repaints even if the count stays the same, because the cells may then hold other values.
    m_list->Refresh();
}

// A handler in showError replaces the box entirely and is the only one to receive helpId. The box
// itself opens at the top left corner of the OK button.
void CToolFacemillPrimDlg::ShowErrorAtOk(std::uint32_t stringId, int helpId) {
    const std::wstring text = ToolString(stringId);
    if (showError) {
        showError(text, helpId);
        return;
    }
    wxMessageDialog box(this, text, GetTitle(), wxOK | wxICON_ERROR);
    if (wxWindow* ok = FindWindow(wxID_OK)) box.SetPosition(ok->GetScreenPosition());
    box.ShowModal();
}

void CToolFacemillPrimDlg::OnOkButton() {
    // Open cell editors are closed before the model checks its values, so that an edit still in
    // progress can arrive through OnEndEdit first.
    if (m_list != nullptr) m_list->EndEditors();
    if (m_model == nullptr || !m_model->OnOk()) return;
    // EndModal is allowed only while ShowModal is running. A dialog shown in another way just gets
    // its return code set and is not closed here.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

void CToolFacemillPrimDlg::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_list || m_model == nullptr) {
        event.Skip();
        return;
    }
    const FacemillCell cell = m_model->Cell(info->nRow, info->nColumn);
    info->strText = cell.text;
    // For a cell that is not editable, kind and text colour stay as the list set them.
    if (cell.editable) {
        info->nKind = LISTEX_CELL_EDIT;
        info->clrText = WindowText();
    }
    if (cell.rightAligned) info->nAlign = 2;
}

void CToolFacemillPrimDlg::OnBeginEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_list || m_model == nullptr) return;
    // An answer of 1 lets the editor open and 0 refuses it; the model decides for each cell.
    event.SetAnswer(m_model->MayEdit(static_cast<int>(event.GetRow()), static_cast<int>(event.GetColumn())) ? 1 : 0);
}

void CToolFacemillPrimDlg::OnEndEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_list || event.GetText() == nullptr || m_model == nullptr) return;
    m_model->EditCell(static_cast<int>(event.GetRow()), static_cast<int>(event.GetColumn()), *event.GetText());
    // Draws the row again from the model, so the cell shows the value the model now holds and not
    // the raw text typed.
    m_list->RefreshItem(event.GetRow());
}

// m_model here is the dialog's own object and hides the base's private pointer of the same name,
// which Build sets to point at it. Being a member, it is built after the base, so it can take
// *this as its window.
CToolMillFacemillTipPrim::CToolMillFacemillTipPrim(wxWindow* parent, ToolFacemillCalls& kernel, int decimals,
                                                   std::function<bool()> idle, long type,
                                                   const std::vector<double>* values, double fillet, double angle)
    : CToolFacemillPrimDlg(815, parent),
      m_model(*this, kernel, decimals, std::move(idle), type, values, fillet, angle) {
    // The tip pictures are a grid of cells, which the program's bitmaps do not provide: the picture
    // keeps its cell number only.
    Build(facemill_tip::kButtons, facemill_tip::kButtonImages, 9, 810, 10, facemill_tip::kPicture,
          facemill_tip::kList, true, m_model);
    // Bound without an id, so one handler serves all type buttons and the event's id tells which
    // was clicked. Toggle buttons do not release one another by themselves; that takes SetCheck
    // calls.
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& e) { m_model.OnTypeButton(e.GetId()); });
    m_model.Init();
    // Layout and Fit follow Init, so that the size of the dialog takes in whatever Init put into
    // the controls.
    Layout();
    Fit();
}

CToolMillFacemillShankPrim::CToolMillFacemillShankPrim(wxWindow* parent, ToolFacemillCalls& kernel, int decimals,
                                                       std::function<bool()> idle, long type,
                                                       const std::vector<double>* values)
    : CToolFacemillPrimDlg(813, parent), m_model(*this, kernel, decimals, std::move(idle), type, values) {
    static constexpr int kImages[5] = {0, 1, 2, 3, 4};
    // Loaded before Init, since a picture shown by Init would otherwise find no strip and the
    // picture field would stay empty.
    m_pictures = Strip(816, 5);
    Build(facemill_shank::kButtons, kImages, 5, 814, 5, facemill_shank::kPicture, facemill_shank::kList, false,
          m_model);
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& e) { m_model.OnTypeButton(e.GetId()); });
    m_model.Init();
    Layout();
    Fit();
}

// ---------------------------------------------------------------- the face-mill page

CToolMillParamUdefEx::CToolMillParamUdefEx(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel,
                                           ToolFacemillCalls& lists, const CToolCatalog& catalog, int decimals)
    : WxToolPage(parent, owner), m_model(*this, kernel, lists, catalog, decimals), m_lists(lists),
      m_decimals(decimals) {
    // The page starts hidden and without controls, which CreateWindow adds later. Until then
    // m_pictureWnd is null, and ShowKindPicture allows for that.
    Hide();
}

bool CToolMillParamUdefEx::CreateWindow() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    AddKindHead(column);
    m_pictures = Strip(817, 9);
    m_pictureWnd = new wxStaticBitmap(this, 1539, wxNullBitmap, wxDefaultPosition, wxSize(160, 120));
    column->Add(m_pictureWnd, 0, wxALL, 2);
    auto* primitives = new wxBoxSizer(wxHORIZONTAL);
    primitives->Add(new wxButton(this, facemill_page::kTipButton, wxString()), 0, wxALL, 2);
    primitives->Add(new wxButton(this, facemill_page::kShankButton, wxString()), 0, wxALL, 2);
    column->Add(primitives);
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    const wchar_t* labels[4] = {L"Shank position Z", L"Tip position X", L"", L""};
    // Label and edit ids rise together: row 0 pairs label 1004 with edit 1022, row 3 label 1007
    // with edit 1025. The last two labels start empty.
    for (int k = 0; k < 4; ++k) {
        grid->Add(new wxStaticText(this, 1004 + k, labels[k]), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        auto* edit = new CQxEdit(this, 1022 + k);
        edit->m_decimalCount = 4;
        grid->Add(edit, 1, wxEXPAND | wxALL, 2);
    }
    column->Add(grid, 0, wxEXPAND | wxALL, 4);
    column->Add(new wxCheckBox(this, facemill_page::kRampingCheck, wxString()), 0, wxALL, 2);
    SetSizer(column);
    // Bound without an id, so all four edits report here and the model tells them apart by the id
    // it is given.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) { m_model.OnEditCommitted(e.GetId()); });
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.OnRampingClicked(); }, facemill_page::kRampingCheck);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnTipButton(); }, facemill_page::kTipButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnShankButton(); }, facemill_page::kShankButton);
    return true;
}

void CToolMillParamUdefEx::ShowKindPicture(int cell) {
    // Remembers the cell even when the strip has no such image; the window then keeps the bitmap
    // it had.
    m_picture = cell;
    const wxBitmap bitmap = StripImage(m_pictures.get(), cell);
    if (m_pictureWnd != nullptr && bitmap.IsOk()) m_pictureWnd->SetBitmap(bitmap);
}

// A function in runDialog takes the place of ShowModal, and its result is treated in the same way
// as the dialog's own code.
int CToolMillParamUdefEx::RunModal(CToolFacemillPrimDlg& dialog) {
    if (runDialog) return runDialog(dialog);
    return dialog.ShowModal();
}

// The dialog gets the tip's values as a pointer to const and the other fields by value, so
// anything but OK leaves `tip` as it was. GetResult can be called after the modal loop because the
// dialog object lives until the function returns.
bool CToolMillParamUdefEx::RunTipDialog(FacemillTip& tip) {
    CToolMillFacemillTipPrim dialog(this, m_lists, m_decimals, m_owner.Env().isInteractiveIdle, tip.type, &tip.values,
                                    tip.fillet, tip.angle);
    if (RunModal(dialog) != wxID_OK) return false;
    dialog.GetResult(tip.type, tip.values, tip.fillet, tip.angle);
    return true;
}

// Works like RunTipDialog, but a shank has only a type and its values, with no fillet or angle to
// carry over.
bool CToolMillParamUdefEx::RunShankDialog(FacemillShank& shank) {
    CToolMillFacemillShankPrim dialog(this, m_lists, m_decimals, m_owner.Env().isInteractiveIdle, shank.type,
                                      &shank.values);
    if (RunModal(dialog) != wxID_OK) return false;
    dialog.GetResult(shank.type, shank.values);
    return true;
}
