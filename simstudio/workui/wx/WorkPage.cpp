// The work page and the jig and chuck page of the set-up dialog.
#include "simstudio/workui/wx/SetWrkJigDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxColorControls.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxSliderCtrl.h"
#include "simstudio/workui/wx/SetVmWorkDlg.h"
#include "simstudio/workui/wx/ShapeChoiceDlg.h"
#include "simstudio/workui/wx/StockDensityDlg.h"
#include "simstudio/workui/wx/StockPrecDlg.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <cmath>

namespace {

wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}
// Keeps the text before the first line break, so "Open\nOpen a file" gives "Open". A text without
// a break comes back whole.
wxString FirstLine(std::uint32_t id) {
    const wxString text = Res(id);
    return text.BeforeFirst(L'\n');
}

// Index i is the same axis here, in kRotIds and in the pos and rot arrays of WjPlacementEdits.
// EditOf and FocusedPlacement rely on that to turn ids into edits and back.
constexpr int kPosIds[3] = {work_page_id::kPosX, work_page_id::kPosY, work_page_id::kPosZ};
constexpr int kRotIds[3] = {work_page_id::kRotX, work_page_id::kRotY, work_page_id::kRotZ};
constexpr int kRotLabelIds[3] = {1642, 1643, 1644};
constexpr int kStockFileKind = 4;
// The toolkit takes menu ids below 32767: the page's menus carry the command less this.
constexpr int kMenuOffset = 20000;

// The shape choice over the page's packs: 1 when a shape was confirmed, 2 when cancelled.
long RunWorkJigShapeChoice(wxWindow* page, const SetWrkJigEnv& env, int mode, bool diameterMode,
                           tagGUIPackParams& shape, tagGUIPackParams* jaws) {
    ShapeChoiceEnv choice;
    choice.kernel = env.shapeKernel;
    choice.productMode = env.productMode;
    choice.showMessages = env.showMessages;
    choice.library = env.jigLibrary;
    // Has to follow the copy of the library settings, which would otherwise overwrite the page's
    // decimals.
    choice.library.decimals = env.decimals;
    CSetWrkJigShape dialog(page, choice);
    // The dialog works on the caller's pack through the pointer. Every result other than wxID_OK
    // counts as cancelled and gives 2. The work page passes null for the jaws.
    return dialog.Run(mode, diameterMode, &shape, jaws) == wxID_OK ? 1 : 2;
}

// Fills edits with the controls it creates, one grid row per axis: axis letter, position edit,
// rotation label, rotation edit. Both pages use it, so their placement edits carry the same ids
// and are told apart by the page that owns them.
void BuildPlacement(wxWindow* parent, WjPlacementEdits& edits, int decimals, wxSizer* into) {
    auto* grid = new wxFlexGridSizer(4, 4, 4);
    const wchar_t* axes[3] = {L"X", L"Y", L"Z"};
    for (int i = 0; i < 3; ++i) {
        grid->Add(new wxStaticText(parent, wxID_ANY, axes[i]), 0, wxALIGN_CENTER_VERTICAL);
        edits.pos[static_cast<std::size_t>(i)] = new CQxEdit(parent, kPosIds[i]);
        grid->Add(edits.pos[static_cast<std::size_t>(i)], 1, wxEXPAND);
        edits.rotLabels[static_cast<std::size_t>(i)] =
            new wxStaticText(parent, kRotLabelIds[i], Res(1642 + static_cast<std::uint32_t>(i)));
        grid->Add(edits.rotLabels[static_cast<std::size_t>(i)], 0, wxALIGN_CENTER_VERTICAL);
        edits.rot[static_cast<std::size_t>(i)] = new CQxEdit(parent, kRotIds[i]);
        grid->Add(edits.rot[static_cast<std::size_t>(i)], 1, wxEXPAND);
    }
    // Positions and rotations alike accept numbers and use the page's decimal count.
    for (auto* e : edits.pos) {
        e->m_mode = CQxEdit::kModeNumber;
        e->m_decimalCount = decimals;
    }
    for (auto* e : edits.rot) {
        e->m_mode = CQxEdit::kModeNumber;
        e->m_decimalCount = decimals;
    }
    into->Add(grid, 0, wxALL, 4);
}

