// The measuring ruler window's model over a recording kernel and frame: the rows it shows of the
// kernel's record, the masks and values it sends back, stepping along the ruler's own axes, the
// placement menu, the pick and the close.
#include "simstudio/analysis/RulerModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ruler_model_test {

using namespace ruler_ids;

// Answers from a record the test fills in and keeps two traces: log holds the order of the calls
// as text, sent holds a copy of each pack the model stored.
class FakeRulerKernel : public RulerCalls {
public:
    // The record has no values of its own, so it is zeroed here; a test sets just the slots it is
    // about.
    FakeRulerKernel() { std::memset(&state, 0, sizeof state); }
    long guiInitRuler() override {
        log.push_back("init");
        return 0;
    }
    long guiGetRulerInfo(tagGUIPackParams* pack) override {
        *pack = state;
        return 0;
    }
    // The pack is recorded but not written into state, so what the model sends does not change
    // what guiGetRulerInfo returns.
    long guiSetRulerInfo(tagGUIPackParams* pack) override {
        log.push_back("set " + std::to_string(pack->bFlag[0]));
        sent.push_back(*pack);
        return 0;
    }
    // A step along the ruler's X, (2.5, 0, 0), becomes (0, 2.5, 0) in work coordinates, and (0,
    // -2.5, 0) becomes (2.5, 0, 0). The right side is built in full before it is assigned, so the
    // old x is still there when it is read.
    long guiConvertPosRuler(qxpos* p) override {
        // The ruler turned a quarter about its normal: its X runs along work Y.
        *p = {-p->y, p->x, p->z};
        return 0;
    }
    // Hands out the point (1, 2, 3) and the direction (0, 1, 0) along with the kind of the pick in
    // slot 6. With picked off the pack is left as it came.
    long guiPickedRuler(tagGUIPackParams* pack) override {
        if (!picked) return 0;
        pack->lValue[6] = pickKind;
        pack->dValueEx[0] = 1, pack->dValueEx[1] = 2, pack->dValueEx[2] = 3;
        pack->dValueEx[3] = 0, pack->dValueEx[4] = 1, pack->dValueEx[5] = 0;
        return 0;
    }
    long guiStraightViewRuler(long view) override {
        log.push_back("straight " + std::to_string(view));
        return 0;
    }
    long guiTermRuler() override {
        log.push_back("term");
        return 0;
    }
    tagGUIPackParams state;
    std::vector<tagGUIPackParams> sent;
    std::vector<std::string> log;
    bool picked = true;
    int pickKind = 1;
};

// Keeps what the model asks of the main window. The two selections fill in their point even when
// the answer is false, so a cancelled selection that was used anyway would show up in the rows.
class FakeRulerHost : public RulerHost {
public:
    void RedrawViews() override { ++redraws; }
    void SetPickMode(std::uint32_t word, int) override { pickModes.push_back(word); }
    // Clearing comes before setting, so a bit named in both words ends up set.
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override { modeWord = (modeWord & ~clear) | set; }
    long ActiveViewNumber() override { return activeView; }
    bool SelectWorkCoord(qxpos& p) override {
        p = {5, 6, 7};
        return selectAnswer;
    }
    bool SelectWorkPosition(qxpos& p) override {
        p = {8, 9, 10};
        return selectAnswer;
    }
    void RulerClosed() override { closed = true; }
    int redraws = 0;
    std::vector<std::uint32_t> pickModes;
    // The ruler mode starts switched on, so that closing has a bit to clear.
    std::uint32_t modeWord = kRulerModeBit;
    long activeView = -1;
    bool selectAnswer = true;
    bool closed = false;
};

