// The modal thickness check dialog. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/ThickModel.h"
#include "simstudio/analysis/wx/ModelCompWxControls.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>
#include <map>
#include <memory>

class wxGauge;
class wxTimer;

struct ThickHost {
    ThickCalls* kernel = nullptr;
    // The frame's thickness job with the dialog as its owner; false when none started.
    std::function<bool(double, const std::wstring&)> startThickCheck;
    // The loaded-files pane's work-file entry again.
    std::function<void()> refreshWorkFileEntry;
};

class CThick : public CQxDialog, public ModelCompWxJobView<ThickView> {
public:
    CThick(wxWindow* parent, const ModelCompEnv& env, const ThickHost& host);
    ~CThick() override;
    int DoModal();
    ThickModel& Model() { return m_model; }
    // The job's messages to its owner: started or ended, percent, finished with its result.
    void OnJobStartStop(bool started) { m_model.JobStartStop(started); }
    void OnJobProgress(int percent) { m_model.JobProgress(percent); }
    void OnJobFinished(long result) { m_model.JobFinished(result); }

    // ThickView
    void EndDialog(bool ok) override;
    std::optional<std::wstring> ChooseWorkFile(const std::wstring& name) override;
    bool StartThickCheck(double thickness, const std::wstring& path) override;
    void RefreshWorkFileEntry() override;

private:
    ThickHost m_host;
    ThickModel m_model;
};
