// Cut colours chosen by number: the kernel paints machined material in a numbered list of colours
// that may hold one colour under several numbers, so these controls select by index, not by value.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxColorControls.h"

#include <functional>

class wxArrayString;

// Reads the current cut-colour list (the kernel's, after the settings file applied the stored colours);
// false when none can be read. Set by the application.
using QxCutColorSource = std::function<bool(std::vector<std::uint32_t>& colors)>;
void SetQxCutColorSource(QxCutColorSource source);
// Sets colors to the cut-colour list; the number of colours (0 when there is no source).
int GetCutColorList(std::vector<std::uint32_t>& colors);

class CQxCutColorBar : public CQxColorBar {
public:
    bool CreateControl(wxWindow* parent, const wxRect& rect, int id, int columns) override;
    void EnableEditMode() { m_bEditMode = true; }
    // Replaces the colours and, once the window exists, rebuilds and lays out the cells.
    void SetColorList(const std::vector<std::uint32_t>& colors);
    // One text per group of numbers sharing a colour, "1,3,6" (one-based, first number first).
    void GetDuplicateGroups(wxArrayString& groups) const;

    void Rebuild() override;
    void SelectColor(std::uint32_t color) override;
    bool OnSendCommand(const CQxToolBarColorButton& cell) override;

    // The fixed palette's columns: a positive request as given, 12 for 12 colours or more, else the
    // largest count whose rows fit the rectangle's height, or -1.
    static int ColumnsFor(int requested, int colorCount, const wxSize& rect, int horzOffset, int vertOffset);
    // The numbered cells' side at a horizontal dots-per-inch.
    static int NumberedBoxSide(double dpi);

    int m_nSelectedIndex = -1;
    bool m_bNumbered = true;
    bool m_bHotNumber = false;
    bool m_bEditMode = false;

protected:
    void SetUpCells() override;
    void DrawCell(wxDC& dc, const CQxToolBarColorButton& cell) const override;
    void OnLeftUp(wxMouseEvent& event) override;
    // Marks the cell of the selected index (only that one among equal colours).
    void MarkSelected();
};

class CQxCutColorButton : public CQxColorButton {
public:
    CQxCutColorButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxSize(80, 24));

    void OnShowColorPopup() override;
    // The number shown on the colour box: the selected index plus 1.
    wxString NumberText() const { return wxString::Format("%d", m_nSelectedIndex + 1); }

    int m_nSelectedIndex = 0;
    bool m_bShowNumber = true;
    bool m_bHotNumber = false;

protected:
    CQxColorBar* MakePopupBar() override;
    void ConfigurePopupBar(CQxColorBar& bar) override;
    void Draw(wxDC& dc, const wxRect& rect) const override;
};
