// The message window: show mode, posting from the host, the adjustable levels, the text tables and
// the user-interface strings.

#include "nckernel/GuiMessages.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/nctext/NcMessageDefs.h"
#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FrameMessagesTest : public NcKernelTest {
protected:
    void TearDown() override {
        Language_wingui(nullptr, 0);
        ResetMessageDefSettings();
        NcKernelTest::TearDown();
    }
};

TEST_F(FrameMessagesTest, ShowModeDecidesWhatTheShownIndexReaches) {
    guiSetMessageStr(L"info");                         // kind 0
    guiSetMessage(0, 0, 108, 0, 1 | 0x20, L"min max"); // kind 3
    PostNcMessage(-1004, 0, 0, 1);                     // an error
    EXPECT_EQ(guiGetMessageCount(0), 0);
    EXPECT_EQ(guiGetMessageCount(25), 2);
    EXPECT_EQ(guiGetMessageCount(4), 1);
    EXPECT_EQ(guiGetMessageTotalCount(), 3);

    EXPECT_EQ(guiSetShowMessMode(0), 0);
    EXPECT_EQ(guiGetMessage(0), nullptr);
    EXPECT_EQ(guiGetMessage(-1), nullptr);
    EXPECT_EQ(guiSetShowMessMode(4), 0);
    ASSERT_NE(guiGetMessage(0), nullptr);
    EXPECT_EQ(guiGetMessage(0)->code, -1004);
    EXPECT_EQ(guiGetMessage(1), nullptr);
    EXPECT_EQ(guiSetShowMessMode(31), 0);
    EXPECT_STREQ(guiGetMessage(1)->text, L"min max");
    EXPECT_EQ(guiGetMessage(1)->kind, 3);

    // The error is queued for the dialog; taking it empties the queue.
    EXPECT_EQ(guiGetErrorCount(), 1);
    ASSERT_NE(guiGetError(), nullptr);
    EXPECT_EQ(guiGetError(), nullptr);
    EXPECT_EQ(guiGetErrorCount(), 0);

    // Keeping errors only renumbers them.
    EXPECT_EQ(guiResetMessage(4), 0);
    EXPECT_EQ(guiGetMessageTotalCount(), 1);
    EXPECT_EQ(guiGetMessage(0)->code, -1004);

    FreeMessageList();
    EXPECT_EQ(guiGetMessageCount(0), -1);
    EXPECT_EQ(guiGetMessageTotalCount(), -1);
    EXPECT_EQ(guiSetShowMessMode(31), -1);
    EXPECT_EQ(guiGetErrorCount(), -1);
    ASSERT_EQ(InitMessageList(), 0);
}

TEST_F(FrameMessagesTest, HostMessagesKeepTheirFirst255Characters) {
    const std::wstring text(300, L'y');
    guiSetMessage(0, 0, 108, 0, 1, text.c_str());
    ASSERT_NE(guiGetMessage(0), nullptr);
    EXPECT_EQ(std::wstring(guiGetMessage(0)->text), std::wstring(255, L'y'));
    EXPECT_EQ(guiGetMessage(0)->origin, 108);
    guiSetMessage(0, 0, 0x12345678, 7, 1, nullptr);
    EXPECT_EQ(guiGetMessage(1)->origin, (7 << 24) | 0x345678);
    EXPECT_STREQ(guiGetMessage(1)->text, L"");
    EXPECT_EQ(guiSetMessageStr(nullptr), -1);
    EXPECT_EQ(guiSetMessageID(0, 1), -1);
    EXPECT_GE(guiSetMessageStr(text.c_str()), 1);
}

TEST_F(FrameMessagesTest, UserInterfaceStringsAreFoundInAnyTableOrder) {
    const mlxConstLanguageTag table[] = {
        {10, L"ten"}, {30, L"thirty"}, {20, L"twenty"}, {40, L""}, {30, L"hidden"}};
    Language_wingui(table, 5);
    struct Case {
        long id;
        const wchar_t* text;
    };
    const Case cases[] = {{20, L"twenty"}, {30, L"thirty"}, {10, L"ten"}, {20, L"twenty"}, {25, L"unknown"},
                          {30, L"thirty"}, {30, L"thirty"}, {40, L""},    {0, L"unknown"}, {-20, L"unknown"}};
    for (const Case& c : cases)
        EXPECT_EQ(LoadResString(c.id), c.text) << c.id;
    // A second table replaces the first.
    const mlxConstLanguageTag second[] = {{5, L"five"}};
    Language_wingui(second, 1);
    EXPECT_EQ(LoadResString(10), L"unknown");
    EXPECT_EQ(LoadResString(5), L"five");
    Language_wingui(nullptr, 3);
    EXPECT_EQ(LoadResString(5), L"unknown");
}

