// Optimised move records, block rewriting and the optimisation window: which lines a program of air
// and cutting moves writes with which feed, corner slow-downs, retract shortening and the load-based
// smoothing.

#include "OptimizationFixture.h"

#include "nckernel/GuiSettings.h"

namespace {

using Lines = std::vector<std::string>;

// The tests of this class bypass the window: each builds a record by hand and calls the word
// writers or RewriteBlockText on it directly.
class MoveRewriteTest : public OptimizationTest {
protected:
    // Builds a straight move the way the writers expect it, with start, end, increment and open
    // remainder agreeing on each axis. Both vectors need at least three values, as the loop reads
    // them without a check. The piece limits keep their defaults, which cover the whole move, so a
    // test that splits the move sets pieceStart and pieceEnd itself.
    static OptimizedMoveRecord LineRecord(std::vector<double> from, std::vector<double> to, int mode = 0) {
        OptimizedMoveRecord r;
        r.kind = kOptMoveFeed;
        r.distanceMode = mode;
        for (int i = 0; i < 3; ++i) {
            r.start[i] = from[i];
            r.end[i] = to[i];
            r.d[i] = to[i] - from[i];
            // The remainder is counted in whole ten-thousandths, so -1 becomes -10000. Rounding
            // rather than truncating matters because the product can land just below a whole
            // number and would then lose one unit.
            r.remaining[i] = static_cast<int32_t>(std::lround(10000 * r.d[i]));
        }
        return r;
    }
    // The record goes in by reference because a writer may change it: incremental words use up its
    // remaining counts. Copying character by character is enough as long as the words are plain
    // ASCII.
    static std::string Word(void (*writer)(OptimizedMoveRecord&, std::wstring&), OptimizedMoveRecord& r) {
        std::wstring text;
        writer(r, text);
        return std::string(text.begin(), text.end());
    }
};

TEST_F(MoveRewriteTest, CoordinateWordsWithAndWithoutPeriodOutput) {
    // With period output a whole number keeps its period but no zeros after it. Without it the
    // value is written in thousandths: 12.5 gives 12500 and -3 gives -3000.
    const struct {
        int16_t periodOut;
        double end;
        const char* word;
    } cases[] = {{1, 12.5, "X12.5"}, {1, 12.0, "X12."}, {1, -0.25, "X-0.25"}, {0, 12.5, "X12500"}, {0, -3.0, "X-3000"}};
    for (const auto& c : cases) {
        GetGuiOptimSettings().periodOut = c.periodOut;
        OptimizedMoveRecord r = LineRecord({0, 0, 0}, {c.end, 0, 0});
        EXPECT_EQ(Word(AppendPieceX, r), c.word);
    }
    // An axis that does not move writes nothing.
    OptimizedMoveRecord r = LineRecord({0, 0, 0}, {5, 0, 0});
    EXPECT_EQ(Word(AppendPieceY, r), "");
    // On a lathe X is a diameter.
    GetGuiOptimSettings().periodOut = 1;
    // The record still ends at X 5, so the diameter word is X10.
    GetNcMachineSettings().lathe = 1;
    EXPECT_EQ(Word(AppendPieceX, r), "X10.");
}

TEST_F(MoveRewriteTest, IncrementalPiecesAddUpToTheProgrammedIncrement) {
    // Distance mode 1 makes the writers put out increments instead of end positions. The
    // remainders start at 100000 for X and -10000 for Z.
    OptimizedMoveRecord r = LineRecord({0, 0, 0}, {10, 0, -1}, 1);
    std::vector<std::string> words;
    const double ends[3] = {1.0 / 3, 2.0 / 3, 1.0};
    double start = 0;
    for (int i = 0; i < 3; ++i) {
        // The last piece writes whatever is still open instead of its own rounded share. For X two
        // pieces take 33333 each and leave 100000 - 66666 = 33334; for Z -10000 + 6666 leaves
        // -3334. Without the flag the three pieces would fall short of the programmed move by one
        // unit.
        SetLastPieceFlag(i == 2);
        r.pieceStart = start;
        r.pieceEnd = ends[i];
        words.push_back(Word(AppendPieceX, r) + Word(AppendPieceZ, r));
        start = ends[i];
    }
    // The flag lives outside the record, so it would otherwise stay set for whatever is written
    // next.
    SetLastPieceFlag(false);
    EXPECT_EQ(words, (Lines{"X3.3333Z-0.3333", "X3.3333Z-0.3333", "X3.3334Z-0.3334"}));
    // A zero remainder shows that the three pieces used up the programmed increment exactly.
    EXPECT_EQ(r.remaining[0], 0);
    EXPECT_EQ(r.remaining[2], 0);
}

TEST_F(MoveRewriteTest, RewrittenLineKeepsOtherWordsAndComments) {
    OptimizedMoveRecord r = LineRecord({0, 0, 0}, {10, 5, 0});
    // Only the last line takes the new words; the line before it goes out unchanged. The X inside
    // the parentheses must survive as comment text and not be taken for an axis word.
    r.lines = {L"N10 (FIRST)", L"G01X10.Y5.F200(FINISH X)"};
    r.pieceEnd = 0.5;
    // The last of the four rules governs the feed word, so F200 disappears here while X and Y are
    // replaced by the halfway point, 5 and 2.5.
    RewriteBlockText(r, kRuleReplaceAdd, kRuleReplaceAdd, kRuleReplaceAdd, kRuleRemoveFeed);
    // The second piece has no line left: only the added words.
    r.pieceStart = 0.5;
    r.pieceEnd = 1;
    r.feed = 350;
    RewriteBlockText(r, kRuleReplaceAdd, kRuleReplaceAdd, kRuleReplaceAdd, kRuleReplaceAdd);
    // A moving Z is added where the line has none.
    OptimizedMoveRecord down = LineRecord({0, 0, 2}, {0, 0, -1});
    // F100 is replaced where it stands and the missing Z goes to the end of the line, giving
    // G01F80Z-1. X and Y do not move, so the same rule adds nothing for them.
    down.lines = {L"G01F100"};
    down.feed = 80;
    RewriteBlockText(down, kRuleReplaceAdd, kRuleReplaceAdd, kRuleReplaceAdd, kRuleReplaceAdd);
    // Rules that keep the words leave the line as it is.
    OptimizedMoveRecord kept = LineRecord({0, 0, 0}, {1, 1, 1});
    kept.lines = {L"G01X1.Y1.Z1.F90"};
    RewriteBlockText(kept, kRuleKeep, kRuleKeep, kRuleKeep, kRuleKeep);
    EXPECT_EQ(OutputLines(),
              (Lines{"N10 (FIRST)", "G01X5.Y2.5(FINISH X)", "X10.Y5.F350", "G01F80Z-1.", "G01X1.Y1.Z1.F90"}));
    // The first rewrite used up the stored lines. That is why the second piece consisted of
    // nothing but added words.
    EXPECT_TRUE(r.lines.empty());
}

TEST_F(MoveRewriteTest, BlanksInsideAReplacedWordGoWithIt) {
    // The blank between a letter and its number belongs to the word and goes with it, but the
    // blank before a word stays, so removing F 200 leaves a trailing blank in the first row. In
    // the third row Y has no word to replace and is added at the end, after M08.
    const struct {
        const wchar_t* line;
        const char* written;
    } cases[] = {
        {L"G01 X 10. Y5. F 200", "G01 X5. Y2.5 "},
        {L"G01X\t10.Y 5.F200", "G01X5.Y2.5"},
        {L"G01 X10. M08 F200", "G01 X5. M08 Y2.5"},
    };
    for (const auto& c : cases) {
        // Each row needs a new record, because rewriting empties the lines of the one it is given.
        OptimizedMoveRecord r = LineRecord({0, 0, 0}, {10, 5, 0});
        r.lines = {c.line};
        r.pieceEnd = 0.5;
        RewriteBlockText(r, kRuleReplaceAdd, kRuleReplaceAdd, kRuleReplaceAdd, kRuleRemoveFeed);
    }
    Lines expected;
    for (const auto& c : cases)
        expected.push_back(c.written);
    EXPECT_EQ(OutputLines(), expected);
}

TEST_F(MoveRewriteTest, FeedWordsPerMinuteAndPerRevolution) {
    OptimizedMoveRecord r = LineRecord({0, 0, 0}, {1, 0, 0});
    r.feed = 1234.4;
    // Feed per minute is written as a whole number, feed per revolution keeps its decimals. The
    // lambda captures nothing, so it converts to the plain function pointer that Word takes.
    EXPECT_EQ(Word([](OptimizedMoveRecord& m, std::wstring& t) { AppendPieceFeed(m, t); }, r), "F1234");
    r.feedPerRevolution = 1;
    r.feed = 0.125;
    EXPECT_EQ(Word([](OptimizedMoveRecord& m, std::wstring& t) { AppendPieceFeed(m, t); }, r), "F0.125");
}

// These tests send moves through the queue and compare the lines that come out. The window's count
// includes the open record that CurrentOptimizedMove returns, so an empty window counts 1.
class WindowTest : public OptimizationTest {
protected:
    // G00 to the start, down and two cutting lines round a square corner, then up again.
    static void QueueSquareCornerProgram() {
        QueueLine(kOptMovePositioning, L"G00Z5.", {0, 0, 10}, {0, 0, 5});
        QueueLine(kOptMoveFeed, L"G01Z-1.F100", {0, 0, 5}, {0, 0, -1}, 100);
        QueueLine(kOptMoveFeed, L"G01X20.F500", {0, 0, -1}, {20, 0, -1}, 500);
        QueueLine(kOptMoveFeed, L"Y20.", {20, 0, -1}, {20, 20, -1}, 500);
        QueueLine(kOptMovePositioning, L"G00Z10.", {20, 20, -1}, {20, 20, 10});
        // M30 has no motion of its own. It hangs on the open record, and the flush writes it after
        // the last queued move.
        CurrentOptimizedMove().lines.push_back(L"M30");
        FlushOptimizedMoves();
    }
};

TEST_F(WindowTest, FeedsOfAProgramOfAirAndCuttingMoves) {
    // The minimum lifts the plunge from 100 to 200 and leaves the 500 of the cutting lines alone.
    GetGuiOptimSettings().minFeed = 200;
    QueueSquareCornerProgram();
    // The plunge runs at the minimum feed; the unchanged feed of the last line needs no word.
    EXPECT_EQ(OutputLines(), (Lines{"G00Z5.", "G01Z-1.F200", "G01X20.F500", "Y20.", "G00Z10.", "M30"}));
}

TEST_F(WindowTest, SquareCornerSlowsTheLastAndFirstTwoMillimetres) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.c = 1;
    // The limit is compared with the angle enclosed by the two lines, not with the change of
    // direction. The square corner encloses 90 degrees, which is below 120.
    o.cornerAngle = 120;
    o.cornerOverride = 50;
    o.slowBefore = 2;
    o.slowAfter = 2;
    ValidateOptimizationSettings();
    QueueSquareCornerProgram();
    // Two millimetres of a 20 mm line put the splits at X18 and Y2, and 50 percent of 500 gives
    // 250. The plunge also meets the X line at a right angle, but neither of them is slowed there.
    // Y2. carries its feed word although the piece before it already ran at 250.
    EXPECT_EQ(OutputLines(), (Lines{"G00Z5.", "G01Z-1.F100", "G01X18.F500", "X20.F250", "Y2.F250", "Y20.F500",
                                    "G00Z10.", "M30"}));
}