// Gives the control id of the placement edit that has the keyboard focus, or 0 when the focus is
// on some other window.
int FocusedPlacement(const WjPlacementEdits& edits) {
    const wxWindow* focus = wxWindow::FindFocus();
    for (int i = 0; i < 3; ++i) {
        if (focus == edits.pos[static_cast<std::size_t>(i)]) return kPosIds[i];
        if (focus == edits.rot[static_cast<std::size_t>(i)]) return kRotIds[i];
    }
    return 0;
}

// The point menu of the work and jig pages: the placement commands it offers, or 0 when none is chosen.
int ChoosePointCommand(wxWindow& page, const wxPoint& at) {
    wxMenu menu;
    const wxString program = L"(" + Res(20341) + L")";
    // A 0 in the table stands for a separator and not for a command.
    for (int command : kWjPointMenu) {
        if (command == 0) {
            menu.AppendSeparator();
            continue;
        }
        wxString text;
        // By default a label is the first line of the string with the command's own id. The cases
        // differ: 33023 and 33025 read the string one id lower, while 33244 and the undo and redo
        // entries take the second line, so "a\nb\nc" gives "b".
        switch (command) {
        case 33244:
            text = Res(33021).AfterFirst(L'\n').BeforeFirst(L'\n') + program + L"(&A)";
            break;
        case 33023: text = FirstLine(33022) + program; break;
        case 33025: text = FirstLine(33024) + program; break;
        case work_page_cmd::kUndo: text = Res(57643).AfterFirst(L'\n').BeforeFirst(L'\n') + L"(&D)"; break;
        case work_page_cmd::kRedo: text = Res(57644).AfterFirst(L'\n').BeforeFirst(L'\n') + L"(&O)"; break;
        default: text = FirstLine(static_cast<std::uint32_t>(command)); break;
        }
        // Command 33244 goes into the menu as 13244 and becomes 33244 again when the choice is
        // returned below. Both places must use the same offset.
        menu.Append(command - kMenuOffset, text);
    }
    const int chosen = page.GetPopupMenuSelectionFromUser(menu, at);
    // A dismissed menu gives wxID_NONE, which must be caught before the offset is added, or it
    // would look like a command.
    return chosen == wxID_NONE ? 0 : chosen + kMenuOffset;
}

} // namespace

// ---------------------------------------------------------------- work page

CWorkDlg::CWorkDlg(CSetWrkJigDlg& hub, SetWrkJigCalls& kernel, std::uint32_t productMode, int decimals)
    : wxPanel(), WorkPageModel(kernel, *this, productMode, decimals), m_hub(hub) {}