TEST_F(FrameMessagesTest, TableTextsAsFormatsAreCheckedAgainstTheirArguments) {
    const mlxConstLanguageTag table[] = {{9129, L"Tool %d has no shape"}, {9130, L"%s was found"}};
    Language_wingui(table, 2);
    // A text argument never reaches a numeric conversion: the format is shown as it is.
    guiSetMessage(9129, 0, 281, 0, 1, L"abc");
    EXPECT_STREQ(guiGetMessage(0)->text, L"Tool %d has no shape");
    guiSetMessage(9130, 0, 281, 0, 1, L"abc");
    EXPECT_STREQ(guiGetMessage(1)->text, L"abc was found");
    // Without a table every id reads "unknown".
    Language_wingui(nullptr, 0);
    guiSetMessageID(9130, 0);
    EXPECT_STREQ(guiGetMessage(2)->text, L"unknown");
}

TEST_F(FrameMessagesTest, AdjustableLevelsAndTheSettingsPageListing) {
    const long count = guiGetVariableMessAttrCount();
    ASSERT_GT(count, 0);
    std::vector<tagGUIMessAttr> records(static_cast<size_t>(count) + 1, tagGUIMessAttr{-1, -1, -1, -1});
    EXPECT_EQ(guiGetVariableMessAttr(records.data(), count - 1), -1);
    EXPECT_EQ(records[0].number, -1);
    EXPECT_EQ(guiGetVariableMessAttr(nullptr, count), -1);
    ASSERT_EQ(guiGetVariableMessAttr(records.data(), count), 0);
    EXPECT_EQ(records[static_cast<size_t>(count)].number, -1);
    const tagGUIMessAttr first = records[0];
    EXPECT_LT(first.number, 0);

    // An adjustable row takes a new level; a fixed row keeps its own.
    EXPECT_EQ(guiSetMessCurSetting(first.number, 0), 0);
    EXPECT_EQ(FindMessageDef(0, first.number)->Setting(), 0);
    EXPECT_EQ(PostNcMessage(first.number, 0, 0, 1), 0); // dropped at level 0
    guiSetDefaultMessSetting();
    EXPECT_EQ(FindMessageDef(0, first.number)->Setting(), first.defaultLevel);
    const int fixedLevel = FindMessageDef(0, -1004)->Setting();
    EXPECT_EQ(guiSetMessCurSetting(-1004, 0), 0);
    EXPECT_EQ(FindMessageDef(0, -1004)->Setting(), fixedLevel);

    // Listing by category numbers the adjustable rows of that category.
    const mlxConstLanguageTag texts[] = {{first.number, L"first text"}};
    const mlxConstLanguageTag infos[] = {{first.number, L"first info"}};
    EXPECT_EQ(guiInitErrorMessLanguage(nullptr, 1, infos, 1), -1);
    EXPECT_EQ(guiInitErrorMessLanguage(texts, 0, infos, 1), -1);
    ASSERT_EQ(guiInitErrorMessLanguage(texts, 1, infos, 1), 0);
    EXPECT_EQ(guiSetShowMessCategory(0), count);
    const wchar_t* text = nullptr;
    EXPECT_EQ(guiGetMessageAttrStr(0, &text), 0);
    EXPECT_STREQ(text, L"first text");
    EXPECT_EQ(guiGetMessageAttrInfoStr(0, &text), 0);
    EXPECT_STREQ(text, L"first info");
    EXPECT_EQ(guiGetMessageAttrStr(1, &text), 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(guiGetMessageAttrStr(count, &text), -1);
    EXPECT_EQ(guiGetMessageAttrStr(-1, &text), -1);
    EXPECT_EQ(guiGetMessageAttrStr(0, nullptr), -1);
    const long categoryOne = guiSetShowMessCategory(1);
    EXPECT_GT(categoryOne, 0);
    EXPECT_LT(categoryOne, count);
    SetErrorMessLanguageTables(nullptr, 0, nullptr, 0);
}

TEST_F(FrameMessagesTest, ErrorTextsDiagnosticPostsAndTheShownErrorsFlag) {
    const mlxConstLanguageTag errors[] = {{-1004, L"no machine kind"}, {-7012, L"touch refused"}};
    Language_error(errors, 2);
    wchar_t buffer[8] = L"junk";
    guiGetMessageByErrorNo(-7012, buffer, 8);
    EXPECT_STREQ(buffer, L"touch r");
    guiGetMessageByErrorNo(-1004, buffer, 8);
    EXPECT_STREQ(buffer, L"no mach");
    guiGetMessageByErrorNo(-5, buffer, 8);
    EXPECT_STREQ(buffer, L"");
    Language_error(nullptr, 0);
    // A further language table is accepted but gives no message texts.
    const mlxConstLanguageTag other[] = {{-1004, L"other language"}};
    EXPECT_EQ(guiInitMessLanguage(other, 1), 0);
    PostNcMessage(-1004, 0, 0, 1);
    ASSERT_NE(guiGetMessage(0), nullptr);
    EXPECT_EQ(std::wstring(guiGetMessage(0)->text).find(L"other language"), std::wstring::npos);

    // The diagnostic post numbers its messages by its own call counter.
    const long before = guiGetMessageTotalCount();
    EXPECT_EQ(guiDbgSetMessage(), 0);
    EXPECT_EQ(guiDbgSetMessage(), 0);
    ASSERT_EQ(guiGetMessageTotalCount(), before + 2);
    EXPECT_EQ(guiGetMessage(before + 1)->code, guiGetMessage(before)->code + 1);

    // Once the dialog has shown errors, a continuous run with break mode 1 queues no further
    // category-1 errors for it.
    const NcMessageDef* row = nullptr;
    for (size_t i = 0; i < GetNcMessageDefCount() && !row; ++i) {
        const NcMessageDef& d = GetNcMessageDefs()[i];
        if (d.IsConfigurable() && d.Category() == 1 && d.Setting() == 2) row = &d;
    }
    ASSERT_NE(row, nullptr);
    const long number = row->code;
    guiGetError();
    ASSERT_EQ(guiGetErrorCount(), 0);
    GetNcRunState().RunMode = 1201;
    GetNcKernelSettings().stdBreakPoint = 1;
    EXPECT_EQ(guiSetSimErrorDetected(1), 0);
    PostNcMessage(number, 0, 0, 1);
    EXPECT_EQ(guiGetErrorCount(), 0);
    EXPECT_EQ(guiSetSimErrorDetected(0), 0);
    PostNcMessage(number, 0, 0, 1);
    EXPECT_EQ(guiGetErrorCount(), 1);
    GetNcRunState().RunMode = 0;
    GetNcKernelSettings().stdBreakPoint = 0;
    FreeMessageList();
    EXPECT_EQ(guiSetSimErrorDetected(1), -1);
    ASSERT_EQ(InitMessageList(), 0);
}

TEST_F(FrameMessagesTest, MarkerAndSelectionOfAMessagesBlock) {
    LoadText("G00 X0\nG01 X5\nM30\n");
    EXPECT_EQ(guiSetShowMessPos(-1), 0);
    EXPECT_FALSE(GetMessageMarker().on);
    // A message posted without a text position selects nothing.
    guiSetMessage(0, 0, 108, 0, 1, L"no position");
    EXPECT_EQ(guiSetMessageObj(0, 0), -1);
    long program = 5;
    EXPECT_EQ(guiGetMessageObj(&program), nullptr);
    EXPECT_EQ(program, -1);
    EXPECT_EQ(guiSetShowMessPos(0), -1); // no point either
    const double point[3] = {1, 2, 3};
    SetMessagePosition(guiGetMessage(0) ? 1 : 0, point, -33);
    EXPECT_EQ(guiSetShowMessPos(0), 0);
    EXPECT_TRUE(GetMessageMarker().on);
    EXPECT_EQ(GetMessageMarker().value, -33);
    EXPECT_EQ(guiSetMessageObj(0, 7), -1);
    EXPECT_EQ(guiSetMessageObj(0, -1), -1);
}

} // namespace

