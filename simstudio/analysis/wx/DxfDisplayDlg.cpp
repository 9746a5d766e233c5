/*
 * Drives the main DXF display window, with its file list, layer page and general page, and the
 * layer information box. Controls pass user actions to one shared model and are then refreshed
 * from it; the lists hold no text and ask for cells as they draw. DxfEnvHost lets the model reach
 * the program through optional callbacks. Loading reports back through OnBusy and OnLoadDone. The
 * placement tools are child windows: this dialog hides while one is open, and CloseChildDialogs
 * clears the pointers and shows it again.
 */
#include "simstudio/analysis/wx/DxfDisplayDlg.h"

#include "simstudio/analysis/wx/Dxf3ViewDlg.h"
#include "simstudio/analysis/wx/DxfAdjustDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// Fetches a string by id and widens it from UTF-8, so that non-ASCII text survives in any locale.
wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

constexpr int kDxfFileKind = 12;
// The two menu ids select which popup DxfAppendSubmenu0 builds: the layer list's context menu and
// the general page's source menu.
constexpr int kLayerMenu = 758;
constexpr int kPlacementMenu = 606;
// The toolkit takes menu ids below 32767: the items carry the command less this.
constexpr int kMenuOffset = 20000;
// Must match the columns the layer page appends: the name, six values and the colour.
constexpr int kLayerListColumns = 8;

// Common setup for the lists of this window and the information box. Check boxes are not turned on
// here; the layer page does that for itself.
CQxListCtrlEx* MakeList(wxWindow* parent, int id, wxSize size) {
    auto* list = new CQxListCtrlEx(parent, id, wxLC_HRULES | wxLC_VRULES);
    list->SetMinSize(size);
    list->SetBackgroundColour(*wxWHITE);
    return list;
}

// The colour picker of the layer list: its five palette colours as a menu of swatches.
bool PickPaletteColour(wxWindow* parent, std::uint32_t& colour) {
    // The names are paired with kPalette by index, so the two must keep the same order and the
    // same length.
    static const char* const kNames[] = {"White", "Red", "Green", "Cyan", "Magenta"};
    wxMenu menu;
    for (size_t i = 0; i < DxfLayerPageModel::kPalette.size(); ++i) {
        const std::uint32_t c = DxfLayerPageModel::kPalette[i];
        wxBitmap swatch(16, 16);
        {
            // The device context has to go out of scope before the bitmap is used, since the
            // bitmap stays selected into it until then.
            wxMemoryDC dc(swatch);
            // The low byte is red, then green, then blue: 0x00FF8040 gives red 0x40, green 0x80
            // and blue 0xFF.
            dc.SetBackground(wxBrush(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)));
            dc.Clear();
        }
        // Ids start at 1, and the menu owns the item once it is appended. The bitmap is set before
        // that, so the item is complete when the menu takes it.
        wxMenuItem* item = new wxMenuItem(&menu, static_cast<int>(i) + 1, kNames[i]);
        item->SetBitmap(swatch);
        menu.Append(item);
    }
    const int chosen = parent->GetPopupMenuSelectionFromUser(menu);
    // Dismissing the menu returns false and leaves colour unchanged. Otherwise id 3, for example,
    // stands for kPalette[2].
    if (chosen == wxID_NONE || chosen < 1) return false;
    colour = DxfLayerPageModel::kPalette[static_cast<size_t>(chosen - 1)];
    return true;
}

} // namespace

// ---------------------------------------------------------------- host

