// Writing models as machine files: the text image of a small model, what is left out, and round trips.
#include "machmodel/model/ModelFiles.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>

#include "cutsolid/slfacets.h"

using namespace machmodel_test;

namespace {

// The written text with the date of the header replaced by a marker.
std::string WithoutDate(const std::string& text) {
    return std::regex_replace(text, std::regex("# DATE : [^\r\n]*"), "# DATE : <date>");
}

std::string Save(long slot, const std::filesystem::path& path, long options = 0) {
    EXPECT_EQ(vmlSaveVM(slot, path.wstring().c_str(), VM_FORMAT_MSFX, options), 0);
    return ReadBytes(path);
}

TEST(MachineFileWriter, OneBoxGivesThisImage) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot =
        Load(folder.Write("box.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT",
                                                            "COMP_NAME Box\nCOMP_PRIMTYPE BOX 10 20 30\n"
                                                            "COMP_OFFSET 0.00004 0 0\n")));
    ASSERT_EQ(slot, 0);
    const std::string expected = "MSFVER\t\t\t2.0\r\n"
                                 "# ---------------------------------------------------------\r\n"
                                 "# FILE : MSFX file for VirtualMachine\r\n"
                                 "# DATE : <date>\r\n"
                                 "# ---------------------------------------------------------\r\n"
                                 "#\r\n"
                                 "COMP_START\r\n"
                                 "   COMP_ID\t\t\t1\r\n"
                                 "   PARENT_ID\t\t\t0\r\n"
                                 "   COMP_NAME\t\t\tBox\r\n"
                                 "   COMP_PRIMTYPE\t\t\tBOX 10.0000 20.0000 30.0000\r\n"
                                 "   COMP_COLOR\t\t\t0.8000 0.8000 0.8000\r\n"
                                 "   COLLISION_CHECK\t\t\tNO \r\n"
                                 "   COMP_SHOW\t\t\tYES \r\n"
                                 "   COMP_TRANSPARENT\t\t\tNO \r\n"
                                 "COMP_END\r\n";
    EXPECT_EQ(WithoutDate(Save(slot, folder.Path() / "out.msfx")), expected);
    EXPECT_NE(ReadBytes(folder.Path() / "out.msfx").find("# DATE : 20"), std::string::npos);
}

TEST(MachineFileWriter, SettingsAndValuesBelowTheLeastIncrementAreLeftOut) {
    SlotsGuard guard;
    ModelFolder folder;
    struct Case {
        const char* model;
        const char* comp;
        const char* expected; // null: the keyword must not appear
        const char* keyword;
    } cases[] = {
        {"VM_TRANSPARENCY 50\n", "", nullptr, "VM_TRANSPARENCY"},
        {"VM_TRANSPARENCY 30\n", "", "VM_TRANSPARENCY\t\t\t30\r\n", "VM_TRANSPARENCY"},
        {"VM_COL_MINMARGIN 0.5\n", "", nullptr, "VM_COL_MINMARGIN"},
        {"VM_COL_MINMARGIN 0.05\n", "", "VM_COL_MINMARGIN\t\t\t0.1000\r\n", "VM_COL_MINMARGIN"},
        {"", "COMP_OFFSET 0.0001 0 0\n", "   COMP_OFFSET\t\t\t0.0001 0.0000 0.0000\r\n", "COMP_OFFSET"},
        {"", "COMP_OFFSET_ANGLE 0 0 -90\n", "   COMP_OFFSET_ANGLE\t\t\t0.0000 0.0000 -90.0000\r\n",
         "COMP_OFFSET_ANGLE"},
        {"MCHAXIS_ANGLE 0 0 0.00001\n", "", nullptr, "MCHAXIS_ANGLE"},
        {"VM_MACHINENAME \"my mill\"\n", "", "VM_MACHINENAME\t\t\t\"my mill\"\r\n", "VM_MACHINENAME"},
        {"COLCHK_SPECID 1 8 WORK 0\n", "", "COLCHK_SPECID\t\t\t1 WORK 0\r\n", "COLCHK_SPECID"},
        {"COLCHK_SPECID 8 9 TOOL 2\n", "", nullptr, "COLCHK_SPECID"},
        {"", "COMP_NAME \"spindle head\"\n", "   COMP_NAME\t\t\t\"spindle head\"\r\n", "COMP_NAME"},
    };
    for (const Case& c : cases) {
        const long slot =
            Load(folder.Write("in.msfx", std::string("MSFVER 2.0\n") + c.model + Comp(1, "ROOT", c.comp)));
        ASSERT_EQ(slot, 0) << c.keyword;
        const std::string text = Save(slot, folder.Path() / "out.msfx");
        if (c.expected)
            EXPECT_NE(text.find(c.expected), std::string::npos) << c.keyword << "\n" << text;
        else
            EXPECT_EQ(text.find(c.keyword), std::string::npos) << c.keyword << "\n" << text;
        vmlUnloadVM(slot);
    }
}