// Second step of construction: the constructor leaves the panel without a window, so the model
// part can already hold data such as the density box. Until this has run, view methods such as
// SetColour and SliderPos find null controls and do nothing or return a default.
bool CWorkDlg::CreatePage(wxWindow* parent) {
    if (!wxPanel::Create(parent, 708)) return false;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* source = new wxFlexGridSizer(3, 4, 4);
    // The group flag starts a new radio group, which the file radio created further down joins, so
    // choosing one source clears the other.
    m_shapeRadio = new wxRadioButton(this, 1960, Res(20256), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_shapeButton = new wxButton(this, 1855, Res(1855));
    source->Add(m_shapeRadio, 0, wxALIGN_CENTER_VERTICAL);
    source->Add(m_shapeButton);
    // Fills the third column of the first row, so that the file radio starts the second row.
    source->AddSpacer(0);
    m_fileRadio = new wxRadioButton(this, 1961, Res(1961));
    m_fileEdit = new wxTextCtrl(this, 1962, wxString(), wxDefaultPosition, wxSize(220, -1));
    m_fileButton = new wxButton(this, 1475, L"...", wxDefaultPosition, wxSize(32, -1));
    source->Add(m_fileRadio, 0, wxALIGN_CENTER_VERTICAL);
    source->Add(m_fileEdit, 1, wxEXPAND);
    source->Add(m_fileButton);
    column->Add(source, 0, wxALL, 4);

    m_pointButton = new wxButton(this, 1856, Res(20333));
    column->Add(m_pointButton, 0, wxALL, 4);
    BuildPlacement(this, m_edits, Decimals(), column);

    auto* options = new wxFlexGridSizer(2, 4, 4);
    m_chuckingLabel = new wxStaticText(this, 1928, Res(20146));
    m_chucking = new wxChoice(this, 1493);
    options->Add(m_chuckingLabel, 0, wxALIGN_CENTER_VERTICAL);
    options->Add(m_chucking);
    m_axisLabel = new wxStaticText(this, 2107, Res(20201));
    m_axis = new wxChoice(this, 2108);
    options->Add(m_axisLabel, 0, wxALIGN_CENTER_VERTICAL);
    options->Add(m_axis);
    column->Add(options, 0, wxALL, 4);

    // The stock model's fineness: precision and buffer size, or the density level.
    auto* panel = new wxBoxSizer(wxHORIZONTAL);
    // At most one of the two panels is built. In the density case without a density kernel there
    // is none, and m_precision, m_buffer, m_densityPanel and m_slider stay null, which is why the
    // view methods test them.
    if (Panel() == WorkPanelKind::kPrecision) {
        m_precisionPanel = new CSetPrecBufsizeDlg(this, Decimals());
        // The kernel's range; without one the panel keeps the kernel's usual 10 to 2000.
        if (m_bufferLimits[1] > 0) {
            m_precisionPanel->m_dBufferMin = m_bufferLimits[0];
            m_precisionPanel->m_dBufferMax = m_bufferLimits[1];
        }
        // The page keeps direct pointers to the panel's two edits. They are set together, so later
        // code tests m_precision alone before using both.
        m_precision = m_precisionPanel->m_precision;
        m_buffer = m_precisionPanel->m_buffer;
        panel->Add(m_precisionPanel, 1, wxEXPAND);
    } else if (Panel() == WorkPanelKind::kDensity && m_hub.Env().densityKernel) {
        m_densityPanel = new CDensitySliderDlg(*m_hub.Env().densityKernel, Decimals());
        // The stock index and the box are handed over before CreatePanel makes the panel's window.
        // Later boxes arrive through SetDensityBox, which does nothing as long as there is no
        // density panel.
        m_densityPanel->m_nStockIndex = m_nId;
        // A box that the set-up dialog handed over before the window existed.
        m_densityPanel->m_boxMin = m_boxMin;
        m_densityPanel->m_boxMax = m_boxMax;
        m_densityPanel->CreatePanel(this);
        m_slider = m_densityPanel->m_slider;
        panel->Add(m_densityPanel, 1, wxEXPAND);
    }
    column->Add(panel, 0, wxEXPAND | wxALL, 4);
    m_colour = new CQxColorButton(this, 2257);
    m_colour->EnableOtherButton(Res(20428) + L"...");
    column->Add(m_colour, 0, wxALL, 4);
    m_machineDisplay = new wxButton(this, 2358, Res(728));
    column->Add(m_machineDisplay, 0, wxALL, 4);
    SetSizer(column);

    // AxisSelection and SetAxisSelection exchange the bare list index with the model, so the order
    // of these three entries is part of the contract: the first is 0, the last is 2.
    m_axis->Append(Res(33068));
    m_axis->Append(Res(33069));
    m_axis->Append(Res(33070));
    if (ShowsChucking()) {
        // The client data, 0 or 1, is what the choice handler passes to OnChuckingChange. When the
        // page opens, a nonzero m_nChucking selects the second entry.
        m_chucking->Append(Res(20236), reinterpret_cast<void*>(static_cast<std::intptr_t>(0)));
        m_chucking->Append(Res(20237), reinterpret_cast<void*>(static_cast<std::intptr_t>(1)));
        m_chucking->SetSelection(m_nChucking != 0 ? 1 : 0);
    } else {
        m_chuckingLabel->Hide();
        // Hidden and not left out, because ApplyControls and the Bind call below use m_chucking
        // without a null test.
        m_chucking->Hide();
    }
    // The rotation edits stay alive while hidden, so EditText and SetEditText still work for their
    // ids.
    if (!ShowsRotation()) {
        for (int i = 0; i < 3; ++i) {
            m_edits.rot[static_cast<std::size_t>(i)]->Hide();
            m_edits.rotLabels[static_cast<std::size_t>(i)]->Hide();
        }
    }
    // Must be set before InitPage. SetSourceRadio and ApplyControls return at once while it is
    // false, so the state the model sets during InitPage would be lost.
    m_created = true;
    InitPage();

    // The handlers are attached after InitPage, so events raised while the controls are first
    // filled do not come back to the model as user input. Radio events travel up to the page, so
    // one handler serves both buttons and the state is read through FileRadioChecked.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSourceRadio(); });
    m_shapeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnShapeMenu(); });
    m_fileButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseStockFile(); });
    m_pointButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPointMenuButton(); });
    m_axis->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnAxisChange(); });
    m_chucking->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int selection = m_chucking->GetSelection();
        // Without a selection there is no client data to read.
        if (selection == wxNOT_FOUND) return;
        OnChuckingChange(
            static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(m_chucking->GetClientData(selection))));
    });
    // Bound on the page and not on each edit; the event's id tells the model which edit was
    // committed.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) { OnEditCommitted(e.GetId()); });
    m_colour->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColourChanged(m_colour->GetColor()); });
    m_machineDisplay->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMachineModelDisplay(); });
    // The hook sees keys before the focused control does. Skipping the ones HandleKey leaves alone
    // lets normal typing through.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (!HandleKey(e.GetKeyCode(), e.ControlDown())) e.Skip();
    });
    return true;
}