TEST_F(WindowTest, ObtuseTurnIsNoCorner) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.c = 1;
    o.cornerAngle = 100;
    o.cornerOverride = 50;
    ValidateOptimizationSettings();
    QueueLine(kOptMoveFeed, L"G01X10.F400", {0, 0, 0}, {10, 0, 0}, 400);
    // The two lines enclose about 153.4 degrees, above the limit of 100, so no piece is split off
    // and the unchanged feed needs no word.
    QueueLine(kOptMoveFeed, L"X20.Y5.", {10, 0, 0}, {20, 5, 0}, 400); // turns by 26.6 degrees
    FlushOptimizedMoves();
    EXPECT_EQ(OutputLines(), (Lines{"G01X10.F400", "X20.Y5."}));
}

TEST_F(WindowTest, TwoFeedRecordsSplitTheLine) {
    OptimizedMoveRecord& r = CurrentOptimizedMove();
    // Feed records must be on the open record before the move is queued. The second value is the
    // fraction of the move at which a record ends, counted from the start of the move, so 0.4 of
    // 10 mm splits the line at X4. The records override the programmed F600.
    r.feeds = {{kFeedRecordCutting, 0.4, 300, 0}, {kFeedRecordCutting, 1.0, 800, 0}};
    QueueLine(kOptMoveFeed, L"G01X10.F600", {0, 0, 0}, {10, 0, 0});
    QueueLine(kOptMovePositioning, L"G00Z5.", {10, 0, 0}, {10, 0, 5});
    FlushOptimizedMoves();
    EXPECT_EQ(OutputLines(), (Lines{"G01X4.F300", "X10.F800", "G00Z5."}));
}

