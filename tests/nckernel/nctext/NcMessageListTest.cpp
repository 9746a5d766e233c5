/*
 * Drives the message list from posting to output: a code and its arguments are matched with a
 * definition and an installed text, pass the switches, and become a numbered node that can be
 * queued for display and written to the log. The fixture installs small text tables and a log file
 * for each test and takes them away again, because they are set through free functions and would
 * otherwise reach the next test. Tests change settings and run state directly and then post, since
 * a post acts on the values in force at that moment. The part trace and the message formatter are
 * also tested on their own.
 */
#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/nctext/NcMessageDefs.h"
#include "nckernel/nctext/NcMessageLog.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The texts differ in their conversions: two of different types, none at all, some that must stay
// as text, and one that a cause cannot fill.
const mlxConstLanguageTag kErrors[] = {
    {-2500, L"Tool %d broken at %s"},
    {-5100, L"Configurable warning"},
    {-1000, L"Fatal"},
    {-1996, L"Cannot read the file"},
    {-2501, L"%n%p%s"},
    {-1200, L"Cutting move without a feed: %s"},
};
const mlxConstLanguageTag kStrings[] = {{9074, L"Information %d"}};

// The base SetUp runs first because the log path is built from the inherited m_dir. TearDown goes
// the other way and resets the log name and the tables before the base class cleans up.
class MessageListTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        SetErrorMessLanguageTables(kErrors, static_cast<long>(std::size(kErrors)), nullptr, 0);
        SetMessLanguageTable(kStrings, 1);
        m_log = (m_dir / "messages.log").wstring();
        SetLogFileName(m_log);
    }
    void TearDown() override {
        SetLogFileName(L"");
        SetErrorMessLanguageTables(nullptr, 0, nullptr, 0);
        SetMessLanguageTable(nullptr, 0);
        NcKernelTest::TearDown();
    }
    // Closes the log before reading it, so call it after the last post whose line is to be
    // checked.
    std::string Log() {
        CloseMessageLogs();
        return ReadBytes(m_log);
    }
    std::wstring m_log;
};

TEST_F(MessageListTest, DefinitionTableHasEveryCodeOnce) {
    ASSERT_EQ(GetNcMessageDefCount(), static_cast<size_t>(kNcMessageDefCount));
    // Lookup takes the first entry with a code, so a repeated code would hide its later entry.
    const NcMessageDef* defs = GetNcMessageDefs();
    std::set<int32_t> codes;
    for (size_t i = 0; i < GetNcMessageDefCount(); ++i) {
        EXPECT_LT(defs[i].code, 0) << i;
        // insert reports false in second when the code is already in the set, which catches a
        // repeat at the index where it occurs.
        EXPECT_TRUE(codes.insert(defs[i].code).second) << "code " << defs[i].code << " repeated at " << i;
        // Comparing addresses shows that the lookup returns the table's own entry and not merely
        // one with equal values.
        EXPECT_EQ(FindMessageDef(0, defs[i].code), &defs[i]) << defs[i].code;
    }
    EXPECT_EQ(codes.size(), static_cast<size_t>(kNcMessageDefCount));
    const NcMessageDef* d = FindMessageDef(0, -5048);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Category(), 1);
    EXPECT_EQ(d->Attribute(), 1);
    EXPECT_TRUE(d->IsConfigurable());
    EXPECT_EQ(FindMessageDef(0, -6022)->Setting(), 0);
    EXPECT_EQ(FindMessageDef(0, -1000)->Category(), 127);
    EXPECT_EQ(FindMessageDef(0, -1006), nullptr);
    EXPECT_EQ(FindMessageDef(1, -1), nullptr);
}

