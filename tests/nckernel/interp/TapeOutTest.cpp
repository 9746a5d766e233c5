// The expanded program output: values as NC text, removed words, where the file goes, and that the
// file replaces its target only once it is complete.

#include "OptimizationFixture.h"

#include "nckernel/GuiSettings.h"
#include "nckernel/interp/KernelStartup.h"
#include "nckernel/interp/NcProgramLoad.h"

#include <filesystem>
#include <iterator>
#include <span>

namespace {

using Lines = std::vector<std::string>;

std::string TapeOutNarrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

class TapeOutTest : public OptimizationTest {
protected:
    void SetUp() override {
        OptimizationTest::SetUp();
        // A plain trace run: no optimisation, every block written at once.
        GetGuiOptimSettings().f = 0;
        GetNcInterpreterState().traceMode = 3;
        ClearTapeOutText();
    }
    void TearDown() override {
        GetNcInterpreterState().traceMode = 0;
        for (TapeOutReplacement& e : std::span(GetTapeOutReplacements(), kTapeOutReplacementCount))
            e = TapeOutReplacement{};
        guiSetLoadOptFilePath(L"");
        LoadOptSaveInNcFolder() = 0;
        GetKernelStartParams().kernelFolder.clear();
        OptimizationTest::TearDown();
    }
    static void Block(const std::wstring& text) {
        ClearTapeOutText();
        AppendTapeOutString(text);
        WriteTapeOutBlock();
    }
};

TEST_F(TapeOutTest, ValuesByTraceModeAndLeastIncrement) {
    const struct {
        int32_t trace;
        double increment, value;
        const char* text;
    } cases[] = {
        {3, 0.001, 12.5, "12.5"}, {3, 0.001, 3, "3."},      {3, 0.001, -0.125, "-0.125"},
        {3, 1, 3.7, "3."},        {3, 0.1, 2.7, "2.7"},     {3, 0.01, 1.005, "1."},
        {3, 0.0001, 0.12345, "0.1235"}, {3, 0.25, 1.23456, "1.235"}, // unknown increments: three decimals
        {4, 0.001, 1.2345, "1234"},     {4, 0, 7.5, "0"},
        // Whole amounts of increments that the division leaves a hair short of.
        {4, 0.001, 0.35, "350"},        {4, 0.001, -0.7, "-700"}, {4, 0.01, 0.07, "7"},
        {3, 1, 2.9999999999999996, "3."}, {3, 1, -2.9999999999999996, "-3."},
        // Beyond the range of a machine integer the digits are still the value's.
        {4, 0.001, 1e16, "10000000000000000000"}, {3, 1, -1e19, "-10000000000000000000."},
    };
    for (const auto& c : cases) {
        GetNcInterpreterState().traceMode = c.trace;
        GetNcMachineSettings().leastIncrement = c.increment;
        EXPECT_EQ(TapeOutNarrow(FormatTapeOutValue(c.value)), c.text) << c.value << " at " << c.increment;
    }
}

TEST_F(TapeOutTest, NegativeValuesMergeWithTheSignBeforeThem) {
    const struct {
        const wchar_t* before;
        double value;
        const char* text;
    } cases[] = {{L"X-", -5, "X5."}, {L"X+", -5, "X-5."}, {L"X", -5, "X-5."}, {L"X-", 5, "X-5."}};
    for (const auto& c : cases) {
        ClearTapeOutText();
        AppendTapeOutString(c.before);
        AppendTapeOutValue(c.value);
        EXPECT_EQ(TapeOutNarrow(GetTapeOutText()), c.text) << TapeOutNarrow(c.before) << c.value;
    }
}

TEST_F(TapeOutTest, BlocksAreWrittenWithoutRemovedWordsAndLoneNumbers) {
    TapeOutReplacement* entries = GetTapeOutReplacements();
    entries[0] = {L'M', 6, 1, 1, 0, -1, {2, 0}};
    entries[1] = {L'T', 0, 2, 0, 0, -1, {}};
    // "T1M6": M6 matches entry 1 by value, T1 entry 2 by any value; removing M6 takes T1 with it.
    ClearTapeOutText();
    MarkTapeOutWordStart();
    AppendTapeOutString(L"T1");
    RecordTapeOutWord(L'T', 1);
    AppendTapeOutString(L" ");
    MarkTapeOutWordStart();
    AppendTapeOutString(L"M6");
    RecordTapeOutWord(L'M', 6);
    AppendTapeOutString(L"(CHANGE)");
    WriteTapeOutBlock();
    // M7 does not match entry 1's value.
    ClearTapeOutText();
    MarkTapeOutWordStart();
    AppendTapeOutString(L"M7");
    RecordTapeOutWord(L'M', 7);
    WriteTapeOutBlock();
    Block(L"0");
    Block(L".");
    Block(L"05");
    Block(L"0.5");
    Block(L"");
    Block(L"G01X1.\r\n");
    EXPECT_EQ(OutputLines(), (Lines{" (CHANGE)", "M7", "0.5", "", "G01X1."}));
}

// Bytes 0x01-0x03 of the program are held in the buffer as stand-in characters: the output writes the
// program's own bytes back, not the code page's substitute for the stand-in.
TEST_F(TapeOutTest, ReservedBytesOfTheProgramGoOutAsTheyWereRead) {
    Block(std::wstring(L"G01X1.(A") + wchar_t(kReservedCharStandIn + 1) + L"B" + wchar_t(kReservedCharStandIn + 3) + L")");
    EXPECT_EQ(OutputLines(), (Lines{std::string("G01X1.(A\x01" "B\x03)")}));
}

TEST_F(TapeOutTest, LongBlockIsWrittenWhole) {
    std::wstring block = L"G01";
    for (int i = 0; i < 60; ++i)
        block += L" X" + std::to_wstring(i) + L".";
    ASSERT_GT(block.size(), 256u);
    Block(block);
    EXPECT_EQ(OutputLines(), (Lines{TapeOutNarrow(block)}));
}

TEST_F(TapeOutTest, OptimisationRunHandsTheLinesToTheWindow) {
    GetGuiOptimSettings().f = 1;
    Block(L"G01X5.");
    EXPECT_EQ(CurrentOptimizedMove().lines, std::vector<std::wstring>{L"G01X5."});
    EXPECT_FALSE(IsTapeOutFileOpen());
    // Called programs are written as they run when the optimisation leaves them alone, after what
    // the window held of the caller.
    GetGuiOptimSettings().noCallMacro = 1;
    GetNcInterpreterState().callDepth = 1;
    Block(L"G01X6.");
    GetNcInterpreterState().callDepth = 0;
    EXPECT_TRUE(CurrentOptimizedMove().lines.empty());
    EXPECT_EQ(OutputLines(), (Lines{"G01X5.", "G01X6."}));
}

TEST_F(TapeOutTest, NothingIsWrittenOutsideTraceModes) {
    GetNcInterpreterState().traceMode = 2;
    Block(L"G01X5.");
    EXPECT_FALSE(IsTapeOutFileOpen());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "part.opt"));
}

