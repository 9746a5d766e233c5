/*
 * Checks where CEnvFile looks for its settings: the file name for a kernel version, the section
 * for the edition flags, and the takeover of an older version's file. MigrateOldFile only acts
 * when nothing exists at the current path, and it copies bytes without parsing them, which is why
 * plain words serve as file contents here.
 */
#include "SettingsFakes.h"

TEST(EnvFileLocation, FileNamePerKernelVersion) {
    // The year is not a fixed distance from the version: 22 + 1998 = 2020, 21 + 1997 = 2018, 17 +
    // 1995 = 2012. Version 15 has no year and its number is padded with two blanks.
    const struct {
        int version;
        const wchar_t* name;
    } cases[] = {{27, L"simstudio2025.xml"}, {22, L"simstudio2020.xml"}, {21, L"simstudio2018.xml"},
                 {18, L"simstudio2015.xml"}, {17, L"simstudio2012.xml"}, {16, L"simstudio2011.xml"},
                 {15, L"simstudio  15.xml"}};
    for (const auto& c : cases)
        EXPECT_EQ(CEnvFile::FileNameForVersion(c.version), c.name) << c.version;
}

TEST(EnvFileLocation, PathAndEditionSection) {
    EnvFixture f;
    // The version has to be set before the object is built, because path and section are read
    // straight after construction.
    f.kernel.version = 21;
    CEnvFile file(f.Context(0x10));
    EXPECT_EQ(file.m_path, f.folder.Folder() + L"simstudio2018.xml");
    EXPECT_EQ(file.m_editionSection, L"Kiv");
    const struct {
        uint32_t flags;
        const wchar_t* section;
    } cases[] = {{0x20, L"Vorn"}, {0x8 | 0x4, L"Turn"}, {0x4 | 0x1, L"Tool"},
                 {0x1, L"Solid"}, {0x2, L"Tirso"},      {0, L""}};
    for (const auto& c : cases)
        EXPECT_EQ(CEnvFile(f.Context(c.flags)).m_editionSection, c.section);
}

TEST(EnvFileLocation, NewestOlderVersionIsCopiedByteForByte) {
    EnvFixture f;
    // The text after the root element would be lost if the file were parsed and written again, so
    // it proves a plain copy.
    const std::string v26 = SettingsXml({{"Common", {{"NcExt", "nc26"}}}}) + "tail\r\n";
    WriteBytes(f.folder.File("simstudio2024.xml"), v26);
    WriteBytes(f.folder.File("simstudio2023.xml"), SettingsXml({{"Common", {{"NcExt", "nc25"}}}}));
    CEnvFile file(f.Context());
    file.MigrateOldFile();
    EXPECT_EQ(ReadBytes(f.SettingsPath()), v26);
    // No temporary copy is left beside it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(f.folder.data))
        entries += e.path().filename().string().rfind("simstudio", 0) == 0 ? 1 : 0;
    // Two old files and the new one; a leftover whose name begins with simstudio would make four.
    EXPECT_EQ(entries, 3);
}

TEST(EnvFileLocation, OldestFileComesFromTheOlderMakerFolder) {
    EnvFixture f;
    const auto older = f.folder.root / "Orvane Products" / "MILVOX";
    std::filesystem::create_directories(older);
    WriteBytes(older / "simstudio14.xml", "fourteen");
    CEnvFile file(f.Context());
    file.MigrateOldFile();
    EXPECT_FALSE(std::filesystem::exists(f.SettingsPath())) << "simstudio14.xml is never considered";
    WriteBytes(older / "simstudio15.xml", "fifteen");
    // The first call found nothing and created nothing, so the same object can try again.
    file.MigrateOldFile();
    EXPECT_EQ(ReadBytes(f.SettingsPath()), "fifteen");
}

TEST(EnvFileLocation, ExistingFileIsNeverReplaced) {
    EnvFixture f;
    // Even an empty file counts as existing and blocks the copy.
    WriteBytes(f.SettingsPath(), "");
    WriteBytes(f.folder.File("simstudio2024.xml"), "older");
    CEnvFile(f.Context()).MigrateOldFile();
    EXPECT_EQ(ReadBytes(f.SettingsPath()), "");
}

TEST(EnvFileLocation, AFolderOfTheNameCountsAsExisting) {
    EnvFixture f;
    std::filesystem::create_directories(f.SettingsPath());
    WriteBytes(f.folder.File("simstudio2024.xml"), "older");
    CEnvFile(f.Context()).MigrateOldFile();
    EXPECT_TRUE(std::filesystem::is_directory(f.SettingsPath()));
}