void DxfEnvHost::RedrawViews() {
    // A callback of the environment may be empty, and calling an empty std::function would throw.
    // The test comes first in this and the following methods, and a missing notification simply
    // does nothing.
    if (m_env.redrawViews) m_env.redrawViews();
}
void DxfEnvHost::RepaintViewWindows() {
    // Without a callback of its own a repaint falls back to a full redraw, so the views are still
    // brought up to date.
    if (m_env.repaintViewWindows) m_env.repaintViewWindows();
    else RedrawViews();
}
bool DxfEnvHost::SelectWorkCoordinate(DxfPoint& offset, DxfPoint& rotation) {
    // A missing chooser gives the same answer as a refused one: false, with offset and rotation
    // untouched.
    return m_env.selectWorkCoordinate && m_env.selectWorkCoordinate(offset, rotation);
}
bool DxfEnvHost::SelectWorkPosition(DxfPoint& position) {
    return m_env.selectWorkPosition && m_env.selectWorkPosition(position);
}
std::uint32_t DxfEnvHost::RunningJobWord() const {
    // Zero is the value reported when the program supplies no callback, here and in the two
    // getters below.
    return m_env.runningJobWord ? m_env.runningJobWord() : 0;
}
std::uint32_t DxfEnvHost::InteractionModeWord() const {
    return m_env.interactionModeWord ? m_env.interactionModeWord() : 0;
}
long DxfEnvHost::CommandLineRunMode() const {
    return m_env.commandLineRunMode ? m_env.commandLineRunMode() : 0;
}
bool DxfEnvHost::RunFileDialog(std::wstring& path, bool& allLayers) {
    return m_env.runFileDialog && m_env.runFileDialog(path, allLayers);
}
bool DxfEnvHost::StartLoadJob(const std::wstring& path, bool allLayers) {
    // False also when no callback is set, so the caller can tell that no load was started.
    return m_env.startLoadJob && m_env.startLoadJob(path, allLayers);
}
void DxfEnvHost::RefreshMessagePane() {
    if (m_env.refreshMessagePane) m_env.refreshMessagePane();
}
void DxfEnvHost::ShowMessageDialog() {
    if (m_env.showMessageDialog) m_env.showMessageDialog();
}
int DxfEnvHost::ActiveViewNumber() {
    // Zero could be a real view number, so a missing callback is reported as -1.
    return m_env.activeViewNumber ? m_env.activeViewNumber() : -1;
}
void DxfEnvHost::RepaintActiveView() {
    if (m_env.repaintActiveView) m_env.repaintActiveView();
}
void DxfEnvHost::DialogClosed() {
    if (m_env.closed) m_env.closed();
}

// ---------------------------------------------------------------- the "3D" page

CDxfDisplay3D::CDxfDisplay3D(CDxfDisplay* owner, wxWindow* parent, DxfLayerPageModel& model)
    : wxPanel(parent, wxID_ANY), m_owner(owner), m_model(model) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pCaption = new wxStaticText(this, kCaption, Text(20226));
    sizer->Add(m_pCaption, 0, wxALL, 4);
    m_pList = MakeList(this, kList, wxSize(520, 170));
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pInfo = new wxButton(this, kInfo, Text(20585));
    m_pPlacement = new wxButton(this, kPlacement, Text(20333));
    buttons->Add(m_pInfo, 0, wxRIGHT, 4);
    buttons->Add(m_pPlacement, 0);
    sizer->Add(buttons, 0, wxALL, 4);
    SetSizer(sizer);

    // Check boxes and columns are set up before DxfBindLayerList connects the list to the model.
    m_pList->EnableCheckBoxes();
    m_pList->AppendColumn(Text(20327), wxLIST_FORMAT_LEFT, 150);
    for (const char* title : {"X", "Y", "Z", "A", "B", "C"})
        m_pList->AppendColumn(title, wxLIST_FORMAT_CENTER, 50);
    m_pList->AppendColumn(Text(337), wxLIST_FORMAT_CENTER, 65);
    // The list is given the address of this vector, not a copy. Being static, it outlives every
    // page that points to it.
    static const std::vector<std::uint32_t> palette(DxfLayerPageModel::kPalette.begin(),
                                                    DxfLayerPageModel::kPalette.end());
    // Columns count from 0, so 7 is the last one, the colour. The two arrays go together by
    // position: the first palette belongs to the first colour column.
    m_pList->m_arrColorColumns = {7};
    m_pList->m_arrColorPalettes = {&palette};

    // A change to one layer repaints its row alone, whereas the three-view dialog repaints its
    // whole list.
    DxfBindLayerList(
        *this, m_pList, m_model, [this](long row) { m_pList->RefreshItem(row); },
        [this](long row, long column) { EditCell(row, column); });
    m_pList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& e) { ShowContextMenu(e.GetIndex()); });
    // The widths follow the size of the list. The event is skipped so that the list still lays
    // itself out.
    m_pList->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        SizeColumns();
        e.Skip();
    });
    m_pInfo->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The box collects its rows when constructed, so each opening shows the layers as they are
        // at that moment.
        CDxfLayerInfo info(this, *m_owner->Env().kernel);
        info.ShowModal();
    });
    // The placement button belongs to the dialog.
    m_pPlacement->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_owner->OpenPlacementTool(wxGetKeyState(WXK_SHIFT)); });
}

