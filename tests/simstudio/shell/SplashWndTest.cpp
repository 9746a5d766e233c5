// The start-up splash (titles, placement, the title font's fit, the dialogs it steps aside for, its
// close at the first job's end) and the about box's texts.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/AboutBox.h"
#include "simstudio/shell/SimstudioAppServices.h"
#include "simstudio/shell/SplashWnd.h"
#include "simstudio/shell/SupportArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ShellMessage;

// Takes the place of the real window, picture and text loading behind the splash. A test sets the
// answers (picture, its size, scale) before CreateSplash and afterwards reads what the splash
// asked for. The flags hold the latest state rather than a history of calls; only redraws is a
// count.
class SplashSurfaceFake : public ISplashSurface {
public:
    // When false, LoadPicture reports failure although it still fills in the size, so the splash
    // has to go by the return value.
    bool picture = true;
    int pictureWidth = 576, pictureHeight = 192;
    int requestedPicture = 0;
    bool created = false, shown = false, topmost = false, destroyed = false;
    // The start position of -1 lies outside what centring gives here, so a window that was never
    // placed cannot pass for a centred one.
    int x = -1, y = -1, redraws = 0;
    // Width per character and point, and height per point, of the measured title lines.
    double charWidthPerPoint = 0.5, heightPerPoint = 1.0;
    // Multiplies the height limit of a title line: 12 pixels at 1.0, 18 at 1.5, 48 at 4.0.
    double scale = 1.0;
    CQxSplashWnd* owner = nullptr;

    void SetOwner(CQxSplashWnd* splash) override { owner = splash; }
    bool LoadPicture(int id, int& width, int& height) override {
        requestedPicture = id;
        width = pictureWidth;
        height = pictureHeight;
        return picture;
    }
    void ScreenSize(int& width, int& height) override {
        width = 1920;
        height = 1080;
    }
    // Succeeds whatever it is given and drops the window size. The visible flag goes straight into
    // shown, so shown can already be true before any call of Show.
    bool CreateWindow(int atX, int atY, int, int, bool visible) override {
        x = atX, y = atY;
        created = true;
        shown = visible;
        return true;
    }
    void SetTopmost(bool on) override { topmost = on; }
    void Show(bool show) override { shown = show; }
    bool IsShown() const override { return shown; }
    void Redraw() override { ++redraws; }
    // Also clears shown, as a destroyed window is no longer visible. A test that wants to know
    // whether the splash was hidden earlier must therefore look before the close.
    void DestroyWindow() override { destroyed = true, shown = false; }
    // Text grows linearly with the point size, which lets the fit be worked out by hand: 13
    // characters at 10 points are 0.5 * 10 * 13 = 65 pixels wide and 10 high. The casts drop any
    // fraction.
    void MeasureTitle(int points, const std::wstring& text, int& width, int& height) override {
        width = static_cast<int>(charWidthPerPoint * points * static_cast<double>(text.size()));
        height = static_cast<int>(heightPerPoint * points);
    }
    double VerticalScale() override { return scale; }
    // Puts the id into the text, so a test can tell which string was loaded without needing the
    // program's resources.
    std::wstring LoadText(std::uint32_t id) override { return L"text " + std::to_wstring(id); }
};

