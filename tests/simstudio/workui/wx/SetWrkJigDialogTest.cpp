// The set-up dialog's windows over a kernel that keeps the entries: the tabs of the product mode, the
// pages of the items, adding through the add buttons, editing through the list and the write-back.
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/workui/SetWrkJigFakes.h"
#include "simstudio/workui/ShapeSelFakes.h"
#include "simstudio/workui/StockDensityFakes.h"

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxListEditors.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/uikit/wx/QxSliderCtrl.h"
#include "simstudio/workui/wx/SetWrkJigDlg.h"
#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/settings/wx/ProcessCoord.h"
#include "simstudio/workui/wx/SetVmWorkDlg.h"
#include "simstudio/workui/wx/ShapeChoiceDlg.h"
#include "simstudio/workui/wx/StockDensityDlg.h"
#include "simstudio/workui/wx/WCoordSelect.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace wjfake;

namespace {

const auto* const g_setupSession = ::testing::AddGlobalTestEnvironment(new simtest::ToolkitSession);

class SetWrkJigDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(900, 700));
        frame->Show();
        FakeEntry e;
        e.kind = 1;
        e.origin = {0, 0, 10};
        e.works = {Record(0, L"Stock", {5, 0, 10})};
        e.works[0].fineness = 6;
        e.jigs = {Record(0, L"Vice")};
        kernel.entries = {e, FakeEntry{}};
    }
    void TearDown() override {
        poll.reset();
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    CSetWrkJigDlg* Open(std::uint32_t mode, ProcessCalls* coordKernel = nullptr) {
        SetWrkJigEnv env;
        env.coordKernel = coordKernel;
        env.runWords = [this] { return runWords; };
        env.kernel = &kernel;
        env.productMode = mode;
        env.decimals = 3;
        env.showMessages = [this] { ++messages; };
        env.shapeKernel = &shapeKernel;
        env.densityKernel = &densityKernel;
        env.jigLibrary.libPath = std::filesystem::temp_directory_path().wstring();
        auto* dialog = new CSetWrkJigDlg(frame, 0, 0, L"", L"", env);
        EXPECT_TRUE(dialog->OnInitDialog());
        return dialog;
    }
    static std::vector<wxString> Tabs(const CSetWrkJigDlg& dialog) {
        std::vector<wxString> texts;
        for (std::size_t i = 0; i < dialog.m_tab->GetPageCount(); ++i)
            texts.push_back(dialog.m_tab->GetPageText(i));
        return texts;
    }
    static void Close(CSetWrkJigDlg* dialog) {
        dialog->Destroy();
        simtest::ToolkitSession::Settle();
    }

    // A new item asks for its shape: the user confirms what the shape choice shows once it is up.
    void ConfirmShapeChoice() {
        // Polled by a timer: a busy queue of calls would starve the preview's progress dialog.
        poll = std::make_unique<wxTimer>();
        poll->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* choice = dynamic_cast<CSetWrkJigShape*>(window); choice && choice->IsModal()) {
                    poll->Stop();
                    choice->Model()->OnOK();
                    return;
                }
        });
        poll->Start(20);
    }
    std::unique_ptr<wxTimer> poll;

    // The work-coordinate selection, once it is up, is confirmed with its first row or cancelled.
    void AnswerCoordSelect(bool ok) {
        answered = 0;
        poll = std::make_unique<wxTimer>();
        poll->Bind(wxEVT_TIMER, [this, ok](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* select = dynamic_cast<CWCoordSelect*>(window); select && select->IsModal()) {
                    poll->Stop();
                    ++answered;
                    if (ok)
                        select->OnOK();
                    else
                        select->EndModal(wxID_CANCEL);
                    return;
                }
        });
        poll->Start(20);
    }
    int answered = 0;

    wxFrame* frame = nullptr;
    FakeSetupKernel kernel;
    shapefake::FakeShapeKernel shapeKernel;
    FakeDensityKernel densityKernel;
    int messages = 0;
    std::array<std::uint32_t, 3> runWords{0, 0, 0};
};

