// The cutting-load history of a helix: its records take the arc's length in the plane at the feed,
// as the run's machining time does, not the longer path that the sinking adds.
#include "cutsolid/slbass.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"

#include <cmath>
#include <string>

namespace {

constexpr double kHelixPi = 3.14159265358979323846;

class HelixLoadTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetNcKernelSettings().appDataFolder = GetNcKernelSettings().workFolder;
        ClearKernelPathTable();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        ASSERT_EQ(samplemill::SetUp(0x20), 0);
        ASSERT_EQ(LoadToolFile(0, WriteFile("helix.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        slBassThreadPoolInit(1);
        SetTempEnvFlag(kTempEnvAsyncCutting, 0);
        ResetSimulationState();
        ASSERT_EQ(guiBatchSetCutVolume(1), 0);
    }
    void TearDown() override {
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        FreeStockSlots();
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    // Length (mm) and time (s) the records of one program line hold, and how many there are.
    struct LineLoad {
        double length = 0, seconds = 0;
        int records = 0;
    };
    static LineLoad LoadOf(const std::string& block) {
        LineLoad out;
        const NcTextBuffer& text = GetNcTextBuffer();
        for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
            std::string line;
            for (int64_t p = r.textPosition; text.At(p) != 0 && text.At(p) != L'\n' && text.At(p) != L'\r'; ++p)
                line += static_cast<char>(text.At(p));
            if (line != block) continue;
            out.length += r.length;
            out.seconds += r.seconds;
            ++out.records;
        }
        return out;
    }
};

// Full turns of radius 5 at F600 that sink 20 (the helix would be 37.2 long, its plane arc 10 pi =
// 31.4), clockwise and counter-clockwise in XY, and a half turn in ZX that moves 20 along Y. Each block's records hold the plane arc and its time at the
// feed, as the run's totals count it.
TEST_F(HelixLoadTest, HelixRecordsThePlaneArcAtTheFeed) {
    struct Case {
        const char* start;
        const char* helix;
        double arc;
    } cases[] = {
        {"G17 G00 X45. Y50. Z5.", "G02 X45. Y50. Z-21. I5. J0.", 10 * kHelixPi},
        {"G17 G00 X45. Y30. Z5.", "G03 X45. Y30. Z-21. I5. J0.", 10 * kHelixPi},
        {"G18 G00 X45. Y70. Z5.", "G02 X55. Y90. Z-1. I5. K0.", 5 * kHelixPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helix);
        ClearGraphRecords();
        const MoveTotals before = GetMoveTotals();
        LoadText(std::string("O0001\nG90 G54 G40 G80\nT1 M06\nS3000 M03\n") + c.start + "\nG01 Z-1. F600\n" +
                 c.helix + "\nG00 Z50.\nM30\n");
        RunLoadedProgramFromOrigin();
        const LineLoad load = LoadOf(c.helix);
        ASSERT_GT(load.records, 1);
        EXPECT_NEAR(load.length, c.arc, 1e-4 * c.arc);
        EXPECT_NEAR(load.seconds, c.arc / 600 * 60, 1e-4 * c.arc / 600 * 60);
        // The plunge of 6 and the helix: the run's cutting time in minutes.
        const MoveTotals& after = GetMoveTotals();
        EXPECT_NEAR((after.cuttingTime - before.cuttingTime) * 60, (6 + c.arc) / 600 * 60, 1e-6);
    }
}

} // namespace
