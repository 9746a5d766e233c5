// The D, H and P offset dialogs' logic over a faked kernel: the number range, the question before
// another entry is overwritten, what goes into the kernel's pack, and when the dialog closes.

#include "ToolOffsetFakes.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace offsetfake;
using Focus = ToolOffsetView::Focus;

// Takes the expected text from the string table by its id, so the tests compare ids and layout and
// do not depend on the wording of the strings.
std::wstring Msg(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// The kernel, the view and the shared flag belong to the fixture and outlive the models, which are
// locals of the tests. State therefore carries over between models in one test unless it is reset
// by assignment.
class ToolOffsetModelTest : public ::testing::Test {
protected:
    ToolOffsetEnv Env() {
        ToolOffsetEnv env;
        env.kernel = &kernel;
        env.decimals = 3;
        env.showMessages = [this] { ++messageDialogs; };
        env.toolNotCont = [this] { return toolNotCont; };
        // Writes the flag back as well as recording it, so a later toolNotCont call sees the new
        // value, as with a setting shared between dialogs.
        env.saveToolNotCont = [this](std::int16_t flag) {
            saved.push_back(flag);
            toolNotCont = flag;
        };
        env.setToolListModified = [this] { ++modified; };
        return env;
    }
    // Number mode 1 lets the user type the number, mode 0 fixes it. Channel 2 is the default,
    // which is why recorded calls read "exist 2 4 9" unless a test passes another channel.
    ToolOffsetModel Make(ToolOffsetKind kind, int numberMode, long channel = 2) {
        return ToolOffsetModel(kind, channel, numberMode, Env(), view);
    }

    FakeOffsetKernel kernel;
    FakeOffsetView view;
    std::int16_t toolNotCont = 0;
    std::vector<std::int16_t> saved;
    int messageDialogs = 0;
    int modified = 0;
};

TEST_F(ToolOffsetModelTest, InitialisationByKindAndNumberMode) {
    const struct {
        ToolOffsetKind kind;
        int templateId;
        long largest;
        int chars;
        wchar_t prefix;
    } cases[] = {{ToolOffsetKind::kD, 534, 9999, 4, L'D'},
                 {ToolOffsetKind::kH, 535, 9999, 4, L'H'},
                 {ToolOffsetKind::kP, 536, 512, 3, L'P'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        view = FakeOffsetView{};
        ToolOffsetModel typed = Make(c.kind, 1);
        typed.Init();
        EXPECT_EQ(typed.MaxNumber(), c.largest);
        EXPECT_EQ(view.limit, c.chars);
        EXPECT_EQ(view.caption, Msg(static_cast<std::uint32_t>(c.templateId)));
        EXPECT_EQ(view.number, L"0");
        EXPECT_TRUE(view.continuous) << "flag 0 keeps the dialog open: the box is checked";
        EXPECT_FALSE(view.readOnly);
        EXPECT_EQ(view.focus, (std::vector<Focus>{Focus::kFirstTabStop}));

        view = FakeOffsetView{};
        ToolOffsetModel fixed = Make(c.kind, 0);
        // The number has to be set before Init, because Init builds the caption from it: D and 12
        // give "D12". In this mode the number box is read-only and the focus goes to the first
        // value instead.
        fixed.SetNumber(12);
        fixed.Init();
        EXPECT_EQ(view.caption, std::wstring(1, c.prefix) + L"12");
        EXPECT_TRUE(view.readOnly);
        EXPECT_TRUE(view.continuousHidden);
        EXPECT_EQ(view.focus, (std::vector<Focus>{Focus::kFirstValue}));
    }
}

TEST_F(ToolOffsetModelTest, ValuesAreShownInTheNumberFormatAndThePTipPicked) {
    ToolOffsetModel d = Make(ToolOffsetKind::kD, 1);
    d.SetValue(2.5);
    d.Init();
    EXPECT_EQ(view.values[0], L"2.500");
    view = FakeOffsetView{};
    ToolOffsetModel p = Make(ToolOffsetKind::kP, 1);
    p.SetTip(3);
    p.SetPValue(7, -1.25);
    p.Init();
    EXPECT_EQ(view.tip, 3);
    EXPECT_EQ(view.picture, 3);
    EXPECT_EQ(view.values[7], L"-1.250");
    EXPECT_EQ(view.values[0], L"0.000");
    // A choice made in the dialog updates both the model's tip and the picture, whereas Init also
    // selects the tip in the list.
    p.OnTipChosen(8);
    EXPECT_EQ(p.Tip(), 8);
    EXPECT_EQ(view.picture, 8);
    // An opener that leaves the decimals alone gets the program's own number format ("%.4lf").
    view = FakeOffsetView{};
    ToolOffsetEnv plain = Env();
    plain.decimals = ToolOffsetEnv{}.decimals;
    ToolOffsetModel fallback(ToolOffsetKind::kD, 2, 1, plain, view);
    fallback.SetValue(2.5);
    fallback.Init();
    EXPECT_EQ(view.values[0], L"2.5000");
}

// Both ends of each range are tried: 9999 passes for D and 10000 fails for H, 512 passes and 513
// fails for P. Text without digits is refused like 0, while "1x" is accepted, so characters after
// the leading digits do not count.
TEST_F(ToolOffsetModelTest, NumbersOutsideTheRangeAreRefusedNamingIt) {
    const struct {
        ToolOffsetKind kind;
        const wchar_t* number;
        bool accepted;
        const wchar_t* range;
    } cases[] = {{ToolOffsetKind::kD, L"0", false, L"[1 - 9999]"},
                 {ToolOffsetKind::kD, L"-3", false, L"[1 - 9999]"},
                 {ToolOffsetKind::kD, L"9999", true, L""},
                 {ToolOffsetKind::kD, L"abc", false, L"[1 - 9999]"},
                 {ToolOffsetKind::kH, L"10000", false, L"[1 - 9999]"},
                 {ToolOffsetKind::kP, L"513", false, L"[1 - 512]"},
                 {ToolOffsetKind::kP, L"512", true, L""},
                 {ToolOffsetKind::kP, L"1x", true, L""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.number).size());
        view = FakeOffsetView{};
        kernel = FakeOffsetKernel{};
        ToolOffsetModel m = Make(c.kind, 1);
        m.Init();
        view.number = c.number;
        // A different caption is put in first to prove that a refusal sets the template's caption
        // again and does not merely leave it.
        view.caption = L"changed";
        EXPECT_EQ(m.ApplyOffset(), c.accepted ? 0 : -1);
        if (c.accepted) {
            EXPECT_TRUE(view.errors.empty());
            continue;
        }
        ASSERT_EQ(view.errors.size(), 1u);
        EXPECT_EQ(view.errors[0], Msg(40033) + c.range);
        EXPECT_EQ(view.caption, Msg(m.Constants().templateId));
        EXPECT_EQ(view.focus.back(), Focus::kNumber);
        // The range check comes before any kernel call, even the question whether the entry
        // exists.
        EXPECT_TRUE(kernel.calls.empty());
    }
}

// The order matters because the set calls act on the entry that add made current. The first pack
// carries the diameter value in dValue[37]; the closing call with flags 0 carries only the
// channel, in integer slot 0. The expected kernel kind for D is 4, with 5 for H and 6 for P.
TEST_F(ToolOffsetModelTest, ADOffsetGoesToTheKernelInOrder) {
    ToolOffsetModel m = Make(ToolOffsetKind::kD, 1, 3);
    m.Init();
    view.number = L"7";
    view.values[0] = L"1.5";
    ASSERT_EQ(m.ApplyOffset(), 0);
    EXPECT_EQ(kernel.calls,
              (std::vector<std::string>{"exist 3 4 7", "add 3 4 7", "set 1048576", "set 0", "min dia"}));
    ASSERT_EQ(kernel.packs.size(), 2u);
    EXPECT_EQ(kernel.packs[0].dValue[37], 1.5);
    EXPECT_EQ(kernel.packs[0].dValue[38], 0.0);
    EXPECT_EQ(PackIntSlot(kernel.packs[1], 0), 3);
    EXPECT_EQ(kernel.packs[1].dValue[37], 0.0) << "the pack is cleared before the channel goes in";
    EXPECT_EQ(m.Number(), 7);
    EXPECT_EQ(view.caption, Msg(534) + L" / 7" + Msg(40003));
    EXPECT_EQ(view.notified, (std::vector<std::pair<long, std::uint32_t>>{{7, 0x8000000u}}));
    EXPECT_EQ(modified, 1);
}

TEST_F(ToolOffsetModelTest, HAndPFillTheirOwnSlots) {
    ToolOffsetModel h = Make(ToolOffsetKind::kH, 1);
    h.Init();
    view.number = L"4";
    // Text that is no number is stored as 0 and does not stop the apply. Only the offset number is
    // checked against a range.
    view.values[0] = L"not a number";
    ASSERT_EQ(h.ApplyOffset(), 0);
    EXPECT_EQ(kernel.calls[2], "set 2097152");
    EXPECT_EQ(kernel.packs[0].dValue[38], 0.0);
    EXPECT_EQ(view.notified.back().second, 0x10000000u);

    kernel = FakeOffsetKernel{};
    view = FakeOffsetView{};
    ToolOffsetModel p = Make(ToolOffsetKind::kP, 1);
    p.Init();
    p.OnTipChosen(5);
    view.number = L"12";
    const wchar_t* texts[8] = {L"0.1", L"2", L"-3.5", L"4", L"5", L"6", L"7", L"1e3"};
    for (int i = 0; i < 8; ++i)
        view.values[i] = texts[i];
    ASSERT_EQ(p.ApplyOffset(), 0);
    EXPECT_EQ(kernel.calls[1], "add 2 6 12");
    EXPECT_EQ(kernel.calls[2], "set 4194304");
    const tagGUIPackParams& pack = kernel.packs[0];
    EXPECT_EQ(PackIntSlot(pack, 19), 5);
    const float expected[8] = {0.1f, 2, -3.5f, 4, 5, 6, 7, 1000};
    for (int i = 0; i < 8; ++i) {
        // The eight P values lie as single-precision bit patterns in integer slots 41 to 48, so
        // the bits are copied. An ordinary conversion would turn the pattern into a large whole
        // number.
        float stored = 0;
        const std::int32_t bits = PackIntSlot(pack, 41 + i);
        std::memcpy(&stored, &bits, sizeof stored);
        EXPECT_EQ(stored, expected[i]) << i;
    }
    EXPECT_EQ(view.notified.back(), (std::pair<long, std::uint32_t>{12, 0x20000000u}));
}

TEST_F(ToolOffsetModelTest, AnotherExistingEntryIsOverwrittenOnlyAfterYes) {
    kernel.entries[{4, 9}] = tagGUIPackParams{};
    ToolOffsetModel m = Make(ToolOffsetKind::kD, 1);
    m.SetNumber(3); // opened on entry 3
    m.Init();
    view.number = L"9";
    view.answer = false;
    // A no ends the apply after the exist call: nothing is added or set, the focus returns to the
    // number, and the dialog still counts 3 as its own entry.
    EXPECT_EQ(m.ApplyOffset(), -1);
    EXPECT_EQ(view.questions, (std::vector<std::wstring>{L"9" + Msg(40002)}));
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"exist 2 4 9"}));
    EXPECT_EQ(view.focus.back(), Focus::kNumber);
    EXPECT_EQ(m.Number(), 3);

    view.answer = true;
    view.values[0] = L"4.25";
    // Success makes 9 the dialog's own number. That is why the next apply asks nothing, although
    // the kernel would report the entry as existing.
    EXPECT_EQ(m.ApplyOffset(), 0);
    EXPECT_EQ((kernel.entries[{4, 9}].dValue[37]), 4.25);
    // The same number again: no question although the entry now exists.
    view.questions.clear();
    EXPECT_EQ(m.ApplyOffset(), 0);
    EXPECT_TRUE(view.questions.empty());
    // The entry that was opened keeps its values: nothing was written for 3.
    EXPECT_EQ((kernel.entries.count({4, 3})), 0u);
}

