// Reading machine files into model slots: the sample machine, fatal errors with their lines, warnings,
// renumbering and legacy files.
#include "machmodel/model/ModelFiles.h"

#include <cmath>
#include <cwchar>

using namespace machmodel_test;

namespace {

const std::string kReaderHead = "MSFVER 2.0\n";

TEST(MachineFileReader, SampleMachineLoadsWithItsComponentsAxesAndSetPoints) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    wchar_t name[256] = {};
    ASSERT_EQ(vmlGetMchName(slot, name), 0);
    EXPECT_STREQ(name, L"Vertical mill 3 axis");
    const wchar_t* names[] = {L"Base", L"Table", L"Column", L"Head", L"Spindle"};
    for (long id = 1; id <= 5; ++id) {
        wchar_t comp[64] = {};
        ASSERT_EQ(vmlGetCompName(slot, id, comp), 0) << id;
        EXPECT_STREQ(comp, names[id - 1]);
    }
    EXPECT_EQ(vmlGetAxisCount(slot), 3);
    long dirs[15];
    ASSERT_EQ(vmlGetAllAxisDir(slot, dirs), 0);
    EXPECT_EQ(dirs[0], 1);
    EXPECT_EQ(dirs[1], 3);
    EXPECT_EQ(dirs[2], 5);
    for (int i = 3; i < 15; ++i)
        EXPECT_EQ(dirs[i], 0);
    tagVmAxisElms z{};
    ASSERT_EQ(vmlGetAxisProperty(slot, 2, &z), 0);
    EXPECT_DOUBLE_EQ(z.lower, -400);
    EXPECT_DOUBLE_EQ(z.upper, 0);
    EXPECT_EQ(z.limitCheck, 1);
    EXPECT_STREQ(z.name, L"Z");
    // The table carries the work, the spindle the tool.
    EXPECT_EQ(vmlGetVmSetSpecCompID(slot, VM_SETSPEC_WORK, 0), 2);
    EXPECT_EQ(vmlGetVmSetSpecCompID(slot, VM_SETSPEC_TOOL, 0), 5);
    // Placement: spindle origin = column + head + spindle offsets.
    qxpos p{};
    ASSERT_EQ(vmlGetVmCompGravPos(slot, 5, &p, nullptr), 0);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    EXPECT_NEAR(p.z, 130, 1e-9);
    EXPECT_EQ(vmlCheckModified(slot), 0);
    EXPECT_EQ(vmlGetLoadErr(), nullptr);
}

TEST(MachineFileReader, FormatIsTakenFromTheFirstLine) {
    ModelFolder folder;
    struct Case {
        const char* first;
        long format;
    } cases[] = {{"MSFVER 2.0", VM_FORMAT_MSFX}, {"MSFver 2.0", VM_FORMAT_MSFX},
                 {"MSFVER", VM_FORMAT_MSF},      {"MSFVER 2.0 1", VM_FORMAT_MSF},
                 {"msfver 2.0", VM_FORMAT_MSF},  {"# comment first", VM_FORMAT_MSF}};
    for (const Case& c : cases) {
        const auto path = folder.Write("f.msfx", std::string(c.first) + "\n");
        long format = 0;
        ASSERT_EQ(vmlGetMsfFileVersion(path.wstring().c_str(), &format), 0) << c.first;
        EXPECT_EQ(format, c.format) << c.first;
    }
    long format = 0;
    EXPECT_EQ(vmlGetMsfFileVersion((folder.Path() / "missing.msfx").wstring().c_str(), &format), -5);
    EXPECT_EQ(vmlGetMsfFileVersion(folder.Write("empty.msfx", "").wstring().c_str(), &format), -7);
}

// Without a file (no path, or an empty one) the slot holds an empty model with a world box of 100
// about the origin.
TEST(MachineFileReader, NoPathGivesAnEmptyModel) {
    for (const wchar_t* path : {static_cast<const wchar_t*>(nullptr), L""}) {
        SlotsGuard guard;
        SCOPED_TRACE(path == nullptr ? "null" : "empty");
        const long slot = vmlLoadVM(path, -1, 0);
        ASSERT_EQ(slot, 0);
        qxpos lo{}, hi{};
        ASSERT_EQ(vmlGetWorldMinMax(slot, &lo, &hi, nullptr, nullptr), 0);
        EXPECT_EQ(lo.x, -100);
        EXPECT_EQ(lo.z, -100);
        EXPECT_EQ(hi.y, 100);
    }
}

