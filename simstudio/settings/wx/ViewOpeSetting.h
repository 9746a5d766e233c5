// The view-operation tab of the key-and-mouse page: its two lists of key and mouse bindings over its
// own copy of the tables, the binding dialog that edits one binding (also for the shortcut tab),
// and what the tabs of the key-and-mouse page answer. Include only from toolkit files.
#pragma once

#include "simstudio/settings/ViewOpeAction.h"
#include "simstudio/settings/ViewOpeSettingModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <memory>

class CBindEdit;
class CEnvFile;
class CQxComboBox;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxKeyEvent;

// A window that answers the binding dialog's conflict check (message 11159): kBindingFree,
// kBindingTaken or kBindingKeysFull.
class IBindingConflictCheck {
public:
    virtual ~IBindingConflictCheck() = default;
    virtual int CheckBinding(int operation, int input, int combination) = 0;
};

// A tab of the key-and-mouse page: message 11160 puts its bindings into the settings-file object
// (with `apply` also into the running program), 11161 takes them from it.
class IKeyMouseTab {
public:
    virtual ~IKeyMouseTab() = default;
    virtual void StoreBindings(const std::shared_ptr<CEnvFile>& file, bool apply) = 0;
    virtual void LoadBindings(const std::shared_ptr<CEnvFile>& file) = 0;
};

class CViewOpeSettingDlg : public CQxDialog {
public:
    static constexpr int kTemplateId = 479;
    enum Kind : int { kKeyKind = 0, kMouseKind = 1, kShortcutKind = 2 };

    // The parent answers the conflict check when it is an IBindingConflictCheck.
    CViewOpeSettingDlg(int kind, wxWindow* parent, bool newBinding, int operation, int input, int combination,
                       int param);
    ~CViewOpeSettingDlg() override;

    // Creates the window and its controls (ShowModal does it when needed).
    bool CreateDialog();
    int ShowModal() override;

    // OK: the binding is taken when it is complete and the parent accepts it; otherwise the
    // dialog stays open.
    void OnOK();
    void OnOperationChanged();

    CBindEdit* KeyField() const { return m_pKey; }

    int m_nKind;
    wxWindow* m_pParentWnd;
    bool m_bNew;
    int m_nOperation;
    int m_nInput;
    int m_nCombination;
    int m_nParam;
    bool m_bCtrl;
    bool m_bShift;
    bool m_bAlt = false;
    std::unique_ptr<CViewOpeAction> m_pAction;

private:
    void OnInitDialog();
    void OnCharHook(wxKeyEvent& event);
    int ChosenOperation() const;
    void ShowReverse();

    CQxComboBox* m_pOperation = nullptr;
    wxChoice* m_pInput = nullptr;
    CBindEdit* m_pKey = nullptr;
    wxCheckBox* m_pCtrlBox = nullptr;
    wxCheckBox* m_pShiftBox = nullptr;
    wxCheckBox* m_pAltBox = nullptr;
    wxCheckBox* m_pReverse = nullptr;
};

class CViewOpeSetting : public CQxPropertyPage, public IBindingConflictCheck, public IKeyMouseTab {
public:
    static constexpr int kTemplateId = 478;
    CViewOpeSetting();
    ~CViewOpeSetting() override;

    void OnInitPage() override;

    void FillKeyList(int select);
    void FillMouseList(int select);

    // The buttons.
    void OnAddKey();
    void OnAddMouse();
    void OnEditKey();
    void OnEditMouse();
    void OnDeleteKey();
    void OnDeleteMouse();
    void OnKeyDefaults();
    void OnMouseDefaults();
    // Message 11015: edit row `row` of the key list (0) or the mouse list (1).
    void EditBinding(int list, int row);

    int CheckBinding(int operation, int input, int combination) override;
    void StoreBindings(const std::shared_ptr<CEnvFile>& file, bool apply) override;
    void LoadBindings(const std::shared_ptr<CEnvFile>& file) override;

    wxListCtrl* KeyList() const { return m_pKeyList; }
    wxListCtrl* MouseList() const { return m_pMouseList; }
    const ViewOpeSettingModel& Model() const { return m_model; }

    // 0 keys, 1 mouse: what the conflict check answers for.
    int m_nBindKind = 0;

protected:
    // Runs the binding dialog; wxID_OK when the user accepted a binding.
    virtual int RunBindingDialog(CViewOpeSettingDlg& dialog);

private:
    void OnCharHook(wxKeyEvent& event);
    static int SelectedRow(wxListCtrl* list);
    static void FillList(wxListCtrl* list, const std::vector<ViewOpeSettingModel::Row>& rows, int columns,
                         int select);

    ViewOpeSettingModel m_model;
    CViewOpeKeyAction m_keyAction;
    CViewOpeMouseAction m_mouseAction;
    wxListCtrl* m_pKeyList = nullptr;
    wxListCtrl* m_pMouseList = nullptr;
    bool m_bBuilt = false;
};
