/*
 * Feeds keyboard and mouse messages to CKeyMouseBind and compares the calls that reach a fake
 * kernel and a fake host, both of which record them as text. What a key or button does comes from
 * shared tables, which the fixture reloads with the defaults before each test so that edits do not
 * carry over. The last tests connect these tables to the settings file: CEnvFile loads cells into
 * its own arrays, and a separate apply step moves them into the tables.
 */
#include "SettingsFakes.h"

namespace {

// Stands in for the window system. Capture is tracked for real because the host is also asked
// about it, while messages and cursors are only recorded in order.
class FakeHost : public IKeyMouseHost {
public:
    // Column of the tables for the held modifiers: 1 is Ctrl, 2 is Shift and 5 is Ctrl with Alt.
    int slot = 0;
    KeyMouseWindow capture = nullptr;
    std::vector<int> cursors;
    std::vector<std::string> messages;
    int repaints = 0;

    int ModifierSlot() override { return slot; }
    void SetCapture(KeyMouseWindow view) override { capture = view; }
    void ReleaseCapture() override { capture = nullptr; }
    bool HasCapture(KeyMouseWindow view) override { return capture == view; }
    void SetCursor(int id) override { cursors.push_back(id); }
    void PostMessage(KeyMouseWindow w, uint32_t m, intptr_t wp, intptr_t lp) override {
        Note("post", w, m, wp, lp);
    }
    void SendMessage(KeyMouseWindow w, uint32_t m, intptr_t wp, intptr_t lp) override {
        Note("send", w, m, wp, lp);
    }
    void Repaint(KeyMouseWindow) override { ++repaints; }

private:
    // Gives texts such as "post 3126,0,0". A null window adds "none", but which window was meant
    // is not recorded.
    void Note(const char* how, KeyMouseWindow w, uint32_t m, intptr_t wp, intptr_t lp) {
        messages.push_back(std::string(how) + (w ? " " : " none ") + std::to_string(m) + "," +
                           std::to_string(wp) + "," + std::to_string(lp));
    }
};

struct BindFixture : ::testing::Test {
    FakeKernel kernel;
    FakeHost host;
    // Declared after kernel and host, so both exist before bind gets their addresses and are
    // destroyed after it.
    CKeyMouseBind bind{&kernel, &host};
    // Only the addresses matter; they serve as two distinct window handles.
    int viewWindow = 0, ownerWindow = 0;

    BindFixture() {
        // A first argument of 1 loads the whole table. With 0 the same methods only answer for a
        // single row and slot.
        bind.KeyDefaults(1, 0, 0);
        bind.MouseDefaults(1, 0, 0);
        bind.ClickDefaults(1, 0, 0);
    }
    // The final 2 passed to Dispatch is the view number that shows up as first argument in the
    // recorded kernel calls.
    int Send(uint32_t message, int x = 0, int y = 0, uint32_t flags = 0, uint32_t vk = 0, int delta = 0) {
        KeyMouseMessage m;
        m.message = message;
        m.x = x;
        m.y = y;
        m.virtualKey = vk;
        m.wheelDelta = delta;
        return bind.Dispatch(&viewWindow, m, &ownerWindow, flags, 2);
    }
    // The slot stays set after the call, so a later Send in the same test sees the same modifiers.
    int Key(uint32_t vk, int slot, uint32_t flags = 0) {
        host.slot = slot;
        return Send(kMsgKeyDown, 0, 0, flags, vk);
    }
};

} // namespace

