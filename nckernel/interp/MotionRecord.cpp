#include "nckernel/interp/MotionRecord.h"

#include <cstring>

namespace {

template <class T> void PutLe(uint8_t*& p, T value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        *p++ = static_cast<uint8_t>(bits >> (8 * i));
}

template <class T> T GetLe(const uint8_t*& p) {
    uint64_t bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<uint64_t>(*p++) << (8 * i);
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
}

void PutText(uint8_t*& p, const char16_t* text, size_t count) {
    for (size_t i = 0; i < count; ++i)
        PutLe<uint16_t>(p, static_cast<uint16_t>(text[i]));
}

void GetText(const uint8_t*& p, char16_t* text, size_t count) {
    for (size_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>(GetLe<uint16_t>(p));
}

void SetText(char16_t* dst, const char* src, size_t count) {
    for (size_t i = 0; i < count; ++i)
        dst[i] = static_cast<char16_t>(src[i]);
}

bool SameText(const char16_t* a, const char* b, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (a[i] != static_cast<char16_t>(b[i])) return false;
    return true;
}

constexpr char kVersion[] = "V0102/1999.2.04 ";
constexpr char kInfo[] = "*mof*info*";
constexpr char kRecord[] = "*mof*record*";

} // namespace

void EncodeMofHead(const mof_records& h, uint8_t* out) {
    uint8_t* p = out;
    PutLe(p, h.kind);
    PutLe(p, h.motionKind);
    PutLe(p, h.reserved4);
    PutLe(p, h.length);
    PutLe(p, h.reserved16);
    PutLe(p, h.textPosition);
    PutLe(p, h.reserved32);
    PutLe(p, h.flags);
    PutLe(p, h.cutValue);
    PutLe(p, h.reserved48);
    PutLe(p, h.reserved56);
    PutLe(p, h.plane);
    PutLe(p, h.blockCounter);
}

void DecodeMofHead(const uint8_t* in, mof_records& h) {
    const uint8_t* p = in;
    h.kind = GetLe<int16_t>(p);
    h.motionKind = GetLe<int16_t>(p);
    h.reserved4 = GetLe<uint32_t>(p);
    h.length = GetLe<int64_t>(p);
    h.reserved16 = GetLe<int64_t>(p);
    h.textPosition = GetLe<int64_t>(p);
    h.reserved32 = GetLe<int32_t>(p);
    h.flags = GetLe<uint32_t>(p);
    h.cutValue = GetLe<double>(p);
    h.reserved48 = GetLe<double>(p);
    h.reserved56 = GetLe<double>(p);
    h.plane = GetLe<int32_t>(p);
    h.blockCounter = GetLe<int32_t>(p);
}

void EncodeMofValues(const double* values, int count, uint8_t* out) {
    uint8_t* p = out;
    for (int i = 0; i < count; ++i)
        PutLe(p, values[i]);
}

void DecodeMofValues(const uint8_t* in, int count, double* values) {
    const uint8_t* p = in;
    for (int i = 0; i < count; ++i)
        values[i] = GetLe<double>(p);
}

void EncodeMofHeader(const mof_infos& h, uint8_t* out) {
    uint8_t* p = out;
    PutText(p, h.version, 16);
    PutText(p, h.info, 10);
    PutText(p, h.date, 8);
    PutText(p, h.spaces, 4);
    for (const mof_entry& e : h.entries) {
        PutText(p, e.name, kMofEntryChars);
        PutText(p, e.path, kMofEntryChars);
        PutLe(p, e.zero);
    }
    PutText(p, h.record, 12);
}

void DecodeMofHeader(const uint8_t* in, mof_infos& h) {
    const uint8_t* p = in;
    GetText(p, h.version, 16);
    GetText(p, h.info, 10);
    GetText(p, h.date, 8);
    GetText(p, h.spaces, 4);
    for (mof_entry& e : h.entries) {
        GetText(p, e.name, kMofEntryChars);
        GetText(p, e.path, kMofEntryChars);
        e.zero = GetLe<int32_t>(p);
    }
    GetText(p, h.record, 12);
}

void InitMofHeaderTexts(mof_infos& h) {
    SetText(h.version, kVersion, 16);
    SetText(h.info, kInfo, 10);
    SetText(h.spaces, "    ", 4);
    SetText(h.record, kRecord, 12);
}

bool IsMofHeader(const mof_infos& h) {
    return SameText(h.version, kVersion, 16) && SameText(h.info, kInfo, 10) &&
           SameText(h.record, kRecord, 12);
}
