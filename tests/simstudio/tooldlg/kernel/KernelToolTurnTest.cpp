// The turning tool dialog's logic on the kernel's own tool list, through the program's wiring of the
// exports: a new tool stored into channel 0 and read back, reopened by its launcher, a faulty tool
// refused, the load-option page's values exchanged with the kernel, and library entries stored and
// reopened.
#include "simstudio/tooldlg/ToolTurnFakes.h"
#include "simstudio/tooldlg/kernel/KernelToolDialogTest.h"

#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiToolLib.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "simstudio/tooldlg/NcToolCatalogKernel.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolDialogLaunch.h"
#include "simstudio/tooldlg/ToolMillKernelCalls.h"
#include "simstudio/tooldlg/ToolTurnKernelCalls.h"
#include "simstudio/tooldlg/ToolTurnLaunch.h"
#include "simstudio/tooldlg/ToolTurnOutline.h"

#include <gtest/gtest.h>

using namespace millfake;
using turnfake::FakeTurnView;

namespace {

// The tests drive the turning tool model without a real window. A launch hook wraps a
// ToolTurnModel in a small dialog, the catalog opens it, and the dialog's Run initialises the
// model and moves it out to the test instead of waiting for a user. The test then types into the
// controls of the fake view and stores, so the real path from control text to the kernel's tool
// list runs. What was stored is read with the kernel's own exports or by opening the tool again.
// The model works on the fixture's view, so a model is dropped before the view is replaced for the
// next opening.
class KernelToolTurn : public tooldlg_kernel::KernelToolDialogTest {
protected:
    // The launch hooks capture the fixture and test locals by reference, so they are cleared
    // first. The preview and the tool library end next, and the base class closes down what the
    // fixture was built on last.
    void TearDown() override {
        SetToolTurnLaunch(nullptr);
        SetToolTurnLaunchKernel(nullptr);
        SetToolDialogLaunchKernel(nullptr);
        guiTermPreview(6, kTurnPreviewKind);
        guiTermToolLib();
        KernelToolDialogTest::TearDown();
    }
    // A new tool of the kind with the new-tool launcher's defaults.
    std::unique_ptr<ToolTurnModel> NewTool(long kind, ToolTurnSwitches switches = {}) {
        // Filled through the reference in Dlg when Run moves its model out. It stays null if no
        // dialog was run, which is why callers assert on the result before using it.
        std::unique_ptr<ToolTurnModel> model;
        SetToolDialogLaunchKernel(&calls);
        SetToolTurnLaunchKernel(&turn);
        // Stands in for the dialog window: it owns the model until Run and forwards the loaded
        // pack to it.
        struct Dlg : ToolTurnDialog {
            std::unique_ptr<ToolTurnModel>& out;
            std::unique_ptr<ToolTurnModel> m;
            explicit Dlg(std::unique_ptr<ToolTurnModel>& o, std::unique_ptr<ToolTurnModel> mm)
                : out(o), m(std::move(mm)) {}
            void SetNotifyWindow(void*) override {}
            void LoadFromPack(unsigned long mask, const tagGUIPackParams& p, const double* pts) override {
                m->LoadFromPack(mask, p, pts);
            }
            // Takes the place of the modal loop. Init fills the controls as for a shown dialog,
            // then the model leaves this object, because the launcher destroys the dialog while
            // the test still needs the model.
            long Run() override {
                m->Init();
                out = std::move(m);
                return 1;
            }
        };
        // Captures by reference, so it serves the opening made just below; a test that opens
        // another dialog installs its own hook first.
        SetToolTurnLaunch([&](long channel, int newTool, void*, int library) {
            return std::make_unique<Dlg>(
                model, std::make_unique<ToolTurnModel>(env, turn, view, channel, newTool, library, switches));
        });
        // 1 is the value Run returns, so it also shows that the dialog was reached.
        EXPECT_EQ(catalog.OpenNewTurningTool(0, kind, nullptr, 0), 1);
        return model;
    }

