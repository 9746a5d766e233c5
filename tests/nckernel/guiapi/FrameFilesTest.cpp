// Opening the machine definition and the NC program, saving the program, and the project bracket.

#include "nckernel/GuiFiles.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/GuiAxes.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/NcDataManager.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiWordRegistry.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportColumns.h"

#include "nckernel/machinedef/MachineFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

class FrameFilesTest : public MachineFileTest {
protected:
    // The last message posted, or null.
    static const tagMessage* Last() {
        const NcMessageNode* node = GetLastPostedMessage();
        return node ? &node->msg : nullptr;
    }
    static const NcMessageCause* LastCause() { return Last() && Last()->cause ? Last()->cause : nullptr; }
};

TEST_F(FrameFilesTest, BrokenMachineFileNamesItsLineOnce) {
    std::string text = Mill();
    // Line 7 of the sample is replaced by a keyword no machine knows.
    size_t at = 0;
    for (int line = 1; line < 7; ++line)
        at = text.find('\n', at) + 1;
    text = text.substr(0, at) + "NO_SUCH_KEYWORD 1" + text.substr(text.find('\n', at));
    const std::wstring path = WriteFile("broken.mch", text);

    const long r = guiFileOpenMch(path.c_str());
    EXPECT_EQ(r, -300);
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->code, -1994);
    EXPECT_EQ(Last()->origin, 0x0A00014C);
    ASSERT_NE(LastCause(), nullptr);
    EXPECT_EQ(LastCause()->related, -300);
    EXPECT_EQ(std::wstring(Last()->word), path);

    wchar_t line[260] = L"x";
    long number = -1;
    EXPECT_EQ(guiGetMchErrorLine(line, &number), 0);
    EXPECT_EQ(number, 7);
    EXPECT_STREQ(line, L"NO_SUCH_KEYWORD 1");
    EXPECT_EQ(guiGetMchErrorLine(line, &number), 0);
    EXPECT_EQ(number, 0);
    EXPECT_STREQ(line, L"");
    EXPECT_EQ(guiGetMchErrorLine(nullptr, &number), -1);
    EXPECT_EQ(guiGetMchErrorLine(line, nullptr), -1);

    // A good file afterwards: no message, no error line.
    const long before = GetMessageTotalCount();
    EXPECT_EQ(guiFileOpenMch(SamplePath("vertical_mill_3axis.mch").c_str()), 0);
    EXPECT_EQ(GetMessageTotalCount(), before);
    EXPECT_EQ(guiGetMchErrorLine(line, &number), 0);
    EXPECT_EQ(number, 0);
    wchar_t mch[260];
    EXPECT_EQ(guiGetMchPathName(mch), 0);
    EXPECT_EQ(std::wstring(mch), SamplePath("vertical_mill_3axis.mch"));
}

// The optimisation page lists the materials of the machine definition through setting group 16; a
// machine without MATERIAL lines lists none.
TEST_F(FrameFilesTest, MaterialTableOfTheMachineReachesGroupSixteen) {
    guiSetOptmtsOverrideM(1.25);
    ASSERT_EQ(guiFileOpenMch(WriteFile("materials.mch", Mill() + "MATERIAL S45C 1.5\nMATERIAL A5052 0.75\n").c_str()),
              0);
    tagGUIPackParams pack{};
    EXPECT_EQ(guiGetSimSetting(16, &pack), 0);
    EXPECT_EQ(pack.lValue[8], 2);
    EXPECT_EQ(pack.dValue[0], 1.25);
    EXPECT_EQ(pack.dValue[2], 1.5);
    EXPECT_EQ(pack.dValue[3], 0.75);
    EXPECT_EQ(PackTextAt(pack, 0), L"S45C");
    EXPECT_EQ(PackTextAt(pack, 1), L"A5052");
    EXPECT_EQ(pack.szText[2][0], L'\0');
    EXPECT_EQ(pack.dValue[4], 0.0);

    ASSERT_EQ(guiFileOpenMch(WriteFile("plain.mch", Mill()).c_str()), 0);
    tagGUIPackParams plain{};
    EXPECT_EQ(guiGetSimSetting(16, &plain), 0);
    EXPECT_EQ(plain.lValue[8], 0);
    EXPECT_EQ(plain.szText[0][0], L'\0');
    EXPECT_EQ(plain.dValue[2], 0.0);
    guiSetOptmtsOverrideM(0);
}

