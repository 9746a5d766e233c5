/*
 * Builds the turning tool dialog out of toolkit controls and passes what the user does in them to
 * the model, which calls back through the view methods to add pages, start the preview and show
 * pictures. Construction creates the window, then its controls, then the event bindings; Prepare
 * lets the model initialise before the outline grid is set up and the window is sized. Run does
 * this, shows the dialog modally and returns the end code. Controls are found by number, so the
 * ids used in building, in the event switches and in the model must agree.
 */
#include "simstudio/tooldlg/wx/ToolTurnWx.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolDialogLaunch.h"
#include "simstudio/tooldlg/wx/ToolLoadPagesWx.h"
#include "simstudio/tooldlg/wx/ToolTurnOutlineWx.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxCutColorControls.h"
#include "simstudio/uikit/wx/QxPreview.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace turn_id;

namespace {

// The label starts without text; BuildControls sets ten of them by id in the loop at its end.
wxStaticText* Label(wxWindow* parent, int id) {
    return new wxStaticText(parent, id, wxString());
}

// Fills exactly one row of a two-column grid. Code that adds cells by hand must also add them in
// pairs, or every later label slips into the control column.
void Row(wxFlexGridSizer* grid, wxWindow* label, wxWindow* control) {
    grid->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(control, 1, wxEXPAND | wxALL, 2);
}

// The cutting-condition controls that apply to milling tools only.
constexpr int kMillOnlyCutControls[] = {1584, 2308, 2309, 1579, 2306, 2307, 1578};

} // namespace

// The model receives this object as its view while no window or control exists yet, so its
// constructor must not reach for them. Create has to come before BuildControls because children
// need a real parent, and BindEvents comes last because it looks up the field boxes by id.
CToolBite::CToolBite(const ToolMillEnv& env, ToolTurnCalls& turn, long channel, int newTool, wxWindow* parent,
                     int library)
    : WxToolTabDialog(532, parent, env, channel),
      m_model(env, turn, *this, channel, newTool, library, turn.CommandSwitches()) {
    Create(532, parent, wxString(ToolString(532)));
    BuildControls();
    BindEvents();
}

// The preview is frozen and the model closed while the controls are still there. The outline grid
// refers to both the dialog and m_model, so it goes before either; the child windows are deleted
// later by the toolkit's base destructor.
CToolBite::~CToolBite() {
    FreezePreview();
    m_model.Close();
    m_outline.reset();
}

