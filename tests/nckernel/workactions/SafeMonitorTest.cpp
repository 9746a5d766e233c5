// The safe monitor's list: renumbering, releasing and pruning with the entries' files, and loading
// an entry's files back for a replay.
#include "cutsolid/slbass.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiSafeMonitor.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/SafeMonitor.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "WorkTestSupport.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SafeMonitorTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        m_folder = fs::path(GetNcKernelSettings().workFolder) / "safemon";
        fs::create_directories(m_folder);
        guiSetSafeMonPath(m_folder.wstring());
    }
    void TearDown() override {
        FreeSafeMonInfo(0, nullptr);
        guiSetSafeMonPath(L"");
        NcKernelTest::TearDown();
    }

    // Work 0 of the dexel edition: a 40 x 30 x 20 box on the coarse grid.
    static void SetUpSmallBoxWork() {
        GetNcKernelSettings().productMode = 0x20;
        std::wcscpy(GetEnvironmentInfo().modeName, L"Vorn");
        InstallKernelStockHooks(0x20);
        ClearKernelPathTable();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        guiBatchSetLoadBoxMaterial(0, 40, 30, 20, 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0});
    }
    static void TearDownWork() {
        FreeWorkJigList(0);
        FreeStockSlots();
        InstallKernelStockHooks(0);
    }

    // Appends an entry with its snapshot pair, NC file and motion file on disk.
    safemoninfo* Add(const wchar_t* program, int32_t number, int32_t block, bool selected = false) {
        auto* e = new safemoninfo;
        std::wcscpy(e->programName, program);
        e->number = number;
        e->block = block;
        e->selected = selected ? 1 : 0;
        e->ncFiles = {std::wstring(program) + L".nc"};
        const fs::path sub = m_folder / program;
        fs::create_directories(sub);
        Touch(sub / e->ncFiles[0]);
        Touch(sub / (std::wstring(program) + L".mof"));
        if (number != 0)
            for (const wchar_t* side : {L"A", L"B"})
                Touch(sub / Snapshot(side, number));
        safemoninfo** tail = &SafeMonInfoHead();
        while (*tail != nullptr)
            tail = &(*tail)->next;
        *tail = e;
        return e;
    }
    static std::wstring Snapshot(const wchar_t* side, int32_t number) {
        wchar_t name[32];
        std::swprintf(name, 32, L"%ls%010d.wrk", side, number);
        return name;
    }
    static void Touch(const fs::path& p) { WriteBytesTo(p, "x"); }
    static void WriteBytesTo(const fs::path& p, const std::string& bytes) {
        FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // The last message is a file error naming the file.
    static void ExpectLastFileError(long code, const fs::path& file) {
        const NcMessageNode* last = GetLastPostedMessage();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->msg.code, code);
        EXPECT_EQ(fs::path(last->msg.word), file);
    }
    static std::vector<int32_t> Numbers() {
        std::vector<int32_t> n;
        for (const safemoninfo* e = SafeMonInfoHead(); e != nullptr; e = e->next)
            n.push_back(e->number);
        return n;
    }

    fs::path m_folder;
};

TEST_F(SafeMonitorTest, RenumberingGroupsProgramsAlternatelyAndListsOnlyMarkedEntries) {
    Add(L"A", 1, 1);
    Add(L"a", 0, 2)->mark = 0; // the same program in another case, released
    Add(L"B", 2, 1);
    Add(L"C", 3, 1);
    RenumberSafeMonInfo();
    std::vector<int32_t> groups, indices;
    for (const safemoninfo* e = SafeMonInfoHead(); e != nullptr; e = e->next)
        groups.push_back(e->group), indices.push_back(e->listIndex);
    EXPECT_EQ(groups, (std::vector<int32_t>{0, 0, 1, 0}));
    EXPECT_EQ(indices, (std::vector<int32_t>{0, -1, 1, 2}));
    EXPECT_EQ(SafeMonListCount(), 3);
}

TEST_F(SafeMonitorTest, ReleasingEveryEntryOfAProgramRemovesItsFilesAndFolder) {
    Add(L"A", 0, 1, true);
    Add(L"A", 5, 2, true);
    Add(L"A", 0, 3, true);
    Add(L"B", 7, 1);
    FreeSafeMonInfo(1, nullptr);
    EXPECT_EQ(Numbers(), std::vector<int32_t>{7});
    EXPECT_FALSE(fs::exists(m_folder / "A"));
    EXPECT_TRUE(fs::exists(m_folder / "B" / Snapshot(L"B", 7)));
    EXPECT_EQ(SafeMonInfoHead()->listIndex, 0);
}

