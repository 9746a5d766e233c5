// The set-up dialog's item list: which cells a kind and product mode may edit, how edits and the
// position commands change a row, and when the buttons work.
#include "simstudio/workui/SetWrkJigFakes.h"

#include <gtest/gtest.h>

using namespace wjfake;

namespace {

// Kind, position, rotation and the name "R" are set here. The cut and check flags, the colour and
// the box keep whatever WRKJIGITEM starts with, so a test that depends on one of them sets it
// itself.
WRKJIGITEM Row(int kind, WjPoint pos = {0, 0, 0}, WjPoint rot = {0, 0, 0}) {
    WRKJIGITEM r;
    r.kind = kind;
    r.pos = pos;
    r.rot = rot;
    r.name = L"R";
    return r;
}

// The list is built from the kernel and the view, so it has to stay the last member: members are
// initialised in the order they are declared. The diameter switch is set before Init. Every test
// starts with row 0 a work at 1,2,3, row 1 a jig and row 2 a chuck, unless it calls SetItems
// again, which replaces all rows.
struct ListFixture {
    explicit ListFixture(std::uint32_t mode, bool model = false, bool diameter = false) : list(kernel, view, mode, 3, model) {
        kernel.params.diameterMode = diameter;
        list.Init();
        list.SetItems({Row(wj_kind::kWork, {1, 2, 3}), Row(wj_kind::kJig), Row(wj_kind::kChuck)});
    }
    FakeSetupKernel kernel;
    FakeListView view;
    SetWrkJigListModel list;
};

// Column 0 is the name, 1 to 3 the position, 4 to 6 the rotation, 7 cutting, 8 the collision check
// and 9 the colour.
TEST(SetWrkJigList, EditableCellsFollowKindModeAndDiameter) {
    struct Case {
        const char* what;
        std::uint32_t mode;
        bool machineModel;
        bool diameter;
        int row;
        // Editability of columns 0 to 9.
        std::array<bool, 10> editable;
    };
    // Read the rows against the first one. A work gains its colour cell in Tool mode and loses its
    // whole rotation when the diameter switch or Turn mode is on. That switch leaves a jig's
    // rotation editable. A jig or chuck has no cutting cell, a chuck turns about C alone, and
    // Tirso without a machine model also locks the jig's check cell.
    const Case cases[] = {
        {"work, Kiv", work_mode::kKiv, false, false, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"work, Tool: colour too", work_mode::kTool, false, false, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"work, turning machine", work_mode::kKiv, false, true, 0, {1, 1, 1, 1, 0, 0, 0, 1, 1, 0}},
        {"work, Turn mode", work_mode::kTurn, false, false, 0, {1, 1, 1, 1, 0, 0, 0, 1, 1, 0}},
        {"jig, turning machine", work_mode::kKiv, false, true, 1, {1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"chuck: only C", work_mode::kKiv, false, false, 2, {1, 1, 1, 1, 0, 0, 1, 0, 1, 1}},
        {"jig, Tirso without model", work_mode::kTirso, false, false, 1, {1, 1, 1, 1, 1, 1, 1, 0, 0, 1}},
        {"jig, Tirso with model", work_mode::kTirso, true, false, 1, {1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture f(c.mode, c.machineModel, c.diameter);
        for (int col = 0; col < 10; ++col)
            EXPECT_EQ(f.list.Cell(c.row, col).editable, c.editable[static_cast<std::size_t>(col)]) << "column " << col;
    }
}

// Lengths carry three decimals. Angles keep at least one but drop further zeros, so 90 reads
// "90.0" and 12.25 stays "12.25".
TEST(SetWrkJigList, CellTextsUseTheLengthFormat) {
    ListFixture f(work_mode::kKiv);
    f.list.SetItems({Row(wj_kind::kWork, {1.5, -0.0001, 2}, {90, 0, 12.25})});
    EXPECT_EQ(f.list.Cell(0, 1).text, L"1.500");
    // -0.0001 rounds to zero at three decimals, and the minus sign must go with it, otherwise the
    // cell would read "-0.000".
    EXPECT_EQ(f.list.Cell(0, 2).text, L"0.000") << "a tiny negative shows as 0";
    EXPECT_EQ(f.list.Cell(0, 4).text, L"90.0");
    EXPECT_EQ(f.list.Cell(0, 6).text, L"12.25");
    // The column shows whether the item is cut while the row stores noCut, so the text is the
    // inverse of the flag: 0 reads as ON.
    EXPECT_EQ(f.list.Cell(0, 7).text, L"ON");
    EXPECT_EQ(f.list.Cell(0, 7).editor, WjCellEditor::kChoice);
    EXPECT_EQ(f.list.Cell(0, 9).editor, WjCellEditor::kColour);
    EXPECT_EQ(f.list.Cell(1, 0).text, L"") << "no such row";
}

// Both flags are negative: 1 means switched off. The pair noCut 1 with noCollisionCheck 0 must not
// result from an edit, because a check needs cutting on. Switching one side therefore drags the
// other along only where that pair would arise.
TEST(SetWrkJigList, CutAndCollisionSwitchesPullEachOther) {
    struct Case {
        const char* what;
        int column;
        const wchar_t* text;
        std::uint32_t noCut, noCheck;
        std::uint32_t wantNoCut, wantNoCheck;
    };
    const Case cases[] = {
        {"cut off switches the check off", 7, L"OFF", 0, 0, 1, 1},
        {"cut on keeps the check off", 7, L"ON", 1, 1, 0, 1},
        {"check on switches cutting on", 8, L"ON", 1, 1, 0, 0},
        {"check off keeps cutting", 8, L"OFF", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture f(work_mode::kKiv);
        WRKJIGITEM r = Row(wj_kind::kWork);
        r.noCut = c.noCut;
        r.noCollisionCheck = c.noCheck;
        f.list.SetItems({r});
        f.list.OnEndEdit(0, c.column, c.text);
        EXPECT_EQ(f.list.Items()[0].noCut, c.wantNoCut);
        EXPECT_EQ(f.list.Items()[0].noCollisionCheck, c.wantNoCheck);
        // One edit posts one notice for its row, even when it changed both flags.
        EXPECT_EQ(f.view.posted, (std::vector<std::pair<long, long>>{{0, 0}}));
    }
}

TEST(SetWrkJigList, EditsReadNumbersAndOnlyARenameSaysSo) {
    ListFixture f(work_mode::kKiv);
    f.list.OnEndEdit(1, 0, L"Vice");
    // The number at the start of the text counts and the rest is dropped, so "12.5mm" gives 12.5.
    f.list.OnEndEdit(1, 2, L"12.5mm");
    // Text without a number leaves the angle at 0, the value it started with, and still posts a
    // notice.
    f.list.OnEndEdit(1, 6, L"abc");
    f.list.OnEndEdit(1, 9, L"255");
    // Columns end at 9. Column 10 is ignored altogether, which is why five edits leave four
    // notices.
    f.list.OnEndEdit(1, 10, L"1");
    const WRKJIGITEM& r = f.list.Items()[1];
    EXPECT_EQ(r.name, L"Vice");
    EXPECT_EQ(r.pos[1], 12.5);
    EXPECT_EQ(r.rot[2], 0);
    EXPECT_EQ(r.color, 255u);
    // Each pair is the row and a rename mark. The mark is 1 for the name in column 0 and 0 for the
    // other three edits, in the order they were made.
    EXPECT_EQ(f.view.posted, (std::vector<std::pair<long, long>>{{1, 1}, {1, 0}, {1, 0}, {1, 0}}));
}

TEST(SetWrkJigList, PasteIsGreyedUntilACopyAndKeepsTheRotation) {
    ListFixture f(work_mode::kKiv);
    f.list.SetItems({Row(wj_kind::kWork, {0, 0, 0}, {0, 0, 30}), Row(wj_kind::kJig), Row(wj_kind::kJig, {7, 8, 9})});
    // The menu is built anew on each call, because the greyed state belongs to the moment it is
    // asked for. If the command were not in the menu, a default entry would come back.
    auto paste = [&f] {
        for (const auto& e : f.list.PopupMenu())
            if (e.command == wj_list_cmd::kPastePos) return e;
        return WjMenuEntry{};
    };
    EXPECT_TRUE(paste().greyed);
    f.view.selected = 0;
    // The command is sent although its entry is greyed: the list itself has to refuse a paste with
    // nothing copied.
    f.list.OnCommand(wj_list_cmd::kPastePos);
    EXPECT_TRUE(f.view.posted.empty());
    f.view.selected = 2;
    f.list.OnCommand(wj_list_cmd::kCopyPos);
    EXPECT_TRUE(f.view.posted.empty()) << "a copy posts nothing";
    EXPECT_FALSE(paste().greyed);
    f.view.selected = 0;
    f.list.OnCommand(wj_list_cmd::kPastePos);
    EXPECT_EQ(f.list.Items()[0].pos, (WjPoint{7, 8, 9}));
    // Row 2 was copied with rotation 0,0,0. Row 0 keeps its 30 degrees, so the copy hands on the
    // position and nothing else.
    EXPECT_EQ(f.list.Items()[0].rot, (WjPoint{0, 0, 30}));
    EXPECT_EQ(f.view.posted, (std::vector<std::pair<long, long>>{{0, 0}}));
}

TEST(SetWrkJigList, PositionCommandsMoveTheSelectedRow) {
    struct Case {
        int command;
        WjPoint want;
        const char* centreCall;
    };
    // The fake kernel puts the top centre at 1,2,3 and the bottom centre at 1,2,-3 from the item.
    // The plain commands set the position to the negated centre, whatever it was before. The minus
    // commands subtract the centre from the current position: 10-1, 20-2 and 30-3 give 9,18,27,
    // and with the bottom centre Z becomes 30+3 = 33.
    const Case cases[] = {
        {wj_list_cmd::kZero, {0, 0, 0}, nullptr},
        {wj_list_cmd::kTopCentre, {-1, -2, -3}, "centre 1 rot 0,0,45"},
        {wj_list_cmd::kBottomCentre, {-1, -2, 3}, "centre 0 rot 0,0,45"},
        {wj_list_cmd::kMinusTopCentre, {9, 18, 27}, "centre 1 rot 0,0,45"},
        {wj_list_cmd::kMinusBottomCentre, {9, 18, 33}, "centre 0 rot 0,0,45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ListFixture f(work_mode::kKiv);
        f.list.SetItems({Row(wj_kind::kWork, {10, 20, 30}, {0, 0, 45})});
        f.view.selected = 0;
        f.list.OnCommand(c.command);
        EXPECT_EQ(f.list.Items()[0].pos, c.want);
        if (c.centreCall) {
            // The whole call log is compared, so neither Init nor SetItems may ask the kernel for
            // a centre. The row's own rotation has to be handed over, since it decides where the
            // centre lies.
            EXPECT_EQ(f.kernel.calls, (std::vector<std::string>{c.centreCall}));
        }
        EXPECT_EQ(f.view.posted, (std::vector<std::pair<long, long>>{{0, 0}}));
    }
}

// Adding runs before taking over, so that the row's own rotation of 5 can be seen to survive the
// first command before the second replaces it.
TEST(SetWrkJigList, WorkCoordinateCommandsTakePointAndRotationOrAddThePoint) {
    ListFixture f(work_mode::kKiv);
    f.list.SetItems({Row(wj_kind::kJig, {1, 1, 1}, {0, 0, 5})});
    f.view.selected = 0;
    f.list.OnCommand(wj_list_cmd::kWorkCoord);
    EXPECT_TRUE(f.view.posted.empty()) << "a cancelled choice changes nothing";
    // Until now the choice was empty, which stands for a cancelled dialog. Once set it stays, and
    // both commands below get the same answer: adding gives 1+10, 1+20 and 1+30 and leaves the
    // rotation, taking over replaces point and rotation.
    f.view.coord = WjCoordChoice{{10, 20, 30}, {0, 0, 90}};
    f.list.OnCommand(wj_list_cmd::kAddWorkCoord);
    EXPECT_EQ(f.list.Items()[0].pos, (WjPoint{11, 21, 31}));
    EXPECT_EQ(f.list.Items()[0].rot, (WjPoint{0, 0, 5}));
    f.list.OnCommand(wj_list_cmd::kWorkCoord);
    EXPECT_EQ(f.list.Items()[0].pos, (WjPoint{10, 20, 30}));
    EXPECT_EQ(f.list.Items()[0].rot, (WjPoint{0, 0, 90}));
}

// -1 means no row is selected. Each command has to test for it before it uses the value as an
// index.
TEST(SetWrkJigList, CommandsWithoutASelectionDoNothing) {
    ListFixture f(work_mode::kKiv);
    f.view.selected = -1;
    f.list.OnCommand(wj_list_cmd::kZero);
    f.list.DeleteSelected();
    f.list.CopySelected();
    EXPECT_EQ(f.list.Items()[0].pos, (WjPoint{1, 2, 3}));
    EXPECT_TRUE(f.view.posted.empty());
    EXPECT_TRUE(f.view.deletes.empty());
    EXPECT_TRUE(f.view.copies.empty());
    f.view.selected = 1;
    f.list.DeleteSelected();
    f.list.CopySelected();
    // Deleting and copying are handed to the view as a row number, so the copy that follows still
    // finds row 1 selected.
    EXPECT_EQ(f.view.deletes, (std::vector<long>{1}));
    EXPECT_EQ(f.view.copies, (std::vector<long>{1}));
}

TEST(SetWrkJigList, ButtonsFollowSelectionModeAndMachineModel) {
    struct Case {
        const char* what;
        std::uint32_t mode;
        bool machineModel;
        long selected;
        std::vector<bool> buttons;
    };
    // The first three buttons need a selected row, the fourth does not. Solid mode, and Tirso
    // without a machine model, switch off all four even with a row selected.
    const Case cases[] = {
        {"selected row", work_mode::kKiv, false, 1, {true, true, true, true}},
        {"no row", work_mode::kKiv, false, -1, {false, false, false, true}},
        {"Tirso without model", work_mode::kTirso, false, 1, {false, false, false, false}},
        {"Tirso with model", work_mode::kTirso, true, 1, {true, true, true, true}},
        {"Solid", work_mode::kSolid, false, 1, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture f(c.mode, c.machineModel);
        f.view.selected = c.selected;
        f.list.EnableButtons();
        EXPECT_EQ(f.view.buttons, c.buttons);
    }
}

// Some bits do not block an edit: 0x2 in the first argument and 0x1 in the second pass. Bits 0x1
// and 0x10000 of the first, the top bit of the second and a third argument other than 0 each block
// it on their own.
TEST(SetWrkJigList, EditsBeginOnlyWhileNothingRuns) {
    EXPECT_TRUE(SetWrkJigListModel::CanBeginEdit(0x2, 0x1, 0));
    EXPECT_FALSE(SetWrkJigListModel::CanBeginEdit(0x1, 0, 0));
    EXPECT_FALSE(SetWrkJigListModel::CanBeginEdit(0x10000, 0, 0));
    EXPECT_FALSE(SetWrkJigListModel::CanBeginEdit(0, 0x80000000u, 0));
    EXPECT_FALSE(SetWrkJigListModel::CanBeginEdit(0, 0, 1));
}

// The caller's box has to survive the call, so GetItem copies field by field and cannot be
// replaced by a plain assignment of the row.
TEST(SetWrkJigList, GetItemCopiesARowButNotItsBox) {
    ListFixture f(work_mode::kKiv);
    WRKJIGITEM r = Row(wj_kind::kChuck, {4, 5, 6});
    r.boxMin = {1, 1, 1};
    r.color = 7;
    f.list.SetItems({r});
    WRKJIGITEM out;
    out.boxMin = {9, 9, 9};
    f.list.GetItem(3, out);
    EXPECT_EQ(out.kind, 0) << "an index outside the rows leaves the item untouched";
    f.list.GetItem(0, out);
    EXPECT_EQ(out.kind, wj_kind::kChuck);
    EXPECT_EQ(out.pos, (WjPoint{4, 5, 6}));
    EXPECT_EQ(out.color, 7u);
    EXPECT_EQ(out.boxMin, (WjPoint{9, 9, 9}));
}

TEST(SetWrkJigList, PopupMenuAppendsThePositionCommands) {
    ListFixture f(work_mode::kKiv);
    const auto menu = f.list.PopupMenu();
    std::vector<int> commands;
    for (const auto& e : menu)
        commands.push_back(e.command);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), wj_list_cmd::kRemoved), 0);
    // A 0 is a separator. This is the end of the menu only; what stands before it is left open,
    // apart from kRemoved, which must not occur.
    const std::vector<int> tail{wj_list_cmd::kAddWorkCoord, 0, wj_list_cmd::kCopyPos, wj_list_cmd::kPastePos, 0,
                                wj_list_cmd::kTopCentre, wj_list_cmd::kBottomCentre, 0,
                                wj_list_cmd::kMinusTopCentre, wj_list_cmd::kMinusBottomCentre};
    // Without this stop a shorter menu would make the iterator below point before its beginning.
    ASSERT_GE(commands.size(), tail.size());
    EXPECT_EQ(std::vector<int>(commands.end() - static_cast<long>(tail.size()), commands.end()), tail);
    const std::wstring program = L"(" + Text(20341) + L")";
    const std::wstring coord = Text(33021);
    // The resource text holds several parts divided by line breaks, and the entry uses the second.
    // With no break, npos + 1 wraps round to 0 and substr does not throw; the assertion on the
    // next line then reports it.
    const std::wstring second = coord.substr(coord.find(L'\n') + 1);
    ASSERT_NE(coord.find(L'\n'), std::wstring::npos);
    // The tail has ten entries, so size - 10 is its first one, kAddWorkCoord.
    EXPECT_EQ(menu[menu.size() - 10].text, second.substr(0, second.find(L'\n')) + program + L"(&A)");
    EXPECT_EQ(menu.back().text, Text(33024).substr(0, Text(33024).find(L'\n')) + program + L"(&V)");
}

// Every command the position menu offers is one the list carries out, the work coordinates included.
TEST(SetWrkJigList, PositionMenuOffersTheCommandsTheListCarriesOut) {
    ListFixture f(work_mode::kKiv);
    std::vector<int> commands;
    for (const auto& e : f.list.PositionMenu())
        commands.push_back(e.command);
    using namespace wj_list_cmd;
    // From kAddWorkCoord on, the order equals the tail of the popup menu. A command added to one
    // menu therefore has to be considered for the other.
    EXPECT_EQ(commands,
              (std::vector<int>{kZero, kWorkCoord, 0, kAddWorkCoord, 0, kCopyPos, kPastePos, 0, kTopCentre,
                                kBottomCentre, 0, kMinusTopCentre, kMinusBottomCentre}));
}

} // namespace
