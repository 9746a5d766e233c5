/*
 * Covers what CEnvFile::Load makes of a settings file that is absent, partly filled, out of range,
 * damaged or very large, and whether a later save leaves the rest of that file intact. Each test
 * puts bytes at the fixture's settings path, loads, and then compares two outputs: the EnvValues
 * that the context refers to, and the calls and parameter packs recorded by the fake kernel. Load
 * itself reports false only for files it cannot take as settings; a bad single value just falls
 * back to its default. Savers are called on fresh objects without a preceding Load, since they
 * work from the file on disk.
 */
#include "SettingsFakes.h"

#include "platform/Utf8.h"

#include <cmath>

namespace {

// Expected values come from the same function that sets the editor defaults, so the comparisons
// that use them follow a change there, while the literals below have to be changed by hand.
EnvValues Defaults() {
    EnvValues v;
    SetDefaultEditorSettings(v);
    return v;
}

// Field-by-field comparison of what a load may change.
void ExpectDefaults(const EnvValues& v, uint32_t commonFlags) {
    // The flags are a parameter because they are combined from several keys; the other fields are
    // compared with fixed defaults.
    const EnvValues d = Defaults();
    EXPECT_EQ(v.CommonFlags, commonFlags);
    EXPECT_EQ(v.TextEditor, d.TextEditor);
    EXPECT_EQ(v.NcExt, d.NcExt);
    EXPECT_EQ(v.NcEditorFontName, L"Terminal");
    EXPECT_EQ(v.NcEditorFontSize, 10);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(v.NcEditorColorFore[i], d.NcEditorColorFore[i]) << i;
        EXPECT_EQ(v.NcEditorColorBack[i], d.NcEditorColorBack[i]) << i;
    }
    EXPECT_EQ(v.NcEditorShowOption, 1);
    EXPECT_EQ(v.NcEditorFindOption, 2);
    EXPECT_EQ(v.NcPrintSpaces, L"20:20:20:20:8:1");
    EXPECT_EQ(v.NcPrintPageSize, 9);
    EXPECT_EQ(v.NcPrintOrientation, 1);
    EXPECT_EQ(v.ScreenShotFileName, L"Image");
    EXPECT_EQ(v.ScreenShotWidth, 100);
    EXPECT_EQ(v.ScreenShotFlags, 1u);
    EXPECT_EQ(v.ScreenShotBkColor, 0xFFFFFFu);
    EXPECT_EQ(v.DefaultViewShowElm, 99);
    EXPECT_EQ(v.ToolNotCont, 0);
    EXPECT_EQ(v.WrkJigLIBMch, 1);
    EXPECT_EQ(v.FileWatcher, 1);
    EXPECT_EQ(v.GatherOSVersion, 1);
    EXPECT_EQ(v.ToolpathDxfRapid, 1);
    EXPECT_EQ(v.RunFlags, 0u);
    EXPECT_EQ(v.WindowRect, EnvRect{});
}

} // namespace

TEST(EnvFileLoad, EmptyDataFolderGivesEveryDefault) {
    EnvFixture f;
    CEnvFile file(f.Context());
    EXPECT_TRUE(file.Load(0));
    // 0x2 is the bit that is on without any file; the test of stored values shows SaveEachWatch 0
    // switching it off.
    ExpectDefaults(f.values, 0x2);
    EXPECT_EQ(f.values.VmOptionRender, 43);
    // The two default markers tell that no view bindings and no shortcuts were read from a file.
    EXPECT_EQ(file.m_enableHover, 1);
    EXPECT_EQ(file.m_viewBindingsDefault, 1);
    EXPECT_EQ(file.m_shortcutsDefault, 1);
    EXPECT_TRUE(f.kernel.Called("guiSetEnvValueCommon(2)"));
    EXPECT_TRUE(f.kernel.Called("guiSetViewShowSize(12,2,0)"));
    EXPECT_TRUE(f.kernel.Called("guiSetDxfStdSetting(255,255,255,0)"));
    EXPECT_FALSE(std::filesystem::exists(f.SettingsPath())) << "a load writes nothing";
    // The packs are checked as well as the values because these settings reach the kernel only
    // through them.
    const tagGUIPackParams& temp = f.kernel.packs["tempenv"];
    EXPECT_EQ(temp.bFlag[0], 1);
    EXPECT_DOUBLE_EQ(temp.dValue[1], 1e-7);
    EXPECT_DOUBLE_EQ(temp.dValue[2], -1.0);
    EXPECT_EQ(temp.bFlag[4], 1);
    EXPECT_EQ(temp.bFlag[5], 1);
    EXPECT_EQ(PackIntSlot(f.kernel.packs["sim24"], 0), 0x1C);
    EXPECT_EQ(PackIntSlot(f.kernel.packs["sim24"], 1), 0x1C);
}

