/*
 * Runs the CEnvFile savers against a settings file in a fixture folder and checks what ends up on
 * disk. A test sets fields in the fixture's values, its fake kernel or an add-in fake, builds a
 * CEnvFile from a context pointing at them, calls savers, then looks at the raw bytes or at a flat
 * "Section/Key" map. Tests that also load first put the values back to their defaults, because a
 * load leaves a field alone when its key is absent. Several savers run one after another on the
 * same file, so each must keep what the earlier ones wrote.
 */
#include "SettingsFakes.h"

#include "common/QxXML.h"
#include "platform/Utf8.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <functional>
#include <set>

namespace {

using KeyMap = std::map<std::wstring, std::wstring>; // "Section/Key" -> value

// Flattens the file through the same XML class the settings use, so comparisons ignore layout and
// escaping. Section names keep the spelling found in the file: a section "common" gives keys
// starting with "common/", not "Common/".
KeyMap ReadKeys(const std::filesystem::path& path) {
    CQxXML doc;
    doc.Load(path.wstring().c_str());
    KeyMap keys;
    // GetSectionNames allocates this array and hands it over. The delete[] has to stay after the
    // loop, which still takes names from it while building keys.
    std::wstring* names = nullptr;
    const unsigned count = doc.GetSectionNames(names);
    for (unsigned i = 0; i < count; ++i) {
        XmlSection* section = doc.FindSection(names[i].c_str());
        for (auto* k = section->keys.First(); k; k = section->keys.Next(k))
            keys[names[i] + L"/" + k->value.name] = k->value.value;
    }
    delete[] names;
    return keys;
}

// Collects removed, altered and added keys alike. With {A=1, B=2} before and {A=1, B=3, C=4}
// after, the result is {B, C}. A key rewritten with its old value does not show up.
std::set<std::wstring> ChangedKeys(const KeyMap& before, const KeyMap& after) {
    std::set<std::wstring> changed;
    // The count test comes first because at() throws for a key that was removed.
    for (const auto& [k, v] : before)
        if (!after.count(k) || after.at(k) != v) changed.insert(k);
    // Only additions are left to find here; altered keys went in during the first pass.
    for (const auto& [k, v] : after)
        if (!before.count(k)) changed.insert(k);
    return changed;
}

// One file holding a key of every saver with values no saver writes, plus keys no saver touches.
std::string Fixture() {
    // The odd values make a write visible: PrjNoUpdate holds 7 while the saver writes 0 or 1.
    // WorkScrap, RunTwo, LsStack, EnableHover and VmOptionRender are in no saver's allowed set
    // below, so a change to one of them fails the ownership test.
    return SettingsXml(
        {{"Common",
          {{"PrjNoUpdate", "7"},
           {"TextEditor", "ed"},
           {"NcExt", "old"},
           {"NcEditorFontName", "X"},
           {"NcEditorColorFore03", "5"},
           {"NcPrintFontName", "P"},
           {"NcPrintColumns", "9"},
           {"DxfStdLineWidth", "9"},
           {"ToolNotCont", "1"},
           {"WrkJigLIBMch", "0"},
           {"ScreenShotWidth", "1"},
           {"VmCopySTL", "9"},
           {"VmOptionRender", "99"},
           {"MarkSize", "99"},
           {"MessageOptionToolNumber", "9"},
           {"ToolpathDxfType", "9"},
           {"CutColorbyF_Color_Trial", "9"},
           {"HoleCompTolerance", "9"},
           {"EnableHover", "0"},
           {"LsStack", "3"},
           {"MessAttr-3050", "2"}}},
         {"Vorn", {{"OrderCutHist", "9"}, {"OrderProcess", "9"}, {"BackColorMode", "9"}, {"WorkScrap", "1"}}},
         {"System", {{"RunTwo", "1"}}}});
}

} // namespace