bool CWorkDlg::HandleKey(int key, bool control) {
    // The page never ends itself or the set-up dialog.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE) return true;
    // StepUndo gets true for Ctrl+Z and false for Ctrl+Y. Its result decides whether the key is
    // consumed; on false the key goes on to the focused control.
    if (control && (key == 'Z' || key == 'Y')) return StepUndo(key == 'Z');
    return false;
}

// Offers two entries and passes the choice to OnShapeButton: 0 for the shape choice, or the full
// number of the fit command. The first entry uses a local id just above the toolkit's own, the
// second the command less kMenuOffset, which is added back at the end.
void CWorkDlg::OnShapeMenu() {
    wxMenu menu;
    menu.Append(wxID_HIGHEST + 1, FirstLine(1855));
    menu.Append(FitCommand() - kMenuOffset, FirstLine(static_cast<std::uint32_t>(FitCommand())));
    // A button's position is relative to its parent, the page, which is also what the popup
    // expects, so the menu opens at the button's top left corner.
    const int chosen = GetPopupMenuSelectionFromUser(menu, m_shapeButton->GetPosition());
    if (chosen == wxID_NONE) return;
    OnShapeButton(chosen == wxID_HIGHEST + 1 ? 0 : chosen + kMenuOffset);
}

void CWorkDlg::OnPointMenuButton() {
    const int chosen = ChoosePointCommand(*this, m_pointButton->GetPosition());
    if (chosen != 0) OnPointMenu(chosen);
}

