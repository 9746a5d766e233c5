// The tool-library exports: loading the sample libraries, entries through the pack, browse lists,
// search and sort, free ids, imports and named tools copied from a channel.
#include "StockSlotFixture.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiToolLib.h"
#include "nckernel/GuiToolView.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace stockslots;

namespace {

// Builds the path of a sample below SIM_SAMPLES_DIR/tools and widens it, because the load and
// import exports take wide strings.
std::wstring LibrarySample(const char* name) {
    return platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/tools/" + name);
}

// The pack is zeroed as raw memory, so a test sets just the slots it cares about and a slot left
// alone reads as 0.
std::unique_ptr<tagGUIPackParams> NewLibraryPack() {
    auto p = std::make_unique<tagGUIPackParams>();
    std::memset(p.get(), 0, sizeof *p);
    return p;
}

// Follows the links from first, so the result shows the order of the view as well as its contents.
// The shown flag is not looked at: after a search that shows 2 of 3 items this still returns three
// numbers.
std::vector<int32_t> ViewNumbers(const tagToolView* v) {
    std::vector<int32_t> out;
    for (const tagToolViewItem* it = v->first; it != nullptr; it = it->next)
        out.push_back(it->number);
    return out;
}

} // namespace

// The libraries and their views live in module-wide state reached by number. The fixture sets that
// state up before each test and takes it down afterwards; in these tests library 1 takes tools and
// library 2 takes holders.
class ToolLibraryApiTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        guiInitToolLib();
        pack = NewLibraryPack();
    }
    void TearDown() override {
        // The views go before the libraries they were made from. Numbers without a view are passed
        // too, so freeing must accept a view that was not created.
        for (long k = 1; k <= 3; ++k)
            guiToolLib_FreeView(k);
        guiTermToolLib();
        StockSlotTest::TearDown();
    }
    // A tool entry of the type with the given id.
    void AddTool(long id, int32_t type, const wchar_t* name = L"t") {
        // A pack of its own keeps the fixture's pack untouched, so a test can fill that one and
        // still call this helper. The name must fit szText[1]; its terminator comes from the
        // zeroed pack.
        auto p = NewLibraryPack();
        p->lValue[10] = type;
        for (size_t i = 0; name[i] != 0; ++i)
            p->szText[1][i] = static_cast<char16_t>(name[i]);
        p->dValue[0] = 10, p->dValue[1] = 50, p->dValue[2] = 20;
        // A failed ASSERT inside a helper returns from the helper alone; the calling test goes on
        // and fails at its later checks.
        ASSERT_EQ(guiAddToolLibList(1, id, p.get(), nullptr, 0), 0);
    }
    std::unique_ptr<tagGUIPackParams> pack;
};

TEST_F(ToolLibraryApiTest, SampleLibrariesLoadWithTheirViews) {
    // The last argument asks for a view along with the load: 0x3 takes both mills and turning
    // tools, while 0 further down loads the library and makes no view.
    ASSERT_EQ(guiLoadToolLib(1, LibrarySample("tools.lib").c_str(), 0x3), 0);
    const tagToolView* v = guiToolLib_GetView(1);
    ASSERT_NE(v, nullptr);
    EXPECT_GT(v->total, 5);
    // No search has run yet, so nothing is hidden and both counts agree.
    EXPECT_EQ(v->total, v->shown);
    int mills = 0, turning = 0;
    for (const tagToolViewItem* it = v->first; it != nullptr; it = it->next) {
        mills += (it->flags & kToolViewMill) ? 1 : 0;
        turning += (it->flags & kToolViewTurning) ? 1 : 0;
    }
    EXPECT_GT(mills, 0);
    EXPECT_GT(turning, 0);
    const long free = guiGetToolLibListEmptyID(1);
    for (const tagToolViewItem* it = v->first; it != nullptr; it = it->next)
        EXPECT_NE(it->number, free);
    // The view is made again with mills only. The loop asks for it anew instead of using v->first,
    // since the items read above belong to the view made by the load.
    guiToolLib_CreateView(1, 0x1);
    for (const tagToolViewItem* it = guiToolLib_GetView(1)->first; it != nullptr; it = it->next)
        EXPECT_NE(it->flags & kToolViewMill, 0u) << it->number;

    ASSERT_EQ(guiLoadToolLib(2, LibrarySample("holders.lib").c_str(), 0), 0);
    EXPECT_EQ(guiToolLib_GetView(2), nullptr) << "no view flags, no view";
    // Holders need no mill or turning flag: a view made with 0 still lists them.
    const tagToolView* hv = guiToolLib_CreateView(2, 0);
    ASSERT_NE(hv, nullptr);
    ASSERT_NE(hv->first, nullptr);
    EXPECT_EQ(hv->first->flags, kToolViewShown | kToolViewHolder);

    // A file that cannot be read gives a non-zero result and posts message -1170. The count of
    // exactly one also shows that the two good loads above did not post it.
    EXPECT_NE(guiLoadToolLib(1, L"/no/such/library.lib", 0), 0);
    EXPECT_EQ(CountMessages(-1170), 1);
}

