// The work recorder's page of the settings sheet: when the recorder stores a state, for which
// subprograms (the loaded programs listed with check boxes) and in which folder. It reads the
// kernel's settings when it is built and writes them at OK; Cancel leaves the kernel as it was.
// Include only from toolkit files.
#pragma once

#include "simstudio/settings/WorkRecorderSettingModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

class CQxListCtrlEx;
class CQxListCellEvent;

class CWorkRecorderSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 787;
    static constexpr int kListId = 2587;
    static constexpr int kFolderId = 1022;
    static constexpr int kBrowseId = 2292;
    using TargetProgram = WorkRecorderSettingModel::TargetProgram;

    CWorkRecorderSetting();

    void OnInitPage() override;
    void OnOK() override;

    // Radios enabled only with the subprogram-end trigger; the list drawn disabled outside the
    // checked-programs mode.
    void UpdateEnable();
    // A click in the list: a hit check box in column 0 of a valid row flips that program.
    void OnListClick(long row, long column, bool checkBoxHit);
    void OnBrowse();
    // The folder the browser opens on: the edit's text, else the current project's folder.
    wxString BrowseStartFolder() const;

    const WorkRecorderSettingModel& Model() const { return m_model; }
    CQxListCtrlEx* List() const { return m_list; }

private:
    void OnListGetCell(CQxListCellEvent& event);
    int32_t CheckedTriggers() const;
    int32_t CheckedMode() const;

    WorkRecorderSettingModel m_model;
    CQxListCtrlEx* m_list = nullptr;
};
