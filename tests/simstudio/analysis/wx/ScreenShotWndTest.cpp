// The screenshot writer and capture on a private display: the files as written (a BMP against its
// byte image, PNG and JPEG by their signatures and read back), numbering on disk, scaling, the size
// dialog's corrections, and the capture of a frozen picture by mode and by a dragged rectangle.
#include "simstudio/analysis/wx/ScreenShot.h"
#include "simstudio/support/ToolkitSession.h"

#include "platform/FileSystem.h"

#include <wx/dcmemory.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace ScreenShotWndTest_cases {
namespace {

using namespace ScreenShot;
namespace fs = std::filesystem;

// Writes real image files into a folder of its own and reads them back. One group of tests calls
// WriteImage with a made-up picture and varies the type, name, ratio and size. Another gives
// CScreenShot a window rectangle and a frozen picture and runs it by mode or by a drag. That
// picture holds each pixel's own coordinates as its colour, so the first pixel of the result tells
// where the cut began. The size dialog and the capture of the live screen are tested apart from
// these.
std::vector<unsigned char> ReadBytes(const fs::path& p) {
    // A file that cannot be opened gives an empty vector, so the tests assert the size before they
    // take iterators into the bytes.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScreenShotWnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        // The process number and the test's name keep runs side by side out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("screenshot_test_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The names written depend on the files already there, so anything left under this name
        // has to go first.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Folder and file name are simply joined, so the folder has to end with a slash.
        settings.folder = folder.wstring() + L"/";
        settings.nameTemplate = L"Image";
        settings.extension = L".png";
        settings.mimeType = L"image/png";
    }
    void TearDown() override {
        // The folder's name is still empty after a skipped SetUp, and then there is nothing to
        // remove.
        if (!folder.empty()) fs::remove_all(folder);
    }
    // A picture: red top-left, green top-right, blue below.
    static wxImage Picture(int width, int height) {
        wxImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Integer halves: at 101 by 51 the coloured part is rows 0 to 24, and red ends at
                // column 49.
                if (y < height / 2)
                    image.SetRGB(x, y, x < width / 2 ? 255 : 0, x < width / 2 ? 0 : 255, 0);
                else
                    image.SetRGB(x, y, 0, 0, 255);
            }
        return image;
    }
    fs::path folder;
    CaptureSettings settings;
};

TEST_F(ScreenShotWnd, BmpMatchesItsByteImage) {
    // Two pixels take 6 bytes, padded to 8; with 54 bytes of headers the file has 62.
    wxImage image(2, 1);
    image.SetRGB(0, 0, 0x11, 0x22, 0x33);
    image.SetRGB(1, 0, 0x44, 0x55, 0x66);
    settings.extension = L".bmp";
    settings.mimeType = L"IMAGE/BMP"; // the writer is looked up ignoring case
    std::wstring written;
    ASSERT_EQ(WriteImage(image, settings, {}, &written), kResultDone);
    EXPECT_EQ(written, settings.folder + L"Image.bmp");
    const std::vector<unsigned char> bytes = ReadBytes(folder / "Image.bmp");
    // 24-bit, bottom-up rows padded to four bytes, pixels as blue, green, red.
    const std::vector<unsigned char> header = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                          // file header
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,             // size, width, height, planes, bits, BI_RGB
    };
    ASSERT_EQ(bytes.size(), 62u);
    // The first 34 bytes and the pixels from byte 54 on are compared; bytes 34 to 53 of the info
    // header are left open.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 34), header);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 54, bytes.end()),
              (std::vector<unsigned char>{0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0}));
}

