// The component batch add: a folder, a file type and the ticked shape files of that type in the
// folder (VmBatchAddModel). It only lists and collects; the pane adds the components. Include only
// from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/VmBatchAddModel.h"

#include <functional>
#include <string>
#include <vector>

class wxChoice;
class wxListCtrl;
class wxTextCtrl;

class CVmCompBatchAdd : public CQxDialog {
public:
    static constexpr int kTemplateId = 776;
    static constexpr int kBrowse = 2471;
    static constexpr int kTickAll = 1047;

    // `folder` is the folder the pane proposes.
    CVmCompBatchAdd(wxWindow* parent, std::wstring folder);
    ~CVmCompBatchAdd() override;

    void OnInitDialog();
    int DoModal();
    // The folder browser's button, the type box and the tick-all button.
    void OnBrowse();
    void OnTypeChanged();
    void OnTickAll();
    void OnOK();

    // The folder browser, replaceable for tests: true and the folder when one was chosen.
    std::function<bool(std::wstring& folder)> m_browseFolder;

    // Results after OK.
    std::wstring m_folder;
    std::vector<std::wstring> m_chosenPaths;
    int m_chosenType = 0;

    wxTextCtrl* FolderEdit() const { return m_pFolder; }
    wxChoice* TypeBox() const { return m_pTypes; }
    wxListCtrl* FileList() const { return m_pFiles; }

private:
    void FillList();
    void FitColumn();

    VmBatchAddModel m_model;
    wxTextCtrl* m_pFolder = nullptr;
    wxChoice* m_pTypes = nullptr;
    wxListCtrl* m_pFiles = nullptr;
};
