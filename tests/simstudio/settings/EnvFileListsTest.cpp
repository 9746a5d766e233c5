/*
 * Exercises the numbered lists of the settings file through CEnvFile: cut colours, message
 * attributes, stored views and text import formats. Loading tests write XML into the fixture's
 * folder, call Load and then look at the object's members, the fake kernel's calls and packs, or
 * the format store. Saving tests go the other way and search the written bytes. The fixture's
 * kernel supplies the defaults and the lists to save, so it has to be filled before the call that
 * reads it.
 */
#include "SettingsFakes.h"

#include "simstudio/settings/TextInputFormats.h"

#include <cwchar>
#include <memory>

namespace {

// In-memory target for the import formats, handed over through the context's textInput pointer.
// The kind indexes the array directly, so it must be 0 (OFFSET) or 1 (COORD).
class FormatStore : public TextInputFormatStore {
public:
    std::vector<TextInputFormat> lists[2];
    void ClearFormats(int kind) override { lists[kind].clear(); }
    void AddFormat(int kind, const TextInputFormat& f) override { lists[kind].push_back(f); }
    const std::vector<TextInputFormat>& Formats(int kind) const override { return lists[kind]; }
};

} // namespace

TEST(EnvFileLists, CutColoursOverDefaults) {
    // The first field is the low byte: 0:128:255 gives 255 * 65536 + 128 * 256 + 0 = 0xFF8000. A
    // field keeps its low eight bits, so 300 becomes 300 - 256 = 44. Two fields are too few and
    // leave the default, while the empty field in 1::2:3 is skipped, which leaves 1, 2 and 3.
    const struct {
        const char* value;
        uint32_t expected; // at position 4
    } cases[] = {{"0:128:255", 0xFF8000u}, {"300:0:0", 44u}, {"0:128", 0x010203u * 5}, {"1::2:3", 0x030201u}};
    for (const auto& c : cases) {
        EnvFixture f;
        WriteBytes(f.SettingsPath(), SettingsXml({{"Common", {{"CutColor005", c.value}}}}));
        CEnvFile file(f.Context());
        ASSERT_TRUE(file.Load(0));
        // The file names one colour, yet the list has the full length of the defaults. Entry names
        // count from one, so CutColor005 lands at index 4 and index 3 must still hold its default,
        // 4 * 0x010203.
        ASSERT_EQ(file.m_cutColors.size(), 120u) << c.value;
        EXPECT_EQ(file.m_cutColors[4], c.expected) << c.value;
        EXPECT_EQ(file.m_cutColors[3], 0x010203u * 4) << c.value;
        ASSERT_TRUE(file.ApplyCutColors());
        EXPECT_EQ(PackColorCount(f.kernel.packs["cutcolor"]), 120);
        EXPECT_EQ(f.kernel.packs["cutcolor"].crColor[4], c.expected);
    }
}

// The kernel's defaults set the length of the list. Without them there is nothing to lay stored
// colours over, so applying and saving both report false, even when the caller passes colours.
TEST(EnvFileLists, NoDefaultsNoColours) {
    EnvFixture f;
    f.kernel.defaultCutColors.clear();
    CEnvFile file(f.Context());
    file.Load(0);
    EXPECT_TRUE(file.m_cutColors.empty());
    EXPECT_FALSE(file.ApplyCutColors());
    EXPECT_FALSE(file.SaveCutColors({1, 2, 3}, false));
}

TEST(EnvFileLists, SavingCutColours) {
    EnvFixture f;
    CEnvFile file(f.Context());
    std::vector<uint32_t> colours = f.kernel.defaultCutColors;
    // With the flag false only colours that differ from the defaults are written. An unchanged
    // list therefore leaves no CutColor entry, and changing index 4 produces exactly one,
    // CutColor005.
    ASSERT_TRUE(file.SaveCutColors(colours, false));
    EXPECT_EQ(ReadBytes(f.SettingsPath()).find("CutColor"), std::string::npos);
    colours[4] = 0xFF8000;
    ASSERT_TRUE(file.SaveCutColors(colours, false));
    EXPECT_EQ(ReadBytes(f.SettingsPath()), SettingsXml({{"Common", {{"CutColor005", "0:128:255"}}}}));
    // Root name and path are replaced on the same object to turn the save into an export. With the
    // flag true, colours equal to their defaults are written too, and the numbering ends with the
    // list passed in: ten colours give 001 to 010.
    file.m_rootName = L"CutColorSetting";
    file.m_path = f.folder.Folder() + L"export.xml";
    ASSERT_TRUE(file.SaveCutColors(std::vector<uint32_t>(colours.begin(), colours.begin() + 10), true));
    const std::string exported = ReadBytes(f.folder.File("export.xml"));
    EXPECT_NE(exported.find("<CutColorSetting>\r\n"), std::string::npos);
    EXPECT_NE(exported.find("<CutColor010>"), std::string::npos);
    EXPECT_EQ(exported.find("<CutColor011>"), std::string::npos);
}

