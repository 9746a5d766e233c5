#pragma once

// Simulation settings by group, the run switches and the feed-optimisation settings.

#include "cutsolid/sltypes.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>

// Groups 1, 5-7, 9-18, 21, 22 and 24: 0; -1 for a null pack, another group or a negative user-point
// count (group 9).
NCKERNEL_API long guiGetSimSetting(long group, tagGUIPackParams* pack);
// Cutting-load switches in lValue[8]: 0x1000 load calculation, 0x2000 load per revolution, 0x4000
// maximum only, 0x8000 load-based feed optimisation. The setter takes all four and answers bFlag[1] = 1
// when one changed; the getter reports 0x1000, and on a turning machine in the Kiv edition 0x10000
// with the three option bits, lValue[9] the tool channels and bFlag[0] the lathe flag. 0, also for a
// null pack (left alone).
NCKERNEL_API long guiSetLoadSetting(tagGUIPackParams* pack);
NCKERNEL_API long guiGetLoadSetting(tagGUIPackParams* pack);
// Cutting-load options: load per revolution, maximum only, the optimised program into the NC
// program's folder, and the optimisation output file (cut to 259 characters).
NCKERNEL_API void guiSetLoadPerSpin(wchar_t on);
NCKERNEL_API void guiSetLoadOnlyMax(wchar_t on);
NCKERNEL_API void guiSetLoadOptSaveNcDir(wchar_t on);
NCKERNEL_API void guiSetLoadOptFilePath(const std::wstring& path);
// Load-based optimisation: dValue[0..3] maximum feed, minimum feed, feed step, feed step per
// revolution; szPath[0] the output file (the setter takes it only when not empty); bFlag[0] save in
// the NC folder. The setter first turns off no-macro-call and no-auto-verify and turns on the periodic
// output, even for a null pack. 0.
NCKERNEL_API long guiGetLoadOptSetting(tagGUIPackParams* pack);
NCKERNEL_API long guiSetLoadOptSetting(tagGUIPackParams* pack);
// Walks the tools ('T' entries) of a channel's magazine with one shared cursor: mode 1 the first, 2
// the next, 3 the tool numbered `tool`, else the tool at the cursor. bFlag[0] its load flag,
// lValue[8] its number, lValue[9] its cut-colour number (0-119, 12 without one), szText[0] "T%ld(%s)"
// or "T%ld" without a name. 1 with a tool (also for a null pack, nothing done), 0 without.
NCKERNEL_API long guiGetToolInfoLoad(long channel, wchar_t mode, long tool, tagGUIPackParams* pack);
// The load flag of the channel's tool with that number; 0 also without such a tool.
NCKERNEL_API long guiSetLoadTool(long channel, long tool, wchar_t flag);
// 1 when the channel has the tool and it may take part: in Kiv and Vorn a milling tool is refused
// when millExcluded is set; else 0.
NCKERNEL_API long guiCheckEnableLoad(long channel, long tool, wchar_t millExcluded);
// One view background setting: kind 0 the mode (first ':' item), 1 the single colour, 2 and 3 the
// gradient colours ("r:g:b"; fewer than three items give black); other kinds change nothing. 0, -1
// for a null text. The views take them when they are made or the settings are applied.
NCKERNEL_API long guiSetViewBackColor(long kind, const wchar_t* text);
// The views' text size into lValue[8] and point size (truncated) into lValue[9]; 0, -1 for a null pack.
NCKERNEL_API long guiGetViewShowSize(tagGUIPackParams* pack);
// A positive lValue[8] becomes the text size, a positive lValue[9] the point size; others are left.
// When the text size changes and `rebuild` is 1, every main view (slots 0-5) rebuilds its glyph lists
// and drops its axis tripod, which carries glyphs. The glyphs come from one built-in bitmap font, so
// they keep their height. 0, -1 for a null pack.
NCKERNEL_API long guiSetViewShowSize(tagGUIPackParams* pack, int16_t rebuild);
// 1 when the revolved stocks can be shown: a lathe machine and every stock slot in use holds a
// revolved form; else 0.
NCKERNEL_API long guiGetEnableShowRvl();
// Cut colours (colour map slots 136-255). Get: lValue[7] = 120, crColor[0..119]; Set: the first
// lValue[7] colours (slots above 255 skipped), shades rebuilt, the machine model's tool colours
// refreshed; Default: the same from a fresh default map. 0, -1 for a null pack or no map.
NCKERNEL_API long guiGetCutColor(tagGUIPackParams* pack);
NCKERNEL_API long guiSetCutColor(tagGUIPackParams* pack);
NCKERNEL_API long guiGetDefaultCutColor(tagGUIPackParams* pack);
// Feed bands: band i in dValue[i] (limit), lValue[8+i] (colour 0-119), bFlag[i] (enabled); lValue[28]
// the default colour, bFlag[20] the feed colouring switch. Get: 0, -1 before 20 bands were set. Set
// keeps them sorted (larger limit first, equal limits by smaller colour first).
NCKERNEL_API long guiGetCutColor_F(tagGUIPackParams* pack);
NCKERNEL_API long guiSetCutColor_F(tagGUIPackParams* pack);
// Default band colours into the pack only: lValue[8+i] = i + 1, lValue[28] = 0.
NCKERNEL_API long guiSetDefault_CutColor_F(tagGUIPackParams* pack);
// The settings texts: szText[0] 21 colours, szText[1] 20 limits ("%.4lf"), szText[2] 21 flags, each
// item followed by ':'. Get appends them (1; 0 before the table is valid); Set parses them into the
// pack slots, then sets the bands.
NCKERNEL_API long guiGetCutColor_FEnv(tagGUIPackParams* pack);
NCKERNEL_API long guiSetCutColor_FEnv(tagGUIPackParams* pack);
// Per-tool detail colours are not kept: -1, nothing changes.
NCKERNEL_API long guiSetColDetailTool(long value);
NCKERNEL_API long guiGetColDetail(long value, tagGUIPackParams* pack);
NCKERNEL_API void guiInitColDetailTool();
NCKERNEL_API void guiClearColDetailTool();
// crColor[i] = colour i of the cutting library's colour table, for the first lValue[7] (at most 128).
NCKERNEL_API void guiGetColor(tagGUIPackParams* pack);
NCKERNEL_API long guiSetSimSetting(long group, tagGUIPackParams* pack, uint8_t force);