    ToolTurnKernelCalls turn;
    FakeTurnView view;
};

TEST_F(KernelToolTurn, ANewToolIsStoredIntoTheChannelAndOpensAgain) {
    {
        auto model = NewTool(80000);
        ASSERT_NE(model, nullptr);
        // Control 1022 holds the tool number and 1023 the comment, as the readback below shows.
        // All other controls keep the launcher's defaults.
        view[1022].text = L"21";
        view[1023].text = L"outer T";
        view[1784].text = L"0.8"; // nose radius
        model->OnRegister();
        EXPECT_EQ(view.ended, std::vector<int>{0});
        // A message list shown to the user would raise this count, so zero means the kernel
        // accepted the tool without complaint.
        EXPECT_EQ(messageLists, 0);
    }
    // Makes the entry with kind code 3 and number 21 current in channel 0. The read that follows
    // takes no number and works on the current entry, so it must come after this call.
    ASSERT_EQ(guiSetNextToolItem(0, 3, 21, nullptr), 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    // The mask chooses the groups of data to be filled in, and the slots checked below belong to
    // the groups asked for here.
    ASSERT_GE(guiGetCurToollistData(0x1 | 0x2 | 0x4 | 0x8000 | 0x10000 | 0x4000, pack.get(), nullptr, nullptr,
                                    nullptr),
              0);
    EXPECT_EQ(PackIntSlot(*pack, 2), 80000);
    EXPECT_EQ(MillPackText(*pack, 1), L"outer T");
    EXPECT_EQ(PackIntSlot(*pack, 13), 'T');
    EXPECT_EQ(PackIntSlot(*pack, 14), 1);
    EXPECT_EQ(pack->dValue[25], 180);

    // Reopened by its launcher: the dialog shows what was stored.
    view = FakeTurnView{};
    // The view was emptied just before, so text found in it later can come from the reopened tool
    // alone and not from what was typed above.
    std::unique_ptr<ToolTurnModel> reopened;
    // Same handover as in NewTool, but with the model going to this test's own variable.
    struct Dlg : ToolTurnDialog {
        std::unique_ptr<ToolTurnModel>& out;
        std::unique_ptr<ToolTurnModel> m;
        Dlg(std::unique_ptr<ToolTurnModel>& o, std::unique_ptr<ToolTurnModel> mm) : out(o), m(std::move(mm)) {}
        void SetNotifyWindow(void*) override {}
        void LoadFromPack(unsigned long mask, const tagGUIPackParams& p, const double* pts) override {
            m->LoadFromPack(mask, p, pts);
        }
        long Run() override {
            m->Init();
            out = std::move(m);
            return 1;
        }
    };
    SetToolTurnLaunch([&](long channel, int newTool, void*, int library) {
        return std::make_unique<Dlg>(reopened,
                                     std::make_unique<ToolTurnModel>(env, turn, view, channel, newTool, library));
    });
    // No tool 22 was stored, and the launcher answers 2. Tool 21 is there, so its dialog runs and
    // Run's 1 comes back.
    EXPECT_EQ(catalog.OpenTurningTool(0, 22, nullptr, 0, nullptr, nullptr), 2);
    EXPECT_EQ(catalog.OpenTurningTool(0, 21, nullptr, 0, nullptr, nullptr), 1);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Comment(), L"outer T");
    // Edge value 0 is the nose radius typed into control 1784.
    EXPECT_DOUBLE_EQ(reopened->EdgeValue(0), 0.8);
    // Slot value 0 was never typed, so 90 is the new tool's default carried through the store.
    // Control 1787 shows it with three decimals.
    EXPECT_DOUBLE_EQ(reopened->SlotValue(0), 90);
    EXPECT_EQ(view[1787].text, L"90.000");
}

TEST_F(KernelToolTurn, AFaultyToolIsRefusedWithTheKernelsMessages) {
    auto model = NewTool(80000);
    ASSERT_NE(model, nullptr);
    view[1022].text = L"23";
    // A negative nose radius is the one fault in an otherwise default tool, so the refusal can be
    // put down to it.
    view[1784].text = L"-1";
    // StoreTool is called directly because its return code is wanted here.
    EXPECT_EQ(model->StoreTool(0), -1);
    EXPECT_GE(messageLists, 1);
    // A nonzero result means that the number cannot be made current: the refused tool left no
    // entry 23 behind.
    EXPECT_NE(guiSetNextToolItem(0, 3, 23, nullptr), 0);
}

TEST_F(KernelToolTurn, LoadOptionValuesComeBackAsTheyWereTyped) {
    env.editionFlags = tool_edition::kKiv;
    // The load-option page gets the real kernel calls here, so its values pass through the kernel
    // and not through a fake.
    view.pageKernel = &calls;
    // The rate is kept as a fraction: 29 % is 0.29, which times 100 lies just below 29.
    for (long rate : {29L, 57L, 58L, 85L, 100L, 0L}) {
        SCOPED_TRACE(rate);
        // With the edition flag above and these switches the view receives a load-option page,
        // which the assertion on loadOpt confirms before its controls are used.
        auto model = NewTool(80000, ToolTurnSwitches{false, true});
        ASSERT_NE(model, nullptr);
        ASSERT_NE(view.loadOpt, nullptr);
        // Gives each round its own tool number, since tools of earlier rounds stay in the channel:
        // rate 29 is stored as tool 129, rate 0 as 100 and rate 100 as 200.
        const long number = 100 + rate;
        view[1022].text = std::to_wstring(number);
        view[1784].text = L"0.8";
        view.loadOptControls[2009].text = std::to_wstring(rate);
        view.loadOptControls[2001].text = L"12.5";
        ASSERT_EQ(model->StoreTool(0), 0);
        ASSERT_EQ(guiSetNextToolItem(0, 3, number, nullptr), 0);
        auto pack = std::make_unique<tagGUIPackParams>();
        // This mask asks for the load-option values, which arrive in integer slot 16 and
        // dValue[35].
        ASSERT_GE(guiGetCurToollistData(0x80000, pack.get(), nullptr, nullptr, nullptr), 0);
        // Cutting off the fraction when converting back would give 28 for a typed 29, so the value
        // has to be rounded. The list also holds both ends, 0 and 100.
        EXPECT_EQ(PackIntSlot(*pack, 16), rate);
        EXPECT_DOUBLE_EQ(pack->dValue[35], 12.5);
    }
}

} // namespace

