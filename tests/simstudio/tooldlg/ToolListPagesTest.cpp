/*
 * Checks how the milling and turning pages turn button ids into dialog requests, and which buttons
 * and library commands a mode mask leaves available. The tests are table driven: each case calls
 * PageButtonRequest with a page, an id and a list, then compares the filled request and pack. The
 * same id can mean different things on the two pages, so the page is part of every case. The pack
 * is deliberately dirty before each call, which exposes values that a new attachment fails to
 * reset.
 */
#include "simstudio/tooldlg/ToolListPages.h"

#include "nckernel/GuiPackParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The 9.0 and 77 are markers: a later check for 0 can only pass if the code under test cleared the
// slot.
std::unique_ptr<tagGUIPackParams> Pack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    // Whatever the pack held before, a new attachment starts from a cleared one.
    std::fill_n(pack->dValue, 64, 9.0);
    PackIntSlot(*pack, 5) = 77;
    return pack;
}

TEST(ToolListPages, ButtonsCreateTheirTypeInTheChosenList) {
    struct Case {
        bool mill;
        int id;
        ToolDialogKind kind;
        long type;
    } const cases[] = {
        {true, 1706, ToolDialogKind::kMill, 90001},     {true, 1718, ToolDialogKind::kMill, 90012},
        {true, 2745, ToolDialogKind::kMill, 90017},     {true, 1711, ToolDialogKind::kMill, 90013},
        {true, 2593, ToolDialogKind::kHolder, 100006},  {true, 1722, ToolDialogKind::kHolder, 100001},
        {false, 1727, ToolDialogKind::kTurn, 80000},    {false, 1735, ToolDialogKind::kTurn, 80008},
        {false, 1737, ToolDialogKind::kTurn, 80011},    {false, 1738, ToolDialogKind::kTurn, 80111},
        {true, 2404, ToolDialogKind::kAttachment, 0x20000020},
        {false, 2317, ToolDialogKind::kAttachment, 0x10000004},
    };
    // Only its address matters; the request must hand on the same pointer.
    int parent = 0;
    for (const Case& c : cases) {
        auto pack = Pack();
        ToolDialogRequest request;
        // ASSERT ends the test at the first refused button, since the request would hold nothing
        // worth comparing.
        ASSERT_TRUE(PageButtonRequest(c.mill, c.id, 5, &parent, *pack, request)) << c.id;
        EXPECT_EQ(request.kind, c.kind) << c.id;
        EXPECT_EQ(request.type, c.type) << c.id;
        EXPECT_EQ(request.list, 5) << c.id;
        EXPECT_TRUE(request.create) << c.id;
        EXPECT_EQ(request.mode, 1) << c.id;
        EXPECT_EQ(request.parent, &parent) << c.id;
    }
    // No button creates milling type 90011; labels and unknown ids open nothing.
    for (const ToolPageButton& b : MillPageButtons())
        EXPECT_NE(b.code, 90011u) << b.id;
    // Id 1706 creates a mill in the table above but is unknown to the turning page, so it must be
    // refused there.
    auto pack = Pack();
    ToolDialogRequest request;
    EXPECT_FALSE(PageButtonRequest(true, 1703, 0, nullptr, *pack, request));
    EXPECT_FALSE(PageButtonRequest(false, 1706, 0, nullptr, *pack, request));
}

// Ids 2315 to 2317 occur on both pages with different results: 2315 starts with 70, 0, 100 and so
// on for milling, but with zeros and kind 0x10000001 for turning.
TEST(ToolListPages, NewAttachmentsStartFromTheirValues) {
    struct Case {
        bool mill;
        int id;
        std::int32_t kind;
        double values[8];
    } const cases[] = {
        {true, 2315, 1, {70, 0, 100, 50, 70, 80, 60, 0}},
        {true, 2316, 2, {70, 70, 50, 45, 60, 0, 0, 0}},
        {true, 2317, 4, {0, 0, 0, 0, 0, 1, 0, 0}},
        {true, 2318, 0x20000008, {0, 0, 0, 0, 0, 0, 0, 0}},
        {true, 2319, 0x20000010, {0, 0, 0, 0, 0, 0, 0, 0}},
        {false, 2315, 0x10000001, {0, 0, 0, 0, 0, 0, 0, 0}},
        {false, 2316, 0x10000002, {100, 80, 60, 0, 0, 0, 0, 0}},
        {false, 2317, 0x10000004, {100, 150, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto pack = Pack();
        ToolDialogRequest request;
        ASSERT_TRUE(PageButtonRequest(c.mill, c.id, 2, nullptr, *pack, request)) << c.id;
        // The request points to the caller's own pack, so that pack must outlive the request.
        EXPECT_EQ(request.pack, pack.get()) << c.id;
        EXPECT_EQ(PackIntSlot(*pack, 0), -1) << c.id;
        EXPECT_EQ(PackIntSlot(*pack, 1), c.kind) << c.id;
        // Was 77 before the call.
        EXPECT_EQ(PackIntSlot(*pack, 5), 0) << c.id;
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(pack->dValue[k], c.values[k]) << c.id << " slot " << k;
        // Lies just behind the eight tabled values and held 9.0, so it shows that the clearing
        // reaches further than the defaults.
        EXPECT_EQ(pack->dValue[8], 0.0) << c.id;
    }
}

// The second argument is a bit mask. Bit 0x20 takes the attachment buttons away on both pages,
// while 0x04 for milling and 0x08 for turning keep them.
TEST(ToolListPages, VornHidesAttachmentsAndTheirLibrary) {
    for (int id : {2314, 2315, 2316, 2317, 2318, 2319, 2404}) {
        EXPECT_TRUE(MillPageShows(id, 0x04)) << id;
        EXPECT_FALSE(MillPageShows(id, 0x20)) << id;
    }
    for (int id : {2314, 2315, 2316, 2317, 2400}) {
        EXPECT_TRUE(TurnPageShows(id, 0x08)) << id;
        EXPECT_FALSE(TurnPageShows(id, 0x20)) << id;
    }
    // Tool buttons and the library of kind 1 stay available under 0x20; only what belongs to
    // attachments, such as command 33310 of kind 3, goes away.
    EXPECT_TRUE(MillPageShows(1706, 0x20));
    EXPECT_TRUE(TurnPageShows(2398, 0x20));
    EXPECT_TRUE(LibraryCommandEnabled(33310, 0x04));
    EXPECT_FALSE(LibraryCommandEnabled(33310, 0x20));
    EXPECT_TRUE(LibraryCommandEnabled(33308, 0x20));
    EXPECT_EQ(LibraryKindOfCommand(33308), 1);
    EXPECT_EQ(LibraryKindOfCommand(33309), 2);
    EXPECT_EQ(LibraryKindOfCommand(33310), 3);
    // A command outside the three libraries maps to 0.
    EXPECT_EQ(LibraryKindOfCommand(33311), 0);
}

TEST(ToolListPages, TurningLibraryButtonsOpenTheBrowserFromTheTurningPage) {
    auto pack = Pack();
    ToolDialogRequest request;
    ASSERT_TRUE(PageButtonRequest(false, 2398, 3, nullptr, *pack, request));
    EXPECT_EQ(request.kind, ToolDialogKind::kLibrary);
    EXPECT_EQ(request.type, 1);
    EXPECT_EQ(request.pageFlag, 0);
    EXPECT_EQ(request.list, 3);
    // The request is reused, so the call must overwrite the type left by the one before.
    ASSERT_TRUE(PageButtonRequest(false, 2400, 3, nullptr, *pack, request));
    EXPECT_EQ(request.type, 3);
}

} // namespace
