// The program's property grid: a name column that starts at a share of the width and then keeps the
// width the user gave it, an optional frame round the list, and a property edited with a slider.
// Include only from files built with the toolkit.
#pragma once

#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/slider.h>

#include "cutsolid/sltypes.h"

#include <string>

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

// What a point item's button needs of the program: whether a job runs, and the coordinate watch's
// user points. Set by the application.
class IQxPointWatch {
public:
    virtual ~IQxPointWatch() = default;
    virtual bool IsJobRunning() = 0;
    // Shows and activates the coordinate-watch pane.
    virtual void ShowCoordWatch() = 0;
    // Adds a user point; false when refused (the watch says why).
    virtual bool AddUserPoint(const std::wstring& name, const qxpos& point) = 0;
    // Reloads the pane's point list and checks the named point.
    virtual void ReloadAndCheck(const std::wstring& name) = 0;
};
void SetQxPointWatch(IQxPointWatch* watch);

// A grid item holding a point; its button adds the point to the coordinate watch.
class CQxPropertyGridProperty : public wxStringProperty {
public:
    CQxPropertyGridProperty(const wxString& label, const qxpos& point);

    const wxPGEditor* DoGetEditorClass() const override { return wxPGEditor_TextCtrlAndButton; }
    bool OnEvent(wxPropertyGrid* grid, wxWindow* control, wxEvent& event) override;
    void OnClickButton();
    wxString GetNameTooltip() const;
    // The user point's name of an item label: "StartPos", "EndPos" or "Pos".
    static std::wstring PointName(const wxString& label);

    double m_x, m_y, m_z;
};
