// The tool-list exports over the sample tool file: walking and adding entries, field groups and
// shapes, commits, holders and sorted walks, tool views, stations and the combined-holder editor.
#include "StockSlotFixture.h"

#include "nckernel/GuiHolderCombine.h"
#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/GuiToolStations.h"
#include "nckernel/GuiToolView.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolListCursor.h"
#include "nckernel/guiapi/ToolViewUpdate.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/OptimisationMarks.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/ProcessBreaks.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace stockslots;

namespace {

// Times and optimisation values are floats kept bit for bit in 32-bit integer slots. The bytes are
// copied, because a cast would convert the number: the slot value 1065353216 stands for 1.0.
float PackSlotFloat(int32_t v) {
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

// Zeroed as raw memory, so that slots a test does not write hold 0 when they are passed to a set
// call.
std::unique_ptr<tagGUIPackParams> NewPack() {
    auto p = std::make_unique<tagGUIPackParams>();
    std::memset(p.get(), 0, sizeof *p);
    return p;
}

std::wstring SampleTools() {
    return platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/tools/sample.tol");
}

} // namespace

// Each test starts with channel 0 holding the sample tool file. The magazine must exist before the
// file is loaded into it, and a failed step here keeps the test body from running.
class ToolListApiTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        ASSERT_EQ(CreateToolMagazine(0), 0);
        ASSERT_EQ(guiLoadTolFile(0, SampleTools().c_str(), 0, false), 0);
        pack = NewPack();
    }
    void TearDown() override {
        // The tool view and the combine editor outlast a test, so both are reset here whether or
        // not the test used them.
        guiTool_FreeView();
        CHolderCombine::GetInstance().Term();
        ToolProfileOverflow() = 0; // module-wide: the preview tests read it
        StockSlotTest::TearDown();
    }
    // Looked up at each call and not kept, because tests create the magazine and load files again.
    tagToolMagazine* Mag() { return GetToolChannel(0)->magazine; }
    // A written entry read back through the same groups.
    tagGUIPackParams& Read(unsigned long flags) {
        // Reads into the same pack the test writes from. A slot outside the requested groups keeps
        // what the test put there, so a check means something only if the slot was cleared or
        // changed first.
        EXPECT_EQ(guiGetCurToollistData(flags, pack.get(), nullptr, nullptr, nullptr), 0);
        return *pack;
    }
    std::unique_ptr<tagGUIPackParams> pack;
};

// The second argument selects what to look for: 3 a tool, 4 a D entry, 5 an H entry, while 1
// starts a walk over the entries and 2 moves it on.
TEST_F(ToolListApiTest, SearchesFindNamedToolsOnlyByName) {
    EXPECT_EQ(guiSetNextToolItem(0, 3, 0, L"$SMALL"), -1) << "names are compared exactly";
    EXPECT_EQ(guiSetNextToolItem(0, 3, 0, L"T$SMALL"), 0);
    // Named tools share the number -2, so the name is what identifies them.
    EXPECT_EQ(CurrentToolEntry()->number, -2);
    EXPECT_EQ(guiSetNextToolItem(0, 3, 7, nullptr), 0);
    EXPECT_EQ(CurrentToolEntry()->number, 7);
    EXPECT_EQ(guiSetNextToolItem(0, 3, 999, nullptr), -1);
    EXPECT_EQ(CurrentToolEntry(), nullptr) << "a failed search clears the cursor";
    EXPECT_EQ(guiSetNextToolItem(0, 5, 1, nullptr), 0);
    EXPECT_EQ(CurrentToolEntry()->kind, L'H');
    // The result reads the other way round from a search: -1 means the entry exists, 0 means the
    // number is free.
    EXPECT_EQ(guiExistToollist(0, 3, 8, nullptr), -1);
    EXPECT_EQ(guiExistToollist(0, 4, 8, nullptr), 0);
    EXPECT_EQ(guiExistToollist(0, 99, 0, L"T$SMALL"), -1) << "other codes mean tools";
    // A walk visits every entry once.
    int n = 0;
    // The walk keeps its place in the module's cursor and ends at the first non-zero result. The
    // count is compared with the chain itself, so a skipped or repeated entry shows.
    for (long r = guiSetNextToolItem(0, 1, 0, nullptr); r == 0; r = guiSetNextToolItem(0, 2, 0, nullptr))
        ++n;
    int chain = 0;
    for (tagToolList* t = Mag()->tools; t != nullptr; t = t->next)
        ++chain;
    EXPECT_EQ(n, chain);
}

TEST_F(ToolListApiTest, AddingAnExistingEntryResetsItInPlace) {
    tagToolList* t8 = qxlExistToolList(Mag(), 8, L'T');
    ASSERT_NE(t8, nullptr);
    // Remembers the neighbour, to show that the entry was cleared where it stands and not unlinked
    // and put back elsewhere.
    tagToolList* after = t8->next;
    ASSERT_EQ(guiAddToollist(0, 3, 8, nullptr), 0);
    EXPECT_EQ(CurrentToolEntry(), t8);
    EXPECT_EQ(t8->next, after);
    EXPECT_EQ(t8->number, 8);
    EXPECT_EQ(t8->kind, L'T');
    // The sample's values for tool 8 are gone; only its number, kind and place in the chain
    // survive.
    EXPECT_EQ(t8->diameter, 0.0);
    EXPECT_EQ(t8->comment[0], 0);
    ASSERT_EQ(guiAddToollist(0, 4, 40, nullptr), 0);
    EXPECT_EQ(Mag()->tools, CurrentToolEntry()) << "a new entry goes to the head";
    EXPECT_EQ(CurrentToolEntry()->kind, L'D');
}

// A name longer than an entry holds is kept as its first 127 characters; the same name given again
// finds that entry, so adding it twice makes one entry, not a second one under the same kept name.
TEST_F(ToolListApiTest, ANameLongerThanTheEntryHoldsFindsItsEntry) {
    // The name has 200 characters, 2 from the prefix and 198 from the fill, well over the 127 that
    // are kept.
    const std::wstring name = L"T$" + std::wstring(198, L'N');
    int before = 0;
    for (tagToolList* t = Mag()->tools; t != nullptr; t = t->next)
        ++before;
    ASSERT_EQ(guiAddToollist(0, 3, -2, name.c_str()), 0);
    tagToolList* added = CurrentToolEntry();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::wstring(added->name), name.substr(0, 127));
    // The full name is passed, not the shortened one, so the lookup has to cut it the same way
    // before comparing.
    EXPECT_EQ(guiExistToollist(0, 3, -2, name.c_str()), -1);
    EXPECT_EQ(guiSetNextToolItem(0, 3, -2, name.c_str()), 0);
    EXPECT_EQ(CurrentToolEntry(), added);
    ASSERT_EQ(guiAddToollist(0, 3, -2, name.c_str()), 0);
    EXPECT_EQ(CurrentToolEntry(), added);
    int after = 0;
    for (tagToolList* t = Mag()->tools; t != nullptr; t = t->next)
        ++after;
    EXPECT_EQ(after, before + 1);
    // A shorter name that the kept one begins with is another name.
    EXPECT_EQ(guiExistToollist(0, 3, -2, name.substr(0, 126).c_str()), 0);
}

