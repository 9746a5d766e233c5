/*
 * Shows the index head dialog with wxWidgets: it builds the controls, hands the user's input to
 * m_model and displays what the model returns. The model in turn uses the dialog as its view,
 * reading fields and asking for messages, focus and the shape job through the small methods near
 * the end. OpenIndexHeadRequest prepares and loads a pack and then runs DoModal, whose Init fills
 * the controls and opens the preview; Finish closes the preview and ends the modal loop. The
 * kernel in IndexHeadEnv is required, while a callback that is not set falls back to a default or
 * does nothing.
 */
#include "simstudio/tooldlg/wx/IndexHeadWx.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/ToolMillControls.h"
#include "simstudio/uikit/wx/QxShapeFileDialog.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/uikit/wx/QxProgress.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <cmath>

#include <thread>

namespace {

constexpr int kNumberId = 1022, kNameId = 1023, kIconId = 1892, kKindLabelId = 1004, kListId = 1838,
              kPathIds[2] = {1024, 1025}, kBrowseIds[2] = {1475, 1476}, kPathLabelIds[2] = {1889, 1890},
              kNoteId = 1891, kAngleLabelId = 2081, kAngleId = 2079, kContinueId = 2310, kStoreAsNewId = 1530,
              kToLibraryId = 2426, kPreviewId = 1441;
constexpr int kShapeFileKind = 33, kStepFileType = 32;
constexpr long kAttachmentBits = 0xC0000000L;

wxString Text(std::uint32_t id) {
    return wxString(ToolString(id));
}

// The shape rebuild on a worker thread; the progress dialog closes when it posts that it is done.
class ShapeJob : public CQxProgressJob {
public:
    explicit ShapeJob(std::function<long()> work) : m_work(std::move(work)) {}
    // Destroying a std::thread that is still joinable terminates the program, so the job waits for
    // its worker here if WorkDone has not done so.
    ~ShapeJob() override {
        if (m_thread.joinable()) m_thread.join();
    }
    bool Start(platform::INotificationSink& dialog) override {
        // The worker uses this job and the dialog by reference, so both must outlive it. The
        // result is stored before the post, so it is in place when the done message is handled.
        m_thread = std::thread([this, &dialog] {
            m_result = m_work();
            dialog.Post(kQxJobDone, 0, 0);
        });
        return true;
    }
    void WorkDone() override {
        // The join also makes the worker's write to m_result visible to the thread that reads
        // Result() afterwards.
        if (m_thread.joinable()) m_thread.join();
    }
    long Result() const { return m_result; }

private:
    std::function<long()> m_work;
    std::thread m_thread;
    long m_result = -1;
};

} // namespace

// Returns 1 when the dialog was closed with OK, and 2 when it was cancelled or could not be
// opened.
int OpenIndexHeadRequest(const ToolDialogRequest& request, const IndexHeadEnv& env) {
    if (env.kernel == nullptr) return 2;
    auto pack = std::make_unique<tagGUIPackParams>();
    IndexHeadOpening opening;
    if (!PrepareIndexHeadOpening(*env.kernel, request, *pack, opening)) {
        // Of the failed preparations, only the lack of a free number shows the kernel's messages;
        // the others end quietly with 2.
        if (opening.noFreeNumber && env.showMessages) env.showMessages();
        return 2;
    }
    CIndexheadShape dialog(opening.channel, 1, static_cast<wxWindow*>(request.parent), opening.library, env);
    // Loaded before DoModal, because Init copies the model's values into the controls.
    dialog.LoadFromPack(*pack);
    if (request.notify != nullptr) dialog.SetNotifyWindow(request.notify);
    return dialog.DoModal() == wxID_OK ? 1 : 2;
}

