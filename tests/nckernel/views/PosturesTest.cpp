// Stored view postures: the text line each posture travels as, the slot limits, the named postures'
// listing and editing, the last views a project keeps, and a stored posture turning a view.

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiPostures.h"
#include "nckernel/GuiViewNavigation.h"
#include "nckernel/coords/ViewFit.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/Postures.h"
#include "nckernel/views/ViewCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Postures and the last-view counter outlive a test, so both are cleared here. Deleting the
// records alone would not do: a counter left at -1 by an unfinished project load makes
// guiSaveLastViewInfo refuse every save in the next test.
void ForgetAllPostures() {
    for (int i = 0; i < kPostureSlots; ++i)
        DeletePostureRecord(i);
    LastViewCounter() = 0;
}

class Postures : public ::testing::Test {
protected:
    // One block serves Info and LastText, so both read whatever the latest listing call wrote;
    // call the listing first, then look.
    std::unique_ptr<tagGUIPstInfos> infos = std::make_unique<tagGUIPstInfos>();

    // The same cleaning runs before and after each test, so state left by tests outside this
    // fixture does not matter either. The empty scene source and the fixed machine settings keep
    // the views' turns and fits the same from run to run.
    void SetUp() override {
        ForgetAllPostures();
        DestroyAllKernelViews();
        SetViewSceneSource(ViewSceneSource{});
        GetNcMachineSettings().workTablePlane = 10;
        GetNcMachineSettings().lathe = 0;
    }
    void TearDown() override {
        DestroyAllKernelViews();
        ForgetAllPostures();
    }
    // A main view with a window and a camera of its own: posture 3 turned a little further.
    int MakeView(double extraZ) {
        const int slot = CreateKernelView(false);
        QxViewCtx* v = GetKernelView(slot);
        SetViewSize(v, 400, 200);
        v->posture = 3;
        // The reset works from the window size and the posture, so both are set before it, and the
        // extra turn and centre come after it or they would be overwritten.
        ResetViewTransform(v);
        v->angle[2] += extraZ;
        v->rotateCentre[0] = extraZ;
        return slot;
    }
    std::wstring Info(int i) const { return infos->info[i]; }
    // The first character is spoilt beforehand so that a text left by an earlier call cannot pass
    // for a fresh one. The call's result is dropped; a call that writes nothing shows up as a text
    // starting with a question mark.
    std::wstring LastText(long n) {
        infos->info[0][0] = L'?';
        guiGetLastPstInfo(infos.get(), n);
        return infos->info[0];
    }
};

// One text to store, the text the listing must give back, and the flag word the record must hold
// in between.
struct InfoTextCase {
    const char* what;
    const wchar_t* text;
    const wchar_t* listed;
    uint32_t storedFlags;
};

