// The program's command line handed to the kernel as the program hands it: each switch must reach
// the kernel behaviour it stands for, and a neighbouring switch must not.
#include "simstudio/shell/CommandLineInfo.h"

#include "nckernel/GuiKernel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/KernelStartup.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/toolstock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A flat copy of what the kernel holds after the hand-over, used for both the expected and the
// actual side. HandOver fills it by position, so a new field must go into the same place in both
// lists; two swapped bools would still compile.
struct StartState {
    uint32_t edition = 0;
    bool batch = false;
    bool noWarning = false;
    bool autoExe = false;
    bool singleThread = false;
    bool fineTurn = false;
    bool noLengthComp = false;
    bool lookAheadTrace = false;
    bool timedRuns = false;
    bool rapidRotation = false;
    std::wstring conversion;
    // Holds "(none)" when the kernel has no such file flagged, which keeps that case apart from a
    // flagged file with an empty path.
    std::wstring restartFile;
};

// Parses the arguments, hands the pack over and reads back what the kernel took.
long HandOver(const std::vector<std::wstring>& args, StartState& out) {
    // The kernel keeps its settings in global state, so both the kernel state and the start
    // parameters are put back first. Otherwise a switch from an earlier call could still appear to
    // be set.
    ResetNcKernelState();
    GetKernelStartParams() = KernelStartParams{};
    CCLInfo info(L"/start");
    info.ParseCommandLine(args);
    // make_unique value-initialises the pack, so it holds no leftovers from an earlier hand-over
    // when the parser fills it.
    auto pack = std::make_unique<tagGUIPackParams>();
    info.FillKernelParamFields(*pack);
    // The result is only passed on. The state is read back even when the kernel refuses the pack,
    // so callers must check the return value before relying on the fields.
    const long result = guiInitParamFields(*pack);
    const NcKernelSettings& s = GetNcKernelSettings();
    const KernelStartParams& start = GetKernelStartParams();
    // The values come from several places: the kernel settings, the start parameters, the index
    // step settings and the program start state. The list follows the member order of StartState.
    out = {GetEditionBits(),
           s.batchMode,
           s.noWarning,
           s.autoExe,
           start.singleThread,
           start.fineTurnDivision,
           s.NoToolOffsetsOption,
           s.lookAheadTrace,
           s.timeContinuousRuns,
           GetIndexStepSettings().RotaryStepOption != 0,
           start.translation,
           GetInitProgramState().dialectFileFlag != 0 ? GetInitProgramState().dialectFilePath : L"(none)"};
    return result;
}

// What the kernel should have taken: the edition and the behaviours named by letters (b batch,
// w no warnings, a automatic execution, 1 one cutting worker, f fine turning division, l no tool
// length compensation, t look-ahead trace, c timed continuous runs, r rapid index rotation).
StartState Expect(uint32_t edition, std::string_view on = "", std::wstring conversion = {},
                  std::wstring restartFile = L"(none)") {
    // Only the edition and the named letters differ from the defaults. The order of letters is
    // free, so "ltcr" sets noLengthComp, lookAheadTrace, timedRuns and rapidRotation; a letter not
    // looked up below is ignored without notice.
    StartState s;
    s.edition = edition;
    s.batch = on.find('b') != std::string_view::npos;
    s.noWarning = on.find('w') != std::string_view::npos;
    s.autoExe = on.find('a') != std::string_view::npos;
    s.singleThread = on.find('1') != std::string_view::npos;
    s.fineTurn = on.find('f') != std::string_view::npos;
    s.noLengthComp = on.find('l') != std::string_view::npos;
    s.lookAheadTrace = on.find('t') != std::string_view::npos;
    s.timedRuns = on.find('c') != std::string_view::npos;
    s.rapidRotation = on.find('r') != std::string_view::npos;
    // Both strings are taken by value and can be moved into the result.
    s.conversion = std::move(conversion);
    s.restartFile = std::move(restartFile);
    return s;
}