// Returns null for an id that is no placement edit, and for every id before CreatePage. EditText
// then gives an empty text and SetEditText does nothing.
CQxEdit* CWorkDlg::EditOf(int id) const {
    for (int i = 0; i < 3; ++i) {
        if (kPosIds[i] == id) return m_edits.pos[static_cast<std::size_t>(i)];
        if (kRotIds[i] == id) return m_edits.rot[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

void CWorkDlg::SendItemChanged(long rebuild, long fit) {
    m_hub.OnItemChanged(rebuild, fit);
}
void CWorkDlg::ShowMessageDialog() {
    if (m_hub.Env().showMessages) m_hub.Env().showMessages();
}
bool CWorkDlg::FileRadioChecked() const {
    return m_fileRadio && m_fileRadio->GetValue();
}
// Sets both buttons explicitly. Setting a radio button from code raises no radio event, so
// OnSourceRadio is not triggered by the model's own change.
void CWorkDlg::SetSourceRadio(bool fromFile) {
    if (!m_created) return;
    m_fileRadio->SetValue(fromFile);
    m_shapeRadio->SetValue(!fromFile);
}
std::wstring CWorkDlg::StockFileText() const {
    return m_fileEdit ? m_fileEdit->GetValue().ToStdWstring() : std::wstring();
}
void CWorkDlg::SetStockFileText(const std::wstring& path) {
    // ChangeValue, unlike SetValue, sends no text event, so a path written by the model is not
    // reported as an edit.
    if (m_fileEdit) m_fileEdit->ChangeValue(path);
}
int CWorkDlg::AxisSelection() const {
    // Before the control exists the answer is 2, the index of the third entry.
    return m_axis ? m_axis->GetSelection() : 2;
}
void CWorkDlg::SetAxisSelection(int selection) {
    if (m_axis) m_axis->SetSelection(selection);
}
std::wstring CWorkDlg::EditText(int id) const {
    const CQxEdit* edit = EditOf(id);
    return edit ? edit->GetValue().ToStdWstring() : std::wstring();
}
void CWorkDlg::SetEditText(int id, const std::wstring& text) {
    if (CQxEdit* edit = EditOf(id)) edit->ChangeValue(text);
}
int CWorkDlg::FocusedEdit() const {
    return FocusedPlacement(m_edits);
}
void CWorkDlg::FocusPage() {
    SetFocus();
}
// Puts the enabled and shown states worked out by the model onto the controls. The rotation edits
// are not touched here; CreatePage settles whether they are visible.
void CWorkDlg::ApplyControls(const WorkPageControls& c) {
    if (!m_created) return;
    m_pointButton->Enable(c.pointMenu);
    m_shapeRadio->Enable(c.shapeRadio);
    m_fileRadio->Enable(c.fileRadio);
    for (auto* e : m_edits.pos)
        e->Enable(c.positions);
    m_chucking->Enable(c.chucking);
    m_axis->Enable(c.axisCombo);
    m_colour->Show(c.colourShown);
    m_colour->Enable(c.colourEnabled);
    m_machineDisplay->Show(c.machineDisplayShown);
    m_machineDisplay->Enable(c.machineDisplay);
    // The precision edits and the slider belong to panels that may not have been built, so they
    // are tested one by one, while the other controls are sure to exist once m_created is set.
    if (m_precision) {
        m_precision->Enable(c.panelEdits);
        m_buffer->Enable(c.panelEdits);
    }
    m_shapeButton->Enable(c.shapeButton);
    m_fileEdit->Enable(c.fileEdit);
    m_fileButton->Enable(c.fileButton);
    if (m_slider) m_slider->Enable(c.slider);
    m_axisLabel->Show(c.axisShown);
    m_axis->Show(c.axisShown);
    // The axis, colour and display controls may just have been shown or hidden, so the sizers have
    // to place everything again.
    Layout();
}
void CWorkDlg::SetColour(std::uint32_t colour) {
    if (m_colour) m_colour->SetColor(colour);
}
// No value means that the page has no precision panel, which differs from a panel whose edits are
// empty. The pair holds the precision first and the buffer size second.
std::optional<std::pair<std::wstring, std::wstring>> CWorkDlg::PrecisionTexts() const {
    if (!m_precision) return std::nullopt;
    return std::make_pair(m_precision->GetValue().ToStdWstring(), m_buffer->GetValue().ToStdWstring());
}
void CWorkDlg::SetPrecisionTexts(const std::wstring& precision, const std::wstring& buffer) {
    if (!m_precision) return;
    m_precision->ChangeValue(precision);
    m_buffer->ChangeValue(buffer);
}
long CWorkDlg::SliderPos() const {
    // Gives 0 when there is no density panel, so a caller cannot tell that case from a real level
    // of 0.
    return m_densityPanel ? m_densityPanel->Level() : 0;
}
void CWorkDlg::SetSliderPos(long pos) {
    if (m_densityPanel) m_densityPanel->SetLevel(pos);
}
void CWorkDlg::SetDensityBox(const WjPoint* min, const WjPoint* max) {
    if (m_densityPanel) m_densityPanel->SetBox(min, max);
}
// Changes the pack in place and returns 1 when a shape was confirmed, 2 when cancelled. The work
// has no jaws, hence the null.
long CWorkDlg::RunShapeChoice(tagGUIPackParams& pack, bool diameterMode) {
    return RunWorkJigShapeChoice(this, m_hub.Env(), shape_choice_mode::kWork, diameterMode, pack, nullptr);
}
std::optional<std::wstring> CWorkDlg::ChooseStockFile(const std::wstring& start) {
    CQxFileDialog dialog(true, this, kStockFileKind, 0, false, -1, false);
    // An empty start leaves the dialog's own starting path in place.
    if (!start.empty()) dialog.m_strStartPath = start;
    // Cancelling and an empty selection both give no value, so front() below always has an element
    // to read. Further paths are ignored.
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    return dialog.m_aPaths.front();
}
bool CWorkDlg::RunMachineModelDisplay(VmWorkDisplay& values) {
    CSetVmWorkDlg dialog(this, values, Decimals());
    // The values are assigned back only after OK; on any other result the method returns false
    // before that assignment.
    if (dialog.DoModal() != wxID_OK) return false;
    values = dialog.Values();
    return true;
}
std::optional<WjCoordChoice> CWorkDlg::ChooseWorkCoordinate(const WjCoordTable* table) {
    return RunWorkCoordChoice(this, m_hub.Env(), table);
}

// ---------------------------------------------------------------- jig and chuck page

CJigChuckDlg::CJigChuckDlg(CSetWrkJigDlg& hub, SetWrkJigCalls& kernel, int decimals)
    : wxPanel(), JigChuckPageModel(kernel, *this, decimals), m_hub(hub) {}

// Built in the same two steps as the work page: controls first, then InitPage, then the event
// handlers, so that filling the controls is not taken for user input.
bool CJigChuckDlg::CreatePage(wxWindow* parent) {
    if (!wxPanel::Create(parent, 711)) return false;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_shapeButton = new wxButton(this, 1855, Res(1855));
    m_pointButton = new wxButton(this, 1856, Res(20333));
    buttons->Add(m_shapeButton, 0, wxRIGHT, 4);
    buttons->Add(m_pointButton);
    column->Add(buttons, 0, wxALL, 4);
    BuildPlacement(this, m_edits, Decimals(), column);
    m_colour = new CQxColorButton(this, 2257);
    m_colour->EnableOtherButton(Res(20428) + L"...");
    column->Add(m_colour, 0, wxALL, 4);
    auto* clamp = new wxBoxSizer(wxHORIZONTAL);
    m_clamp = new wxCheckBox(this, jig_page_id::kClampCheck, Res(20623));
    m_clampLabel = new wxStaticText(this, 2378, Res(2378));
    m_clampValue = new CQxEdit(this, jig_page_id::kClampValue);
    m_clampCalc = new wxButton(this, jig_page_id::kClampCalc, Res(1097));
    clamp->Add(m_clamp, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    clamp->Add(m_clampLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    clamp->Add(m_clampValue, 0, wxRIGHT, 4);
    clamp->Add(m_clampCalc);
    column->Add(clamp, 0, wxALL, 4);
    SetSizer(column);
    m_created = true;
    InitPage();
    if (!RotationXYEditable()) {
        // Covers index 0 and 1, the X and Y rotations; Z stays as it was. Disabled edits still
        // show their values, unlike the work page, which hides its rotations.
        for (std::size_t i = 0; i < 2; ++i) {
            m_edits.rot[i]->Disable();
            m_edits.rotLabels[i]->Disable();
        }
    }
    // Hiding is enough: EnableClampControls and EnableClampCalc change only the enabled state, so
    // later calls cannot bring the controls back into view.
    if (!ClampShown()) {
        m_clamp->Hide();
        m_clampLabel->Hide();
        m_clampValue->Hide();
        m_clampCalc->Hide();
    }

    m_shapeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditShape(); });
    m_pointButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPointMenuButton(); });
    m_clamp->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnClampClicked(); });
    m_clampCalc->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCalcClampValue(); });
    m_colour->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColourChanged(m_colour->GetColor()); });
    // Serves the clamp value as well as the six placement edits, since EditOf knows the ids of all
    // seven.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) { OnEditCommitted(e.GetId()); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (!HandleKey(e.GetKeyCode(), e.ControlDown())) e.Skip();
    });
    return true;
}