// Holds the window's controls as plain values that tests can read and change between calls, as a
// user would.
class FakeRulerView : public RulerView {
public:
    // at() throws for a row that has no text yet, so a model that reads a row before opening has
    // filled it fails the test.
    std::wstring RowText(RulerRow row) const override { return rows.at(row); }
    void SetRowText(RulerRow row, const std::wstring& text) override { rows[row] = text; }
    std::uint32_t ColourValue() const override { return colour; }
    void SetColourValue(std::uint32_t c) override { colour = c; }
    bool PresetChecked(int id) const override { return preset == id; }
    void CheckPreset(int id) override { preset = id; }
    std::wstring StepText() const override { return step; }
    void SetStepText(const std::wstring& text) override { step = text; }
    bool PickChecked() const override { return pick; }
    void SetPickChecked(bool on) override { pick = on; }
    void FocusClose() override { ++focusClose; }
    std::map<RulerRow, std::wstring> rows;
    std::uint32_t colour = 0;
    int preset = 0;
    std::wstring step;
    bool pick = false;
    int focusClose = 0;
};

// The model is declared last because it is constructed from the other three. Open is a separate
// call and not part of SetUp, so that a test can fill kernel.state before the model reads it.
class Ruler : public ::testing::Test {
protected:
    void Open() { model.OnInitDialog(); }
    FakeRulerKernel kernel;
    FakeRulerHost host;
    FakeRulerView view;
    CRulerModel model{kernel, host, view};
};

// The styles of the four quadrants, as stored in lValue[8] to lValue[11], and the preset button
// they should check.
struct PresetCase {
    int s0, s1, s2, s3;
    int checked;
};

class RulerPresets : public Ruler, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(RulerPresets, OpeningChecksTheMatchingPreset) {
    const PresetCase& c = GetParam();
    kernel.state.lValue[8] = c.s0, kernel.state.lValue[9] = c.s1;
    kernel.state.lValue[10] = c.s2, kernel.state.lValue[11] = c.s3;
    Open();
    EXPECT_EQ(view.preset, c.checked);
}

// A mix that fits neither half nor rect, such as 1, 0, 1, 0, opens as polar, just as four ones do.
INSTANTIATE_TEST_SUITE_P(Styles, RulerPresets,
                         ::testing::Values(PresetCase{1, 1, 0, 0, kPresetHalf}, PresetCase{0, 0, 0, 0, kPresetRect},
                                           PresetCase{1, 0, 1, 0, kPresetPolar},
                                           PresetCase{1, 1, 1, 1, kPresetPolar}));

TEST_F(Ruler, OpeningShowsTheRecordInTheRows) {
    kernel.state.dValue[0] = 2.9;   // minor interval
    kernel.state.dValue[1] = 12.7;  // major interval
    kernel.state.dValue[2] = 5;     // minor angle step
    kernel.state.dValue[3] = 45.5;  // major angle step
    kernel.state.dValue[4] = 30;    // rotation
    kernel.state.dValueEx[0] = 1.25;
    kernel.state.dValueEx[5] = 1;
    // The colour travels as three floats whose bits are stored in integer slots, so it needs a bit
    // cast and not a conversion.
    const float rgb[3] = {1.0f, 0.5f, 0.0f};
    for (int i = 0; i < 3; ++i)
        kernel.state.lValue[40 + i] = std::bit_cast<int32_t>(rgb[i]);
    Open();
    EXPECT_EQ(kernel.log.front(), "init");
    // The step does not come from the record; it starts at 10.
    EXPECT_EQ(view.step, L"10.0");
    // Intervals and angle steps are cut to whole numbers, not rounded: 12.7 shows 12 and 2.9 shows
    // 2. Position, direction and rotation keep their decimals.
    EXPECT_EQ(view.rows[RulerRow::kMajor], L"12");
    EXPECT_EQ(view.rows[RulerRow::kMinor], L"2");
    EXPECT_EQ(view.rows[RulerRow::kMajorAngle], L"45");
    EXPECT_EQ(view.rows[RulerRow::kMinorAngle], L"5");
    EXPECT_EQ(view.rows[RulerRow::kX], L"1.25");
    EXPECT_EQ(view.rows[RulerRow::kK], L"1.0");
    EXPECT_EQ(view.rows[RulerRow::kRotation], L"30.0");
    // Red is the lowest byte: 1.0 gives FF, 0.5 gives 127.5 and is rounded up to 80 in hex, and
    // blue is 0.
    EXPECT_EQ(view.colour, 0x0080FFu);
    EXPECT_EQ(host.redraws, 1);
}

