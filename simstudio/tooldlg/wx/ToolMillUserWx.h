// The user-defined milling tool's page window: its value box and the grid of its outline rows.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolMillUserParam.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

#include <functional>
#include <memory>
#include <vector>
#include <string>

class wxGrid;
class wxGridEvent;
class wxMenu;

// The context menu of an outline grid (the first submenu of menu 702) on its row-number cells, and
// its commands on the selected rows. changed runs after a command changed the rows.
class COutlineGridMenu {
public:
    COutlineGridMenu(wxGrid* grid, OutlinePointList& rows, const CToolCatalog& catalog, int decimals,
                     std::function<void()> changed);
    std::vector<int> SelectedRows() const;
    bool Enabled(int command) const;
    // pasteText: the text a paste takes instead of the clipboard's.
    void Run(int command, const std::wstring* pasteText = nullptr);
    void OnRightClick(wxGridEvent& event);
    // The grid shows the rows again.
    void Refresh();

private:
    wxMenu* BuildMenu(std::vector<int>& commands) const;

    wxGrid* m_grid;
    OutlinePointList& m_rows;
    const CToolCatalog& m_catalog;
    int m_decimals;
    std::function<void()> m_changed;
};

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
    // The grid's context menu.
    COutlineGridMenu* Menu() const { return m_menu.get(); }

    bool CreateWindow() override;
    void ShowKindPicture(int cell) override { m_picture = cell; }
    int Picture() const { return m_picture; }

private:
    ToolMillUserParamModel m_model;
    ToolTurnCalls& m_points;
    const CToolCatalog& m_catalog;
    int m_decimals;
    std::unique_ptr<COutlineGridMenu> m_menu;
    wxGrid* m_grid = nullptr;
    int m_picture = -1;
};
