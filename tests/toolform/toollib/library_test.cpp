// Tool, holder and attachment libraries and the parameter packs.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>

#include "toolfiles.h"

using namespace toolfiles;

namespace {

struct LibraryDeleter {
    void operator()(tagLibrary* l) const { qxlDestroyLibrary(l); }
};
using Library = std::unique_ptr<tagLibrary, LibraryDeleter>;

const tagToolData* Tool(tagLibrary* l, long n) {
    const tagLibList* e = qxlGetLibraryList(l, n);
    return e ? e->tool : nullptr;
}

} // namespace

TEST(ToolLibrary, ToolLinesAndTheirDefaults) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("tools.lib"), "/T FLAT 10 50 #first\r\n"
                                        "/T BALL 6\r\n"
                                        "/T MILL 8 40 20 B\r\n"
                                        "/T DRILL 0 0 118\r\n"
                                        "/T NOSUCH 1 2\r\n"
                                        "not an entry\r\n"
                                        "/T 0 OUTERCUT 3 95 20 10 25 20 30 T 10 0.4 #bite\r\n");
    Library lib(qxlCreateLibrary(1));
    EXPECT_EQ(qxlLoadLibrary(lib.get(), dir.Wide("tools.lib").c_str()), 0); // the last entry line's
    EXPECT_EQ(qxlGetLibraryDataCnt(lib.get()), 6);
    const tagToolData* t1 = Tool(lib.get(), 1);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->type, kToolFlat);
    EXPECT_DOUBLE_EQ(t1->params[2], 50);
    EXPECT_STREQ(t1->name, L"first");
    const tagToolData* t2 = Tool(lib.get(), 2);
    EXPECT_DOUBLE_EQ(t2->params[0], 6);
    EXPECT_DOUBLE_EQ(t2->params[1], 6);
    EXPECT_DOUBLE_EQ(t2->params[2], 6);
    const tagToolData* t3 = Tool(lib.get(), 3);
    EXPECT_EQ(t3->type, kToolFlat);
    EXPECT_EQ(t3->flagB, 1);
    EXPECT_DOUBLE_EQ(t3->params[2], 20);
    const tagToolData* t4 = Tool(lib.get(), 4);
    EXPECT_DOUBLE_EQ(t4->params[0], 10);
    EXPECT_DOUBLE_EQ(t4->params[1], 10);
    EXPECT_DOUBLE_EQ(t4->params[10], 118);
    EXPECT_DOUBLE_EQ(t4->params[2], qxlGetDrillEdgeLen(118, 10, 10));
    ASSERT_NE(qxlGetLibraryList(lib.get(), 5), nullptr);
    EXPECT_EQ(Tool(lib.get(), 5), nullptr);
    const tagToolData* bite = Tool(lib.get(), 6);
    ASSERT_NE(bite, nullptr);
    EXPECT_EQ(bite->type, 80000);
    EXPECT_EQ(bite->orientation, 0);
    EXPECT_EQ(bite->biteCount, 6);
    EXPECT_EQ(bite->tipLetter, L'T');
    EXPECT_EQ(bite->tipCount, 2);

    // Saving twice without reloading writes the same bytes, the added entry last.
    tagLibList* added = qxlAddLibraryList(lib.get(), 7);
    added->tool->type = kToolBall;
    const double v[11] = {4, 30, 12};
    ASSERT_EQ(qxlSetToolParam(added->tool, kToolBall, v, 11), 0);
    EXPECT_EQ(qxlSaveLibrary(lib.get(), dir.Wide("a.lib").c_str()), 0);
    EXPECT_EQ(qxlSaveLibrary(lib.get(), dir.Wide("b.lib").c_str()), 0);
    const std::string a = ReadBytes(dir.Narrow("a.lib"));
    EXPECT_EQ(a, ReadBytes(dir.Narrow("b.lib")));
    EXPECT_EQ(
        a, "/T FLAT  10.0000 50.0000 50.0000 #first\r\n"
           "/T BALL  6.0000 6.0000 6.0000\r\n"
           "/T FLAT  8.0000 40.0000 20.0000 B\r\n"
           "/T DRILL  10.0000 10.0000 118.000000\r\n"
           "/T LEFTBITE OUTERCUT 3 95.0000 20.0000 10.0000 25.0000 20.0000 30.0000 T 10.0000 0.4000 #bite\r\n"
           "/T BALL  4.0000 30.0000 12.0000\r\n");
    EXPECT_EQ(qxlDeleteLibraryList(lib.get(), 42), -1001);
    EXPECT_EQ(qxlDeleteLibraryList(lib.get(), 7), 0);
}

