// The attachment dialog's window over a recording kernel: the kind's rows in the list, the controls
// of each mode, and OK storing a station and telling the opener.
#include "simstudio/support/ToolkitSession.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/tooldlg/ToolMillControls.h"
#include "simstudio/tooldlg/wx/IndexHeadWx.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#ifndef REQUIRE_TOOLKIT
// The real attachment dialog is built on a virtual display, loaded from a pack and closed with an
// OK event. Its kernel is replaced by one that writes down the storing calls, and its surroundings
// by small callbacks, so a test can compare what was called and who was told. One test stores a
// station in a channel, the other an entry in the library. The macro must stand in the test body
// itself, because GTEST_SKIP leaves the function it is written in.
#define REQUIRE_TOOLKIT()                                                                                    \
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display"
#endif

namespace {

// Answers 0 to each call and logs the storing ones in order.
struct HeadWndKernel : IndexHeadCalls {
    std::vector<std::string> log;
    long guiAddAttachlist(long channel, long id) override {
        log.push_back("add " + std::to_string(channel) + " " + std::to_string(id));
        return 0;
    }
    long guiSetAttachParams(long, long id, tagGUIPackParams*) override {
        log.push_back("set " + std::to_string(id));
        return 0;
    }
    long guiAddToolLibList(long, long id, tagGUIPackParams*) override {
        log.push_back("lib " + std::to_string(id));
        return 0;
    }
    // Not logged, so the number of preview updates has no influence on the expected log.
    long guiSetPreviewIdxhead(tagGUIPackParams*, int) override { return 0; }
};

// The environment keeps the address of the kernel and a reference to notified, so both must
// outlive the dialog.
IndexHeadEnv HeadEnv(HeadWndKernel& kernel, std::vector<long>& notified) {
    IndexHeadEnv env;
    env.kernel = &kernel;
    // The job runs at once on the calling thread, so its work is finished when the call returns.
    env.runShapeJob = [](const std::function<long()>& job) { return job(); };
    env.toolNotCont = [] { return std::int16_t{1}; };
    // Each notification adds two elements, the number and then the bits.
    env.notifyStored = [&notified](void*, long, long number, long bits) {
        notified.push_back(number);
        notified.push_back(bits);
    };
    env.showError = [](const std::wstring&) {};
    env.askYesNo = [](const std::wstring&) { return false; };
    return env;
}

} // namespace

TEST(IndexHeadWnd, StationOfAStandardHeadStoredWithOk) {
    REQUIRE_TOOLKIT();
    HeadWndKernel kernel;
    std::vector<long> notified;
    wxWindow owner;
    CIndexheadShape dialog(2, 1, nullptr, false, HeadEnv(kernel, notified));
    auto pack = std::make_unique<tagGUIPackParams>();
    // With -1 as the number the dialog starts as a new station, and its number field shows 0.
    PackIntSlot(*pack, 0) = -1;
    PackIntSlot(*pack, 1) = 1;
    const double values[] = {70, 0, 100, 50, 70, 80, 60, 0};
    std::copy(std::begin(values), std::end(values), pack->dValue);
    dialog.LoadFromPack(*pack);
    dialog.SetNotifyWindow(&owner);
    dialog.Init();
    EXPECT_EQ(dialog.List()->GetItemCount(), 7);
    EXPECT_EQ(dialog.List()->GetCellInfo(2, 0)->strText, L"D1");
    // Row 2 shows 50, the fourth of the loaded values.
    EXPECT_EQ(dialog.List()->GetCellInfo(2, 1)->strText, L"50.0000"); // the program's number format
    auto* number = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1022));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetValue(), "0");
    EXPECT_TRUE(dialog.FindWindow(2426)->IsShown());
    // Control 1530 belongs to the library mode; the other test expects the opposite.
    EXPECT_FALSE(dialog.FindWindow(1530)->IsShown());
    number->ChangeValue("12");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    // The event is handled before ProcessEvent returns, so the log can be read straight away.
    dialog.GetEventHandler()->ProcessEvent(ok);
    // The station is added first and given its parameters second, under the number typed into the
    // field.
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"add 2 12", "set 12"}));
    EXPECT_EQ(notified, (std::vector<long>{12, static_cast<long>(0xC0000000L)}));
    EXPECT_EQ(dialog.GetTitle(), wxString(ToolString(20000) + L" / " + ToolString(40003)));
}

TEST(IndexHeadWnd, LibraryModeHidesTheStationControls) {
    REQUIRE_TOOLKIT();
    HeadWndKernel kernel;
    std::vector<long> notified;
    CIndexheadShape dialog(0, 1, nullptr, true, HeadEnv(kernel, notified));
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 0) = 40;
    // The low part is kind 1 as in the other test; the added high bit makes it a file attachment,
    // whose list stays hidden.
    PackIntSlot(*pack, 1) = 0x10000001;
    dialog.LoadFromPack(*pack);
    dialog.Init();
    EXPECT_FALSE(dialog.FindWindow(1022)->IsShown());
    EXPECT_FALSE(dialog.FindWindow(2310)->IsShown());
    EXPECT_TRUE(dialog.FindWindow(1530)->IsShown());
    EXPECT_FALSE(dialog.List()->IsShown()); // a file attachment has no rows
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.GetEventHandler()->ProcessEvent(ok);
    // The whole log is one library call, so no channel was touched.
    EXPECT_EQ(kernel.log, std::vector<std::string>{"lib 40"});
}
