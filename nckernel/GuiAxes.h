#pragma once

// The machine's axes as the set-up pages show them: the initial and the four reference positions of
// each axis.

#include "cutsolid/sltypes.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

#include <string>

// Axis 0-14: bFlag[0] its letter, bFlag[1] 1 for a rotary axis, dValue[0] the initial position,
// dValue[1..4] reference positions 1-4. 0; -1 for another axis or a null pack.
NCKERNEL_API long guiGetAxisPosSetting(long axis, tagGUIPackParams* pack);
// Stores dValue[0..4] as the axis's initial and reference positions. 0, also for a null pack (nothing
// stored); another axis posts -3917 and gives -1.
NCKERNEL_API long guiSetAxisPosSetting(long axis, tagGUIPackParams* pack);
// The first channel's X, Y and Z axes (not named U, V, W) start at a, its U, V and W axes at b.
NCKERNEL_API void guiSetInitAxis(qxpos a, qxpos b);
// Reference position n + 1 (n 0-3) of the first channel's X, Y and Z axes (not named U, V, W).
NCKERNEL_API void guiSetReferenceAxis(long n, qxpos p);
// The first work coordinate number after index (at most 315) that has a name; -1 when there is none.
// The table is shared by all channels: channel is not used.
NCKERNEL_API long guiGetNextCoord(long channel, long index);
// The name of work coordinate 0-315; empty for an unnamed entry or an index outside the table.
NCKERNEL_API std::wstring guiGetWorkCoordName(long index);
// The lowest index whose name equals name exactly; -1 when none does (an empty name matches none).
NCKERNEL_API long guiGetWorkCoordIndex(std::wstring name);
// The work coordinate the current channel's tool path is recorded in: the interpreter's selected
// entry, truncated (0 when it is not a finite number, -1 while none is selected).
NCKERNEL_API long guiGetInitialWorkCoord();

// ---- The axis table: the machine's axes in machine order, each in the channel whose axis lists
// name it (-1 for none).

NCKERNEL_API long guiGetAllAxisCnt();
// Axes of the channel (0-11).
NCKERNEL_API long guiGetAxisCnt(long channel);
// The k-th axis (from 0) of the channel: each output that is not null gets the axis's kind, letter,
// number (the letter code less 32, or for an added axis its relation: U, V, W on X, Y, Z carry 56,
// 57, 58) and added-axis flag (1 or 0); nothing for no such axis. 0.
NCKERNEL_API long guiGetAddrname(long channel, long k, long* kind, wchar_t* letter, long* number,
                                 wchar_t* additional);
// The M code from which the initial tool is taken, kept for the project file.
NCKERNEL_API long guiGetInitialToolFromM();
NCKERNEL_API void guiSetInitialToolFromM(long code);
// True when the NC address word of the text's first character has a command definition handled by
// B_AXIS_INDEXHEAD or C_AXIS_INDEXHEAD; false for an undefined word.
NCKERNEL_API bool guiIsIdxHeadAxis(const std::wstring& letter);

// ---- Work coordinates (index 0-315; the table is shared by all channels, so channel is not used).