TEST_F(SafeMonitorTest, AReleasedSnapshotStaysWhileALaterEntryOfItsProgramNeedsIt) {
    safemoninfo* first = Add(L"P", 3, 1);
    Add(L"P", 0, 4);
    Add(L"P", 6, 8);
    Add(L"Q", 9, 1);
    first->mark = 0;
    PruneSafeMonInfo(1);
    // The next entry of P has no snapshot of its own: P's first stays.
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{3, 0, 6, 9}));
    // Released by name: entries without a snapshot go at once, the others with their snapshots;
    // type 2 keeps the program's folder.
    FreeSafeMonInfo(2, L"p");
    EXPECT_EQ(Numbers(), std::vector<int32_t>{9});
    EXPECT_TRUE(fs::exists(m_folder / "P"));
    EXPECT_FALSE(fs::exists(m_folder / "P" / Snapshot(L"B", 3)));
    EXPECT_FALSE(fs::exists(m_folder / "P" / Snapshot(L"B", 6)));
    EXPECT_FALSE(fs::exists(m_folder / "P" / "P.nc"));
    EXPECT_FALSE(fs::exists(m_folder / "P" / "P.mof"));
}

TEST_F(SafeMonitorTest, RecordingIsRefusedInEveryEditionTheKernelRuns) {
    for (const uint32_t edition : {0x04u, 0x10u, 0x20u}) {
        GetNcKernelSettings().productMode = edition;
        EXPECT_EQ(OpenSafeMonFile(1, 10), 1) << edition;
        EXPECT_EQ(SafeMonRecordMode(), 0);
    }
}

// Editions with feature bits 1 or 2 and nothing else record; mode 3 keeps its count less one.
TEST_F(SafeMonitorTest, OnlyEditionsWithFeatureBitsOneOrTwoAloneRecord) {
    GetNcKernelSettings().appDataFolder = (m_folder / "appdata").wstring();
    const fs::path temporary = m_folder / "SafeMon.tmp";
    struct Case {
        uint32_t product;
        int32_t mode, count;
        long result;
        int32_t keptMode, keptCount;
    };
    const Case cases[] = {
        {0x1, 2, 10, 0, 2, 10}, {0x2, 3, 10, 0, 3, 9}, {0x3, 1, 0, 0, 1, 0},
        {0x11, 2, 10, 1, 0, 0}, {0x0, 2, 10, 1, 0, 0},  {0x1, 0, 10, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "product " << c.product << " mode " << c.mode);
        Touch(temporary);
        GetNcKernelSettings().productMode = c.product;
        EXPECT_EQ(OpenSafeMonFile(c.mode, c.count), c.result);
        EXPECT_EQ(SafeMonRecordMode(), c.keptMode);
        EXPECT_EQ(SafeMonRecordCount(), c.keptCount);
        // A link starts without the old temporary record file.
        if (c.result == 0) {
            EXPECT_FALSE(fs::exists(temporary));
        }
        UnlinkSafeMonFile();
    }
    GetNcKernelSettings().productMode = 0;
}

// A record of a program whose name is not ASCII ("加工" machining), in a folder that also holds files
// of that name: the old snapshots go, the other files stay, and nothing throws.
TEST_F(SafeMonitorTest, ANewRecordOfAJapaneseProgramClearsOnlyItsOldSnapshots) {
    GetNcKernelSettings().appDataFolder = (m_folder / "appdata").wstring();
    GetNcKernelSettings().productMode = 0x1;
    ASSERT_EQ(OpenSafeMonFile(2, 10), 0);
    const fs::path sub = m_folder / "\xe5\x8a\xa0\xe5\xb7\xa5";
    fs::create_directories(sub);
    for (const char* name : {"\xe5\x8a\xa0\xe5\xb7\xa5.nc", "\xe5\x8a\xa0\xe5\xb7\xa5.mof", "A0000000003.wrk", "B0000000003.wrk"})
        Touch(sub / name);
    EXPECT_NO_THROW(BeginSafeMonRecord(L"\x52a0\x5de5", 1));
    EXPECT_FALSE(fs::exists(sub / "A0000000003.wrk"));
    EXPECT_FALSE(fs::exists(sub / "B0000000003.wrk"));
    EXPECT_TRUE(fs::exists(sub / "\xe5\x8a\xa0\xe5\xb7\xa5.nc"));
    EXPECT_TRUE(fs::exists(sub / "\xe5\x8a\xa0\xe5\xb7\xa5.mof"));
    ResetSafeMonRecordState();
    UnlinkSafeMonFile();
    GetNcKernelSettings().productMode = 0;
}