// VM_COL_MINMARGIN is at least 0.1 and raises the collision margin (3.0 by default) past twice
// itself; a value that is not a finite number leaves both margins as they were.
TEST(MachineFileReader, MinimumMarginLine) {
    SlotsGuard guard;
    ModelFolder folder;
    struct Case {
        const char* lines;
        double minMargin, margin;
    } cases[] = {
        {"VM_COL_MINMARGIN 1.0\n", 1.0, 3.0},  {"VM_COL_MINMARGIN 2.0\n", 2.0, 4.0},
        {"VM_COL_MINMARGIN -1\n", 0.1, 3.0},   {"VM_COL_MINMARGIN 0\n", 0.1, 3.0},
        {"VM_COL_MINMARGIN nan\n", 0.5, 3.0},  {"VM_COL_MINMARGIN inf\n", 0.5, 3.0},
        {"VM_COL_MINMARGIN -inf\n", 0.5, 3.0}, {"VM_COL_MINMARGIN 2.0\nVM_COL_MINMARGIN nan\n", 2.0, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const long slot =
            Load(folder.Write("margin.msfx", std::string("MSFVER 2.0\n") + c.lines + Comp(1, "ROOT", "")));
        ASSERT_GE(slot, 0);
        tagVmOptions o{};
        ASSERT_EQ(vmlGetVmOption(slot, &o), 0);
        EXPECT_EQ(o.minMargin, c.minMargin);
        EXPECT_EQ(o.margin, c.margin);
        vmlUnloadVM(slot);
    }
}

// Fatal errors stop the load, empty the slot and name the line in the last-load record.
TEST(MachineFileReader, FatalErrorsReportCodeLineAndText) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string box = "COMP_PRIMTYPE BOX 10 10 10\n";
    struct Case {
        const char* what;
        std::string body;
        long code;
        long line;
        const wchar_t* text;
    } cases[] = {
        {"no parent", "COMP_START\nCOMP_ID 1\nCOMP_END\n", -23005, 4, L"COMP_END"},
        {"nested component", "COMP_START\nCOMP_START\n", -23002, 3, L"COMP_START"},
        {"end outside", "COMP_END\n", -23002, 2, L"COMP_END"},
        {"axis 16", "AXIS_START 16\n", -23007, 2, L"AXIS_START 16"},
        {"spec axis 116", "SPAXIS_START 116\n", -23007, 2, L"SPAXIS_START 116"},
        {"axis end without move", "AXIS_START 1\nAXIS_END\n", -23009, 3, L"AXIS_END"},
        {"axis twice",
         "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_END\nAXIS_START 1\nAXIS_MOVE +Y_AXIS\nAXIS_END\n", -23008, 7,
         L"AXIS_END"},
        {"x cylinder", "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_PRIMTYPE X_CYLINDER 10 20\n", -23004, 5,
         L"COMP_PRIMTYPE X_CYLINDER 10 20"},
        {"bad move word", "AXIS_START 1\nAXIS_MOVE +Q_AXIS\n", -23004, 3, L"AXIS_MOVE +Q_AXIS"},
        {"set point without kind", "COMP_START\nCOMP_SETPOINT\n", -23001, 3, L"COMP_SETPOINT"},
        {"tool and work on one component", "COMP_START\nCOMP_SETPOINT TOOL 0\nCOMP_SETPOINT WORK 0\n", -23011,
         4, L"COMP_SETPOINT WORK 0"},
        {"version without number", "MSFVER\n", -23001, 2, L"MSFVER"},
        // A file that ends inside a block was cut short: loaded, it gave a machine without the rest of
        // the file (or without the axis being defined), reported as a good load. The block's start is
        // the line named.
        {"component left open at the end", "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\n", -23002, 2,
         L"COMP_START"},
        {"axis block left open at the end", "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 1\n", -23003, 2,
         L"AXIS_START 1"},
        {"spec axis block left open at the end", "SPAXIS_START 100\nAXIS_MOVE +C_AXIS\n", -23003, 2,
         L"SPAXIS_START 100"},
    };
    for (const Case& c : cases) {
        const auto path = folder.Write("bad.msfx", kReaderHead + c.body + box);
        EXPECT_EQ(Load(path), c.code) << c.what;
        const tagVmErrList* err = vmlGetLoadErr();
        ASSERT_NE(err, nullptr) << c.what;
        EXPECT_EQ(err->code, c.code) << c.what;
        EXPECT_EQ(err->severity, 4) << c.what;
        EXPECT_EQ(err->number, c.line) << c.what;
        EXPECT_STREQ(err->text, c.text) << c.what;
        EXPECT_EQ(vmlCheckModified(0), -21003) << c.what << ": the slot stays empty";
    }
}

