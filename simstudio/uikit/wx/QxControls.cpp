/*
 * Gives toolkit controls the behaviour the dialogs expect: edits and a combo that report commits,
 * an edit with a loaded context menu, self-painted colour and icon samples, a coloured group
 * caption and a tree that paints its own icons. Handlers are bound in the constructors, and user
 * actions leave as events that the parent handles synchronously, so the parent's code runs inside
 * the control's own handler. The tree works with two image lists: the program's list holds the
 * pictures, while a placeholder of clear tiles makes the toolkit reserve room for them.
 */
#include "simstudio/uikit/wx/QxControls.h"

#include "common/ArithmeticExpression.h"
#include "simstudio/uikit/wx/QxColorRef.h"
#include "simstudio/uikit/wx/QxImageList.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <limits>

wxDEFINE_EVENT(EVT_QXEDIT_COMMIT, wxCommandEvent);
wxDEFINE_EVENT(EVT_QXCOMBO_COMMIT, wxCommandEvent);
wxDEFINE_EVENT(EVT_QXEDIT_CONTEXTMENU, wxCommandEvent);
wxDEFINE_EVENT(EVT_QXTREE_CLICK, QxTreeClickEvent);
wxDEFINE_EVENT(EVT_QXTREE_DBLCLK, QxTreeClickEvent);

namespace {

// A function-local static is built on the first call, so the loader can be set or read even while
// other globals are still being initialised.
QxMenuLoader& MenuLoader() {
    static QxMenuLoader loader;
    return loader;
}

// Synchronously to the owner window; true when someone handled it.
bool NotifyParent(wxWindow* control, wxEventType type) {
    wxWindow* parent = control->GetParent();
    if (!parent) return false;
    // A command event climbs from the parent to its own parents until a handler takes it, so a
    // panel without a handler still lets its dialog see the commit. The event lives on the stack:
    // a handler must not keep its address.
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    return parent->GetEventHandler()->ProcessEvent(event);
}

bool IsEnterKey(const wxKeyEvent& event) {
    return event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
}

} // namespace

// ---- numeric edit

CQxEdit::CQxEdit(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                 long style)
    : wxTextCtrl(parent, id, value, pos, size, style | wxTE_PROCESS_ENTER) {
    // The constructor adds wxTE_PROCESS_ENTER to the caller's style because a dialog may otherwise
    // use Enter for its default button before the edit sees it.
    Bind(wxEVT_KEY_DOWN, &CQxEdit::OnKeyDown, this);
    Bind(wxEVT_KILL_FOCUS, &CQxEdit::OnKillFocus, this);
}

CQxEdit::~CQxEdit() = default;

// With 4 decimals, -0.00004 lies above the limit of -0.00005 and becomes 0, while -0.00006 stays
// and prints as -0.0001.
wxString CQxEdit::FormatNumber(double value) {
    // No negative zero: what would round to -0 is shown as 0.
    if (value <= 0.0 && value > -0.5 * std::pow(10.0, -m_decimalCount)) value = 0.0;
    // The format is built on the first call and then kept, so m_decimalCount has to be set before
    // the first number is formatted.
    if (m_numberFormat.empty()) m_numberFormat = wxString::Format("%%.%dlf", m_decimalCount);
    wxString text = wxString::Format(m_numberFormat, value);
    // Only digits after a decimal point are trimmed: "30" keeps its zero.
    if (m_trimZeros && text.find('.') != wxString::npos) {
        // With 4 decimals, 2.5 prints as "2.5000" and is cut to "2.5"; 30 prints as "30.0000", is
        // cut to "30." and gets one zero back as "30.0".
        while (text.EndsWith("0"))
            text.RemoveLast();
        if (text.EndsWith(".")) text += "0";
    }
    return text;
}