TEST(ToolLibrary, HolderAndAttachmentLibraries) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("holders.lib"), "/H STD_HOLDER 40 100 #collet\r\n"
                                          "/H TSTEP_HOLDER 20 20 30 45 40\r\n"
                                          "/H USER_HOLDER R3 X10Z0 X25Z40 R5 X15Z90\r\n"
                                          "/H TAPER_HOLDER 30 50 40\r\n");
    Library holders(qxlCreateLibrary(2));
    ASSERT_EQ(qxlLoadLibrary(holders.get(), dir.Wide("holders.lib").c_str()), 0);
    const tagHolderData* std = qxlGetLibraryList(holders.get(), 1)->holder;
    EXPECT_DOUBLE_EQ(std->diameter, 40);
    EXPECT_STREQ(std->name, L"collet");
    // D1 20, L1 20, D2 30, D3 45, L2 40 (the order of a tool file's holder line): largest
    // diameter 45, length 20 + 40; recomputing the sizes keeps them.
    tagHolderData* tstep = qxlGetLibraryList(holders.get(), 2)->holder;
    EXPECT_DOUBLE_EQ(tstep->diameter, 45);
    EXPECT_DOUBLE_EQ(tstep->length, 60);
    ASSERT_EQ(qxlUpdateHolderData(tstep), 0);
    EXPECT_DOUBLE_EQ(tstep->diameter, 45);
    EXPECT_DOUBLE_EQ(tstep->length, 60);
    // A cone from 30 to 40 over 50.
    tagHolderData* taper = qxlGetLibraryList(holders.get(), 4)->holder;
    EXPECT_DOUBLE_EQ(taper->diameter, 40);
    EXPECT_DOUBLE_EQ(taper->length, 50);
    ASSERT_EQ(qxlUpdateHolderData(taper), 0);
    EXPECT_DOUBLE_EQ(taper->diameter, 40);
    EXPECT_DOUBLE_EQ(taper->length, 50);
    tagHolderData* user = qxlGetLibraryList(holders.get(), 3)->holder;
    ASSERT_EQ(qxlUpdateHolderData(user), 0);
    EXPECT_DOUBLE_EQ(user->diameter, 25);
    EXPECT_DOUBLE_EQ(user->length, 90);
    EXPECT_DOUBLE_EQ(user->params[5], 5);
    ASSERT_EQ(qxlSaveLibrary(holders.get(), dir.Wide("out.lib").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("out.lib")),
              "/H STD_HOLDER  40.0000 100.0000 #collet\r\n"
              "/H TSTEP_HOLDER  20.0000 20.0000 30.0000 45.0000 40.0000\r\n"
              "/H USER_HOLDER   X10.0000Z0.0000 X25.0000Z40.0000 R5.0000 X15.0000Z90.0000\r\n"
              "/H TAPER_HOLDER  30.0000 50.0000 40.0000\r\n");

    WriteBytes(dir.Narrow("heads.lib"),
               "/A IDX_STEP 0 0 0 0 0 1 head.step head\r\n<    STEP_OPTION 0.1 10\r\n"
               "/A IDX_NOTDEFTYPE\r\n");
    Library heads(qxlCreateLibrary(3));
    EXPECT_EQ(qxlLoadLibrary(heads.get(), dir.Wide("heads.lib").c_str()), 0);
    const tagAttachDef* d = qxlGetLibraryList(heads.get(), 1)->attachment;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::wstring(d->partFiles[0]), dir.Wide("head.step"));
    EXPECT_NEAR(d->angularDeflection[0], 10 * M_PI / 180, 1e-15);
    EXPECT_EQ(qxlGetLibraryList(heads.get(), 2)->attachment, nullptr);

    // An undefined entry is written as its kind word and read back without a definition; the load
    // reported the library it had written itself as failed.
    qxlAddLibraryList(heads.get(), 3)->attachment->kind = kAttachNotDefined;
    ASSERT_EQ(qxlSaveLibrary(heads.get(), dir.Wide("saved.lib").c_str()), 0);
    const std::string saved = ReadBytes(dir.Narrow("saved.lib"));
    EXPECT_NE(saved.find("\r\n/A IDX_NOTDEFTYPE \r\n"), std::string::npos) << saved;
    Library back(qxlCreateLibrary(3));
    EXPECT_EQ(qxlLoadLibrary(back.get(), dir.Wide("saved.lib").c_str()), 0);
    EXPECT_EQ(qxlGetLibraryDataCnt(back.get()), 2);
    ASSERT_NE(qxlGetLibraryList(back.get(), 1)->attachment, nullptr);
    EXPECT_EQ(qxlGetLibraryList(back.get(), 2)->attachment, nullptr);
    WriteBytes(dir.Narrow("bad.lib"), "/A IDX_NOSUCH 1 2\r\n");
    EXPECT_EQ(qxlLoadLibrary(back.get(), dir.Wide("bad.lib").c_str()), -1001);
}

