// The windows of the text-import format settings: the settings page with one tab per data kind,
// the tabs' format lists and the format editor with its column list. The logic lives in
// TextInputSetting.h. Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/TextInputSetting.h"
#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/colour.h>
#include <wx/panel.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

class CQxListCellEvent;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListEvent;
class wxNotebook;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

// The services the page's windows take from the program.
struct TextInputSettingEnv {
    // The expression calculator on a column's expression: true on OK with the new text.
    std::function<bool(wxWindow* owner, const std::wstring& expression, bool integer, std::wstring& result)>
        calculator;
    // Whether the application is idle for editing; empty: always.
    std::function<bool()> isInteractiveIdle;
    // Stores the manager's formats in the settings file.
    std::function<bool()> saveFormats;
    // Runs the editor modally (tests answer for the user); empty: the dialog's own modal loop.
    std::function<int(class CTextInputSettingDlg& dialog)> runEditor;
};

// The editor's column list.
class CTextInputSettingList : public CQxListCtrlEx {
public:
    CTextInputSettingList(wxWindow* parent, wxWindowID id, long style) : CQxListCtrlEx(parent, id, style) {}
};

class CTextInputSettingDlg : public CQxDialog {
public:
    CTextInputSettingDlg(wxWindow* parent, const CTextInputManager& manager, int dataKind,
                         const TextInputFormat& format, TextInputSettingEnv env = {});
    ~CTextInputSettingDlg() override;

    int DoModal();
    // After OK: the data kind and the edited copy.
    int DataKind() const { return m_model.DataKind(); }
    const TextInputFormat& Format() const { return m_model.Format(); }
    CTextInputSettingDlgModel& Model() { return m_model; }
    CTextInputSettingList* List() const { return m_pList; }

    // The fields as they stand in the controls.
    TextInputDlgFields ReadFields() const;
    // Re-enables the controls for the layout and header switches.
    void UpdateEnabling();
    // The column menu's command: a new column of that item.
    void AddColumnCommand(std::uint32_t command);
    // The context menu of a column chose a command.
    void RetypeColumnCommand(int column, std::uint32_t command);
    void SelectColumn(int column);
    void DeleteColumn();
    void MoveColumn(int step);
    // The double-click on the row: the calculator on the current column.
    void EditExpression();
    // The data-kind combo box chose an entry.
    void OnDataKindChosen();
    // The OK button: the format from the controls, then the dialog closes.
    void OnOK();

private:
    void ShowFormat();
    void BuildColumns();
    void OnCellInfo(CQxListCellEvent& event);
    void OpenColumnMenu(int column, const wxPoint& at);
    int ColumnAt(const wxPoint& listPoint) const;

    CTextInputSettingDlgModel m_model;
    TextInputSettingEnv m_env;
    // Cell colours of the system.
    wxColour m_window, m_windowText, m_highlight, m_highlightText;
    wxTextCtrl* m_pName = nullptr;
    wxChoice* m_pKind = nullptr;
    wxRadioButton* m_pDelimited = nullptr;
    wxRadioButton* m_pFixed = nullptr;
    wxTextCtrl* m_pStart = nullptr;
    wxTextCtrl* m_pHeader = nullptr;
    wxCheckBox* m_pHeaderCheck = nullptr;
    std::array<wxRadioButton*, 3> m_delimiters{};
    wxCheckBox* m_pCont = nullptr;
    wxChoice* m_pQuote = nullptr;
    CTextInputSettingList* m_pList = nullptr;
};

// One tab of the page: the formats of one data kind.
class CTextInputSetting;
class CTextInputSettingTab : public wxPanel {
public:
    using FormatBlock = CTextInputSettingTabModel::FormatBlock;
    static constexpr int kTemplateId = 768;

    CTextInputSettingTab(wxWindow* parent, CTextInputSetting& page, int dataKind);
    ~CTextInputSettingTab() override;

    int DataKind() const { return m_kind; }
    CQxListCtrlEx* List() const { return m_pList; }
    // The list shows the tab's formats again.
    void ShowFormats(int selectRow);
    int SelectedRow() const;
    void SelectRow(int row);

    void AddFormat();
    void EditFormat(int row);
    void DeleteFormat();
    void MoveFormat(int step);

private:
    void OnCellInfo(CQxListCellEvent& event);
    void PlaceControls(const wxSize& size);

    CTextInputSetting& m_page;
    int m_kind;
    CQxListCtrlEx* m_pList = nullptr;
    std::array<wxButton*, 5> m_buttons{};
};

// The settings page of the import formats.
class CTextInputSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 767;
    explicit CTextInputSetting(CTextInputManager& manager, TextInputSettingEnv env = {});
    ~CTextInputSetting() override;

    void OnInitPage() override;
    void OnOK() override;

    // Appends a copy to the tab of the kind, selects it there and shows that tab.
    void AddFormatToTab(int dataKind, const TextInputFormat& format);
    // Selects the row on the tab of the kind and shows that tab.
    void ShowPlace(const CTextInputSettingModel::Place& place);

    CTextInputSettingModel& Model() { return m_model; }
    const CTextInputManager& Manager() const { return m_manager; }
    const TextInputSettingEnv& Env() const { return m_env; }
    wxNotebook* Tabs() const { return m_pTabs; }
    CTextInputSettingTab* Tab(int dataKind) const { return m_tabs[dataKind == text_import::kCoordData ? 1 : 0]; }

private:
    CTextInputManager& m_manager;
    TextInputSettingEnv m_env;
    CTextInputSettingModel m_model;
    wxNotebook* m_pTabs = nullptr;
    std::array<CTextInputSettingTab*, 2> m_tabs{};
};

// The calculator the program gives the editor: the expression calculator dialog.
bool RunImportExpressionCalculator(wxWindow* owner, const std::wstring& expression, bool integer,
                                   std::wstring& result);