// The kernel is dereferenced while the members are initialised, so env.kernel must not be null;
// OpenIndexHeadRequest checks that first. It is read through m_env because the parameter has
// already been moved from. The parent is the window told about stored tools until SetNotifyWindow
// names another.
CIndexheadShape::CIndexheadShape(long channel, long continuation, wxWindow* parent, bool library,
                                 IndexHeadEnv env)
    : wxDialog(parent, kTemplateId, Text(20000), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_env(std::move(env)), m_model(*m_env.kernel, *this, channel, continuation, library, m_env.decimals),
      m_channel(channel), m_library(library), m_notify(parent) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxFlexGridSizer(2, 3, 3);
    head->Add(new wxStaticText(this, 1547, Text(20148)), 0, wxALIGN_CENTER_VERTICAL);
    m_pNumber = new wxTextCtrl(this, kNumberId);
    m_pNumber->SetMaxLength(3);
    head->Add(m_pNumber);
    head->Add(new wxStaticText(this, 1531, Text(20149)), 0, wxALIGN_CENTER_VERTICAL);
    m_pName = new wxTextCtrl(this, kNameId);
    head->Add(m_pName, 1, wxEXPAND);
    left->Add(head, 0, wxEXPAND | wxALL, 4);
    auto* kindRow = new wxBoxSizer(wxHORIZONTAL);
    m_pIcon = new wxStaticBitmap(this, kIconId, wxNullBitmap);
    kindRow->Add(m_pIcon, 0, wxALL, 2);
    m_pKindLabel = new wxStaticText(this, kKindLabelId, wxString());
    kindRow->Add(m_pKindLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    left->Add(kindRow, 0, wxEXPAND);
    m_pList = new CQxListCtrlEx(this, kListId, wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_pList->AppendColumn("Name", wxLIST_FORMAT_LEFT, FromDIP(40) * 2);
    m_pList->AppendColumn("Value", wxLIST_FORMAT_LEFT, FromDIP(80) * 2);
    m_pList->SetMinSize(wxSize(260, 200));
    left->Add(m_pList, 1, wxEXPAND | wxALL, 4);
    for (int p = 0; p < 2; ++p) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_pPathLabel[p] = new wxStaticText(this, kPathLabelIds[p], wxString());
        row->Add(m_pPathLabel[p], 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        m_pPath[p] = new wxTextCtrl(this, kPathIds[p]);
        row->Add(m_pPath[p], 1, wxALL, 2);
        m_pBrowse[p] = new wxButton(this, kBrowseIds[p], wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT | wxBORDER_NONE);
        CQxImageList strip;
        if (strip.CreateFromResource(378, 15, 0x0000FFu)) {
            const wxIcon icon = strip.ExtractImage(0, 0);
            if (icon.IsOk()) m_pBrowse[p]->SetBitmap(icon);
        }
        row->Add(m_pBrowse[p], 0, wxALL, 2);
        left->Add(row, 0, wxEXPAND);
    }
    m_pNote = new wxStaticText(this, kNoteId, wxString());
    left->Add(m_pNote, 0, wxALL, 2);
    auto* angleRow = new wxBoxSizer(wxHORIZONTAL);
    m_pAngleLabel = new wxStaticText(this, kAngleLabelId, Text(2081));
    angleRow->Add(m_pAngleLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    m_pAngle = new wxChoice(this, kAngleId);
    m_pAngle->Append("0");
    m_pAngle->Append("45");
    m_pAngle->SetSelection(0);
    angleRow->Add(m_pAngle, 0, wxALL, 2);
    left->Add(angleRow, 0, wxEXPAND);
    m_pContinue = new wxCheckBox(this, kContinueId, Text(2310));
    left->Add(m_pContinue, 0, wxALL, 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* storeAsNew = new wxButton(this, kStoreAsNewId, Text(1530));
    auto* toLibrary = new wxButton(this, kToLibraryId, Text(2426));
    buttons->Add(storeAsNew, 0, wxALL, 2);
    buttons->Add(toLibrary, 0, wxALL, 2);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, Text(20208)), 0, wxALL, 2);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(20209)), 0, wxALL, 2);
    left->Add(buttons, 0, wxEXPAND);
    top->Add(left, 1, wxEXPAND);
    m_preview = new CQxPreview(this, kPreviewId, wxDefaultPosition, wxSize(260, 260));
    top->Add(m_preview, 1, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);

    // A library entry has no number field, no continuous switch and no button to copy it to the
    // library; a channel's tool has no button to store it as a new entry.
    if (library) {
        for (wxWindow* w : {FindWindow(1547), static_cast<wxWindow*>(m_pNumber),
                            static_cast<wxWindow*>(m_pContinue), static_cast<wxWindow*>(toLibrary)})
            w->Hide();
    } else {
        storeAsNew->Hide();
    }

    Bind(wxEVT_LISTEX_GETCELLINFO, &CIndexheadShape::OnCellInfo, this);
    Bind(wxEVT_LISTEX_BEGINEDIT, &CIndexheadShape::OnBeginEdit, this);
    Bind(wxEVT_LISTEX_ENDEDIT, &CIndexheadShape::OnEndEdit, this);
    // Browse, PathText and the model's PathChosen count the paths from 1, while the control arrays
    // and the model's Path count from 0.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(1); }, kBrowseIds[0]);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(2); }, kBrowseIds[1]);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnStoreAsNew(); }, kStoreAsNewId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnRegisterInLibrary(); }, kToLibraryId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // When OnOK returns false the dialog stays open with the input as it is.
            if (m_model.OnOK()) Finish(wxID_OK);
        },
        wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_CANCEL); }, wxID_CANCEL);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.ContinueToggled(m_pContinue->GetValue()); },
        kContinueId);
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent&) {
            // The model gets the chosen text, not its index, so the strings appended in the
            // constructor are the values it works with.
            m_model.AngleChosen(m_pAngle->GetStringSelection().ToStdWstring());
            m_preview->Refresh();
        },
        kAngleId);
}

