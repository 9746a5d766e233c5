// A view's saved placement: its plane code, its show flags and the window placement record of the
// Windows program (44 bytes: length, flags, show command, minimised and maximised positions, normal
// rectangle), kept as that byte image in the settings store.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct tagWindowPlacement {
    std::uint32_t length = 44;
    std::uint32_t flags = 0;
    std::uint32_t showCmd = 1; // 1 normal, 2 minimised, 3 maximised
    std::int32_t minX = -1, minY = -1;
    std::int32_t maxX = -1, maxY = -1;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const tagWindowPlacement&) const = default;
};

struct tagWndRegistryVals {
    std::int32_t plane = 0;
    std::uint32_t showFlags = 99; // the view's display word masked with kShowFlagsMask
    tagWindowPlacement placement;
    bool operator==(const tagWndRegistryVals&) const = default;
};

namespace ViewPlacement {

constexpr std::size_t kPlacementBytes = 44;
constexpr std::uint32_t kShowFlagsMask = 0x6B; // shading, revolved stock, fine display, tool paths
constexpr std::uint32_t kMissingShowFlags = 99;

// The record as the Windows program lays it out: eleven 32-bit little-endian fields.
std::array<std::uint8_t, kPlacementBytes> Encode(const tagWindowPlacement& placement);
// Up to 44 bytes are taken (missing ones read as 0); a longer value gives a cleared record. The
// length field is 44 afterwards in every case.
tagWindowPlacement Decode(const std::vector<std::uint8_t>& bytes);

} // namespace ViewPlacement