// Plain new is right here: each window belongs to its parent and each sizer to the sizer it is
// added to. The form, position row and notebook make the left column, the outline and value fields
// the middle one, the preview and its fit buttons the right one.
void CToolBite::BuildControls() {
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    numberRow->Add(new wxTextCtrl(this, kNumberEdit), 1, wxEXPAND);
    numberRow->Add(new wxCheckBox(this, kNamedCheck, wxString(ToolString(2238))), 0, wxLEFT, 4);
    grid->Add(Label(this, kNumberLabel), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(numberRow, 1, wxEXPAND);
    Row(grid, Label(this, 1005), new wxTextCtrl(this, kCommentEdit));
    Row(grid, Label(this, 1010), Label(this, kKindName));
    Row(grid, Label(this, 1657), new wxChoice(this, kShapeCombo));
    Row(grid, Label(this, 1779), new wxChoice(this, kHandCombo));
    auto* angleRow = new wxBoxSizer(wxHORIZONTAL);
    angleRow->Add(new wxChoice(this, kAngleCombo), 1, wxEXPAND);
    angleRow->Add(new wxChoice(this, kSideCombo), 0, wxLEFT, 4);
    grid->Add(Label(this, 1780), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(angleRow, 1, wxEXPAND);
    // This angle is numeric with four decimals, whatever m_env.decimals says.
    auto* millTurn = new CQxEdit(this, kMillTurnEdit);
    millTurn->m_mode = CQxEdit::kModeNumber;
    millTurn->m_decimalCount = 4;
    Row(grid, Label(this, kMillTurnLabel), millTurn);
    m_colour = new CQxCutColorButton(this, kColourButton);
    Row(grid, Label(this, 1007), m_colour);
    auto* noseRow = new wxBoxSizer(wxHORIZONTAL);
    noseRow->Add(Label(this, kNoseIcon), 0);
    noseRow->Add(new wxChoice(this, kNoseCombo), 1, wxEXPAND);
    grid->Add(Label(this, kNoseLabel), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(noseRow, 1, wxEXPAND);
    auto* attachRow = new wxBoxSizer(wxHORIZONTAL);
    attachRow->Add(new wxCheckBox(this, kAttachmentCheck, wxString()), 0);
    attachRow->Add(new wxTextCtrl(this, kAttachmentEdit), 1, wxEXPAND | wxLEFT, 4);
    grid->Add(Label(this, 1778), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(attachRow, 1, wxEXPAND);
    auto* positionRow = new wxBoxSizer(wxHORIZONTAL);
    positionRow->Add(new wxCheckBox(this, kPositionCheck, wxString()), 0);
    positionRow->Add(Label(this, kPositionXLabel), 0, wxLEFT, 4);
    positionRow->Add(new CQxEdit(this, kPositionX), 1);
    positionRow->Add(new CQxEdit(this, kPositionY), 0);
    positionRow->Add(Label(this, kPositionZLabel), 0, wxLEFT, 4);
    positionRow->Add(new CQxEdit(this, kPositionZ), 1);
    // The Y box exists and can be found by id, but a sizer gives a hidden window no room, so only
    // X and Z show.
    FindWindow(kPositionY)->Hide();

    auto* values = new wxFlexGridSizer(2, 2, 2);
    // Field f owns label kFirstLabel + f and box kFirstField + f; BindEvents relies on the same
    // numbering to get from a box back to its field.
    for (int f = 0; f < kFields; ++f)
        Row(values, Label(this, kFirstLabel + f), new CQxComboBox(this, kFirstField + f));
    auto* valueColumn = new wxBoxSizer(wxVERTICAL);
    valueColumn->Add(Label(this, 1751), 0, wxALL, 2);
    valueColumn->Add(Label(this, kShapeImage), 0, wxALL, 2);
    valueColumn->Add(Label(this, kOutlineImage), 0, wxALL, 2);
    // Only the grid's controls are made here, so that they can join the layout; its columns wait
    // for Setup in Prepare.
    m_outline = std::make_unique<CToolTurnOutlineGrid>(*this, m_model, m_env.catalog, m_env.decimals);
    valueColumn->Add(m_outline->Controls(), 1, wxEXPAND);
    valueColumn->Add(values, 0, wxEXPAND | wxALL, 4);
    valueColumn->Add(new wxButton(this, kPresetButton, wxString(ToolString(558))), 0, wxALL, 2);

    // The notebook starts empty and gets its pages when the model calls the Create...Page methods.
    m_tab = new wxNotebook(this, kTabs, wxDefaultPosition, wxSize(360, 220));
    m_preview = new CQxPreview(this, 1441, wxDefaultPosition, wxSize(260, 260));
    for (int id : {2420, 1028, 1029, 1030})
        new wxTextCtrl(this, id);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(grid, 0, wxEXPAND | wxALL, 4);
    left->Add(positionRow, 0, wxEXPAND | wxALL, 4);
    left->Add(m_tab, 1, wxEXPAND | wxALL, 4);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_preview, 1, wxEXPAND | wxALL, 4);
    auto* fits = new wxBoxSizer(wxHORIZONTAL);
    fits->Add(new wxButton(this, kFitBite, wxString(ToolString(20203))), 0, wxALL, 2);
    fits->Add(new wxButton(this, kFitAll, wxString(ToolString(20204))), 0, wxALL, 2);
    right->Add(fits);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, 1, wxEXPAND);
    body->Add(valueColumn, 1, wxEXPAND);
    body->Add(right, 1, wxEXPAND);
    // The layout call below passes button texts but no ids, so the numbers the event switches
    // depend on are pinned at compile time.
    static_assert(kAddToLibraryButton == 2426 && kNewLibraryButton == 1530 && kRegisterButton == 1771 &&
                  kCloseButton == 1772 && kContinuousCheck == 2310);
    LayOutWithStoreButtons(body, {L"", L"", ToolString(20208), ToolString(20209)});
    // Pairs of control id and string id: label 1657, beside the shape list, gets string 20127.
    for (const auto& [id, text] : std::initializer_list<std::pair<int, std::uint32_t>>{
             {kNumberLabel, 20199}, {1005, 20149}, {1007, 20200}, {1657, 20127}, {1779, 20128}, {1780, 20201},
             {1778, 20202}, {1751, 20205}, {1010, 20081}, {kNoseLabel, 1752}})
        SetText(id, ToolString(text));
}

// Command events climb from a child to the dialog, so one handler per event type serves all the
// controls. Unknown ids in the button, check-box and choice switches are skipped, which leaves
// them to other handlers.
void CToolBite::BindEvents() {
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kRegisterButton: m_model.OnRegister(); break;
        case kCloseButton: m_model.OnCloseButton(); break;
        case kNewLibraryButton: m_model.OnNewLibraryEntry(); break;
        case kAddToLibraryButton: m_model.OnAddToLibrary(); break;
        case kPresetButton: m_model.OnPresetButton(); break;
        // Both fit buttons bring the preview's tool up to date first, so that the fit works on the
        // current values; they differ only in the 0 or 1 passed on.
        case kFitBite:
            m_model.UpdatePreviewTool();
            m_model.FitPreview(0);
            break;
        case kFitAll:
            m_model.UpdatePreviewTool();
            m_model.FitPreview(1);
            break;
        case kColourButton: m_model.OnRedrawChange(); break;
        default: e.Skip(); break;
        }
    });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kAttachmentCheck:
        case kPositionCheck: m_model.OnRedrawChange(); break;
        case kNamedCheck: m_model.OnNamedSwitch(); break;
        case kContinuousCheck: m_model.OnContinuousSwitch(); break;
        default: e.Skip(); break;
        }
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kShapeCombo: m_model.OnShapeChange(); break;
        case kHandCombo: m_model.OnHandChange(); break;
        case kAngleCombo: m_model.OnSettingAngleChange(); break;
        case kSideCombo: m_model.OnSideChange(); break;
        case kNoseCombo: m_model.OnNoseChange(); break;
        default: e.Skip(); break;
        }
    });
    // The valid ids run from kFirstField to kFirstField + kFields - 1; a commit from a combo box
    // outside that range does nothing here.
    Bind(EVT_QXCOMBO_COMMIT, [this](wxCommandEvent& e) {
        if (e.GetId() >= kFirstField && e.GetId() < kFirstField + kFields) m_model.OnRedrawChange();
    });
    // Any edit box other than the mill-turn angle that reaches this handler counts as a change
    // that needs a redraw.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) {
        if (e.GetId() == kMillTurnEdit)
            m_model.OnMillTurnAngleEdited();
        else
            m_model.OnRedrawChange();
    });
    // Focus events do not climb to the parent, so each box is bound by itself. The field number is
    // captured by value, and Skip lets the box do its own focus and list handling afterwards.
    for (int f = 0; f < kFields; ++f) {
        wxWindow* box = FindWindow(kFirstField + f);
        box->Bind(wxEVT_SET_FOCUS, [this, f](wxFocusEvent& e) {
            m_model.OnFieldFocus(f);
            e.Skip();
        });
        box->Bind(wxEVT_COMBOBOX_DROPDOWN, [this, f](wxCommandEvent& e) {
            m_model.FillPresetList(f);
            e.Skip();
        });
    }
    // Child focus events do climb, so those from controls on the notebook pages arrive here too;
    // the parent test lets only direct children of the dialog through. Skip keeps the toolkit's
    // own focus tracking working.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) {
        wxWindow* w = e.GetWindow();
        if (w != nullptr && w->GetParent() == this) {
            const int id = w->GetId();
            switch (id) {
            case kNumberEdit:
            case kCommentEdit:
            case kShapeCombo:
            case kHandCombo:
            case kAngleCombo:
            case kFitBite:
            case kFitAll:
            case kOutlineButton:
            case kRegisterButton:
            case kCloseButton:
            case kColourButton: m_model.OnOtherFocus(); break;
            default: break;
            }
        }
        e.Skip();
    });
    // Page changes of a notebook nested in a page would also arrive here, hence the comparison
    // with m_tab.
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        if (e.GetEventObject() == m_tab) m_model.OnTabChange(e.GetSelection());
        e.Skip();
    });
    // The hook sees a key before the focused control does. Enter therefore goes to the model
    // instead of pressing a default button, and neither Enter nor Escape travels further.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) {
            m_model.OnEnterKey();
            return;
        }
        if (e.GetKeyCode() == WXK_ESCAPE) {
            EndDialog(wxID_CANCEL);
            return;
        }
        e.Skip();
    });
    // EndDialog ends the modal loop and hides the window; the object lives on until its owner
    // releases it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndDialog(wxID_CANCEL); });
}

