#include "SettingsFakes.h"

#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/settings/ViewOpeAction.h"
#include "simstudio/settings/ViewOpeSettingModel.h"

#include <algorithm>

namespace {

// Puts the program's defaults into the process-wide tables and brings the tables back afterwards.
struct ViewOpeModelFixture : ::testing::Test {
    KeyMouseTables saved = KeyMouseBindTables();
    CKeyMouseBind bind{nullptr, nullptr};
    CViewOpeKeyAction keys;
    CViewOpeMouseAction mouse;
    ViewOpeSettingModel model;

    ViewOpeModelFixture() {
        bind.KeyDefaults(1, 0, 0);
        bind.MouseDefaults(1, 0, 0);
        keys.BuildLists();
        mouse.BuildLists();
        model.TakeLive();
    }
    ~ViewOpeModelFixture() override { KeyMouseBindTables() = saved; }

    int UsedKeyRows() const {
        return static_cast<int>(
            std::count_if(model.m_keyCode, model.m_keyCode + 20, [](int c) { return c != -1; }));
    }
};

std::vector<int> ViewOpeValuesOf(const CViewOpeAction& action, bool inputs) {
    return inputs ? action.m_inputs : action.m_operations;
}

} // namespace

TEST(ViewOpeAction, KeyOperationsLeaveOutFourToNine) {
    CViewOpeKeyAction keys;
    keys.BuildLists();
    EXPECT_EQ(ViewOpeValuesOf(keys, false),
              (std::vector<int>{0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    ASSERT_EQ(keys.m_operationNames.size(), 14u);
    const struct {
        int value;
        std::wstring name;
    } cases[] = {
        {0, L"Rotate (up)"},
        {3, L"Rotate (left)"},
        {10, L"Scroll (up)"},
        {13, L"Scroll (left)"},
        {14, L"Zoom (in)"},
        {15, L"Zoom (out)"},
        {16, L"Fit the whole view"},
        {17, L"Switch view (next)"},
        {18, L"Switch view (previous)"},
        {19, L"Toggle fine display"},
        {4, L""},
        {9, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys.OperationName(c.value), c.name) << c.value;
    EXPECT_TRUE(keys.m_inputs.empty());
}

TEST(ViewOpeAction, MouseOperationsAndButtons) {
    CViewOpeMouseAction mouse;
    mouse.BuildLists();
    EXPECT_EQ(ViewOpeValuesOf(mouse, false), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(mouse.OperationName(3), L"Area zoom");
    EXPECT_EQ(ViewOpeValuesOf(mouse, true), (std::vector<int>{1, 2, 4, 8}));
    EXPECT_EQ(mouse.InputName(1), ViewOpeString(20111) + ViewOpeString(20241));
    EXPECT_EQ(mouse.InputName(2), ViewOpeString(20239) + ViewOpeString(20241));
    EXPECT_EQ(mouse.InputName(4), ViewOpeString(20109) + ViewOpeString(20241));
    EXPECT_EQ(mouse.InputName(8), ViewOpeString(20240) + ViewOpeString(20102));
    for (const std::wstring& name : mouse.m_inputNames)
        EXPECT_FALSE(name.empty());
}

TEST(ViewOpeAction, ShortcutCommandsAndFunctionKeys) {
    CShortcutKeyAction action;
    action.BuildLists();
    std::vector<int> slots = action.m_operations;
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(action.OperationName(2), L"Single block");
    EXPECT_EQ(action.OperationName(5), L"Reset");
    EXPECT_EQ(ViewOpeValuesOf(action, true), (std::vector<int>{115, 116, 117, 118, 119, 121, 122, 123}));
    EXPECT_EQ(action.m_inputNames.front(), L"F4");
    EXPECT_EQ(action.InputName(121), L"F10");
    EXPECT_EQ(action.InputIndex(120), -1) << "F9 is not offered";
}

TEST(ViewOpeAction, TooltipPartIsTheSecondLine) {
    const struct {
        std::wstring text, part;
    } cases[] = {
        {L"Fit\nFit the whole view", L"Fit the whole view"},
        {L"a\nb\nc", L"b"},
        {L"no break", L""},
        {L"ends\n", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewOpeTooltipPart(c.text), c.part) << std::string(c.text.begin(), c.text.end());
}

TEST(ViewOpeAction, AcceptedKeysAndTheirNames) {
    const struct {
        int vk;
        bool accepted;
        std::wstring name;
    } cases[] = {
        {32, false, L"Space"}, {33, true, L"Page Up"}, {36, true, L"Home"},   {40, true, L"Down"},
        {41, false, L""},      {46, false, L"Delete"}, {47, false, L"Help"},  {48, true, L"0"},
        {57, true, L"9"},      {58, false, L""},       {64, false, L""},      {65, true, L"A"},
        {90, true, L"Z"},      {91, false, L""},       {96, true, L"Num 0"},  {105, true, L"Num 9"},
        {106, true, L"Num *"}, {107, true, L"Num +"},  {108, false, L""},     {109, true, L"Num -"},
        {111, true, L"Num /"}, {112, false, L"F1"},    {13, false, L"Enter"}, {123, false, L"F12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ViewOpeAcceptedKey(c.vk), c.accepted) << c.vk;
        EXPECT_EQ(ViewOpeKeyName(c.vk), c.name) << c.vk;
    }
    EXPECT_EQ(ViewOpeModifierPrefix(0), L"");
    EXPECT_EQ(ViewOpeModifierPrefix(3), L"Ctrl-Shift-");
    EXPECT_EQ(ViewOpeModifierPrefix(6), L"Shift-Alt-");
}

TEST_F(ViewOpeModelFixture, ListsShowTheLastBindingFirst) {
    const auto rows = model.KeyRows(keys);
    // Up 2, Right 3, Down 3, Left 3, S 2, F 1.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.front().itemData, ViewOpeSettingModel::ItemData(5, 0, 19));
    EXPECT_EQ(rows.front().input, L"F");
    EXPECT_EQ(rows.front().operation, L"Toggle fine display");
    EXPECT_EQ(rows.back().itemData, ViewOpeSettingModel::ItemData(0, 0, 10));
    EXPECT_EQ(rows.back().input, L"Up");
    EXPECT_EQ(rows.back().operation, L"Scroll (up)");
    const auto shiftRight =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.input == L"Shift-Right"; });
    ASSERT_NE(shiftRight, rows.end());
    EXPECT_EQ(ViewOpeSettingModel::CombinationOf(shiftRight->itemData), 2);
    EXPECT_EQ(ViewOpeSettingModel::OperationOf(shiftRight->itemData), 17);

    model.StoreKey('Q', 3, 14);
    const auto withCtrlShift = model.KeyRows(keys);
    EXPECT_EQ(withCtrlShift.front().input, L"Ctrl-Shift-Q");
    EXPECT_EQ(ViewOpeSettingModel::CombinationOf(withCtrlShift.front().itemData), 3);
    EXPECT_EQ(ViewOpeSettingModel::PlaceOf(withCtrlShift.front().itemData), 6);

    model.m_mouseParam[8][0] = 1;
    const auto mouseRows = model.MouseRows(mouse, L"Reverse");
    ASSERT_EQ(mouseRows.size(), 6u);
    EXPECT_EQ(mouseRows.front().itemData, ViewOpeSettingModel::ItemData(8, 1, 2));
    EXPECT_EQ(mouseRows.front().input, L"Ctrl-" + mouse.InputName(8));
    EXPECT_EQ(mouseRows.front().option, L"");
    EXPECT_EQ(mouseRows[1].input, mouse.InputName(8));
    EXPECT_EQ(mouseRows[1].option, L"Reverse");
    EXPECT_EQ(mouseRows.back().operation, L"Area zoom");
    EXPECT_EQ(mouseRows.back().input, mouse.InputName(1));
}

TEST_F(ViewOpeModelFixture, KeyConflicts) {
    const struct {
        const char* what;
        int operation, key, combination, expected;
    } cases[] = {
        {"same key, same operation", 11, 39, 0, kBindingFree},
        {"same key, other operation", 12, 39, 0, kBindingTaken},
        {"same key, free combination", 12, 39, 3, kBindingFree},
        {"new key with a free row", 12, 'Q', 0, kBindingFree},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.CheckKey(c.operation, c.key, c.combination), c.expected) << c.what;

    for (int key = 'A'; UsedKeyRows() < 20; ++key) {
        if (key == 'S' || key == 'F') continue;
        ASSERT_TRUE(model.StoreKey(key, 0, 14));
    }
    EXPECT_TRUE(model.KeyTableFull());
    EXPECT_EQ(model.CheckKey(14, 'Z', 0), kBindingKeysFull) << "a 21st key";
    EXPECT_FALSE(model.StoreKey('Z', 0, 14));
    EXPECT_EQ(model.CheckKey(14, 'A', 1), kBindingFree) << "a bound key keeps its other combinations";
    EXPECT_EQ(model.CheckKey(15, 'A', 0), kBindingTaken);
}

TEST_F(ViewOpeModelFixture, RemovingTheLastBindingOfARowMovesTheLaterRowsUp) {
    ASSERT_EQ(model.m_keyCode[0], 38);
    model.RemoveKey(0, 0);
    EXPECT_EQ(model.m_keyCode[0], 38) << "Ctrl-Up still holds the row";
    model.RemoveKey(0, 1);
    EXPECT_EQ(model.m_keyCode[0], 39);
    EXPECT_EQ(model.m_keyOperation[0][2], 17);
    EXPECT_EQ(model.m_keyCode[4], 70);
    EXPECT_EQ(model.m_keyCode[5], -1);
    EXPECT_EQ(model.KeyRows(keys).size(), 12u);
    for (int r = 5; r < 20; ++r)
        EXPECT_TRUE(std::all_of(model.m_keyOperation[r], model.m_keyOperation[r] + 8,
                                [](int op) { return op == -1; }));
    // The only binding of the last row.
    model.RemoveKey(4, 0);
    EXPECT_EQ(model.m_keyCode[4], -1);
    EXPECT_EQ(model.KeyRows(keys).size(), 11u);
}

TEST_F(ViewOpeModelFixture, MouseBindingsKeepTheOtherParameterBits) {
    model.m_mouseParam[4][1] = 6;
    model.StoreMouse(4, 1, 2, true);
    EXPECT_EQ(model.m_mouseOperation[4][1], 2);
    EXPECT_EQ(model.m_mouseParam[4][1], 7);
    model.StoreMouse(4, 1, 2, false);
    EXPECT_EQ(model.m_mouseParam[4][1], 6);
    EXPECT_EQ(model.CheckMouse(2, 4, 1), kBindingFree);
    EXPECT_EQ(model.CheckMouse(0, 4, 1), kBindingTaken);
    EXPECT_EQ(model.CheckMouse(0, 4, 2), kBindingFree);
    model.RemoveMouse(4, 1);
    EXPECT_EQ(model.m_mouseOperation[4][1], -1);
    EXPECT_EQ(model.m_mouseParam[4][1], 0);
}

TEST_F(ViewOpeModelFixture, DefaultsRestoreTheBindingObjectsTables) {
    model.RemoveKey(0, 0);
    model.RemoveKey(0, 1);
    model.StoreKey('Q', 0, 0);
    model.StoreMouse(1, 0, 2, true);
    model.m_mouseParam[8][0] = 1;
    model.KeyDefaults(bind);
    model.MouseDefaults(bind);
    EXPECT_EQ(UsedKeyRows(), 6);
    const int codes[6] = {38, 39, 40, 37, 83, 70};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(model.m_keyCode[r], codes[r]) << r;
        for (int m = 0; m < 8; ++m)
            EXPECT_EQ(model.m_keyOperation[r][m], bind.KeyDefaults(0, r, m)) << r << "," << m;
    }
    for (int k = 0; k < 16; ++k)
        for (int m = 0; m < 8; ++m) {
            EXPECT_EQ(model.m_mouseOperation[k][m], bind.MouseDefaults(0, k, m));
            EXPECT_EQ(model.m_mouseParam[k][m], 0);
        }
}

TEST_F(ViewOpeModelFixture, StoringCleansOperationsAndAppliesOnlyWhenAsked) {
    EnvFixture f;
    CEnvFile file(f.Context());
    model.m_keyOperation[1][4] = 25;   // no key operation
    model.m_keyOperation[7][0] = 3;    // a row without a key
    model.m_mouseOperation[2][0] = 11; // no mouse operation
    model.m_mouseParam[2][0] = 1;
    model.m_mouseParam[1][0] = 1;
    model.StoreKey('Q', 2, 16);
    model.StoreTo(file, false);
    EXPECT_EQ(file.m_keyCode[6], 'Q');
    EXPECT_EQ(file.m_keyOperation[6][2], 16);
    EXPECT_EQ(file.m_keyOperation[1][4], -1);
    EXPECT_EQ(file.m_keyOperation[7][0], -1);
    EXPECT_EQ(file.m_dragOperation[2][0], -1);
    EXPECT_EQ(file.m_dragOption[2][0], 0);
    EXPECT_EQ(file.m_dragOption[1][0], 1);
    EXPECT_EQ(KeyMouseBindTables().keyCode[6], -1) << "no apply flag, no change of the live tables";
    EXPECT_EQ(KeyMouseBindTables().keyCount, 6);

    model.StoreTo(file, true);
    const KeyMouseTables& live = KeyMouseBindTables();
    EXPECT_EQ(live.keyCode[6], 'Q');
    EXPECT_EQ(live.keyOperation[6][2], 16);
    EXPECT_EQ(live.keyOperation[1][4], -1);
    EXPECT_EQ(live.keyCount, 7);
    EXPECT_EQ(live.mouseOperation[2][0], -1);
    EXPECT_EQ(live.mouseParam[2][0], 0);
    EXPECT_EQ(live.mouseParam[1][0], 1);
}

TEST_F(ViewOpeModelFixture, TakingTablesCloseUpRowsWithoutKey) {
    EnvFixture f;
    CEnvFile file(f.Context());
    file.m_keyCode[1] = 'A';
    file.m_keyOperation[1][0] = 10;
    file.m_keyOperation[0][0] = 4; // row 0 has no key
    file.m_keyCode[3] = 'B';
    file.m_keyOperation[3][1] = 11;
    file.m_dragOperation[4][0] = 1;
    file.m_dragOption[4][0] = 1;
    model.LoadFrom(file);
    EXPECT_EQ(model.m_keyCode[0], 'A');
    EXPECT_EQ(model.m_keyOperation[0][0], 10);
    EXPECT_EQ(model.m_keyCode[1], 'B');
    EXPECT_EQ(model.m_keyOperation[1][1], 11);
    EXPECT_EQ(UsedKeyRows(), 2);
    EXPECT_EQ(model.m_mouseOperation[4][0], 1);
    EXPECT_EQ(model.m_mouseOperation[1][0], -1);
    EXPECT_EQ(model.m_mouseParam[4][0], 1);
    // The views see both keys after an apply.
    model.StoreTo(file, true);
    EXPECT_EQ(KeyMouseBindTables().keyCount, 2);
    EXPECT_EQ(KeyMouseBindTables().keyCode[1], 'B');
}
