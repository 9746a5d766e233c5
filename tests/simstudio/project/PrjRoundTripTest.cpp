/*
 * Checks that a project survives being saved, loaded and saved again. A helper gives a fake kernel
 * a value in its sections' fields. The first test saves that kernel, loads the file into a second
 * one and requires both later saves to match the first byte for byte below the header line. The
 * second test splices foreign lines into a saved file and requires the manager that loaded it to
 * write them back where they stood. Machine state that a load does not bring along is set by hand
 * on the receiving kernel.
 */
#include "ProjectFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace {

using prjtest::Body;
using testfiles::ScratchDir;

// A kernel whose every value the sections save is away from its default.
void FillEverything(FakeKernel& k, const std::wstring& folder) {
    // The folder must end in a slash, since names are simply appended to it. It is also the folder
    // the project is saved in, so this path comes out in the file as the relative nc/O1000.nc.
    k.paths[{5, 0}] = folder + L"nc/O1000.nc";
    k.paths[{2, 0}] = folder + L"mch/sample.mch";
    // Twelve tool files, t0 to t11, with a different name in each slot, so that a slot lost or
    // shifted by the load shows up. The round trip checks the last one by name.
    for (int i = 0; i < 12; ++i)
        k.paths[{3, i}] = folder + L"tools/t" + std::to_wstring(i) + L".tol";
    for (int kind : {19, 20, 21})
        k.paths[{kind, 0}] = folder + L"lib" + std::to_wstring(kind);
    for (int kind : {5, 2, 7, 3, 4, 8, 10, 11, 9, 12, 17, 16, 6, 19, 20, 21})
        k.folders[{kind, 0}] = folder + L"dir" + std::to_wstring(kind) + L"/";
    k.safeMonPath = folder + L"safe";
    // Plain assignment, so it has to come before the two later lines that OR 0x50 and 0x80 into
    // the same slot. Together they make 0xF8.
    PackIntSlot(k.Setting(17), 0) = 0x8 | 0x20;
    SetPackPath(k.Setting(17), 8, folder + L"dir7/model.msf");

    k.setups[0] = {true, 2, {0, 0, 0}};
    k.setups[1] = {true, 1, {1.5, -2.5, 3.25}};
    tagWrkJigInterface w0 = FakeKernel::DefaultRecord(1, 0);
    // The blank in the name forces quotes in the file; written bare, the name would split into two
    // words.
    std::wcscpy(w0.name, L"A B");
    w0.pos[0] = 1;
    w0.pos[1] = 2;
    w0.pos[2] = 3;
    w0.rot[0] = 0;
    w0.rot[1] = 0;
    w0.rot[2] = 90;
    w0.chucktype = 1;
    w0.vmstl = 1;
    std::wcscpy(w0.vmstlpath, (folder + L"vm.stl").c_str());
    w0.vmdiff[0] = 0.5;
    w0.vmdiff[1] = 0;
    w0.vmdiff[2] = 0;
    w0.donotcut = 1;
    w0.donot_collisioncheck = 1;
    // Id 1 is skipped on purpose: the second record must come back with id 2, not with its
    // position in the list.
    tagWrkJigInterface w2 = FakeKernel::DefaultRecord(1, 2);
    w2.form = 11904;
    std::wcscpy(w2.path, (folder + L"part.stl").c_str());
    k.works = {w0, w2};
    tagWrkJigInterface jig = FakeKernel::DefaultRecord(2, 3);
    jig.form = 8451;
    jig.param[0] = 12.5;
    k.jigs = {jig};
    tagWrkJigInterface chuck = FakeKernel::DefaultRecord(3, 0);
    chuck.jawform = 0x80 | 1;
    std::wcscpy(chuck.jawpath, (folder + L"jaw.stl").c_str());
    chuck.clamp = 1;
    chuck.clampval = 2.5;
    for (int i = 0; i < 13; ++i)
        chuck.jawparam[i] = i * 0.5;
    k.chucks = {chuck};
    k.masterFlag = 1;
    k.lastOpenFlag = 0;
    k.masterFiles[0] = folder + L"master0.stl";
    k.workFiles[0] = k.masterFiles[0]; // the kernel opens the master model as work file 0

    for (int i = 0; i < 9; ++i)
        k.axisCenter[i] = 10.0 + i;
    k.initialToolFromM = 6;
    // Each cell gets its own value, for example 23.125 for a = 2 and r = 3, so swapped rows or
    // columns cannot cancel out. The fraction .125 is exact in binary and in three decimals, so
    // the text form loses nothing.
    for (int a = 0; a < 15; ++a)
        for (int r = 0; r < 5; ++r)
            k.axisPositions[a][r] = a * 10 + r + 0.125;
    k.vmActAxis = 1;
    k.workCoords[2].offsetOld[0] = 100.0;
    k.workCoords[2].offset[0] = 100.0;
    k.workCoords[315].name = L"Pallet 8";
    k.workCoords[315].fixtureCode = 1;
    k.workCoords[315].fixtureOffset[2] = -7.75;

    // The 0x7E part fills the tool and holder display bits, which makes 0xB7FF in all.
    PackIntSlot(k.Setting(5), 0) = 0xB781 | 0x7E;
    k.lineColorMode = 1;
    k.toolShow = 0x2A;
    PackIntSlot(k.Setting(7), 0) = 1;
    k.Setting(7).bFlag[10] = 3;
    k.Setting(7).bFlag[11] = 4;
    k.Setting(7).bFlag[12] = 5;
    k.reportSelection = std::wstring(15, L'1') + std::wstring(15, L'0') + L" " + std::wstring(30, L'1');
    // This gives 0x3BF. Bit 0x40 stays clear because the prstoolchange line is not declared for
    // the standard process sheet, which this kernel uses.
    k.reportOptions = 0x3FF & ~0x40;
    k.solidMode = 2;
    // Both angles already lie between 0 and 360. A load wraps angles outside that range, so -90
    // here would come back as 270 and the two saves would differ.
    k.solidBegin = 45.0;
    k.solidEnd = 270.0;
    k.solidType = 1;
    k.compInner = 0.02;
    k.compOuter = 0.03;
    k.sectionLeader = L"POLYGON ";
    k.sectionFile = folder + L"section.txt";
    k.sectionMode = 2;
    k.collateDelims = L",;";
    k.collateItems[0] = 1;
    k.collateItems[1] = 2;
    k.collateItems[2] = 3;
    k.collateTol[0] = 0.01;
    k.collateTol[1] = 0.02;

    k.thickness = 0.75;
    PackIntSlot(k.Setting(-1), 0) = 3; // plot line width
    k.Setting(-1).bFlag[0] = 1;
    k.stdBreakPoint = 2;
    k.safeMonBlocks = 250;
    k.mdlMemSize = 2048;
    // All bits but the sign bit and 0x2, that is 0x7FFFFFFD, so one flag is seen to come back
    // clear among the set ones.
    PackIntSlot(k.Setting(1), 0) = 0x7FFFFFFF & ~0x2;
    k.Setting(1).dValue[0] = 0.5;
    k.Setting(1).dValue[1] = 0.25;
    k.Setting(1).dValue[2] = 0.125;
    PackIntSlot(k.Setting(17), 0) |= 0x50;
    PackIntSlot(k.Setting(22), 0) = 0x7;
    PackIntSlot(k.Setting(24), 0) = 0x3;
    for (int i = 0; i < 5; ++i)
        k.Setting(6).dValue[i] = (i + 1) * 10.0;
    PackIntSlot(k.Setting(6), 0) = 4;
    k.Setting(6).dValue[5] = 1500.0;
    k.opSkip = 135;
    k.opStop = 1;
    k.recorderPath = folder + L"rec/";
    k.recorder.triggers = 0x5;
    k.recorder.subprogramMode = 2;
    k.recorder.subprograms = {L"O9000", L"O9001"};

    PackIntSlot(k.Setting(10), 0) = 0x1EE;
    for (int i = 0; i < 3; ++i)
        k.Setting(10).dValue[i] = 0.5 + i;
    k.Setting(11).bFlag[0] = 2;
    for (int i = 0; i < 5; ++i)
        k.Setting(11).dValue[i] = 100.0 * (i + 1);
    k.Setting(12).bFlag[1] = 1;
    for (int i = 0; i < 12; ++i)
        k.Setting(12).dValue[i] = 10.0 + i;
    k.Setting(13).bFlag[1] = 1;
    k.Setting(13).bFlag[2] = 1;
    for (int i = 0; i < 20; ++i)
        k.Setting(13).dValue[i] = 1.0 + i;
    // The group number is part of the value, 14.25 against 15.25 at i = 1, so settings written to
    // the wrong group are noticed.
    for (int g : {14, 15}) {
        k.Setting(g).bFlag[1] = 1;
        for (int i = 0; i < 3; ++i)
            k.Setting(g).dValue[i] = g + i * 0.25;
    }
    k.Setting(16).bFlag[1] = 1;
    k.Setting(16).dValue[1] = 95.0;
    PackIntSlot(k.Setting(-3), 0) = 0x6000;
    k.Setting(-2).dValue[3] = 0.05;
    k.Setting(-2).bFlag[0] = 1;
    SetPackPath(k.Setting(-2), 0, folder + L"opt/out.nc");

    tagGUIPackParams& cmp = k.Setting(-4);
    SetPackPath(cmp, 0, folder + L"model.stl");
    PackIntSlot(cmp, 0) = 2;
    PackIntSlot(cmp, 1) = 16;
    cmp.bFlag[3] = 1;
    for (int i = 0; i < 6; ++i)
        cmp.dValue[i] = 0.01 * (i + 1);
    // Colour parts are held as fractions of 255 but written as whole numbers. Each value is
    // therefore a whole number over 255, up to 238 / 255; anything between would be rounded away
    // by the first save.
    for (int kk = 0; kk < 18; ++kk)
        cmp.dValueEx[kk] = (kk * 14) / 255.0;
    for (int kk = 18; kk < 30; ++kk)
        cmp.dValueEx[kk] = kk - 17.5;

    // The bit also decides the form of the save: with it set the drawings go out as a .dxffile
    // list, with it clear as a single drawing name.
    PackIntSlot(k.Setting(17), 0) |= 0x80; // load the drawings with the project
    k.dxfShow = 1;
    k.dxf.fileNames = {folder + L"a.dxf", folder + L"b c.dxf"};
    // Layer 0 keeps its defaults, layer 1 is moved, turned and coloured, and layer 2 is hidden, so
    // the three cannot be mistaken for one another.
    k.dxf.layers.resize(3);
    k.dxf.layers[1].posX = 5.0;
    k.dxf.layers[1].rotZ = 30.0;
    k.dxf.layers[1].color[0] = 12;
    k.dxf.layers[1].code = 7;
    k.dxf.layers[2].show = 0;
    k.dxf.transX = 1.0;
    k.dxf.transY = 2.0;
    k.dxf.rotZ = 90.0;
    k.dxf.lineWidth = 2;
}