// Setting group 17 bit 0x40 clears the X to W offsets of every work coordinate when a machine
// definition is read; without it they stay. The per-axis values are kept either way.
TEST_F(FrameFilesTest, FiveAxisWorkClearEmptiesTheOffsetsAtAMachineRead) {
    const std::wstring mch = WriteFile("clear.mch", Mill());
    for (const bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "clear" : "keep");
        tagGUIPackParams pack{};
        pack.lValue[8] = clear ? 0x40 : 0;
        pack.lValue[9] = 0x40;
        ASSERT_EQ(guiSetSimSetting(17, &pack, 0), 0);
        for (const long index : {1L, 315L}) {
            WorkCoordEntry& e = WorkCoordinateTable()[index];
            for (int k = 0; k < 9; ++k)
                e.offset[k] = 10.0 * index + k + 1;
            e.axisOffset[0] = 7.5;
        }
        ASSERT_EQ(guiFileOpenMch(mch.c_str()), 0);
        for (const long index : {1L, 315L}) {
            const WorkCoordEntry& e = WorkCoordinateTable()[index];
            for (int k = 0; k < 9; ++k)
                EXPECT_EQ(e.offset[k], clear ? 0.0 : 10.0 * index + k + 1) << index << " " << k;
            EXPECT_EQ(e.axisOffset[0], 7.5);
        }
    }
    tagGUIPackParams off{};
    off.lValue[9] = 0x40;
    guiSetSimSetting(17, &off, 0);
    ResetWorkCoordinateTable();
}

TEST_F(FrameFilesTest, HostileMachineAndProgramPathsGiveACodeAndMessage) {
    struct Case {
        const char* name;
        std::wstring path;
    };
    const Case cases[] = {
        {"missing", (m_dir / "absent.mch").wstring()},
        {"too long for a path slot", L"/" + std::wstring(300, L'a') + L".mch"},
        {"a folder", m_dir.wstring()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(guiFileOpenMch(c.path.c_str()), 0);
        ASSERT_NE(Last(), nullptr);
        EXPECT_EQ(Last()->code, -1994);
        EXPECT_LT(guiFileOpenNc(0, 0, c.path.c_str()), 0);
        EXPECT_EQ(Last()->code, -1996);
        EXPECT_EQ(Last()->origin, 0x0300014C);
    }
    // A program with a NUL character is refused with the loader's code.
    const std::wstring binary = WriteFile("binary.nc", std::string("G00 X0\n\0\x01M30\n", 13));
    EXPECT_EQ(guiFileOpenNc(0, 0, binary.c_str()), -9003);
    EXPECT_EQ(Last()->code, -1996);
    EXPECT_EQ(guiFileOpenNc(0, 1, binary.c_str()), -9003);
    EXPECT_EQ(guiFileOpenNc(0, 3, L"/x.nc"), -1);
    EXPECT_EQ(guiFileSaveNc(0, nullptr), -5);
    EXPECT_EQ(Last()->code, -1997);
}

TEST_F(FrameFilesTest, SavedProgramIsByteIdenticalInCodePage932) {
    // "%", a program with a Japanese comment (code page 932 bytes) and CR LF line ends.
    const std::string bytes =
        "%\r\nO1000 (\x83\x7c\x83\x50\x83\x62\x83\x67)\r\nN10 G00 X0 Y0\r\nM30\r\n%\r\n";
    const std::wstring source = WriteFile("source.nc", bytes);
    ASSERT_EQ(guiFileOpenNc(0, 0, source.c_str()), 0);
    EXPECT_EQ(guiIsFileModifyNc(0), 0);
    const std::wstring copy = (m_dir / "copy.nc").wstring();
    EXPECT_EQ(guiFileSaveNc(0, copy.c_str()), 0);
    EXPECT_EQ(ReadBytes(copy), bytes);
    EXPECT_EQ(GetKernelPath(5, 0), copy);
}

TEST_F(FrameFilesTest, ProtectedSourceRefusesItsOwnNameInOtherCase) {
    const std::wstring source = WriteFile("Main.NC", "G00 X0\n");
    ASSERT_EQ(guiFileOpenNc(0, 0, source.c_str()), 0);
    GetNcKernelSettings().simFlags17 |= 0x10;
    std::wstring other = source;
    other.replace(other.size() - 7, 7, L"main.nc");
    EXPECT_EQ(guiFileSaveNc(0, other.c_str()), -8);
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->code, -1997);
    EXPECT_EQ(Last()->origin, 0x0400014C);
    ASSERT_NE(LastCause(), nullptr);
    EXPECT_EQ(LastCause()->related, -8);
    EXPECT_EQ(LastCause()->savedOrigin, 0x2000090);
    EXPECT_EQ(GetKernelPath(5, 0), source);
    // Another name is fine.
    EXPECT_EQ(guiFileSaveNc(0, (m_dir / "other.nc").wstring().c_str()), 0);
    GetNcKernelSettings().simFlags17 = 0;
}

