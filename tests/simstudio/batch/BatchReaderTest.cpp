#include "BatchTestSupport.h"

#include "simstudio/batch/BatchReader.h"

namespace {

using QXBATCH::CBCommand;

class BatchReader : public BatchTest {
protected:
    int Read(const std::string& text) {
        const std::wstring path = Write("job.bat", text);
        Batch().SetBatchFile(path, path);
        return Batch().ReadFile();
    }
};

TEST_F(BatchReader, SplitsKeywordArgumentsCommentAndKeepsTheWholeLine) {
    ASSERT_EQ(Read("  CUT   a.nc  # run\n"), 1);
    ASSERT_EQ(Batch().CommandCount(), 1u);
    const CBCommand& c = Cmd(0);
    EXPECT_EQ(c.Code(), 11);
    EXPECT_EQ(c.Arguments(), std::vector<std::wstring>{L"a.nc"});
    EXPECT_EQ(c.Comment(), L"# run");
    EXPECT_EQ(c.LineText(), L"  CUT   a.nc  # run");
    EXPECT_EQ(c.LineNumber(), 1);
}

TEST_F(BatchReader, KeywordsAreCaseSensitiveAndAnUnknownFirstWordIsAnArgument) {
    ASSERT_EQ(Read("cut a.nc\n"), 1);
    EXPECT_EQ(Cmd(0).Code(), -1);
    EXPECT_EQ(Cmd(0).Arguments(), (std::vector<std::wstring>{L"cut", L"a.nc"}));
}

TEST_F(BatchReader, SharedShortWordsGiveTheFirstCode) {
    struct Case {
        const char* word;
        int code;
    } cases[] = {{"LIGS", 17},          {"LOADIGS", 18}, {"APR", 52}, {"APPROACH", 53}, {"EXIT", 0},
                 {"ULWORKJIG_ALL", 94}, {"PROMPT", 95},  {"RP1", 3},  {"CSZ", 67},      {"P", 74}};
    std::string text;
    for (const Case& c : cases)
        text += std::string(c.word) + " x\n";
    ASSERT_EQ(Read(text), 1);
    ASSERT_EQ(Batch().CommandCount(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Cmd(i).Code(), cases[i].code) << cases[i].word;
}

TEST_F(BatchReader, IdeographicSpacesAreTrimmedFromWords) {
    // U+3000 is 0x81 0x40 in code page 932.
    ASSERT_EQ(Read("CUT\x81\x40 \x81\x40\x81\x40\x61.nc\x81\x40\n\x81\x40\n"), 1);
    ASSERT_EQ(Batch().CommandCount(), 2u);
    EXPECT_EQ(Cmd(0).Code(), 11);
    EXPECT_EQ(Cmd(0).Arguments(), std::vector<std::wstring>{L"a.nc"});
    EXPECT_EQ(Cmd(1).Code(), -1);
    EXPECT_TRUE(Cmd(1).Arguments().empty());
}

TEST_F(BatchReader, QuotedWordsKeepBlanksAndHashes) {
    ASSERT_EQ(Read("LOADSTL \"my part#1.stl\" 1 2 3\nPRINT A\"B C\"\n"), 1);
    EXPECT_EQ(Cmd(0).Arguments(), (std::vector<std::wstring>{L"my part#1.stl", L"1", L"2", L"3"}));
    EXPECT_TRUE(Cmd(0).Comment().empty());
    EXPECT_EQ(Cmd(1).Arguments(), std::vector<std::wstring>{L"AB C"});
}

// An editor that saves UTF-8 marks the file so; read as code page 932 its first keyword would be
// unknown and that line skipped, and its other texts garbled.
TEST_F(BatchReader, AFileMarkedAsUtf8IsReadAsUtf8) {
    ASSERT_EQ(Read("\xEF\xBB\xBFPRINT \xE5\x87\xBA\xE5\x8A\x9B\r\nCUT a.nc\r\n"), 1);
    ASSERT_EQ(Batch().CommandCount(), 2u);
    EXPECT_EQ(Cmd(0).Code(), 74);
    EXPECT_EQ(Cmd(0).Arguments(), std::vector<std::wstring>{L"\u51FA\u529B"});
    EXPECT_EQ(Cmd(0).LineText(), L"PRINT \u51FA\u529B");
    EXPECT_EQ(Cmd(1).Code(), 11);
    // Without the mark the same bytes are code page 932 text.
    ASSERT_EQ(Read("PRINT \x8F\x6F\x97\xCD\n"), 1);
    EXPECT_EQ(Cmd(2).Arguments(), std::vector<std::wstring>{L"\u51FA\u529B"});
}

// A file saved as UTF-16 reads as one character a line in code page 932: every line would be skipped
// as unknown and the batch end as if it had run. It is refused from its first character.
TEST_F(BatchReader, AFileMarkedAsUtf16IsRefused) {
    for (const std::string mark : {"\xFF\xFE", "\xFE\xFF"}) {
        const bool little = mark[0] == '\xFF';
        std::string text = mark;
        for (const char c : std::string("PRINT a\r\n")) {
            text += little ? std::string{c, '\0'} : std::string{'\0', c};
        }
        host.log.clear();
        Batch().Clear();
        EXPECT_EQ(Read(text), 0) << little;
        EXPECT_EQ(Batch().CommandCount(), 0u) << little;
        ASSERT_FALSE(host.log.empty());
        EXPECT_NE(host.log.back().find(L"line 1, column 1"), std::wstring::npos)
            << RecordingHost::Text(host.log.back());
    }
}

TEST_F(BatchReader, EveryLineBecomesACommandAndTheLastNeedsNoLineFeed) {
    ASSERT_EQ(Read("\n# note\nEXIT"), 1);
    ASSERT_EQ(Batch().CommandCount(), 3u);
    EXPECT_EQ(Cmd(0).Code(), -1);
    EXPECT_EQ(Cmd(1).Comment(), L"# note");
    EXPECT_EQ(Cmd(2).Code(), 0);
    EXPECT_EQ(Cmd(2).LineNumber(), 3);
}

// The file is read as text: a return before the line feed is the line end's, and one more return
// before that ends the line too, so neither becomes part of the last word.
TEST_F(BatchReader, ReturnsBeforeTheLineFeedEndTheLine) {
    ASSERT_EQ(Read("CUT a.nc\r\nCUT b.nc\r\r\nCUT \"c.nc\"\r\r\n"), 1);
    ASSERT_EQ(Batch().CommandCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::wstring name = std::wstring(1, static_cast<wchar_t>(L'a' + i)) + L".nc";
        EXPECT_EQ(Cmd(i).Arguments(), std::vector<std::wstring>{name}) << i;
        EXPECT_EQ(Cmd(i).LineText().find(L'\r'), std::wstring::npos) << i;
    }
}

TEST_F(BatchReader, EmptyFileReadsAsNoLines) {
    EXPECT_EQ(Read(""), 1);
    EXPECT_EQ(Batch().CommandCount(), 0u);
}

TEST_F(BatchReader, MissingFileOrPathReadsNothing) {
    // A batch that does not start says which file it could not open.
    for (const std::wstring& path : {Path("none.bat"), Path("")}) {
        host.log.clear();
        host.calls.clear();
        Batch().SetBatchFile(path, path);
        EXPECT_EQ(Batch().ReadFile(), 0);
        EXPECT_EQ(Batch().CommandCount(), 0u);
        EXPECT_EQ(host.log, std::vector<std::wstring>{L"#-3"});
        EXPECT_TRUE(host.Called("guiBatchSetDetailString(" + RecordingHost::Text(path) + ")"));
    }
    host.log.clear();
    Batch().SetBatchFile(L"", L"");
    EXPECT_EQ(Batch().ReadFile(), 0);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(BatchReader, RefusedTextEndsTheReadingAndNamesItsLineAndColumn) {
    struct Case {
        const char* text;
        std::size_t commands;
        const wchar_t* where;
    } cases[] = {
        {"PRINT a\nLOADSTL \"open\nPRINT b\n", 2, L"line 2, column 14"}, // the line end inside quotes
        {"PRINT \"a\"b\n", 1, L"line 1, column 10"},                     // text right after a quote
        {"PRINT a\rCUT a.nc\n", 1, L"line 1, column 9"},                  // a return inside the line
    };
    for (const Case& c : cases) {
        host.log.clear();
        Batch().Clear();
        EXPECT_EQ(Read(c.text), 0) << c.text;
        EXPECT_EQ(Batch().CommandCount(), c.commands) << c.text;
        ASSERT_FALSE(host.log.empty());
        EXPECT_NE(host.log.back().find(c.where), std::wstring::npos) << RecordingHost::Text(host.log.back());
    }
}

TEST_F(BatchReader, BatchFileSetsFolderAndStem) {
    Batch().SetBatchFile(L"/jobs/day 1/job.v2.bat", L"/tmp/converted.bat");
    EXPECT_EQ(Batch().State().BatchFolder, L"/jobs/day 1\\");
    EXPECT_EQ(Batch().State().BatchStem, L"job.v2");
    EXPECT_EQ(Batch().ReadPath(), L"/tmp/converted.bat");
}

} // namespace