// What the reader takes is written back: saved, reopened and saved again, the line is still there.
TEST(MachineFileWriter, ReadableSettingsSurviveASaveAndReopen) {
    SlotsGuard guard;
    ModelFolder folder;
    struct Case {
        const char* model;
        const char* comp;
        const char* expected;
    } cases[] = {
        {"", "COMP_CTRLPOINT 1 2 3\n", "   COMP_CTRLPOINT\t\t\t1.0000 2.0000 3.0000\r\n"},
        {"AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 1 5 6 7\nAXIS_END\n", "",
         "   AXIS_COMP\t\t\t1 5.0000 6.0000 7.0000\r\n"},
        {"TEXTUREFILE 2 \"wood grain.bmp\"\n", "", "   TEXTUREFILE\t\t\t2 \"wood grain.bmp\"\r\n"},
        {"WORK_TEXTURE 3 1\n", "", "   WORK_TEXTURE\t\t\t3 1\r\n"},
        {"CHUCK_TEXTURE 1\n", "", "   CHUCK_TEXTURE\t\t\t1 0\r\n"},
        {"JAW_TEXTURE 4 2\n", "", "   JAW_TEXTURE\t\t\t4 2\r\n"},
        {"", "COMP_TEXTURE 2 5\n", "   COMP_TEXTURE\t\t\t2 5\r\n"},
    };
    for (const Case& c : cases) {
        const long slot =
            Load(folder.Write("in.msfx", std::string("MSFVER 2.0\n") + c.model +
                                             Comp(1, "ROOT", std::string("COMP_NAME Box\n") + c.comp)));
        ASSERT_EQ(slot, 0) << c.expected;
        const std::string once = Save(slot, folder.Path() / "once.msfx");
        EXPECT_NE(once.find(c.expected), std::string::npos) << c.expected << "\n" << once;
        vmlUnloadVM(slot);
        const long again = Load(folder.Path() / "once.msfx");
        ASSERT_EQ(again, 0) << c.expected;
        EXPECT_EQ(WithoutDate(Save(again, folder.Path() / "twice.msfx")), WithoutDate(once)) << c.expected;
        vmlUnloadVM(again);
    }
}

// A name comes back from a save as it was given, with blanks or a comment character in it. A quote mark
// inside a quoted name has no way through the reader (the next quote ends the item): such a save is
// refused and the file stays as it was; written, "6\" vise" came back as "6" and "\"Q\" head" as nothing.
TEST(MachineFileWriter, NamesSurviveASaveOrTheSaveIsRefused) {
    SlotsGuard guard;
    ModelFolder folder;
    const auto path = folder.Path() / "out.msfx";
    struct Case {
        const wchar_t* name;
        long code; // 4 a component's name, 307 an axis name
        bool written;
    } cases[] = {
        {L"Vise #2", 4, true},      {L"Two  blanks", 4, true},  {L"Clamp\"", 4, true},
        {L"6\" vise", 4, false},    {L"\"Q\"", 4, false},       {L"\"Q\" head", 4, false},
        {L"Vise #2", 307, true},    {L"X axis", 307, true},     {L"Clamp\"", 307, false},
        {L"6\" vise", 307, false},
    };
    for (const Case& c : cases) {
        const long slot = Load(folder.Write("in.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_NAME Old\n") +
                                                           "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_NAME Old\n"
                                                           "AXIS_COMP 1\nAXIS_END\n"));
        ASSERT_EQ(slot, 0);
        const std::string before = Save(slot, path);
        ASSERT_EQ(c.code == 4 ? vmlSetCompProperty(slot, 1, c.name, 4) : vmlSetAxisProperty(slot, 0, c.name, 307),
                  0);
        EXPECT_EQ(vmlSaveVM(slot, path.wstring().c_str(), VM_FORMAT_MSFX, 0), c.written ? 0 : -1) << c.name;
        vmlUnloadVM(slot);
        if (!c.written) EXPECT_EQ(ReadBytes(path), before) << c.name;
        const long again = Load(path);
        ASSERT_EQ(again, 0) << c.name;
        wchar_t comp[VM_NAME_LENGTH] = {};
        ASSERT_EQ(vmlGetCompName(again, 1, comp), 0);
        tagVmAxisElms e{};
        ASSERT_EQ(vmlGetAxisProperty(again, 0, &e), 0);
        const wchar_t* expected = c.written ? c.name : L"Old";
        EXPECT_STREQ(c.code == 4 ? comp : e.name, expected);
        EXPECT_STREQ(c.code == 4 ? e.name : comp, L"Old");
        vmlUnloadVM(again);
    }
}