// A number that is infinite or none would sit in the model where no comparison holds: an axis limit
// that never trips the stroke check, an offset or a centre that puts a component's box nowhere, so
// that no collision with it is ever found. The line is refused as a value that is not allowed. A name
// that reads "nan" is no number and loads, and an infinite stroke limit is no limit on that side.
TEST(MachineFileReader, NumbersThatAreNoFiniteNumberStopTheLoad) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string comp = "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\n";        // lines 2 to 4
    const std::string axis = "AXIS_START 1\nAXIS_NAME C\nAXIS_MOVE +C_AXIS\n"; // lines 2 to 4
    struct Case {
        std::string body;
        const wchar_t* text; // the refused line, always line 5
    } cases[] = {
        {comp + "COMP_OFFSET 0 nan 0\n", L"COMP_OFFSET 0 nan 0"},
        {comp + "COMP_PRIMTYPE BOX 10 inf 10\n", L"COMP_PRIMTYPE BOX 10 inf 10"},
        {comp + "COMP_SETPOINT TOOL 0 0 0 -inf\n", L"COMP_SETPOINT TOOL 0 0 0 -inf"},
        {comp + "COMP_OFFSET_ANGLE 0 0 NaN\n", L"COMP_OFFSET_ANGLE 0 0 NaN"},
        {axis + "AXIS_COMP 1 0 nan 0\nAXIS_END\n", L"AXIS_COMP 1 0 nan 0"},
        {axis + "AXIS_LIMIT ON nan 100\nAXIS_END\n", L"AXIS_LIMIT ON nan 100"},
        {axis + "AXIS_MOVE +C_AXIS 0 infinity 0\nAXIS_END\n", L"AXIS_MOVE +C_AXIS 0 infinity 0"},
        {"\n\n\nMCHAXIS_ANGLE 0 0 nan\n", L"MCHAXIS_ANGLE 0 0 nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(Load(folder.Write("nan.msfx", kReaderHead + c.body + Comp(2, "ROOT", ""))), -23004);
        const tagVmErrList* err = vmlGetLoadErr();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(err->code, -23004);
        EXPECT_EQ(err->number, 5);
        EXPECT_STREQ(err->text, c.text);
        EXPECT_EQ(vmlCheckModified(0), -21003) << "the slot stays empty";
    }
    const long slot = Load(folder.Write("name.msfx", kReaderHead + Comp(1, "ROOT", "COMP_NAME nan\n") + axis +
                                                         "AXIS_LIMIT ON -inf 50\nAXIS_COMP 1\nAXIS_END\n"));
    ASSERT_EQ(slot, 0);
    wchar_t name[64] = {};
    vmlGetCompName(slot, 1, name);
    EXPECT_STREQ(name, L"nan");
    vmlSetStrokeCheck(slot, 1);
    const double far[15] = {-1e9};
    EXPECT_EQ(vmlTranslate(slot, far, nullptr, 0), 0);
    const double over[15] = {60};
    EXPECT_EQ(vmlTranslate(slot, over, nullptr, 0), 1);
}

// Hostile files stop their own load with the code that names what is wrong and take no slot; the model
// already loaded in another slot stays exactly as it was (its saved file does not change).
TEST(MachineFileReader, HostileFilesStopTheirLoadAndLeaveTheLoadedModel) {
    SlotsGuard guard;
    ModelFolder folder;
    ASSERT_EQ(Load(MillPath()), 0);
    const auto saved = [&](const char* name) {
        const auto out = folder.Path() / name;
        EXPECT_EQ(vmlSaveVM(0, out.wstring().c_str(), VM_FORMAT_MSFX, 0), 0);
        std::string text = ReadBytes(out);
        const size_t date = text.find("# DATE");
        return text.erase(date, text.find('\n', date) - date);
    };
    const std::string before = saved("before.msfx");
    std::string full = kReaderHead;
    for (int id = 1; id <= 99; ++id)
        full += Comp(id, "ROOT", "");
    const std::string station = "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_ROTSTATION 0 0 0 +C_AXIS\n";
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        long code;
        long line; // 0: no last-load record
    } cases[] = {
        {"no ID left to renumber into", "ids.msfx", full + Comp(500, "ROOT", ""), -21002, 0},
        {"duplicate ID", "dup.msfx", kReaderHead + Comp(7, "ROOT", "") + Comp(7, "ROOT", ""), -23006, 7},
        {"set point past the station's 64", "sp.msfx", kReaderHead + station + "COMP_SETPOINT TOOL 0 0 0 0 64\n",
         -23004, 6},
        {"station past its 64 set points", "st.msfx",
         kReaderHead + station + "COMP_SETPOINT TOOL 0 0 0 0 1\nCOMP_STATION 64 30\n", -23004, 7},
        {"turret in a legacy file", "t.msf", "# legacy\nTURRET_STATION 12\n", -23010, 2},
        {"bad number", "nan.msfx", kReaderHead + Comp(1, "ROOT", "COMP_OFFSET 0 0 nan\n"), -23004, 5},
        {"cut short", "cut.msfx", kReaderHead + "COMP_START\nCOMP_ID 1\n", -23002, 2},
    };
    tagExtInterfaces ext{};
    ext.axisNumbers[0] = ext.axisNumbers[1] = ext.axisNumbers[2] = -1;
    for (const Case& c : cases) {
        vmlSetExtIF(&ext);
        EXPECT_EQ(Load(folder.Write(c.file, c.text)), c.code) << c.what;
        const tagVmErrList* err = vmlGetLoadErr();
        if (c.line == 0) {
            EXPECT_EQ(err, nullptr) << c.what;
        } else {
            ASSERT_NE(err, nullptr) << c.what;
            EXPECT_EQ(err->code, c.code) << c.what;
            // The duplicate is named by its ID, every other error by its line.
            EXPECT_EQ(err->number, c.line) << c.what;
        }
        EXPECT_EQ(vmlCheckModified(1), -21003) << c.what << ": no slot taken";
        EXPECT_EQ(vmlCheckModified(0), 0) << c.what;
    }
    vmlSetExtIF(nullptr);
    EXPECT_EQ(saved("after.msfx"), before);
}