TEST_F(MessageListTest, AlarmIsStoredNumberedQueuedAndLogged) {
    // The return value is the serial, which counts from 1, while FindMessageByNumber counts shown
    // messages from 0. The first message is therefore number 0 and serial 1.
    EXPECT_EQ(PostNcMessage(-2500, 0, 438, 0, 7, L"X10"), 1);
    const NcMessageNode* node = FindMessageByNumber(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->serial, 1);
    EXPECT_EQ(node->msg.kind, 2);
    EXPECT_EQ(node->msg.category, 3);
    EXPECT_EQ(std::wstring(node->msg.text), L"Tool 7 broken at X10");
    EXPECT_EQ(GetDisplayQueueCount(), 1);
    // The queue hands out the stored node itself, not a copy.
    EXPECT_EQ(PopDisplayMessage(), node);

    // The origin packs two numbers: the low bits appear as F in the log and the bits from 24 up as
    // I, so 457 | 1 << 24 is logged as F:457, I:1.
    EXPECT_EQ(PostNcMessage(-2500, 0, 457 | 1 << 24, 0, 1, L"Y"), 2);
    const std::string log = Log();
    EXPECT_NE(log.find("Tool 7 broken at X10  [E:-2500, F:438, I:0]\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[E:-2500, F:457, I:1]"), std::string::npos) << log;
}

TEST_F(MessageListTest, TheLogOnDiskHoldsEveryLineWhileItStaysOpen) {
    // A run that ends without closing the log (a crash) must leave the lines posted so far, after
    // what the file held before.
    SetLogFileName(L"");
    // The earlier content is written while the log name points elsewhere. Setting the name again
    // must then append to the file and not truncate it.
    std::ofstream(std::filesystem::path(m_log), std::ios::binary) << "earlier\r\n";
    SetLogFileName(m_log);
    ASSERT_GT(PostNcMessage(-2500, 0, 438, 0, 7, L"X10"), 0);
    EXPECT_EQ(ReadBytes(m_log), "earlier\r\nTool 7 broken at X10  [E:-2500, F:438, I:0]\r\n");
    // U+30AD must reach the file as its two Shift-JIS bytes, 83 and 4C.
    ASSERT_GT(PostNcMessage(-2500, 0, 438, 0, 8, L"\x30ad"), 0);
    EXPECT_EQ(ReadBytes(m_log), "earlier\r\nTool 7 broken at X10  [E:-2500, F:438, I:0]\r\n"
                                "Tool 8 broken at \x83\x4c  [E:-2500, F:438, I:0]\r\n");

    // A rerun's log starts empty and is on disk as soon as its first line is.
    RestartMessageLog();
    EXPECT_EQ(ReadBytes(m_log), "");
    ASSERT_GT(PostNcMessage(-2500, 0, 438, 0, 9, L"Y"), 0);
    EXPECT_EQ(ReadBytes(m_log), "Tool 9 broken at Y  [E:-2500, F:438, I:0]\r\n");
    EXPECT_EQ(Log(), "Tool 9 broken at Y  [E:-2500, F:438, I:0]\r\n");
}

TEST_F(MessageListTest, ALogThatCannotBeOpenedIsTriedAgainAtTheNextLine) {
    SetLogFileName(L"");
    const std::filesystem::path folder = m_dir / "later";
    const std::wstring path = (folder / "m.log").wstring();
    SetLogFileName(path);
    // The folder does not exist yet, so this post is numbered but its line is lost: after the
    // second post the file holds only the line for B.
    ASSERT_GT(PostNcMessage(-2500, 0, 438, 0, 1, L"A"), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::create_directory(folder);
    ASSERT_GT(PostNcMessage(-2500, 0, 438, 0, 2, L"B"), 0);
    EXPECT_EQ(ReadBytes(path), "Tool 2 broken at B  [E:-2500, F:438, I:0]\r\n");
    // A folder in the log's place is never written into.
    SetLogFileName(m_dir.wstring());
    ASSERT_GT(PostNcMessage(-2500, 0, 438, 0, 3, L"C"), 0);
    SetLogFileName(L"");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir));
}