TEST_F(BindFixture, KeysRunTheirViewOperations) {
    const struct {
        uint32_t vk;
        int slot;
        uint32_t flags;
        int result;
        const char* call; // nullptr: no kernel call
    } cases[] = {
        {0x26, 1, 0, 0, "guiRotateKeyQxView(2,-10,0)"}, // Ctrl+Up
        {0x26, 5, 0, -1, nullptr},                      // Ctrl+Alt+Up: empty slot
        {0x26, 0, 0, 0, "guiScrollKeyQxView(2,0,-1)"},
        {0x27, 0, 0, 0, "guiScrollKeyQxView(2,1,0)"},
        {0x26, 1, kViewNoRotate, -1, nullptr},
        {0x53, 0, 0, 0, "guiZoomKeyQxView(2,12)"},
        {0x53, 2, 0, 0, "guiZoomKeyQxView(2,8)"},
        {0x53, 2, kViewNoZoom, -1, nullptr},
        {0x28, 2, 0, 0, "guiZoomKeyQxView(2,0)"}, // Shift+Down fits
        {0x28, 2, kViewNoScroll, -1, nullptr},
        {0x27, 2, 0, 0, "guiSwitchQxView(2,0)"},
        {0x25, 2, 0, 0, "guiSwitchQxView(2,1)"},
        {0x25, 2, kViewNoPlaneSwitch, -1, nullptr}, // a forbidden switch does not move the plane
        {0x41, 0, 0, -1, nullptr},
    };
    // Clearing the record for each row ties a call to its own key press. The bind object itself is
    // shared by all rows.
    for (const auto& c : cases) {
        kernel.calls.clear();
        EXPECT_EQ(Key(c.vk, c.slot, c.flags), c.result) << c.vk << " slot " << c.slot;
        if (c.call) {
            EXPECT_EQ(kernel.calls, std::vector<std::string>{c.call}) << c.vk << " slot " << c.slot;
        } else {
            EXPECT_TRUE(kernel.calls.empty()) << c.vk << " slot " << c.slot;
        }
    }
}

TEST_F(BindFixture, FineDisplayKeyPostsToTheView) {
    EXPECT_EQ(Key(0x46, 0), 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{"post 3126,0,0"});
}

// The result of the switch, 14 here, travels as the last argument of the message, which is sent
// and not posted.
TEST_F(BindFixture, SwitchIntoAUserViewIsAnnounced) {
    kernel.switchResult = 14;
    EXPECT_EQ(Key(0x27, 2), 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{"send 2065,0,14"});
}

// Row 3 is emptied and row 7 filled beyond the gap. The operation cell in row 7 is set, so the
// miss comes from its position and not from an empty cell. Code that edits key codes directly has
// to call RecountKeys afterwards.
TEST_F(BindFixture, RowsAfterTheFirstUnusedRowAreNeverMatched) {
    KeyMouseTables& t = KeyMouseBindTables();
    t.keyCode[3] = -1;
    t.keyCode[7] = 0x41;
    t.keyOperation[7][0] = 14;
    t.RecountKeys();
    EXPECT_EQ(Key(0x41, 0), -1);
    EXPECT_TRUE(kernel.calls.empty());
}

// With Ctrl a step forward zooms with 8 and a step back with 12. Setting the parameter in row 8,
// slot 1 swaps them, so the third step gives 12. A delta of 0 returns -1 and makes no call, which
// leaves four calls for five messages.
TEST_F(BindFixture, WheelMapsOntoKeySteps) {
    host.slot = 1;
    EXPECT_EQ(Send(kMsgMouseWheel, 5, 5, 0, 0, 120), 0);
    EXPECT_EQ(Send(kMsgMouseWheel, 5, 5, 0, 0, -120), 0);
    KeyMouseBindTables().mouseParam[8][1] = 1;
    EXPECT_EQ(Send(kMsgMouseWheel, 5, 5, 0, 0, 120), 0);
    EXPECT_EQ(Send(kMsgMouseWheel, 5, 5, 0, 0, 0), -1);
    host.slot = 0;
    EXPECT_EQ(Send(kMsgMouseWheel, 5, 5, 0, 0, 120), 0);
    EXPECT_EQ(kernel.calls,
              (std::vector<std::string>{"guiZoomKeyQxView(2,8)", "guiZoomKeyQxView(2,12)",
                                        "guiZoomKeyQxView(2,12)", "guiScrollKeyQxView(2,0,1)"}));
}

