#pragma once

// The machine model's checks after a move: its collisions and the axes beyond their strokes, each
// posted as a kernel message.

#include <cstdint>

struct tagVmErrList;
struct tagWrkJigItem;

// "CompID : %ld" (or the component's name), "AxisNo : %ld" or "%s [ Line : %ld ]" by the entry's
// kind: 1 when a place was written, 0 when the entry names none, -1 for null arguments.
long FormatVmErrorPlace(const tagVmErrList* entry, wchar_t* buffer, long size);
// The model's collision check to the target values: above 0 a collision; 0 without a model or with
// the check switched off; below 0 the model could not check the move (posted as -3151, and no
// tool-length search follows).
long CheckMachineModelCollision();
// Posts -3151 with the model's result for a move its collision check refused (a target that is no
// number, margins that give no step, more steps than the check takes), with the offending word.
void ReportUncheckedMachineModelMove(long result, long flags);
// In tool optimisation of the dexel editions, with a mill tool mounted on the model: the shortest
// working length (whole units from the current one up to twice the tool's length, -3154 beyond) with
// which the holder clears the machine, searched with the X, Y and Z axes moved along the tool's axis;
// the length stays raised, the axes go back. A length that is no number or needs more than 1,000,000
// steps posts -9998 and is not searched. A check the model cannot make ends the search with -3151.
void CollisionFreeProtrusionSearch();
// Every colliding pair as message -5020 (-5055 while tool optimisation runs in the dexel editions).
void ReportMachineModelCollisions(long flags);
// Every colliding pair the model's last check found as message `code` from `origin`, the pair's
// names added to the block's word.
void PostMachineModelCollisions(long code, long origin, long flags);
// Every axis beyond its stroke as message -5021 (-5056 while tool optimisation runs); flag bit 0 the
// short place text.
void ReportMachineModelStrokeErrors(long flags);
// The model's collisions at a posture (null spec axes: the kernel's), posted with the messages of a
// move by hand; a posture the model cannot check is posted as such.
void CheckMachineModelPosture(const double* axes, const double* specAxes);
// Moves the model to the kernel's axis values after clearing its show and error marks and the
// over-stroke flags, checked for collisions first when `check` is 1; the axes beyond their strokes are
// posted. The move's result.
long ApplyVmAxisValues(long check);

// In the dexel editions the work's component on the model shows and is checked as the revolved form of
// its stock while its spindle turns (`turning` not 0), else as its dexel stock: the model's result of
// the check shape; 0 in the other editions or without a model. Marks the model changed.
long ShowWorkItemSpecComp(const tagWrkJigItem* work, int16_t turning);
// Puts the item (kind 1 work, 2 jig, 3 chuck) of the set-up on the model's work set-spec component
// of that set-up, replacing what it carried for the item: 0 (also without a model), -1 for a work the
// edition gives no shape, -9998 when the model refuses, or the failure of building the work's facets.
long AttachWorkJigToMachineModel(int wud, int kind, tagWrkJigItem* item);
// The option that shows the tool path inside the machine model.
bool& ToolPathInMachineModel();
// With the option on and a model loaded: the model's "path" component is put afresh on the first
// set-up's work point, in program coordinates.
void AttachToolPathComponent();