// The end of the move has no next feed: a last piece at the minimum feed is still written.
TEST_F(WindowTest, LastPieceAtTheMinimumFeedIsWritten) {
    GetGuiOptimSettings().minFeed = 10;
    QueueLine(kOptMoveFeed, L"G01X10.F5", {0, 0, 0}, {10, 0, 0}, 5);
    // Queueing the first line opened a new record, and these feeds go to the second line. Its
    // halfway point is X15, and the 4 of the last piece is lifted to the minimum of 10, as is the
    // programmed 5 of the first line.
    CurrentOptimizedMove().feeds = {{kFeedRecordCutting, 0.5, 300, 0}, {kFeedRecordCutting, 1.0, 4, 0}};
    QueueLine(kOptMoveFeed, L"X20.", {10, 0, 0}, {20, 0, 0});
    FlushOptimizedMoves();
    EXPECT_EQ(OutputLines(), (Lines{"G01X10.F10", "X15.F300", "X20.F10"}));
}

TEST_F(WindowTest, ToolThatIsNotOptimisedKeepsItsLines) {
    // With the tool excluded even the minimum feed is not applied: the plunge keeps F100 although
    // the minimum is 200.
    GetOptimizationState().toolOptimisable = false;
    GetGuiOptimSettings().minFeed = 200;
    QueueSquareCornerProgram();
    EXPECT_EQ(OutputLines(), (Lines{"G00Z5.", "G01Z-1.F100", "G01X20.F500", "Y20.", "G00Z10.", "M30"}));
}