TEST(MachineFileReader, DuplicateIdsStopTheLoadWithTheId) {
    SlotsGuard guard;
    ModelFolder folder;
    const auto path = folder.Write("dup.msfx", kReaderHead + Comp(5, "ROOT", "") + Comp(5, "ROOT", ""));
    EXPECT_EQ(Load(path), -23006);
    const tagVmErrList* err = vmlGetLoadErr();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->severity, 1);
    EXPECT_EQ(err->number, 5);
    // ID 0 belongs to the root.
    EXPECT_EQ(Load(folder.Write("zero.msfx", kReaderHead + Comp(0, "ROOT", ""))), -23006);
}

TEST(MachineFileReader, OutOfRangeIdsAreRenumberedWithTheirChildrenAndAxes) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text = kReaderHead + Comp(1, "ROOT", "COMP_NAME A\n") + Comp(150, "1", "COMP_NAME B\n") +
                             Comp(7, "150", "COMP_NAME C\n") +
                             "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 150\nAXIS_END\n";
    const long slot = Load(folder.Write("renumber.msfx", text));
    ASSERT_EQ(slot, 0);
    wchar_t name[64] = {};
    ASSERT_EQ(vmlGetCompName(slot, 2, name), 0);
    EXPECT_STREQ(name, L"B") << "150 takes the lowest free ID";
    long id = 0;
    ASSERT_EQ(vmlGetAxisComponet(slot, 0, 0, &id, nullptr), 1);
    EXPECT_EQ(id, 2);
    // C follows its parent: moving X moves C too.
    qxpos before{}, after{};
    vmlGetVmCompGravPos(slot, 7, &before, nullptr);
    const double x[15] = {25};
    vmlTranslate(slot, x, nullptr, 0);
    vmlGetVmCompGravPos(slot, 7, &after, nullptr);
    EXPECT_NEAR(after.x - before.x, 25, 1e-9);
}

// Axis blocks may stand before the components they name, and the machine angles anywhere: the axes
// keep their components and move them along the turned machine axes.
TEST(MachineFileReader, MachineAnglesBeforeTheComponentsKeepTheAxesComponents) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text = kReaderHead + "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 1\nAXIS_END\n" +
                             "MCHAXIS_ANGLE 0 0 90\n" + Comp(1, "ROOT", "COMP_PRIMTYPE BOX 10 10 10\n");
    const long slot = Load(folder.Write("order.msfx", text));
    ASSERT_EQ(slot, 0);
    long id = 0;
    ASSERT_EQ(vmlGetAxisComponet(slot, 0, 0, &id, nullptr), 1);
    EXPECT_EQ(id, 1);
    const double x[15] = {10};
    ASSERT_EQ(vmlTranslate(slot, x, nullptr, 0), 0);
    qxpos p{};
    vmlGetVmCompMchPos(slot, 1, &p, nullptr);
    EXPECT_NEAR(p.x, 10, 1e-9) << "10 along the machine's X";
    EXPECT_NEAR(p.y, 0, 1e-9);
}

TEST(MachineFileReader, WarningsGoToTheErrorListAndLoadingGoesOn) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text =
        kReaderHead + "COMP_NAME outside\n" +
        Comp(1, "42", "COMP_OFFSET 1 2\nCOMP_PRIMTYPE CYLINDER 10\nCOMP_ORIENTATION 1\n") +
        "AXIS_NAME lost\n";
    const long slot = Load(folder.Write("warn.msfx", text));
    ASSERT_EQ(slot, 0);
    struct Expected {
        long code;
        long severity;
        long number;
    } expected[] = {{-23501, 4, 2}, {-23503, 4, 6},  {-23503, 4, 7},
                    {-23504, 4, 8}, {-23502, 4, 10}, {-23505, 1, 1}};
    const tagVmErrList* e = vmlGetErrList(slot, 0);
    for (const Expected& x : expected) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->code, x.code);
        EXPECT_EQ(e->severity, x.severity);
        EXPECT_EQ(e->number, x.number);
        e = vmlGetErrList(slot, 1);
    }
    EXPECT_EQ(e, nullptr);
    // The two-number offset changed nothing; the one-number cylinder stayed without a shape.
    qxpos p{};
    vmlGetVmCompGravPos(slot, 1, &p, nullptr);
    EXPECT_EQ(p.x, 0);
    long type = -1;
    double sizes[13];
    wchar_t file[260];
    ASSERT_EQ(vmlGetCompShapeProperty(slot, 1, &type, sizes, file), 0);
    EXPECT_EQ(type, 0);
}

