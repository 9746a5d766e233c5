// The base binding object's dispatcher, seen through a binding that records its operations.
#include "SettingsFakes.h"

namespace {

class RecordingHost : public IKeyMouseHost {
public:
    int slot = 0;
    KeyMouseWindow capture = nullptr;
    int repaints = 0;
    int ModifierSlot() override { return slot; }
    void SetCapture(KeyMouseWindow view) override { capture = view; }
    void ReleaseCapture() override { capture = nullptr; }
    bool HasCapture(KeyMouseWindow view) override { return capture == view; }
    void SetCursor(int) override {}
    void PostMessage(KeyMouseWindow, uint32_t, intptr_t, intptr_t) override {}
    void SendMessage(KeyMouseWindow, uint32_t, intptr_t, intptr_t) override {}
    void Repaint(KeyMouseWindow) override { ++repaints; }
};

class RecordingBind : public CQxKeyMouseBind {
public:
    using CQxKeyMouseBind::CQxKeyMouseBind;
    std::vector<std::string> ops;
    int KeyBody(int code, int, uint32_t) override {
        ops.push_back("key" + std::to_string(code));
        return 0;
    }
    int MouseOperation(int code, int x, int y, int param) override {
        ops.push_back("mouse" + std::to_string(code) + "@" + std::to_string(x) + "," + std::to_string(y) +
                      "/" + std::to_string(param) + " phase " + std::to_string(m_phase));
        return 0;
    }
};

struct BaseFixture : ::testing::Test {
    RecordingHost host;
    RecordingBind bind{nullptr, &host};
    int view = 0;
    BaseFixture() {
        bind.KeyDefaults(1, 0, 0);
        bind.MouseDefaults(1, 0, 0);
        bind.ClickDefaults(1, 0, 0);
    }
    int Send(uint32_t message, int x, int y, int delta = 0, uint32_t vk = 0) {
        KeyMouseMessage m;
        m.message = message;
        m.x = x;
        m.y = y;
        m.wheelDelta = delta;
        m.virtualKey = vk;
        return bind.Dispatch(&view, m, nullptr, 0, 0);
    }
};

} // namespace

TEST_F(BaseFixture, ClickRunsTheDragOperationTwiceThenTheClickAndRepaints) {
    Send(kMsgLeftDown, 4, 4);
    Send(kMsgLeftUp, 4, 4);
    EXPECT_EQ(bind.ops, (std::vector<std::string>{"mouse3@4,4/0 phase 2", "mouse3@4,4/0 phase -1",
                                                  "mouse4@4,4/0 phase -1"}));
    EXPECT_EQ(host.repaints, 1);
}

TEST_F(BaseFixture, WheelMovesTheSyntheticPointByWholeNotches) {
    Send(kMsgMouseWheel, 0, 50, 120);
    Send(kMsgMouseWheel, 0, 50, 60);
    Send(kMsgMouseWheel, 0, 50, -240);
    EXPECT_EQ(bind.ops, (std::vector<std::string>{"mouse1@0,60/0 phase 0", "mouse1@0,50/0 phase 0",
                                                  "mouse1@0,30/0 phase 0"}));
}

TEST_F(BaseFixture, KeyOperationWithBitZeroRunsItsPartner) {
    EXPECT_EQ(bind.KeyOperation(14, 0, 0, 1), 0);
    EXPECT_EQ(bind.KeyOperation(16, 0, 0, 1), 0);
    EXPECT_EQ(bind.ops, (std::vector<std::string>{"key15", "key16"}));
    EXPECT_EQ(Send(kMsgKeyDown, 0, 0, 0, 88), 0); // X in the base's own table
    EXPECT_EQ(bind.ops.back(), "key4");
}

TEST_F(BaseFixture, InstallingMouseDefaultsClearsReverseFlags) {
    KeyMouseBindTables().mouseParam[1][0] = 1;
    bind.MouseDefaults(1, 0, 0);
    EXPECT_EQ(KeyMouseBindTables().mouseParam[1][0], 0);
}

TEST_F(BaseFixture, DragRunsAtTheLastPointFirstThenFollows) {
    host.slot = 1; // Ctrl + left: operation 0
    Send(kMsgLeftDown, 1, 1);
    Send(kMsgMouseMove, 3, 3);
    Send(kMsgLeftUp, 3, 3);
    EXPECT_EQ(bind.ops, (std::vector<std::string>{"mouse0@1,1/0 phase 2", "mouse0@1,1/0 phase 1",
                                                  "mouse0@3,3/0 phase 0", "mouse0@3,3/0 phase -1"}));
}
