/*
 * Feeds sample, edited and broken machine files to the reader and checks the tables it fills, the
 * code it returns and the line it stopped at. A good read returns 0, raises the generation and
 * marks the machine ready; a failed one returns a negative code and puts the generation at 0.
 * Several tests load repeatedly in one body, because settings of an earlier machine must not show
 * up in the next. Command words are checked by walking the definition list of their address
 * letter.
 */
#include "MachineFileTestSupport.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/motion/MotionState.h"

namespace {

// Walks the letter's linked list and returns 0 for a letter without a group. A letter that is only
// a plain word counts 1, which is why expected counts are written as 1 + the number of commands.
int CountDefinitions(wchar_t letter) {
    int n = 0;
    const NcAddressGroup* g = FindAddressGroup(letter);
    for (const NcCommandDef* d = g != nullptr ? g->definitions : nullptr; d != nullptr; d = d->next)
        ++n;
    return n;
}

} // namespace

TEST_F(MachineFileTest, MillLoadsAndCountsGenerations) {
    const std::wstring path = SamplePath("vertical_mill_3axis.mch");
    ASSERT_EQ(LoadMachineFile(path.c_str()), 0) << GetNcMachineFileReader().lineCounter;
    // The first good read gives 100 and the next one 101. The line counter is back at 0 after
    // success and names the offending line after a failure.
    EXPECT_EQ(GetNcMachineFileReader().generation, 100);
    EXPECT_EQ(GetNcMachineFileReader().lineCounter, 0);
    const NcMachineAxes& axes = GetNcMachineAxes();
    EXPECT_EQ(axes.axisCount, 3);
    EXPECT_EQ(axes.axes[2].letter, L'Z');
    EXPECT_EQ(axes.axes[2].direction, 4);
    EXPECT_EQ(GetNcChannelTable().count, 0); // one channel: channel 0
    // Entries here are axis numbers counted from 1, with -1 for an unused one. The letterMap
    // checked below counts from 0, so the third axis is 3 here and 2 there.
    EXPECT_EQ(GetNcChannelTable().records[0].secondAxes[2], 3);
    EXPECT_EQ(GetNcChannelTable().records[0].secondAxes[3], -1);
    EXPECT_EQ(GetControllerSelection().controllerId, 1);
    EXPECT_EQ(GetNcMachineSettings().controllerDescription, L"FANUC_CNC");
    EXPECT_EQ(GetNcAddressTable().initialModalText, L"G00G17G90G94G40G49G80G98G67G54\n");
    const NcCommandDef* rapid = GetNcAddressTable().standard[kStdRapid];
    // The row is used as an index into NcCommandTable next, and -1 would read before its start.
    ASSERT_NE(rapid->row, -1);
    EXPECT_STREQ(NcCommandTable[rapid->row].keyword, L"RAPID_MOVE");
    EXPECT_EQ(rapid->value, 0.0);
    EXPECT_EQ(rapid->modalGroup, &GetNcAddressTable().gGroups[1]);
    EXPECT_EQ(axes.letterMap[0], 0);
    EXPECT_EQ(axes.letterMap[2], 2);
    EXPECT_EQ(axes.letterMap[3], -1);
    std::wstring kept;
    EXPECT_EQ(GetKernelPath(2, 0, kept), 0);
    EXPECT_EQ(kept, path);

    // Taken as a copy, since the next load changes the mark in place and the two values are
    // compared afterwards.
    const int16_t firstMark = GetRunControlState().machineReady;
    EXPECT_NE(firstMark, 0); // the run loop may run now
    ASSERT_EQ(LoadMachineFile(path.c_str()), 0);
    EXPECT_EQ(GetNcMachineFileReader().generation, 101);
    EXPECT_NE(GetRunControlState().machineReady, 0);
    EXPECT_NE(GetRunControlState().machineReady, firstMark); // a reset sees a new machine
    // Reading twice gives the same definitions.
    EXPECT_EQ(CountDefinitions(L'G'), 1 + 46);
    // G10 sets data: its handler keeps the block from moving, so P and L stay plain words.
    const NcCommandDef* g10 = FindAddressGroup(L'G')->definitions;
    // Definitions with a negative row have no table entry and must be skipped before the handler
    // lookup below.
    while (g10 != nullptr && !(g10->row >= 0 && g10->value == 10.0))
        g10 = g10->next;
    ASSERT_NE(g10, nullptr);
    EXPECT_EQ(NcCommandTable[g10->row].handler,
              NcCommandTable[FindCommandRow(L"PROGRAMMABLE_DATA_INPUT")].handler);
    EXPECT_EQ(CountDefinitions(L'P'), 1);
    EXPECT_EQ(CountDefinitions(L'L'), 1);
    EXPECT_EQ(CountDefinitions(L'M'), 1 + 13);
}