// The twelve fields are the rotation order, three angles in degrees, x and y minimum, x and y
// maximum, three centre coordinates and the number. A text that reaches the number stores it with
// 0x40000000 set, so 7 becomes 0x40000007. 805306369 is 0x30000001: the record holds 0x70000001,
// while the text shows only the low 28 bits, 1.
TEST_F(Postures, InfoTextsComeBackInTheFixedFormat) {
    const InfoTextCase cases[] = {
        {"twelve fields", L"48:-30.5:0:-45:-10:-20:10:20:1:2:3:7",
         L"48:-30.500:0.000:-45.000:-10.000:-20.000:10.000:20.000:1.000:2.000:3.000:7", 0x40000007u},
        {"three decimals, rounded", L"50:1.23456:-0.0004:359.9996:0.1234:5:6:7:8:9:10:12",
         L"50:1.235:-0.000:360.000:0.123:5.000:6.000:7.000:8.000:9.000:10.000:12", 0x4000000Cu},
        {"four fields: the rest stays zero and no number mark", L"48:-30:0:-45",
         L"48:-30.000:0.000:-45.000:0.000:0.000:0.000:0.000:0.000:0.000:0.000:0", 0u},
        {"no fields at all", L"", L"0:0.000:0.000:0.000:0.000:0.000:0.000:0.000:0.000:0.000:0.000:0", 0u},
        {"the number keeps its low 28 bits in the text", L"53:0:0:0:0:0:0:0:0:0:0:805306369",
         L"53:0.000:0.000:0.000:0.000:0.000:0.000:0.000:0.000:0.000:0.000:1", 0x70000001u},
        {"fields past twelve are ignored", L"49:1:2:3:4:5:6:7:8:9:10:11:99:98",
         L"49:1.000:2.000:3.000:4.000:5.000:6.000:7.000:8.000:9.000:10.000:11", 0x4000000Bu},
    };
    for (const InfoTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Storing over an existing record keeps the fields the new text lacks, so without this
        // delete the four-field case would show the ranges of the case before it.
        DeletePostureRecord(5);
        ASSERT_EQ(guiSetPstInfo(5, L"Front", c.text), 0);
        ASSERT_NE(GetPostureRecord(5), nullptr);
        EXPECT_EQ(GetPostureRecord(5)->flags, c.storedFlags);
        ASSERT_EQ(guiGetPstInfo(infos.get()), 0);
        EXPECT_EQ(Info(5), c.listed);
        // A listed entry carries the 0x40000000 mark even when the record's own flags are 0; that
        // is how a caller tells a stored posture from an empty entry, whose number is 0.
        EXPECT_EQ(static_cast<uint32_t>(infos->entry[5].number), c.storedFlags | 0x40000000u);
        EXPECT_EQ(std::wstring(infos->entry[5].name), L"Front");
        // The listed text stores back to the same record.
        ASSERT_EQ(guiSetPstInfo(6, L"Copy", Info(5).c_str()), 0);
        // Slot 6 needs no delete between cases, because a listed text has all twelve fields and
        // leaves nothing of the previous copy.
        EXPECT_EQ(FormatPostureText(*GetPostureRecord(6)), c.listed);
    }
}

TEST_F(Postures, AShortTextChangesOnlyTheFieldsItHolds) {
    ASSERT_EQ(guiSetPstInfo(2, L"A", L"48:1:2:3:4:5:6:7:8:9:10:11"), 0);
    // Two fields replace the order (48 to 50) and the first angle (1 to -1). The other ten, the
    // number 11 included, stay from the first store, while the name is replaced as a whole.
    ASSERT_EQ(guiSetPstInfo(2, L"B", L"50:-1"), 0);
    EXPECT_EQ(FormatPostureText(*GetPostureRecord(2)),
              L"50:-1.000:2.000:3.000:4.000:5.000:6.000:7.000:8.000:9.000:10.000:11");
    EXPECT_EQ(std::wstring(GetPostureRecord(2)->name), L"B");
}

TEST_F(Postures, SlotLimitsAndBadArguments) {
    struct Slot {
        long number;
        long result;
    };
    // Slots 0 to 99 are the named postures and 100 to 105 the last views; the values sit on both
    // sides of each limit.
    for (const Slot s : {Slot{0, 0}, Slot{99, 0}, Slot{100, 0}, Slot{105, 0}, Slot{-1, -1}, Slot{106, -1}}) {
        SCOPED_TRACE(s.number);
        EXPECT_EQ(guiSetPstInfo(s.number, L"n", L"48:1"), s.result);
        // The lookup itself must give null for -1 and 106, not only the store refuse them.
        EXPECT_EQ(GetPostureRecord(static_cast<int>(s.number)) != nullptr, s.result == 0);
    }
    EXPECT_EQ(guiSetPstInfo(7, nullptr, L"48"), -1);
    EXPECT_EQ(guiSetPstInfo(7, L"n", nullptr), -1);
    EXPECT_EQ(GetPostureRecord(7), nullptr) << "a refused store creates nothing";
    EXPECT_EQ(guiGetPstInfo(nullptr), -1);
    EXPECT_EQ(guiGetPstInfoName(nullptr), -1);
    EXPECT_EQ(guiSetPstInfoName(0, nullptr), -1);

    // The listing shows named postures only; the last views 100-105 are not in it.
    ASSERT_EQ(guiGetPstInfo(infos.get()), 0);
    EXPECT_EQ(infos->entry[0].number, 0x40000000);
    EXPECT_EQ(infos->entry[99].number, 0x40000000);
    EXPECT_EQ(infos->entry[1].number, 0);
    EXPECT_EQ(Info(1), L"");
    auto names = std::make_unique<tagGUIPstInfoNames>();
    // Postures 0 and 99 are counted; 100 and 105 were stored above as well, but do not add to the
    // result.
    EXPECT_EQ(guiGetPstInfoName(names.get()), 2);
}