TEST(MachineFileReader, ParentCyclesAreBrokenAtTheRoot) {
    SlotsGuard guard;
    ModelFolder folder;
    struct Case {
        const char* what;
        std::string text;
        long broken; // the component put under the root
    } cases[] = {{"own parent", kReaderHead + Comp(1, "1", ""), 1},
                 {"two in a ring", kReaderHead + Comp(1, "2", "") + Comp(2, "1", ""), 2}};
    for (const Case& c : cases) {
        const long slot = Load(folder.Write("cycle.msfx", c.text));
        ASSERT_EQ(slot, 0) << c.what;
        long parent = -1;
        ASSERT_EQ(vmlGetCompPropN(slot, c.broken, &parent, 2), 0);
        EXPECT_EQ(parent, 0) << c.what;
        const tagVmErrList* e = vmlGetErrList(slot, 0);
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(e->code, -23505) << c.what;
        EXPECT_EQ(e->number, c.broken) << c.what;
        // The tree is a tree: moving and deleting terminate.
        EXPECT_EQ(vmlMoveComponent(slot, 1, 0), 0) << c.what;
        EXPECT_EQ(vmlDeleteComponent(slot, 1), 0) << c.what;
        vmlUnloadVM(slot);
    }
}

TEST(MachineFileReader, ItemsHonourQuotesCommentsAndTheLineLimit) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string longName(300, 'n');
    const std::string text = kReaderHead + "VM_MACHINENAME " + longName + "\n" +
                             Comp(1, "ROOT", "COMP_NAME \"spindle head\"\nCOMP_COLOR 0.25 0.5 1 #blue\n");
    const long slot = Load(folder.Write("items.msfx", text));
    ASSERT_EQ(slot, 0);
    wchar_t name[64] = {};
    vmlGetCompName(slot, 1, name);
    EXPECT_STREQ(name, L"spindle head");
    wchar_t machine[256] = {};
    vmlGetMchName(slot, machine);
    // The line is cut to 255 characters: the keyword, a blank and 240 characters of the name.
    EXPECT_EQ(std::wcslen(machine), 255u - 15u);
    EXPECT_EQ(vmlGetErrList(slot, 0), nullptr) << "three colour values and a comment: no warning";
}

TEST(MachineFileReader, AxisLimitNeedsOneLeastIncrement) {
    SlotsGuard guard;
    ModelFolder folder;
    struct Case {
        const char* limit;
        int16_t check;
    } cases[] = {{"ON -10 10", 1},       {"ON 0 0.00001", 0},       {"ON 0 0.0001", 1},
                   {"OFF -10 10", 0},      {"ON 100 -100", 0},
                   // One least increment apart, though the difference of the two numbers read falls
                   // just short of it in binary (10.0001 - 10 is 9.99999999998e-05).
                   {"ON 10 10.0001", 1},   {"ON -300.0001 -300", 1}, {"ON 10 10.00009", 0}};
    for (const Case& c : cases) {
        const std::string text = kReaderHead + Comp(1, "ROOT", "") +
                                 "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_LIMIT " + c.limit +
                                 "\nAXIS_COMP 1\nAXIS_END\n";
        const long slot = Load(folder.Write("limit.msfx", text));
        ASSERT_EQ(slot, 0) << c.limit;
        tagVmAxisElms axis{};
        vmlGetAxisProperty(slot, 0, &axis);
        EXPECT_EQ(axis.limitCheck, c.check) << c.limit;
        vmlUnloadVM(slot);
    }
}

TEST(MachineFileReader, RelativeShapePathsAreCombinedWithTheFileFolder) {
    SlotsGuard guard;
    ModelFolder folder;
    folder.Write("part.stl", kTetraStl);
    const std::string text = kReaderHead + Comp(1, "ROOT", "COMP_PRIMTYPE STL part.stl\n") +
                             Comp(2, "ROOT", "COMP_PRIMTYPE STL \"C:\\shapes\\x.stl\"\n");
    const long slot = Load(folder.Write("paths.msfx", text), 0);
    ASSERT_EQ(slot, 0);
    long type = 0;
    double sizes[13];
    wchar_t path[260] = {};
    ASSERT_EQ(vmlGetCompShapeProperty(slot, 1, &type, sizes, path), 0);
    EXPECT_EQ(type, 0x2e80);
    EXPECT_EQ(std::filesystem::path(path), folder.Path() / "part.stl");
    ASSERT_EQ(vmlGetCompShapeProperty(slot, 2, &type, sizes, path), 0);
    EXPECT_STREQ(path, L"C:\\shapes\\x.stl");
    // The STL shape was read (through its enciphered companion, written beside it) and sized.
    EXPECT_NE(vmlGetVmCompFacetsPtr(slot, 1), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "part.crp"));
    EXPECT_EQ(vmlGetVmCompFacetsPtr(slot, 2), nullptr) << "a missing file leaves no shape";
}