TEST_F(SetWrkJigDialog, OpensWithOneTabPerItemAndTheCompanions) {
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv);
    EXPECT_EQ(dialog->GetTitle(), Text(707));
    EXPECT_EQ(Tabs(*dialog), (std::vector<wxString>{"Stock", "Vice", Text(20616), "   +"}));
    ASSERT_EQ(dialog->m_entries->GetCount(), 2u);
    EXPECT_EQ(dialog->m_entries->GetString(0), Text(20610) + "1");
    EXPECT_TRUE(dialog->m_origin[1]->GetValue());
    EXPECT_TRUE(dialog->m_originButton->IsEnabled());
    EXPECT_FALSE(dialog->m_origin[2]->IsEnabled()) << "no machine model";
    auto* work = dynamic_cast<CWorkDlg*>(dialog->m_tab->GetPage(0));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->m_edits.pos[0]->GetValue(), "5.000");
    EXPECT_EQ(work->m_edits.pos[2]->GetValue(), "0.000") << "relative to the entry origin";
    EXPECT_NE(work->m_slider, nullptr) << "Kiv has the density level";
    EXPECT_EQ(work->m_precision, nullptr);
    EXPECT_NE(dynamic_cast<CJigChuckDlg*>(dialog->m_tab->GetPage(1)), nullptr);
    EXPECT_EQ(dialog->m_tab->GetSelection(), 0);
    Close(dialog);
}

// One channel of X, Y, Z; work coordinates 1 and 2 named G54 and G55; what is written back is kept.
class SetupCoordKernel : public ProcessCalls {
public:
    long guiGetChCount() override { return 1; }
    long guiGetNextCoord(long, long index) override { return index < 2 ? index + 1 : -1; }
    long guiGetAxisCnt(long) override { return 3; }
    long guiGetAddrname(long, long k, long* kind, wchar_t* letter, long* type, wchar_t* additional) override {
        *kind = 110 + k;
        *letter = static_cast<wchar_t>(L'X' + k);
        *type = 56 + k;
        *additional = 0;
        return 0;
    }
    long guiGetWorkCoordData(long, long index, tagGUIPackParams* pack) override {
        pack->szText[0][0] = u'G';
        pack->szText[0][1] = u'5';
        pack->szText[0][2] = static_cast<char16_t>(u'3' + index);
        pack->szText[0][3] = 0;
        for (int j = 0; j < 3; ++j) pack->dValue[j] = 10.0 * index + j;
        return 0;
    }
    long guiSetWorkCoordData(long, long index, tagGUIPackParams*) override {
        written.push_back(index);
        return 0;
    }
    std::vector<long> written;
};