TEST_F(ToolOffsetModelTest, AKernelThatRefusesTheEntryShowsItsMessages) {
    kernel.addResult = -1;
    ToolOffsetModel m = Make(ToolOffsetKind::kH, 1);
    m.Init();
    view.number = L"5";
    view.caption = L"changed";
    EXPECT_EQ(m.ApplyOffset(), -1);
    EXPECT_EQ(messageDialogs, 1);
    EXPECT_EQ(view.caption, Msg(535));
    EXPECT_TRUE(view.notified.empty());
    EXPECT_EQ(modified, 0);
    // The refused add is the last kernel call, so no set call follows. Writing after a refusal
    // would hit whichever entry was current before.
    EXPECT_EQ(kernel.calls.back(), "add 2 5 5");
}

TEST_F(ToolOffsetModelTest, WithoutAParentNoMessageButTheListsAreMarkedChanged) {
    view.hasParent = false;
    ToolOffsetModel m = Make(ToolOffsetKind::kD, 1);
    m.Init();
    view.number = L"1";
    EXPECT_EQ(m.ApplyOffset(), 0);
    EXPECT_TRUE(view.notified.empty());
    EXPECT_EQ(modified, 1);
}

// The table follows one rule: a successful apply closes the dialog if the flag is non-zero, or if
// the button was used with a fixed number. With flag 0 and number mode 0 the button closes, but
// the Enter key does not.
TEST_F(ToolOffsetModelTest, ClosingFollowsTheContinuousFlagTheButtonAndTheNumberMode) {
    const struct {
        std::int16_t notCont;
        int numberMode;
        bool button;
        bool closes;
    } cases[] = {{0, 1, true, false},  {1, 1, true, true},  {0, 0, true, true},   {1, 0, true, true},
                 {0, 1, false, false}, {1, 1, false, true}, {0, 0, false, false}, {1, 0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.notCont) + " " + std::to_string(c.numberMode) + " " +
                     std::to_string(c.button));
        view = FakeOffsetView{};
        toolNotCont = c.notCont;
        ToolOffsetModel m = Make(ToolOffsetKind::kD, c.numberMode);
        // Number 2 is in range and is the dialog's own, so the applies succeed without a question
        // even after an earlier case has created the entry.
        m.SetNumber(2);
        m.Init();
        if (c.button)
            m.OnApplyButton();
        else
            m.OnEnterKey();
        EXPECT_EQ(view.ended, c.closes ? std::vector<int>{0} : std::vector<int>{});
    }
    // A failed apply never closes.
    view = FakeOffsetView{};
    // The flag would close the dialog after a success. The number is still 0, which is out of
    // range, so the apply fails and the dialog stays open until the close button ends it with 0.
    toolNotCont = 1;
    ToolOffsetModel m = Make(ToolOffsetKind::kD, 1);
    m.Init();
    m.OnApplyButton();
    EXPECT_TRUE(view.ended.empty());
    m.OnCloseButton();
    EXPECT_EQ(view.ended, std::vector<int>{0});
}