TEST_F(TapeOutTest, OutputPaths) {
    GetKernelStartParams().kernelFolder = L"/kernel";
    GuiOptimSettings& o = GetGuiOptimSettings();
    const struct {
        const wchar_t* program;
        int16_t tapeOut;
        bool load;
        int16_t ncFolder;
        const wchar_t* name;
        const char* path;
    } cases[] = {
        {L"/work/part.nc", 0, false, 0, L"", "/work/part.opt"},
        {L"/work/part", 0, false, 0, L"", "/work/part.opt"},
        {L"/work.v2/part", 0, false, 0, L"", "/work.v2/part.opt"},
        {L"C:\\nc\\part.nc", 0, false, 0, L"", "C:\\nc\\part.opt"},
        {L"/work/part.nc", 1, false, 0, L"", "/work/tapeout.nc"},
        {L"", 0, false, 0, L"", "/kernel/tapeout.nc"},
        {L"part.nc", 1, false, 0, L"", "/kernel/tapeout.nc"},
        {L"/work/part.nc", 0, true, 0, L"/out/load.nc", "/out/load.nc"},
        {L"/work/part.nc", 0, true, 1, L"load.nc", "/work/load.nc"},
        {L"part.nc", 0, true, 1, L"load.nc", "/kernel/load.nc"},
    };
    for (const auto& c : cases) {
        GetNcKernelSettings().ncProgramPath = c.program;
        o.tapeOut = c.tapeOut;
        GetCuttingLoadTotals().feedOptimisation = c.load;
        LoadOptSaveInNcFolder() = c.ncFolder;
        guiSetLoadOptFilePath(c.name);
        EXPECT_EQ(TapeOutNarrow(TapeOutFilePath()), c.path) << TapeOutNarrow(c.program);
    }
}

TEST_F(TapeOutTest, TargetIsReplacedOnlyWhenTheFileIsClosed) {
    {
        std::ofstream old(m_dir / "part.opt");
        old << "OLD\n";
    }
    Block(L"G00X1.");
    Block(L"G01X2.");
    // Half-written output never stands at the target.
    std::ifstream before(m_dir / "part.opt");
    std::string first;
    std::getline(before, first);
    EXPECT_EQ(first, "OLD");
    EXPECT_EQ(OutputLines(), (Lines{"G00X1.", "G01X2."}));
    // The line ends of the program files.
    std::ifstream raw(m_dir / "part.opt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "G00X1.\r\nG01X2.\r\n");
}

// A program named *.opt (or a load-optimisation name equal to the program's own) would be replaced
// by its own expanded output: the output is refused and the program stays as it was.
TEST_F(TapeOutTest, OutputNeverReplacesTheRunningProgram) {
    const std::filesystem::path program = m_dir / "part.opt";
    {
        std::ofstream out(program);
        out << "G01X5.\n";
    }
    GetNcKernelSettings().ncProgramPath = program.wstring();
    Block(L"G00X1.");
    EXPECT_EQ(LastMessageCode(), -5);
    EXPECT_FALSE(IsTapeOutFileOpen());
    GetNcKernelSettings().ncProgramPath = (m_dir / "part.nc").wstring();
    GetCuttingLoadTotals().feedOptimisation = true;
    LoadOptSaveInNcFolder() = 0;
    guiSetLoadOptFilePath(program.wstring().c_str());
    GetNcKernelSettings().ncProgramPath = program.wstring();
    Block(L"G00X2.");
    EXPECT_FALSE(IsTapeOutFileOpen());
    GetCuttingLoadTotals().feedOptimisation = false;
    CloseTapeOutFile();
    std::ifstream in(program);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "G01X5.");
}

TEST_F(TapeOutTest, UnopenableFileIsReportedAndTriedAgainForTheNextLine) {
    const std::filesystem::path folder = m_dir / "later";
    GetNcKernelSettings().ncProgramPath = (folder / "part.nc").wstring();
    Block(L"G00X1.");
    EXPECT_EQ(LastMessageCode(), -5);
    EXPECT_EQ(GetLastPostedMessage()->msg.origin, 249);
    EXPECT_FALSE(IsTapeOutFileOpen());
    std::filesystem::create_directories(folder);
    Block(L"G01X2.");
    EXPECT_TRUE(IsTapeOutFileOpen());
    CloseTapeOutFile();
    std::ifstream in(folder / "part.opt");
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_EQ(line, "G01X2.");
}

} // namespace