TEST_F(ToolListApiTest, FieldGroupsStoreAsTheToolRecordKeepsThem) {
    ASSERT_EQ(guiAddToollist(0, 3, 50, nullptr), 0);
    tagGUIPackParams& p = *pack;
    struct Colour {
        int32_t written, read;
    } colours[] = {{136, 0}, {-1, 0}, {135, 135}, {0, 0}};
    // Colours 0 to 135 are kept. The values just outside, 136 and -1, are stored as 0 while the
    // call still succeeds.
    for (const Colour& c : colours) {
        p.lValue[11] = c.written;
        ASSERT_EQ(guiSetCurToollistData(0x8, &p, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(Read(0x8).lValue[11], c.read) << "colour " << c.written;
    }
    p.lValue[24] = 250;
    ASSERT_EQ(guiSetCurToollistData(0x80000, &p, nullptr, nullptr, nullptr), 0);
    // The pack holds hundredths: 250 becomes 2.5 in the record and comes back as 250.
    EXPECT_DOUBLE_EQ(CurrentToolEntry()->cutvolume[8], 2.5);
    // Cleared, so that the 250 read next has to come from the record.
    p.lValue[24] = 0;
    EXPECT_EQ(Read(0x80000).lValue[24], 250);

    // The optimisation floats pair with the record's in the order 1, 4, 2, 5, 3, 6.
    const float opt[6] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        std::memcpy(&p.lValue[43 + i], &opt[i], sizeof(float));
    ASSERT_EQ(guiSetCurToollistData(0x1000, &p, nullptr, nullptr, nullptr), 0);
    // The first, third and fifth pack values land in record places 0 to 2, and the second, fourth
    // and sixth in places 3 to 5. Reading has to undo this, or the dialog would show the values
    // shuffled.
    const float stored[6] = {1, 3, 5, 2, 4, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(CurrentToolEntry()->optparams[i], stored[i]) << i;
    std::memset(&p.lValue[43], 0, 6 * sizeof(int32_t));
    Read(0x1000);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(PackSlotFloat(p.lValue[43 + i]), opt[i]);
    EXPECT_EQ(p.lValue[1], 6);
    EXPECT_EQ(p.lValue[2], 3);
}

TEST_F(ToolListApiTest, TaperTypesAreStoredAsTaperedAndReportedByShape) {
    ASSERT_EQ(guiAddToollist(0, 3, 51, nullptr), 0);
    tagGUIPackParams& p = *pack;
    p.lValue[10] = 90013;
    p.lValue[12] = 90013;
    p.dValue[1] = 60, p.dValue[2] = 30, p.dValue[3] = 5, p.dValue[4] = 5, p.dValue[6] = 3;
    // Group 0x2 stores the type from slot 10, and group 0x10 stores the dimensions laid out as
    // slot 12 says. Both slots name the ball taper here.
    ASSERT_EQ(guiSetCurToollistData(0x2 | 0x10, &p, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(CurrentToolEntry()->type, 90004);
    // The pack gives no diameter for this type; slot 0 is unset. The record's diameter is computed
    // from the 5 and the 3.
    EXPECT_NEAR(CurrentToolEntry()->diameter, qxlGetTaperBallDia(5, 3), 1e-12);
    // The record says only 90004, so the read has to recognise the ball taper from the stored
    // dimensions and report 90013 again.
    EXPECT_EQ(Read(0x2).lValue[10], 90013);
    EXPECT_EQ(p.lValue[0], 1);
    // Read with the ball-taper layout: d0 is left as it was.
    p.dValue[0] = -7;
    p.lValue[12] = 90013;
    Read(0x10);
    // The -7 is a marker: it survives because this layout has no diameter to give and must not
    // write slot 0.
    EXPECT_EQ(p.dValue[0], -7);
    EXPECT_EQ(p.dValue[1], 60);
    EXPECT_EQ(p.dValue[6], 3);
    // A turning type is kept as the turning type too.
    p.lValue[10] = 80111;
    ASSERT_EQ(guiSetCurToollistData(0x2, &p, nullptr, nullptr, nullptr), 0);
    // 80111 is stored as 80011, in the type and the bite type alike.
    EXPECT_EQ(CurrentToolEntry()->type, 80011);
    EXPECT_EQ(CurrentToolEntry()->bitetype, 80011);
}

TEST_F(ToolListApiTest, ShapeGroupDerivesDrillAndUserToolValues) {
    ASSERT_EQ(guiAddToollist(0, 3, 52, nullptr), 0);
    tagGUIPackParams& p = *pack;
    p.lValue[12] = 90010;
    p.dValue[0] = 10, p.dValue[1] = 50, p.dValue[2] = 90;
    ASSERT_EQ(guiSetCurToollistData(0x10, &p, nullptr, nullptr, nullptr), 0);
    // Half the diameter over the tangent of half the point angle: 5 / tan(45) = 5.
    EXPECT_NEAR(CurrentToolEntry()->edgelength, 5.0, 1e-9);
    // The angle is wiped so that the 90 below must be worked back from the stored diameter and
    // edge.
    p.dValue[2] = 0;
    Read(0x10);
    EXPECT_NEAR(p.dValue[2], 90.0, 1e-9);
    EXPECT_NEAR(p.dValue[4], 5.0, 1e-9);

    // The length group is applied after the shape group, which clears the dimensions first.
    p.lValue[12] = 90001;
    p.dValue[0] = 10, p.dValue[1] = 50, p.dValue[2] = 20, p.dValue[39] = 77;
    // Slot 1 asks for length 50 and slot 39 for 77. Applied the other way round, the shape group
    // would wipe the 77.
    ASSERT_EQ(guiSetCurToollistData(0x10 | 0x1000000, &p, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(CurrentToolEntry()->length, 77);
    EXPECT_EQ(CurrentToolEntry()->diameter, 10);

    // Room for 43 rows of two coordinates and a radius. Four rows are filled; the zero rows after
    // them end the profile.
    double points[43 * 3] = {0, 0, 0, 5, 0, 0, 5, 30, 2, 4, 40, 0};
    p.lValue[12] = 90012;
    p.dValue[6] = 12.3456789;
    ASSERT_EQ(guiSetCurToollistData(0x10, &p, points, nullptr, nullptr), 0);
    // The edge is rounded to five decimals on storing: 12.3456789 becomes 12.34568, and that is
    // what the read returns.
    EXPECT_NEAR(CurrentToolEntry()->edgelength, 12.34568, 1e-12);
    EXPECT_EQ(ToolProfileOverflow(), 0);
    double back[43 * 3] = {};
    p.dValue[6] = 0;
    ASSERT_EQ(guiGetCurToollistData(0x10, &p, back, nullptr, nullptr), 0);
    EXPECT_NEAR(p.dValue[6], 12.34568, 1e-12);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(back[i], points[i], 1e-6) << i;
}

TEST_F(ToolListApiTest, UserBiteProfilesEndAtTwoZeroPointsAndOverflowAt96Entries) {
    ASSERT_EQ(guiAddToollist(0, 3, 53, nullptr), 0);
    tagGUIPackParams& p = *pack;
    p.lValue[10] = 80011;
    // The type is stored first with group 0x2; the dimensions follow in a call of their own below.
    ASSERT_EQ(guiSetCurToollistData(0x2, &p, nullptr, nullptr, nullptr), 0);
    p.lValue[12] = 80011;
    p.lValue[13] = 1; // special entries after the second point
    p.lValue[14] = 0;
    p.dValue[8] = 30, p.dValue[7] = 8, p.dValue[0] = 55;
    // Row by row: (1,2), (3,4) with radius 0.5, a single zero point, (6,7), two zero points, then
    // (9,9). The last lies behind the end of the profile and must not be stored.
    double pts[46 * 3] = {1, 2, 0, 3, 4, 0.5, 0, 0, 0, 6, 7, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0};
    ASSERT_EQ(guiSetCurToollistData(0x10, &p, pts, nullptr, nullptr), 0);
    EXPECT_EQ(ToolProfileOverflow(), 0);
    // (1,2) (3,4,R) H D A (0,0) (6,7): a single zero point keeps going, two end the profile.
    const tagToolList* t = CurrentToolEntry();
    // The terms are (1,2), (3,4) with its radius, the three special entries, the single zero point
    // and (6,7): 12 in all. With (9,9) stored it would be 14.
    EXPECT_EQ(t->count1 + t->count2, 2 + 3 + 3 + 2 + 2);
    double back[46 * 3] = {};
    // A fresh pack, so the special values read below cannot be the ones still standing in p.
    auto q = NewPack();
    q->lValue[12] = 80011;
    ASSERT_EQ(guiGetCurToollistData(0x10, q.get(), back, nullptr, nullptr), 0);
    EXPECT_EQ(q->lValue[13], 1);
    EXPECT_EQ(q->lValue[14], 0);
    EXPECT_NEAR(q->dValue[8], 30, 1e-6);
    EXPECT_NEAR(q->dValue[7], 8, 1e-6);
    EXPECT_NEAR(q->dValue[0], 55, 1e-6);
    const double expected[] = {1, 2, 0, 3, 4, 0.5, 0, 0, 0, 6, 7, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(back[i], expected[i], 1e-6) << i;

    // 33 points with radii are 99 entries: the first 96 are stored.
    double many[46 * 3] = {};
    for (int i = 0; i < 33; ++i)
        many[3 * i] = i + 1, many[3 * i + 1] = i + 2, many[3 * i + 2] = 0.5;
    p.lValue[13] = 99;
    // The call succeeds although the profile is cut short. The overflow is reported through the
    // module-wide flag, so a caller has to look at it.
    ASSERT_EQ(guiSetCurToollistData(0x10, &p, many, nullptr, nullptr), 0);
    EXPECT_EQ(ToolProfileOverflow(), 1);
    EXPECT_EQ(t->count1 + t->count2, 96);
}

// A hollow arc of a user profile has a negative radius; the tool entry keeps the sign and the
// dialog reads it back with it, for the mill and the turning profile alike.
TEST_F(ToolListApiTest, UserProfilesKeepHollowArcs) {
    struct Case {
        int32_t type;
        long entry;
    };
    // Each type gets its own tool number, so the second pass starts with a new entry and not with
    // the profile of the first.
    for (const Case c : {Case{90012, 54}, Case{80011, 55}}) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(guiAddToollist(0, 3, c.entry, nullptr), 0);
        tagGUIPackParams& p = *pack;
        // p is the fixture's pack and still holds the slots of the previous pass.
        std::memset(&p, 0, sizeof p);
        p.lValue[10] = c.type;
        ASSERT_EQ(guiSetCurToollistData(0x2, &p, nullptr, nullptr, nullptr), 0);
        p.lValue[12] = c.type;
        p.lValue[13] = -1; // no special entries
        // The radii are -2.5 and 3, so a store that dropped the sign or turned every sign round
        // would fail on one of them.
        double points[46 * 3] = {0, 0, 0, 5, 0, 0, 5, 30, -2.5, 4, 40, 0, 0, 40, 3};
        ASSERT_EQ(guiSetCurToollistData(0x10, &p, points, nullptr, nullptr), 0);
        EXPECT_EQ(ToolProfileOverflow(), 0);
        double back[46 * 3] = {};
        auto q = NewPack();
        q->lValue[12] = c.type;
        ASSERT_EQ(guiGetCurToollistData(0x10, q.get(), back, nullptr, nullptr), 0);
        // Five points of three values. The first point is zero, and being followed by a non-zero
        // one it is kept.
        for (int i = 0; i < 15; ++i)
            EXPECT_NEAR(back[i], points[i], 1e-6) << i;
    }
}

TEST_F(ToolListApiTest, TimesAndOptimisationValuesFollowTheRun) {
    ASSERT_EQ(guiSetNextToolItem(0, 3, 2, nullptr), 0);
    MachiningProcessList& list = GetMachiningProcessList();
    FreeMachiningProcessList();
    // The breaks are made with new because FreeMachiningProcessList releases them at the end. Two
    // belong to tool 2 and one to tool 5, whose times must stay out of the sums.
    ProcessBreak* a = new ProcessBreak{2, {1, 2, 3, 4}, kBreakToolChange, nullptr};
    ProcessBreak* b = new ProcessBreak{5, {10, 10, 10, 10}, kBreakToolChange, nullptr};
    ProcessBreak* c = new ProcessBreak{2, {0.5, 0.25, 0.125, 9}, kBreakToolChange, nullptr};
    a->next = b, b->next = c;
    // Both ends of the list are set, as the nodes are linked by hand.
    list.first = a, list.last = c;
    Read(0x20);
    // For tool 2 the first and third times add up to 4.625, the third alone to 3 + 0.125 and the
    // second alone to 2 + 0.25. The fourth values, 4 and 9, enter none of the slots.
    EXPECT_FLOAT_EQ(PackSlotFloat(pack->lValue[40]), 1 + 3 + 0.5f + 0.125f);
    EXPECT_FLOAT_EQ(PackSlotFloat(pack->lValue[41]), 3.125f);
    EXPECT_FLOAT_EQ(PackSlotFloat(pack->lValue[42]), 2.25f);
    EXPECT_EQ(pack->dValue[14], 0) << "feed optimisation is off";
    FreeMachiningProcessList();
}

// The optimised values of a tool are the optimisation margins plus what the run found for that
// tool: the length the tool-length optimisation raised it to.
TEST_F(ToolListApiTest, OptimisedToolValueAddsTheLengthTheRunFound) {
    ASSERT_EQ(guiSetNextToolItem(0, 3, 2, nullptr), 0);
    tagToolList* tool = CurrentToolEntry();
    ASSERT_NE(tool, nullptr);
    // The edition is module-wide, so it is saved here and put back at the end with the
    // optimisation settings.
    const uint32_t edition = GetNcKernelSettings().productMode;
    guiSetOptmsTool(2.5);
    guiSetOptmsEdge(1.25);
    // Stands in for what a run would find. The length expected is 7 + 2.5 = 9.5, the found value
    // plus the tool margin.
    tool->requiredLength = 7.0;
    struct Case {
        const char* what;
        int16_t t;
        uint32_t edition;
        double edge, length;
    } cases[] = {
        {"optimising, plain edition", 1, 0, 1.25, 9.5},
        {"optimising, Kiv edition: no edge value", 1, kEditionKiv, 0, 9.5},
        {"optimising, Vorn edition: no edge value", 1, kEditionVorn, 0, 9.5},
        {"tool optimisation off", 0, 0, 0, 0},
    };
    // The edition affects the edge value only: Kiv and Vorn report 0 there but still give the
    // length. With tool optimisation off both are 0, although the margins and the found length are
    // still set.
    for (const Case& c : cases) {
        GetNcKernelSettings().productMode = c.edition;
        guiSetOptT(c.t);
        Read(0x20);
        EXPECT_DOUBLE_EQ(pack->dValue[14], c.edge) << c.what;
        EXPECT_DOUBLE_EQ(pack->dValue[15], c.length) << c.what;
    }
    // A new run forgets the lengths found: the tool value alone is left.
    GetNcKernelSettings().productMode = 0;
    guiSetOptT(1);
    // Resets the found length of the tools, so the sum falls from 9.5 to the margin of 2.5.
    ClearOptimisationMarks();
    Read(0x20);
    EXPECT_DOUBLE_EQ(pack->dValue[15], 2.5);
    guiSetOptT(0);
    guiSetOptmsTool(0);
    guiSetOptmsEdge(0);
    GetNcKernelSettings().productMode = edition;
}

TEST_F(ToolListApiTest, OptimisationDefaultsTouchOnlyTheirSlots) {
    // Marks slots next to the ones the defaults use, 43 to 48 and 22. Writing one slot too many or
    // too few would change a marker.
    pack->dValue[21] = 4;
    pack->lValue[49] = 9;
    guiGetOptimParams(pack.get());
    const float expected[6] = {5, 10, 220, 100, 50, 3000};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(PackSlotFloat(pack->lValue[43 + i]), expected[i]);
    EXPECT_EQ(pack->dValue[22], 1000.0);
    EXPECT_EQ(pack->dValue[21], 4);
    EXPECT_EQ(pack->lValue[49], 9);
    double h = 0;
    // H1 exists in the sample and H2 does not, so the result tells whether there is a value and h
    // carries it.
    EXPECT_TRUE(guiGetLengthOffsetValue(1, &h));
    EXPECT_DOUBLE_EQ(h, 120.25);
    EXPECT_FALSE(guiGetLengthOffsetValue(2, &h));
    EXPECT_EQ(guiGetMaxOffset(), 10000);
}

TEST_F(ToolListApiTest, CommitRefreshesOffsetTablesAndTheView) {
    // The view has to exist before the commit, which then updates the row for the offset.
    guiTool_CreateView(0);
    ASSERT_EQ(guiAddToollist(0, 4, 7, nullptr), 0);
    pack->dValue[37] = 2.5;
    ASSERT_EQ(guiSetCurToollistData(0x100000, pack.get(), nullptr, nullptr, nullptr), 0);
    // Tables are indexed from 0, so D7 is at place 6. Storing a field changes the tool entry
    // alone.
    EXPECT_EQ(GetOffsetTables().diameter.geometry[6], 0.0) << "group writes leave the tables alone";
    pack->lValue[8] = 0;
    // Flags of 0 store no field; they commit the current entry, which carries the value into the
    // offset table and the view.
    ASSERT_EQ(guiSetCurToollistData(0, pack.get(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(GetOffsetTables().diameter.geometry[6], 2.5);
    bool found = false;
    // The kind is tested along with the number, because a tool 7 may stand in the same view.
    for (const tagToolViewItem* it = guiTool_GetView(0)->first; it != nullptr; it = it->next)
        if ((it->flags & kToolViewD) && it->number == 7) found = it->offset == 2.5;
    EXPECT_TRUE(found);
}

// Committing one offset entry from the dialog puts that entry into the tables and leaves the rest
// as the program wrote them (G10 geometry and wear).
TEST_F(ToolListApiTest, CommittingAnOffsetEntryKeepsTheOthersAsTheProgramLeftThem) {
    OffsetTables& tables = GetOffsetTables();
    ASSERT_EQ(guiAddToollist(0, 4, 7, nullptr), 0);
    pack->dValue[37] = 2.5;
    ASSERT_EQ(guiSetCurToollistData(0x100000, pack.get(), nullptr, nullptr, nullptr), 0);
    pack->lValue[8] = 0;
    ASSERT_EQ(guiSetCurToollistData(0, pack.get(), nullptr, nullptr, nullptr), 0);
    tables.diameter.geometry[7] = 9.0; // D8 and H3 as a program set them
    tables.diameter.wear[6] = -0.1;
    tables.length.geometry[2] = 140.0;
    // Puts the cursor on D7 again, since the set calls act on the entry it points to.
    ASSERT_EQ(guiSetNextToolItem(0, 4, 7, nullptr), 0);
    pack->dValue[37] = 3.5;
    ASSERT_EQ(guiSetCurToollistData(0x100000, pack.get(), nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(guiSetCurToollistData(0, pack.get(), nullptr, nullptr, nullptr), 0);
    // The committed entry takes its new geometry, but its wear stays at -0.1: the commit does not
    // reset the wear a program set.
    EXPECT_EQ(tables.diameter.geometry[6], 3.5);
    EXPECT_EQ(tables.diameter.wear[6], -0.1);
    EXPECT_EQ(tables.diameter.geometry[7], 9.0);
    EXPECT_EQ(tables.length.geometry[2], 140.0);
    ASSERT_EQ(guiAddToollist(0, 5, 3, nullptr), 0);
    pack->dValue[38] = 150.0;
    ASSERT_EQ(guiSetCurToollistData(0x200000, pack.get(), nullptr, nullptr, nullptr), 0);
    // H3 is committed now, so its 150 replaces the 140 the program had left there, while the D8
    // value still stays.
    ASSERT_EQ(guiSetCurToollistData(0, pack.get(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(tables.length.geometry[2], 150.0);
    EXPECT_EQ(tables.diameter.geometry[7], 9.0);
}

TEST_F(ToolListApiTest, CommitBuildsTheMountedToolsSolid) {
    // Mounts tool 1, because the test is about the solid of the tool in the spindle.
    ASSERT_EQ(SelectToolStation(0, 1), 0);
    tagToolList* t1 = GetToolChannel(0)->current.tool;
    ASSERT_NE(t1, nullptr);
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    // Drops the solid of the current entry, so that the commit below must build a new one.
    ASSERT_EQ(guiInitCurToollistData(), 0);
    EXPECT_FALSE(t1->IsMillShapeBuilt());
    pack->lValue[8] = 0;
    ASSERT_EQ(guiSetCurToollistData(0, pack.get(), nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(t1->IsMillShapeBuilt());
    // A tool that cannot be built leaves no half-built solid.
    t1->DeleteShape();
    // A negative diameter makes the build fail. The commit returns -1 and the shape pointer must
    // be null, so later code does not take a failed solid for a usable one.
    t1->diameter = -5;
    EXPECT_EQ(guiSetCurToollistData(0, pack.get(), nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(t1->shape, nullptr);
}

TEST_F(ToolListApiTest, ReloadDropsCursorsAndWalks) {
    // Four pieces of state are left pointing into the list before the reload: the tool cursor, the
    // holder cursor and the two sorted walks.
    ASSERT_EQ(guiSetNextToolItem(0, 3, 5, nullptr), 0);
    ASSERT_EQ(guiSetNextHolderItem(0, 3, 2), 0);
    // The sorted walks return 1 while they have an entry and 0 at the end, unlike the plain
    // searches, where 0 means found.
    ASSERT_EQ(guiSetSortToolList(0, 0, L'T'), 1);
    ASSERT_EQ(guiSetSortHolderList(0, 0), 1);
    ASSERT_EQ(guiLoadTolFile(0, SampleTools().c_str(), 0, false), 0);
    // Every one of these would read freed entries if a cursor had survived.
    EXPECT_EQ(guiGetCurToollistData(0x1, pack.get(), nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(guiGetCurHolderlistData(0x1, pack.get(), nullptr), -1);
    // A second argument of 1 continues a walk. With the walk dropped there is nothing to go on
    // from, so the answer is the same as at the end.
    EXPECT_EQ(guiSetSortToolList(0, 1, L'T'), 0);
    EXPECT_EQ(guiSetSortHolderList(0, 1), 0);
    EXPECT_EQ(guiSetNextToolItem(0, 2, 0, nullptr), -1);
    EXPECT_EQ(guiSetNextHolderItem(0, 2, 0), -1);
    // Emptying the channel drops them too.
    ASSERT_EQ(guiSetNextToolItem(0, 1, 0, nullptr), 0);
    // A null path empties the channel and counts as success.
    ASSERT_EQ(guiLoadTolFile(0, nullptr, 0, false), 0);
    EXPECT_EQ(guiGetCurToolIsMill(&reinterpret_cast<int16_t&>(pack->bFlag[0])), -1);
}

TEST_F(ToolListApiTest, DefaultHolderAndHolderShapes) {
    tagHolderList* h0 = qxlGetHolderList(Mag(), 0);
    ASSERT_NE(h0, nullptr);
    // The head is assigned from the result, because deleting the first holder moves it.
    Mag()->holders = qxlDeleteHolderList(Mag()->holders, h0);
    // The check alone reports the missing holder and does not make one; the next call does.
    EXPECT_EQ(guiCheckDefaultHolderlist(0), -1);
    ASSERT_EQ(guiCheckDefaultHolder(0), 0);
    const tagHolderList* made = qxlGetHolderList(Mag(), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, kHolderStd);
    EXPECT_EQ(made->params[0], 40.0);
    EXPECT_EQ(made->params[1], 100.0);
    // The length repeats the second parameter, 100, so both places have to agree for a standard
    // holder.
    EXPECT_EQ(made->length, 100.0);
    EXPECT_EQ(guiExistHolderlist(0, 0), -1);
    EXPECT_EQ(guiExistHolderlist(0, 77), 0);

    // A user holder keeps at most 40 points, each value at float precision.
    ASSERT_EQ(guiAddHolderlist(0, 20), 0);
    tagGUIPackParams& p = *pack;
    // Slot 10 is the type to store and slot 11 the layout the dimensions are given in, the same
    // split as for tools.
    p.lValue[10] = kHolderUser, p.lValue[11] = kHolderUser;
    double points[46 * 3] = {};
    for (int i = 0; i < 45; ++i)
        points[3 * i] = 0.1 + i, points[3 * i + 1] = 2.0 * (i + 1);
    ASSERT_EQ(guiSetCurHolderlistData(0, 0x2 | 0x4, &p, points), 0);
    // 45 points are given and 40 are kept, each as two values without a radius: 80.
    EXPECT_EQ(CurrentHolderEntry()->paramCount, 80);
    double back[46 * 3] = {};
    ASSERT_EQ(guiGetCurHolderlistData(0x4 | 0x20, &p, back), 0);
    // 0.1 comes back as the nearest float widened to double, so it is compared with 0.1f; the
    // plain double 0.1 would not be equal.
    EXPECT_EQ(back[0], static_cast<double>(0.1f));
    EXPECT_EQ(back[3 * 39 + 1], 80.0);
    // The 41st point was cut off, and its row in the caller's array stays zero.
    EXPECT_EQ(back[3 * 40 + 1], 0.0);

    // Each row gives the pack slots and the order the record keeps them in. For the step holder,
    // 1, 2, 3, 4 is stored as 1, 3, 4, 2: the second slot goes last.
    struct Layout {
        int32_t type;
        double d[5];
        double params[5];
    } layouts[] = {{kHolderTaper, {1, 2, 0, 4, 0}, {1, 2, 4}}, {kHolderStep, {1, 2, 3, 4, 0}, {1, 3, 4, 2}},
                   {kHolderTstep, {1, 2, 3, 4, 5}, {1, 3, 5, 4, 2}}};
    for (const Layout& l : layouts) {
        p.lValue[10] = p.lValue[11] = l.type;
        std::copy(l.d, l.d + 5, p.dValue);
        ASSERT_EQ(guiSetCurHolderlistData(0, 0x2 | 0x4, &p, nullptr), 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(CurrentHolderEntry()->params[i], l.params[i]) << l.type << " p" << i;
        // Filled with -1, so a slot the read fails to write cannot pass with its old value.
        std::fill(p.dValue, p.dValue + 5, -1.0);
        ASSERT_EQ(guiGetCurHolderlistData(0x4, &p, nullptr), 0);
        for (int i = 0; i < 5; ++i) {
            // A 0 in the table marks a slot the layout does not use. What the read leaves there is
            // not checked.
            if (l.d[i] != 0) {
                EXPECT_EQ(p.dValue[i], l.d[i]) << l.type << " d" << i;
            }
        }
    }
}

TEST_F(ToolListApiTest, SortedToolWalkKeepsChainOrderForEqualNumbers) {
    // A new magazine drops the sample's entries, so the chain holds only the three made here.
    ASSERT_EQ(CreateToolMagazine(0), 0);
    for (long n : {1L, 1L, 3L}) {
        // Each entry is linked in at the head, so the chain runs against the order of creation.
        tagToolList* t = qxlMallocNewToolList();
        t->kind = L'D';
        t->number = static_cast<int32_t>(n);
        t->next = Mag()->tools;
        Mag()->tools = t;
    }
    // Chain order: D3, D1 (second added), D1 (first added).
    const tagToolList* firstD1 = Mag()->tools->next;
    std::vector<const tagToolList*> seen;
    for (long r = guiSetSortToolList(0, 0, L'D'); r == 1; r = guiSetSortToolList(0, 1, L'D'))
        seen.push_back(CurrentToolEntry());
    ASSERT_EQ(seen.size(), 3u);
    // Of the two D1 entries, the one nearer the head comes first.
    EXPECT_EQ(seen[0], firstD1);
    EXPECT_EQ(seen[1]->number, 1);
    EXPECT_EQ(seen[2]->number, 3);
    // Running to the end clears the tool cursor, so the last entry is no longer current.
    EXPECT_EQ(CurrentToolEntry(), nullptr);
    EXPECT_EQ(guiSetSortToolList(0, 0, L'P'), 0) << "no entries of that kind";
}

TEST_F(ToolListApiTest, SortedHolderWalkVisitsIdsAscending) {
    std::vector<long> ids;
    for (long r = guiSetSortHolderList(0, 0); r == 1; r = guiSetSortHolderList(0, 1))
        ids.push_back(CurrentHolderEntry()->id);
    // The combined holder 6 takes part in the walk like the plain ones.
    EXPECT_EQ(ids, (std::vector<long>{0, 1, 2, 3, 4, 5, 6}));
    // A walk restarted halfway starts over.
    ASSERT_EQ(guiSetSortHolderList(0, 0), 1);
    // Moves one step on, so that the restart below really has to go back from the second holder to
    // the first.
    ASSERT_EQ(guiSetSortHolderList(0, 1), 1);
    ASSERT_EQ(guiSetSortHolderList(0, 0), 1);
    EXPECT_EQ(CurrentHolderEntry()->id, 0);
}

TEST_F(ToolListApiTest, InitHolderShapeDropsSolidsOfToolsOnTheHolderOrItsCombinations) {
    // All three solids are built first, so a missing one after the call was dropped by it.
    for (long n : {1L, 2L, 3L})
        ASSERT_EQ(BuildChannelToolShape(0, qxlExistToolList(Mag(), n, L'T')), 0) << n;
    tagToolList* t1 = qxlExistToolList(Mag(), 1, L'T');
    tagToolList* t2 = qxlExistToolList(Mag(), 2, L'T');
    tagToolList* t3 = qxlExistToolList(Mag(), 3, L'T');
    t2->holderid = 6; // the combination of holders 1 and 3
    // Asks for holder 3 of channel 0. Tool 2 names holder 6 and not 3, so the parts of the
    // combination have to be looked into as well.
    guiInitHolderShape(0, 3);
    EXPECT_TRUE(t1->IsMillShapeBuilt()) << "holder 1";
    EXPECT_FALSE(t2->IsMillShapeBuilt()) << "combined holder 6 holds holder 3";
    EXPECT_TRUE(t3->IsMillShapeBuilt()) << "holder 2";
}

// Works on a small table instead of the sample, so that a whole view can be written out and
// compared row by row.
class ToolViewTest : public ToolListApiTest {
protected:
    // A table with tools 5, 2 and named "A", holder 1 and D 3.
    void SmallTable() {
        const std::wstring path = WriteFile("v.tol", "T5 FLAT 10 50 20 0 /1\r\nT2 FLAT 8 50 20 0 /1\r\n"
                                                     "T$A FLAT 6 40 10\r\nD3 1.5\r\n/1 STD_HOLDER 30 70\r\n");
        // Loading with a third argument of 1 leaves a view ready, which is why the tests read
        // guiTool_GetView without creating one. The fixture's own load passes 0.
        ASSERT_EQ(guiLoadTolFile(0, path.c_str(), 1, false), 0);
    }
    // The number alone is not unique across kinds, so the mask says which kinds count; one
    // matching bit is enough. The result is null when no row fits.
    tagToolViewItem* Find(uint32_t mask, int32_t number) {
        for (tagToolViewItem* it = guiTool_GetView(0)->first; it != nullptr; it = it->next)
            if ((it->flags & mask) && it->number == number) return it;
        return nullptr;
    }
    std::vector<std::wstring> Labels() {
        std::vector<std::wstring> out;
        for (const tagToolViewItem* it = guiTool_GetView(0)->first; it != nullptr; it = it->next) {
            const bool attachment = (it->flags & (kToolViewIndexAttachment | kToolViewStdAttachment)) != 0;
            std::wstring prefix = (it->flags & kToolViewHolder) ? L"/"
                                  : attachment                   ? L"A"
                                  : (it->flags & kToolViewD)     ? L"D"
                                                                 : L"T";
            // A named tool has no usable number and is shown by its name, which already starts
            // with T$.
            out.push_back(it->number == -2 ? std::wstring(it->name) : prefix + std::to_wstring(it->number));
        }
        return out;
    }
};

TEST_F(ToolViewTest, ViewListsToolsHoldersAndOffsetsInOrder) {
    SmallTable();
    const tagToolView* v = guiTool_GetView(0);
    ASSERT_NE(v, nullptr);
    // The file lists T5 before T2, so the order comes from the view: numbered tools ascending,
    // named tools, holders, then offsets. Holder 0 is listed although the file defines only holder
    // 1.
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"T2", L"T5", L"T$A", L"/0", L"/1", L"D3"}));
    EXPECT_EQ(v->total, 6);
    const tagToolViewItem* t2 = v->first;
    EXPECT_EQ(t2->flags, kToolViewShown | kToolViewMill);
    EXPECT_EQ(t2->holderId, 1);
    // The reach is the tool's length plus that of its holder.
    EXPECT_DOUBLE_EQ(t2->reach, 50 + 70);
    EXPECT_EQ(t2->icon, 0);
    // Only the shown flag of the rows changes. All rows stay linked, which the loop relies on when
    // it checks shown and hidden ones alike.
    guiTool_SetViewShowMode(0, kToolViewHolder);
    EXPECT_EQ(v->shown, 2);
    for (const tagToolViewItem* it = v->first; it != nullptr; it = it->next)
        EXPECT_EQ((it->flags & kToolViewShown) != 0, (it->flags & kToolViewHolder) != 0);
}

TEST_F(ToolViewTest, SampleViewIconsAndCategories) {
    guiTool_CreateView(0);
    struct Expect {
        uint32_t mask;
        int32_t number, icon;
    } cases[] = {{kToolViewMill, 12, 11}, {kToolViewMill, 13, 12}, {kToolViewMill, 14, 13},
                 {kToolViewTurning, 21, 17}, {kToolViewTurning, 35, 27}, {kToolViewTurning, 36, 28},
                 {kToolViewHolder, 5, 34}, {kToolViewHolder, 6, 35}, {kToolViewP, 1, 38}};
    // Rows are looked up by kind and number together, and the last match wins; a missing row stops
    // the test before its icon is read.
    for (const Expect& e : cases) {
        const tagToolViewItem* found = nullptr;
        for (const tagToolViewItem* it = guiTool_GetView(0)->first; it != nullptr; it = it->next)
            if ((it->flags & e.mask) && it->number == e.number) found = it;
        ASSERT_NE(found, nullptr) << e.number;
        EXPECT_EQ(found->icon, e.icon) << e.number;
    }
}

TEST_F(ToolViewTest, MarkedEntriesAreDeletedOnceAndTheViewStays) {
    SmallTable();
    tagToolView* v = guiTool_GetView(0);
    tagToolViewItem* t5 = v->first->next;
    ASSERT_EQ(t5->number, 5);
    guiTool_SetFlags(t5, kToolViewMarked);
    // Set a second time on purpose: a flag that toggled would be off again here, and tool 5 would
    // survive the deletion.
    guiTool_SetFlags(t5, kToolViewMarked);
    guiTool_SetFlags(t5, 0);
    EXPECT_NE(t5->flags & kToolViewMarked, 0u) << "nothing clears the mark";
    guiTool_SetFlags(Find(kToolViewD, 3), kToolViewMarked);
    // Points the cursor at the tool about to go, to show that the deletion clears it instead of
    // leaving it on a freed entry.
    ASSERT_EQ(guiSetNextToolItem(0, 3, 5, nullptr), 0);
    guiTool_Delete(0);
    EXPECT_EQ(qxlExistToolList(Mag(), 5, L'T'), nullptr);
    // The station of the same number goes with the tool.
    EXPECT_EQ(qxlGetToolStation(Mag(), 5), nullptr);
    EXPECT_EQ(qxlExistToolList(Mag(), 3, L'D'), nullptr);
    EXPECT_NE(qxlExistToolList(Mag(), 2, L'T'), nullptr);
    EXPECT_EQ(CurrentToolEntry(), nullptr);
    // The rows are not rebuilt by the deletion, so v still counts all six.
    EXPECT_EQ(v->total, 6);
    guiTool_Delete(0); // the marks are still there: nothing left to delete
    EXPECT_NE(qxlExistToolList(Mag(), 2, L'T'), nullptr);
}

// Deleting an offset entry takes its value out of the tables; the values a program wrote into the
// other entries stay.
TEST_F(ToolViewTest, DeletingAnOffsetEntryClearsOnlyItsValue) {
    SmallTable();
    OffsetTables& tables = GetOffsetTables();
    ASSERT_EQ(tables.diameter.geometry[2], 1.5);
    tables.diameter.geometry[7] = 9.0; // D8 and the length of H4 as a program set them
    tables.length.geometry[3] = 140.0;
    guiTool_SetFlags(Find(kToolViewD, 3), kToolViewMarked);
    guiTool_Delete(0);
    EXPECT_EQ(qxlExistToolList(Mag(), 3, L'D'), nullptr);
    // D3 sits at place 2 of the table; its 1.5 is set back to 0.
    EXPECT_EQ(tables.diameter.geometry[2], 0.0);
    EXPECT_EQ(tables.diameter.geometry[7], 9.0);
    EXPECT_EQ(tables.length.geometry[3], 140.0);
}

// After the tool setting edits the frame re-links every station; a station that pointed at a deleted
// tool or holder must hold no pointer into freed entries, before and after the re-link.
TEST_F(ToolViewTest, StationsOfADeletedToolHoldNoStalePointersAcrossTheCheck) {
    SmallTable();
    // Station 60 links tool 5 though its own number is another one.
    pack->lValue[8] = 60;
    pack->lValue[9] = 5;
    guiAddStation(0, pack.get());
    tagToolStation* s = qxlGetToolStation(Mag(), 60);
    ASSERT_NE(s, nullptr);
    // The link goes by the tool number given, not by the station's, so a cleanup that searched
    // stations by number alone would miss this one.
    ASSERT_EQ(s->tool, qxlExistToolList(Mag(), 5, L'T'));
    ASSERT_NE(s->holder, nullptr);
    guiTool_SetFlags(Find(kToolViewMill | kToolViewTurning, 5), kToolViewMarked);
    // Tool and holder go in one deletion, so station 60 loses both links at once.
    guiTool_SetFlags(Find(kToolViewHolder, 1), kToolViewMarked);
    guiTool_Delete(0);
    ASSERT_EQ(qxlExistToolList(Mag(), 5, L'T'), nullptr);
    EXPECT_EQ(s->tool, nullptr);
    EXPECT_EQ(s->holder, nullptr);
    // Links each station anew by its own number. Station 60 therefore does not return to tool 5
    // and stays empty.
    guiTool_CheckStation(0);
    // Every station's links are live entries of the magazine (the sanitizer sees any stale read).
    for (const tagToolStation* st = Mag()->stations; st != nullptr; st = st->next) {
        if (st->tool != nullptr) {
            EXPECT_EQ(st->tool, qxlExistToolList(Mag(), st->tool->number, L'T')) << st->number;
            EXPECT_EQ(st->tool->number, st->number) << "the check links the tool of the station's number";
        }
        if (st->holder != nullptr) {
            EXPECT_EQ(st->holder, qxlGetHolderList(Mag(), st->holder->id)) << st->number;
        }
    }
    EXPECT_EQ(s->tool, nullptr) << "no tool 60";
}

TEST_F(ToolViewTest, DeletingTheLastMountedToolClearsThePreviousStation) {
    SmallTable();
    ASSERT_EQ(SelectToolStation(0, 2), 0);
    // Selecting station 0 takes tool 2 out, and the channel remembers it as the previous one. That
    // leaves a reference outside the station list, which the deletion must clear too.
    ASSERT_EQ(SelectToolStation(0, 0), 0);
    ASSERT_NE(GetToolChannel(0)->previous.tool, nullptr);
    tagToolViewItem* t2 = guiTool_GetView(0)->first;
    guiTool_SetFlags(t2, kToolViewMarked);
    guiTool_Delete(0);
    EXPECT_EQ(GetToolChannel(0)->previous.tool, nullptr);
    EXPECT_EQ(GetToolChannel(0)->previous.holder, nullptr);
}

TEST_F(ToolViewTest, DeletingAHolderUnlinksItsStations) {
    SmallTable();
    ASSERT_EQ(SelectToolStation(0, 5), 0);
    // After the deletion h1 serves only as an address to compare with; it is not read through
    // again.
    const tagHolderList* h1 = qxlGetHolderList(Mag(), 1);
    ASSERT_EQ(GetToolChannel(0)->current.holder, h1);
    tagToolViewItem* holder = Find(kToolViewHolder, 1);
    ASSERT_NE(holder, nullptr);
    guiTool_SetFlags(holder, kToolViewMarked);
    guiTool_Delete(0);
    EXPECT_EQ(qxlGetHolderList(Mag(), 1), nullptr);
    int linked = 0;
    for (const tagToolStation* s = Mag()->stations; s != nullptr; s = s->next)
        linked += s->holder == h1 ? 1 : 0;
    EXPECT_EQ(linked, 0);
    // Tool 5 itself still exists, but without its holder it does not stay mounted.
    EXPECT_EQ(GetToolChannel(0)->current.tool, nullptr) << "the mounted holder went";
}

TEST_F(ToolViewTest, SwitchRenumbersToolsAndCommitsInsertInOrder) {
    SmallTable();
    // The switch changes the number from 2 to 7 but not the place in the view, so the rows are
    // sorted explicitly before they are compared.
    guiTool_Switch(0, 2, 7);
    EXPECT_EQ(qxlExistToolList(Mag(), 2, L'T'), nullptr);
    EXPECT_NE(qxlExistToolList(Mag(), 7, L'T'), nullptr);
    guiSortViewItem(0);
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"T5", L"T7", L"T$A", L"/0", L"/1", L"D3"}));
    ASSERT_EQ(guiAddToollist(0, 3, 6, nullptr), 0);
    pack->lValue[10] = 90001;
    ASSERT_EQ(guiSetCurToollistData(0x2, pack.get(), nullptr, nullptr, nullptr), 0);
    pack->lValue[8] = 0;
    // The commit inserts the new tool between T5 and T7 by itself; no sort call is needed here.
    ASSERT_EQ(guiSetCurToollistData(0, pack.get(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"T5", L"T6", L"T7", L"T$A", L"/0", L"/1", L"D3"}));
    EXPECT_EQ(guiTool_GetView(0)->total, 7);
    ASSERT_EQ(guiAddHolderlist(0, 9), 0);
    pack->lValue[10] = pack->lValue[11] = kHolderStd;
    pack->dValue[0] = 20, pack->dValue[1] = 40;
    ASSERT_EQ(guiSetCurHolderlistData(0, 0x2 | 0x4, pack.get(), nullptr), 0);
    // Holders follow the same two steps: store the groups, then commit with 0. The new row 9 lands
    // after the other holders and before the offsets.
    ASSERT_EQ(guiSetCurHolderlistData(0, 0, pack.get(), nullptr), 0);
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"T5", L"T6", L"T7", L"T$A", L"/0", L"/1", L"/9", L"D3"}));
}

TEST_F(ToolListApiTest, CombineEditorKeepsParamsAndEntriesAlike) {
    CHolderCombine& c = CHolderCombine::GetInstance();
    // The editor is a single shared object, so Init is needed to bind it to channel 0 and start
    // with an empty list.
    c.Init(0);
    EXPECT_EQ(c.IsEnable(), 1);
    EXPECT_EQ(c.GetParamCount(), 0);
    // An empty combination is refused with a code of its own.
    EXPECT_EQ(c.ValidateParam(1), -1155);
    // Holders 0 to 5; the combined holder 6 is left out.
    ASSERT_EQ(c.GetHolderCount(), 6);
    EXPECT_EQ(c.Get(0)->number, 0);
    EXPECT_EQ(c.Get(5)->number, 5);
    EXPECT_EQ(c.Get(6), nullptr);
    c.AddParam(1); // holder 1, length 100
    c.AddParam(1);
    c.AddParam(3); // holder 3
    // 99 is not among the items, so nothing is added and the list stays at 1, 1, 3.
    c.AddParam(99);
    ASSERT_EQ(c.GetParamCount(), 3);
    // With 1, 1, 3 in the list the argument decides: 1 is refused and 2 is accepted. The repeated
    // holder alone is therefore no error.
    EXPECT_EQ(c.ValidateParam(1), -1156);
    EXPECT_EQ(c.ValidateParam(2), 0);
    c.SwapParam(0, 3);
    EXPECT_EQ(c.GetParam(0)->index, 1) << "an index outside changes nothing";
    // Exchanges the first and last parts, giving 3, 1, 1. The length has to travel with its index.
    c.SwapParam(0, 2);
    EXPECT_EQ(c.GetParam(0)->index, 3);
    EXPECT_EQ(c.GetParam(0)->length, qxlGetHolderList(Mag(), 3)->length);
    c.SetParam(1, 12.5);
    EXPECT_EQ(c.GetParam(1)->length, 12.5);
    // Leaves 3, 1, and that is the order the entry must receive below.
    c.RemoveParam(2);
    ASSERT_EQ(c.GetParamCount(), 2);
    tagHolderList* h6 = qxlGetHolderList(Mag(), 6);
    ASSERT_NE(h6, nullptr);
    ASSERT_EQ(c.Entry(h6), 0);
    ASSERT_NE(h6->combine, nullptr);
    ASSERT_EQ(h6->combine->parts.size(), 2u);
    EXPECT_EQ(h6->combine->parts[0].id, 3);
    EXPECT_EQ(h6->combine->parts[1].id, 1);
    EXPECT_EQ(c.Entry(nullptr), -1);

    // Loading a combination that names a holder not among the items.
    c.Init(0);
    h6->combine->parts.push_back({42, 5.0});
    // Set loads the parts of an existing combination into the editor and returns 1, or 0 when the
    // holder cannot be found or the editor is closed.
    EXPECT_EQ(c.Set(6), 1);
    ASSERT_EQ(c.GetParamCount(), 3);
    // The unknown part is kept in its place with index -1 and is not dropped, so code that uses
    // the index must expect it.
    EXPECT_EQ(c.GetParam(2)->index, -1);
    EXPECT_EQ(c.Set(77), 0);
    c.SetSelectParam(-1);
    qxpos lo{}, hi{};
    // A box is found even though one of the three parts has no item behind it.
    EXPECT_TRUE(c.GetMinMax(lo, hi));
    c.Term();
    EXPECT_EQ(c.IsEnable(), 0);
    EXPECT_EQ(c.Set(6), 0);
}

TEST_F(ToolListApiTest, CombineThroughTheCurrentHolder) {
    CHolderCombine& c = CHolderCombine::GetInstance();
    c.Init(0);
    c.AddParam(3);
    // The failed search clears the holder cursor, so the next call has no entry to write to and
    // returns -1.
    EXPECT_EQ(guiSetNextHolderItem(0, 3, 99), -1);
    EXPECT_EQ(guiSetCurCombineHolderlistData(), -1);
    ASSERT_EQ(guiSetNextHolderItem(0, 3, 6), 0);
    EXPECT_EQ(guiSetCurCombineHolderlistData(), 0);
    // The sample's combination had two parts. One is left, so the parts are replaced and not added
    // to.
    ASSERT_EQ(qxlGetHolderList(Mag(), 6)->combine->parts.size(), 1u);
    EXPECT_EQ(qxlGetHolderList(Mag(), 6)->combine->parts[0].id, 3);
}

TEST_F(ToolListApiTest, StationsLinkToolHolderAndAttachment) {
    pack->lValue[8] = 60;
    // There is no tool 61. The station is still created, with its links empty.
    pack->lValue[9] = 61;
    guiAddStation(0, pack.get());
    const tagToolStation* s = qxlGetToolStation(Mag(), 60);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->tool, nullptr);
    EXPECT_EQ(s->holder, nullptr);
    pack->lValue[9] = 3;
    // The station exists already, so this changes it in place and s stays valid.
    guiAddStation(0, pack.get());
    EXPECT_EQ(s->tool, qxlExistToolList(Mag(), 3, L'T'));
    // The holder is not given; it follows from the holder number of the linked tool.
    EXPECT_EQ(s->holder, qxlGetHolderList(Mag(), s->tool->holderid));
    pack->lValue[9] = 1;
    guiAddStation(0, pack.get());
    EXPECT_EQ(s->holder, qxlGetHolderList(Mag(), 1));
    guiTool_CheckStation(0);
    EXPECT_EQ(s->tool, nullptr) << "re-linked to tool 60, which does not exist";
    EXPECT_EQ(guiTool_CheckAllExistHolder(0), 0);
    // Both start at 9, a value neither answer uses, so the 0 and -1 expected for an empty spindle
    // must have been written.
    long tool = 9, attachment = 9;
    EXPECT_EQ(guiSaveCurStationID(0, &tool, &attachment, nullptr), 0);
    EXPECT_EQ(tool, 0);
    EXPECT_EQ(attachment, -1);
    // Channel 5 has no tool data here, and the call says so with -1.
    EXPECT_EQ(guiSaveCurStationID(5, &tool, &attachment, nullptr), -1);
    ASSERT_EQ(SelectToolStation(0, 2), 0);
    EXPECT_EQ(guiSaveCurStationID(0, &tool, &attachment, nullptr), 0);
    EXPECT_EQ(tool, 2);
}

TEST_F(ToolListApiTest, ToolSettingFrameConversions) {
    EXPECT_EQ(guiGetToolSettingCoordNose(0, 3), 4);
    EXPECT_EQ(guiGetToolSettingCoordNoseInv(0, 4), 3);
    EXPECT_EQ(guiGetToolSettingCoordNose(0, 12), 12);
    // Every table and its inverse undo each other; 90 degrees on types 13 and 17 converts nothing.
    EXPECT_EQ(NoseDirectionGroup(13, 90), -1);
    EXPECT_EQ(NoseDirectionGroup(17, -90), 10);
    EXPECT_EQ(NoseDirectionGroup(13, 45), 20);
    EXPECT_EQ(NoseDirectionGroup(10, 90), 0);
    // Runs each table over the directions 0 to 12, converting there and back. A table with two
    // equal results would fail, since one of them could not be undone.
    for (long group : {-1L, 0L, 10L, 20L})
        for (long nose = 0; nose <= 12; ++nose)
            EXPECT_EQ(ConvertNoseDirection(group, ConvertNoseDirection(group, nose, false), true), nose);
    // In group 10 the directions move round in a circle: 1 becomes 2, and 4 becomes 1. Forward and
    // inverse differ, so mixing them up would show.
    EXPECT_EQ(ConvertNoseDirection(10, 1, false), 2);
    EXPECT_EQ(ConvertNoseDirection(10, 1, true), 4);
    EXPECT_EQ(ConvertNoseDirection(20, 5, false), 8);
    EXPECT_EQ(ConvertNoseDirection(20, 5, true), 6);
    EXPECT_EQ(ConvertNoseDirection(-1, 3, false), 3);

    qxpos p{1, 2, 3};
    // The frame is not enabled yet, so the position passes through unchanged.
    guiGetToolSettingCoordPos(0, &p);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.z, 3);
    ToolSettingFrame& f = GetToolChannel(0)->frame;
    f.enabled = 1;
    f.angles[1] = 90;
    // A quarter turn about Y as a row-vector matrix: x goes to -z.
    f.matrix = tagSLm4x4s{{{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(guiGetToolSettingCoordRotY(0), 90);
    // Cleared first, so the 1 read below has to come from the frame.
    pack->bFlag[0] = 0;
    guiGetToolSettingCoord(0, pack.get());
    EXPECT_EQ(pack->bFlag[0], 1);
    EXPECT_EQ(pack->dValueEx[1], 90);
    p = qxpos{1, 2, 3};
    guiGetToolSettingCoordPos(0, &p);
    // With the point as a row, x' takes z and z' takes -x: (1, 2, 3) becomes (3, 2, -1).
    EXPECT_NEAR(p.x, 3, 1e-12);
    EXPECT_NEAR(p.z, -1, 1e-12);
    guiGetToolSettingCoordPosInv(0, &p);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    EXPECT_NEAR(p.z, 3, 1e-12);
    // The frame belongs to the channel record, so it is put back to its default for later tests.
    f = ToolSettingFrame{};
}

// The machine type that picks the nose table is the work table's plane: a YZ table looks through
// the frame's turn about Y, any other table (a lathe's XY one too) swaps left and right.
TEST_F(ToolListApiTest, NoseTableFollowsTheWorkTablePlane) {
    NcMachineSettings& m = GetNcMachineSettings();
    // The setting is module-wide and is restored after the loop.
    const int32_t table = m.workTablePlane;
    ToolSettingFrame& f = GetToolChannel(0)->frame;
    const struct {
        int32_t plane;
        double rotationY;
        long nose, seen;
    } cases[] = {
        {10, 0, 1, 2},  {-13, 0, 1, 2},  {11, 0, 6, 6}, {13, 0, 1, 4},
        {13, 0, 5, 8},  {13, -90, 2, 3}, {13, 90, 3, 3}, {13, 0, 12, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.plane << " " << c.rotationY << " " << c.nose);
        m.workTablePlane = c.plane;
        f.angles[1] = c.rotationY;
        // Each pair is checked in both directions. Plane -13 gives the same result as plane 10, so
        // the sign matters: only +13 picks the other table. There the turn about Y decides as
        // well, and at 90 degrees direction 3 stays 3.
        EXPECT_EQ(guiGetToolSettingCoordNose(0, c.nose), c.seen);
        EXPECT_EQ(guiGetToolSettingCoordNoseInv(0, c.seen), c.nose);
    }
    m.workTablePlane = table;
    f = ToolSettingFrame{};
}

TEST_F(ToolViewTest, AttachmentsSitBetweenHoldersAndOffsets) {
    SmallTable();
    ToolChannelRecord* rec = GetToolChannel(0);
    // The attachments are added as 2, 1, 3, so the order 1, 2, 3 in the view must come from
    // sorting.
    const struct {
        long number;
        int32_t type;
        uint32_t flag;
        int32_t icon;
    } cases[] = {{2, kAttachStdBox, kToolViewStdAttachment, 45},
                 {1, kAttachUniversalStep, kToolViewIndexAttachment, 42},
                 {3, kAttachStep, kToolViewIndexAttachment, 41}};
    for (const auto& c : cases) {
        tagAttachList* a = qxlAddAttachList(&rec->attachments, c.number);
        a->attachment = qxlCreateAttachment();
        a->attachment->definition->kind = c.type;
        std::wcscpy(a->attachment->definition->name, L"head");
        // Puts the row into the existing view at its place, without building the view again.
        UpdateToolViewAttachItem(0, a);
    }
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"T2", L"T5", L"T$A", L"/0", L"/1", L"A1", L"A2", L"A3", L"D3"}));
    for (const auto& c : cases) {
        // Both attachment flags are allowed in the search; the exact flag for the type is checked
        // afterwards.
        const tagToolViewItem* it = Find(kToolViewIndexAttachment | kToolViewStdAttachment, c.number);
        ASSERT_NE(it, nullptr) << c.number;
        EXPECT_EQ(it->flags, kToolViewShown | c.flag) << c.number;
        EXPECT_EQ(it->icon, c.icon) << c.number;
        EXPECT_STREQ(it->comment, L"head");
    }
    // A rebuilt view lists the same attachments in the same place.
    guiTool_CreateView(0);
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"T2", L"T5", L"T$A", L"/0", L"/1", L"A1", L"A2", L"A3", L"D3"}));
    // Deleting the marked attachment unlinks it from the channel.
    guiTool_SetFlags(Find(kToolViewIndexAttachment | kToolViewStdAttachment, 2), kToolViewMarked);
    // Number 2 is gone from the channel's own list, not just from the view, and its neighbour 1 is
    // still there.
    guiTool_Delete(0);
    EXPECT_EQ(qxlGetAttachList(&rec->attachments, 2), nullptr);
    EXPECT_NE(qxlGetAttachList(&rec->attachments, 1), nullptr);
    // The remaining attachments were added by hand to the channel's list, so the test empties it
    // again.
    qxlAllDeleteAttachList(&rec->attachments);
}

// A plain test without the fixture, since the mapping needs no channel, magazine or view.
TEST(ToolViewIcons, AttachmentTypesMapToTheirIcons) {
    // File-based and built-in variants of a type share an icon, as the pairs show. The unknown
    // type 12345 falls back to 39, the icon of the first standard type.
    const struct {
        long type;
        long icon;
    } cases[] = {{kAttachStdType1, 39}, {kAttachStdType2, 40}, {kAttachStl, 41},        {kAttachStep, 41},
                 {kAttachUniversal, 42}, {kAttachUniversalStep, 42}, {kAttachUnivPdif, 43}, {kAttachUnivPdifStep, 43},
                 {kAttachStdStl, 44},   {kAttachStdStep, 44},   {kAttachStdBox, 45},     {kAttachStdCyl, 46},
                 {kAttachUnivEx, 47},   {kAttachUnivExStep, 47}, {12345, 39}};
    for (const auto& c : cases)
        EXPECT_EQ(AttachTypeToViewIcon(c.type), c.icon) << std::hex << c.type;
}
