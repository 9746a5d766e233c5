// The modal tool-path DXF output dialog and the plot-output settings dialog. Include only from files
// built with the toolkit.
#pragma once

#include "simstudio/analysis/ToolPathOutModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>
#include <optional>

class CQxFilePathEdit;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

struct ToolPathOutEnv {
    bool imageVariant = false;
    // The kernel's message list as a dialog.
    std::function<void()> showMessages;
    // A message box of the string's text with an error icon.
    std::function<void(std::uint32_t)> showError;
    // Writes the remembered plane and rapid setting to the settings file.
    std::function<void()> saveSettings;
    // The save dialog of a file kind; null for the file dialog of the program.
    std::function<std::optional<std::wstring>(int kind, int pathIndex, const std::wstring& start)> chooseSaveFile;
};

class CToolpathDxf : public CQxDialog {
public:
    CToolpathDxf(wxWindow* parent, ToolPathOutCalls& kernel, ToolPathDxfSettings& settings, ToolPathOutEnv env);
    int DoModal() { return ShowModal(); }
    ToolPathDxfModel& Model() { return m_model; }
    void OnBrowse();
    void OnWrite();

private:
    void ApplyCoordRule();

    ToolPathDxfModel m_model;
    ToolPathOutEnv m_env;
    CQxFilePathEdit* m_path = nullptr;
    wxCheckBox* m_noRapid = nullptr;
    wxChoice* m_plane = nullptr;
    wxCheckBox* m_useCoord = nullptr;
    wxChoice* m_coord = nullptr;
};

class CToolpathOut : public CQxDialog {
public:
    CToolpathOut(wxWindow* parent, ToolPathOutCalls& kernel);
    int DoModal() { return ShowModal(); }
    ToolPathPlotModel& Model() { return m_model; }
    void OnOK();

private:
    ToolPathPlotModel m_model;
    wxTextCtrl* m_count = nullptr;
    wxCheckBox* m_switch = nullptr;
};