// A model keeps its file's path and folder in 259 characters. A longer path was read in full while the
// folder was cut: the shapes named beside the file were looked for elsewhere, and the machine loaded
// without them as a good load.
TEST(MachineFileReader, PathLongerThanTheModelKeepsIsRefused) {
    SlotsGuard guard;
    ModelFolder folder;
    const auto deep = folder.Path() / std::string(150, 'd') / std::string(100, 'e');
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "part.stl", std::ios::binary) << kTetraStl;
    const auto path = deep / "m.msfx";
    std::ofstream(path, std::ios::binary) << kReaderHead + Comp(1, "ROOT", "COMP_PRIMTYPE STL part.stl\n");
    ASSERT_GT(path.wstring().size(), 259u);
    // The refusal is no read: an earlier load's error is not reported for it.
    ASSERT_EQ(Load(folder.Write("bad.msfx", kReaderHead + "COMP_START\nCOMP_ID 1\nCOMP_END\n")), -23005);
    ASSERT_NE(vmlGetLoadErr(), nullptr);
    ASSERT_EQ(vmlCreateVM(2), 2);
    ASSERT_EQ(vmlSetMchName(2, L"kept"), 0);
    EXPECT_EQ(vmlLoadVM(path.wstring().c_str(), 2, 0), -200);
    wchar_t name[256] = {};
    EXPECT_EQ(vmlGetMchName(2, name), 0);
    EXPECT_STREQ(name, L"kept") << "the model in the slot stays";
    EXPECT_EQ(vmlGetLoadErr(), nullptr);
    EXPECT_EQ(vmlLoadVM(path.wstring().c_str(), -1, 0), -200);
    EXPECT_EQ(vmlCheckModified(0), -21003) << "no slot taken";
}

// A shape named beside the machine file whose full path is longer than a component keeps: cut short,
// the path named another file (none, or one that happened to match the cut name), and the machine
// loaded without its shape as a good load.
TEST(MachineFileReader, ShapePathTheModelCannotHoldStopsTheLoad) {
    SlotsGuard guard;
    ModelFolder folder;
    const auto deep = folder.Path() / std::string(200 - folder.Path().string().size(), 'd');
    std::filesystem::create_directories(deep);
    const std::string name = std::string(70, 'p') + ".stl";
    std::ofstream(deep / name, std::ios::binary) << kTetraStl;
    ASSERT_GT((deep / name).wstring().size(), 259u);
    tagExtInterfaces ext{};
    const struct {
        const char* file;
        std::string head, line;
        long number;
    } cases[] = {{"m.msfx", kReaderHead, "COMP_PRIMTYPE STL " + name, 5},
                 {"m.msf", "# legacy\n", "COMP_FACETFILE " + name, 5}};
    for (const auto& c : cases) {
        const std::string text =
            c.head + "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\n" + c.line + "\nCOMP_END\n";
        std::ofstream(deep / c.file, std::ios::binary) << text;
        vmlSetExtIF(&ext);
        EXPECT_EQ(vmlLoadVM((deep / c.file).wstring().c_str(), -1, 0), -23004) << c.file;
        const tagVmErrList* err = vmlGetLoadErr();
        ASSERT_NE(err, nullptr) << c.file;
        EXPECT_EQ(err->number, c.number) << c.file;
        EXPECT_EQ(vmlCheckModified(0), -21003) << c.file;
    }
    // The same shape named by a path that fits is read.
    const auto near = folder.Path() / "n";
    std::filesystem::create_directories(near);
    std::filesystem::copy_file(deep / name, near / name);
    std::ofstream(near / "m.msfx", std::ios::binary)
        << kReaderHead + Comp(1, "ROOT", "COMP_PRIMTYPE STL " + name + "\n");
    ASSERT_EQ(vmlLoadVM((near / "m.msfx").wstring().c_str(), -1, 0), 0);
    EXPECT_NE(vmlGetVmCompFacetsPtr(0, 1), nullptr);
}

TEST(MachineFileReader, GroupsWithTwoSetSpecMembersFailUnlessTolerant) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string both =
        kReaderHead + Comp(1, "ROOT", "COMP_SETPOINT TOOL 0\n") + Comp(2, "1", "COMP_SETPOINT WORK 0\n");
    const std::string twoTools =
        kReaderHead + Comp(1, "ROOT", "COMP_SETPOINT TOOL 0\n") + Comp(2, "1", "COMP_SETPOINT TOOL 1\n");
    struct Case {
        std::string text;
        long code;
    } cases[] = {{both, -23011}, {twoTools, -23012}};
    for (const Case& c : cases) {
        const auto path = folder.Write("groups.msfx", c.text);
        EXPECT_EQ(Load(path, 0), c.code);
        ASSERT_NE(vmlGetLoadErr(), nullptr);
        EXPECT_EQ(vmlGetLoadErr()->severity, 0);
        const long slot = Load(path, 1);
        ASSERT_EQ(slot, 0);
        const tagVmErrList* e = vmlGetErrList(slot, 2);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->code, c.code);
        EXPECT_EQ(e->severity, 4);
        vmlUnloadVM(slot);
    }
}

TEST(MachineFileReader, TouchStockTakesTheComponentBeingRead) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text = kReaderHead + Comp(1, "ROOT", "VM_TOUCH_STOCK +GZ 3\n") + Comp(2, "ROOT", "") +
                             "VM_TOUCH_STOCK -GX 1 2 3\n";
    const long slot = Load(folder.Write("touch.msfx", text));
    ASSERT_EQ(slot, 0);
    // The five-item line after the second component is ignored; the writer shows the setting kept.
    const auto out = folder.Path() / "out.msfx";
    ASSERT_EQ(vmlSaveVM(slot, out.wstring().c_str(), VM_FORMAT_MSFX, 0), 0);
    const std::string written = ReadBytes(out);
    const auto first = written.find("VM_TOUCH_STOCK\t\t\t+GZ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, written.find("COMP_ID\t\t\t2"));
    EXPECT_EQ(written.find("-GX"), std::string::npos);
}

