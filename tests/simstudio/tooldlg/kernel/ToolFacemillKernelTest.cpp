// The face-mill page in the milling tool dialog on the kernel's own tool list, through the program's
// wiring of the exports: a new face mill stored and read back, a shank chosen in the shank dialog,
// and a reopened tool whose tip fillet and angle survive an edit of its placement values.
#include "simstudio/tooldlg/ToolMillViewFakes.h"
#include "simstudio/tooldlg/kernel/KernelToolDialogTest.h"

#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/views/MillToolPreview.h"
#include "simstudio/tooldlg/NcToolCatalogKernel.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolFacemillKernelCalls.h"
#include "simstudio/tooldlg/ToolMillFacemillParam.h"
#include "simstudio/tooldlg/ToolMillFacemillPrim.h"
#include "simstudio/tooldlg/ToolMillKernelCalls.h"

#include <gtest/gtest.h>

#include <functional>

using namespace millfake;

namespace {

// A face mill travels here from the dialog's controls through the real page and shank logic into
// the kernel's tool list. Two fake windows replace the page and its shank dialog; a test sets
// their control text and scripts what the user does in the shank dialog. The Dialog helper ties
// the windows to the models, and ReadFacemill fetches the stored tool directly from the kernel, so
// that a mistake in the page cannot hide itself by being made in both directions. The tools live
// in channel 0 and stay there when a Dialog is destroyed, which lets a later one reopen them.
class KernelFacemillPrimWindow : public FakeControlsView<ToolFacemillPrimWindow> {
public:
    std::vector<std::uint32_t> errors;
    void SetCaption(const std::wstring&) override {}
    void ShowPicture(int) override {}
    void SetRowCount(int) override {}
    void ShowErrorAtOk(std::uint32_t id, int) override { errors.push_back(id); }
};

// The page's window; its shank dialog runs the real dialog logic on the kernel's check.
class KernelFacemillWindow : public FakePageView<ToolMillFacemillParamWindow> {
public:
    explicit KernelFacemillWindow(ToolFacemillCalls& lists) : m_lists(lists) {}
    // What the user does in the shank dialog before OK; empty: the dialog is cancelled.
    std::function<void(ToolMillFacemillShankModel&)> shankEdits;
    // Counts the times OK was refused, which sets a refusal apart from a cancelled dialog: both
    // make RunShankDialog return false.
    int shankRefusals = 0;

