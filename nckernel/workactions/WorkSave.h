#pragma once

// Saving a work's stock to a work file in the work's own coordinates.

#include <cstdint>

// The stock-save hook's result; 0 when no work has the id (no file is made then); -4 when the file
// can be neither opened nor created. With `restore` the stock is saved at the origin, unturned, and
// put back afterwards. A nonzero `record` lets the file become the work's file.
long SaveWorkItemToFile(int32_t id, long record, const wchar_t* path, int16_t restore);

// The stock's volume when it was loaded, built or saved; a work whose stock differs was cut since.
void MarkWorkStockBaseline(int32_t id);
bool IsWorkStockModified(int32_t id);
// A work cut since its stock was built keeps its cut when the file that is to replace the stock does
// not read whole: the failed load's fallbacks would rebuild it from a file holding it uncut. Reported
// as a failed work load (-3909 with the path); true then, and nothing is loaded.
bool KeepCutOverUnreadableFile(int32_t id, const wchar_t* path);

// Before a project is saved, in the dexel editions: each work whose stock exists keeps the stock's
// current fineness (whole levels) as its own. 0.
long StoreWorkFinenessFromStocks();