TEST_F(MachineFileTest, LatheLoadsInDiameterMode) {
    ASSERT_EQ(LoadMachineFile(SamplePath("lathe_2axis.mch").c_str()), 0)
        << GetNcMachineFileReader().lineCounter;
    const NcMachineAxes& axes = GetNcMachineAxes();
    EXPECT_EQ(GetNcMachineSettings().lathe, 1);
    EXPECT_EQ(GetNcMachineSettings().machinePlane, 17);
    EXPECT_EQ(axes.axisCount, 9);
    EXPECT_EQ(axes.axes[0].code, 137);
    EXPECT_EQ(axes.axes[0].letter, L'X');
    EXPECT_EQ(axes.axes[6].letter, L'U');
    // The incremental letters go by axis position: U at 0, where X is, and W at 2.
    EXPECT_EQ(GetNcMachineKeptSettings().incrementalLetter[0], L'U');
    EXPECT_EQ(GetNcMachineKeptSettings().incrementalLetter[2], L'W');
    EXPECT_EQ(GetNcAddressTable().initialModalText, L"G00G99G40G18\n");
    EXPECT_EQ(CountDefinitions(L'T'), 2);
}

// X is programmed as a diameter only on a LATHE DIA machine: the work selection halves the X work
// offsets by this. A radius lathe or a mill read after it programs radii again. Without MCHPLANE
// every lathe, radius or diameter, takes the ZY lathe plane; a mill read after one is back on XY.
TEST_F(MachineFileTest, DiameterProgrammingFollowsTheLatheLine) {
    std::string radius = Sample("lathe_2axis.mch");
    const size_t at = radius.find("LATHE     DIA");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of the searched text, its five blanks included.
    radius.replace(at, 13, "LATHE     RADIUS");
    // The order matters: the radius lathe and the mill both follow a diameter lathe, so a flag
    // that stayed at 1 would be caught, and so would a plane left at 17 for the mill.
    const struct {
        const char* what;
        std::string text;
        int16_t diameter;
        int32_t plane;
    } cases[] = {
        {"diameter lathe", Sample("lathe_2axis.mch"), 1, 17},
        {"radius lathe", radius, 0, 17},
        {"diameter lathe again", Sample("lathe_2axis.mch"), 1, 17},
        {"mill", Mill(), 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Load(c.text), 0) << GetNcMachineFileReader().lineCounter;
        EXPECT_EQ(GetCoordinateState().DiameterProgramming, c.diameter);
        EXPECT_EQ(GetNcMachineSettings().machinePlane, c.plane);
    }
}

TEST_F(MachineFileTest, FailuresNameTheirLine) {
    struct Case {
        const char* name;
        std::string text;
        long code;
        int line; // -1: not checked
    };
    const std::string mill = Mill();
    std::string materials;
    // The names run from steel0 to steel16, so sixteen lines are accepted and the last one fails.
    // The pairs below work alike: A0 to A39 fit and A40 is refused.
    for (int i = 0; i < 17; ++i)
        materials += "MATERIAL steel" + std::to_string(i) + " 1.5\n";
    std::string dnc;
    for (int i = 0; i < 41; ++i)
        dnc += "DNCWORD \"A" + std::to_string(i) + "\" \"B\"\n";
    // Where a line is expected, the added line takes the number that the named keyword has in the
    // unchanged mill. An unknown keyword gives -300, also when only its case is wrong, and
    // arguments that cannot be used give -200. 1e400 is beyond the range of a double. The explicit
    // length 14 keeps the NUL and the text after it, which a plain literal would cut off.
    const Case cases[] = {
        {"unknown keyword", MillWith("NO_SUCH_KEYWORD 1", "RAPIDRATE"), -300, LineOf(mill, "RAPIDRATE")},
        {"command before ADDRESS", MillWith("CUTTING_MOVE G01", "ADDRESS"), -2002, LineOf(mill, "ADDRESS")},
        {"17th material", mill + materials, -1001, LineOf(mill + materials, "MATERIAL steel16")},
        {"mixed axis forms", MillWith("A_AXIS A"), -1002, -1},
        {"malformed letters", MillWith("ADDRESS 4X"), -1000, -1},
        {"41st DNC pair", mill + dnc, -1007, LineOf(mill + dnc, "DNCWORD \"A40\"")},
        {"nest limit above warning", MillWith("CALLNESTLIMIT 8 10"), -200, -1},
        {"lower-case keyword", MillWith("x_axis X 4"), -300, -1},
        {"axis above 15", MillWith("A_AXIS A 16"), -200, -1},
        {"added axis above 9", MillWith("ADD_AXIS_1 U 10 X_AXIS"), -200, -1},
        {"number out of range", MillWith("RAPIDRATE 1e400"), -200, -1},
        {"regex that does not compile", MillWith("DNCWORD_REGEX \"([a-\" \"x\""), -200, -1},
        {"NUL in a line", MillWith(std::string("RAPIDRATE 1\0 2", 14)), -200, -1},
        {"lathe with an unknown keyword", Sample("lathe_2axis.mch") + "NO_SUCH_KEYWORD 1\n", -300, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.text), c.code);
        EXPECT_EQ(GetNcMachineFileReader().generation, 0);
        EXPECT_EQ(GetNcMachineSettings().machinePlane, 10) << "the reset's plane stays";
        if (c.line > 0) {
            EXPECT_EQ(GetNcMachineFileReader().lineCounter, c.line);
        }
    }
    // The rejected CALLNESTLIMIT line must not leave its 8 behind.
    EXPECT_EQ(GetNcMachineSettings().callNestLimit, 32);
}

