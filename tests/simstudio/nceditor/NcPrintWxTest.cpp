// NC printing on the toolkit, headless: a program printed to a PostScript file, the print setup
// dialog's boxes and field insertion, the preview frame's page commands, zoom and scrolling, and the
// NC panes' print and preview commands.
#include "NcEditorTestSupport.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/nceditor/NcPrint.h"
#include "simstudio/nceditor/NcPrintSetupModel.h"
#include "simstudio/nceditor/wx/NcPrintFrame.h"
#include "simstudio/nceditor/wx/NcPrintSetup.h"
#include "simstudio/nceditor/wx/NcPrintWx.h"
#include "simstudio/nceditor/wx/NcStatManager.h"
#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/uikit/wx/QxControls.h"

#include "nckernel/NcDataManager.h"

#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/dcps.h>
#include <wx/frame.h>
#include <wx/scrolbar.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace {

using namespace QXNCPRINT;

// The toolkit's owner with the printer replaced by PostScript files and the dialogs scripted.
struct FileHost : CNcPrintHostWx {
    // The base class gets the owner window, so the frame must outlive this host.
    explicit FileHost(wxWindow* owner) : CNcPrintHostWx(owner) { stored.NcPrintSpaces = L"20:20:20:20:8:1"; }

    // Opens a PostScript device directly, without a print dialog, and returns null when the
    // toolkit cannot set it up.
    std::unique_ptr<INcPrintDC> FileDC(const std::filesystem::path& path) {
        wxPrintData data;
        data.SetFilename(wxString(path.wstring()));
        data.SetPrintMode(wxPRINT_MODE_FILE);
        data.SetPaperId(wxPAPER_A4);
        auto dc = std::make_unique<wxPostScriptDC>(data);
        if (!dc->IsOk()) return nullptr;
        return std::make_unique<CNcPrintDCWx>(std::move(dc));
    }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    // What the print dialog gives for a printer that prints to a file.
    std::unique_ptr<INcPrintDC> RunPrintDialog() override {
        // Counted before the cancel check, so the number means dialogs shown and not jobs started.
        ++printDialogs;
        if (cancel) return nullptr;
        wxPrintData data;
        data.SetFilename(wxString(output.wstring()));
        data.SetPrintMode(wxPRINT_MODE_FILE);
        data.SetPaperId(wxPAPER_A4);
        // Medium quality stands for 600 pixels per inch, which the page sizes expected in the
        // tests rest on.
        data.SetQuality(wxPRINT_QUALITY_MEDIUM);
        return NcPrintJobDevice(data, GetOwnerWindow());
    }
    // With a current printer reported, a preview has no need to look for the default one.
    bool HasCurrentPrinter() override { return true; }
    std::unique_ptr<INcPrintDC> CreateCurrentPrinterDC() override {
        // A null device is how a test makes the opening of a preview fail.
        return noPrinter ? nullptr : FileDC(std::filesystem::temp_directory_path() / "ncprint-unused.ps");
    }
    int RunPrintSetup(NcPrintSetupValues& values) override {
        // The scripted answer changes only the column count, which is enough to force a new layout
        // with fewer pages.
        values.columns = 2;
        return kNcPrintIdOk;
    }
    EnvValues& StoredSettings() override { return stored; }
    void SaveStoredSettings() override { ++saves; }

    EnvValues stored;
    std::vector<std::wstring> errors;
    // The process id keeps test runs at the same time from writing to one file. TearDown removes
    // it.
    std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("ncprint-" + std::to_string(::getpid()) + ".ps");
    bool cancel = false;
    bool noPrinter = false;
    int printDialogs = 0;
    int saves = 0;
};

// A file that cannot be opened gives an empty string, so callers check for that first. Binary mode
// leaves the bytes as written.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts matches that do not overlap, as the search goes on behind each one: "aaaa" holds "aa"
// twice. The searched text must not be empty, or the position would never advance.
size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