// One command line with the full state it must lead to; what names the case in a failure message.
struct SwitchCase {
    const char* what;
    std::vector<std::wstring> args;
    StartState expected;
};

TEST(StartSwitches, EachSwitchReachesItsKernelBehaviour) {
    // Many switches are followed by a neighbour that must leave the state alone, such as /trace
    // and /inversestl. Other rows check how values are taken: the three after /rvl must not
    // swallow the /trace behind them, and /cvalf without a path leaves the restart file at
    // "(none)".
    const SwitchCase cases[] = {
        {"kiv edition", {L"/kiv_%_"}, Expect(kEditionKiv)},
        {"tool edition", {L"/toolvorl_%_"}, Expect(kEditionTool)},
        {"vorn edition", {L"/vorn_%_"}, Expect(kEditionVorn)},
        {"3axis edition", {L"/3axis_%_"}, Expect(kEditionVorn)},
        {"kiv before tool", {L"/toolvorl_%_", L"/kiv_%_"}, Expect(kEditionKiv)},
        {"batch mode", {L"/kiv_%_", L"/batchmode"}, Expect(kEditionKiv, "b")},
        {"batch file", {L"/kiv_%_", L"/batch", L"t.bat"}, Expect(kEditionKiv, "b")},
        {"debug3 is no batch", {L"/kiv_%_", L"/debug3"}, Expect(kEditionKiv)},
        {"no warning", {L"/kiv_%_", L"/nowarning"}, Expect(kEditionKiv, "w")},
        {"debug5 keeps warnings", {L"/kiv_%_", L"/debug5"}, Expect(kEditionKiv)},
        {"automatic execution", {L"/kiv_%_", L"/autoexe"}, Expect(kEditionKiv, "a")},
        {"automatic execution, end stop", {L"/kiv_%_", L"/autoexeendstop"}, Expect(kEditionKiv, "a")},
        {"stl output is no automatic run", {L"/kiv_%_", L"/stloutx10", L"/debugb"}, Expect(kEditionKiv)},
        {"one worker, kiv", {L"/kiv_%_", L"/singleth_subt"}, Expect(kEditionKiv, "1")},
        {"one worker, vorn", {L"/vorn_%_", L"/singleth_subt"}, Expect(kEditionVorn, "1")},
        {"one worker ignored by tool", {L"/toolvorl_%_", L"/singleth_subt"}, Expect(kEditionTool)},
        {"comparison switch is no worker count", {L"/kiv_%_", L"/wxwcompn"}, Expect(kEditionKiv)},
        {"fine turning division", {L"/vorn_%_", L"/turndiv_fine"}, Expect(kEditionVorn, "f")},
        {"conversion pairs", {L"/kiv_%_", L"/conv", L"ab"}, Expect(kEditionKiv, "", L"ab")},
        {"no length compensation", {L"/kiv_%_", L"/nolengthcomp"}, Expect(kEditionKiv, "l")},
        {"no length compensation, capitals", {L"-NOLENGTHCOMP", L"/vorn_%_"}, Expect(kEditionVorn, "l")},
        {"background is no length switch", {L"/kiv_%_", L"/background"}, Expect(kEditionKiv)},
        {"look-ahead trace", {L"/kiv_%_", L"/trace"}, Expect(kEditionKiv, "t")},
        {"inverse stl is no trace", {L"/kiv_%_", L"/inversestl"}, Expect(kEditionKiv)},
        {"trace after dropped values", {L"/kiv_%_", L"/rvl", L"a", L"b", L"c", L"/trace"}, Expect(kEditionKiv, "t")},
        {"timed runs", {L"/kiv_%_", L"/ctime"}, Expect(kEditionKiv, "c")},
        {"crlf is no timing", {L"/kiv_%_", L"/crlf"}, Expect(kEditionKiv)},
        {"rapid index rotation", {L"/vorn_%_", L"/rapidrot"}, Expect(kEditionVorn, "r")},
        {"vm colour switch is no rotation", {L"/vorn_%_", L"/vmcolex"}, Expect(kEditionVorn)},
        {"all four", {L"/toolvorl_%_", L"/nolengthcomp", L"/trace", L"/ctime", L"/rapidrot"},
         Expect(kEditionTool, "ltcr")},
        {"restart file", {L"/kiv_%_", L"/cvalf", L"/data/common.var"},
         Expect(kEditionKiv, "", {}, L"/data/common.var")},
        {"restart switch without its file", {L"/kiv_%_", L"/cvalf"}, Expect(kEditionKiv)},
        {"vrml file is no restart file", {L"/kiv_%_", L"/vrlmsf", L"/data/v.wrl"}, Expect(kEditionKiv)},
    };
    // Every field is compared in every case, so a switch that also changes some other behaviour
    // fails here too. HandOver resets the state itself, which makes the cases independent of their
    // order.
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartState got;
        EXPECT_EQ(HandOver(c.args, got), 0);
        EXPECT_EQ(got.edition, c.expected.edition);
        EXPECT_EQ(got.batch, c.expected.batch);
        EXPECT_EQ(got.noWarning, c.expected.noWarning);
        EXPECT_EQ(got.autoExe, c.expected.autoExe);
        EXPECT_EQ(got.singleThread, c.expected.singleThread);
        EXPECT_EQ(got.fineTurn, c.expected.fineTurn);
        EXPECT_EQ(got.noLengthComp, c.expected.noLengthComp);
        EXPECT_EQ(got.lookAheadTrace, c.expected.lookAheadTrace);
        EXPECT_EQ(got.timedRuns, c.expected.timedRuns);
        EXPECT_EQ(got.rapidRotation, c.expected.rapidRotation);
        EXPECT_EQ(got.conversion, c.expected.conversion);
        EXPECT_EQ(got.restartFile, c.expected.restartFile);
    }
    StartState none;
    // This edition is refused with an error code, and only that code is checked, not the state
    // read back with it.
    EXPECT_EQ(HandOver({L"/solidvorl_%_"}, none), -9994);
    // The last hand-over is still in the global state, so it is cleared for tests that run later
    // in the same process.
    ResetNcKernelState();
    GetKernelStartParams() = KernelStartParams{};
}

