// The work page's logic over fake controls: the shape choice and its axis, the fitted shape, the
// stock file, the placement edits with their undo steps, the panel and what the product mode shows.
#include "simstudio/workui/SetWrkJigFakes.h"

#include <gtest/gtest.h>

using namespace wjfake;

namespace {

// The kernel is declared before the page because members are built in declaration order and the
// page takes the kernel in its constructor. The page receives the view through a unique_ptr, so
// tests reach it through view().
struct WorkFixture {
    explicit WorkFixture(std::uint32_t mode, bool diameter = false, bool window = true)
        : page(kernel, mode, std::make_unique<FakeWorkPageView>()) {
        view().window = window;
        // Set before Load, since the page's controls and choices depend on it when the page is
        // initialised.
        page.m_bDiameterMode = diameter ? 1 : 0;
    }
    FakeWorkPageView& view() { return page.View(); }
    void Load(const tagWrkJigInterface& r) {
        // Passing false loads without an undo step, so each test begins with an empty history.
        page.LoadItem(r, false);
        page.InitPage();
        // Drops whatever loading sent, so that a test sees just the notifications of its own
        // action.
        view().sent.clear();
    }
    FakeSetupKernel kernel;
    FakeWorkPage page;
};

tagWrkJigInterface Shape(long kind) {
    tagWrkJigInterface r = Record(0, L"W");
    r.form = static_cast<int32_t>(kind);
    // A recognisable value: the tests look for 50 going into the shape dialog and for another
    // number coming back.
    r.param[1] = 50;
    return r;
}

TEST(WorkPage, AxisCylinderOpensAsPlainCylinderAndComesBackAlongItsAxis) {
    struct Case {
        long kind;
        // The axis list index decides the kind on return: 0 gives kCylinderX, 1 gives kCylinderY
        // and 2 gives the plain kCylinder.
        int axisAfter;
        long want;
    };
    const Case cases[] = {
        {wj_shape::kCylinderX, 0, wj_shape::kCylinderX},
        {wj_shape::kCylinderY, 2, wj_shape::kCylinder},
        {wj_shape::kCylinder, 1, wj_shape::kCylinderY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WorkFixture f(work_mode::kTirso);
        f.Load(Shape(c.kind));
        EXPECT_TRUE(f.page.AxisChoice());
        // Stands in for the user inside the shape dialog: it edits the pack the page passed and
        // picks an axis before the dialog returns. It captures by reference, so it must not
        // outlive this loop pass.
        f.view().shapeEdit = [&f, &c](tagGUIPackParams& pack) {
            pack.dValue[1] = 75;
            f.view().axis = c.axisAfter;
        };
        EXPECT_EQ(f.page.EditShape(), 1);
        // The dialog is opened with the plain cylinder whichever axis was loaded. In the second
        // row kCylinderY goes in as kCylinder, and axis 2 then makes kCylinder the final kind.
        EXPECT_EQ(PackIntSlot(f.view().shapeIn, 0), wj_shape::kCylinder);
        EXPECT_EQ(f.view().shapeIn.dValue[1], 50);
        EXPECT_EQ(f.page.m_nShapeKind, c.want);
        EXPECT_EQ(f.page.m_dShapeParam[1], 75);
        EXPECT_EQ(f.page.m_bModified, 1);
        // Shape and stock file changes send {1, 1}, while the point menu, which just moves the
        // stock, sends {0, 1}.
        EXPECT_EQ(f.view().sent, (std::vector<std::pair<long, long>>{{1, 1}}));
    }
}

TEST(WorkPage, LoadingSelectsTheAxisOfTheCylinder) {
    WorkFixture f(work_mode::kKiv);
    f.Load(Shape(wj_shape::kCylinderX));
    EXPECT_EQ(f.view().axis, 0);
    EXPECT_TRUE(f.view().controls.axisShown);
    WorkFixture box(work_mode::kKiv);
    box.Load(Shape(wj_shape::kBox));
    EXPECT_FALSE(box.view().controls.axisShown);
    WorkFixture lathe(work_mode::kKiv, true);
    lathe.Load(Shape(wj_shape::kCylinder));
    // The diameter flag is what takes the choice away here: the same mode without it shows the
    // axis for a cylinder.
    EXPECT_FALSE(lathe.page.AxisChoice()) << "a turning machine in Kiv has no axis choice";
}

TEST(WorkPage, CancelledShapeChoiceChangesNothing) {
    WorkFixture f(work_mode::kTirso);
    f.Load(Shape(wj_shape::kBox));
    // 1 is the accepting result; the page passes the 2 on to its caller and leaves shape, modified
    // flag and notifications alone.
    f.view().shapeResult = 2;
    EXPECT_EQ(f.page.EditShape(), 2);
    EXPECT_EQ(f.page.m_nShapeKind, wj_shape::kBox);
    EXPECT_EQ(f.page.m_bModified, 0);
    EXPECT_TRUE(f.view().sent.empty());
}

TEST(WorkPage, AxisComboChangesOnlyACylinder) {
    WorkFixture f(work_mode::kTirso);
    f.Load(Shape(wj_shape::kBox));
    // The list can hold a selection while the shape is a box, so the handler has to look at the
    // shape kind before it uses the axis.
    f.view().axis = 1;
    f.page.OnAxisChange();
    EXPECT_EQ(f.page.m_nShapeKind, wj_shape::kBox);
    EXPECT_TRUE(f.view().sent.empty());
    WorkFixture c(work_mode::kTirso);
    c.Load(Shape(wj_shape::kCylinder));
    c.view().axis = 1;
    c.page.OnAxisChange();
    EXPECT_EQ(c.page.m_nShapeKind, wj_shape::kCylinderY);
    EXPECT_EQ(c.view().sent, (std::vector<std::pair<long, long>>{{1, 1}}));
}

// The chucking is read when the set-up dialog next looks at the chucks; choosing it asks for no rebuild.
TEST(WorkPage, ChuckingChoiceMarksOnlyARealChangeAndSendsNothing) {
    WorkFixture f(work_mode::kTurn);
    f.Load(Shape(wj_shape::kCylinder));
    ASSERT_EQ(f.page.m_nChucking, 0);
    // The page compares with the stored chucking first, so choosing the current entry again does
    // not mark the work as changed.
    f.page.OnChuckingChange(0);
    EXPECT_EQ(f.page.m_bModified, 0) << "the same chucking again";
    f.page.OnChuckingChange(1);
    EXPECT_EQ(f.page.m_nChucking, 1);
    EXPECT_EQ(f.page.m_bModified, 1);
    EXPECT_TRUE(f.view().sent.empty());
}

TEST(WorkPage, FittedShapeSetsShapeAndPositionButKeepsTheRotation) {
    for (bool diameter : {false, true}) {
        SCOPED_TRACE(diameter);
        WorkFixture f(work_mode::kTool, diameter);
        tagWrkJigInterface r = Shape(wj_shape::kBox);
        // A rotation that the fit must leave alone; the result pack filled below carries a size
        // and a position for the page to take.
        r.rot[2] = 30;
        f.Load(r);
        const int command = f.page.FitCommand();
        EXPECT_EQ(command, diameter ? work_page_cmd::kFitCylinder : work_page_cmd::kFitBox);
        // dValue holds the fitted shape's parameters and the first three entries of dValueEx its
        // position. Here 12 becomes parameter 0 and 1, 2, 3 become the position.
        f.kernel.autoSize.dValue[0] = 12;
        f.kernel.autoSize.dValueEx[0] = 1;
        f.kernel.autoSize.dValueEx[1] = 2;
        f.kernel.autoSize.dValueEx[2] = 3;
        EXPECT_EQ(f.page.OnShapeButton(command), 0);
        // The kernel is asked for the kind that matches the button: a cylinder in diameter mode,
        // otherwise a box.
        EXPECT_EQ(f.kernel.calls.back(),
                  "auto size " + std::to_string(diameter ? wj_shape::kCylinder : wj_shape::kBox));
        EXPECT_EQ(f.page.m_nShapeKind, diameter ? wj_shape::kCylinder : wj_shape::kBox);
        EXPECT_EQ(f.page.m_dShapeParam[0], 12);
        EXPECT_EQ(f.page.m_pos, (WjPoint{1, 2, 3}));
        EXPECT_EQ(f.page.m_rot, (WjPoint{0, 0, 30}));
        // The page also refreshes its edit fields, writing numbers with three decimals, so 1 reads
        // "1.000".
        EXPECT_EQ(f.view().edits[work_page_id::kPosX], L"1.000");
        EXPECT_EQ(f.view().sent, (std::vector<std::pair<long, long>>{{1, 1}}));
    }
}

TEST(WorkPage, AFailedFitChangesNothing) {
    WorkFixture f(work_mode::kTool);
    f.Load(Shape(wj_shape::kBox));
    f.kernel.autoSizeResult = -1;
    // The kernel's error code is returned to the caller and the page itself shows no message,
    // unlike a stock file that cannot be read.
    EXPECT_EQ(f.page.OnShapeButton(work_page_cmd::kFitBox), -1);
    EXPECT_EQ(f.page.m_bModified, 0);
    EXPECT_TRUE(f.view().sent.empty());
    EXPECT_EQ(f.view().messages, 0);
}

TEST(WorkPage, ProductModeDecidesControlsAndPanel) {
    struct Case {
        const char* what;
        std::uint32_t mode;
        bool diameter;
        // The rows below are filled by position, so a new flag has to be added at the same place
        // in each of them. Diameter mode alone turns chucking on and rotation off, as the two Tool
        // rows show.
        bool fileRadio, colourShown, chucking, rotation;
        WorkPanelKind panel;
    };
    const Case cases[] = {
        {"Tool", work_mode::kTool, false, false, true, false, true, WorkPanelKind::kNone},
        {"Tool lathe", work_mode::kTool, true, false, true, true, false, WorkPanelKind::kNone},
        {"Kiv", work_mode::kKiv, false, true, false, false, true, WorkPanelKind::kDensity},
        {"Vorn", work_mode::kVorn, false, true, false, false, true, WorkPanelKind::kDensity},
        {"Turn", work_mode::kTurn, false, true, false, true, false, WorkPanelKind::kNone},
        {"Solid", work_mode::kSolid, false, true, false, false, false, WorkPanelKind::kPrecision},
        {"Tirso", work_mode::kTirso, false, true, false, false, false, WorkPanelKind::kPrecision},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFixture f(c.mode, c.diameter);
        f.Load(Shape(wj_shape::kBox));
        EXPECT_EQ(f.view().controls.fileRadio, c.fileRadio);
        EXPECT_EQ(f.view().controls.colourShown, c.colourShown);
        EXPECT_EQ(f.page.ShowsChucking(), c.chucking);
        EXPECT_EQ(f.page.ShowsRotation(), c.rotation);
        EXPECT_EQ(f.page.Panel(), c.panel);
    }
}

TEST(WorkPage, PanelOnlyEditsMarkThePageModified) {
    WorkFixture f(work_mode::kTirso);
    tagWrkJigInterface r = Shape(wj_shape::kBox);
    r.prec = 0.2;
    // Matches the second text of the panel used further down, so the precision is the one value
    // that differs there.
    f.page.m_dBufferSize = 100;
    f.Load(r);
    EXPECT_EQ(f.view().precision->first, L"0.200");
    EXPECT_EQ(f.page.IsModified(), 0);
    // The text is replaced without telling the page, so IsModified has to compare the panel with
    // the loaded values itself: 0.1 against 0.2 counts as a change.
    f.view().precision = std::make_pair(L"0.1", L"100");
    EXPECT_EQ(f.page.IsModified(), 1);
    tagWrkJigInterface out{};
    // StoreItem also reads the panel directly, so the typed 0.1 reaches the record without a
    // commit.
    f.page.StoreItem(out);
    EXPECT_EQ(out.prec, 0.1);

    WorkFixture d(work_mode::kKiv);
    tagWrkJigInterface k = Shape(wj_shape::kBox);
    k.fineness = 3;
    d.Load(k);
    EXPECT_EQ(d.view().slider, 3);
    EXPECT_EQ(d.page.IsModified(), 0);
    // The slider follows the same rule as the precision text: moving it from 3 to 5 raises no
    // event, yet it is seen by IsModified and stored.
    d.view().slider = 5;
    EXPECT_EQ(d.page.IsModified(), 1);
    d.page.StoreItem(out);
    EXPECT_EQ(out.fineness, 5);
}

TEST(WorkPage, PointMenuMovesTheStockWithoutTurningIt) {
    struct Case {
        int command;
        WjPoint want;
    };
    // Each row starts from position (1, 2, 3). Command 33021 takes the chosen point as it is,
    // while 33244 adds it: 1+10, 2+20 and 3+30 give (11, 22, 33).
    const Case cases[] = {
        {33021, {10, 20, 30}},
        {33244, {11, 22, 33}},
        {33022, {-1, -2, -3}},
        {33024, {-1, -2, 3}},
        {33023, {0, 0, 0}},
        {33025, {0, 0, 6}},
        {33020, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        WorkFixture f(work_mode::kKiv);
        tagWrkJigInterface r = Shape(wj_shape::kBox);
        r.pos[0] = 1;
        r.pos[1] = 2;
        r.pos[2] = 3;
        r.rot[2] = 15;
        f.Load(r);
        WjCoordTable table{{{L'X', 5.0}}};
        f.page.SetCoordTable(table);
        // The choice also carries a rotation of 90, which must be ignored: the stock keeps its 15
        // degrees.
        f.view().coord = WjCoordChoice{{10, 20, 30}, {0, 0, 90}};
        f.page.OnPointMenu(c.command);
        EXPECT_EQ(f.page.m_pos, c.want);
        EXPECT_EQ(f.page.m_rot, (WjPoint{0, 0, 15}));
        EXPECT_EQ(f.view().sent, (std::vector<std::pair<long, long>>{{0, 1}}));
        if (c.command == 33021) {
            // The pointer stays null unless the coordinate dialog was opened, so it is checked
            // before the comparison reads through it.
            ASSERT_NE(f.view().coordTableSeen, nullptr);
            EXPECT_EQ(*f.view().coordTableSeen, table);
        }
    }
}

TEST(WorkPage, CancelledCoordinateChoiceChangesNothing) {
    WorkFixture f(work_mode::kKiv);
    f.Load(Shape(wj_shape::kBox));
    // No coordinate choice was put into the view, which is how the fake reports a cancelled
    // dialog.
    f.page.OnPointMenu(33021);
    EXPECT_TRUE(f.view().sent.empty());
    EXPECT_EQ(f.page.m_bModified, 0);
}

TEST(WorkPage, PlacementEditsAreUndoSteps) {
    WorkFixture f(work_mode::kKiv);
    f.Load(Shape(wj_shape::kBox));
    EXPECT_FALSE(f.page.StepUndo(true)) << "an empty history passes the key on";
    EXPECT_EQ(f.page.m_bModified, 0);
    f.view().edits[work_page_id::kPosX] = L"5";
    // Each committed edit becomes a step of its own. Position X goes to 5 and then rotation Z to
    // 90; undoing takes the 90 back first while the 5 stays, and the next undo returns X to 0.
    f.page.OnEditCommitted(work_page_id::kPosX);
    f.view().edits[work_page_id::kRotZ] = L"90";
    f.page.OnEditCommitted(work_page_id::kRotZ);
    EXPECT_EQ(f.page.m_pos[0], 5);
    EXPECT_EQ(f.page.m_rot[2], 90);
    EXPECT_TRUE(f.page.StepUndo(true));
    EXPECT_EQ(f.page.m_rot[2], 0);
    EXPECT_EQ(f.page.m_pos[0], 5);
    EXPECT_TRUE(f.page.StepUndo(true));
    EXPECT_EQ(f.page.m_pos[0], 0);
    // Both steps are used up, so a third undo reports false. The argument false below means redo
    // and brings the 5 back, in the edit field as well.
    EXPECT_FALSE(f.page.StepUndo(true));
    EXPECT_TRUE(f.page.StepUndo(false));
    EXPECT_EQ(f.page.m_pos[0], 5);
    EXPECT_EQ(f.view().edits[work_page_id::kPosX], L"5.000");
}

TEST(WorkPage, LoadWithUndoRecordsOnlyARealMove) {
    WorkFixture f(work_mode::kKiv);
    tagWrkJigInterface r = Shape(wj_shape::kBox);
    f.Load(r);
    tagWrkJigInterface same = r;
    for (int i = 0; i < 3; ++i) {
        // All six placement values differ by 1e-11, which must count as no move; an exact
        // comparison would record a step the user cannot see.
        same.pos[i] += 1e-11;
        same.rot[i] += 1e-11;
    }
    f.page.LoadItem(same, true);
    EXPECT_FALSE(f.page.StepUndo(true));
    tagWrkJigInterface moved = r;
    moved.pos[1] = 4;
    // Loading with true keeps the former placement as an undo step, so one undo brings Y from 4
    // back to 0.
    f.page.LoadItem(moved, true);
    EXPECT_TRUE(f.page.StepUndo(true));
    EXPECT_EQ(f.page.m_pos[1], 0);
}

TEST(WorkPage, CommitFocusedEditTakesAChangedValueSilently) {
    WorkFixture f(work_mode::kKiv);
    f.Load(Shape(wj_shape::kBox));
    f.view().focused = work_page_id::kPosY;
    // The text equals the stored 0, so there is nothing to take over and the result is 0.
    f.view().edits[work_page_id::kPosY] = L"0.000";
    EXPECT_EQ(f.page.CommitFocusedEdit(), 0);
    f.view().edits[work_page_id::kPosY] = L"7.5";
    EXPECT_EQ(f.page.CommitFocusedEdit(), 1);
    EXPECT_EQ(f.page.m_pos[1], 7.5);
    EXPECT_EQ(f.view().edits[work_page_id::kPosY], L"7.5") << "not reformatted";
    // The value is taken, but no notification goes out and the text stays as typed. With no
    // focused field, below, the call returns 0.
    EXPECT_TRUE(f.view().sent.empty());
    f.view().focused = 0;
    EXPECT_EQ(f.page.CommitFocusedEdit(), 0);
}

TEST(WorkPage, StockFileGivesTheReferenceBoxAndAFailureKeepsThePage) {
    WorkFixture f(work_mode::kKiv);
    f.Load(Shape(wj_shape::kBox));
    // Entries 0 to 2 of dValueEx are the lower corner and 3 to 5 the upper one. The entries not
    // set here stay 0, so the box runs from (-5, 0, 0) to (5, 0, 20).
    f.kernel.modelInfo.dValueEx[0] = -5;
    f.kernel.modelInfo.dValueEx[3] = 5;
    f.kernel.modelInfo.dValueEx[5] = 20;
    // Integer slot 0 of the pack supplies the new slider position.
    PackIntSlot(f.kernel.modelInfo, 0) = 6;
    f.view().chosenFile = std::wstring(L"/s/a.wrk");
    EXPECT_EQ(f.page.BrowseStockFile(), 1);
    EXPECT_EQ(f.page.m_strStockFile, L"/s/a.wrk");
    EXPECT_EQ(f.view().stockFile, L"/s/a.wrk");
    EXPECT_EQ(f.page.m_boxMin, (WjPoint{-5, 0, 0}));
    EXPECT_EQ(f.page.m_boxMax, (WjPoint{5, 0, 20}));
    EXPECT_EQ(f.view().slider, 6);
    EXPECT_EQ(f.kernel.calls.back(), "rvl /s/a.wrk");
    EXPECT_EQ(f.view().sent, (std::vector<std::pair<long, long>>{{1, 1}}));

    WorkFixture g(work_mode::kKiv);
    g.Load(Shape(wj_shape::kBox));
    // A file whose model data cannot be read is refused: one message, no path taken and nothing
    // sent.
    g.kernel.modelInfoResult = -1;
    g.view().chosenFile = std::wstring(L"/s/bad.wrk");
    g.page.BrowseStockFile();
    EXPECT_EQ(g.view().messages, 1);
    EXPECT_TRUE(g.page.m_strStockFile.empty());
    EXPECT_TRUE(g.view().sent.empty());
}

// The buffer is shown as an integer: one beyond that range, typed or from the stock file, stays at the
// end of the 32-bit range (no number reads 0) instead of being converted as it is.
TEST(WorkPage, AStockFileShowsABufferOfAnySizeAsAnInteger) {
    // A file value of 0 leaves the typed buffer in place, otherwise the file's value is shown.
    // Fractions are cut off, not rounded: 250.7 reads 250 and 300.5 reads 300.
    const struct {
        const wchar_t* typed;
        double fromFile;
        const wchar_t* shown;
    } cases[] = {{L"250.7", 0, L"250"},          {L"100", 300.5, L"300"},
                 {L"1e30", 0, L"2147483647"},    {L"-1e30", -1e300, L"-2147483648"},
                 {L"100", 1e300, L"2147483647"}, {L"nan", 0, L"0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.typed) + L" " + std::to_wstring(c.fromFile));
        WorkFixture f(work_mode::kTirso);
        f.Load(Shape(wj_shape::kBox));
        f.view().precision = std::make_pair(std::wstring(L"0.1"), std::wstring(c.typed));
        f.kernel.modelInfo.dValue[1] = c.fromFile;
        f.view().chosenFile = std::wstring(L"/s/a.wrk");
        EXPECT_EQ(f.page.BrowseStockFile(), 1);
        // Stops this test before the optional is read if the page has emptied it.
        ASSERT_TRUE(f.view().precision);
        EXPECT_EQ(f.view().precision->second, c.shown);
    }
}

// The record keeps 259 UTF-16 units of the stock file: a longer path, cut, would name another file.
TEST(WorkPage, AStockFilePathTheRecordCannotHoldIsNotTaken) {
    // One slash, 256 letters and a character that takes two UTF-16 units make 259. Where wchar_t
    // has 32 bits the string holds just 258 elements, so its size() is not the number to check.
    const std::wstring longest = L"/" + std::wstring(256, L's') + L"\U0001F600"; // 259 units
    WorkFixture f(work_mode::kKiv);
    f.Load(Shape(wj_shape::kBox));
    // One letter more gives 260 units. With a 32-bit wchar_t that is 259 elements, so a check that
    // counted elements would wrongly accept it.
    f.view().chosenFile = L"/" + std::wstring(257, L's') + L"\U0001F600";
    f.page.BrowseStockFile();
    EXPECT_EQ(f.view().messages, 1);
    EXPECT_TRUE(f.page.m_strStockFile.empty());
    EXPECT_TRUE(f.view().sent.empty());
    f.view().chosenFile = longest;
    EXPECT_EQ(f.page.BrowseStockFile(), 1);
    // The count is still 1, so accepting the longest path added no message.
    EXPECT_EQ(f.view().messages, 1);
    EXPECT_EQ(f.page.m_strStockFile, longest);
    tagWrkJigInterface record{};
    f.page.StoreItem(record);
    // Reading the path back from the record shows that nothing was cut, including the two-unit
    // character at its end.
    EXPECT_EQ(WjRecordText(record.wrkfile, kWorkPathLen), longest);
}

TEST(WorkPage, RevolvedStockWarningStillTakesTheFile) {
    WorkFixture f(work_mode::kKiv);
    f.Load(Shape(wj_shape::kBox));
    // A failing revolve check is just a warning. The file is kept, whereas a failing model info
    // call refuses it.
    f.kernel.rvlResult = -1;
    f.view().chosenFile = std::wstring(L"/s/a.wrk");
    f.page.BrowseStockFile();
    EXPECT_EQ(f.view().messages, 1);
    EXPECT_EQ(f.page.m_strStockFile, L"/s/a.wrk");
}

TEST(WorkPage, SourceRadioSwitchesControlsAndMarksAChange) {
    WorkFixture f(work_mode::kKiv);
    f.Load(Shape(wj_shape::kBox));
    EXPECT_TRUE(f.view().controls.shapeButton);
    EXPECT_TRUE(f.view().controls.slider);
    // The radio and the file name are put into the view first, because OnSourceRadio takes no
    // argument and reads both from there.
    f.view().fileRadio = true;
    f.view().stockFile = L"/s/a.wrk";
    f.page.OnSourceRadio();
    EXPECT_EQ(f.page.m_bFromFile, 1u);
    EXPECT_EQ(f.page.m_bModified, 1);
    EXPECT_FALSE(f.view().controls.shapeButton);
    EXPECT_TRUE(f.view().controls.fileButton);
    // With a stock file as source the slider is switched off together with the shape button.
    EXPECT_FALSE(f.view().controls.slider);
    // The model data of the named file is read again. No "rvl" call follows it here, as it does
    // after browsing.
    EXPECT_EQ(f.kernel.calls.back(), "model info /s/a.wrk");
    EXPECT_EQ(f.view().sent, (std::vector<std::pair<long, long>>{{1, 1}}));
}

TEST(WorkPage, BaseRecordCopyAndReferenceBox) {
    // Uses the page class without the fixture or a view, so just the copying between record and
    // page is tested.
    CWrkJigChuckDlg page;
    tagWrkJigInterface r = Record(4, L"W", {1, 2, 3});
    r.form = 8451;
    r.hasWrkfile = 1;
    r.donotcut = 1;
    r.jawform = 21765;
    r.jawparam[12] = 9;
    WjSetRecordText(r.jawpath, kWorkPathLen, L"/j.stl", kWjPathChars);
    r.block[0] = 77;
    page.LoadItem(r, false);
    tagWrkJigInterface out{};
    // StoreItem fills in the fields the page owns and leaves the rest of the target alone, so
    // callers must pass a record that already holds their values. The 55 and the 3 must survive,
    // and the loaded 77 must not appear.
    out.block[0] = 55;
    out.wud = 3;
    page.StoreItem(out);
    EXPECT_EQ(out.id, 4);
    EXPECT_EQ(out.form, 8451);
    EXPECT_EQ(out.hasWrkfile, 1);
    EXPECT_EQ(out.donotcut, 1);
    EXPECT_EQ(out.jawparam[12], 9);
    EXPECT_EQ(WjRecordText(out.jawpath, kWorkPathLen), L"/j.stl");
    EXPECT_EQ(out.block[0], 55) << "the comment is the caller's";
    EXPECT_EQ(out.wud, 3);
    const WjPoint min{1, 1, 1};
    const WjPoint max{2, 2, 2};
    page.SetReferenceBox(&min, &max);
    const WjPoint min2{0, 0, 0};
    // Each corner is set on its own: the new lower corner is taken, and the null pointer leaves
    // the upper one at (2, 2, 2).
    page.SetReferenceBox(&min2, nullptr);
    EXPECT_EQ(page.m_boxMin, min2);
    EXPECT_EQ(page.m_boxMax, max);
}

TEST(WorkPage, OnlyTheDensityPanelIsHandedTheReferenceBox) {
    const WjPoint min{-1, -2, -3};
    for (const std::uint32_t mode : {work_mode::kKiv, work_mode::kVorn, work_mode::kSolid, work_mode::kTool}) {
        WorkFixture f(mode);
        f.Load(Record(0, L"W"));
        f.page.SetReferenceBox(&min, nullptr);
        const bool density = mode == work_mode::kKiv || mode == work_mode::kVorn;
        // One hand-over is expected in the two density modes, and none where the panel is of
        // another kind or absent.
        EXPECT_EQ(f.view().densityBoxes, density ? 1 : 0) << mode;
        if (density) {
            EXPECT_EQ(f.view().densityMin, min);
            EXPECT_EQ(f.view().densityMax, (WjPoint{0, 0, 0})) << "a null corner is left";
        }
    }
}

} // namespace

namespace {

TEST(WorkPage, MachineModelDisplayTakesItsValuesBackOnlyWhenConfirmed) {
    WorkFixture f(work_mode::kTirso);
    tagWrkJigInterface r = Shape(wj_shape::kBox);
    r.vmstl = 1;
    WjSetRecordText(r.vmstlpath, kWorkPathLen, L"/parts/a.stl", kWjPathChars);
    r.vmdiff[0] = 1;
    r.vmdiff[1] = 2;
    r.vmdiff[2] = 3;
    r.col = 0x123456;
    f.Load(r);

    // Cancelled: the dialog saw the work's values and nothing changes.
    EXPECT_EQ(f.page.OnMachineModelDisplay(), 0);
    ASSERT_EQ(f.view().displayShown.size(), 1u);
    // This refers into a vector that a second dialog call may enlarge, so it must not be read
    // after that call.
    const VmWorkDisplay& shown = f.view().displayShown[0];
    EXPECT_EQ(shown.useFile, 1u);
    EXPECT_EQ(shown.stlPath, L"/parts/a.stl");
    EXPECT_EQ(shown.offset, (WjPoint{1, 2, 3}));
    EXPECT_EQ(shown.colour, 0x123456u);
    EXPECT_EQ(f.page.m_bModified, 0);
    EXPECT_TRUE(f.view().sent.empty());

    // Confirmed: the page holds the new values, reports the change and stores them in the record.
    f.view().displayAnswer = VmWorkDisplay{0, L"/parts/b.stl", WjPoint{-4, 0, 9.5}, 0x00FF00};
    EXPECT_EQ(f.page.OnMachineModelDisplay(), 1);
    EXPECT_EQ(f.page.m_bModified, 1);
    EXPECT_EQ(f.view().sent, (std::vector<std::pair<long, long>>{{1, 1}}));
    EXPECT_EQ(f.view().colour, 0x00FF00u);
    tagWrkJigInterface stored{};
    f.page.StoreItem(stored);
    // The file switch and the path are stored independently: with useFile 0 the record still keeps
    // the new path.
    EXPECT_EQ(stored.vmstl, 0);
    EXPECT_EQ(WjRecordText(stored.vmstlpath, kWorkPathLen), L"/parts/b.stl");
    EXPECT_EQ(stored.vmdiff[0], -4);
    EXPECT_EQ(stored.vmdiff[2], 9.5);
    EXPECT_EQ(stored.col, 0x00FF00u);
}

TEST(WorkPage, MachineModelDisplayButtonShowsInTirsoAndNeedsAMachineModel) {
    struct Case {
        const char* what;
        std::uint32_t mode;
        std::uint32_t machineModel;
        bool shown, enabled;
    };
    const Case cases[] = {
        {"Tirso with a machine model", work_mode::kTirso, 1, true, true},
        {"Tirso without", work_mode::kTirso, 0, true, false},
        {"Solid", work_mode::kSolid, 1, false, true},
        {"Tool", work_mode::kTool, 1, false, true},
        {"Kiv", work_mode::kKiv, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFixture f(c.mode);
        // Has to be set before Load, because the button's state is worked out while the page is
        // initialised.
        f.page.m_bMachineModel = c.machineModel;
        f.Load(Shape(wj_shape::kBox));
        // The two flags are independent. Solid and Tool have a machine model, so the button counts
        // as enabled there although it is hidden.
        EXPECT_EQ(f.view().controls.machineDisplayShown, c.shown);
        EXPECT_EQ(f.view().controls.machineDisplay, c.enabled);
    }
}

} // namespace