// The stop is reported by its own code, also when an earlier line failed: the kernel tells the
// user about the limit only on -1160.
TEST(ToolLibrary, MoreThan9999EntryLinesStop) {
    ScratchFolder dir;
    std::string text = "/T NOSUCH 1 2\r\n";
    for (int i = 1; i < 10000; ++i)
        text += "/T FLAT 10 50\r\n";
    WriteBytes(dir.Narrow("big.lib"), text);
    Library lib(qxlCreateLibrary(1));
    EXPECT_EQ(qxlLoadLibrary(lib.get(), dir.Wide("big.lib").c_str()), -1160);
    EXPECT_EQ(qxlGetLibraryDataCnt(lib.get()), 9999);
    EXPECT_EQ(Tool(lib.get(), 1), nullptr);
    EXPECT_NE(Tool(lib.get(), 9999), nullptr);
    EXPECT_EQ(qxlLoadLibrary(lib.get(), dir.Wide("missing.lib").c_str()), -1005);
    EXPECT_EQ(qxlGetLibraryDataCnt(lib.get()), 9999);
    EXPECT_EQ(qxlCreateLibrary(4), nullptr);
}

TEST(ToolPacks, UpdatesAndShortPacks) {
    tagToolData t{};
    const double v[4] = {0, 0, 30, 0};
    t.type = kToolUserDef;
    ASSERT_EQ(qxlSetToolParam(&t, kToolUserDef, v, 4), 0);
    t.params[0] = 7;
    EXPECT_EQ(qxlUpdateToolData(&t), 0);
    EXPECT_EQ(t.params[0], 0);
    EXPECT_EQ(qxlSetToolParam(&t, kToolMill, v, 4), -1001);
    // Points (0, 0) (4, 0) (4, 20) (6, 20) (6, 30) (8, 30) (8, 50) with edge length 30: (6, 30) ends
    // the edge (reached rising), (8, 30) does not (no rise), so the edge diameter is 12, not 16.
    const double profile[4 + 21] = {0, 0,  30, 0, 0,  0, 0, 4,  0, 0, 4,  20, 0,
                                    6, 20, 0,  6, 30, 0, 8, 30, 0, 8, 50, 0};
    ASSERT_EQ(qxlSetToolParam(&t, kToolUserDef, profile, 25), 0);
    EXPECT_EQ(qxlUpdateToolData(&t), 0);
    EXPECT_DOUBLE_EQ(t.params[0], 16);
    EXPECT_DOUBLE_EQ(t.params[1], 50);
    EXPECT_DOUBLE_EQ(t.params[3], 12);
    ASSERT_EQ(qxlSetToolParam(&t, kToolUserDef, v, 4), 0);
    t.type = kToolDrill;
    EXPECT_EQ(qxlUpdateToolData(&t), -1001); // four values cannot hold a point angle
    t.type = kToolBallTaper;
    EXPECT_EQ(qxlUpdateToolData(&t), -1001);
    const double* before = t.params;
    ASSERT_EQ(qxlSetToolParam(&t, kToolFlat, v, 4), 0);
    EXPECT_EQ(t.params, before);
    EXPECT_EQ(qxlCreateToolUdefPoints(&t, 97), 0);
    EXPECT_EQ(t.udefCount, 97);
    EXPECT_EQ(qxlCreateToolUdefPoints(&t, 0), -1001);
    EXPECT_EQ(qxlCreateToolUdefPoints(&t, 10), 0);
    delete[] t.params;
    delete[] t.udefPoints;

    tagHolderData h{};
    h.type = kHolderCombine;
    h.diameter = 3;
    EXPECT_EQ(qxlUpdateHolderData(&h), 0);
    EXPECT_EQ(h.diameter, 3);
    const double one[1] = {5};
    ASSERT_EQ(qxlSetHolderParam(&h, kHolderUser, one, 1), 0);
    h.type = kHolderUser;
    EXPECT_EQ(qxlUpdateHolderData(&h), 0);
    EXPECT_EQ(h.diameter, 0);
    EXPECT_EQ(qxlSetHolderParam(&h, kHolderCombine, one, 1), -1001);
    delete[] h.params;
}

