// The jig library file: the text it writes, what it reads back, the other kinds' sections it keeps,
// the replacing of a sample by number and the import of the kernel's samples.
#include "simstudio/workui/JigLib.h"
#include "simstudio/workui/SetWrkJigPage.h"
#include "simstudio/workui/ShapeSelFakes.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs CWrkJigLIB on real files in a temporary folder that belongs to one test. A test writes a
// library text or adds records, then checks the bytes on disk, the samples in memory or the
// records that GetItem fills. The folder also supplies the library's environment, with a callback
// that logs the question about replacing a sample and gives a prepared answer. For the import of
// samples, a fake kernel walks a list of names. Libraries of different kinds can share one file,
// so several tests open it again as another kind or a second time.
struct LibFolder {
    LibFolder() {
        // The process id and the test name keep test programs that run at the same time apart. A
        // folder left by an earlier process with the same id is removed before use.
        dir = fs::temp_directory_path() / ("jiglib_" + std::to_string(::getpid()) +
                                           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~LibFolder() { fs::remove_all(dir); }
    JigLibEnv Env() const {
        JigLibEnv env;
        env.libPath = dir.wstring();
        env.decimals = 4;
        // The callback holds a pointer to this folder, so the folder must outlive the libraries
        // that use the environment. It reads the answer when asked, so a test can change it after
        // the library is built.
        env.askYesNo = [this](const std::wstring& q) {
            questions.push_back(q);
            return answer;
        };
        return env;
    }
    std::string Read(const std::string& name) const {
        // Binary mode keeps the line ends as they are in the file, which the comparison with \r\n
        // depends on.
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before a library reads it.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    fs::path dir;
    // Mutable because Env() is const, and its callback therefore sees this folder as const.
    mutable std::vector<std::wstring> questions;
    bool answer = true;
};

tagWrkJigInterface Sample(int id, const std::wstring& name, long form) {
    // Zeroed first, so the parameters a test does not set are 0 and leave no PARAM entries in the
    // file.
    tagWrkJigInterface r{};
    r.id = id;
    WjSetRecordComment(r, name);
    r.form = static_cast<int32_t>(form);
    return r;
}

TEST(JigLib, WritesTheFileAsItsKindsSections) {
    LibFolder folder;
    {
        CWrkJigLIB lib(L"mill.wlib", jiglib_kind::kChuck, folder.Env());
        // No file exists yet: Read gives 0 for that, and the library can still be filled and
        // written.
        EXPECT_EQ(lib.Read(), 0);
        tagWrkJigInterface chuck = Sample(7, L"Jaws & body", shape_kind::kCylinder);
        chuck.param[1] = 100;
        chuck.param[5] = 12.5;
        chuck.param[2] = 1e-10;   // not written
        // Two different cases of almost nothing: 1e-10 counts as zero and gets no entry, while
        // -0.00001 is large enough to be written. Its rounded text must be 0.0 without the minus
        // sign.
        chuck.param[3] = -0.00001; // rounds to zero at four decimals
        chuck.jawform = 21765;
        WjSetRecordText(chuck.jawpath, kWorkPathLen, L"/j.stl", 259);
        chuck.jawparam[0] = 0.25;
        ASSERT_EQ(lib.AddItem(&chuck), 0);
        EXPECT_TRUE(lib.Modified());
        lib.Write();
    }
    // The settings document ends its lines Windows-style.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<WRKJIG>\r\n"
                                 "  <CHUCK>\r\n"
                                 "    <ID>1</ID>\r\n"
                                 "  </CHUCK>\r\n"
                                 "  <CHUCK0>\r\n"
                                 "    <ID>7</ID>\r\n"
                                 "    <COMMENT>Jaws &amp; body</COMMENT>\r\n"
                                 "    <FORM>8706</FORM>\r\n"
                                 "    <PARAM1>100.0</PARAM1>\r\n"
                                 "    <PARAM3>0.0</PARAM3>\r\n"
                                 "    <PARAM5>12.5</PARAM5>\r\n"
                                 "    <JAWFORM>21765</JAWFORM>\r\n"
                                 "    <JAWFILE>/j.stl</JAWFILE>\r\n"
                                 "    <JAWPARAM0>0.25</JAWPARAM0>\r\n"
                                 "  </CHUCK0>\r\n"
                                 "</WRKJIG>\r\n";
    // The ID under CHUCK is the number of samples, while the ID under CHUCK0 is the sample's own
    // number, 7. The digit in the section name is the position, counted from 0.
    EXPECT_EQ(folder.Read("mill.wlib"), expected);
}

TEST(JigLib, ReadsSamplesAndLeavesGapsEmpty) {
    LibFolder folder;
    folder.Write("m.wlib", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WRKJIG>\n"
                           "  <WORK><ID>2</ID></WORK>\n"
                           "  <WORK1><ID>4</ID><COMMENT>Plate</COMMENT><FORM>8451</FORM>"
                           "<PARAM0>120.5</PARAM0><PARAM4>x</PARAM4></WORK1>\n"
                           "  <WORK2><ID>9</ID><FORM>8451</FORM></WORK2>\n"
                           "  <CHUCK><ID>1</ID></CHUCK>\n"
                           "  <CHUCK0><ID>3</ID><FORM>8706</FORM></CHUCK0>\n"
                           "</WRKJIG>\n");
    // The count is 2, so positions 0 and 1 are read. WORK0 is absent and becomes an empty sample
    // with number -1 and form 0, which keeps WORK1 at position 1.
    CWrkJigLIB lib(L"m.wlib", jiglib_kind::kWork, folder.Env());
    ASSERT_EQ(lib.Read(), 1);
    ASSERT_EQ(lib.Samples().size(), 2u); // WORK2 lies past the count
    EXPECT_EQ(lib.Samples()[0].nId, -1);
    EXPECT_EQ(lib.Samples()[0].nForm, 0);
    EXPECT_EQ(lib.Samples()[1].nId, 4);
    EXPECT_EQ(lib.Samples()[1].dParam[0], 120.5);
    // A parameter whose text is no number reads as 0.
    EXPECT_EQ(lib.Samples()[1].dParam[4], 0.0);
    EXPECT_EQ(lib.CountOfKind(shape_kind::kBox), 1);
    // The empty sample has form 0 and is counted under it.
    EXPECT_EQ(lib.CountOfKind(0), 1);
    tagWrkJigInterface r{};
    r.form = shape_kind::kBox;
    // The index counts just the samples of the form set in the record, so index 0 finds the box at
    // position 1. Index 1 below finds no second box and gives -1.
    ASSERT_EQ(lib.GetItem(0, &r), 0);
    EXPECT_EQ(r.id, 4);
    EXPECT_EQ(WjRecordComment(r), L"Plate");
    EXPECT_EQ(r.param[0], 120.5);
    tagWrkJigInterface none{};
    none.form = shape_kind::kBox;
    EXPECT_EQ(lib.GetItem(1, &none), -1);
    tagWrkJigInterface byNumber{};
    byNumber.id = 4;
    // With index -1 the record's id is looked up instead, and its form is filled in from the
    // sample.
    ASSERT_EQ(lib.GetItem(-1, &byNumber), 0);
    EXPECT_EQ(byNumber.form, shape_kind::kBox);
    EXPECT_EQ(lib.GetItem(-1, nullptr), -1);
    // A chuck sample without a jaw kind reads as jaw kind 0.
    CWrkJigLIB chucks(L"m.wlib", jiglib_kind::kChuck, folder.Env());
    ASSERT_EQ(chucks.Read(), 1);
    ASSERT_EQ(chucks.Samples().size(), 1u);
    EXPECT_EQ(chucks.Samples()[0].nJawForm, 0);
}

TEST(JigLib, ADamagedCountReadsOnlyTheSectionsThatExist) {
    // A count far beyond the file's samples sized the library from it (and walked every number);
    // the samples there, a gap between them included, still read as they are.
    LibFolder folder;
    folder.Write("m.wlib", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WRKJIG>\n"
                           "  <WORK><ID>2000000000</ID></WORK>\n"
                           "  <WORK0><ID>1</ID><FORM>8451</FORM></WORK0>\n"
                           "  <work3><ID>5</ID><FORM>8706</FORM></work3>\n"
                           "  <WORK05><ID>6</ID><FORM>8706</FORM></WORK05>\n"
                           "  <WORKS7><ID>7</ID></WORKS7>\n"
                           "  <JIG9><ID>8</ID></JIG9>\n"
                           "</WRKJIG>\n");
    // The highest section that counts is work3, as case does not matter, so the library gets 3 + 1
    // = 4 samples with two empty ones between. WORK05 has a leading zero, WORKS7 has a letter
    // before its digit and JIG9 belongs to another kind, so none of them adds to the size.
    CWrkJigLIB lib(L"m.wlib", jiglib_kind::kWork, folder.Env());
    ASSERT_EQ(lib.Read(), 1);
    ASSERT_EQ(lib.Samples().size(), 4u);
    EXPECT_EQ(lib.Samples()[0].nId, 1);
    EXPECT_EQ(lib.Samples()[1].nId, -1);
    EXPECT_EQ(lib.Samples()[2].nId, -1);
    EXPECT_EQ(lib.Samples()[3].nId, 5);
    EXPECT_EQ(lib.Samples()[3].nForm, shape_kind::kCylinder);
}

TEST(JigLib, ReadsALibraryInAJapaneseFolder) {
    LibFolder folder;
    // "治具" (jig): a library folder whose name is not ASCII.
    const fs::path japanese = folder.dir / "\xe6\xb2\xbb\xe5\x85\xb7";
    fs::create_directories(japanese);
    std::ofstream(japanese / "m.wlib", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WRKJIG>\n  <WORK><ID>1</ID></WORK>\n"
           "  <WORK0><ID>7</ID><FORM>8451</FORM></WORK0>\n</WRKJIG>\n";
    JigLibEnv env = folder.Env();
    env.libPath = folder.dir.wstring() + L"/\x6cbb\x5177";
    CWrkJigLIB lib(L"m.wlib", jiglib_kind::kWork, env);
    // Starts at -1, a value that neither check below accepts, so a call that sets nothing is
    // noticed.
    long read = -1;
    ASSERT_NO_THROW(read = lib.Read());
    ASSERT_EQ(read, 1);
    ASSERT_EQ(lib.Samples().size(), 1u);
    EXPECT_EQ(lib.Samples()[0].nId, 7);
    // A missing file in such a folder is still the ordinary 0 and not an exception.
    CWrkJigLIB missing(L"none.wlib", jiglib_kind::kWork, env);
    ASSERT_NO_THROW(read = missing.Read());
    EXPECT_EQ(read, 0);
}

TEST(JigLib, WritingOneKindKeepsTheOthersAndShrinkingLeavesOldSections) {
    LibFolder folder;
    {
        CWrkJigLIB jigs(L"m.wlib", jiglib_kind::kJig, folder.Env());
        jigs.Read();
        for (int i = 1; i <= 3; ++i) {
            const tagWrkJigInterface r = Sample(i, L"j", shape_kind::kBox);
            jigs.AddItem(&r);
        }
        jigs.Write();
    }
    {
        CWrkJigLIB works(L"m.wlib", jiglib_kind::kWork, folder.Env());
        // Read gives 1 because the file is there, although it holds no WORK section so far.
        ASSERT_EQ(works.Read(), 1);
        const tagWrkJigInterface r = Sample(1, L"w", shape_kind::kBox);
        works.AddItem(&r);
        works.Write();
    }
    {
        CWrkJigLIB jigs(L"m.wlib", jiglib_kind::kJig, folder.Env());
        ASSERT_EQ(jigs.Read(), 1);
        ASSERT_EQ(jigs.Samples().size(), 3u);
        // DeleteItem goes by the sample's number, not its position, and returns the form of what
        // it removed, or 0 when no sample has that number.
        EXPECT_EQ(jigs.DeleteItem(2), shape_kind::kBox);
        EXPECT_EQ(jigs.DeleteItem(42), 0);
        jigs.Write();
    }
    const std::string text = folder.Read("m.wlib");
    EXPECT_NE(text.find("<WORK0>"), std::string::npos);
    // Samples 1 and 3 are now written as JIG0 and JIG1 with a count of 2. The old JIG2 stays in
    // the file, and the count alone keeps it from being read.
    EXPECT_NE(text.find("<JIG2>"), std::string::npos); // left behind, not read
    CWrkJigLIB jigs(L"m.wlib", jiglib_kind::kJig, folder.Env());
    ASSERT_EQ(jigs.Read(), 1);
    ASSERT_EQ(jigs.Samples().size(), 2u);
    EXPECT_EQ(jigs.Samples()[1].nId, 3);
    // The deleted 2 is the lowest number not in use, so it is offered again.
    EXPECT_EQ(jigs.FreeNumber(), 2);
}

TEST(JigLib, ASampleOfTheSameNumberIsReplacedOnlyOnYes) {
    LibFolder folder;
    CWrkJigLIB lib(L"m.wlib", jiglib_kind::kWork, folder.Env());
    // Numbers 1, 2 and 4 leave a gap, so the free number is 3 and not 5.
    for (const auto& [id, name] : {std::pair{1, L"first"}, std::pair{2, L"second"}, std::pair{4, L"fourth"}}) {
        const tagWrkJigInterface r = Sample(id, name, shape_kind::kBox);
        lib.AddItem(&r);
    }
    EXPECT_EQ(lib.FreeNumber(), 3);
    folder.answer = false;
    const tagWrkJigInterface other = Sample(2, L"other", shape_kind::kCylinder);
    lib.AddItem(&other);
    ASSERT_EQ(folder.questions.size(), 1u);
    // The question begins with the number that is already taken.
    EXPECT_EQ(folder.questions[0].substr(0, 1), L"2");
    EXPECT_EQ(lib.Samples()[1].strComment, L"second");
    folder.answer = true;
    lib.AddItem(&other);
    // A yes replaces the sample at its old position: there are still three, and the second one has
    // the new name and form.
    ASSERT_EQ(lib.Samples().size(), 3u);
    EXPECT_EQ(lib.Samples()[1].strComment, L"other");
    EXPECT_EQ(lib.Samples()[1].nForm, shape_kind::kCylinder);
    EXPECT_EQ(lib.AddItem(nullptr), -1);
    // A long name is cut to the record's 63 characters.
    tagWrkJigInterface r = Sample(5, std::wstring(80, L'n'), shape_kind::kBox);
    EXPECT_EQ(WjRecordComment(r).size(), 63u);
}

// The record keeps its name as UTF-16: a character beyond U+FFFF as its pair, and a pair that
// does not fit in the 63 units is left out whole.
TEST(JigLib, RecordNamesKeepCharactersBeyondTheBasicPlane) {
    // U+20BB7 less 0x10000 is 0x10BB7. Its upper ten bits, 0x42, give 0xD842 and its lower ten,
    // 0x3B7, give 0xDFB7. The record stores each unit with its low byte first, starting at
    // block[0].
    const tagWrkJigInterface r = Sample(1, L"\U00020BB7 jig", shape_kind::kBox);
    EXPECT_EQ(r.block[0] | r.block[1] << 8, 0xD842);
    EXPECT_EQ(r.block[2] | r.block[3] << 8, 0xDFB7);
    EXPECT_EQ(WjRecordComment(r), L"\U00020BB7 jig");
    // 62 + 2 = 64 units are one too many. The pair is dropped whole, so unit 62, in bytes 124 and
    // 125, is the end mark and not half a pair.
    const tagWrkJigInterface full = Sample(2, std::wstring(62, L'n') + L"\U00020BB7", shape_kind::kBox);
    EXPECT_EQ(WjRecordComment(full), std::wstring(62, L'n'));
    EXPECT_EQ(full.block[124] | full.block[125] << 8, 0);
}

TEST(JigLib, WithOneFixedFileEveryMachineSharesIt) {
    LibFolder folder;
    JigLibEnv env = folder.Env();
    // With perMachine at 0, libPath names the file itself and the machine's file name is ignored.
    // With 1 it is a folder, and when it is empty the data folder takes its place.
    env.perMachine = 0;
    env.libPath = (folder.dir / "all.wlib").wstring();
    EXPECT_EQ(CWrkJigLIB(L"mill.wlib", jiglib_kind::kJig, env).Path(), env.libPath);
    env.perMachine = 1;
    env.libPath.clear();
    env.dataFolder = L"/home/u/data";
    EXPECT_EQ(CWrkJigLIB(L"mill.wlib", jiglib_kind::kWork, env).Path(), L"/home/u/data/mill.wlib");
    // A number that stands for no kind has no section name.
    EXPECT_EQ(CWrkJigLIB(L"x", 4, env).Section(), L"");
}

// Plays the kernel's list of samples: a reset goes back to the start, each further call hands out
// one name with its comment, and 0 marks the end. It also logs the calls, so a test can see that a
// session is opened and closed in pairs.
class SampleKernel : public shapefake::FakeShapeKernel {
public:
    long guiInitSampleWJ() override { return initResult; }
    void guiTermSampleWJ() override { ++terms; }
    void guiResetSampleWJ(long kind) override {
        resets.push_back(kind);
        at = 0;
    }
    long guiGetNextSampleWJ(long, tagGUIPackParams* pack) override {
        if (at >= names.size()) return 0;
        Put(pack->szText[0], names[at]);
        Put(pack->szText[1], L"comment " + names[at]);
        ++at;
        return 1;
    }
    long guiGetSampleWJ(long kind, const wchar_t* name, long, tagGUIPackParams* pack) override {
        asked.push_back(name);
        PackIntSlot(*pack, 0) = static_cast<int32_t>(shape_kind::kBox);
        // The value grows with each request, 10 for the first and 20 for the second, so a test can
        // tell which request filled a sample.
        pack->dValue[0] = 10.0 * static_cast<double>(asked.size());
        (void)kind;
        return 1;
    }
    // Copies one unit per character, so the text must not go beyond U+FFFF and must fit in the
    // slot.
    static void Put(char16_t* out, const std::wstring& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            out[i] = static_cast<char16_t>(text[i]);
    }
    long initResult = 0;
    int terms = 0;
    std::vector<long> resets;
    std::vector<std::wstring> names;
    std::vector<std::wstring> asked;
    std::size_t at = 0;
};

TEST(JigLib, ImportsTheKernelsSamples) {
    LibFolder folder;
    SampleKernel kernel;
    kernel.names = {L"12", L"B7"};
    JigLibEnv env = folder.Env();
    env.kernel = &kernel;
    CWrkJigLIB lib(L"m.wlib", jiglib_kind::kJig, env);
    ASSERT_EQ(lib.ImportSamples(), 1);
    // The list is walked from the start twice, but each sample's shape is asked for just once.
    EXPECT_EQ(kernel.resets, (std::vector<long>{1, 1}));
    EXPECT_EQ(kernel.terms, 1);
    ASSERT_EQ(lib.Samples().size(), 2u);
    // The sample's name becomes its number where it is one: "12" gives 12, while "B7" gives 0.
    EXPECT_EQ(lib.Samples()[0].nId, 12);
    EXPECT_EQ(lib.Samples()[1].nId, 0);
    EXPECT_EQ(lib.Samples()[1].strComment, L"comment B7");
    EXPECT_EQ(lib.Samples()[1].dParam[0], 20.0);
    EXPECT_EQ(kernel.asked, (std::vector<std::wstring>{L"12", L"B7"}));
    EXPECT_TRUE(lib.Modified());
    // No samples, or no sample file: nothing imported, nothing to write.
    SampleKernel empty;
    env.kernel = &empty;
    CWrkJigLIB none(L"n.wlib", jiglib_kind::kWork, env);
    EXPECT_EQ(none.ImportSamples(), 0);
    // An empty list still had a successful start, so the session has to be ended.
    EXPECT_EQ(empty.terms, 1);
    EXPECT_FALSE(none.Modified());
    // After a failed start there is nothing to end, so the count of terms stays at 1.
    empty.initResult = -1960;
    EXPECT_EQ(none.ImportSamples(), 0);
    EXPECT_EQ(empty.terms, 1);
}

TEST(JigLib, NumbersBeyondTheirRangeStayAtItsEnd) {
    // Wrapped to 32 bits, 2^32 + 1 read as sample 1 and 2^32 + 8451 as a box.
    LibFolder folder;
    folder.Write("m.wlib", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WRKJIG>\n"
                           "  <CHUCK><ID>2</ID></CHUCK>\n"
                           "  <CHUCK0><ID>4294967297</ID><FORM>4294975747</FORM>"
                           "<JAWFORM>-4294958845</JAWFORM></CHUCK0>\n"
                           "  <CHUCK1><ID>1</ID><FORM>8451</FORM></CHUCK1>\n"
                           "</WRKJIG>\n");
    // -4294958845 is -2^32 + 8451, so the jaw kind would wrap to 8451 as well. The values are held
    // at the end of the range on their own side.
    CWrkJigLIB lib(L"m.wlib", jiglib_kind::kChuck, folder.Env());
    ASSERT_EQ(lib.Read(), 1);
    ASSERT_EQ(lib.Samples().size(), 2u);
    EXPECT_EQ(lib.Samples()[0].nId, INT32_MAX);
    EXPECT_EQ(lib.Samples()[0].nForm, INT32_MAX);
    EXPECT_EQ(lib.Samples()[0].nJawForm, INT32_MIN);
    // Just the second sample is a box; a wrapped form would have made it two.
    EXPECT_EQ(lib.CountOfKind(shape_kind::kBox), 1);

    // Sample names of the kernel too long for a number.
    SampleKernel kernel;
    // The first name is too long even for 64 bits, the second fits in 64 but not in 32, and the
    // third is the largest valid number and must pass unchanged.
    kernel.names = {L"99999999999999999999", L"-99999999999", L"2147483647"};
    JigLibEnv env = folder.Env();
    env.kernel = &kernel;
    CWrkJigLIB imported(L"i.wlib", jiglib_kind::kWork, env);
    ASSERT_EQ(imported.ImportSamples(), 1);
    ASSERT_EQ(imported.Samples().size(), 3u);
    EXPECT_EQ(imported.Samples()[0].nId, INT32_MAX);
    EXPECT_EQ(imported.Samples()[1].nId, INT32_MIN);
    EXPECT_EQ(imported.Samples()[2].nId, INT32_MAX);
}

TEST(JigLib, AFilePathLongerThanTheRecordIsNotHandedOutCut) {
    // Cut to the record's 259 units, the path would name another shape file.
    const std::string tooLong = "/samples/" + std::string(250, 'a') + ".stl";
    const std::string longest = "/samples/" + std::string(246, 'b') + ".stl";
    LibFolder folder;
    const auto sample = [](int i, const std::string& path) {
        const std::string section = "CHUCK" + std::to_string(i);
        return "  <" + section + "><ID>" + std::to_string(i + 1) + "</ID><FORM>11904</FORM><FILE>" + path +
               "</FILE><JAWFORM>11904</JAWFORM><JAWFILE>" + path + "</JAWFILE></" + section + ">\n";
    };
    folder.Write("m.wlib",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WRKJIG>\n  <CHUCK><ID>2</ID></CHUCK>\n" +
                     sample(0, tooLong) + sample(1, longest) + "</WRKJIG>\n");
    CWrkJigLIB lib(L"m.wlib", jiglib_kind::kChuck, folder.Env());
    ASSERT_EQ(lib.Read(), 1);
    tagWrkJigInterface cut{};
    cut.id = 1;
    // The sample is still found and its form filled in; just the two paths are left empty, so a
    // caller has to expect a file shape without a file.
    ASSERT_EQ(lib.GetItem(-1, &cut), 0);
    EXPECT_EQ(cut.form, 11904);
    EXPECT_EQ(WjRecordText(cut.path, kWorkPathLen), L"");
    EXPECT_EQ(WjRecordText(cut.jawpath, kWorkPathLen), L"");
    tagWrkJigInterface whole{};
    whole.id = 2;
    ASSERT_EQ(lib.GetItem(-1, &whole), 0);
    EXPECT_EQ(WjRecordText(whole.path, kWorkPathLen), std::wstring(longest.begin(), longest.end()));
    EXPECT_EQ(WjRecordText(whole.jawpath, kWorkPathLen), std::wstring(longest.begin(), longest.end()));
    EXPECT_EQ(lib.Samples()[0].strFile, std::wstring(tooLong.begin(), tooLong.end()))
        << "the library keeps it";
}

} // namespace
