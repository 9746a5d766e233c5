// The process settings pages and the work-coordinate list over a recording kernel.
#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/settings/ProcessCoord.h"
#include "simstudio/settings/ProcessSetting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct FakeAxis {
    long kind;
    wchar_t letter;
    long type;
    wchar_t additional;
};

class FakeProcessKernel : public ProcessCalls {
public:
    long channels = 1;
    std::vector<FakeAxis> axes{{110, L'X', 56, 0}, {111, L'Y', 57, 0}, {112, L'Z', 58, 0}};
    // Work coordinates by number: name and one value per axis.
    std::map<long, std::pair<std::wstring, std::vector<double>>> coords;
    std::map<long, std::vector<double>> written;
    std::map<long, std::map<long, std::vector<double>>> writtenByChannel;
    std::vector<tagGUIPackParams> writtenPacks;
    // The letters of axes 0 and 1 as each read of a work coordinate found them in the pack.
    std::vector<std::u16string> readLetters;
    // Axis positions: letter, rotary flag, five values.
    struct PosAxis {
        wchar_t letter;
        int16_t rotary;
        std::vector<double> values;
    };
    std::vector<PosAxis> posAxes;
    std::map<long, std::vector<double>> posWritten;
    long initialToolFromM = 0;
    std::vector<long> initialToolWritten;
    double centres[9] = {};
    std::vector<double> centresWritten;

    long guiGetChCount() override { return channels; }
    long guiGetAllAxisCnt() override { return static_cast<long>(posAxes.size()); }
    long guiGetAxisPosSetting(long axis, tagGUIPackParams* pack) override {
        if (axis < 0 || axis > 14 || axis >= static_cast<long>(posAxes.size())) return -1;
        pack->bFlag[0] = static_cast<int16_t>(posAxes[axis].letter);
        pack->bFlag[1] = posAxes[axis].rotary;
        for (int k = 0; k < 5; ++k) pack->dValue[k] = posAxes[axis].values[k];
        return 0;
    }
    long guiSetAxisPosSetting(long axis, tagGUIPackParams* pack) override {
        if (axis < 0 || axis > 14) return -1;
        posWritten[axis] = std::vector<double>(pack->dValue, pack->dValue + 5);
        return 0;
    }
    long guiGetInitialToolFromM() override { return initialToolFromM; }
    void guiSetInitialToolFromM(long code) override { initialToolWritten.push_back(code); }
    void guiGetAxisCenter(tagGUIPackParams* pack) override {
        for (int k = 0; k < 9; ++k) pack->dValue[k] = centres[k];
    }
    void guiSetAxisCenter(tagGUIPackParams* pack) override { centresWritten.assign(pack->dValue, pack->dValue + 9); }
    long guiGetNextCoord(long, long index) override {
        const auto it = coords.upper_bound(index);
        return it == coords.end() ? -1 : it->first;
    }
    long guiGetAxisCnt(long) override { return static_cast<long>(axes.size()); }
    long guiGetAddrname(long, long k, long* kind, wchar_t* letter, long* type, wchar_t* additional) override {
        const FakeAxis& a = axes[k];
        *kind = a.kind;
        *letter = a.letter;
        *type = a.type;
        *additional = a.additional;
        return 0;
    }
    long guiGetWorkCoordData(long, long index, tagGUIPackParams* pack) override {
        readLetters.push_back(std::u16string(1, pack->szText[0][0]) + pack->szText[1][0]);
        const auto& entry = coords.at(index);
        for (size_t i = 0; i < entry.first.size(); ++i) pack->szText[0][i] = static_cast<char16_t>(entry.first[i]);
        pack->szText[0][entry.first.size()] = 0;
        for (size_t i = 0; i < entry.second.size(); ++i) pack->dValue[i] = entry.second[i];
        return 0;
    }
    long guiSetWorkCoordData(long channel, long index, tagGUIPackParams* pack) override {
        writtenByChannel[channel][index] = std::vector<double>(pack->dValue, pack->dValue + axes.size());
        written[index] = std::vector<double>(pack->dValue, pack->dValue + axes.size());
        writtenPacks.push_back(*pack);
        return 0;
    }
};

