// The density panel's logic on the kernel's own density levels and tile sizes.
#include "nckernel/cycles/DrillTestKernel.h"

#include "nckernel/interp/NcKernelState.h"
#include "simstudio/workui/StockDensityKernelCalls.h"

namespace {

class KernelStockDensity : public DrillKernelTest {
protected:
    StockDensityKernelCalls kernel;
};

TEST_F(KernelStockDensity, LevelsOfADexelEditionAndTheResolutionOfABox) {
    GetNcKernelSettings().productMode = 0x20;
    StockDensityModel model(kernel, 3);
    model.m_nStockIndex = 0;
    const StockDensityScale s = model.InitScale();
    EXPECT_EQ(s.lowest, 1);
    EXPECT_EQ(s.highest, 14);
    EXPECT_EQ(s.standard, 5);
    EXPECT_GE(s.memoryLimit, 6);
    EXPECT_LE(s.memoryLimit, 13);
    EXPECT_EQ(s.labelStart[2], 5);
    EXPECT_EQ(s.bandPos[4], s.memoryLimit);

    model.m_boxMax = {100, 100, 10};
    ASSERT_TRUE(model.UpdateResolutionText(5));
    // Tile 0.23095 at the standard level: a resolution of 0.392, shown as 0.40.
    EXPECT_NE(model.m_resolutionText.find(L" : 0.40"), std::wstring::npos) << model.m_resolutionText;
    EXPECT_EQ(model.m_tileText, L"TilseSize : 0.231");
}

} // namespace
