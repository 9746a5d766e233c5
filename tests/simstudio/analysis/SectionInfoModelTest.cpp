// The section information dialog over a recording kernel: the stored settings shown, the kinds'
// enable rules, coinciding points, and the pack as the kernel reads it by byte offsets.
#include "simstudio/analysis/SectionInfoModel.h"

#include "platform/Utf16.h"

#include "ModelCompFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace SectionInfoModelTest_cases {
using namespace section_info;
namespace {

// Stands in for the kernel's section calls. guiGetSectionInfo hands out `stored`, which a test
// edits before Init, and guiSetSectionInfo copies the whole pack into `sent` and counts it. The
// two are separate, so a Compute doesn't change what a later Init would read. Both live on the
// heap because the pack runs past 25,000 bytes, as the offsets read below show.
class SectionKernel : public SectionInfoCalls {
public:
    SectionKernel() : stored(std::make_unique<tagGUIPackParams>()), sent(std::make_unique<tagGUIPackParams>()) {
        std::memset(stored.get(), 0, sizeof(tagGUIPackParams));
        PackIntSlot(*stored, 0) = 3;
        PackIntSlot(*stored, 1) = 12;
        // At three decimals this rounds to zero but keeps its minus sign, so plain formatting
        // would print "-0.000".
        stored->dValueEx[0] = -0.00001;
        stored->dValueEx[4] = 7.5;
        std::u16string first = u"POLYGON ";
        // copy() adds no terminator. The text ends properly because the rest of the slot was
        // zeroed above.
        first.copy(stored->szText[0], first.size());
    }
    void guiGetSectionInfo(tagGUIPackParams* pack) override { *pack = *stored; }
    void guiSetSectionInfo(tagGUIPackParams* pack) override {
        *sent = *pack;
        ++sets;
    }
    long guiCalcSectionInfo() override { return result; }
    void guiTermSectionInfo() override { ++terms; }
    std::unique_ptr<tagGUIPackParams> stored, sent;
    int sets = 0, terms = 0;
    long result = 0;
};

// SelectedKind looks the selected index up in the entries the model filled in. Init therefore has
// to run before anything asks for the kind, as at() throws while `selected` is still -1.
class SectionView : public FakeControls<SectionInfoView> {
public:
    void FillKinds(const std::vector<std::pair<std::wstring, long>>& e) override { entries = e; }
    void SelectKindIndex(int index) override { selected = index; }
    long SelectedKind() const override { return entries.at(static_cast<std::size_t>(selected)).second; }
    // Records what the model asked for and answers with `chosen`; an empty optional plays the
    // cancelled file dialog.
    std::optional<std::wstring> ChooseOutputFile(long kind, long index, const std::wstring&) override {
        fileKind = kind;
        pathIndex = index;
        return chosen;
    }
    std::vector<std::pair<std::wstring, long>> entries;
    int selected = -1;
    long fileKind = 0, pathIndex = -1;
    std::optional<std::wstring> chosen;
};

class SectionInfoTest : public ::testing::Test {
protected:
    SectionKernel kernel;
    SectionView view;
    // Declared last because it is built from the kernel and the view, which must exist before it
    // and outlive it.
    SectionInfoModel model{kernel, view, 3};
};

TEST_F(SectionInfoTest, InitShowsTheStoredSettings) {
    model.Init();
    ASSERT_EQ(view.entries.size(), 5u);
    // The list carries kind values, not positions: stored kind 3 sits at index 2, and that index
    // is what gets selected.
    EXPECT_EQ(view.entries[2].second, 3);
    EXPECT_EQ(view.selected, 2);
    EXPECT_EQ(view.texts[kStartX], L"0.000") << "no negative zero";
    EXPECT_EQ(view.texts[kEndY], L"7.500");
    EXPECT_EQ(view.texts[kCount], L"12");
    EXPECT_EQ(view.texts[kTexts[0]], L"POLYGON ");

    // None of the five entries has the value 9. Running Init again on the same model also shows
    // that it reads the pack afresh.
    PackIntSlot(*kernel.stored, 0) = 9;
    model.Init();
    EXPECT_EQ(view.selected, 0) << "an unknown kind selects the first entry";
}

TEST_F(SectionInfoTest, KindsEnableTheirFields) {
    model.Init();
    const struct {
        int index;
        bool count, texts, file;
    } cases[] = {{0, true, true, false}, {1, true, true, true}, {2, true, true, true},
                 {3, false, false, false}, {4, true, false, true}};
    // The cases share one view, so the rules must switch fields back on as well as off: index 3
    // disables everything checked here, and index 4 then needs the count and path again but not
    // the texts.
    for (const auto& c : cases) {
        view.selected = c.index;
        model.ApplyEnableRules();
        EXPECT_EQ(view.Enabled(kCount), c.count) << c.index;
        EXPECT_EQ(view.Enabled(kTexts[3]), c.texts) << c.index;
        EXPECT_EQ(view.Enabled(kPath), c.file) << c.index;
        EXPECT_EQ(view.Enabled(kBrowse), c.file) << c.index;
    }
    view.selected = 4;
    view.chosen = L"out.csv";
    model.Browse();
    // The kind given to the file chooser is a different number from the section kind: index 4 asks
    // for 10 here, while Compute sends 5 for the same entry.
    EXPECT_EQ(view.fileKind, 10);
    EXPECT_EQ(view.pathIndex, 1);
    EXPECT_EQ(view.texts[kPath], L"out.csv");
    view.selected = 1;
    view.chosen.reset();
    model.Browse();
    EXPECT_EQ(view.fileKind, 23);
    EXPECT_EQ(view.pathIndex, 0);
    EXPECT_EQ(view.texts[kPath], L"out.csv") << "cancel keeps the text";
}

TEST_F(SectionInfoTest, CoincidingPointsAreRefused) {
    model.Init();
    view.texts[kStartX] = L"0";
    view.texts[kStartY] = L"0";
    view.texts[kEndX] = L"0";
    // The ends differ by 1e-10, which still counts as the same point, while 0.001 further down is
    // accepted. The refusal comes before guiSetSectionInfo, so the kernel's settings stay as they
    // were.
    view.texts[kEndY] = L"0.0000000001";
    model.Compute();
    EXPECT_EQ(kernel.sets, 0);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxIcons[0], ModelCompBoxIcon::kError);
    view.texts[kEndY] = L"0.001";
    model.Compute();
    EXPECT_EQ(kernel.sets, 1);
}