// Centres of the rotary axes: dValue[0..8] = A y, A z, B x, B z, C x, C y, A x, B y, C z. Nothing for
// a null pack.
NCKERNEL_API void guiGetAxisCenter(tagGUIPackParams* pack);
NCKERNEL_API void guiSetAxisCenter(tagGUIPackParams* pack);
// The batch job's centre of axis 33 (A: y and z), 34 (B: x and z) or 35 (C: x and y) from the point;
// the third coordinate stays, other codes do nothing.
NCKERNEL_API void guiBatchAxisCenter(long axisCode, const qxpos* point);

NCKERNEL_API void guiSetOpStop(int16_t on);
NCKERNEL_API int16_t guiGetOpStop();
NCKERNEL_API void guiSetM00NoStop(int16_t on);
NCKERNEL_API int16_t guiGetM00NoStop();
NCKERNEL_API void guiSetOpSkip(long index, int16_t on);
NCKERNEL_API int16_t guiGetOpSkip(long index);
NCKERNEL_API void guiSetOpSkipPrj(long value);
NCKERNEL_API long guiGetOpSkipPrj();
NCKERNEL_API void guiSetMacroHideSingle();
NCKERNEL_API long guiGetMacroHideSingle();
NCKERNEL_API long guiSetStdBreakPoint(int16_t bits);
NCKERNEL_API long guiGetStdBreakPoint(int16_t* bits);
NCKERNEL_API void guiSetStdBreakPointPrj(long mode);
NCKERNEL_API void guiGetStdBreakPointPrj(long* mode, int16_t* errAllStop, int16_t* errNoStop);
NCKERNEL_API void guiSetToolShow(int16_t mask);
NCKERNEL_API int16_t guiGetToolShow();
// Pushes the tool display mask to the mounted tools on the machine model: 0, or the model's failure.
NCKERNEL_API long guiSetToolShowVm();
NCKERNEL_API void guiSetFitMode(int16_t mode);
NCKERNEL_API int16_t guiGetFitMode();
NCKERNEL_API int16_t guiSetHoleCheck(int16_t on);
NCKERNEL_API void guiSetCutterCheck(int16_t on);
NCKERNEL_API void guiSetToolColor(long type, int16_t edge, int16_t shank, int16_t holder);
NCKERNEL_API void guisetprsheetex();
NCKERNEL_API void guiSetInitNonvolvars(uint8_t on);
NCKERNEL_API long guiSetAnimSlider(long level);
// The views' drawing permission, a count that is 1 once the kernel has started: allow non-zero adds
// one, 0 takes one away. Views draw, and moves play in animation steps, only while it is above 0; at 0
// or below each move's axis values are taken at once.
NCKERNEL_API void guiSetRedraw(int16_t allow);
// The machine origin shift that every program point gets when it is converted to machine coordinates.
NCKERNEL_API qxpos guiGetSettingOrigin();