// At the press it is still open whether a click or a drag follows, so the pick waits for a release
// without movement. The result, 77, is then posted along with the mode, 0x10000 or 65536.
TEST_F(BindFixture, LeftClickInAPickModePicksAtTheRelease) {
    const uint32_t pick = 0x00010000;
    kernel.pickResult = 77;
    Send(kMsgMouseMove, 10, 10, pick); // over the view: pick cursor
    EXPECT_EQ(host.cursors.back(), 643);
    Send(kMsgLeftDown, 10, 10, pick);
    EXPECT_FALSE(kernel.Called("guiPickQxView(2,65536,10,10)")) << "no pick at the press";
    EXPECT_EQ(Send(kMsgLeftUp, 10, 10, pick), 0);
    EXPECT_TRUE(kernel.Called("guiPickQxView(2,65536,10,10)"));
    EXPECT_FALSE(kernel.Called("guiBeginRubberBandQxView(2,10,10)"));
    EXPECT_EQ(host.messages.back(), "post 3124,65536,77");
    EXPECT_EQ(host.capture, nullptr);
}

// The rubber band starts with the first movement, yet at the press point 10,10. The zoom comes
// before the band is ended.
TEST_F(BindFixture, LeftDragZoomsToItsRubberBand) {
    const uint32_t pick = 0x00010000;
    Send(kMsgLeftDown, 10, 10, pick);
    EXPECT_EQ(host.capture, &viewWindow);
    Send(kMsgMouseMove, 20, 30, pick);
    Send(kMsgMouseMove, 40, 50, pick);
    Send(kMsgLeftUp, 40, 50, pick);
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{
                                "guiBeginRubberBandQxView(2,10,10)", "guiDrawRubberBandQxView(2,20,30)",
                                "guiDrawRubberBandQxView(2,40,50)", "guiAreaZoomQxView(2,40,50)",
                                "guiEndRubberBandQxView(2)"}));
    EXPECT_GE(host.repaints, 1);
}

// The start call also waits for the first move. Movements are differences from the last position:
// 10,10 to 13,14 gives 3,4, then 15,20 gives 2,6, and the release at 16,20 adds 1,0 with the
// closing -1.
TEST_F(BindFixture, DragTurnSendsTheMovementAndReverses) {
    host.slot = 1; // Ctrl + left: turn
    Send(kMsgLeftDown, 10, 10);
    EXPECT_EQ(host.cursors.back(), 575);
    Send(kMsgMouseMove, 13, 14);
    Send(kMsgMouseMove, 15, 20);
    Send(kMsgLeftUp, 16, 20);
    EXPECT_EQ(kernel.calls,
              (std::vector<std::string>{"guiRotateQxView(2,1,0,0)", "guiRotateQxView(2,0,3,4)",
                                        "guiRotateQxView(2,0,2,6)", "guiRotateQxView(2,-1,1,0)"}));
    kernel.calls.clear();
    // The parameter in row 1, slot 1 reverses the turn, so 3,4 becomes -3,-4.
    KeyMouseBindTables().mouseParam[1][1] = 1;
    Send(kMsgLeftDown, 10, 10);
    Send(kMsgMouseMove, 13, 14);
    Send(kMsgLeftUp, 13, 14);
    // Entry 0 is the start call, so the first movement is entry 1.
    EXPECT_EQ(kernel.calls[1], "guiRotateQxView(2,0,-3,-4)");
    kernel.calls.clear();
    Send(kMsgLeftDown, 10, 10);
    Send(kMsgLeftUp, 10, 10);
    EXPECT_TRUE(kernel.calls.empty()) << "a press and release without a move turns nothing";
}

