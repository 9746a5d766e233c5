// The undo history: records and groups, undo and redo restoring the text exactly with the caret
// where the Part of the editor expects it, the modified flag, and the 1024-record limit.
#include "NcEditorTestSupport.h"

#include <random>

namespace {

using nctest::EditorStoreTest;

// Adds to the store fixture a typing helper that drives the buffer's low-level undo calls in the
// order a keystroke needs, and a counter of undo steps. Type returns the caret after the
// character, so calls can be chained.
class NcUndoTest : public EditorStoreTest {
protected:
    // Types one character at the position as the editor does: a run of characters joins the
    // step before it, a space starts a new one.
    NcPos Type(CNcBuffer& buffer, NcPos at, wchar_t c) {
        buffer.SetGroupOpen(true);
        // This decides whether the next record begins a step. It has to be set before
        // AddUndoRecord; at position 0 there is no earlier step to join, which is why " ab" is one
        // step and not two.
        buffer.SetGroupStartPending(buffer.GetUndoPosition() == 0 || c == L' ');
        int64_t endLine = 0;
        int32_t endColumn = 0;
        EXPECT_TRUE(buffer.InsertText(at.line, at.column, std::wstring(1, c), endLine, endColumn));
        // NcPos holds the column first and the line second, while InsertText takes the line first,
        // so the two values swap places here.
        const NcPos end{endColumn, static_cast<int32_t>(endLine)};
        buffer.AddUndoRecord(true, at, end, std::wstring(1, c), kNcEditTyping);
        buffer.EndUndoGroup(true);
        return end;
    }
    // A step is counted by its first record, the one flagged kGroupStart. The loop runs over the
    // whole history, so steps already undone but still redoable count too.
    static int Steps(const CNcBuffer& buffer) {
        int steps = 0;
        for (int64_t i = 0; i < buffer.GetUndoCount(); ++i)
            steps += (buffer.GetUndoRecord(i).nFlags & QXNCUNDODATA::kGroupStart) ? 1 : 0;
        return steps;
    }
};

// Three edits give three records of different storage. The text goes from AB to AxB, then to 12
// and AxB on two lines, and the deletion takes Ax from the second line.
TEST_F(NcUndoTest, RecordsKeepOneCharacterInPlaceAndLongerTextsAsCopies) {
    CNcBuffer buffer;
    Open(buffer, "AB\n");
    int64_t endLine = 0;
    int32_t endColumn = 0;
    ASSERT_TRUE(buffer.InsertWithUndo(0, 1, L"x", endLine, endColumn, kNcEditTyping, true));
    ASSERT_TRUE(buffer.InsertWithUndo(0, 0, L"12\n", endLine, endColumn, kNcEditPaste, true));
    ASSERT_TRUE(buffer.DeleteWithUndo(1, 0, 1, 2, kNcEditDelete));
    ASSERT_EQ(buffer.GetUndoCount(), 3);
    const QXNCUNDODATA& typed = buffer.GetUndoRecord(0);
    EXPECT_EQ(typed.nFlags, QXNCUNDODATA::kInsert | QXNCUNDODATA::kGroupStart);
    // A single character needs no allocation and the record has no kOwnedText flag; longer texts
    // carry that flag and are read through Text(). Comparing the whole raw field shows that no
    // stray bits remain beside the character.
    EXPECT_EQ(typed.text.raw, static_cast<uint64_t>(L'x')) << "the character sits in the field, the rest zero";
    const QXNCUNDODATA& pasted = buffer.GetUndoRecord(1);
    EXPECT_EQ(pasted.nFlags, QXNCUNDODATA::kInsert | QXNCUNDODATA::kGroupStart | QXNCUNDODATA::kOwnedText);
    EXPECT_EQ(pasted.Text(), L"12\n");
    EXPECT_EQ((NcPos{pasted.nStartColumn, pasted.nStartLine}), (NcPos{0, 0}));
    // The pasted text ends in a line break, so its end is column 0 of the following line.
    EXPECT_EQ((NcPos{pasted.nEndColumn, pasted.nEndLine}), (NcPos{0, 1}));
    const QXNCUNDODATA& deleted = buffer.GetUndoRecord(2);
    EXPECT_EQ(deleted.nFlags, QXNCUNDODATA::kGroupStart | QXNCUNDODATA::kOwnedText);
    EXPECT_EQ(deleted.Text(), L"Ax");
    EXPECT_EQ(deleted.nKind, kNcEditDelete);
    // Each of the three calls closed its own group, and the view was told the kind and the text
    // each time.
    ASSERT_EQ(view.groupEnds.size(), 3u);
    EXPECT_EQ(view.groupEnds[2], (std::pair<int32_t, std::wstring>{kNcEditDelete, L"Ax"}));
}

// Steps are counted from the spaces: "a b c" splits into "a", " b" and " c", while "abc def"
// splits into "abc" and " def".
TEST_F(NcUndoTest, TypedRunsJoinAndASpaceStartsANewStep) {
    struct Case {
        const wchar_t* typed;
        int steps;
    } cases[] = {{L"abc", 1}, {L"abc def", 2}, {L"a b c", 3}, {L" ab", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        CNcBuffer buffer;
        Open(buffer, "N1\n");
        NcPos caret{2, 0};
        for (const wchar_t* p = c.typed; *p; ++p)
            caret = Type(buffer, caret, *p);
        EXPECT_EQ(Steps(buffer), c.steps);
        EXPECT_EQ(StoreText(), L"N1" + std::wstring(c.typed));
        // Undoing every step restores the program exactly, redoing every step brings it back.
        std::optional<NcPos> at;
        for (int i = 0; i < c.steps; ++i)
            at = buffer.Undo();
        ASSERT_TRUE(at);
        EXPECT_EQ(*at, (NcPos{2, 0}));
        EXPECT_EQ(StoreText(), L"N1");
        // An empty optional means that nothing was undone, so callers can tell the end of the
        // history from a caret position.
        EXPECT_FALSE(buffer.Undo()) << "nothing left to undo";
        EXPECT_FALSE(buffer.IsModified()) << "back at the save point";
        for (int i = 0; i < c.steps; ++i)
            at = buffer.Redo();
        EXPECT_EQ(StoreText(), L"N1" + std::wstring(c.typed));
        EXPECT_EQ(*at, caret);
        EXPECT_FALSE(buffer.Redo());
        EXPECT_TRUE(buffer.IsModified());
        // The buffer is new for every case but the store belongs to the fixture, so it is emptied
        // and given its program again before the next Open.
        store.Initialize();
        ASSERT_EQ(store.InsertData(nctest::kChannel, -1), 0);
    }
}

// Three line breaks in the pasted text turn two lines into five: the text before column 3 joins
// A1, and the X1 behind it lands on a line of its own.
TEST_F(NcUndoTest, PasteOfThreeLinesIsOneStep) {
    CNcBuffer buffer;
    Open(buffer, "G0 X1\nG1 Y2\n");
    int64_t endLine = 0;
    int32_t endColumn = 0;
    ASSERT_TRUE(buffer.InsertWithUndo(0, 3, L"A1\nB2\nC3\n", endLine, endColumn, kNcEditPaste, true));
    EXPECT_EQ(StoreText(), L"G0 A1\nB2\nC3\nX1\nG1 Y2");
    EXPECT_EQ(buffer.GetLineCount(), 5);
    const std::optional<NcPos> undone = buffer.Undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(*undone, (NcPos{3, 0})) << "caret at the paste position";
    EXPECT_EQ(StoreText(), L"G0 X1\nG1 Y2");
    ExpectTableMatchesText(buffer);
    const std::optional<NcPos> redone = buffer.Redo();
    ASSERT_TRUE(redone);
    EXPECT_EQ(*redone, (NcPos{0, 3})) << "caret at the end of the pasted text";
    EXPECT_EQ(StoreText(), L"G0 A1\nB2\nC3\nX1\nG1 Y2");
    ExpectTableMatchesText(buffer);
}

// The tab covers columns 0 to 3, so columns 1 and 2 stand for its start (a tie goes to the left)
// and column 3 for its end. After x goes in at column 1 the line is x, tab, A, and column 1 is now
// the boundary behind x. Undo therefore cannot reuse the requested column unchanged.
TEST_F(NcUndoTest, UndoRemovesTextInsertedInsideATabOrAWideCharacter) {
    // A column inside a tab or a double-width character stands for the boundary nearer to it; after
    // the insertion the same column may stand for another one.
    const struct {
        const wchar_t* line;
        int32_t column;
        const wchar_t* text;
        const wchar_t* inserted;
    } cases[] = {
        {L"\tA", 1, L"x", L"x\tA"},
        {L"\tA", 2, L"xy", L"xy\tA"},
        {L"\tA", 3, L"x", L"\txA"},
        {L"\tA", 1, L"x\ny", L"x\ny\tA"},
        {L"N1\u3042B", 3, L"x", L"N1x\u3042B"},
        {L"N1\u3042B", 3, L"\t", L"N1\t\u3042B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)) + " column " + std::to_string(c.column));
        CNcBuffer buffer;
        Open(buffer, "\n");
        int64_t endLine = 0;
        int32_t endColumn = 0;
        // The line is put in without an undo record, so the history holds just the edit under test
        // and one Undo reaches its beginning.
        ASSERT_TRUE(buffer.InsertText(0, 0, c.line, endLine, endColumn));
        ASSERT_EQ(StoreText(), c.line);
        ASSERT_TRUE(buffer.InsertWithUndo(0, c.column, c.text, endLine, endColumn, kNcEditTyping, true));
        EXPECT_EQ(StoreText(), c.inserted);
        const std::optional<NcPos> undone = buffer.Undo();
        ASSERT_TRUE(undone);
        EXPECT_EQ(StoreText(), c.line);
        // The caret comes back to the snapped column and not to the one asked for: for the tab
        // line, a request of 3 returns 4.
        EXPECT_EQ(*undone, (NcPos{buffer.SnapColumn(0, c.column), 0})) << "caret on a character boundary";
        ExpectTableMatchesText(buffer);
        ASSERT_TRUE(buffer.Redo());
        EXPECT_EQ(StoreText(), c.inserted);
        ASSERT_TRUE(buffer.Undo());
        EXPECT_EQ(StoreText(), c.line);
    }
}

// Both ends of the range are moved to character boundaries before the deletion. In tab, A, B the
// columns 1 to 5 become 0 to 5 and take the tab and the A; columns 3 to 5 become 4 to 5 and take
// the A alone.
TEST_F(NcUndoTest, UndoRestoresTextDeletedFromInsideATabOrAWideCharacter) {
    const struct {
        const wchar_t* line;
        int32_t startColumn, endColumn;
        const wchar_t* deleted;
    } cases[] = {
        {L"\tAB", 1, 5, L"B"},
        {L"\tAB", 3, 5, L"\tB"},
        {L"\u3042BC", 1, 3, L"C"},
        {L"N\u3042BC", 2, 4, L"NC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)) + " columns " + std::to_string(c.startColumn) +
                     " to " + std::to_string(c.endColumn));
        CNcBuffer buffer;
        Open(buffer, "\n");
        int64_t endLine = 0;
        int32_t endColumn = 0;
        ASSERT_TRUE(buffer.InsertText(0, 0, c.line, endLine, endColumn));
        ASSERT_TRUE(buffer.DeleteWithUndo(0, c.startColumn, 0, c.endColumn, kNcEditDelete));
        EXPECT_EQ(StoreText(), c.deleted);
        ASSERT_TRUE(buffer.Undo());
        EXPECT_EQ(StoreText(), c.line);
        ExpectTableMatchesText(buffer);
        ASSERT_TRUE(buffer.Redo());
        EXPECT_EQ(StoreText(), c.deleted);
        // A second round trip shows that undo and redo leave the record itself usable.
        ASSERT_TRUE(buffer.Undo());
        EXPECT_EQ(StoreText(), c.line);
    }
}

TEST_F(NcUndoTest, AGroupOfEditsUndoesAtOnceInReverseOrder) {
    // A selection replaced by typing: the deletion and the character are one step.
    CNcBuffer buffer;
    Open(buffer, "G01 X10.\nY20.\n");
    // With the group opened by the caller, DeleteWithUndo adds its record without closing the
    // group, so the character that follows can belong to the same step.
    buffer.OpenUndoGroup();
    ASSERT_TRUE(buffer.DeleteWithUndo(0, 4, 1, 1, kNcEditReplaceSelection));
    int64_t endLine = 0;
    int32_t endColumn = 0;
    ASSERT_TRUE(buffer.InsertText(0, 4, L"Z", endLine, endColumn));
    buffer.AddUndoRecord(true, {4, 0}, {endColumn, static_cast<int32_t>(endLine)}, L"Z", kNcEditTyping);
    buffer.EndUndoGroup(true);
    EXPECT_EQ(StoreText(), L"G01 Z20.");
    ASSERT_EQ(buffer.GetUndoCount(), 2);
    EXPECT_EQ(buffer.GetUndoRecord(1).nFlags & QXNCUNDODATA::kGroupStart, 0);
    ASSERT_EQ(view.groupEnds.size(), 1u) << "the deletion closed no group of its own";
    EXPECT_EQ(view.groupEnds[0].first, kNcEditTyping);

    const std::optional<NcPos> undone = buffer.Undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(StoreText(), L"G01 X10.\nY20.");
    EXPECT_EQ(*undone, (NcPos{1, 1})) << "a deletion undone leaves the caret at its end";
    EXPECT_EQ(buffer.GetUndoPosition(), 0);

    // A new edit after an undo drops the redo tail.
    ASSERT_TRUE(buffer.InsertWithUndo(0, 0, L"N", endLine, endColumn, kNcEditTyping, true));
    // Both undone records were discarded before the new one was added; otherwise the count would
    // be 3.
    EXPECT_EQ(buffer.GetUndoCount(), 1);
    EXPECT_FALSE(buffer.Redo());
}

// The limit is met by removing a whole group and not a single record, since a history beginning in
// the middle of a step could only undo part of it.
TEST_F(NcUndoTest, TheHistoryDropsItsOldestWholeGroupAtTheLimit) {
    CNcBuffer buffer;
    Open(buffer, "\n");
    // Groups of three records each: 341 groups fill 1023 records.
    NcPos caret{0, 0};
    for (int group = 0; group < 341; ++group)
        for (int i = 0; i < 3; ++i)
            caret = Type(buffer, caret, i == 0 ? L' ' : L'a');
    ASSERT_EQ(buffer.GetUndoCount(), 1023);
    caret = Type(buffer, caret, L'b'); // joins the last group: 1024 records
    ASSERT_EQ(buffer.GetUndoCount(), 1024);
    caret = Type(buffer, caret, L' ');
    // 1024 records less the 3 of the oldest group, plus the new one, make 1022. One step went and
    // one came, so the number of steps stays 341.
    EXPECT_EQ(buffer.GetUndoCount(), 1022) << "the oldest group of three went, then one came";
    EXPECT_NE(buffer.GetUndoRecord(0).nFlags & QXNCUNDODATA::kGroupStart, 0);
    EXPECT_EQ(Steps(buffer), 341);

    // Undoing everything that is kept leaves the text of the dropped group.
    while (buffer.Undo()) {
    }
    // The first group typed a space and two letters; its records are gone, so undo can no longer
    // take that text out.
    EXPECT_EQ(StoreText(), L" aa");
    EXPECT_TRUE(buffer.IsModified()) << "the save point is gone with the dropped records";
}

// Here there is no later group boundary to cut at. Records go from the front of the one open
// group, and the first one kept has to be marked as a group start so that Undo knows where to
// stop.
TEST_F(NcUndoTest, OneGroupLongerThanTheLimitKeepsItsTailAsAStep) {
    CNcBuffer buffer;
    Open(buffer, "\n");
    buffer.OpenUndoGroup();
    int64_t endLine = 0;
    int32_t endColumn = 0;
    for (int i = 0; i < 1030; ++i)
        ASSERT_TRUE(buffer.InsertWithUndo(0, i, L"x", endLine, endColumn, kNcEditIndent, false));
    buffer.EndUndoGroup(true);
    EXPECT_LE(buffer.GetUndoCount(), CNcBuffer::kUndoLimit);
    EXPECT_NE(buffer.GetUndoRecord(0).nFlags & QXNCUNDODATA::kGroupStart, 0);
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.GetUndoPosition(), 0);
    // What remains is the text of the dropped records. The test does not fix how many are kept:
    // with 1024 kept, 6 characters would stay.
    EXPECT_EQ(StoreText(), std::wstring(1030 - static_cast<size_t>(buffer.GetUndoCount()), L'x'));
}

// A refused Undo must change neither the text nor the position, so that the same step can still be
// undone once the job has ended.
TEST_F(NcUndoTest, UndoAndRedoWaitWhileAJobRuns) {
    CNcBuffer buffer;
    Open(buffer, "A\n");
    int64_t endLine = 0;
    int32_t endColumn = 0;
    ASSERT_TRUE(buffer.InsertWithUndo(0, 1, L"B", endLine, endColumn, kNcEditTyping, true));
    frame.job = 0x1;
    EXPECT_FALSE(buffer.Undo());
    EXPECT_EQ(StoreText(), L"AB");
    EXPECT_EQ(buffer.GetUndoPosition(), 1);
    frame.job = 0;
    EXPECT_TRUE(buffer.Undo());
    EXPECT_EQ(StoreText(), L"A");
}

// Reload takes the text from the store, where the edit already is, so ABC stays. The records are
// dropped and the modified flag starts anew.
TEST_F(NcUndoTest, ReloadClearsTheHistory) {
    CNcBuffer buffer;
    Open(buffer, "A\n");
    int64_t endLine = 0;
    int32_t endColumn = 0;
    ASSERT_TRUE(buffer.InsertWithUndo(0, 1, L"BC", endLine, endColumn, kNcEditPaste, true));
    ASSERT_TRUE(buffer.IsModified());
    buffer.Reload();
    EXPECT_EQ(buffer.GetUndoCount(), 0);
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_FALSE(buffer.Undo());
    EXPECT_EQ(StoreText(), L"ABC");
}

// Random insertions and deletions at display positions (inside tabs and wide characters too):
// undoing them one by one passes back through every text in reverse, redoing them through every
// text again, and the line table keeps agreeing with the store.
TEST_F(NcUndoTest, UndoAndRedoPassThroughEveryTextOfARandomSession) {
    const wchar_t* pieces[] = {L"A", L"\t", L"\x4E38", L"\n", L"B\nC", L"xy", L"\n\n"};
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The generator is seeded with the case number, so a failing session repeats exactly and
        // the trace names its seed.
        std::mt19937 rng(static_cast<unsigned>(seed));
        auto rnd = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        CNcBuffer buffer;
        Open(buffer, "O100\n\tG0X1\nG1Y2 (\x8a\xdb)\nM30\n");
        std::vector<std::wstring> texts{StoreText()};
        for (int step = 0; step < 25; ++step) {
            const int64_t line = rnd(static_cast<int>(buffer.GetLineCount()));
            // The column runs from 0 to one past the line's width, so positions beyond the end of
            // the line are tried as well.
            int32_t column = rnd(buffer.GetLineData(line).nWidth + 2);
            bool done = false;
            if (rnd(2)) {
                int64_t endLine = 0;
                int32_t endColumn = 0;
                done = buffer.InsertWithUndo(line, column, pieces[rnd(7)], endLine, endColumn, kNcEditPaste, true);
            } else {
                const int64_t line2 = std::min<int64_t>(buffer.GetLineCount() - 1, line + rnd(3));
                int32_t column2 = rnd(buffer.GetLineData(line2).nWidth + 2);
                // Only on a single line can the columns be in the wrong order; a later second line
                // makes the range valid whatever its column. Equal columns give an empty deletion,
                // which must still succeed and record a step, because the undo loop below counts
                // one step per text.
                if (line2 == line && column2 < column) std::swap(column, column2);
                done = buffer.DeleteWithUndo(line, column, line2, column2, kNcEditDelete);
            }
            ASSERT_TRUE(done);
            // texts[k] is the program after k edits and texts[0] the loaded one, which is what the
            // two loops below index by.
            texts.push_back(StoreText());
            ExpectTableMatchesText(buffer);
            // The width kept for a line must equal the column computed for its end, or tabs and
            // wide characters have been counted wrongly after an edit.
            for (int64_t i = 0; i < buffer.GetLineCount(); ++i)
                ASSERT_EQ(buffer.GetLineData(i).nWidth, buffer.IndexToColumn(i, buffer.GetLineData(i).nChars));
        }
        // Twenty-five edits leave 26 texts. The loop counts k from 25 down to 1 and compares with
        // texts[k - 1]; it stops above 0 because the index is unsigned.
        for (size_t k = texts.size() - 1; k > 0; --k) {
            ASSERT_TRUE(buffer.Undo());
            ASSERT_EQ(StoreText(), texts[k - 1]) << "undo to text " << k - 1;
        }
        EXPECT_FALSE(buffer.IsModified());
        for (size_t k = 1; k < texts.size(); ++k) {
            ASSERT_TRUE(buffer.Redo());
            ASSERT_EQ(StoreText(), texts[k]) << "redo to text " << k;
        }
        EXPECT_TRUE(buffer.IsModified());
    }
}

} // namespace