TEST_F(WindowTest, RadiusCompensationRestrictionKeepsCompensatedLines) {
    GetGuiOptimSettings().feedRestriction = 1;
    GetGuiOptimSettings().minFeed = 200;
    // The mode has to hold until the flush, since the line is only written then. The test puts it
    // back itself afterwards.
    RadiusCompMode() = 1421;
    QueueLine(kOptMoveFeed, L"G01X10.F100", {0, 0, 0}, {10, 0, 0}, 100);
    FlushOptimizedMoves();
    RadiusCompMode() = 1441;
    EXPECT_EQ(OutputLines(), (Lines{"G01X10.F100"}));
}

TEST_F(WindowTest, SlopeFactorSlowsAPlunge) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.a = 1;
    // The factor is a percentage: 25 percent of 400 gives the F100 of the plunge. The level line
    // after it returns to 400 and therefore needs its own feed word.
    o.zOverride[0] = 25; // straight down
    ValidateOptimizationSettings();
    QueueLine(kOptMoveFeed, L"G01Z-5.F400", {0, 0, 0}, {0, 0, -5}, 400);
    QueueLine(kOptMoveFeed, L"X10.", {0, 0, -5}, {10, 0, -5}, 400);
    FlushOptimizedMoves();
    EXPECT_EQ(OutputLines(), (Lines{"G01Z-5.F100", "X10.F400"}));
}