// A spec axis of the file's own comes back; the one a rotary station makes is not written twice.
TEST(MachineFileWriter, SpecAxesSurviveASaveAndStationAxesAreNotDoubled) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text = "MSFVER 2.0\n" +
                             Comp(1, "ROOT",
                                  "COMP_NAME Turret\nCOMP_ROTSTATION 0 0 0 +A_AXIS\n"
                                  "COMP_SETPOINT TOOL 0 0 0 10 0\nCOMP_STATION 1 90\n") +
                             Comp(2, "ROOT", "COMP_NAME Slide\n") +
                             "SPAXIS_START 105\nAXIS_NAME \"W\"\nAXIS_MOVE +Z_AXIS\nAXIS_COMP 2\n"
                             "AXIS_LIMIT ON -50 50\nSPAXIS_END\n";
    const long slot = Load(folder.Write("in.msfx", text));
    ASSERT_EQ(slot, 0);
    const std::string once = Save(slot, folder.Path() / "once.msfx");
    EXPECT_NE(
        once.find("#\r\nSPAXIS_START\t\t\t105\r\n   AXIS_NAME\t\t\t\"W\"\r\n   AXIS_MOVE\t\t\t+Z_AXIS\r\n"
                  "   AXIS_COMP\t\t\t2\r\n   AXIS_LIMIT\t\t\tON -50.0000 50.0000\r\nSPAXIS_END\t\t\t\r\n"),
        std::string::npos)
        << once;
    EXPECT_EQ(once.find("SPAXIS_START\t\t\t102"), std::string::npos) << once;
    const long again = Load(folder.Path() / "once.msfx");
    ASSERT_EQ(again, 1);
    EXPECT_EQ(WithoutDate(Save(again, folder.Path() / "twice.msfx")), WithoutDate(once));
    // The re-read spec axis still moves its component.
    const double spec[16] = {0, 0, 0, 0, 0, 20};
    ASSERT_EQ(vmlTranslate(again, nullptr, spec, 0), 0);
    qxpos p{};
    vmlGetVmCompGravPos(again, 2, &p, nullptr);
    EXPECT_NEAR(p.z, 20, 1e-9);
}

// A rotary station whose base set point is not the first: every other set point, the first included,
// comes back with its angle.
TEST(MachineFileWriter, StationSetPointsBesideALaterBaseSurviveASave) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text = "MSFVER 2.0\n" + Comp(1, "ROOT",
                                                   "COMP_NAME Turret\nCOMP_ROTSTATION 0 0 0 +A_AXIS\n"
                                                   "COMP_SETPOINT TOOL 0 0 0 10 2\nCOMP_STATION 0 -60\n"
                                                   "COMP_STATION 1 -30\nCOMP_STATION 3 30\n");
    const long slot = Load(folder.Write("in.msfx", text));
    ASSERT_EQ(slot, 0);
    Save(slot, folder.Path() / "once.msfx");
    const long again = Load(folder.Path() / "once.msfx");
    ASSERT_EQ(again, 1);
    const double angles[] = {-60, -30, 0, 30};
    for (long i = 0; i < 4; ++i) {
        double angle = 99;
        EXPECT_EQ(vmlGetSetSpecDiff(again, VM_SETSPEC_TOOL, 0, i, &angle), 0) << i;
        EXPECT_EQ(angle, angles[i]) << i;
    }
    double angle = 99;
    EXPECT_EQ(vmlGetSetSpecDiff(again, VM_SETSPEC_TOOL, 0, 4, &angle), -200) << "no set point 4";
}