class NcPrintWxTest : public nctest::EditorStoreTest {
protected:
    void SetUp() override {
        // The skip returns from this method before the owner and host exist, so both stay null.
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display or toolkit";
        EditorStoreTest::SetUp();
        // Made with new because toolkit windows are deleted through Destroy and not by their
        // creator.
        owner = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(400, 300));
        host = std::make_unique<FileHost>(owner);
    }
    void TearDown() override {
        // TearDown runs even after a skipped SetUp; without the same check it would use the null
        // host.
        if (!simtest::ToolkitSession::Ready()) return;
        std::error_code ignored;
        // The error code overload does not throw, and many tests never create the file.
        std::filesystem::remove(host->output, ignored);
        // The host goes before the window it was given.
        host.reset();
        owner->Destroy();
        // Destroy only marks a top level window for deletion, so pending events are worked off
        // before the base class takes down the rest.
        simtest::ToolkitSession::Settle();
        EditorStoreTest::TearDown();
    }
    // Each line carries its own number, so a test can tell which part of a program was printed:
    // Lines(2) gives "N1G01X1" and "N2G01X2", each ended by a newline.
    static std::string Lines(int count) {
        std::ostringstream text;
        for (int i = 1; i <= count; ++i)
            text << "N" << i << "G01X" << i << '\n';
        return text.str();
    }

    wxFrame* owner = nullptr;
    std::unique_ptr<FileHost> host;
    CNcBuffer buffer;
};

TEST_F(NcPrintWxTest, ProgramPrintsToAPostScriptFilePageByPage) {
    // The field texts are replaced for every page, which lets the checks below tell the first
    // page's header from the last one's.
    host->stored.NcPrintHeader[1] = L"&[File] &[Page]/&[Pages]";
    Open(buffer, Lines(130));
    CNcPrintPrinter printer(&buffer, L"/nc/progs/part.nc", host.get());
    // Open runs the print dialog and lays the program out; 1 means that the printer is ready for
    // Output.
    ASSERT_EQ(printer.Open(), 1) << (host->errors.empty() ? std::string() : "a layout message");
    const CNcPrintSettings& s = *printer.GetSettings();
    // The layout is made in the printer's pixels: A4 at 600 pixels per inch.
    EXPECT_EQ(s.m_nPageWidth, 4961);
    // 297 mm at 600 per inch is 297 / 25.4 * 600 = 7015.7, rounded to 7016; the width of 210 mm
    // gives 4960.6 and so 4961.
    EXPECT_EQ(s.m_nPageHeight, 7016);
    EXPECT_EQ(s.m_nLineHeight, 83);
    ASSERT_GE(printer.GetPageCount(), 2);
    // Nothing is drawn before this call; Open has only measured and divided the pages.
    printer.Output(nullptr);
    EXPECT_EQ(printer.GetJobState(), CNcPrintPrinter::kFinished);
    const std::string ps = ReadFile(host->output);
    ASSERT_FALSE(ps.empty());
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(ps.rfind("%!PS", 0), 0u);
    // The colon and blank after the word keep the "%%Pages:" comment out of the count.
    EXPECT_EQ(CountOf(ps, "%%Page: "), static_cast<size_t>(printer.GetPageCount()));
    // PostScript encloses strings in parentheses, so this also shows that the line was written as
    // one piece.
    EXPECT_NE(ps.find("(N1G01X1)"), std::string::npos);
    // Replayed in points: the left margin of 20 mm (472 pixels at 600 per inch) is 56.64 points.
    EXPECT_NE(ps.find("56.640000 "), std::string::npos);
    // The last program line shows that the output ran through to the final page.
    EXPECT_NE(ps.find("(N130G01X130)"), std::string::npos);
    const std::string pages = std::to_string(printer.GetPageCount());
    // The file field gives the bare name, although the printer was opened with a full path.
    EXPECT_NE(ps.find("(part.nc 1/" + pages + ")"), std::string::npos);
    EXPECT_NE(ps.find("(part.nc " + pages + "/" + pages + ")"), std::string::npos);
}

TEST_F(NcPrintWxTest, CancelledPrintDialogWritesNothing) {
    host->cancel = true;
    Open(buffer, Lines(3));
    CNcPrintPrinter printer(&buffer, L"p.nc", host.get());
    // A cancelled dialog gives 0 as a failure would, but without a message; the empty error list
    // below tells the two apart.
    EXPECT_EQ(printer.Open(), 0);
    // Output after an unsuccessful Open must do nothing, so callers need no check of their own.
    printer.Output(nullptr);
    EXPECT_FALSE(std::filesystem::exists(host->output));
    EXPECT_TRUE(host->errors.empty());
}