// Works only on a text the user has changed, so Enter followed by leaving the field sends one
// notification, not two. In text mode, for an empty text or for one that does not evaluate, the
// text is left alone but the commit is still reported.
bool CQxEdit::CommitValue() {
    if (!IsModified()) return false;
    const wxString text = GetValue();
    if (m_mode != kModeText && !text.empty()) {
        CArithmeticExpression expression;
        double value = 0.0;
        // A whole number beyond what the field can hold would show as a wrapped number of the
        // other sign: such a text stays as typed, as one that is no expression does.
        const auto fits = [](double v) {
            // The comparison is strict because the largest long may round up when converted to
            // double; a value equal to that limit could be outside what lround can return. NaN
            // fails the comparison too.
            return std::fabs(v) < static_cast<double>(std::numeric_limits<long>::max());
        };
        if (expression.Parse(text.ToStdWstring()) && expression.Evaluate(value) &&
            (m_mode == kModeNumber || fits(value))) {
            // Half away from zero.
            const wxString shown = m_mode == kModeNumber ? FormatNumber(value)
                                                         : wxString::Format("%ld", std::lround(value));
            // ChangeValue, unlike SetValue, sends no text event, so the reformatting does not look
            // like typing to the owner. In integer mode "5/2" becomes 3 and "-5/2" becomes -3 if
            // the expression gives 2.5 and -2.5.
            ChangeValue(shown);
            SetInsertionPointEnd();
            ShowPosition(GetLastPosition());
        }
    }
    // Cleared before the owner is told: if its handler moves the focus, OnKillFocus calls
    // CommitValue again, and that nested call must find nothing to commit.
    DiscardEdits();
    return NotifyParent(this, EVT_QXEDIT_COMMIT);
}

void CQxEdit::OnKeyDown(wxKeyEvent& event) {
    if (IsEnterKey(event) && !m_enterPasses) {
        CommitValue();
        // Returning without Skip ends the key here, whether or not there was a changed text to
        // commit.
        return;
    }
    event.Skip();
}

void CQxEdit::OnKillFocus(wxFocusEvent& event) {
    // The toolkit needs to see focus events as well, so this one is always passed on. Skip only
    // sets a mark; the toolkit's handling follows once the commit is done.
    event.Skip();
    CommitValue();
}

// ---- path edit

CQxFilePathEdit::CQxFilePathEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, wxString(), pos, size, style) {}

void CQxFilePathEdit::SetPathText(const wxString& text) {
    // Sends no text event, so a path set by the program is not taken for user input.
    ChangeValue(text);
    if (!m_showEnd) return;
    SetInsertionPointEnd();
    if (!m_noScroll) ShowPosition(GetLastPosition());
}

// ---- edit with the program's menu

void SetQxMenuLoader(QxMenuLoader loader) { MenuLoader() = std::move(loader); }

CQxPopupEdit::CQxPopupEdit(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style) {
    Bind(wxEVT_CONTEXT_MENU, &CQxPopupEdit::OnContextMenu, this);
}

CQxPopupEdit::~CQxPopupEdit() = default;

// PopupMenu wants client coordinates of the owner. wxDefaultPosition is a marker and not a point,
// so it goes through unconverted; ScreenToClient would turn it into an ordinary position. The call
// returns when the menu has closed, which is why OnContextMenu can own the menu in a local
// pointer.
void CQxPopupEdit::ShowPopup(wxWindow& owner, wxMenu& menu, const wxPoint& screenPoint) {
    owner.PopupMenu(&menu, screenPoint == wxDefaultPosition ? wxDefaultPosition : owner.ScreenToClient(screenPoint));
}

void CQxPopupEdit::OnContextMenu(wxContextMenuEvent& event) {
    std::unique_ptr<wxMenu> menu;
    // The loader is asked anew for each opening, so a menu's item states do not carry over from
    // the last one. No id, no loader, a null menu or no parent leads to Skip and with it the
    // toolkit's menu.
    if (m_menuId != 0 && MenuLoader()) menu = MenuLoader()(m_menuId);
    wxWindow* owner = GetParent();
    if (!menu || !owner) {
        event.Skip();
        return;
    }
    // The owner prepares for the commands first; their enabled state comes from its update handlers.
    wxCommandEvent notice(EVT_QXEDIT_CONTEXTMENU, GetId());
    notice.SetEventObject(this);
    owner->GetEventHandler()->ProcessEvent(notice);
    // Sends an update event for the menu's items to the owner, so this has to come after the
    // notice and before the menu is shown.
    menu->UpdateUI(owner->GetEventHandler());
    ShowPopup(*owner, *menu, event.GetPosition());
}

// ---- combo box