TEST(SplashWnd, EditionTitleReleaseAndPictureFollowTheEdition) {
    struct Case {
        std::uint32_t mode, batch;
        const wchar_t* title;
        int picture;
    } cases[] = {
        {ProductMode::kTool, 0, L"TOOLvorl(x64)", 474},
        {ProductMode::kTurn, 0, L"TURNvorl(x64)", 474},
        {ProductMode::kSolid, 0, L"SOLIDvorl(x64)", 474},
        {ProductMode::kTirso, 0x20000, L"TIRSOvorl(x64) / Batch", 474},
        {ProductMode::kKiv, 0, L"x64", 475},
        {ProductMode::kVorn, 0x10000, L"x64 / Batch", 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SplashSurfaceFake surface;
        CQxSplashWnd splash(c.mode, c.batch, true);
        EXPECT_EQ(splash.EditionTitle(), c.title);
        EXPECT_EQ(splash.ReleaseText(), L"R0.3");
        // The picture is requested during CreateSplash and not in the constructor's checks above,
        // so the creation has to succeed before requestedPicture means anything.
        ASSERT_EQ(splash.CreateSplash(&surface, 0), 1);
        EXPECT_EQ(surface.requestedPicture, c.picture);
    }
}

TEST(SplashWnd, CreationCentresTheWindowAndSetsItsStartText) {
    SplashSurfaceFake surface;
    CQxSplashWnd splash(ProductMode::kTool, 0, true);
    ASSERT_EQ(splash.CreateSplash(&surface, 0), 1);
    // With the fake screen of 1920 by 1080 this gives x = 672 and y = 444.
    EXPECT_EQ(surface.x, (1920 - 576) / 2);
    EXPECT_EQ(surface.y, (1080 - 192) / 2);
    EXPECT_EQ(splash.ProgressText(), L"text 40055");
    // The surface must know its splash after creation, since the link from window back to splash
    // runs through SetOwner.
    EXPECT_EQ(surface.owner, &splash);
    splash.SetProgress(40057);
    EXPECT_EQ(splash.ProgressText(), L"text 40057");
    EXPECT_GT(surface.redraws, 0) << "a new step is drawn at once";
}

TEST(SplashWnd, ShowFlagAndExternalStartDecideVisibilityTopmostAndTheHiddenMark) {
    // The mark tells a splash held back by an outside start from one that was switched off: with
    // show false, external 0 gives neither topmost nor mark, while external 0x1 gives both and the
    // window still stays invisible.
    struct Case {
        const char* name;
        bool show;
        std::uint32_t external;
        bool visible, topmost, mark;
    } cases[] = {
        {"shown", true, 0, true, true, false},
        {"hidesplash", false, 0, false, false, false},
        {"bracketed tool list", false, 0x1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplashSurfaceFake surface;
        CQxSplashWnd splash(ProductMode::kTool, 0, c.show);
        ASSERT_EQ(splash.CreateSplash(&surface, c.external), 1);
        splash.ShowSplash();
        EXPECT_EQ(surface.shown, c.visible);
        EXPECT_EQ(surface.topmost, c.topmost);
        EXPECT_EQ(splash.Topmost(), c.topmost);
        EXPECT_EQ(splash.HiddenMark(), c.mark);
    }
}

TEST(SplashWnd, WithoutItsPictureThereIsNoWindowAndTheStartGoesOn) {
    SplashSurfaceFake surface;
    surface.picture = false;
    CQxSplashWnd splash(ProductMode::kKiv, 0, true);
    // A missing picture is reported as 0, and the surface is never asked for a window.
    EXPECT_EQ(splash.CreateSplash(&surface, 0), 0);
    EXPECT_FALSE(surface.created);
    EXPECT_FALSE(splash.HasWindow());
    // From here on each call meets a splash without a window and must pass without touching the
    // surface. HideForDialog answers false because there was nothing to hide.
    splash.ShowSplash();
    splash.SetProgress(40058);
    EXPECT_FALSE(splash.HideForDialog());
    splash.CloseSplash();
    EXPECT_FALSE(surface.destroyed);
    EXPECT_EQ(surface.redraws, 0);
}

TEST(SplashWnd, TheTitleFontIsTheLargestSizeThatFitsBothLines) {
    // The title "TOOLvorl(x64)" (13 characters) is the wider line: at p points 6.5 p pixels wide,
    // p pixels high. Width limit 576 - 32 = 544, height limit 12 * 1.5 = 18: 18 points fit, 20 do
    // not (too high).
    SplashSurfaceFake surface;
    // Set before the first PaintLayout, because the title size is worked out there and then kept.
    surface.scale = 1.5;
    CQxSplashWnd splash(ProductMode::kTool, 0, true);
    ASSERT_EQ(splash.CreateSplash(&surface, 0), 1);
    CQxSplashWnd::Layout layout = splash.PaintLayout();
    EXPECT_EQ(layout.titlePoints, 18);
    EXPECT_EQ(layout.lineHeight, 18);
    // The title's lower edge is fixed at 154 and its top follows from the line height, giving 136
    // to 154. The release line sits one line higher, at 116 to 134. Both are 556 - 12 = 544 pixels
    // wide, the same as the width limit.
    EXPECT_EQ(layout.title, (SplashRect{12, 154 - 18, 556, 154}));
    EXPECT_EQ(layout.release, (SplashRect{12, 152 - 36, 556, 152 - 18}));
    EXPECT_EQ(layout.progress, (SplashRect{12, 158, 564, 182}));

    // A narrow picture: the width stops the growth.
    SplashSurfaceFake narrow;
    narrow.pictureWidth = 32 + 70; // 10 points (65 px) fit, 12 points (78 px) do not
    // Raises the height limit to 48 pixels, so that only the width can stop the growth at 10
    // points.
    narrow.scale = 4.0;
    CQxSplashWnd small(ProductMode::kTool, 0, true);
    ASSERT_EQ(small.CreateSplash(&narrow, 0), 1);
    EXPECT_EQ(small.PaintLayout().titlePoints, 10);

    // Not even 8 points fit: the fallback 6 points and the height limit as the line height.
    SplashSurfaceFake tiny;
    // Leaves 40 - 32 = 8 pixels of width, while the title needs 0.5 * 8 * 13 = 52 at 8 points. The
    // scale stays 1.0, hence the line height of 12 below.
    tiny.pictureWidth = 40;
    CQxSplashWnd none(ProductMode::kTool, 0, true);
    ASSERT_EQ(none.CreateSplash(&tiny, 0), 1);
    layout = none.PaintLayout();
    EXPECT_EQ(layout.titlePoints, 6);
    EXPECT_EQ(layout.lineHeight, 12);
    // Measured once: later paints keep the size even when the measurement would change.
    tiny.pictureWidth = 2000;
    EXPECT_EQ(none.PaintLayout().titlePoints, 6);
}

TEST(SplashWnd, ClosingATopmostSplashMarksItHiddenAndDestroysTheWindow) {
    SplashSurfaceFake surface;
    CQxSplashWnd splash(ProductMode::kTool, 0, true);
    ASSERT_EQ(splash.CreateSplash(&surface, 0), 1);
    splash.CloseSplash();
    EXPECT_TRUE(surface.destroyed);
    EXPECT_FALSE(surface.topmost);
    // Closing sets the same mark as hiding does, so after CloseSplash the mark no longer tells
    // whether the splash had been hidden before.
    EXPECT_TRUE(splash.HiddenMark());
    EXPECT_FALSE(splash.HasWindow());
}

// The frame's error rows, with a look at the splash while the dialog writes them.
class WatchedOutput : public CapturedOutput {
public:
    std::function<void()> onErr;
    void Err(const std::wstring& line) override {
        // The hook runs before the row is stored, and only if one is set, since calling an empty
        // std::function throws.
        if (onErr) onErr();
        CapturedOutput::Err(line);
    }
};

// Joins a real CMainFrame to the fake kernel and the fake splash surface. The tests start a job,
// pump the frame's queue until it is worked off, and then look at what happened to the splash.
class SplashFrameTest : public ::testing::Test {
protected:
    // Only raised matters here; timers do nothing and the mouse is never captured.
    struct Window : IFrameWindow {
        int raised = 0;
        void StartTimer(unsigned, unsigned) override {}
        void StopTimer(unsigned) override {}
        bool MouseCaptured() const override { return false; }
        void BringToForeground() override { ++raised; }
    };
    // Kernel, host and output must stay declared above the frame: members are built in this order,
    // and the frame's constructor takes all three.
    FakeKernel kernel;
    RecordingHost host;
    WatchedOutput out;
    CMainFrame frame{kernel, host, out};
    Window window;
    SplashSurfaceFake surface;

    // The window's messages go through the frame's own queue, which the pump reads.
    void SetUp() override { frame.AttachWindow(&window, &frame.Queue()); }
};

TEST_F(SplashFrameTest, TheFirstJobsEndClosesTheSplashOnce) {
    struct Case {
        const char* name;
        bool show;
        std::uint32_t external;
        int raised;
    } cases[] = {{"shown splash", true, 0, 0}, {"hidden by an outside start", false, 0x1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is shared by both passes, so the count has to start again from zero.
        window.raised = 0;
        // Surface and splash live for one pass only, while the frame is handed just the splash's
        // address. It must have let go of it by the end of the pass, which the StartupSplash check
        // confirms.
        SplashSurfaceFake s;
        CQxSplashWnd splash(ProductMode::kTool, 0, c.show);
        ASSERT_EQ(splash.CreateSplash(&s, c.external), 1);
        frame.SetStartupSplash(&splash);
        ASSERT_TRUE(frame.StartReset());
        Pump(frame);
        EXPECT_TRUE(s.destroyed);
        EXPECT_EQ(frame.StartupSplash(), nullptr);
        // A splash closed while shown also carries the hidden mark afterwards, yet the frame must
        // stay where it is, so the choice depends on the state before the close.
        EXPECT_EQ(window.raised, c.raised) << "only a splash hidden meanwhile brings the frame forward";
        // Cleared by hand so that a second DestroyWindow during the next job would show up.
        s.destroyed = false;
        ASSERT_TRUE(frame.StartReset());
        Pump(frame);
        EXPECT_FALSE(s.destroyed) << "later jobs leave it alone";
    }
}

TEST_F(SplashFrameTest, TheMessageDialogHidesTheSplashAndShowsItAgain) {
    CQxSplashWnd splash(ProductMode::kTool, 0, true);
    ASSERT_EQ(splash.CreateSplash(&surface, 0), 1);
    splash.ShowSplash();
    frame.SetStartupSplash(&splash);
    kernel.errors = {FakeKernel::Message(L"first", 2)};
    // Starts as true so that the test fails if no error row is ever written and the hook never
    // runs.
    bool shownDuringDialog = true;
    // The dialog drains the error queue: the splash is looked at while the first row is written.
    out.onErr = [&] { shownDuringDialog = surface.shown; };
    // The run meets the queued kernel error, which brings up the message dialog while the job is
    // still going on.
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    Pump(frame);
    EXPECT_FALSE(out.err.empty());
    // Uses the value caught during the dialog, because surface.shown is false by now anyway: the
    // job's end has destroyed the window.
    EXPECT_FALSE(shownDuringDialog);
    EXPECT_TRUE(splash.HiddenMark());
    // The job's end then closes it, and as it was hidden the frame comes forward.
    EXPECT_TRUE(surface.destroyed);
    EXPECT_EQ(window.raised, 1);
}

TEST(AboutBox, ProductAndVersionLinesOfEachEdition) {
    struct Case {
        std::uint32_t mode;
        const char* edition;
        const wchar_t* product;
        const wchar_t* version;
    } cases[] = {
        {ProductMode::kTool, "TOOL", L"MILVOX TOOLvorl 2025 R0.3 x64", L"Version 27.0.3"},
        {ProductMode::kKiv, "Kiv", L"MILVOX Kiv 2025 R0.3 x64", L"Version 14.0.3"},
        {ProductMode::kVorn, "Vorn", L"MILVOX Vorn 2025 R0.3 x64", L"Version 7.0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // Widens the edition name character by character, which is enough for the plain ASCII
        // names in the table.
        const std::wstring line =
            SupportProductLine(L"", std::wstring(c.edition, c.edition + std::strlen(c.edition)), c.mode);
        const AboutBoxTexts texts = MakeAboutBoxTexts(line, c.mode);
        EXPECT_EQ(texts.productLine, c.product);
        EXPECT_EQ(texts.versionLine, c.version);
    }
    // A given name replaces the whole product line; neither the edition nor the release is added
    // to it.
    EXPECT_EQ(
        MakeAboutBoxTexts(SupportProductLine(L"Own name", L"TOOL", ProductMode::kTool), ProductMode::kTool)
            .productLine,
        L"Own name")
        << "an application named on the command line";
}

} // namespace
