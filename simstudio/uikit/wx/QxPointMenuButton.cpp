/*
 * Fills a button's drop-down with commands and turns the chosen one into a point. A press runs
 * ShowMenu, which stores the full command number in m_nMenuResult; the event then goes on to the
 * owner, which can call ResolvePoint for the point. The undo list starts with InitUndo; PushUndo,
 * Undo and Redo then move its position and enable the menu items to match. The two pick dialogs
 * are functions installed for the whole program and shared by the buttons.
 */
#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/menu.h>
#include <wx/toplevel.h>

#include <utility>

namespace {

// Full command numbers, as m_nMenuResult holds them; a menu item carries 20000 less, so 33304 is
// item 13304.
constexpr int kCmdOrigin = 33020;
constexpr int kCmdWorkCoords = 33021;
constexpr int kCmdWorkPos = 33245;
constexpr int kCmdUndo = 33304;
constexpr int kCmdRedo = 33305;
constexpr std::uint32_t kPointMenu = 606;

wxString PointText(std::uint32_t id) {
    const std::string_view text = simstudiores::LoadString(id);
    return wxString::FromUTF8(text.data(), text.size());
}

// The part after the first line break, up to the next: what the framework shows as a tool-tip.
wxString SecondLine(std::uint32_t id) {
    // Three lines a, b and c give b; a text with no line break gives an empty string.
    const wxString text = PointText(id);
    const int at = text.Find('\n');
    return at == wxNOT_FOUND ? wxString() : text.Mid(static_cast<size_t>(at) + 1).BeforeFirst('\n');
}

wxString InProgramCoordinates(const wxString& text) {
    return text + "(" + PointText(20341) + ")";
}

// The first sub-menu of the point menu resource: the point sources every such button offers. Items
// show their command's tip, or the status text when there is no tip.
void LoadPointSources(wxMenu& menu) {
    for (const simstudiores::MenuEntry& entry : simstudiores::SubMenuEntries(kPointMenu, 0)) {
        if (entry.IsSeparator()) {
            menu.AppendSeparator();
            continue;
        }
        std::string label = simstudiores::CommandTip(entry.command);
        if (label.empty()) label = simstudiores::CommandStatusText(entry.command);
        menu.Append(CQxPointMenuButton::ItemIdOf(entry.command), wxString::FromUTF8(label));
    }
}

} // namespace

CQxPointMenuButton::CQxPointMenuButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                       const wxSize& size)
    : wxButton(parent, id, label, pos, size, wxBU_EXACTFIT), m_menu(std::make_unique<wxMenu>()) {
    LoadPointSources(*m_menu);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetEventObject() != this) {
            e.Skip();
            return;
        }
        ShowMenu();
        // The owner hears of the press once the menu result is known.
        e.Skip();
    });
}

// Defined here, where wxMenu is a complete type; the header only declares it, and unique_ptr could
// not delete it there.
CQxPointMenuButton::~CQxPointMenuButton() = default;

void CQxPointMenuButton::ShowMenu() {
    const int item = GetPopupMenuSelectionFromUser(*m_menu, wxPoint(0, GetSize().y));
    // Closing the menu without a choice gives 0, for which ResolvePoint returns false; item 13020
    // gives back command 33020.
    m_nMenuResult = item == wxID_NONE ? 0 : item + kMenuIdOffset;
}

// The mark puts the access key after the text, so the key does not depend on the letters of the
// text. An id without a case appends nothing; items go to the end in call order.
void CQxPointMenuButton::BuildMenu(int commandId) {
    wxString text;
    wxString mark;
    bool greyed = false;
    switch (commandId) {
    case -1: m_menu->AppendSeparator(); return;
    case 33022: text = PointText(33022), mark = "(&T)"; break;
    case 33023: text = InProgramCoordinates(PointText(33022)), mark = "(&U)"; break;
    case 33024: text = PointText(33024), mark = "(&B)"; break;
    case 33025: text = InProgramCoordinates(PointText(33024)), mark = "(&V)"; break;
    case 33068: text = PointText(33068), mark = "(&X)"; break;
    case 33069: text = PointText(33069), mark = "(&Y)"; break;
    case 33070: text = PointText(33070), mark = "(&Z)"; break;
    case 33071: text = PointText(33071), mark = "(&L)"; break;
    case 33072: text = PointText(33072), mark = "(&M)"; break;
    case 33073: text = PointText(33073), mark = "(&N)"; break;
    case 33244: text = InProgramCoordinates(SecondLine(33021)), mark = "(&A)"; break;
    case kCmdUndo: text = SecondLine(57643), mark = "(&D)", greyed = true; break;
    case kCmdRedo: text = SecondLine(57644), mark = "(&O)", greyed = true; break;
    default: return;
    }
    m_menu->Append(ItemIdOf(commandId), text + mark);
    if (greyed) m_menu->Enable(ItemIdOf(commandId), false);
}

void CQxPointMenuButton::UpdateUndoItems() {
    // Every Undo and Redo item follows the position (InitUndo may have appended several).
    for (wxMenuItem* item : m_menu->GetMenuItems()) {
        if (item->GetId() == ItemIdOf(kCmdUndo)) item->Enable(m_pUndo && m_pUndo->CanUndo());
        if (item->GetId() == ItemIdOf(kCmdRedo)) item->Enable(m_pUndo && m_pUndo->CanRedo());
    }
}

