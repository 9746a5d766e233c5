// The tool-load and load-option pages of the turning tool dialog as tab pages over the logic of
// ToolLoadPages. Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolLoadPages.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

class CToolLoad : public CToolPageWnd {
public:
    static constexpr int kTemplateId = 562;
    CToolLoad(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, int decimals);
    ToolLoadModel& Model() { return m_model; }

private:
    WxToolControls m_controls{*this};
    ToolLoadModel m_model;
};

class CToolLoadOpt : public CToolPageWnd {
public:
    static constexpr int kTemplateId = 580;
    CToolLoadOpt(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, int decimals);
    ToolLoadOptModel& Model() { return m_model; }

private:
    WxToolControls m_controls{*this};
    ToolLoadOptModel m_model;
};
