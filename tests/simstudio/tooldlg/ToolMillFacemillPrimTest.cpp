// The face mill's tip and shank dialogs over a recording window: rows and defaults of each type,
// editing rounded to the shown decimals and only while idle, OK checked by the kernel, and the
// result handed back.
#include "simstudio/tooldlg/ToolMillFacemillPrim.h"

#include "simstudio/tooldlg/ToolFacemillKernelCalls.h"
#include "ToolMillFakes.h"

#include <gtest/gtest.h>

using namespace millfake;

namespace {

// Records what a dialog model tells its window. The tip and the shank dialog share this interface,
// so one fake serves both.
class PrimWindow : public FakeControlsView<ToolFacemillPrimWindow> {
public:
    std::wstring caption;
    // Both numbers start at -1. For the rows this tells a dialog that set its count to 0 from one
    // that never set it.
    int picture = -1;
    int rows = -1;
    std::vector<std::uint32_t> errors;
    void SetCaption(const std::wstring& t) override { caption = t; }
    void ShowPicture(int image) override { picture = image; }
    void SetRowCount(int n) override { rows = n; }
    // Keeps the message's id and drops the second argument, so a test can count the refusals and
    // see which message was shown.
    void ShowErrorAtOk(std::uint32_t id, int) override { errors.push_back(id); }
};

// Records the checks and answers as told.
class CheckKernel : public ToolFacemillCalls {
public:
    struct Check {
        bool tip;
        long type;
        std::vector<double> values;
    };
    std::vector<Check> checks;
    // 0 accepts. The tests set -1 for a refusal and 1 to show that other answers do not keep the
    // dialog open.
    long answer = 0;
    long guiCheckFacemillParam(bool tip, long type, const std::vector<double>& values) override {
        checks.push_back({tip, type, values});
        return answer;
    }
};

// Reads column 0 of the rows that the model reports, so the result also shows how many rows there
// are. Texts below does the same for the values in column 1.
std::vector<std::wstring> Names(const ToolFacemillPrimModel& m) {
    std::vector<std::wstring> names;
    for (int r = 0; r < m.RowCount(); ++r)
        names.push_back(m.Cell(r, 0).text);
    return names;
}

std::vector<std::wstring> Texts(const ToolFacemillPrimModel& m) {
    std::vector<std::wstring> texts;
    for (int r = 0; r < m.RowCount(); ++r)
        texts.push_back(m.Cell(r, 1).text);
    return texts;
}

TEST(ToolMillFacemillTip, ACircleTipShowsItsDiameterAndHandsItBackWithTheCallersFilletAndAngle) {
    PrimWindow w;
    CheckKernel k;
    const std::vector<double> values{50};
    // The arguments after the kernel are the decimals, the idle test (empty here), the type, the
    // caller's values and the tip's fillet and angle. With four decimals 50 is shown as 50.0000.
    ToolMillFacemillTipModel tip(w, k, 4, {}, 1, &values, 0.8, 30);
    tip.Init();
    EXPECT_EQ(w.caption, ToolString(815));
    EXPECT_EQ(w.rows, 1);
    EXPECT_EQ(Names(tip), std::vector<std::wstring>{L"D"});
    EXPECT_EQ(Texts(tip), std::vector<std::wstring>{L"50.0000"});
    // Column 0 holds the name and is fixed, column 1 holds the value and can be edited.
    const FacemillCell name = tip.Cell(0, 0), value = tip.Cell(0, 1);
    EXPECT_FALSE(name.editable);
    EXPECT_TRUE(value.editable);
    EXPECT_TRUE(value.rightAligned);
    EXPECT_TRUE(w[facemill_tip::kCircleButton].checked);
    EXPECT_EQ(w.picture, facemill_tip::kCirclePicture);
    // The type choice is not offered: the edit, its label and all nine buttons are hidden.
    EXPECT_FALSE(w[facemill_tip::kEdit].shown);
    EXPECT_FALSE(w[facemill_tip::kLabel].shown);
    EXPECT_FALSE(w[facemill_tip::kEdit].enabled);
    for (int id : facemill_tip::kButtons) {
        EXPECT_FALSE(w[id].shown) << id;
        EXPECT_EQ(w[id].text, ToolString(static_cast<std::uint32_t>(id))) << id;
    }

    ASSERT_TRUE(tip.OnOk());
    ASSERT_EQ(k.checks.size(), 1u);
    EXPECT_TRUE(k.checks[0].tip);
    EXPECT_EQ(k.checks[0].type, 1);
    // The kernel is asked about the values of the shown rows alone. The fillet and angle are not
    // part of the check; they come back from GetResult as they were passed in.
    EXPECT_EQ(k.checks[0].values, std::vector<double>{50});
    long type = 0;
    std::vector<double> out;
    double fillet = -1, angle = -1;
    tip.GetResult(type, out, fillet, angle);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(out, std::vector<double>{50});
    EXPECT_EQ(fillet, 0.8);
    EXPECT_EQ(angle, 30);
}

TEST(ToolMillFacemillTip, TheCircleButtonResetsTheDiameterToTen) {
    PrimWindow w;
    CheckKernel k;
    // A circle tip has one row, so the five further values have no row of their own.
    const std::vector<double> values{50, 7, 8, 9, 10, 11};
    ToolMillFacemillTipModel tip(w, k, 3, {}, 1, &values, 0, 0);
    tip.Init();
    tip.EditCell(0, 1, L"33");
    EXPECT_EQ(tip.Value(0), 33);
    // A button without an action must leave the edited 33 in place; the circle button after it
    // resets the value although the type is already the circle.
    tip.OnTypeButton(2628); // no action
    EXPECT_EQ(tip.Value(0), 33);
    tip.OnTypeButton(facemill_tip::kCircleButton);
    EXPECT_EQ(tip.Value(0), 10);
    // After the reset the slots without a row read 0, although the caller had passed 7 to 10 for
    // them.
    for (int slot = 1; slot < 5; ++slot)
        EXPECT_EQ(tip.Value(slot), 0) << slot;
    EXPECT_EQ(Texts(tip), std::vector<std::wstring>{L"10.000"});
}

TEST(ToolMillFacemillTip, AnOtherTypeHandsItsLastRowsBackAsFilletAndAngle) {
    // A type the dialog does not know shows no rows; one it was told rows for keeps them and hands
    // the last two back as the fillet radius and the rotation angle.
    PrimWindow w;
    CheckKernel k;
    const std::vector<double> values{12, 4, 0.5, 45};
    // Type 11 comes with four values but gets no rows here. The fillet and angle handed back at
    // the end are therefore the 9 and 9 passed in, not the last two values 0.5 and 45.
    ToolMillFacemillTipModel tip(w, k, 3, {}, 11, &values, 9, 9);
    tip.Init();
    EXPECT_EQ(tip.RowCount(), 0);
    EXPECT_EQ(w.rows, 0);
    // For the circle this edit is disabled, for any type without rows shown here it is enabled,
    // and the circle button stays unchecked.
    EXPECT_TRUE(w[facemill_tip::kEdit].enabled);
    EXPECT_FALSE(w[facemill_tip::kCircleButton].checked);
    k.answer = -1;
    EXPECT_FALSE(tip.OnOk());
    // Without rows the list to be checked is empty, so the four values passed by the caller do not
    // reach the kernel.
    EXPECT_TRUE(k.checks.back().values.empty());
    long type = 0;
    // Starts with one element to show that GetResult replaces the list and does not add to it.
    std::vector<double> out{1};
    double fillet = 0, angle = 0;
    tip.GetResult(type, out, fillet, angle);
    EXPECT_EQ(type, 11);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(fillet, 9);
    EXPECT_EQ(angle, 9);
}

class FacemillShankTest : public ::testing::Test {
protected:
    PrimWindow w;
    CheckKernel k;
};

TEST_F(FacemillShankTest, EachTypeShowsItsRowsPictureAndButton) {
    // Type 7 stands for a type that the dialog has no rows for: the picture stays at -1, and the 0
    // in the last column matches neither button, so both must be unchecked.
    struct Case {
        long type;
        std::vector<std::wstring> names;
        int picture;
        int checked;
    } cases[] = {
        {5, {L"D1", L"L1"}, 3, facemill_shank::kCylinderButton},
        {6, {L"D1", L"L1", L"D2", L"L2"}, 4, facemill_shank::kTwoStepButton},
        {7, {}, -1, 0},
    };
    for (const Case& c : cases) {
        // Every case gets a window of its own, which hides the fixture's `w`, so a picture or
        // check mark from the case before cannot carry over.
        PrimWindow window;
        const std::vector<double> values{21, 22, 23, 24};
        ToolMillFacemillShankModel shank(window, k, 2, {}, c.type, &values);
        shank.Init();
        EXPECT_EQ(window.caption, ToolString(813));
        EXPECT_EQ(Names(shank), c.names) << c.type;
        EXPECT_EQ(window.rows, static_cast<int>(c.names.size())) << c.type;
        EXPECT_EQ(window.picture, c.picture) << c.type;
        for (int id : {facemill_shank::kCylinderButton, facemill_shank::kTwoStepButton})
            EXPECT_EQ(window[id].checked, id == c.checked) << c.type << " " << id;
        for (int id : {2623, 2624, 2625})
            EXPECT_FALSE(window[id].shown) << id;
        EXPECT_TRUE(window[facemill_shank::kTwoStepButton].shown);
        long type = 0;
        std::vector<double> out;
        shank.GetResult(type, out);
        EXPECT_EQ(type, c.type);
        // The dialog is given four values but returns as many as it has rows: {21, 22} for the
        // cylinder, all four for the two-step shank and none for type 7.
        EXPECT_EQ(out, std::vector<double>(values.begin(), values.begin() + c.names.size())) << c.type;
    }
}

TEST_F(FacemillShankTest, TheTypeButtonsResetTheValuesToTheirDefaults) {
    const std::vector<double> values{30, 40, 50, 60};
    ToolMillFacemillShankModel shank(w, k, 3, {}, 6, &values);
    shank.Init();
    shank.EditCell(0, 1, L"99");
    shank.EditCell(3, 1, L"77");
    // Pressing the button of the type already chosen is not ignored: the edited 99 and 77 go, and
    // all four values return to their defaults.
    shank.OnTypeButton(facemill_shank::kTwoStepButton);
    EXPECT_EQ(Texts(shank), (std::vector<std::wstring>{L"20.000", L"18.000", L"15.000", L"25.000"}));
    // Two-step to cylinder: D2 and L2 go from the list, D1 and L1 are reset.
    shank.EditCell(1, 1, L"5");
    shank.OnTypeButton(facemill_shank::kCylinderButton);
    EXPECT_EQ(Names(shank), (std::vector<std::wstring>{L"D1", L"L1"}));
    EXPECT_EQ(w.rows, 2);
    EXPECT_EQ(w.picture, 3);
    long type = 0;
    std::vector<double> out;
    shank.GetResult(type, out);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(out, (std::vector<double>{20, 18}));
    // The slots of D2 and L2 are zeroed as well as hidden, so 15 and 25 do not linger behind the
    // shorter list.
    EXPECT_EQ(shank.Value(2), 0);
    EXPECT_EQ(shank.Value(3), 0);
    // The buttons 2623 to 2625 have no action.
    shank.OnTypeButton(2624);
    EXPECT_EQ(shank.Type(), 5);
}

TEST_F(FacemillShankTest, EditingRoundsToTheShownDecimalsAndWaitsForIdle) {
    bool idle = true;
    // The lambda refers to the local `idle`, so changing that variable later changes the dialog's
    // answer. A null list of values gives zeros for both rows.
    ToolMillFacemillShankModel shank(w, k, 4, [&idle] { return idle; }, 5, nullptr);
    shank.Init();
    EXPECT_EQ(Texts(shank), (std::vector<std::wstring>{L"0.0000", L"0.0000"}));
    // The arguments are row and column. A cell may be edited when the row exists, the column is
    // the value column and the idle test agrees.
    EXPECT_TRUE(shank.MayEdit(1, 1));
    EXPECT_FALSE(shank.MayEdit(1, 0)); // names are not edited
    EXPECT_FALSE(shank.MayEdit(2, 1)); // no such row
    shank.EditCell(0, 1, L"12.345678");
    // The value itself is rounded, not just its text: 12.345678 is kept as 12.3457. What the user
    // sees is thus what is checked and returned.
    EXPECT_DOUBLE_EQ(shank.Value(0), 12.3457);
    EXPECT_EQ(shank.Cell(0, 1).text, L"12.3457");
    // Leading blanks and the trailing letter are passed over, and -3.00004 becomes -3 at four
    // decimals. A text without a number, as below, gives 0 and does not keep the old value.
    shank.EditCell(1, 1, L"  -3.00004x");
    EXPECT_DOUBLE_EQ(shank.Value(1), -3);
    shank.EditCell(1, 1, L"abc");
    EXPECT_EQ(shank.Value(1), 0);
    idle = false;
    // The same kind of cell was editable a moment ago, so it is the idle test alone that refuses
    // it now.
    EXPECT_FALSE(shank.MayEdit(0, 1));
}

TEST_F(FacemillShankTest, ARefusedCheckShowsTheMessageAndKeepsTheDialogOpen) {
    ToolMillFacemillShankModel shank(w, k, 3, {}, 5, nullptr);
    shank.Init();
    // Sets D1 and L1 to 20 and 18, and the next line makes L1 0. This is where the {20, 0} in the
    // check comes from.
    shank.OnTypeButton(facemill_shank::kCylinderButton);
    shank.EditCell(1, 1, L"0");
    // Cleared so that the caption expected after the refusal must have been set again by OnOk and
    // is not the one from Init.
    w.caption.clear();
    k.answer = -1;
    EXPECT_FALSE(shank.OnOk());
    EXPECT_EQ(w.errors, std::vector<std::uint32_t>{kFacemillIncomplete});
    EXPECT_EQ(w.caption, ToolString(813));
    ASSERT_EQ(k.checks.size(), 1u);
    EXPECT_FALSE(k.checks[0].tip);
    EXPECT_EQ(k.checks[0].type, 5);
    EXPECT_EQ(k.checks[0].values, (std::vector<double>{20, 0}));
    // Any other answer than -1 lets the dialog end.
    k.answer = 1;
    EXPECT_TRUE(shank.OnOk());
    EXPECT_EQ(w.errors.size(), 1u);
}

// The program's wiring of the check: what the kernel refuses keeps either dialog open.
TEST(ToolMillFacemillKernelCheck, TheKernelsCheckDecidesOverOk) {
    ToolFacemillKernelCalls kernel;
    // `edits` are pairs of row and text, put in after the defaults are set; an empty list
    // therefore checks the defaults themselves. In the last case 0.0001 survives the rounding to
    // four decimals and is accepted as a length above 0.
    struct Case {
        bool tip;
        long type;
        std::vector<std::pair<int, const wchar_t*>> edits;
        bool ends;
    } cases[] = {
        {true, 1, {}, true},
        {true, 1, {{0, L"0"}}, false},
        {true, 1, {{0, L"0.00001"}}, false}, // rounded to 0 with four decimals
        {false, 5, {}, true},
        {false, 5, {{1, L"0"}}, false},
        {false, 6, {}, true},
        {false, 6, {{3, L"-1"}}, false},
        {false, 6, {{2, L"0.0001"}}, true},
    };
    for (const Case& c : cases) {
        PrimWindow w;
        bool ends = false;
        if (c.tip) {
            ToolMillFacemillTipModel tip(w, kernel, 4, {}, c.type, nullptr, 0, 0);
            tip.Init();
            // With no values passed the dialog starts at zeros. The type button fills in the
            // defaults first, so that the edit of the case is the one reason for a refusal. The
            // shank branch does the same.
            tip.OnTypeButton(facemill_tip::kCircleButton);
            for (const auto& [row, text] : c.edits)
                tip.EditCell(row, 1, text);
            ends = tip.OnOk();
        } else {
            ToolMillFacemillShankModel shank(w, kernel, 4, {}, c.type, nullptr);
            shank.Init();
            shank.OnTypeButton(c.type == 5 ? facemill_shank::kCylinderButton : facemill_shank::kTwoStepButton);
            for (const auto& [row, text] : c.edits)
                shank.EditCell(row, 1, text);
            ends = shank.OnOk();
        }
        EXPECT_EQ(ends, c.ends) << c.tip << " " << c.type;
        // The message and the result go together: a refused OK shows an error, an accepted one
        // shows none.
        EXPECT_EQ(w.errors.empty(), c.ends) << c.tip << " " << c.type;
    }
}

TEST(ToolMillFacemillKernelCheck, AShankOfAnUnknownTypeCanOnlyBeCancelled) {
    ToolFacemillKernelCalls kernel;
    PrimWindow w;
    const std::vector<double> values{20, 18};
    // Type 9 gets no rows even though two values are passed, and the kernel's check refuses it, so
    // OK cannot end the dialog in this state.
    ToolMillFacemillShankModel shank(w, kernel, 3, {}, 9, &values);
    shank.Init();
    EXPECT_EQ(shank.RowCount(), 0);
    EXPECT_FALSE(shank.OnOk());
    // Its type buttons recover it.
    shank.OnTypeButton(facemill_shank::kCylinderButton);
    EXPECT_TRUE(shank.OnOk());
}

} // namespace
