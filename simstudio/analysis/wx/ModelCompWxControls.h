// The control-by-id side of the comparison, measurement, thickness, section and solid display
// dialogs on toolkit windows, and the program's services they share. Include only from files built
// with the toolkit.
#pragma once

#include "simstudio/analysis/ModelCompDialogView.h"

#include <wx/toplevel.h>
#include <wx/window.h>

class wxGauge;
class wxTimer;

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

// What the program lends the dialogs: its message list, view redraw, message pane and words.
struct ModelCompEnv {
    int decimals = 4;
    std::uint32_t productMode = 0;
    std::function<void()> showMessages;
    std::function<void()> redrawViews;
    std::function<void()> refreshMessagePane;
    std::function<std::uint32_t()> runningJobWord;
    std::function<std::uint32_t()> interactionModeWord;
    std::function<bool()> batchMode;
};

wxString ModelCompRes(std::uint32_t id);

// Reads and writes the controls of `self` by id: edits and combos by their text, check boxes, radio
// and toggle buttons by their state.
class ModelCompWxAccess {
public:
    explicit ModelCompWxAccess(wxWindow* self) : m_self(self) {}
    std::wstring Text(int id) const;
    void SetTextOf(int id, const std::wstring& text);
    bool Checked(int id) const;
    void SetCheckedOf(int id, bool checked);
    void Enable(int id, bool enable);
    void Show(int id, bool show);
    void Box(const std::wstring& text, ModelCompBoxIcon icon);

private:
    wxWindow* m_self;
};

// The common part of a dialog view over the toolkit: the controls by id and the env's services.
template <class View>
class ModelCompWxView : public View {
public:
    ModelCompWxView(wxWindow* self, const ModelCompEnv& env) : m_access(self), m_env(env) {}
    std::wstring GetText(int id) const override { return m_access.Text(id); }
    void SetText(int id, const std::wstring& text) override { m_access.SetTextOf(id, text); }
    bool IsChecked(int id) const override { return m_access.Checked(id); }
    void SetChecked(int id, bool checked) override { m_access.SetCheckedOf(id, checked); }
    void EnableControl(int id, bool enable) override { m_access.Enable(id, enable); }
    void ShowControl(int id, bool show) override { m_access.Show(id, show); }
    void ShowMessageDialog() override {
        if (m_env.showMessages) m_env.showMessages();
    }
    void MessageBox(const std::wstring& text, ModelCompBoxIcon icon) override { m_access.Box(text, icon); }
    void RedrawViews() override {
        if (m_env.redrawViews) m_env.redrawViews();
    }
    void RefreshMessagePane() override {
        if (m_env.refreshMessagePane) m_env.refreshMessagePane();
    }

protected:
    ModelCompWxAccess m_access;
    ModelCompEnv m_env;
};

// The progress bar and timers of a dialog whose job runs in the background: the bar steps round by
// the step the model sets, each timer's tick goes to `onTimer` with its id.
class ModelCompJobProgress {
public:
    ModelCompJobProgress(wxWindow& owner, std::function<void(int id)> onTimer);
    ~ModelCompJobProgress();
    // Makes the bar (range 100) as a child of the owner.
    wxGauge* Create(int id);
    void Show(bool show);
    void Set(int position);
    void SetStep(int step) { m_step = step; }
    void Step();
    void StartTimer(int id, int milliseconds);
    void StopTimer(int id);
    void StopAll();

private:
    wxWindow& m_owner;
    std::function<void(int)> m_onTimer;
    wxGauge* m_gauge = nullptr;
    int m_step = 5;
    std::map<int, std::unique_ptr<wxTimer>> m_timers;
};

// The job part of a dialog view over the toolkit: the progress bar and timers (each tick to
// `onTimer`) and the Close command, which the window's close button follows.
template <class View>
class ModelCompWxJobView : public ModelCompWxView<View> {
public:
    void ShowProgress(bool show) override { m_progress.Show(show); }
    void SetProgress(int position) override { m_progress.Set(position); }
    void SetProgressStep(int step) override { m_progress.SetStep(step); }
    void StepProgress() override { m_progress.Step(); }
    void StartTimer(int id, int milliseconds) override { m_progress.StartTimer(id, milliseconds); }
    void StopTimer(int id) override { m_progress.StopTimer(id); }
    void EnableCloseCommand(bool enable) override {
        m_closeEnabled = enable;
        m_window.EnableCloseButton(enable);
    }

protected:
    ModelCompWxJobView(wxTopLevelWindow* self, const ModelCompEnv& env, std::function<void(int id)> onTimer)
        : ModelCompWxView<View>(self, env), m_window(*self), m_progress(*self, std::move(onTimer)) {}

    wxTopLevelWindow& m_window;
    ModelCompJobProgress m_progress;
    bool m_closeEnabled = true;
};
