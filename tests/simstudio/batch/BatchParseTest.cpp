#include "BatchTestSupport.h"

#include <sys/stat.h>

namespace {

class BatchParse : public BatchTest {
protected:
    void SetUp() override {
        BatchTest::SetUp();
        for (const char* f : {"a.nc", "m.mch", "t.tol", "noext", "s.stl", "v.msf"})
            Write(f, "x\n");
    }
};

struct ParseCase {
    const char* line;
    int state; // 1 ready, 2 rejected
};

// Argument checks of every command family; the fault cases refuse words that are no numbers,
// negative item numbers and counts that mean nothing.
const ParseCase kParseCases[] = {
    {"FROMPOINT 1 2 3", 1},
    {"FROMPOINT 1 2 3 4", 1},
    {"FROMPOINT 1 2", 2},
    {"FROMPOINT 1 abc 3", 2},
    {"RETURNPOINT 1 2 nan", 2},
    {"RP4 1e3 -2.5 .5", 1},
    {"AX 10 20", 1},
    {"AX 10", 2},
    {"LBOX 100 100 50", 1},
    {"LBOX 100 abc 50", 2},
    {"LBOX 100 100", 2},
    {"LBOX 100 100 50 1 2 x", 2},
    {"LBOX 100 100 50 1 2", 1},
    {"LBOXX 8 1 2 3", 1},
    {"LBOXX 9 1 2 3", 2},
    {"LBOXX -1 1 2 3", 2},
    {"LBARX 0 10 20", 1},
    {"LBAR 10", 2},
    // A stock with no extent: the kernel keeps the stock it had, and the cuts after it would go on
    // in that one.
    {"LBOX 100 0 50", 2},
    {"LBOX -100 100 50", 2},
    {"LBOXX 1 100 100 -0.5", 2},
    {"LBAR -20 50", 2},
    {"LBAR 20 0", 2},
    {"LBARX 1 0 50", 2},
    {"LBAR 0.5 1e-3", 1},
    // A jig's load reports the sizes it cannot build when it runs.
    {"LOADBOX_JIG 1 0 20 20", 1},
    {"LOADBAR_JIG 1 -10 50", 1},
    {"LOADSTL s.stl", 1},
    {"LOADSTL missing.stl", 2},
    {"LOADSTL s.stl 1 2 x", 2},
    {"LSX 2 s.stl", 1},
    {"LOADWORK out.wrk", 2},
    {"LIGS s.stl 1 2 3", 1},
    {"LOADMACHINE m.mch", 1},
    {"LOADMACHINE nope.mch", 2},
    {"LOADTOOLSET t.tol", 1},
    {"LOADTOOLSET noext", 2},
    {"SETTOOL T5", 1},
    {"SETTOOL T5 C3", 1},
    {"SETTOOL T5 X1", 1},
    {"SETTOOL T5 C12", 2},
    {"SETTOOL t5", 2},
    {"SETTOOL T-1", 2},
    {"SETTOOL Tx", 2},
    {"SAVEWORKEX 9 o.wrk", 2},
    {"SAVEWORKEX 2 o.wrk", 1},
    {"CUT a.nc", 1},
    {"CUT missing.nc", 2},
    {"CUT a.nc ic_asw_a_ /proc/no/such/o.wrk", 2},
    {"CC", 1},
    {"CC ON", 1},
    {"CC Off", 1},
    {"CC yes", 2},
    {"CC 1", 2},
    {"HOLECHECK", 2},
    {"HOLECHECK report", 2},
    {"HOLECHECK report r.txt", 1},
    {"HOLECHECK ON", 1},
    {"PRECISION 0", 2},
    {"PRECISION -1", 2},
    {"PRECISION 0.05", 1},
    {"FSLIDER 3", 1},
    {"FSLIDER x", 2},
    {"OPTIMIZE f&z&tool", 1},
    {"OPTIMIZE F&Z&TOOL", 1},
    {"OPTIMIZE fast", 2},
    {"OPTIMIZE", 2},
    {"OUTFILE *.opt", 1},
    {"OUTFILE out.nc", 2},
    {"OFORM withdot", 1},
    {"OPF ncdata_f", 1},
    {"EDGEMARGIN 0", 1},
    {"EDGEMARGIN -0.00000000001", 1},
    {"EDGEMARGIN -0.001", 2},
    {"F_MAX 0", 2},
    {"F_MAX 10", 1},
    {"UPDOWN on 1 2 3 4 5", 2},
    {"UPDOWN on 1 2 3 4 5 6", 1},
    {"UPDOWN off x", 1},
    {"CORNER on 120 500 2 3", 1},
    {"CORNER on 120 constant 500 2", 2},
    {"CORNER on 120 variable 1 100 2 200 3 300 4 400 5 500 2", 2},
    {"CORNER on 120 variable 1 100 2 200 3 300 4 400 5 500 2 3", 1},
    {"CORNER on", 2},
    {"AIRCUT on", 2},
    {"AIRCUT on 5000", 1},
    {"APR on 1", 2},
    {"APR on 1 2", 1},
    {"SAVEHOPT h.txt", 1},
    {"ENTHICK", 1},
    {"ENTHICK 0", 2},
    {"ENTHICK -1", 2},
    {"ENTHICK 0.5", 1},
    {"MODELCOMP s.stl", 1},
    {"MODELCOMP none.stl", 2},
    {"MODELCOMPEX 8 s.stl", 1},
    {"MODELCOMPEX 9 s.stl", 2},
    {"MODELCOMPEX -2 s.stl", 2},
    {"HOLDERSIZE 40 0", 2},
    {"HOLDERSIZE 40", 1},
    {"PRINT", 1},
    {"PRINTZ 1", 2},
    {"PRINTSECTIONZ 0 0 100 0 5 a b c d", 1},
    {"PRINTSECTIONZ 0 0 100 0 5 a b c", 2},
    {"FSZ sec/f.txt 0 0 100 0 5 a b c d", 1},
    {"CUTSECTION 0 0 100 0", 1},
    {"REPORT list", 2},
    {"REPORT", 2},
    {"REPORT time r.csv Item", 1},
    // m.mch is a file: no folder can be made for the report, which would then be lost.
    {"REPORT time m.mch/r.csv", 2},
    {"LOAD_VM on", 2},
    {"LOAD_VM on v.msf", 1},
    {"LOAD_VM off", 1},
    {"SETSTLWORK_VM missing.stl", 2},
    // A model file that is not there would clear the work's model instead of binding it, and the
    // machine-model check would run without the work.
    {"SETWORK_VM 0 0 0 missing.msf", 2},
    {"SETWORK_VM 0 0 0 v.msf", 1},
    {"SETWORK_VM 0 0 0", 1},
    {"SETWORK_VM", 1},
    {"SHOWTOOLPATH maybe", 2},
    {"SAFEMONITOR every", 2},
    {"SAFEMONITOR every 10", 1},
    {"SAFEMONITOR every 0", 2},
    {"SAFEMONITOR times -3", 2},
    {"SAFEMONITOR ALWAYS", 1},
    {"SAFEMONITOR never", 2},
    {"WAITSEC 0", 2},
    {"WAITSEC 301", 2},
    {"WAITSEC 300", 1},
    {"VARNELDE_BCOM a b", 2},
    {"VARNELDE_BCOM a b c", 1},
    {"LOADBAR_JIG 32 10 50", 1},
    {"LOADBAR_JIG 33 10 50", 2},
    {"LOADBAR_JIG -1 10 50", 2},
    {"LSTLJIG 1 s.stl", 1},
    {"LSTLJIG 1 none.stl", 2},
    {"UNLOAD_WORKJIG_ALL 5", 2},
    {"UNLOAD_WORKJIG_ALL 4", 1},
    {"UNLOAD_WORKJIG_ALL", 1},
};

TEST_F(BatchParse, ArgumentChecksOfEveryCommand) {
    for (const ParseCase& c : kParseCases) {
        const int all = Load(std::string(c.line) + "\n");
        ASSERT_EQ(Batch().CommandCount(), 1u) << c.line;
        EXPECT_EQ(Cmd(0).RunState(), c.state) << c.line;
        EXPECT_EQ(Cmd(0).ErrorNumber(), c.state == 1 ? 0 : kErrBadArguments) << c.line;
        EXPECT_EQ(all, c.state == 1 ? 1 : 0) << c.line;
        // A second parse after the reset gives the same result.
        EXPECT_EQ(Batch().ParseAll(), all) << c.line;
    }
}

TEST_F(BatchParse, UnknownCommandsAreRejectedWithoutRefusingTheBatch) {
    ASSERT_EQ(Load("LOADBOXX 1 2 3\n\n"), 1);
    EXPECT_EQ(Cmd(0).RunState(), kStateRejected);
    EXPECT_EQ(Cmd(0).ErrorNumber(), kErrUnknownCommand);
    EXPECT_EQ(Cmd(0).MessageText(), L"message -1602");
    EXPECT_EQ(Cmd(1).RunState(), kStateEmpty);
}

TEST_F(BatchParse, EveryRefusedLineIsLoggedWithItsNumber) {
    ASSERT_EQ(Load("PRINT ok\nLBOX 1 2\nPRINT ok\nWAITSEC 301\n"), 0);
    EXPECT_EQ(host.log,
              (std::vector<std::wstring>{L"2.  LBOX 1 2", L"#-1600", L"4.  WAITSEC 301", L"#-1600"}));
    EXPECT_EQ(Cmd(1).MessageText(), L"message -1600");
    EXPECT_TRUE(Cmd(0).MessageText().empty());
}

TEST_F(BatchParse, LinesAfterExitAreNotParsed) {
    ASSERT_EQ(Load("PRINT a\nPRINT b\nEXIT\nLBOX 1\nnonsense\n"), 1);
    const int expected[] = {1, 1, 1, 8, 8};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Cmd(i).RunState(), expected[i]) << i;
    EXPECT_EQ(Cmd(3).DisplayState(), kStateAfterExit);
}