TEST_F(SetWrkJigDialog, WorkCoordinatePageShowsItsMarkerOnlyWhileItsTabIsCurrent) {
    SetupCoordKernel coords;
    SetWrkJigEnv env;
    env.runWords = [this] { return runWords; };
    env.kernel = &kernel;
    env.coordKernel = &coords;
    env.productMode = work_mode::kKiv;
    env.decimals = 3;
    env.showMessages = [this] { ++messages; };
    env.shapeKernel = &shapeKernel;
    env.densityKernel = &densityKernel;
    env.jigLibrary.libPath = std::filesystem::temp_directory_path().wstring();
    auto* dialog = new CSetWrkJigDlg(frame, 0, 0, L"", L"", env);
    ASSERT_TRUE(dialog->OnInitDialog());
    EXPECT_EQ(Tabs(*dialog), (std::vector<wxString>{"Stock", "Vice", Text(20616), Text(333), "   +"}));
    ASSERT_NE(dialog->m_pCoord, nullptr);
    EXPECT_EQ(dialog->m_tab->GetPage(3), dialog->m_pCoord);
    dialog->PreviewObjects().SetPreview(5);
    const auto has = [this](const std::string& call) {
        return std::find(kernel.preview.begin(), kernel.preview.end(), call) != kernel.preview.end();
    };

    kernel.preview.clear();
    // The companion pages' tabs can be chosen (a hidden page's tab cannot).
    dialog->m_tab->ChangeSelection(2);
    EXPECT_EQ(dialog->m_tab->GetSelection(), 2) << "the list";
    dialog->m_tab->ChangeSelection(3);
    ASSERT_EQ(dialog->m_tab->GetSelection(), 3) << "the work coordinates";
    dialog->Model().OnTabSelChange(3);
    EXPECT_TRUE(has("point colour 1 255,0,0"));
    EXPECT_TRUE(has("axis 1"));
    EXPECT_TRUE(dialog->PreviewObjects().HasWorkCoordMarker());

    // Choosing G55 moves the marker there: X, Y, Z 20, 21, 22, less the entry origin's Z 10.
    kernel.preview.clear();
    dialog->m_pCoord->List()->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    dialog->m_pCoord->SelectRow(1);
    ASSERT_TRUE(dialog->m_pCoord->onNotify);
    dialog->m_pCoord->onNotify(false); // the page's notice of a selected row
    EXPECT_TRUE(has("point 1 20,21,12 G55")) << testing::PrintToString(kernel.preview);
    EXPECT_FALSE(has("axis 1")) << "made once";

    // Another tab takes the marker away.
    kernel.preview.clear();
    dialog->m_tab->ChangeSelection(0);
    dialog->Model().OnTabSelChange(0);
    EXPECT_TRUE(has("no point 5 1"));
    EXPECT_TRUE(has("no axis 1"));
    EXPECT_FALSE(dialog->PreviewObjects().HasWorkCoordMarker());

    // OK stores the page's table in the kernel.
    dialog->OnOK();
    EXPECT_EQ(coords.written, (std::vector<long>{1, 2}));
    Close(dialog);
}

// The work-coordinate commands of the item pages and of the list run the selection over the kernel's
// coordinate systems, whose first row, G54 at (10, 11, 12), is selected when it opens.
TEST_F(SetWrkJigDialog, WorkCoordinateCommandsTakeTheChosenSystem) {
    SetupCoordKernel coords;
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv, &coords);
    auto* work = dynamic_cast<CWorkDlg*>(dialog->m_tab->GetPage(0));
    ASSERT_NE(work, nullptr);
    const auto shown = [](const WjPlacementEdits& edits) {
        std::vector<wxString> texts;
        for (int i = 0; i < 3; ++i)
            texts.push_back(edits.pos[static_cast<std::size_t>(i)]->GetValue());
        return texts;
    };

    AnswerCoordSelect(false);
    work->OnPointMenu(33021);
    EXPECT_EQ(answered, 1) << "the selection was shown";
    EXPECT_EQ(shown(work->m_edits), (std::vector<wxString>{"5.000", "0.000", "0.000"})) << "cancel keeps";

    AnswerCoordSelect(true);
    work->OnPointMenu(33244);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(shown(work->m_edits), (std::vector<wxString>{"15.000", "11.000", "12.000"})) << "added";
    AnswerCoordSelect(true);
    work->OnPointMenu(33021);
    EXPECT_EQ(shown(work->m_edits), (std::vector<wxString>{"10.000", "11.000", "12.000"})) << "taken";

    auto* jig = dynamic_cast<CJigChuckDlg*>(dialog->m_tab->GetPage(1));
    ASSERT_NE(jig, nullptr);
    AnswerCoordSelect(true);
    jig->OnPointMenu(33021);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(shown(jig->m_edits), (std::vector<wxString>{"10.000", "11.000", "12.000"}));

    dialog->m_tab->ChangeSelection(2);
    dialog->Model().OnTabSelChange(2);
    ASSERT_NE(dialog->m_pList, nullptr);
    CSetWrkJigList& list = *dialog->m_pList;
    list.Refill(list.m_list->GetItemCount(), 1);
    ASSERT_EQ(list.SelectedRow(), 1);
    const WjPoint before = list.Model().Items()[1].pos;
    AnswerCoordSelect(false);
    list.Model().OnCommand(33244);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(list.Model().Items()[1].pos, before) << "cancel keeps";
    AnswerCoordSelect(true);
    list.Model().OnCommand(33244);
    EXPECT_EQ(list.Model().Items()[1].pos, (WjPoint{before[0] + 10, before[1] + 11, before[2] + 12}));
    AnswerCoordSelect(true);
    list.Model().OnCommand(33021);
    EXPECT_EQ(list.Model().Items()[1].pos, (WjPoint{10, 11, 12}));
    poll.reset();
    Close(dialog);
}

