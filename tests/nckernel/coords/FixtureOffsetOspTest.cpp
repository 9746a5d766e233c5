// The OSP fixture offset: the source entry's origin turned with the tables about their centres,
// written into the destination entry and selected through the OSP controller's work selection.

#include "nckernel/coords/FixtureOffsetOsp.h"

#include "nckernel/cnc/CNC.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/KinematicTypes.h"

#include "nckernel/support/CoordKernelTest.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// One block and its outcome. The source is always written to entry 1, which the H word names;
// destination is the entry expected to receive the turned origin.
struct FixtureCase {
    const char* what;
    std::vector<const wchar_t*> options;
    std::vector<std::pair<wchar_t, double>> words;
    double centres[3][3]; // A, B, C tables
    double cSign;
    double source[3];
    int destination;
    double expected[3];
};

class FixtureOffsetOspTest : public CoordKernelTest {
protected:
    // The work selection hooks are global and are switched to the ones under test here. If the
    // ASSERT fails, the test body is skipped but TearDown still runs.
    void SetUp() override {
        CoordKernelTest::SetUp();
        int32_t cell = 0;
        GetControllerSelection().installedEvaluator = nullptr;
        CreateCnc(cell, 15, {});
        ASSERT_EQ(cell, 1);
        SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});
        ResetChannelKinematics();
    }
    // Puts the Fanuc hooks back and clears the table centres, as later tests in the same program
    // share them. The base class goes last, after what was built on top of it.
    void TearDown() override {
        SetWorkSelectionDialect({FanucSelectWork, FanucNotifyWorkChange});
        DestroyActiveCnc();
        ResetChannelKinematics();
        CurrentChannelState().ResetTransforms();
        CoordKernelTest::TearDown();
    }
    // Entry 3 is selected beforehand, so a block without P shows that the result goes to the
    // selected entry. The empty Block has to come before the words are added, because it starts a
    // new block.
    static void Prepare(const FixtureCase& c) {
        ResetWorkCoordinateTable();
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                CurrentChannelState().tableRotationCentre[k][a] = c.centres[k][a];
        // The sense of the C table: -1 turns the origin the other way for the same C word.
        GetChannelKinematics(CurrentChannel()).parameters[5] = c.cSign;
        SetEntry(1, c.source[0], c.source[1], c.source[2]);
        WorkIndex() = 3;
        Block({});
        for (const auto& [letter, value] : c.words)
            AddWord(letter, value);
    }
    // The loop has no bound of its own, so the list must fit the options array of the definition.
    static NcCommandDef DefOf(const std::vector<const wchar_t*>& options) {
        NcCommandDef d = Def(1270);
        for (size_t i = 0; i < options.size(); ++i)
            std::wcsncpy(d.options[i], options[i], kNcOptionLength);
        return d;
    }
};

TEST_F(FixtureOffsetOspTest, OriginTurnsWithTheTables) {
    // First case: relative to the centre (100, 0, 0) the origin is (-100, 0); turned by 90 it is
    // (0, -100), and adding the centre gives (100, -100). A then B takes (1, 2, 3) to (1, -3, 2)
    // and then (2, -3, -1), while B then A goes through (3, 2, -1) to (3, 1, 2). Option C with
    // only a B word still turns about B, but AC without A copies the origin unturned.
    const FixtureCase cases[] = {
        {"C about its centre",
         {L"C"},
         {{L'H', 1}, {L'P', 2}, {L'C', 90}},
         {{}, {}, {100, 0, 0}},
         1,
         {0, 0, 0},
         2,
         {100, -100, 0}},
        {"A then B",
         {L"AB"},
         {{L'H', 1}, {L'P', 2}, {L'A', 90}, {L'B', 90}},
         {},
         1,
         {1, 2, 3},
         2,
         {2, -3, -1}},
        {"B then A", {L"BA"}, {{L'H', 1}, {L'P', 2}, {L'A', 90}, {L'B', 90}}, {}, 1, {1, 2, 3}, 2, {3, 1, 2}},
        {"no P: the selected entry", {L"C"}, {{L'H', 1}, {L'C', 90}}, {}, 1, {10, 0, 0}, 3, {0, 10, 0}},
        {"X adds before the turn",
         {L"C"},
         {{L'H', 1}, {L'P', 2}, {L'X', 5}, {L'C', 90}},
         {},
         1,
         {10, 0, 0},
         2,
         {0, 15, 0}},
        {"lower-case option", {L"b"}, {{L'H', 1}, {L'P', 2}, {L'B', 90}}, {}, 1, {1, 0, 0}, 2, {0, 0, -1}},
        {"C option, only B", {L"C"}, {{L'H', 1}, {L'P', 2}, {L'B', 90}}, {}, 1, {1, 0, 0}, 2, {0, 0, -1}},
        {"negative C sense", {L"C"}, {{L'H', 1}, {L'P', 2}, {L'C', 90}}, {}, -1, {10, 0, 0}, 2, {0, -10, 0}},
        {"BC and CB with both words",
         {L"BC"},
         {{L'H', 1}, {L'P', 2}, {L'B', 90}, {L'C', 90}},
         {},
         1,
         {1, 0, 0},
         2,
         {0, 0, -1}},
        {"CB with both words",
         {L"CB"},
         {{L'H', 1}, {L'P', 2}, {L'B', 90}, {L'C', 90}},
         {},
         1,
         {1, 0, 0},
         2,
         {0, 1, 0}},
        {"AC pair without A: no turn",
         {L"AC"},
         {{L'H', 1}, {L'P', 2}, {L'C', 90}},
         {},
         1,
         {1, 2, 3},
         2,
         {1, 2, 3}},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c);
        NcCommandDef def = DefOf(c.options);
        EXPECT_EQ(OnCmd_FIXTURE_OFFSET_OSP(nullptr, &def), 1);
        const double* o = WorkCoordinateTable()[c.destination].offset;
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(o[a], c.expected[a], 1e-9) << a;
        // The command also selects the entry it wrote. Where P is missing this stays at 3.
        EXPECT_DOUBLE_EQ(WorkIndex(), c.destination);
        // The rotary words and X, Y, Z are taken: the block moves no axis.
        for (const wchar_t letter : {L'A', L'B', L'C', L'X', L'Y', L'Z'})
            EXPECT_FALSE(HasWord(letter)) << static_cast<char>(letter);
        EXPECT_FALSE(WorkSelectFromFixture());
    }
}

