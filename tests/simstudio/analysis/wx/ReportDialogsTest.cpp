// The report, report selection, report-reset and hole report windows over recording kernels: which
// controls each kind shows, the table's rows and cell looks, and what their buttons reach.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/analysis/HoleReportFakes.h"
#include "simstudio/analysis/ReportFakes.h"

#include "simstudio/analysis/wx/HoleReportDialog.h"
#include "simstudio/analysis/wx/ItemSelectList.h"
#include "simstudio/analysis/wx/ReportDialog.h"
#include "simstudio/analysis/wx/ReportSelectDialog.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Fills recording kernels, builds a report window on them and then reads both the controls and
// what the kernels recorded. Most dialogs live on the stack and are driven by calling their
// handlers directly (OnInitDialog or Prepare, then OnOK or a change handler), so no modal loop
// runs. Env joins the fixture's kernel to a counter of shown messages, and a test may swap in a
// kernel of its own. The hole windows use the two small kernels defined further down. Kernel data
// has to be set before the dialog is initialised, since the checks expect it in the controls right
// afterwards.
class ReportWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(900, 700));
        frame->Show();
        kernel.headings = {L"No.", L"Tool", L"Time"};
        // Widths run parallel to the headings, one for each of the three columns.
        kernel.widths = {40, 80, 60};
    }
    void TearDown() override {
        // A skipped SetUp leaves the frame null, yet TearDown still runs.
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    ReportDialogEnv Env() {
        ReportDialogEnv env;
        // The environment holds a plain pointer, so the kernel has to outlive each dialog built
        // from it.
        env.kernel = &kernel;
        env.showMessages = [this] { ++messages; };
        return env;
    }

    wxFrame* frame = nullptr;
    FakeReportKernel kernel;
    int messages = 0;
};

TEST_F(ReportWindows, ProcessReportShowsEachToolFileAsASheet) {
    kernel.tudCount = 2;
    kernel.rows[{0, 0}] = {ReportRowOf({L"2", L"T2"}), ReportRowOf({L"1", L"T1"}, 1),
                           ReportRowOf({L"0", L"T0"})};
    // The first number of the key is the sheet's index: choosing sheet 1 below has to list this
    // single row.
    kernel.rows[{1, 0}] = {ReportRowOf({L"9", L"T9"})};
    {
        // The inner block ends the report's life before the kernel's record of ended reports is
        // read.
        CReport report(frame, 0, Env());
        report.OnInitDialog();
        ASSERT_TRUE(report.m_pSheet->IsShown());
        ASSERT_EQ(report.m_pSheet->GetCount(), 2u);
        // Sheet names count from one, so index 1 reads "TUD2".
        EXPECT_EQ(report.m_pSheet->GetString(1), "TUD2");
        EXPECT_EQ(report.m_pList->GetColumnCount(), 3);
        EXPECT_EQ(report.m_pList->GetItemCount(), 3);
        EXPECT_TRUE(report.m_pPrint->IsEnabled());
        EXPECT_TRUE(report.m_pCsv->IsEnabled());
        EXPECT_FALSE(report.m_pOptim->IsShown());
        // Row 1 is flagged (red), the last row is the sheet's total (green).
        const LISTEXCELLINFO* flagged = report.m_pList->GetCellInfo(1, 1);
        EXPECT_EQ(flagged->strText, L"T1");
        EXPECT_EQ(flagged->clrBack, kReportFlaggedBack);
        EXPECT_EQ(flagged->nAlign, 2u);
        EXPECT_EQ(report.m_pList->GetCellInfo(2, 0)->clrBack, kReportLastBack);
        EXPECT_EQ(report.m_pList->GetCellInfo(0, 0)->clrBack, kListExDefaultColor);

        report.m_pSheet->SetSelection(1);
        // SetSelection on a choice sends no event, so the handler is called by hand. The rows are
        // replaced, not added to: three become one.
        report.OnSelchangeSheet();
        EXPECT_EQ(report.m_pList->GetItemCount(), 1);
        EXPECT_EQ(report.m_pList->GetCellInfo(0, 1)->strText, L"T9");
    }
    // The list holds the kinds of the reports ended, so a single 0 means that kind 0 was ended
    // exactly once.
    EXPECT_EQ(kernel.terms, std::vector<long>{0});
}

TEST_F(ReportWindows, ReportCannotShrinkBelowItsFirstSize) {
    CReport report(frame, 2, Env());
    report.OnInitDialog();
    const wxSize first = report.GetSize();
    // The size after initialisation is the lower limit, while the resize border still lets the
    // window grow.
    EXPECT_EQ(report.GetMinSize(), first);
    EXPECT_NE(report.GetWindowStyleFlag() & wxRESIZE_BORDER, 0);
}