// Library entries made in the dialog come back through both library launchers: the entry's own
// editor and the browser's taking of it into a channel.
TEST_F(KernelToolTurn, ALibraryEntryIsStoredAndOpensAgainAsTyped) {
    // The library starts out empty, so the three entries stored in this test are numbered 1, 2 and
    // 3 in the order of storing. TearDown ends the library again.
    guiInitToolLib();
    std::unique_ptr<ToolTurnModel> model;
    SetToolDialogLaunchKernel(&calls);
    SetToolTurnLaunchKernel(&turn);
    struct Dlg : ToolTurnDialog {
        std::unique_ptr<ToolTurnModel>& out;
        std::unique_ptr<ToolTurnModel> m;
        Dlg(std::unique_ptr<ToolTurnModel>& o, std::unique_ptr<ToolTurnModel> mm) : out(o), m(std::move(mm)) {}
        void SetNotifyWindow(void*) override {}
        void LoadFromPack(unsigned long mask, const tagGUIPackParams& p, const double* pts) override {
            m->LoadFromPack(mask, p, pts);
        }
        long Run() override {
            m->Init();
            out = std::move(m);
            return 1;
        }
    };
    // One hook serves all openings of this test. Each run puts its model into the same variable,
    // which is therefore reset before the next opening.
    SetToolTurnLaunch([&](long channel, int newTool, void*, int library) {
        return std::make_unique<Dlg>(model,
                                     std::make_unique<ToolTurnModel>(env, turn, view, channel, newTool, library));
    });
    // The final 1 asks for a library entry instead of a channel tool, so no tool number is typed
    // below.
    ASSERT_EQ(catalog.OpenNewTurningTool(0, 80004, nullptr, 1), 1);
    ASSERT_NE(model, nullptr);
    view[1023].text = L"inner";
    // Controls 1784 and 1786 come back as edge values 0 and 2. For the slot values the index is
    // the control's id minus 1787: 1787 gives slot 0 and 1790 gives slot 3.
    view[1784].text = L"0.8";
    view[1786].text = L"7";
    view[1787].text = L"101";
    view[1790].text = L"140";
    model->OnRegister();
    EXPECT_EQ(messageLists, 0);
    model.reset();

    view = FakeTurnView{};
    // First way back: entry 1 is opened in the library's own editor.
    ASSERT_EQ(catalog.OpenTurningLibraryEntry(1, nullptr), 1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Comment(), L"inner");
    EXPECT_DOUBLE_EQ(model->EdgeValue(0), 0.8);
    EXPECT_DOUBLE_EQ(model->EdgeValue(2), 7);
    EXPECT_DOUBLE_EQ(model->SlotValue(0), 101);
    EXPECT_DOUBLE_EQ(model->SlotValue(3), 140);
    model.reset();

    view = FakeTurnView{};
    // Second way back: the same entry is taken into channel 0 and must show the same values.
    ASSERT_EQ(catalog.OpenTurningFromLibrary(0, 1, nullptr, nullptr), 1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Comment(), L"inner");
    EXPECT_DOUBLE_EQ(model->EdgeValue(0), 0.8);
    EXPECT_DOUBLE_EQ(model->EdgeValue(2), 7);
    EXPECT_DOUBLE_EQ(model->SlotValue(0), 101);
    EXPECT_DOUBLE_EQ(model->SlotValue(3), 140);
    model.reset();

    // An outline tool: its points and marked point go to the library and come back.
    view = FakeTurnView{};
    ASSERT_EQ(catalog.OpenNewTurningTool(0, 80011, nullptr, 1), 1);
    ASSERT_NE(model, nullptr);
    // Each point is given as x, z and r. The last one has a radius of 2, so the r column is tested
    // with a value other than zero.
    const std::array<std::array<double, 3>, 4> points = {{{0, 0, 0}, {10, 0, 0}, {10, 30, 0}, {4, 40, 2}}};
    // Edits made through rows reach the model's own outline: nothing is handed back before
    // StoreTool, yet the points are in the stored entry.
    ToolTurnOutline rows = model->OutlineRows();
    for (int k = 0; k < 4; ++k) {
        // The grid's columns are not in the order of the array: column 1 is z, column 2 is x and
        // column 3 is r. The point {4, 40, 2} therefore puts 4 into column 2 and 40 into column 1.
        rows.EditCell(k, 2, std::to_wstring(points[k][0]), 3);
        rows.EditCell(k, 1, std::to_wstring(points[k][1]), 3);
        rows.EditCell(k, 3, std::to_wstring(points[k][2]), 3);
    }
    int previous = -1;
    // Sets the mark on the third row. After reopening it is expected at index 2, while index 1
    // must stay unmarked.
    ASSERT_TRUE(rows.ClickCheck(2, 0, true, previous));
    view[1787].text = L"5";  // A
    view[1794].text = L"8";  // D
    view[1795].text = L"12"; // H
    EXPECT_EQ(model->StoreTool(0), 0);
    model.reset();

    view = FakeTurnView{};
    // The outline tool was the second one stored, hence entry 2.
    ASSERT_EQ(catalog.OpenTurningLibraryEntry(2, nullptr), 1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Kind(), 80011);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(model->Outline()[k].x, points[k][0]) << k;
        EXPECT_DOUBLE_EQ(model->Outline()[k].z, points[k][1]) << k;
        EXPECT_DOUBLE_EQ(model->Outline()[k].r, points[k][2]) << k;
    }
    EXPECT_EQ(model->Outline()[2].mark, 1);
    EXPECT_EQ(model->Outline()[1].mark, 0);
    EXPECT_DOUBLE_EQ(model->SlotValue(0), 5);
    EXPECT_DOUBLE_EQ(model->SlotValue(7), 8);
    EXPECT_DOUBLE_EQ(model->SlotValue(8), 12);
    model.reset();

    view = FakeTurnView{};
    ASSERT_EQ(catalog.OpenTurningFromLibrary(0, 2, nullptr, nullptr), 1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Kind(), 80011);
    // The point with a radius and the marked point are what could get lost on the way into a
    // channel, so these are looked at again.
    EXPECT_DOUBLE_EQ(model->Outline()[3].r, 2);
    EXPECT_EQ(model->Outline()[2].mark, 1);
    EXPECT_DOUBLE_EQ(model->SlotValue(8), 12);
    model.reset();

    // An outline taken from a drawing is stored as the same kernel kind and reopens as its own kind.
    view = FakeTurnView{};
    ASSERT_EQ(catalog.OpenNewTurningTool(0, 80111, nullptr, 1), 1);
    ASSERT_NE(model, nullptr);
    ToolTurnOutline drawn = model->OutlineRows();
    // Starts at 1, so the first point stays as the new tool set it up, and no radii are typed.
    for (int k = 1; k < 4; ++k) {
        drawn.EditCell(k, 2, std::to_wstring(points[k][0]), 3);
        drawn.EditCell(k, 1, std::to_wstring(points[k][1]), 3);
    }
    view[1795].text = L"90"; // L
    EXPECT_EQ(model->StoreTool(0), 0);
    model.reset();

    view = FakeTurnView{};
    ASSERT_EQ(catalog.OpenTurningLibraryEntry(3, nullptr), 1);
    ASSERT_NE(model, nullptr);
    // The kernel stores this tool under the same kind as the typed outline before it, so 80111 can
    // be regained only if the entry also keeps where the outline came from.
    EXPECT_EQ(model->Kind(), 80111);
    EXPECT_EQ(model->OutlineFromDxf(), 1);
    EXPECT_DOUBLE_EQ(model->Outline()[2].z, 30);
    EXPECT_DOUBLE_EQ(model->SlotValue(8), 90);
}
