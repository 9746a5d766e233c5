// The turning tool dialog's windows over the logic of ToolTurnModel, with its cutting-condition
// page. Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolTurnLaunch.h"
#include "simstudio/tooldlg/ToolTurnModel.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

#include <map>
#include <memory>

class CToolLoad;
class CToolLoadOpt;
class CToolTurnOutlineGrid;

class CToolBite : public WxToolTabDialog<ToolTurnView, ToolTurnDialog> {
public:
    CToolBite(const ToolMillEnv& env, ToolTurnCalls& turn, long channel, int newTool, wxWindow* parent, int library);
    ~CToolBite() override;

    // ToolTurnDialog
    void LoadFromPack(unsigned long mask, const tagGUIPackParams& pack, const double* points) override {
        m_model.LoadFromPack(mask, pack, points);
    }
    long Run() override;
    // Builds the window's state without running it (tests show it themselves).
    void Prepare();

    ToolTurnModel& Model() { return m_model; }
    void HandlePageMessage(int message, long wParam, long lParam) override;
    CToolCut* CutPage() const { return m_cut; }
    CToolLoad* LoadPage() const { return m_load; }
    CToolLoadOpt* LoadOptPage() const { return m_loadOpt; }
    // The outline grid of the kinds without a standard shape.
    CToolTurnOutlineGrid* OutlineGrid() const { return m_outline.get(); }
    // The illustration last shown in the control (image of bitmap 552), -1 for none.
    int ShownImage(int controlId) const;

    class CToolListReportPanel* ReportPage() const { return m_report; }

    // ToolTurnView
    bool CreateReportPage(std::uint32_t tabText, const tagGUIPackParams& usage) override;
    ToolCutModel* CreateCutPage(std::uint32_t tabText) override;
    ToolLoadModel* CreateLoadPage(const std::wstring& tabText) override;
    ToolLoadOptModel* CreateLoadOptPage(const std::wstring& tabText) override;
    bool InitPreview() override;
    void ShowImage(int controlId, int image) override;
    void ShowNoseIcon(int image) override { m_noseIcon = image; }

private:
    void BuildControls();
    void BindEvents();

    ToolTurnModel m_model;
    class CToolListReportPanel* m_report = nullptr;
    CToolCut* m_cut = nullptr;
    CToolLoad* m_load = nullptr;
    CToolLoadOpt* m_loadOpt = nullptr;
    std::unique_ptr<CToolTurnOutlineGrid> m_outline;
    std::map<int, int> m_images;
    int m_noseIcon = -1;
};

// Makes the catalogue's turning launchers open CToolBite with the program's services over the
// turning exports installed with the catalogue.
void InstallToolTurnDialogs(const ToolMillEnv& env);