// Comparing whole bodies covers fields that have no check of their own: a value lost by the load
// makes the second save differ from the first.
TEST(PrjRoundTrip, SaveLoadSaveIsByteIdenticalAfterTheHeader) {
    ScratchDir dir;
    const std::wstring folder = dir.Root().wstring() + L"/";
    FakeKernel first;
    FillEverything(first, folder);
    const auto a = dir.Path("a.prjx");
    CQxPrjSerializeManager saver(&first.api);
    ASSERT_EQ(saver.Save(a.wstring(), 2, 1, true, nullptr), 0);
    const std::string body = Body(a);

    FakeKernel second;
    second.setups[0].exists = true;
    second.vmActAxis = 1; // machine state, not part of the project
    CQxPrjSerializeManager loader(&second.api);
    ASSERT_EQ(loader.Load(a.wstring(), false), 0);
    const auto b = dir.Path("b.prjx");
    ASSERT_EQ(loader.Save(b.wstring(), 2, 1, true, nullptr), 0);
    EXPECT_EQ(prjtest::FirstDifference(Body(b), body), "");

    // A third manager on the reloaded kernel writes the same too.
    CQxPrjSerializeManager third(&second.api);
    // This manager has loaded nothing, so it has no remembered lines to lean on: what it writes
    // comes from the kernel alone.
    const auto c = dir.Path("c.prjx");
    ASSERT_EQ(third.Save(c.wstring(), 2, 1, true, nullptr), 0);
    EXPECT_EQ(prjtest::FirstDifference(Body(c), body), "");

    // What the file carries: relative paths, quoted names, works 0 and 2, the leader with its blank.
    EXPECT_NE(body.find(".ncdfile1 \"nc/O1000.nc\"\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find(".WUD0.work 0 8451 \"A B\" 0\r\n"), std::string::npos);
    EXPECT_NE(body.find(".WUD0.work 2 11904 Work3 0\r\n"), std::string::npos);
    EXPECT_NE(body.find(".property.leaderstring \"POLYGON \"\r\n"), std::string::npos);
    // The line carries the index and then 316; the name has a blank and so is quoted.
    EXPECT_NE(body.find(".setting.WORK5SYS[0] 315 316 \"Pallet 8\"\r\n"), std::string::npos);
    ASSERT_EQ(second.works.size(), 2u);
    EXPECT_STREQ(second.works[0].name, L"A B");
    EXPECT_EQ(second.works[1].id, 2);
    EXPECT_EQ(second.sectionLeader, L"POLYGON ");
    EXPECT_EQ(second.workCoords[315].name, L"Pallet 8");
    EXPECT_EQ((second.paths[{3, 11}]), folder + L"tools/t11.tol");
}