TEST_F(BatchParse, OutputFilesNamedEarlierMayBeLoadedLater) {
    ASSERT_EQ(Load("SAVEWORK out/o.wrk\nLOADWORK OUT/O.WRK\nMODELCOMP out/o.wrk\n"), 1);
    EXPECT_TRUE(Exists("out")); // the folder is made while the batch is parsed
    EXPECT_EQ(Load("LOADWORK out/o.wrk\nSAVEWORK out/o.wrk\n"), 0);
    EXPECT_EQ(Load("SAVEWORK o.wrk\nMODELCOMPEX 1 o.wrk\n"), 0);
}

// The customer exchange names its two files after each cut's program with its own extensions: one
// that gives the program's own name would empty the program when the cut starts.
TEST_F(BatchParse, ACutWhoseProgramTheCustomerExchangeWouldReplaceRefusesTheBatch) {
    const struct {
        const char* text;
        int result;
        std::size_t refused; // the refused line's index
    } cases[] = {
        {"VARNELDE_BCOM nc none com\nCUT a.nc\n", 0, 1},
        {"VARNELDE_BCOM log none nc\nCUT a.nc\n", 0, 1},
        {"VARNELDE_BCOM log none com\nVARNELDE_BCOM nc none com\nCUT a.nc\n", 0, 2},
        {"VARNELDE_BCOM log none com\nCUT a.nc\n", 1, 0},
        {"CUT a.nc\nVARNELDE_BCOM nc none com\n", 1, 0}, // the cut runs before the exchange
        {"VARNELDE_BCOM nc none com\nVARNELDE_BCOM log none com\nCUT a.nc\n", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Load(c.text), c.result);
        if (c.result == 0) {
            EXPECT_EQ(Cmd(c.refused).ErrorNumber(), kErrBadArguments);
        }
    }
}

