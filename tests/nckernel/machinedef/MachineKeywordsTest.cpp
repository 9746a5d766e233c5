#include "MachineFileTestSupport.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/ControllerOptions.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/motion/RotaryAxes.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/views/StatusItems.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>

TEST_F(MachineFileTest, SettingKeywordsAsWritten) {
    ASSERT_EQ(Load(MillWith("RAPIDRATE 0\nUSABLE_CODE G 100-10 5\nDNCWORD \"A\\\"B\" \"C\"")), 0);
    const NcMachineSettings& s = GetNcMachineSettings();
    EXPECT_EQ(s.rapidRate[0], 120000.0);
    EXPECT_EQ(s.rapidRate[1], 120000.0);
    ASSERT_EQ(s.usableG.size(), 2u);
    EXPECT_EQ(s.usableG[1].low, 10);
    EXPECT_EQ(s.usableG[1].high, 100);
    EXPECT_EQ(s.usableG[0].low, 5);
    EXPECT_STREQ(GetDncWordTable().entries[0].find, L"A\\\"B");
    EXPECT_EQ(GetDncWordTable().entries[0].regex, 0);

    EXPECT_EQ(Load(MillWith("USABLE_CODE G 5.5-6")), -200);
    EXPECT_EQ(Load(MillWith("MACARG 10 ABz")), -200);
    EXPECT_EQ(GetNcMachineSettings().macroScale[0], 10.0);
    EXPECT_EQ(GetNcMachineSettings().macroScale[1], 10.0);
    EXPECT_EQ(GetNcMachineSettings().macroScale[2], 1.0);
    EXPECT_EQ(Load(MillWith("MACHINE other")), 0);
    EXPECT_EQ(GetNcMachineSettings().machineName, L"machine.mch");
    EXPECT_EQ(Load(MillWith("CTRL_POINT SELECTABLE")), 0);
    EXPECT_EQ(Load(MillWith("MCHPLANE ZXPLANE")), 0);
    EXPECT_EQ(GetNcMachineSettings().machinePlane, 11);
    EXPECT_EQ(Load(MillWith("WORKTABLE ZXPLANE MINUS")), 0);
    EXPECT_EQ(GetNcMachineSettings().workTablePlane, -11);
    EXPECT_EQ(Load(MillWith("WORKTABLE XZPLANE")), -200);
}

TEST_F(MachineFileTest, ChannelsAndPivots) {
    ASSERT_EQ(Load(MillWith("MULTIAXIS TABLE_C 1 2 3 4 5 6 7 pivotz=150")), 0);
    EXPECT_EQ(GetNcMachineSettings().pivot.z, 150.0);
    EXPECT_EQ(GetNcMachineSettings().pivotLength, 150.0);
    EXPECT_EQ(GetChannelKinematics(0).typeRow, FindKinematicType(L"TABLE_C"));
    EXPECT_EQ(GetChannelKinematics(0).parameters[1], 2.0);
    EXPECT_EQ(GetNcChannelTable().records[0].secondAxes[2], 3);
    EXPECT_EQ(Load(MillWith("MULTIAXIS table_c")), -200);
    EXPECT_EQ(Load(MillWith("MULTIAXIS TABLE_C 1 2 3 4 5 6 7 pivot=1e999")), -200);
    ASSERT_EQ(Load(MillWith("MULTIAXIS TABLE_C 1 2 3 4 5 6 7 A90X1Y-2Z30")), 0);
    EXPECT_EQ(GetNcMachineSettings().pivotAbc[0], 90.0);
    EXPECT_EQ(GetNcMachineSettings().pivot.y, -2.0);
    EXPECT_EQ(Load(MillWith("TOOLANGLE 13 +Z")), 0);
    std::string many;
    for (int i = 0; i < 48; ++i)
        many += "MULTIAXIS TABLE_ABC\n";
    ASSERT_EQ(Load(Mill() + many), 0);
    EXPECT_EQ(GetNcChannelTable().count, 47);
    EXPECT_EQ(Load(Mill() + many + "MULTIAXIS TABLE_ABC\n"), -200);
}

