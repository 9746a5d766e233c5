#include "SettingsFakes.h"

#include "simstudio/settings/Shortcuts.h"

using simstudiores::AccelRecord;

namespace {

constexpr uint8_t kPlain = 0x03;
constexpr uint8_t kCtrl = 0x03 | 0x08;

std::array<int, 8> Slots(std::initializer_list<std::pair<int, int>> set) {
    std::array<int, 8> a;
    a.fill(-1);
    for (auto [slot, command] : set)
        a[slot] = command;
    return a;
}

} // namespace

TEST(Shortcuts, TableOneThirtyHoldsTheSixRunControls) {
    const AccelList table = DefaultAccelerators();
    ShortcutKeyMap keys;
    ShortcutKeysFromAccel(MakeShortcutCommandMap(), table, keys);
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys.at(0x74)[0], 1); // F5 run
    EXPECT_EQ(keys.at(0x75)[0], 2); // F6 single block
    EXPECT_EQ(keys.at(0x76)[0], 0); // F7 stop
    EXPECT_EQ(keys.at(0x77)[0], 5); // F8 reset
    EXPECT_EQ(keys.at(0x79)[0], 3); // F10 step over
    EXPECT_EQ(keys.at(0x7A)[0], 4); // F11 step out
}

TEST(Shortcuts, RecordsToMapAndBack) {
    const AccelRecord records[] = {
        {kCtrl, 116, 32831}, {kPlain, 116, 32832}, {kPlain, 65, 12345}, {0x03 | 0x04 | 0x10, 117, 32856}};
    ShortcutKeyMap keys;
    ShortcutKeysFromAccel(MakeShortcutCommandMap(), records, keys);
    ASSERT_EQ(keys.size(), 2u) << "the unknown command is skipped";
    EXPECT_EQ(keys.at(116), Slots({{0, 1}, {1, 2}}));
    EXPECT_EQ(keys.at(117), Slots({{6, 5}}));
    AccelList back;
    ShortcutKeysToAccel(MakeShortcutCommandMap(), keys, back);
    EXPECT_EQ(back, (AccelList{{kPlain, 116, 32832}, {kCtrl, 116, 32831}, {0x03 | 0x04 | 0x10, 117, 32856}}));
}

TEST(Shortcuts, ThirteenKeysKeepTheFirstTwelve) {
    AccelList records;
    for (uint16_t k = 0; k < 13; ++k)
        records.push_back({kPlain, static_cast<uint16_t>(200 - k), 32832});
    ShortcutKeyMap keys;
    ShortcutKeysFromAccel(MakeShortcutCommandMap(), records, keys);
    EXPECT_EQ(keys.size(), 12u);
    EXPECT_FALSE(keys.count(188));
}

TEST(Shortcuts, SlotsOutsideTheSixCommandsMakeNoRecord) {
    ShortcutKeyMap keys{{65, Slots({{0, 9}, {1, 2}})}};
    AccelList records;
    ShortcutKeysToAccel(MakeShortcutCommandMap(), keys, records);
    EXPECT_EQ(records, (AccelList{{kCtrl, 65, 32831}}));
}

TEST(Shortcuts, CtrlF5ToSingleBlockAloneIsWrittenAsOneItem) {
    EnvFixture f;
    ShortcutSettingModel dialog;
    CEnvFile init(f.Context());
    dialog.Init(init, false, {});
    ASSERT_TRUE(dialog.Keys().empty());
    ASSERT_TRUE(dialog.EditShortcut(nullptr, {2, 1, 116}));
    CEnvFile file(f.Context());
    dialog.StoreTo(file);
    ASSERT_TRUE(file.SaveKeyMouseBindings(true));
    const std::string bytes = ReadBytes(f.SettingsPath());
    EXPECT_NE(bytes.find("    <SC0001>116:2</SC0001>\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("<SCCustomDefault>0</SCCustomDefault>"), std::string::npos);
    EXPECT_EQ(bytes.find("<SC0000>"), std::string::npos);
    EXPECT_EQ(bytes.find("<SC01"), std::string::npos);

    CEnvFile again(f.Context());
    ASSERT_TRUE(again.LoadKeyMouseBindings());
    EXPECT_EQ(again.m_shortcutsDefault, 0);
    EXPECT_EQ(again.m_shortcutKeys, (ShortcutKeyMap{{116, Slots({{1, 2}})}}));
    EXPECT_EQ(StartupAccelerators(again.m_shortcutKeys), (AccelList{{kCtrl, 116, 32831}}));
}

TEST(Shortcuts, DefaultMapWritesNoRowsAndTheDefaultFlag) {
    EnvFixture f;
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common", {{"SC0000", "65:1"}}}}));
    ShortcutSettingModel dialog;
    dialog.RestoreDefault();
    CEnvFile file(f.Context());
    dialog.StoreTo(file);
    EXPECT_EQ(file.m_shortcutsDefault, 1);
    ASSERT_TRUE(file.SaveKeyMouseBindings(true));
    const std::string bytes = ReadBytes(f.SettingsPath());
    EXPECT_EQ(bytes.find("<SC0"), std::string::npos);
    EXPECT_NE(bytes.find("<SCCustomDefault>1</SCCustomDefault>"), std::string::npos);
    EXPECT_EQ(StartupAccelerators({}), DefaultAccelerators());
}

TEST(Shortcuts, SameMapSameBytesInAscendingKeyOrder) {
    EnvFixture f;
    CEnvFile file(f.Context());
    file.m_shortcutsDefault = 0;
    for (int vk : {122, 65, 117, 90})
        file.m_shortcutKeys[vk] = Slots({{0, 1}});
    ASSERT_TRUE(file.SaveKeyMouseBindings(true));
    const std::string first = ReadBytes(f.SettingsPath());
    EXPECT_LT(first.find("<SC0000>65:1"), first.find("<SC0100>90:1"));
    EXPECT_LT(first.find("<SC0100>90:1"), first.find("<SC0200>117:1"));
    EXPECT_LT(first.find("<SC0200>117:1"), first.find("<SC0300>122:1"));
    std::filesystem::remove(f.SettingsPath());
    ASSERT_TRUE(file.SaveKeyMouseBindings(true));
    EXPECT_EQ(ReadBytes(f.SettingsPath()), first);
}

TEST(Shortcuts, AThirteenthKeyIsNotWritten) {
    EnvFixture f;
    CEnvFile file(f.Context());
    file.m_shortcutsDefault = 0;
    for (int vk = 100; vk < 113; ++vk)
        file.m_shortcutKeys[vk] = Slots({{0, 1}});
    ASSERT_TRUE(file.SaveKeyMouseBindings(true));
    const std::string bytes = ReadBytes(f.SettingsPath());
    EXPECT_NE(bytes.find("<SC1100>111:1"), std::string::npos);
    EXPECT_EQ(bytes.find("<SC12"), std::string::npos);
    EXPECT_EQ(bytes.find("112:1"), std::string::npos);
}

TEST(Shortcuts, ReadingStopsAtARowThatCountsNothing) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> keys;
        ShortcutKeyMap expected;
    } cases[] = {
        {"one cell", {{"SC0000", "65:2"}}, {{65, Slots({{0, 2}})}}},
        {"row 0 empty", {{"SC0100", "66:1"}}, {}},
        {"key 0 does not count", {{"SC0000", "0:1"}, {"SC0100", "66:1"}}, {}},
        {"missing key part", {{"SC0000", ":1"}}, {}},
        {"empty command part", {{"SC0003", "70:"}}, {{70, Slots({})}}},
    };
    for (const auto& c : cases) {
        EnvFixture f;
        WriteBytes(f.SettingsPath(), SettingsXml({{"Common", c.keys}}));
        CEnvFile file(f.Context());
        ASSERT_TRUE(file.LoadKeyMouseBindings());
        EXPECT_EQ(file.m_shortcutKeys, c.expected) << c.what;
    }
}