CDxfDisplay3D::~CDxfDisplay3D() {
    // The list asks this page for cells while it goes: it must go first.
    delete m_pList;
}

void CDxfDisplay3D::SizeColumns() {
    // The model shares the usable width out among the columns and must return at least
    // kLayerListColumns values, as the loop does not check.
    const std::vector<int> widths = DxfLayerPageModel::ColumnWidths(DxfListUsableWidth(m_pList));
    for (int c = 0; c < kLayerListColumns; ++c)
        m_pList->SetColumnWidth(c, widths[static_cast<size_t>(c)]);
}

void CDxfDisplay3D::RefreshLayerList(bool scroll) {
    // Stays -1 unless the model names a row to bring into view. The scroll comes after
    // SetItemCount because the row has to exist in the list first.
    int scrollRow = -1;
    m_pList->SetItemCount(m_model.RefreshLayerList(scroll, &scrollRow));
    if (scrollRow >= 0) m_pList->EnsureVisible(scrollRow);
    SizeColumns();
    m_pList->Refresh();
}

void CDxfDisplay3D::EnableControls(bool on) {
    // The controls are switched one by one rather than by disabling the whole panel.
    m_pList->Enable(on);
    m_pCaption->Enable(on);
    m_pInfo->Enable(on);
    m_pPlacement->Enable(on);
}

void CDxfDisplay3D::EditCell(long row, long column) {
    // Ignores a click outside the rows and does nothing while the model forbids edits. The cell
    // itself then says which editor applies; one with neither a text nor a colour editor is left
    // alone.
    if (row < 0 || !m_model.MayEdit()) return;
    const DxfCell cell = m_model.Cell(static_cast<int>(row), static_cast<int>(column));
    if (cell.editor == DxfCell::Edit) {
        m_pList->BeginEditCell(row, column, 0);
    } else if (cell.editor == DxfCell::Colour) {
        std::uint32_t colour = 0;
        // A dismissed colour menu ends the edit with the old colour in place.
        if (!PickPaletteColour(this, colour)) return;
        m_model.EditColour(static_cast<int>(row), colour);
        m_pList->RefreshItem(row);
    }
}

void CDxfDisplay3D::ShowContextMenu(long row) {
    if (!m_model.ContextMenuOpens(static_cast<int>(row))) return;
    wxMenu menu;
    DxfAppendSubmenu0(menu, kLayerMenu, kMenuOffset);
    // The menu carries reduced ids, so the lookup subtracts the offset: a command 20123 would be
    // found as 123. Either item may be absent, hence the tests on the result.
    if (wxMenuItem* paste = menu.FindItem(DxfCommand::kPaste - kMenuOffset)) paste->Enable(m_model.PasteEnabled());
    // The item is removed, not greyed, when the view cannot be turned to the layer.
    if (!m_model.ViewNormalAvailable() && menu.FindItem(DxfCommand::kViewNormal - kMenuOffset))
        menu.Destroy(DxfCommand::kViewNormal - kMenuOffset);
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    // The offset is added back here, so OnContextCommand works with the real command ids.
    if (chosen != wxID_NONE) OnContextCommand(chosen + kMenuOffset);
}

void CDxfDisplay3D::OnContextCommand(int id) {
    if (!m_model.Command(id, DxfSelectedRows(m_pList))) return;
    // Copy and view normal change no cell, so the repaint is left out for them.
    if (id != DxfCommand::kCopy && id != DxfCommand::kViewNormal) m_pList->Refresh();
}

