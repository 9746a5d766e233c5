#pragma once

// The work items as the host sees them: the work-file exports and the batch loads, backups and
// unloads of the stocks.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

// Every work back to a new work file's state, then the interpreter reset; 0.
NCKERNEL_API long guiFileNewWrk();
// Loads work `id` (a new default work when none) from the work file; 0, failures as messages. A path
// longer than 259 characters loads nothing: -5, posted as -3909 with the whole path.
NCKERNEL_API long guiFileOpenWrk(long id, const wchar_t* path);
// Saves the work's stock; the save's result, -1991 posted on failure.
NCKERNEL_API long guiFileSaveWrk(long id, long mode, const wchar_t* path);
NCKERNEL_API long guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path);
// The work's stock surface as a closed binary STL: 0, or -1 with a kernel message.
NCKERNEL_API long guiFileSaveWrkToStl(long id, const wchar_t* path);
// The work's stock outline seen from above as DXF lines: 0, or -1 with a kernel message.
NCKERNEL_API long guiFileSaveWrkToDxf(long id, const wchar_t* path);
// 1 when the work was cut since it was loaded or last saved; 0 otherwise or without such a work.
NCKERNEL_API long guiIsModifiedStock(long id);
NCKERNEL_API wchar_t guiCheckStdWrk(const wchar_t* path);

NCKERNEL_API void guiBatchSetLoadBoxMaterial(long id, double sizeX, double sizeY, double sizeZ, int posFlag,
                                             qxpos pos, int rotFlag, qxpos rot);
NCKERNEL_API void guiBatchSetLoadBarMaterial(long id, double diameter, double length, int posFlag, qxpos pos,
                                             int rotFlag, qxpos rot);
// Defines a box jig and builds its model: 0, or negative (-1990 posted with the sizes) when the sizes
// give no model.
NCKERNEL_API long guiBatchSetLoadBoxJig(long id, double sizeX, double sizeY, double sizeZ, int posFlag,
                                        qxpos pos, int rotFlag, qxpos rot);
// Loads work `id` from a work file; build failures post -1990 (-1706 on a lathe whose stock has no
// revolved form). 0, or negative when the stock does not come from the file (also when the kernel
// built it from its shape in its place).
NCKERNEL_API long guiBatchSetLoadWork(long id, const wchar_t* path, int posFlag, qxpos pos, int rotFlag,
                                      qxpos rot);
// Loads work `id` from a model file of the shape code (STL 0x2E80, RVL 0x2F80, sweep 0x3180): 0, or
// negative when the work is not stored or its model could not be built from the file.
NCKERNEL_API long guiBatchSetLoadWorkEx(long id, long kind, const wchar_t* path, int posFlag, qxpos pos,
                                        int rotFlag, qxpos rot);
// Defines a jig from a model file and builds its model: 0, or negative (the build's message posted)
// when the file gives no model.
NCKERNEL_API long guiBatchSetLoadFileJig(long id, long kind, const wchar_t* path, int posFlag, qxpos pos,
                                         int rotFlag, qxpos rot);
// Defines a bar jig and builds its model: 0, or negative (-1990 posted with the sizes) when the sizes
// give no model.
NCKERNEL_API long guiBatchSetLoadBarJig(long id, double diameter, double length, int posFlag, qxpos pos,
                                        int rotFlag, qxpos rot);
// Work 0's machine-model flag and file, then every model rebuilt.
NCKERNEL_API void guiBatchSetWorkVM(int flag, const wchar_t* path);
// The smallest thickness setting of the works and jigs, -1 when none.
NCKERNEL_API double guiBatchGetEnthick();
// The fineness level `step` away from the neutral one, within the model's levels.
NCKERNEL_API long guiBatchGetFinenessSlider(long step);
// Always 0: the kernel keeps no batch precision of its own.
NCKERNEL_API double guiBatchGetPrecision();
NCKERNEL_API void guiBatchUnLoadWrkJigAll(long list);
NCKERNEL_API void guiBatchWrkBackup();
// 0, or negative when a work could not be reloaded from its backup or a backup not copied to its
// named file.
NCKERNEL_API long guiBatchWrkRestore(long copy, const wchar_t* stem, const wchar_t* extension);
// The fineness level or precision of every work of all four lists, used at the next rebuild.
NCKERNEL_API void guiBatchSetFinenessSlider(long level);
NCKERNEL_API void guiBatchSetPrecision(double precision);
// After a batch cut: the named work files are kept (saved, or the "before" copies) only when the cut
// met an interference. 0, or the first failed save's negative code.
NCKERNEL_API long guiBatchWrkAfterCut(long save, const wchar_t* stem, const wchar_t* extension);

// Cutting-load reporting for the tools of the current channel's tool channel: 0, or -1 when switched
// on while that channel has no magazine or no tools.
NCKERNEL_API long guiBatchSetCutVolume(int on);
// With cutting-load reporting on, writes the history as "<path without extension>.csv" (-1962 posted
// on failure) and switches reporting off. 0 (also with reporting off), or the writer's negative code.
NCKERNEL_API long guiBatchReportCutVolume(const wchar_t* path);
// Posts the work-property messages of work 0: flag 1 volume, 2 size, 4 centre of gravity.
NCKERNEL_API void guiOutputWorkProperty(int16_t flags);