// szText[0] = the entry's name; for each axis i of the table, by the kind the caller put in
// lValue[8 + i]: X, Y, Z kinds their offsets (the fixture set's while the entry's fixture flag is
// on), 116-118 A, B, C, 5800 per-axis value i; any other kind, when bFlag[i] is 1, U, V or W by the
// first character of szText[i] (read before the name is written); otherwise dValue[i] is left.
// 0; -1 for an index outside the table or a null pack.
NCKERNEL_API long guiGetWorkCoordData(long channel, long index, tagGUIPackParams* pack);
// Writes dValue[i] where reading takes it from and always into per-axis value i; the next reset then
// keeps the table. 0; -1 for an index outside the table or a null pack.
NCKERNEL_API long guiSetWorkCoordData(long channel, long index, tagGUIPackParams* pack);
// The selected work coordinate of the channel's axes: the pack is cleared; with an entry selected,
// lValue[8 + i] = kind, lValue[18 + i] = axis number, bFlag[i] = added flag, szText[i] = letter for
// each axis i of the channel, then the entry read as guiGetWorkCoordData does and its values
// collected by kind into dValueEx[0..5] (X Y Z A B C) and, for added axes numbered 56-58,
// dValueEx[6..8] (U V W).
NCKERNEL_API void guiGetCurrentWorkCoordData(long channel, tagGUIPackParams* pack);
// The entry's name, at most 15 characters.
NCKERNEL_API void guiSetWorkCoordName(long index, const std::wstring& name);
// dValue[0..14] and the 15 per-axis values.
NCKERNEL_API void guiGetWorkCoordOffset(long index, tagGUIPackParams& pack);
NCKERNEL_API void guiSetWorkCoordOffset(long index, const tagGUIPackParams& pack);
// dValue[0..8] and the older layout X Y Z A B C U V W.
NCKERNEL_API void guiGetWorkCoordOffsetOld(long index, tagGUIPackParams& pack);
NCKERNEL_API void guiSetWorkCoordOffsetOld(long index, const tagGUIPackParams& pack);
// lValue[8] and the fixture flag, dValue[0..8] and the fixture set.
NCKERNEL_API void guiGetWorkCoordFixtureOffset(long index, tagGUIPackParams& pack);
NCKERNEL_API void guiSetWorkCoordFixtureOffset(long index, const tagGUIPackParams& pack);
// Every entry's per-axis values of the first channel's axes from the older layout: by kind (X, Y, Z,
// A, B, C) or else by letter (U, V, W); kind 5800 axes are left.
NCKERNEL_API void guiConvertWorkCoordOffset();
// p + r, carried by the matrix the current channel's kinematic routine leaves for request 47 with
// q's coordinates; p + r itself when the channel has no routine.
NCKERNEL_API qxpos guiGetCalcCoordPoint(qxpos p, qxpos q, qxpos r);

// ---- Attachments of the tool channels (0-11; id = the attachment's number in its list).

// An entry with the id and a new empty attachment (one it had is destroyed, cleared from the station
// first when mounted). 0; -1 when none could be added.
NCKERNEL_API long guiAddAttachlist(long channel, long id);
NCKERNEL_API long guiDeleteAttachlist(long channel, long id);
// The mounted attachment cleared, then every entry of the channel removed.
NCKERNEL_API long guiDeleteAllAttachlist(long channel);
// -1 when the entry exists, 0 when it does not.
NCKERNEL_API long guiExistAttachlist(long channel, long id);
// lValue[8] = id, lValue[9] = kind, szText[0] = name, dValue[0..14] = parameters 1-15, szPath[0..2]
// = the part files. 0 (nothing written for no such entry); -1 for a null pack, a channel outside
// 0-11 or one without a tool magazine.
NCKERNEL_API long guiGetAttachParams(long channel, long id, tagGUIPackParams* pack);
// Parameters 1-58 to 0, then kind, name (63 characters), parameters 1-15 and part files from the
// pack; the channel's tool view item is refreshed. Results as guiGetAttachParams.
NCKERNEL_API long guiSetAttachParams(long channel, long id, tagGUIPackParams* pack);
// The attachment cursor: mode 1 the channel's first entry, 2 the entry after the cursor, 3 the entry
// with the id; other modes leave it. 0 when the cursor is on an entry, else -1.
NCKERNEL_API long guiSetNextAttachlistItem(long channel, long mode, long id);
// The cursor's entry: lValue[0] integer and lValue[3] text result counts; what bit 0 lValue[8] = id,
// bit 1 (with an attachment) lValue[9] = kind, bit 2 szText[0] = name, bit 3 szPath[0..2] = part
// files. 0; -1 without a cursor or for a null pack.
NCKERNEL_API long guiGetCurAttachlistData(long what, tagGUIPackParams* pack);

// ---- Stock density.

// lValue[8] names the stock (work id). The pack is cleared, then lValue[0] = 5, lValue[8] lowest,
// [9] highest, [10] standard level, [11] the memory-limit level, [12] the stock's current level.
NCKERNEL_API void guiInitDensitySlider(tagGUIPackParams* pack);
// The tile size of the box dValueEx[0..2]-dValueEx[3..5] (turned into machine axes unless the
// machine plane is 10) at level lValue[9]: dValue[0] (0 outside the dexel editions or on failure),
// dValue[1] = dValue[0] x sqrt 2 x 1.2. 0 or the computation's failure; -1 for a null pack.
NCKERNEL_API long guiGetDensitySlider(tagGUIPackParams* pack);
