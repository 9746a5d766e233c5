// The holder dialog's windows over the logic of ToolHolderModel and the holder page of the ordinary
// holder kinds. Include only from files built with the toolkit.
#pragma once

#include <memory>

#include "simstudio/tooldlg/ToolHolderLaunch.h"
#include "simstudio/tooldlg/ToolHolderModel.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

class CToolHolderCombParam;
class COutlineGridMenu;
class wxGrid;

class CToolHolderParam : public WxToolPage<ToolHolderParamWindow> {
public:
    CToolHolderParam(wxWindow* parent, ToolPageOwner& owner, ToolHolderCalls& kernel, const CToolCatalog& catalog,
                     int decimals);
    ~CToolHolderParam() override;
    ToolHolderParamModel& Model() { return m_model; }
    // The user holder's outline rows.
    wxGrid* Grid() const { return m_grid; }
    // The grid shows the rows again.
    void RefreshRows();
    // The user holder's outline from the drawing at path, the layer asked for when shift is set.
    bool ImportDxfFile(const std::wstring& path, bool shift);
    // The outline grid's context menu.
    COutlineGridMenu* Menu() const { return m_menu.get(); }

    bool CreateWindow() override;
    void ShowKindPicture(int staticId, int image) override {
        m_pictureStatic = staticId;
        m_picture = image;
    }
    int Picture() const { return m_picture; }

private:
    ToolHolderParamModel m_model;
    ToolHolderCalls& m_kernel;
    const CToolCatalog& m_catalog;
    int m_decimals;
    wxGrid* m_grid = nullptr;
    std::unique_ptr<COutlineGridMenu> m_menu;
    int m_pictureStatic = 0;
    int m_picture = -1;
};

class CToolHolder : public WxToolDialog<ToolHolderView, ToolHolderDialog> {
public:
    CToolHolder(const ToolMillEnv& env, ToolHolderCalls& holder, ToolHolderDialogCalls& dialog, long channel,
                int newHolder, wxWindow* parent, int library);
    ~CToolHolder() override;

    long Open(int mode, long argument) override;
    // Prepares the state and builds the window without running it: false when it does not open.
    bool Prepare(int mode, long argument);

    ToolHolderModel& Model() { return m_model; }
    void HandlePageMessage(int message, long wParam, long lParam) override;
    CToolHolderParam* ParamPage() const { return m_param; }
    // The page of the combined holder; null for the other kinds.
    CToolHolderCombParam* CombPage() const { return m_comb; }

    CToolHolderParamBase* CreateParamPage(long kind) override;
    void PlaceParamPage() override;
    bool InitPreview() override;

private:
    void BuildControls();
    void BindEvents();

    ToolHolderCalls& m_holderKernel;
    ToolHolderModel m_model;
    wxWindow* m_placeholder = nullptr;
    CToolHolderParam* m_param = nullptr;
    CToolHolderCombParam* m_comb = nullptr;
    wxWindow* m_pageWnd = nullptr;
};

// Makes the catalogue's holder launchers open CToolHolder with the program's services over the
// holder exports installed with the catalogue.
void InstallToolHolderDialogs(const ToolMillEnv& env);