TEST_F(ReportWindows, EmptyReportsOfferNoOutput) {
    struct Case {
        long kind;
        bool sheets;
        bool optimShown;
    };
    for (const Case c : {Case{3, false, false}, Case{1, true, true}, Case{2, false, false}}) {
        // A fresh kernel for each case has no rows and carries nothing over from the case before;
        // the headings and widths are copied so that columns could be made.
        FakeReportKernel k;
        k.headings = kernel.headings;
        k.widths = kernel.widths;
        // Set for all three kinds, yet only kind 1 may show the optimisation button, so the flag
        // alone does not decide it.
        k.optimisationFlag = 1;
        ReportDialogEnv env = Env();
        env.kernel = &k;
        CReport report(frame, c.kind, env);
        report.OnInitDialog();
        EXPECT_EQ(report.GetTitle(), wxString(ReportString(ReportCaptionId(c.kind))));
        EXPECT_EQ(report.m_pSheet->IsShown(), c.sheets) << c.kind;
        EXPECT_EQ(report.m_pList->GetItemCount(), 0);
        // Kind 3 gets no columns at all although the headings are there; the other two keep their
        // three columns even without rows.
        EXPECT_EQ(report.m_pList->GetColumnCount(), c.kind == 3 ? 0 : 3);
        EXPECT_FALSE(report.m_pPrint->IsEnabled());
        EXPECT_FALSE(report.m_pCsv->IsEnabled());
        EXPECT_EQ(report.m_pOptim->IsShown(), c.optimShown) << c.kind;
        EXPECT_FALSE(report.m_pOptim->IsEnabled());
    }
}

TEST_F(ReportWindows, CuttingHistorySelectionHasNoProcessReportControls) {
    // The second value is the item's place in the report and -1 leaves it out, so two of the three
    // count as chosen.
    kernel.items = {{L"No.", 0, true}, {L"Tool", 1, true}, {L"Time", -1, true}};
    kernel.itemDecimals = 4;
    // 0x9 has bits 0 and 3 set, which is why check boxes 0 and 3 come up ticked.
    kernel.itemBits = 0x9;
    // Makes the build fail, which is the path that OnOK takes below.
    kernel.setItemResults = {-1};
    CReportSelect select(frame, Env());
    ASSERT_TRUE(select.Prepare(1));
    EXPECT_EQ(select.GetTitle(), wxString(ReportString(319)));
    EXPECT_FALSE(select.m_pChecks[1]->IsShown());
    EXPECT_FALSE(select.m_pChecks[2]->IsShown());
    EXPECT_FALSE(select.m_pOptionList->IsShown());
    EXPECT_TRUE(select.m_pChecks[0]->GetValue());
    EXPECT_TRUE(select.m_pChecks[3]->GetValue());
    EXPECT_TRUE(select.m_pRowAtEnd->GetValue());
    ASSERT_EQ(select.m_pDecimals->GetCount(), 3u);
    EXPECT_EQ(select.m_pDecimals->GetStringSelection(), "4");
    ASSERT_NE(select.ItemSelection(), nullptr);
    EXPECT_EQ(select.ItemSelection()->Model().Chosen().size(), 2u);

    // A failed build shows the messages, ends the report and keeps the selection open.
    select.m_pChecks[4]->SetValue(true);
    select.m_pDecimals->SetSelection(0);
    select.OnOK();
    EXPECT_EQ(messages, 1);
    // The failed attempt ends report kind 1 once; the kind comes from Prepare(1).
    EXPECT_EQ(kernel.terms, std::vector<long>{1});
    ASSERT_EQ(kernel.builds.size(), 1u);
    // 0x9 was loaded and 0x10 belongs to box 4, ticked above. 0x40 is expected as well although
    // the loaded bits lack it, giving 0x59 in all.
    EXPECT_EQ(kernel.builds[0].bits, 0x9 | 0x10 | 0x40);
    // Entry 0 of the decimals list stands for 2, so the build gets the entry's value and not its
    // index.
    EXPECT_EQ(kernel.builds[0].decimals, 2);
    // All three items are passed on, the unchosen one too; its place of -1 is what tells it apart.
    EXPECT_EQ(kernel.builds[0].items.size(), 3u);
    EXPECT_EQ(kernel.builds[0].items[1].order, 1);
    EXPECT_NE(select.GetReturnCode(), wxID_OK);
}

