// Drawings found hostile (expanding to more than memory or time allow), each read as the display
// reads a file: refused as a whole.

#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/dxf/DxfReader.h"

#include "platform/FileSystem.h"

#include "../support/NcKernelTestSupport.h"

#include <string>

namespace {

using DxfRegressTest = NcKernelTest;

TEST_F(DxfRegressTest, HostileDrawingsAreRefused) {
    const char* const names[] = {
        // Two blocks inserting themselves and each other, each with a circle of the longest outline.
        "dxf_blocks_inserting_each_other_around_circles.dxf",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::wstring path =
            platform::WideFromNative(std::string(SIM_TEST_DATA_DIR) + "/nckernel/regress/" + name);
        DxfDrawing drawing;
        EXPECT_EQ(drawing.Read(path.c_str(), false), CDxfReader::kMalformed);
        EXPECT_TRUE(drawing.layers.empty());
    }
}

} // namespace