// A pipe in the part trace's place is no trace file: opening it for writing would hold the kernel
// until some reader came. A plain file opens.
TEST_F(MessageListTest, APipeInThePartTracesPlaceIsNotOpened) {
    const std::filesystem::path pipe = m_dir / "trace.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The open runs in its own thread so that the test can time it. The future returned by
    // std::async waits in its destructor, so even a failing test could not return while the open
    // was still blocked.
    auto opened = std::async(std::launch::async, [&] { return OpenPartTrace(pipe.wstring()); });
    if (opened.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        // A reader lets the waiting open finish, so that the test can fail instead of hanging.
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        opened.wait();
        ClosePartTrace();
        if (reader >= 0) ::close(reader);
        FAIL() << "opening the part trace waited for a reader of the pipe";
    }
    EXPECT_FALSE(opened.get());
    EXPECT_FALSE(PartTraceOpen());

    const std::wstring file = (m_dir / "trace.txt").wstring();
    EXPECT_TRUE(OpenPartTrace(file));
    WritePartTrace(L"T1");
    ClosePartTrace();
    // The trace holds exactly the two characters written, with no line ending or byte order mark
    // added.
    EXPECT_EQ(ReadBytes(file), "T1");
}

TEST_F(MessageListTest, FormatsAreCheckedAgainstTheArguments) {
    // Missing or mistyped arguments leave the conversions as text; nothing is read that was not passed.
    EXPECT_GT(PostNcMessage(-2500, 0, 1, 0), 0);
    EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.text), L"Tool %d broken at %s");
    // The arguments are swapped, so neither type fits its conversion and the whole format stays as
    // it is.
    EXPECT_GT(PostNcMessage(-2500, 0, 1, 0, L"seven", 7), 0);
    EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.text), L"Tool %d broken at %s");
    // The argument would suit %s, but %n and %p in front of it are not filled, so the text stays
    // unchanged as a whole.
    EXPECT_GT(PostNcMessage(-2501, 0, 1, 0, L"a"), 0);
    EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.text), L"%n%p%s");

    // %% uses no argument, while '*' uses one of its own: "%*d" with 5 and 12 prints 12 in a field
    // of five, with three spaces in front.
    struct Case {
        const wchar_t* format;
        std::wstring expected;
    } cases[] = {
        {L"%5.2f|%-4ld|%03d", L" 1.50|42  |007"},
        {L"%c%s%%", L"Oabc%"},
        {L"%x %I64d %ls", L"ff 123456789012 w"},
        {L"%*d", L"   12"},
    };
    const NcMessageArg a1[] = {1.5, 42, 7};
    const NcMessageArg a2[] = {L'O', L"abc"};
    const NcMessageArg a3[] = {255, 123456789012LL, L"w"};
    const NcMessageArg a4[] = {5, 12};
    // args and counts run parallel to cases, and the loop bound is fixed at 4, so a new row needs
    // an entry in each and a higher bound.
    const NcMessageArg* args[] = {a1, a2, a3, a4};
    const size_t counts[] = {3, 2, 3, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FormatNcMessage(cases[i].format, args[i], counts[i]), cases[i].expected) << cases[i].format;
}

TEST_F(MessageListTest, FieldWidthsFromArgumentsStayBounded) {
    // A message shows at most 255 characters: a '*' width or precision beyond that is bounded
    // instead of being handed on (a negated INT_MIN, a field of a hundred thousand characters).
    struct Case {
        const wchar_t* format;
        long long star;
        NcMessageArg value;
        std::wstring head;
        std::wstring tail;
    } cases[] = {
        {L"[%*d]", INT_MIN, 5, L"[5 ", L" ]"},
        {L"[%*s]", 100000, L"abc", L"[  ", L"abc]"},
        {L"[%-*s]", 100000, L"abc", L"[abc ", L" ]"},
        {L"[%.*s]", -3, L"abc", L"[abc]", L"[abc]"},
        {L"[%*d]", -1, 5, L"[5]", L"[5]"},
    };
    for (const Case& c : cases) {
        const NcMessageArg args[] = {c.star, c.value};
        const std::wstring text = FormatNcMessage(c.format, args, 2);
        // The limit of 400 leaves room for the bounded field and the brackets, yet is far below
        // the 100000 asked for.
        EXPECT_LE(text.size(), 400u) << c.format;
        EXPECT_EQ(text.substr(0, c.head.size()), c.head) << c.format;
        // Without this check a text shorter than the tail would make the unsigned subtraction
        // below wrap around.
        ASSERT_GE(text.size(), c.tail.size()) << c.format;
        EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail) << c.format;
    }
}