// The kernel deletes a cut's before- or after-cut file and writes the stock there (the item number
// before the extension with several stocks): one that names the cut's own program would take the
// program with it. A program without extension written again after the mode word looks like the
// start program but is read as the work file.
TEST_F(BatchParse, ACutWhoseWorkFileWouldBeItsProgramRefusesTheBatch) {
    Write("O1234", "x\n");
    Write("O12342", "x\n");
    const struct {
        std::string line;
        int result;
    } cases[] = {
        {"CUT O1234 ic_asw_a_ O1234", 0},
        {"CUT a.nc ic_asw_b_ a.nc", 0},
        {"CUT a.nc ic_asw_a_ \"" + dir.string() + "/sub/../a.nc\"", 0}, // the same file by another name
        {"CUT O12342 ic_asw_a_ O1234", 0},                              // the second stock's file
        {"CUT O1234 ic_asw_a_ O1234.wrk", 1},
        {"CUT a.nc ic_asw_b_ b.wrk", 1},
        {"CUT O1234 O1234", 1}, // a start program: no work file
    };
    std::filesystem::create_directories(dir / "sub");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Load(c.line + "\n"), c.result);
    }
}

TEST_F(BatchParse, PathsAreTakenFromTheBatchFolderWhateverTheCurrentFolder) {
    Write("jobs/part.stl", "x");
    ASSERT_EQ(Load("LOADSTL part.stl\n", "jobs/run.bat"), 1);
    std::wstring path = L"part.stl";
    EXPECT_TRUE(ResolveBatchPath(Batch().State(), 1, path));
    EXPECT_EQ(path, Path("jobs/part.stl"));
    std::wstring up = L"../m.mch";
    EXPECT_TRUE(ResolveBatchPath(Batch().State(), 1, up));
    EXPECT_EQ(Slashes(up), Path("m.mch"));
    std::wstring absolute = Path("s.stl");
    EXPECT_TRUE(ResolveBatchPath(Batch().State(), 1, absolute));
    EXPECT_EQ(absolute, Path("s.stl"));
    std::wstring quoted = L"\"part.stl\"";
    EXPECT_TRUE(ResolveBatchPath(Batch().State(), 1, quoted));
    std::wstring output = L"new/deeper/o.wrk";
    EXPECT_TRUE(ResolveBatchPath(Batch().State(), 0, output));
    EXPECT_TRUE(Exists("jobs/new/deeper"));
    std::wstring empty;
    EXPECT_FALSE(ResolveBatchPath(Batch().State(), 1, empty));
    EXPECT_FALSE(ResolveBatchPath(Batch().State(), 0, empty));
}