TEST_F(FrameFilesTest, SaveCopyFlagKeepsTheProgramAndAFailedSaveKeepsTheOldFile) {
    const std::wstring source = WriteFile("prog.nc", "G00 X0\nG01 X1\n");
    ASSERT_EQ(guiFileOpenNc(0, 0, source.c_str()), 0);
    GetNcTextBuffer().modified = 1;
    guiFileSetSaveFlag(1);
    const std::wstring copy = (m_dir / "copy.nc").wstring();
    EXPECT_EQ(guiFileSaveNc(0, copy.c_str()), 0);
    EXPECT_EQ(GetKernelPath(5, 0), source);
    EXPECT_EQ(guiIsFileModifyNc(0), 1);
    EXPECT_EQ(ReadBytes(copy), "G00 X0\r\nG01 X1\r\n");
    guiFileSetSaveFlag(0);

    // A save into a folder that cannot exist fails and leaves the program as it was.
    const std::wstring blocked = WriteFile("plain", "not a folder\n") + L"/prog.nc";
    EXPECT_EQ(guiFileSaveNc(0, blocked.c_str()), -4);
    EXPECT_EQ(Last()->code, -1997);
    EXPECT_EQ(GetKernelPath(5, 0), source);
    EXPECT_EQ(guiIsFileModifyNc(0), 1);
}

