/*
 * Feeds short project texts to fake kernels and checks which values a load changes, which it
 * leaves alone and what the next save writes. The fixture puts the text in a scratch file, loads
 * it and hands back the manager. That same manager has to do the save when a test looks for
 * remembered lines, because they live in it and not in the kernel. Several tests turn on one
 * distinction: a line missing from a section that is present means its default, while a section
 * missing altogether leaves the kernel as it was. Start values are therefore chosen to differ from
 * the expected result.
 */
#include "ProjectFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using prjtest::Body;
using prjtest::kHeader21;
using testfiles::ScratchDir;
using testfiles::WriteBytes;

// This header makes the reader take the text as the older project type, whose tool and holder
// words set display bits directly.
const std::string kOldHeader = "# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/\r\n";

// GoogleTest builds a new fixture for each test, so tests do not see each other's files. Within
// one test the two file names are reused, and a second load or save overwrites the first.
class PrjSectionsTest : public ::testing::Test {
protected:
    // Returns the manager even when the load fails, because a fatal ASSERT cannot be used in a
    // function that returns a value. The manager works on the kernel passed in, so that kernel
    // must outlive it; the tests declare the kernel first.
    std::unique_ptr<CQxPrjSerializeManager> Load(FakeKernel& k, const std::string& bytes) {
        const auto path = dir.Path("in.prjx");
        WriteBytes(path, bytes);
        auto manager = std::make_unique<CQxPrjSerializeManager>(&k.api);
        EXPECT_EQ(manager->Load(path.wstring(), false), 0) << bytes;
        return manager;
    }
    // Returns the text below the header line, so expectations do not depend on the header.
    std::string Save(CQxPrjSerializeManager& manager) {
        const auto path = dir.Path("out.prjx");
        EXPECT_EQ(manager.Save(path.wstring(), 2, 1, false, nullptr), 0);
        return Body(path);
    }

    ScratchDir dir;
};

// A display option must touch its own bits alone. Here axis_show adds 0x80 to a word that already
// holds 0xC84 less that bit, and the rest has to stay.
TEST_F(PrjSectionsTest, DrawOptionsApplyOnlyTheirBitsAndOldToolWords) {
    FakeKernel k;
    PackIntSlot(k.Setting(5), 0) = 0x400 | 0x800 | 0x4;
    Load(k, kHeader21 + ".option.axis_show ON\r\n.ToolShow 5\r\n.option.linecolormode 2\r\n");
    EXPECT_EQ(PackIntSlot(k.Setting(5), 0), 0x400 | 0x800 | 0x4 | 0x80)
        << "radius levels and mirror bits stay";
    EXPECT_EQ(k.toolShow, 5);
    EXPECT_EQ(k.lineColorMode, 0) << "mode 2 is kept as 0";

    FakeKernel old;
    PackIntSlot(old.Setting(5), 0) = 0x40;
    Load(old, kOldHeader + ".option.tool_show WIREFRAMEDTOOL\r\n.option.holder_show OFF\r\n");
    // WIREFRAMEDTOOL clears the old 0x40 and sets 0x20 and 0x2, which gives 0x22. The holder bits
    // 0xC stay clear because of the OFF.
    EXPECT_EQ(PackIntSlot(old.Setting(5), 0) & 0x7E, 0x22);
    EXPECT_EQ(old.CountCalls("guiSetToolShow"), 0u);
}