// A station given with its own-axis flag (0x01000000) turns its set points about the station axis as
// a rotary station does; the file has no word for that flag. The station is saved in the rotary
// station's form: the saved file opens, with the same set points and the same station axis.
TEST(MachineFileWriter, OwnAxisStationIsSavedAsARotaryStation) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = vmlCreateVM(-1);
    const long id = vmlAddComponet(slot, 0);
    tagSetSpecInterfaces info{};
    info.componentId = static_cast<int32_t>(id);
    info.count = 3;
    info.baseSetPoint = 0;
    info.kind = VM_SETSPEC_TOOL | 0x01000000 | 1;
    info.stationDirection = 11;
    info.points[0].position = {100, 0, 0};
    for (int i = 0; i < 3; ++i) {
        info.present[i] = 1;
        info.points[i].stationAngle = 90.0 * i;
    }
    ASSERT_EQ(vmlSetSetSpecInfo(slot, &info), 0);
    ASSERT_EQ(vmlRebuildVmCompTreeGroup(slot), 0);
    Save(slot, folder.Path() / "station.msfx");
    const long again = Load(folder.Path() / "station.msfx");
    ASSERT_EQ(again, 1) << ReadBytes(folder.Path() / "station.msfx");
    for (long i = 0; i < 3; ++i) {
        double angle = -1;
        EXPECT_EQ(vmlGetSetSpecDiff(again, VM_SETSPEC_TOOL, 1, i, &angle), 0) << i;
        EXPECT_EQ(angle, 90.0 * i) << i;
        qxpos before{}, after{};
        ASSERT_EQ(vmlGetCompSetSpecPoint(slot, id, i, &before, nullptr), 0) << i;
        ASSERT_EQ(vmlGetCompSetSpecPoint(again, id, i, &after, nullptr), 0) << i;
        EXPECT_NEAR(after.x, before.x, 1e-9) << i;
        EXPECT_NEAR(after.y, before.y, 1e-9) << i;
        EXPECT_NEAR(after.z, before.z, 1e-9) << i;
    }
    long dirs[16] = {};
    vmlGetAllSpecAxisDir(again, dirs);
    EXPECT_EQ(dirs[3], 11) << "the station axis of number 1";
}

// A station whose direction turns about no axis (none, a linear one, or no direction at all) has no
// rotary-station line: its base set point is written, and the file opens.
TEST(MachineFileWriter, StationWithoutTurningDirectionKeepsItsBaseSetPoint) {
    SlotsGuard guard;
    ModelFolder folder;
    for (const int32_t direction : {0, 5, 13}) {
        SCOPED_TRACE(direction);
        const long slot = vmlCreateVM(-1);
        const long id = vmlAddComponet(slot, 0);
        tagSetSpecInterfaces info{};
        info.componentId = static_cast<int32_t>(id);
        info.count = 2;
        info.baseSetPoint = 1;
        info.kind = VM_SETSPEC_TOOL | VM_ROTSTATION_FLAG;
        info.stationDirection = direction;
        info.points[1].position = {0, 0, -40};
        info.present[0] = info.present[1] = 1;
        ASSERT_EQ(vmlSetSetSpecInfo(slot, &info), 0);
        Save(slot, folder.Path() / "station.msfx");
        const long again = Load(folder.Path() / "station.msfx");
        ASSERT_GE(again, 0) << ReadBytes(folder.Path() / "station.msfx");
        EXPECT_EQ(vmlGetVmSetSpecCompID(again, VM_SETSPEC_TOOL, 0), id);
        qxpos p{};
        ASSERT_EQ(vmlGetCompSetSpecPoint(again, id, 0, &p, nullptr), 0);
        EXPECT_EQ(p.z, -40);
        vmlUnloadVM(again);
        vmlUnloadVM(slot);
    }
}

