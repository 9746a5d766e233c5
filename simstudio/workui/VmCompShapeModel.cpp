/*
 * Shows the current component's shape in an embedded shape selection and reads the edited shape
 * back into m_pack. Open must succeed in creating m_selection before Ok can return anything but
 * StayOpen; a failed preview turns Ok into a cancel.
 */
#include "simstudio/workui/VmCompShapeModel.h"

VmCompShapeModel::VmCompShapeModel(VmModelCalls& kernel, VmCompShapeHost& host)
    : m_kernel(kernel), m_host(host), m_pack(std::make_unique<tagGUIPackParams>()),
      m_available(std::make_unique<tagGUIPackParams>()) {}

VmCompShapeModel::~VmCompShapeModel() = default;

void VmCompShapeModel::Open() {
    *m_pack = tagGUIPackParams{};
    if (m_kernel.guiGetVmCompShape(m_pack.get()) < 0) return;
    // A cleared pack withholds no kind.
    *m_available = tagGUIPackParams{};
    ShapeSelectionRequest request;
    request.host = m_host.HostWindow();
    request.available = m_available.get();
    request.previewEnded = [this] { OnPreviewEnded(); };
    m_selection = OpenShapeSelection(request);
    if (!m_selection) return;
    m_selection->ShowStepButton();
    m_selection->SetShape(m_pack.get());
    if (m_selection->PreviewFailed()) m_host.ShowMessageDialog();
}

void VmCompShapeModel::OnPreviewEnded() {
    // The callback may arrive while OpenShapeSelection is still running, before m_selection is
    // set, hence the null test.
    if (m_selection && m_selection->PreviewFailed()) m_host.ShowMessageDialog();
}

VmCompShapeModel::OkResult VmCompShapeModel::Ok() {
    *m_pack = tagGUIPackParams{};
    if (!m_selection) return OkResult::StayOpen;
    if (m_selection->PreviewFailed()) {
        m_host.ShowMessageDialog();
        Cancel();
        return OkResult::Cancelled;
    }
    // A shape that can't be read keeps the dialog open with its preview still running.
    if (m_selection->GetShape(m_pack.get()) != 0) return OkResult::StayOpen;
    m_selection->EndPreview();
    return OkResult::Closed;
}

void VmCompShapeModel::Cancel() {
    if (m_selection) m_selection->EndPreview();
}
