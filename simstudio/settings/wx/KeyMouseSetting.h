// The key-and-mouse page of the settings sheet: a tab for the view operations' key and mouse
// bindings and one for the run commands' shortcut keys, saved into the settings file at the sheet's
// OK and exchanged with separate key-and-mouse files. Include only from toolkit files.
#pragma once

#include "simstudio/settings/Shortcuts.h"
#include "simstudio/settings/ViewOpeAction.h"
#include "simstudio/settings/wx/ViewOpeSetting.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <memory>
#include <string>
#include <vector>

class wxButton;
class wxNotebook;

// The shortcut tab: the run commands' function keys in a list, edited one by one with the binding
// dialog in its shortcut kind. Shortcuts saved at OK take effect at the next start.
class CShortcutSetting : public wxPanel, public IBindingConflictCheck, public IKeyMouseTab {
public:
    static constexpr int kTemplateId = 808;
    CShortcutSetting();
    ~CShortcutSetting() override;

    // Builds the controls and takes the shortcuts of the settings file.
    void OnInitDialog();
    void FillList(int select);
    // Adds (add) or changes list item `index` through the binding dialog.
    void EditShortcut(bool add, int index);
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnDefault();

    int CheckBinding(int operation, int input, int combination) override;
    void StoreBindings(const std::shared_ptr<CEnvFile>& file, bool apply) override;
    void LoadBindings(const std::shared_ptr<CEnvFile>& file) override;

    wxListCtrl* List() const { return m_pList; }
    const ShortcutSettingModel& Model() const { return m_model; }

protected:
    virtual int RunBindingDialog(CViewOpeSettingDlg& dialog);

private:
    void OnCharHook(wxKeyEvent& event);
    int SelectedItem() const;

    ShortcutSettingModel m_model;
    CShortcutKeyAction m_action;
    wxListCtrl* m_pList = nullptr;
};

class CKeyMouseSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 827;
    CKeyMouseSetting();
    ~CKeyMouseSetting() override;

    void OnInitPage() override;
    // Writes both tabs into the settings file and applies the view bindings at once.
    void OnOK() override;

    // The export and import buttons ask for a path and call these; the messages tell the outcome.
    void OnExport();
    void OnImport();
    bool ExportTo(const std::wstring& path);
    bool ImportFrom(const std::wstring& path);

    wxNotebook* Tabs() const { return m_pTabs; }
    CViewOpeSetting* ViewOpeTab() const { return m_pViewOpe; }
    CShortcutSetting* ShortcutTab() const { return m_pShortcut; }

protected:
    // The tabs, in tab order; each is made and initialised here, null when it cannot be.
    virtual CViewOpeSetting* MakeViewOpeTab();
    virtual CShortcutSetting* MakeShortcutTab();
    // The chosen path of a key-and-mouse file; empty when the user cancelled.
    virtual std::wstring ChooseFile(bool open);

private:
    std::vector<IKeyMouseTab*> TabsInOrder() const;

    wxNotebook* m_pTabs = nullptr;
    CViewOpeSetting* m_pViewOpe = nullptr;
    CShortcutSetting* m_pShortcut = nullptr;
    bool m_bBuilt = false;
};