TEST_F(MessageListTest, SwitchesAndModes) {
    // A refused post gives -1 or 0 depending on what stopped it, and neither changes the total
    // count. The two rows with -1000 show that category 127 passes both silent evaluation and
    // log-only.
    struct Case {
        long code;
        long flags;
        uint32_t messFlags;
        bool noWarning;
        int silent;
        long expected; // -1, 0, or 1 for "stored"
    } cases[] = {
        {-5100, 0, 2, false, 0, -1}, // warnings switched off
        {-5100, 0, 0, true, 0, -1},  // nowarning switch
        {-5100, 0, 0, false, 1, 0},  // silent evaluation
        {-2500, 0, 0, false, 1, 0},  // alarm under silent evaluation
        {-1000, 0, 0, false, 1, 1},  // category 127 still stored
        {-6022, 0, 0, false, 0, 0},  // setting 0: off
        {-1006, 0, 0, false, 0, -1}, // no definition
        {9074, 0, 1, false, 0, 0},   // information switched off
        {0, 2, 0, false, 0, 0},      // log only
        {-1000, 2, 0, false, 0, 1},  // category 127 ignores log-only
    };
    for (const Case& c : cases) {
        // Each row sets all three switches, so nothing carries over from the row before.
        GetNcKernelSettings().messFlags24 = c.messFlags;
        GetNcKernelSettings().noWarning = c.noWarning;
        GetNcRunState().silentEvaluation = c.silent;
        const long before = GetMessageTotalCount();
        // Code 0 has no definition and takes its text from the argument, so it needs a string
        // where the other codes get a number.
        const long r = c.code == 0 ? PostNcMessage(c.code, 0, 1, c.flags, L"text")
                                   : PostNcMessage(c.code, 0, 1, c.flags, 5);
        if (c.expected == 1) {
            // The table's 1 only stands for "stored". The serial itself grows from row to row and
            // has to be one above the previous total.
            EXPECT_EQ(r, before + 1) << c.code;
        } else {
            EXPECT_EQ(r, c.expected) << c.code;
            EXPECT_EQ(GetMessageTotalCount(), before) << c.code;
        }
    }
}

TEST_F(MessageListTest, InformationKindsAndCauses) {
    EXPECT_EQ(PostNcMessage(9074, 0, 1, 0, 3), 1);
    EXPECT_EQ(GetLastPostedMessage()->msg.kind, 0);
    EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.text), L"Information 3");
    // The same information code gets kind 0 without flags and kind 3 with flag 32. Flag 64 gives
    // kind 4 to the plain text below.
    EXPECT_EQ(PostNcMessage(9074, 0, 1, 32, 3), 2);
    EXPECT_EQ(GetLastPostedMessage()->msg.kind, 3);
    // The text posted under code 0 is not treated as a format, so its "%s" survives.
    EXPECT_EQ(PostNcMessage(0, 0, 1, 64, L"plain %s"), 3);
    EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.text), L"plain %s");
    EXPECT_EQ(GetLastPostedMessage()->msg.kind, 4);

    // A related code without a definition still posts the message; the cause shows its number.
    EXPECT_EQ(PostNcMessage(-2500, -1006, 1, 0, 1, L"a"), 4);
    EXPECT_EQ(GetMessageTotalCount(), 4);
    const tagMessage& undefined = GetLastPostedMessage()->msg;
    EXPECT_EQ(std::wstring(undefined.text), L"Tool 1 broken at a");
    ASSERT_NE(undefined.cause, nullptr);
    EXPECT_EQ(undefined.cause->related, -1006);
    EXPECT_EQ(std::wstring(undefined.cause->text), L"E-1006");

    // The word text and the origin have to be set before the post, which saves them in the cause.
    SetMessageWordText(L"C:\\x.nc");
    SetMessageOrigin(159 | 1 << 24);
    EXPECT_EQ(PostNcMessage(-1996, -5, 332 | 3 << 24, 1), 5);
    const tagMessage& m = GetLastPostedMessage()->msg;
    ASSERT_NE(m.cause, nullptr);
    EXPECT_EQ(m.cause->related, -5);
    EXPECT_EQ(m.cause->savedOrigin, 159 | 1 << 24);
    EXPECT_EQ(std::wstring(m.cause->savedText), L"C:\\x.nc");
    EXPECT_EQ(m.execOffset, 0);
    EXPECT_EQ(m.toolPathRecord, -1);
    const std::string log = Log();
    // The cause's line shows the saved origin, 159 and 1, and not the 332 and 3 that the message
    // itself was posted with.
    EXPECT_NE(log.find("--- E-5  [E:-5, F:159, I:1]    ==> C:\\x.nc"), std::string::npos) << log;
}