// While a run records (mode 2, a snapshot every third block): a block that posts a message gets an
// entry of its own with the message's text, replayed up to just before it, also when the block stops
// the run; in a block with a snapshot that entry carries it. A replay's blocks are not recorded, nor
// are blocks without cutting.
TEST_F(SafeMonitorTest, ABlockThatPostsAMessageIsListedWithItsText) {
    SetUpSmallBoxWork();
    GetNcKernelSettings().appDataFolder = (m_folder / "appdata").wstring();
    GetNcKernelSettings().productMode = 0x1;
    ASSERT_EQ(OpenSafeMonFile(2, 3), 0);
    GetNcKernelSettings().productMode = 0x20;
    fs::create_directories(m_folder / "P");
    BeginSafeMonRecord(L"P", 10);
    RunControlState& run = GetRunControlState();
    GetNcRunState().RunMode = 1201;
    run.cutting = 1;
    std::wstring posted;
    for (int32_t block = 1; block <= 5; ++block) {
        SafeMonBeforeBlock(block);
        if (block == 5) run.stopRequest = 1; // the block's error stops the run
        if (block == 1 || block == 3 || block == 5) {
            PostNcMessage(-3, 0, 0x2000111, 0);
            ASSERT_NE(GetLastPostedMessage(), nullptr);
            posted = GetLastPostedMessage()->msg.text;
        }
        SafeMonAfterBlock(block);
    }
    run.stopRequest = 0;
    SafeMonReplaying() = true;
    SafeMonBeforeBlock(7);
    SafeMonAfterBlock(7);
    SafeMonReplaying() = false;
    run.cutting = 0;
    SafeMonBeforeBlock(10);
    SafeMonAfterBlock(10);
    GetNcRunState().RunMode = 0;
    UnlinkSafeMonFile();
    struct Seen {
        int32_t number, block;
        bool message;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const safemoninfo* e = SafeMonInfoHead(); e != nullptr; e = e->next) {
        seen.push_back({e->number, e->block, e->firstText[0] != 0});
        if (e->firstText[0] != 0) {
            EXPECT_EQ(std::wstring(e->firstText), posted.substr(0, 511));
        }
    }
    EXPECT_EQ(seen, (std::vector<Seen>{{1, 1, true}, {0, 3, true}, {2, 4, false}, {0, 5, true}}));
    for (const int n : {1, 2})
        for (const wchar_t* side : {L"A", L"B"})
            EXPECT_TRUE(fs::exists(m_folder / "P" / Snapshot(side, n))) << n;
    EXPECT_FALSE(posted.empty());
    // Unlinked, nothing more is recorded.
    GetNcRunState().RunMode = 1201;
    run.cutting = 1;
    SafeMonBeforeBlock(7);
    SafeMonAfterBlock(7);
    run.cutting = 0;
    GetNcRunState().RunMode = 0;
    size_t after = 0;
    for (const safemoninfo* e = SafeMonInfoHead(); e != nullptr; e = e->next)
        ++after;
    EXPECT_EQ(after, 4u);
    TearDownWork();
}