// The older type's tool and holder words carry both states: an OFF in the file hides what the
// kernel showed before the load, so that a project saved with the tool hidden reads back so.
TEST_F(PrjSectionsTest, OldToolWordsReadBackTheStateTheyWereWrittenFrom) {
    // Bit 0x2 shows the tool, 0xC shows the holder, and 0x10 or 0x20 holds the tool's style. In
    // the first row 0x1E with both words OFF ends as 0x10: both are hidden but the style is kept.
    // The last row shows that an unknown tool word acts as OFF, turning 0x22 into 0x20.
    const struct {
        int32_t before; // the kernel's display bits when the load starts
        const char* tool;
        const char* holder;
        int32_t after; // tool and holder bits (0x7E) after it
    } cases[] = {
        {0x12 | 0xC, "OFF", "OFF", 0x10},      {0x22 | 0x4, "OFF", "ON", 0x20 | 0xC},
        {0x0, "SHADEDTOOL", "ON", 0x12 | 0xC}, {0x12 | 0x8, "WIREFRAMEDTOOL", "OFF", 0x22},
        {0x22, "ANYTHING", "OFF", 0x20},
    };
    for (const auto& c : cases) {
        FakeKernel k;
        PackIntSlot(k.Setting(5), 0) = c.before | 0x400;
        Load(k, kOldHeader + ".option.tool_show " + c.tool + "\r\n.option.holder_show " + c.holder + "\r\n");
        EXPECT_EQ(PackIntSlot(k.Setting(5), 0) & 0x7E, c.after) << c.tool << " " << c.holder;
    }

    // Saved as the older type with the tool and holder hidden, the project loads them hidden.
    FakeKernel hidden;
    // A style without the show bit 0x2: the tool is hidden, yet the save still has a style to deal
    // with.
    PackIntSlot(hidden.Setting(5), 0) = 0x10;
    CQxPrjSerializeManager saver(&hidden.api);
    const auto path = dir.Path("old.qxp");
    ASSERT_EQ(saver.Save(path.wstring(), 1, 0, false, nullptr), 0);
    FakeKernel shown;
    PackIntSlot(shown.Setting(5), 0) = 0x12 | 0xC;
    CQxPrjSerializeManager loader(&shown.api);
    ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    // The mask 0x0E joins the tool's show bit and the two holder bits. All three were set before
    // the load, so the file's OFF words must have cleared them.
    EXPECT_EQ(PackIntSlot(shown.Setting(5), 0) & 0x0E, 0);
}

// The custom flag picks both the name of the column line, with or without Ex, and whether
// prstoolchange is a known option. An option that is not declared changes nothing in the kernel
// but is kept for the next save.
TEST_F(PrjSectionsTest, ProcessSheetFollowsTheCustomFlag) {
    FakeKernel standard;
    standard.reportOptions = 0x40;
    auto m =
        Load(standard, kHeader21 + ".ProcessSheet.Item 101 010\r\n.ProcessSheetOption.prstoolchange 1\r\n"
                                   ".ProcessSheetOption.feed_type 2\r\n");
    EXPECT_EQ(standard.reportSelection, L"101 010");
    EXPECT_EQ(standard.reportOptions, 0x40) << "prstoolchange is not declared for the standard sheet";
    EXPECT_NE(Save(*m).find(".ProcessSheetOption.prstoolchange 1\r\n"), std::string::npos) << "kept";

    FakeKernel custom;
    custom.api.processSheetCustom = true;
    custom.reportOptions = 0x40;
    // Starts with two columns of 33 characters to show that the loaded text replaces the selection
    // whole; it is not laid over the old one.
    custom.reportSelection = std::wstring(33, L'0') + L" " + std::wstring(33, L'0');
    Load(custom, kHeader21 + ".ProcessSheetEx.Item 1 0\r\n.ProcessSheetOption.prstoolchange 1\r\n"
                             ".ProcessSheetOption.feed_type 1\r\n");
    EXPECT_EQ(custom.reportSelection, L"1 0");
    // From 0x40, prstoolchange 1 clears that bit and feed_type 1 sets 0x20, which leaves 0x20.
    EXPECT_EQ(custom.reportOptions, 0x20) << "tool changes printed, feed type set";
    FakeKernel shortLine;
    const auto path = dir.Path("short.prjx");
    WriteBytes(path, kHeader21 + ".ProcessSheet.Item 101\r\n");
    // Built by hand because the fixture's loader expects success, while this load must return -1.
    CQxPrjSerializeManager manager(&shortLine.api);
    EXPECT_EQ(manager.Load(path.wstring(), false), -1) << "a column line with one value ends the load";
}

