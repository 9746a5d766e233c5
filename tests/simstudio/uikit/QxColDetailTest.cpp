// The collision-detail dialog's logic: the values and the summary it shows from the kernel's pack,
// the order of its kernel calls, the preview it asks for and frees, and a preview that fails.
#include "simstudio/uikit/QxColDetail.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Turns a UTF-8 string resource into the wide text the dialog shows, so that expectations follow
// the string table and not a fixed language.
std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Answers for the kernel and logs every call with its arguments. With fill off it leaves the pack
// alone, and the dialog then has only its own cleared values to show.
class FakeColKernel final : public IQxColDetailKernel {
public:
    long guiGetColDetail(long index, tagGUIPackParams* pack) override {
        // A static object starts with all its bytes zero, padding included, so memcmp can prove
        // that the dialog cleared the whole pack before the call.
        static const tagGUIPackParams cleared{};
        packWasCleared = std::memcmp(pack, &cleared, sizeof cleared) == 0;
        calls.push_back("get " + std::to_string(index));
        if (!fill) return -1; // this kernel's stub: nothing filled
        PackIntSlot(*pack, 0) = 7;
        for (int i = 0; i < 4; ++i)
            pack->dValue[i] = lengths[i];
        return 0;
    }
    long guiSetColPreviewData(long index) override {
        calls.push_back("preview data " + std::to_string(index));
        return 0;
    }
    void guiClearColDetailTool() override { calls.push_back("clear tool"); }
    // Reports failure in every test, and the expected logs still end with "redraw views": the
    // dialog carries on after it.
    long guiSetColDetailTool(long index) override {
        calls.push_back("set tool " + std::to_string(index));
        return -1;
    }
    long guiTermPreview(long view, long kind) override {
        calls.push_back("term " + std::to_string(view) + " " + std::to_string(kind));
        return 0;
    }
    bool fill = false;
    double lengths[4] = {};
    bool packWasCleared = false;
    std::vector<std::string> calls;
};

// Records what the dialog set and did; the kernel's calls go to the same log so that their order
// shows.
class FakeColView final : public IQxColDetailView {
public:
    explicit FakeColView(std::vector<std::string>& log) : calls(log) {}
    void SetCaption(const std::wstring& text) override { caption = text; }
    void SetControlText(int id, const std::wstring& text) override { texts[id] = text; }
    void SetPreviewFlags(std::uint32_t value) override { flags = value; }
    int InitPreview(long kind) override {
        calls.push_back("init preview " + std::to_string(kind));
        // Only a successful start yields a view number. After a failure it stays at -1, and this
        // is how End can tell whether there is something to free.
        if (previewAnswer == 0) view = 4;
        return previewAnswer;
    }
    int PreviewView() const override { return view; }
    void RunPreviewViewOperation() override { calls.push_back("view operation"); }
    void StopPreviewRedraw() override { calls.push_back("stop redraw"); }
    void ShowKernelMessages() override { calls.push_back("messages"); }
    void RedrawAllViews() override { calls.push_back("redraw views"); }

    // Refers to the kernel's log, so the kernel has to be declared before the view and outlive it.
    std::vector<std::string>& calls;
    std::wstring caption;
    std::map<int, std::wstring> texts;
    std::uint32_t flags = 0;
    int previewAnswer = 0;
    int view = -1;
};

TEST(ColDetailTest, ValuesAndSummaryComeFromTheKernelsPack) {
    FakeColKernel kernel;
    kernel.fill = true;
    kernel.lengths[0] = 1.23456;
    kernel.lengths[1] = -0.0001; // reads as 0, not "-0.000"
    kernel.lengths[2] = 12.5;
    kernel.lengths[3] = -3000.25;
    FakeColView view(kernel.calls);
    CQxColDetail dialog(kernel, 3);
    dialog.Init(view, 9);
    EXPECT_TRUE(kernel.packWasCleared);
    EXPECT_EQ(view.caption, Res(648));
    EXPECT_EQ(view.texts[2206], Res(2206));
    EXPECT_EQ(view.texts[2207], Res(2207));
    EXPECT_FALSE(view.texts[2206].empty());
    EXPECT_NE(view.texts[2206], view.texts[2207]);
    // The single values use the decimals given to the constructor: 1.23456 with 3 becomes 1.235,
    // and -0.0001 loses its sign along with its digits. The summary below keeps four decimals
    // whatever that setting is.
    EXPECT_EQ(view.texts[1007], L"1.235");
    EXPECT_EQ(view.texts[1008], L"0.000");
    EXPECT_EQ(view.texts[1004], L" " + Res(20390) + L"  :  7\n " + Res(20234) + L"  :  12.5000\n " +
                                    Res(20190) + L"  :  -3000.2500\n");
}

