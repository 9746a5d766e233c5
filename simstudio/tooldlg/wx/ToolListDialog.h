// The tool-list setting dialog with its milling and turning pages. The logic lives in
// CToolSettingModel; this window shows it. Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolListSetting.h"

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <optional>

class CQxListCellEvent;
class CQxListCtrlEx;
class wxButton;
class wxChoice;
class wxImageList;
class wxNotebook;
class wxPanel;
class wxTextCtrl;
class wxToggleButton;

// What the dialog takes from the program beside the kernel.
struct ToolListDialogEnv {
    std::uint32_t productMode = 0;
    int decimals = 4;
    std::function<void()> showMessages;
    // The main frame's question before the tool data of the list are replaced: false on Cancel.
    std::function<bool(int list)> querySaveModified;
    std::function<void(bool)> setToolModified;
    std::function<void()> setAttachmentModified;
    std::function<void()> refreshWatchedToolFile;
    // The whole-list commands' kernels: offsets and the tool libraries (none: those commands are off),
    // and the folder relative library paths start from.
    ToolOffsetCalls* offsetKernel = nullptr;
    LibToolCalls* libraryKernel = nullptr;
    std::wstring libraryBase;
    // The question to save a modified library of the kind: false on Cancel.
    std::function<bool(long library)> querySaveLibrary;
    std::function<void(long library)> setLibraryModified;
};

// The dialog's side of NotifyToolEntryChanged (ToolListWnd.h): false when `window` is not a dialog.
bool NotifyToolSettingChanged(wxWindow* window, long list, std::uint32_t kindBit);

class CToolListDialog : public wxDialog, public ToolSettingView {
public:
    static constexpr int kTemplateId = 704;
    static constexpr unsigned kMsgItemChanged = 11040;

    CToolListDialog(wxWindow* parent, ToolListCalls& kernel, int allowSelect, ToolListDialogEnv env);
    ~CToolListDialog() override;

    int DoModal();
    // A definition dialog changed an entry (message 11040).
    void OnItemChanged(std::uint32_t kindBit) { m_model.OnItemChanged(kindBit); }

    CToolSettingModel& Model() { return m_model; }
    CQxListCtrlEx* List() const { return m_pList; }
    wxChoice* Chooser() const { return m_pChooser; }
    wxNotebook* Tabs() const { return m_pTabs; }
    // The page of a kind, null when the product mode has none.
    wxPanel* Page(ToolSettingPage page) const;
    // The pages' list index (where new items go).
    int PagesList() const { return m_pagesList; }
    // A page button as the user presses it.
    void PressPageButton(ToolSettingPage page, int id);
    // The command of a control id as the user gives it.
    void RunCommand(int id);
    bool Destroy() override;

    // ---- ToolSettingView ----
    void SetRowCount(int rows) override;
    void SetRedraw(bool on) override;
    void SetPathText(const std::wstring& path) override;
    void SelectListInChooser(int list) override;
    void CheckAllShowButtons() override;
    std::vector<int> SelectedRows() const override;
    void DeselectAllRows() override;
    void SelectAndFocusRow(int row) override;
    void FocusList() override;
    void SetPagesList(int list) override { m_pagesList = list; }
    void ShowMessageDialog() override;
    void ShowError(std::uint32_t stringId) override;
    void ShowInformation(std::uint32_t stringId) override;
    ToolSettingAnswer AskYesNo(std::uint32_t stringId) override;
    bool ShiftHeld() const override;
    bool QuerySaveModified(int list) override;
    std::optional<ChosenFile> ChooseToolFile(bool save, int list) override;
    void SetToolModified(bool modified) override;
    void SetAttachmentModified() override;
    void RefreshWatchedToolFile() override;
    // The dialog as a toolkit window: what requests carry as parent and notify window.
    void* Window() override { return static_cast<wxWindow*>(this); }
    long ImportOffsetText(CTextInput& parser) override;
    bool QuerySaveLibrary(long library) override;
    void SetLibraryModified(long library) override;

private:
    wxPanel* CreatePage(ToolSettingPage page);
    void OnCellInfo(CQxListCellEvent& event);
    // The offsets-from-tools menu below its button.
    void OpenOffsetsMenu();
    // Closes with the result unless a save question was cancelled.
    void CloseWith(int result);

    ToolListDialogEnv m_env;
    CToolSettingModel m_model;
    wxChoice* m_pChooser = nullptr;
    wxTextCtrl* m_pPath = nullptr;
    CQxListCtrlEx* m_pList = nullptr;
    wxNotebook* m_pTabs = nullptr;
    wxPanel* m_pMillPage = nullptr;
    wxPanel* m_pTurnPage = nullptr;
    std::vector<wxToggleButton*> m_showButtons;
    wxImageList* m_pPictures = nullptr;
    int m_pagesList = 0;
    int m_redrawLocks = 0;
    bool m_closed = false;
    bool m_opened = false;
};