TEST_F(WindowTest, ArcFeedIsDroppedWhenItRoundsToTheLastWrittenOne) {
    GetOptimizationState().lastWrittenFeed = 199;
    OptimizedMoveRecord& r = CurrentOptimizedMove();
    r.feeds = {{kFeedRecordCutting, 0.5, 198.7, 0}, {kFeedRecordCutting, 1.0, 305, 0}};
    CurrentOptimizedMove().lines.push_back(L"G02X10.Y0.I5.F250");
    const double start[3] = {0, 0, 0};
    // For an arc the end array has four values: the end point in the plane, then the centre offset
    // from the start, matching I5. The start array has three.
    const double end[4] = {10, 0, 5, 0};
    QueueOptimizedMove(kOptMoveFeed, kOptMoveArc, start, end);
    CurrentOptimizedMove().feeds = {{kFeedRecordCutting, 1.0, 150.2, 0}};
    CurrentOptimizedMove().lines.push_back(L"G03X0.Y0.I-5.");
    const double back[4] = {0, 0, -5, 0};
    const double from[3] = {10, 0, 0};
    QueueOptimizedMove(kOptMoveFeed, kOptMoveArc, from, back);
    FlushOptimizedMoves();
    EXPECT_EQ(OutputLines(), (Lines{"G02X10.Y0.I5.", "G03X0.Y0.I-5.F150"}));
}

TEST_F(WindowTest, PositioningMovesWaitInPairsAndTheRetractIsShortened) {
    GetGuiOptimSettings().z = 1;
    GetGuiOptimSettings().retractZ = 5;
    QueueLine(kOptMovePositioning, L"G00Z50.", {0, 0, -1}, {0, 0, 50});
    QueueLine(kOptMovePositioning, L"X100.", {0, 0, 50}, {100, 0, 50});
    EXPECT_EQ(GetOptimizationWindow().count, 3); // both wait
    // The across move clears the work by 40: 50 + 5 - 40 = 15.
    GetOptimizationWindow().slots[1].clearance = 40;
    QueueLine(kOptMovePositioning, L"Z2.", {100, 0, 50}, {100, 0, 2});
    // The retract and the move across have been written; only the last positioning move and the
    // open record remain.
    EXPECT_EQ(GetOptimizationWindow().count, 2);
    FlushOptimizedMoves();
    EXPECT_EQ(OutputLines(), (Lines{"G00Z15.", "X100.", "Z2."}));
}

TEST_F(WindowTest, IncrementalRetractIsShortenedByItsIncrements) {
    GetGuiOptimSettings().z = 1;
    GetGuiOptimSettings().retractZ = 5;
    GetCoordinateState().IncrementalMode = 1;
    QueueLine(kOptMovePositioning, L"G91G00Z51.", {0, 0, -1}, {0, 0, 50});
    QueueLine(kOptMovePositioning, L"X100.", {0, 0, 50}, {100, 0, 50});
    GetOptimizationWindow().slots[1].clearance = 40;
    QueueLine(kOptMovePositioning, L"Z-48.", {100, 0, 50}, {100, 0, 2});
    FlushOptimizedMoves();
    GetCoordinateState().IncrementalMode = 0;
    // The retract ends at 15 instead of 50, which takes 35 off its increment: 51 - 35 = 16. The
    // move down has to give the same 35 back, -48 + 35 = -13, so that the tool still arrives at
    // Z2: -1 + 16 - 13 = 2.
    EXPECT_EQ(OutputLines(), (Lines{"G91G00Z16.", "X100.", "Z-13."}));
}

TEST_F(WindowTest, RetractWithoutClearanceStaysAsProgrammed) {
    GetGuiOptimSettings().z = 1;
    GetGuiOptimSettings().retractZ = 5;
    QueueLine(kOptMovePositioning, L"G00Z50.", {0, 0, -1}, {0, 0, 50});
    QueueLine(kOptMovePositioning, L"X100.", {0, 0, 50}, {100, 0, 50});
    // The move across was given no clearance, so there is no height to work out and all three
    // lines pass unchanged, although shortening is switched on.
    QueueLine(kOptMovePositioning, L"Z2.", {100, 0, 50}, {100, 0, 2});
    FlushOptimizedMoves();
    EXPECT_EQ(OutputLines(), (Lines{"G00Z50.", "X100.", "Z2."}));
}

