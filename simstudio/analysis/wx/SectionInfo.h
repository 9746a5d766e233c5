// The modal section information dialog. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/SectionInfoModel.h"
#include "simstudio/analysis/wx/ModelCompWxControls.h"
#include "simstudio/uikit/wx/QxDialog.h"

class CQxPointMenuButton;
class wxChoice;

// The dialog is the view of its own model: the model calls the overrides below, and the dialog
// forwards user actions to m_model.
class CSectionInfo : public CQxDialog, public ModelCompWxView<SectionInfoView> {
public:
    CSectionInfo(wxWindow* parent, const ModelCompEnv& env, SectionInfoCalls& kernel);
    ~CSectionInfo() override;
    int DoModal() { return ShowModal(); }
    SectionInfoModel& Model() { return m_model; }

    void FillKinds(const std::vector<std::pair<std::wstring, long>>& entries) override;
    void SelectKindIndex(int index) override;
    long SelectedKind() const override;
    std::optional<std::wstring> ChooseOutputFile(long fileKind, long pathIndex, const std::wstring& start) override;

private:
    SectionInfoModel m_model;
    // A child window, deleted by wxWidgets together with the dialog.
    wxChoice* m_kind = nullptr;
    // Index 0 belongs to the start point, 1 to the end point. Both are child windows too.
    CQxPointMenuButton* m_points[2] = {};
};