TEST_F(SectionInfoTest, ComputeSendsThePackAndShowsTheCount) {
    model.Init();
    view.selected = 4;
    view.texts[kStartX] = L"1.5";
    view.texts[kEndY] = L"-2";
    // The leading digits are taken and the rest ignored, so "7x" is sent as 7.
    view.texts[kCount] = L"7x";
    view.texts[kTexts[1]] = std::wstring(300, L'a');
    view.texts[kPath] = L"sec.csv";
    kernel.result = 17;
    model.Compute();
    // Reading raw bytes pins the layout itself. A check through the member names would still pass
    // if a member moved, because test and model would move together.
    const auto* bytes = reinterpret_cast<const unsigned char*>(kernel.sent.get());
    std::int32_t kind = 0, count = 0;
    double x1 = 0, y2 = 0;
    std::memcpy(&kind, bytes + 32, 4);
    std::memcpy(&count, bytes + 36, 4);
    // The coordinates are doubles counted from 25696, so end Y, the fifth value, lies 4 * 8 = 32
    // bytes on, at 25728.
    std::memcpy(&x1, bytes + 25696, 8);
    std::memcpy(&y2, bytes + 25728, 8);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(count, 7);
    EXPECT_DOUBLE_EQ(x1, 1.5);
    EXPECT_DOUBLE_EQ(y2, -2);
    const auto* path = reinterpret_cast<const char16_t*>(bytes + 17184);
    EXPECT_EQ(std::u16string(path), u"sec.csv");
    const auto* text2 = reinterpret_cast<const char16_t*>(bytes + 1312);
    // The length is counted up to the first zero unit, so 255 also proves that the 300 typed
    // characters were cut with room left for a terminator.
    EXPECT_EQ(std::u16string(text2).size(), 255u) << "a field keeps within its slot";
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxIcons[0], ModelCompBoxIcon::kInformation);
    EXPECT_EQ(view.boxes[0].substr(view.boxes[0].size() - 2), L"17");
    EXPECT_EQ(view.redraws, 1);

    // The result is still 17 here, so it is the kind, not the value, that keeps the box away.
    view.selected = 3;
    model.Compute();
    EXPECT_EQ(view.boxes.size(), 1u) << "kind 4 shows no result";
    // A negative result goes to the message dialog instead of a result box, hence the unchanged
    // box count.
    kernel.result = -1;
    view.selected = 0;
    model.Compute();
    EXPECT_EQ(view.messageDialogs, 1);
    EXPECT_EQ(view.boxes.size(), 1u);
    model.Destroyed();
    // Three computes have run by now, yet the kernel is ended once, when the dialog goes.
    EXPECT_EQ(kernel.terms, 1);
}

// The output path goes whole or not at all: cut to its slot it would name another file. The slot
// counts UTF-16 units, so a character beyond U+FFFF takes two.
TEST_F(SectionInfoTest, AnOutputPathTheSlotCannotHoldIsRefused) {
    model.Init();
    view.texts[kEndX] = L"10";
    // With its terminator this fills the 260-unit slot exactly. Where wchar_t has 32 bits the
    // emoji is one element, so `over` has a size() of 259 and a check on size() would let it
    // through.
    const std::wstring longest = std::wstring(257, L'p') + L"\U0001F600"; // 259 units
    const std::wstring over = std::wstring(258, L'p') + L"\U0001F600";    // 260 units
    const auto sentPath = [&] {
        const auto* bytes = reinterpret_cast<const unsigned char*>(kernel.sent.get());
        return platform::GetUtf16(reinterpret_cast<const char16_t*>(bytes + 17184), 260);
    };
    view.selected = 1; // a file section
    view.texts[kPath] = longest;
    model.Compute();
    ASSERT_EQ(kernel.sets, 1);
    EXPECT_EQ(sentPath(), longest);
    view.texts[kPath] = over;
    model.Compute();
    EXPECT_EQ(kernel.sets, 1) << "nothing computed into another file";
    EXPECT_EQ(view.messageDialogs, 1);
    view.selected = 0; // a printed section writes no file: it goes without the path
    // The overlong text is still in the path field. It must neither block this kind nor reach the
    // pack, so the message count stays at 1.
    model.Compute();
    ASSERT_EQ(kernel.sets, 2);
    EXPECT_EQ(sentPath(), L"");
    EXPECT_EQ(view.messageDialogs, 1);
}

} // namespace
} // namespace SectionInfoModelTest_cases
