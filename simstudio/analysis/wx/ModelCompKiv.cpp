/*
 * Drives the window that compares the stock with a design file and shows the result in two lists
 * of three bands, gouge and uncut. Create makes the controls first and then runs OnInitDialog,
 * which prepares the lists, starts the model and puts an own key and mouse binding in place of the
 * current one. The lists' cell contents are asked from the model through OnBandCellInfo, and
 * clicks and edits go back to it by side and row. While area picking is on, the own binding turns
 * a rubber band into an area choice. Retire undoes the binding and tells the frame and the model,
 * once.
 */
#include "simstudio/analysis/wx/ModelCompKiv.h"

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <cwchar>
#include <vector>

using namespace model_comp;

namespace {

constexpr int kTemplate = 592;
constexpr int kDesignFileKind = 25;
constexpr int kBandColumns = 4;

// The lists keep a pointer to this vector, so it has to outlive them; being static, it does.
const std::vector<std::uint32_t>& BandPalette() {
    static const std::vector<std::uint32_t> palette(kPalette.begin(), kPalette.end());
    return palette;
}

} // namespace

// ---------------------------------------------------------------- binding

CModelCompKeyMouseBind::CModelCompKeyMouseBind(const CKeyMouseBind& base, std::function<void(long)> onRubberBand)
    : CKeyMouseBind(base), m_onRubberBand(std::move(onRubberBand)) {
    KeyDefaults(1, 0, 0);
    MouseDefaults(1, 0, 0);
    ClickDefaults(1, 0, 0);
}

// With area picking on, the finished rubber band is reported with its view index and the base
// class does not zoom. With any value of m_nAreaPick other than 1 the base behaviour applies
// unchanged.
int CModelCompKeyMouseBind::AreaZoom(int x, int y) {
    if (m_nAreaPick != 1) return CKeyMouseBind::AreaZoom(x, y);
    if (m_onRubberBand) m_onRubberBand(m_viewIndex);
    return 0;
}

// ---------------------------------------------------------------- window

CModelCompKiv::CModelCompKiv(wxWindow* ownerFrame, const ModelCompEnv& env, const ModelCompKivHost& host)
    : CQxDialog(kTemplate, ownerFrame), ModelCompWxView<ModelCompKivView>(this, env), m_pOwner(ownerFrame),
      m_host(host), m_model(*host.kernel, *this, env.decimals) {}

// Covers a window destroyed without OnCancel, for example together with its parent; after OnCancel
// this call does nothing.
CModelCompKiv::~CModelCompKiv() {
    Retire();
}

// The flag is set first, so a callback that leads back here returns at once. The host's binding is
// put back only if the own one was installed, as otherwise nothing was replaced.
void CModelCompKiv::Retire() {
    if (m_destroyed) return;
    m_destroyed = true;
    // The previous binding is current again before the own one goes.
    if (m_host.setBinding && m_pOwnBinding) m_host.setBinding(m_pPrevBinding);
    // From here on SetAreaPick has no effect, because it tests this pointer.
    m_pOwnBinding.reset();
    if (m_host.forget) m_host.forget();
    m_model.Destroyed();
}

// The controls must exist before OnInitDialog, which fills the lists and lets the model reach the
// controls by id.
bool CModelCompKiv::Create() {
    if (!CQxDialog::Create(kTemplate, m_pOwner, ModelCompRes(314))) return false;
    BuildControls();
    return OnInitDialog();
}

