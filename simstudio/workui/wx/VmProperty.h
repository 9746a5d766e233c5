// The machine-model property grid window: a property grid mirroring VmPropertyModel's items, whose
// changes go back to the model. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxPropertyGrid.h"
#include "simstudio/workui/VmPropertyModel.h"

#include <functional>
#include <vector>

class CVmProperty : public CQxPropertyGridCtrl {
public:
    // The shape dialog of the shape item's button: true and the pack filled on OK.
    using ShapeChooser = std::function<bool(tagGUIPackParams& pack)>;

    CVmProperty(wxWindow* parent, wxWindowID id, VmModelCalls& kernel, VmPropertyHost& host);
    ~CVmProperty() override;

    // Builds the groups in their order and creates their properties.
    void BuildAll();
    // The grid shows the model's values and visibility.
    void Sync();
    long RefreshPositions();
    VmPropertyModel& Model() { return m_model; }
    // The property of item `index`, null before BuildAll.
    wxPGProperty* PropertyOf(int index) const;
    int IndexOf(const wxPGProperty* property) const;
    void SetShapeChooser(ShapeChooser chooser) { m_chooseShape = std::move(chooser); }
    // The shape item's button: the chooser runs; on OK the item reports a change.
    void OnShapeButton();
    // The description of the selected item, empty while the description area is off.
    wxString Description() const;

private:
    void OnChanged(wxPropertyGridEvent& event);
    void TakeValue(int index);
    void SyncItem(int index);

    VmPropertyModel m_model;
    std::vector<wxPGProperty*> m_properties;
    ShapeChooser m_chooseShape;
};
