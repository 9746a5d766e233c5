// The tool-library editor's and the library browser's windows over a library in memory: the tabs
// by edition, the rows and cells of the virtual list, the add buttons' texts, a stored entry told
// to its tab, and the kernel's libraries freed after the tabs.
#include "../LibToolFakes.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/tooldlg/ToolMillControls.h"
#include "simstudio/tooldlg/ToolListCalls.h"
#include "simstudio/tooldlg/wx/LibToolWx.h"
#include "simstudio/tooldlg/wx/ToolButtonWx.h"
#include "simstudio/tooldlg/wx/ToolListDialog.h"
#include "simstudio/tooldlg/wx/ToolSettingLibWx.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/choice.h>
#include <wx/notebook.h>

#ifndef REQUIRE_TOOLKIT
// GTEST_SKIP returns from the function it expands in, so this has to stand directly in a test
// body. Inside a helper it would leave only the helper, and the test would go on to build windows
// without a display.
#define REQUIRE_TOOLKIT()                                                                                    \
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display"
#endif

using namespace libfake;

namespace {

// The environment keeps bare pointers to the kernel and to the counter, so both have to be
// declared before the dialog and outlive it.
LibToolEnv LibEnv(FakeLibKernel& kernel, std::uint32_t edition, int* messages) {
    LibToolEnv env;
    env.kernel = &kernel;
    env.editionFlags = edition;
    env.showMessages = [messages] { ++*messages; };
    // Answers Cancel where the question offers it and No otherwise, so a dialog that goes with
    // unsaved changes never gets a Yes.
    env.ask = [](std::uint32_t, bool withCancel) { return withCancel ? LibAnswer::kCancel : LibAnswer::kNo; };
    return env;
}

} // namespace

TEST(LibToolWnd, TabsByEditionAndTheToolTabsRows) {
    REQUIRE_TOOLKIT();
    // Only 0x8 brings the attachments tab: editions 0 and 0x20 give two pages, 0x8 gives three.
    for (std::uint32_t edition : {0u, 0x20u, 0x8u}) {
        FakeLibKernel kernel;
        kernel.entries = {{1, 90001, L"flat", 10, 50, 20}, {2, 80000, L"outer", 0, 0, 0, 0, 1}};
        int messages = 0;
        CLibTool dialog(nullptr, LibEnv(kernel, edition, &messages));
        const bool attachments = edition == 0x8u;
        // An assertion and not an expectation, because the page texts read next need pages 0 and 1
        // to exist. The streamed edition tells which pass failed.
        ASSERT_EQ(dialog.Tabs()->GetPageCount(), attachments ? 3u : 2u) << edition;
        EXPECT_EQ(dialog.Tabs()->GetPageText(0), wxString(ToolString(20117)));
        EXPECT_EQ(dialog.Tabs()->GetPageText(1), wxString(ToolString(20118)));
        EXPECT_EQ(dialog.Tab(kLibAttachments) != nullptr, attachments);
        EXPECT_EQ(dialog.GetTitle(), wxString(ToolString(737)));
        EXPECT_EQ(messages, 0);
        CLibToolTab* tools = dialog.Tab(kLibTools);
        ASSERT_NE(tools, nullptr);
        EXPECT_EQ(tools->List()->GetItemCount(), 2);
        // The cell is built from the entry's last three numbers: 10, 50 and 20 become D, L and E
        // with four decimals.
        EXPECT_EQ(tools->List()->GetCellInfo(0, 2)->strText, L"D:10.0000  L:50.0000  E:20.0000");
        EXPECT_EQ(tools->SearchFields().kind->GetCount(), 26u);
        EXPECT_EQ(kernel.log[0], "init");
        EXPECT_EQ(std::count(kernel.log.begin(), kernel.log.end(), "defaultholder 0"), 1);
    }
}

TEST(LibToolWnd, AddButtonsShowTheirKindsAndOpenLibraryDialogs) {
    REQUIRE_TOOLKIT();
    // This recorder is handed to nothing here, yet the press below fills it, so it has to be alive
    // before the button is pressed.
    OpenerRecorder opened;
    FakeLibKernel kernel;
    int messages = 0;
    CLibTool dialog(nullptr, LibEnv(kernel, 0, &messages));
    CLibToolTab* holders = dialog.Tab(kLibHolders);
    ASSERT_NE(holders, nullptr);
    auto* button = dynamic_cast<wxButton*>(holders->FindWindow(1723));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), wxString(ToolString(20013)));
    wxCommandEvent press(wxEVT_BUTTON, 1723);
    press.SetEventObject(button);
    // ProcessEvent runs the handler before it returns, so the request can be checked on the next
    // line without an event loop.
    button->GetEventHandler()->ProcessEvent(press);
    ASSERT_EQ(opened.requests.size(), 1u);
    EXPECT_EQ(opened.requests[0].kind, ToolDialogKind::kHolder);
    EXPECT_EQ(opened.requests[0].type, 100002);
    EXPECT_EQ(opened.requests[0].library, 1);
    // The tab is cast to wxWindow first because the pointers are compared as bare addresses, and a
    // base part need not share the address of the whole object.
    EXPECT_EQ(opened.requests[0].notify, static_cast<void*>(static_cast<wxWindow*>(holders)));
}