TEST_F(NcPrintWxTest, PaperCodesMatchTheToolkitsPaperIds) {
    EXPECT_EQ(NcPaperIdFromCode(9), wxPAPER_A4);
    EXPECT_EQ(NcPaperIdFromCode(1), wxPAPER_LETTER);
    EXPECT_EQ(NcPaperIdFromCode(5), wxPAPER_LEGAL);
    EXPECT_EQ(NcPaperIdFromCode(8), wxPAPER_A3);
    // Code 0 stands for no paper and gives no toolkit id.
    EXPECT_EQ(NcPaperIdFromCode(0), 0);
    // The device mode's codes run to 118, 48 and 49 being reserved; the toolkit names every one.
    const std::pair<int, int> beyondTheSheets[] = {
        {27, wxPAPER_ENV_DL},
        {43, wxPAPER_JAPANESE_POSTCARD},
        {47, wxPAPER_ENV_INVITE},
        {48, 0},
        {49, 0},
        {50, wxPAPER_LETTER_EXTRA},
        {66, wxPAPER_A2},
        {70, wxPAPER_A6},
        {77, wxPAPER_A4_ROTATED},
        {88, wxPAPER_B6_JIS},
        {118, wxPAPER_PENV_10_ROTATED},
        {119, 0},
    };
    for (const auto& [code, id] : beyondTheSheets)
        EXPECT_EQ(NcPaperIdFromCode(code), id) << code;
    // Going there and back for each code also proves that no two codes share a toolkit id, which a
    // look at single pairs would not show.
    for (int code = 1; code <= 118; ++code) {
        if (code == 48 || code == 49) continue;
        EXPECT_EQ(NcPaperCodeFromId(NcPaperIdFromCode(code)), code) << code;
    }
    // Ids without a code give 0, the same value that means no paper in the other direction.
    EXPECT_EQ(NcPaperCodeFromId(wxPAPER_NONE), 0);
    // Sheets the device mode has no code for keep their own size.
    EXPECT_EQ(NcPaperCodeFromId(wxPAPER_A0), 0);
}

TEST_F(NcPrintWxTest, PreviewDeviceReportsThePaperInThePrintersPixels) {
    // Sizes are the paper in tenths of a millimetre / 254 * resolution, rounded: A4 at 600 is 2100
    // / 254 * 600 = 4960.6, so 4961. Letter at 150 is 8.5 * 150 = 1275 by 11 * 150 = 1650. A
    // quality is either a toolkit constant or, when positive, the resolution itself, as in the
    // case with 360.
    struct Case {
        wxPaperSize paper;
        wxPrintOrientation orientation;
        int quality;
        int width, height, resolution;
    } cases[] = {
        // A4 is 2100 x 2970 tenths of a millimetre.
        {wxPAPER_A4, wxPORTRAIT, wxPRINT_QUALITY_HIGH, 9921, 14031, 1200},
        {wxPAPER_A4, wxPORTRAIT, wxPRINT_QUALITY_MEDIUM, 4961, 7016, 600},
        {wxPAPER_A4, wxLANDSCAPE, wxPRINT_QUALITY_MEDIUM, 7016, 4961, 600},
        {wxPAPER_LETTER, wxPORTRAIT, wxPRINT_QUALITY_DRAFT, 1275, 1650, 150},
        {wxPAPER_A4, wxPORTRAIT, 360, 2976, 4209, 360},
    };
    for (const Case& c : cases) {
        wxPrintData data;
        data.SetPaperId(c.paper);
        // Landscape exchanges width and height, so the third case mirrors the second.
        data.SetOrientation(c.orientation);
        data.SetQuality(c.quality);
        const auto dc = NcPrinterMetricsDevice(data);
        EXPECT_EQ(dc->GetDeviceCaps(INcPrintDC::kHorzRes), c.width) << c.paper << " " << c.quality;
        EXPECT_EQ(dc->GetDeviceCaps(INcPrintDC::kVertRes), c.height) << c.paper << " " << c.quality;
        EXPECT_EQ(dc->GetDeviceCaps(INcPrintDC::kLogPixelsX), c.resolution);
        EXPECT_EQ(dc->GetDeviceCaps(INcPrintDC::kLogPixelsY), c.resolution);
        // The device exists to be measured; a 0 from StartDoc keeps a job from being sent through
        // it.
        EXPECT_EQ(dc->StartDoc(L"x"), 0) << "the metrics device starts no job";
    }
}