// ---------------------------------------------------------------- General page

CDxfDisplayGeneral::CDxfDisplayGeneral(wxWindow* parent, DxfGeneralModel& model)
    : wxPanel(parent, wxID_ANY), m_model(model) {
    auto* box = new CQxGroupboxStatic(this, 1896, Text(331));
    auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
    sizer->Add(new wxStaticText(box, 2007, Text(20608)), 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(6, 4, 4);
    static const char* const kLabels[] = {"X", "Y", "Z", "A", "B", "C"};
    // The loop index is the axis in both the control ids and m_edits: index 3 is A, with the label
    // id 1007. The same index is used for the model's texts and for the step choice.
    for (int i = 0; i < 6; ++i) {
        auto* label = new wxStaticText(box, 1004 + i, kLabels[i]);
        auto* edit = new CQxEdit(box, kFirstEdit + i);
        edit->m_mode = CQxEdit::kModeNumber;
        edit->m_decimalCount = 4;
        m_edits[static_cast<size_t>(i)] = edit;
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(edit, 1, wxEXPAND);
        // Collected so that EnableControls can switch the group in one loop; a control added to
        // this page belongs in the list too.
        m_controls.push_back(label);
        m_controls.push_back(edit);
    }
    sizer->Add(grid, 0, wxALL, 4);
    auto* step = new wxBoxSizer(wxHORIZONTAL);
    m_pStepChoice = new wxChoice(box, kStepChoice);
    for (const char* axis : kLabels)
        m_pStepChoice->Append(axis);
    m_pStepChoice->SetSelection(0);
    // The step starts as the text 10. It is a plain text field, and its content reaches the model
    // unparsed.
    m_pStep = new wxTextCtrl(box, kStep, "10", wxDefaultPosition, wxSize(60, -1));
    auto* minus = new wxBitmapButton(box, kMinus, wxArtProvider::GetBitmap(wxART_MINUS, wxART_BUTTON, wxSize(16, 16)));
    auto* plus = new wxBitmapButton(box, kPlus, wxArtProvider::GetBitmap(wxART_PLUS, wxART_BUTTON, wxSize(16, 16)));
    step->Add(m_pStepChoice, 0, wxRIGHT, 4);
    step->Add(m_pStep, 0, wxRIGHT, 4);
    step->Add(minus, 0, wxRIGHT, 2);
    step->Add(plus, 0);
    sizer->Add(step, 0, wxALL, 4);
    auto* width = new wxBoxSizer(wxHORIZONTAL);
    auto* widthLabel = new wxStaticText(box, 2445, Text(1051));
    m_pLineWidth = new wxChoice(box, kLineWidth);
    for (const char* w : {"1", "2", "3"})
        m_pLineWidth->Append(w);
    auto* source = new wxButton(box, kSourceMenu, Text(20333) + " ...");
    width->Add(widthLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    width->Add(m_pLineWidth, 0, wxRIGHT, 12);
    width->Add(source, 0);
    sizer->Add(width, 0, wxALL, 4);
    SetSizer(sizer);
    m_controls.insert(m_controls.end(), {box, m_pStepChoice, m_pStep, minus, plus, widthLabel, m_pLineWidth, source});

    // The commit event travels up from the edits to this panel, so one handler serves the six of
    // them.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent&) { Commit(); });
    minus->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepBy(false); });
    plus->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepBy(true); });
    // The model takes the item index, not the width shown: the entry labelled 2 is passed as 1.
    m_pLineWidth->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_model.SetLineWidthItem(m_pLineWidth->GetSelection()); });
    source->Bind(wxEVT_BUTTON, [this, source](wxCommandEvent&) {
        wxMenu menu;
        DxfAppendSubmenu0(menu, kPlacementMenu, kMenuOffset);
        const int chosen = GetPopupMenuSelectionFromUser(menu, source->GetPosition() + wxPoint(0, source->GetSize().y));
        if (chosen != wxID_NONE) OnMenuCommand(chosen + kMenuOffset);
    });
}