TEST_F(WindowTest, ThirdPositioningMoveThatIsNoRetractReleasesTheOldest) {
    GetGuiOptimSettings().z = 1;
    QueueLine(kOptMovePositioning, L"G00X5.", {0, 0, 0}, {5, 0, 0});
    QueueLine(kOptMovePositioning, L"Y5.", {5, 0, 0}, {5, 5, 0});
    QueueLine(kOptMovePositioning, L"Z7.", {5, 5, 0}, {5, 5, 7});
    // The output is read without a flush, so it shows only what the third move pushed out. The
    // oldest move runs along X and cannot be shortened, so it alone is released while the other
    // two keep waiting.
    EXPECT_EQ(OutputLines(), (Lines{"G00X5."}));
    EXPECT_EQ(GetOptimizationWindow().count, 3);
}

TEST_F(WindowTest, FeedMoveAfterAPositioningMoveMarksTheApproach) {
    QueueLine(kOptMovePositioning, L"G00X5.", {0, 0, 0}, {5, 0, 0});
    QueueLine(kOptMoveFeed, L"G01X10.F100", {5, 0, 0}, {10, 0, 0}, 100);
    // The positioning move is written at once; the feed move waits for the next one.
    EXPECT_EQ(OutputLines(), (Lines{"G00X5."}));
    // Once the positioning move has left, the feed move has moved up into slot 0, and that is
    // where the mark is found.
    EXPECT_EQ(GetOptimizationWindow().slots[0].approach, 1);
    EXPECT_EQ(GetOptimizationWindow().count, 2);
}

TEST_F(WindowTest, NothingIsQueuedDuringTheResetScan) {
    // The run mode must cover the flush as well as the queueing, otherwise the flush would not be
    // tested under the scan. It is set back before the checks.
    GetNcRunState().RunMode = 1205;
    QueueLine(kOptMoveFeed, L"G01X10.F100", {0, 0, 0}, {10, 0, 0}, 100);
    FlushOptimizedMoves();
    GetNcRunState().RunMode = 0;
    EXPECT_EQ(GetOptimizationWindow().count, 1);
    EXPECT_FALSE(IsTapeOutFileOpen());
}

TEST_F(WindowTest, MovesOutsideWindowModeAreWrittenAtOnce) {
    // Outside window mode the count stays at 1, as no move ever waits. The minimum feed of 200 is
    // not applied either, so F100 stays.
    GetOptimizationWindow().mode = 0;
    GetGuiOptimSettings().minFeed = 200;
    QueueLine(kOptMovePositioning, L"G00X5.", {0, 0, 0}, {5, 0, 0});
    QueueLine(kOptMoveFeed, L"G01X10.F100", {5, 0, 0}, {10, 0, 0}, 100);
    EXPECT_EQ(GetOptimizationWindow().count, 1);
    EXPECT_EQ(OutputLines(), (Lines{"G00X5.", "G01X10.F100"}));
}

// These tests apply the corner functions to hand-made feed records, without a queue or any output.
class CornerRecordTest : public OptimizationTest {};

TEST_F(CornerRecordTest, BeforeDistanceLongerThanTheMoveSlowsOnlyItsLastRecord) {
    GetGuiOptimSettings().cornerOverride = 50;
    // The table is built from the settings, so the override has to be set first.
    BuildCornerFeedTable();
    OptimizedMoveRecord r;
    r.feeds = {{kFeedRecordCutting, 0.5, 300, 0}, {kFeedRecordCutting, 1.0, 400, 0}};
    // A fraction of 1 falls on the end of the last record, so nothing is split. Only that record
    // is halved, 400 to 200, and the earlier 300 stays.
    r.beforeCorner = FeedRecord{kFeedRecordCutting, 1.0, 0, 0};
    InsertBeforeCornerRecord(r);
    ASSERT_EQ(r.feeds.size(), 2u);
    EXPECT_EQ(r.feeds[0].feed, 300);
    EXPECT_EQ(r.feeds[1].feed, 200);
    // Inserting uses up the pending corner record, so it cannot be applied a second time.
    EXPECT_FALSE(r.beforeCorner);
}