TEST_F(MachineFileTest, MissingAndHostileFiles) {
    // A good read comes first, so that the failed one has a generation, a ready mark and a stored
    // path to take away.
    ASSERT_EQ(Load(Mill()), 0);
    EXPECT_EQ(LoadMachineFile((m_dir / "absent.mch").wstring().c_str()), -3);
    EXPECT_EQ(GetNcMachineFileReader().generation, 0);
    EXPECT_EQ(GetRunControlState().machineReady, 0); // nothing to run on
    std::wstring path;
    EXPECT_EQ(GetKernelPath(2, 0, path), -1);

    std::string binary;
    // 7919 is odd, so any 256 consecutive steps give each byte value once: 0, 239, 222 and so on.
    // The file thus holds NULs, line ends and bytes above 127, sixteen of each value.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) & 0xff);
    EXPECT_LT(Load(binary, "binary.mch"), 0);
    EXPECT_EQ(GetNcMachineFileReader().generation, 0);
    // The blank after \xfe is needed: a hex escape takes in as many hex digits as follow, and the
    // A of ADDRESS is one.
    EXPECT_LT(Load("\x82\xa0\xff\xfe ADDRESS GMX\n", "cp932.mch"), 0);
    EXPECT_EQ(Load("ADDRESS GMXYZ\n" + std::string(100000, 'X') + "\n", "long.mch"), -300);
    EXPECT_EQ(GetNcMachineFileReader().lineCounter, 2);
    // A file of comments and blanks is a machine without letters and with one empty channel.
    EXPECT_EQ(Load("# nothing\n\n   \n", "empty.mch"), 0);
    EXPECT_EQ(GetNcAddressTable().groups, nullptr);
    EXPECT_EQ(GetNcChannelTable().records[0].secondAxes[0], -1);
}

TEST_F(MachineFileTest, KeywordsDispatchByTheirRowsCode) {
    // XYPLANE shares code 10 with MACHINE_REFERENCE_POINT.
    ASSERT_EQ(Load(MillWith("XYPLANE 1 2 3")), 0);
    // The third number of XYPLANE arrives as z of the reference point, which shows that the shared
    // code picks the action.
    EXPECT_EQ(GetNcMachineKeptSettings().referencePoint.z, 3.0);
    ASSERT_EQ(Load(MillWith("NC_PARAM REFROT 132")), 0);
    // The digits of 132 are stored one by one: 1, 3, 2.
    EXPECT_EQ(machineIntegers[9], 1);
    EXPECT_EQ(machineIntegers[10], 3);
    EXPECT_EQ(machineIntegers[11], 2);
    ASSERT_EQ(Load(MillWith("SELECT_WORK5X_BAND P1 P48")), 0);
    // P1 to P48 adds 48 definitions to the plain word, 49 in all.
    EXPECT_EQ(CountDefinitions(L'P'), 1 + 48);
    std::string optioned = Mill();
    optioned.replace(optioned.find("MACRO     FANUC_CNC"), 19, "MACRO FANUC_CNC %1%213");
    ASSERT_EQ(Load(optioned), 0);
    // The options split into digits: %1 gives switch 0 the value 1, and %213 gives the integers 2,
    // 1 and 3. The description keeps them unsplit after a slash.
    EXPECT_EQ(machineSwitches[0], 1);
    EXPECT_EQ(machineIntegers[0], 2);
    EXPECT_EQ(machineIntegers[1], 1);
    EXPECT_EQ(machineIntegers[2], 3);
    EXPECT_EQ(GetNcMachineSettings().controllerDescription, L"FANUC_CNC/%1%213");
    // The next read starts from the defaults again.
    ASSERT_EQ(Load(Mill()), 0);
    EXPECT_EQ(machineIntegers[0], 0);
    EXPECT_EQ(CountDefinitions(L'P'), 1);
}