TEST(MessageFormat, PlainTextLeavesOutEveryConversion) {
    // Removing a conversion also tidies what surrounds it: a colon left at the end goes, and two
    // spaces become one, as in "Tool broken at". A colon inside the text stays, "%%" becomes a
    // single '%', and a lone '%' at the end is dropped.
    const struct {
        const wchar_t* format;
        const wchar_t* shown;
    } cases[] = {
        {L"Cutting move without a feed: %s", L"Cutting move without a feed"},
        {L"Tool %d broken at %s", L"Tool broken at"},
        {L"The tool report cannot be written (error %ld).", L"The tool report cannot be written (error )."},
        {L"%-8.3f%I64d%*s%ls", L""},
        {L"100%% done", L"100% done"},
        {L"Plain text: kept", L"Plain text: kept"},
        {L"Cut %", L"Cut"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainMessageText(c.format), c.shown) << c.format;
}

TEST_F(MessageListTest, ACauseShowsItsTextWithoutUnfilledConversions) {
    // -1200 is only the related code here. Its text wants a string, but the post passes no
    // arguments, so the cause must do without the conversion.
    ASSERT_GT(PostNcMessage(-1996, -1200, 332 | 3 << 24, 1), 0);
    const tagMessage& m = GetLastPostedMessage()->msg;
    ASSERT_NE(m.cause, nullptr);
    EXPECT_EQ(std::wstring(m.cause->text), L"Cutting move without a feed");
    const std::string log = Log();
    EXPECT_NE(log.find("--- Cutting move without a feed  [E:-1200"), std::string::npos) << log;
    // This covers the whole log, so neither the message's line nor the cause's may contain a '%'.
    EXPECT_EQ(log.find('%'), std::string::npos) << log;
}

TEST_F(MessageListTest, PoolGrowsAndNumberingContinues) {
    SetLogFileName(L"");
    EXPECT_EQ(GetMessagePoolBlockCount(), 1u);
    long last = 0;
    // One block is there before the first post, and 501 messages must make the pool add a second.
    // The lookups below then have to find messages near both ends of the list.
    for (int i = 0; i < 501; ++i)
        last = PostNcMessage(-2500, 0, 1, 8, i, L"x");
    EXPECT_EQ(last, 501);
    EXPECT_EQ(GetMessagePoolBlockCount(), 2u);
    EXPECT_EQ(FindMessageByNumber(500)->serial, 501);
    EXPECT_EQ(FindMessageByNumber(3)->serial, 4);
    EXPECT_EQ(GetDisplayQueueCount(), 0); // flag 8: not queued
}

TEST_F(MessageListTest, ShowMaskClearAndQueueStayConsistent) {
    // With mask 4 only the alarms, kind 2, are shown. The warning keeps serial 2 but gets display
    // number -1, so the alarm with serial 3 moves up to number 1.
    SetMessageShowMask(4);
    EXPECT_EQ(PostNcMessage(-2500, 0, 1, 0, 1, L"a"), 1);
    EXPECT_EQ(PostNcMessage(-5100, 0, 1, 16), 2); // warning, queued by flag 16
    EXPECT_EQ(PostNcMessage(-2500, 0, 1, 0, 2, L"b"), 3);
    EXPECT_EQ(FindMessageBySerial(2)->displayNumber, -1);
    EXPECT_EQ(FindMessageByNumber(1)->serial, 3);
    EXPECT_EQ(FindMessageByNumber(2), nullptr);
    EXPECT_EQ(GetDisplayQueueCount(), 3);
    // One message is counted although there are two alarms, so the argument 2 selects the warning.
    EXPECT_EQ(GetMessageCount(2), 1);

    // Clearing warnings drops them from the queue too, so the queue never hands out a freed node.
    ClearMessageList(4);
    EXPECT_EQ(GetMessageTotalCount(), 2);
    EXPECT_EQ(GetDisplayQueueCount(), 2);
    EXPECT_EQ(PopDisplayMessage()->msg.kind, 2);
    // Serials close up after the removal: the second alarm was 3 and is now 2. Its text begins
    // with "Tool", while the warning's began with a C.
    EXPECT_EQ(FindMessageBySerial(2)->msg.text[0], L'T');
    // 31 sets the lowest five bits, one for each of the kinds 0 to 4.
    SetMessageShowMask(31);
    EXPECT_EQ(FindMessageByNumber(1)->serial, 2);

    const std::wstring longText(300, L'x');
    // The new serial is 3 because numbering continues from the two messages left. The text of 300
    // characters is cut to 255.
    EXPECT_EQ(PostNcMessage(0, 0, 1, 0, longText), 3);
    EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.text).size(), 255u);
}

