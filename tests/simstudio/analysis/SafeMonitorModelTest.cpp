// The safe-monitor record dialog's model over a record list kept in memory: the two modes, the cells,
// marking, deletion and loading a record.
#include "simstudio/analysis/SafeMonitorModel.h"

#include "nckernel/workactions/SafeMonitor.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <deque>

namespace safemonitor_model_test {

// Expected texts come from the same string table the model uses, so the tests compare string
// numbers and not wording.
std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

// Keeps the records in memory and links them anew whenever the list is asked for. The list points
// straight into records, so a test can change a record and the model sees it at once.
class RecordKernel : public SafeMonitorCalls {
public:
    safemoninfo& Add(int group, std::vector<std::wstring> files, const wchar_t* first, const wchar_t* second) {
        safemoninfo& r = records.emplace_back();
        r.group = group;
        r.ncFiles = std::move(files);
        // Copies at most 511 characters; the tests' shorter texts are padded with zeros, which
        // also ends them.
        std::wcsncpy(r.firstText, first, 511);
        std::wcsncpy(r.secondText, second, 511);
        return r;
    }
    safemoninfo* guiSafeMon_GetInfo() override {
        ++infos;
        // Listed records in order, renumbered; released ones drop out.
        safemoninfo* head = nullptr;
        // link points at the place where the next record has to be hooked in: first head, then the
        // next field of the last record. Order is kept without a special case for the first one.
        safemoninfo** link = &head;
        count = 0;
        for (safemoninfo& r : records) {
            // A mark of 0 drops the record, a negative one gives it a row number and counts it,
            // and a positive one keeps it in the chain with index -1.
            if (r.mark == 0) continue;
            r.listIndex = r.mark < 0 ? count++ : -1;
            r.next = nullptr;
            *link = &r;
            link = &r.next;
        }
        return head;
    }
    const std::int32_t* guiSafeMon_GetListCount() override { return &count; }
    // Releasing sets the mark to 0 and does not touch the chain or the count; the model has to
    // fetch the list again before the record is gone.
    void guiSafeMon_FreeInfo(long mode, const wchar_t*) override {
        freed.push_back(mode);
        for (safemoninfo& r : records)
            if (r.selected) r.mark = 0;
    }
    long guiSafeMon_LoadFiles(safemoninfo* r) override {
        // Noted during the call, because the model resets the request once loading is over.
        pressedDuringLoad = r->loadRequested;
        loaded = r;
        return loadResult;
    }
    long guiSafeMon_GetSizeInfo(std::uint64_t* free, std::uint64_t* used) override {
        *free = 1000;
        *used = 0;
        return sizeResult;
    }

