// The kinematic type table and what a MULTIAXIS line installs: the routine of the named row in the
// channel's slot, refusal of names without a routine, the default kinematics, the edition without
// rotary axes.

#include "KinematicsTestSupport.h"

#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/IgnoreAbcKinematics.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/kinematics/BHeadOverCVariants.h"
#include "nckernel/kinematics/HeadRoutines.h"
#include "nckernel/kinematics/TableRoutines.h"

#include <cwchar>
#include <set>

namespace {

// The table ends at the row whose name is null, so the rows are counted up to it. The count has to
// equal kKinematicTypeCount because the loops in this test file that index the table run to that
// constant.
TEST(KinematicTypeTable, RowsShareRoutinesOnlyWhereTheyAreOneMachine) {
    int rows = 0;
    while (kinematicsTable[rows].name != nullptr)
        ++rows;
    ASSERT_EQ(rows, kKinematicTypeCount);
    EXPECT_EQ(kinematicsTable[rows].textId, -1);
    // Names are unique and found by exact name only.
    std::set<std::wstring> names;
    for (int i = 0; i < rows; ++i) {
        // insert().second is false for a name already in the set. A duplicate would also fail the
        // lookup below, since one name cannot give two row numbers.
        EXPECT_TRUE(names.insert(kinematicsTable[i].name).second) << i;
        EXPECT_EQ(FindKinematicType(kinematicsTable[i].name), i);
    }
    EXPECT_EQ(FindKinematicType(L"table_a"), -1);
    // The trailing blank matters: the lookup neither trims nor folds case.
    EXPECT_EQ(FindKinematicType(L"TABLE_A "), -1);
    EXPECT_EQ(FindKinematicType(nullptr), -1);

    struct Shared {
        const wchar_t *a, *b;
    } shared[] = {{L"SPN_INDEX_TBL_A", L"TABLE_A"}, {L"SPN_INDEX_TBL_B", L"TABLE_B"},
                  {L"SPN_INDEX_TBL_C", L"TABLE_C"}, {L"SPN_UINDEX", L"TABLE_ABC"},
                  {L"SPN_UINDEX_BonC", L"TABLE_ABC"}};
    for (const Shared& s : shared) {
        SCOPED_TRACE(std::wstring(s.a));
        // Checked before the equality because a misspelt name gives row -1 and then a null
        // routine; two such nulls would compare equal and hide the mistake.
        EXPECT_NE(KinematicRoutineOfRow(FindKinematicType(s.a)), nullptr);
        EXPECT_EQ(KinematicRoutineOfRow(FindKinematicType(s.a)), KinematicRoutineOfRow(FindKinematicType(s.b)));
    }
    // Guards against a lookup that gives the same routine for every row, which the equalities
    // above would accept.
    EXPECT_NE(KinematicRoutineOfRow(FindKinematicType(L"TABLE_A")),
              KinematicRoutineOfRow(FindKinematicType(L"TABLE_B")));
    // -1 is what a failed lookup returns, so the result of FindKinematicType can be passed on
    // unchecked. The row just past the last one is refused the same way.
    EXPECT_EQ(KinematicRoutineOfRow(-1), nullptr);
    EXPECT_EQ(KinematicRoutineOfRow(kKinematicTypeCount), nullptr);
}

struct InstallCase {
    const char* line;
    long result;
    KinematicRoutine routine; // slot 0 after the read
    // One component each for A, B and C, 1 where the routine handles that axis: {0, 1, 0} is B
    // alone.
    Vec3 mask;                // request 49
};

TEST_F(KinematicsTest, MultiAxisLineInstallsTheRoutineOfItsRow) {
    const InstallCase cases[] = {
        {"MULTIAXIS TABLE_A\n", 0, TableARoutine, {1, 0, 0}},
        {"MULTIAXIS SPN_INDEX_TBL_B\n", 0, TableBRoutine, {0, 1, 0}},
        {"MULTIAXIS TABLE_C 0 0 0 1 1 1\n", 0, TableCRoutine, {0, 0, 1}},
        {"MULTIAXIS SPN_A\n", 0, SpnARoutine, {1, 0, 0}},
        {"MULTIAXIS SPN_B\n", 0, SpnBRoutine, {0, 1, 0}},
        {"MULTIAXIS SPN_B90\n", 0, SpnB90Routine, {0, 1, 0}},
        {"MULTIAXIS TABLE_ABC\n", 0, TableAbcRoutine, {1, 1, 1}},
        {"MULTIAXIS IGNORE_ABC\n", 0, IgnoreAbcKinematics, {0, 0, 0}},
        // No MULTIAXIS line: the default kinematics.
        {"", 0, TableAbcRoutine, {1, 1, 1}},
    };
    for (const InstallCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case loads a whole machine again, so it also shows that the routine of the case
        // before is replaced.
        ASSERT_EQ(Load(FiveAxisMill(c.line)), c.result);
        EXPECT_EQ(GetKinematicRoutine(CurrentRoutineIndex()), c.routine);
        // Asked through the channel's dispatch, so the installed routine is shown to be the one
        // that runs, not merely the one stored.
        ExpectVec(Ask(KREQ_ROTARY_MASK), c.mask);
    }
}

TEST_F(KinematicsTest, NamesWithoutARoutineAreRefusedLikeUnknownNames) {
    // Lower case, an unknown name and a missing name.
    for (const char* line : {"MULTIAXIS table_a", "MULTIAXIS TABLE_X", "MULTIAXIS"}) {
        SCOPED_TRACE(line);
        const std::string text = FiveAxisMill(std::string(line) + "\n");
        EXPECT_EQ(Load(text), -200);
        // After a refusal the reader's line counter still stands on the offending line.
        EXPECT_EQ(GetNcMachineFileReader().lineCounter, LineOf(text, "MULTIAXIS"));
    }
    // Every row without a routine is refused; every row with one is read.
    for (int row = 0; row < kKinematicTypeCount; ++row) {
        // Narrows the wide name character by character, which keeps it intact only while table
        // names are plain ASCII.
        const std::string name(kinematicsTable[row].name, kinematicsTable[row].name + std::wcslen(kinematicsTable[row].name));
        SCOPED_TRACE(name);
        // The expected result comes from the row itself, so a row that gains a routine needs no
        // change here.
        EXPECT_EQ(LoadType(name), kinematicsTable[row].routine ? 0 : -200);
    }
}

TEST_F(KinematicsTest, EachMultiAxisLineIsOneChannelWithItsOwnRoutine) {
    ASSERT_EQ(Load(FiveAxisMill("MULTIAXIS TABLE_C\nMULTIAXIS SPN_B\n")), 0);
    EXPECT_EQ(GetKinematicRoutine(0), TableCRoutine);
    EXPECT_EQ(GetKinematicRoutine(1), SpnBRoutine);
    // Two lines leave the count at 1, which is the index of the last channel and not the number of
    // lines.
    EXPECT_EQ(GetNcChannelTable().count, 1);
    // Channel 1 is asked first and channel 0 after it, so the answer must follow the selected
    // channel and not the order of loading.
    SetCurrentChannel(1);
    ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 1, 0});
    SetCurrentChannel(0);
    ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 0, 1});
    // Unloading the machine leaves no kinematics behind.
    LoadMachineFile(nullptr);
    EXPECT_EQ(GetKinematicRoutine(0), nullptr);
    EXPECT_EQ(GetKinematicRoutine(1), nullptr);
}

