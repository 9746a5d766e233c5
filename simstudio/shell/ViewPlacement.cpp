#include "simstudio/shell/ViewPlacement.h"

namespace ViewPlacement {
namespace {

void Put(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get(const std::uint8_t* at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return value;
}

} // namespace

std::array<std::uint8_t, kPlacementBytes> Encode(const tagWindowPlacement& p) {
    const std::uint32_t fields[11] = {p.length,
                                      p.flags,
                                      p.showCmd,
                                      static_cast<std::uint32_t>(p.minX),
                                      static_cast<std::uint32_t>(p.minY),
                                      static_cast<std::uint32_t>(p.maxX),
                                      static_cast<std::uint32_t>(p.maxY),
                                      static_cast<std::uint32_t>(p.left),
                                      static_cast<std::uint32_t>(p.top),
                                      static_cast<std::uint32_t>(p.right),
                                      static_cast<std::uint32_t>(p.bottom)};
    std::array<std::uint8_t, kPlacementBytes> bytes{};
    for (std::size_t i = 0; i < 11; ++i)
        Put(bytes.data() + 4 * i, fields[i]);
    return bytes;
}

tagWindowPlacement Decode(const std::vector<std::uint8_t>& bytes) {
    std::array<std::uint8_t, kPlacementBytes> image{};
    if (bytes.size() <= kPlacementBytes)
        for (std::size_t i = 0; i < bytes.size(); ++i)
            image[i] = bytes[i];
    std::uint32_t f[11];
    for (std::size_t i = 0; i < 11; ++i)
        f[i] = Get(image.data() + 4 * i);
    tagWindowPlacement p;
    p.length = kPlacementBytes;
    p.flags = f[1];
    p.showCmd = f[2];
    p.minX = static_cast<std::int32_t>(f[3]);
    p.minY = static_cast<std::int32_t>(f[4]);
    p.maxX = static_cast<std::int32_t>(f[5]);
    p.maxY = static_cast<std::int32_t>(f[6]);
    p.left = static_cast<std::int32_t>(f[7]);
    p.top = static_cast<std::int32_t>(f[8]);
    p.right = static_cast<std::int32_t>(f[9]);
    p.bottom = static_cast<std::int32_t>(f[10]);
    return p;
}

} // namespace ViewPlacement