    // Runs the whole shank dialog in one call: it starts from the page's current shank, applies
    // the scripted edits and presses OK. The shank passed in is overwritten only after OK is
    // accepted, so after a cancel or a refusal the page keeps the old one.
    bool RunShankDialog(FacemillShank& shank) override {
        if (!shankEdits) return false;
        KernelFacemillPrimWindow w;
        ToolMillFacemillShankModel dialog(w, m_lists, 3, {}, shank.type, &shank.values);
        dialog.Init();
        shankEdits(dialog);
        if (!dialog.OnOk()) {
            ++shankRefusals;
            return false;
        }
        dialog.GetResult(shank.type, shank.values);
        return true;
    }
    // Acts as a cancelled dialog, so the tip changes in these tests only through the kernel.
    bool RunTipDialog(FacemillTip&) override { return false; }
    bool CreateWindow() override { return true; }
    void ShowKindPicture(int) override {}

private:
    ToolFacemillCalls& m_lists;
};

// The face mill's part of a kernel entry under readable names. Zeros remain where a read delivered
// nothing.
struct StoredFacemill {
    long kind = 0;
    long shankType = 0, tipType = 0;
    std::vector<double> tip, shank;
    double fillet = 0, posZ = 0, posX = 0, angle = 0, ramping = 0;
    int16_t rampingFlag = 0;
};

// Makes the tool current and reads its kind together with the face-mill data. The checks do not
// stop the test, so a missing tool is reported here and again by the caller's comparisons.
StoredFacemill ReadFacemill(long number) {
    StoredFacemill s;
    EXPECT_EQ(guiSetNextToolItem(0, 3, number, nullptr), 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    EXPECT_GE(guiGetCurToollistData(0x2 | kFacemillDataFlags, pack.get(), nullptr, &s.tip, &s.shank), 0);
    s.kind = PackIntSlot(*pack, 2);
    s.shankType = pack->lValue[28];
    s.tipType = pack->lValue[29];
    s.fillet = pack->dValue[53];
    s.posZ = pack->dValue[54];
    s.posX = pack->dValue[55];
    s.angle = pack->dValue[56];
    s.ramping = pack->dValue[57];
    s.rampingFlag = pack->bFlag[7];
    return s;
}

class KernelToolFacemill : public tooldlg_kernel::KernelToolDialogTest {
protected:
    // The preview object is reached through a global accessor and outlives the fixture, so it is
    // set back to its initial state for the next test.
    void TearDown() override {
        GetMillToolPreview() = MillToolPreview{};
        KernelToolDialogTest::TearDown();
    }
    // Member order matters: the page takes the window and the model takes the view, so the model
    // is declared last and is destroyed first.
    struct Dialog {
        Dialog(KernelToolFacemill& t, int newTool, int mode, long argument)
            : view(t.unused), window(t.lists), page(window, t.calls, t.lists, t.catalog, 3) {
            // Must be set before the model is opened, so that the dialog works with this real page
            // on the test's window.
            view.pageOverride = &page;
            model = std::make_unique<ToolMillModel>(t.env, view, 0, newTool, 0);
            // Mode 0 takes a tool kind as argument and mode 1 the number of a stored tool. Init
            // runs only after a successful open, and tests assert opened before going on.
            opened = model->Open(mode, argument, nullptr) == 0;
            if (opened) model->Init();
        }
        FakeMillView view;
        KernelFacemillWindow window;
        ToolMillFacemillParamModel page;
        std::unique_ptr<ToolMillModel> model;
        bool opened = false;
    };

    ToolFacemillKernelCalls lists;
    // Serves the view's constructor; the model itself is built on the fixture's env.
    FakeMillKernel unused;
};

TEST_F(KernelToolFacemill, ANewFaceMillIsStoredWithItsDefaults) {
    {
        Dialog d(*this, 1, 0, 90015);
        ASSERT_TRUE(d.opened);
        EXPECT_EQ(d.window[1022].text, L"5.000");
        EXPECT_EQ(d.window[1023].text, L"15.000");
        EXPECT_EQ(d.window[1025].text, L"0.000");
        EXPECT_EQ(d.window.messageLists, 0) << "the kernel built the face mill's preview";
        // The ids repeat in the two windows: 1022 in the view is the tool number, while 1022 in
        // the page's window is the placement value checked above as 5.000.
        d.view[1022].text = L"51";
        d.model->OnRegister();
        EXPECT_EQ(d.view.ended, std::vector<int>{0});
        EXPECT_EQ(messageLists, 0);
    }
    const StoredFacemill s = ReadFacemill(51);
    EXPECT_EQ(s.kind, 90015);
    EXPECT_EQ(s.shankType, 6);
    // Four values belong to shank type 6. None of them was typed, so they are the page's defaults,
    // as are the tip and the placement 5 and 15.
    EXPECT_EQ(s.shank, (std::vector<double>{20, 18, 15, 25}));
    EXPECT_EQ(s.tipType, 1);
    EXPECT_EQ(s.tip, std::vector<double>{10});
    EXPECT_EQ(s.posZ, 5);
    EXPECT_EQ(s.posX, 15);
    EXPECT_EQ(s.rampingFlag, 0);
}

TEST_F(KernelToolFacemill, AShankChosenInTheShankDialogIsStoredAndRefusedValuesAreNot) {
    Dialog d(*this, 1, 0, 90015);
    ASSERT_TRUE(d.opened);
    // L1 = 0 is refused by the kernel's check: the page keeps its shank.
    d.window.shankEdits = [](ToolMillFacemillShankModel& shank) {
        shank.OnTypeButton(facemill_shank::kCylinderButton);
        shank.EditCell(1, 1, L"0");
    };
    // The first press ends in a refusal: the counter goes to 1 and the page still has type 6,
    // although the dialog itself had already switched to the cylinder.
    d.page.OnShankButton();
    EXPECT_EQ(d.window.shankRefusals, 1);
    EXPECT_EQ(d.page.Shank().type, 6);
    d.window.shankEdits = [](ToolMillFacemillShankModel& shank) {
        shank.OnTypeButton(facemill_shank::kCylinderButton);
        shank.EditCell(1, 1, L"30");
    };
    d.page.OnShankButton();
    EXPECT_EQ(d.page.Shank().type, 5);
    double length = 0;
    d.page.GetToolLength(length);
    // 35 is the typed length of 30 plus the default placement of 5, so the page already calculates
    // with the new shank.
    EXPECT_EQ(length, 35);
    d.view[1022].text = L"52";
    d.model->OnRegister();
    EXPECT_EQ(messageLists, 0);
    const StoredFacemill s = ReadFacemill(52);
    EXPECT_EQ(s.shankType, 5);
    // The 20 was not typed and the 30 comes from row 1, so the two rows of the cylinder are stored
    // in the order of the grid.
    EXPECT_EQ(s.shank, (std::vector<double>{20, 30}));
}

TEST_F(KernelToolFacemill, AReopenedToolKeepsItsFilletAndAngleWhenOnlyThePlacementIsEdited) {
    {
        Dialog d(*this, 1, 0, 90015);
        ASSERT_TRUE(d.opened);
        d.view[1022].text = L"53";
        d.model->OnRegister();
    }
    // The fillet and angle are set from outside the page (the tool file carries them).
    ASSERT_EQ(guiSetNextToolItem(0, 3, 53, nullptr), 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    // The entry is read before it is changed, so the write below gives back the fields not touched
    // here with their stored values.
    ASSERT_GE(guiGetCurToollistData(kFacemillDataFlags, pack.get(), nullptr, nullptr, nullptr), 0);
    std::vector<double> tip{16}, shank{30, 12, 20, 40};
    pack->dValue[53] = 0.4;
    // With D1 = 30 the shank ends at 15, so 20 reaches 5 past it, and the 22 typed later reaches
    // 7.
    pack->dValue[55] = 20; // the insert reaches past the shank (D1 / 2 = 15) by less than its radius
    pack->dValue[56] = 12;
    pack->dValue[57] = 2.5;
    pack->bFlag[7] = 1;
    ASSERT_EQ(guiSetCurToollistData(kFacemillDataFlags, pack.get(), nullptr, &tip, &shank), 0);

    // Opened by number and not as a new tool, so the controls must show what was just written into
    // the kernel.
    Dialog again(*this, 0, 1, 53);
    ASSERT_TRUE(again.opened);
    EXPECT_EQ(again.window[1025].text, L"2.500");
    EXPECT_TRUE(again.window[2644].checked);
    EXPECT_EQ(again.view[1027].text.empty(), false);
    EXPECT_EQ(again.window[1023].text, L"20.000");
    again.window[1023].text = L"22";
    // Setting the text of a fake control tells nobody, so the page is told here that the edit is
    // finished.
    again.page.OnEditCommitted(1023);
    again.model->OnRegister();
    EXPECT_EQ(messageLists, 0);
    const StoredFacemill s = ReadFacemill(53);
    EXPECT_EQ(s.posX, 22);
    // The fillet and angle were never typed into the page, so they survive only if the page
    // carries the loaded values along when it stores.
    EXPECT_EQ(s.fillet, 0.4);
    EXPECT_EQ(s.angle, 12);
    EXPECT_EQ(s.ramping, 2.5);
    EXPECT_EQ(s.rampingFlag, 1);
    EXPECT_EQ(s.tip, std::vector<double>{16});
    EXPECT_EQ(s.shank, (std::vector<double>{30, 12, 20, 40}));
}

} // namespace