// Setup needs the outline that Init establishes, and sizing comes last because Init may add pages
// and fill controls.
void CToolBite::Prepare() {
    m_model.Init();
    m_outline->Setup();
    Layout();
    Fit();
}

// The result of ShowModal is dropped, so callers learn the outcome from m_endCode and not from
// wxID_CANCEL.
long CToolBite::Run() {
    Prepare();
    ShowModal();
    return m_endCode;
}

// Receives what the pages report. A changed page value also refits the preview, just as the
// kFitAll button does, while a combo or holder change only asks for a redraw; other messages are
// ignored.
void CToolBite::HandlePageMessage(int message, long wParam, long lParam) {
    switch (message) {
    case tool_msg::kPresetFocus: m_model.OnPresetFocus(wParam, lParam); break;
    case tool_msg::kComboChanged:
    case tool_msg::kHolderChosen: m_model.OnRedrawChange(); break;
    case tool_msg::kPageValueChanged:
        m_model.UpdatePreviewTool();
        m_model.FitPreview(1);
        break;
    default: break;
    }
}

bool CToolBite::CreateReportPage(std::uint32_t tabText, const tagGUIPackParams& usage) {
    m_report = AddToolReportPage(m_tab, *m_env.kernel, m_env.decimals, tabText, usage);
    return true;
}