void CModelCompKiv::BuildControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(new wxStaticText(this, 1976, ModelCompRes(20060)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* path = new CQxFilePathEdit(this, kDesignPath);
    pathRow->Add(path, 1, wxEXPAND);
    pathRow->Add(new wxButton(this, kBrowse, L"...", wxDefaultPosition, wxSize(28, -1)), 0, wxLEFT, 2);
    top->Add(pathRow, 0, wxEXPAND | wxALL, 4);
    m_target = new wxChoice(this, kTarget);
    top->Add(m_target, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* tol = new wxBoxSizer(wxHORIZONTAL);
    tol->Add(new wxStaticText(this, kMinTolLabel, ModelCompRes(2070)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    tol->Add(new wxTextCtrl(this, kMinTol), 1);
    top->Add(tol, 0, wxEXPAND | wxALL, 4);

    auto* place = new wxStaticBoxSizer(wxVERTICAL, this, ModelCompRes(1986));
    // wxRB_GROUP opens a group that lasts until the next button with that style, so these three
    // exclude each other and the stock and box buttons below form a group of their own.
    place->Add(new wxRadioButton(this, kRefMode0, ModelCompRes(2067), wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    place->Add(new wxRadioButton(this, kRefMode1, ModelCompRes(2072)));
    place->Add(new wxRadioButton(this, kRefMode2, ModelCompRes(2068)));
    auto* ref = new wxBoxSizer(wxHORIZONTAL);
    for (int id : kRefPoint) {
        auto* edit = new CQxEdit(this, id);
        edit->m_mode = CQxEdit::kModeNumber;
        ref->Add(edit, 1, wxRIGHT, 2);
    }
    m_refPick = new CQxPointMenuButton(this, kRefPick, ModelCompRes(20408));
    ref->Add(m_refPick);
    place->Add(ref, 0, wxEXPAND);
    auto* rot = new wxBoxSizer(wxHORIZONTAL);
    rot->Add(new wxStaticText(this, 2064, ModelCompRes(2064)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    for (int id : kRotation) {
        auto* edit = new CQxEdit(this, id);
        edit->m_mode = CQxEdit::kModeNumber;
        rot->Add(edit, 1, wxRIGHT, 2);
    }
    place->Add(rot, 0, wxEXPAND | wxTOP, 2);
    top->Add(place, 0, wxEXPAND | wxALL, 4);

    auto* area = new wxStaticBoxSizer(wxVERTICAL, this, ModelCompRes(20662));
    auto* kind = new wxBoxSizer(wxHORIZONTAL);
    kind->Add(new wxRadioButton(this, kWholeStock, ModelCompRes(2566), wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    kind->Add(new wxRadioButton(this, kAreaBox, ModelCompRes(20663)), 0, wxLEFT, 8);
    kind->Add(new wxStaticText(this, 2569, ModelCompRes(20662)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    auto* divisions = new CQxEdit(this, kDivisions);
    divisions->m_mode = CQxEdit::kModeInteger;
    kind->Add(divisions, 0, wxLEFT, 4);
    area->Add(kind, 0, wxEXPAND);
    // Eight columns hold one corner per row: three pairs of label and edit make six, then the pick
    // button, then the toggle or a spacer. Without the spacer the second row would be one cell
    // short.
    auto* corners = new wxFlexGridSizer(8, 2, 2);
    const wchar_t* axes[3] = {L"X", L"Y", L"Z"};
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 3; ++i) {
            // The labels of both rows share one array: row 1 with i = 2 takes entry 1 * 3 + 2 = 5.
            corners->Add(new wxStaticText(this, kAreaLabels[row * 3 + i], axes[i]), 0, wxALIGN_CENTER_VERTICAL);
            auto* edit = new CQxEdit(this, row == 0 ? kAreaMin[i] : kAreaMax[i]);
            edit->m_mode = CQxEdit::kModeNumber;
            corners->Add(edit, 1, wxEXPAND);
        }
        auto* pick = new CQxPointMenuButton(this, row == 0 ? kPickMin : kPickMax, ModelCompRes(row == 0 ? 20343 : 20344));
        (row == 0 ? m_pickMin : m_pickMax) = pick;
        corners->Add(pick);
        if (row == 0)
            corners->Add(new wxToggleButton(this, kAreaPick, ModelCompRes(20105)));
        else
            corners->AddSpacer(1);
    }
    area->Add(corners, 0, wxEXPAND | wxTOP, 2);
    top->Add(area, 0, wxEXPAND | wxALL, 4);

    // Side 0 is gouge and side 1 uncut in all three arrays, and SideOf depends on that order
    // through m_lists.
    const int listIds[2] = {kGougeList, kUncutList};
    const int labelIds[2] = {1184, 2567};
    const std::uint32_t labelTexts[2] = {2062, 2063};
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    for (int side = 0; side < 2; ++side) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, labelIds[side], ModelCompRes(labelTexts[side])));
        auto* list = new CQxListCtrlEx(this, listIds[side], wxLC_HRULES | wxLC_VRULES | wxLC_NO_HEADER);
        list->SetMinSize(wxSize(200, 80));
        m_lists[side] = list;
        column->Add(list, 1, wxEXPAND);
        lists->Add(column, 1, wxEXPAND | wxRIGHT, 4);
        // The colour cells offer the band palette in the list's own colour editor.
        list->m_arrColorColumns.push_back(2);
        list->m_arrColorPalettes.push_back(&BandPalette());
        // The bands' boxes are the list's own check boxes (drawn from the cells' states).
        list->EnableCheckBoxes(true);
        // One handler serves both the checked and the unchecked event and passes no state, only
        // side and row. Rows outside the three bands are dropped.
        const auto band = [this, list](wxListEvent& e) {
            const long row = e.GetIndex();
            if (row >= 0 && row <= 2) m_model.BandCheckClicked(SideOf(list), static_cast<int>(row));
        };
        list->Bind(wxEVT_LIST_ITEM_CHECKED, band);
        list->Bind(wxEVT_LIST_ITEM_UNCHECKED, band);
    }
    top->Add(lists, 1, wxEXPAND | wxALL, 4);

    auto* show = new wxBoxSizer(wxHORIZONTAL);
    show->Add(new wxCheckBox(this, kShowDesign, ModelCompRes(20485)));
    show->Add(new wxCheckBox(this, kShowGrid, ModelCompRes(20660)), 0, wxLEFT, 6);
    show->Add(new wxCheckBox(this, kShowGougeCells, ModelCompRes(20661) + L"(" + ModelCompRes(2062) + L")"), 0,
              wxLEFT, 6);
    show->Add(new wxCheckBox(this, kShowUncutCells, ModelCompRes(20661) + L"(" + ModelCompRes(2063) + L")"), 0,
              wxLEFT, 6);
    top->Add(show, 0, wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kCompare, ModelCompRes(20387)));
    buttons->Add(new wxButton(this, kCancel, ModelCompRes(20209)), 0, wxLEFT, 6);
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kCompare: m_model.Compare(); break;
        case kCancel: OnCancel(); break;
        case kBrowse: m_model.BrowseDesign(); break;
        case kRefPick: m_model.ReferencePointPicked(Resolve(m_refPick)); break;
        case kPickMin: m_model.AreaCornerPicked(false, Resolve(m_pickMin)); break;
        case kPickMax: m_model.AreaCornerPicked(true, Resolve(m_pickMax)); break;
        default: e.Skip(); break;
        }
    });
    // Radio buttons other than the two area ones are taken as reference modes, so a further group
    // would need its own case here.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == kWholeStock || e.GetId() == kAreaBox)
            m_model.AreaKindChanged();
        else
            m_model.ReferenceModeChanged();
    });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.ShowSwitchChanged(); });
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { m_model.AreaPickModeChanged(); });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // The selected entry carries its target id as client data, put there by FillTargets. The
        // wxNOT_FOUND test keeps GetClientData from being asked for entry -1.
        const int n = m_target->GetSelection();
        if (n != wxNOT_FOUND)
            m_model.TargetChanged(static_cast<long>(reinterpret_cast<std::intptr_t>(m_target->GetClientData(n))));
    });
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) { m_model.ValueCommitted(e.GetId()); });
    Bind(wxEVT_LISTEX_GETCELLINFO, &CModelCompKiv::OnBandCellInfo, this);
    // The model decides whether a cell may be edited. The colour editor opens without this
    // question, so OnBandEndEdit asks the model again for colours.
    Bind(wxEVT_LISTEX_BEGINEDIT, [this](CQxListNotifyEvent& e) { e.SetAnswer(m_model.CanEditCells() ? 2 : 0); });
    Bind(wxEVT_LISTEX_ENDEDIT, &CModelCompKiv::OnBandEndEdit, this);
    // The toolkit's list takes the pointer in an inner window: its clicks come as the list's notices.
    Bind(wxEVT_LISTEX_CLICK, &CModelCompKiv::OnBandClick, this);
    // Closing goes through OnCancel, so the window stays up as long as the model does not allow it
    // to close.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

