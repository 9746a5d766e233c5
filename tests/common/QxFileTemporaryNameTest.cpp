// Temporary names taken by two opens at once. The digits of a name identify the calling thread only
// modulo 100000, so two threads (or processes) can be given the same candidate name; here the second
// open runs while the first one's copy is being renamed into place, from the same thread, which gives
// it exactly that name.
#include "common/QxFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace {

// Run once at the next rename onto a name that starts with "qxf-", before that rename is made.
std::function<void()> gBeforeTemporaryRename;

} // namespace

// Stands in front of the C library's rename for this test program.
extern "C" int rename(const char* from, const char* to) noexcept {
    using RenameFn = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
    const char* slash = to ? std::strrchr(to, '/') : nullptr;
    if (gBeforeTemporaryRename && slash && std::strncmp(slash + 1, "qxf-", 4) == 0) {
        const std::function<void()> hook = std::move(gBeforeTemporaryRename);
        gBeforeTemporaryRename = nullptr;
        hook();
    }
    return next(from, to);
}

namespace {

using testfiles::ReadBytes;
using testfiles::ScratchDir;
using testfiles::WriteBytes;

std::vector<std::wstring> Lines(CQxFile& file) {
    std::vector<std::wstring> lines;
    std::wstring line;
    while (file.ReadLine(line))
        lines.push_back(line);
    return lines;
}

TEST(QxFileTemporaryNames, AnOpenDuringAnotherOnesCopyTakesANameOfItsOwn) {
    struct Case {
        const char* what;
        int mode; // of the second open
    };
    const Case cases[] = {
        {"writing", CQxFile::ModeWrite | CQxFile::ModeTruncate},
        {"appending", CQxFile::ModeWrite | CQxFile::ModeAppend},
        {"reading", CQxFile::ModeRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        WriteBytes(dir.Path("a.nc"), "O1 first program\r\n");
        WriteBytes(dir.Path("b.nc"), "O2 second program\r\n");
        const bool writes = (c.mode & CQxFile::ModeWrite) != 0;

        CQxFile second;
        gBeforeTemporaryRename = [&] {
            ASSERT_TRUE(second.Open(dir.WPath("b.nc").c_str(), c.mode));
            if (writes) second.WriteString(L"N10 written\n");
        };
        CQxFile first;
        ASSERT_TRUE(first.OpenForRead(dir.WPath("a.nc").c_str()));
        ASSERT_FALSE(gBeforeTemporaryRename) << "the open made no copy to rename";

        EXPECT_EQ(Lines(first), std::vector<std::wstring>{L"O1 first program"});
        if (writes) {
            EXPECT_TRUE(second.Close());
            const std::string expected =
                (c.mode & CQxFile::ModeAppend) ? "O2 second program\r\nN10 written\r\n" : "N10 written\r\n";
            EXPECT_EQ(ReadBytes(dir.Path("b.nc")), expected);
        } else {
            EXPECT_EQ(Lines(second), std::vector<std::wstring>{L"O2 second program"});
            second.Close();
        }
        first.Close();
        EXPECT_EQ(ReadBytes(dir.Path("a.nc")), "O1 first program\r\n");
        EXPECT_EQ(dir.TemporaryCount(), 0u);
    }
}

} // namespace