TEST_F(NcPrintWxTest, PreviewOnTheToolkitsOwnPrinterOpensWithoutADialog) {
    // No printer chosen yet: the default one becomes current, with the stored paper when its name
    // is the stored printer's.
    NcResetCurrentPrinter();
    // Used only to learn the default printer's name, which the stored settings must carry for
    // their paper to apply.
    CNcPrintHostWx real(owner);
    NcPrinterInfo printer;
    ASSERT_TRUE(real.GetDefaultPrinter(printer));
    // The toolkit's own printer handling stays in use; only the settings and the error messages
    // are kept in memory, so the test changes no stored settings and shows no message box.
    struct StoredHost : CNcPrintHostWx {
        using CNcPrintHostWx::CNcPrintHostWx;
        EnvValues& StoredSettings() override { return values; }
        void SaveStoredSettings() override {}
        void ShowError(const std::wstring& text) override { errors.push_back(text); }
        EnvValues values;
        std::vector<std::wstring> errors;
    } host2(owner);
    host2.values.NcPrintSpaces = L"20:20:20:20:8:1";
    // With another name here the stored paper and orientation would not be taken over.
    host2.values.NcPrintName = printer.deviceName;
    host2.values.NcPrintPageSize = 11; // A5
    // 2 is landscape, as the orientation check below shows.
    host2.values.NcPrintOrientation = 2;
    Open(buffer, Lines(5));
    CNcPrintPreview preview(&buffer, L"p.nc", &host2);
    ASSERT_EQ(preview.Open(), 1) << (host2.errors.empty() ? std::string()
                                                          : wxString(host2.errors[0]).utf8_string());
    EXPECT_TRUE(NcHasCurrentPrinter());
    EXPECT_EQ(NcCurrentPrintData().GetPaperId(), wxPAPER_A5);
    EXPECT_EQ(NcCurrentPrintData().GetOrientation(), wxLANDSCAPE);
    const CNcPrintSettings& s = *preview.GetSettings();
    // The layout must have used the landscape sheet, not just stored it in the print data.
    EXPECT_GT(s.m_nPageWidth, s.m_nPageHeight);
    // The current printer is state outside the fixture, so it is cleared again for the tests that
    // follow.
    NcResetCurrentPrinter();
}

