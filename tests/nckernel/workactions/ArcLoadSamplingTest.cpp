// The load of an arc sampled per spindle revolution: a 4 mm flat end mill at Z-2 in a box stock runs
// arcs of radius 10 about X50 Y50; with the per-revolution switch on, each record holds one turn of
// the spindle along the arc (the feed per revolution as its length), the last one what is left. Each
// interpolated point of the arc is a cut of its own, costing what the tool covers of the grid: the
// records do not depend on the tool's size, so the tool is small.
#include "cutsolid/slbass.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kArcLoadPi = 3.14159265358979323846;
constexpr double kArcLoadRadius = 10;
constexpr double kArcLoadToolRadius = 2;
constexpr double kArcLoadDepth = 2;

// What the tool takes out along an arc of `sweep` from the plunge: the ring's sector between the
// radii 8 and 12, and beyond its ends the two halves of the tool's disc (a full turn closes the ring).
double ArcLoadCutByHand(double sweep) {
    const double outer = kArcLoadRadius + kArcLoadToolRadius, inner = kArcLoadRadius - kArcLoadToolRadius;
    const double sector = sweep / 2 * (outer * outer - inner * inner);
    const double caps = sweep < 2 * kArcLoadPi ? kArcLoadPi * kArcLoadToolRadius * kArcLoadToolRadius : 0;
    return (sector + caps) * kArcLoadDepth;
}

class ArcLoadSamplingTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetNcKernelSettings().appDataFolder = GetNcKernelSettings().workFolder;
        ClearKernelPathTable();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        {
            // The default work is left to the first rebuild: the tests load their box over it.
            const WorkStockBuildsDeferred deferred;
            ASSERT_EQ(samplemill::SetUp(0x20), 0);
        }
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 4 50 20\r\n").c_str(), false), 0);
    }
    void TearDown() override {
        guiSetLoadPerSpin(0);
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        FreeStockSlots();
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }

    // The box 100 x 100 x 50 with its top at Z0, load recording on; returns the stock volume.
    double Prepare(bool async, bool perRevolution) {
        slBassThreadPoolInit(async ? 4 : 1);
        SetTempEnvFlag(kTempEnvAsyncCutting, async ? 1 : 0);
        CoarseWork(0);
        guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
        ResetSimulationState();
        EXPECT_EQ(guiBatchSetCutVolume(1), 0);
        guiSetLoadPerSpin(perRevolution ? 1 : 0);
        ClearMessageList(0);
        return Volume();
    }
    static double Volume() {
        slBassThreadPoolWait();
        return slVolumeBass(GetStockSlot(0)->bass);
    }

    // Plunge at X40 Y50 to Z-2, then the arc block about X50 Y50.
    void Run(const std::string& speed, const std::string& feed, const std::string& arc) {
        LoadText("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS" + speed + " M03\nG00 X40. Y50. Z1.\nG01 Z-2. F" + feed +
                 "\n" + arc + "\nG00 Z50.\nM30\n");
        RunLoadedProgramFromOrigin();
    }

    // The records naming the program line `block`.
    static std::vector<CuttingLoadRecord> RecordsOf(const std::string& block) {
        std::vector<CuttingLoadRecord> out;
        const NcTextBuffer& text = GetNcTextBuffer();
        for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
            std::string line;
            for (int64_t p = r.textPosition; text.At(p) != 0 && text.At(p) != L'\n' && text.At(p) != L'\r'; ++p)
                line += static_cast<char>(text.At(p));
            if (line == block) out.push_back(r);
        }
        return out;
    }
    static double SumOfVolumes() {
        double s = 0;
        for (const CuttingLoadRecord& r : GetCuttingLoadRecords())
            s += r.volume;
        return s;
    }
    static long Posted(int32_t code, int32_t origin) {
        const NcMessageNode* last = GetLastPostedMessage();
        long n = 0;
        for (int32_t serial = 1; last != nullptr && serial <= last->serial; ++serial)
            if (const NcMessageNode* m = FindMessageBySerial(serial);
                m != nullptr && m->msg.code == code && m->msg.origin == origin)
                ++n;
        return n;
    }
};

// The half turn G03 to X60 and the full turn G02 I10; feed per revolution = F / S. The revolutions
// do not depend on how finely the arc is divided: 5 mm a turn is coarser than the division, 2 mm
// and 0.02 mm finer.
TEST_F(ArcLoadSamplingTest, RecordsFollowTheSpindleRevolutions) {
    struct Case {
        const char* arc;
        const char* feed;
        double sweep;
        double perRevolution;
        size_t records;
    } cases[] = {
        {"G03 X60. Y50. R10.", "2000", kArcLoadPi, 2.0, 16},
        {"G02 I10.", "5000", 2 * kArcLoadPi, 5.0, 13},
        {"G03 X60. Y50. R10.", "20", kArcLoadPi, 0.02, 1571},
    };
    for (const bool async : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.arc) + " F" + c.feed + (async ? " async" : ""));
            const double before = Prepare(async, true);
            Run("1000", c.feed, c.arc);
            const double cut = before - Volume();
            const std::vector<CuttingLoadRecord> r = RecordsOf(c.arc);
            ASSERT_EQ(r.size(), c.records);
            const double seconds = c.perRevolution / std::stod(c.feed) * 60;
            for (size_t k = 0; k + 1 < r.size(); ++k) {
                EXPECT_NEAR(r[k].length, c.perRevolution, 1e-4 * c.perRevolution) << k;
                EXPECT_NEAR(r[k].seconds, seconds, 1e-4 * seconds) << k;
            }
            const double left = (c.sweep - (c.records - 1) * c.perRevolution / kArcLoadRadius) * kArcLoadRadius;
            EXPECT_NEAR(r.back().length, left, 1e-4);
            EXPECT_EQ(Posted(-1205, 123) + Posted(-1205, 128), 0);
            // Each piece holds what was cut since the piece before: nothing is lost between them.
            EXPECT_NEAR(SumOfVolumes(), cut, 2e-3 * cut);
            EXPECT_NEAR(cut, ArcLoadCutByHand(c.sweep), 0.02 * ArcLoadCutByHand(c.sweep));
        }
    }
}

// A feed per revolution of 0 (no spindle speed) or one so small that the arc's revolutions do not fit
// the point buffer: the arc is reported and recorded by its interpolated points, as without sampling.
TEST_F(ArcLoadSamplingTest, ArcsThatCannotBeSampledAreReportedAndRecordedPerSegment) {
    const char* const arc = "G03 X60. Y50. R10.";
    struct Case {
        const char* speed;
        const char* feed;
        int32_t code;
        int32_t origin; // the counter-clockwise XY arc's site, the instance in the high byte
    } cases[] = {
        {"0", "500", -1205, 123},
        {"1000", "3", -7016, 123 | (3 << 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Prepare(false, false);
        Run(c.speed, c.feed, arc);
        const size_t segments = RecordsOf(arc).size();
        ASSERT_GT(segments, 1u);

        const double before = Prepare(false, true);
        Run(c.speed, c.feed, arc);
        const double cut = before - Volume();
        EXPECT_EQ(Posted(c.code, c.origin), 1);
        EXPECT_EQ(RecordsOf(arc).size(), segments);
        EXPECT_NEAR(SumOfVolumes(), cut, 2e-3 * cut);
    }
}

} // namespace