// G54 edited on the set-up's coordinate page but not stored yet: the selection that the pages and the
// list open shows the edited values, not the kernel's.
TEST_F(SetWrkJigDialog, WorkCoordinateCommandsSeeTheUnsavedCoordinateEdits) {
    SetupCoordKernel coords;
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv, &coords);
    ASSERT_NE(dialog->m_pCoord, nullptr);
    ASSERT_TRUE(dialog->m_pCoord->Model().EditCell(0, 1, L"40"));
    ASSERT_TRUE(dialog->m_pCoord->Model().EditCell(0, 3, L"-2.5"));
    dialog->m_pCoord->onNotify(true);
    EXPECT_TRUE(coords.written.empty()) << "nothing stored yet";

    auto* work = dynamic_cast<CWorkDlg*>(dialog->m_tab->GetPage(0));
    auto* jig = dynamic_cast<CJigChuckDlg*>(dialog->m_tab->GetPage(1));
    ASSERT_NE(work, nullptr);
    ASSERT_NE(jig, nullptr);
    AnswerCoordSelect(true);
    work->OnPointMenu(33021);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(work->m_edits.pos[0]->GetValue(), "40.000");
    EXPECT_EQ(work->m_edits.pos[1]->GetValue(), "11.000");
    EXPECT_EQ(work->m_edits.pos[2]->GetValue(), "-2.500");
    AnswerCoordSelect(true);
    jig->OnPointMenu(33021);
    EXPECT_EQ(jig->m_edits.pos[0]->GetValue(), "40.000");

    dialog->m_tab->ChangeSelection(2);
    dialog->Model().OnTabSelChange(2);
    ASSERT_NE(dialog->m_pList, nullptr);
    CSetWrkJigList& list = *dialog->m_pList;
    list.Refill(list.m_list->GetItemCount(), 1);
    AnswerCoordSelect(true);
    list.Model().OnCommand(33021);
    EXPECT_EQ(list.Model().Items()[1].pos, (WjPoint{40, 11, -2.5}));
    poll.reset();
    Close(dialog);
}

// A work moved on its page but not stored yet: the work-position command of the coordinate page lists
// the set-up's works where they stand now (absolute: the page's Z 0 plus the entry origin's 10), not
// the kernel's.
TEST_F(SetWrkJigDialog, CoordinatePageWorkPositionListsTheSetUpsWorks) {
    SetupCoordKernel coords;
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv, &coords);
    auto* work = dynamic_cast<CWorkDlg*>(dialog->m_tab->GetPage(0));
    ASSERT_NE(work, nullptr);
    work->m_edits.pos[0]->ChangeValue("-2.5");
    wxCommandEvent commit(EVT_QXEDIT_COMMIT, work->m_edits.pos[0]->GetId());
    work->GetEventHandler()->ProcessEvent(commit);
    ASSERT_NE(dialog->m_pCoord, nullptr);
    dialog->m_tab->ChangeSelection(3);
    ASSERT_EQ(dialog->m_tab->GetPage(3), dialog->m_pCoord);
    dialog->Model().OnTabSelChange(3);

    std::optional<std::vector<QxWorkPoint>> listed;
    SetQxWorkPosSelect([&](wxWindow*, const wxString&, qxpos& p, const std::vector<QxWorkPoint>* points) {
        listed = points ? std::optional<std::vector<QxWorkPoint>>(*points) : std::nullopt;
        if (points && !points->empty()) p = points->front().position;
        return true;
    });
    dialog->m_pCoord->SelectRow(0);
    dialog->m_pCoord->RunCommand(33245);
    SetQxWorkPosSelect(nullptr);
    ASSERT_TRUE(listed.has_value()) << "the kernel's stocks were listed";
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].name, L"Stock");
    EXPECT_EQ((*listed)[0].position.x, -2.5);
    EXPECT_EQ((*listed)[0].position.z, 10);
    EXPECT_EQ(dialog->m_pCoord->Model().CellText(0, 1), L"-2.500");
    EXPECT_TRUE(coords.written.empty());
    Close(dialog);
}

