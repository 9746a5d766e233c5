// Tool file lines: what the reader stores, what the writer writes, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolfiles.h"
#include "toolform/toolstock.h"

using namespace toolfiles;

namespace {

std::vector<std::wstring> g_toolfileUserLines;

long RecordLine(long count, wchar_t (*items)[260], const wchar_t*) {
    g_toolfileUserLines.push_back(count > 0 ? items[0] : L"");
    return 0;
}

class ToolFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_toolfileUserLines.clear();
        qxlSetUserProcToolMagazine(mag.get(), RecordLine, nullptr);
    }
    long Read(const std::string& text, bool append = false) {
        WriteBytes(dir.Narrow("in.tol"), text);
        return qxlBuildToolMagazine(mag.get(), dir.Wide("in.tol").c_str(), 40, 100, append);
    }
    std::string Written() {
        EXPECT_EQ(qxlRestoreToolMagazine(mag.get(), dir.Wide("out.tol").c_str(), 0, 0), 0);
        return ReadBytes(dir.Narrow("out.tol"));
    }
    // The file Written() left, read into a magazine of its own.
    Magazine ReadBack() {
        Magazine again = NewMagazine();
        EXPECT_EQ(qxlBuildToolMagazine(again.get(), dir.Wide("out.tol").c_str(), 40, 100, false), 0);
        return again;
    }
    ScratchFolder dir;
    Magazine mag = NewMagazine();
};

bool HasLine(const std::string& text, const std::string& line) {
    return text.find(line + "\r\n") != std::string::npos;
}

bool HasError(const tagToolMagazine* m, int number, int code) {
    for (const ID_List* e = m->errorTools; e; e = e->next)
        if (e->number == number && e->code == code) return true;
    return false;
}

} // namespace

TEST_F(ToolFileTest, FlatToolLineReadsAndWritesItsBytes) {
    ASSERT_EQ(Read("T1 FLAT 10 50 20 #rough\r\nT2 FLAT 10\r\nT3 FLAT 10 50 0\r\n"), 0);
    tagToolList* t1 = qxlExistToolList(mag.get(), 1, L'T');
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->type, kToolFlat);
    EXPECT_DOUBLE_EQ(t1->diameter, 10);
    EXPECT_DOUBLE_EQ(t1->length, 50);
    EXPECT_DOUBLE_EQ(t1->edgelength, 20);
    EXPECT_EQ(t1->cutcolor, 136);
    EXPECT_STREQ(t1->comment, L"rough");
    const tagToolList* t2 = qxlExistToolList(mag.get(), 2, L'T');
    ASSERT_NE(t2, nullptr);
    EXPECT_DOUBLE_EQ(t2->length, 170);
    EXPECT_DOUBLE_EQ(t2->edgelength, 170);
    EXPECT_DOUBLE_EQ(qxlExistToolList(mag.get(), 3, L'T')->edgelength, 5);

    const std::string out = Written();
    EXPECT_TRUE(HasLine(out, "T1  FLAT  10.0000 50.0000 20.0000 0 #rough")) << out;
    EXPECT_TRUE(HasLine(out, "T2  FLAT  10.0000 170.0000 170.0000 0 #")) << out;
    EXPECT_TRUE(HasLine(out, "/0 STD_HOLDER 40.0000 100.0000")) << out;
}

TEST_F(ToolFileTest, RejectedMillLineGetsAnErrorEntryAndReachesTheUserCallback) {
    ASSERT_EQ(Read("T4 BALL 10 50 60\r\n"), 0);
    EXPECT_EQ(qxlExistToolList(mag.get(), 4, L'T'), nullptr);
    EXPECT_TRUE(HasError(mag.get(), 4, -1152));
    ASSERT_EQ(g_toolfileUserLines.size(), 1u);
    EXPECT_EQ(g_toolfileUserLines[0], L"T4");
}

TEST_F(ToolFileTest, ModifiersSetTheirValues) {
    ASSERT_EQ(Read("T5 FLAT 10 50 20 0 /12 F300 B\r\n"), 0);
    const tagToolList* t = qxlExistToolList(mag.get(), 5, L'T');
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->holderid, 12);
    EXPECT_DOUBLE_EQ(t->fvalue, 300);
    EXPECT_EQ(t->bmark, 1);
    EXPECT_TRUE(HasLine(Written(), "T5  FLAT  10.0000 50.0000 20.0000 0 B F300 /12 #"));
}

TEST_F(ToolFileTest, DuplicatesAreListedOnlyForNumberedTools) {
    ASSERT_EQ(Read("T1 FLAT 10 50 20\r\nT1 FLAT 8 50 20\r\nT$A BALL 6\r\nT$A BALL 6\r\n"), 0);
    EXPECT_TRUE(HasError(mag.get(), 1, -1161));
    int entries = 0;
    for (const ID_List* e = mag->errorTools; e; e = e->next)
        ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(g_toolfileUserLines.size(), 2u);
    EXPECT_DOUBLE_EQ(qxlExistToolList(mag.get(), 1, L'T')->diameter, 10);
}

TEST_F(ToolFileTest, HolderLines) {
    ASSERT_EQ(
        Read("/3 STD_HOLDER 40 100 #chuck\r\n/4 STD_HOLDER 40\r\n/5 USER_HOLDER 0 0 10 0 10 20 R5 15 30\r\n"
             "/9 COMBINE_HOLDER 3 4\r\n"),
        0);
    const tagHolderList* h3 = qxlGetHolderList(mag.get(), 3);
    ASSERT_NE(h3, nullptr);
    EXPECT_DOUBLE_EQ(h3->length, 100);
    EXPECT_DOUBLE_EQ(h3->diameter, 40);
    EXPECT_STREQ(h3->comment, L"chuck");
    EXPECT_EQ(qxlExistHolder(mag.get(), 4), 0);

    const tagHolderList* h5 = qxlGetHolderList(mag.get(), 5);
    ASSERT_NE(h5, nullptr);
    ASSERT_EQ(h5->paramCount, 6);
    const double expected[6] = {10, 0, 10, 20, 15, 30};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(h5->params[i], expected[i]);
    EXPECT_DOUBLE_EQ(h5->radii[1], 5);
    EXPECT_DOUBLE_EQ(h5->radii[0], 0);

    const tagHolderList* h9 = qxlGetHolderList(mag.get(), 9);
    ASSERT_NE(h9, nullptr);
    ASSERT_EQ(h9->combine->parts.size(), 1u);
    EXPECT_EQ(h9->combine->parts[0].id, 3);
    EXPECT_DOUBLE_EQ(h9->length, 100);

    // The holder chain stays sorted by ID.
    int last = -1;
    for (const tagHolderList* h = mag->holders; h; h = h->next) {
        EXPECT_GT(h->id, last);
        last = h->id;
    }
    const std::string out = Written();
    EXPECT_TRUE(HasLine(out, "/5 USER_HOLDER 10.0000 0.0000 10.0000 20.0000 R5.0000 15.0000 30.0000")) << out;
    EXPECT_TRUE(HasLine(out, "/3 STD_HOLDER 40.0000 100.0000 #chuck")) << out;
    EXPECT_TRUE(HasLine(out, "/9 COMBINE_HOLDER 3")) << out;
}

