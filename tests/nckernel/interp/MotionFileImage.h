/*
 * Builds in memory the bytes expected for a three-line program, so that a test can compare them
 * with the written file. SetSampleKernelPaths and FixedDate supply inputs that the image repeats
 * as literals, so a path or date changed in one place must change in the other.
 */
#pragma once

// The byte image of the sample motion file, written field by field from the file layout.

#include "nckernel/interp/KernelPaths.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline void FixedDate(char16_t date[8]) {
    const char* d = "20261217";
    for (int i = 0; i < 8; ++i)
        date[i] = static_cast<char16_t>(d[i]);
}

inline void SetSampleKernelPaths() {
    // Slots 5, 3, 2 and 4 come out as image entries 1, 2, 3 and 5.
    SetKernelPath(5, 0, L"/data/nc/prog.nc", 1);
    SetKernelPath(3, 0, L"/data/tools/mill.tmg", 1);
    SetKernelPath(2, 0, L"/data/mch/mill.mch", 1);
    SetKernelPath(4, 0, L"/data/model/part.stl", 1);
}

// A little-endian byte image written field by field from the file layout.
struct Image {
    std::string bytes;
    explicit Image(size_t size) : bytes(size, '\0') {}
    void U16(size_t at, uint16_t v) {
        bytes[at] = static_cast<char>(v & 0xFF);
        bytes[at + 1] = static_cast<char>(v >> 8);
    }
    void U32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void I64(size_t at, int64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes[at + i] = static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    }
    void F64(size_t at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        I64(at, static_cast<int64_t>(bits));
    }
    void Text(size_t at, const std::wstring& t) {
        // No terminator is written: the zeros the image starts with end the text. A character
        // above U+FFFF would be cut to 16 bits, not split into a pair.
        for (size_t i = 0; i < t.size(); ++i)
            U16(at + 2 * i, static_cast<uint16_t>(t[i]));
    }
    void Entry(int index, const std::wstring& name, const std::wstring& path) {
        // The path lies 512 bytes behind the name; six entries of 1028 bytes from 76 end at 6244,
        // where the record marker stands.
        const size_t at = 76 + 1028 * static_cast<size_t>(index);
        Text(at, name);
        Text(at + 512, path);
    }
    void Record(size_t at, int16_t kind, int16_t motionKind, int count, int64_t textPos, uint32_t flags,
                int32_t plane, int32_t block, std::vector<double> values) {
        U16(at, static_cast<uint16_t>(kind));
        U16(at + 2, static_cast<uint16_t>(motionKind));
        // Head plus values: 3 values give 96 bytes, so the record at 6268 is followed by one at
        // 6364. Callers must keep count equal to values.size().
        I64(at + 8, 72 + 8 * count);
        I64(at + 24, textPos);
        U32(at + 36, flags);
        U32(at + 64, static_cast<uint32_t>(plane));
        U32(at + 68, static_cast<uint32_t>(block));
        for (size_t i = 0; i < values.size(); ++i)
            F64(at + 72 + 8 * i, values[i]);
    }
};

// The motion file of "G00 X0 Y0 Z10." / "G01 Z-1. F200" / "M30" with the kernel paths of
// SetSampleKernelPaths and the date 2026-12-17.
inline Image SampleMotionFileImage(const std::wstring& mof) {
    Image im(6620);
    im.Text(0, L"V0102/1999.2.04 ");
    im.Text(32, L"*mof*info*");
    im.Text(52, L"20261217");
    im.Text(68, L"    ");
    im.Entry(0, L"prog_V1.mof", mof);
    im.Entry(1, L"prog.nc", L"/data/nc/prog.nc");
    im.Entry(2, L"mill.tmg", L"/data/tools/mill.tmg");
    im.Entry(3, L"mill.mch", L"/data/mch/mill.mch");
    im.Entry(5, L"part.stl", L"/data/model/part.stl");
    im.Text(6244, L"*mof*record*");
    im.Record(6268, 4, 5, 3, 0, 0x40000000, 1, 1, {0, 0, 10});
    // Feed and move share text position 15, the first line's 14 characters plus its line end.
    im.Record(6364, 61, 3, 1, 15, 0, 1, 2, {200});
    im.Record(6444, 4, 3, 3, 15, 0, 1, 2, {0, 0, -1});
    im.Record(6540, 63, 5, 1, 29, 0x40000000, 1, 3, {30});
    return im;
}
