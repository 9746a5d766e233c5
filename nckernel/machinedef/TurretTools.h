#pragma once

// The shared turret routine of the tool words of a lathe: mounts the tool of the channel's turret,
// looks up its lathe offsets and refreshes the tool and offset status texts.

#include <cstdint>
#include <string>

struct NcAddressGroup;
struct NcCommandDef;

// Tool n (0: the mounted tool stays), offset h, second offset r (-1 none); 0.
int SelectTurretTool(NcAddressGroup* group, NcCommandDef* def, int32_t n, int32_t h, int32_t r);

// Tool n turned to angle degrees: the tool change, then the turret turned through the channel's
// kinematics; the block's A and B words do not run. 0.
int SelectTurretToolWithAngle(NcAddressGroup* group, NcCommandDef* def, int32_t n, int32_t h, int32_t r,
                              double angle);

// The turret tool words: one T word packs tool, offset, a second offset and sometimes an angle.
int OnCmd_TURRET_Ttthh(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TURRET_Tth(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TURRET_Tnntthh(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TURRET_Ttthhnn(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TURRET_Tttthhh(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TURRET_Tttthhh_B(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TURRET_Tnntt00(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TURRET_Ttthhh_M6(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TURRET_Ttthh_B(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_TURRET_TnntthhB(NcAddressGroup* group, NcCommandDef* def);

// The tool-offset vector from the comment of the tool named by the T code in the tool list last
// loaded through the GUI: "$X1.5Y0Z2.25$" (a tool-setting device's values; no minus sign).
void ParseCommentToolOffset();

// The state record (1621) of a tool turned to `angle`: the kinematics' rotary answer in slots 3-5 and
// the tool direction negated in slots 7-9; the caller sets the record's kind in slot 6.
void FillTurnedToolRecord(double angle, double record[21]);

// "P0012" or, with a second offset, "P012/R013" (the offset status text).
std::wstring OffsetStatusText(int32_t h, int32_t r, bool second);
// The text of a tool or offset word with four digits: "T0012".
std::wstring FourDigitWord(const wchar_t* letter, long value);
// A status panel text set to value, cut to the panel's text length.
void SetStatusText(wchar_t* text, const std::wstring& value);

// Index-head cancel of a mounted tool sitting on an index head, then the unload of the channel's tool.
void UnloadChannelTool();
// Tool n becomes the mounted tool and, with load, is loaded into the channel (tool 0 as the empty
// spindle); the tool mounted before.
int32_t MountChannelTool(int32_t n, bool load);
// The work recorder's notice of the tool that came off and the stop on the tool-change break point.
void FinishToolChange(int32_t previousTool);
