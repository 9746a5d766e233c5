// What the frame's project-load job asks of the application: the project read, the machine file it
// names, and the project's tool files and programs once the machine is loaded.
#pragma once

#include "simstudio/shell/JobsSimstudio.h"

class CMainFrame;
class CSimstudioApp;

class CAppProjectLoad final : public IProjectLoadHost {
public:
    CAppProjectLoad(CSimstudioApp& app, CMainFrame& frame) : m_app(app), m_frame(frame) {}

    long LoadProject(const std::wstring& path) override;
    std::wstring ProjectMachineFile() override;
    // Headless there are no NC or macro panes to re-read after the machine load: the frame only
    // takes the channel count.
    void AfterMachineLoad() override;
    void AfterProjectLoad(bool loadFiles) override;
    void SetProjectContinuation(int state) override;
    void RestoreViewLayout() override;
    // The settings file a project names is not read headless: nothing is pending.
    std::wstring TakePendingSettingsMessage() override { return {}; }
    void AddKernelMessage(const std::wstring& text) override;
    // Kiv and Vorn outside batch runs only; headless the question is answered No, so the works keep
    // their density.
    void CheckWorkDensities() override;
    void ReadCustomCamFile() override;

private:
    CSimstudioApp& m_app;
    CMainFrame& m_frame;
};