// A user holder holds 41 points; a radius item behind a point past them belongs to that point, which is
// not kept, and must leave the last kept point's radius alone.
TEST_F(ToolFileTest, RadiusOfAPointPastTheLastKeptOneIsIgnored) {
    std::string line = "/6 USER_HOLDER";
    for (int i = 0; i < 42; ++i) {
        line += " " + std::to_string(10 + i) + " " + std::to_string(5 * i);
        if (i == 40) line += " R3";
        if (i == 41) line += " R7";
    }
    ASSERT_EQ(Read(line + "\r\n/7 STD_HOLDER 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 "
                          "28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 "
                          "58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 R9\r\n"),
              0);
    const tagHolderList* user = qxlGetHolderList(mag.get(), 6);
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->paramCount, 82);
    EXPECT_DOUBLE_EQ(user->params[80], 50);
    EXPECT_DOUBLE_EQ(user->params[81], 200);
    EXPECT_DOUBLE_EQ(user->radii[40], 3);
    const tagHolderList* many = qxlGetHolderList(mag.get(), 7);
    ASSERT_NE(many, nullptr);
    ASSERT_EQ(many->paramCount, 82);
    EXPECT_DOUBLE_EQ(many->radii[40], 0);
}

TEST_F(ToolFileTest, RefusedHolderLineLeavesTheHolderOfItsIdAlone) {
    ASSERT_EQ(Read("/3 STD_HOLDER 40 100\r\n/3 STD_HOLDER 50\r\n/3 NOSUCH_HOLDER 1 2\r\n"), 0);
    const tagHolderList* h3 = qxlGetHolderList(mag.get(), 3);
    ASSERT_NE(h3, nullptr);
    EXPECT_EQ(h3->paramCount, 2);
    EXPECT_DOUBLE_EQ(h3->params[0], 40);
    EXPECT_EQ(g_toolfileUserLines.size(), 2u);
}

TEST_F(ToolFileTest, HolderIdOutOfRangeOnAToolLine) {
    ASSERT_EQ(Read("T6 FLAT 10 50 20 0 /200000000\r\n<    SAMEHOLE\r\n"), 0);
    const tagToolList* t = qxlExistToolList(mag.get(), 6, L'T');
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->holderid, 0);
    EXPECT_EQ(t->samehole, 0);
    EXPECT_EQ(g_toolfileUserLines.size(), 1u);
}

TEST_F(ToolFileTest, AttributeLinesApplyToTheToolAboveOnly) {
    ASSERT_EQ(Read("T1 DRILL 10 50\r\n<    CUTDEPTHQ 2.5\r\n<    SAMEHOLE\r\n/3 STD_HOLDER 40 100\r\n<    "
                   "BUSH 1 2\r\n"
                   "T2 TAP 8 40 20\r\n<    HOLE_CONDITION 1 2 3 4 5\r\n"),
              0);
    const tagToolList* t1 = qxlExistToolList(mag.get(), 1, L'T');
    EXPECT_DOUBLE_EQ(t1->cutdepthq, 2.5);
    EXPECT_EQ(t1->samehole, 1);
    EXPECT_EQ(t1->bush, 0);
    const tagToolList* t2 = qxlExistToolList(mag.get(), 2, L'T');
    EXPECT_DOUBLE_EQ(t2->subvalue1, 1);
    EXPECT_DOUBLE_EQ(t2->sublength, 5);
    const std::string out = Written();
    EXPECT_TRUE(HasLine(out, "<    CUTDEPTHQ  2.5000")) << out;
    EXPECT_TRUE(HasLine(out, "<    HOLE_CONDITION 1.0000 2.0000 3.0000 4.0000 5.0000")) << out;
    EXPECT_TRUE(HasLine(out, "<    SAMEHOLE ")) << out;
}

// The initial orientation of a turning tool is read and written only on a mill-turn machine.
TEST_F(ToolFileTest, InitialToolOrientationFollowsTheLatheSwitch) {
    const std::string text =
        "T22  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4 #cut\r\n<    INIT_TOOL_ORI 90\r\n"
        "T23  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4 #cut\r\n<    INIT_TOOL_ORI\r\n";
    struct Case {
        char lathe;
        double stored;
        bool written;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 90, true}}) {
        SCOPED_TRACE(static_cast<int>(c.lathe));
        qxlSetMcLatheOnOff(c.lathe);
        ASSERT_EQ(Read(text), 0);
        const tagToolList* t22 = qxlExistToolList(mag.get(), 22, L'T');
        ASSERT_NE(t22, nullptr);
        EXPECT_DOUBLE_EQ(t22->initori, c.stored);
        EXPECT_DOUBLE_EQ(qxlExistToolList(mag.get(), 23, L'T')->initori, 0);
        const std::string out = Written();
        EXPECT_EQ(HasLine(out, "<    INIT_TOOL_ORI 90.0000"), c.written) << out;
        EXPECT_EQ(HasLine(out, "<    INIT_TOOL_ORI 0.0000"), c.written) << out;
    }
    qxlSetMcLatheOnOff(0);
}

// A face mill's profiles are built as its lines are read; written at a working length its shank is
// resized to it.
TEST_F(ToolFileTest, FaceMillProfilesAndAdjustedShank) {
    ASSERT_EQ(Read("T15  FACEMILL  CIRCLE 10.0000 #face\r\n<    FACEMILLSHANKTYPE_1  40.0000 60.0000\r\n"
                   "<    FACEMILLSHANK_POSZ 5.0000\r\n<    FACEMILLTIP_POSX 25.0000\r\n"),
              0);
    tagToolList* t = qxlExistToolList(mag.get(), 15, L'T');
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->diameter, 50);
    EXPECT_DOUBLE_EQ(t->length, 65);
    EXPECT_DOUBLE_EQ(t->edgelength, 10);
    EXPECT_EQ(t->reshapedtip.size(), 4u);
    EXPECT_EQ(t->reshapedshank.size(), 6u);
    EXPECT_TRUE(HasLine(Written(), "<    FACEMILLSHANKTYPE_1  40.0000 60.0000")) << Written();
    t->used = 1;
    t->requiredLength = 48;
    ASSERT_EQ(qxlRestoreToolMagazine(mag.get(), dir.Wide("adjusted.tol").c_str(), 1, 2), 0);
    const std::string adjusted = ReadBytes(dir.Narrow("adjusted.tol"));
    EXPECT_TRUE(HasLine(adjusted, "<    FACEMILLSHANKTYPE_1  40.0000 45.0000")) << adjusted;
    EXPECT_EQ(t->shankparams[1], 60);
}

