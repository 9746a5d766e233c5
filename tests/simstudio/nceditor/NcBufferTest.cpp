// The editor's buffer over the kernel's program store: line records, edits at display positions,
// refusals, marks forwarded to the store, colour spans and NC word boundaries.
#include "NcEditorTestSupport.h"

#include "simstudio/settings/EnvValues.h"

namespace {

using nctest::EditorStoreTest;
using nctest::kChannel;

// The inherited fixture supplies Open, StoreText, ExpectTableMatchesText and the store, view and
// frame objects, while a test creates its own CNcBuffer. Tests that loop over cases therefore
// share one store, view and frame and have to put back what they changed.
class NcBufferTest : public EditorStoreTest {};

TEST_F(NcBufferTest, ReloadBuildsOneRecordPerLine) {
    CNcBuffer buffer;
    Open(buffer, "G00 X1.\n\tY2\nN10 (COMMENT)\n");
    ASSERT_EQ(buffer.GetLineCount(), store.GetLineCount(kChannel, 0));
    ExpectTableMatchesText(buffer);
    EXPECT_EQ(buffer.GetLineData(0).nWidth, 7);
    EXPECT_EQ(buffer.GetLineData(1).nWidth, 6) << "tab to 4, then two characters";
    EXPECT_GT(buffer.GetLineData(0).nWords, 1);
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_EQ(buffer.GetUndoCount(), 0);
}

TEST_F(NcBufferTest, AProgramWithNoLinesHasOneEmptyRecordAndTakesText) {
    CNcBuffer buffer;
    Open(buffer, "");
    ASSERT_EQ(buffer.GetLineCount(), 1);
    EXPECT_EQ(buffer.GetLineData(0).nChars, 0);
    // Neither -1 is a position the insertion could report, so output arguments left unset would
    // fail the checks below.
    int64_t endLine = -1;
    int32_t endColumn = -1;
    ASSERT_TRUE(buffer.InsertText(0, 0, L"G1\nX2", endLine, endColumn));
    EXPECT_EQ(StoreText(), L"G1\nX2");
    EXPECT_EQ(endLine, 1);
    EXPECT_EQ(endColumn, 2);
    ExpectTableMatchesText(buffer);
}

// Typed sequences: each step inserts or deletes at display positions; the text and the end
// position of the last insertion are checked after the sequence.
TEST_F(NcBufferTest, EditsAtDisplayPositions) {
    struct Step {
        bool insert;
        NcPos at, to; // deletion range, or insertion point in `at`
        const wchar_t* text;
    };
    struct Case {
        const char* what;
        const char* program;
        std::vector<Step> steps;
        std::wstring expected;
        // Compared just when the last step is an insertion, so the deletion rows leave it empty.
        NcPos lastEnd;
    } cases[] = {
        {"two letters, a line feed and a third letter at column 2",
         "ABCD\nEF\n", {{true, {2, 0}, {}, L"xy\nz"}}, L"ABxy\nzCD\nEF", {1, 1}},
        {"a tab at column 1 ends at column 4", "A\n", {{true, {1, 0}, {}, L"\t"}}, L"A\t", {4, 0}},
        {"a click in the right half of a wide character inserts after it", "\x91\x53" "B\n",
         {{true, {2, 0}, {}, L"x"}}, L"\u5168xB", {3, 0}},
        {"insertion after the tab measures the tab", "\tX\n", {{true, {4, 0}, {}, L"\u5168"}}, L"\t\u5168X", {6, 0}},
        {"delete within a line", "ABCDEF\n", {{false, {1, 0}, {4, 0}, nullptr}}, L"AEF", {}},
        {"delete over lines from column 0", "AB\nCD\nEF\n", {{false, {0, 0}, {1, 1}, nullptr}}, L"D\nEF", {}},
        {"delete a line break", "AB\nCD\n", {{false, {2, 0}, {0, 1}, nullptr}}, L"ABCD", {}},
        {"three lines in at the end of a line", "AB\nCD\n", {{true, {2, 0}, {}, L"1\n2\n3\n"}},
         L"AB1\n2\n3\n\nCD", {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNcBuffer buffer;
        Open(buffer, c.program);
        NcPos end;
        for (const Step& s : c.steps) {
            if (s.insert) {
                int64_t endLine = -1;
                int32_t endColumn = -1;
                ASSERT_TRUE(buffer.InsertText(s.at.line, s.at.column, s.text, endLine, endColumn));
                end = {endColumn, static_cast<int32_t>(endLine)};
            } else {
                ASSERT_TRUE(buffer.DeleteText(s.at.line, s.at.column, s.to.line, s.to.column));
            }
        }
        std::wstring text = StoreText();
        EXPECT_EQ(text, c.expected);
        if (c.steps.back().insert) {
            EXPECT_EQ(end, c.lastEnd) << "(" << end.column << ", " << end.line << ")";
        }
        ExpectTableMatchesText(buffer);
        EXPECT_TRUE(buffer.IsModified());
        EXPECT_EQ(buffer.GetUndoCount(), 0) << "plain edits record nothing";
        // The store belongs to the fixture and outlasts one pass of the loop. It is initialised
        // again, and InsertData has to return 0, before the next case opens its program; otherwise
        // that case could start from this one's edited text.
        store.Initialize();
        ASSERT_EQ(store.InsertData(kChannel, -1), 0);
    }
}

TEST_F(NcBufferTest, InsertionTellsTheViewWithContextAndHints) {
    CNcBuffer buffer;
    Open(buffer, "AB\nCD\n");
    int64_t endLine = 0;
    int32_t endColumn = 0;
    // Making "CD" into "CxD" leaves the number of lines alone, so the view is expected to get the
    // width hint and the line concerned. The two edits after it add and remove a line break and
    // are expected to carry the line hint instead.
    ASSERT_TRUE(buffer.InsertText(1, 1, L"x", endLine, endColumn));
    ASSERT_TRUE(buffer.InsertText(0, 0, L"1\n", endLine, endColumn));
    // Removes the line that the step before put in, so the final text differs from the opened one
    // by the "x" alone.
    ASSERT_TRUE(buffer.DeleteText(0, 0, 1, 0));
    // The executed-line mark that the store reports may follow as a mark change of its own.
    std::erase_if(view.changes, [](const nctest::RecordingView::Change& c) { return c.hints == kNcHintMarks; });
    // A fatal check, because the entries are read by index below. The filter above compares the
    // whole hint value, so a change that combined marks with another hint would still be counted.
    ASSERT_EQ(view.changes.size(), 3u);
    EXPECT_TRUE(view.changes[0].hasContext);
    EXPECT_EQ(view.changes[0].hints, kNcHintWidths);
    EXPECT_EQ(view.changes[0].line, 1);
    EXPECT_EQ(view.changes[1].hints, kNcHintLines);
    EXPECT_EQ(view.changes[2].hints, kNcHintLines);
    EXPECT_EQ(StoreText(), L"AB\nCxD");
}

TEST_F(NcBufferTest, EditsAreRefusedOnMacroLibraryLinesAndWhileAJobRuns) {
    struct Case {
        const char* what;
        uint32_t job;
        int32_t maclibLine; // -1: none
        bool refused;
    } cases[] = {
        {"free", 0, -1, false},
        {"single-block step", 0x1, -1, true},
        {"a job bit above 0xFFFF", 0x10000, -1, true},
        {"a low job bit other than 0 does not lock", 0x2, -1, false},
        {"macro-library line", 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNcBuffer buffer;
        Open(buffer, "AB\nCD\nEF\n");
        if (c.maclibLine >= 0) buffer.SetLineFlags(c.maclibLine, kNcLineMaclib, true);
        // Set after Open and SetLineFlags, so that the job state is met by the three edits and not
        // by the preparation.
        frame.job = c.job;
        int64_t endLine = -7;
        int32_t endColumn = -7;
        EXPECT_EQ(buffer.InsertWithUndo(1, 1, L"x", endLine, endColumn, kNcEditTyping, true), !c.refused);
        EXPECT_EQ(buffer.DeleteWithUndo(1, 0, 1, 1, kNcEditDelete), !c.refused);
        EXPECT_EQ(buffer.DeleteWithUndo(0, 1, 1, 0, kNcEditDelete), !c.refused) << "the range ends on the line";
        // A refusal has to leave no trace in the text, the undo count or the modified state. For
        // the macro-library row this also shows that setting the line flag does not count as a
        // modification.
        if (c.refused) {
            EXPECT_EQ(StoreText(), L"AB\nCD\nEF");
            EXPECT_EQ(buffer.GetUndoCount(), 0);
            EXPECT_FALSE(buffer.IsModified());
            EXPECT_EQ(endLine, -7) << "the caller's position stays";
        }
        // The frame is shared by the cases, so the job is cleared before the next program is
        // opened.
        frame.job = 0;
    }
}

TEST_F(NcBufferTest, GetTextJoinsLinesWithLineFeeds) {
    CNcBuffer buffer;
    Open(buffer, "ABCD\n\tEF\nGHIJ\n");
    std::wstring text;
    buffer.GetText(0, 2, 2, 1, text);
    EXPECT_EQ(text, L"CD\n\tEF\nG");
    // The tab fills columns 0 to 3, so E stands at column 4 and F at column 5.
    buffer.GetText(1, 4, 1, 6, text);
    EXPECT_EQ(text, L"EF") << "columns after the tab";
    // The string still holds "EF" from the call before, so an empty range has to clear it and not
    // just append nothing.
    buffer.GetText(1, 2, 1, 2, text);
    EXPECT_EQ(text, L"");
}

TEST_F(NcBufferTest, BreakPointsAndBookmarksReachTheStore) {
    CNcBuffer buffer;
    Open(buffer, "A\nB\nC\n");
    buffer.SetLineFlags(1, kNcLineBreakPoint, true);
    buffer.SetLineFlags(2, kNcLineBookmark, true);
    EXPECT_EQ(store.IsBreakPoint(kChannel, 0, 1), 1);
    EXPECT_EQ(store.IsBookmark(kChannel, 0, 2), 1);
    ASSERT_EQ(view.changes.size(), 2u);
    EXPECT_EQ(view.changes[0].hints, kNcHintMarks);
    EXPECT_EQ(view.changes[0].line, 1);
    buffer.SetLineFlags(1, kNcLineBreakPoint, true);
    EXPECT_EQ(view.changes.size(), 2u) << "unchanged marks send nothing";

    // The store keeps them, so a reload shows them again.
    buffer.Reload();
    EXPECT_EQ(buffer.GetLineData(1).nFlags & kNcLineBreakPoint, kNcLineBreakPoint);
    EXPECT_EQ(buffer.GetLineData(2).nFlags & kNcLineBookmark, kNcLineBookmark);
    buffer.SetLineFlags(1, kNcLineBreakPoint, false);
    EXPECT_EQ(store.IsBreakPoint(kChannel, 0, 1), 0);
}

TEST_F(NcBufferTest, TheExecutedLineMarkMovesAndScrollsTheView) {
    CNcBuffer buffer;
    std::string program;
    for (int i = 0; i < 30; ++i)
        program += "N" + std::to_string(i) + "\n";
    Open(buffer, program);
    buffer.SetExecLine(20);
    EXPECT_EQ(buffer.GetExecLine(), 20);
    EXPECT_EQ(buffer.GetLineData(20).nFlags & kNcLineExec, kNcLineExec);
    EXPECT_EQ(view.top, 15) << "half a page above";
    EXPECT_FALSE(view.selectionAlwaysShown);
    buffer.SetExecLine(3);
    EXPECT_EQ(buffer.GetLineData(20).nFlags & kNcLineExec, 0);
    EXPECT_EQ(view.top, 0);

    // Lines inserted above carry the mark with its line.
    int64_t endLine = 0;
    int32_t endColumn = 0;
    ASSERT_TRUE(buffer.InsertText(0, 0, L"A\nB\n", endLine, endColumn));
    EXPECT_EQ(buffer.GetExecLine(), 5);
    EXPECT_EQ(buffer.GetLineData(5).nFlags & kNcLineExec, kNcLineExec);
    // Lines deleted above take it up with its line.
    ASSERT_TRUE(buffer.DeleteText(0, 1, 2, 0));
    EXPECT_EQ(buffer.GetExecLine(), 3);
    EXPECT_EQ(buffer.GetLineData(3).nFlags & kNcLineExec, kNcLineExec);
    EXPECT_EQ(buffer.GetLineText(3), L"N3");
    buffer.SetExecLine(4);
    EXPECT_EQ(buffer.GetLineData(3).nFlags & kNcLineExec, 0) << "the old mark goes";
    EXPECT_EQ(buffer.GetLineData(4).nFlags & kNcLineExec, kNcLineExec);
    ASSERT_TRUE(buffer.DeleteText(0, 0, 1, 0));
    EXPECT_EQ(buffer.GetExecLine(), 3);
    buffer.ClearExecLine();
    EXPECT_EQ(buffer.GetExecLine(), -1);
    EXPECT_EQ(buffer.GetLineData(3).nFlags & kNcLineExec, 0);
}

TEST_F(NcBufferTest, ColourSpansFollowTheWordClasses) {
    EnvValues settings;
    // Foreground and background values differ in every entry, so a colour found in a span tells
    // which table and which index it came from: 0x104 is foreground entry 4.
    for (uint32_t i = 0; i < 9; ++i) {
        settings.NcEditorColorFore[i] = 0x100 + i;
        settings.NcEditorColorBack[i] = 0x200 + i;
    }
    CNcBuffer buffer;
    buffer.SetSettings(&settings);
    Open(buffer, "G01 X-1.5(CUT)\n");
    std::vector<NcColorSpan> spans;
    ASSERT_TRUE(buffer.GetColorSpans(0, spans));
    // G | 01 | blank | X | -1.5 | (CUT)
    ASSERT_EQ(spans.size(), 6u);
    // A row gives start, text colour and background; a span has no length and reaches to the start
    // of the next. The address letters take entry 0, the numbers entry 1 and the blank entry 4,
    // all on background 0, while the comment takes entry 3 for both.
    const NcColorSpan expected[] = {{0, 0x100, 0x200}, {1, 0x101, 0x200}, {3, 0x104, 0x200},
                                    {4, 0x100, 0x200}, {5, 0x101, 0x200}, {9, 0x103, 0x203}};
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].start, expected[i].start) << i;
        EXPECT_EQ(spans[i].textColor, expected[i].textColor) << i;
        EXPECT_EQ(spans[i].backColor, expected[i].backColor) << i;
    }
    // The macro-library flag puts background entry 7 behind the whole line, including the comment
    // that had a background of its own. The same vector is passed again, so spans left from the
    // first call would show up as 0x200 or 0x203.
    buffer.SetLineFlags(0, kNcLineMaclib, true);
    ASSERT_TRUE(buffer.GetColorSpans(0, spans));
    for (const NcColorSpan& s : spans)
        EXPECT_EQ(s.backColor, 0x207u);
}

TEST_F(NcBufferTest, NcWordsJoinTheAddressWithItsValue) {
    CNcBuffer buffer;
    Open(buffer, "G01 X-12.5 #100=2\n");
    struct Case {
        int32_t index;
        int32_t start;
        int32_t end;
    } cases[] = {{0, 0, 3}, {2, 0, 3}, {5, 4, 10}, {9, 4, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(buffer.GetWordStart(0, c.index, true), c.start) << c.index;
        EXPECT_EQ(buffer.GetWordEnd(0, c.index, true), c.end) << c.index;
    }
}

} // namespace