TEST_F(CornerRecordTest, AfterRecordTakesThePlaceOfTheRecordsBeforeIt) {
    GetGuiOptimSettings().cornerOverride = 50;
    BuildCornerFeedTable();
    OptimizedMoveRecord r;
    r.feeds = {{kFeedRecordCutting, 0.1, 600, 0}, {kFeedRecordCutting, 0.3, 500, 0}, {kFeedRecordCutting, 1.0, 700, 0}};
    // The record ending at 0.1 lies wholly before 0.25 and is dropped. The one ending at 0.3 stays
    // for the stretch from 0.25 to 0.3, so with the new record there are again three.
    r.afterCorner = FeedRecord{kFeedRecordCutting, 0.25, 0, 0};
    InsertAfterCornerRecord(r);
    // The smallest feed up to the record that reaches 0.25, halved.
    ASSERT_EQ(r.feeds.size(), 3u);
    EXPECT_EQ(r.feeds[0].fraction, 0.25);
    EXPECT_EQ(r.feeds[0].feed, 250);
    EXPECT_EQ(r.feeds[1].fraction, 0.3);
    EXPECT_EQ(r.feeds[2].feed, 700);
}

TEST_F(CornerRecordTest, AirRecordsGetNoCornerFeed) {
    GetGuiOptimSettings().cornerOverride = 50;
    BuildCornerFeedTable();
    OptimizedMoveRecord r;
    r.feeds = {{kFeedRecordAir, 1.0, 900, 0}};
    r.beforeCorner = FeedRecord{kFeedRecordCutting, 0.8, 0, 0};
    InsertBeforeCornerRecord(r);
    ASSERT_EQ(r.feeds.size(), 2u);
    EXPECT_EQ(r.feeds[0].fraction, 0.8);
    // The record is still split at 0.8, but the part at the corner keeps 900 instead of dropping
    // to 450.
    EXPECT_EQ(r.feeds[1].feed, 900);
}

TEST_F(CornerRecordTest, AbsoluteCornerFeedIsStepped) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.fs = 1;
    o.cornerFeed = 247;
    o.feedPitch = 10;
    BuildCornerFeedTable();
    OptimizedMoveRecord r;
    // The absolute corner feed replaces the percentage, so the 800 passed in does not scale the
    // result. 247 is brought to the nearest step of 10.
    EXPECT_EQ(CornerFeed(r, 800), 250);
}

// Feeds here are per revolution, hence the decimal feed words. The fourth value of a feed record
// marks a load change, and the tool's changeMode decides whether the marks have an effect.
class LoadSmoothingTest : public OptimizationTest {
protected:
    void SetUp() override {
        OptimizationTest::SetUp();
        GetCuttingLoadTotals().feedOptimisation = true;
        // The load optimisation's output goes beside the program under its own name.
        guiSetLoadOptFilePath(L"part.opt");
        LoadOptSaveInNcFolder() = 1;
        InstallMoveOptimizer();
        OptimizationToolParams& t = GetOptimizationState().tool;
        t.mounted = true;
        t.loadOptimise = 1;
        t.stepPerRevolution = 0.01;
        t.smoothingDistance = 3;
        GetOptimizationState().perStepRecording = 1;
        GetNcInterpreterState().feedPerRevolution = true;
    }
    void TearDown() override {
        // The file is closed before the path and folder setting that name it are cleared.
        CloseTapeOutFile();
        guiSetLoadOptFilePath(L"");
        LoadOptSaveInNcFolder() = 0;
        OptimizationTest::TearDown();
    }
    // A 10 mm line with its feed records, then a positioning move that releases it.
    std::vector<std::string> Run(std::vector<FeedRecord> feeds) {
        CurrentOptimizedMove().feeds = std::move(feeds);
        QueueLine(kOptMoveFeed, L"G01X10.F0.4", {0, 0, 0}, {10, 0, 0});
        // Recording is switched on again between the two moves so that both are queued with it on.
        GetOptimizationState().perStepRecording = 1;
        QueueLine(kOptMovePositioning, L"G00Z5.", {10, 0, 0}, {10, 0, 5});
        FlushOptimizedMoves();
        return OutputLines();
    }
};