TEST(EnvFileLists, MessageAttributes) {
    EnvFixture f;
    f.kernel.messAttrs = {{-3050, 1, 1, 0}, {-3051, 2, 2, 0}};
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common", {{"MessAttr-3050", "3"}}}}));
    CEnvFile file(f.Context());
    file.Load(0);
    EXPECT_TRUE(f.kernel.Called("guiSetDefaultMessSetting()"));
    // Only the attribute with a stored entry gets a setting; -3051 is known to the kernel but
    // absent from the file, so it must not appear here.
    EXPECT_EQ(f.kernel.messSettings, (std::map<long, long>{{-3050, 3}}));
    // Equal second and third arguments, 1 and 1, remove the entry that was stored. Below, 0
    // against 2 differs and is written as 0, so a zero value is not mistaken for nothing to store.
    ASSERT_TRUE(file.SaveMessAttr(-3050, 1, 1));
    EXPECT_EQ(ReadBytes(f.SettingsPath()).find("MessAttr"), std::string::npos);
    ASSERT_TRUE(file.SaveMessAttr(-3051, 0, 2));
    EXPECT_NE(ReadBytes(f.SettingsPath()).find("<MessAttr-3051>0</MessAttr-3051>"), std::string::npos);
}

TEST(EnvFileLists, StoredViews) {
    EnvFixture f;
    WriteBytes(
        f.SettingsPath(),
        SettingsXml({{"Vorn", {{"UserViewName3", "top"}, {"UserView3", "1:2"}, {"UserViewName4", "no data"}}},
                     {"Kiv", {{"UserViewName5", "x"}, {"UserView5", "1:2"}}}}));
    CEnvFile(f.Context()).Load(0);
    // A view needs both its name and its data: number 4 has only a name and is passed over. Number
    // 5 is complete but sits in another edition's section.
    EXPECT_TRUE(f.kernel.Called("guiSetPstInfo(3)"));
    EXPECT_FALSE(f.kernel.Called("guiSetPstInfo(4)"));
    EXPECT_FALSE(f.kernel.Called("guiSetPstInfo(5)"));

    auto views = std::make_unique<KernelCalls::PstInfos>();
    views->entry[7].flags = 0x10000000;
    std::wcscpy(views->entry[7].name, L"side");
    std::wcscpy(views->data[7], L"1:0.000:1.000:2.000:3.000:4.000:5.000:6.000:7.000:8.000:9.000:1");
    // The fake holds a plain pointer, so the views stay owned by this test and must outlive the
    // save that reads them.
    f.kernel.views = views.get();
    ASSERT_TRUE(CEnvFile(f.Context()).SaveUserViews());
    const std::string bytes = ReadBytes(f.SettingsPath());
    EXPECT_NE(bytes.find("<UserViewName7>side</UserViewName7>"), std::string::npos);
    EXPECT_EQ(bytes.find("UserViewName3"), std::string::npos) << "the kernel's list replaces the stored one";
    EXPECT_NE(bytes.find("<UserViewName5>x</UserViewName5>"), std::string::npos)
        << "another edition's views stay";
    // No list from the kernel is a failure, not an empty list: treating it as empty would delete
    // the stored views, so the file has to stay as it was.
    f.kernel.views = nullptr;
    EXPECT_FALSE(CEnvFile(f.Context()).SaveUserViews());
    EXPECT_EQ(ReadBytes(f.SettingsPath()), bytes);
}

