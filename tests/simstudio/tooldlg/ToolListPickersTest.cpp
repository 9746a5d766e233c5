/*
 * Tests the models behind the parameter grid, the usage display, the holder and attachment picker
 * and the DXF layer list, all without a window. PickerKernel supplies scripted data: the picker
 * model starts a walk, reads the current item into a pack and steps on until the kernel reports
 * the end. The tests then compare the resulting texts, rows and selection. Expected labels are
 * built with ToolText, so they follow the text table instead of fixed wording.
 */
#include "ToolListFakes.h"

#include "simstudio/tooldlg/ToolListPickers.h"
#include "simstudio/tooldlg/ToolListTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <map>

namespace {

// Holders, attachments, parameter sets and layers as the kernel would hand them out.
class PickerKernel : public toolfake::FakeToolKernel {
public:
    // A type of its own beside toolfake::Holder, because the picker also shows the two sizes d and
    // l.
    struct Holder {
        long id, kind;
        std::wstring name;
        double d, l;
    };
    struct Attachment {
        long number;
        std::int32_t kind;
        std::wstring name;
    };
    std::vector<Holder> pickHolders;
    std::vector<Attachment> attachments;
    // Shared by the holder and the attachment walk, so starting one abandons the other;
    // walkingHolders tells which of them is active.
    std::size_t at = 0;
    bool walkingHolders = true;
    std::vector<std::wstring> layers;
    bool drawing = true;
    std::map<long, std::vector<double>> stored;

    // Mode 1 restarts and any other mode steps. The result is 0 on an item and -1 past the end,
    // unlike the sorted walks of the base class, which answer 1 and 0.
    long guiSetNextHolderItem(long, long mode, long) override {
        walkingHolders = true;
        at = mode == 1 ? 0 : at + 1;
        return at < pickHolders.size() ? 0 : -1;
    }
    long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double*) override {
        if (!walkingHolders || at >= pickHolders.size()) return -1;
        // The picker must ask for exactly the bits 0x1, 0x2, 0x8, 0x10 and 0x20. The fake fills
        // every field regardless, so this line is what catches a missing flag.
        EXPECT_EQ(flags, 0x3Bu);
        const Holder& h = pickHolders[at];
        PackIntSlot(*pack, 1) = static_cast<std::int32_t>(h.id);
        PackIntSlot(*pack, 2) = static_cast<std::int32_t>(h.kind);
        toolfake::PutText(*pack, 0, h.name);
        pack->dValue[5] = h.d;
        pack->dValue[6] = h.l;
        return 0;
    }
    long guiSetNextAttachlistItem(long, long mode, long) override {
        walkingHolders = false;
        at = mode == 1 ? 0 : at + 1;
        return at < attachments.size() ? 0 : -1;
    }
    long guiGetCurAttachlistData(unsigned long, tagGUIPackParams* pack) override {
        if (at >= attachments.size()) return -1;
        // Number and kind sit in int slots 0 and 1 here, one lower than for holders.
        PackIntSlot(*pack, 0) = static_cast<std::int32_t>(attachments[at].number);
        PackIntSlot(*pack, 1) = attachments[at].kind;
        toolfake::PutText(*pack, 0, attachments[at].name);
        return 0;
    }
    // Reads 20 doubles from the caller. They are recorded before the index is judged, so stored
    // also has the values of a refused index above 74.
    long guiSetToolDefineParams(long index, const double* values) override {
        stored[index].assign(values, values + 20);
        return index > 74 ? -1 : 0;
    }
    // Returns format and minutes side by side, which lets a test see both arguments: 2.5 with
    // three decimals gives "%.3lf|2.5".
    std::wstring TimeText(double minutes, const std::wstring& format) override {
        return format + L"|" + ToolFormat(L"%g", minutes);
    }
    long guiGetMaxLayerCnt() override { return 257; }
    // Three answers: -1 when there is no drawing, 0 for a slot behind the last name, and 1 with
    // the name copied. The caller's buffer must have room for the name and its terminator.
    long guiGetLayerName(long index, wchar_t* name) override {
        if (!drawing) return -1;
        if (index >= static_cast<long>(layers.size())) return 0;
        std::wcscpy(name, layers[static_cast<std::size_t>(index)].c_str());
        return 1;
    }
};

