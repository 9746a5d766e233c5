// The pickers' windows over a scripted kernel: the parameter list's cells, the report's texts, the
// holder list's rows with the current one selected and the layer combo.
#include "../ToolListFakes.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/tooldlg/ToolListTexts.h"
#include "simstudio/tooldlg/wx/ToolListPickers.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <cwchar>

namespace {

#ifndef REQUIRE_TOOLKIT
#define REQUIRE_TOOLKIT()                                                                                    \
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display"
#endif

// A small scripted kernel for four windows: it walks two holders, names two layers, formats times
// in a recognisable way and keeps the parameters that are written back.
class PickerWndKernel : public toolfake::FakeToolKernel {
public:
    // The position of the holder walk, shared by the step and the read below: a read describes the
    // holder of the last step.
    long walk = -1;
    std::vector<double> stored;
    // Mode 1 starts over at the first holder and other modes step on by one. Positions 0 and 1
    // answer 0, and from position 2 on the answer is -1, which ends the walk.
    long guiSetNextHolderItem(long, long mode, long) override {
        walk = mode == 1 ? 0 : walk + 1;
        return walk < 2 ? 0 : -1;
    }
    long guiGetCurHolderlistData(unsigned long, tagGUIPackParams* pack, double*) override {
        // The two holders get the numbers 0 and 3, so a number cannot be mistaken for its row
        // index.
        PackIntSlot(*pack, 1) = static_cast<std::int32_t>(walk * 3);
        PackIntSlot(*pack, 2) = 100001;
        return 0;
    }
    long guiSetToolDefineParams(long, const double* values) override {
        // Copies exactly 20 values, so the caller's array must be at least that long.
        stored.assign(values, values + 20);
        return 0;
    }
    int guiGetTimeSetting() override { return 0; }
    // The prefix shows that a displayed time went through the kernel's formatting: 1.5 minutes
    // become "t1.5".
    std::wstring TimeText(double minutes, const std::wstring&) override { return ToolFormat(L"t%g", minutes); }
    // Far more layers are announced than have names. Only indexes 0 and 1 get one, so the combo
    // must skip the rest and end up with two entries.
    long guiGetMaxLayerCnt() override { return 257; }
    long guiGetLayerName(long index, wchar_t* name) override {
        if (index >= 2) return 0;
        std::swprintf(name, 8, L"%ld", index);
        return 1;
    }
};

TEST(ToolListPickersWnd, WindowsShowWhatTheirLogicHolds) {
    REQUIRE_TOOLKIT();
    PickerWndKernel kernel;
    double values[20] = {};
    // Index 3 appears in row 3, numbered 4 because the list counts from 1.
    values[3] = 2.5;
    {
        CToolListParamsDlg params(nullptr, kernel, 2, values, ToolPickerEnv{});
        EXPECT_EQ(params.List()->GetItemCount(), 20);
        EXPECT_EQ(params.List()->GetCellInfo(3, 0)->strText, L"4");
        EXPECT_EQ(params.List()->GetCellInfo(3, 1)->strText, L"2.5000");
        EXPECT_EQ(params.List()->GetCellInfo(3, 1)->nKind, LISTEX_CELL_EDIT);
        // Accepting the dialog writes all 20 values back, the unedited ones included.
        params.OnOk();
        ASSERT_EQ(kernel.stored.size(), 20u);
        EXPECT_EQ(kernel.stored[3], 2.5);
    }
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "report");
        auto* report = new CToolListReportPanel(frame, kernel, 2);
        EXPECT_EQ(report->Label(0), wxString(ToolText(1596) + ToolText(20674)));
        tagGUIPackParams pack{};
        // The usage time travels as the bit pattern of a float in an integer slot; storing the
        // plain number would not read back as 1.5.
        PackIntSlot(pack, 32) = toolfake::FloatBits(1.5f);
        pack.dValue[15] = 3;
        report->ShowUsage(pack);
        EXPECT_EQ(report->Value(0), "t1.5");
        EXPECT_EQ(report->Value(4), "3.00");
        // The panel is a child of the frame and is deleted with it, so there is no separate
        // delete.
        frame->Destroy();
    }
    {
        // The current number 3 belongs to the second holder, so row 1 starts out selected and row
        // 0 does not.
        CToolListSelectHolderDlg picker(nullptr, kernel, 0, 3, 1);
        ASSERT_EQ(picker.List()->GetItemCount(), 2);
        EXPECT_EQ(picker.List()->GetItemText(1, 0), "3");
        EXPECT_EQ(picker.List()->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
        EXPECT_EQ(picker.List()->GetItemState(0, wxLIST_STATE_SELECTED), 0);
        // The old row is deselected first, so row 0 is the only one selected when OnOk reads the
        // choice; its holder number is 0.
        picker.List()->SetItemState(1, 0, wxLIST_STATE_SELECTED);
        picker.List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        EXPECT_TRUE(picker.OnOk());
        EXPECT_EQ(picker.CurrentNumber(), 0);
    }
    {
        // Layer index 1 is preselected, and choosing entry 0 before OnOk changes the reported
        // index to 0.
        CToolListSelLayerDlg layers(nullptr, kernel, 1, nullptr);
        ASSERT_EQ(layers.Layers()->GetCount(), 2u);
        EXPECT_EQ(layers.Layers()->GetString(0), "0");
        EXPECT_EQ(layers.Layers()->GetSelection(), 1);
        layers.Layers()->SetSelection(0);
        layers.OnOk();
        EXPECT_EQ(layers.LayerIndex(), 0);
    }
}

} // namespace
