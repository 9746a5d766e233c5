/*
 * Checks that the string table hands out no id twice, and that an id it lacks is reported as
 * absent and loads as an empty string instead of failing.
 */
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(StringTable, EveryIdIsGivenOnce) {
    std::uint32_t dup[16] = {};
    const std::size_t n = simstudiores::DuplicateStringIds(dup, 16);
    std::string ids;
    for (std::size_t i = 0; i < n; ++i)
        ids += std::to_string(dup[i]) + " ";
    EXPECT_EQ(n, 0u) << "ids given twice: " << ids;
}

TEST(StringTable, UnknownIdGivesNothing) {
    EXPECT_FALSE(simstudiores::HasString(0xFFFFFFF0u));
    EXPECT_TRUE(simstudiores::LoadString(0xFFFFFFF0u).empty());
}

} // namespace
