// The works' stocks after a machine-file read: the reset between the passes leaves them to the
// finishing reset, and the read ends with the same stocks, standard-stock file, work records and
// derived settings as a read whose two resets both build them.
#include "cutsolid/slbass.h"
#include "cutsolid/slutil.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Reads one machine file twice, with the work stocks deferred and with both resets building them,
// and checks that the two reads end alike. Read clears what an earlier read left, loads the
// machine and copies the resulting state into this record, then loads a short program, resets and
// records again. ExpectSame compares two such records. Values are copied out rather than pointed
// to, because the next Read frees the work list, stock slots and messages they came from.
struct MachineReadOutcome {
    long result = 0;
    bool stock = false;
    bool model = false;
    double volume = 0;
    double tile = 0;
    qxpos min{}, max{}, bodyInWorld{}, bassInWorld{};
    std::wstring workPath;
    std::string stockBytes;
    uint32_t flags = 0;
    // Keeps -1 when work 0 is not found after the read.
    int16_t hasWrkfile = -1;
    qxpos pos{};
    double arcTolerance = 0;
    int32_t lastMessage = 0;
    // After the run reset that follows with a program loaded: its scan's extent, the stock and the
    // messages.
    double extent[6] = {};
    double volumeAfterReset = 0;
    std::wstring workPathAfterReset;
    int32_t lastMessageAfterReset = 0;
};

// An empty list gives 0, so reads that post nothing can still be compared.
int32_t LastMessageSerial() {
    const NcMessageNode* last = GetLastPostedMessage();
    return last != nullptr ? last->serial : 0;
}

class MachineReadStockTest : public NcKernelTest {
protected:
    // The deferral switch outlives the fixture object, so it is put back to true before anything
    // else is torn down.
    void TearDown() override {
        MachineReadDefersWorkStocks() = true;
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }

    // A fresh coarse work 0, then the machine file read with the stocks deferred or built by both
    // resets.
    MachineReadOutcome Read(const std::wstring& machine, bool defer) {
        MachineReadOutcome out;
        FreeWorkJigList(0);
        FreeStockSlots();
        // The standard-stock file lies on disk and outlasts the freed slots. Without its removal
        // the second read of a test would start from the first one's file. A file that is not
        // there is no error for remove.
        std::filesystem::remove(std::filesystem::path(StdStockFileName(0)));
        FreeMessageList();
        EXPECT_EQ(InitMessageList(), 0);
        // The work has to be listed before the load, since the resets inside the load are what
        // build its stock.
        EXPECT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        MachineReadDefersWorkStocks() = defer;
        out.result = samplemill::SetUp(0x20, machine);
        // Back to deferring before the later program reset, so both reads run that reset under the
        // same setting and a difference there comes from the state the load left.
        MachineReadDefersWorkStocks() = true;
        // A slot without a stock, or a stock without a model, leaves the remaining fields at their
        // defaults; the two flags tell these cases apart.
        if (const QXLstock* stock = GetStockSlot(0); stock != nullptr) {
            out.stock = true;
            if (const SLbass* bass = stock->bass; bass != nullptr) {
                out.model = true;
                out.volume = slVolumeBass(stock->bass);
                out.tile = bass->dTileSize;
                out.min = bass->MinInBody;
                out.max = bass->MaxInBody;
                out.bodyInWorld = bass->BodyOriginInWorld;
                out.bassInWorld = bass->BassOriginInWorld;
            }
        }
        out.workPath = GetKernelPath(4, 0);
        // The bytes come from whichever file the work names after the read.
        out.stockBytes = ReadBytes(out.workPath);
        if (const tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0); work != nullptr) {
            out.flags = work->flags;
            out.pos = work->pos;
            tagWrkJigInterface record;
            CopyWorkJigItemToInterface(kKindWork, work, &record);
            out.hasWrkfile = record.hasWrkfile;
        }
        out.arcTolerance = GetMoveDivisionSettings().arcTolerance;
        out.lastMessage = LastMessageSerial();
        LoadText("G0X10.Y10.Z5.\nG1Z2.F100.\nX20.Y-5.\nM30\n");
        treset_sw(0);
        std::copy_n(GetMotionBuffer().extent, 6, out.extent);
        if (const QXLstock* stock = GetStockSlot(0); stock != nullptr && stock->bass != nullptr)
            out.volumeAfterReset = slVolumeBass(stock->bass);
        out.workPathAfterReset = GetKernelPath(4, 0);
        out.lastMessageAfterReset = LastMessageSerial();
        return out;
    }

    // The checks are all non-fatal, so one run reports every field that differs.
    static void ExpectSame(const MachineReadOutcome& got, const MachineReadOutcome& want) {
        EXPECT_EQ(got.result, want.result);
        EXPECT_EQ(got.stock, want.stock);
        EXPECT_EQ(got.model, want.model);
        EXPECT_DOUBLE_EQ(got.volume, want.volume);
        EXPECT_DOUBLE_EQ(got.tile, want.tile);
        const auto same = [](const qxpos& a, const qxpos& b, const char* what) {
            EXPECT_DOUBLE_EQ(a.x, b.x) << what;
            EXPECT_DOUBLE_EQ(a.y, b.y) << what;
            EXPECT_DOUBLE_EQ(a.z, b.z) << what;
        };
        same(got.min, want.min, "min");
        same(got.max, want.max, "max");
        same(got.bodyInWorld, want.bodyInWorld, "body origin");
        same(got.bassInWorld, want.bassInWorld, "grid origin");
        same(got.pos, want.pos, "work position");
        EXPECT_EQ(got.workPath, want.workPath);
        // Two empty contents would compare equal, so the file must hold something.
        EXPECT_FALSE(got.stockBytes.empty());
        // Compared as a bool so that a mismatch does not print the whole file.
        EXPECT_TRUE(got.stockBytes == want.stockBytes) << "standard-stock file differs";
        EXPECT_EQ(got.flags, want.flags);
        EXPECT_EQ(got.hasWrkfile, want.hasWrkfile);
        EXPECT_DOUBLE_EQ(got.arcTolerance, want.arcTolerance);
        EXPECT_EQ(got.lastMessage, want.lastMessage);
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(got.extent[i], want.extent[i]) << "extent " << i;
        EXPECT_DOUBLE_EQ(got.volumeAfterReset, want.volumeAfterReset);
        EXPECT_EQ(got.workPathAfterReset, want.workPathAfterReset);
        EXPECT_EQ(got.lastMessageAfterReset, want.lastMessageAfterReset);
    }
};