// A drive path of another system names nothing here: taken as it stands it would put an output under
// the process's current folder (a folder named "C:"), wherever the batch file lies.
TEST_F(BatchParse, DrivePathsAreRefused) {
    Write("jobs/a.nc", "x\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const struct {
        const char* line;
        int result;
    } cases[] = {
        {"SAVEWORK C:\\out\\o.wrk", 0},
        {"SAVEWORK d:/out/o.wrk", 0},
        {"REPORT time D:\\t.csv", 0},
        {"CUT a.nc ic_asw_a_ C:\\cut.wrk", 0},
        {"LOADSTL C:\\s.stl", 0},
        {"SAVEWORK out\\o.wrk", 1}, // a relative path with backslashes stays in the batch folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Load(std::string(c.line) + "\n", "jobs/j.bat"), c.result);
    }
    for (const char* made : {"C:", "d:", "D:"})
        EXPECT_FALSE(Exists(made)) << made;
    EXPECT_TRUE(Exists("jobs/out"));
    Write("C:/s.stl", "x\n"); // even where the current folder has such a file
    EXPECT_EQ(Load("LOADSTL C:\\s.stl\n", "jobs/j.bat"), 0);
    std::filesystem::current_path(before);
}

// A network share ("\\server\share\...") is a place of another system too: taken as it stands it named a
// folder from the root of this one, made there when an output was parsed. The share here is the scratch
// folder itself, so nothing lands outside it.
TEST_F(BatchParse, NetworkPathsAreRefused) {
    Write("s.stl", "x\n");
    std::string share = dir.string().substr(1); // "tmp/.../batchtestXXXXXX"
    std::replace(share.begin(), share.end(), '/', '\\');
    share = "\\\\" + share + "\\";
    const struct {
        std::string line;
        int result;
    } cases[] = {
        {"LOADSTL \"" + share + "s.stl\"", 0}, // names the scratch folder's file from the root
        {"SAVEWORK \"" + share + "unc\\o.wrk\"", 0},
        {"REPORT time \"" + share + "rep\\t.csv\"", 0},
        {"CUT a.nc ic_asw_a_ \"" + share + "cut\\c.wrk\"", 0},
        {"FSZ \"" + share + "sec\\f.txt\" 0 0 100 0 5 a b c d", 0},
        {"SAVEWORK \"" + dir.string() + "/plain/o.wrk\"", 1}, // an absolute path of this system
    };
    Write("a.nc", "x\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Load(c.line + "\n"), c.result);
    }
    for (const char* made : {"unc", "rep", "cut", "sec"})
        EXPECT_FALSE(Exists(made)) << made;
    EXPECT_TRUE(Exists("plain"));
}