// Drill entries keep their tip letter and values through a save (the writer left them out for two of
// the three drill types, so reading the saved library lost them).
TEST(ToolLibrary, DrillEntriesKeepTheirTipGroup) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("drills.lib"), "/T 0 LDRILL 0 120 60 10 118 L 10 5 1\r\n"
                                         "/T 0 INNERDRILL 0 120 60 10 R 8\r\n"
                                         "/T 0 LCDRILL 0 120 60 10 S 6 1\r\n");
    Library lib(qxlCreateLibrary(1));
    ASSERT_EQ(qxlLoadLibrary(lib.get(), dir.Wide("drills.lib").c_str()), 0);
    ASSERT_EQ(qxlSaveLibrary(lib.get(), dir.Wide("saved.lib").c_str()), 0);
    Library back(qxlCreateLibrary(1));
    ASSERT_EQ(qxlLoadLibrary(back.get(), dir.Wide("saved.lib").c_str()), 0);
    for (long number = 1; number <= 3; ++number) {
        const tagToolData* before = Tool(lib.get(), number);
        const tagToolData* after = Tool(back.get(), number);
        ASSERT_NE(before, nullptr) << number;
        ASSERT_NE(after, nullptr) << number;
        EXPECT_EQ(after->type, before->type) << number;
        EXPECT_EQ(after->tipLetter, before->tipLetter) << number;
        ASSERT_EQ(after->tipCount, before->tipCount) << number;
        for (int i = 0; i < before->tipCount; ++i)
            EXPECT_DOUBLE_EQ(after->tipValues[i], before->tipValues[i]) << number;
    }
}

// A user-defined bite whose points carry arc radii fills fewer entries than its line's items allow
// for; a profile of many such points was refused and the entry lost.
TEST(ToolLibrary, UserBiteWithManyArcsKeepsItsProfile) {
    ScratchFolder dir;
    std::string line = "/T -1 USERDEFBITE ";
    for (int i = 0; i < 30; ++i)
        line += " X" + std::to_string(i + 1) + ".0000Z" + std::to_string(2 * i) + ".0000 R0.5000";
    line += "#arcs\r\n";
    WriteBytes(dir.Narrow("bites.lib"), line);
    Library lib(qxlCreateLibrary(1));
    ASSERT_EQ(qxlLoadLibrary(lib.get(), dir.Wide("bites.lib").c_str()), 0);
    const tagToolData* bite = Tool(lib.get(), 1);
    ASSERT_NE(bite, nullptr);
    EXPECT_EQ(bite->type, 80011);
    EXPECT_STREQ(bite->name, L"arcs");
    ASSERT_GE(bite->udefCount, 91);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(bite->udefPoints[3 * i].kind, 0) << i;
        EXPECT_DOUBLE_EQ(bite->udefPoints[3 * i].value, i + 1) << i;
        EXPECT_DOUBLE_EQ(bite->udefPoints[3 * i + 1].value, 2 * i) << i;
        EXPECT_EQ(bite->udefPoints[3 * i + 2].kind, L'R') << i;
        EXPECT_DOUBLE_EQ(bite->udefPoints[3 * i + 2].value, 0.5) << i;
    }
    EXPECT_EQ(bite->udefPoints[90].kind, L'N');
    ASSERT_EQ(qxlSaveLibrary(lib.get(), dir.Wide("saved.lib").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("saved.lib")), line);
}