TEST(EnvFileLoad, ValuesRangesAndNameMatching) {
    EnvFixture f;
    // Section and key are spelled in the wrong case on purpose: common and ncexT must still be
    // found as Common and NcExt.
    WriteBytes(f.SettingsPath(), SettingsXml({{"common",
                                               {{"ncexT", "nc:tap"},
                                                {"NcEditorFontSize", "25"},
                                                {"NcPrintPageSize", "118"},
                                                {"NcPrintOrientation", "3"},
                                                {"NcEditorColorFore03", "-1"},
                                                {"SaveEachWatch", "0"},
                                                {"PrjNoUpdate", "1"},
                                                {"TextEditor", "vi"},
                                                {"ToolNotCont", "2"},
                                                {"RotateAxisTolerance", "-0.5"},
                                                {"RotatePlaneTolerance", "nan"},
                                                {"DxfStdColor", "10::20:30"},
                                                {"ScreenShotBkColor", "-1"},
                                                {"MarkSize", "-5"},
                                                {"TimeDisplay", "3"},
                                                {"MessageOptionToolNumber", "0"}}},
                                              {"System", {{"WindowRect", "10:20:30:"}, {"RunTwo", "1"}}}}));
    CEnvFile file(f.Context());
    ASSERT_TRUE(file.Load(0));
    const EnvValues& v = f.values;
    EXPECT_EQ(v.NcExt, L"nc:tap");
    // A font size of 25 is refused and falls back to 10, whereas the page size 118 is accepted.
    // Orientation 3 likewise returns to 1 and ToolNotCont 2 to 0.
    EXPECT_EQ(v.NcEditorFontSize, 10);
    EXPECT_EQ(v.NcPrintPageSize, 118);
    EXPECT_EQ(v.NcPrintOrientation, 1);
    // A stored -1 is taken as the full 32-bit pattern, not refused as negative.
    EXPECT_EQ(v.NcEditorColorFore[3], 0xFFFFFFFFu);
    // The default 0x2 is cleared by SaveEachWatch 0, PrjNoUpdate adds 0x1 and a given TextEditor
    // adds 0x4, which makes 0x5.
    EXPECT_EQ(v.CommonFlags, 0x1u | 0x4u);
    EXPECT_EQ(v.TextEditor, L"vi");
    EXPECT_EQ(v.ToolNotCont, 0);
    EXPECT_EQ(v.ScreenShotBkColor, 0xFFFFFFFFu);
    // The trailing colon opens a fourth, empty field that reads as 0, so the rectangle is
    // complete.
    EXPECT_EQ(v.WindowRect, (EnvRect{10, 20, 30, 0}));
    EXPECT_EQ(v.RunFlags, 1u);
    // A negative tolerance and one that is not a number both leave the default in the pack.
    EXPECT_DOUBLE_EQ(f.kernel.packs["tempenv"].dValue[1], 1e-7);
    EXPECT_DOUBLE_EQ(f.kernel.packs["tempenv"].dValue[2], -1.0);
    // Unlike the rectangle, a colour skips empty fields: 10::20:30 is read as 10, 20, 30.
    EXPECT_TRUE(f.kernel.Called("guiSetDxfStdSetting(10,20,30,0)"));
    EXPECT_TRUE(f.kernel.Called("guiSetViewShowSize(12,2,0)"));
    EXPECT_EQ(f.kernel.time.mode, 3);
    // MessageOptionToolNumber 0 clears one bit of the default: 0x1C - 0x04 = 0x18.
    EXPECT_EQ(PackIntSlot(f.kernel.packs["sim24"], 0), 0x18);
}

