// The combined holder's page of the holder dialog over the logic of ToolHolderCombParamModel. Include
// only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolHolderComb.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

class CQxImageList;
class CQxListCellEvent;
class CQxListCtrlEx;

class CToolHolderCombParam : public CToolPageWnd, public ToolHolderCombWindow {
public:
    CToolHolderCombParam(wxWindow* parent, ToolPageOwner& owner, ToolHolderCombCalls& kernel,
                         const CToolCatalog& catalog, int decimals);
    ~CToolHolderCombParam() override;
    ToolHolderCombParamModel& Model() { return m_model; }
    CQxListCtrlEx* List(int listId) const;

    bool CreateWindow() override;
    void SetRowCount(int listId, long rows) override;
    void RedrawList(int listId) override;
    std::vector<long> SelectedRows(int listId) const override;
    void SelectRow(int listId, long row) override;
    void FitColumns() override;

    std::wstring GetText(int id) const override { return m_controls.GetText(id); }
    void SetText(int id, const std::wstring& t) override { m_controls.SetText(id, t); }
    bool IsChecked(int id) const override { return m_controls.IsChecked(id); }
    void SetCheck(int id, bool on) override { m_controls.SetCheck(id, on); }
    void ShowControl(int id, bool s) override { m_controls.ShowControl(id, s); }
    void EnableControl(int id, bool e) override { m_controls.EnableControl(id, e); }
    void SetReadOnly(int id, bool r) override { m_controls.SetReadOnly(id, r); }
    void SetTextLimit(int id, int n) override { m_controls.SetTextLimit(id, n); }
    void ResetList(int id) override { m_controls.ResetList(id); }
    void AddListItem(int id, const std::wstring& t, long d) override { m_controls.AddListItem(id, t, d); }
    int ListCount(int id) const override { return m_controls.ListCount(id); }
    std::wstring ListText(int id, int i) const override { return m_controls.ListText(id, i); }
    long ListData(int id, int i) const override { return m_controls.ListData(id, i); }
    int GetSelection(int id) const override { return m_controls.GetSelection(id); }
    void SetSelection(int id, int i) override { m_controls.SetSelection(id, i); }
    void SetRedraw(int id, bool on) override { m_controls.SetRedraw(id, on); }
    void FocusControl(int id) override { m_controls.FocusControl(id); }
    void SendToOwner(int m, long w, long l) override { CToolPageWnd::SendToOwner(m, w, l); }
    void ShowMessageDialog() override { CToolPageWnd::ShowMessageDialog(); }
    void ShowErrorAt(int c, std::uint32_t s, int h) override { CToolPageWnd::ShowErrorAt(c, s, h); }

private:
    void InitButtons();
    void InitLists();
    void OnCellInfo(CQxListCellEvent& event);

    ToolHolderCombParamModel m_model;
    CQxListCtrlEx* m_items = nullptr;
    CQxListCtrlEx* m_parts = nullptr;
    CQxImageList* m_images = nullptr;
};
