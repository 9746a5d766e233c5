// The model comparison dialog of the SOLID (modal) and TURN (modeless) editions. Include only from
// files built with the toolkit.
#pragma once

#include "simstudio/analysis/ModelCompModel.h"
#include "simstudio/analysis/wx/ModelCompWxControls.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>
#include <map>
#include <memory>

class CQxPointMenuButton;
class wxGauge;
class wxTimer;

struct ModelCompStHost {
    ModelCompCalls* kernel = nullptr;
    std::function<bool()> startComparison;
    std::function<bool(const std::wstring&, const std::wstring&)> startWorkModel;
    std::function<void()> refreshWorkFileEntry;
    // After the save dialog of the compared stock: the path the add-in chosen for work files wrote
    // instead, none when no add-in saved it.
    std::function<std::optional<std::wstring>(const std::wstring&)> saveByAddIn;
    // Modeless only: the frame forgets the window and clears its interaction-mode bit.
    std::function<void()> forget;
};

class CModelComp : public CQxDialog, public ModelCompWxJobView<ModelCompView> {
public:
    // `modeless`: the TURN edition's window (Create), else a modal run (DoModal).
    CModelComp(wxWindow* parent, const ModelCompEnv& env, const ModelCompStHost& host, bool modeless);
    ~CModelComp() override;
    bool Create();
    int DoModal();
    ModelCompModel& Model() { return m_model; }
    // The job's messages to its owner.
    void OnJobStartStop(bool started) { m_model.JobStartStop(started); }
    void OnJobProgress(int percent) { m_model.JobProgress(percent); }
    void OnJobFinished(std::uint32_t word, long result) { m_model.JobFinished(word, result); }

    // ModelCompView
    void EndDialog(bool ok) override;
    void SetReadOnly(int id, bool readOnly) override;
    std::optional<std::wstring> ChooseFile(int kind, bool open, const std::wstring& start, bool storeInKernel) override;
    bool StartComparison() override;
    bool StartWorkModel(const std::wstring& source, const std::wstring& output) override;
    void RefreshWorkFileEntry() override;
    std::optional<std::wstring> SaveByAddIn(const std::wstring& path) override;
    std::uint32_t RunningJobWord() const override;
    bool BatchMode() const override;

private:
    void Build();
    void Retire();

    wxWindow* m_pParent;
    ModelCompStHost m_host;
    bool m_modeless;
    ModelCompModel m_model;
    CQxPointMenuButton* m_pick = nullptr;
    bool m_retired = false;
};