// With 4 decimals, 3.5 is shown as 3.5000 and a typed 1.23456 is kept as 1.2346, so the stored
// number is the one the user sees. Column 0 counts rows from 1.
TEST(ToolParamsModel, ValuesAreKeptAsTheyAreShown) {
    PickerKernel kernel;
    double values[20] = {};
    values[0] = 3.5;
    CToolParamsModel model(kernel, 7, values, 4);
    EXPECT_EQ(model.CellText(0, 0), L"1");
    EXPECT_EQ(model.CellText(19, 0), L"20");
    EXPECT_EQ(model.CellText(0, 1), L"3.5000");

    const std::wstring typed = L"1.23456", junk = L"abc";
    model.EditEnded(2, &typed);
    EXPECT_DOUBLE_EQ(model.Values()[2], 1.2346);
    model.EditEnded(0, nullptr);
    EXPECT_DOUBLE_EQ(model.Values()[0], 3.5) << "a cancelled edit keeps the old value";
    model.EditEnded(0, &junk);
    EXPECT_DOUBLE_EQ(model.Values()[0], 3.5) << "text without a number keeps the old value";

    // Nothing is expected in the kernel before this call; it writes the set under index 7, the one
    // given to the constructor.
    model.Store();
    ASSERT_EQ(kernel.stored.count(7), 1u);
    EXPECT_DOUBLE_EQ(kernel.stored[7][2], 1.2346);
    EXPECT_DOUBLE_EQ(kernel.stored[7][0], 3.5);
}

TEST(ToolParamsModel, HeadingNamesTheSetAndEditsWaitForIdleness) {
    PickerKernel kernel;
    // The model also accepts a null value array.
    CToolParamsModel model(kernel, 1, nullptr, 4);
    EXPECT_EQ(model.Heading({L"zero", L"Diameter"}), L"-- Diameter --\n" + ToolText(40001));
    // Set 1 needs a second name; with only one in the list the heading is empty instead of reading
    // past its end.
    EXPECT_EQ(model.Heading({L"zero"}), L"");
    // An edit needs an own list and no batch run. Running bit 0x1 and bit 0x10000 in either word
    // forbid it, while running 0x2 and any of the low 16 mode bits do not.
    struct Case {
        bool own;
        std::uint32_t running, mode;
        bool batch, allowed;
    } const cases[] = {{true, 0, 0, false, true},        {false, 0, 0, false, false},
                       {true, 1, 0, false, false},       {true, 0x10000, 0, false, false},
                       {true, 0x2, 0xFFFF, false, true}, {true, 0, 0x10000, false, false},
                       {true, 0, 0, true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CToolParamsModel::EditMayBegin(c.own, c.running, c.mode, c.batch), c.allowed)
            << std::hex << c.running << " " << c.mode;
}

// Units 0, 1 and 2 add their own unit text to a label and unit 3 adds a blank; the last label, at
// index 4, is checked without any unit.
TEST(ToolUsage, LabelsCarryTheUnitAndValuesComeFromTheirSlots) {
    EXPECT_EQ(ToolUsageLabels(0)[0], ToolText(1596) + ToolText(20674));
    EXPECT_EQ(ToolUsageLabels(1)[1], ToolText(1597) + ToolText(20673));
    EXPECT_EQ(ToolUsageLabels(2)[0], ToolText(1596) + ToolText(20675));
    EXPECT_EQ(ToolUsageLabels(3)[0], ToolText(1596) + L" ");
    EXPECT_EQ(ToolUsageLabels(3)[4], ToolText(1600));

    PickerKernel kernel;
    tagGUIPackParams pack{};
    // Slots 32 to 34 carry float bits. The first two are times and pass through TimeText, the
    // third is formatted directly, and the last two values come from the double slots 14 and 15.
    PackIntSlot(pack, 32) = toolfake::FloatBits(2.5f);
    PackIntSlot(pack, 33) = toolfake::FloatBits(0.25f);
    PackIntSlot(pack, 34) = toolfake::FloatBits(120.0f);
    pack.dValue[14] = 7.125;
    pack.dValue[15] = -1.0;
    const auto values = ToolUsageValues(kernel, pack, 3);
    EXPECT_EQ(values[0], L"%.3lf|2.5");
    EXPECT_EQ(values[1], L"%.3lf|0.25");
    EXPECT_EQ(values[2], L"120.000");
    EXPECT_EQ(values[3], L"7.125");
    EXPECT_EQ(values[4], L"-1.000");
}

TEST(ToolSelectHolder, HoldersAreListedWithTheCurrentOneSelected) {
    PickerKernel kernel;
    // Covers a holder without a name, a normal one and one of an unknown kind, which must still be
    // listed.
    kernel.pickHolders = {{0, 100001, L"", 40, 100}, {4, 100002, L"long", 32, 150.5}, {5, 999, L"odd", 1, 2}};
    CToolSelectHolderModel model(kernel, 0, 4, tool_pick::kHolders);
    EXPECT_EQ(model.CaptionId(), 542u);
    ASSERT_EQ(model.Columns().size(), 4u);
    const auto& rows = model.Fill();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].cells, (std::vector<std::wstring>{L"4", ToolText(20013), L"long", L"D:32.0000  L:150.5000"}));
    EXPECT_EQ(rows[2].cells[1], L"") << "an unknown kind has no label";
    EXPECT_FALSE(rows[0].selected);
    EXPECT_TRUE(rows[1].selected);
    // An invalid row is refused and the current number stays 4; row 2 then switches to the id of
    // that row, 5.
    EXPECT_FALSE(model.Choose(-1));
    EXPECT_EQ(model.CurrentNumber(), 4);
    EXPECT_TRUE(model.Choose(2));
    EXPECT_EQ(model.CurrentNumber(), 5);

    // Number 0 is a real holder and must be selected when it is the current one, not be taken for
    // "none".
    kernel.pickHolders = {{0, 100001, L"", 40, 100}};
    CToolSelectHolderModel only(kernel, 0, 0, tool_pick::kHolders);
    ASSERT_EQ(only.Fill().size(), 1u);
    EXPECT_TRUE(only.Rows()[0].selected);
}

