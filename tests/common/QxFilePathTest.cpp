/*
 * Checks path handling both as pure text and against real files in a scratch folder. SetPath
 * stores one path, from which the component, parent and renaming calls work; GetFullPath,
 * GetRelativePath and the existence calls get their paths as arguments instead. Drive and share
 * paths are expected with backslashes and slash-rooted ones with slashes, so the tables mix both
 * styles to pin down which separator comes out.
 */
#include "common/QxFilePath.h"

#include "TestFiles.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(QxFilePath, SetPathStripsOneQuotePair) {
    struct Case {
        const wchar_t* in;
        bool ok;
        const wchar_t* stored;
    };
    // A lone quote is kept, since one character cannot be both the opening and the closing quote.
    // A pair with nothing inside strips to an empty path, which is reported as false just like
    // empty input.
    const Case cases[] = {
        {L"\"C:\\a b\\c.nc\"", true, L"C:\\a b\\c.nc"},
        {L"\"", true, L"\""},
        {L"\"\"", false, L""},
        {L"", false, L""},
        {L"\"abc", true, L"\"abc"},
        {L"a.nc", true, L"a.nc"},
    };
    for (const auto& c : cases) {
        CQxFilePath path;
        // Stored first so that a refused path is seen to clear the old value, not to leave it in
        // place.
        path.SetPath(L"previous");
        EXPECT_EQ(path.SetPath(c.in), c.ok) << c.in;
        EXPECT_EQ(path.GetPath(), c.stored) << c.in;
    }
    CQxFilePath path;
    EXPECT_FALSE(path.SetPath(nullptr));
}

TEST(QxFilePath, ComponentTable) {
    struct Case {
        const wchar_t* path;
        const wchar_t* root;
        const wchar_t* fileName;
        const wchar_t* extension;
        const wchar_t* withoutExtension;
    };
    // The extension starts at the last dot of the file name, so b.tar.gz gives .gz and loses just
    // that. A leading dot does not count, nor do the dots of "..", but a final dot is an extension
    // of its own. A colon ends the root and also separates the name, as in C:b.nc. For
    // C:/work\nc/a.nc the separator before the name comes back as a backslash while the earlier
    // ones keep their form.
    const Case cases[] = {
        {L"C:\\a\\b.tar.gz", L"C:", L"b.tar.gz", L".gz", L"C:\\a\\b.tar"},
        {L"C:\\a\\.profile", L"C:", L".profile", L"", L"C:\\a\\.profile"},
        {L"C:\\a\\b.NC", L"C:", L"b.NC", L".NC", L"C:\\a\\b"},
        {L"\\\\server\\share\\x.mch", L"\\\\server", L"x.mch", L".mch", L"\\\\server\\share\\x"},
        {L"C:/work\\nc/a.nc", L"C:", L"a.nc", L".nc", L"C:/work\\nc\\a"},
        {L"nc\\a.nc", L"", L"a.nc", L".nc", L"nc\\a"},
        {L"a.nc", L"", L"a.nc", L".nc", L"a"},
        {L"C:b.nc", L"C:", L"b.nc", L".nc", L"C:b"},
        {L"C:\\", L"C:", L"", L"", L"C:\\"},
        {L"C:\\a\\", L"C:", L"", L"", L"C:\\a\\"},
        {L"C:\\a\\..", L"C:", L"..", L"", L"C:\\a\\.."},
        {L"/home/u/x.nc", L"", L"x.nc", L".nc", L"/home/u/x"},
        {L"C:\\a\\b.", L"C:", L"b.", L".", L"C:\\a\\b"},
    };
    for (const auto& c : cases) {
        CQxFilePath p;
        ASSERT_TRUE(p.SetPath(c.path));
        EXPECT_EQ(p.GetRootName(), c.root) << c.path;
        EXPECT_EQ(p.GetFileName(), c.fileName) << c.path;
        EXPECT_EQ(p.GetExtension(), c.extension) << c.path;
        // For the extension "." the pointer lands on the terminator and gives an empty string; an
        // empty extension has nothing to step over.
        std::wstring noDot = c.extension[0] ? std::wstring(c.extension + 1) : L"";
        EXPECT_EQ(p.GetExtensionNoDot(), noDot) << c.path;
        EXPECT_EQ(p.GetPathWithoutExtension(), c.withoutExtension) << c.path;
    }
}

TEST(QxFilePath, ParentPathKeepsRootsAndDropsSeparators) {
    struct Case {
        const wchar_t* path;
        const wchar_t* parent;
    };
    const Case cases[] = {
        {L"C:\\w\\a.txt", L"C:\\w"},
        {L"C:\\a.txt", L"C:\\"},
        {L"C:\\", L"C:\\"},
        {L"C:a.txt", L"C:"},
        {L"a.txt", L""},
        {L"C:\\w\\sub\\", L"C:\\w\\sub"},
        {L"C:\\w//\\a.txt", L"C:\\w"},
        {L"\\\\server\\share\\f.mch", L"\\\\server\\share"},
        {L"/srv/x/y.nc", L"/srv/x"},
        {L"/y.nc", L"/"},
    };
    for (const auto& c : cases) {
        CQxFilePath p;
        ASSERT_TRUE(p.SetPath(c.path));
        EXPECT_EQ(p.GetParentPath(), c.parent) << c.path;
    }
}