// A later touch line without a direction word, bare or with a word that names none, takes the touch
// off (the setting then has no direction); a line of five items leaves the setting as it was.
TEST(MachineFileReader, TouchLineWithoutDirectionTakesTheTouchOff) {
    SlotsGuard guard;
    ModelFolder folder;
    struct Case {
        const char* line;
        bool kept;
    } cases[] = {
        {"VM_TOUCH_STOCK\n", false}, {"VM_TOUCH_STOCK +GQ\n", false}, {"VM_TOUCH_STOCK +GX 1 2 3\n", true}};
    for (const Case& c : cases) {
        const std::string text =
            kReaderHead + Comp(1, "ROOT", "VM_TOUCH_STOCK +GZ\n") + Comp(2, "ROOT", c.line);
        const long slot = Load(folder.Write("touch.msfx", text));
        ASSERT_EQ(slot, 0) << c.line;
        const auto out = folder.Path() / "out.msfx";
        ASSERT_EQ(vmlSaveVM(slot, out.wstring().c_str(), VM_FORMAT_MSFX, 0), 0);
        EXPECT_EQ(ReadBytes(out).find("VM_TOUCH_STOCK") != std::string::npos, c.kept) << c.line;
        vmlUnloadVM(slot);
    }
}

TEST(MachineFileReader, LegacyCylinderWordsTurnTheCylinder) {
    SlotsGuard guard;
    ModelFolder folder;
    tagExtInterfaces ext{};
    ext.axisNumbers[0] = ext.axisNumbers[1] = ext.axisNumbers[2] = -1;
    struct Case {
        const char* word;
        double ax, ay;
    } cases[] = {{"X_CYLINDER", 0, -90}, {"Y_CYLINDER", 90, 0}, {"Z_CYLINDER", 0, 0}};
    for (const Case& c : cases) {
        vmlSetExtIF(&ext);
        const long slot = Load(folder.Write("c.msf", std::string("COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\n"
                                                                 "COMP_PRIMTYPE ") +
                                                         c.word + "\nCOMP_SIZE 40 100\nCOMP_END\n"));
        ASSERT_EQ(slot, 0) << c.word;
        tagVmComponents record{};
        ASSERT_EQ(vmlGetVmComp(slot, 1, &record), 0);
        EXPECT_EQ(record.primType, 0x2202) << c.word;
        EXPECT_EQ(record.offsetAngles.x, c.ax) << c.word;
        EXPECT_EQ(record.offsetAngles.y, c.ay) << c.word;
        EXPECT_EQ(record.size[1], 40) << c.word;
        EXPECT_EQ(record.size[5], 100) << c.word;
        vmlUnloadVM(slot);
    }
}

// Legacy files name the kernel's axes; the kernel's machine definition must be installed first.
TEST(MachineFileReader, LegacyFileNeedsTheMachineDefinition) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text = "# legacy\nCOMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_PRIMTYPE BOX\n"
                             "COMP_SIZE 100 100 100\nCOMP_AXIS1 Y\nCOMP_AXIS_MINMAX1 -100 100\nCOMP_END\n"
                             "COMP_START\nCOMP_ID 2\nPARENT_ID 1\nCOMP_PRIMTYPE BOX\nCOMP_SIZE 20 20 40\n"
                             "COMP_ASSMP BOTTOM-CENTER-CENTER\nPARENT_ASSMP TOP-CENTER-CENTER\n"
                             "COMP_AXIS1 Y\nCOMP_END\n";
    const auto path = folder.Write("legacy.msf", text);
    EXPECT_EQ(Load(path), -21102);
    EXPECT_EQ(vmlGetLoadErr(), nullptr);

    tagExtInterfaces ext{};
    const wchar_t* names[3] = {L"X", L"Y", L"Z"};
    for (int i = 0; i < 3; ++i) {
        std::wcscpy(ext.axes[i].name, names[i]);
        ext.axes[i].kind = 1 + 2 * i;
    }
    ext.axisNumbers[0] = ext.axisNumbers[1] = ext.axisNumbers[2] = -1;
    vmlSetExtIF(&ext);
    const long slot = Load(path);
    ASSERT_EQ(slot, 0);
    tagVmAxisElms y{};
    ASSERT_EQ(vmlGetAxisProperty(slot, 1, &y), 0);
    EXPECT_EQ(y.direction, 3);
    // The second component named the same axis: the axis moves only it, with a warning.
    long id = 0;
    EXPECT_EQ(vmlGetAxisComponet(slot, 1, 0, &id, nullptr), 1);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(vmlGetAxisComponet(slot, 1, 1, &id, nullptr), 0);
    const tagVmErrList* e = vmlGetErrList(slot, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, -23506);
    // and with limits 0 and 0 its limit check is off.
    EXPECT_EQ(y.limitCheck, 0);
    // The assembly points put the small box on top of the big one: 50 + 20.
    qxpos p{};
    vmlGetVmCompGravPos(slot, 2, &p, nullptr);
    EXPECT_NEAR(p.z, 70, 1e-9);
    // The load removed the definition again.
    EXPECT_EQ(Load(path), -21102);
}