void CDxfDisplayGeneral::Fill() {
    // Start has to run first, as the texts and the line width shown next are read from the model.
    m_model.Start();
    WriteBack();
    m_pLineWidth->SetSelection(m_model.LineWidthItem());
}

void CDxfDisplayGeneral::WriteBack() {
    for (int i = 0; i < 6; ++i) {
        // ChangeValue raises no text event and DiscardEdits resets the modified flag, so values
        // written by the program do not look like user input.
        m_edits[static_cast<size_t>(i)]->ChangeValue(wxString(m_model.Text(i)));
        m_edits[static_cast<size_t>(i)]->DiscardEdits();
    }
}

void CDxfDisplayGeneral::Commit() {
    // All six fields are sent, not just the one that changed, so the model sees the position as a
    // whole. WriteBack then shows what the model made of them.
    std::array<std::wstring, 6> texts;
    for (size_t i = 0; i < 6; ++i)
        texts[i] = m_edits[i]->GetValue().ToStdWstring();
    m_model.Commit(texts);
    WriteBack();
}

void CDxfDisplayGeneral::StepBy(bool add) {
    const int selection = m_pStepChoice->GetSelection();
    // With no axis chosen there is nothing to step, and wxNOT_FOUND must not reach the model as an
    // index.
    if (selection == wxNOT_FOUND) return;
    // The other values as the edits show them go with the step.
    std::array<std::wstring, 6> texts;
    for (size_t i = 0; i < 6; ++i)
        texts[i] = m_edits[i]->GetValue().ToStdWstring();
    // The selection is the axis index, so choosing Y passes 1; add is true for the plus button and
    // false for minus.
    m_model.Step(texts, selection, add, m_pStep->GetValue().ToStdWstring());
    WriteBack();
}

void CDxfDisplayGeneral::OnMenuCommand(int id) {
    m_model.MenuCommand(id);
    WriteBack();
}

void CDxfDisplayGeneral::EnableControls(bool on) {
    // The group box is in the collection as well, so its frame and title change along with the
    // controls.
    for (wxWindow* w : m_controls)
        w->Enable(on);
    Refresh();
}

// ---------------------------------------------------------------- the dialog