TEST_F(MachineReadStockTest, DeferredStocksEndAsWhenBothResetsBuildThem) {
    const std::wstring machine = SIM_TEST_DATA_DIR L"/nckernel/cycles/drill_mill.mch";
    // The read with both resets building is the reference. It is checked on its own first, because
    // two reads that both built nothing would also match.
    const MachineReadOutcome both = Read(machine, false);
    ASSERT_EQ(both.result, 0);
    ASSERT_TRUE(both.model);
    EXPECT_GT(both.volume, 0);
    // The program's X goes to 10 and then 20, its Y to 10 and then -5, so the greatest values are
    // 20 and 10.
    EXPECT_DOUBLE_EQ(both.extent[3], 20);
    EXPECT_DOUBLE_EQ(both.extent[4], 10);
    EXPECT_DOUBLE_EQ(both.volumeAfterReset, both.volume);
    const MachineReadOutcome deferred = Read(machine, true);
    ExpectSame(deferred, both);
}

TEST_F(MachineReadStockTest, AFailedSecondPassStillLeavesTheWorksBuilt) {
    // The second pass fails on its last line: no finishing reset follows.
    std::ostringstream text;
    // The leading newline keeps the unknown setting on a line of its own even if the sample's last
    // line has no line end.
    text << ReadBytes(SIM_TEST_DATA_DIR L"/nckernel/cycles/drill_mill.mch") << "\nNO_SUCH_SETTING 1\n";
    const std::wstring machine = WriteFile("failing.mch", text.str());
    const MachineReadOutcome both = Read(machine, false);
    // Makes sure the load did fail; otherwise this would only repeat the successful case.
    ASSERT_EQ(both.result, -300);
    ASSERT_TRUE(both.model);
    const MachineReadOutcome deferred = Read(machine, true);
    ExpectSame(deferred, both);
}

// A second read of the same file (the standard stock now the work's file) keeps the work's stock.
TEST_F(MachineReadStockTest, ReadingTheMachineAgainKeepsTheStock) {
    const std::wstring machine = SIM_TEST_DATA_DIR L"/nckernel/cycles/drill_mill.mch";
    const MachineReadOutcome first = Read(machine, true);
    ASSERT_TRUE(first.model);
    // Loaded directly, not through Read, which would first free the stock and delete its file.
    // Read has left the deferral on, so this load defers too.
    ASSERT_EQ(LoadMachineFile(machine.c_str()), 0);
    const QXLstock* stock = GetStockSlot(0);
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(stock->bass, nullptr);
    EXPECT_DOUBLE_EQ(slVolumeBass(stock->bass), first.volume);
    EXPECT_EQ(GetKernelPath(4, 0), first.workPath);
    EXPECT_EQ(FindWorkJigItem(kKindWork, 0)->flags, 0u);
}

} // namespace