// The page is a child of the notebook, which deletes it; m_cut and the returned model pointer are
// borrowed and valid only as long as the page is.
ToolCutModel* CToolBite::CreateCutPage(std::uint32_t tabText) {
    m_cut = new CToolCut(m_tab, *this, *m_env.kernel, m_env.decimals);
    m_tab->AddPage(m_cut, wxString(ToolString(tabText)));
    // The page is built with its milling controls, and those that do not apply to turning are
    // hidden; an id the page lacks is passed over.
    for (int id : kMillOnlyCutControls)
        if (wxWindow* w = m_cut->FindWindow(id)) w->Hide();
    return &m_cut->Model();
}

// AddPage appends, so the order in which the model asks for pages is the order of the tabs. Here
// the tab text comes ready made, not as a string id.
ToolLoadModel* CToolBite::CreateLoadPage(const std::wstring& tabText) {
    m_load = new CToolLoad(m_tab, *this, *m_env.kernel, m_env.decimals);
    m_tab->AddPage(m_load, wxString(tabText));
    return &m_load->Model();
}

ToolLoadOptModel* CToolBite::CreateLoadOptPage(const std::wstring& tabText) {
    m_loadOpt = new CToolLoadOpt(m_tab, *this, *m_env.kernel, m_env.decimals);
    m_tab->AddPage(m_loadOpt, wxString(tabText));
    return &m_loadOpt->Model();
}

bool CToolBite::InitPreview() {
    return StartPreview(kTurnPreviewKind);
}

// Keeps one number per control, the latest: image 3 and then 7 for the same id leaves 7 for
// ShownImage.
void CToolBite::ShowImage(int controlId, int image) {
    m_images[controlId] = image;
}

// Looks up with find because indexing the map would insert 0 for an unknown control, which would
// read as a real image number.
int CToolBite::ShownImage(int controlId) const {
    const auto it = m_images.find(controlId);
    return it == m_images.end() ? -1 : it->second;
}

// The launcher keeps its own copy of env, so the caller's may go away after this call.
void InstallToolTurnDialogs(const ToolMillEnv& env) {
    SetToolTurnLaunch(
        [env](long channel, int newTool, void* parent, int library) -> std::unique_ptr<ToolTurnDialog> {
            // Each opening fills the gaps in a fresh copy, so a catalogue or kernel that was null
            // at installation is looked up when the dialog opens.
            ToolMillEnv opened = env;
            if (opened.catalog == nullptr) opened.catalog = g_pToolCatalog;
            if (opened.kernel == nullptr) opened.kernel = ToolDialogLaunchKernel();
            ToolTurnCalls* turn = ToolTurnLaunchKernel();
            // The page methods dereference the kernel without a test, so nothing is opened without
            // one; callers must expect a null dialog.
            if (opened.kernel == nullptr || turn == nullptr) return nullptr;
            return std::make_unique<CToolBite>(opened, *turn, channel, newTool, static_cast<wxWindow*>(parent),
                                               library);
        },
        env.showMessages);
}