TEST_F(ToolLibraryApiTest, EmptyIdIsTheSmallestUnused) {
    // Ids 1, 2 and 4 leave a gap at 3, so the answer must be 3 and not 5, the number after the
    // highest.
    for (long id : {1L, 2L, 4L})
        AddTool(id, 90001);
    EXPECT_EQ(guiGetToolLibListEmptyID(1), 3);
    // Fills the range 1 to 9999 and skips the three ids already taken. With the range full the
    // answer is -1, and message -1173 is posted once.
    for (long id = 1; id <= 9999; ++id)
        if (id != 1 && id != 2 && id != 4) AddTool(id, 90001);
    EXPECT_EQ(guiGetToolLibListEmptyID(1), -1);
    EXPECT_EQ(CountMessages(-1173), 1);
    // Ends the libraries early to reach the case without any. TearDown calls the same function
    // again, so a second call has to be harmless.
    guiTermToolLib();
    EXPECT_EQ(guiGetToolLibListEmptyID(2), -1) << "no library";
}

// Type 90001 appears under 0x1, type 80000 under 0x2, and type 90000 under each of the flags
// tried, 0x4 included. Entries added later come first, so 0x3 gives 3, 2, 1.
TEST_F(ToolLibraryApiTest, ViewFlagsChooseMillAndTurningTools) {
    AddTool(1, 90001);
    AddTool(2, 80000);
    AddTool(3, 90000);
    struct Case {
        int16_t flags;
        std::vector<int32_t> ids;
    } cases[] = {{0x1, {3, 1}}, {0x2, {3, 2}}, {0x3, {3, 2, 1}}, {0x4, {3}}};
    for (const Case& c : cases)
        EXPECT_EQ(ViewNumbers(guiToolLib_CreateView(1, c.flags)), c.ids) << c.flags;
}

TEST_F(ToolLibraryApiTest, EntriesRoundTripThroughThePack) {
    pack->lValue[10] = 90010;
    // Diameter 10 and a point angle of 90 degrees give the edge by the half angle: 5 / tan(45) =
    // 5. That is the value expected in slot 4, which the caller left at 0.
    pack->dValue[0] = 10, pack->dValue[1] = 50, pack->dValue[2] = 90;
    ASSERT_EQ(guiAddToolLibList(1, 7, pack.get(), nullptr, 0), 0);
    auto back = NewLibraryPack();
    ASSERT_EQ(guiGetToolLibList(1, 7, back.get(), nullptr), 0);
    // The id was passed as an argument and not written to the pack, so the 7 in slot 9 comes from
    // the library.
    EXPECT_EQ(back->lValue[9], 7);
    EXPECT_EQ(back->lValue[10], 90010);
    EXPECT_EQ(back->dValue[2], 90) << "the point angle";
    EXPECT_NEAR(back->dValue[4], 5.0, 1e-9) << "the edge length from the angle";

    pack = NewLibraryPack();
    pack->lValue[10] = 80000;
    pack->lValue[21] = L'Q';
    // The six turning dimensions sit in scattered slots. Each gets a different value, 1 to 6, so
    // two swapped slots would show up as wrong numbers.
    const int slots[6] = {0, 4, 9, 1, 8, 2};
    for (int i = 0; i < 6; ++i)
        pack->dValue[slots[i]] = i + 1;
    pack->dValue[27] = 11, pack->dValue[28] = 12, pack->dValue[26] = 13;
    ASSERT_EQ(guiAddToolLibList(1, 8, pack.get(), nullptr, 0), 0);
    back = NewLibraryPack();
    ASSERT_EQ(guiGetToolLibList(1, 8, back.get(), nullptr), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back->dValue[slots[i]], i + 1) << i;
    EXPECT_EQ(back->dValue[27], 11);
    EXPECT_EQ(back->dValue[26], 13);
    EXPECT_EQ(guiGetToolLibList(1, 99, back.get(), nullptr), -1);

    pack = NewLibraryPack();
    // Holders use the same pack with another library number. The distinct values 1 to 4 reveal a
    // dimension that comes back in the wrong slot.
    pack->lValue[10] = kHolderStep;
    pack->dValue[0] = 1, pack->dValue[1] = 2, pack->dValue[2] = 3, pack->dValue[3] = 4;
    ASSERT_EQ(guiAddToolLibList(2, 3, pack.get(), nullptr, 0), 0);
    back = NewLibraryPack();
    ASSERT_EQ(guiGetToolLibList(2, 3, back.get(), nullptr), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back->dValue[i], i + 1) << i;
}

