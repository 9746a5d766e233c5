// A scratch folder per test, batch files written into it, and a runner over a recording host.
#pragma once

#include "RecordingHost.h"

#include "simstudio/batch/BatchCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "batchtestXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes bytes (code page 932 for non-ASCII) to a file in the scratch folder; returns its path.
    std::wstring Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path p = dir / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.wstring();
    }
    std::wstring Path(const std::string& name) const { return (dir / name).wstring(); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    // Reads and parses a batch file of the given text; returns ParseAll's result (-1: not read).
    int Load(const std::string& text, const std::string& name = "job.bat") {
        const std::wstring path = Write(name, text);
        CQxBatch& batch = *host.EnsureBatchRunner();
        batch.Clear();
        batch.SetBatchFile(path, path);
        if (batch.ReadFile() != 1) return -1;
        return batch.ParseAll();
    }
    static std::wstring Slashes(std::wstring path) {
        std::replace(path.begin(), path.end(), L'\\', L'/');
        return path;
    }
    CQxBatch& Batch() { return *host.EnsureBatchRunner(); }
    QXBATCH::CBCommand& Cmd(std::size_t i) { return Batch().Command(i); }

    // Runs a whole batch through the cycle, as the main window would from message 15024.
    int RunBatch(const std::string& text, const std::string& name = "job.bat") {
        const std::wstring path = Write(name, text);
        cycle.OnBatchStart(path, path);
        host.Drive(cycle);
        return cycle.ExitStatus();
    }

    std::filesystem::path dir;
    RecordingHost host;
    BatchCycle cycle{host};
};