TEST_F(SetWrkJigDialog, ProductModesDecideTheCompanionsAndTheOriginGroup) {
    CSetWrkJigDlg* solid = Open(work_mode::kSolid);
    EXPECT_EQ(Tabs(*solid), (std::vector<wxString>{"Stock", "Vice"}));
    EXPECT_FALSE(solid->m_origin[0]->IsShown());
    EXPECT_FALSE(solid->m_originButton->IsShown());
    auto* work = dynamic_cast<CWorkDlg*>(solid->m_tab->GetPage(0));
    ASSERT_NE(work, nullptr);
    EXPECT_NE(work->m_precision, nullptr) << "Solid has the precision panel";
    EXPECT_EQ(work->m_edits.pos[2]->GetValue(), "10.000") << "Solid reads every origin as none";
    Close(solid);

    CSetWrkJigDlg* tirso = Open(work_mode::kTirso);
    EXPECT_EQ(Tabs(*tirso), (std::vector<wxString>{"Stock", "Vice", Text(20616)}))
        << "no add buttons without a machine model";
    Close(tirso);
}

TEST_F(SetWrkJigDialog, OnlyTirsoShowsTheMachineModelDisplayButton) {
    for (std::uint32_t mode : {work_mode::kTirso, work_mode::kSolid}) {
        CSetWrkJigDlg* dialog = Open(mode);
        auto* work = dynamic_cast<CWorkDlg*>(dialog->m_tab->GetPage(0));
        ASSERT_NE(work, nullptr);
        ASSERT_NE(work->m_machineDisplay, nullptr);
        EXPECT_EQ(work->m_machineDisplay->IsShown(), mode == work_mode::kTirso) << mode;
        EXPECT_FALSE(work->m_machineDisplay->IsEnabled()) << "no machine model";
        Close(dialog);
    }
}

// The machine-model display dialog run modally: it opens on the work's shape, the STL radio button
// frees the path, and OK hands back the offsets typed.
TEST_F(SetWrkJigDialog, MachineModelDisplayDialogReturnsWhatWasChosen) {
    CSetVmWorkDlg dialog(frame, VmWorkDisplay{0, L"/parts/a.stl", WjPoint{1, 2, 3}, 0x0000FF}, 3);
    bool pathEnabledAtStart = true, pathEnabledAfter = false;
    wxString offsetShown;
    wxTheApp->CallAfter([&] {
        pathEnabledAtStart = dialog.m_path->IsEnabled();
        offsetShown = dialog.m_offset[1]->GetValue();
        dialog.m_fileRadio->SetValue(true);
        wxCommandEvent radio(wxEVT_RADIOBUTTON, dialog.m_fileRadio->GetId());
        radio.SetEventObject(dialog.m_fileRadio);
        dialog.m_fileRadio->GetEventHandler()->ProcessEvent(radio);
        pathEnabledAfter = dialog.m_path->IsEnabled();
        dialog.m_offset[2]->ChangeValue("-8.5");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        wxWindow* button = dialog.FindWindow(wxID_OK);
        ok.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(ok);
    });
    EXPECT_EQ(dialog.DoModal(), wxID_OK);
    EXPECT_FALSE(pathEnabledAtStart);
    EXPECT_TRUE(pathEnabledAfter);
    EXPECT_EQ(offsetShown, "2.000");
    EXPECT_EQ(dialog.Values().useFile, 1u);
    EXPECT_EQ(dialog.Values().offset, (WjPoint{1, 2, -8.5}));
    EXPECT_EQ(dialog.Values().stlPath, L"/parts/a.stl");
}