// Face mills and chamfer tools cannot be kept in the library: storing one fails and leaves the library,
// its ids and its view as they were, an entry already under the id included.
TEST_F(ToolLibraryApiTest, FaceMillsAndChamfersAreRefused) {
    AddTool(2, 90001, L"flat");
    ASSERT_NE(guiToolLib_CreateView(1, 0x3), nullptr);
    for (int32_t type : {kToolFaceMill, kToolChamfer}) {
        // Id 1 is unused and id 2 holds the flat mill, so the refusal is tried both where it could
        // create an entry and where it could overwrite one.
        for (long id : {1L, 2L}) {
            pack = NewLibraryPack();
            pack->lValue[9] = static_cast<int32_t>(id);
            pack->lValue[10] = type;
            pack->dValue[0] = 50, pack->dValue[1] = 65, pack->dValue[2] = 10;
            EXPECT_EQ(guiAddToolLibList(1, id, pack.get(), nullptr, 0), -1) << type << " id " << id;
        }
        auto back = NewLibraryPack();
        EXPECT_EQ(guiGetToolLibList(1, 1, back.get(), nullptr), -1) << type << ": no entry made";
        EXPECT_EQ(guiGetToolLibListEmptyID(1), 1) << type << ": the id stays free";
        ASSERT_EQ(guiGetToolLibList(1, 2, back.get(), nullptr), 0) << type;
        EXPECT_EQ(back->lValue[10], 90001) << type << ": the entry under the id is kept";
        // The refused tool has 50 in this slot. Reading 10 shows that the old entry was not partly
        // overwritten before the type was rejected.
        EXPECT_EQ(back->dValue[0], 10) << type;
        EXPECT_EQ(ViewNumbers(guiToolLib_GetView(1)), std::vector<int32_t>{2}) << type;
    }
}

TEST_F(ToolLibraryApiTest, SortIsStableAscendingAndReversesDescending) {
    for (long id : {1L, 2L, 3L, 4L})
        AddTool(id, 90001);
    tagToolView* v = guiToolLib_CreateView(1, 0x1);
    // The caller owns the item memory it reads; renumber to 5, 3, 5, 1 with the original order in the icon.
    const int32_t numbers[4] = {5, 3, 5, 1};
    int k = 0;
    // Item k keeps its starting position in icon, so items with the same number can still be told
    // apart after sorting.
    for (tagToolViewItem* it = v->first; it != nullptr; it = it->next, ++k)
        it->number = numbers[k], it->icon = k;
    guiToolLib_SortView(1, 1, 1);
    EXPECT_EQ(ViewNumbers(v), (std::vector<int32_t>{1, 3, 5, 5}));
    // The two fives started at positions 0 and 2. A stable sort leaves them with icon 0 before
    // icon 2.
    EXPECT_LT(v->first->next->next->icon, v->first->next->next->next->icon) << "equal numbers keep their order";
    guiToolLib_SortView(1, 1, 0);
    EXPECT_EQ(ViewNumbers(v), (std::vector<int32_t>{5, 5, 3, 1}));
    const std::vector<int32_t> before = ViewNumbers(v);
    // A direction other than 1 or 0 leaves the order as it was.
    guiToolLib_SortView(1, 1, 7);
    EXPECT_EQ(ViewNumbers(v), before);
}