// The editor and the library folder are kept in 259 units: a longer one, cut, would name another
// program or folder, so it is not taken; the longest that fits is taken whole.
TEST(EnvFileLoad, PathsLongerThanTheirFieldAreNotTaken) {
    for (const std::size_t length : {259u, 260u}) {
        SCOPED_TRACE(length);
        EnvFixture f;
        // The leading slash counts towards the length, so each path has exactly 259 or 260
        // characters.
        const std::string editor = "/" + std::string(length - 1, 'e');
        const std::string folder = "/" + std::string(length - 1, 'l');
        WriteBytes(f.SettingsPath(),
                   SettingsXml({{"common", {{"TextEditor", editor}, {"WrkJigLIBPath", folder}}}}));
        // A refused path must leave what was there before, so the values are copied ahead of the
        // load.
        const EnvValues before = f.values;
        CEnvFile file(f.Context());
        ASSERT_TRUE(file.Load(0));
        const bool fits = length == 259;
        EXPECT_EQ(f.values.TextEditor, fits ? platform::WideFromUtf8(editor) : before.TextEditor);
        // The flag bit follows the editor that was actually taken; set without one, it would
        // announce an editor that is not there.
        EXPECT_EQ((f.values.CommonFlags & 0x4u) != 0, fits);
        EXPECT_EQ(f.values.WrkJigLIBPath, fits ? platform::WideFromUtf8(folder) : before.WrkJigLIBPath);
    }
}

// Without the trailing colon the same three numbers are only three fields, and the whole rectangle
// is dropped instead of being filled up with zero.
TEST(EnvFileLoad, WindowRectNeedsFourFields) {
    EnvFixture f;
    WriteBytes(f.SettingsPath(), SettingsXml({{"System", {{"WindowRect", "10:20:30"}}}}));
    CEnvFile(f.Context()).Load(0);
    EXPECT_EQ(f.values.WindowRect, EnvRect{});
}

TEST(EnvFileLoad, EditionKeysOfAnotherEditionAreNotSeen) {
    EnvFixture f;
    WriteBytes(f.SettingsPath(), SettingsXml({{"Kiv", {{"WorkScrap", "1"}, {"DecimalProcess", "3"}}},
                                              {"Vorn", {{"OrderProcess", "3:1:2"}}}}));
    // Flag 0x20 selects the Vorn section, so WorkScrap and DecimalProcess under Kiv have no
    // effect: the first stays 0 and the report0 pack carries no text.
    CEnvFile(f.Context(0x20)).Load(0);
    EXPECT_EQ(f.values.WorkScrap, 0);
    const tagGUIPackParams& report = f.kernel.packs["report1"];
    EXPECT_EQ(PackIntSlot(report, 0), 4);
    EXPECT_EQ(PackTextCount(report), 1);
    EXPECT_EQ(std::u16string(report.szText[0]), u"3:1:2");
    EXPECT_EQ(PackTextCount(f.kernel.packs["report0"]), 0);
}

TEST(EnvFileLoad, CollisionColourOfFourItemsKeepsTheStrokeColourInPlace) {
    EnvFixture f;
    WriteBytes(
        f.SettingsPath(),
        SettingsXml({{"Common",
                      {{"VmColColor", "  1:2:3:4"}, {"VmStrokeColor", "7:8:9"}, {"VmOptionRender", "5"}}}}));
    CEnvFile(f.Context()).Load(0);
    const tagGUIPackParams& pack = f.kernel.packs["vmshow"];
    // The stroke colour starts at index 3 whatever the length of the collision colour. Its fourth
    // item, 4, is dropped rather than pushing 7, 8, 9 one place on, and the leading blanks do not
    // disturb the first number.
    const int16_t expected[8] = {1, 2, 3, 7, 8, 9, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pack.bFlag[i], expected[i]) << i;
    EXPECT_EQ(PackIntSlot(pack, 0), 5);
}

TEST(EnvFileLoad, UnparsableFileKeepsEveryValueAndReportsFalse) {
    EnvFixture f;
    const std::string broken =
        "<?xml version=\"1.0\"?><config><Common><NcExt>x</NcExt><!-- </Common></config>";
    WriteBytes(f.SettingsPath(), broken);
    // Set by hand to show that a failed load does not even reset values to their defaults.
    f.values.NcExt = L"kept";
    CEnvFile file(f.Context());
    EXPECT_FALSE(file.Load(0));
    EXPECT_EQ(file.m_viewBindingsDefault, 1);
    EXPECT_EQ(file.m_enableHover, 1);
    EXPECT_EQ(f.values.NcExt, L"kept");
    // The parse has to succeed before anything is passed on; otherwise the kernel would be left
    // with half of the settings.
    EXPECT_TRUE(f.kernel.calls.empty());
    EXPECT_EQ(ReadBytes(f.SettingsPath()), broken);
}