    // A deque keeps references to its elements valid when more are added at the end. The reference
    // returned by Add and the next pointers depend on that.
    std::deque<safemoninfo> records;
    std::int32_t count = 0;
    int infos = 0;
    std::vector<long> freed;
    const safemoninfo* loaded = nullptr;
    std::int32_t pressedDuringLoad = -1;
    long loadResult = 0;
    long sizeResult = 0;
};

TEST(SafeMonitorModel, NoRecordsShowOnlyTheMessage) {
    RecordKernel kernel;
    SafeMonitorModel model(kernel);
    model.Init();
    EXPECT_FALSE(model.listShown);
    EXPECT_TRUE(model.plainShown);
    // The buttons stay visible but disabled when there is nothing to mark or delete.
    EXPECT_TRUE(model.buttonsShown);
    EXPECT_FALSE(model.buttonsEnabled);
    EXPECT_EQ(model.plainItems, (std::vector<std::wstring>{Text(40046)}));
}

TEST(SafeMonitorModel, CellsShowTheRecords) {
    RecordKernel kernel;
    kernel.Add(0, {L"A.nc", L"B.nc"}, L"first", L"second");
    kernel.Add(1, {L"C.nc"}, L"x", L"y").selected = 1;
    SafeMonitorModel model(kernel);
    model.Init();
    EXPECT_TRUE(model.listShown);
    EXPECT_FALSE(model.plainShown);
    EXPECT_TRUE(model.buttonsEnabled);
    EXPECT_EQ(model.RowCount(), 2);
    SafeMonitorCell cell;
    ASSERT_TRUE(model.Cell(0, 0, cell));
    EXPECT_EQ(cell.control, SafeMonitorCell::kCheckBox);
    EXPECT_FALSE(cell.on);
    // The row's band follows the group: group 0 has none, group 1 gets the colour checked below.
    EXPECT_FALSE(cell.bandColour);
    model.Cell(0, 1, cell);
    EXPECT_EQ(cell.control, SafeMonitorCell::kButton);
    EXPECT_EQ(cell.buttonWidth, 50);
    EXPECT_EQ(cell.text, Text(20554));
    model.Cell(0, 2, cell);
    EXPECT_EQ(cell.text, L"A.nc / B.nc");
    EXPECT_EQ(cell.tip, L"A.nc / B.nc");
    // The texts are shown in reverse: column 3 holds the second text and column 4 the first.
    model.Cell(0, 3, cell);
    EXPECT_EQ(cell.text, L"second");
    model.Cell(0, 4, cell);
    EXPECT_EQ(cell.text, L"first");
    model.Cell(1, 0, cell);
    EXPECT_TRUE(cell.on);
    EXPECT_TRUE(cell.bandColour);
    EXPECT_EQ(cell.background, 0xCCFFCCu);
    // Two records give rows 0 and 1, so row 2 is past the end: the call returns false and the text
    // is empty.
    EXPECT_FALSE(model.Cell(2, 0, cell));
    EXPECT_TRUE(cell.text.empty());
}

TEST(SafeMonitorModel, MarkAllMarksEveryRecordAndReleasesLoadButtons) {
    RecordKernel kernel;
    kernel.Add(0, {}, L"", L"");
    kernel.Add(0, {}, L"", L"").loadRequested = 1;
    SafeMonitorModel model(kernel);
    model.Init();
    // Marking also takes back a load request that is still set, as the second record has here.
    model.MarkAll(true);
    for (const safemoninfo& r : kernel.records) {
        EXPECT_EQ(r.selected, 1u);
        EXPECT_EQ(r.loadRequested, 0);
    }
    EXPECT_TRUE(model.markAllChecked);
    model.MarkAll(false);
    for (const safemoninfo& r : kernel.records)
        EXPECT_EQ(r.selected, 0u);
    EXPECT_EQ(model.Click(0, 0, true, nullptr), SafeMonitorModel::ClickResult::kRedraw);
    EXPECT_EQ(kernel.records[0].selected, 1u);
    // Off the box, a negative row or another column: nothing.
    EXPECT_EQ(model.Click(0, 0, false, nullptr), SafeMonitorModel::ClickResult::kNone);
    EXPECT_EQ(model.Click(-1, 0, true, nullptr), SafeMonitorModel::ClickResult::kNone);
    EXPECT_EQ(model.Click(1, 2, true, nullptr), SafeMonitorModel::ClickResult::kNone);
    EXPECT_EQ(kernel.records[1].selected, 0u);
}

TEST(SafeMonitorModel, DeletingTheLastRecordsSwitchesToTheMessage) {
    RecordKernel kernel;
    kernel.Add(0, {}, L"", L"");
    kernel.Add(1, {}, L"", L"");
    SafeMonitorModel model(kernel);
    model.Init();
    kernel.records[0].selected = 1;
    model.DeleteMarked();
    // The model releases with mode 1, then reads the list again, which leaves one row.
    EXPECT_EQ(kernel.freed, (std::vector<long>{1}));
    EXPECT_EQ(model.RowCount(), 1);
    EXPECT_TRUE(model.listShown);
    model.MarkAll(true);
    model.DeleteMarked();
    EXPECT_EQ(model.RowCount(), 0);
    EXPECT_FALSE(model.listShown);
    EXPECT_TRUE(model.plainShown);
    EXPECT_FALSE(model.buttonsEnabled);
    // The mark-all box goes back to unchecked once the list is empty, although it was ticked for
    // this deletion.
    EXPECT_FALSE(model.markAllChecked);
}

TEST(SafeMonitorModel, LoadButtonLoadsTheRecord) {
    RecordKernel kernel;
    kernel.Add(0, {}, L"", L"");
    SafeMonitorModel model(kernel);
    model.Init();
    kernel.loadResult = 1;
    bool busyWhilePainted = false;
    // The callback runs before the load, while the model is already busy, so the window can paint
    // the pressed button. A null callback is accepted too, as the second click shows.
    EXPECT_EQ(model.Click(0, 1, true, [&] { busyWhilePainted = model.Busy(); }),
              SafeMonitorModel::ClickResult::kLoadFailed);
    EXPECT_TRUE(busyWhilePainted);
    EXPECT_EQ(kernel.pressedDuringLoad, 1);
    // The request is taken back after a failed load as well, and the model is no longer busy.
    EXPECT_EQ(kernel.records[0].loadRequested, 0);
    EXPECT_FALSE(model.Busy());
    kernel.loadResult = 0;
    EXPECT_EQ(model.Click(0, 1, true, nullptr), SafeMonitorModel::ClickResult::kLoaded);
    EXPECT_EQ(kernel.loaded, &kernel.records[0]);
}

TEST(SafeMonitorModel, SizeModeShowsTheMessageWhenTheKernelHasNone) {
    RecordKernel kernel;
    kernel.Add(0, {}, L"", L"");
    SafeMonitorModel model(kernel);
    // The mode has to be set before Init, which decides by it what to fetch. One record exists,
    // but the list is not even asked for.
    model.SetMode(SafeMonitorModel::kSizeInfo);
    model.Init();
    EXPECT_FALSE(model.buttonsShown);
    EXPECT_FALSE(model.listShown);
    EXPECT_EQ(kernel.infos, 0);
    EXPECT_TRUE(model.plainColumn);
    EXPECT_EQ(model.plainItems, (std::vector<std::wstring>{Text(40047)}));
    // A nonzero result means that the sizes are there, so a second Init takes the message away.
    kernel.sizeResult = 1;
    model.Init();
    EXPECT_TRUE(model.plainItems.empty());
    EXPECT_FALSE(model.plainColumn);
}

} // namespace
