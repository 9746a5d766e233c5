// The batch pane: the lines of the batch file with their states, shown through a virtual list that
// asks the runner for every cell; the pane keeps no copy of the commands. Include only from files
// that are built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDockablePane.h"

#include <memory>

class CQxBatch;
class CQxListCtrlEx;
class CQxListCellEvent;
class wxImageList;
class wxSizeEvent;
class wxToolBar;

class CBatchWnd : public CQxDockablePane {
public:
    static constexpr int kPaneId = 199;
    static constexpr int kCaptionString = 20493;
    static constexpr int kStateImages = 10;
    static constexpr int kToolBarId = 202;

    // Creates the pane with its tool bar and list in `parent`; `largeImages` picks the large state
    // images. The bar's commands go on to the parent.
    CBatchWnd(wxWindow* parent, bool largeImages = false);
    ~CBatchWnd() override;

    // The runner to show (not owned); none shows no rows. RefreshList follows.
    void SetBatch(const CQxBatch* runner);
    // The row count from the runner, then the column widths; called after a batch was read.
    void RefreshList();
    // Scrolls the list so that `row` is fully visible; called after every step.
    void EnsureVisible(long row);
    void SetColumnWidths();

    // The pane's caption text.
    static wxString Caption();

    CQxListCtrlEx* GetList() const { return m_wndList; }
    wxToolBar* GetToolBar() const { return m_wndToolBar; }

private:
    void OnGetCellInfo(CQxListCellEvent& event);
    void OnSize(wxSizeEvent& event);

    CQxListCtrlEx* m_wndList = nullptr;
    wxToolBar* m_wndToolBar = nullptr;
    std::unique_ptr<wxImageList> m_imageList;
    const CQxBatch* m_pBatch = nullptr;
};
