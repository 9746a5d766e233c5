// The work and jig assembly dialog: the kernel's assembly list as a tree, the selected item's
// position and angle, a kernel-drawn preview, and the commands of its context menu. Include only
// from files built with the toolkit.
#pragma once

#include "simstudio/analysis/AssemblyModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/treebase.h>

#include <memory>
#include <vector>

class CQxEdit;
class CQxImageList;
class CQxPointMenuButton;
class CQxPreview;
class wxMenu;
class wxTreeCtrl;
class wxTreeEvent;

class CAssem : public CQxDialog, public AssemblyView {
public:
    // `windowMessageType`: the event type under which the preview's binding posts window messages
    // (the pick, 3124) to the dialog; 0 when none reach it.
    CAssem(wxWindow* parent, AssemblyCalls& kernel, AssemblyHost& host, int mode, int decimals = 4,
           int windowMessageType = 0);
    ~CAssem() override;

    int DoModal();
    bool OnInitDialog();
    void OnOK();
    void OnCancelButton();
    // The tree's context menu as it opens, for the state the model gives.
    std::unique_ptr<wxMenu> CreateContextMenu(bool ctrlDown) const;
    void OnCommand(int id) { m_model.OnCommand(id); }
    void OnPreviewPick();
    CAssemModel& Model() { return m_model; }

    // AssemblyView
    void ClearTree() override;
    void AddTreeEntry(const std::wstring& label, long item, int image) override;
    void SelectTreeRow(int row) override;
    void SetTreeRowLabel(int row, const std::wstring& label) override;
    void FocusTree() override;
    std::wstring Text(int id) const override;
    void SetText(int id, const std::wstring& text) override;
    void Enable(int id, bool enable) override;
    long PreviewIndex() const override;
    void FitPreview() override;
    void RedrawPreview() override;
    void StopPreviewRedraw() override;

    wxTreeCtrl* m_pTree = nullptr;
    CQxPreview* m_pPreview = nullptr;
    CQxPointMenuButton* m_pPointButton = nullptr;
    std::vector<wxTreeItemId> m_rows;

    // Menu items carry the command less this offset (the toolkit's ids end below 32767).
    static constexpr int kMenuIdOffset = 20000;

private:
    int RowOf(const wxTreeItemId& item) const;
    void OnSelChanged(wxTreeEvent& event);
    void OnContextMenu(wxTreeEvent& event);

    CAssemModel m_model;
    std::unique_ptr<CQxImageList> m_pImages;
    bool m_bSelecting = false;
    bool m_initialised = false;
};