// A legacy axis checks its stroke when its limits are one least increment apart, as a machine file's
// axis block does, also where the difference of the two numbers read falls just short of it in binary.
TEST(MachineFileReader, LegacyAxisLimitNeedsOneLeastIncrement) {
    SlotsGuard guard;
    ModelFolder folder;
    struct Case {
        const char* limits;
        int16_t check;
    } cases[] = {{"-100 100", 1}, {"10 10.0001", 1}, {"-300.0001 -300", 1}, {"10 10.00009", 0}, {"0 0", 0}};
    for (const Case& c : cases) {
        const std::string text = std::string("# legacy\nCOMP_START\nCOMP_ID 1\nPARENT_ID ROOT\n") +
                                 "COMP_AXIS1 Y\nCOMP_AXIS_MINMAX1 " + c.limits + "\nCOMP_END\n";
        tagExtInterfaces ext{};
        std::wcscpy(ext.axes[1].name, L"Y");
        ext.axes[1].kind = 3;
        ext.axisNumbers[0] = ext.axisNumbers[1] = ext.axisNumbers[2] = -1;
        vmlSetExtIF(&ext);
        const long slot = Load(folder.Write("legacy.msf", text));
        ASSERT_EQ(slot, 0) << c.limits;
        tagVmAxisElms y{};
        ASSERT_EQ(vmlGetAxisProperty(slot, 1, &y), 0);
        EXPECT_EQ(y.direction, 3) << c.limits;
        EXPECT_EQ(y.limitCheck, c.check) << c.limits;
        vmlUnloadVM(slot);
    }
}

} // namespace

TEST(MachineFileReader, MoveDirectionWordsAndCodes) {
    const struct {
        const wchar_t* word;
        long code;
    } words[] = {{L"NO_MOVE", 0}, {L"+X_AXIS", 1}, {L"-Y_AXIS", 4}, {L"+A_AXIS", 7}, {L"-C_AXIS", 12}};
    for (const auto& w : words) {
        EXPECT_EQ(vmlConvAxisDirID(w.word), w.code) << w.word;
        wchar_t out[256] = L"junk";
        EXPECT_EQ(vmlConvAxisDirStr(w.code, out), 0) << w.code;
        EXPECT_STREQ(out, w.word);
    }
    // Words are exact; a touch-direction word is no move direction.
    for (const wchar_t* unknown : {L"+x_axis", L"+GX", L"", L"X_AXIS"})
        EXPECT_EQ(vmlConvAxisDirID(unknown), -1) << unknown;
    EXPECT_EQ(vmlConvAxisDirID(nullptr), -200);
    wchar_t out[256] = L"junk";
    EXPECT_EQ(vmlConvAxisDirStr(13, out), 0);
    EXPECT_STREQ(out, L"");
    EXPECT_EQ(vmlConvAxisDirStr(-1, out), 0);
    EXPECT_STREQ(out, L"");
    EXPECT_EQ(vmlConvAxisDirStr(1, nullptr), -200);
}

// An unknown primitive type word is no type: answered 0, it read as NONE, a type that exists.
TEST(MachineFileReader, PrimitiveTypeWordsAndCodes) {
    const struct {
        const wchar_t* word;
        long code;
    } words[] = {{L"NONE", 0},         {L"BOX", 0x2103},  {L"CYLINDER", 0x2202}, {L"Z_CYLINDER", 0x2202},
                 {L"PYRAMIDEX", 0x2908}, {L"STEP", 0x3480}, {L"X_CYLINDER", 6}};
    for (const auto& w : words)
        EXPECT_EQ(vmlConvPrimTypeID(w.word), w.code) << w.word;
    for (const wchar_t* unknown : {L"box", L"", L"SPHERE", L"+X_AXIS"})
        EXPECT_EQ(vmlConvPrimTypeID(unknown), -1) << unknown;
    EXPECT_EQ(vmlConvPrimTypeID(nullptr), -200);
}

// The word of a code goes into the caller's text of 256 characters; the first word of a code is taken
// (0x2202 is CYLINDER, not Z_CYLINDER), an unknown code leaves the text empty, and a null text is no
// failure.
TEST(MachineFileReader, PrimitiveTypeCodesGiveTheirWords) {
    const struct {
        long code;
        const wchar_t* word;
    } codes[] = {{0, L"NONE"},        {0x2103, L"BOX"},     {0x2202, L"CYLINDER"}, {0x2908, L"PYRAMIDEX"},
                 {0x3480, L"STEP"},   {5, L"Y_CYLINDER"},   {6, L"X_CYLINDER"},    {0x2204, L""},
                 {-1, L""},           {0x2e81, L""}};
    for (const auto& c : codes) {
        wchar_t out[256] = L"junk";
        EXPECT_EQ(vmlConvPrimTypeStr(c.code, out), 0) << c.code;
        EXPECT_STREQ(out, c.word) << c.code;
    }
    EXPECT_EQ(vmlConvPrimTypeStr(0x2103, nullptr), 0);
}