// The right button's release must not end the left button's drag, so the capture has to remain
// with the view.
TEST_F(BindFixture, SecondButtonWhileOneIsHeldIsIgnored) {
    Send(kMsgLeftDown, 10, 10);
    EXPECT_EQ(Send(kMsgRightDown, 10, 10), -1);
    EXPECT_EQ(Send(kMsgRightUp, 10, 10), -1);
    EXPECT_EQ(host.capture, &viewWindow);
}

TEST_F(BindFixture, RightClickOperationsByModifier) {
    host.slot = 2; // Shift + right click: toggle shading
    Send(kMsgRightDown, 5, 5);
    Send(kMsgRightUp, 5, 5);
    EXPECT_EQ(host.messages, std::vector<std::string>{"post 3127,0,0"});
    host.slot = 1; // Ctrl: one solid redraw
    Send(kMsgRightDown, 5, 5);
    // The release returns -1 although the redraw was carried out, so -1 does not mean here that
    // nothing happened.
    EXPECT_EQ(Send(kMsgRightUp, 5, 5), -1);
    EXPECT_TRUE(kernel.Called("guiSetSolidTypeView(2,1)"));
    EXPECT_TRUE(kernel.Called("guiDrawQxView(2)"));
    EXPECT_TRUE(kernel.Called("guiSetSolidTypeView(2,0)"));
}

// No message has supplied a view, so the number is passed in. The second argument is split into
// its low part and a flag: 0x1003 gives 3 and 0x1000, which is 4096.
TEST_F(BindFixture, FitOutsideADispatchFramesThePreview) {
    EXPECT_EQ(bind.KeyFit(7, 0x1003), 0);
    EXPECT_EQ(kernel.calls, std::vector<std::string>{"guiSetMinMaxPreview(7,3,4096,1)"});
}

// Slot -1 asks for the key code of a row, other slots for an operation. Unused rows and rows past
// the end, 20 for keys and 16 for the mouse, both answer -1.
TEST_F(BindFixture, DefaultLoadersAnswerSingleEntries) {
    EXPECT_EQ(bind.KeyDefaults(0, 0, -1), 0x26);
    EXPECT_EQ(bind.KeyDefaults(0, 1, 2), 17);
    EXPECT_EQ(bind.KeyDefaults(0, 6, -1), -1);
    // The qualified name skips the override and asks the base class, whose defaults differ: 88
    // instead of 0x26.
    EXPECT_EQ(bind.CQxKeyMouseBind::KeyDefaults(0, 0, -1), 88);
    EXPECT_EQ(bind.KeyDefaults(0, 20, 0), -1);
    EXPECT_EQ(bind.MouseDefaults(0, 1, 3), 2);
    EXPECT_EQ(bind.MouseDefaults(0, 16, 0), -1);
    EXPECT_EQ(bind.ClickDefaults(0, 4, 3), 9);
    EXPECT_EQ(KeyMouseBindTables().keyCount, 6);
}

// Cell names hold the row and the slot in two digits each, so K0301 is row 3 with Ctrl, and its
// value is key code and operation. K0100 has no code; row 1 gets 40 from K0101 and still keeps
// operation 5.
TEST_F(BindFixture, StoredTablesAppliedWithRangeChecks) {
    EnvFixture f;
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common",
                                               {{"VCustomDefault", "0"},
                                                {"K0301", "39:17"},
                                                {"K0000", "38:25"},
                                                {"K0100", ":5"},
                                                {"K0101", "40:6"},
                                                {"M0100", "11"},
                                                {"MOP0100", "1"},
                                                {"M0400", "2"},
                                                {"MOP0400", "1"},
                                                {"EnableHover", "0"}}}}));
    EnvFileContext context = f.Context();
    context.bindings = &bind;
    CEnvFile file(context);
    // Loading fills only the file object's arrays and keeps out-of-range numbers such as 25. They
    // are checked when the bindings are applied.
    ASSERT_TRUE(file.Load(0));
    EXPECT_EQ(file.m_keyCode[3], 39);
    EXPECT_EQ(file.m_keyOperation[3][1], 17);
    EXPECT_EQ(file.m_keyCode[1], 40);
    EXPECT_EQ(file.m_keyOperation[1][0], 5);
    EXPECT_EQ(file.m_keyOperation[0][0], 25);
    ASSERT_TRUE(file.ApplyKeyMouseBindings());
    const KeyMouseTables& t = KeyMouseBindTables();
    EXPECT_EQ(t.keyOperation[0][0], -1) << "stored operation 25 applies as -1";
    EXPECT_EQ(t.keyOperation[3][1], 17);
    EXPECT_EQ(t.mouseOperation[1][0], -1);
    // Stored drag operation 11 applies as -1, and its stored option 1 falls back to 0 with it. Row
    // 4 has a valid operation and keeps both.
    EXPECT_EQ(t.mouseParam[1][0], 0);
    EXPECT_EQ(t.mouseOperation[4][0], 2);
    EXPECT_EQ(t.mouseParam[4][0], 1);
    EXPECT_EQ(t.clickOperation[1][0], 4);
    EXPECT_EQ(t.keyCount, 3); // rows 0, 1 and 3
    EXPECT_EQ(bind.EnableHover(), 0);
}

