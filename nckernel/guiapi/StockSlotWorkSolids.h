#pragma once

// The display solids that stand in for the stocks where no dexel stock is kept, and the steps of the
// interactive work edit on a stock slot's dexel model.

#include <cstdint>

#include "cutsolid/sltypes.h"
#include "nckernel/workactions/WorkJigItems.h"

struct tagSolid;

// Shape codes of work items beside the ones the work lists name.
inline constexpr int32_t kShapeCylinderEx = 0x2304;
inline constexpr int32_t kShapeCone = 0x2403;
inline constexpr int32_t kShapeConeEx = 0x2506;
inline constexpr int32_t kShapePrism = 0x2604;
inline constexpr int32_t kShapePrismEx = 0x2707;
inline constexpr int32_t kShapePyramid = 0x2805;
inline constexpr int32_t kShapePyramidEx = 0x2908;
inline constexpr int32_t kShapeFillet = 0x2A02;
inline constexpr int32_t kShapeFilletEx = 0x2B05;
inline constexpr int32_t kShapeRvl = 0x2F80;
inline constexpr int32_t kShapeDxf = 0x3080;
inline constexpr int32_t kShapeSwp = 0x3180;
inline constexpr int32_t kShapeIges = 0x3280;

// The sizes of a work item's shape that its display solid needs; the box is the item's own (model
// coordinates) for the shapes read from model files.
struct WorkSolidShape {
    int32_t shapeCode = 0;
    double first = 0;  // X length of a box, else the diameter
    double second = 0; // Y length of a box, else the second diameter
    double boxHeight = 0;
    double height = 0;
    double sideCount = 0;
    double sideAngle = 0;
    double filletHeight = 0;
    qxpos boxMin{0, 0, 0}, boxMax{0, 0, 0};
};

// The work solid of a slot; null when empty or outside 0-7.
tagSolid* GetWorkSolid(long slot);
// Frees one slot's work solid, or all eight for a negative slot.
void DestroyWorkSolids(long slot);
// Builds the slot's work solid at the program position (turned by `matrix` for the parametric
// shapes); 0, -1 for a null shape, a slot outside 0-7 or an unknown shape code, -100 without memory.
long BuildWorkSolid(long slot, const WorkSolidShape* shape, const qxpos* position, const tagSLm4x4s* matrix);
// Adds the flat (y = origin.y) profile of a revolved shape to the solid; 0 or the solid's error.
long BuildSolidProfile(tagSolid* solid, double top, double bottom, double height, qxpos origin);

// The work-edit step that ApplyWorkEditStep performs next.
inline constexpr int16_t kEditAnchor = 0;
inline constexpr int16_t kEditReverseX = 2;
inline constexpr int16_t kEditRotate = 3;
inline constexpr int16_t kEditRestore = 10;
inline constexpr int16_t kEditSave = 11;
inline constexpr int16_t kEditSaveAndReset = 12;
int16_t& WorkEditStepKind();

// Recomputes the slot's dexel posture and machine matrices; 0 or -9998 (origin 390/11, 390/12).
long UpdateStockPosture(long slot);
// The pending work-edit step on the slot's stock (angles may be null); 0, -9998 or -100.
long ApplyWorkEditStep(long slot, const qxpos* point, const double* angles);
// Frees the saved revolved form of the work edit (kernel end).
void FreeWorkEditSave();
