// The pick information pane: what the user picked in a 3-D view, as groups of read-only rows in a
// property grid below a tool bar. The rows are built by CPickPaneModel; this window shows them and
// fits its width to the widest value. Include only from files built with the toolkit.
#pragma once

#include "simstudio/shell/wx/PickPaneModel.h"
#include "simstudio/uikit/wx/QxDockablePane.h"

class wxPGProperty;
class wxPropertyGrid;
class wxToolBar;

class CPickWnd : public CQxDockablePane {
public:
    explicit CPickWnd(IPickKernel& kernel) : m_model(kernel) {}
    ~CPickWnd() override;

    // Makes the window with its grid, reads the standard point and the relative pick and shows the
    // reference points. The pane's own id (33014) is beyond the toolkit's window ids: the main window
    // knows the pane by its docking name.
    bool Create(wxWindow* parent, const wxString& caption);

    void Clear();
    void ReadRelativePick() { m_model.ReadRelativePick(); }
    void ReadStdPoint() { m_model.ReadStdPoint(); }
    void ShowReferencePoints();
    void ShowPick();
    void ShowPickDetails();
    // The first top-level group with that id whose hidden index row carries `pickIndex` (any when
    // below 0); null when none.
    wxPGProperty* FindGroup(long groupId, long pickIndex) const;
    void FitWidth();

    CPickPaneModel& Model() { return m_model; }
    wxPropertyGrid* Grid() const { return m_pGrid; }
    wxToolBar* ToolBar() const { return m_pToolBar; }
    int CharWidth() const { return m_nCharWidth; }

private:
    void ShowModel();

    CPickPaneModel m_model;
    wxToolBar* m_pToolBar = nullptr;
    wxPropertyGrid* m_pGrid = nullptr;
    int m_nCharWidth = 0;
    int m_nWidestValue = 0;
};
