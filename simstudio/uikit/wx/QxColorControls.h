// Colour picking: a button that shows a colour and drops down a palette of the colours the program
// puts into it, the palette (also placed fixed on settings pages) and its cells. Colours are
// 0x00BBGGRR values; -1 is the automatic colour. Include only from files built with the toolkit.
#pragma once

#include <wx/popupwin.h>
#include <wx/window.h>

#include <cstdint>
#include <vector>

class CQxColorButton;
class CQxColorPopupMenu;

inline constexpr std::uint32_t kQxAutoColor = 0xFFFFFFFFu;

// One cell of a palette.
struct CQxToolBarColorButton {
    std::uint32_t m_Color = 0;
    bool m_bHighlight = false;
    bool m_bIsAutomatic = false;
    bool m_bIsOther = false;
    bool m_bIsLabel = false;
    bool m_bTooltip = false;
    bool m_bIsDocument = false;
    bool m_bIsLastColor = false;
    bool m_bSeparator = false;
    bool m_bDisabled = false;
    wxString m_strText;
    wxRect m_rect;
    // The cut palette's cells: the zero-based number (-1 for unnumbered cells) and when it is drawn
    // (0 never, 1 always, 2 while the cell is hot).
    int m_nIndex = -1;
    int m_nNumberMode = 0;
    // A cell of the cut palette: its tip needs no switch and gives the colour in decimal.
    bool m_bCutCell = false;

    bool IsPlainColor() const { return !m_bSeparator && !m_bIsAutomatic && !m_bIsOther && !m_bIsLabel; }
    // The tool-tip: none while disabled or switched off; plain cells show "Hex={RR,GG,BB}" (cut cells
    // "R, G, B" in decimal). The program names no colours, so no cell shows a colour name.
    wxString TooltipText() const;
};

// Text colour of a number drawn on a colour: white on dark colours (red + green + blue below 384).
wxColour NumberTextColour(std::uint32_t color);

// The sent command of a fixed palette: a wxEVT_BUTTON with the palette's command id, to its owner.
class CQxColorBar : public wxWindow {
public:
    CQxColorBar();
    ~CQxColorBar() override;

    // A fixed palette: a child of parent at rect with id, that many columns (the list's default colours
    // when it is empty). False when the window cannot be made.
    virtual bool CreateControl(wxWindow* parent, const wxRect& rect, int id, int columns);
    // The palette inside a button's drop-down.
    bool CreateInPopup(wxWindow* popup, CQxColorButton* button);

    // Cells in order: automatic, the list's colours, document colours, other button and the cell of a
    // selected colour the list lacks.
    virtual void Rebuild();
    virtual void AdjustLocations();
    virtual void SelectColor(std::uint32_t color);
    // Handles a click on cell; false for a label.
    virtual bool OnSendCommand(const CQxToolBarColorButton& cell);
    // Asks the user for a colour; false when cancelled.
    virtual bool RunColorDialog(std::uint32_t initial, std::uint32_t& chosen);

    // The cell under a point in client coordinates, or -1.
    int HitTestCell(const wxPoint& point) const;
    // The size that shows every cell.
    wxSize ContentSize() const;
    // The toolkit's palette when a list is empty: twenty common colours.
    static std::vector<std::uint32_t> DefaultColors();

    std::vector<std::uint32_t> m_colors;
    std::uint32_t m_ColorSelected = kQxAutoColor;
    std::uint32_t m_ColorAutomatic = kQxAutoColor;
    wxString m_strAutoColor;
    wxString m_strOtherColor;
    int m_nCommandID = -1;
    int m_nNumColumns = 0;
    wxSize m_BoxSize;
    int m_nRowHeight = 0;
    int m_nHorzMargin = 2;
    int m_nVertMargin = 2;
    int m_nHorzOffset = 2;
    int m_nVertOffset = 2;
    int m_iHot = -1;
    CQxColorButton* m_pParentBtn = nullptr;
    bool m_bTooltip = false;
    std::vector<CQxToolBarColorButton> m_cells;

protected:
    // Box size, row height and cells, once the window exists.
    virtual void SetUpCells();
    virtual void DrawCell(wxDC& dc, const CQxToolBarColorButton& cell) const;
    // Sends the command id to the owner.
    void NotifyOwner();
    void ClosePopup();
    void OnPaint(wxPaintEvent& event);
    virtual void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);

    // The enabled state an update handler of the command id asks for reaches every cell.
    void DoUpdateWindowUI(wxUpdateUIEvent& event) override;

    // A click began on a cell (the cut palette acts on the release only).
    bool m_bPressedOnCell = false;
    bool m_bCellsEnabled = true;
};

// The drop-down window of a colour button.
class CQxColorPopupMenu : public wxPopupTransientWindow {
public:
    CQxColorPopupMenu(wxWindow* parent, CQxColorBar* bar);
    ~CQxColorPopupMenu() override;
    CQxColorBar* GetMenuBar() const { return m_bar; }
    // Closes as a dismissal does: the button forgets it and it goes.
    void CloseMenu() { DismissAndNotify(); }

private:
    void OnDismiss() override;

    CQxColorBar* m_bar;
};

class CQxColorButton : public wxWindow {
public:
    CQxColorButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(80, 24));
    ~CQxColorButton() override;

    // Appends a colour unless the list holds it already.
    void AddColor(std::uint32_t color);
    void SetColor(std::uint32_t color);
    std::uint32_t GetColor() const { return m_Color; }
    // Stores the colour and tells the parent with the button's click command.
    virtual void UpdateColor(std::uint32_t color);
    // Opens the drop-down, or closes an open one.
    virtual void OnShowColorPopup();
    void EnableAutomaticButton(const wxString& label, std::uint32_t automatic, bool enable = true);
    void EnableOtherButton(const wxString& label, bool enable = true);
    // Called by the popup's palette when it goes.
    void PopupClosed() { m_pPopup = nullptr; }
    CQxColorPopupMenu* GetPopup() const { return m_pPopup; }

    // The colours of the drop-down (the toolkit's defaults fill it when empty).
    std::vector<std::uint32_t> m_Colors;
    // The program's list that AddColor fills; taken over into m_Colors on the first drop-down.
    std::vector<std::uint32_t> m_lstColors;
    bool m_bPaletteMade = false;
    int m_nColumns = 0;
    std::uint32_t m_ColorAutomatic = kQxAutoColor;
    wxString m_strAutoColorText;
    wxString m_strOtherText;
    bool m_bTooltip = false;
    bool m_bFillWhenDisabled = false;
    bool m_bCaption = false;
    wxString m_strCaption;

protected:
    // The palette the drop-down shows; the cut-colour button makes its own kind.
    virtual CQxColorBar* MakePopupBar();
    // Last settings of the drop-down's palette before it is created.
    virtual void ConfigurePopupBar(CQxColorBar& /*bar*/) {}
    virtual void Draw(wxDC& dc, const wxRect& rect) const;
    // The colour box's two frames inside area; the box left for the colour.
    static wxRect DrawColourFrame(wxDC& dc, const wxRect& area);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    std::uint32_t m_Color = kQxAutoColor;
    CQxColorPopupMenu* m_pPopup = nullptr;
};