TEST_F(MachineFileTest, AxisLinesKeepTheFirstDefinition) {
    ASSERT_EQ(
        Load(MillWith("A_AXIS A 4 -GX\nA_AXIS A 4 +GY\nROTATE_AXIS_ANGLE 5 1 2 3\nAXIS_LIMIT_MINMAX 1 10 5")),
        0);
    const NcMachineAxes& m = GetNcMachineAxes();
    EXPECT_EQ(m.axisCount, 4);
    EXPECT_EQ(m.axes[3].direction, 1);
    EXPECT_EQ(m.letterMap[3], 3);
    EXPECT_FALSE(GetNcMachineSettings().strokeLimits[0].set);
    EXPECT_EQ(Load(MillWith("CLAMP_ON M10 7")), -200); // axis 7 is not defined
    EXPECT_EQ(Load(MillWith("CLAMP_ON M10 2 INITIAL")), 0);
    EXPECT_EQ(GetNcMachineAxes().axes[1].clampState, 2);
}

// Added axes take their relation, direction, value and flags from the items after the number; a
// machine-model action axis is counted but bound to nothing and left out of the default channel.
TEST_F(MachineFileTest, AddedAxisLinesTakeTheirItems) {
    ASSERT_EQ(Load(MillWith("RAPIDRATE 30000 20000\nADD_AXIS_1 U 4 X_AXIS\nADD_AXIS_2 V 5 NO_RELATION +GY 7.5\n"
                            "WORK_CATCH_AXIS W 6 Z_AXIS TOOLROT\nVMACT_AXIS Q 7")),
              0);
    const NcMachineAxes& m = GetNcMachineAxes();
    EXPECT_EQ(m.axisCount, 7);
    const struct {
        int axis;
        wchar_t letter;
        int32_t code, baseAxis, direction;
        int16_t workCatch, toolRotation;
        double addedValue, rapid;
    } added[] = {
        {3, L'U', 151, 56, 0, 0, 0, 0.0, 30000.0},
        {4, L'V', 152, -1, 2, 0, 0, 7.5, 20000.0},
        {5, L'W', 201, 58, 0, 1, 1, 0.0, 20000.0},
    };
    for (int k = 0; k < 3; ++k) {
        const auto& c = added[k];
        SCOPED_TRACE(c.axis);
        const NcAxisRecord& a = m.axes[c.axis];
        EXPECT_EQ(a.letter, c.letter);
        EXPECT_EQ(a.code, c.code);
        EXPECT_EQ(a.added, 1);
        EXPECT_EQ(a.baseAxis, c.baseAxis);
        EXPECT_EQ(a.direction, c.direction);
        EXPECT_EQ(a.workCatch, c.workCatch);
        EXPECT_EQ(a.toolRotation, c.toolRotation);
        EXPECT_EQ(a.binding, NcAxisBinding::Added);
        EXPECT_EQ(a.bindingIndex, c.axis);
        EXPECT_EQ(m.addedValue[c.axis], c.addedValue);
        // Without RAPIDRATE_ADD an added axis beside X or Y moves at the first rapid rate.
        EXPECT_EQ(GetNcMachineSettings().addedAxisRapid[k].rate, c.rapid);
    }
    // A related added axis drives its letter; one without relation does not.
    EXPECT_EQ(m.letterMap[6], 3);
    EXPECT_EQ(m.letterMap[7], -1);
    EXPECT_EQ(m.letterMap[8], 5);
    const NcAxisRecord& q = m.axes[6];
    EXPECT_EQ(q.code, 5800);
    EXPECT_STREQ(q.keyword, L"VMACT_AXIS");
    EXPECT_EQ(q.binding, NcAxisBinding::None);
    const NcChannelRecord& channel = GetNcChannelTable().records[0];
    EXPECT_EQ(channel.secondAxes[5], 6);
    EXPECT_EQ(channel.secondAxes[6], -1);

    for (const char* line : {"ADD_AXIS_1 U 4 W_AXIS", "ADD_AXIS_1 U 4", "ADD_AXIS_1 U 4 X_AXIS +GX 1 2",
                             "WORK_CATCH_AXIS W 0 Z_AXIS"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Load(MillWith(line)), -200);
    }
}

