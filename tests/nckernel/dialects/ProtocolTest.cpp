// The evaluator protocol: which row installs what, the classic-evaluator setting, the reset event,
// the events the family leaves alone and repeated set-ups.

#include "nckernel/support/FanucProgramKernel.h"

#include "nckernel/interp/KernelStateLock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using ProtocolTest = FanucProgramKernel;

TEST_F(ProtocolTest, ShortRowNameInstallsTheSameControllerAsTheLongOne) {
    struct Case {
        const wchar_t* row;
        int classic;
        DialectEvaluator evaluator;
        bool object;
        int32_t id;
    } cases[] = {
        {L"F_CNC", 1, FanucCncEvaluator, false, 1},
        {L"FANUC_CNC", 1, FanucCncEvaluator, false, 1},
        {L"F_CNC", 0, nullptr, true, 1},
        {L"FANUC_16M", 0, Fanuc16mEvaluator, false, 2},
        {L"FANUC_16M", 1, Fanuc16mEvaluator, false, 2},
        {L"F_7M", 0, Fanuc7mEvaluator, false, 3},
        {L"ASAHI8450_CNC", 1, Asahi8450Evaluator, false, 26},
        {L"ASAHI8450_CNC", 0, nullptr, true, 26},
        {L"FANUC30i", 0, nullptr, true, 27},
        {L"FANUC_CNCEX", 0, nullptr, true, 6},
        {L"MELDAS500L", 0, Meldas500lEvaluator, false, 10},
    };
    for (const Case& c : cases) {
        Select(c.row, c.classic);
        const ControllerSelectionState& s = GetControllerSelection();
        EXPECT_EQ(s.installedEvaluator, c.evaluator) << c.row << c.classic;
        EXPECT_EQ(GetActiveCnc() != nullptr, c.object) << c.row << c.classic;
        if (c.object) {
            EXPECT_EQ(GetActiveCnc()->ObjectControllerId, c.id) << c.row;
        }
        EXPECT_EQ(s.controllerId, c.id) << c.row;
    }
    EXPECT_EQ(FindControllerRow(L"fanuc_cnc"), -1);
}

TEST_F(ProtocolTest, ResetEventEmptiesLocalAndCommonVariables) {
    Select(L"FANUC_CNC");
    Run("#1=4\n#100=5\n#500=6\nM30\n");
    ASSERT_EQ(Var(1).value, 4);
    // The reset arrives as the event's low 32 bits.
    FanucCncEvaluator(0xFFFFFFFFull, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(Var(1).state, 0);
    EXPECT_EQ(Var(100).state, 0);
    EXPECT_EQ(Var(500).value, 6); // non-volatile
}

TEST_F(ProtocolTest, ModalCallByCodeAndCallByTAreLeftAlone) {
    for (DialectEvaluator e :
         {FanucCncEvaluator, Fanuc16mEvaluator, Fanuc0mEvaluator, Fanuc7mEvaluator, FanucTEvaluator,
          Fanuc30iEvaluator, FanucCncExEvaluator, Meldas500lEvaluator}) {
        for (uint64_t event : {6063ull, 6073ull, 6027ull, 12345ull})
            EXPECT_EQ(e(event, nullptr, nullptr, 0, nullptr, nullptr, nullptr), 0);
    }
    EXPECT_EQ(GetCallDepth(), 0);
}

TEST_F(ProtocolTest, HoleDetailsAreOfferedByTheMembersThatSaySo) {
    struct Case {
        DialectEvaluator e;
        int16_t expected;
    } cases[] = {{FanucCncEvaluator, 0},  {Fanuc16mEvaluator, 1}, {Fanuc7mEvaluator, 1},
                 {Fanuc0mEvaluator, 1},   {FanucTEvaluator, 1},   {Fanuc30iEvaluator, 0},
                 {Meldas500lEvaluator, 0}};
    for (const Case& c : cases) {
        int16_t flag = 0;
        c.e(7016, reinterpret_cast<wchar_t*>(&flag), nullptr, 0, nullptr, nullptr, nullptr);
        EXPECT_EQ(flag, c.expected);
    }
}

TEST_F(ProtocolTest, RepeatedSetUpLeavesTheSameMaps) {
    for (FanucMember m :
         {FanucMember::Cnc, FanucMember::Fanuc16m, FanucMember::FanucT, FanucMember::Fanuc0m}) {
        FanucDialect& d = GetFanucDialect(m);
        d.InitDialect();
        const std::vector<SystemVariableRow> system = d.Tables.systemMap;
        const size_t work = d.Tables.workMap.size();
        d.InitDialect();
        ASSERT_EQ(d.Tables.systemMap.size(), system.size());
        for (size_t i = 0; i < system.size(); ++i) {
            EXPECT_EQ(d.Tables.systemMap[i].first, system[i].first);
            EXPECT_EQ(d.Tables.systemMap[i].values, system[i].values);
        }
        EXPECT_EQ(d.Tables.workMap.size(), work);
    }
    // The full work map of a three-axis mill holds every series.
    EXPECT_EQ(GetFanucDialect(FanucMember::Cnc).Tables.workMap.size(), 63u + 432u + 48u + 2700u + 2700u);
}

} // namespace

