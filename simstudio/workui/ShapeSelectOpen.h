// The shape selection that host dialogs embed (the machine-model component's shape dialog, the shape
// choice for works and jigs): the program binds the opener to the toolkit's selection window; until
// then nothing opens.
#pragma once

#include <functional>
#include <memory>

struct tagGUIPackParams;

// One embedded shape selection, owned by its host dialog and living inside the host's window.
class ShapeSelection {
public:
    virtual ~ShapeSelection() = default;
    // The selection's toolkit window, a child of the host.
    virtual void* Window() = 0;
    // Selects the pack's kind and loads its values: 0, or -1 for a null pack or a value slot past
    // the pack's double count.
    virtual long SetShape(const tagGUIPackParams* pack) = 0;
    // The chosen shape as a shape pack: 0, or -1 with the pack untouched when nothing is chosen or
    // the last preview failed.
    virtual long GetShape(tagGUIPackParams* pack) = 0;
    // Stops the preview and releases the kernel's preview view; the host's confirm and cancel paths.
    virtual void EndPreview() = 0;
    virtual bool PreviewFailed() const = 0;
    // The STEP kind's button, hidden by the selection, for hosts that offer STEP.
    virtual void ShowStepButton() = 0;
};

struct ShapeSelectionRequest {
    // The host dialog's toolkit window; the selection is placed at (10, 10) of its client area.
    void* host = nullptr;
    // The kinds to withhold and the look, as the selection's available-kinds pack; null offers every
    // kind (IGES is never offered).
    const tagGUIPackParams* available = nullptr;
    // The chosen kind changed (its kind code).
    std::function<void(long kind)> kindChanged;
    // A preview build ended.
    std::function<void()> previewEnded;
};

using ShapeSelectionOpener = std::function<std::unique_ptr<ShapeSelection>(const ShapeSelectionRequest&)>;
void SetShapeSelectionOpener(ShapeSelectionOpener opener);
// Null when no opener is bound or the window could not be made.
std::unique_ptr<ShapeSelection> OpenShapeSelection(const ShapeSelectionRequest& request);