CDxfDisplay::CDxfDisplay(wxWindow* parent, const DxfWindowEnv& env)
    : CQxDialog(kTemplateId, parent), m_env(env), m_host(m_env), m_model(*m_env.kernel, m_host, m_env.decimals),
      m_timer(this, kTimerId) {
    // The caller's environment is const, so the default goes into the dialog's own copy, and a
    // dialog supplied by the caller takes precedence. The default captures this and may therefore
    // be called only while the window exists.
    if (!m_env.runFileDialog) {
        m_env.runFileDialog = [this](std::wstring& path, bool& allLayers) {
            CQxDxfFileDialog dialog(true, this, kDxfFileKind, 0, false, -1);
            // Cancelling, or an answer without a path, leaves both outputs unchanged. When there
            // are several paths, the first is taken.
            if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
            path = dialog.m_aPaths.front();
            allLayers = dialog.m_bLoadAllLayers;
            return true;
        };
    }
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_pLoad = new wxButton(this, kLoad, Text(20173));
    m_pLoad->SetBitmap(wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_BUTTON, wxSize(16, 16)));
    top->Add(m_pLoad, 0, wxRIGHT, 8);
    m_pShow = new wxCheckBox(this, kShow, Text(1159));
    top->Add(m_pShow, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(top, 0, wxALL, 4);
    m_pFiles = MakeList(this, kFileList, wxSize(520, 90));
    m_pFiles->AppendColumn(Text(2061), wxLIST_FORMAT_LEFT, 400);
    m_pFiles->AppendColumn(Text(20226), wxLIST_FORMAT_LEFT, 100);
    sizer->Add(m_pFiles, 0, wxEXPAND | wxALL, 4);
    auto* fileButtons = new wxBoxSizer(wxHORIZONTAL);
    m_pUnload = new wxButton(this, kUnload, Text(20475));
    m_pUnloadAll = new wxButton(this, kUnloadAll, Text(20507));
    fileButtons->Add(m_pUnload, 0, wxRIGHT, 4);
    fileButtons->Add(m_pUnloadAll, 0, wxRIGHT, 8);
    m_pProgress = new wxGauge(this, kProgress, 100, wxDefaultPosition, wxSize(160, 16));
    fileButtons->Add(m_pProgress, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(fileButtons, 0, wxEXPAND | wxALL, 4);
    // The two pages work on parts of this dialog's model, so a change made on a page needs no
    // copying back.
    m_pLayerPage = new CDxfDisplay3D(this, this, m_model.LayerPage());
    sizer->Add(m_pLayerPage, 1, wxEXPAND);
    m_pGeneral = new CDxfDisplayGeneral(this, m_model.General());
    sizer->Add(m_pGeneral, 0, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(20209)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    Bind(wxEVT_LISTEX_GETCELLINFO, &CDxfDisplay::OnCellInfo, this);
    Bind(wxEVT_TIMER, &CDxfDisplay::OnTimer, this, kTimerId);
    m_pLoad->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Load(); });
    m_pShow->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ShowToggled(); });
    m_pUnload->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { UnloadSelected(); });
    m_pUnloadAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { UnloadAll(); });
    // The model learns of the selected file first; the layer page is then refreshed with scrolling
    // on, so that it can move to that file's layers.
    m_pFiles->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        int scrollRow = -1;
        m_model.SelectFile(static_cast<int>(e.GetIndex()), &scrollRow);
        m_pLayerPage->RefreshLayerList(true);
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseDialog(); }, wxID_CANCEL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseDialog(); }, wxID_OK);
    // The close is vetoed when the model refuses it and the event allows a veto, which keeps the
    // window open.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (!CloseDialog() && e.CanVeto()) e.Veto();
    });

    // Opening the model comes before the controls are filled, since the pages, the check box and
    // the lists read their first values from it.
    m_model.Open();
    m_pGeneral->Fill();
    m_pShow->SetValue(m_model.ShowChecked());
    m_pProgress->Hide();
    RefreshFileList();
    RefreshLayerPage();
    EnableControls();
    // Hiding the gauge does not rearrange the sizer by itself, so the layout is run again.
    Layout();
}

CDxfDisplay::~CDxfDisplay() {
    // Stopped first, so that no tick can reach a window that is being taken apart.
    m_timer.Stop();
    // The lists ask this dialog for cells while they go: they must go first.
    delete m_pFiles;
}

void CDxfDisplay::Redraw() {
    // The pick information is cleared before the redraw, so the views are not redrawn with it
    // still set.
    m_env.kernel->ClearPickInfo();
    m_host.RedrawViews();
}

void CDxfDisplay::RefreshFileList() {
    // The model rebuilds its rows before the list is given the new count; the other way round, the
    // list would use the old number.
    m_model.RefreshFileList();
    m_pFiles->SetItemCount(m_model.FileRows());
    const std::array<int, 2> widths = DxfDisplayModel::FileColumnWidths(DxfListUsableWidth(m_pFiles));
    m_pFiles->SetColumnWidth(0, widths[0]);
    m_pFiles->SetColumnWidth(1, widths[1]);
    m_pFiles->Refresh();
}

void CDxfDisplay::RefreshLayerPage() {
    // Refreshed with the scroll flag off, unlike after a file selection. The test covers a call
    // made before the page exists.
    if (m_pLayerPage) m_pLayerPage->RefreshLayerList(false);
}

void CDxfDisplay::EnableControls() {
    // Three separate conditions are in play: the file list and the show check box have their own
    // answers from the model and may differ from the rest.
    const bool on = m_model.ControlsEnabled();
    m_pLoad->Enable(on);
    m_pUnload->Enable(on);
    m_pUnloadAll->Enable(on);
    m_pFiles->Enable(m_model.FileListEnabled());
    m_pShow->Enable(m_model.ShowCheckEnabled());
    m_pLayerPage->EnableControls(on);
    m_pGeneral->EnableControls(on);
}

void CDxfDisplay::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    // Events from another list are skipped so that they can reach a handler of their own.
    if (event.GetList() != m_pFiles || info == nullptr) {
        event.Skip();
        return;
    }
    info->strText = m_model.FileCell(info->nRow, info->nColumn);
}