TEST(QxFilePath, NewNamesBesideAFile) {
    CQxFilePath p;
    ASSERT_TRUE(p.SetPath(L"C:\\w\\a.nc"));
    // Each result starts again from a.nc, so these calls leave the stored path as it was.
    EXPECT_EQ(p.InsertSuffix(L"_1"), L"C:\\w\\a_1.nc");
    EXPECT_EQ(p.ReplaceFileName(L"b.txt"), L"C:\\w\\b.txt");
    EXPECT_EQ(p.ReplaceExtension(L".mch"), L"C:\\w\\a.mch");
    EXPECT_EQ(p.ReplaceExtension(L"mch"), L"C:\\w\\a.mch");
    EXPECT_EQ(p.ReplaceExtension(L""), L"C:\\w\\a");

    ASSERT_TRUE(p.SetPath(L"a.nc"));
    EXPECT_EQ(p.InsertSuffix(L"_1"), L"a_1.nc");
    EXPECT_EQ(p.ReplaceFileName(L"b.txt"), L"\\b.txt");

    ASSERT_TRUE(p.SetPath(L"/data/job/a.tar.gz"));
    EXPECT_EQ(p.InsertSuffix(L"-old"), L"/data/job/a.tar-old.gz");
    EXPECT_EQ(p.ReplaceFileName(L"b"), L"/data/job/b");
    EXPECT_EQ(p.ToVirtualStorePath(), L"/data/job/a.tar.gz");
}

TEST(QxFilePath, FullAndRelativePathsLexically) {
    struct Case {
        const wchar_t* base;
        const wchar_t* path;
        const wchar_t* full;
        const wchar_t* relative;
    };
    // The full form resolves dots and turns slashes into backslashes, whereas a path that is
    // already relative is returned untouched by GetRelativePath, as ./nc/../a.nc shows. Letter
    // case is ignored when matching: from c:\work\sub to C:\work\a.nc is one step up. Another
    // drive cannot be reached by steps, so the absolute path is returned, and the base itself
    // gives a single dot.
    const Case cases[] = {
        {L"C:\\work\\", L"..\\nc\\a.nc", L"C:\\nc\\a.nc", L"..\\nc\\a.nc"},
        {L"C:\\work", L"nc\\a.nc", L"C:\\work\\nc\\a.nc", L"nc\\a.nc"},
        {L"C:\\work", L"C:\\work\\nc\\a.nc", L"C:\\work\\nc\\a.nc", L"nc\\a.nc"},
        {L"C:\\work\\", L"C:\\work\\nc\\a.nc", L"C:\\work\\nc\\a.nc", L"nc\\a.nc"},
        {L"C:\\work", L"D:\\x\\a.nc", L"D:\\x\\a.nc", L"D:\\x\\a.nc"},
        {L"c:\\work\\sub", L"C:\\work\\a.nc", L"C:\\work\\a.nc", L"..\\a.nc"},
        {L"C:/work", L"./nc/../a.nc", L"C:\\work\\a.nc", L"./nc/../a.nc"},
        {L"C:\\work", L"\"C:\\work\"", L"C:\\work", L"."},
        {L"\\\\srv\\share\\jobs", L"\\\\srv\\share\\lib\\t.tol", L"\\\\srv\\share\\lib\\t.tol",
         L"..\\lib\\t.tol"},
    };
    for (const auto& c : cases) {
        CQxFilePath p;
        EXPECT_EQ(p.GetFullPath(c.base, c.path), c.full) << c.base << L" + " << c.path;
        EXPECT_EQ(p.GetRelativePath(c.base, c.path), c.relative) << c.base << L" + " << c.path;
    }
    CQxFilePath p;
    EXPECT_EQ(p.GetFullPath(L"", L"a"), L"");
    EXPECT_EQ(p.GetFullPath(L"C:\\w", L"\"\""), L"");
    EXPECT_EQ(p.GetRelativePath(nullptr, L"a"), L"");
}