namespace {

std::vector<std::pair<uint64_t, std::wstring>> g_events;

int64_t RecordingEvaluator(uint64_t event, wchar_t* text, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    g_events.emplace_back(event, text != nullptr ? std::wstring(text) : std::wstring());
    return 0;
}

TEST_F(FrameMessagesTest, AlarmLogOfABatchCut) {
    LoadText("G00 X0\n");
    const std::wstring program = (m_dir / "program.nc").wstring();
    SetKernelPath(5, 0, program, kPathStore);
    guiBatchSetVarnelDEBCom(L"alm", L"NO ALARM", L"com");
    const std::string logName = "program.alm";

    guiBatchCutVarnelDEBCom(1);
    guiSetMessage(0, 0, 108, 0, 1, L"information only");
    guiBatchCutVarnelDEBCom(0);
    EXPECT_EQ(ReadBytes((m_dir / logName).wstring()), "NO ALARM");

    guiBatchCutVarnelDEBCom(1);
    for (int i = 0; i < 3; ++i)
        PostNcMessage(-1004, 0, 0, 1);
    guiBatchCutVarnelDEBCom(0);
    const std::string log = ReadBytes((m_dir / logName).wstring());
    EXPECT_EQ(log.find("NO ALARM"), std::string::npos);
    EXPECT_EQ(log.rfind("  1 ", 0), 0u) << log;
    EXPECT_NE(log.find("\r\n  2 "), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n  3 "), std::string::npos) << log;
    EXPECT_EQ(log.find("  4 "), std::string::npos) << log;

    // After the cut, alarms are not logged any more; an end without a start does nothing.
    PostNcMessage(-1004, 0, 0, 1);
    guiBatchCutVarnelDEBCom(0);
    EXPECT_EQ(ReadBytes((m_dir / logName).wstring()), log);

    // The start hands the dialect the communication file beside the program (event 7024).
    const DialectEvaluator kept = GetControllerSelection().installedEvaluator;
    GetControllerSelection().installedEvaluator = RecordingEvaluator;
    g_events.clear();
    guiBatchCutVarnelDEBCom(1);
    guiBatchCutVarnelDEBCom(0);
    GetControllerSelection().installedEvaluator = kept;
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].first, 7024u);
    EXPECT_EQ(g_events[0].second, (m_dir / "program.com").wstring());
    GetNcKernelSettings().batchCommLog = false;
}

} // namespace

