#pragma once

// Motion records as the motion record file lays them out: the 72-byte record head and the
// 6,268-byte file header, with their little-endian codecs. The in-memory structs are never
// written as a whole; every field goes through the codec.

#include <cstddef>
#include <cstdint>

inline constexpr int kMofHeadBytes = 72;
inline constexpr int kMofHeaderBytes = 6268;
inline constexpr int kMofMaxValues = 99;
inline constexpr int kMofMaxRecordBytes = kMofHeadBytes + 8 * kMofMaxValues; // 864
inline constexpr int kMofEntryCount = 6;
inline constexpr int kMofEntryChars = 256;

// Head flags.
inline constexpr uint32_t kMofFlagAlarm1 = 0x10;
inline constexpr uint32_t kMofFlagAlarm2 = 0x20;
inline constexpr uint32_t kMofFlagRefReturn = 0x400;
inline constexpr uint32_t kMofFlagRefLeave = 0x800;
inline constexpr uint32_t kMofFlagRadiusComp = 0x1000;
// The position record with which a block goes over to machine coordinates (its G53): which work
// table entry the selection names says nothing of that, as entry 0 is a work system to some controls.
inline constexpr uint32_t kMofFlagMachineBlock = 0x2000;
inline constexpr uint32_t kMofFlagAuxCircle = 0x10000000;
inline constexpr uint32_t kMofFlagCycle = 0x20000000;
inline constexpr uint32_t kMofFlagRapid = 0x40000000;
inline constexpr uint32_t kMofFlagModeWord = 0x80000000;

struct mof_records {
    int16_t kind = 0;
    int16_t motionKind = 0;
    uint32_t reserved4 = 0;
    int64_t length = kMofHeadBytes; // 72 + 8 x count
    int64_t reserved16 = 0;
    int64_t textPosition = 0;
    int32_t reserved32 = 0;
    uint32_t flags = 0;
    double cutValue = 0.0; // stored by the cutting step before the record is written
    double reserved48 = 0.0;
    double reserved56 = 0.0;
    int32_t plane = 0; // 1 XY, 2 ZX, 4 YZ, 0 none
    int32_t blockCounter = 0;

    int ValueCount() const { return static_cast<int>((length - kMofHeadBytes) / 8); }
};

struct mof_entry {
    char16_t name[kMofEntryChars] = {};
    char16_t path[kMofEntryChars] = {};
    int32_t zero = 0;
};

struct mof_infos {
    char16_t version[16] = {};
    char16_t info[10] = {};
    char16_t date[8] = {};
    char16_t spaces[4] = {};
    mof_entry entries[kMofEntryCount];
    char16_t record[12] = {};
};

void EncodeMofHead(const mof_records& head, uint8_t* out);
void DecodeMofHead(const uint8_t* in, mof_records& head);
void EncodeMofValues(const double* values, int count, uint8_t* out);
void DecodeMofValues(const uint8_t* in, int count, double* values);
void EncodeMofHeader(const mof_infos& header, uint8_t* out);
void DecodeMofHeader(const uint8_t* in, mof_infos& header);

// Fills the fixed texts of a header (version, "*mof*info*", the four spaces, "*mof*record*").
void InitMofHeaderTexts(mof_infos& header);
// True when the header carries the fixed texts of a motion record file.
bool IsMofHeader(const mof_infos& header);
