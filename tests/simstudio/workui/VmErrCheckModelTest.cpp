// The machine-model error list: the summary's marked values, the messages and counts, and the text
// file written from them.
#include "simstudio/workui/VmErrCheckModel.h"

#include "VmFakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace vmfake;

namespace {

// These tests check the error list's summary, messages, counts and text file against a kernel
// whose check results are plain fields. The fields are set first, then Open takes them over in one
// of two modes: showing the kernel's present list or running a new check before showing it. The
// cells and texts are then compared, and the file tests read the written bytes back. The model
// also changes the kernel by clearing its list, which the tests follow through a counter.
constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;

VmErrCheckTexts Texts() {
    VmErrCheckTexts t;
    t.rowLabels[0] = L"Name";
    t.rowLabels[1] = L"Axes";
    t.rowLabels[2] = L"Components";
    t.rowLabels[3] = L"Checked";
    t.alarmLabel = L"Alarms";
    t.warningLabel = L"Warnings";
    t.summaryTitle = L"Model";
    t.messageTitle = L"Messages";
    return t;
}

std::string ReadBytes(const std::filesystem::path& path) {
    // Binary mode keeps the carriage returns and the code page bytes exactly as they were written.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class VmErrCheckModelTest : public ::testing::Test {
protected:
    FakeVmKernel kernel;
    VmErrCheckModel list{kernel, Texts(), kRed, kBlue};
};

TEST_F(VmErrCheckModelTest, DoubtfulSummaryValuesAreMarked) {
    const struct {
        const char* what;
        int32_t axes, comps, checked;
        bool axesMarked, compsMarked, checkedMarked;
    } cases[] = {
        {"sound model", 3, 5, 2, false, false, false},
        {"two components", 3, 2, 2, false, true, false},
        {"no axis", 0, 2, 2, true, true, false},
        {"nothing in the collision check", 3, 3, 0, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kernel.checkAxes = c.axes;
        kernel.checkComps = c.comps;
        kernel.checkCollision = c.checked;
        // Each case gets its own model, so no summary from an earlier case can carry over.
        VmErrCheckModel m(kernel, Texts(), kRed, kBlue);
        m.Open(VmErrCheckModel::kShowKernelList);
        ASSERT_EQ(m.SummaryRowCount(), 4);
        EXPECT_EQ(m.SummaryCell(0, 1).text, L"Mill");
        EXPECT_FALSE(m.SummaryCell(0, 0).bold);
        EXPECT_EQ(m.SummaryCell(2, 1).text, std::to_wstring(c.comps));
        // Row 0 holds the machine's name, which is never expected to be marked; the other entries
        // follow the row order of the labels.
        const bool marked[4] = {false, c.axesMarked, c.compsMarked, c.checkedMarked};
        for (int row = 1; row < 4; ++row)
            for (int column = 0; column < 2; ++column) {
                const VmErrSummaryCell cell = m.SummaryCell(row, column);
                EXPECT_EQ(cell.bold, marked[row]) << row << "," << column;
                // The colour matters only in a marked row: blue for the collision count in row 3,
                // red for axes and components.
                if (marked[row]) {
                    EXPECT_EQ(cell.colour, row == 3 ? kBlue : kRed) << row;
                }
            }
    }
}

TEST_F(VmErrCheckModelTest, MessagesIconsAndCountsComeFromTheKernelsList) {
    // The levels are 2, 1, 1: level 2 counts as an alarm and level 1 as a warning, which gives the
    // texts 1 and 2 below.
    kernel.errors = {FakeVmKernel::Message(L"Stroke", L" ==> Axis X", 2),
                     FakeVmKernel::Message(L"Overlap", L" ==> Component Head", 1),
                     FakeVmKernel::Message(L"Slow", L"", 1)};
    list.Open(VmErrCheckModel::kShowKernelList);
    EXPECT_EQ(kernel.clears, 0) << "the main frame's mode shows the list as it is";
    ASSERT_EQ(list.MessageRowCount(), 3);
    EXPECT_EQ(list.MessageCell(0).icon, 2);
    EXPECT_EQ(list.MessageCell(1).icon, 1);
    EXPECT_EQ(list.MessageCell(2).icon, 1);
    EXPECT_EQ(list.MessageCell(1).text, L"Overlap");
    EXPECT_EQ(list.AlarmText(), L"1");
    EXPECT_EQ(list.WarningText(), L"2");
    // The selected text joins message and detail with a line break, whereas the cell shows only
    // the message.
    EXPECT_EQ(list.SelectedText(1), L"Overlap\r\n ==> Component Head");
    // Row 7 is past the three messages and must give an empty cell, not a failure.
    EXPECT_EQ(list.MessageCell(7).icon, -1);
    EXPECT_EQ(list.SelectedText(7), L"");
    list.OnCloseBox();
    // Closing empties the kernel's list, and since cells come from that list, even row 0 then has
    // nothing to show.
    EXPECT_EQ(kernel.clears, 1);
    EXPECT_EQ(list.MessageCell(0).icon, -1) << "a row the kernel no longer has shows nothing";
}

TEST_F(VmErrCheckModelTest, CheckFirstModeAndAFailedCheck) {
    kernel.errors = {FakeVmKernel::Message(L"old", L"", 2)};
    kernel.foundByCheck = {FakeVmKernel::Message(L"new", L"", 1)};
    list.Open(VmErrCheckModel::kCheckFirst);
    // The old message is cleared before the check, so only the one found by the new check is
    // listed.
    EXPECT_EQ(kernel.clears, 1);
    EXPECT_EQ(list.MessageRowCount(), 1);
    EXPECT_EQ(list.MessageCell(0).text, L"new");
    EXPECT_EQ(list.WarningText(), L"1");

    // Both the check and the summary fail here. The count is then 0, but its text is a dash, so a
    // failed check does not read as a model without errors.
    kernel.checkResult = -7;
    kernel.initResult = -200;
    VmErrCheckModel failed(kernel, Texts(), kRed, kBlue);
    failed.Open(VmErrCheckModel::kCheckFirst);
    EXPECT_EQ(failed.MessageRowCount(), 0);
    EXPECT_EQ(failed.SummaryRowCount(), 0);
    EXPECT_EQ(failed.AlarmText(), L"-");
    EXPECT_EQ(failed.WarningText(), L"-");
    EXPECT_EQ(failed.AlarmCount(), 0);
}

TEST_F(VmErrCheckModelTest, TextFileHasItsFixedLinesInCodePage932WithCrLf) {
    kernel.checkComps = 2;
    kernel.checkName = L"\u6a5f\u68b0"; // two kanji, two bytes each in code page 932
    kernel.errors = {FakeVmKernel::Message(L"Overlap", L" ==> Component Head", 1),
                     FakeVmKernel::Message(L"Stroke", L"", 2)};
    list.Open(VmErrCheckModel::kShowKernelList);
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so 126 and 2 have to come out as 2026/03,
    // with single digits padded to two.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 7;
    when.tm_sec = 2;
    // The process id in the name keeps test runs going on at the same time from writing to the
    // same file.
    const auto path =
        std::filesystem::temp_directory_path() / ("vmload-" + std::to_string(::getpid()) + ".txt");
    ASSERT_TRUE(list.WriteText(path.wstring(), when));
    // Axes 3 and Checked 2 are the fake's defaults. Message and detail share one line here,
    // without the break used for the selected text, and a message without a detail ends right
    // after its text.
    const std::string expected = "Output Time : 2026/03/05 09:07:02\r\n"
                                 "\r\n"
                                 "Alarms : 1\r\n"
                                 "Warnings : 1\r\n"
                                 "\r\n"
                                 "<Model>\r\n"
                                 "Name : \x8b\x40\x8a\x42\r\n"
                                 "Axes : 3\r\n"
                                 "Components : 2\r\n"
                                 "Checked : 2\r\n"
                                 "\r\n"
                                 "<Messages>\r\n"
                                 "Overlap ==> Component Head\r\n"
                                 "Stroke\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
    std::filesystem::remove(path);
    // A folder that does not exist: nothing is written and nothing is reported.
    EXPECT_FALSE(list.WriteText(L"/nonexistent-folder-vm/vmload.txt", when));
}

TEST_F(VmErrCheckModelTest, FileOfAModelThatCouldNotBeSummarisedHasZeros) {
    kernel.initResult = -1;
    list.Open(VmErrCheckModel::kShowKernelList);
    const auto path =
        std::filesystem::temp_directory_path() / ("vmload0-" + std::to_string(::getpid()) + ".txt");
    // The time is left zeroed because only the summary lines are compared in this test.
    ASSERT_TRUE(list.WriteText(path.wstring(), std::tm{}));
    const std::string text = ReadBytes(path);
    // The labels stay and their values fall back to an empty name and zeros, so the file keeps its
    // layout without a summary.
    EXPECT_NE(text.find("Name : \r\nAxes : 0\r\nComponents : 0\r\nChecked : 0\r\n"), std::string::npos)
        << text;
    std::filesystem::remove(path);
}

} // namespace
