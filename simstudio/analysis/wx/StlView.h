// The modal STL view and its divided output dialog. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/StlViewModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>
#include <optional>

class CQxFilePathEdit;
class CQxPreview;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

struct StlViewEnv {
    bool imageVariant = false;
    std::function<void()> showMessages;
    // Yes or No to the question of a string id; true for Yes.
    std::function<bool(std::uint32_t)> askYesNo;
    // The model file to load (open dialog of the shape files, its STEP options passed to the kernel);
    // null for the program's dialog.
    std::function<std::optional<std::wstring>()> chooseModelFile;
    // Runs the load on a worker under a progress dialog and gives the kernel's result; null for the
    // program's progress dialog.
    std::function<long(const std::wstring&)> runLoad;
    std::function<std::optional<std::wstring>(int kind, int pathIndex, const std::wstring& start)> chooseSaveFile;
    // Registers no preview (the tests have no kernel views).
    bool noPreview = false;
};

class CStlViewDlg : public CQxDialog {
public:
    CStlViewDlg(wxWindow* parent, StlViewCalls& kernel, StlViewEnv env);
    ~CStlViewDlg() override;
    int DoModal() { return ShowModal(); }
    StlViewModel& Model() { return m_model; }

    void OnLoad();
    void LoadPath(const std::wstring& path);
    void OnValueCommitted();
    void OnStep(bool add);
    void OnReset();
    void OnStlOut();
    void OnDivOut();
    void Close();

private:
    void EnableModelControls(bool on);
    std::array<std::wstring, 6> ValueTexts() const;
    void ShowValues();
    std::optional<std::wstring> ChooseSave(const std::wstring& start);

    StlViewModel m_model;
    StlViewEnv m_env;
    CQxPreview* m_preview = nullptr;
    CQxFilePathEdit* m_path = nullptr;
    wxTextCtrl* m_values[6] = {};
    wxChoice* m_target = nullptr;
    wxTextCtrl* m_step = nullptr;
    wxTextCtrl* m_info = nullptr;
    std::wstring m_loadedPath;
};

class CStlViewDivOutDlg : public CQxDialog {
public:
    CStlViewDivOutDlg(wxWindow* parent, StlViewModel& model, StlViewEnv& env);
    int DoModal() { return ShowModal(); }
    void OnOutput();
    void OnBrowse(bool second);
    void Close();

private:
    StlViewModel& m_model;
    StlViewEnv& m_env;
    wxTextCtrl* m_position = nullptr;
    wxRadioButton* m_planes[3] = {};
    CQxFilePathEdit* m_paths[2] = {};
};
