// Tools copied from the tool database into the automatically created tool file by ATCDEF comments,
// the header lines that follow them, and the file's paths.
#include "nckernel/motion/AutoToolDefinitions.h"

#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/ToolNumberWords.h"
#include "nckernel/motion/TotalsPreRun.h"
#include "toolform/qxltoollib.h"

#include "MotionTestMachine.h"

#include <cwchar>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

int CountAutoToolMessages(long code) {
    int n = 0;
    for (long serial = 1; serial <= GetMessageTotalCount() + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m != nullptr && m->msg.code == code) ++n;
    return n;
}

class AutoToolDefinitionsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        NcMachineSettings& s = GetNcMachineSettings();
        s.autoToolDefinition = true;
        s.toolDefinitionForm = L"TNO";
        GetNcMachineKeptSettings().toolDatabase = WriteFile(
            "tools.tdb", "/ database header\r\nT$END10 FLAT 10 100 20 0\r\nT$BALL FLAT 6 60 20 0\r\n"
                         "T$BALL FLAT 8 80 20 0\r\nX not a header\r\nT$LINK FLAT 0 ../../etc/passwd\r\n"
                         "T$SUB FLAT 0 shapes/a.stl\r\nH head line\r\n/9 STL_HOLDER ../holder.stl\r\nD last line\r\n");
        m_program = WriteFile("part.nc", "M30\n");
        SetKernelPath(5, 0, m_program, kPathStore);
        CreateToolMagazine(0);
    }
    void TearDown() override {
        CloseAutoToolFile();
        GetNcMachineSettings() = NcMachineSettings{};
        GetNcMachineKeptSettings().toolDatabase.clear();
        SetKernelPath(5, 0, L"", kPathStore);
        DestroyToolMagazines(0);
        NcKernelTest::TearDown();
    }
    // The current tool-definition comment, as the block step splits it.
    static void Comment(std::initializer_list<const wchar_t*> items) {
        ToolDefinitionComment& c = GetToolDefinitionComment();
        c = ToolDefinitionComment{};
        int i = 0;
        for (const wchar_t* item : items)
            std::wcscpy(c.items[i++], item);
        c.itemCount = i;
    }
    std::string AutoFileBytes() const {
        std::ifstream in(std::filesystem::path(m_program).replace_extension(".tol"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::wstring m_program;
};

TEST_F(AutoToolDefinitionsTest, WritesToolLinesThenTheHeader) {
    ASSERT_TRUE(OpenAutoToolFile());
    EXPECT_EQ(std::filesystem::path(AutoToolFileName()).filename(), "part.tol");
    Comment({L"ATCDEF", L"TNO12", L"END10", L"DIA", L"=", L"10"});
    EXPECT_EQ(DefineToolFromDatabase(), 1);
    // The same number again writes nothing.
    Comment({L"ATCDEF", L"TNO12", L"BALL"});
    EXPECT_EQ(DefineToolFromDatabase(), 0);
    // A name already written with its prefix, and a diameter that passes over the first BALL.
    Comment({L"ATCDEF", L"TNO3", L"T$BALL", L"DIA", L"=", L"8"});
    EXPECT_EQ(DefineToolFromDatabase(), 1);
    EXPECT_EQ(DefinedToolNumbers(), (std::vector<int32_t>{12, 3}));
    CloseAutoToolFile();
    EXPECT_TRUE(DefinedToolNumbers().empty());
    EXPECT_FALSE(AutoToolFileIsOpen());
    EXPECT_EQ(AutoFileBytes(), "T12 FLAT 10 100 20 0 #T$END10 \r\n"
                               "T3 FLAT 8 80 20 0 #T$BALL \r\n"
                               "/ database header\r\nH head line\r\nD last line\r\n");
    // The file became the channel's tool file.
    tagToolMagazine* magazine = ToolChannelMagazine(0);
    ASSERT_NE(magazine, nullptr);
    const tagToolList* tool = qxlGetToolList(magazine, 3, L'T');
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->diameter, 8);
}

// Every item of a header line is checked, also those past the items a tool line keeps.
TEST_F(AutoToolDefinitionsTest, AHeaderLineNamingAnOutsideFileLateInTheLineIsLeftOut) {
    std::string fill;
    for (int i = 0; i < 36; ++i)
        fill += " x";
    GetNcMachineKeptSettings().toolDatabase =
        WriteFile("late.tdb", "/ kept header\r\nH" + fill + " ../outside.stl\r\nH" + fill + " inside.stl\r\n");
    ASSERT_TRUE(OpenAutoToolFile());
    CloseAutoToolFile();
    EXPECT_EQ(AutoFileBytes(), "/ kept header\r\nH" + fill + " inside.stl\r\n");
    EXPECT_EQ(CountAutoToolMessages(-3), 1);
}

// The tool file must not replace the program it is made for (a program named *.tol) nor the tool
// database it copies from (a database named like the program's tool file).
TEST_F(AutoToolDefinitionsTest, NeitherTheProgramNorTheDatabaseIsReplaced) {
    const std::wstring program = WriteFile("part2.tol", "M30\n");
    const std::wstring database = GetNcMachineKeptSettings().toolDatabase;
    const std::wstring other = WriteFile("tools.nc", "M30\n");
    const auto bytes = [](const std::wstring& path) {
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string databaseBytes = bytes(database);
    int refused = 0;
    for (const std::wstring& path : {program, other}) {
        SCOPED_TRACE(std::filesystem::path(path).filename().string());
        // tools.nc makes tools.tol beside it: here the database has that name.
        if (path == other) {
            GetNcMachineKeptSettings().toolDatabase = std::filesystem::path(other).replace_extension(".tol").wstring();
            std::filesystem::copy_file(std::filesystem::path(database),
                                       std::filesystem::path(GetNcMachineKeptSettings().toolDatabase));
        }
        SetKernelPath(5, 0, path, kPathStore);
        EXPECT_FALSE(OpenAutoToolFile());
        EXPECT_FALSE(AutoToolFileIsOpen());
        EXPECT_EQ(CountAutoToolMessages(-4), ++refused);
        CloseAutoToolFile();
    }
    EXPECT_EQ(bytes(program), "M30\n");
    EXPECT_EQ(bytes(GetNcMachineKeptSettings().toolDatabase), databaseBytes);
}

TEST_F(AutoToolDefinitionsTest, MissingToolsAndDatabase) {
    ASSERT_TRUE(OpenAutoToolFile());
    Comment({L"ATCDEF", L"TNO4", L"NOSUCH"});
    EXPECT_EQ(DefineToolFromDatabase(), 0);
    // Without a DIA item only a line of diameter 0 matches.
    Comment({L"ATCDEF", L"TNO4", L"END10"});
    EXPECT_EQ(DefineToolFromDatabase(), 0);
    EXPECT_EQ(CountAutoToolMessages(-3934), 2);
    Comment({L"ATCDEF", L"TNO4", L"BALL", L"DIA", L"=", L"7"});
    EXPECT_EQ(DefineToolFromDatabase(), 0);
    EXPECT_EQ(CountAutoToolMessages(-3934), 3);
    GetNcMachineKeptSettings().toolDatabase = m_program + L".none";
    Comment({L"ATCDEF", L"TNO5", L"END10"});
    EXPECT_EQ(DefineToolFromDatabase(), 0);
    EXPECT_EQ(CountAutoToolMessages(-3), 1);
    EXPECT_TRUE(DefinedToolNumbers().empty());
    // Without the machine file's request no file is made.
    CloseAutoToolFile();
    GetNcMachineSettings().autoToolDefinition = false;
    EXPECT_FALSE(OpenAutoToolFile());
    EXPECT_FALSE(WriteToolDefinitionLine(L"T$END10 FLAT 10", 1, L"T$END10"));
}

// A database line naming a file outside the database's folder is refused; one below it is copied.
TEST_F(AutoToolDefinitionsTest, FilesOfTheDatabaseStayInItsFolder) {
    ASSERT_TRUE(OpenAutoToolFile());
    Comment({L"ATCDEF", L"TNO7", L"LINK"});
    EXPECT_EQ(DefineToolFromDatabase(), 1);
    EXPECT_TRUE(DefinedToolNumbers().empty());
    EXPECT_EQ(CountAutoToolMessages(-3), 1);
    for (const wchar_t* line : {L"T$X FLAT /etc/passwd", L"T$X FLAT C:\\tools\\a.stl", L"T$X FLAT a/../../b",
                                L"T$X FLAT \\\\server\\share"})
        EXPECT_FALSE(WriteToolDefinitionLine(line, 8, L"T$X")) << line;
    Comment({L"ATCDEF", L"TNO9", L"SUB"});
    EXPECT_EQ(DefineToolFromDatabase(), 1);
    EXPECT_TRUE(WriteToolDefinitionLine(L"T$X FLAT a/./b/../c.stl", 10, L"T$X"));
    EXPECT_EQ(DefinedToolNumbers(), (std::vector<int32_t>{9}));
    // The header line naming a holder file above the folder is left out.
    CloseAutoToolFile();
    EXPECT_EQ(CountAutoToolMessages(-3), 6); // the link, the four lines above, the holder
    EXPECT_EQ(AutoFileBytes().find("holder.stl"), std::string::npos);
    EXPECT_NE(AutoFileBytes().find("/ database header\r\nH head line\r\nD last line\r\n"), std::string::npos);
}

} // namespace

namespace {

// The totals pre-run writes the file from the program's ATCDEF comments; the run itself does not.
class AutoToolPreRunTest : public motiontest::MotionProgramTest {
protected:
    void TearDown() override {
        CloseAutoToolFile();
        GetNcMachineKeptSettings().toolDatabase.clear();
        SetKernelPath(5, 0, L"", kPathStore);
        DestroyToolMagazines(0);
        motiontest::MotionProgramTest::TearDown();
    }
};

TEST_F(AutoToolPreRunTest, PreRunWritesAndLoadsTheToolFile) {
    GetNcMachineKeptSettings().toolDatabase =
        WriteFile("db.tdb", "/ header\r\nT$END10 FLAT 10 100 20 0\r\nT$BALL6 BALL 6 60 20 0\r\n");
    GetNcMachineSettings().autoToolDefinition = true;
    GetNcMachineSettings().toolDefinitionForm = L"TNO";
    const std::wstring program = WriteFile("job.nc", "(ATCDEF TNO12 END10 DIA = 10)\nG0 X1.\n"
                                                     "(ATCDEF TNO4 T$BALL6 DIA = 6)\nG0 X2.\n"
                                                     "(ATCDEF TNO12 BALL6 DIA = 6)\nM30\n");
    SetKernelPath(5, 0, program, kPathStore);
    ASSERT_EQ(LoadNcProgram(program), 0);
    CreateToolMagazine(0);
    GetNcRunState().RunMode = 0;
    RunTotalsPreRun();
    EXPECT_FALSE(AutoToolFileIsOpen());
    std::ifstream in(std::filesystem::path(program).replace_extension(".tol"), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes, "T12 FLAT 10 100 20 0 #T$END10 \r\nT4 BALL 6 60 20 0 #T$BALL6 \r\n/ header\r\n");
    tagToolMagazine* magazine = ToolChannelMagazine(0);
    ASSERT_NE(magazine, nullptr);
    EXPECT_NE(qxlGetToolList(magazine, 12, L'T'), nullptr);
    EXPECT_NE(qxlGetToolList(magazine, 4, L'T'), nullptr);
    EXPECT_EQ(GetNcRunState().RunMode, 0);
}

} // namespace