// A line the reader would refuse or cut (a value that is no number, a shape path that makes the line
// longer than the 255 characters the reader keeps): the save fails and the file keeps its last good
// text. An infinite stroke limit (no limit on that side) is saved and read.
TEST(MachineFileWriter, LineTheReaderCannotTakeLeavesTheFileAsItWas) {
    SlotsGuard guard;
    ModelFolder folder;
    const auto path = folder.Path() / "mill.msfx";
    const std::wstring longPath = L"/" + std::wstring(239, L'p') + L".stl";
    const long stl = 0x2e80;
    struct Case {
        const char* what;
        std::function<void(long)> edit;
    } cases[] = {
        {"infinite box size",
         [](long slot) {
             const long box = 0x2103;
             double sizes[VM_SIZE_VALUES] = {10, 10, 0, 0, HUGE_VAL};
             vmlSetCompShapeProperty(slot, 3, &box, sizes, L"");
         }},
        {"long shape path",
         [&](long slot) { vmlSetCompShapeProperty(slot, 1, &stl, nullptr, longPath.c_str()); }},
        {"quote mark in a shape path",
         [&](long slot) {
             const auto shape = folder.Write("6\" vise.stl", kTetraStl);
             ASSERT_EQ(vmlSetCompShapeProperty(slot, 1, &stl, nullptr, shape.wstring().c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        const long slot = Load(MillPath());
        ASSERT_EQ(slot, 0) << c.what;
        const std::string good = Save(slot, path);
        c.edit(slot);
        EXPECT_EQ(vmlSaveVM(slot, path.wstring().c_str(), VM_FORMAT_MSFX, 0), -1) << c.what;
        EXPECT_EQ(ReadBytes(path), good) << c.what;
        vmlUnloadVM(slot);
    }
    // A long machine name only names the model: cut short on reading, it does not stop the save.
    const long slot = Load(MillPath());
    ASSERT_EQ(vmlSetMchName(slot, std::wstring(250, L'n').c_str()), 0);
    ASSERT_EQ(vmlSetAxisProperty(slot, 0, L"inf", 302), 0);
    Save(slot, path);
    const long again = Load(path);
    ASSERT_EQ(again, 1);
    tagVmAxisElms x{};
    ASSERT_EQ(vmlGetAxisProperty(again, 0, &x), 0);
    EXPECT_EQ(x.upper, std::numeric_limits<double>::infinity());
    EXPECT_EQ(x.limitCheck, 1);
}

// A path is kept to 259 characters: a longer one was cut, and the model written under the cut name, a
// file of its own or another one overwritten, while the save reported success.
TEST(MachineFileWriter, PathLongerThanTheModelKeepsIsRefused) {
    SlotsGuard guard;
    ModelFolder folder;
    const auto deep = folder.Path() / std::string(150, 'd');
    std::filesystem::create_directories(deep);
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    const auto path = deep / (std::string(120, 'e') + ".msfx");
    ASSERT_GT(path.wstring().size(), 259u);
    EXPECT_EQ(vmlSaveVM(slot, path.wstring().c_str(), VM_FORMAT_MSFX, 0), -200);
    EXPECT_TRUE(std::filesystem::is_empty(deep)) << "nothing written under a cut name";
    EXPECT_EQ(vmlCheckModified(slot), 0);
    vmlSetMchName(slot, L"edited");
    EXPECT_EQ(vmlSaveVM(slot, path.wstring().c_str(), VM_FORMAT_MSFX, 0), -200);
    EXPECT_EQ(vmlCheckModified(slot), 1) << "the edit is not saved";
    // 259 characters still fit.
    const std::wstring fits = path.wstring().substr(0, 254) + L".msfx";
    ASSERT_EQ(fits.size(), 259u);
    EXPECT_EQ(vmlSaveVM(slot, fits.c_str(), VM_FORMAT_MSFX, 0), 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(fits)));
}

TEST(MachineFileWriter, SampleMachineRoundTrips) {
    SlotsGuard guard;
    ModelFolder folder;
    const long first = Load(MillPath());
    ASSERT_EQ(first, 0);
    const std::string once = Save(first, folder.Path() / "once.msfx");
    const long second = Load(folder.Path() / "once.msfx");
    ASSERT_EQ(second, 1);
    const std::string twice = Save(second, folder.Path() / "twice.msfx");
    EXPECT_EQ(WithoutDate(once), WithoutDate(twice));
    // The re-read model places its components as the sample does.
    const double v[15] = {120, -80, -55};
    vmlTranslate(first, v, nullptr, 0);
    vmlTranslate(second, v, nullptr, 0);
    for (long id = 1; id <= 5; ++id) {
        qxpos a{}, b{};
        vmlGetVmCompGravPos(first, id, &a, nullptr);
        vmlGetVmCompGravPos(second, id, &b, nullptr);
        EXPECT_DOUBLE_EQ(a.x, b.x) << id;
        EXPECT_DOUBLE_EQ(a.y, b.y) << id;
        EXPECT_DOUBLE_EQ(a.z, b.z) << id;
    }
    EXPECT_EQ(vmlGetVmSetSpecCompID(second, VM_SETSPEC_TOOL, 0), 5);
    EXPECT_EQ(vmlGetVmSetSpecCompID(second, VM_SETSPEC_WORK, 0), 2);
    // The axis blocks as the format lays them out.
    EXPECT_NE(
        once.find("#\r\nAXIS_START\t\t\t3\r\n   AXIS_NAME\t\t\t\"Z\"\r\n   AXIS_MOVE\t\t\t+Z_AXIS\r\n"
                  "   AXIS_COMP\t\t\t4\r\n   AXIS_LIMIT\t\t\tON -400.0000 0.0000\r\nAXIS_END\t\t\t\r\n"),
        std::string::npos)
        << once;
}

TEST(MachineFileWriter, SaveClearsTheModifiedFlag) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(MillPath());
    ASSERT_EQ(vmlSetMchName(slot, L"renamed"), 0);
    EXPECT_EQ(vmlCheckModified(slot), 1);
    EXPECT_EQ(vmlSaveVM(slot, nullptr, VM_FORMAT_MSFX, 0), -200);
    EXPECT_EQ(vmlCheckModified(slot), 1);
    const auto bad = folder.Path() / "no such folder" / "x.msfx";
    EXPECT_EQ(vmlSaveVM(slot, bad.wstring().c_str(), VM_FORMAT_MSFX, 0), -5);
    EXPECT_EQ(vmlCheckModified(slot), 1);
    Save(slot, folder.Path() / "ok.msfx");
    EXPECT_EQ(vmlCheckModified(slot), 0);
    EXPECT_EQ(vmlSaveVM(3, L"x", VM_FORMAT_MSFX, 0), -21003);
}

TEST(MachineFileWriter, RelativeOptionWritesTheBareFileName) {
    SlotsGuard guard;
    ModelFolder folder;
    folder.Write("part.stl", kTetraStl);
    const long slot =
        Load(folder.Write("in.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_PRIMTYPE STL part.stl\n")));
    ASSERT_EQ(slot, 0);
    const std::string text = Save(slot, folder.Path() / "out.msfx", 0x02);
    EXPECT_NE(text.find("   COMP_PRIMTYPE\t\t\tSTL \"part.stl\"\r\n"), std::string::npos) << text;
}

// Copied beside the machine file, two shape files of one name from different folders each keep their
// own shape; a copy that is already there with the same shape is taken again, not copied once more.
TEST(MachineFileWriter, CopiedShapeFilesOfOneNameKeepTheirOwnShapes) {
    SlotsGuard guard;
    ModelFolder folder;
    std::filesystem::create_directories(folder.Path() / "a");
    std::filesystem::create_directories(folder.Path() / "b");
    std::filesystem::create_directories(folder.Path() / "out");
    folder.Write("a/part.stl", kTetraStl);
    // The same tetrahedron twice as large.
    folder.Write("b/part.stl", std::regex_replace(kTetraStl, std::regex("10"), "20"));
    const long slot = Load(folder.Write(
        "in.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_PRIMTYPE STL a/part.stl\n") +
                       Comp(2, "ROOT", "COMP_PRIMTYPE STL b/part.stl\n") +
                       Comp(3, "ROOT", "COMP_PRIMTYPE STL a/part.stl\n")));
    ASSERT_EQ(slot, 0);
    const auto out = folder.Path() / "out" / "m.msfx";
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        Save(slot, out, 0x01);
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "out")) {
            (void)entry;
            ++files;
        }
        EXPECT_EQ(files, 3u) << "the machine file and one copy per distinct shape";
        const long again = Load(out);
        ASSERT_GT(again, 0);
        const double expected[] = {10, 20, 10};
        for (long id = 1; id <= 3; ++id) {
            const tagfacets* facets = vmlGetVmCompFacetsPtr(again, id);
            ASSERT_NE(facets, nullptr) << id;
            EXPECT_DOUBLE_EQ(facets->max.x, expected[id - 1]) << id;
        }
        vmlUnloadVM(again);
    }
}

} // namespace