TEST(LibToolWnd, StoredEntryReachesItsTabAndClosingFreesViewsBeforeTheLibraries) {
    REQUIRE_TOOLKIT();
    FakeLibKernel kernel;
    int messages = 0;
    {
        // The inner scope is the point of the test: the dialog's destructor runs at its closing
        // brace, while the kernel and its log live on to be read.
        CLibTool dialog(nullptr, LibEnv(kernel, 0, &messages));
        CLibToolTab* tools = dialog.Tab(kLibTools);
        // The dialog was built over an empty library, so the row counted below can only come from
        // the notification.
        kernel.entries = {{3, 90002, L"ball", 6, 30, 9}};
        kernel.guiToolLib_CreateView(1, 3);
        EXPECT_TRUE(NotifyToolEntryChanged(static_cast<wxWindow*>(tools), 0, 0x1000000));
        EXPECT_EQ(tools->List()->GetItemCount(), 1);
        EXPECT_TRUE(tools->Model().Modified());
        // Emptied so that the log holds only what the closing dialog writes.
        kernel.log.clear();
    } // the modified tool tab asks; Cancel saves nothing
    // Guards the indexes below: size() is unsigned, and size() - 3 on a shorter log would wrap to
    // a huge index. With exactly three entries they must read "free 1", "free 2", "term".
    ASSERT_GE(kernel.log.size(), 3u);
    EXPECT_EQ(kernel.log.back(), "term");
    EXPECT_EQ(kernel.log[kernel.log.size() - 3], "free 1");
    EXPECT_EQ(kernel.log[kernel.log.size() - 2], "free 2");
}

TEST(LibToolWnd, TurningBrowserHidesTheSizeFields) {
    REQUIRE_TOOLKIT();
    FakeLibKernel kernel;
    kernel.entries = {{1, 90001, L"flat"}, {2, 80004, L"inner", 0, 0, 0, -1, 3}};
    int messages = 0;
    CToolSettingLib browser(1, kLibTools, 0, nullptr, LibEnv(kernel, 0, &messages));
    EXPECT_EQ(kernel.log.front(), "create 1 2");
    // Of the two entries only one makes a row here, whereas the tool tab of the first test lists
    // both of its entries.
    EXPECT_EQ(browser.List()->GetItemCount(), 1);
    EXPECT_EQ(browser.List()->GetCellInfo(0, 2)->strText, L"C:");
    for (wxTextCtrl* size : browser.SearchFields().size)
        EXPECT_FALSE(size->IsShown());
    // Half of the 26 kinds that the editor's tool tab offers.
    EXPECT_EQ(browser.SearchFields().kind->GetCount(), 13u);
}

TEST(LibToolWnd, ToolListPagesUseTheKindButtons) {
    REQUIRE_TOOLKIT();
    // Overrides nothing, so the base class's own answers are enough to build both pages.
    struct PageKernel : ToolListCalls {
    } kernel;
    ToolListDialogEnv env;
    env.productMode = 0x1;
    CToolListDialog dialog(nullptr, kernel, 0, env);
    wxPanel* mill = dialog.Page(ToolSettingPage::kMill);
    wxPanel* turn = dialog.Page(ToolSettingPage::kTurn);
    ASSERT_NE(mill, nullptr);
    ASSERT_NE(turn, nullptr);
    // Ids are looked up from the page and not from the dialog, so a button that sits on the wrong
    // page is not found. Some texts are a table string with a suffix, such as string 20255
    // followed by "C".
    const struct {
        wxPanel* page;
        int id;
        std::wstring text;
    } cases[] = {
        {mill, 2315, ToolString(20255) + L"C"}, {mill, 2404, ToolString(20235) + L"BC-EX"},
        {mill, 2593, ToolString(20178)},        {mill, 2594, ToolString(20638)},
        {turn, 2398, ToolString(20638)},        {turn, 1738, ToolString(20034)},
    };
    for (const auto& c : cases) {
        wxWindow* button = c.page->FindWindow(c.id);
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->GetLabel(), wxString(c.text)) << c.id;
    }
    // The labels alone would not show which button class was used. The cast also accepts a class
    // derived from the expected one.
    EXPECT_NE(dynamic_cast<CQxToolButtonAtt*>(mill->FindWindow(2315)), nullptr);
    EXPECT_NE(dynamic_cast<CQxToolMenuButtonLib*>(mill->FindWindow(2594)), nullptr);
}
