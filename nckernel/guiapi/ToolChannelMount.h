#pragma once

// The tools of the tool channels on the machine model: ids of the run-time components that carry a
// station's attachment parts, turning base, holder and tool, and the mount and unmount calls. Every
// call does nothing without a loaded machine model.

#include <cstdint>

struct ToolStationRecord;

// Component kinds of the id's bits 24-27.
inline constexpr int kSpecTool = 8;
inline constexpr int kSpecHolder = 4;
inline constexpr int kSpecAttachmentPart = 2;
inline constexpr int kSpecTurningBase = 1;
inline constexpr long kSecondSpindleKind = 0x40000000;

// The component id of (channel 0-11, point 0-4095, kind, attachment part 0-2); -1 for an argument
// out of range, which would spill into the neighbouring fields.
int32_t ToolSpecCompId(int channel, long point, int kind, int part, bool secondSpindle);

bool IsMachineModelLoaded();

// 0 when no machine model is loaded or everything was attached; -1 without a station record, when the
// holder or the tool could not be attached, or for a tool the model cannot carry (turning tools).
long AttachToolToMachineModel(int channel, long point, const ToolStationRecord* station, bool shortForm,
                              long kind);
long DetachToolSpecComps(int channel, long point, bool shortForm, long kind);
// Takes the channel's tool, holder and attachment components off the machine model (not those of a
// turret with its own axis).
long DetachChannelToolComponents(int channel);
long MountTurretStations(int channel);
long RefreshToolSpecCompColours(int channel);
long MarkToolSpecCompErrors(int channel, long flags);
long RefreshToolSpecCompDisplay();
