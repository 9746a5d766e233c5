// The modal measurement collation dialog. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/MeasureCollateModel.h"
#include "simstudio/analysis/wx/ModelCompWxControls.h"
#include "simstudio/uikit/wx/QxDialog.h"

class CMeasureCollate : public CQxDialog, public ModelCompWxView<MeasureCollateView> {
public:
    CMeasureCollate(wxWindow* parent, const ModelCompEnv& env, MeasureCollateCalls& kernel);
    int DoModal() { return ShowModal(); }
    MeasureCollateModel& Model() { return m_model; }
    std::optional<std::wstring> ChooseDataFile(const std::wstring& start) override;

private:
    MeasureCollateModel m_model;
};
