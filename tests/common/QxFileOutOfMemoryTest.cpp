// Reading a text file with its allocations failed one at a time: a read either gives the whole file
// or lets the failure through; it never reports a shortened file as read.
#include "common/QxFile.h"

#include "TestFiles.h"
#include "cutsolid/collision/alloc_failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

using testfiles::ScratchDir;
using testfiles::WriteBytes;

// What a read of the file gave: its lines in order, and whether std::bad_alloc came out of it.
struct ReadResult {
    std::vector<std::wstring> lines;
    bool outOfMemory = false;
};

struct ReadCase {
    const char* name;
    // Reads the open file to its end.
    std::function<void(CQxFile&, std::vector<std::wstring>&)> read;
};

std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t from = 0;
    while (from < text.size()) {
        const size_t lf = text.find(L'\n', from);
        const size_t end = lf == std::wstring::npos ? text.size() : lf;
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

const ReadCase kReads[] = {
    {"ReadLine",
     [](CQxFile& file, std::vector<std::wstring>& lines) {
         std::wstring line;
         while (file.ReadLine(line))
             lines.push_back(line);
     }},
    {"ReadLineToBuffer",
     [](CQxFile& file, std::vector<std::wstring>& lines) {
         std::vector<wchar_t> buffer(1 << 16);
         while (file.ReadLineToBuffer(buffer.data(), static_cast<unsigned>(buffer.size())))
             lines.emplace_back(buffer.data());
     }},
    {"ReadAll",
     [](CQxFile& file, std::vector<std::wstring>& lines) {
         std::wstring text;
         file.ReadAll(text);
         lines = SplitLines(text);
     }},
    {"ReadBlock",
     [](CQxFile& file, std::vector<std::wstring>& lines) {
         std::vector<wchar_t> buffer(2 * CQxFile::BlockBytes);
         std::wstring text;
         while (file.IsOpen() && !file.IsEof())
             text.append(buffer.data(), file.ReadBlock(buffer.data()) / 2);
         lines = SplitLines(text);
     }},
};

// Reads the open file with the allocation after `skip` ones failed (none for -1); `unfailed` tells
// whether the read made fewer allocations than that.
ReadResult ReadWithFailure(const ReadCase& c, CQxFile& file, long skip, bool& unfailed) {
    ReadResult result;
    std::vector<std::wstring> lines;
    lines.reserve(16);
    if (skip >= 0) allocfail::FailOnThisThreadAfter(skip);
    try {
        c.read(file, lines);
    } catch (const std::bad_alloc&) {
        result.outOfMemory = true;
    }
    unfailed = skip < 0 || allocfail::CancelOnThisThread();
    result.lines = lines;
    return result;
}

TEST(QxFileOutOfMemory, AReadGivesTheWholeFileOrLetsTheFailureThrough) {
    ScratchDir dir;
    // A line longer than a stream buffer and the converters' stack room, between short ones, in
    // Shift-JIS with a last line without its line end.
    const std::string longLine(20000, 'X');
    WriteBytes(dir.Path("program.nc"), "O0001\r\n" + longLine + "\r\nG01 X10.(\x8D\x48\x8B\xEF)\r\nM30");
    const std::vector<std::wstring> whole = {L"O0001", std::wstring(20000, L'X'), L"G01 X10.(\u5DE5\u5177)",
                                             L"M30"};
    for (const ReadCase& c : kReads) {
        SCOPED_TRACE(c.name);
        long failed = 0;
        for (long skip = -1; skip < 200; ++skip) {
            CQxFile file(932);
            ASSERT_TRUE(file.Open(dir.WPath("program.nc").c_str(), CQxFile::ModeRead));
            bool unfailed = false;
            const ReadResult got = ReadWithFailure(c, file, skip, unfailed);
            if (skip < 0) {
                ASSERT_FALSE(got.outOfMemory);
                ASSERT_TRUE(got.lines == whole);
                continue;
            }
            if (unfailed) break;
            ++failed;
            if (got.outOfMemory) continue;
            EXPECT_TRUE(got.lines == whole) << "allocation " << skip << " failed and " << got.lines.size()
                                            << " of " << whole.size() << " lines were read as the whole file";
        }
        EXPECT_GT(failed, 0);
    }
}

TEST(QxFileOutOfMemory, AnOpenThatRunsOutOfMemoryLeavesNoTemporaryBehind) {
    struct OpenCase {
        const char* what;
        int mode;
    };
    const OpenCase opens[] = {
        {"read", CQxFile::ModeRead},
        {"write", CQxFile::ModeWrite | CQxFile::ModeTruncate},
        {"append", CQxFile::ModeWrite | CQxFile::ModeAppend},
    };
    ScratchDir dir;
    WriteBytes(dir.Path("program.nc"), "O0001\r\nM30\r\n");
    for (const OpenCase& c : opens) {
        SCOPED_TRACE(c.what);
        long failed = 0;
        for (long skip = 0; skip < 500; ++skip) {
            bool outOfMemory = false;
            {
                CQxFile file(932);
                allocfail::FailOnThisThreadAfter(skip);
                try {
                    file.Open(dir.WPath("program.nc").c_str(), c.mode);
                } catch (const std::bad_alloc&) {
                    outOfMemory = true;
                }
                if (allocfail::CancelOnThisThread()) break; // no allocation was left to fail
                ++failed;
            }
            EXPECT_EQ(dir.TemporaryCount(), 0u)
                << "allocation " << skip << (outOfMemory ? " threw" : " failed") << ": "
                << dir.FirstTemporary();
            EXPECT_EQ(testfiles::ReadBytes(dir.Path("program.nc")), "O0001\r\nM30\r\n")
                << "allocation " << skip;
        }
        EXPECT_GT(failed, 0);
    }
}

// The temporaries left in the folder, by content.
std::vector<std::string> TemporaryContents(const ScratchDir& dir) {
    std::vector<std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("tmp")))
        contents.push_back(testfiles::ReadBytes(entry.path()));
    return contents;
}

