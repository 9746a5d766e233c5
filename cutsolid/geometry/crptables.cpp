// Built-in constants of the companion-file cipher. The initial tables are a fixed SplitMix64 stream
// from a fixed seed, generated at compile time; changing any constant here breaks every existing
// companion file.
#include "cutsolid/geometry/crpcipher.h"

#include <array>

namespace cutsolid {

namespace {

constexpr uint64_t kTableSeed = 0x51C7A3D0E25B4F69ULL;

constexpr uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

struct Tables {
    std::array<uint32_t, 18> p{};
    std::array<std::array<uint32_t, 256>, 4> s{};
};

constexpr Tables MakeTables() {
    Tables t;
    uint64_t state = kTableSeed;
    for (auto& w : t.p)
        w = static_cast<uint32_t>(SplitMix64(state) >> 32);
    for (auto& box : t.s) {
        for (auto& w : box)
            w = static_cast<uint32_t>(SplitMix64(state) >> 32);
    }
    return t;
}

constexpr Tables kTables = MakeTables();

} // namespace

const std::array<uint32_t, 18> kCryptInitP = kTables.p;

const std::array<std::array<uint32_t, 256>, 4> kCryptInitS = kTables.s;

const unsigned char kCryptKey[51] = "fKvz7dsylVc5uc6ZYex4FyGIrGYpTUhZzCaq6pmlwKQ7OgJpcg";

} // namespace cutsolid
