// The machine-model keywords without a machine model: the axis word scaling and the limit switch
// work, attaching and detaching leave everything as it was.
#include "machmodel/machmodel.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/SimulationReset.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <limits>
#include <string>

namespace {

class MachineModelActionsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        LayOutWordChains(GetNcWordTable());
        // The model's changed mark is process-wide: an earlier test's mount or reset may have set it.
        MachineModelChanged() = 0;
    }
    void TearDown() override {
        GetNcRunState().RunMode = 0;
        AxisLimitCheck() = 1;
        MachineModelChanged() = 0;
        LayOutWordChains(GetNcWordTable());
        NcKernelTest::TearDown();
    }
    static NcWordSlot& Word(wchar_t letter, double value, bool point) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        w.setMark = 1;
        w.value = value;
        w.decimalPoint = point ? 1 : 0;
        return w;
    }
};

TEST_F(MachineModelActionsTest, AxisWordsWithoutADecimalPointAreTakenInThousandths) {
    NcAddressGroup b;
    b.letter = L'B';
    const struct {
        double value;
        bool point;
        int runMode;
        double result;
    } cases[] = {
        {250, false, 1201, 0.25},
        {250, true, 1201, 250},
        {-4, false, 0, -0.004},
        {250, false, 1204, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.point << " " << c.runMode);
        GetNcRunState().RunMode = c.runMode;
        NcWordSlot& w = Word(L'B', c.value, c.point);
        NcWordSlot& other = Word(L'X', 250, false);
        EXPECT_EQ(OnCmd_VMACT_AXIS(&b, nullptr), 0);
        EXPECT_DOUBLE_EQ(w.value, c.result);
        EXPECT_EQ(other.value, 250); // only the keyword's letter
    }
    // A letter no word can have is reported.
    GetNcRunState().RunMode = 1201;
    NcAddressGroup odd;
    odd.letter = L'b';
    const long before = GetMessageTotalCount();
    EXPECT_EQ(OnCmd_VMACT_AXIS(&odd, nullptr), 0);
    EXPECT_EQ(GetMessageTotalCount(), before + 1);
    ASSERT_NE(GetLastPostedMessage(), nullptr);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, -2004);
}

TEST_F(MachineModelActionsTest, LimitCheckSwitchesAndTheResetTurnsItBackOn) {
    EXPECT_EQ(OnCmd_VMACT_LIMITCHK_OFF(nullptr, nullptr), 0);
    EXPECT_EQ(AxisLimitCheck(), 0);
    EXPECT_EQ(OnCmd_VMACT_LIMITCHK_ON(nullptr, nullptr), 0);
    EXPECT_EQ(AxisLimitCheck(), 1);
    OnCmd_VMACT_LIMITCHK_OFF(nullptr, nullptr);
    ResetSimulationState();
    EXPECT_EQ(AxisLimitCheck(), 1);
}

TEST_F(MachineModelActionsTest, WithoutAMachineModelAttachAndDetachChangeNothing) {
    GetNcRunState().RunMode = 1201;
    Word(L'X', 0, false);
    Word(L'A', 0, false);
    Word(L'Y', 1, false);
    EXPECT_EQ(OnCmd_VMACT_ATTACH(nullptr, nullptr), 0);
    EXPECT_EQ(OnCmd_VMACT_DETACH(nullptr, nullptr), 0);
    EXPECT_EQ(MachineModelChanged(), 0);
}

// Component, position and station numbers come from the program's words: one that is no number or
// lies beyond every number names nothing, and the block goes on as any other.
TEST_F(MachineModelActionsTest, AttachAndDetachWordsBeyondEveryNumberNameNothing) {
    ClearKernelPathTable();
    const std::wstring model = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";
    ASSERT_GE(LoadMachineModel(model.c_str()), 0);
    GetNcRunState().RunMode = 1201;
    const double huge[] = {1e20, -1e20, 4294967296.0, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
    for (const wchar_t letter : {L'B', L'C', L'Y'})
        for (const double value : huge) {
            SCOPED_TRACE(testing::Message() << static_cast<char>(letter) << " " << value);
            LayOutWordChains(GetNcWordTable());
            Word(L'X', 0, true);
            Word(L'A', 0, true);
            Word(letter, value, true);
            MachineModelChanged() = 0;
            EXPECT_EQ(OnCmd_VMACT_ATTACH(nullptr, nullptr), 0);
            EXPECT_EQ(MachineModelChanged(), 1);
            MachineModelChanged() = 0;
            EXPECT_EQ(OnCmd_VMACT_DETACH(nullptr, nullptr), 0);
            EXPECT_EQ(MachineModelChanged(), 1);
        }
    UnloadMachineModel();
}

// The station of the Y word goes onto the set-spec component and position the B and C words name;
// a component number no tool channel has (B beyond 11, or a word beyond every number) or a position
// beyond the set-spec's points attaches nothing, and the block goes on.
TEST_F(MachineModelActionsTest, AttachNamingNoToolChannelAttachesNothing) {
    ClearKernelPathTable();
    ASSERT_EQ(CreateToolMagazine(0), 0);
    ASSERT_EQ(LoadToolFile(0, WriteFile("t.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    const std::wstring model = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";
    const long slot = LoadMachineModel(model.c_str());
    ASSERT_GE(slot, 0);
    GetNcRunState().RunMode = 1201;
    const struct {
        double b, c;
        bool attached;
    } cases[] = {
        {0, 0, true}, {12, 0, false}, {1e20, 0, false}, {-1, 0, false}, {0, 5000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b << " " << c.c);
        LayOutWordChains(GetNcWordTable());
        Word(L'X', 0, true);
        Word(L'A', 0, true);
        Word(L'Y', 1, true);
        Word(L'B', c.b, true);
        Word(L'C', c.c, true);
        MachineModelChanged() = 0;
        EXPECT_EQ(OnCmd_VMACT_ATTACH(nullptr, nullptr), 0);
        EXPECT_EQ(MachineModelChanged(), 1);
        EXPECT_EQ(vmlGetSpecCompID(slot, 0x8000000u) > 0, c.attached);
        EXPECT_EQ(OnCmd_VMACT_DETACH(nullptr, nullptr), 0);
        EXPECT_LE(vmlGetSpecCompID(slot, 0x8000000u), 0);
    }
    UnloadMachineModel();
}

TEST_F(MachineModelActionsTest, TheKeywordsAreBoundToTheirHandlers) {
    const struct {
        const wchar_t* keyword;
        NcCommandHandler handler;
    } rows[] = {
        {L"VMACT_AXIS", OnCmd_VMACT_AXIS},
        {L"VMACT_ATTACH", OnCmd_VMACT_ATTACH},
        {L"VMACT_DETACH", OnCmd_VMACT_DETACH},
        {L"VMACT_LIMITCHK_ON", OnCmd_VMACT_LIMITCHK_ON},
        {L"VMACT_LIMITCHK_OFF", OnCmd_VMACT_LIMITCHK_OFF},
    };
    for (const auto& r : rows) {
        const int row = FindCommandRow(r.keyword);
        ASSERT_GE(row, 0);
        EXPECT_EQ(NcCommandTable[row].handler, r.handler);
    }
}

} // namespace