TEST_F(ToolFileTest, OffsetAndLatheOffsetLines) {
    ASSERT_EQ(Read("D1 5.5\r\nH2 120\r\nP3 2 1 2 3 4 5 6 7 8\r\nD1 6\r\nP4 1 2\r\n"), 0);
    EXPECT_DOUBLE_EQ(qxlExistToolList(mag.get(), 1, L'D')->doffset, 5.5);
    EXPECT_DOUBLE_EQ(qxlExistToolList(mag.get(), 2, L'H')->hoffset, 120);
    const tagToolList* p = qxlExistToolList(mag.get(), 3, L'P');
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pnumber, 2);
    EXPECT_FLOAT_EQ(p->pvalues[7], 8);
    EXPECT_TRUE(HasError(mag.get(), 1, -1164));
    EXPECT_EQ(qxlExistToolList(mag.get(), 4, L'P'), nullptr);
    const std::string out = Written();
    EXPECT_TRUE(HasLine(out, "D1  5.5000"));
    EXPECT_TRUE(HasLine(out, "P3  2 1.0000 2.0000 3.0000 4.0000 5.0000 6.0000 7.0000 8.0000"));
}

TEST_F(ToolFileTest, OffsetNumberedMinusOneKeepsItsValueThroughASave) {
    // A bare letter would be skipped when the file is read again, losing the value.
    ASSERT_EQ(Read("D-1 5\r\nH-1 2.5\r\nD-3 7\r\n"), 0);
    EXPECT_EQ(Written(), "D-1  5.0000\r\nH-1  2.5000\r\nD-3  7.0000\r\n/0 STD_HOLDER 40.0000 100.0000\r\n");
    Magazine again = ReadBack();
    const tagToolList* d = again->tools;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, L'D');
    EXPECT_EQ(d->number, -1);
    EXPECT_DOUBLE_EQ(d->doffset, 5);
    ASSERT_NE(d->next, nullptr);
    EXPECT_EQ(d->next->number, -1);
    EXPECT_DOUBLE_EQ(d->next->hoffset, 2.5);
}

TEST_F(ToolFileTest, LatheOffsetOutsideTheWritableRangeIsRefusedBeforeWriting) {
    ASSERT_EQ(Read("P600 2 1 2 3 4 5 6 7 8\r\n"), 0);
    WriteBytes(dir.Narrow("out.tol"), "old");
    EXPECT_EQ(qxlRestoreToolMagazine(mag.get(), dir.Wide("out.tol").c_str(), 0, 0), -1001);
    EXPECT_EQ(ReadBytes(dir.Narrow("out.tol")), "old");
}

TEST_F(ToolFileTest, TaperVariantsAreWrittenAsTaperedWithoutChangingTheMagazine) {
    ASSERT_EQ(Read("T1 BALLTAPER 10 50 20\r\n"), 0);
    tagToolList* t = qxlExistToolList(mag.get(), 1, L'T');
    t->subvalue1 = 5; // ball radius as the dialogs set it
    const std::string out = Written();
    EXPECT_EQ(t->type, kToolBallTaper);
    // Without a taper angle the ball's diameter is written (0 would not read back).
    EXPECT_TRUE(HasLine(out, "T1  TAPERED  10.0000 50.0000 20.0000 5.0000 0.0000 0.0000 0 #")) << out;
    // With one the diameter is left to the reader, which takes it from the ball and the taper.
    t->angle = 10;
    t->sublength = 30;
    const std::string angled = Written();
    EXPECT_EQ(t->type, kToolBallTaper);
    EXPECT_TRUE(HasLine(angled, "T1  TAPERED  0.0000 50.0000 20.0000 5.0000 10.0000 30.0000 0 #")) << angled;
}

// A ball taper read from a tool file has no ball radius (the line gives D L E only): the diameter that
// the radius would give is none, so the tool's own one is written, and the saved file reads back the
// tool (written with diameter 0 it was refused on the next read and lost).
TEST_F(ToolFileTest, BallTaperWithoutBallRadiusSurvivesASave) {
    ASSERT_EQ(Read("T1 BALLTAPER 10 50 20\r\nT2 FLATTAPER 8 40 15\r\n"), 0);
    const std::string out = Written();
    EXPECT_TRUE(HasLine(out, "T1  TAPERED  10.0000 50.0000 20.0000 0.0000 0.0000 0.0000 0 #")) << out;
    Magazine again = ReadBack();
    struct Expected {
        int number;
        double d, l, e;
    };
    for (const Expected& x : {Expected{1, 10, 50, 20}, Expected{2, 8, 40, 15}}) {
        const tagToolList* t = qxlExistToolList(again.get(), x.number, L'T');
        ASSERT_NE(t, nullptr) << "T" << x.number << " lost by the save";
        EXPECT_EQ(t->type, kToolTapered);
        EXPECT_DOUBLE_EQ(t->diameter, x.d);
        EXPECT_DOUBLE_EQ(t->length, x.l);
        EXPECT_DOUBLE_EQ(t->edgelength, x.e);
    }
}

// A tapered mill whose ball decides its diameter is written with diameter 0, which the reader rebuilds
// from the taper; without a taper angle nothing rebuilds it, so the diameter itself is written (with 0
// the line was refused on the next read and the tool lost).
TEST_F(ToolFileTest, BallEndedTaperWithoutAngleSurvivesASave) {
    ASSERT_EQ(Read("T1 TAPERED 8 50 20 5 0 0\r\nT2 TAPERED 8 50 20 5 0 30\r\nT3 TAPERED 8 50 20 5 10 30\r\n"), 0);
    const std::string out = Written();
    EXPECT_TRUE(HasLine(out, "T3  TAPERED  0.0000 50.0000 20.0000 5.0000 10.0000 30.0000 0 #")) << out;
    Magazine again = ReadBack();
    for (int number : {1, 2, 3}) {
        const tagToolList* before = qxlExistToolList(mag.get(), number, L'T');
        const tagToolList* after = qxlExistToolList(again.get(), number, L'T');
        ASSERT_NE(before, nullptr) << number;
        if (after == nullptr) {
            ADD_FAILURE() << "T" << number << " lost by the save";
            continue;
        }
        EXPECT_NEAR(after->diameter, before->diameter, 1e-4) << number;
        EXPECT_EQ(after->subvalue1, before->subvalue1) << number;
    }
}

// The drills keep their tip letter and values when written: the check reads them, and a drill written
// without them was refused on the next read (the tool lost by a save).
TEST_F(ToolFileTest, DrillsKeepTheirTipGroupWhenWritten) {
    struct Case {
        const char* line;
        int number;
        wchar_t letter;
        int tipValues;
    };
    const Case cases[] = {
        {"T2 90 4 RIGHTBITE LDRILL 4 10 170 1 30 20 L 179 1 35 10\r\n", 2, L'L', 4},
        {"T3 3 4 LEFTBITE LDRILL 7 80 12.7 20 118 U 0.4 0 1\r\n", 3, L'U', 3},
        {"T4 0 4 LEFTBITE INNERDRILL 0 60 20 10 R 8\r\n", 4, L'R', 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read(c.line), 0) << c.line;
        const tagToolList* read = qxlExistToolList(mag.get(), c.number, L'T');
        ASSERT_NE(read, nullptr) << c.line;
        Written();
        Magazine again = ReadBack();
        const tagToolList* back = qxlExistToolList(again.get(), c.number, L'T');
        if (back == nullptr) { ADD_FAILURE() << c.line << " lost by the save"; continue; }
        EXPECT_EQ(back->letter2, static_cast<uint32_t>(c.letter)) << c.line;
        EXPECT_EQ(back->count2, c.tipValues) << c.line;
        EXPECT_EQ(back->count1, read->count1) << c.line;
        for (int i = 0; i < read->count1; ++i)
            EXPECT_NEAR(back->cells[i].value, read->cells[i].value, 1e-4) << c.line;
        for (int i = 0; i < c.tipValues; ++i)
            EXPECT_NEAR(back->cells[48 + i].value, read->cells[48 + i].value, 1e-4) << c.line;
    }
}

