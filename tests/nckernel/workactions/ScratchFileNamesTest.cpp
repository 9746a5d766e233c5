// Scratch files of simulator processes that share one data folder and one temporary folder, as
// batch runs started side by side do: each process writes its own files, under the names the file
// views recognise, and takes them with it when it exits.
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/workactions/WorkEdit.h"
#include "nckernel/workactions/WorkModels.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ScratchCase {
    const char* what;
    std::wstring (*name)();
    const char* fileName; // as the file views strip it: marker, run number (and work id)
};

std::wstring StdStockOfWorkZero() {
    return StdStockFileName(0);
}

// The renumbering's work file, named from the run number while no start has named it.
std::wstring KernelWorkFileOfTheRun() {
    GetNcKernelSettings().workFile.clear();
    return GetKernelWorkFile();
}

// The same file as the kernel's start names it: the work folder and the bare prefix.
std::wstring KernelWorkFileOfTheStart() {
    NcKernelSettings& settings = GetNcKernelSettings();
    settings.workFile = settings.workFolder + L"_QXwrk_";
    return GetKernelWorkFile();
}

} // namespace

TEST(ScratchFileNames, ProcessesSharingTheFoldersKeepTheirOwnFilesAndTakeThemAlongAtExit) {
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("scratch_names_" + std::to_string(::getpid()));
    std::filesystem::create_directories(base);
    NcKernelSettings& settings = GetNcKernelSettings();
    const NcKernelSettings kept = settings;
    settings.appDataFolder = base.wstring() + L"/";
    settings.workFolder = base.wstring() + L"/";
    SetKernelRunNumber(0);

    for (const ScratchCase c :
         {ScratchCase{"standard stock", StdStockOfWorkZero, "_qx$stdstock__00"},
          ScratchCase{"work-edit copy", GetTmpWorkEditFileName, "_QXTmpWrk_0"},
          ScratchCase{"kernel work file", KernelWorkFileOfTheRun, "_QXwrk_0.nc"},
          ScratchCase{"kernel work file after the start", KernelWorkFileOfTheStart, "_QXwrk_"}}) {
        SCOPED_TRACE(c.what);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            const std::string path = platform::NativePath(c.name());
            std::ofstream(path, std::ios::binary) << "child";
            (void)::write(fds[1], path.data(), path.size());
            ::close(fds[1]);
            std::exit(0); // an ordinary exit: the process's own scratch files go with it
        }
        ::close(fds[1]);
        std::string childPath;
        char buffer[256];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            childPath.append(buffer, static_cast<size_t>(n));
        ::close(fds[0]);
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_FALSE(childPath.empty());

        const std::filesystem::path own(platform::NativePath(c.name()));
        std::ofstream(own, std::ios::binary) << "parent";
        EXPECT_NE(own, std::filesystem::path(childPath));
        EXPECT_EQ(own.filename().string(), c.fileName);
        EXPECT_EQ(std::filesystem::path(childPath).filename().string(), c.fileName);
        EXPECT_EQ(ReadAll(own), "parent");
        EXPECT_FALSE(std::filesystem::exists(childPath));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(childPath).parent_path()));
        // The own folder lies in the shared one, readable by this user only.
        EXPECT_EQ(own.parent_path().parent_path(), base);
        struct stat st {};
        ASSERT_EQ(::stat(own.parent_path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // The same name again while the process runs.
        EXPECT_EQ(std::filesystem::path(platform::NativePath(c.name())), own);
    }
    settings = kept;
    std::filesystem::remove_all(base);
}