// While the controls are off (a conversion job runs) the preview does not redraw.
TEST_F(SetWrkJigDialog, ControlsOffStopThePreviewsRedrawingAndOnStartIt) {
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv);
    ASSERT_NE(dialog->m_preview, nullptr);
    EXPECT_FALSE(dialog->m_preview->IsFrozen());
    dialog->Model().EnableControls(false);
    EXPECT_TRUE(dialog->m_preview->IsFrozen());
    EXPECT_FALSE(dialog->m_okButton->IsEnabled());
    dialog->Model().EnableControls(true);
    EXPECT_FALSE(dialog->m_preview->IsFrozen());
    // A job's end reported after the dialog ended leaves the released preview still.
    dialog->OnCancel();
    dialog->Model().EnableControls(true);
    EXPECT_TRUE(dialog->m_preview->IsFrozen());
    Close(dialog);
}

// Add work, add work from a file, add jig, add chuck: which of them the product mode offers.
TEST_F(SetWrkJigDialog, AddChooserOffersTheProductModesButtons) {
    const struct {
        std::uint32_t mode;
        std::array<bool, 4> shown;
    } cases[] = {{work_mode::kTurn, {false, false, true, true}},
                 {work_mode::kTool, {true, false, true, true}},
                 {work_mode::kKiv, {true, true, true, true}},
                 {work_mode::kVorn, {true, true, true, true}}};
    for (const auto& c : cases) {
        CSetWrkJigDlg* dialog = Open(c.mode);
        ASSERT_NE(dialog->m_pAdd, nullptr) << c.mode;
        std::array<bool, 4> shown{};
        for (std::size_t i = 0; i < 4; ++i)
            shown[i] = dialog->m_pAdd->m_buttons[i]->IsShown();
        EXPECT_EQ(shown, c.shown) << c.mode;
        Close(dialog);
    }
}

TEST_F(SetWrkJigDialog, AddButtonsAddPagesAndOkWritesTheEntryWhole) {
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv);
    ASSERT_NE(dialog->m_pAdd, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, 1443);
    click.SetEventObject(dialog->m_pAdd->m_buttons[2]);
    ConfirmShapeChoice();
    dialog->m_pAdd->m_buttons[2]->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(Tabs(*dialog), (std::vector<wxString>{"Stock", "Vice", Text(20325) + "2", Text(20616), "   +"}));
    EXPECT_EQ(dialog->m_tab->GetSelection(), 2);
    EXPECT_NE(dynamic_cast<CJigChuckDlg*>(dialog->m_tab->GetPage(2)), nullptr);
    dialog->OnOK();
    EXPECT_EQ(dialog->m_endCode, wxID_OK);
    EXPECT_TRUE(dialog->Written());
    EXPECT_EQ(kernel.writes, (std::vector<std::string>{"wud 0 kind 1 origin 0,0,10 all 1", "work 0 id 0 Stock 5,0,10 wud 0",
                                                        "jig 0 id 0 Vice 0,0,0 wud 0", "jig 0 id 1 " +
                                                            Narrow(Text(20325)) + "2 0,0,10 wud 0",
                                                        "wud 1 kind 0 origin 0,0,0 all 1"}));
    Close(dialog);
}

