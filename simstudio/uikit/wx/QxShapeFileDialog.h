// The file dialog of shape files (STEP, IGES, STL): opened in the system's choice of folder, it
// collects the chosen paths only, and for slots 1 and 3 offers a button that sets the tessellation
// of the typed STEP file before it is opened. The kernel's STEP options belong to the chosen file:
// any others are cleared after the choice and when the dialog goes. Include only from files built
// with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxFileDialog.h"

class CQxShapeFileDialog : public CQxFileDialog {
public:
    static constexpr int kOptionsButtonId = 2375;

    CQxShapeFileDialog(bool open, wxWindow* owner, int kind, int slot, bool multiSelect, int defaultFilter,
                       bool noExtraControls);
    ~CQxShapeFileDialog() override;

    int DoModal() override;
    // The options button, in open dialogs of slots 1 and 3.
    bool HasExtraControls() override;
    // The button below the toolkit's dialog.
    static wxWindow* CreateOptionsButton(wxWindow* parent);
    // The button's action for the dialog's current entry (1-based) and the typed name joined to the
    // current folder: STEP files of the first entry only; the options go to the kernel with the path.
    void OnOptionsButton(int filterIndex, const std::wstring& path);

protected:
    // The program's message with a warning or an error icon.
    virtual void ShowMessage(std::uint32_t id, bool error);

private:
    static void ClearKernelStepOptions();

    int m_nSlot;
};