TEST_F(LoadSmoothingTest, RiseAheadCapsTheEarlierRecords) {
    // In this mode a record marked 2 also limits the records within the smoothing distance before
    // it. The first one drops from 0.5 to 0.3, and since both then have the same feed they are
    // written as one piece to X4. The records after the mark keep 0.6.
    GetOptimizationState().tool.changeMode = 2;
    const Lines lines = Run({{kFeedRecordCutting, 0.2, 0.5, 0},
                             {kFeedRecordCutting, 0.4, 0.3, 2},
                             {kFeedRecordCutting, 0.8, 0.6, 0},
                             {kFeedRecordCutting, 1.0, 0.6, 0}});
    EXPECT_EQ(lines, (Lines{"G01X4.F0.3", "X10.F0.6", "G00Z5."}));
}

TEST_F(LoadSmoothingTest, DropHoldsTheFeedDownOverTheSmoothingDistance) {
    // This mode works forward from a record marked 3. From X3 on the feed is held at the cap of
    // 0.2, through the marked record and the one after it, which merge into one piece to X7. The
    // last record runs at 0.5 again.
    GetOptimizationState().tool.changeMode = 1;
    GetOptimizationState().tool.capFeed = 0.2;
    const Lines lines = Run({{kFeedRecordCutting, 0.3, 0.5, 0},
                             {kFeedRecordCutting, 0.5, 0.4, 3},
                             {kFeedRecordCutting, 0.7, 0.5, 0},
                             {kFeedRecordCutting, 1.0, 0.5, 0}});
    EXPECT_EQ(lines, (Lines{"G01X3.F0.5", "X7.F0.2", "X10.F0.5", "G00Z5."}));
}

// The mark on the second record has no effect without a change mode, so each record becomes a
// piece of its own.
TEST_F(LoadSmoothingTest, WithoutSmoothingModesTheRecordsAreWrittenAsTheyAre) {
    const Lines lines = Run({{kFeedRecordCutting, 0.2, 0.5, 0},
                             {kFeedRecordCutting, 0.4, 0.3, 2},
                             {kFeedRecordCutting, 1.0, 0.6, 0}});
    EXPECT_EQ(lines, (Lines{"G01X2.F0.5", "X4.F0.3", "X10.F0.6", "G00Z5."}));
}

TEST_F(LoadSmoothingTest, ToolWithoutLoadOptimisationKeepsItsLines) {
    // The feed records are ignored for such a tool, and the line keeps its programmed feed in one
    // piece.
    GetOptimizationState().tool.loadOptimise = 0;
    const Lines lines = Run({{kFeedRecordCutting, 0.5, 0.5, 0}, {kFeedRecordCutting, 1.0, 0.3, 0}});
    EXPECT_EQ(lines, (Lines{"G01X10.F0.4", "G00Z5."}));
}

TEST_F(LoadSmoothingTest, LookAheadContinuesIntoTheNextFeedMove) {
    GetOptimizationState().tool.changeMode = 2;
    GetOptimizationState().tool.smoothingDistance = 12;
    CurrentOptimizedMove().feeds = {{kFeedRecordCutting, 1.0, 0.5, 0}};
    QueueLine(kOptMoveFeed, L"G01X10.F0.4", {0, 0, 0}, {10, 0, 0});
    // The next move's rise at 10 + 4 * 0.25 = 11 lies within 12 of the first move's record.
    CurrentOptimizedMove().feeds = {{kFeedRecordCutting, 0.25, 0.2, 2}, {kFeedRecordCutting, 1.0, 0.6, 0}};
    GetOptimizationState().perStepRecording = 1;
    QueueLine(kOptMoveFeed, L"Y4.", {10, 0, 0}, {10, 4, 0});
    // Read without a flush: the second feed move has released the first, already capped from 0.5
    // to 0.2, and is itself still waiting.
    EXPECT_EQ(OutputLines(), (Lines{"G01X10.F0.2"}));
}

} // namespace