CQxComboBox::CQxComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, const wxArrayString& choices, long style)
    : wxComboBox(parent, id, value, pos, size, choices, style) {
    Bind(wxEVT_KEY_DOWN, &CQxComboBox::OnKeyDown, this);
    // Unlike CQxEdit, the combo has no check for a changed text: each loss of focus is reported,
    // also right after Enter.
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        NotifyCommit();
    });
    // These two handlers keep m_dropped in step with the list; OnKeyDown relies on it to decide
    // who gets Enter.
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
        m_dropped = true;
        event.Skip();
    });
    Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& event) {
        m_dropped = false;
        event.Skip();
    });
}

CQxComboBox::~CQxComboBox() {
    // The companion lives beside the combo in the parent but goes with the combo.
    if (m_readOnly) m_readOnly->Destroy();
}

// Virtual, and called for both Enter and focus loss, so an override sees both kinds of commit.
bool CQxComboBox::NotifyCommit() { return NotifyParent(this, EVT_QXCOMBO_COMMIT); }

void CQxComboBox::OnKeyDown(wxKeyEvent& event) {
    if (!IsEnterKey(event)) {
        event.Skip();
        return;
    }
    // Read before the owner is told, since its handler may close the list and so reset m_dropped.
    const bool dropped = m_dropped;
    NotifyCommit();
    // An open list of an editable combo closes through the toolkit; everything else stops here.
    if (!dropped || HasFlag(wxCB_SIMPLE) || HasFlag(wxCB_READONLY)) return;
    event.Skip();
}

// Only a combo with wxCB_READONLY gets a companion; an editable one is just disabled. The
// companion is a sibling in the same parent, placed over the combo's rectangle, and the combo
// itself is hidden and disabled.
bool CQxComboBox::MakeReadOnly() {
    if (HasFlag(wxCB_READONLY)) {
        // A repeated call replaces the earlier companion, so the text shown follows the present
        // selection.
        if (m_readOnly) {
            m_readOnly->Destroy();
            m_readOnly = nullptr;
        }
        const int selection = GetSelection();
        // The companion stays blank when nothing is selected or the list has fewer than two
        // entries.
        const wxString text = selection == wxNOT_FOUND || GetCount() < 2 ? wxString() : GetString(selection);
        wxWindow* parent = GetParent();
        if (!parent) return false;
        const wxRect rect = GetRect();
        // The companion needs a text field for its text to be selectable, so the list-only and
        // simple styles are taken off and the others kept.
        const long style = GetWindowStyleFlag() & ~(wxCB_READONLY | wxCB_SIMPLE);
        auto* companion = new CQxReadOnlyComboBox;
        // Created in two steps so that a failure can be seen and the object deleted before
        // m_readOnly points to it. A combo with id 1200 gets a companion with id 11200.
        if (!companion->Create(parent, GetId() + kReadOnlyIdOffset, wxString(), rect.GetPosition(),
                               wxSize(rect.GetWidth(), -1), wxArrayString(), style)) {
            delete companion;
            return false;
        }
        m_readOnly = companion;
        // The parent may destroy the companion before the combo; clearing the pointer keeps the
        // combo's destructor from destroying it again. Destroy events can climb from child
        // windows, hence the check of the event object.
        companion->Bind(wxEVT_DESTROY, [this, companion](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == companion && m_readOnly == companion) m_readOnly = nullptr;
            event.Skip();
        });
        companion->SetFont(GetFont());
        companion->Append(text);
        companion->SetSelection(0);
        // Read-only rather than disabled: the text stays selectable and normally coloured.
        companion->SetEditable(false);
        Hide();
    }
    Disable();
    return true;
}

// ---- colour sample

CQxColorStatic::CQxColorStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE) {
    // wxAutoBufferedPaintDC requires this style, and it stops the toolkit from erasing the
    // background first, which would flicker. The full repaint on resize is needed because the
    // colour of each band depends on the whole length.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CQxColorStatic::OnPaint, this);
}

void CQxColorStatic::SetColors(const wxColour& colour1, const wxColour& colour2) {
    m_colour1 = colour1;
    m_gradient = colour2.IsOk();
    // Without a valid second colour both ends are equal, so Draw needs no case of its own for a
    // plain sample.
    m_colour2 = m_gradient ? colour2 : colour1;
    Refresh();
    // Paints at once instead of waiting for the next paint event, so the sample follows even while
    // the caller stays busy.
    Update();
}

void CQxColorStatic::SetSampleText(const wxString& text, int pointSize, const wxString& faceName) {
    m_text = text;
    m_fontSize = pointSize;
    m_fontName = faceName;
    Refresh();
}