TEST_F(BindFixture, DefaultSwitchIgnoresStoredCells) {
    EnvFixture f;
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common", {{"VCustomDefault", "1"}, {"K0000", "65:3"}}}}));
    EnvFileContext context = f.Context();
    context.bindings = &bind;
    CEnvFile file(context);
    file.Load(0);
    EXPECT_EQ(file.m_keyCode[0], -1);
    // A deliberately wrong code shows that applying really reloads the defaults and does not just
    // leave the table alone.
    KeyMouseBindTables().keyCode[0] = 1;
    file.ApplyKeyMouseBindings();
    EXPECT_EQ(KeyMouseBindTables().keyCode[0], 0x26);
    EXPECT_EQ(bind.EnableHover(), 1);
}

// The switch is worked out from the content: arrays equal to the defaults store 1, and one
// differing cell stores 0. The cells are written in both cases, so K0001 appears even beside a 1.
TEST_F(BindFixture, WritingTheDefaultsSetsVCustomDefault) {
    EnvFixture f;
    EnvFileContext context = f.Context();
    context.bindings = &bind;
    CEnvFile file(context);
    for (int r = 0; r < 20; ++r) {
        file.m_keyCode[r] = bind.KeyDefaults(0, r, -1);
        for (int s = 0; s < 8; ++s)
            file.m_keyOperation[r][s] = bind.KeyDefaults(0, r, s);
    }
    for (int r = 0; r < 16; ++r)
        for (int s = 0; s < 8; ++s)
            file.m_dragOperation[r][s] = bind.MouseDefaults(0, r, s);
    ASSERT_TRUE(file.SaveKeyMouseBindings(false));
    std::string bytes = ReadBytes(f.SettingsPath());
    EXPECT_NE(bytes.find("<VCustomDefault>1</VCustomDefault>"), std::string::npos);
    EXPECT_NE(bytes.find("<K0001>38:0</K0001>"), std::string::npos);
    EXPECT_EQ(bytes.find("SCCustomDefault"), std::string::npos);
    // One drag option in row 1, slot 2 is enough to turn the set into a custom one.
    file.m_dragOption[1][2] = 1;
    ASSERT_TRUE(file.SaveKeyMouseBindings(false));
    bytes = ReadBytes(f.SettingsPath());
    EXPECT_NE(bytes.find("<VCustomDefault>0</VCustomDefault>"), std::string::npos);
    EXPECT_NE(bytes.find("<MOP0102>1</MOP0102>"), std::string::npos);
    // A row without a key code writes no cells.
    file.m_keyCode[0] = -1;
    ASSERT_TRUE(file.SaveKeyMouseBindings(false));
    EXPECT_EQ(ReadBytes(f.SettingsPath()).find("<K0000>"), std::string::npos);
}