// The kernel keeps these paths in 260 characters: a longer one would be cut to the name of another
// file, so the line is refused before the batch runs.
TEST_F(BatchParse, FilePathsTheKernelWouldCutAreRefused) {
    const std::size_t folder = dir.string().size() + 1;
    ASSERT_LT(folder, 100u);
    const std::string deep = std::string(250 - folder, 'd') + "/"; // 250 characters with the folder
    for (const char* name : {"a.stl", "a.msf", "a.wrk", "b.nc", "long-name-of-a-model-file.stl"})
        Write(deep + name, "x\n");
    struct Case {
        std::string line;
        int state;
    } cases[] = {
        {"LOADSTL " + deep + "a.stl", 1}, // 256 characters
        {"LOADSTL " + deep + "long-name-of-a-model-file.stl", 2},
        {"LOADSTL_JIG 1 " + deep + "long-name-of-a-model-file.stl", 2},
        {"LOADWORKEX 1 " + deep + "long-name-of-a-model-file.stl", 2},
        {"MODELCOMP " + deep + "a.stl", 1},
        {"MODELCOMP " + deep + "long-name-of-a-model-file.stl", 2},
        {"SETSTLWORK_VM " + deep + "long-name-of-a-model-file.stl", 2},
        {"CUT " + deep + "b.nc ic_asw_a_ " + deep + "a.wrk", 1},
        {"CUT " + deep + "b.nc ic_asw_a_ " + deep + "after-the-cut-of-the-program.wrk", 2},
        // The work file named after the batch and the program lies beside the batch file.
        {"CUT " + deep + "b.nc ic_asw_b_", 1},
        // The program, machine, tool and machine-model files are opened by their full path, and the
        // stock is saved to it: a longer one would fail only when its line runs, or open another file.
        {"CUT " + deep + "long-name-of-a-model-file.stl", 2},
        {"LOADMACHINE " + deep + "a.msf", 1},
        {"LOADMACHINE " + deep + "long-name-of-a-model-file.stl", 2},
        {"LOADTOOLSET " + deep + "a.stl", 1},
        {"LOADTOOLSET " + deep + "long-name-of-a-model-file.stl", 2},
        {"LOAD_VM on " + deep + "a.msf", 1},
        {"LOAD_VM on " + deep + "long-name-of-a-model-file.stl", 2},
        {"SAVEWORK " + deep + "a.wrk", 1},
        {"SAVEWORK " + deep + "long-name-of-a-model-file.wrk", 2},
        {"SAVEWORKEX 2 " + deep + "long-name-of-a-model-file.stl", 2},
        // The section file: the longest path the kernel keeps whole, and one unit more.
        {"FSZ " + deep + "abcd.txt 0 0 100 0 5 a b c d", 1},
        {"FSZ " + deep + "abcde.txt 0 0 100 0 5 a b c d", 2},
        {"ISZ " + deep + "abcde.igs 0 0 100 0 5", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.line + "\n"), c.state == 1 ? 1 : 0) << c.line;
        EXPECT_EQ(Cmd(0).RunState(), c.state) << c.line;
    }
    // A long default work name: the batch's own stem and the program's.
    EXPECT_EQ(Load("CUT " + deep + "b.nc ic_asw_a_\n", std::string(250, 's') + ".bat"), 0);
    // Nor does SETWORK_VM take a model file too long for the kernel as no model.
    EXPECT_EQ(Load("SETWORK_VM 1 2 3 " + deep + "long-name-of-a-model-file.stl\n"), 0);
    EXPECT_EQ(Load("SETWORK_VM 1 2 3 " + deep + "a.stl\n"), 1);
}