CIndexheadShape::~CIndexheadShape() {
    // Closes the preview if no button did; -1 keeps EndModal from being called during destruction.
    // The preview control still exists here, since wxWidgets destroys the remaining children in
    // the base class destructor.
    Finish(-1);
    // The list asks this dialog for cells while it goes: it must go first.
    delete m_pList;
}

int CIndexheadShape::DoModal() {
    Init();
    return ShowModal();
}

void CIndexheadShape::Init() {
    if (m_initialised) return;
    m_initialised = true;
    // The stored flag has the opposite sense to the check box: 1 means unchecked. Without a
    // callback ToolNotCont returns 1, so the box starts unchecked.
    if (!m_library) m_pContinue->SetValue(ToolNotCont() != 1);
    // ChangeValue, unlike SetValue, sends no text event, so filling the fields does not look like
    // typing.
    m_pNumber->ChangeValue(wxString(m_model.NumberFieldText()));
    m_pName->ChangeValue(wxString(m_model.Name()));
    m_pPath[0]->ChangeValue(wxString(m_model.Path(0)));
    m_pPath[1]->ChangeValue(wxString(m_model.Path(1)));
    ShowShapeKind();
    // The preview has to be opened before the tool is drawn and fitted: FitPreview does nothing
    // while the view index is negative.
    if (m_preview->InitPreview(kPreviewKind) != 0) ShowMessageDialog();
    m_model.UpdatePreview(true);
    FitPreview(1);
}

void CIndexheadShape::ShowShapeKind() {
    const IndexHeadKindInfo* kind = m_model.Kind();
    if (kind == nullptr) return;
    // Only the row count is given to the list; it asks for the cell texts through OnCellInfo when
    // it draws them.
    m_pList->SetItemCount(m_model.RowCount());
    m_pList->Show(!kind->rows.empty());
    CQxImageList icons;
    if (icons.CreateFromResource(470, 9, 0xFFFFFFu)) {
        const wxIcon icon = icons.ExtractImage(0, kind->icon);
        if (icon.IsOk()) m_pIcon->SetBitmap(icon);
    }
    m_pKindLabel->SetLabel(Text(kind->label) + kind->labelSuffix);
    m_pPathLabel[0]->SetLabel(kind->paths >= 1 ? Text(kind->pathLabel1) : wxString());
    m_pPathLabel[1]->SetLabel(kind->paths >= 2 ? Text(kind->pathLabel2) : wxString());
    m_pNote->SetLabel(kind->note != 0 ? Text(kind->note) : wxString());
    for (int p = 0; p < 2; ++p) {
        // kind->paths is the number of files the kind takes: with 1, the first field is enabled (1
        // > 0) and the second is not (1 > 1 is false).
        m_pPath[p]->Enable(kind->paths > p);
        m_pBrowse[p]->Enable(kind->paths > p);
    }
    // The angle is offered only if both the kind has one and the environment allows the 45 degree
    // base holder.
    const bool angle = IndexHeadHasAngle(kind->kind) && m_env.baseHolder45;
    m_pAngleLabel->Show(angle);
    m_pAngle->Show(angle);
    // Index 1 is the entry "45". The tolerance accepts an angle that differs from 45 only by
    // floating-point rounding.
    if (std::abs(m_model.Angle() - 45) < 1e-10) m_pAngle->SetSelection(1);
    Layout();
}

// Lets the user pick a shape file for path 1 or 2 and passes it to the model. Only the first
// chosen file is used, and on Cancel the path stays unchanged.
void CIndexheadShape::Browse(int path) {
    // Slot 1: the dialog offers its STEP options button.
    CQxShapeFileDialog dialog(true, this, kShapeFileKind, 1, false, -1, false);
    if (dialog.DoModal() == wxID_OK && !dialog.m_aPaths.empty()) {
        const std::wstring file = dialog.m_aPaths.front();
        m_pPath[path - 1]->ChangeValue(wxString(file));
        const bool step = dialog.GetChosenFilter() == kStepFileType;
        double a = 0, b = 0;
        // The STEP options are read from the kernel for a STEP file only; other file types pass 0
        // and 0 to the model.
        if (step) m_env.kernel->guiGetOCCSTEPParam(a, b);
        m_model.PathChosen(path, file, step, a, b);
        ShowShapeKind();
        m_preview->Refresh();
    }
    // Reset after Cancel too, so that the options of one choice do not carry over to the next. It
    // must follow the read above, which would otherwise get zeros.
    m_env.kernel->guiSetOCCSTEPParam(0, 0);
}

