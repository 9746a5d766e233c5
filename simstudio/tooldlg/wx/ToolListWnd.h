// The tool-list pane: the tree of the kernel's tool lists below the pane's tool bar. The logic lives
// in CToolListTree; this window shows it. Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolListTree.h"
#include "simstudio/uikit/wx/QxDockablePane.h"

#include <memory>

class wxCommandEvent;
class wxContextMenuEvent;
class wxImageList;
class wxToolBar;
class wxTreeCtrl;
class wxTreeEvent;
class wxUpdateUIEvent;

// The tool-picture grid of the catalogue's colour strip as an image list (124 rows by 30 columns);
// null without a catalogue.
wxImageList* CreateToolPictureList();

// A window other than the pane and the tool-list setting dialog that item dialogs tell of a stored
// entry (the tool-library tabs).
class ToolEntryReceiver {
public:
    virtual ~ToolEntryReceiver() = default;
    virtual void OnToolEntryStored(long list, std::uint32_t kindBits) = 0;
};

// A definition dialog changed an entry (message 11040): `notify` is the window a request named (the
// pane, the tool-list setting dialog or a ToolEntryReceiver, as a toolkit window). False when it is
// none of them.
bool NotifyToolEntryChanged(void* notify, long list, std::uint32_t kindBit);

class CToolListWnd : public CQxDockablePane {
public:
    static constexpr int kPaneId = 193;
    static constexpr int kToolBarId = 676;
    static constexpr int kMenuId = 702;

    CToolListWnd(ToolListCalls& kernel, ToolListPaneHost& host);
    ~CToolListWnd() override;

    // Makes the tool bar and the tree and fills every list; false when the tree cannot be made.
    bool Create(wxWindow* parent, const wxString& caption);

    void FillTree(int list) { m_model->FillTree(list); }
    // The main frame's select permission (1 while a machine definition is loaded).
    void SetMountAllowed(int allowed) { m_model->SetMountAllowed(allowed); }
    // A definition dialog the pane opened changed an entry (message 11040).
    void OnEntryChanged(std::uint32_t kindBit) { m_model->OnEntryChanged(kindBit); }

    CToolListTree& Model() { return *m_model; }
    wxTreeCtrl* Tree() const { return m_pTree; }
    wxToolBar* ToolBar() const { return m_pToolBar; }

private:
    class TreeAdapter;
    void OnActivated(wxTreeEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);

    std::unique_ptr<TreeAdapter> m_adapter;
    std::unique_ptr<CToolListTree> m_model;
    ToolListCalls& m_kernel;
    ToolListPaneHost& m_host;
    wxTreeCtrl* m_pTree = nullptr;
    wxToolBar* m_pToolBar = nullptr;
    wxImageList* m_pPictures = nullptr;
};
