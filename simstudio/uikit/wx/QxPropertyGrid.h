// The program's property grid: a name column that starts at a share of the width and then keeps the
// width the user gave it, an optional frame round the list, and a property edited with a slider.
// Include only from files built with the toolkit.
#pragma once

#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/slider.h>

class CQxSliderProp;

class CQxPropertyGridCtrl : public wxPropertyGrid {
public:
    CQxPropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxPG_DEFAULT_STYLE);

    // The name column's first width in percent of the grid's width; 0 leaves the toolkit's width.
    int m_nLeftColumnPercent = 0;
    // Frames the list area with a one-pixel line (taken up at the next size change).
    bool m_bBorder = false;

private:
    void OnSize(wxSizeEvent& event);
    void OnColumnDragged(wxPropertyGridEvent& event);

    // The name column's width once set, from the share or by the user; 0 before.
    int m_nameWidth = 0;
};

// The slider editing a CQxSliderProp: it takes the grid's background colour.
class CQxPropSliderCtrl : public wxSlider {
public:
    CQxPropSliderCtrl(wxWindow* parent, wxWindowID id, CQxSliderProp* property, int value, const wxPoint& pos,
                      const wxSize& size, const wxColour& background);

    CQxSliderProp* GetProperty() const { return m_property; }
    const wxColour& GetBackColour() const { return m_backColour; }

private:
    wxColour m_backColour;
    CQxSliderProp* m_property;
};

// An integer property edited with a horizontal slider of the range 0 to 100.
class CQxSliderProp : public wxIntProperty {
public:
    CQxSliderProp(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL, long value = 0);

    const wxPGEditor* DoGetEditorClass() const override;
    // Takes the slider's position as the value; true when it changed (the grid is then told).
    bool OnUpdateValue(CQxPropSliderCtrl& slider);

    // The slider editor, registered with the toolkit's grid on first use.
    static const wxPGEditor* SliderEditor();
};
