#pragma once

// The kernel's twelve tool channels: each channel's tool magazine read from a tool file, its
// attachment lists and the mounted station; the kernel's D, H and P offset tables filled from a
// magazine; station and attachment selection.

#include <cstdint>

#include "cutsolid/sltypes.h"

struct tagToolMagazine;
struct tagAttachList;
struct tagToolList;
struct tagHolderList;

inline constexpr int kToolChannelCount = 12;
inline constexpr int kPTableCount = 9;
inline constexpr int kPTableSize = 513; // P numbers 1..512

// Leading fields of a magazine station, plus whether this channel built the attachment's solids.
struct ToolStationRecord {
    int32_t number = 0;
    int32_t mounted = 0; // 1-based point of the tool set-spec, 0 when not mounted
    tagToolList* tool = nullptr;
    tagHolderList* holder = nullptr;
    tagAttachList* attachment = nullptr;
    int16_t attachmentBuilt = 0;
};

// The frame in which a channel's turning tools are set (the machine state fills it); its matrix
// turns tool vectors into machine directions while it is enabled.
struct ToolSettingFrame {
    int16_t enabled = 0;
    double angles[3] = {}; // degrees, the second about Y
    tagSLm4x4s matrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

struct ToolChannelRecord {
    tagToolMagazine* magazine = nullptr;
    tagAttachList* attachments = nullptr;
    ToolStationRecord current;
    ToolStationRecord previous;
    ToolSettingFrame frame;
    double toolOffsetOrigin[3] = {}; // set by the turret tool-offset command
};

// Null outside 0-11.
ToolChannelRecord* GetToolChannel(int channel);
// The magazine of a tool channel; null outside 0-11 or when none is loaded.
tagToolMagazine* ToolChannelMagazine(int channel);
// The tool channel of the interpreter's current channel.
int CurrentToolChannel();

// 0, or -1 when the magazine cannot be created; an existing magazine is destroyed first.
long CreateToolMagazine(int channel);
// The same for the current channel's tool channel, with the holder arc division; 1, or 0 on failure.
long CreateCurrentToolMagazine();
// Channels from `first` to 11: stations cleared, magazines destroyed; 1.
long DestroyToolMagazines(int first);
bool HasToolMagazine(int channel);
long ClearAllChannelAttachments();
void ClearChannelAttachment(int channel, bool detach);

// 0, -3 (cannot be opened), -1650 (unreadable), -1154 (a tool named a missing holder), -1 bad channel.
long LoadToolFile(int channel, const wchar_t* path, bool append);
// -1 when a tool's holder reference was repaired (message -1154 for each), else 0.
long CheckToolHolders(int channel);
void LinkStationAttachments(int channel);
// Refills the offset tables from the magazine of that tool channel.
long ReloadOffsetTables(int channel);
// Puts one 'D', 'H' or 'P' entry into the tables; the other entries keep what they hold.
void ApplyOffsetTableEntry(const tagToolList& entry);
// Clears the tables and applies every entry of the current channel's magazine.
void RefreshOffsetTables();
// The writer's result, or -9998.
long SaveToolFile(int channel, const wchar_t* path);
long CountToolChannels();
long BuildChannelToolShape(int channel, tagToolList* tool);
// The solid of a station's tool when it has none: a mill tool's shape, a turning tool's insert solid;
// 0, or the build's status (the half-built solid is removed).
long BuildStationTool(int channel, tagToolList* tool);
// 0 or the status of building the station's attachment or tool solid.
long SelectToolStation(int channel, long station);
long SelectAttachment(int channel, long listNumber);
long SetToolStationMounted(int channel, long station, long mounted);

// Nose-direction tables of the tool-setting frame: group 0, 10 or 20 (-1: no conversion), by the
// machine type and the frame's rotation about Y.
long NoseDirectionGroup(long machineType, double rotationY);
long ConvertNoseDirection(long group, long nose, bool inverse);

// The tool of the current channel's mounted station, or null.
tagToolList* ActiveToolCurrentChannel();

struct ToolDefinitionView;
// The tool change's view of tool `toolNumber` of tool channel `channel`; false when it has none.
bool LookupChannelTool(int channel, int toolNumber, ToolDefinitionView& out);

// P tables: the P entry's integer, then its eight values, at P number 1..512.
double (&POffsetTables())[kPTableCount][kPTableSize];
// D set flags by D number - 1.
int16_t* DOffsetSetFlags();