TEST_F(ToolFileTest, CheckErrorToolListsTheRejectedNumbers) {
    ID_List second{3, nullptr, -1163};
    ID_List first{12, &second, -1161};
    mag->errorTools = &first;
    wchar_t buffer[64] = L"x";
    EXPECT_EQ(CheckErrorTool(mag.get(), buffer, 64), -1001);
    EXPECT_STREQ(buffer, L"T12, H3");
    wchar_t small[5] = L"";
    EXPECT_EQ(CheckErrorTool(mag.get(), small, 5), -1001);
    EXPECT_STREQ(small, L"T12,");
    mag->errorTools = nullptr;
    EXPECT_EQ(CheckErrorTool(mag.get(), buffer, 64), 0);
}

TEST_F(ToolFileTest, UserProfileToolKeepsItsPoints) {
    ASSERT_EQ(Read("T7 USERDEFTOOL 30 0 0 0 5 0 5 30 R2 4 40 0 40 9 9\r\n"), 0);
    tagToolList* t = qxlExistToolList(mag.get(), 7, L'T');
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->length, 40);
    EXPECT_DOUBLE_EQ(t->diameter, 10);
    EXPECT_TRUE(HasLine(Written(),
                        "T7  USERDEFTOOL  30.0000 0 5.0000 0.0000 5.0000 30.0000 R2.0000 4.0000 40.0000  #"));
}

// A negative edge length is stored as its size; the profile must reach that size, as it must when
// the saved file is read again. A taper's negative diameter stays refused.
TEST_F(ToolFileTest, UserProfileToolWithANegativeEdgeLengthIsCheckedAsStored) {
    ASSERT_EQ(Read("T2 USERDEFTOOL -50 0 5 0 5 30\r\nT3 USERDEFTOOL -30 0 5 0 5 30\r\n"
                   "T4 TAPERED -5 50 20 -1 10 30\r\n"),
              0);
    for (int n : {2, 4}) {
        EXPECT_EQ(qxlExistToolList(mag.get(), n, L'T'), nullptr) << n;
        EXPECT_TRUE(HasError(mag.get(), n, -1152)) << n;
    }
    const tagToolList* t3 = qxlExistToolList(mag.get(), 3, L'T');
    ASSERT_NE(t3, nullptr);
    EXPECT_DOUBLE_EQ(t3->edgelength, 30);
    Written();
    Magazine again = ReadBack();
    EXPECT_EQ(CountTools(again.get()), CountTools(mag.get()));
    EXPECT_EQ(again->errorTools, nullptr);
}

// The dimensions a profile gives within the edge length are those of the stored edge, as the saved
// line gives them when it is read again.
TEST_F(ToolFileTest, UserProfileToolWithANegativeEdgeLengthTakesItsDimensionsFromTheStoredEdge) {
    ASSERT_EQ(Read("T5 USERDEFTOOL -20 0 5 0 5 30\r\nT6 USERDEFTOOL 20 0 5 0 5 30\r\n"), 0);
    const tagToolList* negative = qxlExistToolList(mag.get(), 5, L'T');
    const tagToolList* positive = qxlExistToolList(mag.get(), 6, L'T');
    ASSERT_NE(negative, nullptr);
    ASSERT_NE(positive, nullptr);
    EXPECT_DOUBLE_EQ(positive->subvalue1, 10);
    Written();
    Magazine again = ReadBack();
    const tagToolList* back = qxlExistToolList(again.get(), 5, L'T');
    ASSERT_NE(back, nullptr);
    for (const tagToolList* t : {negative, back}) {
        EXPECT_DOUBLE_EQ(t->edgelength, 20);
        EXPECT_DOUBLE_EQ(t->subvalue1, positive->subvalue1);
        EXPECT_DOUBLE_EQ(t->subvalue2, positive->subvalue2);
        EXPECT_DOUBLE_EQ(t->diameter, positive->diameter);
        EXPECT_DOUBLE_EQ(t->length, positive->length);
    }
}

TEST_F(ToolFileTest, AdjustedWritingUsesTheRequiredLength) {
    ASSERT_EQ(Read("T1 FLAT 10 50 20\r\nT2 FLAT 10 50 20\r\nT7 USERDEFTOOL 30 0 5 0 5 30 R2 4 40\r\n"
                   "T8 USERDEFTOOL 30 0 5 0 5 30 R2 4 40\r\nT9 TAPERED 8 50 20 5 10 30\r\n"),
              0);
    for (long n : {1L, 7L, 8L})
        qxlGetToolAttr(mag.get(), n)->requiredLength = n == 8 ? 45 : 30;
    ASSERT_EQ(qxlRestoreToolMagazine(mag.get(), dir.Wide("adj.tol").c_str(), 1, 5), 0);
    const std::string out = ReadBytes(dir.Narrow("adj.tol"));
    EXPECT_TRUE(HasLine(out, "T1  FLAT  10.0000 35.0000 20.0000 0 #")) << out;
    EXPECT_TRUE(HasLine(out, "T2  FLAT  10.0000 50.0000 20.0000 0 #")) << out;
    // Cut inside the last segment, its radius moved along it to the new height.
    EXPECT_TRUE(
        HasLine(out, "T7  USERDEFTOOL  30.0000 0 5.0000 0.0000 5.0000 30.0000 R2.0000 4.5000 35.0000  #"))
        << out;
    // Lengthened: the last radius carried up to the new height.
    EXPECT_TRUE(HasLine(out, "T8  USERDEFTOOL  30.0000 0 5.0000 0.0000 5.0000 30.0000 R2.0000 4.0000 40.0000 "
                             "4.0000 50.0000  #"))
        << out;
    // A ball-ended taper keeps its diameter in the adjusted file (the plain one writes 0 for it).
    EXPECT_TRUE(HasLine(out, "T9  TAPERED  8.3910 50.0000 20.0000 5.0000 10.0000 30.0000 0 #")) << out;
    // The records keep their own lengths.
    EXPECT_DOUBLE_EQ(qxlExistToolList(mag.get(), 1, L'T')->length, 50);
}

TEST_F(ToolFileTest, AppendingKeepsWhatIsThereAndListsDuplicates) {
    ASSERT_EQ(Read("T1 FLAT 10 50 20\r\n/3 STD_HOLDER 40 100\r\n"), 0);
    ASSERT_EQ(
        Read("T1 BALL 6\r\nT2 BALL 6 60 20 /3\r\n/3 STD_HOLDER 50 120\r\n/4 STD_HOLDER 30 80\r\n", true), 0);
    EXPECT_EQ(CountTools(mag.get()), 2);
    EXPECT_EQ(qxlExistToolList(mag.get(), 1, L'T')->type, kToolFlat);
    EXPECT_TRUE(HasError(mag.get(), 1, -1161));
    EXPECT_TRUE(HasError(mag.get(), 3, -1162));
    EXPECT_DOUBLE_EQ(qxlGetHolderList(mag.get(), 3)->params[0], 40);
    EXPECT_EQ(qxlExistHolder(mag.get(), 4), 1);
    // Stations are rebuilt for every tool, with the holder the tool names.
    const tagToolStation* s2 = qxlGetToolStation(mag.get(), 2);
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->holder, qxlGetHolderList(mag.get(), 3));
    EXPECT_NE(qxlGetToolStation(mag.get(), 1), nullptr);
}