TEST(QxFileOutOfMemory, AWrittenFileThatRunsOutOfMemoryAtItsCloseKeepsOneOfTheTwoTexts) {
    // Closed by Close, then by the destructor (which cannot report): the target has the new text and
    // no temporary is left, or it has the old one and a kept temporary holds the new one. Nothing
    // escapes either.
    for (const bool byDestructor : {false, true}) {
        SCOPED_TRACE(byDestructor ? "destructor" : "Close");
        ScratchDir dir;
        long failed = 0;
        for (long skip = 0; skip < 500; ++skip) {
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path("tmp")))
                std::filesystem::remove(entry.path());
            WriteBytes(dir.Path("program.nc"), "old\r\n");
            bool unfailed = false;
            bool escaped = false;
            bool closed = false;
            std::wstring kept;
            {
                CQxFile file(932);
                ASSERT_TRUE(file.OpenForWrite(dir.WPath("program.nc").c_str()));
                file.WriteString(L"new\n");
                allocfail::FailOnThisThreadAfter(skip);
                if (!byDestructor) {
                    try {
                        closed = file.Close();
                    } catch (...) {
                        escaped = true;
                    }
                    unfailed = allocfail::CancelOnThisThread();
                    kept = file.GetKeptTemporaryPath();
                }
            }
            if (byDestructor) unfailed = allocfail::CancelOnThisThread();
            if (unfailed) break;
            ++failed;
            EXPECT_FALSE(escaped) << "allocation " << skip;
            const std::string target = testfiles::ReadBytes(dir.Path("program.nc"));
            const std::vector<std::string> temporaries = TemporaryContents(dir);
            if (target == "new\r\n") {
                EXPECT_TRUE(byDestructor || closed) << "allocation " << skip;
                EXPECT_TRUE(temporaries.empty()) << "allocation " << skip;
                continue;
            }
            EXPECT_EQ(target, "old\r\n") << "allocation " << skip;
            EXPECT_FALSE(closed) << "allocation " << skip;
            EXPECT_EQ(temporaries, std::vector<std::string>{"new\r\n"}) << "allocation " << skip;
            if (!byDestructor) EXPECT_FALSE(kept.empty()) << "allocation " << skip;
        }
        EXPECT_GT(failed, 0);
    }
}

} // namespace