TEST_F(NcPrintWxTest, SetupDialogShowsTheValuesAndReadsThemBack) {
    NcPrintSetupValues values;
    values.fontSize = 12;
    values.lineSpacing = 2;
    values.columns = 3;
    values.columnGap = 12;
    values.texts[0] = L"left";
    values.texts[5] = L"&[Page]";
    CNcPrintSetup dialog(owner, values);
    EXPECT_EQ(dialog.GetTitle(), "Print Setup");
    EXPECT_EQ(dialog.GetSizeBox()->GetStringSelection(), "12");
    EXPECT_EQ(dialog.GetSizeBox()->GetCount(), 19u);
    // The spacing is stored as the index in the list, unlike the size and columns, which are
    // stored as the number shown.
    EXPECT_EQ(dialog.GetSpacingBox()->GetSelection(), 2);
    EXPECT_EQ(dialog.GetSpacingBox()->GetString(1), "1/4");
    EXPECT_EQ(dialog.GetColumnsBox()->GetStringSelection(), "3");
    EXPECT_EQ(dialog.GetGapBox()->GetValue(), "12");
    EXPECT_EQ(dialog.GetTextBox(0)->GetValue(), "left");
    EXPECT_EQ(dialog.GetTextBox(5)->GetValue(), "&[Page]");
    // The text boxes have fixed ids that menu notices refer to; box 1 is 1023 and box 2 is 1024.
    EXPECT_EQ(dialog.GetTextBox(2)->GetId(), 1024);

    dialog.GetSizeBox()->SetStringSelection("8");
    dialog.GetSpacingBox()->SetSelection(4);
    dialog.GetColumnsBox()->SetStringSelection("1");
    // ChangeValue sends no text event, so ReadValues has to take the number from the box itself.
    dialog.GetGapBox()->ChangeValue("75");
    dialog.GetTextBox(3)->ChangeValue("foot");
    dialog.ReadValues();
    const NcPrintSetupValues& read = dialog.GetValues();
    EXPECT_EQ(read.fontSize, 8);
    EXPECT_EQ(read.lineSpacing, 4);
    EXPECT_EQ(read.columns, 1);
    // The typed 75 lies above the largest gap and is cut to 50.
    EXPECT_EQ(read.columnGap, 50);
    EXPECT_EQ(read.texts[3], L"foot");
    // A box that was not touched keeps its text through the reading.
    EXPECT_EQ(read.texts[0], L"left");

    // A spin step after a typed gap counts from the typed number, not from the one shown at opening.
    wxSpinButton* spin = dialog.GetGapSpin();
    // Imitates a click on the up arrow: the button takes its new position, at most its maximum,
    // and then the event is handled by the dialog. The position is read from the button at the
    // time of the step, so the typed text must have reached it by then.
    auto spinUp = [spin] {
        wxSpinEvent step(wxEVT_SPIN, spin->GetId());
        step.SetEventObject(spin);
        step.SetPosition(std::min(spin->GetValue() + 1, spin->GetMax()));
        spin->SetValue(step.GetPosition());
        spin->GetEventHandler()->ProcessEvent(step);
    };
    // 30 steps to 31. 75 is cut to the limit of 50 and cannot rise further. An empty box counts as
    // 0 and steps to 1.
    for (const auto& [typed, shown] : {std::pair{"30", "31"}, std::pair{"75", "50"}, std::pair{"", "1"}}) {
        // SetValue, unlike ChangeValue, sends the text event that typing would send.
        dialog.GetGapBox()->SetValue(typed);
        spinUp();
        EXPECT_EQ(dialog.GetGapBox()->GetValue().ToStdString(), std::string(shown)) << typed;
    }
    dialog.Destroy();
}

TEST_F(NcPrintWxTest, FieldCommandsGoToTheTextBoxWhoseMenuWasOpened) {
    NcPrintSetupValues values;
    values.texts[1] = L"abcXYZdef";
    CNcPrintSetup dialog(owner, values);
    CQxPopupEdit* centre = dialog.GetTextBox(1);
    // Selects "XYZ", so a field inserted here replaces these three characters.
    centre->SetSelection(3, 6);

    // Without a menu target nothing changes.
    dialog.InsertField(kNcPrintCmdFieldPathFile);
    EXPECT_EQ(centre->GetValue(), "abcXYZdef");
    // A notice from another control leaves no target either.
    dialog.OnMenuNotice(CNcPrintSetup::kColumnGap);
    EXPECT_EQ(dialog.GetMenuTarget(), 0);
    dialog.InsertField(kNcPrintCmdFieldPage);
    EXPECT_EQ(centre->GetValue(), "abcXYZdef");

    // The id of text box 1, which becomes the target of the next field command.
    dialog.OnMenuNotice(1023);
    EXPECT_EQ(dialog.GetMenuTarget(), 1023);
    dialog.InsertField(kNcPrintCmdFieldPathFile);
    // One command inserts both fields in place of the selection and leaves the text around it.
    EXPECT_EQ(centre->GetValue(), "abc&[Path]&[File]def");
    // The caret stands behind the inserted text: start 3 plus 14 characters gives 17.
    EXPECT_EQ(centre->GetInsertionPoint(), 17);
    // A target serves one command only; the next field needs a new menu notice.
    EXPECT_EQ(dialog.GetMenuTarget(), 0);
    dialog.Destroy();
}