namespace {

// Holder IDs in chain order after the lines are read the way a walk from the head places them:
// an ID already there keeps its place, a new one goes in front of the first greater ID.
std::vector<int32_t> ExpectedHolderOrder(std::vector<int32_t> chain, const std::vector<int32_t>& lines) {
    std::set<int32_t> present(chain.begin(), chain.end());
    for (int32_t id : lines) {
        if (!present.insert(id).second) continue;
        auto at = chain.begin();
        while (at != chain.end() && *at <= id)
            ++at;
        chain.insert(at, id);
    }
    return chain;
}

std::vector<int32_t> HolderChainIds(const tagToolMagazine* m) {
    std::vector<int32_t> ids;
    for (const tagHolderList* h = m->holders; h; h = h->next)
        ids.push_back(h->id);
    return ids;
}

// Holder lines with IDs out of order and repeated; each line's diameter is its line number.
std::string ManyHolderLines(std::vector<int32_t>& ids, int count, uint32_t seed) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        ids.push_back(static_cast<int32_t>(1 + (seed >> 8) % (count / 3)));
        text += "/" + std::to_string(ids.back()) + " STD_HOLDER " + std::to_string(i + 1) + " 100\r\n";
    }
    return text;
}

} // namespace

TEST_F(ToolFileTest, ManyHolderLinesKeepTheChainOrderAndTheLastLineOfEachId) {
    std::vector<int32_t> ids;
    const std::string text = ManyHolderLines(ids, 20000, 7);
    ASSERT_EQ(Read(text), 0);
    EXPECT_EQ(HolderChainIds(mag.get()), ExpectedHolderOrder({0}, ids));
    std::map<int32_t, int> lastLine;
    for (size_t i = 0; i < ids.size(); ++i)
        lastLine[ids[i]] = static_cast<int>(i + 1);
    for (const auto& [id, line] : lastLine) {
        const tagHolderList* h = qxlGetHolderList(mag.get(), id);
        ASSERT_NE(h, nullptr) << id;
        EXPECT_DOUBLE_EQ(h->params[0], line) << id;
    }
}

TEST_F(ToolFileTest, AppendingManyHolderLinesToAnUnsortedChain) {
    ASSERT_EQ(Read("/50 STD_HOLDER 1 100\r\n/900 STD_HOLDER 1 100\r\n/3000 STD_HOLDER 1 100\r\n"
                   "/6000 STD_HOLDER 1 100\r\n"),
              0);
    // Reorder the chain by hand to 0 3000 50 6000 900 (a chain a caller edited).
    std::map<int32_t, tagHolderList*> byId;
    for (tagHolderList* h = mag->holders; h; h = h->next)
        byId[h->id] = h;
    const std::vector<int32_t> unsorted = {0, 3000, 50, 6000, 900};
    for (size_t i = 0; i < unsorted.size(); ++i)
        byId[unsorted[i]]->next = i + 1 < unsorted.size() ? byId[unsorted[i + 1]] : nullptr;
    mag->holders = byId[0];

    std::vector<int32_t> ids;
    const std::string text = ManyHolderLines(ids, 20000, 11);
    ASSERT_EQ(Read(text, true), 0);
    EXPECT_EQ(HolderChainIds(mag.get()), ExpectedHolderOrder(unsorted, ids));
    // IDs already there are refused while appending; the first line of a new ID is taken.
    EXPECT_DOUBLE_EQ(qxlGetHolderList(mag.get(), 900)->params[0], 1);
    std::map<int32_t, int> firstLine;
    for (size_t i = 0; i < ids.size(); ++i)
        firstLine.emplace(ids[i], static_cast<int>(i + 1));
    for (const auto& [id, line] : firstLine) {
        if (byId.count(id)) continue;
        const tagHolderList* h = qxlGetHolderList(mag.get(), id);
        ASSERT_NE(h, nullptr) << id;
        EXPECT_DOUBLE_EQ(h->params[0], line) << id;
    }
}

TEST_F(ToolFileTest, NamedHolderLinesGoToTheMasterChainAndARepeatedNameReplaces) {
    ASSERT_EQ(Read("/$A STD_HOLDER 40 100\r\n/$B STD_HOLDER 30 90\r\n/$A STD_HOLDER 50 100\r\n"), 0);
    std::vector<std::wstring> names;
    for (const tagHolderList* h = mag->masterHolders; h; h = h->next)
        names.push_back(h->name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"/$B", L"/$A"}));
    const tagHolderList* a = qxlGetMasterHolder(mag.get(), L"/$A");
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->params[0], 50);
    // Appending finds a name already there and replaces it too.
    ASSERT_EQ(Read("/$B STD_HOLDER 20 90\r\n/$C STD_HOLDER 10 90\r\n", true), 0);
    EXPECT_DOUBLE_EQ(qxlGetMasterHolder(mag.get(), L"/$B")->params[0], 20);
    EXPECT_EQ(std::wstring(mag->masterHolders->name), L"/$C");
}

// Values the reader takes on any tool type come back after a save, whatever the type.
TEST_F(ToolFileTest, ToolValuesSurviveASaveForEveryType) {
    struct Case {
        const char* text;
        double (*value)(const tagToolList&);
        double expected;
    };
    const Case cases[] = {
        {"T1 FLAT 10 50 20 0\r\n<    CUTDEPTHQ 2.5\r\n", [](const tagToolList& t) { return t.cutdepthq; },
         2.5},
        {"T1 FLAT 10 50 20 0 F0.5\r\n", [](const tagToolList& t) { return t.fvalue; }, 0.5},
        {"T1 FLAT 10 50 20 0 F2.25\r\n", [](const tagToolList& t) { return t.fvalue; }, 2.25},
        {"T1 BALL 10 50 20 0\r\n<    OPT_PARAMETER 1 2 3 4 5 6\r\n",
         [](const tagToolList& t) { return double(t.optparams[5]); }, 2},
        {"T1 DRILL 10 50 20\r\n<    OPT_PARAMETER 1 2 3 4 5 6\r\n",
         [](const tagToolList& t) { return double(t.optparams[2]); }, 6},
        {"T1  2.5 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4 #cut\r\n",
         [](const tagToolList& t) { return t.setangle; }, 2.5},
        {"T1  30 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4 #cut\r\n",
         [](const tagToolList& t) { return t.setangle; }, 30},
    };
    for (const Case& c : cases) {
        mag = NewMagazine();
        ASSERT_EQ(Read(c.text), 0) << c.text;
        const tagToolList* read = qxlExistToolList(mag.get(), 1, L'T');
        ASSERT_NE(read, nullptr) << c.text;
        ASSERT_DOUBLE_EQ(c.value(*read), c.expected) << c.text;
        Written();
        Magazine again = ReadBack();
        const tagToolList* back = qxlExistToolList(again.get(), 1, L'T');
        if (back == nullptr) {
            ADD_FAILURE() << c.text << " lost by the save";
            continue;
        }
        EXPECT_DOUBLE_EQ(c.value(*back), c.expected) << c.text;
    }
    // A whole set angle is written as before, without decimals.
    const std::string out = Written();
    EXPECT_TRUE(
        HasLine(out, "T1  30 4 RIGHTBITE OUTERCUT 4 50.0000 58.0000 19.0000 11.0000 35.0000 9.0000 S 2.0000 "
                     "0.4000 #cut"))
        << out;
}