// The kernel answers -1 and fills nothing, so the zeros come from the cleared pack. The values
// take the two decimals asked for here, the summary its usual four.
TEST(ColDetailTest, TheStubKernelShowsZeros) {
    FakeColKernel kernel;
    FakeColView view(kernel.calls);
    CQxColDetail dialog(kernel, 2);
    dialog.Init(view, 0);
    EXPECT_EQ(view.texts[1007], L"0.00");
    EXPECT_EQ(view.texts[1008], L"0.00");
    EXPECT_EQ(view.texts[1004], L" " + Res(20390) + L"  :  0\n " + Res(20234) + L"  :  0.0000\n " +
                                    Res(20190) + L"  :  0.0000\n");
}

TEST(ColDetailTest, ValuesOfAnySizeAreShownWhole) {
    // The largest length a kernel may hand over (a "none" marker, say) takes over 300 digits.
    const double huge = 1.5e300;
    // 1.5e300 has 301 digits before the point, so with the point and four decimals it takes 306
    // characters and fits in 512.
    char expected[512];
    std::snprintf(expected, sizeof expected, "%.3f", huge);
    const std::wstring wide(expected, expected + std::strlen(expected));
    EXPECT_EQ(CQxColDetail::LengthText(huge, 3), wide);

    FakeColKernel kernel;
    kernel.fill = true;
    kernel.lengths[2] = huge;
    FakeColView view(kernel.calls);
    CQxColDetail dialog(kernel, 3);
    dialog.Init(view, 1);
    // The buffer can be reused because the first text has already been copied into wide.
    std::snprintf(expected, sizeof expected, "%.4f", huge);
    EXPECT_EQ(view.texts[1004], L" " + Res(20390) + L"  :  7\n " + Res(20234) + L"  :  " +
                                    std::wstring(expected, expected + std::strlen(expected)) + L"\n " +
                                    Res(20190) + L"  :  0.0000\n");
}

TEST(ColDetailTest, InitReadsThenPreparesThePreviewAndPlacesTheTool) {
    FakeColKernel kernel;
    FakeColView view(kernel.calls);
    CQxColDetail dialog(kernel, 3);
    dialog.Init(view, 5);
    EXPECT_EQ(kernel.calls,
              (std::vector<std::string>{"get 5", "preview data 5", "init preview 65536", "view operation",
                                        "clear tool", "set tool 5", "redraw views"}));
    // The caption bar keeps only zoom, move and fit.
    EXPECT_EQ(view.flags, (1u << 28) | (1u << 31));
}

TEST(ColDetailTest, EndingStopsThePreviewAndFreesItsKernelView) {
    FakeColKernel kernel;
    FakeColView view(kernel.calls);
    CQxColDetail dialog(kernel, 3);
    dialog.Init(view, 5);
    // Drops what Init logged, so that only the calls made by End are compared.
    kernel.calls.clear();
    dialog.End(view);
    // Redrawing stops before the kernel view is released, so no redraw can use a view that is
    // gone. The 4 is the number InitPreview set, and the kind is the same 65536 it was started
    // with.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"stop redraw", "term 4 65536"}));
}

TEST(ColDetailTest, APreviewThatFailsShowsTheMessagesAndIsNotFreed) {
    FakeColKernel kernel;
    FakeColView view(kernel.calls);
    view.previewAnswer = -1;
    CQxColDetail dialog(kernel, 3);
    dialog.Init(view, 2);
    // The messages take the place of the view operation. The steps after it run as usual, so a
    // missing preview does not keep the tool from being placed.
    EXPECT_EQ(kernel.calls,
              (std::vector<std::string>{"get 2", "preview data 2", "init preview 65536", "messages",
                                        "clear tool", "set tool 2", "redraw views"}));
    kernel.calls.clear();
    dialog.End(view);
    // The view number is still -1, so there is no term call, but redrawing is stopped in either
    // case.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"stop redraw"}));
}

} // namespace