TEST_F(MessageListTest, DisplayQueueRules) {
    // Neighbouring rows differ in one condition: the prompt lets a batch run queue messages again,
    // the category decides while a run stops at the break point, and without a run the break point
    // has no effect.
    struct Case {
        bool batch;
        long prompt;
        int RunMode;
        long breakPoint;
        long code;
        bool queued;
    } cases[] = {
        {true, 0, 0, 0, -2500, false},     {true, 1, 0, 0, -2500, true},
        {false, 0, 1201, 4, -1001, false}, // category 0 while stopping by break point 4
        {false, 0, 1201, 4, -2500, true},  // category 3 still shown
        {false, 0, 0, 4, -1001, true},     // not running
    };
    for (const Case& c : cases) {
        GetNcKernelSettings().batchMode = c.batch;
        GetNcKernelSettings().batchPrompt = c.prompt;
        GetNcRunState().RunMode = c.RunMode;
        GetNcKernelSettings().stdBreakPoint = c.breakPoint;
        // The queue is emptied for each row, so its count is 0 or 1 and tells about this post
        // alone.
        ClearMessageQueue();
        // The message must be stored even where it is not queued.
        ASSERT_GT(PostNcMessage(c.code, 0, 1, 4, 1, L"a"), 0);
        EXPECT_EQ(GetDisplayQueueCount(), c.queued ? 1 : 0) << c.code << " " << c.breakPoint;
    }
}

TEST_F(MessageListTest, PositionsAndFlaggedText) {
    // Flag 128 marks the message whose text TakeLastFlaggedMessageText hands out below.
    const long serial = PostNcMessage(-2500, 0, 1, 128, 1, L"a");
    const double pos[3] = {1, 2, 3};
    EXPECT_EQ(SetMessagePosition(serial, pos, 9), 0);
    EXPECT_EQ(FindMessageBySerial(serial)->msg.hasPosition, 1);
    // Only the serial of a stored message is accepted: 0 lies before the first and serial + 1
    // behind the last. A missing position is refused as well.
    EXPECT_EQ(SetMessagePosition(0, pos, 9), -1);
    EXPECT_EQ(SetMessagePosition(serial + 1, pos, 9), -1);
    EXPECT_EQ(SetMessagePosition(serial, nullptr, 9), -1);
    EXPECT_EQ(std::wstring(TakeLastFlaggedMessageText()), L"Tool 1 broken at a");
    // Taking the text also clears it, so a second call gives null.
    EXPECT_EQ(TakeLastFlaggedMessageText(), nullptr);
    // This comes last because posting fails with -1 once the list has been freed.
    FreeMessageList();
    EXPECT_EQ(PostNcMessage(-2500, 0, 1, 0), -1);
}