// Multiplies before dividing, as the fraction at / length would be 0 in integers. From 0 to 255
// over 4 steps gives 0, 63, 127 and 191: Draw stops at length - 1, so the end colour itself is not
// reached. A falling range works too, because the difference is a signed int.
unsigned char CQxColorStatic::Blend(unsigned char start, unsigned char end, int at, int length) {
    if (length <= 0) return start;
    return static_cast<unsigned char>(start + (static_cast<int>(end) - start) * at / length);
}

void CQxColorStatic::Draw(wxDC& dc, const wxSize& size) const {
    const int length = m_horizontal ? size.GetWidth() : size.GetHeight();
    dc.SetPen(*wxTRANSPARENT_PEN);
    // One band of a single pixel for each step, across the full other dimension; a zero length
    // draws none.
    for (int i = 0; i < length; ++i) {
        const wxColour colour(Blend(m_colour1.Red(), m_colour2.Red(), i, length),
                              Blend(m_colour1.Green(), m_colour2.Green(), i, length),
                              Blend(m_colour1.Blue(), m_colour2.Blue(), i, length));
        dc.SetBrush(wxBrush(colour));
        if (m_horizontal)
            dc.DrawRectangle(i, 0, 1, size.GetHeight());
        else
            dc.DrawRectangle(0, i, size.GetWidth(), 1);
    }
    if (m_text.empty()) return;
    wxFont font = GetFont();
    // The face name counts only together with a positive size; otherwise the window's own font is
    // used.
    if (m_fontSize > 0) font = wxFont(wxFontInfo(m_fontSize).FaceName(m_fontName));
    dc.SetFont(font);
    dc.SetTextForeground(m_textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(m_text, wxRect(size), wxALIGN_CENTER);
}

void CQxColorStatic::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Draw(dc, GetClientSize());
}

// ---- icon

CQxBitmapStatic::CQxBitmapStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE) {
    Bind(wxEVT_PAINT, &CQxBitmapStatic::OnPaint, this);
}

void CQxBitmapStatic::SetIcon(const wxBitmap& icon) {
    m_icon = icon;
    // The grey icon is a cache of the old picture; OnPaint makes a new one when it is next needed.
    m_greyIcon = wxBitmap();
    Refresh();
}

// Averages the three components, so (200, 100, 0) becomes (100, 100, 100). Alpha values are not
// altered, so soft edges stay soft.
wxImage CQxBitmapStatic::GreyImage(const wxImage& source) {
    if (!source.IsOk()) return wxImage();
    // wxImage objects share their pixels when assigned, and GetData gives direct access to them;
    // without Copy the caller's image would turn grey as well.
    wxImage image = source.Copy();
    // Also turns a mask into alpha, so the loop has one kind of transparency to deal with and
    // GetAlpha is not null.
    if (!image.HasAlpha()) image.InitAlpha();
    unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < pixels; ++i) {
        unsigned char* p = rgb + 3 * i;
        if (alpha[i] == 0 && p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
        const int grey = (p[0] + p[1] + p[2]) / 3;
        // White has a mean of 255 and index 0, which is raised to 1 and stored as 254.
        int index = 255 - grey;
        // Pure white would read as background: it becomes the lightest grey.
        if (index == 0) index = 1;
        p[0] = p[1] = p[2] = static_cast<unsigned char>(255 - index);
    }
    return image;
}

wxBitmap CQxBitmapStatic::CreateDisabledIcon(const wxBitmap& icon) {
    if (!icon.IsOk()) return wxBitmap();
    const wxImage grey = GreyImage(icon.ConvertToImage());
    return grey.IsOk() ? wxBitmap(grey) : wxBitmap();
}

void CQxBitmapStatic::OnPaint(wxPaintEvent&) {
    // Made before the early return: a paint handler has to create a paint DC even when it draws
    // nothing, or the system may keep asking for the repaint.
    wxPaintDC dc(this);
    if (m_painting || !m_icon.IsOk()) return;
    m_painting = true;
    // Built on the first disabled paint and reused until SetIcon; if it cannot be made, the normal
    // icon is shown.
    if (!IsEnabled() && !m_greyIcon.IsOk()) m_greyIcon = CreateDisabledIcon(m_icon);
    const wxBitmap& shown = !IsEnabled() && m_greyIcon.IsOk() ? m_greyIcon : m_icon;
    const wxSize size = GetClientSize();
    if (size.GetWidth() > 0 && size.GetHeight() > 0) {
        wxImage image = shown.ConvertToImage();
        // Stretches to the client area without keeping proportions. Rescale needs positive sizes,
        // which the check above ensures.
        if (image.GetSize() != size) image.Rescale(size.GetWidth(), size.GetHeight());
        dc.DrawBitmap(wxBitmap(image), 0, 0, true);
    }
    m_painting = false;
}

