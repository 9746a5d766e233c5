// The library browser: one kernel library narrowed to a sub-kind, from which entries are taken into
// a channel's lists. The logic lives in ToolSettingLibModel. Include only from files built with the
// toolkit.
#pragma once

#include "simstudio/tooldlg/ToolSettingLibModel.h"
#include "simstudio/tooldlg/wx/LibToolWx.h"

#include <wx/dialog.h>

#include <memory>

// Window and view in one object: the model knows only the ToolSettingLibView side, while callers
// use the dialog side.
class CToolSettingLib : public wxDialog, public ToolSettingLibView {
public:
    static constexpr int kTemplateId = 741;

    CToolSettingLib(long channel, long library, int subKind, wxWindow* parent, const LibToolEnv& env,
                    ToolSettingLibHost host = {});
    ~CToolSettingLib() override;

    // Needs no null test, as the constructor makes the model and nothing here releases it before
    // the destructor.
    void SetNotifyWindow(void* window) { m_model->SetNotifyWindow(window); }
    int DoModal() { return ShowModal(); }
    ToolSettingLibModel& Model() { return *m_model; }
    CQxListCtrlEx* List() const { return m_pList; }
    const LibSearchWidgets& SearchFields() const { return m_search; }

    // ToolSettingLibView
    void SetItemCount(int count) override;
    void ShowPath(const std::wstring& path) override;
    // This dialog has no field for the total, so the model's report is dropped.
    void ShowTotal(long) override {}
    void SetRedraw(bool on) override;
    void Repaint() override;
    void ShowMessageDialog() override;
    void ShowInformation(std::uint32_t stringId) override;
    LibAnswer Ask(std::uint32_t stringId, bool withCancel) override;
    std::optional<std::wstring> ChooseFile(bool save, int fileKind) override;
    void EnableSizeFilter(bool enable) override;
    void ShowSizeFilter(bool show) override;
    void FocusList() override;
    // Converted to wxWindow* first, because with two base classes the address can depend on the
    // type. Whoever receives the void* must cast it back to wxWindow* and to nothing else.
    void* Window() override { return static_cast<wxWindow*>(this); }

private:
    void OnCellInfo(CQxListCellEvent& event);
    void Finish();

    LibToolEnv m_env;
    // Declared after m_env, so it is destroyed first and the environment outlives it.
    std::unique_ptr<ToolSettingLibModel> m_model;
    // The list and the path field are children of the dialog, which deletes them.
    CQxListCtrlEx* m_pList = nullptr;
    wxTextCtrl* m_pPath = nullptr;
    LibSearchWidgets m_search;
    int m_redrawLocks = 0;
    bool m_closed = false;
};