// The order matters: the lists get their images, columns and rows before the model starts, and the
// column widths come after it because they measure the text that is then in the smallest
// tolerance.
bool CModelCompKiv::OnInitDialog() {
    // The result images: none, band above, band reached (the toolkit's art without the bitmap).
    m_bandImages = std::make_unique<CQxImageList>();
    if (!m_bandImages->CreateFromResource(780, 3, 0xFF00FF)) {
        // The strip's order gives the image indexes 0, 1 and 2 that the model's cells refer to, so
        // it has to match the order named above.
        wxArrayString art;
        for (const char* name : {wxART_MISSING_IMAGE, wxART_TICK_MARK, wxART_WARNING})
            art.Add(name);
        m_bandImages->CreateFromBitmap(MakeArtStrip(art, 16), 3, 0xFFFFFF);
    }
    for (auto* list : m_lists) {
        // The toolkit draws a cell's image only from the list's own small images.
        list->m_pImageList = m_bandImages.get();
        list->SetImageList(m_bandImages.get(), wxIMAGE_LIST_SMALL);
        // Column 0 holds the check boxes, column 1 the thresholds and column 2 the colours. The
        // click and edit handlers test these numbers, so the order is fixed.
        list->AppendColumn(wxString());
        list->AppendColumn(wxString());
        list->AppendColumn(wxString());
        list->AppendColumn(wxString());
        list->SetItemCount(3);
    }
    m_model.Init();
    // The threshold column takes the smallest tolerance's text width plus 5, at least 35 pixels.
    int w = 0, h = 0;
    m_lists[0]->GetTextExtent(GetText(kMinTol), &w, &h);
    // A text 42 pixels wide gives 47; an empty one would give 5 and is raised to 35.
    const int threshold = std::max(w + 5, 35);
    for (auto* list : m_lists) {
        list->SetColumnWidth(1, threshold);
        list->SetColumnWidth(2, 28);
        list->SetColumnWidth(3, 16);
        // The first column takes what is left, where 44 is the 28 and 16 of the last two columns.
        // A client width of 200 with a threshold column of 47 leaves 109, and the result never
        // drops below 40.
        list->SetColumnWidth(0, std::max(list->GetClientSize().x - threshold - 44, 40));
    }
    // Both callbacks are needed, one to learn the current binding and one to replace it. If either
    // is missing, or the current binding is not a CKeyMouseBind, the window works without area
    // picking by rubber band.
    if (m_host.currentBinding && m_host.setBinding) {
        m_pPrevBinding = m_host.currentBinding();
        if (auto* base = dynamic_cast<CKeyMouseBind*>(m_pPrevBinding)) {
            // The own binding starts as a copy of the current one, so its settings carry over.
            m_pOwnBinding = std::make_unique<CModelCompKeyMouseBind>(*base, [this](long view) {
                // The area is handled after the mouse handler has returned, not from inside the
                // binding's own call.
                CallAfter([this, view] { m_model.RubberBandArea(view); });
            });
            m_host.setBinding(m_pOwnBinding.get());
        }
    }
    return true;
}