// The box is the inverse of the flag: clearing it saves 1, checking it saves 0. The flag is saved
// on the click itself, with no apply needed.
TEST_F(ToolOffsetModelTest, TheContinuousBoxWritesTheSharedFlagAtOnce) {
    ToolOffsetModel m = Make(ToolOffsetKind::kP, 1);
    m.Init();
    view.continuous = false;
    m.OnContinuousClicked();
    view.continuous = true;
    m.OnContinuousClicked();
    EXPECT_EQ(saved, (std::vector<std::int16_t>{1, 0}));
}

TEST_F(ToolOffsetModelTest, AnOpenerPresetsFromTheKernelsCurrentEntry) {
    PackIntSlot(kernel.current, 1) = 17;
    kernel.current.dValue[38] = 3.5;
    ToolOffsetModel h = Make(ToolOffsetKind::kH, 0);
    h.ReadCurrentEntry();
    // The flags are H's own 2097152 plus 1. The number then comes from integer slot 1 and the
    // value from dValue[38], the slot that an H apply writes.
    EXPECT_EQ(kernel.calls.back(), "get 2097153");
    EXPECT_EQ(h.Number(), 17);
    EXPECT_EQ(h.Value(), 3.5);
    const float v = 0.1f;
    // Slot 43 is 41 + 2, so this is P value 2. It is widened from single precision on reading, and
    // the expected value is therefore 0.1f as a double and not 0.1.
    std::memcpy(&PackIntSlot(kernel.current, 43), &v, sizeof v);
    PackIntSlot(kernel.current, 19) = 9;
    ToolOffsetModel p = Make(ToolOffsetKind::kP, 0);
    p.ReadCurrentEntry();
    EXPECT_EQ(p.Tip(), 9);
    EXPECT_EQ(p.PValues()[2], static_cast<double>(0.1f));
}

} // namespace