namespace {

int32_t g_highlightedBlock = -1;

long HighlightBlocksBelowTen(int32_t block) {
    g_highlightedBlock = block;
    return block < 10 ? 1 : 0;
}

// The message's block number goes to the tool-path display; messages without a block, missing
// messages and a kernel without a display highlight nothing.
TEST_F(FrameMessagesTest, HighlightOfAMessagesToolPath) {
    guiSetMessageStr(L"a");
    guiSetMessageStr(L"b");
    guiSetMessageStr(L"c");
    ASSERT_EQ(guiSetShowMessMode(31), 0);
    guiGetMessage(0)->toolPathRecord = 4;
    guiGetMessage(1)->toolPathRecord = 12;
    guiGetMessage(2)->toolPathRecord = -1;
    EXPECT_EQ(guiHighlightMessageToolPath(0), 0); // no display installed

    SetToolPathBlockHighlight(HighlightBlocksBelowTen);
    struct Case {
        long shownIndex;
        long want;
        int32_t asked;
    };
    const Case cases[] = {{0, 1, 4}, {1, 0, 12}, {2, 0, -1}, {3, 0, -1}, {-1, 0, -1}};
    for (const Case& c : cases) {
        g_highlightedBlock = -1;
        EXPECT_EQ(guiHighlightMessageToolPath(c.shownIndex), c.want) << c.shownIndex;
        EXPECT_EQ(g_highlightedBlock, c.asked) << c.shownIndex;
    }
    SetToolPathBlockHighlight(nullptr);
}

} // namespace
