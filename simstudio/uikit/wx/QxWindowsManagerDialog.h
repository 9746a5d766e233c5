// The window-list dialog of the main window: the views of the view area in the order they were
// opened, with the buttons to activate one, close, minimise, cascade or tile the selected ones.
// Include only from files built with the toolkit.
#pragma once

#include <wx/dialog.h>

#include <vector>

class CQxAreaChild;
class CQxViewArea;
class wxButton;
class wxListBox;

class CQxWindowsManagerDialog : public wxDialog {
public:
    // Button ids; the help button keeps the framework's item id.
    enum : int {
        kIdList = 16910,
        kIdActivate,
        kIdCloseWindows,
        kIdCascade,
        kIdTileHorizontally,
        kIdTileVertically,
        kIdMinimize,
        kIdHelp = 16921,
    };

    // The dialog over `area`'s children; the help button shows only with `showHelp`.
    CQxWindowsManagerDialog(wxWindow* parent, CQxViewArea* area, bool showHelp = false);
    ~CQxWindowsManagerDialog() override;

    // The listed children, in list order; the active one is selected when the dialog opens.
    const std::vector<CQxAreaChild*>& Listed() const { return m_listed; }
    std::vector<CQxAreaChild*> Selected() const;
    void Select(const std::vector<std::size_t>& rows);

    // What the buttons do. Activate (also OK) activates the one selected child and ends the dialog;
    // the others act on every selected child and refresh the list.
    void ActivateSelected();
    void CloseSelected();
    void MinimizeSelected();
    // The selected children are restored and arranged; the others are minimised out of the way.
    void CascadeSelected();
    void TileSelected(wxOrientation orientation);

private:
    void Fill();
    void UpdateButtons();
    // The selected children are restored, the others minimised.
    void KeepOnlySelected();
    void OnButton(wxCommandEvent& event);

    CQxViewArea* m_area;
    bool m_bShowHelp;
    wxListBox* m_pList = nullptr;
    std::vector<CQxAreaChild*> m_listed;
};