// WITH_ROT keeps the rotary words: the table turns in the same block. With one table turning, J
// (absolute programming) adds to that table's word after the turn was computed.
TEST_F(FixtureOffsetOspTest, WithRotKeepsTheRotaryWordsAndJAdds) {
    // The turn is computed from C 90 alone, so the origin is the same in both runs. J then makes
    // the word 90 + 10 = 100 in absolute programming and leaves it at 90 in incremental.
    const FixtureCase c = {"",
                           {L"BC", L"WITH_ROT"},
                           {{L'H', 1}, {L'P', 2}, {L'C', 90}, {L'J', 10}},
                           {{}, {}, {100, 0, 0}},
                           1,
                           {0, 0, 0},
                           2,
                           {100, -100, 0}};
    for (int incremental : {0, 1}) {
        SCOPED_TRACE(incremental);
        Prepare(c);
        // Set after Prepare and put back to 0 behind the loop, because the coordinate state is
        // shared.
        GetCoordinateState().IncrementalMode = incremental;
        NcCommandDef def = DefOf(c.options);
        EXPECT_EQ(OnCmd_FIXTURE_OFFSET_OSP(nullptr, &def), 1);
        const double* o = WorkCoordinateTable()[2].offset;
        EXPECT_NEAR(o[0], 100, 1e-9);
        EXPECT_NEAR(o[1], -100, 1e-9);
        ASSERT_TRUE(HasWord(L'C'));
        EXPECT_DOUBLE_EQ(WordValue(L'C'), incremental == 0 ? 100.0 : 90.0);
    }
    GetCoordinateState().IncrementalMode = 0;
}

// Nothing happens without H, with an option that names no pair, with a word that is no usable
// number, or while the program is scanned.
TEST_F(FixtureOffsetOspTest, RefusedBlocksChangeNothing) {
    // The value 1e20 is finite, so testing for NaN alone would let it through; a limit on the size
    // is needed as well.
    const struct {
        const char* what;
        std::vector<const wchar_t*> options;
        std::vector<std::pair<wchar_t, double>> words;
        int runMode;
    } cases[] = {
        {"no H", {L"C"}, {{L'P', 2}, {L'C', 90}}, 0},
        {"unknown option", {L"D"}, {{L'H', 1}, {L'P', 2}, {L'C', 90}}, 0},
        {"no option", {}, {{L'H', 1}, {L'P', 2}, {L'C', 90}}, 0},
        {"scan run", {L"C"}, {{L'H', 1}, {L'P', 2}, {L'C', 90}}, 1204},
        // A word that is no number would leave the entry without an origin.
        {"an X that is no number", {L"C"}, {{L'H', 1}, {L'P', 2}, {L'X', NAN}, {L'C', 90}}, 0},
        {"a C that is no number", {L"C"}, {{L'H', 1}, {L'P', 2}, {L'C', NAN}}, 0},
        {"a B beyond any position", {L"BC"}, {{L'H', 1}, {L'P', 2}, {L'B', 1e20}, {L'C', 90}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The source is (10, 0, 0), so a turned or merely copied origin would show up as a value
        // other than 0 in entry 2.
        const FixtureCase setup = {"", c.options, c.words, {}, 1, {10, 0, 0}, 2, {}};
        Prepare(setup);
        // Only the command itself runs in this mode; it is back at 0 before the checks and before
        // the next case is prepared.
        GetNcRunState().RunMode = c.runMode;
        NcCommandDef def = DefOf(c.options);
        EXPECT_EQ(OnCmd_FIXTURE_OFFSET_OSP(nullptr, &def), 0);
        GetNcRunState().RunMode = 0;
        for (double v : WorkCoordinateTable()[2].offset)
            EXPECT_EQ(v, 0.0);
        // A refused block must not change the selection either, and its C word stays for whatever
        // handles the block next.
        EXPECT_DOUBLE_EQ(WorkIndex(), 3);
        EXPECT_TRUE(HasWord(L'C'));
    }
}

} // namespace