TEST_F(FrameFilesTest, FailedSaveLeavesTheFileItWouldReplace) {
    const std::wstring source = WriteFile("prog.nc", "G00 X0\n");
    ASSERT_EQ(guiFileOpenNc(0, 0, source.c_str()), 0);
    const std::filesystem::path locked = m_dir / "locked";
    std::filesystem::create_directories(locked);
    const std::wstring target = WriteFile("locked/keep.nc", "OLD\n");
    ::chmod(locked.c_str(), 0555);
    if (::access(locked.c_str(), W_OK) == 0) {
        ::chmod(locked.c_str(), 0755);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_EQ(guiFileSaveNc(0, target.c_str()), -4);
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(ReadBytes(target), "OLD\n");
    EXPECT_EQ(Last()->code, -1997);
    EXPECT_EQ(GetKernelPath(5, 0), source);
}

// The loader joins a continued line to the block before it; the save gives the file its lines back.
TEST_F(FrameFilesTest, SavedProgramSplitsTheBlocksTheLoaderJoined) {
    SetContinuedBlock(L'&');
    const struct {
        std::string bytes;
        std::string saved; // empty: the bytes themselves
    } cases[] = {
        {"X1\r\n&Y2\r\nM30\r\n", ""},
        {"X1\r\n&Y2\r\n&Z3\r\nM30\r\n", ""},
        {"&X1\r\nM30\r\n", ""},
        // One written inside a line starts a line of its own, and every character is kept.
        {"G1X2&Y3\r\n", "G1X2\r\n&Y3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        ASSERT_EQ(guiFileOpenNc(0, 0, WriteFile("cont.nc", c.bytes).c_str()), 0);
        const std::wstring copy = (m_dir / "cont-copy.nc").wstring();
        ASSERT_EQ(guiFileSaveNc(0, copy.c_str()), 0);
        EXPECT_EQ(ReadBytes(copy), c.saved.empty() ? c.bytes : c.saved);
    }
    GetContinuedBlockSetting() = ContinuedBlockSetting();
}

// Bytes that code page 932 does not decode load as a substitute character, which has no code to be
// written back: a save would put another byte in their place, so it is refused and the file stays.
TEST_F(FrameFilesTest, SaveRefusesAProgramWhoseBytesDidNotDecode) {
    for (const std::string bytes : {"G00 X\x80\r\n", "(\xa0)\r\nM30\r\n", "G0\xfd\r\n", "M30\r\n\x81"}) {
        SCOPED_TRACE(bytes);
        const std::wstring source = WriteFile("undecoded.nc", bytes);
        ASSERT_EQ(guiFileOpenNc(0, 0, source.c_str()), 0);
        EXPECT_EQ(guiFileSaveNc(0, source.c_str()), -5);
        EXPECT_EQ(ReadBytes(source), bytes);
        ASSERT_NE(Last(), nullptr);
        EXPECT_EQ(Last()->code, -1997);
        const std::wstring copy = (m_dir / "undecoded-copy.nc").wstring();
        EXPECT_EQ(guiFileSaveNc(0, copy.c_str()), -5);
        EXPECT_FALSE(std::filesystem::exists(copy));
        EXPECT_EQ(GetKernelPath(5, 0), source);
    }
}

TEST_F(FrameFilesTest, ProjectFilesResolveAgainstTheProjectFolder) {
    const bool wasInUse = MachineModelInUse();
    MachineModelInUse() = false;
    SetKernelPath(2, 0, L"machines/mill.mch", kPathStore);
    SetKernelPath(3, 4, L"/abs/tool.tol", kPathStore);
    SetKernelPath(5, 0, L"C:prog.nc", kPathStore);
    wchar_t out[260] = L"junk";
    struct Case {
        long kind, index, result;
        std::wstring expected;
    };
    const std::wstring base = (m_dir / "job.prj").wstring();
    const std::wstring folder = m_dir.wstring() + L"/";
    const Case cases[] = {
        {2, 0, 0, folder + L"machines/mill.mch"},
        {3, 4, 0, L"/abs/tool.tol"},
        {3, 12, 1, L""},
        {5, 2, 0, folder + L"C:prog.nc"},
        {5, 5, 1, L""},
        {18, 0, 1, L""},
        {7, 0, -1, L"junk"},
        {42, 0, 1, L"junk"},
    };
    for (const Case& c : cases) {
        std::wcscpy(out, L"junk");
        EXPECT_EQ(guiGetPrjLoadFile(c.kind, c.index, out, base.c_str()), c.result) << c.kind;
        EXPECT_EQ(std::wstring(out), c.expected) << c.kind;
    }
    EXPECT_EQ(guiGetPrjLoadFile(2, 0, nullptr, base.c_str()), -1);
    MachineModelInUse() = wasInUse;
}

TEST_F(FrameFilesTest, ProjectMachineModelIsTheMasterOrTheOneBesideTheMachine) {
    const bool wasInUse = MachineModelInUse();
    const std::wstring base = (m_dir / "job.prj").wstring();
    wchar_t out[260] = L"junk";
    guiInitLoadPrj();
    MachineModelInUse() = false;
    const std::wstring mch = WriteFile("mill.mch", Mill());
    ASSERT_EQ(guiFileOpenMch(mch.c_str()), 0);
    EXPECT_EQ(guiGetPrjLoadFile(7, 0, out, base.c_str()), -1);
    EXPECT_EQ(std::wstring(out), L"junk");

    MachineModelInUse() = true;
    const std::wstring msf = m_dir.wstring() + L"/mill.msf";
    EXPECT_EQ(guiGetPrjLoadFile(7, 0, out, base.c_str()), 0);
    EXPECT_EQ(std::wstring(out), msf);
    EXPECT_EQ(GetKernelPath(7, 0), msf);
    std::wstring folder;
    EXPECT_EQ(GetKernelFolder(7, 0, folder), 0);
    EXPECT_FALSE(folder.empty());

    // A master named by the project wins and is resolved like the other files.
    guiSetPrjMasterMsf(L"models/master.msf");
    EXPECT_EQ(guiGetPrjLoadFile(7, 0, out, base.c_str()), 0);
    EXPECT_EQ(std::wstring(out), m_dir.wstring() + L"/models/master.msf");
    EXPECT_EQ(GetKernelPath(7, 0), L"models/master.msf");

    // A load forgets the master; with no machine definition there is nothing to name.
    guiInitLoadPrj();
    GetRunControlState().machineReady = 0;
    std::wcscpy(out, L"junk");
    EXPECT_EQ(guiGetPrjLoadFile(7, 0, out, base.c_str()), -1);
    EXPECT_EQ(std::wstring(out), L"junk");
    MachineModelInUse() = wasInUse;
}

TEST_F(FrameFilesTest, ProjectLoadStartsFreshLogAndTextFilesAndNamesTheWordFolder) {
    const std::wstring project = WriteFile("job.prj", "");
    const std::wstring log = WriteFile("job.log", "old log\n");
    const std::wstring txt = WriteFile("job.txt", "old text\n");
    EXPECT_EQ(guiInitLoadPrj(), 0);
    EXPECT_EQ(guiTermLoadPrj(project.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "job.log"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "job.txt"));
    EXPECT_EQ(GetKernelPath(101, 0), log);
    EXPECT_EQ(GetKernelPath(18, 0), txt);
    EXPECT_EQ(GetNcWordRegistry().folder, m_dir.wstring() + L"/");
    // The log is written again from scratch and can be closed for reading elsewhere.
    PostNcMessage(0, 0, 0, 1, L"after the load");
    guiFileCloseForReadOnly(101, 0);
    EXPECT_NE(ReadBytes(log).find("after the load"), std::string::npos);
    guiSetLogFileName(L"");
    GetNcWordRegistry().folder.clear();
}

TEST_F(FrameFilesTest, MacroLibraryStartsAfterTheMainProgramLines) {
    const std::wstring lib = WriteFile("lib.mac", "O9000\nM99\n");
    const std::wstring mch =
        WriteFile("lib.mch", Mill() + "MACLIB \"" + platform::NativePath(lib) + "\" SHOW\n");
    ASSERT_EQ(guiFileOpenMch(mch.c_str()), 0);
    const std::wstring prog = WriteFile("three.nc", "G00 X0\nG00 X1\nM30\n");
    EXPECT_EQ(guiGetMaclibLine(), -1);
    ASSERT_EQ(guiFileOpenNc(0, 0, prog.c_str()), 0);
    ASSERT_EQ(LoadMacroLibrary(), 0);
    EXPECT_EQ(guiGetMaclibSize(), 1);
    // Three program lines, then the line feed the loader puts between program and library.
    EXPECT_EQ(guiGetMaclibLine(), 4);
}

} // namespace

namespace {

TEST(FrameFileSettings, RunSetsStepParametersTimeAndSafeMonitorFolder) {
    guiClearRunNCData();
    guiSetRunNCData(1, 5);
    guiSetRunNCData(1, 5);
    guiSetRunNCData(1, 2);
    guiSetRunNCData(2, 54);
    guiSetRunNCData(3, 9); // no such set
    std::set<long> tools;
    guiGetRunNCData(1, tools);
    EXPECT_EQ(tools, (std::set<long>{2, 5}));
    std::set<long> kept{7};
    guiGetRunNCData(3, kept);
    EXPECT_EQ(kept, std::set<long>{7});
    guiGetRunNCData(2, kept);
    EXPECT_EQ(kept, std::set<long>{54});
    guiClearRunNCData();
    guiGetRunNCData(1, tools);
    EXPECT_TRUE(tools.empty());

    guiSetOCCSTEPParam(0.1, 0.5, L"mesh");
    double a = 0, b = 0;
    std::wstring text;
    guiGetOCCSTEPParam(a, b, text);
    EXPECT_EQ(a, 0.1);
    EXPECT_EQ(b, 0.5);
    EXPECT_EQ(text, L"mesh");

    qxTimeDispSettingParam time;
    time.mode = 3;
    guiSetTimeSetting(time);
    qxTimeDispSettingParam back;
    back.mode = -1;
    guiGetTimeSetting(back);
    EXPECT_EQ(back.mode, 3);
    time.mode = 1;
    guiSetTimeSetting(time);

    guiSetSafeMonPath(L"/safe/");
    guiSetSafeMonPath(L"/" + std::wstring(300, L's'));
    std::wstring folder;
    guiGetSafeMonPath(folder);
    EXPECT_EQ(folder, L"/safe/");
    guiSetSafeMonPath(L"");
}

} // namespace

namespace {

// One triangle spanning 300 x 400: the bounding box's diagonal is 500, and the converter's default
// deflection is a thousandth of it.
TEST_F(FrameFilesTest, DeflectionOfAModelFollowsItsSize) {
    const std::wstring model = WriteFile("tri.stl", "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                                                    "vertex 300 0 0\nvertex 300 400 0\nendloop\nendfacet\n"
                                                    "endsolid t\n");
    double out = -1.0;
    guiGetOCCDeflection(model.c_str(), out);
    EXPECT_NEAR(out, 0.001 * std::hypot(300.0, 400.0), 1e-9);
    // A file that is no model, a missing file and a null path leave the value alone.
    const std::wstring text = WriteFile("note.stl", "no model here\n");
    for (const wchar_t* path : {text.c_str(), L"/nonexistent/x.step", static_cast<const wchar_t*>(nullptr)}) {
        out = 7.0;
        guiGetOCCDeflection(path, out);
        EXPECT_EQ(out, 7.0);
    }
}

} // namespace

namespace {

// The CSV outputs: the report's sheet by kinds 0 and 1, nothing for other kinds, -9999 for the hole
// report without a hole list; a failed write names its path in message -1962.
TEST_F(FrameFilesTest, CsvOutputsWriteOrNameTheirPath) {
    ResetReportColumns();
    FreeReportSheets();
    BuildProcessReportRows();
    ASSERT_EQ(AddReportRow(1), 0);
    ASSERT_EQ(AddReportTotalsRow(), 0);
    ASSERT_EQ(PrepareCsvColumnOrder(), 0);
    const std::wstring report = (m_dir / "report.csv").wstring();
    for (long kind : {0L, 1L}) {
        std::filesystem::remove(m_dir / "report.csv");
        const long before = GetMessageTotalCount();
        EXPECT_EQ(guiFileSaveCsvReport(kind, 0, report.c_str()), 0) << kind;
        EXPECT_TRUE(std::filesystem::exists(m_dir / "report.csv")) << kind;
        EXPECT_EQ(GetMessageTotalCount(), before) << kind;
    }
    std::filesystem::remove(m_dir / "report.csv");
    EXPECT_EQ(guiFileSaveCsvReport(5, 0, report.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "report.csv"));

    struct Case {
        const char* name;
        std::function<long(const wchar_t*)> save;
        long want;
        long origin;
    };
    const std::wstring missing = (m_dir / "no-folder" / "out.csv").wstring();
    FreeKernelHoleList();
    const Case cases[] = {
        {"report", [](const wchar_t* p) { return guiFileSaveCsvReport(0, 0, p); }, -5, 0x0900014C},
        {"hole report", [](const wchar_t* p) { return guiFileSaveCsvReport(2, 1, p); }, -9999, 0x0900014C},
        {"batch hole report", [](const wchar_t* p) { return guiBatchHoleCheckReport(p); }, -9999,
         108 | 1 << 24},
        {"graph", [](const wchar_t* p) { return guiFileSaveCsvGraph(p); }, -5, 0x0B00014C},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.save(missing.c_str()), c.want) << c.name;
        ASSERT_NE(Last(), nullptr);
        EXPECT_EQ(Last()->code, -1962) << c.name;
        EXPECT_EQ(Last()->origin, c.origin) << c.name;
        EXPECT_EQ(std::wstring(Last()->word), missing) << c.name;
    }
    FreeReportSheets();
    ResetReportColumns();
}

// With a hole list both hole-check exports write the report: the batch one of every hole, the file
// export of the asked selection (kind 0 here, so the same bytes); an unwritable path is named.
TEST_F(FrameFilesTest, HoleCheckReportsWriteTheHoleList) {
    FreeKernelHoleList();
    ResetKernelHoleList();
    ASSERT_NE(GetKernelHoleList(), nullptr);
    const std::filesystem::path batch = m_dir / "holes-batch.csv", file = m_dir / "holes.csv";
    EXPECT_EQ(guiBatchHoleCheckReport(batch.wstring().c_str()), 0);
    EXPECT_EQ(guiFileSaveCsvReport(2, kHoleSelectAll, file.wstring().c_str()), 0);
    const auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string written = bytes(batch);
    EXPECT_NE(written.find(",\r\n"), std::string::npos);
    EXPECT_EQ(bytes(file), written);
    const std::wstring missing = (m_dir / "no-folder" / "holes.csv").wstring();
    EXPECT_EQ(guiBatchHoleCheckReport(missing.c_str()), -5);
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->code, -1962);
    EXPECT_EQ(std::wstring(Last()->word), missing);
    FreeKernelHoleList();
}

} // namespace

