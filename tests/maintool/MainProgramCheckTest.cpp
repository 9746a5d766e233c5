#include "maintool/MainProgramCheck.h"

#include "MaintoolScratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using maintooltest::Scratch;
using maintooltest::WriteFile;

TEST(MainProgramName, ContainsTheProgramsNameCaseSensitively) {
    const struct {
        const char* name;
        bool main;
    } cases[] = {{"simstudio", true},           {"xsimstudio", true}, {"simstudio-debug", true},
                 {"simstudio (deleted)", true}, {"SIMSTUDIO", false}, {"Simstudio", false},
                 {"simstudi", false},           {"maintool", false},  {"<unknown>", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsMainProgramName(c.name), c.main) << c.name;
}

class MainProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.root.empty());
        Process("1", "/usr/sbin/init");
        Process("200", "/usr/bin/bash");
        fs::create_directories(Proc() / "300"); // no link: another user's process
        probe.procRoot = Proc().string();
    }
    fs::path Proc() const { return scratch.root / "proc"; }
    void Process(const char* pid, const char* program) {
        fs::create_directories(Proc() / pid);
        fs::create_symlink(program, Proc() / pid / "exe");
    }

    Scratch scratch;
    MainProgramProbe probe;
};

TEST_F(MainProgramFixture, AProcessRunningTheProgramCountsWhateverItsFolder) {
    EXPECT_TRUE(IsMainProgramClosed(probe));
    Process("4711", "/opt/milvox/bin/simstudio");
    EXPECT_FALSE(IsMainProgramClosed(probe));
}

TEST_F(MainProgramFixture, OnlyProcessFoldersAreLookedAt) {
    Process("self2", "/opt/simstudio");
    Process("12a", "/opt/simstudio");
    EXPECT_TRUE(IsMainProgramClosed(probe));
    Process("77", "/opt/SimStudio");
    EXPECT_TRUE(IsMainProgramClosed(probe));
}

TEST_F(MainProgramFixture, AHeldRunLockCountsAndIsNeverCreated) {
    const fs::path locks = scratch.root / "run" / "simstudio";
    fs::create_directories(locks);
    probe.lockFolders = {scratch.root.string() + "/nowhere/", locks.string() + "/"};
    WriteFile(locks / "TOOL00000027", "");
    WriteFile(locks / "notes.txt", "");
    EXPECT_TRUE(IsMainProgramClosed(probe)); // a lock file nobody holds is what a crash leaves

    const int held = ::open((locks / "TOOL00000027").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(IsMainProgramClosed(probe));
    ::close(held);
    EXPECT_TRUE(IsMainProgramClosed(probe));

    // Held files of other names are no run locks.
    const int other = ::open((locks / "notes.txt").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsMainProgramClosed(probe));
    ::close(other);
    EXPECT_FALSE(fs::exists(scratch.root / "nowhere"));
}

TEST_F(MainProgramFixture, RunLocksOfEveryEditionAndBothRunNumbers) {
    const fs::path locks = scratch.root / "locks";
    fs::create_directories(locks);
    probe.lockFolders = {locks.string() + "/"};
    const struct {
        const char* name;
        bool lock;
    } cases[] = {{"Kiv10000014", true},   {"Vorn00000007", true}, {"SOLID00000027", true},
                 {"TOOL20000027", false}, {"TOOL0000027", false}, {"TOOL000000270", false},
                 {"tool00000027", false}};
    for (const auto& c : cases) {
        WriteFile(locks / c.name, "");
        const int fd = ::open((locks / c.name).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(IsMainProgramClosed(probe), !c.lock) << c.name;
        ::close(fd);
    }
}

TEST(MainProgramProbeEnvironment, LockFoldersFromTheRuntimeAndDataFolders) {
    maintooltest::ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
    maintooltest::ScopedEnv data("XDG_DATA_HOME", "/x/data");
    const MainProgramProbe probe = MainProgramProbeFromEnvironment();
    EXPECT_EQ(probe.procRoot, "/proc");
    EXPECT_EQ(probe.lockFolders,
              (std::vector<std::string>{"/run/user/1000/simstudio/", "/x/data/Orvane Technology/MILVOX/"}));
    maintooltest::ScopedEnv noRuntime("XDG_RUNTIME_DIR", "relative");
    EXPECT_EQ(MainProgramProbeFromEnvironment().lockFolders,
              std::vector<std::string>{"/x/data/Orvane Technology/MILVOX/"});
}

} // namespace