class NcPrintFrameTest : public NcPrintWxTest {
protected:
    // Returns a shown frame that the caller must destroy or close, or null when no window could be
    // made.
    CNcPrintFrame* MakeFrame(const std::string& program, wxSize size = wxSize(800, 600)) {
        Open(buffer, program);
        auto* frame = new CNcPrintFrame(&buffer, L"/nc/part.nc", host.get());
        // The handler writes into the fixture, so a frame has to be gone before the test ends.
        frame->SetClosedHandler([this](CNcPrintFrame*, uintptr_t w, intptr_t l) {
            ++closed;
            // The two message words are unpacked at once, so tests can compare plain coordinates.
            placement = NcPreviewDecodePlacement(w, l);
        });
        if (!frame->Create("preview", wxPoint(10, 20), size)) return nullptr;
        frame->Show();
        simtest::ToolkitSession::Settle();
        return frame;
    }
    // Page numbers in the label start from 1, while GetCurrentPage counts from 0.
    wxString Label(CNcPrintFrame& frame) { return frame.GetBar()->GetPageLabel()->GetLabel(); }

    int closed = 0;
    NcPreviewPlacement placement;
};

TEST_F(NcPrintFrameTest, PageCommandsStepThroughThePages) {
    CNcPrintFrame* frame = MakeFrame(Lines(200));
    ASSERT_NE(frame, nullptr);
    const int64_t pages = frame->GetPrint()->GetPageCount();
    // Three pages are needed so that one in the middle allows steps both ways.
    ASSERT_GE(pages, 3);
    const wxString total = wxString::Format(" / %ld", static_cast<long>(pages));
    EXPECT_EQ(Label(*frame), "1" + total);
    EXPECT_FALSE(frame->IsPreviousAllowed());
    EXPECT_TRUE(frame->IsNextAllowed());
    // The button must follow the same rule as the command, or it would offer a step that does
    // nothing.
    EXPECT_FALSE(frame->GetBar()->FindWindow(CNcPrintBar::kPrevious)->IsEnabled());

    frame->NextPage();
    EXPECT_EQ(Label(*frame), "2" + total);
    EXPECT_TRUE(frame->IsPreviousAllowed());
    // More steps than there are pages, starting from the second: the surplus ones must leave the
    // frame on the last page.
    for (int64_t i = 0; i < pages + 2; ++i)
        frame->NextPage();
    EXPECT_EQ(frame->GetPrint()->GetCurrentPage(), pages - 1);
    EXPECT_EQ(Label(*frame), wxString::Format("%ld", static_cast<long>(pages)) + total);
    EXPECT_FALSE(frame->IsNextAllowed());
    frame->PreviousPage();
    EXPECT_EQ(frame->GetPrint()->GetCurrentPage(), pages - 2);

    // Print setup lays out again (two columns: fewer pages) and returns to the first page.
    frame->PrintSetup();
    // The dialog's answer went into the stored settings, not only into this frame's layout.
    EXPECT_EQ(host->stored.NcPrintColumns, 2);
    EXPECT_LT(frame->GetPrint()->GetPageCount(), pages);
    EXPECT_EQ(frame->GetPrint()->GetCurrentPage(), 0);
    EXPECT_EQ(Label(*frame),
              wxString::Format("1 / %ld", static_cast<long>(frame->GetPrint()->GetPageCount())));
    frame->Destroy();
    simtest::ToolkitSession::Settle();
    // Destroying the frame directly also reports its closing, and just once.
    EXPECT_EQ(closed, 1);
}