// Each channel answers for its own texts: an edit in channel 1 leaves channel 0 unmodified, and
// saving channel 1 clears only its mark.
TEST_F(FrameFilesTest, ModifiedProgramIsReportedForItsOwnChannel) {
    CNcDataManager& store = CNcDataManager::GetInstance();
    store.Initialize();
    for (long ch : {0L, 1L}) {
        ASSERT_EQ(store.InsertData(ch, -1), 0);
        const std::wstring path = WriteFile("ch" + std::to_string(ch) + ".nc", "G00 X0\nM30\n");
        ASSERT_EQ(store.Load(ch, 0, path.c_str(), 0), 0);
    }
    EXPECT_EQ(guiIsFileModifyNc(0), 0);
    EXPECT_EQ(guiIsFileModifyNc(1), 0);

    ASSERT_NE(store.InsertLine(1, 0, 1, L"G01 X5"), 0);
    EXPECT_EQ(guiIsFileModifyNc(1), 1);
    EXPECT_EQ(guiIsFileModifyNc(0), 0);
    for (long ch : {2L, 4L, 5L, -1L})
        EXPECT_EQ(guiIsFileModifyNc(ch), 0) << ch;

    // An edit in a second file of channel 0 marks channel 0.
    ASSERT_EQ(store.InsertData(0, -1), 0);
    ASSERT_NE(store.InsertLine(0, 1, 0, L"G00 Y1"), 0);
    EXPECT_EQ(guiIsFileModifyNc(0), 1);

    EXPECT_EQ(store.Save(1, 0, (m_dir / "saved1.nc").wstring().c_str()), 0);
    EXPECT_EQ(guiIsFileModifyNc(1), 0);
    EXPECT_EQ(guiIsFileModifyNc(0), 1);
    store.Initialize();
}