TEST_F(ReportWindows, CustomLayoutListsTheProgramsAndSwitchesItsBoxes) {
    kernel.programs = {L"O1000", L"O2000"};
    // This single bit has to tick the tool-changes box when the custom layout loads.
    kernel.itemBits = 0x40;
    CReportSelectDulmar select(frame, Env());
    ASSERT_TRUE(select.Prepare(0));
    ASSERT_NE(select.m_pProgramList, nullptr);
    EXPECT_EQ(select.m_pProgramList->GetItemCount(), 2);
    EXPECT_TRUE(select.m_pToolChanges->GetValue());
    EXPECT_FALSE(select.m_pSplitStop->IsEnabled());
    EXPECT_TRUE(select.m_pChecks[1]->IsEnabled());
    select.m_pSplit->SetValue(true);
    // Setting the button from code sends no event, so its handler is called to switch the
    // dependent controls: the split-stop box becomes usable and check box 1 is locked.
    select.OnClickedRadio2638();
    EXPECT_TRUE(select.m_pSplitStop->IsEnabled());
    EXPECT_FALSE(select.m_pChecks[1]->IsEnabled());
    select.m_pProgramList->CheckItem(1, true);
    EXPECT_EQ(select.CollectCheckedPrograms(), std::vector<std::wstring>{L"O2000"});
    select.OnOK();
    // OnOK hands the kernel just the ticked programs, and as nothing fails here the dialog ends
    // with wxID_OK.
    EXPECT_EQ(kernel.checkedSheets, std::vector<std::wstring>{L"O2000"});
    EXPECT_EQ(select.GetReturnCode(), wxID_OK);
}

TEST_F(ReportWindows, ReportResetShowsAndClearsTheTimes) {
    kernel.timeSetting = 3;
    // A time of 2 is expected as 200 under setting 3, a factor of 100, and the expected text also
    // carries the number format in front of the value.
    kernel.times[0] = 2;
    CReportReset reset(frame, Env());
    reset.OnInitDialog();
    EXPECT_EQ(reset.m_pLabels[0]->GetLabel(), wxString(ReportString(20229) + L" "));
    EXPECT_EQ(reset.m_pTimes[0]->GetValue(), "%.4lf=200");
    // Zeroed by hand before the clear, so the field can show 0 only if the window reads the times
    // again afterwards.
    kernel.times[0] = 0;
    reset.OnClearReport();
    EXPECT_EQ(kernel.clears, 1);
    EXPECT_EQ(reset.m_pTimes[0]->GetValue(), "%.4lf=0");
}

// A kernel with two holes, the second carrying an alarm.
class TwoHoles : public HoleReportCalls {
public:
    long current = -1;
    std::vector<std::wstring> calls;
    long guiGetHoleCount(long kind, long* count) override {
        *count = kind == 3 ? 1 : 2;
        return 0;
    }
    long guiGetHoleData(long n, long kind, tagGUIPackParams* pack) override {
        // Under kind 3 the only entry, n = 0, is the alarmed hole 1; under other kinds n is the
        // hole itself.
        const long hole = kind == 3 ? 1 : n;
        // A number outside the list leaves the pack untouched and returns 0, the same value as for
        // a hole that was filled in.
        if (n < 0 || n >= (kind == 3 ? 1 : 2)) return 0;
        pack->lValue[8] = -1;
        // Hole 0 gives 0 and hole 1 gives 10, which the list shows as "10.0000" in its third
        // column.
        pack->dValue[0] = 10.0 * static_cast<double>(hole);
        pack->dValue[5] = 1;
        if (hole == 1) {
            pack->lValue[3] = 1;
            // Only one character is written, so the text ends after it only in a zeroed pack. It
            // reaches the message label as "!" followed by a line break.
            pack->szText[0][0] = u'!';
            pack->lValue[10] = 2;
        }
        return 0;
    }
    long guiSetCurHole(long n, long) override {
        current = n;
        return 0;
    }
    long guiGetHoleProcessCount(long* count) override {
        *count = 1;
        return 0;
    }
    long guiCheckHoleReport() override { return 1; }
    long guiTermHoleReport() override {
        calls.push_back(L"term");
        return 0;
    }
};

// The hole report's item table as the kernel keeps it: three columns, the second hidden.
class HoleItems : public HoleReportCalls {
public:
    std::vector<long> stored;
    long guiGetHoleReportItem(tagGUIPackParams* pack) override {
        const char16_t* names[3] = {u"No.", u"X", u"Y"};
        const int orders[3] = {0, -1, 1};
        for (int i = 0; i < 3; ++i) {
            // char_traits::copy moves just the counted characters without a terminator, so the
            // names rely on a zeroed pack.
            std::char_traits<char16_t>::copy(pack->szText[i], names[i],
                                             std::char_traits<char16_t>::length(names[i]));
            // Places start at slot 8, one for each item; -1 marks the hidden X, so the items
            // chosen at first are 0 and 2.
            pack->lValue[8 + i] = orders[i];
            pack->bFlag[i] = 1;
        }
        pack->lValue[0] = pack->lValue[3] = pack->lValue[5] = 3;
        return 0;
    }
    long guiSetHoleReportItem(tagGUIPackParams* pack) override {
        // The loop trusts the count in the pack's first slot. Places are appended, so a test that
        // stores twice has to clear the list in between.
        for (int i = 0; i < pack->lValue[0]; ++i)
            stored.push_back(pack->lValue[8 + i]);
        return 0;
    }
};