// True means the key is used up. Enter and Esc are swallowed so that they cannot end the page or
// the set-up dialog; for Ctrl+Z and Ctrl+Y the result of StepUndo decides.
bool CJigChuckDlg::HandleKey(int key, bool control) {
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE) return true;
    if (control && (key == 'Z' || key == 'Y')) return StepUndo(key == 'Z');
    return false;
}

void CJigChuckDlg::OnPointMenuButton() {
    const int chosen = ChoosePointCommand(*this, m_pointButton->GetPosition());
    if (chosen != 0) OnPointMenu(chosen);
}

CQxEdit* CJigChuckDlg::EditOf(int id) const {
    // The clamp edit is not part of WjPlacementEdits, so it needs its own test here and in
    // FocusedEdit.
    if (id == jig_page_id::kClampValue) return m_clampValue;
    for (int i = 0; i < 3; ++i) {
        if (kPosIds[i] == id) return m_edits.pos[static_cast<std::size_t>(i)];
        if (kRotIds[i] == id) return m_edits.rot[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

void CJigChuckDlg::SendItemChanged(long rebuild, long fit) {
    m_hub.OnItemChanged(rebuild, fit);
}
std::wstring CJigChuckDlg::EditText(int id) const {
    const CQxEdit* edit = EditOf(id);
    return edit ? edit->GetValue().ToStdWstring() : std::wstring();
}
void CJigChuckDlg::SetEditText(int id, const std::wstring& text) {
    if (CQxEdit* edit = EditOf(id)) edit->ChangeValue(text);
}
int CJigChuckDlg::FocusedEdit() const {
    if (m_clampValue && wxWindow::FindFocus() == m_clampValue) return jig_page_id::kClampValue;
    return FocusedPlacement(m_edits);
}
void CJigChuckDlg::FocusPage() {
    SetFocus();
}
void CJigChuckDlg::SetColour(std::uint32_t colour) {
    if (m_colour) m_colour->SetColor(colour);
}
bool CJigChuckDlg::ClampChecked() const {
    return m_clamp && m_clamp->GetValue();
}
void CJigChuckDlg::SetClampCheck(bool checked) {
    if (m_clamp) m_clamp->SetValue(checked);
}
void CJigChuckDlg::EnableClampControls(bool enable) {
    // CreatePage makes the four clamp controls together, so testing the check box stands for all
    // of them.
    if (!m_clamp) return;
    m_clamp->Enable(enable);
    m_clampValue->Enable(enable);
    m_clampCalc->Enable(enable);
    m_clampLabel->Enable(enable);
}
// Switches the calculate button alone, apart from the group above. Whichever of the two methods
// runs last decides the button's state.
void CJigChuckDlg::EnableClampCalc(bool enable) {
    if (m_clampCalc) m_clampCalc->Enable(enable);
}
long CJigChuckDlg::RunShapeChoice(int mode, bool diameterMode, tagGUIPackParams& item, tagGUIPackParams* jaws) {
    // Translates the model's shape mode into the mode of the choice dialog: kChuck maps to the
    // chuck, and every other value is treated as a jig.
    const int choice = mode == wj_shape_mode::kChuck ? shape_choice_mode::kChuck : shape_choice_mode::kJig;
    return RunWorkJigShapeChoice(this, m_hub.Env(), choice, diameterMode, item, jaws);
}
std::optional<WjCoordChoice> CJigChuckDlg::ChooseWorkCoordinate(const WjCoordTable* table) {
    return RunWorkCoordChoice(this, m_hub.Env(), table);
}
