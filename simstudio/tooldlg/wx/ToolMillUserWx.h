// The user-defined milling tool's page window: its value box and the grid of its outline rows.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolMillUserParam.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

class wxGrid;

class CToolMillUserParam : public WxToolPage<ToolMillParamWindow> {
public:
    CToolMillUserParam(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, ToolTurnCalls& points,
                       const CToolCatalog& catalog, int decimals);
    ToolMillUserParamModel& Model() { return m_model; }
    wxGrid* Grid() const { return m_grid; }
    // The grid shows the rows again.
    void RefreshRows();

    bool CreateWindow() override;
    void ShowKindPicture(int cell) override { m_picture = cell; }
    int Picture() const { return m_picture; }

private:
    ToolMillUserParamModel m_model;
    int m_decimals;
    wxGrid* m_grid = nullptr;
    int m_picture = -1;
};