TEST(Shortcuts, DialogEdits) {
    EnvFixture f;
    ShortcutSettingModel dialog;
    dialog.RestoreDefault();                                 // six keys
    ASSERT_TRUE(dialog.EditShortcut(nullptr, {1, 1, 0x74})); // Ctrl+F5 beside F5
    for (int vk = 65; vk < 71; ++vk)
        ASSERT_TRUE(dialog.EditShortcut(nullptr, {1, 0, vk}));
    ASSERT_EQ(dialog.Keys().size(), 12u);
    EXPECT_FALSE(dialog.EditShortcut(nullptr, {1, 0, 80})) << "a thirteenth key is refused";
    // F5 keeps its Ctrl slot, so the map stays at twelve keys: moving F5 onto a new key is refused
    // and the old binding stays.
    const ShortcutSettingModel::Item f5{1, 0, 0x74};
    EXPECT_FALSE(dialog.EditShortcut(&f5, {1, 0, 81}));
    EXPECT_EQ(dialog.Keys().at(0x74)[0], 1);
    // Moving a binding onto a key already in the map works, overwriting what was there.
    EXPECT_EQ(dialog.ConflictQuery(1, 0x75, 0), -1);
    EXPECT_EQ(dialog.ConflictQuery(2, 0x75, 0), 0);
    EXPECT_TRUE(dialog.EditShortcut(&f5, {1, 0, 0x75}));
    EXPECT_EQ(dialog.Keys().at(0x74)[0], -1);
    EXPECT_EQ(dialog.Keys().at(0x75)[0], 1);
    dialog.RemoveShortcut(0x75, 0);
    EXPECT_FALSE(dialog.Keys().count(0x75));
    dialog.RemoveShortcut(0x74, 1);
    EXPECT_FALSE(dialog.Keys().count(0x74));
    EXPECT_EQ(dialog.Items().size(), 10u);
}

TEST(Shortcuts, DialogOpensFromTheFileOrTheCurrentTable) {
    EnvFixture f;
    const AccelList current{{kCtrl, 65, 32833}};
    {
        CEnvFile file(f.Context());
        ShortcutSettingModel dialog;
        dialog.Init(file, false, current); // file unreadable: the running table
        EXPECT_EQ(dialog.Keys(), (ShortcutKeyMap{{65, Slots({{1, 0}})}}));
    }
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common", {{"SCCustomDefault", "0"}, {"SC0000", "66:3"}}}}));
    CEnvFile file(f.Context());
    ASSERT_TRUE(file.LoadKeyMouseBindings());
    ShortcutSettingModel dialog;
    dialog.Init(file, true, current);
    EXPECT_EQ(dialog.Keys(), (ShortcutKeyMap{{66, Slots({{0, 3}})}}));
    // Message 11161 from an object holding the default flag brings back table 130.
    file.m_shortcutsDefault = 1;
    dialog.LoadFrom(file);
    EXPECT_EQ(dialog.Keys().size(), 6u);
    // An object without keys and without the default flag leaves the dialog's records.
    CEnvFile empty(f.Context());
    empty.m_shortcutsDefault = 0;
    dialog.LoadFrom(empty);
    EXPECT_EQ(dialog.Keys().size(), 6u);
}
