// The machine model's coordinate triads in a preview: the machine-coordinate dialog shows the
// model's machine triad, turned by the angles being edited, against the global one.
#include "nckernel/GuiPreview.h"

#include "cutsolid/sloverlay.h"
#include "machmodel/machmodel.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/workactions/MachineModel.h"

namespace {
constexpr long kMachineTriad = 0x08;
constexpr long kGlobalTriad = 0x10;

PreviewScene* MarkScene(long slot, long index) {
    if (index < 0 || index >= kPreviewSceneMarks) return nullptr;
    return GetPreviewScene(slot);
}
} // namespace

long guiCreatePreviewVmAxis(long slot, long index, long kind) {
    if ((kind & (kMachineTriad | kGlobalTriad)) == 0) return -1;
    if (const long made = CreatePreviewAxis(slot, index); made != 0) return made;
    SLglaxis* axis = GetPreviewScene(slot)->axes[index];
    SLglaxis triad{};
    // Without a model the marker stays as created.
    if (vmlGetVmAxis(GetKernelMachineModel().slot, kind, &triad) != 0) return 0;
    *axis = triad;
    // The scene places and turns its markers itself: it takes the triad's place and turn.
    PreviewScene* scene = GetPreviewScene(slot);
    scene->axisOrigin[index] = triad.position;
    scene->axisMatrix[index] = triad.matrix;
    return 0;
}

long guiSetPreviewVmAxisRotate(long slot, long index, const qxpos* angles) {
    if (angles == nullptr) return -1;
    PreviewScene* scene = MarkScene(slot, index);
    if (scene == nullptr || scene->axes[index] == nullptr) return 0;
    tagSLm4x4s turn;
    if (vmlCalcMchAxisMc(angles, &turn) == 0) scene->axisMatrix[index] = turn;
    return 0;
}