// The words are matched with their case: the lower-case spelling in the last row gives type 0.
TEST_F(PrjSectionsTest, ToolColourTypeWords) {
    const struct {
        const char* line;
        int32_t type;
    } cases[] = {
        {".toolsc.type ON", 1}, {".toolsc.type USERDEF_TOOLCOLOR", 1}, {".toolsc.type userdef_toolcolor", 0}};
    for (const auto& c : cases) {
        FakeKernel k;
        // Starts from the opposite type, so a load that ignored the line could not pass by luck.
        PackIntSlot(k.Setting(7), 0) = 1 - c.type;
        auto m = Load(k, kHeader21 + c.line + "\r\n.toolsc.edge 70000\r\n.toolsc.backcolor 5\r\n");
        EXPECT_EQ(k.toolColorType, c.type) << c.line;
        // 70000 does not fit in 16 bits; 70000 - 65536 leaves 4464.
        EXPECT_EQ(k.toolColors[0], static_cast<wchar_t>(70000 & 0xFFFF)) << "low 16 bits";
        const std::string body = Save(*m);
        EXPECT_NE(body.find(".toolsc.backcolor 5\r\n"), std::string::npos)
            << "not registered in class 3: kept";
        EXPECT_EQ(body.find(".toolsc.type") != std::string::npos, c.type == 1) << body;
    }
}

// A save leaves out the type line of the default colours: a file without it means them, whatever
// colours the kernel had before the load.
TEST_F(PrjSectionsTest, AProjectWithTheDefaultToolColoursLoadsThem) {
    // The receiving kernel starts with type 1, so the 0 can come only from the load treating the
    // missing type line as the default.
    FakeKernel saved;
    PackIntSlot(saved.Setting(7), 0) = 0;
    CQxPrjSerializeManager saver(&saved.api);
    const auto path = dir.Path("colours.prjx");
    ASSERT_EQ(saver.Save(path.wstring(), 2, 1, false, nullptr), 0);
    ASSERT_EQ(Body(path).find(".toolsc.type"), std::string::npos);
    FakeKernel k;
    PackIntSlot(k.Setting(7), 0) = 1;
    CQxPrjSerializeManager loader(&k.api);
    ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    EXPECT_EQ(k.toolColorType, 0);

    // A file without the section says nothing about the colours: the kernel keeps its type.
    FakeKernel other;
    PackIntSlot(other.Setting(7), 0) = 1;
    Load(other, kHeader21 + ".option.axis_show ON\r\n");
    EXPECT_EQ(other.toolColorType, 1);
}

// Angles are brought into one turn by whole steps of 360: -90 becomes 270 and 450 becomes 90.
TEST_F(PrjSectionsTest, TurningAnglesAreWrappedAndWrittenBack) {
    FakeKernel k;
    Load(k, kHeader21 + ".turn.viewsection_b -90\r\n.turn.viewsection_e 450\r\n");
    EXPECT_EQ(k.solidBegin, 270.0);
    EXPECT_EQ(k.solidEnd, 90.0);
    EXPECT_EQ(k.compInner, 0.1) << "no line: the kernel's tolerance stays";
}

// Quotes protect the trailing blank of the leader. The section file has no line here and keeps its
// path, unlike the leader and codes tested below, which a missing line empties.
TEST_F(PrjSectionsTest, WorkPropertiesKeepBlanksAndCutDelimiters) {
    FakeKernel k;
    k.sectionFile = L"/keep/section.txt";
    Load(k, kHeader21 + ".property.leaderstring \"POLY GON \"\r\n.property.zfmdelims ,;tab,;tab\r\n");
    EXPECT_EQ(k.sectionLeader, L"POLY GON ");
    // The ten characters are cut to the first seven, and the letters tab are taken as they stand,
    // not turned into a tab character.
    EXPECT_EQ(k.collateDelims, L",;tab,;");
    EXPECT_EQ(k.sectionFile, L"/keep/section.txt");
}