TEST_F(MachineFileTest, ReadWaitsForTheKernelLock) {
    const std::wstring path = WriteFile("machine.mch", Mill());
    std::atomic<bool> done{false};
    GetKernelStateLock().Lock();
    std::thread reader([&] {
        LoadMachineFile(path.c_str());
        done = true;
    });
    while (GetKernelStateLock().Waiters() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(done);
    GetKernelStateLock().Unlock(false);
    reader.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(GetNcMachineFileReader().generation, 100);
}

// Program format lines: FORMULA_INIT items are letter, digit, "=", value; header and footer lines
// are numbered 0 to 15, negative for an optional line.
TEST_F(MachineFileTest, FormulaLinesTakeOnlyTheirForms) {
    ASSERT_EQ(Load(MillWith("FORMULA_INIT P1=10 q2=ABCDEFGHIJKLMNOPQ\nFORMULA_HEADER -3 O1 %\n"
                            "FORMULA_FOOTER 0 M30")),
              0);
    const NcMachineSettings& s = GetNcMachineSettings();
    EXPECT_EQ(s.formulaInit[1], L"10");
    EXPECT_EQ(s.formulaInit[2], L"ABCDEFGHIJKLMNO");
    EXPECT_TRUE(s.formulaHeader[3].given);
    EXPECT_TRUE(s.formulaHeader[3].optional);
    ASSERT_EQ(s.formulaHeader[3].words.size(), 2u);
    EXPECT_EQ(s.formulaHeader[3].words[1], L"%");
    EXPECT_TRUE(s.formulaFooter[0].given);
    EXPECT_FALSE(s.formulaFooter[0].optional);

    for (const char* line : {"FORMULA_INIT 11=5", "FORMULA_INIT =1=5", "FORMULA_INIT P1", "FORMULA_INIT PX=1",
                             "FORMULA_HEADER X O1", "FORMULA_HEADER 16 O1", "FORMULA_FOOTER -16 M30",
                             "FORMULA_HEADER -2147483648 O1", "FORMULA_FOOTER -2147483648 M30"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Load(MillWith(line)), -200);
    }
}

// The rotation centres of the rotary axes: the axis-origin lines set two coordinates each and are kept
// by a later read; table rotation-centre lines replace all three centres after the read.
TEST_F(MachineFileTest, RotaryCentresReachTheKinematics) {
    GetRotaryAxisCenters() = RotaryAxisCenters{};
    ASSERT_EQ(Load(MillWith("A_AXIS_ORIGIN 100+5 7\nC_AXIS_ORIGIN -3 4")), 0);
    const RotaryAxisCenters& c = GetRotaryAxisCenters();
    EXPECT_EQ(c.a[1], 105.0);
    EXPECT_EQ(c.a[2], 7.0);
    EXPECT_EQ(c.c[0], -3.0);
    EXPECT_EQ(c.c[1], 4.0);
    EXPECT_EQ(GetNcMachineKeptSettings().axisOriginBase[0][0], 100.0);
    double onMachine[3];
    AxisCentreOnMachine(0, false, onMachine);
    EXPECT_EQ(onMachine[1], 105.0);

    ASSERT_EQ(Load(Mill()), 0);
    EXPECT_EQ(c.a[1], 105.0); // kept by a read without the lines
    EXPECT_EQ(c.c[1], 4.0);

    ASSERT_EQ(Load(MillWith("B_TABLE_ROTCENTER 10 20 30")), 0);
    EXPECT_EQ(c.b[0], 10.0);
    EXPECT_EQ(c.b[1], 20.0);
    EXPECT_EQ(c.b[2], 30.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.a[i], 0.0) << i; // replaced with the others
        EXPECT_EQ(c.c[i], 0.0) << i;
    }
    AxisCentreOnMachine(1, false, onMachine);
    EXPECT_EQ(onMachine[2], 30.0);
    GetRotaryAxisCenters() = RotaryAxisCenters{};
}