TEST_F(ReportWindows, HoleReportSelectionKeepsTheNumberAndStoresTheChoice) {
    HoleItems items;
    CHoleReportSelect select(frame, items);
    select.OnInitDialog();
    EXPECT_EQ(select.GetTitle(), wxString(ReportString(319)));
    CSelectItem* child = select.ItemSelection();
    ASSERT_NE(child, nullptr);
    // Chosen holds item numbers and not places: Y is item 2 although its place is 1.
    EXPECT_EQ(child->Model().Chosen(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(child->m_pButtons[4]->IsShown()) << "no reordering";
    // Everything chosen: kept in item order, the number first.
    child->OnButton(CSelectItem::kChooseAll);
    select.OnOK();
    EXPECT_EQ(items.stored, (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(select.GetReturnCode(), wxID_OK);
    // The number never leaves the chosen list, by either move-back button.
    for (const int button : {CSelectItem::kBack, CSelectItem::kAllBack}) {
        // Both rounds start with everything chosen, so each button has items to move back.
        child->OnButton(CSelectItem::kChooseAll);
        // The number's own row is selected, so the move-back button is asked to remove exactly the
        // item that has to stay.
        child->m_pChosen->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        child->OnButton(button);
        ASSERT_FALSE(child->Model().Chosen().empty()) << button;
        EXPECT_EQ(child->Model().Chosen().front(), 0) << button;
    }
    // Holds after the last round, where moving all back leaves item 0 alone.
    EXPECT_EQ(child->Model().Chosen(), (std::vector<int>{0}));
    items.stored.clear();
    select.OnOK();
    // The number keeps place 0 and the two items moved back are stored as -1.
    EXPECT_EQ(items.stored, (std::vector<long>{0, -1, -1}));
}

TEST_F(ReportWindows, HoleReportListsAndColoursTheHolesAndCloses) {
    // The report works on this kernel and on the frame below by pointer, so both are declared
    // first and stay alive through the Settle at the end.
    TwoHoles holes;
    holefake::FakeHoleFrame holeFrame;
    HoleReportDialogEnv env;
    env.kernel = &holes;
    env.frame = &holeFrame;
    env.report = Env();
    env.showMessages = [this] { ++messages; };
    // Made with new, as the window is closed by CloseReport and not by leaving the scope; after
    // that call the test reads only the two fakes.
    auto* report = new CHoleReport(frame, env);
    report->OnInitDialog();
    report->Show();
    EXPECT_EQ(report->m_pHoles->GetItemCount(), 2);
    EXPECT_EQ(report->m_pHoles->GetColumnCount(), 8);
    EXPECT_EQ(report->m_pCoord->GetCount(), 1u) << "no hole lies in a work coordinate";
    EXPECT_EQ(report->m_pCyclePoints->GetItemCount(), 7);
    EXPECT_FALSE(report->m_pCycleButtons[0]->IsEnabled());
    // Row 1 is the second hole. Its alarm changes the background in the normal and in the selected
    // state, while row 0 keeps the default.
    const LISTEXCELLINFO* alarm = report->m_pHoles->GetCellInfo(1, 2);
    EXPECT_EQ(alarm->strText, L"10.0000");
    EXPECT_EQ(alarm->clrBack, kHoleAlarmBack);
    EXPECT_EQ(alarm->clrSelBack, kHoleSelectedBack);
    EXPECT_EQ(report->m_pHoles->GetCellInfo(0, 2)->clrBack, kListExDefaultColor);

    report->m_pKind->SetSelection(3);
    // Called by hand because SetSelection sends no event. Choice 3 is passed on as kind 3, for
    // which the kernel counts a single hole.
    report->OnKindChange();
    EXPECT_EQ(report->m_pHoles->GetItemCount(), 1);
    EXPECT_EQ(report->m_pMessages->GetLabel(), "!\r\n");

    report->CloseReport(1);
    EXPECT_TRUE(holeFrame.pointerCleared);
    EXPECT_TRUE(holeFrame.pickingEnded);
    EXPECT_EQ(holes.calls, std::vector<std::wstring>{L"term"});
    simtest::ToolkitSession::Settle();
}

} // namespace
