#include "platform/FileLock.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

TEST(FileLock, HeldUntilScopeEndsAndExcludesAnotherProcess) {
    const auto path =
        std::filesystem::temp_directory_path() / ("filelock_test_" + std::to_string(::getpid()) + ".lock");
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFd[0]);
        platform::FileLock lock(path.wstring());
        const char c = lock.IsHeld() ? 'y' : 'n';
        (void)::write(pipeFd[1], &c, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    char c = 0;
    ASSERT_EQ(::read(pipeFd[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    const auto start = std::chrono::steady_clock::now();
    {
        platform::FileLock lock(path.wstring());
        EXPECT_TRUE(lock.IsHeld());
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150))
            << "waited for the child";
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFd[0]);
    std::filesystem::remove(path);
}

TEST(FileLock, LockFileWithANameThatIsNotUtf8IsMadeUnderThatName) {
    const std::string name = "filelock_test_" + std::to_string(::getpid()) + "_\x8D\x48.lock";
    const auto path = std::filesystem::temp_directory_path() / name;
    {
        platform::FileLock lock(platform::WideFromNative(path.string()));
        EXPECT_TRUE(lock.IsHeld());
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

TEST(FileLock, NoLockFileNoLock) {
    platform::FileLock lock(L"/nonexistent-folder-for-lock/x.lock");
    EXPECT_FALSE(lock.IsHeld());
}