TEST_F(MessageListTest, OffendingWordIsSetOrAppendedUpToTheBlockEnd) {
    LoadText("G01 X1\nY2 Z3\n");
    const std::wstring main = MainText();
    const int64_t second =
        static_cast<int64_t>(main.find(L"Y2")) + 1; // buffer offsets start behind the guard
    // Offset 1 is the first character of the text. The word runs to the end of that block and
    // leaves out the line break.
    SetMessageWord(1);
    EXPECT_EQ(GetMessageWordText(), L"G01 X1");
    // The second block is joined on without a separator, hence "X1Y2".
    AppendMessageWord(second);
    EXPECT_EQ(GetMessageWordText(), L"G01 X1Y2 Z3");
    SetMessageWord(second);
    EXPECT_EQ(GetMessageWordText(), L"Y2 Z3");
    // Appending never lets the word grow past 511 characters.
    SetMessageWordText(std::wstring(509, L'A'));
    AppendMessageWord(second);
    EXPECT_EQ(GetMessageWordText(), std::wstring(509, L'A') + L"Y2");
}

TEST_F(MessageListTest, EveryDefinitionPostsTheTextInstalledForItsCode) {
    // A text per definition, the table in reverse order so that no definition finds its text by
    // its own position; the log shows the same text with the code's tag.
    const NcMessageDef* defs = GetNcMessageDefs();
    const size_t n = GetNcMessageDefCount();
    std::vector<std::wstring> texts;
    // The table below stores pointers into these strings, so texts must be complete before the
    // table is built and must stay unchanged while the table is installed.
    texts.reserve(n);
    for (size_t i = 0; i < n; ++i)
        texts.push_back(L"text " + std::to_wstring(-defs[i].code) + L" of %s");
    std::vector<mlxConstLanguageTag> table;
    // The index is tested before it is lowered, so the loop covers n - 1 down to 0 without an
    // unsigned value passing below zero unnoticed.
    for (size_t i = n; i-- > 0;)
        table.push_back({defs[i].code, texts[i].c_str()});
    SetErrorMessLanguageTables(table.data(), static_cast<long>(n), nullptr, 0);

    std::vector<std::string> expectedLines;
    for (size_t i = 0; i < n; ++i) {
        const NcMessageDef& d = defs[i];
        const long serial = PostNcMessage(d.code, 0, 438 | 2 << 24, 1, L"w");
        if (d.Setting() == 0) {
            EXPECT_EQ(serial, 0) << d.code; // switched off: nothing shown, nothing logged
            continue;
        }
        ASSERT_GT(serial, 0) << d.code;
        const NcMessageNode* node = FindMessageBySerial(serial);
        ASSERT_NE(node, nullptr) << d.code;
        const std::string number = std::to_string(-d.code);
        EXPECT_EQ(std::wstring(node->msg.text), L"text " + std::to_wstring(-d.code) + L" of w");
        EXPECT_EQ(node->msg.code, d.code);
        // Bit 2 of the setting makes the message an alarm, kind 2. Any other setting that is not 0
        // gives a warning, kind 1.
        EXPECT_EQ(node->msg.kind, (d.Setting() & 2) ? 2 : 1) << d.code;
        EXPECT_EQ(node->msg.category, d.Category()) << d.code;
        // The lines are collected and compared after the loop, because reading the log through the
        // helper closes it.
        expectedLines.push_back("text " + number + " of w  [E:-" + number + ", F:438, I:2]\r\n");
    }
    const std::string log = Log();
    for (const std::string& line : expectedLines)
        EXPECT_NE(log.find(line), std::string::npos) << line;

    // Without a table every definition still posts, under its code alone.
    SetErrorMessLanguageTables(nullptr, 0, nullptr, 0);
    EXPECT_GT(PostNcMessage(-2525, 0, 0, 1, L"w"), 0);
    EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.text), L"E-2525");
}

} // namespace