TEST(ToolSelectHolder, AttachmentsAreFilteredByKind) {
    PickerKernel kernel;
    // Kinds 1 and 0x20000010 count as plain attachments, 0x10000002 as a shape. The mode bits can
    // be combined, and mode 0 lists nothing.
    kernel.attachments = {{1, 1, L"head"}, {2, 0x10000002, L"box"}, {3, 0x20000010, L"angle"}};
    struct Case {
        int mode;
        std::vector<std::wstring> numbers;
    } const cases[] = {{tool_pick::kPlainAttachments, {L"1", L"3"}},
                       {tool_pick::kShapeAttachments, {L"2"}},
                       {tool_pick::kPlainAttachments | tool_pick::kShapeAttachments, {L"1", L"2", L"3"}},
                       {0, {}}};
    for (const Case& c : cases) {
        CToolSelectHolderModel model(kernel, 0, 2, c.mode);
        EXPECT_EQ(model.CaptionId(), 20634u);
        EXPECT_EQ(model.Columns().size(), 3u);
        std::vector<std::wstring> numbers;
        for (const ToolPickRow& row : model.Fill())
            numbers.push_back(row.cells[0]);
        EXPECT_EQ(numbers, c.numbers) << std::hex << c.mode;
    }
    // The current number 2 survives the filter, so its row is selected although it is now the only
    // one.
    CToolSelectHolderModel shapes(kernel, 0, 2, tool_pick::kShapeAttachments);
    const auto& rows = shapes.Fill();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[1], ToolText(20072) + L"BOX");
    EXPECT_TRUE(rows[0].selected);
}

TEST(DxfLayers, NamesUpToTheFirstUnusedSlotOrTheFailure) {
    PickerKernel kernel;
    kernel.layers = {L"0", L"1", L"CONTOUR"};
    // Starts true so that the check below proves the call resets it on success.
    bool failed = true;
    // The kernel announces 257 slots, but the fourth one answers 0 and ends the list after three
    // names.
    EXPECT_EQ(ReadDxfLayers(kernel, failed), (std::vector<std::wstring>{L"0", L"1", L"CONTOUR"}));
    EXPECT_FALSE(failed);
    // Now the first slot already answers -1: the list must be empty and the failure reported,
    // which tells it apart from a drawing without layers.
    kernel.drawing = false;
    EXPECT_TRUE(ReadDxfLayers(kernel, failed).empty());
    EXPECT_TRUE(failed);
}

} // namespace
