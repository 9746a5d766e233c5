// The component shape dialog without the toolkit: the kernel's current component's shape in the
// embedded shape selection, handed back as a shape pack on OK. It changes nothing in the kernel;
// the property grid's shape item applies the pack.
#pragma once

#include "simstudio/workui/ShapeSelectOpen.h"
#include "simstudio/workui/VmModelCalls.h"

#include <memory>

class VmCompShapeHost {
public:
    virtual ~VmCompShapeHost() = default;
    // The host dialog's toolkit window, in which the selection is placed.
    virtual void* HostWindow() = 0;
    // The kernel's message list (a failed preview's messages).
    virtual void ShowMessageDialog() = 0;
};

class VmCompShapeModel {
public:
    static constexpr long kStepKind = 0x3480;
    enum class OkResult { Closed, StayOpen, Cancelled };

    VmCompShapeModel(VmModelCalls& kernel, VmCompShapeHost& host);
    ~VmCompShapeModel();

    // Reads the shape and embeds the selection; without a shape (no model or component) the dialog
    // shows none and can only be cancelled.
    void Open();
    ShapeSelection* Selection() const { return m_selection.get(); }
    // A preview build ended.
    void OnPreviewEnded();
    // OK: the chosen shape into the pack; a failed preview shows the messages and cancels. Without a
    // selection OK does nothing.
    OkResult Ok();
    void Cancel();
    // The result, read after OK.
    const tagGUIPackParams& Pack() const { return *m_pack; }

private:
    VmModelCalls& m_kernel;
    VmCompShapeHost& m_host;
    std::unique_ptr<tagGUIPackParams> m_pack;
    std::unique_ptr<tagGUIPackParams> m_available;
    std::unique_ptr<ShapeSelection> m_selection;
};
