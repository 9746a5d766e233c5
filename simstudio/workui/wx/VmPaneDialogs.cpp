// The machine-model pane's dialogs: the modeless axis-move dialog and the modal ones its commands run.
#include "simstudio/workui/wx/VmPropertiesWnd.h"

#include "simstudio/workui/wx/VmCompBatchAdd.h"
#include "simstudio/workui/wx/VmCompShape.h"
#include "simstudio/workui/wx/VmMchCoord.h"
#include "simstudio/workui/wx/VmMoveAxis.h"
#include "simstudio/workui/wx/VmProperty.h"
#include "simstudio/workui/wx/VmSetColDetail.h"
#include "simstudio/workui/wx/VmSetSpec.h"

// Updates the frame's render option word, then opens the dialog with callbacks into this pane.
// They capture the pane by pointer, so it must outlive the dialog.
bool CVmPropertiesWnd::CreateMoveAxis() {
    const long word = VmMoveAxisRenderOn(m_kernel, m_frame.RenderOptionWord());
    m_frame.SetRenderOptionWord(word);
    VmMoveAxisOwner owner;
    owner.post = [this](unsigned message, long wParam) { PostToPane(message, wParam); };
    owner.redrawViews = [this] { m_frame.RedrawViews(); };
    owner.refreshMessagePane = [this] { m_frame.RefreshMessagePane(); };
    owner.close = [this] { CloseMoveAxis(); };
    auto* dialog = new CVmMoveAxis(m_kernel, std::move(owner));
    // A dialog that could not be created is destroyed here and never reaches m_pMoveAxis, so that
    // pointer stands only for a window that was really made.
    if (!dialog->Create(this)) {
        dialog->Destroy();
        return false;
    }
    m_pMoveAxis = dialog;
    dialog->Show();
    return true;
}

void CVmPropertiesWnd::ActivateMoveAxis() {
    if (m_pMoveAxis == nullptr) return;
    m_pMoveAxis->Raise();
    m_pMoveAxis->SetFocus();
}

// Calling this with no dialog open does nothing, and clearing the pointer makes a repeated call
// harmless.
void CVmPropertiesWnd::DestroyMoveAxis() {
    if (m_pMoveAxis == nullptr) return;
    // The toolkit deletes the dialog once its window is gone.
    m_pMoveAxis->Destroy();
    m_pMoveAxis = nullptr;
}

// The folder in `choice` seeds the dialog. All three fields are written only after OK, so
// cancelling leaves them untouched.
bool CVmPropertiesWnd::RunBatchAdd(VmBatchAddChoice& choice) {
    CVmCompBatchAdd dialog(this, choice.folder);
    if (dialog.DoModal() != wxID_OK) return false;
    choice.folder = dialog.m_folder;
    choice.fileType = dialog.m_chosenType;
    choice.files = dialog.m_chosenPaths;
    return true;
}

bool CVmPropertiesWnd::RunSetSpecList() {
    CVmSetSpecList dialog(this, m_kernel, m_frame.DisplayDecimals());
    return dialog.DoModal() == wxID_OK;
}

bool CVmPropertiesWnd::RunMachineCoord() {
    CVmMchCoord dialog(this, m_kernel, m_frame.DisplayDecimals());
    return dialog.DoModal() == wxID_OK;
}

bool CVmPropertiesWnd::RunCollisionDetail() {
    CVmSetColDetail dialog(this, m_kernel);
    return dialog.DoModal() == wxID_OK;
}

// The chooser is kept by the grid and run later, so it relies on this pane still existing. `pack`
// is replaced only on OK, and the result tells the grid whether a shape was chosen.
void CVmPropertiesWnd::BindShapeChooser() {
    m_pGrid->SetShapeChooser([this](tagGUIPackParams& pack) {
        CVmCompShape dialog(this, m_kernel, [this] { m_frame.ShowMessageDialog(); });
        if (dialog.DoModal() != wxID_OK) return false;
        pack = dialog.Model().Pack();
        return true;
    });
}
