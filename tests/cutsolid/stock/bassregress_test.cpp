// Stock-model files found by fuzzing the reader; each once crashed or misread it.
#include <gtest/gtest.h>

#include <string>

#include "stockfixtures.h"

namespace {

std::wstring RegressFile(const char* name) {
    const std::string p = std::string(SIM_TEST_DATA_DIR) + "/cutsolid/regress/" + name;
    return std::wstring(p.begin(), p.end());
}

// Headers whose grid needs more tiles than the file holds records are damaged. Form extents of about
// 1e300 overflowed the 32-bit tile counts; a grid of some hundred million tiles allocated gigabytes of
// boards before the missing records were noticed; so did a grid formed from the header's range at the
// finest resolution factor. Both reads, whole and header only, refuse them.
TEST(BassFileRegress, GridLargerThanTheFileIsRefused) {
    for (const char* name :
         {"bass_tile_count_overflow.bss", "bass_grid_beyond_file.bss", "bass_form_grid_beyond_file.bss"}) {
        const std::wstring p = RegressFile(name);
        for (wchar_t headerOnly : {0, 1}) {
            stocktest::StockPtr back;
            EXPECT_EQ(slReadFileBass(p.c_str(), 0, nullptr, back, 944, headerOnly), -9) << name << static_cast<int>(headerOnly);
        }
    }
}

} // namespace