TEST_F(ToolLibraryApiTest, CommentSortFollowsWordOrderNotCodePoints) {
    // Code-point order would give 2nd, Alpha, _x, alpha, beta.
    const wchar_t* comments[] = {L"beta", L"Alpha", L"alpha", L"_x", L"2nd"};
    long id = 1;
    for (const wchar_t* c : comments)
        AddTool(id++, 90001, c);
    tagToolView* v = guiToolLib_CreateView(1, 0x1);
    // Captures v by reference and walks the links at each call, so it reports the order after the
    // latest sort.
    auto order = [&] {
        std::vector<std::wstring> out;
        for (const tagToolViewItem* it = v->first; it != nullptr; it = it->next)
            out.emplace_back(it->comment);
        return out;
    };
    guiToolLib_SortView(1, 4, 1);
    // Key 4 sorts by comment: punctuation first, then digits, then letters, with case deciding
    // only between words that are otherwise equal. The descending order below is the exact
    // reverse, so alpha and Alpha change places too.
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"_x", L"2nd", L"alpha", L"Alpha", L"beta"}));
    guiToolLib_SortView(1, 4, 0);
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"beta", L"Alpha", L"alpha", L"2nd", L"_x"}));
}

TEST_F(ToolLibraryApiTest, SearchConvertsTheKindAndPutsMatchesFirst) {
    AddTool(1, 90005, L"step a");
    AddTool(2, 90001, L"flat");
    AddTool(3, 90005, L"step b");
    tagToolView* v = guiToolLib_CreateView(1, 0x3);
    tagToolViewSearch s{};
    s.flags = 0x1;
    s.kind = 90005;
    guiToolLib_SearchView(1, &s);
    // The search rewrites the caller's structure: the tool type 90005 comes back as the kind 4.
    EXPECT_EQ(s.kind, 4);
    EXPECT_EQ(v->shown, 2);
    // The view starts as 3, 2, 1. The matches 3 and 1 move to the front in their old order, and
    // the hidden 2 stays in the list behind them.
    EXPECT_EQ(ViewNumbers(v), (std::vector<int32_t>{3, 1, 2}));
    // Cleared in full, so that the kind converted by the first search plays no part in the search
    // by name. The name matches part of a comment: only "step b" contains a b.
    s = tagToolViewSearch{};
    s.flags = 0x2;
    std::wcscpy(s.name, L"b");
    guiToolLib_SearchView(1, &s);
    EXPECT_EQ(v->shown, 1);
    EXPECT_EQ(v->first->number, 3);
    EXPECT_EQ(v->first->next->flags & kToolViewShown, 0u);
}

TEST_F(ToolLibraryApiTest, DeleteRemovesMarkedEntriesAndFreesTheirIds) {
    AddTool(1, 90001);
    AddTool(2, 90001);
    tagToolView* v = guiToolLib_CreateView(1, 0x1);
    guiTool_SetFlags(v->first, kToolViewMarked);
    const int32_t gone = v->first->number;
    guiToolLib_Delete(1);
    EXPECT_EQ(guiGetToolLibList(1, gone, pack.get(), nullptr), -1);
    // With the other entry still stored, the id just freed is the smallest unused one whichever of
    // the two was marked.
    EXPECT_EQ(guiGetToolLibListEmptyID(1), gone);
    EXPECT_EQ(v->total, 2) << "the view stays until rebuilt";
}