namespace {

using InterfaceEventTest = FanucProgramKernel;

// A variable read for the display waits while a block step holds the kernel.
TEST_F(InterfaceEventTest, DisplayReadWaitsForTheKernelLock) {
    Select(L"FANUC_CNC");
    GetMacroVariableStorage().locals[1] = vardats{1, 3.0, {}, 0};
    std::atomic<bool> done{false};
    vardats value;
    GetKernelStateLock().Lock();
    std::thread reader([&] {
        FanucCncEvaluator(7005, nullptr, &value, 1, nullptr, nullptr, nullptr);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load());
    GetKernelStateLock().Unlock(false);
    reader.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(value.value, 3);
}

} // namespace

// The block step skips the statement event where the member's quick test says no statement starts:
// wherever the test says so, the event itself must consume nothing and report no statement, and at
// every statement start it must not say so.
TEST_F(ProtocolTest, QuickStatementTestAgreesWithTheEvent) {
    const wchar_t* const rows[] = {L"FANUC_CNC", L"FANUC_16M",  L"FANUC_7M",    L"FANUC_0M",     L"FANUC_T",
                                   L"FANUC30i",  L"MELDAS500L", L"FANUC_CNCEX", L"ASAHI8450_CNC"};
    const wchar_t* const positions[] = {L"G01 X1.",  L"01 X1.",       L"X#1",           L"#1=2\n",
                                        L"[#1+1]\n", L"IF[1]GOTO5\n", L"R15\n",         L"-R1\n",
                                        L"+R2",      L"S1=100\n",     L"WHILE[0]DO1\n", L"1.5",
                                        L"Y",        L"(c)",          L"M30\n",         L"GOTO 5\n"};
    for (const wchar_t* row : rows) {
        Select(row);
        const DialectEvaluator evaluator = GetControllerSelection().installedEvaluator;
        const StatementStartFilter quiet = FindStatementFilter(evaluator);
        ASSERT_NE(quiet, nullptr) << row;
        for (const wchar_t* position : positions) {
            for (const int pending : {0, 1}) {
                // A pending word's letter stands before the position, as in a block.
                std::wstring block = std::wstring(L"S") + position;
                wchar_t* text = block.data() + 1;
                NcStatementResult r;
                r.code = -77;
                const bool quietHere = quiet(text, pending);
                const auto at = reinterpret_cast<wchar_t*>(
                    evaluator(6000, text, &r, static_cast<uint64_t>(pending), nullptr, nullptr, nullptr));
                if (quietHere) {
                    EXPECT_TRUE(at == text && r.code == 0) << row << " " << position << " " << pending;
                }
            }
        }
        // A statement start is never taken for quiet.
        std::wstring assignment = row == std::wstring(L"FANUC_7M") ? L"R15\n" : L"#1=2\n";
        EXPECT_FALSE(quiet(assignment.data(), 0)) << row;
        // An address letter with its number is the common case the test exists for.
        std::wstring word = L"X1.";
        EXPECT_TRUE(quiet(word.data(), 0)) << row;
    }
}