// Face mills and chamfer tools have no derived values, so the update step refuses their types; a
// library line of either kind was read, refused and dropped, and the next save lost the tool.
TEST(ToolLibrary, FaceMillAndChamferEntriesSurviveALoadAndASave) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("face.lib"), "/T FACEMILL 50 40 5 #face\r\n"
                                       "/T CHAMFER 12 60 8 #edge\r\n");
    Library lib(qxlCreateLibrary(1));
    ASSERT_EQ(qxlLoadLibrary(lib.get(), dir.Wide("face.lib").c_str()), 0);
    const struct {
        long number;
        int32_t type;
        double p0, p1, p2;
        const wchar_t* name;
    } cases[] = {{1, kToolFaceMill, 50, 40, 5, L"face"}, {2, kToolChamfer, 12, 60, 8, L"edge"}};
    for (const auto& c : cases) {
        const tagToolData* t = Tool(lib.get(), c.number);
        ASSERT_NE(t, nullptr) << c.number;
        EXPECT_EQ(t->type, c.type) << c.number;
        EXPECT_DOUBLE_EQ(t->params[0], c.p0) << c.number;
        EXPECT_DOUBLE_EQ(t->params[1], c.p1) << c.number;
        EXPECT_DOUBLE_EQ(t->params[2], c.p2) << c.number;
        EXPECT_STREQ(t->name, c.name) << c.number;
    }
    ASSERT_EQ(qxlSaveLibrary(lib.get(), dir.Wide("saved.lib").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("saved.lib")), "/T FACEMILL  50.0000 40.0000 5.0000 #face\r\n"
                                                  "/T CHAMFER  12.0000 60.0000 8.0000 #edge\r\n");
}

// A taper whose ball gives its diameter takes that diameter for a missing length, and its values and
// flag read back the same from the library it was saved in.
TEST(ToolLibrary, TaperSizedByItsBallReadsBackTheSame) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("taper.lib"), "/T TAPERED 0 0 5 5 0 0 #ball\r\n"
                                        "/T TAPERED 0 0 0 5 0 20 #short\r\n"
                                        "/T TAPERED 0 20 5 5 -10 10 #inverted\r\n"
                                        "/T TAPERED 0 0 5 -2 0 0 #corner\r\n");
    Library first(qxlCreateLibrary(1));
    ASSERT_EQ(qxlLoadLibrary(first.get(), dir.Wide("taper.lib").c_str()), 0);
    const tagToolData* ball = Tool(first.get(), 1);
    ASSERT_NE(ball, nullptr);
    EXPECT_DOUBLE_EQ(ball->params[0], 10);
    EXPECT_DOUBLE_EQ(ball->params[1], 10);
    EXPECT_DOUBLE_EQ(ball->params[2], 5);
    EXPECT_EQ(ball->unknownType, 0);
    ASSERT_EQ(qxlSaveLibrary(first.get(), dir.Wide("saved.lib").c_str()), 0);
    Library again(qxlCreateLibrary(1));
    ASSERT_EQ(qxlLoadLibrary(again.get(), dir.Wide("saved.lib").c_str()), 0);
    for (long n = 1; n <= 4; ++n) {
        const tagToolData* a = Tool(first.get(), n);
        const tagToolData* b = Tool(again.get(), n);
        ASSERT_TRUE(a && b) << n;
        for (int i : {0, 1, 2})
            EXPECT_NEAR(a->params[i], b->params[i], 1e-4) << n << " p" << i;
        EXPECT_EQ(a->unknownType, b->unknownType) << n;
    }
}

// A load and a save report the last line's (entry's) result: one unreadable entry in the middle of
// a library does not make the whole library a failed load, and one at its end does.
TEST(ToolLibrary, LoadAndSaveReportTheLastLine) {
    ScratchFolder dir;
    const struct {
        long kind;
        const char* text;
        long load, save;
    } cases[] = {
        {1, "/T NOSUCH 1\r\n/T FLAT 10 50\r\n", 0, 0},
        {1, "/T FLAT 10 50\r\n/T NOSUCH 1\r\n", -1001, -1001},
        {1, "/T NOSUCH 1\r\n/T FLAT 10 50\r\nnot an entry\r\n", 0, 0},
        {2, "/H NOSUCH 1\r\n/H STD_HOLDER 40 100\r\n", 0, 0},
        {2, "/H STD_HOLDER 40 100\r\n/H NOSUCH 1\r\n", -1001, 0},
        {3, "/A IDX_NOSUCH 1\r\n/A IDX_STEP 0 0 0 0 0 1 head.step head\r\n", 0, 0},
        {3, "/A IDX_STEP 0 0 0 0 0 1 head.step head\r\n/A IDX_NOSUCH 1\r\n", -1001, 0},
    };
    for (const auto& c : cases) {
        WriteBytes(dir.Narrow("in.lib"), c.text);
        Library lib(qxlCreateLibrary(c.kind));
        EXPECT_EQ(qxlLoadLibrary(lib.get(), dir.Wide("in.lib").c_str()), c.load) << c.text;
        EXPECT_EQ(qxlGetLibraryDataCnt(lib.get()), 2) << c.text;
        EXPECT_EQ(qxlSaveLibrary(lib.get(), dir.Wide("out.lib").c_str()), c.save) << c.text;
    }
}