// A named combined holder keeps its parts, a user holder without values is kept.
TEST_F(ToolFileTest, HoldersSurviveASave) {
    ASSERT_EQ(Read("/3 STD_HOLDER 40 100\r\n/4 STD_HOLDER 30 80\r\n/$M COMBINE_HOLDER 3 4\r\n/5 USER_HOLDER "
                   "0 0\r\n"),
              0);
    ASSERT_NE(qxlGetHolderList(mag.get(), 5), nullptr);
    const std::string out = Written();
    EXPECT_TRUE(HasLine(out, "/$M COMBINE_HOLDER 3 4")) << out;
    Magazine again = ReadBack();
    const tagHolderList* m = qxlGetMasterHolder(again.get(), L"/$M");
    ASSERT_NE(m, nullptr) << out;
    ASSERT_NE(m->combine, nullptr);
    ASSERT_EQ(m->combine->parts.size(), 2u);
    EXPECT_EQ(m->combine->parts[0].id, 3);
    EXPECT_EQ(m->combine->parts[1].id, 4);
    const tagHolderList* user = qxlGetHolderList(again.get(), 5);
    ASSERT_NE(user, nullptr) << out;
    EXPECT_EQ(user->type, kHolderUser);
    EXPECT_EQ(user->paramCount, 0);
}

namespace {

const tagToolList* NamedTool(const tagToolMagazine* m, const wchar_t* name) {
    for (const tagToolList* t = m->tools; t; t = t->next)
        if (t->number == -2 && std::wcscmp(t->name, name) == 0) return t;
    return nullptr;
}

} // namespace

// Quoted names may hold blanks and '#'; written bare, only their first word came back.
TEST_F(ToolFileTest, NamesThatAreNoSingleWordSurviveASave) {
    ASSERT_EQ(Read("\"T$rough mill\" FLAT 10 50 20 #c\r\n\"T$A#1\" BALL 6 40 10\r\n"
                   "\"T$\x81\x40x\" FLAT 8 40 10\r\nT$plain FLAT 4 40 10\r\n"
                   "\"/$long holder\" STD_HOLDER 40 100\r\n\"/$B#2\" STD_HOLDER 30 90\r\n"),
              0);
    ASSERT_NE(NamedTool(mag.get(), L"T$rough mill"), nullptr);
    ASSERT_NE(NamedTool(mag.get(), L"T$A#1"), nullptr);
    ASSERT_NE(NamedTool(mag.get(), L"T$\u3000x"), nullptr);
    const std::string out = Written();
    EXPECT_TRUE(HasLine(out, "\"T$rough mill\"  FLAT  10.0000 50.0000 20.0000 0 #c")) << out;
    EXPECT_TRUE(HasLine(out, "T$plain  FLAT  4.0000 40.0000 10.0000 0 #")) << out;
    EXPECT_TRUE(HasLine(out, "\"/$long holder\" STD_HOLDER 40.0000 100.0000")) << out;
    Magazine again = ReadBack();
    const struct {
        const wchar_t* name;
        double diameter;
    } tools[] = {{L"T$rough mill", 10}, {L"T$A#1", 6}, {L"T$\u3000x", 8}, {L"T$plain", 4}};
    for (const auto& c : tools) {
        const tagToolList* t = NamedTool(again.get(), c.name);
        ASSERT_NE(t, nullptr) << out;
        EXPECT_DOUBLE_EQ(t->diameter, c.diameter);
    }
    const tagHolderList* h = qxlGetMasterHolder(again.get(), L"/$long holder");
    ASSERT_NE(h, nullptr) << out;
    EXPECT_DOUBLE_EQ(h->params[0], 40);
    h = qxlGetMasterHolder(again.get(), L"/$B#2");
    ASSERT_NE(h, nullptr) << out;
    EXPECT_DOUBLE_EQ(h->params[0], 30);
}

// The face mill's quoted COMMENT line cannot hold a quote; written anyway, it cut the comment short.
TEST_F(ToolFileTest, FaceMillCommentWithAQuoteSurvivesASave) {
    ASSERT_EQ(Read("T1 FACEMILL CIRCLE 5 #3\" insert\r\nT2 FACEMILL CIRCLE 5 #two words\r\n"), 0);
    ASSERT_STREQ(qxlExistToolList(mag.get(), 1, L'T')->comment, L"3\" insert");
    const std::string out = Written();
    EXPECT_TRUE(HasLine(out, "<    COMMENT \"two words\"")) << out;
    Magazine again = ReadBack();
    EXPECT_STREQ(qxlExistToolList(again.get(), 1, L'T')->comment, L"3\" insert") << out;
    EXPECT_STREQ(qxlExistToolList(again.get(), 2, L'T')->comment, L"two words") << out;
}

// An adjusted length that the tool's own rules refuse (shorter than its edge, its taper or its
// profile) is not written: the reader would refuse the line and the tool would be lost.
TEST_F(ToolFileTest, AdjustedLengthTheToolCannotHaveKeepsTheStoredLength) {
    ASSERT_EQ(Read("T1 FLAT 10 50 20\r\nT2 TAPERED 10 50 20 2 10 30\r\nT3 FLAT 10 50 20\r\n"
                   "T7 USERDEFTOOL 30 0 5 0 5 30 R2 4 40\r\n"),
              0);
    for (long n : {1L, 2L, 3L, 7L})
        qxlGetToolAttr(mag.get(), n)->requiredLength = n == 3 ? 25 : 10;
    ASSERT_EQ(qxlRestoreToolMagazine(mag.get(), dir.Wide("out.tol").c_str(), 1, 5), 0);
    const std::string out = ReadBytes(dir.Narrow("out.tol"));
    EXPECT_TRUE(HasLine(out, "T1  FLAT  10.0000 50.0000 20.0000 0 #")) << out;
    EXPECT_TRUE(HasLine(out, "T2  TAPERED  10.0000 50.0000 20.0000 2.0000 10.0000 30.0000 0 #")) << out;
    // A length the tool can have is still written.
    EXPECT_TRUE(HasLine(out, "T3  FLAT  10.0000 30.0000 20.0000 0 #")) << out;
    Magazine again = ReadBack();
    for (long n : {1L, 2L, 3L, 7L})
        ASSERT_NE(qxlExistToolList(again.get(), n, L'T'), nullptr) << n << "\n" << out;
    EXPECT_DOUBLE_EQ(qxlExistToolList(again.get(), 7, L'T')->length, 40) << out;
}