TEST_F(Ruler, EachMaskSendsItsRowsToTheirSlots) {
    kernel.state.dValue[1] = 12.7;
    Open();
    // The integer rows go back as whole numbers.
    model.ApplyChanges(kRulerSteps);
    ASSERT_EQ(kernel.sent.size(), 1u);
    EXPECT_EQ(kernel.sent[0].bFlag[0], kRulerSteps);
    // The value is read back from the row, which shows 12, so the fraction of 12.7 is lost once
    // the steps are stored.
    EXPECT_EQ(kernel.sent[0].dValue[1], 12.0);

    // This row belongs to the steps and is changed on purpose, to show that a placement leaves it
    // out.
    view.rows[RulerRow::kMinorAngle] = L"7";
    view.rows[RulerRow::kY] = L"-3.5";
    view.rows[RulerRow::kJ] = L"1";
    view.rows[RulerRow::kRotation] = L"15";
    model.ApplyChanges(kRulerPlacement);
    EXPECT_EQ(kernel.sent[1].bFlag[0], kRulerPlacement);
    EXPECT_EQ(kernel.sent[1].dValueEx[1], -3.5);
    EXPECT_EQ(kernel.sent[1].dValueEx[4], 1.0);
    EXPECT_EQ(kernel.sent[1].dValue[4], 15.0);
    // Placement does not read the steps.
    EXPECT_EQ(kernel.sent[1].dValue[2], 0.0);

    // The bytes are blue 33, green 00 and red FF, so slot 40 gets 1.0, slot 41 gets 0 and slot 42
    // gets 0x33 / 255, which is 0.2.
    view.colour = 0x3300FF;
    model.ApplyChanges(kRulerColour);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(kernel.sent[2].lValue[40]), 1.0f);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(kernel.sent[2].lValue[41]), 0.0f);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(kernel.sent[2].lValue[42]), 0x33 / 255.0f);

    struct Preset {
        int id;
        int32_t styles[4];
    };
    // Polar sends four ones whatever mix it was opened with, so pressing it turns 1, 0, 1, 0 into
    // 1, 1, 1, 1.
    for (const Preset& p : {Preset{kPresetHalf, {1, 1, 0, 0}}, Preset{kPresetRect, {0, 0, 0, 0}},
                            Preset{kPresetPolar, {1, 1, 1, 1}}}) {
        view.preset = p.id;
        model.OnButton(p.id);
        const tagGUIPackParams& last = kernel.sent.back();
        EXPECT_EQ(last.bFlag[0], kRulerStyles);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(last.lValue[8 + i], p.styles[i]) << p.id << " quadrant " << i;
    }
    // The presets leave the focus alone.
    EXPECT_EQ(view.focusClose, 0);
    // A value-list row reads nothing but still stores its mask.
    model.ApplyChanges(0);
    EXPECT_EQ(kernel.sent.back().bFlag[0], 0);
}

TEST_F(Ruler, StepsMoveAlongTheRulersOwnAxes) {
    Open();
    // Set after opening, because opening writes its own step into the field.
    view.step = L"2.5";
    model.OnButton(kPlusX);
    model.OnButton(kPlusX);
    // The ruler's X is work Y here.
    EXPECT_EQ(view.rows[RulerRow::kX], L"0.0");
    EXPECT_EQ(view.rows[RulerRow::kY], L"5.0");
    EXPECT_EQ(kernel.sent.back().dValueEx[1], 5.0);
    // Minus Y on the ruler is plus X in work coordinates, so X grows to 2.5 while Y stays at 5.
    model.OnButton(kMinusY);
    EXPECT_EQ(view.rows[RulerRow::kX], L"2.5");
    EXPECT_EQ(view.focusClose, 3);
    // A step that is not a number counts as zero: the position stays, but the placement is still
    // sent once.
    view.step = L"abc";
    const std::size_t before = kernel.sent.size();
    model.OnButton(kPlusX);
    EXPECT_EQ(view.rows[RulerRow::kY], L"5.0");
    EXPECT_EQ(kernel.sent.size(), before + 1);

    // The same step field serves as an angle for the rotation. The result is not wrapped into a
    // full turn: 5 - 10 gives -5, and two steps back give 15.
    view.step = L"10";
    view.rows[RulerRow::kRotation] = L"5";
    model.OnButton(kRotateMinus);
    EXPECT_EQ(view.rows[RulerRow::kRotation], L"-5.0");
    EXPECT_EQ(kernel.sent.back().dValue[4], -5.0);
    model.OnButton(kRotatePlus);
    model.OnButton(kRotatePlus);
    EXPECT_EQ(kernel.sent.back().dValue[4], 15.0);
}