TEST_F(SetWrkJigDialog, ListEditsReachThePageAndTheKernel) {
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv);
    dialog->m_tab->ChangeSelection(2);
    dialog->Model().OnTabSelChange(2);
    ASSERT_NE(dialog->m_pList, nullptr);
    EXPECT_EQ(dialog->m_pList->m_list->GetItemCount(), 2);
    dialog->m_pList->Model().OnEndEdit(1, 3, L"7");
    simtest::ToolkitSession::Settle();
    auto* jig = dynamic_cast<CJigChuckDlg*>(dialog->Model().Current().m_pages[1].get());
    ASSERT_NE(jig, nullptr);
    EXPECT_EQ(jig->m_pos[2], 7);
    EXPECT_EQ(jig->m_edits.pos[2]->GetValue(), "7.000");
    dialog->OnOK();
    EXPECT_EQ(kernel.writes, (std::vector<std::string>{"wud 0 kind 1 origin 0,0,10 all 0", "jig 0 id 0 Vice 0,0,17 wud 0"}));
    Close(dialog);
}

TEST_F(SetWrkJigDialog, ListCellsOpenTheirEditorOnlyWhenEditableAndIdle) {
    kernel.entries[0].chucks = {Record(0, L"K")};
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv);
    dialog->m_tab->ChangeSelection(3);
    dialog->Model().OnTabSelChange(3);
    CSetWrkJigList& list = *dialog->m_pList;
    ASSERT_EQ(list.m_list->GetItemCount(), 3);
    EXPECT_FALSE(list.BeginCellEdit(2, 4)) << "a chuck's rotation about X";
    runWords = {0x1, 0, 0};
    EXPECT_FALSE(list.BeginCellEdit(1, 1)) << "a job runs";
    EXPECT_EQ(list.m_list->GetEditCtrl(), nullptr);
    runWords = {0, 0, 0};
    ASSERT_TRUE(list.BeginCellEdit(1, 1));
    ASSERT_NE(list.m_list->GetEditCtrl(), nullptr);
    list.m_list->GetEditCtrl()->ChangeValue("12");
    list.m_list->GetEditCtrl()->EndEdit(13);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(dialog->Model().Current().m_pages[1]->m_pos[0], 12);
    Close(dialog);
}

TEST_F(SetWrkJigDialog, ChoiceAndColourCellsUseTheListsEditors) {
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv);
    dialog->m_tab->ChangeSelection(2);
    dialog->Model().OnTabSelChange(2);
    CSetWrkJigList& list = *dialog->m_pList;
    // The work's cut column: ON and OFF, from ON to OFF.
    ASSERT_TRUE(list.BeginCellEdit(0, 7));
    wxComboBox* combo = list.m_list->GetComboCtrl();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetValue(), "ON");
    combo->SetSelection(1);
    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(enter);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(list.Model().Items()[0].noCut, 1u);
    // The jig's colour from the list's palette: picked red arrives as 255.
    ASSERT_TRUE(list.BeginCellEdit(1, 9));
    CQxListColorButtonCtrl* colour = list.m_list->GetColorCtrl();
    ASSERT_NE(colour, nullptr);
    // The first 20 entries of the system's default palette, in its order: the ten dark and light
    // colours, then cream, the two greys and the six bright colours before white.
    const std::vector<std::uint32_t> palette = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                                0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                                                0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    EXPECT_EQ(std::vector<std::uint32_t>(colour->m_lstColors.begin(), colour->m_lstColors.end()), palette);
    colour->UpdateColor(0x0000FF);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(list.m_list->GetColorCtrl(), nullptr);
    EXPECT_EQ(list.Model().Items()[1].color, 0x0000FFu);
    Close(dialog);
}

