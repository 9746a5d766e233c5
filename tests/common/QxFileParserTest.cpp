/*
 * Feeds characters to a line parser and compares the events its handler receives, in order. A line
 * arrives as its tokens first and then as the whole line, with quotes removed from the tokens but
 * kept in the line. Feed drives PutChar directly, while ReadFile takes the text from a file and
 * adds the begin and end events. A refused character leaves the context in an error that lasts
 * until Reset.
 */
#include "common/QxFileParser.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every event as text: B, F, T:<token>, E:<line>.
class RecordingHandler : public CQxFileHandler {
public:
    void OnBeginFile() override { events.push_back(L"B"); }
    void OnEndFile() override { events.push_back(L"F"); }
    void OnToken(const wchar_t* token) override { events.push_back(std::wstring(L"T:") + token); }
    void OnEndOfLine(const wchar_t* line) override { events.push_back(std::wstring(L"E:") + line); }
    std::vector<std::wstring> events;
};

// Feeds the characters; the number fed before the first error, or -1 when all were taken.
int Feed(CQxFileContext& context, const std::wstring& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!context.PutChar(text[i])) return static_cast<int>(i);
    }
    return -1;
}

TEST(QxFileParser, TokenTable) {
    struct Case {
        std::wstring input;
        std::vector<std::wstring> events;
        int failsAt = -1;
    };
    // A run of blanks between tokens separates once, but a blank before the line end still yields
    // an empty last token. A # ends the token before it and takes the rest of the line, quotes
    // included. In "x y"z the z at index 5 is refused, as text may not directly follow a closing
    // quote. A CR itself is taken and the character after it is refused unless it is LF, hence 2
    // for A\rB.
    const std::vector<Case> cases = {
        {L"OPEN \"a b\" # c\n", {L"T:OPEN", L"T:a b", L"T:# c", L"E:OPEN \"a b\" # c"}},
        {L"A\t   B\n", {L"T:A", L"T:B", L"E:A\t   B"}},
        {L"\n", {L"T:", L"E:"}},
        {L"A \n", {L"T:A", L"T:", L"E:A "}},
        {L"ab\"c d\"\n", {L"T:abc d", L"E:ab\"c d\""}},
        {L"\"x\"\n", {L"T:x", L"E:\"x\""}},
        {L"a#b \"c\"\n", {L"T:a", L"T:#b \"c\"", L"E:a#b \"c\""}},
        {L"A\r\nB\n", {L"T:A", L"E:A", L"T:B", L"E:B"}},
        {L"\"\" x\n", {L"T:", L"T:x", L"E:\"\" x"}},
        {L"\"x y\"z\n", {}, 5},
        {L"\"x\"\"\n", {}, 3},
        {L"\"open\n", {}, 5},
        {L"A\rB\n", {}, 2},
        {L"A\r\r\n", {}, 2},
    };
    for (const auto& c : cases) {
        RecordingHandler handler;
        CQxFileParser parser(new CQxFileContext(&handler));
        EXPECT_EQ(Feed(parser.Context(), c.input), c.failsAt) << c.input;
        if (c.failsAt < 0) {
            EXPECT_EQ(handler.events, c.events) << c.input;
            // Stays true even after the line feed was taken and the line delivered.
            EXPECT_TRUE(parser.Context().IsLinePending()) << c.input;
        }
    }
}

TEST(QxFileParser, ErrorStopsFurtherInput) {
    RecordingHandler handler;
    CQxFileContext context(&handler);
    EXPECT_EQ(Feed(context, L"\"x\"y"), 3);
    // A line feed is legal after a closing quote, so its refusal here comes from the earlier
    // error.
    EXPECT_FALSE(context.PutChar(L'\n'));
    context.Reset();
    EXPECT_EQ(Feed(context, L"ok\n"), -1);
    EXPECT_EQ(handler.events.back(), L"E:ok");
}

TEST(QxFileParser, ReadsFilesLineByLine) {
    testfiles::ScratchDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        std::vector<std::wstring> events;
    };
    // A line cut short is still delivered: RUN without a line end, and X "y" up to the refused z,
    // after which NEXT is not reported.
    const std::vector<Case> cases = {
        {"no final line end",
         "LOAD \"c:\\nc\\a b.nc\"\r\nRUN",
         true,
         {L"B", L"T:LOAD", L"T:c:\\nc\\a b.nc", L"E:LOAD \"c:\\nc\\a b.nc\"", L"T:RUN", L"E:RUN", L"F"}},
        {"Japanese in code page 932",
         "NAME \"\x8D\x48\x8B\xEF\"\r\n",
         true,
         {L"B", L"T:NAME", L"T:\u5DE5\u5177", L"E:NAME \"\u5DE5\u5177\"", L"F"}},
        {"lone CR", "A\rB\r\nC\r\n", false, {L"B", L"T:A", L"E:A", L"F"}},
        {"error delivers the unfinished line",
         "X \"y\"z\r\nNEXT\r\n",
         false,
         {L"B", L"T:X", L"T:y", L"E:X \"y\"", L"F"}},
    };
    for (const auto& c : cases) {
        testfiles::WriteBytes(dir.Path("job.txt"), c.bytes);
        RecordingHandler handler;
        CQxFileParser parser(new CQxFileContext(&handler));
        EXPECT_EQ(parser.ReadFile(dir.WPath("job.txt").c_str()), c.ok) << c.what;
        EXPECT_EQ(handler.events, c.events) << c.what;
    }

    RecordingHandler handler;
    CQxFileParser parser(new CQxFileContext(&handler));
    EXPECT_FALSE(parser.ReadFile(dir.WPath("missing.txt").c_str()));
    // Without an opened file not even the begin event is sent.
    EXPECT_TRUE(handler.events.empty());

    const bool abort = true;
    testfiles::WriteBytes(dir.Path("job.txt"), "A\r\nB\r\n");
    // With the flag already set no line is delivered, yet begin and end still come as a pair.
    EXPECT_FALSE(parser.ReadFile(dir.WPath("job.txt").c_str(), &abort));
    EXPECT_EQ(handler.events, (std::vector<std::wstring>{L"B", L"F"}));
}

TEST(QxFileParser, StatesAreSharedSingletons) {
    EXPECT_EQ(CStateNonEscaped::GetInstance(), CStateNonEscaped::GetInstance());
    EXPECT_NE(static_cast<CQxFileState*>(CStateAfterSP::GetInstance()),
              static_cast<CQxFileState*>(CStateAfterTAB::GetInstance()));
}

} // namespace