// Fixes the file format itself: declaration, two-space indents, CRLF line ends and key order. Bit
// 0x2 comes out as SaveEachWatch and 0x40 as PrjSaveAbsPath; the other four flags are written as 0
// rather than left out.
TEST(EnvFileSavers, EnvironmentIntoAnEmptyFolderWritesExactlyTheseBytes) {
    EnvFixture f;
    f.values.CommonFlags = 0x2 | 0x40;
    // The ampersand has to reach the file as &amp;amp; or the XML could not be read again.
    f.values.NcExt = L"nc&tap";
    ASSERT_TRUE(CEnvFile(f.Context()).SaveEnvironment());
    EXPECT_EQ(ReadBytes(f.SettingsPath()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                           "<config>\r\n"
                                           "  <Common>\r\n"
                                           "    <PrjNoUpdate>0</PrjNoUpdate>\r\n"
                                           "    <PrjSaveOldType>0</PrjSaveOldType>\r\n"
                                           "    <SaveEachWatch>1</SaveEachWatch>\r\n"
                                           "    <PrjLoadDefault>0</PrjLoadDefault>\r\n"
                                           "    <DisableAnimation>0</DisableAnimation>\r\n"
                                           "    <PrjSaveAbsPath>1</PrjSaveAbsPath>\r\n"
                                           "    <NcExt>nc&amp;tap</NcExt>\r\n"
                                           "  </Common>\r\n"
                                           "</config>\r\n");
}

// Runs each saver alone on a full file and compares the keys before and after. The allowed set is
// an upper limit: a listed key may stay as it was, but a change outside the set fails. A saver
// that gains a key therefore needs it added to its set here.
TEST(EnvFileSavers, EachSaverChangesOnlyItsOwnKeys) {
    // The back colour entry captures this array by reference, so it has to live as long as the
    // table.
    const int16_t colour[3] = {1, 2, 3};
    const struct {
        const char* name;
        // Wrapping the calls gives savers with different parameters one common signature.
        std::function<bool(CEnvFile&)> run;
        std::set<std::wstring> mayChange;
    } savers[] = {
        {"environment",
         [](CEnvFile& e) { return e.SaveEnvironment(); },
         {L"Common/PrjNoUpdate", L"Common/PrjSaveOldType", L"Common/SaveEachWatch", L"Common/PrjLoadDefault",
          L"Common/DisableAnimation", L"Common/PrjSaveAbsPath", L"Common/TextEditor", L"Common/NcExt"}},
        {"cut history",
         [](CEnvFile& e) { return e.SaveCutHistoryReport(); },
         {L"Vorn/OrderCutHist", L"Vorn/DecimalCutHist"}},
        {"process",
         [](CEnvFile& e) { return e.SaveProcessReport(); },
         {L"Vorn/OrderProcess", L"Vorn/DecimalProcess"}},
        {"back colour",
         [&](CEnvFile& e) { return e.SaveBackColor(2, colour, colour, colour); },
         {L"Vorn/BackColorMode", L"Vorn/BackSimpleColor", L"Vorn/BackGradColor1", L"Vorn/BackGradColor2"}},
        {"dxf",
         [](CEnvFile& e) { return e.SaveDxfStd(); },
         {L"Common/DxfStdColor", L"Common/DxfStdLineWidth", L"Common/DxfGravityCoord"}},
        {"tool not cont", [](CEnvFile& e) { return e.SaveToolNotCont(); }, {L"Common/ToolNotCont"}},
        {"library",
         [](CEnvFile& e) { return e.SaveLibrary(); },
         {L"Common/WrkJigLIBMch", L"Common/WrkJigLIBPath"}},
        {"vm",
         [](CEnvFile& e) { return e.SaveVmSettings(); },
         {L"Common/VmCopySTL", L"Common/VmSaveRelPath", L"Common/VmAllCollision", L"Common/VmReplayCount"}},
        {"message options",
         [](CEnvFile& e) { return e.SaveMessageOptions(0x8); },
         {L"Common/MessageOptionToolNumber", L"Common/MessageOptionProgramName",
          L"Common/MessageOptionSequenceName"}},
        {"toolpath dxf",
         [](CEnvFile& e) { return e.SaveToolpathDxf(); },
         {L"Common/ToolpathDxfType", L"Common/ToolpathDxfRapid"}},
        {"cut colour by feed",
         [](CEnvFile& e) { return e.SaveCutColorByFeed(); },
         {L"Common/CutColorbyF_Color_Trial", L"Common/CutColorbyF_Fvalue_Trial",
          L"Common/CutColorbyF_Enable_Trial"}},
        {"hole tolerance",
         [](CEnvFile& e) { return e.SaveHoleCompTolerance(L"0.01"); },
         {L"Common/HoleCompTolerance"}},
        {"view size",
         [](CEnvFile& e) { return e.SaveViewShowSize(); },
         {L"Common/MarkSize", L"Common/PointSize"}},
        {"mess attr", [](CEnvFile& e) { return e.SaveMessAttr(-3050, 1, 1); }, {L"Common/MessAttr-3050"}},
        {"nc print EN", [](CEnvFile& e) { return e.SaveNcPrint(1); },
         [] {
             // Language 1 puts the suffix EN on all thirteen keys. The fixture also holds
             // NcPrintFontName and NcPrintColumns without a suffix, and those must stay untouched.
             std::set<std::wstring> keys;
             for (const wchar_t* k :
                  {L"NcPrintFontName", L"NcPrintFontSize", L"NcPrintColumns", L"NcPrintSpaces",
                   L"NcPrintHeaderL", L"NcPrintHeaderC", L"NcPrintHeaderR", L"NcPrintFooterL",
                   L"NcPrintFooterC", L"NcPrintFooterR", L"NcPrintName", L"NcPrintPageSize",
                   L"NcPrintOrientation"})
                 keys.insert(L"Common/" + std::wstring(k) + L"EN");
             return keys;
         }()},
        {"screenshot",
         [](CEnvFile& e) { return e.SaveScreenShot(0); },
         {L"Common/ScreenShotSaveFormat", L"Common/ScreenShotSaveFolder", L"Common/ScreenShotFileName",
          L"Common/ScreenShotWidth", L"Common/ScreenShotHeight", L"Common/ScreenShotKeepAspectRatio",
          L"Common/ScreenShotClipBoard", L"Common/ScreenShotEachTime", L"Common/ScreenShotBkColorMode",
          L"Common/ScreenShotBkColor"}},
        {"nc editor", [](CEnvFile& e) { return e.SaveNcEditor(0); },
         [] {
             // Language 0 uses the plain names: these four plus nine foreground and nine
             // background colours, 22 keys in all.
             std::set<std::wstring> keys{L"Common/NcEditorFontName", L"Common/NcEditorFontSize",
                                         L"Common/NcEditorShowOption", L"Common/NcEditorFindOption"};
             // The literal 0 in the key name gives two digits, 00 to 08, which holds only while
             // the index stays below 10.
             for (int i = 0; i < 9; ++i) {
                 keys.insert(L"Common/NcEditorColorFore0" + std::to_wstring(i));
                 keys.insert(L"Common/NcEditorColorBack0" + std::to_wstring(i));
             }
             return keys;
         }()},
    };
    for (const auto& s : savers) {
        // A new folder for each saver keeps the changes of one from hiding or causing those of the
        // next.
        EnvFixture f;
        // The fixture file has no WrkJigLIBPath, so this gives the library saver a path that the
        // file does not hold yet.
        f.values.WrkJigLIBPath = L"/lib";
        WriteBytes(f.SettingsPath(), Fixture());
        const KeyMap before = ReadKeys(f.SettingsPath());
        CEnvFile file(f.Context());
        ASSERT_TRUE(s.run(file)) << s.name;
        const std::set<std::wstring> changed = ChangedKeys(before, ReadKeys(f.SettingsPath()));
        // Without this check a saver that returned true and wrote nothing would pass, since an
        // empty set lies within every allowed set.
        EXPECT_FALSE(changed.empty()) << s.name;
        // Reports each stray key by name. Narrowing character by character is enough because these
        // section and key names are ASCII.
        for (const auto& key : changed)
            EXPECT_TRUE(s.mayChange.count(key))
                << s.name << " changed " << std::string(key.begin(), key.end());
    }
}

// Some values are stored by leaving the key out. The first half checks that the savers remove such
// keys, the second that a load after a reset to the defaults gives the same values back.
TEST(EnvFileSavers, ConditionsOfSingleKeys) {
    EnvFixture f;
    WriteBytes(f.SettingsPath(), Fixture());
    f.values.ToolNotCont = 0;
    f.values.WrkJigLIBMch = 1;
    // The all-ones colour is stored as no key, so the 5 that the fixture holds for this slot has
    // to disappear.
    f.values.NcEditorColorFore[3] = 0xFFFFFFFFu;
    CEnvFile file(f.Context());
    ASSERT_TRUE(file.SaveToolNotCont());
    ASSERT_TRUE(file.SaveLibrary());
    ASSERT_TRUE(file.SaveNcEditor(0));
    // Equal second and third arguments remove the key. The two-process test passes 1 and 0, which
    // differ, and there the key is stored.
    ASSERT_TRUE(file.SaveMessAttr(-3050, 4, 4));
    const KeyMap after = ReadKeys(f.SettingsPath());
    // The failure message prints the length of the name, which is enough to tell the four apart:
    // 18, 19, 26 and 20 characters.
    for (const wchar_t* gone : {L"Common/ToolNotCont", L"Common/WrkJigLIBMch", L"Common/NcEditorColorFore03",
                                L"Common/MessAttr-3050"})
        EXPECT_FALSE(after.count(gone)) << std::wstring(gone).size();
    // Memory holds 1 while the file has no key. The load must not turn that into 0, which is why
    // callers set the defaults before loading.
    f.values.ToolNotCont = 1;
    CEnvFile(f.Context()).Load(0);
    EXPECT_EQ(f.values.ToolNotCont, 1) << "a missing key leaves the value";
    // With the defaults in place the missing keys now read as 0 for ToolNotCont and 1 for
    // WrkJigLIBMch, the two values saved above.
    SetDefaultEditorSettings(f.values);
    CEnvFile(f.Context()).Load(0);
    EXPECT_EQ(f.values.ToolNotCont, 0);
    EXPECT_EQ(f.values.WrkJigLIBMch, 1);
}

// The view sizes come from the kernel's parameter group, not from the fixture's values. A failed
// kernel read must make the saver return false and leave the keys of the earlier save in the file.
TEST(EnvFileSavers, KernelValuesAreWrittenAsTheKernelReportsThem) {
    EnvFixture f;
    // PackIntSlot gives a reference into the pack. Slot 0 ends up as MarkSize and slot 1 as
    // PointSize.
    PackIntSlot(f.kernel.group21, 0) = 15;
    PackIntSlot(f.kernel.group21, 1) = 3;
    ASSERT_TRUE(CEnvFile(f.Context()).SaveViewShowSize());
    f.kernel.group21Ok = false;
    EXPECT_FALSE(CEnvFile(f.Context()).SaveViewShowSize());
    const KeyMap keys = ReadKeys(f.SettingsPath());
    EXPECT_EQ(keys.at(L"Common/MarkSize"), L"15");
    EXPECT_EQ(keys.at(L"Common/PointSize"), L"3");
    EXPECT_FALSE(CEnvFile(f.Context()).SaveVmShowSettings()) << "the absent kernel call fails: no rewrite";
}

// Back colour keys belong to the edition section, which is Vorn when Context() gets no argument.
// With 0 the saver still returns true, yet no key may appear, not even under another section.
TEST(EnvFileSavers, EmptyEditionSectionWritesNoEditionKey) {
    EnvFixture f;
    const int16_t c[3] = {1, 2, 3};
    ASSERT_TRUE(CEnvFile(f.Context(0)).SaveBackColor(1, c, c, c));
    EXPECT_TRUE(ReadKeys(f.SettingsPath()).empty());
}

// The saver looks for "Common" and has to find "common". Comparing bytes shows that the new key
// joins the existing section, that the section keeps its spelling and that no second one is added.
TEST(EnvFileSavers, LowerCaseSectionIsUpdatedInPlace) {
    EnvFixture f;
    WriteBytes(f.SettingsPath(), SettingsXml({{"common", {{"NcExt", "a"}}}}));
    f.values.ToolNotCont = 1;
    ASSERT_TRUE(CEnvFile(f.Context()).SaveToolNotCont());
    EXPECT_EQ(ReadBytes(f.SettingsPath()), SettingsXml({{"common", {{"NcExt", "a"}, {"ToolNotCont", "1"}}}}));
}

// Covers two ways a save can be refused, first by the file's own mode and then by the folder's. In
// both the saver returns false and the old bytes remain.
TEST(EnvFileSavers, ReadOnlyFileIsLeftAndReportedAsFailure) {
    EnvFixture f;
    const std::string bytes = Fixture();
    WriteBytes(f.SettingsPath(), bytes);
    std::filesystem::permissions(f.SettingsPath(), std::filesystem::perms::owner_read);
    // Zero would remove the ToolNotCont key that the fixture holds, so a save that went through
    // would change the bytes.
    f.values.ToolNotCont = 0;
    EXPECT_FALSE(CEnvFile(f.Context()).SaveToolNotCont());
    EXPECT_EQ(ReadBytes(f.SettingsPath()), bytes);

    // Root may create files in a folder without write permission, so the second half would prove
    // nothing there. The first half does run for root, whom a read-only mode does not stop from
    // writing; the refusal then has to come from the saver.
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
    // A folder that cannot take the new file: the old one stays whole.
    std::filesystem::permissions(f.SettingsPath(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The file is writable again, so only the folder stands in the way. Execute permission stays
    // on because reading the file inside needs it.
    std::filesystem::permissions(f.folder.data,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(CEnvFile(f.Context()).SaveToolNotCont());
    EXPECT_EQ(ReadBytes(f.SettingsPath()), bytes);
}

// Each save reads the whole file, changes one key and writes the file back. If two processes
// overlapped in that cycle, the later write would drop the other's key, so the cycle has to
// exclude other processes and not just other threads.
TEST(EnvFileSavers, TwoProcessesSavingAtOnceLoseNoKey) {
    EnvFixture f;
    constexpr int kSaves = 200;
    // Builds a new CEnvFile for each key and stops at the first failure, so the result is true
    // only when all 200 saves succeeded.
    const auto saveMany = [&](long first) {
        for (long n = first; n < first + kSaves; ++n)
            if (!CEnvFile(f.Context()).SaveMessAttr(n, 1, 0)) return false;
        return true;
    };
    // The child gets its own copy of the fixture, but both copies name the same file on disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child on the spot. Returning would run the fixture's destructor and the
    // remaining tests a second time, and a normal exit could print buffered output inherited from
    // the parent again.
    if (child == 0) ::_exit(saveMany(100000) ? 0 : 1);
    // The parent uses 200000 to 200199 and the child 100000 to 100199. The ranges do not overlap,
    // so a missing key can only mean a lost update.
    const bool mine = saveMany(200000);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(mine);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal has to
    // stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const KeyMap keys = ReadKeys(f.SettingsPath());
    // Each lookup adds 0 or 1, so a complete file gives 400 and a single lost key gives 399.
    int found = 0;
    for (long n = 0; n < kSaves; ++n)
        found += static_cast<int>(keys.count(L"Common/MessAttr" + std::to_wstring(100000 + n)) +
                                  keys.count(L"Common/MessAttr" + std::to_wstring(200000 + n)));
    EXPECT_EQ(found, 2 * kSaves);
}

namespace {

// Keeps the add-in selection in memory. SaveAddIns gets its names from here, and a load delivers
// the stored folder and names through the setters.
class AddIns : public AddInSelection {
public:
    std::wstring path;
    // Keyed by a single bit per add-in kind: the test below finds 0x1 under AddInLoadNCx64U, 0x8
    // under AddInSavePRJx64U and 0x800 under AddInSaveDXFx64U.
    std::map<unsigned, std::wstring> chosen;
    void SetAddInsPath(const std::wstring& folder) override { path = folder; }
    // Empty names are recorded too, so a test can tell a kind that was reported as empty from one
    // that was not reported.
    void SetSelectedAddIn(unsigned bit, const std::wstring& name) override { chosen[bit] = name; }
    // Looking before indexing keeps a query from inserting an empty entry into the map.
    std::wstring GetSelectedAddIn(unsigned bit) override { return chosen.count(bit) ? chosen[bit] : L""; }
};

} // namespace

// The folder is stored in Common while the chosen names go to the edition section, so one save
// writes to two sections.
TEST(EnvFileSavers, AddInsRoundTripInTheEditionSection) {
    EnvFixture f;
    AddIns addIns;
    EnvFileContext context = f.Context();
    EXPECT_FALSE(CEnvFile(context).SaveAddIns(L"/x")) << "no add-in manager";
    context.addIns = &addIns;
    addIns.chosen[0x1] = L"ncreader";
    addIns.chosen[0x800] = L"dxfwriter";
    ASSERT_TRUE(CEnvFile(context).SaveAddIns(L"/addins"));
    KeyMap keys = ReadKeys(f.SettingsPath());
    EXPECT_EQ(keys.at(L"Common/AddInsPath"), L"/addins");
    EXPECT_EQ(keys.at(L"Vorn/AddInLoadNCx64U"), L"ncreader");
    EXPECT_EQ(keys.at(L"Vorn/AddInSaveDXFx64U"), L"dxfwriter");
    // One path and two names: kinds without a selection must not leave empty keys behind.
    EXPECT_EQ(keys.size(), 3u);
    // An empty folder deletes AddInsPath instead of storing an empty text, which takes the file
    // from three keys to two.
    ASSERT_TRUE(CEnvFile(context).SaveAddIns(L""));
    keys = ReadKeys(f.SettingsPath());
    EXPECT_FALSE(keys.count(L"Common/AddInsPath"));
    EXPECT_EQ(keys.size(), 2u) << "an empty folder leaves the chosen add-ins";

    // A second, empty fake takes the load, so the names chosen above cannot be mistaken for loaded
    // ones.
    AddIns loaded;
    context.addIns = &loaded;
    WriteBytes(f.SettingsPath(),
               SettingsXml({{"Common", {{"AddInsPath", "/a"}}}, {"Vorn", {{"AddInSavePRJx64U", "p"}}}}));
    CEnvFile(context).Load(0);
    EXPECT_EQ(loaded.path, L"/a");
    EXPECT_EQ(loaded.chosen.at(0x8), L"p");
    // No key is stored for bit 0x1, yet the load must still report it with an empty name; at()
    // would throw if it had been skipped.
    EXPECT_EQ(loaded.chosen.at(0x1), L"");
}

// Language 2 selects the keys ending in ZH and the separate field NcEditorFontNameZh. The plain
// font name was not saved, so after the reset it stays at the default Terminal and not at Courier.
TEST(EnvFileSavers, LanguageSuffixChoosesTheKeys) {
    EnvFixture f;
    f.values.NcEditorFontNameZh = L"SimSun";
    f.values.NcEditorFontName = L"Courier";
    ASSERT_TRUE(CEnvFile(f.Context()).SaveNcEditor(2));
    EXPECT_EQ(ReadKeys(f.SettingsPath()).at(L"Common/NcEditorFontNameZH"), L"SimSun");
    SetDefaultEditorSettings(f.values);
    CEnvFile(f.Context()).Load(2);
    EXPECT_EQ(f.values.NcEditorFontNameZh, L"SimSun");
    EXPECT_EQ(f.values.NcEditorFontName, L"Terminal");
}

// Every value a saver writes, set away from its start-up default, comes back from a fresh load.
TEST(EnvFileSavers, EveryValueAwayFromItsDefaultSurvivesSaveAndLoad) {
    EnvFixture f;
    // Context() hands the savers these same values, so what is set through v is what they write
    // and what a later load fills.
    EnvValues& v = f.values;
    v.CommonFlags = 0x1 | 0x4 | 0x8 | 0x20 | 0x40 | 0x80; // SaveEachWatch (default on) off
    v.TextEditor = L"/usr/bin/ed it";
    // Contains the five characters XML treats specially, so a slip in escaping or unescaping shows
    // up as a difference.
    v.NcExt = L"nc;tap&<x>'\"";
    v.NcEditorFontName = L"Mono";
    v.NcEditorFontNameZh = L"Song";
    v.NcEditorFontSize = 24;
    for (int i = 0; i < 9; ++i) {
        // Each slot gets its own colour, from 0x010203 for slot 0 to 0x09121B for slot 8, so
        // swapped slots are noticed.
        v.NcEditorColorFore[i] = 0x010203u * static_cast<uint32_t>(i + 1);
        // Values from 0x80000000 up need the top bit, which must survive the trip through decimal
        // text. They stay clear of 0xFFFFFFFF, which is stored as no key.
        v.NcEditorColorBack[i] = 0x80000000u + static_cast<uint32_t>(i);
    }
    v.NcEditorShowOption = 0;
    v.NcEditorFindOption = 7;
    v.NcPrintFontName = L"Courier";
    v.NcPrintFontSize = 13;
    v.NcPrintColumns = 4;
    v.NcPrintSpaces = L"1:2:3:4:5:6";
    for (int i = 0; i < 3; ++i) {
        v.NcPrintHeader[i] = L"head " + std::to_wstring(i) + L" &p";
        v.NcPrintFooter[i] = L"foot<" + std::to_wstring(i) + L">";
    }
    v.NcPrintName = L"Office printer";
    v.NcPrintPageSize = 118;
    v.NcPrintOrientation = 2;
    v.ScreenShotSaveFormat = 3;
    v.ScreenShotSaveFolder = L"/tmp/shots";
    v.ScreenShotFileName = L"Shot_%d";
    v.ScreenShotWidth = 640;
    v.ScreenShotHeight = 480;
    v.ScreenShotFlags = 0x2 | 0x4 | 0x8; // keep-aspect (default on) off
    v.ScreenShotBkColor = 0x123456;
    // 1 here and 0 for WrkJigLIBMch are the values that get a key; their defaults are stored by
    // removing it.
    v.ToolNotCont = 1;
    v.WrkJigLIBMch = 0;
    v.WrkJigLIBPath = L"/srv/jigs";
    v.VmFlags = 0x1; // relative paths (default on) off
    v.ToolpathDxfRapid = 0;
    v.ToolpathDxfType = 2;
    // This has to be a copy, because v itself is reset and loaded over further down.
    const EnvValues saved = v;

    ASSERT_TRUE(CEnvFile(f.Context()).SaveEnvironment());
    ASSERT_TRUE(CEnvFile(f.Context()).SaveNcEditor(0));
    // The second call stores the ZH font name, which the call with language 0 does not cover.
    ASSERT_TRUE(CEnvFile(f.Context()).SaveNcEditor(2));
    ASSERT_TRUE(CEnvFile(f.Context()).SaveNcPrint(0));
    ASSERT_TRUE(CEnvFile(f.Context()).SaveScreenShot(0));
    ASSERT_TRUE(CEnvFile(f.Context()).SaveToolNotCont());
    ASSERT_TRUE(CEnvFile(f.Context()).SaveLibrary());
    ASSERT_TRUE(CEnvFile(f.Context()).SaveVmSettings());
    ASSERT_TRUE(CEnvFile(f.Context()).SaveToolpathDxf());

    // Without the reset a key that was lost on the way would go unnoticed: the load would leave
    // the old value in place and the comparison would still hold.
    SetDefaultEditorSettings(v);
    ASSERT_TRUE(CEnvFile(f.Context()).Load(0));
    EXPECT_EQ(v.CommonFlags, saved.CommonFlags);
    EXPECT_EQ(v.TextEditor, saved.TextEditor);
    EXPECT_EQ(v.NcExt, saved.NcExt);
    EXPECT_EQ(v.NcEditorFontName, saved.NcEditorFontName);
    EXPECT_EQ(v.NcEditorFontSize, saved.NcEditorFontSize);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(v.NcEditorColorFore[i], saved.NcEditorColorFore[i]) << i;
        EXPECT_EQ(v.NcEditorColorBack[i], saved.NcEditorColorBack[i]) << i;
    }
    EXPECT_EQ(v.NcEditorShowOption, saved.NcEditorShowOption);
    EXPECT_EQ(v.NcEditorFindOption, saved.NcEditorFindOption);
    EXPECT_EQ(v.NcPrintFontName, saved.NcPrintFontName);
    EXPECT_EQ(v.NcPrintFontSize, saved.NcPrintFontSize);
    EXPECT_EQ(v.NcPrintColumns, saved.NcPrintColumns);
    EXPECT_EQ(v.NcPrintSpaces, saved.NcPrintSpaces);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v.NcPrintHeader[i], saved.NcPrintHeader[i]);
        EXPECT_EQ(v.NcPrintFooter[i], saved.NcPrintFooter[i]);
    }
    EXPECT_EQ(v.NcPrintName, saved.NcPrintName);
    EXPECT_EQ(v.NcPrintPageSize, saved.NcPrintPageSize);
    EXPECT_EQ(v.NcPrintOrientation, saved.NcPrintOrientation);
    EXPECT_EQ(v.ScreenShotSaveFormat, saved.ScreenShotSaveFormat);
    EXPECT_EQ(v.ScreenShotSaveFolder, saved.ScreenShotSaveFolder);
    EXPECT_EQ(v.ScreenShotFileName, saved.ScreenShotFileName);
    EXPECT_EQ(v.ScreenShotWidth, saved.ScreenShotWidth);
    EXPECT_EQ(v.ScreenShotHeight, saved.ScreenShotHeight);
    EXPECT_EQ(v.ScreenShotFlags, saved.ScreenShotFlags);
    EXPECT_EQ(v.ScreenShotBkColor, saved.ScreenShotBkColor);
    EXPECT_EQ(v.ToolNotCont, saved.ToolNotCont);
    EXPECT_EQ(v.WrkJigLIBMch, saved.WrkJigLIBMch);
    EXPECT_EQ(v.WrkJigLIBPath, saved.WrkJigLIBPath);
    EXPECT_EQ(v.VmFlags, saved.VmFlags);
    EXPECT_EQ(v.ToolpathDxfRapid, saved.ToolpathDxfRapid);
    EXPECT_EQ(v.ToolpathDxfType, saved.ToolpathDxfType);

    // The ZH font name is read only with language 2, so it takes a second reset and load.
    SetDefaultEditorSettings(v);
    ASSERT_TRUE(CEnvFile(f.Context()).Load(2));
    EXPECT_EQ(v.NcEditorFontNameZh, saved.NcEditorFontNameZh);
}

// A Linux file name that is not UTF-8 reaches the settings as byte escapes (U+DC80..U+DCFF). Written
// as U+FFFD such a path named another file at the next start; kept back, the user's choice was lost.
// The savers store it, the file stays UTF-8, and the next load gives the same names back.
TEST(EnvFileSavers, PathsWithFileNameByteEscapesAreStoredAndLoadedBack) {
    EnvFixture f;
    AddIns addIns;
    EnvFileContext context = f.Context();
    context.addIns = &addIns;
    // Seeding old paths makes a saver that held a value back visible, since the old text would
    // then come back from the load.
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common",
                                               {{"TextEditor", "/usr/bin/old"},
                                                {"NcExt", "nc"},
                                                {"WrkJigLIBPath", "/old/lib"},
                                                {"AddInsPath", "/old/addins"}}}}));
    // Each escape is 0xDC00 plus the raw byte, so \xDCFF stands for byte 0xFF. A hex escape in a
    // literal runs on through hex digits, so the character after it must not be one; here it is a
    // slash, the letter i or the end.
    const std::wstring editor = L"/opt/\xDCFF/ed", library = L"/lib/\xDC81", folder = L"/add\xDCE9ins";
    f.values.CommonFlags = 0x4;
    f.values.TextEditor = editor;
    f.values.NcExt = L"tap";
    f.values.WrkJigLIBMch = 0;
    f.values.WrkJigLIBPath = library;
    f.values.ScreenShotSaveFolder = L"/shots/\xDC8E\xDCA9";
    addIns.chosen[0x1] = L"ncreader";
    EXPECT_TRUE(CEnvFile(context).SaveEnvironment());
    EXPECT_TRUE(CEnvFile(context).SaveLibrary());
    EXPECT_TRUE(CEnvFile(context).SaveAddIns(folder));
    EXPECT_TRUE(CEnvFile(context).SaveScreenShot(0));
    const std::string bytes = ReadBytes(f.SettingsPath());
    EXPECT_EQ(bytes.find("\xEF\xBF\xBD"), std::string::npos) << "no U+FFFD written";
    std::wstring wide;
    // Neither a bare byte 0xFF nor a lone surrogate encoded in three bytes is valid UTF-8, so the
    // savers have to spell the escapes in some other way.
    EXPECT_TRUE(platform::WideFromUtf8Strict(bytes, wide)) << "the file stays UTF-8";
    const KeyMap keys = ReadKeys(f.SettingsPath());
    EXPECT_EQ(keys.at(L"Common/NcExt"), L"tap");
    EXPECT_EQ(keys.at(L"Common/WrkJigLIBMch"), L"0");
    EXPECT_EQ(keys.at(L"Vorn/AddInLoadNCx64U"), L"ncreader");

    // Separate values and a separate add-in fake receive the load; only the settings file is
    // shared, so a match can come from nowhere else.
    EnvValues loaded;
    SetDefaultEditorSettings(loaded);
    AddIns loadedAddIns;
    EnvFileContext reading = f.Context();
    reading.values = &loaded;
    reading.addIns = &loadedAddIns;
    ASSERT_TRUE(CEnvFile(reading).Load(0));
    EXPECT_EQ(loaded.TextEditor, editor);
    EXPECT_EQ(loaded.WrkJigLIBPath, library);
    EXPECT_EQ(loaded.ScreenShotSaveFolder, f.values.ScreenShotSaveFolder);
    EXPECT_EQ(loadedAddIns.path, folder);

    // A value beyond U+10FFFF is no text at all: its stored key stays and the saver says so.
    f.values.NcExt = std::wstring(L"t") + static_cast<wchar_t>(0x110000);
    // wchar_t has 32 bits on Linux, so 0x110000, the first number past the Unicode range, fits
    // into one character and reaches the saver.
    EXPECT_FALSE(CEnvFile(context).SaveEnvironment());
    EXPECT_EQ(ReadKeys(f.SettingsPath()).at(L"Common/NcExt"), L"tap");
    EXPECT_EQ(ReadKeys(f.SettingsPath()).at(L"Common/TextEditor"), editor);
}