// Entries beyond the kept count rotate out: one without a snapshot is gone at once, a snapshot stays
// (unlisted) only while a later entry of its program replays from it. A long run that posts in every
// block keeps its chain at the kept count, not one entry per block.
TEST_F(SafeMonitorTest, EntriesRotatedOutWithoutASnapshotAreNotKept) {
    SetUpSmallBoxWork();
    GetNcKernelSettings().appDataFolder = (m_folder / "appdata").wstring();
    GetNcKernelSettings().productMode = 0x1;
    ASSERT_EQ(OpenSafeMonFile(5, 1), 0);
    GetNcKernelSettings().productMode = 0x20;
    fs::create_directories(m_folder / "P");
    BeginSafeMonRecord(L"P", 2);
    RunControlState& run = GetRunControlState();
    GetNcRunState().RunMode = 1201;
    run.cutting = 1;
    for (int32_t block = 1; block <= 6; ++block) {
        SafeMonBeforeBlock(block);
        PostNcMessage(-3, 0, 0x2000111, 0);
        SafeMonAfterBlock(block);
    }
    run.cutting = 0;
    GetNcRunState().RunMode = 0;
    UnlinkSafeMonFile();
    struct Seen {
        int32_t number, block, mark;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const safemoninfo* e = SafeMonInfoHead(); e != nullptr; e = e->next)
        seen.push_back({e->number, e->block, e->mark < 0 ? -1 : e->mark});
    EXPECT_EQ(seen, (std::vector<Seen>{{1, 1, 0}, {0, 5, -1}, {0, 6, -1}}));
    EXPECT_EQ(SafeMonListCount(), 2);
    // The listed entries still load from the kept snapshot.
    ASSERT_NE(SafeMonInfoHead(), nullptr);
    ASSERT_NE(SafeMonInfoHead()->next, nullptr);
    EXPECT_EQ(LoadSafeMonFiles(SafeMonInfoHead()->next), 0);
    EXPECT_EQ(SafeMonReplayStartBlock(), 1);
    EXPECT_EQ(SafeMonReplayEndBlock(), 5);
    TearDownWork();
}

// Without a work 0 there is no stock to keep: the record ends at its first snapshot, listing nothing.
TEST_F(SafeMonitorTest, WithoutAStockTheRecordEndsAtItsFirstSnapshot) {
    GetNcKernelSettings().appDataFolder = (m_folder / "appdata").wstring();
    fs::create_directories(m_folder / "P");
    GetNcKernelSettings().productMode = 0x1;
    ASSERT_EQ(OpenSafeMonFile(5, 1), 0);
    GetNcKernelSettings().productMode = 0;
    BeginSafeMonRecord(L"P", 10);
    RunControlState& run = GetRunControlState();
    GetNcRunState().RunMode = 1201;
    run.cutting = 1;
    SafeMonBeforeBlock(1);
    PostNcMessage(-3, 0, 0x2000111, 0);
    SafeMonAfterBlock(1);
    run.cutting = 0;
    GetNcRunState().RunMode = 0;
    EXPECT_EQ(SafeMonInfoHead(), nullptr);
    EXPECT_EQ(SafeMonRecordMode(), 0);
    EXPECT_FALSE(fs::exists(m_folder / "P" / Snapshot(L"B", 1)));
}

uint64_t g_safeMonFreeBytes = 0;
bool g_safeMonSpaceKnown = true;
bool SafeMonTestSpace(const std::wstring&, uint64_t& bytes) {
    bytes = g_safeMonFreeBytes;
    return g_safeMonSpaceKnown;
}