TEST_F(ToolLibraryApiTest, ImportStopsWhenTheIdsRunOut) {
    const std::wstring path = WriteFile("three.tol", "T1 FLAT 10 50 20\r\nT2 BALL 6 60 20\r\nT3 FLAT 4 30 10\r\n");
    // Leaves 9999 as the single free id for a file with three tools. The first tool takes it, the
    // second finds none and the import returns -1, but the tool already copied stays.
    for (long id = 1; id <= 9998; ++id)
        AddTool(id, 90001);
    EXPECT_EQ(guiLibImport(1, path.c_str()), -1);
    ASSERT_EQ(guiGetToolLibList(1, 9999, pack.get(), nullptr), 0);
    EXPECT_EQ(pack->lValue[10], 90001);
    EXPECT_EQ(pack->dValue[0], 10);
    EXPECT_EQ(CountMessages(-1173), 0) << "imports post nothing";
    EXPECT_EQ(guiLibImport(1, L"/no/such/file.tol"), -1);
    // A null path counts as nothing to import and returns 0, unlike a file that cannot be opened.
    EXPECT_EQ(guiLibImport(1, nullptr), 0);
}

TEST_F(ToolLibraryApiTest, ImportCopiesToolsAndHoldersOfTheSample) {
    // The view exists before the import, which must bring it up to date: the new entries are read
    // through it without creating it again.
    guiToolLib_CreateView(1, 0x3);
    ASSERT_EQ(guiLibImport(1, LibrarySample("sample.tol").c_str()), 0);
    const tagToolView* v = guiToolLib_GetView(1);
    EXPECT_EQ(ViewNumbers(v).front(), 1);
    // The sample's drill: diameter 8, length 60, edge 2.403701.
    bool drill = false;
    // The import chooses the ids itself, so the drill is looked up by its type and not by a fixed
    // number.
    for (long id = 1; id < 60; ++id) {
        if (guiGetToolLibList(1, id, pack.get(), nullptr) != 0 || pack->lValue[10] != 90010) continue;
        drill = true;
        EXPECT_EQ(pack->dValue[0], 8);
        EXPECT_NEAR(pack->dValue[4], 2.403701, 1e-9);
        // The file gives the edge, and the angle is worked back from it: 4 / 2.403701 is the
        // tangent of about 59 degrees, so the point angle is about 118.
        EXPECT_NEAR(pack->dValue[2], qxlGetDrillAngle(2.403701, 8), 1e-9);
    }
    EXPECT_TRUE(drill);
    // The library number decides what is taken from the file: the same sample gives its holders to
    // library 2.
    ASSERT_EQ(guiLibImport(2, LibrarySample("sample.tol").c_str()), 0);
    bool step = false;
    for (long id = 1; id < 20; ++id) {
        if (guiGetToolLibList(2, id, pack.get(), nullptr) != 0 || pack->lValue[10] != kHolderStep) continue;
        step = true;
        EXPECT_EQ(pack->dValue[0], 25);
    }
    EXPECT_TRUE(step);
}

TEST_F(ToolLibraryApiTest, NamedToolsOfAChannelGoToTheToolLibrary) {
    ASSERT_EQ(CreateToolMagazine(0), 0);
    ASSERT_EQ(guiLoadTolFile(0, LibrarySample("sample.tol").c_str(), 0, false), 0);
    guiToolLib_CreateView(1, 0x3);
    // Copies the named tools of channel 0 into library 1. The sample also has numbered tools, yet
    // the view below holds a single entry, the named one.
    ASSERT_EQ(guiLibExportMasterTool(0, 1), 0);
    ASSERT_EQ(guiGetToolLibList(1, 1, pack.get(), nullptr), 0);
    EXPECT_EQ(pack->lValue[10], 90001);
    EXPECT_EQ(pack->dValue[0], 4);
    EXPECT_EQ(ViewNumbers(guiToolLib_GetView(1)), (std::vector<int32_t>{1}));
    ASSERT_EQ(guiLoadTolFile(0, WriteFile("plain.tol", "T1 FLAT 10 50 20\r\n").c_str(), 0, false), 0);
    // The plain file has no named tool, and the result 2 tells this apart from a copy that worked.
    EXPECT_EQ(guiLibExportMasterTool(0, 1), 2);
}