TEST_F(Ruler, StraightViewNeedsAnActiveView) {
    Open();
    // Without an active view no view is straightened, yet the focus still moves to the close
    // button, which is why the count is 2 at the end.
    model.OnButton(kStraightView);
    EXPECT_EQ(std::count(kernel.log.begin(), kernel.log.end(), "straight 3"), 0);
    host.activeView = 3;
    model.OnButton(kStraightView);
    EXPECT_EQ(kernel.log.back(), "straight 3");
    EXPECT_EQ(view.focusClose, 2);
}

TEST_F(Ruler, PlacementMenuSetsOriginOrDirection) {
    Open();
    view.rows[RulerRow::kX] = L"4";
    EXPECT_TRUE(model.OnMenuCommand(kCmdOrigin));
    EXPECT_EQ(view.rows[RulerRow::kX], L"0.0");
    EXPECT_TRUE(model.OnMenuCommand(kCmdDirX));
    EXPECT_EQ(kernel.sent.back().dValueEx[3], 1.0);
    EXPECT_EQ(kernel.sent.back().dValueEx[5], 0.0);
    EXPECT_TRUE(model.OnMenuCommand(kCmdWorkPos));
    EXPECT_EQ(kernel.sent.back().dValueEx[2], 10.0);
    // A cancelled selection sends nothing but still returns true, since the command was the menu's
    // own. An unknown command returns false.
    host.selectAnswer = false;
    const std::size_t before = kernel.sent.size();
    EXPECT_TRUE(model.OnMenuCommand(kCmdWorkCoord));
    EXPECT_EQ(kernel.sent.size(), before);
    EXPECT_FALSE(model.OnMenuCommand(1));
}

TEST_F(Ruler, PickTakesOriginAndForAnEdgeTheDirection) {
    Open();
    view.pick = true;
    model.OnButton(kPick);
    EXPECT_EQ(host.pickModes.back(), kRulerPickBit);
    // Opening writes 0.0 here, so the shorter text shows whether the row was rewritten. A pick of
    // kind 1 must leave the direction alone.
    view.rows[RulerRow::kJ] = L"0";
    model.OnRulerPicked();
    EXPECT_EQ(view.rows[RulerRow::kX], L"1.0");
    EXPECT_EQ(view.rows[RulerRow::kZ], L"3.0");
    EXPECT_EQ(view.rows[RulerRow::kJ], L"0");
    EXPECT_EQ(host.pickModes.back(), 0u);
    EXPECT_FALSE(view.pick);
    // The kernel stored the pick itself.
    EXPECT_TRUE(kernel.sent.empty());
    // Kind 2 is an edge, which has a direction of its own, so J now follows the pick.
    kernel.pickKind = 2;
    model.OnRulerPicked();
    EXPECT_EQ(view.rows[RulerRow::kJ], L"1.0");
}

TEST_F(Ruler, ClosingWhilePickingEndsThePickMode) {
    Open();
    view.pick = true;
    // The cancel ends the pick, clears the mode bit and tells the host, but the kernel's ruler is
    // terminated later, in PostNcDestroy.
    model.OnCancel();
    ASSERT_FALSE(host.pickModes.empty());
    EXPECT_EQ(host.pickModes.back(), 0u);
    EXPECT_EQ(host.modeWord & kRulerModeBit, 0u);
    EXPECT_TRUE(host.closed);
    model.PostNcDestroy();
    EXPECT_EQ(kernel.log.back(), "term");
}

} // namespace ruler_model_test