// A folder named in Shift-JIS ("部品"), as a folder listing gives it: the picture lands in it and the
// next one is numbered on.
TEST_F(ScreenShotWnd, AFolderNameThatIsNotUtf8TakesThePicture) {
    // The path is built from raw bytes that are not valid UTF-8, so the name survives only if the
    // conversion to wide text and back keeps each byte.
    const fs::path sjis = folder / "\x95\x94\x95\x69";
    fs::create_directories(sjis);
    settings.folder = platform::WideFromNative(sjis.string()) + L"/";
    std::wstring written;
    ASSERT_EQ(WriteImage(Picture(8, 4), settings, {}, &written), kResultDone);
    EXPECT_EQ(written, settings.folder + L"Image.png");
    const std::vector<unsigned char> png = ReadBytes(sjis / "Image.png");
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::vector<unsigned char>(png.begin(), png.begin() + 8),
              (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    ASSERT_EQ(WriteImage(Picture(8, 4), settings, {}, &written), kResultDone);
    // rfind with start 0 tests for a prefix. Comparing native bytes shows that the second picture
    // went into the same folder.
    EXPECT_EQ(platform::NativePath(written).rfind(sjis.string() + "/Image", 0), 0u);
    EXPECT_NE(written, settings.folder + L"Image.png");
    EXPECT_TRUE(fs::is_regular_file(platform::NativePath(written)));
}

TEST_F(ScreenShotWnd, FormatsNumberingAndScaling) {
    const wxImage image = Picture(101, 51);
    // Half of 101 by 51 is cut to whole pixels, giving 50 by 25.
    settings.widthRatio = 50;
    settings.heightRatio = 50;
    ASSERT_EQ(WriteImage(image, settings, {}), kResultDone);
    // The same name again: existing files are not overwritten but get _1 and then _2.
    ASSERT_EQ(WriteImage(image, settings, {}), kResultDone);
    ASSERT_EQ(WriteImage(image, settings, {}), kResultDone);
    EXPECT_TRUE(fs::exists(folder / "Image.png"));
    EXPECT_TRUE(fs::exists(folder / "Image_1.png"));
    EXPECT_TRUE(fs::exists(folder / "Image_2.png"));
    const std::vector<unsigned char> png = ReadBytes(folder / "Image.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<unsigned char>(png.begin(), png.begin() + 8),
              (std::vector<unsigned char>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    wxImage back;
    ASSERT_TRUE(back.LoadFile(wxString((folder / "Image.png").string()), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(back.GetWidth(), 50);
    EXPECT_EQ(back.GetHeight(), 25);
    EXPECT_EQ(back.GetRed(2, 2), 255) << "the picture is scaled, not cropped";
    // Pixel (45, 22) comes from about (90, 44) in the source, which is blue. A mere crop would
    // show source row 22, still in the red part.
    EXPECT_EQ(back.GetBlue(45, 22), 255);

    settings.extension = L".jpg";
    settings.mimeType = L"image/jpeg";
    // An empty template is allowed: the first file is just the extension, ".jpg", and the next is
    // "_1.jpg".
    settings.nameTemplate = L"";
    ASSERT_EQ(WriteImage(image, settings, {}), kResultDone);
    const std::vector<unsigned char> jpg = ReadBytes(folder / ".jpg");
    ASSERT_GT(jpg.size(), 3u);
    EXPECT_EQ(std::vector<unsigned char>(jpg.begin(), jpg.begin() + 3), (std::vector<unsigned char>{0xFF, 0xD8, 0xFF}));
    ASSERT_EQ(WriteImage(image, settings, {}), kResultDone);
    EXPECT_TRUE(fs::exists(folder / "_1.jpg"));

    // Ratio 1 of a picture narrower than 100 pixels writes nothing.
    settings.widthRatio = 1;
    settings.mimeType = L"image/png";
    settings.extension = L".png";
    settings.nameTemplate = L"small";
    // One percent of 99 is 0 in whole pixels, so there is no picture to write; a width of 100
    // would still give 1.
    EXPECT_EQ(WriteImage(Picture(99, 10), settings, {}), kResultNone);
    EXPECT_FALSE(fs::exists(folder / "small.png"));
    settings.mimeType = L"image/x-none";
    settings.widthRatio = 100;
    EXPECT_EQ(WriteImage(image, settings, {}), kResultNone) << "no writer for the type";
}

TEST_F(ScreenShotWnd, AskedSizeAndTemplateTags) {
    settings.askEachTime = true;
    settings.nameTemplate = L"Shot_&[Date]";
    WriteContext context;
    // Years in a tm count from 1900 and months from 0, so 125, an unset month and day 2 give
    // 20250102 in the file name.
    context.now.tm_year = 125;
    context.now.tm_mday = 2;
    long askedWidth = 0;
    // Returning no size means that the user cancelled: nothing is written, and the width put
    // forward is recorded as the picture's own 40.
    context.askSize = [&](long width, long) -> std::optional<std::pair<long, long>> {
        askedWidth = width;
        return std::nullopt;
    };
    EXPECT_EQ(WriteImage(Picture(40, 20), settings, context), kResultNone);
    EXPECT_EQ(askedWidth, 40);
    context.askSize = [](long, long) -> std::optional<std::pair<long, long>> { return std::pair{8L, 6L}; };
    // The answer of 8 by 6 is taken as it is, even though it does not keep the picture's 2 to 1
    // shape. The name has no number, as the cancelled attempt left no file.
    ASSERT_EQ(WriteImage(Picture(40, 20), settings, context), kResultDone);
    wxImage back;
    ASSERT_TRUE(back.LoadFile(wxString((folder / "Shot_20250102.png").string()), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(back.GetWidth(), 8);
    EXPECT_EQ(back.GetHeight(), 6);
}

TEST_F(ScreenShotWnd, RatioDialogCorrectsAndLinks) {
    RememberedSize remembered;
    StoredSettings stored;
    stored.flags = 0;
    stored.widthRatio = 50;
    stored.heightRatio = 25;
    remembered.InitOnce(stored);
    CScreenShotRatio dialog(nullptr, remembered, 300, 200);
    auto* width = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(2474));
    auto* height = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(2475));
    ASSERT_TRUE(width && height);
    // The label puts the height first: 25 percent of 200 is 50, and 50 percent of 300 is 150.
    EXPECT_EQ(dialog.FindWindow(2488)->GetLabel(), "50 x 150");
    // SetValue on a text field sends a change event, so the correction has already run when the
    // next line reads the field. 250 is cut to 200, and an empty field becomes 1.
    width->SetValue("250");
    EXPECT_EQ(width->GetValue(), "200");
    width->SetValue("");
    EXPECT_EQ(width->GetValue(), "1");
    EXPECT_EQ(height->GetValue(), "25") << "unlinked without keep aspect";
    dialog.Model().SetKeepAspect(true);
    // With the ratio now linked, the 50 is copied to the height, giving 150 by 100 from 300 by
    // 200.
    width->SetValue("50");
    EXPECT_EQ(height->GetValue(), "50");
    EXPECT_EQ(dialog.ResultWidth(), 150);
    EXPECT_EQ(dialog.ResultHeight(), 100);
    // The dialog works on the caller's object, so the choice remains there for the next use.
    EXPECT_TRUE(remembered.keepAspect);
    dialog.Destroy();
}

class CaptureFixture : public ScreenShotWnd {
protected:
    CScreenShot::Env Env() {
        CScreenShot::Env env;
        env.settings = settings;
        // Two monitors of 100 by 80 stand side by side, together 200 by 80. A point on neither
        // gives an empty rectangle.
        env.monitorAt = [](long x, long y) {
            const Rect left{0, 0, 100, 80}, right{100, 0, 200, 80};
            if (left.Contains(x, y)) return left;
            if (right.Contains(x, y)) return right;
            return Rect{};
        };
        // Counts the calls that bring the pointer back; one capture has to make exactly one.
        env.showCursor = [this] { ++cursorShows; };
        return env;
    }
    // A frozen picture of the window: its x coordinate in red, its y coordinate in green.
    static wxBitmap Source(int width, int height) {
        // A colour channel holds at most 255, so larger pictures would no longer give unique
        // coordinates; the widest used here is 190.
        wxImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetRGB(x, y, static_cast<unsigned char>(x), static_cast<unsigned char>(y), 0);
        return wxBitmap(image);
    }
    int cursorShows = 0;
};

TEST_F(CaptureFixture, ModesCaptureTheirArea) {
    CScreenShot::Env env = Env();
    // In screen coordinates: 60 - 30 by 70 - 20 gives a picture of 30 by 50.
    env.activeViewArea = [] { return std::optional<Rect>(Rect{30, 20, 60, 70}); };
    CScreenShot view(kCmdActiveView, nullptr, env);
    view.SetWindowRect({10, 10, 190, 90});
    // The frozen picture has the window's size, 190 - 10 by 90 - 10, and its pixel (0, 0) lies at
    // screen point (10, 10).
    view.SetSource(Source(180, 80));
    ASSERT_EQ(view.Run(), kResultDone);
    EXPECT_EQ(cursorShows, 1);
    wxImage back;
    ASSERT_TRUE(back.LoadFile(wxString(fs::path(view.WrittenPath()).string()), wxBITMAP_TYPE_PNG));
    // The view's area cut to the monitors' work area, taken from the picture at window coordinates.
    EXPECT_EQ(back.GetWidth(), 30);
    EXPECT_EQ(back.GetHeight(), 50);
    // Screen point (30, 20) less the window's corner (10, 10) is pixel (20, 10), which the red and
    // green values confirm.
    EXPECT_EQ(back.GetRed(0, 0), 20);
    EXPECT_EQ(back.GetGreen(0, 0), 10);

    env.activeViewArea = [] { return std::optional<Rect>(); };
    CScreenShot none(kCmdActiveView, nullptr, env);
    none.SetWindowRect({10, 10, 190, 90});
    none.SetSource(Source(180, 80));
    EXPECT_EQ(none.Run(), kResultNone) << "no active view";
    // A command that is none of the capture modes ends without a result, even with no rectangle or
    // picture set.
    CScreenShot unknown(33247, nullptr, env);
    EXPECT_EQ(unknown.Run(), kResultNone);

    CScreenShot main(kCmdMainWindow, nullptr, Env());
    main.SetWindowRect({10, 10, 190, 90});
    main.SetSource(Source(180, 80));
    ASSERT_EQ(main.Run(), kResultDone);
    ASSERT_TRUE(back.LoadFile(wxString(fs::path(main.WrittenPath()).string()), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(back.GetWidth(), 180);
    // The window reaches down to 90 but the monitors end at 80, so 80 - 10 leaves 70 rows.
    EXPECT_EQ(back.GetHeight(), 70) << "the monitors' merged work area ends at 80";
}

TEST_F(CaptureFixture, DraggedRectangle) {
    CScreenShot drag(kCmdInteractive, nullptr, Env());
    // The window's corners lie on both monitors.
    drag.SetWindowRect({0, 0, 190, 75});
    // The window starts at (0, 0), so screen and picture coordinates are the same in this test.
    drag.SetSource(Source(190, 75));
    // A click without movement selects nothing.
    drag.BeginDrag(wxPoint(20, 20));
    EXPECT_EQ(drag.EndDrag(), kResultNone);
    // Within the start monitor, backwards.
    drag.BeginDrag(wxPoint(50, 40));
    drag.DragTo(wxPoint(30, 10));
    // The drag runs up and to the left; the corners are put in order, so left stays below right
    // and top below bottom.
    EXPECT_EQ(drag.Selection(), (Rect{30, 10, 50, 40}));
    // Ending on the other monitor: clipped to the merged area only.
    drag.DragTo(wxPoint(150, 60));
    // The start point (50, 40) stays fixed while the other corner moves, so the selection now lies
    // on the opposite side of it and crosses the edge at 100.
    EXPECT_EQ(drag.Selection(), (Rect{50, 40, 150, 60}));
    ASSERT_EQ(drag.EndDrag(), kResultDone);
    wxImage back;
    ASSERT_TRUE(back.LoadFile(wxString(fs::path(drag.WrittenPath()).string()), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(back.GetWidth(), 100);
    EXPECT_EQ(back.GetHeight(), 20);
    EXPECT_EQ(back.GetRed(0, 0), 50);
    EXPECT_EQ(back.GetGreen(0, 0), 40);
}

TEST_F(ScreenShotWnd, CapturesTheScreenUnderAWindow) {
    // Without a border the red background fills the window's whole rectangle, so its centre is
    // certain to be red.
    auto* window = new wxFrame(nullptr, wxID_ANY, "red", wxPoint(40, 40), wxSize(120, 90), wxBORDER_NONE);
    window->SetBackgroundColour(wxColour(255, 0, 0));
    window->Show();
    window->Raise();
    window->Update();
    // Showing a window takes a round trip to the X server, so the test waits before the screen is
    // read.
    simtest::ToolkitSession::SettleFor(200);
    const wxRect r = window->GetScreenRect();
    // wxRect's right and bottom are the last pixels inside, while the capture's rectangle ends one
    // past them, hence the added 1.
    const wxBitmap shot = CaptureScreen({r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1});
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(shot.GetWidth(), r.GetWidth());
    const wxImage image = shot.ConvertToImage();
    EXPECT_EQ(image.GetRed(r.GetWidth() / 2, r.GetHeight() / 2), 255);
    EXPECT_EQ(image.GetGreen(r.GetWidth() / 2, r.GetHeight() / 2), 0);
    // An empty rectangle gives an invalid bitmap, which callers have to test with IsOk.
    EXPECT_FALSE(CaptureScreen(Rect{}).IsOk());
    window->Destroy();
    simtest::ToolkitSession::Settle();
}

// The interactive mode as the user drives it: the frozen picture shown, a drag with the left button,
// or a key that cancels.
TEST_F(CaptureFixture, InteractiveDragAndCancel) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "key" : "drag");
        CScreenShot shot(kCmdInteractive, nullptr, Env());
        shot.SetWindowRect({0, 0, 190, 75});
        shot.SetSource(Source(190, 75));
        // The events go straight to the dialog's handler, so neither the real pointer nor the
        // keyboard focus matters.
        auto send = [&shot](wxEventType type, int x, int y) {
            wxMouseEvent e(type);
            e.SetPosition(wxPoint(x, y));
            e.SetEventObject(&shot);
            shot.GetEventHandler()->ProcessEvent(e);
        };
        // Run blocks in its modal loop, so the input is queued beforehand and delivered from
        // inside that loop. Capturing by reference works because Run returns before the captured
        // objects go out of scope.
        wxTheApp->CallAfter([&] {
            if (cancel) {
                wxKeyEvent key(wxEVT_CHAR_HOOK);
                key.m_keyCode = 'A';
                shot.GetEventHandler()->ProcessEvent(key);
                return;
            }
            send(wxEVT_LEFT_DOWN, 10, 12);
            send(wxEVT_MOTION, 40, 30);
            send(wxEVT_LEFT_UP, 40, 30);
        });
        // A dialog that ignored the events would otherwise wait for ever.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&shot](wxTimerEvent&) {
            // EndModal is valid only while the dialog is modal, so a late tick must do nothing.
            if (shot.IsModal()) shot.EndModal(wxID_ABORT);
        });
        guard.StartOnce(5000);
        const int result = shot.Run();
        // Stopped as soon as Run returns, since the handler refers to a dialog that ends with this
        // round.
        guard.Stop();
        if (cancel) {
            EXPECT_EQ(result, kResultNone);
            // A cancelled capture leaves the path empty, so no file name can be mistaken for a
            // result.
            EXPECT_TRUE(shot.WrittenPath().empty());
        } else {
            ASSERT_EQ(result, kResultDone);
            wxImage back;
            ASSERT_TRUE(back.LoadFile(wxString(fs::path(shot.WrittenPath()).string()), wxBITMAP_TYPE_PNG));
            // The drag from (10, 12) to (40, 30) spans 30 by 18 pixels; the end point is not
            // included.
            EXPECT_EQ(back.GetWidth(), 30);
            EXPECT_EQ(back.GetHeight(), 18);
            EXPECT_EQ(back.GetRed(0, 0), 10);
        }
    }
    simtest::ToolkitSession::Settle();
}

} // namespace
} // namespace ScreenShotWndTest_cases
