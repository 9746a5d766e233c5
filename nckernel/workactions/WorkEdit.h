#pragma once

// The work edit: a copy of the work's stock in a temporary work file before an edit, so that the
// edit can be cancelled (the work reloaded from the copy with its path and flags) or accepted.

#include <cstdint>
#include <string>

// Starts an edit: the save's result, -1 while an edit runs (the first copy stays); 0 and no edit
// for an id that no work has.
long SaveTmpWorkEditFile(int32_t id, int16_t restore);
// Cancels the edit: the reload's result, 0 without an edit or when the work is gone (the copy is
// dropped).
long RestoreWorkFromTmpEdit();
void DeleteTmpWorkEditFile();
std::wstring GetTmpWorkEditFileName();

// Ends a work edit: every work's stock back at its setting position, then the scene box widened by
// the four set-ups (an empty one adds the origin). The status of the last work (-9999 when its stock
// could not be placed), or the failure of reading the works.
long ApplyWorkEditPositions();