void CDxfDisplay::OnTimer(wxTimerEvent&) {
    // The bar shows activity, not a measured share. It gains 5 per tick, and since 100 + 5 is over
    // the range it starts again at 0; with a tick every 200 ms a sweep to 100 takes about 4
    // seconds.
    const int next = m_pProgress->GetValue() + 5;
    m_pProgress->SetValue(next > 100 ? 0 : next);
}

void CDxfDisplay::OnBusy(bool on) {
    // The model is told first because EnableControls below asks it which controls may be used
    // while busy.
    m_model.OnBusy(on);
    if (on) {
        m_pProgress->SetRange(100);
        m_timer.Start(200);
        m_pProgress->Show();
    } else {
        m_timer.Stop();
        m_pProgress->Hide();
    }
    m_pProgress->SetValue(0);
    EnableControls();
    // Showing or hiding the gauge changes the space in its row, so the layout is repeated.
    Layout();
}

void CDxfDisplay::OnLoadDone(long long result) {
    m_model.OnLoadResult(result);
    // The model is given every result, but a negative one or 1 leaves the lists as they are. A
    // result of 0 or 2, for example, goes on to refresh them.
    if (result < 0 || result == 1) return;
    RefreshFileList();
    RefreshLayerPage();
    EnableControls();
}

void CDxfDisplay::Load() {
    // The lists are not refreshed here; that happens in OnLoadDone, when the result is known.
    m_model.Load();
}

void CDxfDisplay::ShowToggled() {
    m_model.ShowToggled(m_pShow->GetValue());
    // The show state can affect which controls are available, so they are asked for again.
    EnableControls();
}

void CDxfDisplay::UnloadSelected() {
    // The search starts before the first row and takes the first selected one, so a single file is
    // unloaded per call; without a selection nothing happens.
    const long row = m_pFiles->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) return;
    m_model.UnloadSelected(static_cast<int>(row));
    // The file rows, the layer rows and the enabled states can each change after an unload, so the
    // three are refreshed together.
    RefreshFileList();
    RefreshLayerPage();
    EnableControls();
}

void CDxfDisplay::UnloadAll() {
    m_model.UnloadAll();
    RefreshFileList();
    RefreshLayerPage();
    EnableControls();
}

void CDxfDisplay::OpenPlacementTool(bool shift) {
    // The model maps the Shift state to one of the two tools. A tool that is already open is
    // raised instead of created again, so there is at most one of each.
    const DxfChild wanted = DxfDisplayModel::WantedChild(shift);
    if (wanted == DxfChild::ThreeView && m_p3View != nullptr) {
        m_p3View->Raise();
        return;
    }
    if (wanted == DxfChild::Adjust && m_pAdjust != nullptr) {
        m_pAdjust->Raise();
        return;
    }
    if (wanted == DxfChild::ThreeView) {
        // The pointer is stored before the model is told and the window appears, because later
        // calls such as TakeThreeView do nothing while it is null.
        m_p3View = new CDxfDisplay3View(this);
        m_model.ChildOpened(DxfChild::ThreeView);
        m_p3View->Show();
    } else {
        m_pAdjust = new CDxfAdjust(this);
        m_model.ChildOpened(DxfChild::Adjust);
        m_pAdjust->Show();
    }
    // This window stays hidden while the tool is open; CloseChildDialogs shows it again.
    Hide();
}

void CDxfDisplay::CloseChildDialogs() {
    // The adjustment dialog is destroyed here, but the three-view pointer is just cleared, as that
    // dialog destroys itself in its End and queues this call.
    if (m_pAdjust != nullptr) m_pAdjust->Destroy();
    m_pAdjust = nullptr;
    m_p3View = nullptr;
    const std::vector<int> selected = DxfSelectedRows(m_pLayerPage->List());
    // The model gets the first selected layer row, or -1 when none is selected.
    m_model.CloseChildDialogs(selected.empty() ? -1 : selected.front());
    Show();
}