TEST_F(NcPrintFrameTest, ZoomShowsScrollBarsThatMoveByLinesAndPages) {
    CNcPrintFrame* frame = MakeFrame(Lines(10));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsZoomed());
    EXPECT_FALSE(frame->GetScrollBar(true)->IsShown());
    const NcPreviewPage page = frame->GetPageMetrics();
    const wxSize client = frame->GetClientSize();
    const int bar = frame->GetBar()->GetSize().y;
    // Without zoom the whole page is fitted into the area beside the bar, with both scroll offsets
    // at 0.
    EXPECT_EQ(frame->GetMapping(), NcPreviewMap(page, false, client.x, client.y, bar, 0, 0));

    frame->ToggleZoom();
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(frame->GetScrollBar(true)->IsShown());
    EXPECT_TRUE(frame->GetScrollBar(false)->IsShown());
    wxScrollBar* vertical = frame->GetScrollBar(true);
    EXPECT_EQ(vertical->GetRange(), page.height + 1);
    // A line step moves down by the height of a printed line and sideways by half a character
    // width, both in page units.
    frame->Scroll(true, kScrollLineForward);
    EXPECT_EQ(vertical->GetThumbPosition(), page.lineHeight);
    // The thumb position is used unchanged as the origin of the window, so one scroll unit is one
    // page unit.
    EXPECT_EQ(frame->GetMapping().windowOrgY, page.lineHeight);
    EXPECT_EQ(frame->GetMapping().viewportExtY, 128);
    frame->Scroll(true, kScrollToStart);
    EXPECT_EQ(vertical->GetThumbPosition(), 0);
    // Leaves the page moved sideways, so that the check after the zoom ends has something to
    // reset.
    frame->Scroll(false, kScrollLineForward);
    EXPECT_EQ(frame->GetScrollBar(false)->GetThumbPosition(), page.halfCharWidth);

    frame->ToggleZoom();
    EXPECT_FALSE(frame->GetScrollBar(true)->IsShown());
    // Ending the zoom must drop the scroll offset, otherwise the fitted page would be drawn
    // shifted.
    EXPECT_EQ(frame->GetMapping().windowOrgX, 0);
    frame->Destroy();
    simtest::ToolkitSession::Settle();
}

TEST_F(NcPrintFrameTest, EmptyDocumentShowsNoPagesAndFailedOpeningMakesNoWindow) {
    CNcBuffer empty;
    auto* frame = new CNcPrintFrame(&empty, L"/nc/e.nc", host.get());
    // An empty program is no error: the window opens, with both page commands off.
    ASSERT_TRUE(frame->Create("preview", wxDefaultPosition, wxSize(600, 400)));
    EXPECT_EQ(frame->GetBar()->GetPageLabel()->GetLabel(), "0 / 0");
    EXPECT_FALSE(frame->IsPreviousAllowed());
    EXPECT_FALSE(frame->IsNextAllowed());
    frame->Destroy();

    // From here the host gives no device, so Create has nothing to measure with and returns false.
    host->noPrinter = true;
    auto* none = new CNcPrintFrame(&empty, L"/nc/e.nc", host.get());
    EXPECT_FALSE(none->Create("preview", wxDefaultPosition, wxSize(600, 400)));
    simtest::ToolkitSession::Settle();
}

TEST_F(NcPrintFrameTest, ClosingReportsThePlacement) {
    CNcPrintFrame* frame = MakeFrame(Lines(3), wxSize(500, 400));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetMinSize(), wxSize(320, 240));
    // Read before closing, as the frame no longer exists afterwards. The real rectangle is taken
    // because a window manager may place the frame elsewhere than asked.
    const wxRect rect = frame->GetRect();
    // With true the close cannot be vetoed.
    frame->Close(true);
    simtest::ToolkitSession::Settle();
    ASSERT_EQ(closed, 1);
    EXPECT_FALSE(placement.maximised);
    EXPECT_EQ(placement.left, rect.GetLeft());
    EXPECT_EQ(placement.top, rect.GetTop());
    // The toolkit's right and bottom edges lie inside the rectangle, those of the placement just
    // outside: left 10 and width 500 give GetRight 509 and a placement of 510.
    EXPECT_EQ(placement.right, rect.GetRight() + 1);
    EXPECT_EQ(placement.bottom, rect.GetBottom() + 1);
}

class NcPrintPaneTest : public NcPrintWxTest {
protected:
    void SetUp() override {
        NcPrintWxTest::SetUp();
        // A skip in the base class returns only from that method; going on here would build the
        // manager on a null owner.
        if (IsSkipped()) return;
        manager = std::make_unique<CNcStatManager>(owner);
        // The manager only borrows the host, which stays with the fixture.
        manager->SetPrintHost(host.get());
    }
    void TearDown() override {
        // The manager must go first, while its host and owner window still exist.
        manager.reset();
        NcPrintWxTest::TearDown();
    }
    std::unique_ptr<CNcStatManager> manager;
};