// Lines that no active section reads are remembered with the line they follow, and a save puts
// them back there.
TEST(PrjRoundTrip, LinesOfSectionsThatAreOffComeBackInPlace) {
    ScratchDir dir;
    const std::wstring folder = dir.Root().wstring() + L"/";
    FakeKernel kernel;
    FillEverything(kernel, folder);
    const auto a = dir.Path("a.prjx");
    {
        CQxPrjSerializeManager saver(&kernel.api);
        ASSERT_EQ(saver.Save(a.wstring(), 2, 1, false, nullptr), 0);
    }
    // Lines of sections this build leaves off, and a comment after a main line.
    std::string text = testfiles::ReadBytes(a);
    const std::string anchor = ".operation.msf_open ON\r\n";
    const size_t at = text.find(anchor);
    // Stop if the anchor is missing: npos plus the anchor's length wraps round to a small offset,
    // and the lines would be inserted near the start of the file.
    ASSERT_NE(at, std::string::npos) << text;
    text.insert(at + anchor.size(), "# keep me\r\n.dxf.file0 \"x.dxf\" 1\r\n.view.pst 1 2 3\r\n");
    testfiles::WriteBytes(a, text);
    FakeKernel fresh;
    fresh.setups[0].exists = true;
    fresh.vmActAxis = 1;
    CQxPrjSerializeManager manager(&fresh.api);
    ASSERT_EQ(manager.Load(a.wstring(), false), 0);
    const auto b = dir.Path("b.prjx");
    // Saving twice shows that writing the remembered lines does not use them up, and that they are
    // not doubled either.
    for (int save = 0; save < 2; ++save) {
        ASSERT_EQ(manager.Save(b.wstring(), 2, 1, false, nullptr), 0);
        const std::string body = Body(b);
        EXPECT_NE(body.find(anchor + "# keep me\r\n.dxf.file0 \"x.dxf\" 1\r\n.view.pst 1 2 3\r\n"),
                  std::string::npos)
            << "save " << save << "\n"
            << body;
    }
    // The expected text is the edited file without its first line, so apart from the header
    // nothing else may have been moved, added or dropped.
    EXPECT_EQ(prjtest::FirstDifference(Body(b), text.substr(text.find('\n') + 1)), "");
}

} // namespace