void CModelCompKiv::OnCompareDone() {
    m_model.CompareDone();
}

void CModelCompKiv::OnCancel() {
    // The second test ignores a further close request that arrives while the window is already
    // waiting to be destroyed.
    if (!m_model.CanClose() || m_destroyed) return;
    // The frame forgets the window now; the window itself goes once its handler has returned.
    Retire();
    Destroy();
}

// Any list other than the uncut one counts as gouge, so a caller that may get foreign lists has to
// check first, as OnBandClick does.
ModelCompKivModel::Side CModelCompKiv::SideOf(const CQxListCtrlEx* list) const {
    return list == m_lists[1] ? ModelCompKivModel::kUncut : ModelCompKivModel::kGouge;
}

// Translates the model's description of one cell into the list's structure each time the list
// asks. The check box, edit and colour fields are touched only for cells of that kind and
// otherwise keep what the list put in them.
void CModelCompKiv::OnBandCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    const ModelCompBandCell cell = m_model.BandCell(SideOf(event.GetList()), info->nRow, info->nColumn);
    info->strText = cell.text;
    info->strTip = cell.tip;
    info->bEnabled = cell.enabled ? 1 : 0;
    if (cell.checkBox) {
        info->bCheckBox = 1;
        info->nCheckState = cell.checked ? 0x400 : 0;
    }
    if (cell.editNumber) {
        info->nKind = LISTEX_CELL_EDIT;
        info->nAlign = 2;
    }
    if (cell.colourCell) {
        info->nKind = LISTEX_CELL_COLOR;
        // The normal, selected and current backgrounds are all the same, so a band's colour stays
        // visible when its row is selected.
        info->clrBack = info->clrSelBack = info->clrCurBack = cell.colour;
    }
    info->nImage = cell.image;
    // A negative index means no image, and then the image list is left alone.
    if (cell.image >= 0) info->pImageList = m_bandImages.get();
}

