// The user-defined milling tool's page window: its value box and the grid of its outline rows.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolMillUserParam.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

#include <functional>
#include <string>

class wxGrid;

// The layer choice of an outline page's drawing import when Shift was held: the layer dialog over the
// layers of the drawing the kernel has read.
std::function<bool(long& layer)> OutlineLayerChooser(wxWindow* owner, OutlineDxfCalls& kernel,
                                                     std::function<void()> showMessages);
// Button 1775 of an outline page: the DXF file dialog (kind 12); then import(path, Shift held).
void RunOutlineDxfButton(wxWindow* owner, const std::function<void(const std::wstring& path, bool shift)>& import);

class CToolMillUserParam : public WxToolPage<ToolMillParamWindow> {
public:
    CToolMillUserParam(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, ToolTurnCalls& points,
                       const CToolCatalog& catalog, int decimals);
    ToolMillUserParamModel& Model() { return m_model; }
    wxGrid* Grid() const { return m_grid; }
    // The grid shows the rows again.
    void RefreshRows();
    // The outline from the drawing at path, the layer asked for when shift is set; the grid shows it.
    bool ImportDxfFile(const std::wstring& path, bool shift);

    bool CreateWindow() override;
    void ShowKindPicture(int cell) override { m_picture = cell; }
    int Picture() const { return m_picture; }

private:
    ToolMillUserParamModel m_model;
    ToolTurnCalls& m_points;
    int m_decimals;
    wxGrid* m_grid = nullptr;
    int m_picture = -1;
};
