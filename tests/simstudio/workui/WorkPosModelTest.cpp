// The work-position choice: rows from the kernel or from the caller, the point kinds, the result on
// OK and the list's column widths.
#include "simstudio/workui/WorkPosModel.h"

#include <gtest/gtest.h>

namespace {

class FakeWorks : public WorkPosCalls {
public:
    long WorkCount() override { return static_cast<long>(rows.size()); }
    std::vector<WorkPosRow> WorkRecords(long count) override {
        asked = count;
        return rows;
    }
    WorkPosPoint CentreDiff(long id, long top) override {
        return top ? WorkPosPoint{0, 0, 10.0 * static_cast<double>(id + 1)} : WorkPosPoint{1, 0, 0};
    }
    std::vector<WorkPosRow> rows;
    long asked = -1;
};

WorkPosRow Row(const wchar_t* name, WorkPosPoint zero, long id) {
    WorkPosRow row;
    row.name = name;
    row.zero = zero;
    row.id = id;
    return row;
}

TEST(WorkPos, RowsComeFromTheKernelWithTheirFaceCentres) {
    FakeWorks kernel;
    kernel.rows = {Row(L"Stock", {5, 0, 0}, 0), Row(L"Bar", {0, 0, -0.0001}, 1)};
    WorkPosModel model(3);
    model.OnInitDialog(kernel);
    EXPECT_EQ(kernel.asked, 2);
    EXPECT_EQ(model.m_nKind, WorkPosModel::kZero);
    EXPECT_EQ(model.CellText(0, 0), L"Stock");
    EXPECT_EQ(model.CellText(0, 1), L"5.000");
    EXPECT_EQ(model.CellText(1, 3), L"0.000") << "never a negative zero";
    EXPECT_EQ(model.CellText(1, 4), L"");
    EXPECT_EQ(model.CellText(2, 0), L"");
    EXPECT_TRUE(model.OnKindChange(WorkPosModel::kTop));
    EXPECT_FALSE(model.OnKindChange(WorkPosModel::kTop));
    EXPECT_EQ(model.CellText(1, 3), L"20.000");
    model.OnOK(0);
    EXPECT_EQ(model.m_result, (WorkPosPoint{5, 0, 10}));
    EXPECT_TRUE(model.OnKindChange(WorkPosModel::kBottom));
    model.OnOK(1);
    EXPECT_EQ(model.m_result, (WorkPosPoint{1, 0, -0.0001}));
}

TEST(WorkPos, GivenRowsAndNoSelectionKeepWhatTheCallerHas) {
    FakeWorks kernel;
    kernel.rows = {Row(L"Kernel", {1, 1, 1}, 0)};
    WorkPosModel model(3);
    model.m_rows = {Row(L"Mine", {7, 7, 7}, 0)};
    model.m_bRowsGiven = 1;
    model.m_result = {9, 9, 9};
    model.OnInitDialog(kernel);
    EXPECT_EQ(kernel.asked, -1);
    EXPECT_EQ(model.CellText(0, 0), L"Mine");
    model.OnOK(-1);
    EXPECT_EQ(model.m_result, (WorkPosPoint{9, 9, 9}));
    FakeWorks none;
    WorkPosModel empty(3);
    empty.OnInitDialog(none);
    EXPECT_EQ(empty.RowCount(), 0);
    empty.OnOK(0);
    EXPECT_EQ(empty.m_result, (WorkPosPoint{0, 0, 0}));
}

TEST(WorkPos, ColumnWidths) {
    // The name column takes what the three coordinate columns leave over.
    EXPECT_EQ(WorkPosModel::ColumnWidths(303, 17, true), (std::array<int, 2>{80, 73}));
    EXPECT_EQ(WorkPosModel::ColumnWidths(304, 17, true), (std::array<int, 2>{81, 73}));
    EXPECT_EQ(WorkPosModel::ColumnWidths(305, 17, true), (std::array<int, 2>{82, 73}));
    EXPECT_EQ(WorkPosModel::ColumnWidths(321, 17, false), (std::array<int, 2>{81, 73}));
    EXPECT_EQ(WorkPosModel::ColumnWidths(60, 17, true), (std::array<int, 2>{80, -8}));
}

} // namespace