void CDxfDisplay::ApplyAdjust() {
    // The request comes from the adjustment dialog's model through its host and is ignored if the
    // dialog has already been let go.
    if (m_pAdjust == nullptr) return;
    // The list is repainted when the model reports that the adjustment changed something.
    if (m_model.ApplyAdjust(m_pAdjust->Model().SourcePicked(), m_pAdjust->Model().Layer()))
        m_pLayerPage->List()->Refresh();
}

void CDxfDisplay::TakeThreeView() {
    // Called from the three-view dialog's OK handler before it ends itself, while this pointer is
    // still set.
    if (m_p3View == nullptr) return;
    m_model.TakeThreeView();
    m_pLayerPage->List()->Refresh();
}

void CDxfDisplay::ViewNormal(int layer) {
    m_model.ViewNormal(layer);
}

bool CDxfDisplay::CloseDialog() {
    // The model can refuse, and false tells the caller that the window stays. A repeated call
    // after a successful close returns true without running the steps again, as Destroy may delay
    // the actual deletion.
    if (!m_model.CanClose()) return false;
    if (m_closed) return true;
    m_closed = true;
    m_timer.Stop();
    // The children go with this window; the point adjustment's pick mode ends with the frame's.
    if (m_p3View != nullptr) m_p3View->Destroy();
    if (m_pAdjust != nullptr) m_pAdjust->Destroy();
    // Cleared so that a late ApplyAdjust or TakeThreeView finds no child and returns at once.
    m_p3View = nullptr;
    m_pAdjust = nullptr;
    // The model is closed while the window still exists, and Destroy comes last.
    m_model.Close();
    Destroy();
    return true;
}

// ---------------------------------------------------------------- layer information

CDxfLayerInfo::CDxfLayerInfo(wxWindow* parent, DxfDisplayCalls& kernel)
    : CQxDialog(kTemplateId, parent), m_rows(DxfLayerInfoRows(kernel)) {
    // The rows were collected in the initializer list, so the box shows a fixed snapshot that does
    // not follow later changes.
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pList = MakeList(this, 1980, wxSize(560, 220));
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(20209)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
    m_pList->AppendColumn(Text(20327), wxLIST_FORMAT_LEFT, 150);
    for (const char* kind : {"LINE", "ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE", "POINT", "INSERT"})
        m_pList->AppendColumn(kind, wxLIST_FORMAT_CENTER, 50);
    m_pList->SetItemCount(static_cast<long>(m_rows.size()));
    const int w = DxfListUsableWidth(m_pList);
    int used = 0;
    // Each count column gets 12 percent of the width, rounded down, and the name column takes what
    // is left, rounding included. At a width of 510 that is 61 for each count column, 427
    // together, and 83 for the name.
    for (int c = 1; c <= 7; ++c) {
        m_pList->SetColumnWidth(c, static_cast<int>(0.12 * w));
        used += static_cast<int>(0.12 * w);
    }
    m_pList->SetColumnWidth(0, w - used);
    Bind(wxEVT_LISTEX_GETCELLINFO, [this](CQxListCellEvent& event) {
        LISTEXCELLINFO* info = event.GetCellInfo();
        // A request from another list, without cell data or for a row outside m_rows is dropped,
        // as the row is used as an index below.
        if (event.GetList() != m_pList || info == nullptr || info->nRow < 0 ||
            static_cast<size_t>(info->nRow) >= m_rows.size())
            return;
        const DxfLayerInfoRow& row = m_rows[static_cast<size_t>(info->nRow)];
        if (info->nColumn == 0) {
            info->strText = row.name;
        } else if (info->nColumn >= 1 && info->nColumn <= 7) {
            // Column 0 is the name, so the counts are shifted by one: column 3, CIRCLE, reads
            // counts[2]. The column titles must stay in the order of the counts.
            info->strText = std::to_wstring(row.counts[static_cast<size_t>(info->nColumn - 1)]);
            info->nAlign = 1;
        }
    });
}

CDxfLayerInfo::~CDxfLayerInfo() {
    // The cell handler reads m_rows, so the list is deleted here, before the members are
    // destroyed.
    delete m_pList;
}
