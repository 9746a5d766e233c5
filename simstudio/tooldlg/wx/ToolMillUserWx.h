// The user-defined milling tool's page window: its value box and the grid of its outline rows.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolMillUserParam.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

class wxGrid;

class CToolMillUserParam : public CToolPageWnd, public ToolMillParamWindow {
public:
    CToolMillUserParam(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, ToolTurnCalls& points,
                       const CToolCatalog& catalog, int decimals);
    ToolMillUserParamModel& Model() { return m_model; }
    wxGrid* Grid() const { return m_grid; }
    // The grid shows the rows again.
    void RefreshRows();

    bool CreateWindow() override;
    void ShowKindPicture(int cell) override { m_picture = cell; }
    int Picture() const { return m_picture; }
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
    ToolMillUserParamModel m_model;
    int m_decimals;
    wxGrid* m_grid = nullptr;
    int m_picture = -1;
};