// Inputs that must not crash the load; where a rewrite would lose content, savers refuse and the
// file stays byte for byte.
TEST(EnvFileLoad, BadInputs) {
    const std::string big(1 << 20, 'x');
    const struct {
        const char* what;
        std::string bytes;
        // The two results are independent: garbage or a foreign root loads as a file without
        // usable values, yet a saver must still refuse to rewrite it.
        bool loads;
        bool saverRefuses;
    } cases[] = {
        {"unterminated comment", SettingsXml({{"Common", {{"NcExt", "x"}}}}) + "<!-- open", false, true},
        {"garbage", "\x01\x02<<<>>>&&&", true, true},
        {"another root", SettingsXml({{"Common", {{"NcExt", "x"}}}}, "KeyMouse"), true, true},
        {"section twice",
         SettingsXml(
             {{"Common", {{"NcExt", "a"}}}, {"Vorn", {{"WorkScrap", "1"}}}, {"Common", {{"X", "1"}}}}),
         true, true},
        {"invalid utf-8", SettingsXml({{"Common", {{"NcExt", "\xC3\x28\xFF"}}}}), true, true},
        {"bom", "\xEF\xBB\xBF" + SettingsXml({{"Common", {{"NcExt", "bom"}}}}), true, false},
        {"huge number",
         SettingsXml({{"Common", {{"NcEditorFontSize", "99999999999"}, {"MarkSize", "99999999999"}}}}), true,
         false},
        {"nan", SettingsXml({{"Common", {{"RotateAxisTolerance", "nan"}, {"HoleCompTolerance", "nan"}}}}),
         true, false},
        {"1 MB value", SettingsXml({{"Common", {{"NcExt", big}}}}), true, false},
    };
    for (const auto& c : cases) {
        EnvFixture f;
        WriteBytes(f.SettingsPath(), c.bytes);
        CEnvFile file(f.Context());
        EXPECT_EQ(file.Load(0), c.loads) << c.what;
        // These three checks hold for all the cases, so a value is either cut, refused or
        // defaulted: the megabyte of text ends at 255 characters at most, and the huge font size
        // returns to 10.
        EXPECT_LE(f.values.NcExt.size(), 255u) << c.what;
        EXPECT_EQ(f.values.NcEditorFontSize, 10) << c.what;
        EXPECT_FALSE(std::isnan(f.kernel.packs["tempenv"].dValue[1])) << c.what;
        // A new object is used so that the saver's answer rests on the file and not on what the
        // load above left in memory.
        const bool saved = CEnvFile(f.Context()).SaveToolNotCont();
        EXPECT_EQ(saved, !c.saverRefuses) << c.what;
        if (c.saverRefuses) {
            EXPECT_EQ(ReadBytes(f.SettingsPath()), c.bytes) << c.what;
        }
    }
}

TEST(EnvFileLoad, SaverKeepsOtherKeysOfALargeFile) {
    EnvFixture f;
    const std::string big(1 << 20, 'x');
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common", {{"NcExt", big}, {"MarkSize", "99999999999"}}}}));
    f.values.ToolNotCont = 1;
    ASSERT_TRUE(CEnvFile(f.Context()).SaveToolNotCont());
    // The loaded form of NcExt is limited in length and MarkSize is out of range, but the saver
    // carries both texts over unchanged and appends its own key at the end of the section.
    EXPECT_EQ(ReadBytes(f.SettingsPath()),
              SettingsXml({{"Common", {{"NcExt", big}, {"MarkSize", "99999999999"}, {"ToolNotCont", "1"}}}}));
}

TEST(EnvFileLoad, FiftyMegabyteFileIsNotTakenAsSettings) {
    EnvFixture f;
    std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config>\r\n  <Common>\r\n    <NcExt>";
    // 50 << 20 is 52,428,800 characters in a well-formed document, so it is the size alone that
    // makes Load and the saver refuse. The 1 MB value in the tests above is still accepted.
    bytes.append(50u << 20, 'a');
    bytes += "</NcExt>\r\n  </Common>\r\n</config>\r\n";
    WriteBytes(f.SettingsPath(), bytes);
    CEnvFile file(f.Context());
    EXPECT_FALSE(file.Load(0));
    EXPECT_TRUE(f.values.NcExt.empty());
    EXPECT_FALSE(CEnvFile(f.Context()).SaveMessageOptions(0));
    // Comparing sizes shows that the refused save did not truncate or rewrite the file.
    EXPECT_EQ(std::filesystem::file_size(f.SettingsPath()), bytes.size());
}