TEST_F(NcPrintPaneTest, PrintingAChannelWithoutAPaneDoesNothing) {
    // Covers a channel that has no pane yet as well as numbers on both sides of the usual ones.
    manager->PrintPane(3);
    manager->PreviewPane(3);
    manager->PrintPane(-1);
    manager->PreviewPane(7);
    // The pane is looked up before a device is asked for, so the user sees no dialog.
    EXPECT_EQ(host->printDialogs, 0);
    EXPECT_EQ(manager->GetPreviewFrame(), nullptr);
}

TEST_F(NcPrintPaneTest, PanePrintsItsProgramAndKeepsOnePreview) {
    // Pane ids count up from kFirstPaneId while the print commands take the channel from 0, so
    // this pane is channel 1.
    ASSERT_TRUE(manager->CreatePane(CNcStatManager::kFirstPaneId + 1));
    manager->PrintPane(1);
    EXPECT_EQ(host->printDialogs, 1);
    EXPECT_TRUE(std::filesystem::exists(host->output));

    manager->PreviewPane(1);
    CNcPrintFrame* first = manager->GetPreviewFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), "NC Print Preview");
    // A second preview replaces the first instead of bringing it to the front.
    manager->PreviewPane(1);
    CNcPrintFrame* second = manager->GetPreviewFrame();
    ASSERT_NE(second, nullptr);
    // From here the first frame is used only as an address to compare, as it may be deleted when
    // events are handled.
    EXPECT_NE(second, first);
    // The first one reported its placement as it closed, before the second was made.
    EXPECT_NE(manager->GetPreviewRect()[0], CNcStatManager::kDefaultPlace);
    // The deletion of the first frame ends here, after the second was registered; it must not
    // clear the manager's pointer to the newer one.
    simtest::ToolkitSession::Settle();
    // The first frame went and reported its placement; the second stays the preview.
    EXPECT_EQ(manager->GetPreviewFrame(), second);
    EXPECT_NE(manager->GetPreviewRect()[0], CNcStatManager::kDefaultPlace);
    second->Close(true);
    simtest::ToolkitSession::Settle();
    // Closing the current preview does clear the pointer, so the next command makes a new frame.
    EXPECT_EQ(manager->GetPreviewFrame(), nullptr);
}

TEST_F(NcPrintPaneTest, OpeningTheFindDialogLeavesThePreviewOpen) {
    ASSERT_TRUE(manager->CreatePane(CNcStatManager::kFirstPaneId));
    manager->PreviewPane(0);
    CNcPrintFrame* preview = manager->GetPreviewFrame();
    ASSERT_NE(preview, nullptr);
    // The find dialog is a window of the same manager, and opening it must not close the others.
    ASSERT_TRUE(manager->ShowFindDialog(L"G1"));
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(manager->GetPreviewFrame(), preview);
    // The manager's pointer alone could be stale; the toolkit's own list shows that the window
    // still exists.
    EXPECT_NE(wxTopLevelWindows.Find(preview), nullptr);
    preview->Close(true);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(manager->GetPreviewFrame(), nullptr);
}

TEST_F(NcPrintPaneTest, PreviewClosedMaximisedOpensMaximised) {
    // The placement message of a maximised frame: the restored rectangle with its corners exchanged.
    uintptr_t w = 0;
    intptr_t l = 0;
    // The encoder takes the corners in normal order and the flag apart; it is the exchange of the
    // corners that carries the flag.
    NcPreviewEncodePlacement(30, 40, 630, 540, true, w, l);
    manager->OnPreviewPlacement(w, l);
    EXPECT_TRUE(manager->IsPreviewMaximised());
    // Decoding puts the corners back in order, so the restored rectangle is the same with or
    // without the flag.
    EXPECT_EQ(manager->GetPreviewRect(), (std::array<int, 4>{30, 40, 630, 540}));
    // The same rectangle without the flag: the latest message decides, and an earlier maximised
    // state does not stick.
    NcPreviewEncodePlacement(30, 40, 630, 540, false, w, l);
    manager->OnPreviewPlacement(w, l);
    EXPECT_FALSE(manager->IsPreviewMaximised());
}

} // namespace