TEST(EnvFileLists, TextImportExpressionsKeepTheirOwnItems) {
    EnvFixture f;
    FormatStore store;
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common",
                                               {{"TextInputType1", "OFFSET"},
                                                {"TextInputItem1", "OFFSETNUMBER:X:FOO:Y"},
                                                {"TextInputItemExpression1", ":a:b:c"},
                                                {"TextInputCsv1", "2"},
                                                {"TextInputDelimiter1", "COMMA"},
                                                {"TextInputQuotation1", "'x"},
                                                {"TextInputType2", "COORD"},
                                                {"TextInputItem2", "OFFSETNUMBER::"},
                                                {"TextInputDelimiter2", "PIPE"},
                                                {"TextInputType4", "COORD"}}}}));
    EnvFileContext context = f.Context();
    context.textInput = &store;
    CEnvFile(context).Load(0);
    ASSERT_EQ(store.lists[0].size(), 1u);
    ASSERT_EQ(store.lists[1].size(), 1u) << "format 4 lies beyond the gap";
    const TextInputFormat& first = store.lists[0][0];
    // Items and expressions are paired by position before unknown names are dropped. FOO
    // disappears together with its expression b, so Y still gets c. The leading colon stands for
    // an empty first expression; skipping it would shift a onto the first item.
    ASSERT_EQ(first.items.size(), 3u);
    EXPECT_EQ(first.items[0].kind, 1);
    EXPECT_EQ(first.items[0].expression, L"");
    EXPECT_EQ(first.items[1].kind, 5);
    EXPECT_EQ(first.items[1].expression, L"a");
    EXPECT_EQ(first.items[2].kind, 6);
    EXPECT_EQ(first.items[2].expression, L"c");
    // A TextInputCsv1 of 2 still ends as fixed width, and only the first character of the
    // quotation text is kept.
    EXPECT_EQ(first.fixedWidth, 1);
    EXPECT_EQ(first.delimiter, 1);
    EXPECT_EQ(first.quotation, L'\'');
    const TextInputFormat& second = store.lists[1][0];
    // The empty names after OFFSETNUMBER add no items. The unknown delimiter PIPE gives 0, and a
    // missing quotation entry gives the null character.
    EXPECT_EQ(second.items.size(), 1u);
    EXPECT_EQ(second.delimiter, 0);
    EXPECT_EQ(second.quotation, L'\0');
}

TEST(EnvFileLists, TextImportFormatsSavedInKindOrder) {
    EnvFixture f;
    FormatStore store;
    TextInputFormat offset;
    offset.name = L"o";
    offset.items = {{1, L""}, {5, L""}};
    TextInputFormat coord;
    coord.name = L"c";
    coord.fixedWidth = 1;
    coord.quotation = L'\0';
    coord.items = {{4, L""}, {5, L"*2"}};
    // Numbers run through both kinds in one sequence: the two OFFSET formats take 1 and 2, and
    // COORD takes 3.
    store.lists[0] = {offset, offset};
    store.lists[1] = {coord};
    WriteBytes(f.SettingsPath(),
               SettingsXml({{"Common",
                             {{"TextInputType4", "COORD"}, {"TextInputName4", "old"}, {"NcExt", "keep"}}}}));
    EnvFileContext context = f.Context();
    context.textInput = &store;
    ASSERT_TRUE(CEnvFile(context).SaveTextInputFormats());
    std::string bytes = ReadBytes(f.SettingsPath());
    EXPECT_NE(bytes.find("<TextInputType1>OFFSET</TextInputType1>"), std::string::npos);
    EXPECT_NE(bytes.find("<TextInputType3>COORD</TextInputType3>"), std::string::npos);
    // The stored flag is the reverse of the member: fixedWidth 1 is written as TextInputCsv 0.
    EXPECT_NE(bytes.find("<TextInputCsv3>0</TextInputCsv3>"), std::string::npos);
    // The empty first expression is kept as a leading colon so that *2 stays with the second item.
    // When all expressions are empty, as in format 1, the entry is left out altogether, and so is
    // a null quotation character.
    EXPECT_NE(bytes.find("<TextInputItemExpression3>:*2</TextInputItemExpression3>"), std::string::npos);
    EXPECT_EQ(bytes.find("TextInputItemExpression1"), std::string::npos);
    EXPECT_EQ(bytes.find("TextInputQuotation3"), std::string::npos);
    EXPECT_NE(bytes.find("<TextInputQuotation1>&quot;</TextInputQuotation1>"), std::string::npos);
    // Saving fewer formats renumbers the rest from 1 and must remove the higher numbers, or the
    // next load would read stale formats. Unrelated keys such as NcExt survive.
    store.lists[0].clear();
    ASSERT_TRUE(CEnvFile(context).SaveTextInputFormats());
    bytes = ReadBytes(f.SettingsPath());
    EXPECT_NE(bytes.find("<TextInputType1>COORD</TextInputType1>"), std::string::npos);
    EXPECT_EQ(bytes.find("TextInputType2"), std::string::npos);
    EXPECT_EQ(bytes.find("TextInputName3"), std::string::npos);
    EXPECT_NE(bytes.find("<NcExt>keep</NcExt>"), std::string::npos);
}
