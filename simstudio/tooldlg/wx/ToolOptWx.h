// The optimisation page of the milling tool dialog as a tab page over the logic of ToolOptPage.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolOptPage.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

class CToolOpt : public CToolPageWnd {
public:
    static constexpr int kTemplateId = 541;
    CToolOpt(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, int decimals);
    ToolOptModel& Model() { return m_model; }

private:
    WxToolControls m_controls{*this};
    ToolOptModel m_model;
};