// BOXMATERIAL and BARMATERIAL reshape the work item without id through its interface record.
TEST_F(MachineFileTest, StockLinesReshapeTheFirstWork) {
    GetNcKernelSettings().productMode = 0x04;
    InstallKernelStockHooks(0);
    ASSERT_EQ(CreateWorkJigList(0), 0);
    tagWrkJigInterface r;
    r.id = 0;
    SetDefaultWorkInterface(&r);
    ASSERT_EQ(SetWorkItem(0, &r), 0);

    ASSERT_EQ(Load(MillWith("BOXMATERIAL 50 60 70 1 2 3")), 0);
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->shape.form, kShapeBox);
    EXPECT_EQ(work->shape.param[0], 50.0);
    EXPECT_EQ(work->shape.param[1], 60.0);
    EXPECT_EQ(work->shape.param[4], 70.0);
    EXPECT_EQ(work->pos.x, 1.0);
    EXPECT_EQ(work->pos.y, 2.0);
    EXPECT_EQ(work->pos.z, 3.0);

    ASSERT_EQ(Load(MillWith("BARMATERIAL 40 120 0 0")), 0);
    work = FindWorkJigItem(kKindWork, 0);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->shape.form, kShapeCylinder);
    EXPECT_EQ(work->shape.param[1], 40.0);
    EXPECT_EQ(work->shape.param[5], 120.0);
}

// The usable-code lists of the machine file are the lists the block step checks G and M codes against.
TEST_F(MachineFileTest, UsableCodesReachTheBlockStep) {
    ASSERT_EQ(Load(MillWith("USABLE_CODE G 100-10 5\nUSABLE_CODE M 3")), 0);
    NcAddressGroup* g = FindAddressGroup(L'G');
    NcAddressGroup* m = FindAddressGroup(L'M');
    ASSERT_NE(g, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(CheckUnregisteredGMCode(g, 50), 0);
    EXPECT_EQ(CheckUnregisteredGMCode(g, 5), 0);
    EXPECT_EQ(CheckUnregisteredGMCode(g, 7), 1);
    EXPECT_EQ(CheckUnregisteredGMCode(g, 50.5), 1);
    EXPECT_EQ(CheckUnregisteredGMCode(m, 3), 0);
    EXPECT_EQ(CheckUnregisteredGMCode(m, 4), 2);

    ASSERT_EQ(Load(MillWith("USABLE_CODE M 3")), 0);
    g = FindAddressGroup(L'G');
    EXPECT_EQ(CheckUnregisteredGMCode(g, 7), 0); // no G list in this file
    ASSERT_EQ(Load(Mill()), 0);
    EXPECT_EQ(CheckUnregisteredGMCode(FindAddressGroup(L'M'), 4), 0);
}

// The block text characters of the machine file are the ones the block step reads with.
TEST_F(MachineFileTest, BlockCharactersReachTheBlockStep) {
    ASSERT_EQ(Load(MillWith("IGNORE_CHARACTER &\nCOMMENTMARK ;\nOPTIONAL_SKIP !")), 0);
    const BlockStepState& st = GetBlockStepState();
    EXPECT_EQ(st.ignored, L'&');
    EXPECT_EQ(st.lineComment, L';');
    EXPECT_EQ(st.optionalSkip, L'!');

    std::string without = Mill();
    without.erase(without.find("OPTIONAL_SKIP /\n"), 16);
    ASSERT_EQ(Load(without), 0);
    EXPECT_NE(st.ignored, L'&');
    EXPECT_EQ(st.lineComment, 0);
    EXPECT_EQ(st.optionalSkip, L'!'); // kept by a read without the line
    ASSERT_EQ(Load(Mill()), 0);
    EXPECT_EQ(st.optionalSkip, L'/');
}

// The tool-change area becomes a box around its two corners, whichever is written first, with a
// margin that lets a tip exactly on a written bound pass the check.
TEST_F(MachineFileTest, ToolChangeAreaBecomesABoxAroundItsCorners) {
    for (const char* line : {"CHANGE_TOOL_POS 99 199 440 101 201 455", "CHANGE_TOOL_POS 101 201 455 99 199 440"}) {
        SCOPED_TRACE(line);
        ASSERT_EQ(Load(MillWith(line)), 0);
        const NcMachineSettings& s = GetNcMachineSettings();
        ASSERT_TRUE(s.toolChangeAreaGiven);
        const double want[6] = {99 - 1e-4, 199 - 1e-4, 440 - 1e-4, 101 + 1e-4, 201 + 1e-4, 455 + 1e-4};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(s.toolChangeArea[i], want[i], 1e-12) << i;
    }
}

// Off an XY table the area lies where the table is: the corners turned by the posture that the
// run's channel reset gives the new table, also after a machine with another table was read.
TEST_F(MachineFileTest, ToolChangeAreaIsTurnedWithTheWorkTable) {
    const double corners[6] = {10, 20, 30, 40, 70, 100};
    const std::string area = "CHANGE_TOOL_POS 10 20 30 40 70 100";
    for (const char* table : {"ZXPLANE", "ZXPLANE MINUS", "YZPLANE", "YZPLANE MINUS", "XYPLANE MINUS"}) {
        SCOPED_TRACE(table);
        // The machine before has a table in another plane, so a stale posture shows.
        ASSERT_EQ(Load(MillWith(std::string("WORKTABLE ") + (std::string(table) == "YZPLANE" ? "ZXPLANE" : "YZPLANE"))), 0);
        ResetChannelTransforms();
        ASSERT_EQ(Load(MillWith("WORKTABLE " + std::string(table) + "\n" + area)), 0);
        ResetChannelTransforms();
        const double* m = CurrentChannelState().angleMatrix;
        double a[3], b[3];
        TransformPoint4(m, corners, a);
        TransformPoint4(m, corners + 3, b);
        const NcMachineSettings& s = GetNcMachineSettings();
        ASSERT_TRUE(s.toolChangeAreaGiven);
        bool turned = false;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(s.toolChangeArea[i], std::min(a[i], b[i]) - 1e-4, 1e-9) << i;
            EXPECT_NEAR(s.toolChangeArea[3 + i], std::max(a[i], b[i]) + 1e-4, 1e-9) << i;
            turned = turned || std::fabs(s.toolChangeArea[i] - (corners[i] - 1e-4)) > 1e-6;
        }
        EXPECT_TRUE(turned); // the table's posture moves this box
    }
}