FakeProcessKernel SixCoords() {
    FakeProcessKernel k;
    for (long n = 1; n <= 6; ++n)
        k.coords[n] = {L"G5" + std::to_wstring(3 + n), {n * 1.0, n * 2.0, n * -3.0}};
    return k;
}

} // namespace

TEST(ProcessCoordModel, ListsNamedCoordinatesInNumberOrderWithAxisColumns) {
    FakeProcessKernel k = SixCoords();
    k.coords[40] = {L"P1", {0.5, 0, 0}};
    ProcessCoordModel list(k, 0, false, 4);
    list.Load();
    ASSERT_EQ(list.RowCount(), 7);
    ASSERT_EQ(list.AxisCount(), 3);
    EXPECT_EQ(list.RowAt(0).number, 1);
    EXPECT_EQ(list.RowAt(6).numberText, L"40");
    EXPECT_EQ(list.Axes()[1].header, L"Y");
    EXPECT_EQ(list.CellText(0, 0), L"G54");
    EXPECT_EQ(list.CellText(2, 3), L"-9.0000");
    EXPECT_EQ(list.CellText(6, 1), L"0.5000");
    EXPECT_EQ(list.CellText(0, 4), L"");
    EXPECT_FALSE(list.CellEditable(0));
    EXPECT_TRUE(list.CellEditable(3));
    EXPECT_FALSE(list.CellEditable(4));
}

// The kernel writes each row's name into string slot 0, where axis 0's letter goes: read from the
// same pack, the next row's extra U axis was looked up by the first letter of "G54".
TEST(ProcessCoordModel, EveryRowIsReadWithTheAxisLetters) {
    FakeProcessKernel k = SixCoords();
    k.axes = {{0, L'U', 56, 1}, {111, L'Y', 57, 0}, {112, L'Z', 58, 0}};
    ProcessCoordModel list(k, 0, false, 4);
    list.Load();
    ASSERT_EQ(k.readLetters.size(), 6u);
    for (size_t row = 0; row < k.readLetters.size(); ++row)
        EXPECT_EQ(k.readLetters[row], u"UY") << "row " << row;
    EXPECT_EQ(list.CellText(1, 0), L"G55");
}