// Feed optimisation: setters that report a change return 1 when the stored value changed.
NCKERNEL_API int16_t guiSetOptF(int16_t on);
NCKERNEL_API int16_t guiSetOptZ(int16_t on);
NCKERNEL_API int16_t guiSetOptT(int16_t on);
NCKERNEL_API int16_t guiSetOptH(int16_t on);
NCKERNEL_API int16_t guiSetOptFMT(int16_t on);
NCKERNEL_API int16_t guiSetOptNoCallMacro(int16_t on);
NCKERNEL_API int16_t guiSetOptNoAutoVerify(int16_t on);
NCKERNEL_API int16_t guiSetOptmsTapeout(int16_t on);
NCKERNEL_API int16_t guiSetOptmsPeriodout(int16_t on);
NCKERNEL_API int16_t guiSetOptmsEdge(double value);
NCKERNEL_API int16_t guiSetOptmsTool(double value);
NCKERNEL_API int16_t guiSetOptmsZretract(double value);
NCKERNEL_API void guiSetOptfsFs(int16_t fs);
NCKERNEL_API void guiSetOptzsOptimA(int16_t on);
NCKERNEL_API void guiSetOptcsOptimC(int16_t on);
NCKERNEL_API void guiSetOptcsRate(int16_t on);
NCKERNEL_API void guiSetOptasAircut(int16_t on);
NCKERNEL_API void guiSetOptapsApproach(int16_t on);
NCKERNEL_API void guiSetOptM(int16_t on);
NCKERNEL_API void guiSetOptfsMax(double value);
NCKERNEL_API void guiSetOptfsMin(double value);
NCKERNEL_API void guiSetOptfsPitch(double value);
NCKERNEL_API void guiSetOptfsDist(double value);
NCKERNEL_API void guiSetOptfsPitch_mpr(double value);
NCKERNEL_API void guiSetOptDefaultF(double value);
NCKERNEL_API void guiSetOptcsAngle(double value);
NCKERNEL_API void guiSetOptcsBefore(double value);
NCKERNEL_API void guiSetOptcsAfter(double value);
NCKERNEL_API void guiSetOptcsCorner(double value);
NCKERNEL_API void guiSetOptasSpeed(double value);
NCKERNEL_API void guiSetOptasDist(double value);
NCKERNEL_API void guiSetOptasNearSpeed(double value);
NCKERNEL_API void guiSetOptapsDist(double value);
NCKERNEL_API void guiSetOptmtsOverrideS(double value);
NCKERNEL_API void guiSetOptmtsOverrideM(double value);
NCKERNEL_API void guiSetOptzsDF(long index, double value, int16_t force);
NCKERNEL_API void guiSetOptzsD(long index, double value, int16_t force);
NCKERNEL_API void guiSetOptcsRange(long index, double value);
NCKERNEL_API void guiSetOptcsCornerF(long index, double value, int16_t force);
NCKERNEL_API void guiSetOptcsCornerO(long index, double value, int16_t force);
NCKERNEL_API void guiSetOptapsRate1(double value, int16_t force);
NCKERNEL_API void guiSetOptapsRate2(double value, int16_t force);
NCKERNEL_API void guiSetOptOnOff();
NCKERNEL_API int16_t guiGetOptTBass();
NCKERNEL_API int16_t guiGetOptNoAutoVerify();
NCKERNEL_API int16_t guiGetOptAutoMode();

// Thickness check value and the test log of automatic runs.
NCKERNEL_API double guiGetThickSetting();
NCKERNEL_API void guiSetThickSetting(double value);