// Holder entries without values: a combined holder's line has none, and a standard holder whose line
// had too few keeps none. The save skipped every entry without a value array, so their names and
// kinds were gone after the next save and load.
TEST(ToolLibrary, HolderEntriesWithoutValuesAreWrittenBack) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("holders.lib"), "/H COMBINE_HOLDER #stack\r\n"
                                          "/H STD_HOLDER 40 #short\r\n"
                                          "/H TAPER_HOLDER 30 50\r\n"
                                          "/H STD_HOLDER 40 100 #collet\r\n");
    Library lib(qxlCreateLibrary(2));
    ASSERT_EQ(qxlLoadLibrary(lib.get(), dir.Wide("holders.lib").c_str()), 0);
    // A combination taken in from a tool file arrives as an entry with a kind and a name only.
    tagLibList* added = qxlAddLibraryList(lib.get(), 5);
    ASSERT_NE(added, nullptr);
    added->holder->type = kHolderCombine;
    std::wcscpy(added->holder->name, L"from file");
    ASSERT_EQ(qxlSaveLibrary(lib.get(), dir.Wide("saved.lib").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("saved.lib")), "/H COMBINE_HOLDER   #stack\r\n"
                                                  "/H STD_HOLDER   #short\r\n"
                                                  "/H TAPER_HOLDER  \r\n"
                                                  "/H STD_HOLDER  40.0000 100.0000 #collet\r\n"
                                                  "/H COMBINE_HOLDER   #from file\r\n");

    Library back(qxlCreateLibrary(2));
    ASSERT_EQ(qxlLoadLibrary(back.get(), dir.Wide("saved.lib").c_str()), 0);
    ASSERT_EQ(qxlGetLibraryDataCnt(back.get()), 5);
    const struct {
        long number;
        int32_t type;
        const wchar_t* name;
        bool values;
    } cases[] = {{1, kHolderCombine, L"stack", false},
                 {2, kHolderStd, L"short", false},
                 {3, kHolderTaper, L"", false},
                 {4, kHolderStd, L"collet", true},
                 {5, kHolderCombine, L"from file", false}};
    for (const auto& c : cases) {
        const tagHolderData* h = qxlGetLibraryList(back.get(), c.number)->holder;
        ASSERT_NE(h, nullptr) << c.number;
        EXPECT_EQ(h->type, c.type) << c.number;
        EXPECT_STREQ(h->name, c.name) << c.number;
        EXPECT_EQ(h->params != nullptr, c.values) << c.number;
    }
    EXPECT_DOUBLE_EQ(qxlGetLibraryList(back.get(), 4)->holder->length, 100);
}