// Reached from OK, Cancel and the destructor; the flag lets only the first call through, so the
// kernel's preview is terminated at most once.
void CIndexheadShape::Finish(int result) {
    if (m_finished) return;
    m_finished = true;
    if (m_preview != nullptr && m_preview->m_nViewIndex >= 0) {
        // Frozen first, so that the control does not repaint a view the kernel is giving up.
        m_preview->Freeze();
        m_env.kernel->guiTermPreview(m_preview->m_nViewIndex, kPreviewKind);
    }
    // EndModal is valid only while the dialog runs modally; the destructor's -1 skips it in any
    // case.
    if (result >= 0 && IsModal()) EndModal(result);
}

void CIndexheadShape::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_pList) {
        // Requests from another list are passed on to other handlers.
        event.Skip();
        return;
    }
    info->strText = m_model.CellText(info->nRow, info->nColumn);
    info->clrBack = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).GetRGB();
}

void CIndexheadShape::OnBeginEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_pList) return;
    // Only the Value column can be edited, and only while the model allows it; the answer 0
    // refuses the edit.
    event.SetAnswer(event.GetColumn() == 1 && m_model.CellEditable() ? 1 : 0);
}

void CIndexheadShape::OnEndEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_pList || event.GetText() == nullptr) return;
    m_model.CellEdited(static_cast<int>(event.GetRow()), *event.GetText());
    // Only the edited row is redrawn, but the preview is refreshed as a whole, since the value can
    // change the shape.
    m_pList->RefreshItem(event.GetRow());
    m_preview->Refresh();
}

std::wstring CIndexheadShape::NumberText() {
    return m_pNumber->GetValue().ToStdWstring();
}

std::wstring CIndexheadShape::NameText() {
    return m_pName->GetValue().ToStdWstring();
}

std::wstring CIndexheadShape::PathText(int path) {
    // An index other than 1 or 2 gives an empty text instead of reading outside the array.
    return path == 1 || path == 2 ? m_pPath[path - 1]->GetValue().ToStdWstring() : std::wstring();
}

void CIndexheadShape::SetCaption(const std::wstring& text) {
    SetTitle(wxString(text));
}

void CIndexheadShape::ShowError(const std::wstring& text) {
    if (m_env.showError) {
        m_env.showError(text);
        return;
    }
    wxMessageDialog(this, wxString(text), "simstudio", wxOK | wxICON_ERROR).ShowModal();
}

bool CIndexheadShape::AskYesNo(const std::wstring& text) {
    if (m_env.askYesNo) return m_env.askYesNo(text);
    // Only Yes counts as agreement; closing the box in another way returns false.
    return wxMessageDialog(this, wxString(text), "simstudio", wxYES_NO | wxICON_QUESTION).ShowModal() ==
           wxID_YES;
}

void CIndexheadShape::FocusNumber() {
    m_pNumber->SetFocus();
}

void CIndexheadShape::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}

// Runs the job behind a progress dialog and returns its result, or -1 when the dialog ends with
// anything but OK. The callback, if set, replaces both the dialog and the worker thread.
long CIndexheadShape::RunShapeJob(const std::function<long()>& job) {
    if (m_env.runShapeJob) return m_env.runShapeJob(job);
    CQxProgress progress(this);
    if (progress.DoModal(std::make_unique<ShapeJob>(job)) != wxID_OK) return -1;
    // The job is taken over from the progress dialog, so it stays alive until its result has been
    // read.
    std::unique_ptr<CQxProgressJob> done = progress.TakeJob();
    auto* shape = dynamic_cast<ShapeJob*>(done.get());
    return shape ? shape->Result() : -1;
}

void CIndexheadShape::FitPreview(int option) {
    // Without an open view there is no index to give the kernel, so the call is skipped.
    if (m_preview == nullptr || m_preview->m_nViewIndex < 0) return;
    m_env.kernel->guiSetMinMaxPreview(m_preview->m_nViewIndex, option, kPreviewKind, 1);
    m_preview->Refresh();
}

bool CIndexheadShape::Busy() {
    return m_env.busy && m_env.busy();
}

std::int16_t CIndexheadShape::ToolNotCont() {
    // 1 is the default without a callback, which Init shows as an unchecked box.
    return m_env.toolNotCont ? m_env.toolNotCont() : std::int16_t{1};
}

void CIndexheadShape::SaveToolNotCont(std::int16_t value) {
    if (m_env.saveToolNotCont) m_env.saveToolNotCont(value);
}

void CIndexheadShape::SetToolListModified() {
    if (m_env.setToolListModified) m_env.setToolListModified();
}

void CIndexheadShape::NotifyStored(long number) {
    // Needs both the callback and a window to notify; if either is missing, storing goes
    // unannounced.
    if (m_env.notifyStored && m_notify != nullptr)
        m_env.notifyStored(m_notify, m_channel, number, kAttachmentBits);
}

void CIndexheadShape::SetAttachmentLibraryModified() {
    if (m_env.setAttachmentLibraryModified) m_env.setAttachmentLibraryModified();
}
