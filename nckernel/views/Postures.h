#pragma once

// The kernel's stored view cameras: 100 named postures (planes 14-113) and 6 last views (planes
// 114-119), each a record of rotation order, angles, the x and y ranges of the camera box and the
// rotation centre. They travel to the program as one line of text each.

#include <cstdint>
#include <string>

struct QxViewCtx;

inline constexpr int kPostureSlots = 106;
inline constexpr int kNamedPostures = 100;
inline constexpr int kFirstLastView = 100;
inline constexpr int kLastViews = 6;
inline constexpr int kPostureNameChars = 128;
inline constexpr uint32_t kPostureFromText = 0x40000000u; // the number came from text or a rename
inline constexpr uint32_t kPostureNumberMask = 0xfffffffu;

struct PostureRecord {
    uint32_t flags = 0;
    wchar_t name[kPostureNameChars] = {};
    int32_t rotationOrder = 0;
    double angle[3] = {};   // about X, Y, Z in degrees
    double boxMin[3] = {};  // only x and y are stored and applied
    double boxMax[3] = {};
    double centre[3] = {};
};

// The record of a slot; null for an empty slot or an index outside 0-105.
PostureRecord* GetPostureRecord(int index);
// Frees the record of a slot; nothing for an empty slot.
void DeletePostureRecord(int index);
// Copies the name (cut to 127 characters) into the record.
void SetPostureName(PostureRecord& record, const wchar_t* name);

// Creates the record when missing, sets the name and the fields the text holds ("order:ax:ay:az:
// xmin:ymin:xmax:ymax:cx:cy:cz:number"); missing trailing fields keep their values. -1 for a missing
// name or text, an index outside 0-105 or no memory; else 0.
long StorePstInfo(long index, const wchar_t* name, const wchar_t* text);
// Stores the view's camera as the record of a slot (created or cleared) with the given flags; an
// empty name becomes "UserView_<index>". -1 for no view, an index outside 0-105 or no memory.
long SaveViewInfo(QxViewCtx* view, long index, const wchar_t* name, uint32_t flags);
// Turns the view to the stored camera of a slot and fits its boxes to the stored ranges. -1 for no
// view, an index outside 0-105 or an empty slot.
long ApplyViewPosture(QxViewCtx* view, long index);
// Turns the view to look straight at the plane whose normal is the direction (machine coordinates):
// posture 8 on a lathe whose plane is neither 10 nor 18, else posture 3, then the angles about X and
// Z from the direction. Nothing without a view or a direction.
void SetViewNormalToPlane(QxViewCtx* view, const double direction[3]);
// The record as its text line, the number field being the flags' low 28 bits.
std::wstring FormatPostureText(const PostureRecord& record);

// The number of last views stored since the count was reset; -1 while a project is loading.
int32_t& LastViewCounter();