// A snapshot needs room on the drive: at least 1 MiB and twice the last pair; short of that the
// record ends with what it has. A drive whose space cannot be read sets no limit.
TEST_F(SafeMonitorTest, RecordingEndsWhenTheDriveHasNoRoomForASnapshot) {
    SetUpSmallBoxWork();
    GetNcKernelSettings().appDataFolder = (m_folder / "appdata").wstring();
    fs::create_directories(m_folder / "P");
    const SafeMonSpaceQuery saved = SafeMonSpaceQueryHook();
    SafeMonSpaceQueryHook() = SafeMonTestSpace;
    RunControlState& run = GetRunControlState();
    struct Case {
        uint64_t free;
        bool known;
        bool firstKept, secondKept;
    };
    const Case cases[] = {
        {0, true, false, false},
        {(1u << 20) - 1, true, false, false},
        {1u << 30, true, true, true},
        {0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "free " << c.free << (c.known ? "" : ", unknown"));
        FreeSafeMonInfo(0, nullptr);
        g_safeMonFreeBytes = c.free;
        g_safeMonSpaceKnown = c.known;
        GetNcKernelSettings().productMode = 0x1;
        ASSERT_EQ(OpenSafeMonFile(1, 0), 0);
        GetNcKernelSettings().productMode = 0x20;
        BeginSafeMonRecord(L"P", 10);
        GetNcRunState().RunMode = 1201;
        run.cutting = 1;
        for (int32_t block = 1; block <= 2; ++block) {
            SafeMonBeforeBlock(block);
            SafeMonAfterBlock(block);
        }
        run.cutting = 0;
        GetNcRunState().RunMode = 0;
        int32_t entries = 0;
        for (const safemoninfo* e = SafeMonInfoHead(); e != nullptr; e = e->next)
            ++entries;
        EXPECT_EQ(entries, (c.firstKept ? 1 : 0) + (c.secondKept ? 1 : 0));
        EXPECT_EQ(SafeMonRecordMode(), c.secondKept ? 1 : 0) << "a full drive ends the record";
        EXPECT_EQ(guiSafeMon_IsRecording(), c.secondKept ? 1 : 0) << "and the host can tell";
        UnlinkSafeMonFile();
    }
    // Twice the last pair is needed: a pair larger than half the free space stops the next one.
    FreeSafeMonInfo(0, nullptr);
    fs::remove_all(m_folder / "P");
    fs::create_directories(m_folder / "P");
    GetNcKernelSettings().productMode = 0x1;
    ASSERT_EQ(OpenSafeMonFile(1, 0), 0);
    GetNcKernelSettings().productMode = 0x20;
    BeginSafeMonRecord(L"P", 10);
    GetNcRunState().RunMode = 1201;
    run.cutting = 1;
    g_safeMonFreeBytes = uint64_t{1} << 40;
    g_safeMonSpaceKnown = true;
    SafeMonBeforeBlock(1);
    SafeMonAfterBlock(1);
    const uint64_t pair = fs::file_size(m_folder / "P" / Snapshot(L"A", 1)) +
                          fs::file_size(m_folder / "P" / Snapshot(L"B", 1));
    g_safeMonFreeBytes = std::max<uint64_t>(2 * pair, 1u << 20) - 1;
    SafeMonBeforeBlock(2);
    SafeMonAfterBlock(2);
    run.cutting = 0;
    GetNcRunState().RunMode = 0;
    EXPECT_EQ(SafeMonRecordMode(), 0);
    EXPECT_FALSE(fs::exists(m_folder / "P" / Snapshot(L"B", 2)));
    UnlinkSafeMonFile();
    SafeMonSpaceQueryHook() = saved;
    TearDownWork();
}

TEST_F(SafeMonitorTest, LoadingAnEntryUsesTheNearestEarlierSnapshotOfItsProgram) {
    SetUpSmallBoxWork();
    ASSERT_NE(GetStockSlot(0), nullptr);
    const double small = slVolumeBass(GetStockSlot(0)->bass);
    Add(L"P", 3, 2);
    Add(L"Q", 4, 1);
    Add(L"P", 5, 6);
    safemoninfo* entry = Add(L"P", 0, 9);
    // P's snapshot 5 holds the small box; work 0 is then made larger.
    ASSERT_EQ(guiFileSaveWrk(0, -1, (m_folder / "P" / Snapshot(L"B", 5)).wstring().c_str()), 0);
    guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0});
    ASSERT_GT(slVolumeBass(GetStockSlot(0)->bass), 2 * small);
    ASSERT_EQ(LoadSafeMonFiles(entry), 0);
    EXPECT_NEAR(slVolumeBass(GetStockSlot(0)->bass), small, 1e-6 * small);
    EXPECT_EQ(SafeMonReplayStartBlock(), 6);
    EXPECT_EQ(SafeMonReplayEndBlock(), 9);
    // The NC file is copied beside the folder, named with the snapshot's number and the block.
    ASSERT_EQ(SafeMonReplayFiles().size(), 1u);
    EXPECT_EQ(fs::path(SafeMonReplayFiles()[0]).filename(), "P@59.nc");
    EXPECT_TRUE(fs::exists(m_folder / "P@59.nc"));
    // A copy that cannot be made (a folder stands in its place) fails the replay: it would run an
    // older copy or none.
    fs::remove(m_folder / "P@59.nc");
    fs::create_directories(m_folder / "P@59.nc" / "keep");
    EXPECT_EQ(LoadSafeMonFiles(entry), 1);
    EXPECT_TRUE(SafeMonReplayFiles().empty());
    ExpectLastFileError(-5, m_folder / "P@59.nc");
    fs::remove_all(m_folder / "P@59.nc");
    ASSERT_EQ(LoadSafeMonFiles(entry), 0);
    // A snapshot that does not load fails the replay; the stock is not the snapshot's.
    const fs::path snapshot = m_folder / "P" / Snapshot(L"B", 5);
    std::ofstream(snapshot, std::ios::trunc) << "not a stock\n";
    EXPECT_EQ(LoadSafeMonFiles(entry), 1);
    // A recorded NC file that is gone: a failure, nothing prepared for a replay.
    fs::remove(m_folder / "P" / "P.nc");
    EXPECT_EQ(LoadSafeMonFiles(entry), 1);
    EXPECT_TRUE(SafeMonReplayFiles().empty());
    ExpectLastFileError(-3, m_folder / "P" / "P.nc");
    // The snapshot the replay starts from is gone.
    Touch(m_folder / "P" / "P.nc");
    fs::remove(snapshot);
    EXPECT_EQ(LoadSafeMonFiles(entry), 1);
    ExpectLastFileError(-3, snapshot);
    EXPECT_EQ(LoadSafeMonFiles(nullptr), 1);
    TearDownWork();
}

