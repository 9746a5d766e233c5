// The hole report and the hole-report sheet on the kernel's own hole list: three holes drilled on the
// drilling mill, the first twice, read back through the program's wiring of the exports.
#include "HoleReportFakes.h"
#include "nckernel/cycles/DrillTestKernel.h"

#include "nckernel/GuiHoles.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/views/HoleReport.h"
#include "simstudio/analysis/NcHoleReportCalls.h"
#include "simstudio/analysis/NcReportCalls.h"
#include "simstudio/analysis/ReportModel.h"

#include "ReportFakes.h"

namespace {

// Runs a short drilling program through the interpreter and reads the resulting hole list back
// twice, through the hole report model and through the report sheet. SetUp clears the interpreter
// run, the hole list and both positions before contexec, so a test sees only the holes of this
// program. TearDown ends the report, frees the list and puts back the hole check setting, which is
// shared state outside the fixture. The model is declared after the members it is built from,
// because members are initialised in order of declaration.
class KernelHoleReport : public DrillKernelTest {
protected:
    void SetUp() override {
        DrillKernelTest::SetUp();
        m_holeCheck = GetGuiSimSettings().holeCheck;
        GetGuiSimSettings().holeCheck = 1;
        ASSERT_EQ(LoadToolFile(0, WriteFile("drill.tol", "T1 FLAT 6 50 20\r\n").c_str(), false), 0);
        drilltest::Moves().clear();
        LoadText("G90 G00 X0 Y0 Z50.\n"
                 "T1 M06\n"
                 "G99 G81 X10. Y10. Z-5. R2. F100\n"
                 "X30.\n"
                 "X50.\n"
                 "G80\n"
                 "G99 G82 X10. Y10. Z-8. R2. P100 F80\n"
                 "G80\n"
                 "M30\n");
        ResetInterpreterRun();
        ResetKernelHoleList();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
        view.model = &model;
    }
    void TearDown() override {
        guiTermHoleReport();
        FreeKernelHoleList();
        GetGuiSimSettings().holeCheck = m_holeCheck;
        DrillKernelTest::TearDown();
    }

    int16_t m_holeCheck = 0;
    NcHoleReportCalls kernel;
    holefake::FakeHoleView view;
    holefake::FakeHoleFrame frame;
    HoleReportModel model{kernel, view, frame};
};

TEST_F(KernelHoleReport, ListsTheDrilledHolesWithTheirSteps) {
    model.Open();
    // Four cycles drill at three places: X10 Y10 is visited by both G81 and G82, so it takes one
    // row with two steps.
    ASSERT_EQ(view.holeRows, 3);
    EXPECT_TRUE(view.holeListEnabled);
    // No hole lies in a work coordinate above 0: only the machine coordinates are offered.
    EXPECT_TRUE(model.CoordLocked());
    EXPECT_EQ(kernel.guiGetCoord(), 2);
    bool twice = false;
    for (long row = 0; row < 3; ++row) {
        view.SelectHoleRow(row, false);
        const std::wstring cycle = model.CellLook(HoleList::kSteps, 0, 3).text;
        EXPECT_NE(cycle.find(L" /R2.0000"), std::wstring::npos) << cycle;
        EXPECT_EQ(model.CellLook(HoleList::kSteps, 0, 1).text, L"1");
        if (view.stepRows == 2) twice = true;
    }
    EXPECT_TRUE(twice);
    EXPECT_GT(view.showSources, 0);
    model.CloseReport(true);
    EXPECT_EQ(frame.savedCoords, std::vector<long>{2});
}

TEST_F(KernelHoleReport, HoleReportSheetHasOneRowPerHoleAndStep) {
    NcReportCalls reports;
    FakeReportHost host;
    // No hole report model is opened here, so the test starts the report itself; TearDown holds
    // the matching end call.
    guiInitHoleReport();
    ReportModel sheet(reports, host, 2, false);
    sheet.Open();
    EXPECT_GT(sheet.ColumnCount(), 0u);
    // Two holes with one step and one hole with two steps give 1 + 1 + 2 = 4 rows.
    EXPECT_EQ(sheet.ShownRowCount(), 4);
    EXPECT_FALSE(sheet.Cell(0, 3, 0).empty());
    sheet.Close();
}

} // namespace