// User outlines come from the dialogs as whole arrays: empty rows may stand between the points and
// after the last one. The save ended an outline at its first empty row after the first, so the rows
// below it were lost; the empty rows after the last point are no part of it.
TEST(ToolLibrary, UserOutlinesKeepTheirRowsPastAnEmptyOne) {
    ScratchFolder dir;
    Library holders(qxlCreateLibrary(2));
    tagLibList* h = qxlAddLibraryList(holders.get(), 1);
    ASSERT_NE(h, nullptr);
    h->holder->type = kHolderUser;
    std::wcscpy(h->holder->name, L"u");
    const double rows[18] = {10, 0, 0, 0, 0, 0, 25, 40, 5, 15, 90, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(qxlSetHolderParam(h->holder, kHolderUser, rows, 18), 0);
    ASSERT_EQ(qxlSaveLibrary(holders.get(), dir.Wide("holders.lib").c_str()), 0);
    const std::string holderLine =
        "/H USER_HOLDER   X10.0000Z0.0000 X0.0000Z0.0000 X25.0000Z40.0000 R5.0000 X15.0000Z90.0000 #u\r\n";
    EXPECT_EQ(ReadBytes(dir.Narrow("holders.lib")), holderLine);
    Library holdersBack(qxlCreateLibrary(2));
    ASSERT_EQ(qxlLoadLibrary(holdersBack.get(), dir.Wide("holders.lib").c_str()), 0);
    tagHolderData* hb = qxlGetLibraryList(holdersBack.get(), 1)->holder;
    ASSERT_NE(hb, nullptr);
    ASSERT_GE(hb->paramCount, 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(hb->params[i], rows[i]) << i;
    ASSERT_EQ(qxlUpdateHolderData(hb), 0);
    EXPECT_DOUBLE_EQ(hb->diameter, 25);
    EXPECT_DOUBLE_EQ(hb->length, 90);
    // The padding the reader leaves after the points is not written as rows: a second save is the same.
    ASSERT_EQ(qxlSaveLibrary(holdersBack.get(), dir.Wide("again.lib").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("again.lib")), holderLine);

    Library tools(qxlCreateLibrary(1));
    tagLibList* t = qxlAddLibraryList(tools.get(), 1);
    ASSERT_NE(t, nullptr);
    t->tool->type = kToolUserDef;
    const double profile[4 + 18] = {0, 0, 30, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 6, 60, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(qxlSetToolParam(t->tool, kToolUserDef, profile, 22), 0);
    ASSERT_EQ(qxlSaveLibrary(tools.get(), dir.Wide("tools.lib").c_str()), 0);
    const std::string toolLine =
        "/T USERDEFTOOL  30.0000  X0.0000Z0.0000 X4.0000Z0.0000 X0.0000Z0.0000 X6.0000Z60.0000\r\n";
    EXPECT_EQ(ReadBytes(dir.Narrow("tools.lib")), toolLine);
    Library toolsBack(qxlCreateLibrary(1));
    ASSERT_EQ(qxlLoadLibrary(toolsBack.get(), dir.Wide("tools.lib").c_str()), 0);
    const tagToolData* tb = Tool(toolsBack.get(), 1);
    ASSERT_NE(tb, nullptr);
    EXPECT_DOUBLE_EQ(tb->params[0], 12); // twice the widest row
    EXPECT_DOUBLE_EQ(tb->params[1], 60); // the last row's height
    ASSERT_GE(tb->paramCount, 16);
    for (int i = 4; i < 16; ++i)
        EXPECT_DOUBLE_EQ(tb->params[i], profile[i]) << i;
    ASSERT_EQ(qxlSaveLibrary(toolsBack.get(), dir.Wide("again.lib").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("again.lib")), toolLine);
}

// A line's comment loses its '#' and one more that leads it: a name that itself starts with '#'
// must come back with it after a save, for mills, bites and holders.
TEST(ToolLibrary, NameStartingWithHashReadsBackTheSame) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("tools.lib"), "/T FLAT 10 50 ###a\r\n"
                                        "/T FLAT 10 50 ##b\r\n"
                                        "/T 0 OUTERCUT 3 95 20 10 25 20 30 T 10 0.4 ###c\r\n");
    WriteBytes(dir.Narrow("holders.lib"), "/H STD_HOLDER 40 100 ###e\r\n/H STD_HOLDER 40 100 #f\r\n");
    const struct {
        long kind;
        const char* file;
        const wchar_t* names[3];
    } cases[] = {{1, "tools.lib", {L"#a", L"b", L"#c"}}, {2, "holders.lib", {L"#e", L"f", nullptr}}};
    for (const auto& c : cases) {
        Library lib(qxlCreateLibrary(c.kind));
        ASSERT_EQ(qxlLoadLibrary(lib.get(), dir.Wide(c.file).c_str()), 0) << c.file;
        ASSERT_EQ(qxlSaveLibrary(lib.get(), dir.Wide("out.lib").c_str()), 0) << c.file;
        const std::string out = ReadBytes(dir.Narrow("out.lib"));
        Library back(qxlCreateLibrary(c.kind));
        ASSERT_EQ(qxlLoadLibrary(back.get(), dir.Wide("out.lib").c_str()), 0) << out;
        for (long n = 1; n <= 3 && c.names[n - 1]; ++n) {
            const tagLibList* before = qxlGetLibraryList(lib.get(), n);
            const tagLibList* after = qxlGetLibraryList(back.get(), n);
            ASSERT_NE(after, nullptr) << out;
            const wchar_t* was = c.kind == 1 ? before->tool->name : before->holder->name;
            const wchar_t* is = c.kind == 1 ? after->tool->name : after->holder->name;
            EXPECT_STREQ(was, c.names[n - 1]) << c.file << " " << n;
            EXPECT_STREQ(is, c.names[n - 1]) << c.file << " " << n << "\n" << out;
        }
    }
}

// A user bite line may carry entries lettered N, the letter that also marks the unused entries the
// reader pads the profile with: the entries from such an item on came back lost from a save. Only the
// padding behind the last used entry is left out.
TEST(ToolLibrary, UserBiteEntriesLetteredNSurviveASave) {
    ScratchFolder dir;
    const char* lines[] = {
        "/T -1 USERDEFBITE  X1.0000Z2.0000 N5.0000 X3.0000Z4.0000 R0.5000#middle\r\n",
        "/T -1 USERDEFBITE  X1.0000Z2.0000 X3.0000Z4.0000 N5.0000#last\r\n",
        "/T -1 USERDEFBITE  N0.0000 X1.0000Z2.0000 L3.0000#first\r\n",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        WriteBytes(dir.Narrow("bites.lib"), line);
        Library lib(qxlCreateLibrary(1));
        ASSERT_EQ(qxlLoadLibrary(lib.get(), dir.Wide("bites.lib").c_str()), 0);
        const tagToolData* bite = Tool(lib.get(), 1);
        ASSERT_NE(bite, nullptr);
        ASSERT_EQ(qxlSaveLibrary(lib.get(), dir.Wide("saved.lib").c_str()), 0);
        EXPECT_EQ(ReadBytes(dir.Narrow("saved.lib")), line);
        Library back(qxlCreateLibrary(1));
        ASSERT_EQ(qxlLoadLibrary(back.get(), dir.Wide("saved.lib").c_str()), 0);
        const tagToolData* again = Tool(back.get(), 1);
        ASSERT_NE(again, nullptr);
        ASSERT_EQ(again->udefCount, bite->udefCount);
        for (int i = 0; i < bite->udefCount; ++i) {
            EXPECT_EQ(again->udefPoints[i].kind, bite->udefPoints[i].kind) << i;
            EXPECT_EQ(again->udefPoints[i].value, bite->udefPoints[i].value) << i;
        }
    }
}

// The reader takes a B item on any tool line as the B flag; bites were written without it, so a
// marked bite came back unmarked from a save.
TEST(ToolLibrary, MarkedBitesKeepTheirMarkThroughASave) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("bites.lib"), "/T RIGHTBITE OUTERCUT 4 50 58 B S 2 #cut\r\n"
                                        "/T -1 USERDEFBITE X1Z2 B X3Z4 L5 #user\r\n"
                                        "/T 0 LDRILL 0 120 60 10 118 B #drill\r\n"
                                        "/T RIGHTBITE OUTERCUT 4 50 58 S 2 #plain\r\n");
    Library lib(qxlCreateLibrary(1));
    ASSERT_EQ(qxlLoadLibrary(lib.get(), dir.Wide("bites.lib").c_str()), 0);
    ASSERT_EQ(qxlSaveLibrary(lib.get(), dir.Wide("saved.lib").c_str()), 0);
    const std::string saved = ReadBytes(dir.Narrow("saved.lib"));
    Library back(qxlCreateLibrary(1));
    ASSERT_EQ(qxlLoadLibrary(back.get(), dir.Wide("saved.lib").c_str()), 0);
    for (long number = 1; number <= 4; ++number) {
        const tagToolData* before = Tool(lib.get(), number);
        const tagToolData* after = Tool(back.get(), number);
        ASSERT_NE(before, nullptr) << number;
        ASSERT_NE(after, nullptr) << number << "\n" << saved;
        EXPECT_EQ(before->flagB, number == 4 ? 0 : 1) << number;
        EXPECT_EQ(after->flagB, before->flagB) << number << "\n" << saved;
        EXPECT_EQ(after->tipLetter, before->tipLetter) << number << "\n" << saved;
        EXPECT_EQ(after->biteCount, before->biteCount) << number << "\n" << saved;
        EXPECT_EQ(after->udefCount, before->udefCount) << number << "\n" << saved;
        EXPECT_STREQ(after->name, before->name) << number;
    }
    EXPECT_NE(saved.find("/T RIGHTBITE OUTERCUT 4 50.0000 58.0000 S 2.0000 #plain\r\n"), std::string::npos)
        << saved;
}