// Opens the threshold editor on a click in column 1. Clicks from anything but the two band lists
// are passed on for others to handle.
void CModelCompKiv::OnBandClick(CQxListNotifyEvent& event) {
    CQxListCtrlEx* list = event.GetList();
    const LISTEXCLICK* click = event.GetClick();
    if ((list != m_lists[0] && list != m_lists[1]) || click == nullptr) {
        event.Skip();
        return;
    }
    const long row = click->nRow;
    // A click outside the three bands, such as one below the last row, does nothing.
    if (row < 0 || row > 2) return;
    // The boxes of column 0 tell their own changes.
    if (click->nColumn == 1) CallAfter([list, row] { list->BeginEditCell(row, 1, 0); });
}

void CModelCompKiv::OnBandEndEdit(CQxListNotifyEvent& event) {
    // No text means there is nothing to take over, so the model keeps its value.
    if (event.GetText() == nullptr) return;
    const auto side = SideOf(event.GetList());
    const int row = static_cast<int>(event.GetRow());
    if (event.GetColumn() == 1) {
        // The text goes over as typed; reading it as a number is left to the model.
        m_model.BandThresholdEdited(side, row, *event.GetText());
    } else if (event.GetColumn() == 2 && m_model.CanEditCells()) {
        // The colour editor opens without asking; it ends with the colour as a signed decimal.
        const long colour = std::wcstol(event.GetText()->c_str(), nullptr, 10);
        // The cast keeps the low 32 bits, so a negative number gives back its bit pattern: -1
        // becomes 0xFFFFFFFF and 255 stays 0x000000FF. Text with no leading number reads as 0.
        m_model.BandColourEdited(side, row, static_cast<std::uint32_t>(colour));
    }
}

// An empty result tells the model that the button gave no point, so it never mistakes the zero
// start value for a picked one.
std::optional<ModelCompPoint> CModelCompKiv::Resolve(CQxPointMenuButton* button) {
    qxpos point{0, 0, 0};
    if (!button->ResolvePoint(&point, nullptr)) return std::nullopt;
    return ModelCompPoint{point.x, point.y, point.z};
}

// Replaces the whole list of targets. Each id travels inside the client data pointer, which is
// never dereferenced or freed: id 7 is stored as the pointer value 7 and turned back into 7 by the
// choice handler.
void CModelCompKiv::FillTargets(const std::vector<std::pair<std::wstring, long>>& entries) {
    m_target->Clear();
    for (const auto& [text, id] : entries)
        m_target->Append(text, reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
    // Selecting from code raises no choice event, so TargetChanged is not called for this first
    // entry.
    if (!entries.empty()) m_target->SetSelection(0);
}

// Repainting makes the lists ask for their cells again, which brings in the model's new state. The
// null test allows a call before the lists exist.
void CModelCompKiv::RedrawBandLists() {
    for (auto* list : m_lists)
        if (list) list->Refresh();
}

void CModelCompKiv::SetAllViewsShaded() {
    if (m_host.setAllViewsShaded) m_host.setAllViewsShaded();
}

// Returns only the first path, and nothing when the dialog is cancelled or gives no path.
std::optional<std::wstring> CModelCompKiv::ChooseDesignFile(const std::wstring& start) {
    CQxFileDialog dialog(true, this, kDesignFileKind, 0, false, -1, true);
    dialog.m_strStartPath = start;
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    return dialog.m_aPaths.front();
}

// Without a host callback this answers false, the same as a comparison that did not start.
bool CModelCompKiv::StartComparison() {
    return m_host.startComparison && m_host.startComparison();
}

void CModelCompKiv::SetAreaPick(bool on) {
    // AreaZoom reads this flag at the end of a rubber band; without an own binding the request is
    // dropped.
    if (m_pOwnBinding) m_pOwnBinding->m_nAreaPick = on ? 1 : 0;
}

std::uint32_t CModelCompKiv::RunningJobWord() const {
    // Without a callback the answer is 0, as for the interaction word below, and batch mode is
    // taken as off.
    return m_env.runningJobWord ? m_env.runningJobWord() : 0;
}

std::uint32_t CModelCompKiv::InteractionModeWord() const {
    return m_env.interactionModeWord ? m_env.interactionModeWord() : 0;
}

bool CModelCompKiv::BatchMode() const {
    return m_env.batchMode && m_env.batchMode();
}
