// Shared set-up of the editor tests: one program of the kernel's store loaded from text, a fake
// main frame with its running-job word, and a view stand-in that records what the buffer tells it.
#pragma once

#include "simstudio/nceditor/NcBuffer.h"
#include "simstudio/nceditor/NcEditorFrame.h"

#include "nckernel/NcDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace nctest {

struct FakeFrame : INcEditorFrame {
    uint32_t job = 0;
    uint32_t interaction = 0;
    bool batch = false;
    struct Post {
        unsigned message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<Post> posts;
    // The information messages asked for, by string id; none is shown.
    std::vector<unsigned> messages;
    bool ShowInfoMessage(unsigned stringId) override {
        messages.push_back(stringId);
        return true;
    }
    // The channels whose program was offered for saving before a replacement, and the answer.
    std::vector<long> saveQuestions;
    bool replaceAnswer = true;
    bool QuerySaveNcProgram(long channel) override {
        saveQuestions.push_back(channel);
        return replaceAnswer;
    }
    // The (channel, file) pairs made current, in order.
    std::vector<std::pair<long, long>> currentChannels;
    void SetCurrentChannel(long channel, long file) override { currentChannels.emplace_back(channel, file); }
    uint32_t RunningJobWord() const override { return job; }
    uint32_t InteractionModeWord() const override { return interaction; }
    bool IsBatchOrAutoRun() const override { return batch; }
    void PostToMainWindow(unsigned message, uintptr_t wParam, intptr_t lParam) override {
        posts.push_back({message, wParam, lParam});
    }
};

struct RecordingView : INcBufferView {
    struct Change {
        bool hasContext;
        int32_t hints;
        int32_t line;
    };
    std::vector<Change> changes;
    std::vector<std::pair<int32_t, std::wstring>> groupEnds;
    int32_t top = 0;
    int32_t halfPage = 5;
    bool selectionAlwaysShown = true;
    void OnBufferChanged(const CNcContext* context, int32_t hints, int32_t line) override {
        changes.push_back({context != nullptr, hints, line});
    }
    void OnUndoGroupEnd(int32_t kind, const std::wstring& text) override { groupEnds.emplace_back(kind, text); }
    void ScrollToLine(int32_t t, bool) override { top = t; }
    int32_t GetHalfPage() override { return halfPage; }
    int32_t GetTopLine() const override { return top; }
    void SetSelectionAlwaysShown(bool shown) override { selectionAlwaysShown = shown; }
};

constexpr int32_t kChannel = 1;

// Ends a test's use of the store: no frame, an empty store, its program files gone.
inline void ReleaseStore(const std::vector<std::filesystem::path>& files) {
    SetNcEditorFrame(nullptr);
    CNcDataManager::GetInstance().Initialize();
    for (const auto& file : files) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

// Channel kChannel holds one program, loaded from `text` (LF line ends, ASCII).
class EditorStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetNcEditorFrame(&frame);
        store.Initialize();
        ASSERT_EQ(store.InsertData(kChannel, -1), 0);
    }
    void TearDown() override { ReleaseStore(written); }
    void LoadProgram(const std::string& text) {
        path = std::filesystem::temp_directory_path() /
               ("nceditor-" + std::to_string(::getpid()) + "-" + std::to_string(++loads) + ".nc");
        written.push_back(path);
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(store.Load(kChannel, 0, path.wstring().c_str(), 0), 0);
    }
    // The buffer over the program, with the recording view attached.
    void Open(CNcBuffer& buffer, const std::string& text) {
        LoadProgram(text);
        buffer.SetView(&view);
        buffer.Attach(kChannel, 0);
        buffer.Reload();
        view.changes.clear();
    }
    // The store's text with LF between lines: what the editor shows.
    std::wstring StoreText() {
        std::wstring all;
        for (int64_t i = 0; i < store.GetLineCount(kChannel, 0); ++i) {
            std::wstring line;
            store.GetLine(kChannel, 0, i, line);
            if (i > 0) all += L'\n';
            all += line;
        }
        return all;
    }
    // The line table agrees with the store line by line.
    static void ExpectTableMatchesText(const CNcBuffer& buffer) {
        CNcDataManager& s = CNcDataManager::GetInstance();
        const int64_t lines = std::max<int64_t>(1, s.GetLineCount(kChannel, 0));
        ASSERT_EQ(buffer.GetLineCount(), lines);
        for (int64_t i = 0; i < buffer.GetLineCount(); ++i)
            EXPECT_EQ(buffer.GetLineData(i).nChars, static_cast<int32_t>(buffer.GetLineText(i).size())) << "line " << i;
    }

    CNcDataManager& store = CNcDataManager::GetInstance();
    FakeFrame frame;
    RecordingView view;
    std::filesystem::path path;
    std::vector<std::filesystem::path> written; // every program file loaded, removed at the end
    int loads = 0;
};

} // namespace nctest