TEST_F(SetWrkJigDialog, PlacementEditOnTheWorkPageMarksItModified) {
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv);
    auto* work = dynamic_cast<CWorkDlg*>(dialog->m_tab->GetPage(0));
    ASSERT_NE(work, nullptr);
    work->m_edits.pos[0]->ChangeValue("-2.5");
    wxCommandEvent commit(EVT_QXEDIT_COMMIT, work->m_edits.pos[0]->GetId());
    work->GetEventHandler()->ProcessEvent(commit);
    EXPECT_EQ(work->m_pos[0], -2.5);
    EXPECT_TRUE(work->HandleKey('Z', true)) << "the edit is an undo step";
    EXPECT_EQ(work->m_pos[0], 5);
    EXPECT_TRUE(work->HandleKey(WXK_RETURN, false));
    dialog->OnCancel();
    EXPECT_EQ(dialog->m_endCode, wxID_CANCEL);
    EXPECT_TRUE(kernel.writes.empty());
    Close(dialog);
}

TEST_F(SetWrkJigDialog, SwitchingEntriesShowsTheOtherEntrysPages) {
    kernel.entries[1].works = {Record(1, L"Second")};
    CSetWrkJigDlg* dialog = Open(work_mode::kKiv);
    dialog->m_entries->SetSelection(1);
    dialog->Model().OnSelectEntry(1);
    EXPECT_EQ(Tabs(*dialog), (std::vector<wxString>{"Second", Text(20616), "   +"}));
    EXPECT_TRUE(dialog->m_origin[0]->GetValue());
    EXPECT_FALSE(dialog->m_originButton->IsEnabled());
    Close(dialog);
}

TEST_F(SetWrkJigDialog, DensityPanelShowsTheLevelsAndTheResolutionOfEachStep) {
    densityKernel.resolution = 0.37;
    CSetWrkJigDlg* dialog = Open(work_mode::kVorn);
    auto* work = dynamic_cast<CWorkDlg*>(dialog->m_tab->GetPage(0));
    ASSERT_NE(work, nullptr);
    CDensitySliderDlg* panel = work->m_densityPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(work->m_slider, panel->m_slider);
    EXPECT_EQ(PackIntSlot(densityKernel.initIn, 0), 0) << "the work's id names the stock";
    EXPECT_EQ(panel->m_slider->GetMin(), 1);
    EXPECT_EQ(panel->m_slider->GetMax(), 14);
    EXPECT_EQ(panel->m_slider->m_strLabel[2], Text(124));
    EXPECT_EQ(panel->m_slider->GetValue(), 6) << "the work's level at load, not the stock's current one";
    EXPECT_EQ(PackIntSlot(densityKernel.getIn, 1), 6);
    EXPECT_EQ(panel->m_resolutionLabel->GetLabel(), Text(20628) + L" : 0.40");
    EXPECT_FALSE(panel->m_tileLabel->IsShown());
    EXPECT_EQ(panel->m_coarseLabel->GetLabel(), Text(20261));
    EXPECT_EQ(panel->m_fineLabel->GetLabel(), Text(20262));

    // A step of the thumb renews the text for the new level.
    densityKernel.resolution = 1.26;
    panel->m_slider->SetValue(9);
    wxCommandEvent step(wxEVT_SLIDER, 1492);
    step.SetEventObject(panel->m_slider);
    step.SetInt(9);
    panel->m_slider->GetEventHandler()->ProcessEvent(step);
    EXPECT_EQ(PackIntSlot(densityKernel.getIn, 1), 9);
    EXPECT_EQ(panel->m_resolutionLabel->GetLabel(), Text(20628) + L" : 1.3");
    EXPECT_EQ(work->IsModified(), 1) << "the level differs from the one at load";

    // A new box is handed to the panel; the kernel's failure keeps the text.
    const WjPoint min{-10, -20, -30};
    const WjPoint max{10, 20, 0};
    densityKernel.result = -1;
    work->SetReferenceBox(&min, &max);
    EXPECT_EQ(densityKernel.getIn.dValueEx[1], -20);
    EXPECT_EQ(densityKernel.getIn.dValueEx[3], 10);
    EXPECT_EQ(panel->m_resolutionLabel->GetLabel(), Text(20628) + L" : 1.3");

    tagWrkJigInterface stored{};
    work->StoreItem(stored);
    EXPECT_EQ(stored.fineness, 9);
    Close(dialog);
}

} // namespace