// The second keyword of the subprogram call and end, and the G band call, define words that run the
// same handlers as their first keywords.
TEST_F(MachineFileTest, SharedCallKeywordsBindTheirHandlers) {
    std::string text = Mill();
    for (const char* old : {"CALL_SUBPRO_M98 M98", "END_SUBPRO_M99  M99"}) {
        const size_t at = text.find(old);
        ASSERT_NE(at, std::string::npos) << old;
        // The first letter tells the two entries apart, C for the call and E for the end.
        text.replace(at, std::string(old).size(), old[0] == 'C' ? "CALL_SUBPRO M98" : "END_SUBPRO M99");
    }
    text += "CALLBYG_BAND G 100 102 O9100\n";
    ASSERT_EQ(Load(text), 0) << GetNcMachineFileReader().lineCounter;
    // Letter and number alone do not identify a definition. The kind separates a single word, 1,
    // from a band, 2, and a negative row is passed over. The band is found under its first number,
    // 100.
    auto find = [](wchar_t letter, double value, int16_t kind) -> const NcCommandDef* {
        const NcAddressGroup* g = FindAddressGroup(letter);
        for (const NcCommandDef* d = g != nullptr ? g->definitions : nullptr; d != nullptr; d = d->next)
            if (d->kind == kind && d->value == value && d->row >= 0) return d;
        return nullptr;
    };
    const NcCommandDef* call = find(L'M', 98, 1);
    const NcCommandDef* end = find(L'M', 99, 1);
    const NcCommandDef* band = find(L'G', 100, 2);
    ASSERT_NE(call, nullptr);
    ASSERT_NE(end, nullptr);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(call->handler, &OnCmd_CALL_SUBPRO_M98);
    EXPECT_EQ(call->controlFlags, 1);
    EXPECT_EQ(end->handler, &OnCmd_END_SUBPRO_M99);
    EXPECT_EQ(end->controlFlags, 4);
    EXPECT_EQ(band->handler, &OnCmd_CALLBYGM);
    EXPECT_EQ(band->argumentFlag, 8);
}

// A program's offset writes (G10, wear adding up) last until the tables are filled again: reading a
// machine file fills them from the tool list once more, so the next run starts from the tool file.
TEST_F(MachineFileTest, ReadFillsTheOffsetTablesFromTheToolList) {
    const std::wstring machine = SamplePath("vertical_mill_3axis.mch");
    ASSERT_EQ(LoadMachineFile(machine.c_str()), 0);
    ASSERT_EQ(LoadToolFile(0, WriteFile("mill.tol", "D1 1.5\r\nH1 100\r\nP1 3 2 3 0.4 0 0 0 0 0\r\n").c_str(),
                           false),
              0);
    // D and H tables start at index 0 for number 1, while P1 sits in row 1. D2 is not in the tool
    // file, so its 0 shows that a refill also clears unlisted entries. The pointers are taken once
    // and used across loads, so the tables must stay in place.
    const struct {
        const char* what;
        double* cell;
        double fromToolFile;
    } cases[] = {
        {"D1 geometry", &GetOffsetTables().diameter.geometry[0], 1.5},
        {"D1 wear", &GetOffsetTables().diameter.wear[0], 0.0},
        {"D2 geometry", &GetOffsetTables().diameter.geometry[1], 0.0},
        {"H1 geometry", &GetOffsetTables().length.geometry[0], 100.0},
        {"H1 wear", &GetOffsetTables().length.wear[0], 0.0},
        {"P1 X geometry", &POffsetTables()[1][1], 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked before the cell is overwritten with 7.25, a value that no case expects, so a
        // refill that did nothing cannot pass.
        ASSERT_EQ(*c.cell, c.fromToolFile);
        *c.cell = 7.25;
        ASSERT_EQ(LoadMachineFile(machine.c_str()), 0);
        EXPECT_EQ(*c.cell, c.fromToolFile);
    }
}