TEST(QxFilePath, RelativePathFromABaseWithDotsNamesTheSameFile) {
    // A base that steps back up (a folder typed or passed on with "..") is taken as the folder it
    // names, so the relative form found from it leads back to the file.
    struct Case {
        const wchar_t* base;
        const wchar_t* path;
        const wchar_t* relative;
    };
    // The first base resolves to C:\x, one step below the root, hence a single ".." before work.
    // Stepping above the root has no effect: C:\..\x is also C:\x.
    const Case cases[] = {
        {L"C:\\work\\..\\x", L"C:\\work\\nc\\a.nc", L"..\\work\\nc\\a.nc"},
        {L"C:\\work\\sub\\..", L"C:\\work\\nc\\a.nc", L"nc\\a.nc"},
        {L"C:\\..\\x", L"C:\\x\\a.nc", L"a.nc"},
        {L"C:\\work\\a\\..\\..\\b\\", L"C:\\work\\a.nc", L"..\\work\\a.nc"},
        {L"\\\\srv\\share\\jobs\\..\\lib", L"\\\\srv\\share\\jobs\\p.nc", L"..\\jobs\\p.nc"},
    };
    for (const auto& c : cases) {
        CQxFilePath p;
        const std::wstring relative = p.GetRelativePath(c.base, c.path);
        EXPECT_EQ(relative, c.relative) << c.base << L" + " << c.path;
        EXPECT_EQ(p.GetFullPath(c.base, relative.c_str()), p.GetFullPath(c.base, c.path))
            << c.base << L" + " << c.path;
    }
    CQxFilePath p;
    EXPECT_EQ(p.GetRelativePath(L"/work/a/../b", L"/work/a/f.nc"), L"../a/f.nc");
}

TEST(QxFilePath, FullPathOfThisSystemResolvesOnDisk) {
    testfiles::ScratchDir dir;
    std::filesystem::create_directories(dir.Path("real/nc"));
    std::filesystem::create_directory_symlink(dir.Path("real"), dir.Path("alias"));
    // The scratch root may itself lie behind a link, so the expected paths start from its resolved
    // form.
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(dir.Root());
    CQxFilePath p;
    // The link alias is replaced by real, while the part that does not exist on disk is kept as
    // text.
    EXPECT_EQ(p.GetFullPath(dir.WPath("alias").c_str(), L"nc/../nc/missing/a.nc"),
              (canonicalRoot / "real/nc/missing/a.nc").wstring());
    EXPECT_EQ(p.GetFullPath(dir.WPath("alias").c_str(), L"nc\\a.nc"),
              (canonicalRoot / "real/nc/a.nc").wstring());
    EXPECT_EQ(p.GetRelativePath(dir.WPath("real").c_str(), dir.WPath("real/nc/a.nc").c_str()), L"nc/a.nc");
}

TEST(QxFilePath, FullPathKeepsAFolderNameThatIsNotUtf8) {
    testfiles::ScratchDir dir;
    // 0x8D can only continue a UTF-8 sequence, not start one, so this name is invalid UTF-8.
    const std::string folder = "\x8D\x48";
    std::filesystem::create_directory(dir.Path(folder));
    testfiles::WriteBytes(dir.Path(folder) / "a.nc", "x");
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(dir.Root());
    CQxFilePath p;
    const std::wstring base = platform::WideFromNative(dir.Path(folder).string());
    const std::wstring full = p.GetFullPath(base.c_str(), L"a.nc");
    // Compares the native bytes: a byte replaced on the way through wide text would name another
    // folder.
    EXPECT_EQ(platform::NativePath(full), (canonicalRoot / folder / "a.nc").string());
    EXPECT_TRUE(p.Exists(full.c_str()));
}

TEST(QxFilePath, ExistenceAndFolderCreation) {
    testfiles::ScratchDir dir;
    testfiles::WriteBytes(dir.Path("f.nc"), "x");
    std::filesystem::create_directory(dir.Path("folder"));
    CQxFilePath p;
    EXPECT_TRUE(p.Exists(dir.WPath("f.nc").c_str()));
    EXPECT_TRUE(p.Exists(dir.WPath("folder").c_str()));
    // A trailing separator makes the answer false even though the folder is there.
    EXPECT_FALSE(p.Exists((dir.WPath("folder") + L"\\").c_str()));
    EXPECT_FALSE(p.Exists((dir.WPath("folder") + L"/").c_str()));
    EXPECT_FALSE(p.Exists(dir.WPath("missing").c_str()));
    EXPECT_FALSE(p.Exists(L"\"\""));
    EXPECT_TRUE(p.Exists((L"\"" + dir.WPath("f.nc") + L"\"").c_str()));

    EXPECT_TRUE(p.ParentFolderExists(dir.WPath("folder/new.nc").c_str()));
    EXPECT_FALSE(p.ParentFolderExists(dir.WPath("nope/new.nc").c_str()));

    // Mixes the root's own separators with backslashes; the last part is taken as a file name and
    // is not created.
    const std::wstring deep = dir.Root().wstring() + L"\\x\\y\\z\\out.csv";
    EXPECT_TRUE(p.CreateParentFolders(deep.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("x/y/z")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("x/y/z/out.csv")));
    EXPECT_TRUE(p.CreateParentFolders(deep.c_str()));
    // Here f.nc is a file, so no folder can be made beneath it.
    EXPECT_FALSE(p.CreateParentFolders(dir.WPath("f.nc/sub/out.csv").c_str()));
}

} // namespace
