// The combined holder's page of the holder dialog over the logic of ToolHolderCombParamModel. Include
// only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolHolderComb.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

class CQxImageList;
class CQxListCellEvent;
class CQxListCtrlEx;

// Page and model refer to each other: the constructor hands the page to the model as its window,
// and the events bound in CreateWindow call the model.
class CToolHolderCombParam : public WxToolPage<ToolHolderCombWindow> {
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

private:
    void InitButtons();
    void InitLists();
    void OnCellInfo(CQxListCellEvent& event);

    // Built with a reference to this page, so it must not outlive it.
    ToolHolderCombParamModel m_model;
    // Child windows, yet deleted by the destructor itself so that they go before the model they
    // query.
    CQxListCtrlEx* m_items = nullptr;
    CQxListCtrlEx* m_parts = nullptr;
    // Owned by the page and created in InitButtons.
    CQxImageList* m_images = nullptr;
};
