// The measuring ruler's modeless window: a property grid with the ruler's values, buttons that step
// the origin and the rotation, the quadrant presets, the straight view and the origin pick. The
// kernel draws the ruler; the window edits its record. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/RulerModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/propgrid/props.h>

#include <map>
#include <memory>

class CQxImageList;
class CQxPropertyGridCtrl;
class CRuler;
class wxAnyButton;
class wxButton;
class wxPGProperty;
class wxPropertyGridEvent;
class wxTextCtrl;
class wxToggleButton;

// The placement row: a button that opens the origin and direction menu.
class CRulerMenuProp : public wxStringProperty {
public:
    CRulerMenuProp(const wxString& label, CRuler* ruler);
    bool OnEvent(wxPropertyGrid* grid, wxWindow* control, wxEvent& event) override;
    // Shows the menu at a point of the grid's client area.
    void OnClickButton(const wxPoint& point);

private:
    CRuler* m_pRuler;
};

class CRuler : public CQxDialog, public RulerView {
public:
    CRuler(wxWindow* parent, RulerCalls& kernel, RulerHost& host);
    ~CRuler() override;

    // The window from template 618; 1 on success.
    int Create();
    void OnRulerPicked() { m_model.OnRulerPicked(); }
    // Close, Esc: the window goes.
    void OnCancel();
    // A command of the window's buttons or of the placement menu.
    void OnCommand(int id);
    // The placement menu as it opens: menu 606's first level with the three directions.
    std::unique_ptr<wxMenu> CreatePlacementMenu() const;
    CRulerModel& Model() { return m_model; }

    // RulerView
    std::wstring RowText(RulerRow row) const override;
    void SetRowText(RulerRow row, const std::wstring& text) override;
    std::uint32_t ColourValue() const override;
    void SetColourValue(std::uint32_t colour) override;
    bool PresetChecked(int id) const override;
    void CheckPreset(int id) override;
    std::wstring StepText() const override;
    void SetStepText(const std::wstring& text) override;
    bool PickChecked() const override;
    void SetPickChecked(bool checked) override;
    void FocusClose() override;

    CQxPropertyGridCtrl* m_pGrid = nullptr;
    wxPGProperty* m_pGroups[3] = {};
    wxTextCtrl* m_pStep = nullptr;
    wxButton* m_pClose = nullptr;
    std::map<int, wxAnyButton*> m_buttons;
    wxPGProperty* m_pColour = nullptr;
    std::map<RulerRow, wxPGProperty*> m_rows;

    // Menu items carry the command less this offset (the toolkit's ids end below 32767).
    static constexpr int kMenuIdOffset = 20000;

private:
    void BuildGrid();
    void OnGridChanged(wxPropertyGridEvent& event);

    CRulerModel m_model;
    std::unique_ptr<CQxImageList> m_pPresetImages;
    std::unique_ptr<CQxImageList> m_pStepImages;
    bool m_destroyed = false;
};