// The status panel takes its position, signed and angle formats from the file's digit lines; a
// file without them gives four places again.
TEST_F(MachineFileTest, StatusDigitLinesSetThePanelFormats) {
    const struct {
        const char* lines;
        const wchar_t* position;
        const wchar_t* sign;
        const wchar_t* angle;
    } cases[] = {
        {"SETSTATUS_LINE 2\nSETSTATUS_ROT 3", L"%.2lf", L"%+.2lf", L"%.3lf"},
        {"SETSTATUS_LINE 3", L"%.3lf", L"%+.3lf", L"%.4lf"},
        {"SETSTATUS_ROT 1", L"%.4lf", L"%+.4lf", L"%.2lf"},
        {"", L"%.4lf", L"%+.4lf", L"%.4lf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_EQ(Load(MillWith(c.lines)), 0);
        const StatusItemSettings& s = GetStatusItemSettings();
        EXPECT_EQ(s.positionFormat, c.position);
        EXPECT_EQ(s.signedFormat, c.sign);
        EXPECT_EQ(s.angleFormat, c.angle);
    }
}

namespace {

// The definition of a word text on its letter, or null.
const NcCommandDef* DefinitionOf(const wchar_t* word) {
    const NcAddressGroup* g = FindAddressGroup(word[0]);
    for (const NcCommandDef* d = g != nullptr ? g->definitions : nullptr; d != nullptr; d = d->next)
        if (std::wcscmp(d->word, word) == 0) return d;
    return nullptr;
}

} // namespace

// Command lines whose first item is a setting word set it and define nothing; any other first item
// is the command's word. A file without the line leaves the machine's own behaviour.
TEST_F(MachineFileTest, CommandLineSettingsAndTheirDefaults) {
    const struct {
        const char* lines;
        int32_t memory, execution;
        double dwellUnit;
        bool dwellFixed;
        int32_t milling, turning;
        const wchar_t* defined;   // a word the lines define
        const wchar_t* undefined; // a setting word that defines nothing
    } cases[] = {
        {"", 1, 1, 0.001, false, 0, 0, nullptr, nullptr},
        {"MEMORIZE_CYCLE L0NOXY", 4, 1, 0.001, false, 0, 0, nullptr, L"L0NOXY"},
        {"MEMORIZE_CYCLE K0", 2, 1, 0.001, false, 0, 0, nullptr, L"K0"},
        {"MEMORIZE_CYCLE L0", 1, 1, 0.001, false, 0, 0, nullptr, L"L0"},
        {"MEMORIZE_CYCLE G280", 1, 1, 0.001, false, 0, 0, L"G280", nullptr},
        {"MC_CYCLE_DO POSONLY", 1, 2, 0.001, false, 0, 0, nullptr, L"POSONLY"},
        {"DWELL G04 PX 0.01 TIMEFIXED", 1, 1, 0.01, true, 0, 0, L"G04", nullptr},
        {"DWELL G04 PX 1", 1, 1, 1.0, false, 0, 0, L"G04", nullptr},
        {"TURNMILL_ON IN_MCTOOL\nTURNMILL_OFF IN_TURNTOOL", 1, 1, 0.001, false, 90000, 80000, nullptr,
         L"IN_MCTOOL"},
        {"TURNMILL_ON M135", 1, 1, 0.001, false, 0, 0, L"M135", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_EQ(Load(MillWith(c.lines)), 0);
        const NcMachineSettings& s = GetNcMachineSettings();
        EXPECT_EQ(s.cycleMemoryMode, c.memory);
        EXPECT_EQ(s.cycleExecutionMode, c.execution);
        EXPECT_EQ(s.dwellUnit, c.dwellUnit);
        EXPECT_EQ(s.dwellTimeFixed, c.dwellFixed);
        EXPECT_EQ(s.turnMillMillingCode, c.milling);
        EXPECT_EQ(s.turnMillTurningCode, c.turning);
        if (c.defined != nullptr) {
            EXPECT_NE(DefinitionOf(c.defined), nullptr);
        }
        if (c.undefined != nullptr) {
            EXPECT_EQ(DefinitionOf(c.undefined), nullptr);
        }
    }
    EXPECT_EQ(Load(MillWith("MEMORIZE_CYCLE G280 X")), -200);
}

TEST_F(MachineFileTest, AddressChangeLineNeedsItsTwoLetters) {
    const struct {
        const char* line;
        long result;
        wchar_t source, target;
    } cases[] = {
        {"CHANGEADDRESS_ON M50 Q Y", 0, L'Q', L'Y'},
        {"CHANGEADDRESS_ON M50 Q Y INTE_CROSS", 0, L'Q', L'Y'},
        // Without its letters the word would switch an address change from nothing to nothing.
        {"CHANGEADDRESS_ON M50 Q", -200, 0, 0},
        {"CHANGEADDRESS_ON M50", -200, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = MillWith(c.line);
        ASSERT_EQ(Load(text), c.result);
        if (c.result != 0) {
            EXPECT_EQ(GetNcMachineFileReader().lineCounter, LineOf(text, c.line));
            continue;
        }
        EXPECT_EQ(GetNcMachineSettings().addressChangeSource, c.source);
        EXPECT_EQ(GetNcMachineSettings().addressChangeTarget, c.target);
        EXPECT_NE(DefinitionOf(L"M50"), nullptr);
    }
}

// A G band calls one program per G number, the programs counted up from the start number.
TEST_F(MachineFileTest, GBandCallsOneProgramPerNumber) {
    const struct {
        const char* line;
        long result;
        size_t entries;
        double firstG;
        const wchar_t* firstProgram;
        const wchar_t* lastProgram;
    } cases[] = {
        {"CALLBYG_BAND G 100 102 O9100", 0, 3, 100, L"O9100", L"O9102"},
        {"CALLBYG_BAND G 5 5 P20", 0, 1, 5, L"P  20", L"P  20"},
        // The band may end at the largest G number a file can write.
        {"CALLBYG_BAND G 2147483646 2147483647 O9100", 0, 2, 2147483646, L"O9100", L"O9101"},
        {"CALLBYG_BAND G 2147483647 2147483647 O9100", 0, 1, 2147483647, L"O9100", L"O9100"},
        {"CALLBYG_BAND G 102 100 O9100", -200, 0, 0, nullptr, nullptr},
        {"CALLBYG_BAND G 100 1100 O9100", -200, 0, 0, nullptr, nullptr},
        {"CALLBYG_BAND M 100 102 O9100", -200, 0, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Load(MillWith(c.line)), c.result);
        if (c.result != 0) continue;
        const std::vector<GmCallEntry>& calls = GetNcMachineSettings().gmCalls;
        ASSERT_EQ(calls.size(), c.entries);
        EXPECT_EQ(calls.front().letter, L'G');
        EXPECT_EQ(calls.front().number, c.firstG);
        EXPECT_EQ(calls.back().number, c.firstG + static_cast<double>(c.entries - 1));
        EXPECT_EQ(calls.front().program, c.firstProgram);
        EXPECT_EQ(calls.back().program, c.lastProgram);
    }
}

// A second MACRO line selects the controller again with its own option words only: words of the
// earlier line that it does not repeat no longer count as options.
TEST_F(MachineFileTest, LaterMacroLineReplacesAllOptionWords) {
    const struct {
        const char* lines;
        const wchar_t* description;
        const wchar_t* on[2];
        const wchar_t* off[2];
    } cases[] = {
        {"MACRO FANUC_16M MEMORY_B M98N\nMACRO FANUC_16M MEMORY_A", L"FANUC_16M/MEMORY_A", {L"MEMORY_A", nullptr},
         {L"MEMORY_B", L"M98N"}},
        {"MACRO FANUC_16M MEMORY_B\nMACRO FANUC_16M", L"FANUC_16M", {nullptr, nullptr}, {L"MEMORY_B", nullptr}},
        {"MACRO FANUC_16M MEMORY_B M98N", L"FANUC_16M/MEMORY_B/M98N", {L"MEMORY_B", L"M98N"}, {nullptr, nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // In place of the sample's own MACRO line.
        std::string text = Mill();
        const size_t at = text.find("\nMACRO");
        text.replace(at + 1, text.find('\n', at + 1) - at - 1, c.lines);
        ASSERT_EQ(Load(text), 0);
        EXPECT_EQ(GetNcMachineSettings().controllerDescription, c.description);
        for (const wchar_t* word : c.on)
            if (word != nullptr) EXPECT_EQ(IsControllerOption(word), 1) << word;
        for (const wchar_t* word : c.off)
            if (word != nullptr) EXPECT_EQ(IsControllerOption(word), 0) << word;
    }
}

// A DNC pair is stored whole or refused: a pattern cut to the table's 128 characters would replace
// program text that does not match what the line wrote, a cut replacement would write less.
TEST_F(MachineFileTest, DncPairLongerThanTheTableIsRefused) {
    const std::string p128(128, 'A'), p129(129, 'A');
    const struct {
        std::string line;
        long result;
        size_t findLength, replaceLength;
    } cases[] = {
        {"DNCWORD \"" + p128 + "\" \"B\"", 0, 128, 1},
        {"DNCWORD \"" + p129 + "\" \"B\"", -200, 0, 0},
        {"DNCWORD \"B\" \"" + p129 + "\"", -200, 0, 0},
        {"DNCWORD_REGEX \"" + p129 + "\" \"B\"", -200, 0, 0},
        // The limit counts the unescaped text that the table keeps.
        {"DNCWORD_REGEX \"" + std::string(127, 'A') + "\\t\" \"B\"", 0, 128, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 20));
        const std::string text = MillWith(c.line);
        ASSERT_EQ(Load(text), c.result);
        if (c.result != 0) {
            EXPECT_EQ(GetNcMachineFileReader().lineCounter, LineOf(text, c.line.substr(0, 20)));
            continue;
        }
        ASSERT_EQ(GetDncWordTable().count, 1);
        EXPECT_EQ(std::wcslen(GetDncWordTable().entries[0].find), c.findLength);
        EXPECT_EQ(std::wcslen(GetDncWordTable().entries[0].replace), c.replaceLength);
    }
}

// The least input increment scales every word written without a point: a zero one would put every
// such word at 0, so it is refused like any number out of range.
TEST_F(MachineFileTest, DimensionLineNeedsAnIncrementAboveZero) {
    const struct {
        const char* line;
        long result;
        double increment, second, third;
    } cases[] = {
        {"DIMENSION 0.0001 1.0", 0, 0.0001, 1.0, 0.1},
        {"DIMENSION -0.01 2 0.05", 0, 0.01, 2.0, 0.1},
        {"DIMENSION 0.001 1 -1", 0, 0.001, 1.0, 0.1},
        {"DIMENSION 0 1.0", -200, 0, 0, 0},
        {"DIMENSION -0 1.0", -200, 0, 0, 0},
        {"DIMENSION 0.001", -200, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // In place of the sample's own DIMENSION line.
        std::string text = Mill();
        const size_t at = text.find("\nDIMENSION");
        text.replace(at + 1, text.find('\n', at + 1) - at - 1, c.line);
        ASSERT_EQ(Load(text), c.result);
        if (c.result != 0) {
            EXPECT_EQ(GetNcMachineFileReader().lineCounter, LineOf(text, c.line));
            continue;
        }
        const NcMachineSettings& s = GetNcMachineSettings();
        EXPECT_EQ(s.leastIncrement, c.increment);
        EXPECT_EQ(s.dimension2, c.second);
        EXPECT_NEAR(s.dimension3, c.third, 1e-15);
    }
}

// The offset count places the wear entries after the geometry ones: a count of 0 or less would read
// an offset's own geometry, or another offset's, as its wear. Such a count fails like one of 1000 or
// more and leaves the default.
TEST_F(MachineFileTest, CutterOffsetCountMustFitTheTable) {
    const struct {
        const char* line;
        long result;
        int32_t count;
    } cases[] = {
        {"CUTTER_OFFSET_COUNT 400", 0, 400},
        {"CUTTER_OFFSET_COUNT 1", 0, 1},
        {"CUTTER_OFFSET_COUNT 999", 0, 999},
        {"CUTTER_OFFSET_COUNT 1000", -200, 200},
        {"CUTTER_OFFSET_COUNT 0", -200, 200},
        {"CUTTER_OFFSET_COUNT -5", -200, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = MillWith("CUTTER_OFFSET_COUNT 300\n" + std::string(c.line));
        EXPECT_EQ(Load(text), c.result);
        EXPECT_EQ(GetNcMachineSettings().cutterOffsetCount, c.count);
        if (c.result != 0) {
            EXPECT_EQ(GetNcMachineFileReader().lineCounter, LineOf(text, c.line));
        }
    }
}

// The program-number letters name the programs (O100): each line adds the first character of its
// word once, at most four letters, and an empty word adds none.
TEST_F(MachineFileTest, ProgramNumberLinesAddTheirLetters) {
    const struct {
        const char* lines;
        const wchar_t* letters;
    } cases[] = {
        {"", L"O"},
        {"PROGRAM_NUMBER :", L"O:"},
        {"PROGRAM_NUMBER O", L"O"},
        {"PROGRAM_NUMBER P\nPROGRAM_NUMBER Q\nPROGRAM_NUMBER R\nPROGRAM_NUMBER S", L"OPQR"},
        {"PROGRAM_NUMBER \"\"", L"O"},
        {"PROGRAM_NUMBER \"\"\nPROGRAM_NUMBER :", L"O:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_EQ(Load(MillWith(c.lines)), 0);
        EXPECT_EQ(GetNcMachineSettings().programNumberLetters, c.letters);
        EXPECT_EQ(GetNcProgramNaming().pnumAddress, c.letters);
    }
}

// An axis line names its axis by the letter word: one without a letter defines no axis, so it fails
// with its line rather than counting an axis that has no letter.
TEST_F(MachineFileTest, AxisLineWithoutALetterFails) {
    const char* lines[] = {"A_AXIS \"\" 4", "ADD_AXIS_1 \"\" 4 X_AXIS", "WORK_CATCH_AXIS \"\" 5 NO_RELATION",
                           "VMACT_AXIS \"\" 6"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const std::string text = MillWith(line);
        EXPECT_EQ(Load(text), -200);
        EXPECT_EQ(GetNcMachineFileReader().lineCounter, LineOf(text, line));
    }
    ASSERT_EQ(Load(MillWith("A_AXIS A 4\nVMACT_AXIS Q 5")), 0);
    EXPECT_EQ(GetNcMachineAxes().axisCount, 5);
}