TEST_F(SafeMonitorTest, ExportsKeepTheBlockCountAndNeverLeaveALink) {
    guiSafeMon_SetBlocks(0);
    EXPECT_EQ(guiSafeMon_GetBlocks(), 1000u); // read as 1000 and stored
    guiSafeMon_SetBlocks(25);
    EXPECT_EQ(guiSafeMon_GetBlocks(), 25u);
    EXPECT_EQ(guiSafeMon_GetInfo(), nullptr);
    ASSERT_NE(guiSafeMon_GetListCount(), nullptr);
    EXPECT_EQ(*guiSafeMon_GetListCount(), 0);
    Add(L"P", 3, 2);
    Add(L"Q", 0, 4);
    ASSERT_EQ(guiSafeMon_GetInfo(), SafeMonInfoHead());
    EXPECT_EQ(*guiSafeMon_GetListCount(), 2);
    guiSafeMon_FreeInfo(2, L"q");
    EXPECT_EQ(*guiSafeMon_GetListCount(), 1);
    // Every edition this kernel runs refuses recording; an empty folder refuses it too.
    EXPECT_EQ(guiSafeMon_Link(1, 10), 1);
    EXPECT_EQ(guiSafeMon_Record(1, 10), 1);
    EXPECT_EQ(SafeMonRecordMode(), 0);
    guiSetSafeMonPath(L"");
    EXPECT_EQ(guiSafeMon_Record(1, 10), 1);
    EXPECT_EQ(SafeMonRecordMode(), 0);
    std::vector<std::wstring> files{L"stale"};
    guiSafeMon_GetNCforReplay(files);
    EXPECT_EQ(files, SafeMonReplayFiles());
}

TEST_F(SafeMonitorTest, RestoreHandsOutTheKeptFilesOnceAndPutsTheStockBack) {
    GetSafeMonRestoreState().ncFiles = {L"a.nc", L"b.nc"};
    std::vector<std::wstring> files{L"stale"};
    guiSafeMon_RestoreNc(3, files);
    EXPECT_EQ(files, (std::vector<std::wstring>{L"a.nc", L"b.nc"}));
    guiSafeMon_RestoreNc(0, files);
    EXPECT_TRUE(files.empty());

    SetUpSmallBoxWork();
    const double small = slVolumeBass(GetStockSlot(0)->bass);
    const std::wstring kept = (m_folder / "kept.wrk").wstring();
    ASSERT_EQ(guiFileSaveWrk(0, -1, kept.c_str()), 0);
    guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0});
    GetSafeMonRestoreState().stockPath = kept;
    guiSafeMon_RestoreWrk();
    EXPECT_NEAR(slVolumeBass(GetStockSlot(0)->bass), small, 1e-6 * small);
    // A kept file that is gone is reported; the stock stays.
    GetSafeMonRestoreState().stockPath = (m_folder / "gone.wrk").wstring();
    const long before = GetMessageTotalCount();
    guiSafeMon_RestoreWrk();
    EXPECT_GT(GetMessageTotalCount(), before);
    ASSERT_NE(GetLastPostedMessage(), nullptr);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, -7);
    EXPECT_NEAR(slVolumeBass(GetStockSlot(0)->bass), small, 1e-6 * small);
    GetSafeMonRestoreState() = SafeMonRestoreState{};
    TearDownWork();

    uint64_t available = 7, second = 9;
    EXPECT_EQ(guiSafeMon_GetSizeInfo(&available, &second), 0);
    EXPECT_NE(available, 7u); // the build folder's drive can be read
    EXPECT_EQ(second, 0u);
}

} // namespace