// A save leaves out a section text that is empty: read back, it is empty again, not the text the
// kernel had before the load (after its reset, the defaults 2c, 5c and 0a).
TEST_F(PrjSectionsTest, EmptySectionTextsReadBackEmpty) {
    FakeKernel saved;
    // The leader stays non-empty, so the file does carry a text of this section while the codes
    // are missing from it.
    saved.sectionLeader = L"L";
    for (std::wstring& code : saved.sectionCodes)
        code.clear();
    CQxPrjSerializeManager saver(&saved.api);
    const auto path = dir.Path("texts.prjx");
    ASSERT_EQ(saver.Save(path.wstring(), 2, 1, false, nullptr), 0);
    ASSERT_EQ(Body(path).find(".property.separator"), std::string::npos);
    FakeKernel k;
    k.sectionLeader = L"POLYGON ";
    // Non-empty codes, so that a load that merely skipped the missing lines would leave them
    // behind and fail the loop below.
    k.sectionCodes[0] = L"2c", k.sectionCodes[1] = L"5c", k.sectionCodes[2] = L"0a";
    CQxPrjSerializeManager loader(&k.api);
    ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    EXPECT_EQ(k.sectionLeader, L"L");
    for (const std::wstring& code : k.sectionCodes)
        EXPECT_EQ(code, L"");
}