// A ball-ended taper takes its diameter from the ball before its shank is derived from it: the shank
// widens from the tip diameter the tool has, and a zero diameter with no taper angle is the ball's.
TEST_F(ToolFileTest, BallEndedTaperShankStartsFromTheBallDiameter) {
    ASSERT_EQ(Read("T1 TAPERED 2 50 20 2 10 30\r\nT2 TAPERED 0 50 20 5 0 0\r\nT3 TAPERED 8 50 20 2 10 30\r\n"), 0);
    const double kDeg = 0.017453292519943295;
    const double ball = 2 * std::tan(40 * kDeg) * 2;
    const struct {
        int number;
        double diameter, shank;
    } cases[] = {{1, ball, ball + 2 * 30 * std::tan(10 * kDeg)},
                 {2, 10, 10},
                 {3, 8, 8 + 2 * 30 * std::tan(10 * kDeg)}};
    for (const auto& c : cases) {
        const tagToolList* t = qxlExistToolList(mag.get(), c.number, L'T');
        ASSERT_NE(t, nullptr) << c.number;
        EXPECT_NEAR(t->diameter, c.diameter, 1e-12) << c.number;
        EXPECT_NEAR(t->shankdia, c.shank, 1e-12) << c.number;
    }
}

// Every attribute value the reader takes comes back after a save, also when the values that used to
// decide whether the line is written are zero.
TEST_F(ToolFileTest, AttributeValuesSurviveASave) {
    struct Case {
        const char* text;
        double (*value)(const tagToolList&);
        double expected;
    };
    const Case cases[] = {
        {"T1 FLAT 10 50 20\r\n<    WITH_IDX_NO 3 0 1 2 3 0\r\n",
         [](const tagToolList& t) { return t.idxvalues[0] + 10 * t.idxvalues[1] + 100 * t.idxvalues[2]; }, 321},
        {"T1 FLAT 10 50 20\r\n<    WITH_IDX_NO 3 0 0 0 0 4\r\n",
         [](const tagToolList& t) { return t.idxvalues[3]; }, 4},
        {"T1 TAP 10 50 20\r\n<    HOLE_CONDITION 0 0 1.5 0 0\r\n",
         [](const tagToolList& t) { return t.subvalue3; }, 1.5},
        {"T1 TAP 10 50 20\r\n<    HOLE_CONDITION 0 0 0 60 0\r\n",
         [](const tagToolList& t) { return t.angle; }, 60},
        {"T1 FLAT 10 50 20\r\n<    CUT_CONDITION 0 0 0 0 0 0 0 5 0 0 0\r\n",
         [](const tagToolList& t) { return double(t.cutcondint[1]); }, 5},
        {"T1 FLAT 10 50 20\r\n<    CUT_VOLUME -1 0 0 0 0 0 0 0 0 0 0 0\r\n",
         [](const tagToolList& t) { return t.cutvolume[0]; }, -1},
        {"T1 FLAT 10 50 20\r\n<    CUT_VOLUME 0 0 0 0 0 0 0 0 0 0 0 2\r\n",
         [](const tagToolList& t) { return double(t.cutvolumeshort); }, 2},
    };
    for (const Case& c : cases) {
        mag = NewMagazine();
        ASSERT_EQ(Read(c.text), 0) << c.text;
        const tagToolList* read = qxlExistToolList(mag.get(), 1, L'T');
        ASSERT_NE(read, nullptr) << c.text;
        ASSERT_DOUBLE_EQ(c.value(*read), c.expected) << c.text;
        const std::string out = Written();
        Magazine again = ReadBack();
        const tagToolList* back = qxlExistToolList(again.get(), 1, L'T');
        ASSERT_NE(back, nullptr) << c.text;
        EXPECT_DOUBLE_EQ(c.value(*back), c.expected) << c.text << out;
    }
    // Only the fourth index value set: the line keeps its plain form.
    mag = NewMagazine();
    ASSERT_EQ(Read(cases[1].text), 0);
    EXPECT_TRUE(HasLine(Written(), "<    WITH_IDX_NO 3 0 0.0000 0.0000 0.0000 4.0000"));
}

// An edge length that the profile reaches within the reader's tolerance, with a fifth decimal that
// rounds apart from the profile's single-precision top, is still reached after a save.
TEST_F(ToolFileTest, UserProfileToolReachingItsEdgeLengthSurvivesASave) {
    ASSERT_EQ(Read("T7 USERDEFTOOL 30.00005 0 5 0 5 30.00005\r\nT8 USERDEFTOOL 20 0 5 0 5 30\r\n"), 0);
    ASSERT_NE(qxlExistToolList(mag.get(), 7, L'T'), nullptr);
    const std::string out = Written();
    // An edge length below the top is written as it is.
    EXPECT_TRUE(HasLine(out, "T8  USERDEFTOOL  20.0000 0 5.0000 0.0000 5.0000 30.0000  #")) << out;
    Magazine again = ReadBack();
    const tagToolList* t = qxlExistToolList(again.get(), 7, L'T');
    ASSERT_NE(t, nullptr) << out;
    EXPECT_NEAR(t->edgelength, 30.00005, 1e-4);
    ASSERT_NE(qxlExistToolList(again.get(), 8, L'T'), nullptr) << out;
}

// A tool's name holds 127 characters, an item up to 259. A longer name was cut to fit: the tool
// came back under another name, and a second tool whose name began alike was taken for a duplicate
// and dropped without an error entry. Such lines are refused and listed.
TEST_F(ToolFileTest, NamedToolsWithNamesTheRecordCannotHoldAreRefused) {
    const std::string fits = "T$" + std::string(125, 'a');
    const std::string longer = "T$" + std::string(130, 'a');
    ASSERT_EQ(Read(fits + " FLAT 10 50 20\r\n" + longer + "1 FLAT 8 50 20\r\n" + longer + "2 BALL 6\r\n" +
                   longer + "3 0 0 LEFTBITE OUTERCUT 3 95 20 10 25 20 30 T 10 0.4\r\n"),
              0);
    ASSERT_EQ(CountTools(mag.get()), 1);
    EXPECT_EQ(std::wstring(mag->tools->name), WideText(fits));
    int refused = 0;
    for (const ID_List* e = mag->errorTools; e; e = e->next)
        refused += e->number == -2 ? 1 : 0;
    EXPECT_EQ(refused, 3);
    EXPECT_TRUE(HasError(mag.get(), -2, -1152));
    EXPECT_TRUE(HasError(mag.get(), -2, -1001));
    EXPECT_TRUE(HasLine(Written(), fits + "  FLAT  10.0000 50.0000 20.0000 0 #"));
}

