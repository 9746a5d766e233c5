// The macro recorder dialog: a copy of the kernel's macro records on two pages, the recorded
// variables with their accesses and the tree of recorded calls with their counts. From either page
// a recorded block's NC line can be shown or the block made the break block of the run; the copy can
// be written as four text files. Modeless and single; include only from toolkit files.
#pragma once

#include "simstudio/nceditor/MdbgRecorderModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <string>

class CQxListCtrlEx;
class CQxListCellEvent;
class wxCheckBox;
class wxListEvent;
class wxNotebook;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;
class wxMenu;

enum : int {
    ID_MDBGREC_REFRESH = 1109,
    ID_MDBGREC_EXPORT = 1872,
    ID_MDBGREC_CLEAR_BREAK = 1086,
    ID_MDBGREC_BREAK_EDIT = 1022,
    ID_MDBGREC_TABS = 1071,
    ID_MDBGREC_ASSIGNS = 1150,
    ID_MDBGREC_REFERENCES = 1151,
    ID_MDBGREC_VAR_LIST = 1838,
    ID_MDBGREC_ACCESS_LIST = 2506,
    ID_MDBGREC_CALL_TREE = 2103,
    // Context menu: add to watch list 0 or 1, show the block, break at the block.
    ID_MDBGREC_WATCH0 = 33319,
    ID_MDBGREC_WATCH1 = 33320,
    ID_MDBGREC_SHOW_BLOCK = 33322,
    ID_MDBGREC_BREAK_AT = 33323,
    // The main window's messages: show source (macro-recorder source), break block, reload a watch.
    kMdbgRecMsgShowSource = 11054,
    kMdbgRecSourceFlag = 0x200,
    kMdbgRecMsgBreakBlock = 11063,
    kMdbgRecMsgReloadWatch = 11154,
};

class CMdbgRecorder;

// The base of the two pages; both share the dialog's copy of the records.
class CMdbgRecorderBase : public wxPanel {
public:
    CMdbgRecorderBase(CMdbgRecorder* dialog, wxWindow* parent, std::shared_ptr<MDBGRecords> records, int templateId);
    // Rebuilds the page from the copy.
    virtual void RefreshRecords() = 0;
    int GetTemplateId() const { return m_nTemplateId; }
    int ContextBlock() const { return m_nContextBlock; }

protected:
    // Commands 33322 and 33323: the dialog shows or breaks at the context block, which is then unset.
    void OnBlockCommand(int command);
    // The context menu's commands, the watch commands only when `withWatch`.
    void BuildContextMenu(wxMenu& menu, bool withWatch) const;

    CMdbgRecorder* m_pDialog;
    std::shared_ptr<MDBGRecords> m_records;
    int m_nTemplateId;
    int m_nContextBlock = -1;
};

class CMdbgRecorderVar : public CMdbgRecorderBase {
public:
    enum : int { kTemplateId = 823 };
    CMdbgRecorderVar(CMdbgRecorder* dialog, wxWindow* parent, std::shared_ptr<MDBGRecords> records);

    void RefreshRecords() override;
    // The access list follows the check boxes and the chosen variable.
    void ShowAccesses();
    void ChooseVariable(long row);
    // A double click on an access row; a right click sets the context block.
    void OnAccessDoubleClick(long row);
    void OnAccessRightClick(long row);
    // Commands 33319 and 33320: the chosen variable into the last row of watch list 0 or 1.
    void AddToWatch(int list);
    void OnCommand(int command);

    const MdbgRecorderVarModel& Model() const { return m_model; }
    CQxListCtrlEx* VarList() const { return m_pVarList; }
    CQxListCtrlEx* AccessList() const { return m_pAccessList; }
    wxCheckBox* AssignsBox() const { return m_pAssigns; }
    wxCheckBox* ReferencesBox() const { return m_pReferences; }

private:
    void OnCell(CQxListCellEvent& event);
    void OnVarSelected(wxListEvent& event);
    void ShowMenuAt(const wxPoint& screen);

    MdbgRecorderVarModel m_model;
    CQxListCtrlEx* m_pVarList = nullptr;
    CQxListCtrlEx* m_pAccessList = nullptr;
    wxCheckBox* m_pAssigns = nullptr;
    wxCheckBox* m_pReferences = nullptr;
};

class CMdbgRecorderCall : public CMdbgRecorderBase {
public:
    enum : int { kTemplateId = 824 };
    CMdbgRecorderCall(CMdbgRecorder* dialog, wxWindow* parent, std::shared_ptr<MDBGRecords> records);

    void RefreshRecords() override;
    void BuildCallTree();
    void FillCallCounts();
    // A double click on a tree item shows its block's NC line.
    void OnTreeDoubleClick(long ibn);
    // The context menu over the tree: the item under the point becomes the context block.
    void OnTreeContext(long ibn);
    void OnCommand(int command);

    wxTreeCtrl* CallTree() const { return m_pTree; }
    CQxListCtrlEx* CountList() const { return m_pCountList; }
    const std::vector<std::pair<std::wstring, int>>& CallCounts() const { return m_counts; }

private:
    void OnCell(CQxListCellEvent& event);
    void OnTreeActivated(wxTreeEvent& event);
    void OnTreeMenu(wxTreeEvent& event);

    wxTreeCtrl* m_pTree = nullptr;
    CQxListCtrlEx* m_pCountList = nullptr;
    std::vector<std::pair<std::wstring, int>> m_counts;
};

// What the dialog asks of its owner.
struct MdbgRecorderEnv {
    std::wstring userDataFolder; // ends with a separator
    std::function<void()> closed;
    std::function<void(const std::wstring&)> showInformation;
};

class CMdbgRecorder : public CQxDialog {
public:
    enum : int { kTemplateId = 807 };

    CMdbgRecorder(wxWindow* owner, MdbgRecorderEnv env);
    ~CMdbgRecorder() override;

    bool Create();
    // Takes the copy and builds both pages.
    bool OnInitDialog();
    void OnRefresh();
    void OnExport();
    void OnClearBreak() { SetBreakBlock(-1); }
    void OnShowBlock(long ibn);
    void OnBreakAtBlock(long ibn);
    void SetBreakBlock(long ibn);
    void ShowCurrentPage();
    // OK and Cancel: the break block is cleared, the owner forgets the dialog, the window goes.
    void OnOK();

    const std::shared_ptr<MDBGRecords>& Records() const { return m_records; }
    CMdbgRecorderVar* VarPage() const { return m_pVarPage; }
    CMdbgRecorderCall* CallPage() const { return m_pCallPage; }
    wxNotebook* Tabs() const { return m_pTabs; }
    wxTextCtrl* BreakEdit() const { return m_pBreakEdit; }

private:
    void CreatePages();

    MdbgRecorderEnv m_env;
    wxTextCtrl* m_pBreakEdit = nullptr;
    wxNotebook* m_pTabs = nullptr;
    CMdbgRecorderVar* m_pVarPage = nullptr;
    CMdbgRecorderCall* m_pCallPage = nullptr;
    std::shared_ptr<MDBGRecords> m_records;
    bool m_bClosing = false;
};