// A pipe or a device is no input file: opening one to read can wait for ever, and an unattended
// batch would hang on it. Folders still pass.
TEST_F(BatchParse, InputsThatAreNoFileOrFolderAreRefused) {
    ASSERT_EQ(mkfifo((dir / "p.in").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder");
    const struct {
        const char* line;
        int state;
    } cases[] = {{"CUT p.in", 2},       {"LOADSTL p.in", 2},  {"LOADMACHINE p.in", 2},
                 {"MODELCOMP p.in", 2}, {"CUT /dev/null", 2}, {"LOADSTL folder", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Load(std::string(c.line) + "\n"), c.state == 1 ? 1 : 0) << c.line;
        EXPECT_EQ(Cmd(0).RunState(), c.state) << c.line;
    }
}

TEST_F(BatchParse, CommandsAreMadeOnlyForCodesOfTheTable) {
    Batch().AddCommand(kKeywordCount, 1, {L"X", L""});
    EXPECT_EQ(Batch().CommandCount(), 0u);
    EXPECT_EQ(Batch().AbortFlag() & 1, 1);
    Batch().AddCommand(-1, 1, {L"", L""});
    EXPECT_EQ(Batch().CommandCount(), 1u);
    EXPECT_THROW(Batch().AddCommand(0, 2, {L"EXIT"}), std::invalid_argument);
}

TEST(BatchNumbers, LeadingNumbersAreReadAndOtherWordsRefused) {
    struct Case {
        const wchar_t* word;
        bool ok;
        double value;
    } cases[] = {{L"12.5", true, 12.5}, {L"-3", true, -3},  {L"1e2", true, 100},  {L"7mm", true, 7},
                 {L".5", true, 0.5},    {L"abc", false, 0}, {L"", false, 0},      {L"nan", false, 0},
                 {L"inf", false, 0},    {L"-", false, 0},   {L"1e999", false, 0}, {L"0x10", true, 0}};
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(ReadBatchReal(c.word, v), c.ok) << RecordingHost::Text(c.word);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << RecordingHost::Text(c.word);
        }
    }
    long n = 0;
    EXPECT_TRUE(ReadBatchLong(L"12x", n));
    EXPECT_EQ(n, 12);
    EXPECT_FALSE(ReadBatchLong(L"x12", n));
    EXPECT_TRUE(ReadBatchLong(L"99999999999", n));
    EXPECT_EQ(n, 2147483647);
}

} // namespace