TEST_F(KinematicsTest, TurningCentreLatheGetsTheB90HeadOverC) {
    // The posture a MULTIAXIS line naming the type gives.
    ASSERT_EQ(Load(FiveAxisMill("MULTIAXIS SPN_B90_TBL_C\n")), 0);
    // Held by value: the loads below install other postures, and this one must stay as the
    // reference.
    const StationTransform named = GetFixedHeadPosture(CurrentRoutineIndex());
    // The head needs both conditions, the lathe and the edition; with either one alone the default
    // TableAbcRoutine stays.
    struct Case {
        const char* what;
        bool lathe;
        uint32_t edition;
        KinematicRoutine routine;
    } cases[] = {
        {"turning centre lathe", true, kEditionKiv, SpnB90TblCRoutine},
        {"plain lathe", true, 0, TableAbcRoutine},
        {"turning centre edition on a mill", false, kEditionKiv, TableAbcRoutine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before Load so that the edition is already in force when the kinematics are chosen.
        GetNcKernelSettings().productMode = c.edition;
        ASSERT_EQ(Load(c.lathe ? Sample("lathe_2axis.mch") : Mill()), 0);
        EXPECT_EQ(GetKinematicRoutine(CurrentRoutineIndex()), c.routine);
        const StationTransform& posture = GetFixedHeadPosture(CurrentRoutineIndex());
        EXPECT_EQ(posture.flag, c.routine == SpnB90TblCRoutine ? 1 : 0);
        if (posture.flag == 0) continue;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(posture.matrix[i], named.matrix[i]) << i;
        // The head's posture leans the tool along +X.
        const double* o = CurrentChannelState().headOrientation;
        ExpectVec({o[2], o[6], o[10]}, {1, 0, 0}, 1e-12);
    }
    GetNcKernelSettings().productMode = 0;
}

TEST_F(KinematicsTest, EditionWithoutRotaryAxesRefusesRotaryWords) {
    GetNcKernelSettings().productMode = kEditionVorn;
    // A named head and the default end alike: the line is accepted with result 0, but its routine
    // is not installed.
    for (const char* lines : {"MULTIAXIS SPN_B\n", ""}) {
        SCOPED_TRACE(lines);
        ASSERT_EQ(Load(FiveAxisMill(lines)), 0);
        EXPECT_EQ(GetKinematicRoutine(0), IgnoreAbcKinematics);
        // Ask fills its output with -7 beforehand, so these zeros were written by the routine.
        ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 0, 0});
        // Counted relative to this point because the body runs twice and messages from the first
        // pass may remain.
        const int before = CountMessage(-2534);
        // 1e-11 lies below the threshold for motion and counts as zero, like an exact 0.
        double zero = 0.0, tiny = 1e-11, ten = 10.0;
        ExpectVec(Ask(KREQ_ROTARY_TRAVEL, &zero, &tiny), {0, 0, 0});
        EXPECT_EQ(CountMessage(-2534), before) << "a zero word is no rotary motion";
        // A real travel of 10 is answered with zeros and reported once.
        ExpectVec(Ask(KREQ_ROTARY_TRAVEL, &ten), {0, 0, 0});
        EXPECT_EQ(CountMessage(-2534), before + 1);
        for (int request : {43, 46, 50, 51})
            ExpectVec(Ask(request), {0, 0, 0});
        // One message from the travel of 10 and one from each of the four requests above, even
        // though those had no inputs: 1 + 4 = 5.
        EXPECT_EQ(CountMessage(-2534), before + 5);
        // Points and vectors pass unchanged.
        ExpectVec(AskVector(KREQ_HEAD_VECTOR, {1, 2, 3}), {1, 2, 3});
        ExpectVec(AskVector(KREQ_PROGRAM_TO_MACHINE, {4, 5, 6}), {4, 5, 6});
    }
    GetNcKernelSettings().productMode = 0;
}

} // namespace