TEST_F(Postures, LongNamesAreCutTo127Characters) {
    const std::wstring longName(300, L'x');
    ASSERT_EQ(guiSetPstInfo(1, longName.c_str(), L"48"), 0);
    ASSERT_EQ(guiGetPstInfo(infos.get()), 0);
    // Building a string from the array also proves that the cut name is terminated, since
    // otherwise it would run on past 127 characters.
    EXPECT_EQ(std::wstring(infos->entry[1].name), std::wstring(127, L'x'));
}

// The name block is edited by fetching it, changing entries and handing it back. The top bits of
// an entry's number choose the action: 0x80000000 stores the view's camera, 0x40000000 keeps the
// posture under the given name and number, and neither of them deletes it.
TEST_F(Postures, NameBlockStoresRenamesAndDeletes) {
    const int slot = MakeView(10.0);
    ASSERT_EQ(guiSetPstInfo(1, L"keep", L"48:1"), 0);
    ASSERT_EQ(guiSetPstInfo(2, L"old", L"48:2"), 0);
    ASSERT_EQ(guiSetPstInfo(3, L"gone", L"48:3"), 0);
    // Posture 1 survives only because its fetched entry already carries the 0x40000000 mark; a
    // block filled from zero would delete it.
    auto names = std::make_unique<tagGUIPstInfoNames>();
    ASSERT_EQ(guiGetPstInfoName(names.get()), 3);
    // Entry 0: store the view's camera as a new posture numbered 9.
    names->entry[0].number = static_cast<int32_t>(0x80000009u);
    std::wcscpy(names->entry[0].name, L"Mine");
    // Entry 2: renamed and renumbered.
    names->entry[2].number = 0x40000004;
    std::wcscpy(names->entry[2].name, L"new");
    // Entry 3: any other word deletes it; entry 4 has no posture and a plain word: ignored.
    names->entry[3].number = 0;
    names->entry[4].number = 0;
    EXPECT_EQ(guiSetPstInfoName(slot, names.get()), 0);

    const PostureRecord* saved = GetPostureRecord(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(std::wstring(saved->name), L"Mine");
    // The store request bit is a command and is not kept, and the 0x40000000 mark is not added:
    // 0x80000009 leaves plain 9. A renamed posture, by contrast, keeps its mark.
    EXPECT_EQ(saved->flags, 9u);
    const QxViewCtx* v = GetKernelView(slot);
    EXPECT_DOUBLE_EQ(saved->angle[2], v->angle[2]);
    EXPECT_DOUBLE_EQ(saved->boxMin[0], v->currentBox[0]);
    // The view's box holds three minimums followed by three maximums, so index 4 is the y maximum.
    EXPECT_DOUBLE_EQ(saved->boxMax[1], v->currentBox[4]);
    EXPECT_DOUBLE_EQ(saved->centre[0], 10.0);
    ASSERT_NE(GetPostureRecord(1), nullptr);
    EXPECT_EQ(std::wstring(GetPostureRecord(1)->name), L"keep");
    EXPECT_EQ(std::wstring(GetPostureRecord(2)->name), L"new");
    EXPECT_EQ(GetPostureRecord(2)->flags, 0x40000004u);
    EXPECT_EQ(GetPostureRecord(3), nullptr);
    EXPECT_EQ(GetPostureRecord(4), nullptr);

    // Storing a camera needs a view: a bad index fails that store, and the result says so.
    auto more = std::make_unique<tagGUIPstInfoNames>();
    ASSERT_EQ(guiGetPstInfoName(more.get()), 3);
    more->entry[50].number = static_cast<int32_t>(0x80000001u);
    EXPECT_EQ(guiSetPstInfoName(9, more.get()), -1);
    EXPECT_EQ(GetPostureRecord(50), nullptr);
    EXPECT_EQ(guiSetPstInfoName(slot + 1, more.get()), -1) << "an empty slot";
}

TEST_F(Postures, LastViewsOfTheExistingWindowsFillTheSlotsWithoutGaps) {
    const int first = MakeView(5.0);
    MakeView(0.0);
    const int third = MakeView(20.0);
    // Removing the middle window leaves slots 0 and 2 in use, the gap that the saved list must
    // close.
    DestroyKernelView(1);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(third, 2);
    ASSERT_EQ(guiSetPstInfo(0, L"named", L"48:-30:0:-45"), 0);

    EXPECT_EQ(guiGetLastViewCnt(), 0);
    long stored = 0;
    // Each of the six window slots is asked in turn, and the ones without a view fail without
    // using up a record. Window 2 therefore lands in record 101, not 102.
    for (long v = 0; v < 6; ++v)
        stored += guiSaveLastViewInfo(v) == 0 ? 1 : 0;
    EXPECT_EQ(stored, 2);
    ASSERT_NE(GetPostureRecord(100), nullptr);
    ASSERT_NE(GetPostureRecord(101), nullptr);
    EXPECT_EQ(GetPostureRecord(102), nullptr);
    EXPECT_EQ(std::wstring(GetPostureRecord(100)->name), L"UserView_100");
    EXPECT_EQ(GetPostureRecord(101)->flags, 0u);
    EXPECT_DOUBLE_EQ(GetPostureRecord(100)->centre[0], 5.0);
    EXPECT_DOUBLE_EQ(GetPostureRecord(101)->centre[0], 20.0);

    // The result is 1 for a stored posture, 0 with an emptied text for a free slot, and -1 for a
    // bad argument.
    EXPECT_EQ(guiGetLastPstInfo(infos.get(), 0), 1);
    EXPECT_EQ(Info(0), FormatPostureText(*GetPostureRecord(100)));
    EXPECT_EQ(guiGetLastPstInfo(infos.get(), 2), 0);
    EXPECT_EQ(Info(0), L"");
    // The argument is an offset from record 100 and is checked only after adding: -100 reaches
    // record 0, -101 would be record -1 and 6 would be record 106.
    EXPECT_EQ(guiGetLastPstInfo(infos.get(), -100), 1) << "reads named posture 0";
    EXPECT_EQ(Info(0), L"48:-30.000:0.000:-45.000:0.000:0.000:0.000:0.000:0.000:0.000:0.000:0");
    EXPECT_EQ(guiGetLastPstInfo(infos.get(), -101), -1);
    EXPECT_EQ(guiGetLastPstInfo(infos.get(), 6), -1);
    EXPECT_EQ(guiGetLastPstInfo(nullptr, 0), -1);

    EXPECT_EQ(guiGetLastViewCnt(), 2);
    EXPECT_EQ(guiGetLastViewCnt(), 0) << "the count starts again";
}

TEST_F(Postures, SixLastViewsAtMost) {
    const int slot = MakeView(0.0);
    // The same window may be saved repeatedly; each save takes the next slot instead of replacing
    // the earlier one.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(guiSaveLastViewInfo(slot), 0);
    EXPECT_EQ(guiSaveLastViewInfo(slot), -1) << "the list is full";
    EXPECT_EQ(guiSaveLastViewInfo(-1), -1);
    EXPECT_EQ(guiSaveLastViewInfo(9), -1);
    // The three refused saves above did not move the counter.
    EXPECT_EQ(guiGetLastViewCnt(), 6);
}

TEST_F(Postures, ProjectLoadRestoresTheLastViews) {
    const int slot = MakeView(0.0);
    ASSERT_EQ(guiSetPstInfo(4, L"named", L"48:1"), 0);
    // Starting a load puts the counter at -1, which blocks saves until the list overload of
    // guiSetPstInfo has run, so the windows' cameras cannot take the slots meant for the project's
    // postures.
    ASSERT_EQ(guiInitLoadPrj(), 0);
    EXPECT_EQ(guiSaveLastViewInfo(slot), -1) << "no last view is kept while a project loads";
    EXPECT_EQ(guiGetLastViewCnt(), -1);
    EXPECT_EQ(guiGetLastViewCnt(), -1) << "not reset while negative";
    EXPECT_NE(GetPostureRecord(4), nullptr) << "a load keeps the named postures";

    const std::wstring a = L"48:-30.000:0.000:-45.000:-1.000:-2.000:1.000:2.000:0.000:0.000:0.000:0";
    const std::wstring b = L"50:0.000:-90.000:0.000:-3.000:-4.000:3.000:4.000:1.000:1.000:1.000:0";
    guiSetPstInfo(std::vector<std::wstring>{a, L"", b});
    EXPECT_EQ(LastText(0), a);
    EXPECT_EQ(LastText(1), b) << "an empty text takes no slot";
    EXPECT_EQ(guiGetLastPstInfo(infos.get(), 2), 0);
    // Restored postures get an empty name, unlike the UserView_100 style of a saved window.
    EXPECT_EQ(std::wstring(GetPostureRecord(101)->name), L"");
    EXPECT_EQ(guiGetLastViewCnt(), 2);

    // More texts than slots: the extra ones are counted, not stored.
    LastViewCounter() = -1;
    guiSetPstInfo(std::vector<std::wstring>(8, b));
    EXPECT_EQ(LastText(5), b);
    // The counter now stands at 8, beyond the six slots, so there is no room for another save.
    EXPECT_EQ(guiSaveLastViewInfo(slot), -1);
    EXPECT_EQ(guiGetLastViewCnt(), 8);
}

// A project without view postures still ends the load: later saves keep the windows' cameras.
TEST_F(Postures, AnEmptyRestoreEndsTheLoadAndKeepsThePostures) {
    const int slot = MakeView(0.0);
    guiSetPstInfo(std::vector<std::wstring>{L"48:1"});
    ASSERT_NE(GetPostureRecord(100), nullptr);
    ASSERT_EQ(guiInitLoadPrj(), 0);
    // The empty list still has to move the counter from -1 to 0; if it stayed negative, the save
    // at the end would be refused.
    guiSetPstInfo(std::vector<std::wstring>{});
    EXPECT_NE(GetPostureRecord(100), nullptr) << "an empty list stores and deletes nothing";
    EXPECT_EQ(guiGetLastViewCnt(), 0);
    EXPECT_EQ(guiSaveLastViewInfo(slot), 0);
}

// View codes from 14 up select stored postures, the code being 14 plus the record index: 17 is
// posture 3, 18 is posture 4, 114 is the first last view, and 120 would be record 106, past the
// end.
TEST_F(Postures, AStoredPostureTurnsTheViewAndJoinsTheSwitchCycle) {
    const int slot = MakeView(0.0);
    QxViewCtx* v = GetKernelView(slot);
    ASSERT_EQ(guiSetPstInfo(3, L"Mine", L"50:10:-90:20:-50:-25:50:25:1:2:3:0"), 0);
    EXPECT_TRUE(ViewPostureExists(3));
    EXPECT_FALSE(ViewPostureExists(4));

    ASSERT_EQ(guiSetPlaneQxView(slot, 17), 0);
    EXPECT_EQ(v->posture, 17);
    EXPECT_EQ(v->rotationOrder, 50);
    EXPECT_DOUBLE_EQ(v->angle[0], 10.0);
    EXPECT_DOUBLE_EQ(v->angle[1], -90.0);
    EXPECT_DOUBLE_EQ(v->angle[2], 20.0);
    EXPECT_DOUBLE_EQ(v->rotateCentre[2], 3.0);
    // The stored ranges (100 by 50) already have the window's 2:1 shape, so they are kept.
    EXPECT_NEAR(v->currentBox[0], -50.0, 1e-9);
    EXPECT_NEAR(v->currentBox[4], 25.0, 1e-9);
    EXPECT_NEAR(v->homeBox[3], 50.0, 1e-9);
    // The rotation is the one order 50 builds from the stored angles.
    QxViewCtx expected;
    expected.rotationOrder = 50;
    SetRotationX(expected.rotX, 10.0 * std::numbers::pi / 180.0);
    SetRotationY(expected.rotY, -90.0 * std::numbers::pi / 180.0);
    SetRotationZ(expected.rotZ, 20.0 * std::numbers::pi / 180.0);
    // The order decides how the three axis turns are multiplied, so the same angles under another
    // order would give a different matrix. The setters take radians while the posture stores
    // degrees.
    UpdateViewRotation(&expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(v->rotView[i], expected.rotView[i], 1e-12);

    EXPECT_EQ(guiSetPlaneQxView(slot, 18), -1) << "posture 4 is not stored";
    EXPECT_EQ(guiSetPlaneQxView(slot, 120), -1);

    // The switch cycle passes through the stored posture after the standard ones.
    v->switchCode = 8;
    // Codes 14 to 16 are passed over because postures 0 to 2 are not stored, so the cycle goes
    // from 8 straight to 17.
    EXPECT_EQ(guiSwitchQxView(slot, 0), 17);
    EXPECT_EQ(guiSwitchQxView(slot, 0), 0) << "no further stored posture";
    EXPECT_EQ(guiSwitchQxView(slot, 1), 17) << "backwards from the first standard posture";

    // A last view applies the same way.
    ASSERT_EQ(guiSaveLastViewInfo(slot), 0);
    // Going to a standard view first changes the angles, so the 20 degrees checked at the end must
    // come from the last view and not from what was already there.
    ASSERT_EQ(guiSetPlaneQxView(slot, 0), 0);
    ASSERT_EQ(guiSetPlaneQxView(slot, 114), 0);
    EXPECT_DOUBLE_EQ(v->angle[2], 20.0);
}

// A text may stop after the angles (a project's view section written short, or edited by hand); the
// ranges it leaves out stay zero. Such a posture keeps its turn and fits the view to the scene: a box
// without area refuses every frame, so the view stayed blank after the project was loaded.
TEST_F(Postures, APostureWithoutUsableRangesTurnsTheViewAndFitsIt) {
    struct Case {
        const char* what;
        const wchar_t* text;
    };
    // Ranges read as x minimum, y minimum, x maximum, y maximum. 5:-5:5:5 spans x 5 to 5, so no
    // width; -5:5:5:5 spans y 5 to 5, so no height; 10:10:-10:-10 has both maximums below their
    // minimums.
    const Case cases[] = {
        {"angles only", L"48:-30:0:-45"},
        {"ranges of no width", L"48:-30:0:-45:5:-5:5:5:0:0:0:0"},
        {"ranges of no height", L"48:-30:0:-45:-5:5:5:5:0:0:0:0"},
        {"ranges turned round", L"48:-30:0:-45:10:10:-10:-10:0:0:0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int slot = CreateKernelView(false);
        QxViewCtx* v = GetKernelView(slot);
        SetViewSize(v, 400, 200);
        // Posture 3 has the same turn; the view stands in it, fitted to the scene.
        v->posture = 3;
        // This fit is the reference: the texts hold the same order and angles as posture 3, so
        // applying them must arrive at the same box and centre.
        ASSERT_EQ(ResetViewTransform(v), 0);
        double fitted[6], centre[3];
        std::copy(v->currentBox, v->currentBox + 6, fitted);
        std::copy(v->rotateCentre, v->rotateCentre + 3, centre);
        v->currentBox[0] = v->currentBox[3] = 7.0; // the posture, not this, decides the box
        // A short text would otherwise inherit the ranges of an earlier case, and the angles-only
        // case has to start from zero ranges wherever it stands in the list.
        DeletePostureRecord(100);
        ASSERT_EQ(guiSetPstInfo(100, L"", c.text), 0);
        ASSERT_EQ(guiSetPlaneQxView(slot, 114), 0);
        EXPECT_EQ(v->posture, 114);
        EXPECT_EQ(v->rotationOrder, 48);
        EXPECT_DOUBLE_EQ(v->angle[0], -30.0);
        EXPECT_DOUBLE_EQ(v->angle[2], -45.0);
        // Depth is checked too, although the text carries ranges for x and y only.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GT(v->currentBox[3 + axis] - v->currentBox[axis], 1e-10) << "axis " << axis;
            EXPECT_GT(v->homeBox[3 + axis] - v->homeBox[axis], 1e-10) << "axis " << axis;
        }
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(v->currentBox[i], fitted[i], 1e-9) << "box value " << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(v->rotateCentre[i], centre[i], 1e-9) << "centre " << i;
        // Each case starts with a new view, so neither its box nor its posture can come from the
        // case before.
        DestroyAllKernelViews();
    }
}

} // namespace