// A drill's edge length is written with more decimals than its length: an edge as long as the tool
// must not come back longer than the length, or the saved line is refused on the next read.
TEST_F(ToolFileTest, DrillWithTheEdgeAsLongAsTheToolSurvivesASave) {
    ASSERT_EQ(Read("T1 DRILL 10 33.33333\r\nT2 DRILL 10 33.33337 33.33336\r\nT3 DRILL 10 50 20.00001\r\n"), 0);
    // Adjusted, T3 gets the length 20.00002: longer than its edge, written as 20.0000.
    qxlGetToolAttr(mag.get(), 3)->requiredLength = 15.00002;
    for (const int16_t adjusted : {0, 1}) {
        SCOPED_TRACE(adjusted);
        ASSERT_EQ(qxlRestoreToolMagazine(mag.get(), dir.Wide("out.tol").c_str(), adjusted, 5), 0);
        const std::string out = ReadBytes(dir.Narrow("out.tol"));
        Magazine again = ReadBack();
        for (long n : {1L, 2L, 3L}) {
            const tagToolList* back = qxlExistToolList(again.get(), n, L'T');
            ASSERT_NE(back, nullptr) << n << "\n" << out;
            const tagToolList* read = qxlExistToolList(mag.get(), n, L'T');
            EXPECT_NEAR(back->edgelength, read->edgelength, 5e-5) << n << "\n" << out;
            EXPECT_LE(back->edgelength, back->length) << n << "\n" << out;
        }
    }
}

// The reader moves a third profile entry marked L behind the next two; a stored profile whose third
// and fifth entries are both marked L is written so that the reader puts them back where they are.
TEST_F(ToolFileTest, UserBiteWithTwoLengthMarksSurvivesASave) {
    struct Case {
        const char* line;
        std::vector<int32_t> codes; // of the stored entries
    };
    const Case cases[] = {
        {"T1 0 4 0 USERDEFBITE 0 0 L30 L5 0 3 -10 3 #two", {0, 0, 'L', 0, 'L', 0, 0, 0}},
        {"T1 0 4 0 USERDEFBITE 0 0 L30 0 3 -10 3 #one", {0, 0, 0, 0, 'L', 0, 0}},
        {"T1 0 4 0 USERDEFBITE 0 0 0 3 L30 -10 3 #last", {0, 0, 0, 0, 'L', 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        mag = NewMagazine();
        ASSERT_EQ(Read(std::string(c.line) + "\r\n"), 0);
        tagToolList* read = qxlExistToolList(mag.get(), 1, L'T');
        ASSERT_NE(read, nullptr);
        udefps stored[96], back[96];
        const long count = qxlUnPackUdefPrm(read, stored);
        ASSERT_EQ(count, static_cast<long>(c.codes.size()));
        for (long i = 0; i < count; ++i)
            EXPECT_EQ(stored[i].code, c.codes[i]) << i;
        const std::string out = Written();
        Magazine again = ReadBack();
        tagToolList* reread = qxlExistToolList(again.get(), 1, L'T');
        ASSERT_NE(reread, nullptr) << out;
        ASSERT_EQ(qxlUnPackUdefPrm(reread, back), count) << out;
        for (long i = 0; i < count; ++i) {
            EXPECT_EQ(back[i].code, stored[i].code) << i << "\n" << out;
            EXPECT_EQ(back[i].value, stored[i].value) << i << "\n" << out;
        }
    }
}

// The reader drops one '#' that leads a comment's text; a comment that itself starts with '#' (three
// in the file, or typed so) must keep it through a save, for tools, bites, face mills and holders.
TEST_F(ToolFileTest, CommentStartingWithHashSurvivesASave) {
    ASSERT_EQ(Read("T1 FLAT 10 50 20 ###a\r\nT2 FLAT 10 50 20 #b\r\n"
                   "T3  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4 ###c\r\n"
                   "T4 FLAT 10 50 20 ##d\r\n/3 STD_HOLDER 40 100 ###e\r\n/4 STD_HOLDER 40 100 #f\r\n"
                   // A face mill's tool line keeps its comment as given; with a quote no COMMENT line
                   // carries it.
                   "T5 FACEMILL CIRCLE 5 ##3\" x\r\n"),
              0);
    const struct {
        int number;
        const wchar_t* comment;
    } tools[] = {{1, L"#a"}, {2, L"b"}, {3, L"#c"}, {4, L"d"}, {5, L"#3\" x"}};
    for (const auto& c : tools)
        ASSERT_STREQ(qxlExistToolList(mag.get(), c.number, L'T')->comment, c.comment) << c.number;
    ASSERT_STREQ(qxlGetHolderList(mag.get(), 3)->comment, L"#e");
    const std::string out = Written();
    Magazine again = ReadBack();
    for (const auto& c : tools) {
        const tagToolList* t = qxlExistToolList(again.get(), c.number, L'T');
        ASSERT_NE(t, nullptr) << out;
        EXPECT_STREQ(t->comment, c.comment) << c.number << "\n" << out;
    }
    EXPECT_STREQ(qxlGetHolderList(again.get(), 3)->comment, L"#e") << out;
    EXPECT_STREQ(qxlGetHolderList(again.get(), 4)->comment, L"f") << out;
}

// A tool's colour comes back from a save as it was: no colour at all (0) and the colour numbers 120 to
// 135 that the kernel's tool writes store as well as the cut colours 0 to 119, on every kind of line
// that carries a colour.
TEST_F(ToolFileTest, ToolColoursSurviveASave) {
    ASSERT_EQ(Read("T1 FLAT 10 50 20 0\r\n"
                   "T2  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4 #cut\r\n"
                   "T3 USERDEFTOOL 20 0 0 0 5 0 5 30 0 30\r\n"
                   "T4 FACEMILL CIRCLE 5\r\n"),
              0);
    for (const int32_t stored : {0, 136, 200, 255, 256, 271}) {
        for (int number = 1; number <= 4; ++number) {
            tagToolList* t = qxlExistToolList(mag.get(), number, L'T');
            ASSERT_NE(t, nullptr) << number;
            t->cutcolor = stored;
        }
        const std::string out = Written();
        Magazine again = ReadBack();
        for (int number = 1; number <= 4; ++number) {
            const tagToolList* t = qxlExistToolList(again.get(), number, L'T');
            ASSERT_NE(t, nullptr) << number << "\n" << out;
            EXPECT_EQ(t->cutcolor, stored) << "tool " << number << "\n" << out;
        }
    }
}

// The colour number of a tool line: the cut colours 0 to 119 and the further numbers to 135 are kept,
// larger and negative numbers are folded onto a cut colour, and -136 (what a tool without a colour
// is written with) means no colour.
TEST_F(ToolFileTest, ColourNumbersOfAToolLine) {
    const struct {
        const char* c;
        int32_t stored;
    } cases[] = {{"0", 136},   {"119", 255}, {"120", 256},  {"135", 271}, {"136", 152},
                 {"255", 151}, {"-5", 141},  {"-120", 136}, {"-136", 0},  {"-137", 153}};
    for (const auto& c : cases) {
        mag = NewMagazine();
        ASSERT_EQ(Read(std::string("T1 FLAT 10 50 20 ") + c.c + "\r\nT2 FACEMILL CIRCLE 5\r\n<    CUTCOLOR " +
                       c.c + "\r\n"),
                  0);
        EXPECT_EQ(qxlExistToolList(mag.get(), 1, L'T')->cutcolor, c.stored) << c.c;
        EXPECT_EQ(qxlExistToolList(mag.get(), 2, L'T')->cutcolor, c.stored) << c.c;
    }
}