// ---- group box

CQxGroupboxStatic::CQxGroupboxStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                     const wxSize& size)
    : wxStaticBox(parent, id, label, pos, size),
      m_textColour(0x00, 0x46, 0xD5),
      m_disabledTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)) {
    SetForegroundColour(IsEnabled() ? m_textColour : m_disabledTextColour);
}

bool CQxGroupboxStatic::Enable(bool enable) {
    const bool changed = wxStaticBox::Enable(enable);
    // The colour is set even when the state did not change, so calling this again restores the
    // caption colour.
    SetForegroundColour(enable ? m_textColour : m_disabledTextColour);
    Refresh();
    return changed;
}

// ---- tree

CQxTreeCtrlEx::CQxTreeCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style) {
    Bind(wxEVT_LEFT_DOWN, &CQxTreeCtrlEx::OnClick, this);
    Bind(wxEVT_LEFT_DCLICK, &CQxTreeCtrlEx::OnClick, this);
    Bind(wxEVT_PAINT, &CQxTreeCtrlEx::OnPaint, this);
}

// Members are destroyed before the wxTreeCtrl base, which would otherwise still point to the freed
// placeholder while it is torn down.
CQxTreeCtrlEx::~CQxTreeCtrlEx() {
    // The tree must not keep the placeholder past its deletion.
    SetImageList(nullptr);
}

wxImageList* CQxTreeCtrlEx::AttachImageList(wxImageList* list) {
    wxImageList* previous = GetImageList();
    m_pImageList = nullptr;
    // SetImageList leaves ownership with the caller, so the tree has to let go of the placeholder
    // before reset deletes it.
    SetImageList(nullptr);
    m_placeholder.reset();
    // Gives null for a null argument as well as for another kind of list; the tree is then left
    // without images.
    auto* program = dynamic_cast<CQxImageList*>(list);
    if (!program) return nullptr;
    // Read again at each paint, so the list must stay alive until another call replaces it.
    m_pImageList = program;
    const int w = std::max(program->m_nImageWidth, 1);
    const int h = std::max(program->m_nImageHeight, 1);
    wxBitmap tile(w, h, 24);
    const wxColour mask = program->m_clrMask == kQxNoColor ? *wxWHITE : FromColorRef(program->m_clrMask);
    {
        // The inner scope ends the DC and so releases the tile, which must not be selected in a DC
        // while it is added to the list.
        wxMemoryDC dc(tile);
        dc.SetBackground(wxBrush(mask));
        dc.Clear();
    }
    // One clear tile per program image: the tree's own drawing must find every image it is given.
    const int count = std::max(program->m_nRows * program->m_nColumns, 1);
    m_placeholder = std::make_unique<wxImageList>(w, h, true, count);
    for (int i = 0; i < count; ++i)
        m_placeholder->Add(tile, mask);
    SetImageList(m_placeholder.get());
    return previous;
}

// A text starting at x = 100 has its icon at 81 to 96, which leaves a gap of 3 pixels.
wxRect CQxTreeCtrlEx::IconRect(const wxRect& textRect) {
    return wxRect(textRect.GetLeft() - 19, textRect.GetTop(), 16, textRect.GetHeight());
}