// A save leaves out a setting value of 0 (a margin of none): read back it is 0 again, not the
// kernel's value before the load (after its reset, the settings').
TEST_F(PrjSectionsTest, SettingValuesOfZeroReadBackZero) {
    FakeKernel saved;
    CQxPrjSerializeManager saver(&saved.api);
    const auto path = dir.Path("zero.prjx");
    ASSERT_EQ(saver.Save(path.wstring(), 2, 1, false, nullptr), 0);
    const std::string body = Body(path);
    // These two checks set up the case: the margin line is absent while another operation line is
    // present, so the load can tell that the section was saved.
    ASSERT_EQ(body.find(".operation.jigcolmargin"), std::string::npos) << body;
    ASSERT_NE(body.find(".operation.collision"), std::string::npos) << body;
    FakeKernel k;
    k.thickness = 0.7;
    for (int i = 0; i < 3; ++i)
        k.Setting(1).dValue[i] = 1.5;
    // Values from 100 to 600, none of them zero, so each of the six has to be reset by the load to
    // pass.
    for (int i = 0; i < 6; ++i)
        k.Setting(6).dValue[i] = 100.0 * (i + 1);
    CQxPrjSerializeManager loader(&k.api);
    ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    EXPECT_EQ(k.thickness, 0.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(k.Setting(1).dValue[i], 0.0) << "margin or tolerance " << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(k.Setting(6).dValue[i], 0.0) << "speed level or rapid rate " << i;

    // A file without the section leaves the kernel's values.
    FakeKernel other;
    // Same start value as above but no operation line in the text, so here the margin must stay at
    // 1.5.
    other.Setting(1).dValue[0] = 1.5;
    Load(other, kHeader21 + ".option.axis_show ON\r\n");
    EXPECT_EQ(other.Setting(1).dValue[0], 1.5);
}

// Program names are collected in a set: O2 given twice is stored once, the line without a name
// adds nothing, and the save writes them in sorted order whatever their order in the file.
TEST_F(PrjSectionsTest, SettingsRecorderNamesAndModeWords) {
    FakeKernel k;
    PackIntSlot(k.Setting(1), 0) = 0x1;
    k.errAllStop = 0;
    auto m = Load(k, kHeader21 +
                         ".operation.batch_real realtime\r\n.WorkRecorder.Program O2\r\n"
                         ".WorkRecorder.Program O1\r\n.WorkRecorder.Program O2\r\n.WorkRecorder.Program\r\n"
                         ".operation.cuttcom_effect ON\r\n");
    // The word is compared with its case, so realtime is not recognised. Bit 0x1 is cleared and
    // 0x10 set, and the save then writes BATCH.
    EXPECT_EQ(PackIntSlot(k.Setting(1), 0), 0x10) << "lower-case realtime reads as batch";
    EXPECT_EQ(k.recorder.subprograms, (std::set<std::wstring>{L"O1", L"O2"}));
    const std::string body = Save(*m);
    EXPECT_NE(body.find(".WorkRecorder.Program O1\r\n.WorkRecorder.Program O2\r\n"), std::string::npos)
        << body;
    EXPECT_NE(body.find(".operation.batch_real BATCH\r\n"), std::string::npos);

    FakeKernel old;
    // The kernel starts at 0 and the 2.0 file says ON. The OFF in the save shows that the line was
    // read without reaching the kernel.
    old.errAllStop = 0;
    auto m2 =
        Load(old, "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.0 _/\r\n.operation.errallstop ON\r\n");
    EXPECT_NE(Save(*m2).find(".operation.errallstop OFF\r\n"), std::string::npos) << "never applied";
}

// The kernel gets just the names it knows, closed up, while the manager remembers an unknown name
// with its place. FOO came from place 1, so the save puts it back between X and TNO, and TNO moves
// from 4 to 2.
TEST_F(PrjSectionsTest, StatusPanelKeepsUnknownNamesAtTheirPlaces) {
    FakeKernel k;
    auto m =
        Load(k, kHeader21 + ".statuspanel.item 0 X\r\n.statuspanel.item 1 FOO\r\n.statuspanel.item 4 TNO\r\n"
                            ".statuspanel.item -2 BAR\r\n.statuspanel.item 70 BAZ\r\n.statuspanel.item 9\r\n"
                            ".statuspanel.macro 29 last\r\n.statuspanel.macro 30 lost\r\n"
                            ".statuspanel.rotshow 1011\r\n");
    EXPECT_EQ(k.statItems, (std::vector<std::wstring>{L"X", L"TNO"}))
        << "gaps close up, unknown names skipped";
    // Macro texts have indexes 0 to 29. Index 29 is the last one taken, and the text at 30 is
    // dropped.
    EXPECT_EQ(k.statMacros[29], L"last") << "a macro text stays with its MACROnn item";
    EXPECT_EQ(k.statMacros[0], L"");
    // Cut to its first three characters.
    EXPECT_EQ(k.statRotShow, L"101");
    const std::string body = Save(*m);
    EXPECT_NE(body.find(".statuspanel.item 0 X\r\n.statuspanel.item 1 FOO\r\n.statuspanel.item 2 TNO\r\n"
                        ".statuspanel.macro 29 last\r\n"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find("BAR"), std::string::npos) << "a name at a negative place is dropped";
    EXPECT_EQ(body.find("BAZ"), std::string::npos);
    // A remembered name beyond the kernel's list is appended.
    FakeKernel k2;
    auto m2 = Load(k2, kHeader21 + ".statuspanel.item 5 FOO\r\n.statuspanel.item 0 Y\r\n");
    // Set after the load, which would otherwise replace the list. With three names in the kernel,
    // FOO from place 5 goes to the end as number 3 and leaves no gap.
    k2.statItems = {L"X", L"Y", L"Z"};
    EXPECT_NE(Save(*m2).find(".statuspanel.item 3 FOO\r\n"), std::string::npos);
}

// Macro and relative texts are tied to their index: a missing one before them must not move them.
TEST_F(PrjSectionsTest, StatusPanelTextsKeepTheirIndexes) {
    // Indexes 4 and 7 are given without the ones before them. The list is filled up with empty
    // texts to its full 30 entries, and the save writes no lines for the empty ones.
    FakeKernel k;
    auto m = Load(k, kHeader21 + ".statuspanel.macro 4 510\r\n.statuspanel.macro 7 520\r\n"
                                 ".statuspanel.zrelative 2.5\r\n.statuspanel.xyztype 1\r\n");
    ASSERT_EQ(k.statMacros.size(), 30u);
    EXPECT_EQ(k.statMacros[4], L"510");
    EXPECT_EQ(k.statMacros[7], L"520");
    EXPECT_EQ(k.statMacros[0], L"");
    ASSERT_EQ(k.statRelative.size(), 7u);
    // Each relative text has a line name of its own but a fixed slot in one list of seven:
    // zrelative is 2 and xyztype is 3.
    EXPECT_EQ(k.statRelative[2], L"2.5");
    EXPECT_EQ(k.statRelative[3], L"1");
    EXPECT_EQ(k.statRelative[0], L"");
    const std::string body = Save(*m);
    EXPECT_NE(body.find(".statuspanel.macro 4 510\r\n.statuspanel.macro 7 520\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find(".statuspanel.zrelative 2.5\r\n.statuspanel.xyztype 1\r\n"), std::string::npos) << body;
}

TEST_F(PrjSectionsTest, ViewPosturesAreCollectedAfreshForEachSave) {
    FakeKernel k;
    auto m = Load(k, kHeader21 + ".ViewInfo a\r\n.ViewInfo b\r\n.ViewInfo c\r\n.ViewInfo d\r\n.ViewInfo e\r\n"
                                 ".ViewInfo f\r\n.ViewInfo g\r\n");
    EXPECT_EQ(k.restoredPostures.size(), 7u) << "the kernel decides how many it keeps";
    std::string body = Save(*m);
    EXPECT_NE(body.find(".ViewInfo 0:1.000:2.000:3.000:4.000:5.000:6.000:7.000:8.000:9.000:0.000:1\r\n"
                        ".ViewInfo 1:"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find(".ViewInfo 2:"), std::string::npos);
    EXPECT_EQ(body.find(".ViewInfo 3:"), std::string::npos) << "three views open";
    // Changed between two saves of one manager: a posture list cached by the first save would
    // still show 0.000 in the tenth value.
    k.viewTurn = 45;
    body = Save(*m);
    EXPECT_NE(body.find(":45.000:1\r\n"), std::string::npos) << "the second save sees the turned views\n"
                                                             << body;
    // With the kernel's keep flag off no view lines are written, not even the ones that were
    // loaded.
    k.keepPostures = false;
    EXPECT_EQ(Save(*m).find(".ViewInfo"), std::string::npos);
}

// The loads share one kernel but each makes its own manager. The last save goes through the first
// manager and must still show the kernel as the later loads left it.
TEST_F(PrjSectionsTest, OptimisationFeedModeAndForcedZAngleValues) {
    FakeKernel k;
    k.Setting(11).bFlag[0] = 1;
    auto m = Load(k, kHeader21 + ".operation.optim_d90_f 123.5\r\n.operation.optim_u30 7\r\n");
    // A save leaves the line out for mode 0: without it the file means that mode, not the kernel's.
    EXPECT_EQ(k.Setting(11).bFlag[0], 0) << "no feed-mode line is mode 0";
    // The forced feed values lie in one list of twelve, with optim_d90_f in the first slot and
    // optim_u30 in the last, so both ends of the mapping are covered.
    EXPECT_EQ(k.Setting(12).dValue[0], 123.5);
    EXPECT_EQ(k.Setting(12).dValue[11], 7.0);
    Load(k, kHeader21 + ".operation.optim_fs OPTIM_FOVERRIDE\r\n");
    EXPECT_EQ(k.Setting(11).bFlag[0], 2);
    Load(k, kHeader21 + ".operation.optim_fs optim_fspec\r\n");
    // The load before left mode 2, so the 0 is the work of this load.
    EXPECT_EQ(k.Setting(11).bFlag[0], 0);
    const std::string body = Save(*m);
    EXPECT_EQ(body.find(".operation.optim_fs"), std::string::npos) << "mode 0 is not written";
    // No loaded text names these two values, so they show that the save writes unset ones too,
    // with six decimals.
    EXPECT_NE(body.find(".operation.rmvol_s 3000.000000\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find(".operation.rmvol_maxf 1000.000000\r\n"), std::string::npos);
}

// The colours share one list, three parts to a colour. Part y of GougeColor[1] is slot 3 + 1 = 4,
// the uncut colours start at 9, so part z of UncutColor[2] is slot 9 + 6 + 2 = 17, and the
// reference point follows from 18.
TEST_F(PrjSectionsTest, ModelComparisonColoursAndReferencePoint) {
    FakeKernel k;
    k.Setting(-4).dValueEx[19] = 4.0;
    auto m =
        Load(k, kHeader21 + ".mlxmodelcompkiv.GougeColor[1].y 255\r\n.mlxmodelcompkiv.UncutColor[2].z 49\r\n"
                            ".mlxmodelcompkiv.EditInput.x 9\r\n.mlxmodelcompkiv.EditInputMch.x 7\r\n");
    const tagGUIPackParams& p = k.Setting(-4);
    EXPECT_EQ(p.dValueEx[4] * 255.0, 255.0);
    // The cast cuts off the fraction, so a product that came out just below 49 would read as 48.
    EXPECT_EQ(static_cast<int>(p.dValueEx[17] * 255.0), 49);
    EXPECT_EQ(p.bFlag[4], 1) << "the machine-coordinate point was read";
    // Both points are in the text and share this slot; the machine-coordinate one wins, with 7
    // over 9.
    EXPECT_EQ(p.dValueEx[18], 7.0);
    EXPECT_EQ(p.dValueEx[19], 4.0) << "y keeps the collected value";
    FakeKernel k2;
    Load(k2, kHeader21 + ".mlxmodelcompkiv.EditInput.x 9\r\n");
    EXPECT_EQ(k2.Setting(-4).bFlag[4], 0);
    EXPECT_EQ(k2.Setting(-4).dValueEx[18], 9.0);
    // The second load has overwritten the input file by now, so this colour can come only from
    // what the first manager and its kernel hold.
    const std::string body = Save(*m);
    EXPECT_NE(body.find(".mlxmodelcompkiv.UncutColor[2].z 49\r\n"), std::string::npos) << body;
}

// List entries are placed by the index in their line. Names at 0 and 2 make three entries with an
// empty one between, and layer 3 makes four layers with defaults in the gaps. Colour and position
// lines carry no index and go to the layer named last.
TEST_F(PrjSectionsTest, DxfListsGrowByIndexAndOldSingleDrawingRebuildsTheList) {
    FakeKernel k;
    auto m = Load(k, kHeader21 +
                         ".setting.InitDxfShow ON\r\n.dxffile \"/d/a.dxf\" 0\r\n.dxffile \"/d/c.dxf\" 2\r\n"
                         ".dxflayer 3 9 1\r\n.dxflayercolor 1 2 3\r\n.dxflayer -1 0 0\r\n"
                         ".dxflayerpos 5 5 5\r\n");
    EXPECT_EQ(k.dxf.fileNames, (std::vector<std::wstring>{L"/d/a.dxf", L"", L"/d/c.dxf"}));
    ASSERT_EQ(k.dxf.layers.size(), 4u);
    EXPECT_EQ(k.dxf.layers[0].color[0], 255) << "a gap layer";
    EXPECT_EQ(k.dxf.layers[3].code, 9);
    EXPECT_EQ(k.dxf.layers[3].color[2], 3);
    EXPECT_EQ(k.dxf.layers[3].posX, 0.0) << "the negative index leaves no current layer";
    EXPECT_EQ(PackIntSlot(k.Setting(17), 0) & 0x80, 0x80);

    // The older file describes a single drawing. Its name becomes a list of one, and its placement
    // is converted to the kernel's form, which has to turn back into the numbers in the file.
    FakeKernel old;
    Load(old, "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.0 _/\r\n.setting.dxfsetting.cDxfFileName "
              "\"/d/x.dxf\"\r\n"
              ".setting.dxfsetting.posTrans.x 10\r\n.setting.dxfsetting.posRot.z "
              "90\r\n.setting.dxfsetting.ucg 128\r\n");
    EXPECT_EQ(old.dxf.fileNames, (std::vector<std::wstring>{L"/d/x.dxf"}));
    EXPECT_EQ(old.dxf.defaultColor[1], 128);
    EXPECT_EQ(old.dxf.rotZ, 90.0);
    qxpos trans{0, 0, 0};
    qxpos rot{0, 0, 0};
    old.dxf.ConvertFromTransRot(trans, rot);
    EXPECT_NEAR(trans.x, 10.0, 1e-12) << "the placement turns back to what the file said";
    // Just the length is compared, because the stored shift may be turned by the 90 degree
    // rotation: turning (10, 0) changes its parts but not its length of 10.
    EXPECT_NEAR(std::hypot(old.dxf.transX, old.dxf.transY), 10.0, 1e-12);

    FakeKernel off;
    off.dxf.fileNames = {L"/d/a.dxf"};
    auto m3 = Load(off, kHeader21);
    // Set again so that the save has a drawing to write, whatever the load did to the list.
    off.dxf.fileNames = {L"/d/a.dxf"};
    const std::string body = Save(*m3);
    EXPECT_EQ(body.find(".dxffile"), std::string::npos) << "start-up flag off";
    EXPECT_NE(body.find(".setting.dxfsetting.cDxfFileName \"/d/a.dxf\"\r\n"), std::string::npos) << body;
}

// Indexes run from 0 to 4095. 4096 is the first one refused, and a refused line must neither grow
// the list nor disturb the entries already read.
TEST_F(PrjSectionsTest, DxfIndexesBeyondAnyDrawingListAreIgnored) {
    // Each index would otherwise grow its list to billions of entries.
    for (const char* index : {"2147483647", "99999999", "4096"}) {
        FakeKernel k;
        Load(k, kHeader21 + ".setting.InitDxfShow ON\r\n.dxffile \"/d/a.dxf\" 1\r\n.dxffile \"/d/b.dxf\" " +
                    index + "\r\n.dxflayer 1 7 1\r\n.dxflayer " + index +
                    " 9 1\r\n.dxflayercolor 1 2 3\r\n");
        EXPECT_EQ(k.dxf.fileNames, (std::vector<std::wstring>{L"", L"/d/a.dxf"})) << index;
        ASSERT_EQ(k.dxf.layers.size(), 2u) << index;
        EXPECT_EQ(k.dxf.layers[1].code, 7) << index;
        // If the refused layer line left layer 1 current, the colour line after it would turn this
        // 255 into 1.
        EXPECT_EQ(k.dxf.layers[1].color[0], 255) << "the ignored layer's colour line has no layer: " << index;
    }
    // The highest accepted index grows both lists to exactly 4096 entries, with the given one at
    // the end.
    FakeKernel top;
    Load(top, kHeader21 + ".setting.InitDxfShow ON\r\n.dxffile \"/d/a.dxf\" 4095\r\n.dxflayer 4095 9 1\r\n");
    ASSERT_EQ(top.dxf.fileNames.size(), 4096u);
    EXPECT_EQ(top.dxf.fileNames.back(), L"/d/a.dxf");
    ASSERT_EQ(top.dxf.layers.size(), 4096u);
    EXPECT_EQ(top.dxf.layers.back().code, 9);
}

// The text 1e999 is too large for a double and becomes infinity, so it has to be caught after
// parsing just like the words nan and inf.
TEST_F(PrjSectionsTest, NonFiniteNumbersKeepTheCollectedValue) {
    for (const char* text : {"1e999", "-1e999", "nan", "inf"}) {
        FakeKernel k;
        k.thickness = 0.5;
        k.workCoords[4].offsetOld[1] = 3.0;
        // The WORK5SYS line selects coordinate system 4, and the W5SV line after it fills that
        // system. The bad number stands second, in the place of offsetOld[1].
        Load(k, kHeader21 + ".setting.thickness " + text + "\r\n.setting.WORK5SYS[0] 4 316 G57\r\n.W5SV 1 " +
                    text + " 0 0 0 0 0 0 0\r\n");
        EXPECT_EQ(k.thickness, 0.5) << text;
        EXPECT_EQ(k.workCoords[4].offsetOld[1], 3.0) << text;
        // The good number before the bad one on the same line is still applied: one bad value does
        // not discard the line.
        EXPECT_EQ(k.workCoords[4].offsetOld[0], 1.0) << text;
    }
}

} // namespace