// Starts a new list in place of an earlier one. A null point means that the list does not keep
// that point, and Undo or Redo then refuses a request for it. The first entry is the starting
// point, so neither step is possible until PushUndo adds a second.
void CQxPointMenuButton::InitUndo(const qxpos* first, const qxpos* second) {
    m_pUndo = std::make_unique<CPointUndo>();
    UndoElm entry;
    if (first) entry.first = *first;
    if (second) entry.second = *second;
    m_pUndo->entries.push_back(entry);
    m_pUndo->keepsFirst = first != nullptr;
    m_pUndo->keepsSecond = second != nullptr;
    m_pUndo->position = 0;
    BuildMenu(-1);
    BuildMenu(kCmdUndo);
    BuildMenu(kCmdRedo);
}

void CQxPointMenuButton::PushUndo(const qxpos* first, const qxpos* second) {
    if (!m_pUndo) return;
    CPointUndo& undo = *m_pUndo;
    // Drops the entries after the position, so a new point ends the Redo path: four entries at
    // position 1 are cut to two, the push makes three and the position becomes 2.
    undo.entries.resize(static_cast<size_t>(undo.position) + 1);
    UndoElm entry;
    // A point that is null or not kept is stored as 0, 0, 0.
    if (first && undo.keepsFirst) entry.first = *first;
    if (second && undo.keepsSecond) entry.second = *second;
    undo.entries.push_back(entry);
    undo.position = static_cast<int>(undo.entries.size()) - 1;
    UpdateUndoItems();
}

// Direction is -1 for Undo and 1 for Redo. The checks come before the move, so a refused step
// changes neither the position nor the caller's points. With three entries at position 2, Undo
// gives back entry 1.
bool CQxPointMenuButton::Step(int direction, qxpos* first, qxpos* second) {
    if (!m_pUndo) return false;
    CPointUndo& undo = *m_pUndo;
    if (direction < 0 ? !undo.CanUndo() : !undo.CanRedo()) return false;
    // A point the list does not keep cannot be given back: the position stays.
    if ((first && !undo.keepsFirst) || (second && !undo.keepsSecond)) return false;
    undo.position += direction;
    const UndoElm& entry = undo.entries[static_cast<size_t>(undo.position)];
    if (first) *first = entry.first;
    if (second) *second = entry.second;
    UpdateUndoItems();
    return true;
}

bool CQxPointMenuButton::Undo(qxpos* first, qxpos* second) {
    return Step(-1, first, second);
}

bool CQxPointMenuButton::Redo(qxpos* first, qxpos* second) {
    return Step(1, first, second);
}

namespace {
QxCoordSelect& CoordSelect() {
    // Made on first use, so a choice can be installed even during static initialisation, whatever
    // the order; until then it is empty.
    static QxCoordSelect select;
    return select;
}
} // namespace

void SetQxCoordSelect(QxCoordSelect select) {
    CoordSelect() = std::move(select);
}

bool CQxPointMenuButton::RunCoordSelect(qxpos& first, qxpos* second) {
    // The work-coordinate selection dialog belongs to the program's dialogs; without it nothing is picked.
    const QxCoordSelect& select = CoordSelect();
    return select ? select(wxGetTopLevelParent(this), first, second) : false;
}

namespace {
QxWorkPosSelect& WorkPosSelect() {
    static QxWorkPosSelect select;
    return select;
}
} // namespace

void SetQxWorkPosSelect(QxWorkPosSelect select) {
    WorkPosSelect() = std::move(select);
}

bool RunQxWorkPosSelect(wxWindow* owner, const wxString& prompt, qxpos& position,
                        const std::vector<QxWorkPoint>* points) {
    const QxWorkPosSelect& select = WorkPosSelect();
    return select ? select(owner, prompt, position, points) : false;
}

bool CQxPointMenuButton::RunWorkPosSelect(const wxString& prompt, qxpos& position) {
    return RunQxWorkPosSelect(wxGetTopLevelParent(this), prompt, position);
}

// Works on the last menu result, which is not cleared: a second call after Undo steps back once
// more. Without a first point nothing is resolved, whatever the command.
bool CQxPointMenuButton::ResolvePoint(qxpos* first, qxpos* second) {
    if (!first) return false;
    switch (m_nMenuResult) {
    case kCmdOrigin: *first = qxpos{0, 0, 0}; return true;
    case kCmdWorkCoords: {
        // The choice works on copies, so a cancelled one leaves the caller's points as they were,
        // whatever it wrote.
        qxpos picked = *first;
        qxpos pickedSecond = second ? *second : qxpos{0, 0, 0};
        if (!RunCoordSelect(picked, second ? &pickedSecond : nullptr)) return false;
        *first = picked;
        if (second) *second = pickedSecond;
        return true;
    }
    case kCmdWorkPos: {
        qxpos picked = *first;
        // Only the first point is picked; the second stays as it was, as it does for the origin.
        if (!RunWorkPosSelect(GetWorkPosPrompt(), picked)) return false;
        *first = picked;
        return true;
    }
    case kCmdUndo: return Undo(first, second);
    case kCmdRedo: return Redo(first, second);
    default: return false;
    }
}
