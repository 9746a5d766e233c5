// The component shape dialog's logic over a fake model and a fake embedded shape selection.
#include "simstudio/workui/VmCompShapeModel.h"

#include "VmDlgFakes.h"

#include <gtest/gtest.h>

using namespace vmfake;

namespace {

// These tests run the shape dialog's model against a scripted shape selection and a kernel that
// hands out one shape pack. The fixture installs an opener that returns a FakeSelection, and the
// log it shares with the test records the order of calls and the pack shown. The log also keeps
// the request's callback, so a test can end the preview itself. Open must come before Ok, whose
// result depends on the preview flag and on what GetShape returns.
struct SelectionLog {
    std::vector<std::string> calls;
    bool previewFailed = false;
    long getResult = 0;
    tagGUIPackParams shown{};
    const tagGUIPackParams* available = nullptr;
    void* host = nullptr;
    std::function<void()> previewEnded;
};

class FakeSelection : public ShapeSelection {
public:
    explicit FakeSelection(SelectionLog& log) : m_log(log) {}
    void* Window() override { return nullptr; }
    long SetShape(const tagGUIPackParams* pack) override {
        m_log.calls.push_back("set");
        m_log.shown = *pack;
        return 0;
    }
    long GetShape(tagGUIPackParams* pack) override {
        m_log.calls.push_back("get");
        // A failure returns before the pack is touched, though the call itself is already logged.
        if (m_log.getResult != 0) return m_log.getResult;
        // These values differ from the shape loaded in SetUp, so a test can tell the selection's
        // answer from the shape the dialog opened with.
        PackIntSlot(*pack, 0) = 0x0306;
        pack->dValue[0] = 42;
        return 0;
    }
    void EndPreview() override { m_log.calls.push_back("end"); }
    bool PreviewFailed() const override { return m_log.previewFailed; }
    void ShowStepButton() override { m_log.calls.push_back("step"); }

private:
    SelectionLog& m_log;
};

class FakeShapeHost : public VmCompShapeHost {
public:
    int messages = 0;
    void* HostWindow() override { return this; }
    void ShowMessageDialog() override { ++messages; }
};

class VmCompShapeModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The opener is shared state outside the fixture and captures this, so TearDown has to
        // replace it before the fixture goes away.
        SetShapeSelectionOpener(
            [this](const ShapeSelectionRequest& request) -> std::unique_ptr<ShapeSelection> {
                log.available = request.available;
                log.host = request.host;
                log.previewEnded = request.previewEnded;
                return std::make_unique<FakeSelection>(log);
            });
        // A STEP file shape.
        PackIntSlot(kernel.compShape, 0) = 0x3480;
        const char16_t path[] = u"/parts/head.stp";
        // The end of the array lies past its terminator, so the copied path is terminated too.
        std::copy(std::begin(path), std::end(path), kernel.compShape.szPath[0]);
    }
    void TearDown() override { SetShapeSelectionOpener({}); }
    SelectionLog log;
    FakeDlgKernel kernel;
    FakeShapeHost host;
    // Declared last, the model is destroyed first, while the kernel, the host and the log its
    // selection refers to still exist.
    VmCompShapeModel model{kernel, host};
};

TEST_F(VmCompShapeModelTest, OpensOnTheComponentsShapeWithEveryKindAndTheStepButton) {
    model.Open();
    ASSERT_NE(model.Selection(), nullptr);
    // The order matters here: the step button is shown before the shape is set.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"step", "set"}));
    EXPECT_EQ(PackIntSlot(log.shown, 0), 0x3480);
    EXPECT_EQ(std::u16string(log.shown.szPath[0]), u"/parts/head.stp");
    ASSERT_NE(log.available, nullptr);
    EXPECT_EQ(log.available->lValue[0], 0) << "a cleared pack offers every kind";
    EXPECT_EQ(log.host, &host);
    EXPECT_EQ(host.messages, 0);

    EXPECT_EQ(model.Ok(), VmCompShapeModel::OkResult::Closed);
    EXPECT_EQ(PackIntSlot(model.Pack(), 0), 0x0306);
    EXPECT_EQ(model.Pack().dValue[0], 42.0);
    EXPECT_EQ(log.calls.back(), "end");
}

TEST_F(VmCompShapeModelTest, AFailedPreviewShowsTheMessagesAndOkCancels) {
    log.previewFailed = true;
    model.Open();
    EXPECT_EQ(host.messages, 1);
    // The test plays the selection's part and reports the end of a preview; with the failure flag
    // still set, this brings up the messages a second time.
    log.previewEnded();
    EXPECT_EQ(host.messages, 2);
    EXPECT_EQ(model.Ok(), VmCompShapeModel::OkResult::Cancelled);
    EXPECT_EQ(host.messages, 3);
    EXPECT_EQ(log.calls.back(), "end");
    EXPECT_EQ(PackIntSlot(model.Pack(), 0), 0) << "no shape is handed back";
}

TEST_F(VmCompShapeModelTest, UnreadableShapeAndRefusedChoice) {
    log.getResult = -1;
    model.Open();
    EXPECT_EQ(model.Ok(), VmCompShapeModel::OkResult::StayOpen);
    // A refused choice must leave the selection running, so its preview is not ended.
    EXPECT_NE(log.calls.back(), "end");

    VmCompShapeModel none(kernel, host);
    kernel.compShapeResult = -22003;
    // The log is shared with the first model, so its calls are dropped to make the empty check
    // speak for the second one alone.
    log.calls.clear();
    none.Open();
    EXPECT_EQ(none.Selection(), nullptr);
    EXPECT_TRUE(log.calls.empty()) << "no current component: no selection";
    EXPECT_EQ(none.Ok(), VmCompShapeModel::OkResult::StayOpen);
    none.Cancel();
}

} // namespace