// A user bite's rows end at two empty rows in a row; an empty last row has no row after it to look
// at (the test read past the caller's 45 rows).
TEST_F(ToolLibraryApiTest, UserBiteRowsEndWithinTheirArray) {
    pack->lValue[10] = 80011;
    pack->lValue[13] = -1;
    std::vector<double> rows(3 * 45, 0.0);
    // Fills rows 0 to 43 and leaves row 44 empty. The first column is 1, 2 or 3, so none of the
    // filled rows looks like an empty one.
    for (int k = 0; k < 44; ++k)
        rows[3 * k] = 1 + k % 3, rows[3 * k + 1] = k;
    ASSERT_EQ(guiAddToolLibList(1, 9, pack.get(), rows.data(), 96), 0);
    auto back = NewLibraryPack();
    // Starts at -1, so a 0 read from row 44 was written by the call and is not left over from the
    // buffer.
    std::vector<double> read(3 * 45, -1.0);
    ASSERT_EQ(guiGetToolLibList(1, 9, back.get(), read.data()), 0);
    EXPECT_DOUBLE_EQ(read[3 * 43 + 1], 43);
    EXPECT_DOUBLE_EQ(read[3 * 44], 0) << "the empty last row is a point of the profile";
}

// A hollow arc of a user bite's profile keeps its negative radius in the library entry.
TEST_F(ToolLibraryApiTest, UserBiteProfileKeepsHollowArcs) {
    pack->lValue[10] = 80011;
    pack->lValue[13] = -1;
    std::vector<double> rows(3 * 45, 0.0);
    const double profile[] = {0, 0, 0, 5, 0, 0, 5, 30, -2.5, 4, 40, 0, 1, 40, 3};
    // The profile opens with the empty row 0,0,0 followed by 5,0,0, so a single empty row must not
    // end it. The zero rows after the fifth do.
    std::copy(std::begin(profile), std::end(profile), rows.begin());
    ASSERT_EQ(guiAddToolLibList(1, 9, pack.get(), rows.data(), 96), 0);
    auto back = NewLibraryPack();
    std::vector<double> read(3 * 45, -1.0);
    ASSERT_EQ(guiGetToolLibList(1, 9, back.get(), read.data()), 0);
    for (size_t i = 0; i < std::size(profile); ++i)
        EXPECT_DOUBLE_EQ(read[i], profile[i]) << i;
}

// A user bite read from a tool file comes into the library with its whole profile: 18 points, 14
// of them with radii, and a height entry are 51 entries, more than the first 45.
TEST_F(ToolLibraryApiTest, ImportedUserBiteKeepsItsWholeProfile) {
    std::vector<double> expected{0, 0, 0, 0, 3, 0};
    // Radii alternate between -2 for odd k and 2 for even k, so both signs are tested. With two
    // plain points before and two after, this gives 18 * 2 coordinates, 14 radii and 1 height: 51.
    for (int k = 1; k <= 14; ++k)
        expected.insert(expected.end(), {-1.0 * k, 4, k % 2 == 0 ? 2.0 : -2.0});
    expected.insert(expected.end(), {-14, -2, 0, 0, -2, 0});
    std::string line = "T36 180 4 -1 USERDEFBITE";
    for (size_t i = 0; i < expected.size(); i += 3) {
        char point[64];
        std::snprintf(point, sizeof point, " %g %g", expected[i], expected[i + 1]);
        line += point;
        // A radius is written only when there is one; a point without R must read back with radius
        // 0.
        if (expected[i + 2] != 0) {
            std::snprintf(point, sizeof point, " R%g", expected[i + 2]);
            line += point;
        }
        // i counts values and not points: 9 is the start of the fourth row. The height therefore
        // follows the point with index 3, the value expected in lValue[13].
        if (i == 9) line += " H30";
    }
    line += " #long bite\r\n";
    ASSERT_EQ(guiLibImport(1, WriteFile("bite.tol", line).c_str()), 0);
    long id = 0;
    for (long i = 0; i < 60 && id == 0; ++i)
        if (guiGetToolLibList(1, i, pack.get(), nullptr) == 0 && pack->lValue[10] == 80011) id = i;
    ASSERT_NE(id, 0) << "the bite is in the library";
    std::vector<double> read(3 * 45, -1.0);
    ASSERT_EQ(guiGetToolLibList(1, id, pack.get(), read.data()), 0);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(read[i], expected[i]) << i;
    EXPECT_EQ(pack->lValue[13], 3) << "the height follows the fourth point";
    EXPECT_DOUBLE_EQ(pack->dValue[8], 30);
}
