// Small controls of the program's dialogs and panes: a numeric edit that evaluates arithmetic when
// committed, a path edit that shows the end of long paths, a combo box that reports commits and can
// be shown read-only, a colour sample, an icon with a grey disabled look and a tree that reports
// clicks on items to its parent. Include only from files built with the toolkit.
#pragma once

#include <wx/combobox.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <string>

class wxContextMenuEvent;
class wxDC;
class wxMenu;
class wxImage;
class wxFocusEvent;
class wxKeyEvent;
class wxPaintEvent;

// Notifications to the owner; the event's id is the control's id.
wxDECLARE_EVENT(EVT_QXEDIT_COMMIT, wxCommandEvent);
wxDECLARE_EVENT(EVT_QXCOMBO_COMMIT, wxCommandEvent);
// Sent to the owner of a popup edit just before its own context menu opens.
wxDECLARE_EVENT(EVT_QXEDIT_CONTEXTMENU, wxCommandEvent);

// Makes the pop-up menu of a menu id; null when the program has no such menu. Set by the
// application; without one every edit keeps the toolkit's own context menu.
using QxMenuLoader = std::function<std::unique_ptr<wxMenu>(int menuId)>;
void SetQxMenuLoader(QxMenuLoader loader);
// Tree clicks on an item: the event object is the tree; GetItem and the hit flags (GetInt) tell where.
class QxTreeClickEvent;
wxDECLARE_EVENT(EVT_QXTREE_CLICK, QxTreeClickEvent);
wxDECLARE_EVENT(EVT_QXTREE_DBLCLK, QxTreeClickEvent);

class QxTreeClickEvent : public wxCommandEvent {
public:
    QxTreeClickEvent(wxEventType type, int id, const wxTreeItemId& item, const wxPoint& point, int flags)
        : wxCommandEvent(type, id), m_item(item), m_point(point) {
        SetInt(flags);
    }
    wxEvent* Clone() const override { return new QxTreeClickEvent(*this); }
    const wxTreeItemId& GetItem() const { return m_item; }
    const wxPoint& GetPoint() const { return m_point; }

private:
    wxTreeItemId m_item;
    wxPoint m_point;
};

class CQxEdit : public wxTextCtrl {
public:
    enum Mode { kModeText = 0, kModeNumber = 1, kModeInteger = 2 };

    CQxEdit(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~CQxEdit() override;

    // Evaluates and reformats a changed text, clears the changed mark and notifies the owner.
    // False when the text was not changed (no notification) or nobody handled the notification.
    virtual bool CommitValue();
    // The value with the edit's decimal count (no negative zero; trailing zeros trimmed on demand).
    wxString FormatNumber(double value);

    int m_mode = kModeText;
    int m_decimalCount = 4;
    bool m_trimZeros = false;
    // When set, Enter goes on to the dialog instead of committing.
    bool m_enterPasses = false;

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    wxString m_numberFormat;
};

class CQxFilePathEdit : public wxTextCtrl {
public:
    CQxFilePathEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0);
    // Sets the text; with show-end the caret goes to the end and, unless no-scroll, into view, so
    // a long path shows its file name.
    void SetPathText(const wxString& text);

    bool m_showEnd = false;
    bool m_noScroll = false;
};

// An edit with the program's own context menu in place of the toolkit's.
class CQxPopupEdit : public wxTextCtrl {
public:
    CQxPopupEdit(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~CQxPopupEdit() override;

    // 0: the toolkit's menu.
    int m_menuId = 0;

protected:
    // Opens the menu for owner at a screen point (wxDefaultPosition: at the mouse).
    virtual void ShowPopup(wxWindow& owner, wxMenu& menu, const wxPoint& screenPoint);

private:
    void OnContextMenu(wxContextMenuEvent& event);
};

class CQxReadOnlyComboBox : public wxComboBox {
public:
    using wxComboBox::wxComboBox;
};

class CQxComboBox : public wxComboBox {
public:
    // The companion of MakeReadOnly takes this id plus the offset.
    static constexpr int kReadOnlyIdOffset = 10000;

    CQxComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                const wxArrayString& choices = wxArrayString(), long style = 0);
    ~CQxComboBox() override;

    // Tells the owner that the value was committed.
    virtual bool NotifyCommit();
    // Disables the combo so that its text stays readable: a drop-down list is covered by an
    // editable-looking read-only companion showing the selected entry. False when the companion
    // could not be made (the combo then stays as it was).
    bool MakeReadOnly();
    CQxReadOnlyComboBox* GetReadOnlyCompanion() const { return m_readOnly; }
    bool IsListDropped() const { return m_dropped; }

private:
    void OnKeyDown(wxKeyEvent& event);

    CQxReadOnlyComboBox* m_readOnly = nullptr;
    bool m_dropped = false;
};

class CQxColorStatic : public wxWindow {
public:
    CQxColorStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    // One colour paints plain; a second valid colour makes a gradient from the first.
    void SetColors(const wxColour& colour1, const wxColour& colour2 = wxNullColour);
    void SetSampleText(const wxString& text, int pointSize = 0, const wxString& faceName = wxString());
    // Paints the sample into dc over size (also used by the window's own painting).
    void Draw(wxDC& dc, const wxSize& size) const;
    // Component of position at of length between start and end, by integer multiply-divide.
    static unsigned char Blend(unsigned char start, unsigned char end, int at, int length);

    bool m_horizontal = false;
    wxColour m_textColour = *wxBLACK;

    bool IsGradient() const { return m_gradient; }
    const wxColour& GetColour1() const { return m_colour1; }
    const wxColour& GetColour2() const { return m_colour2; }

private:
    void OnPaint(wxPaintEvent& event);

    bool m_gradient = false;
    wxColour m_colour1 = *wxBLACK;
    wxColour m_colour2 = *wxBLACK;
    int m_fontSize = 0;
    wxString m_fontName;
    wxString m_text;
};

class CQxBitmapStatic : public wxWindow {
public:
    CQxBitmapStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    void SetIcon(const wxBitmap& icon);
    // The grey look of an icon: each visible pixel becomes the grey of its mean brightness (never
    // pure white), transparent black pixels stay. Null for an invalid icon.
    static wxBitmap CreateDisabledIcon(const wxBitmap& icon);
    static wxImage GreyImage(const wxImage& image);

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_icon;
    wxBitmap m_greyIcon;
    bool m_painting = false;
};

// A group box whose caption is drawn in the program's accent colour, greyed while disabled.
class CQxGroupboxStatic : public wxStaticBox {
public:
    CQxGroupboxStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize);
    bool Enable(bool enable = true) override;

    const wxColour& GetCaptionColour() const { return m_textColour; }
    const wxColour& GetDisabledCaptionColour() const { return m_disabledTextColour; }

private:
    wxColour m_textColour;
    wxColour m_disabledTextColour;
};

class CQxImageList;

// Draws its items' icons from the program's image list (one strip or a grid of 16x16 tiles) over the
// room that a placeholder list reserves.
class CQxTreeCtrlEx : public wxTreeCtrl {
public:
    CQxTreeCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);
    ~CQxTreeCtrlEx() override;

    // Takes a program image list (not owned): the tree's own list becomes a placeholder of clear
    // tiles in the list's mask colour. Any other list leaves the tree with no program list. Returns the
    // tree's previous normal list, or null when the argument is not a program list.
    wxImageList* AttachImageList(wxImageList* list);
    // Draws the item's icon (its selected image while selected) left of its text rectangle.
    void DrawItemIcon(wxDC& dc, const wxTreeItemId& item, const wxRect& textRect);
    // Where the 16x16 icon of a text rectangle goes.
    static wxRect IconRect(const wxRect& textRect);

    bool m_bSkipIcons = false;
    CQxImageList* GetProgramImageList() const { return m_pImageList; }

private:
    void OnClick(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);

    CQxImageList* m_pImageList = nullptr;
    std::unique_ptr<wxImageList> m_placeholder;
};

// Deletes every item below item, deepest first; item itself stays. Returns 0.
int DeleteTreeChildren(wxTreeCtrl& tree, const wxTreeItemId& item);