// The turning division is set by the kernel start: 180 pieces (2 degrees) with the switch, else 36.
TEST(StartSwitches, TurningDivisionFollowsTheSwitchAtKernelStart) {
    // The fine pass comes first, so the default pass also shows that 36 pieces return once the
    // switch is gone.
    for (const bool fine : {true, false}) {
        SCOPED_TRACE(fine ? "fine" : "default");
        StartState got;
        // The edition and the one-worker switch are the same in both passes; only /turndiv_fine
        // differs.
        std::vector<std::wstring> args{L"/vorn_%_", L"/singleth_subt"};
        if (fine) args.push_back(L"/turndiv_fine");
        ASSERT_EQ(HandOver(args, got), 0);
        qxlSetDivCntTurnCutStock(7); // a value neither start gives
        // Has to come after HandOver, because the start takes the division from the parameters
        // stored there. With 7 set just before, a start that left the division alone would not
        // give either expected angle.
        ASSERT_EQ(guiInitDll(1), 0);
        long stepAngle = 0, quarterSteps = 0;
        qxlGetDivCntTurnCutStock(&stepAngle, &quarterSteps);
        // The step is the full circle over the pieces: 360 / 180 = 2 degrees with the switch, 360
        // / 36 = 10 without.
        EXPECT_EQ(stepAngle, fine ? 2 : 10);
        // Ends the started kernel before its state is reset, so that the next pass makes a full
        // start of its own.
        guiTermDll();
        ResetNcKernelState();
        // Later code may need a message list after the shutdown and reset. It is created only if
        // there is none, so an existing list is kept.
        if (!HasMessageList()) InitMessageList();
    }
    GetKernelStartParams() = KernelStartParams{};
    // The division lives outside the start parameters, so clearing those does not restore it; the
    // default of 36 pieces is set by hand.
    qxlSetDivCntTurnCutStock(36);
}

} // namespace