TEST(ProcessCoordModel, TypedValuesAreExpressionsOrLeadingNumbers) {
    FakeProcessKernel k = SixCoords();
    ProcessCoordModel list(k, 0, false, 4);
    list.Load();
    const struct {
        const wchar_t* typed;
        const wchar_t* stored;
    } cases[] = {{L"10+5", L"15.0000"}, {L"(2+3)*2", L"10.0000"}, {L"abc", L"0.0000"}, {L"-2.5", L"-2.5000"},
                 // Words and overflows that the C conversion reads as infinite or NaN are no numbers.
                 {L"inf", L"0.0000"},     {L"-Infinity", L"0.0000"}, {L"nan", L"0.0000"},
                 {L"1e999", L"0.0000"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(list.EditCell(1, 2, c.typed));
        EXPECT_EQ(list.CellText(1, 2), c.stored) << c.typed;
    }
    ProcessCoordModel readOnly(k, 0, true, 4);
    readOnly.Load();
    EXPECT_EQ(readOnly.CellText(1, 2), L"4.0000");
    EXPECT_FALSE(readOnly.CellEditable(2));
    EXPECT_FALSE(readOnly.EditCell(1, 2, L"7"));
    EXPECT_EQ(readOnly.CellText(1, 2), L"4.0000");
}

TEST(ProcessCoordModel, CopyPasteClearAndWorkPositionTouchOnlySelectedRows) {
    FakeProcessKernel k = SixCoords();
    k.axes.push_back({116, L'A', 65, 0});
    for (auto& c : k.coords) c.second.second.push_back(9.0);
    ProcessCoordModel list(k, 0, false, 3);
    list.Load();
    EXPECT_FALSE(list.CanPaste());
    EXPECT_FALSE(list.PasteRows({1}));
    list.CopyRow({});
    EXPECT_FALSE(list.CanPaste());
    list.CopyRow({0});
    EXPECT_TRUE(list.PasteRows({2, 3, 4}));
    for (int r : {2, 3, 4})
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(list.CellText(r, c), list.CellText(0, c));
    EXPECT_EQ(list.CellText(5, 1), L"6.000");

    EXPECT_FALSE(list.ClearRows({}));
    EXPECT_TRUE(list.ClearRows({1}));
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(list.CellText(1, c), L"0.000");

    EXPECT_TRUE(list.SetWorkPosition({5}, 1.5, 2.5, 3.5));
    EXPECT_EQ(list.CellText(5, 1), L"1.500");
    EXPECT_EQ(list.CellText(5, 3), L"3.500");
    EXPECT_EQ(list.CellText(5, 4), L"9.000"); // the A column stays
    EXPECT_EQ(list.SelectionLabel({0, 5}), L"G54 G59 ");

    list.LoadRows(); // a reload empties the copy buffer
    EXPECT_FALSE(list.CanPaste());
}

TEST(ProcessCoordModel, SaveWritesEveryRowWithTheAxisDescriptors) {
    FakeProcessKernel k = SixCoords();
    k.axes.push_back({200, L'U', 56, 1});
    for (auto& c : k.coords) c.second.second.push_back(0.0);
    ProcessCoordModel list(k, 0, false, 4);
    list.Load();
    list.EditCell(3, 1, L"12.25");
    list.EditCell(3, 4, L"7");
    list.SaveToKernel();
    ASSERT_EQ(k.written.size(), 6u);
    EXPECT_EQ(k.written[4], (std::vector<double>{12.25, 8, -12, 7}));
    EXPECT_EQ(k.written[1], (std::vector<double>{1, 2, -3, 0}));
    const tagGUIPackParams& pack = k.writtenPacks.front();
    EXPECT_EQ(PackIntSlot(pack, 0), 110);
    EXPECT_EQ(PackIntSlot(pack, 3), 200);
    EXPECT_EQ(PackIntSlot(pack, 13), 56);
    EXPECT_EQ(pack.bFlag[3], 1);
    EXPECT_EQ(pack.szText[3][0], u'U');
}

TEST(ProcessCoordModel, SelectionAndPackRoundTripByAxisKind) {
    FakeProcessKernel k;
    k.axes = {{137, L'X', 56, 0}, {146, L'Y', 57, 0}, {148, L'Z', 58, 0}, {117, L'B', 66, 0},
              {300, L'W', 58, 1}, {301, L'Q', 40, 0}};
    k.coords[2] = {L"G55", {1, 2, 3, 45, 6, 7}};
    k.coords[3] = {L"G56", {0, 0, 0, 0, 0, 0}};
    ProcessCoordModel list(k, 2, true, 3);
    list.Load();

    tagGUIPackParams pack;
    std::memset(&pack, 0, sizeof pack);
    list.GetSelection(&pack, -1);
    EXPECT_EQ(PackIntSlot(pack, 0), 2);
    EXPECT_EQ(PackIntSlot(pack, 1), 0);
    list.GetSelection(&pack, 0);
    EXPECT_EQ(PackIntSlot(pack, 1), 2);
    EXPECT_EQ(std::u16string(pack.szText[0]), u"G55");
    const double expected[9] = {1, 2, 3, 0, 45, 0, 0, 0, 6};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(pack.dValueEx[i], expected[i]) << i;
    list.GetSelection(nullptr, 0);

    // The calculator's result goes to the row of its number, X Y Z and B only.
    std::memset(&pack, 0, sizeof pack);
    PackIntSlot(pack, 0) = 3;
    for (int i = 0; i < 9; ++i) pack.dValueEx[i] = 10 + i;
    list.SetRowFromPack(&pack);
    EXPECT_EQ(list.CellText(1, 1), L"10.000");
    EXPECT_EQ(list.CellText(1, 3), L"12.000");
    EXPECT_EQ(list.CellText(1, 4), L"14.000");
    EXPECT_EQ(list.CellText(1, 5), L"0.000"); // additional axis is left
    EXPECT_EQ(list.CellText(1, 6), L"0.000");
    EXPECT_EQ(list.CellText(0, 1), L"1.000");
    PackIntSlot(pack, 0) = 99; // no such row: nothing changes
    pack.dValueEx[0] = -1;
    list.SetRowFromPack(&pack);
    EXPECT_EQ(list.CellText(0, 1), L"1.000");
    EXPECT_EQ(list.CellText(1, 1), L"10.000");
}

TEST(ProcessCoordModel, AxisMapsExchangeRowsByLetter) {
    FakeProcessKernel k = SixCoords();
    ProcessCoordModel list(k, 0, false, 2);
    list.Load();
    list.SetRowFromAxisMap(1, {{L'Z', 8.5}});
    EXPECT_EQ(list.CellText(1, 1), L"2.00");
    EXPECT_EQ(list.CellText(1, 3), L"8.50");
    list.SetRowFromAxisMap(6, {{L'X', 1}});
    list.SetRowFromAxisMap(-1, {{L'X', 1}});

    WorkCoordAxisMaps maps;
    list.LoadFromAxisMaps(maps); // no array yet: nothing
    list.StoreToAxisMaps(maps);
    ASSERT_EQ(maps.RowCount(), 6);
    ASSERT_TRUE(maps.HasArray());
    EXPECT_EQ(maps.Row(1)->at(L'Z'), 8.5);
    EXPECT_EQ(maps.Row(5)->at(L'Y'), 12.0);

    WorkCoordAxisMaps copy;
    copy = maps;
    WorkCoordAxisMaps& same = copy;
    copy = same;
    maps.SetValue(0, L'X', 99);
    maps.Clear();
    EXPECT_EQ(maps.RowCount(), 6);
    EXPECT_FALSE(maps.HasArray());
    EXPECT_EQ(maps.Row(0), nullptr);
    ASSERT_TRUE(copy.HasArray());
    EXPECT_EQ(copy.Row(0)->at(L'X'), 1.0);
    EXPECT_EQ(copy.Row(0)->size(), 3u);
    copy.SetValue(6, L'X', 5); // outside the row count
    EXPECT_EQ(copy.Row(6), nullptr);
    copy.SetValue(2, L'X', -4);
    copy.SetValue(2, L'X', -5);

    ProcessCoordModel other(k, 0, false, 2);
    other.Load();
    other.LoadFromAxisMaps(copy);
    EXPECT_EQ(other.CellText(2, 1), L"-5.00");
    EXPECT_EQ(other.CellText(1, 3), L"8.50");
}

TEST(ProcessCoordModel, ColumnsSpreadOverTheListWidth) {
    const struct {
        int width, scroll, axes;
        std::vector<int> widths;
    } cases[] = {{400, 0, 3, {81, 105, 105, 105}},
                 {400, 17, 3, {82, 99, 99, 99}},
                 {300, 0, 0, {80}},
                 {60, 0, 2, {80, 0, 0}}};
    for (const auto& c : cases) EXPECT_EQ(ProcessCoordModel::ColumnWidths(c.width, c.scroll, c.axes), c.widths);
}

TEST(ProcessAxisModel, RowsEditsAndRotaryAxes) {
    FakeProcessKernel k;
    k.posAxes = {{L'X', 0, {1, 2, 3, 4, 5}}, {L'C', 1, {90, 0, 0, 0, 0}}, {L'Z', 0, {-1, 0, 0, 0, 0}}};
    k.initialToolFromM = 6;
    ProcessAxisModel page(k, 4);
    page.Load();
    ASSERT_EQ(page.RowCount(), 3);
    EXPECT_TRUE(page.InitialToolFromM());
    EXPECT_EQ(page.CellText(0, 0), L"X (1)");
    EXPECT_EQ(page.CellText(1, 0), L"C (2)");
    EXPECT_EQ(page.CellText(0, 5), L"5.0000");
    EXPECT_EQ(page.CellText(0, 6), L"");
    EXPECT_TRUE(page.CellEditable(0, 1));
    EXPECT_FALSE(page.CellEditable(0, 0));
    EXPECT_FALSE(page.CellEditable(1, 1));
    EXPECT_FALSE(page.HasMenu(1));
    EXPECT_FALSE(page.EditCell(1, 1, L"3"));
    EXPECT_TRUE(page.EditCell(0, 1, L"10+5"));
    EXPECT_EQ(page.CellText(0, 1), L"15.0000");
    EXPECT_TRUE(page.EditCell(0, 2, L"x"));
    EXPECT_EQ(page.CellText(0, 2), L"0.0000");
    page.ClearRows({1, 2}); // a rotary row among the selected rows is cleared too
    EXPECT_EQ(page.CellText(1, 1), L"0.0000");
    EXPECT_EQ(page.CellText(2, 1), L"0.0000");
    page.SetInitialToolFromM(false);
    EXPECT_TRUE(page.Save());
    EXPECT_EQ(k.posWritten[0], (std::vector<double>{15, 0, 3, 4, 5}));
    EXPECT_EQ(k.posWritten[1], (std::vector<double>{0, 0, 0, 0, 0}));
    EXPECT_EQ(k.initialToolWritten, std::vector<long>{0});
}

TEST(ProcessAxisModel, AxesBeyondTheKernelsTableShowNothingAndFailTheSave) {
    FakeProcessKernel k;
    for (int i = 0; i < 16; ++i) k.posAxes.push_back({L'A', 0, {i * 1.0, 0, 0, 0, 0}});
    ProcessAxisModel page(k, 3);
    page.Load();
    ASSERT_EQ(page.RowCount(), 16);
    EXPECT_EQ(page.CellText(14, 1), L"14.000");
    EXPECT_EQ(page.CellText(15, 0), L"");
    EXPECT_EQ(page.CellText(15, 1), L"");
    EXPECT_FALSE(page.CellEditable(15, 1));
    EXPECT_FALSE(page.HasMenu(15));
    EXPECT_FALSE(page.Save());
    EXPECT_EQ(k.posWritten.size(), 15u); // the other axes are still written
}

TEST(ProcessTableModel, CentresRoundToTheShownDecimalsAndTextsReadAsNumbers) {
    FakeProcessKernel k;
    for (int i = 0; i < 9; ++i) k.centres[i] = i + 0.123456;
    ProcessTableModel page(k, 2);
    page.Load();
    EXPECT_EQ(page.Text(0), L"0.12");
    EXPECT_EQ(page.Text(8), L"8.12");
    page.SetText(3, L"7.5mm");
    page.Commit(3);
    EXPECT_EQ(page.Text(3), L"7.50");
    page.SetText(4, L"none");
    page.SetText(5, L"inf");
    page.Commit(5);
    EXPECT_EQ(page.Text(5), L"0.00");
    page.SetText(6, L"nan");
    page.Save();
    ASSERT_EQ(k.centresWritten.size(), 9u);
    EXPECT_EQ(k.centresWritten[0], 0.12);
    EXPECT_EQ(k.centresWritten[3], 7.5);
    EXPECT_EQ(k.centresWritten[4], 0.0);
    EXPECT_EQ(k.centresWritten[6], 0.0);
    EXPECT_FALSE(ProcessTableModel::EditsEnabled(0));
    EXPECT_TRUE(ProcessTableModel::EditsEnabled(1));
}

TEST(ProcessCoordPageModel, OneListPerChannelUpToFiveAndTheCalculatorsRow) {
    FakeProcessKernel k = SixCoords();
    k.channels = 7;
    ProcessCoordPageModel page(k, 3);
    page.Load();
    EXPECT_EQ(page.ChannelCount(), 7);
    EXPECT_EQ(page.ListCount(), 5);
    EXPECT_EQ(ProcessCoordPageModel::TabText(0), L"CH1");
    EXPECT_EQ(page.List(4)->Channel(), 4);
    EXPECT_EQ(page.List(5), nullptr);
    page.SelectTab(2);
    EXPECT_EQ(page.CurrentTab(), 2);
    page.SelectTab(9);
    EXPECT_EQ(page.CurrentTab(), 2);
    page.ApplyCalculator(4, {7, 8, 9, 1, 2, 3});
    EXPECT_EQ(page.List(2)->CellText(3, 1), L"7.000");
    EXPECT_EQ(page.List(2)->CellText(3, 3), L"9.000");
    EXPECT_EQ(page.List(0)->CellText(3, 1), L"4.000");
    page.Save();
    ASSERT_EQ(k.writtenByChannel.size(), 5u);
    EXPECT_EQ(k.writtenByChannel[2][4], (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(k.writtenByChannel[3][4], (std::vector<double>{4, 8, -12}));
}