void CQxTreeCtrlEx::DrawItemIcon(wxDC& dc, const wxTreeItemId& item, const wxRect& textRect) {
    const int image = GetItemImage(item, IsSelected(item) ? wxTreeItemIcon_Selected : wxTreeItemIcon_Normal);
    const wxRect box = IconRect(textRect);
    // Centres 16 pixels on the text height: a height of 20 starts the icon 2 pixels down.
    const wxPoint at(box.GetLeft(), textRect.GetTop() + (textRect.GetHeight() - 16) / 2);
    if (!m_pImageList) {
        wxImageList* own = GetImageList();
        if (own && image >= 0 && image < own->GetImageCount())
            own->Draw(image, dc, at.x, at.y, wxIMAGELIST_DRAW_TRANSPARENT);
        return;
    }
    const CQxImageList& list = *m_pImageList;
    // Also keeps the division and remainder by the column count below from meeting zero.
    if (list.GetImageCount() < 1 || list.m_nColumns <= 0) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    // Clears the icon's place first, since transparent parts of the picture would let earlier
    // drawing show through.
    dc.DrawRectangle(box);
    // An image outside the grid draws tile 0.
    int tile = image;
    if (tile < 0 || tile >= list.m_nRows * list.m_nColumns) tile = 0;
    // With 8 columns, tile 19 is row 2, column 3, so in a grid of 16x16 tiles its pixels start at
    // (48, 32).
    const int row = tile / list.m_nColumns;
    const int column = tile % list.m_nColumns;
    // A strip keeps its images apart, a grid is one image cut here.
    const bool strip = list.m_nRows == 1;
    const wxBitmap source = list.GetBitmap(strip ? column : 0);
    if (!source.IsOk()) return;
    wxMemoryDC sourceDc;
    // Selected for reading only, which spares the copy that selecting a shared bitmap for drawing
    // may cost.
    sourceDc.SelectObjectAsSource(source);
    const wxPoint offset = strip ? wxPoint(0, 0) : wxPoint(column * list.m_nImageWidth, row * list.m_nImageHeight);
    dc.Blit(at.x, at.y, 16, 16, &sourceDc, offset.x, offset.y, wxCOPY, true);
}

void CQxTreeCtrlEx::OnPaint(wxPaintEvent& event) {
    // The tree's own drawing needs a placeholder for every image its items name, also one the
    // program list lacks (those draw tile 0 here).
    if (m_placeholder && m_placeholder->GetImageCount() > 0) {
        int highest = -1;
        // Visible items are enough, as these are the ones drawn now. Both images count because the
        // selection can switch between them.
        for (wxTreeItemId item = GetFirstVisibleItem(); item.IsOk(); item = GetNextVisible(item))
            for (wxTreeItemIcon which : {wxTreeItemIcon_Normal, wxTreeItemIcon_Selected})
                highest = std::max(highest, GetItemImage(item, which));
        const wxBitmap clear = m_placeholder->GetBitmap(0);
        // Indices start at 0, so a highest index of 20 needs 21 tiles. The list grows here and
        // does not shrink.
        while (m_placeholder->GetImageCount() <= highest)
            m_placeholder->Add(clear);
    }
    // The tree paints itself, then the icons go over the room the placeholder kept.
    wxTreeCtrl::OnPaint(event);
    if (m_bSkipIcons || !m_pImageList) return;
    wxPaintDC dc(this);
    PrepareDC(dc);
    for (wxTreeItemId item = GetFirstVisibleItem(); item.IsOk(); item = GetNextVisible(item)) {
        wxRect text;
        // The last argument asks for the rectangle of the label alone, from which IconRect
        // measures.
        if (!GetBoundingRect(item, text, true)) break;
        DrawItemIcon(dc, item, text);
    }
}

void CQxTreeCtrlEx::OnClick(wxMouseEvent& event) {
    // Hit-tested before the tree handles the click, which may change what lies under the point.
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // Only marks the event to go on: the tree acts on the click after this handler returns, so the
    // parent hears of it first.
    event.Skip();
    // The flag covers an item's icon and label; a click on the expand button or the empty room
    // beside the item is not reported.
    if (!item.IsOk() || !(flags & wxTREE_HITTEST_ONITEM)) return;
    wxWindow* parent = GetParent();
    if (!parent) return;
    QxTreeClickEvent click(event.GetEventType() == wxEVT_LEFT_DCLICK ? EVT_QXTREE_DBLCLK : EVT_QXTREE_CLICK, GetId(),
                           item, event.GetPosition(), flags);
    click.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(click);
}

int DeleteTreeChildren(wxTreeCtrl& tree, const wxTreeItemId& item) {
    if (!item.IsOk()) return 0;
    wxTreeItemIdValue cookie;
    // Asks for the first child anew each round, because the deletion makes the earlier cookie
    // useless for going on.
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetFirstChild(item, cookie)) {
        DeleteTreeChildren(tree, child);
        tree.Delete(child);
    }
    return 0;
}
