// The motion record file against a byte image laid out by hand, its readers on damaged copies, and
// the record stream's run-state and capacity rules.

#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/ToolPathDisplay.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/dialects/HolePasses.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/views/KernelView.h"

#include "../support/NcKernelTestSupport.h"
#include "MotionFileImage.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

void FixedDate(char16_t date[8]) {
    const char* d = "20261217";
    for (int i = 0; i < 8; ++i)
        date[i] = static_cast<char16_t>(d[i]);
}

struct ConsumedRecord {
    int kind, motionKind, pathClass;
    std::vector<double> values; // with the sequence number behind them
};
std::vector<ConsumedRecord> g_consumed;

void RecordingConsumer(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    ConsumedRecord r{kind, motionKind, pathClass, {}};
    for (int64_t i = b.read; i < b.write; ++i)
        r.values.push_back(b.values[static_cast<size_t>(i)]);
    g_consumed.push_back(r);
}

class MotionFileTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        ResetNcInterpState();
        NcInterpreterState& in = GetNcInterpreterState();
        in.plane = 10;
        in.radiusCompCode = 1441;
        in.feedPerRevolution = false;
        GetNcRunState().RunMode = 1201;
        SetMotionFileDateSource(FixedDate);
        SetMotionRecordConsumer(RecordingConsumer);
        g_consumed.clear();
        ResetToolPathBuffer();
        m_mof = (m_dir / "prog_V1.mof").wstring();
        GetNcKernelSettings().motionFilePath = m_mof;
        SetSampleKernelPaths();
    }
    void TearDown() override {
        CloseMotionFile();
        SetMotionFileDateSource(nullptr);
        SetMotionRecordConsumer(nullptr);
        GetNcRunState().RunMode = 0;
        NcKernelTest::TearDown();
    }

    // The records of "G00 X0 Y0 Z10." / "G01 Z-1. F200" / "M30", as the handlers emit them.
    void WriteSampleRecords() {
        NcInterpState& s = GetNcInterpState();
        MotionBuffer& b = GetMotionBuffer();
        b.blockText = 1;
        s.blockCounter = 1;
        EmitMove(0, 0, 0, 10, 0, 0, 0);
        b.blockText = 16;
        s.blockCounter = 2;
        EmitMove(kMoveFeed, 200, 0, 0, 0, 0, 0);
        EmitMove(kMoveLinear, 0, 0, -1, 0, 0, 0);
        b.blockText = 30;
        s.blockCounter = 3;
        const double stop = 30;
        PutMotionRecord(6301, &stop, 5, GetPathClassSettings().rapid);
        mofin_init(); // puts the write-behind bytes on disk
    }

    Image SampleImage() const { return SampleMotionFileImage(m_mof); }

    std::wstring CopyWith(const std::string& bytes) { return WriteFile("copy.mof", bytes); }

    static long LastCode() {
        const NcMessageNode* n = GetLastPostedMessage();
        return n ? n->msg.code : 0;
    }
    static long LastOrigin() {
        const NcMessageNode* n = GetLastPostedMessage();
        return n ? n->msg.origin : 0;
    }

    std::wstring m_mof;
};

TEST_F(MotionFileTest, SampleProgramWritesTheFixedImage) {
    WriteSampleRecords();
    const std::string bytes = ReadBytes(m_mof);
    ASSERT_EQ(bytes.size(), 6620u);
    EXPECT_TRUE(bytes == SampleImage().bytes);
}

// Entry texts are UTF-16: a character beyond U+FFFF is its surrogate pair, and a pair that does not
// fit before the entry's terminator is left out whole.
TEST_F(MotionFileTest, EntriesHoldCharactersBeyondTheBasicPlaneAsPairs) {
    SetKernelPath(5, 0, L"/data/nc/\U00020BB7.nc", 1);
    SetKernelPath(3, 0, L"/" + std::wstring(253, L'a') + L"\U00020BB7", 1);
    WriteSampleRecords();
    const std::string bytes = ReadBytes(m_mof);
    ASSERT_GE(bytes.size(), 76u + 1028u * 3);
    const auto unit = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    const size_t name = 76 + 1028;
    const unsigned expected[] = {0xD842, 0xDFB7, u'.', u'n', u'c', 0};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(unit(name + 2 * i), expected[i]) << i;
    EXPECT_EQ(unit(name + 512 + 2 * 9), 0xD842u);
    const size_t toolPath = 76 + 1028 * 2 + 512;
    EXPECT_EQ(unit(toolPath + 2 * 253), unsigned(u'a'));
    EXPECT_EQ(unit(toolPath + 2 * 254), 0u);
    EXPECT_EQ(unit(toolPath + 2 * 255), 0u);
}

TEST_F(MotionFileTest, ReadersReturnTheRecordsAndRewritingKeepsTheBytes) {
    WriteSampleRecords();
    mof_infos header;
    ASSERT_EQ(mofin_begin(L"", &header), 6268);
    EXPECT_EQ(header.date[0], u'2');
    const struct {
        int kind, motionKind, count;
        int64_t textPos;
        double last;
    } expected[] = {{4, 5, 3, 0, 10}, {61, 3, 1, 15, 200}, {4, 3, 3, 15, -1}, {63, 5, 1, 29, 30}};
    std::vector<std::pair<int64_t, mof_records>> offsets;
    int64_t offset = 6268;
    for (const auto& e : expected) {
        mof_records head;
        double values[99];
        ASSERT_EQ(mofin_get(&head, values), 1);
        EXPECT_EQ(head.kind, e.kind);
        EXPECT_EQ(head.motionKind, e.motionKind);
        EXPECT_EQ(head.ValueCount(), e.count);
        EXPECT_EQ(head.textPosition, e.textPos);
        EXPECT_EQ(values[e.count - 1], e.last);
        offsets.push_back({offset, head});
        offset += head.length;
    }
    mof_records head;
    EXPECT_EQ(mofin_get(&head, nullptr), 0);

    // Rewrite every record in place from what the reader returned.
    const int64_t end = GetMotionFileWriteOffset();
    for (const auto& [at, h] : offsets) {
        ASSERT_EQ(getmofrec(at, &head, GetCurrentRecordValues()), 0);
        SetMotionFileWriteOffset(at);
        ASSERT_EQ(WriteMotionRecord(&head), 1);
    }
    SetMotionFileWriteOffset(end);
    mofin_init();
    EXPECT_TRUE(ReadBytes(m_mof) == SampleImage().bytes);
}

// Deleting the stored tool path rewrites only the motion kinds, in place: kinds below 100 gain 100
// except 19 and 21; a second pass changes nothing more.
TEST_F(MotionFileTest, DeletedToolPathMarksTheMotionKindsInPlace) {
    EXPECT_EQ(MarkMotionRecordsDeleted(), 0) << "no open file: nothing to do";
    WriteSampleRecords();
    std::string expected = SampleImage().bytes;
    // The third record carries kind 19 (written over the file the writer holds open).
    const size_t lengths[] = {72 + 8 * 3, 72 + 8 * 1, 72 + 8 * 3, 72 + 8 * 1};
    size_t at[4];
    size_t offset = 6268;
    for (int i = 0; i < 4; ++i) {
        at[i] = offset;
        offset += lengths[i];
    }
    {
        std::fstream f(platform::NativePath(m_mof), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(at[2] + 2));
        f.put(19).put(0);
    }
    expected[at[2] + 2] = 19;
    const int16_t marked[] = {105, 103, 19, 105};
    for (int i = 0; i < 4; ++i) {
        expected[at[i] + 2] = static_cast<char>(marked[i] & 0xFF);
        expected[at[i] + 3] = 0;
    }
    ASSERT_EQ(MarkMotionRecordsDeleted(), 0);
    EXPECT_TRUE(ReadBytes(m_mof) == expected);
    ASSERT_EQ(MarkMotionRecordsDeleted(), 0);
    EXPECT_TRUE(ReadBytes(m_mof) == expected) << "already deleted records stay as they are";
}

TEST_F(MotionFileTest, DeletingStopsAtADamagedRecord) {
    WriteSampleRecords();
    const size_t second = 6268 + 72 + 8 * 3;
    {
        // The second record's length is off the record grid.
        std::fstream f(platform::NativePath(m_mof), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(second + 8));
        f.put(5);
    }
    const long before = GetMessageTotalCount();
    EXPECT_EQ(MarkMotionRecordsDeleted(), -9003);
    EXPECT_GT(GetMessageTotalCount(), before);
    const std::string bytes = ReadBytes(m_mof);
    EXPECT_EQ(static_cast<unsigned char>(bytes[6268 + 2]), 105u) << "the record before it is marked";
    EXPECT_EQ(static_cast<unsigned char>(bytes[second + 72 + 8 + 2]), 3u) << "nothing behind it is touched";
}

TEST_F(MotionFileTest, DamagedCopiesAreRefused) {
    const std::string good = SampleImage().bytes;
    struct Case {
        const char* what;
        size_t cutTo;   // 0: keep the size
        size_t patchAt; // 0: no patch
        int64_t patchValue;
        bool headerFails;
        long detail;
    } cases[] = {
        {"cut inside the header", 6000, 0, 0, true, 0x60000e2},
        {"foreign header", 0, 32, 0x41, true, 0x60000e2},
        {"last record cut short", 6616, 0, 0, false, 0x80000e2},
        {"record head cut short", 6580, 0, 0, false, 0x70000e2},
        {"length below a head", 0, 6540 + 8, 64, false, 0x70000e2},
        {"length above 99 values", 0, 6540 + 8, 72 + 8 * 100, false, 0x70000e2},
        {"length off the value grid", 0, 6540 + 8, 77, false, 0x70000e2},
        {"length past the end", 0, 6540 + 8, 72 + 8 * 20, false, 0x80000e2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        if (c.cutTo) bytes.resize(c.cutTo);
        if (c.patchAt) {
            Image im(0);
            im.bytes = bytes;
            if (c.patchAt == 32)
                im.U16(32, static_cast<uint16_t>(c.patchValue));
            else
                im.I64(c.patchAt, c.patchValue);
            bytes = im.bytes;
        }
        const std::wstring copy = CopyWith(bytes);
        if (c.headerFails) {
            EXPECT_EQ(mofin_begin(copy.c_str(), nullptr), -1);
        } else {
            ASSERT_EQ(mofin_begin(copy.c_str(), nullptr), 6268);
            mof_records head;
            double values[99];
            long got = 1;
            int read = 0;
            while ((got = mofin_get(&head, values)) == 1)
                ++read;
            EXPECT_EQ(got, -1);
            EXPECT_EQ(read, 3);
        }
        EXPECT_EQ(LastCode(), -9003);
        EXPECT_EQ(LastOrigin(), c.detail);
    }
}

TEST_F(MotionFileTest, OffsetReaderTreatsTheEndAsAnError) {
    WriteSampleRecords();
    mof_records head;
    double values[99];
    EXPECT_EQ(getmofrec(6364, &head, values), 0);
    EXPECT_EQ(head.kind, 61);
    EXPECT_EQ(values[0], 200);
    EXPECT_EQ(mofin_get(&head, values), 1); // the read offset moved behind the record
    EXPECT_EQ(head.kind, 4);
    EXPECT_EQ(getmofrec(6620, &head, values), -107);
    EXPECT_EQ(LastCode(), -9003);
    EXPECT_EQ(LastOrigin(), 0x90000e2);
    CloseMotionFile();
    EXPECT_EQ(getmofrec(6268, &head, values), -103);
    EXPECT_FALSE(platform::PathExists(m_mof));
}

TEST_F(MotionFileTest, NoRecordLeavesNoFile) {
    EXPECT_EQ(WriteMotionRecord(nullptr), 0); // the header goes out with the first record only...
    EXPECT_EQ(GetMotionFileWriteOffset(), 6268);
    CloseMotionFile();
    EXPECT_FALSE(platform::PathExists(m_mof));
    GetNcKernelSettings().motionFilePath.clear();
    const double v = 1;
    PutMotionRecord(6101, &v, 3, 3);
    EXPECT_FALSE(IsMotionFileOpen());
    EXPECT_EQ(g_consumed.size(), 1u); // consumed all the same
}

TEST_F(MotionFileTest, FailedOpenStopsTheWriterUntilTheFileCloses) {
    GetNcKernelSettings().motionFilePath = (m_dir / "missing" / "x.mof").wstring();
    const double v = 1;
    PutMotionRecord(6101, &v, 3, 3);
    EXPECT_EQ(LastCode(), -9002);
    EXPECT_EQ(LastOrigin(), 0x10000e2);
    EXPECT_TRUE(IsMotionWriterStopped());
    mof_records head;
    EXPECT_EQ(WriteMotionRecord(&head), -1);
    CloseMotionFile();
    EXPECT_FALSE(IsMotionWriterStopped());
    GetNcKernelSettings().motionFilePath = m_mof;
    PutMotionRecord(6101, &v, 3, 3);
    mofin_init();
    EXPECT_EQ(ReadBytes(m_mof).size(), 6268u + 80u);
}

TEST_F(MotionFileTest, RunStatesDecideWhatIsConsumedAndWritten) {
    const double v[3] = {1, 2, 3};
    GetNcInterpState().sequenceNumber = 40;
    GetNcRunState().RunMode = 1203; // the kernel's own text: dropped
    PutMotionRecord(403, v, 3, 3);
    EXPECT_TRUE(g_consumed.empty());
    EXPECT_FALSE(IsMotionFileOpen());
    GetNcRunState().RunMode = 1205; // reset scan: consumed, not written
    PutMotionRecord(403, v, 3, 3);
    ASSERT_EQ(g_consumed.size(), 1u);
    EXPECT_EQ(g_consumed[0].values, (std::vector<double>{1, 2, 3, 40}));
    EXPECT_FALSE(IsMotionFileOpen());
    GetNcRunState().RunMode = 1201;
    PutMotionRecord(6100, nullptr, 0, 0); // no values: a bare head
    mofin_init();
    EXPECT_EQ(ReadBytes(m_mof).size(), 6268u + 72u);
}

TEST_F(MotionFileTest, SmallBufferRefusesEveryRecord) {
    for (const int capacity : {30, 31}) {
        SCOPED_TRACE(capacity);
        MotionBuffer& b = GetMotionBuffer();
        b = MotionBuffer{};
        SetMotionBufferCapacity(capacity);
        ResetToolPathBuffer();
        g_consumed.clear();
        const double v[3] = {1, 2, 3};
        PutMotionRecord(403, v, 3, 3);
        EXPECT_EQ(g_consumed.size(), capacity == 30 ? 0u : 1u);
        if (capacity == 30) {
            EXPECT_EQ(LastCode(), -7099);
        }
    }
    GetMotionBuffer() = MotionBuffer{};
    SetMotionBufferCapacity(10000);
}

TEST_F(MotionFileTest, ArcsCarryTheirPlaneLayoutAndCentreVector) {
    const struct {
        int plane, flags, code;
        std::vector<double> head; // values 1-9
    } cases[] = {
        {10, kMoveCounterClockwise, 912, {30, 10, 20, 4, -1, 1, -10, -6, 0}},
        {17, kMoveClockwise, 512, {30, 10, 20, 4, -1, 1, -10, -6, 0}},
        {11, kMoveClockwise, 612, {-1, 30, 5, 20, 10, 1, -10, 0, 6}},
        {13, kMoveCounterClockwise, 1112, {10, -1, 4, 5, 30, 1, 0, -6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GetNcInterpreterState().plane = c.plane;
        g_consumed.clear();
        EmitMove(c.flags, 30, 10, -1, 20, 4, 5);
        ASSERT_EQ(g_consumed.size(), 1u);
        EXPECT_EQ(g_consumed[0].kind, c.code / 100);
        EXPECT_EQ(std::vector<double>(g_consumed[0].values.begin(), g_consumed[0].values.begin() + 9),
                  c.head);
        EXPECT_EQ(GetNcPositionState().program[0], 30);
    }
}

TEST_F(MotionFileTest, FeedChangeNeverMoves) {
    NcInterpState& s = GetNcInterpState();
    SetProgramPosition(1, 2, 3);
    GetNcInterpreterState().feedPerRevolution = true;
    s.spindleSpeed = 1000;
    EmitMove(kMoveFeed, 0.2, 9, 9, 0, 0, 0);
    ASSERT_EQ(g_consumed.size(), 1u);
    EXPECT_EQ(g_consumed[0].kind, 61);
    EXPECT_DOUBLE_EQ(g_consumed[0].values[0], 200);
    EXPECT_EQ(GetNcPositionState().program[2], 3);
}

// A cycle's feed change shows on the status panel as programmed (per revolution not multiplied), in
// single block and in the continuous run that refreshes the status; the fast run leaves it alone.
TEST_F(MotionFileTest, FeedChangeShowsItsFeedWhereTheStatusIsRefreshed) {
    const struct {
        int32_t runMode, stepStyle;
        bool perRevolution;
        double feed;
        const wchar_t* shown;
    } cases[] = {
        {1202, 11, false, 250, L"F250.0000"}, {1201, 10, false, 250, L"F250.0000"},
        {1201, 11, false, 250, L"F10.0000"},  {1202, 10, true, 0.2, L"F0.2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runMode << " style " << c.stepStyle << " feed " << c.feed);
        std::wcscpy(GetMotionStatusTexts().feed, L"F10.0000");
        GetNcRunState().RunMode = c.runMode;
        GetRunControlState().stepStyle = c.stepStyle;
        GetNcInterpreterState().feedPerRevolution = c.perRevolution;
        GetNcInterpState().spindleSpeed = 1000;
        EmitMove(kMoveFeed, c.feed, 0, 0, 0, 0, 0);
        GetNcRunState().RunMode = 0;
        EXPECT_EQ(std::wstring(GetMotionStatusTexts().feed), c.shown);
    }
    GetRunControlState().stepStyle = 10;
    GetNcInterpreterState().feedPerRevolution = false;
}

TEST_F(MotionFileTest, RebuildReplaysEveryRecordWithItsDisplayClass) {
    WriteSampleRecords();
    g_consumed.clear();
    ScanMotionFile(2, nullptr, nullptr);
    ASSERT_EQ(g_consumed.size(), 4u);
    const PathClassSettings& c = GetPathClassSettings();
    EXPECT_EQ(g_consumed[0].pathClass, c.rapid);
    EXPECT_EQ(g_consumed[2].pathClass, c.rebuiltFeed);
    ASSERT_EQ(g_consumed[2].values.size(), 4u);
    EXPECT_EQ(g_consumed[2].values[2], -1);
    CloseMotionFile();
    EXPECT_EQ(ScanMotionFile(2, nullptr, nullptr), -103);
}

std::vector<int16_t> g_backFlagSeen;

void BackFlagConsumer(int, int, int) {
    g_backFlagSeen.push_back(MotionFileBackFlag());
}

// The views refuse to pick while the records are read back, and only then.
TEST_F(MotionFileTest, TheReadBackFlagIsRaisedForTheScanOnly) {
    WriteSampleRecords();
    SetMotionRecordConsumer(BackFlagConsumer);
    g_backFlagSeen.clear();
    EXPECT_EQ(MotionFileBackFlag(), 0);
    ScanMotionFile(2, nullptr, nullptr);
    EXPECT_EQ(g_backFlagSeen, std::vector<int16_t>(4, 1));
    EXPECT_EQ(MotionFileBackFlag(), 0);
    // A scan inside a scan leaves it raised for the outer one.
    MotionFileBackFlag() = 1;
    g_backFlagSeen.clear();
    ScanMotionFile(2, nullptr, nullptr);
    EXPECT_EQ(g_backFlagSeen.size(), 4u);
    EXPECT_EQ(MotionFileBackFlag(), 1);
    MotionFileBackFlag() = 0;
}

// The display adds one point per record, as the path drawing does.
void PointAddingConsumer(int kind, int motionKind, int pathClass) {
    RecordingConsumer(kind, motionKind, pathClass);
    const MotionBuffer& b = GetMotionBuffer();
    AddPendingPathPoint(b.values[0], static_cast<double>(kind), 0.0);
}

bool CollectPositions(const uint8_t* header, const double*, int32_t, void* context) {
    int64_t position;
    std::memcpy(&position, header + 32, 8);
    static_cast<std::vector<int64_t>*>(context)->push_back(position);
    return true;
}

uint8_t* NoMemory(int64_t) {
    return nullptr;
}

TEST_F(MotionFileTest, PathPointsAreKeyedByTheRecordsFileOffsets) {
    ASSERT_NE(StartPathPointList(), nullptr);
    SetMotionRecordConsumer(PointAddingConsumer);
    WriteSampleRecords();
    std::vector<int64_t> positions;
    WalkPathPointList(CollectPositions, &positions);
    const std::vector<int64_t> expected = {6268, 6364, 6444, 6540};
    EXPECT_EQ(positions, expected);

    // The rebuild starts the list again and keys it by the offsets it reads.
    positions.clear();
    ASSERT_EQ(ScanMotionFile(2, nullptr, nullptr), 0);
    WalkPathPointList(CollectPositions, &positions);
    EXPECT_EQ(positions, expected);
    FreePathPointList();
}

TEST_F(MotionFileTest, RecordWhosePointsFindNoMemoryIsStillWritten) {
    ASSERT_NE(StartPathPointList(), nullptr);
    SetMotionRecordConsumer(PointAddingConsumer);
    // Enough points in the pending group that the first block cannot take them.
    for (int i = 0; i < 50000; ++i)
        AddPendingPathPoint(i, 0, 0);
    SetPathBlockAllocator(NoMemory);
    const double v[3] = {1, 2, 3};
    PutMotionRecord(403, v, 3, GetPathClassSettings().feed);
    SetPathBlockAllocator(nullptr);
    EXPECT_EQ(LastCode(), -100);
    EXPECT_EQ(LastOrigin(), 109);
    EXPECT_EQ(g_consumed.size(), 1u); // carried out
    mofin_init();
    EXPECT_EQ(ReadBytes(m_mof).size(), static_cast<size_t>(kMofHeaderBytes + 72 + 24)); // and written
    FreePathPointList();
}

struct ChannelRecord {
    int channel;
    std::vector<double> values;
};
std::vector<ChannelRecord> g_byChannel;

void ChannelConsumer(int kind, int, int) {
    const MotionBuffer& b = GetMotionBuffer();
    if (kind == 16) g_byChannel.push_back({CurrentChannel(), {b.values.begin(), b.values.begin() + 21}});
}

// Three channels: 0 names the A axis first, 1 the B axis; 0 and 2 drive a machine-model axis, 1 none.
class PostureReplicationTest : public MotionFileTest {
protected:
    void SetUp() override {
        MotionFileTest::SetUp();
        NcMachineAxes& m = GetNcMachineAxes();
        m = NcMachineAxes{};
        m.axes[0].code = 116;
        m.axes[0].machineModelAxis = 0;
        m.axes[1].code = 117;
        m.modelAxisList[0] = 0;
        NcChannelTable& t = GetNcChannelTable();
        ResetChannelRecords();
        t.count = 2;
        t.records[0].firstAxes[0] = 1;
        t.records[0].secondAxes[0] = 1;
        t.records[1].firstAxes[0] = 2;
        t.records[2].secondAxes[0] = 1;
        for (int c = 0; c < 3; ++c)
            t.records[c].originIndex = c;
        for (int i = 0; i < 3; ++i)
            GetChannelState(ChannelStateIndexOf(2)).totalWorkShift[i] = 10.0 * (i + 1);
        SetMotionRecordConsumer(ChannelConsumer);
        g_byChannel.clear();
    }
    void TearDown() override {
        for (double& v : GetChannelState(ChannelStateIndexOf(2)).totalWorkShift)
            v = 0;
        ResetChannelRecords();
        GetNcMachineAxes() = NcMachineAxes{};
        MotionFileTest::TearDown();
    }
    static std::vector<double> Posture(double a, double b, double c) {
        std::vector<double> v(21);
        for (int i = 0; i < 21; ++i)
            v[static_cast<size_t>(i)] = 100 + i;
        v[3] = a, v[4] = b, v[5] = c;
        return v;
    }
};

TEST_F(PostureReplicationTest, OneTurnedRotaryAxisReachesEveryChannelThatCanServeIt) {
    const struct {
        int issuer;
        double a, b, c;
        std::vector<int> channels; // the channels that receive the record, in order
        int rotaryUsed;
    } cases[] = {
        {0, 10, 0, 0, {0, 2}, 1},     // A alone: channel 1 cannot serve it, 2 after it still can
        {0, 0.0005, 0, 0, {0, 2}, 0}, // a tiny turn still counts as moved
        {0, 10, 5, 0, {0}, 1},        // A and B at once: the issuer only
        {0, 0, 0, 7, {0}, 1},         // C is no channel's first axis
        {0, 0, 0, 0, {0}, 0},         // nothing turned
        {1, 0, 5, 0, {0, 1, 2}, 1},   // an issuer the model cannot serve is served all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "issuer " << c.issuer << " a " << c.a << " b " << c.b);
        g_byChannel.clear();
        // Each channel stands at a point of its own; the interpreter holds the issuer's.
        const double own[3][3] = {{-1, -2, -3}, {1, 2, 3}, {4, 5, 6}};
        for (int channel = 0; channel < 3; ++channel)
            std::copy_n(own[channel], 3, OtherChannelProgramPosition(channel));
        SetCurrentChannel(c.issuer);
        SetProgramPosition(70, 80, 90);
        const std::vector<double> v = Posture(c.a, c.b, c.c);
        PutMotionRecord(1621, v.data(), 5, GetPathClassSettings().rapid);
        EXPECT_EQ(CurrentChannel(), c.issuer);
        EXPECT_EQ(GetNcInterpState().rotaryAxesUsed, c.rotaryUsed);
        std::vector<int> got;
        for (const ChannelRecord& r : g_byChannel)
            got.push_back(r.channel);
        EXPECT_EQ(got, c.channels);
        for (const ChannelRecord& r : g_byChannel) {
            if (r.channel == c.issuer) {
                EXPECT_EQ(r.values, v);
                continue;
            }
            // Another channel's copy: its own position, tool axis, no length offset, its work offsets.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(r.values[static_cast<size_t>(i)], own[r.channel][i]) << i;
            EXPECT_EQ(r.values[7], 0.0);
            EXPECT_EQ(r.values[8], 0.0);
            EXPECT_EQ(r.values[9], -1.0);
            EXPECT_EQ(r.values[10], 1520.0);
            for (int i = 11; i < 14; ++i)
                EXPECT_EQ(r.values[static_cast<size_t>(i)], 0.0);
            const double expectedShift[3] = {r.channel == 2 ? 10.0 : 0.0, r.channel == 2 ? 20.0 : 0.0,
                                             r.channel == 2 ? 30.0 : 0.0};
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(r.values[static_cast<size_t>(16 + i)], expectedShift[i]);
            // The rest is the issuer's.
            for (int i : {3, 4, 5, 6, 14, 15, 19, 20})
                EXPECT_EQ(r.values[static_cast<size_t>(i)], v[static_cast<size_t>(i)]) << i;
        }
    }
    SetCurrentChannel(0);
    // Every copy went into the motion file.
    mofin_init();
    EXPECT_EQ(ReadBytes(m_mof).size(), static_cast<size_t>(kMofHeaderBytes + 10 * (72 + 21 * 8)));
}

std::vector<int> g_replayChannels;
void ReplayChannelConsumer(int kind, int, int) {
    if (kind == 63) g_replayChannels.push_back(CurrentChannel()); // the file's last record
}

TEST_F(PostureReplicationTest, RebuildReplaysForEveryChannelThatCanShowThePath) {
    const double v[3] = {1, 2, 3};
    PutMotionRecord(403, v, 3, GetPathClassSettings().feed);
    const double stop = 30;
    PutMotionRecord(6301, &stop, 5, GetPathClassSettings().rapid);
    SetMotionRecordConsumer(ReplayChannelConsumer);
    const struct {
        int current;
        std::vector<int> channels;
    } cases[] = {
        {0, {0, 2}},    // channel 1 has no machine-model axis
        {1, {0, 1, 2}}, // but is drawn when it is the current channel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        g_replayChannels.clear();
        SetCurrentChannel(c.current);
        EXPECT_EQ(RebuildToolPathDisplay(), 0);
        EXPECT_EQ(g_replayChannels, c.channels);
        EXPECT_EQ(CurrentChannel(), c.current);
        EXPECT_FALSE(IsRebuildingToolPath());
    }
    // Without any machine model the current channel is still drawn.
    GetNcMachineAxes().axes[0].machineModelAxis = -1;
    g_replayChannels.clear();
    SetCurrentChannel(0);
    RebuildToolPathDisplay();
    EXPECT_EQ(g_replayChannels, std::vector<int>{0});
}

} // namespace

namespace {

std::vector<int> g_holeKinds;

// Feed records stand in for tool changes here: the consumer mounts the tool their value names.
void HoleConsumer(int kind, int motionKind, int pathClass) {
    if (kind == 61) GetActiveToolState().ActiveToolNumber = static_cast<int32_t>(GetMotionBuffer().values[0]);
    EXPECT_EQ(motionKind, 1);
    EXPECT_EQ(pathClass, 0);
    g_holeKinds.push_back(kind);
}

// A hole-pick replay hands every record to the consumer as a plain move and leaves the buffer's
// bookkeeping as it was before the replay.
TEST_F(MotionFileTest, HolePickReplayHandsEveryRecordOnAndRestoresTheBuffer) {
    const PathClassSettings& c = GetPathClassSettings();
    MotionBuffer& b = GetMotionBuffer();
    const double at[3] = {1, 2, 3};
    const double tool1 = 1, tool2 = 2;
    struct Put {
        int64_t block;
        int code;
        const double* values;
        int motionKind, pathClass;
    } puts[] = {
        {5, 6101, &tool1, 3, c.feed}, {11, 403, at, 5, c.cycle}, {21, 403, at, 3, c.cycle},
        {31, 6101, &tool2, 3, c.feed}, {41, 403, at, 3, c.cycle}, {51, 403, at, 3, c.feed},
    };
    for (const Put& p : puts) {
        b.blockText = p.block;
        PutMotionRecord(p.code, p.values, p.motionKind, p.pathClass);
    }
    b.blockText = 77;
    b.extent[0] = -5.0;
    GetActiveToolState().ActiveToolNumber = 0;
    g_holeKinds.clear();
    SetMotionRecordConsumer(HoleConsumer);
    EXPECT_EQ(ScanMotionFile(4, nullptr, nullptr), 1);
    EXPECT_EQ(g_holeKinds, (std::vector<int>{61, 4, 4, 61, 4, 4}));
    EXPECT_EQ(b.blockText, 77);
    EXPECT_EQ(b.extent[0], -5.0);
}

// Tool changes mount the tool with its F and S; straight moves move the replay position.
void HoleMovingConsumer(int kind, int, int) {
    const MotionBuffer& b = GetMotionBuffer();
    MotionReplayState& replay = GetMotionReplayState();
    if (kind == 61) {
        const double tool = b.values[0];
        GetActiveToolState().ActiveToolNumber = static_cast<int32_t>(tool);
        replay.feed = 100 * tool;
        replay.spindleSpeed = 1000 * tool;
    }
    if (kind == 4)
        for (int i = 0; i < 3; ++i)
            replay.current[i] = b.values[static_cast<size_t>(i)];
}

struct PassSeen {
    int kind;
    bool pickReplay, rapid;
    int32_t tool;
    int64_t text, previous;
};
std::vector<PassSeen> g_passes;

void PassWatchingConsumer(int kind, int motionKind, int pathClass) {
    const HolePassPick& pick = GetHolePassPick();
    g_passes.push_back({kind, pick.pickReplay, pick.rapidRecord, GetActiveToolState().ActiveToolNumber, pick.tool.textPosition,
                        pick.tool.previousTextPosition});
    HoleMovingConsumer(kind, motionKind, pathClass);
}

// A hole-pick replay marks itself for the cutting dispatch, tells it which records are rapids and
// gives every record its text position and that of the record before it when the same tool made
// that one (0 after a tool change).
TEST_F(MotionFileTest, HolePickReplayKeepsTheTextPositionsOfEachRecord) {
    const PathClassSettings& c = GetPathClassSettings();
    MotionBuffer& b = GetMotionBuffer();
    const double tool1 = 1, tool2 = 2;
    const double r1[3] = {10, 20, 5}, down1[3] = {10, 20, -10}, r2[3] = {40, 20, 5};
    const double down2[3] = {40, 20, -10}, over[3] = {10, 20, 8};
    struct Put {
        int64_t block;
        int code;
        const double* values;
        int motionKind, pathClass;
    } puts[] = {
        {5, 6101, &tool1, 3, c.feed}, {11, 403, r1, 5, c.cycle},    {11, 403, down1, 3, c.cycle},
        {21, 403, r2, 5, c.cycle},    {21, 403, down2, 3, c.cycle}, {31, 6101, &tool2, 3, c.feed},
        {41, 403, over, 3, c.feed},   {45, 403, r1, 3, c.feed},
    };
    for (const Put& p : puts) {
        b.blockText = p.block;
        PutMotionRecord(p.code, p.values, p.motionKind, p.pathClass);
    }
    GetActiveToolState().ActiveToolNumber = 0;
    g_passes.clear();
    SetMotionRecordConsumer(PassWatchingConsumer);
    EXPECT_EQ(ScanMotionFile(4, nullptr, nullptr), 1);
    const PassSeen expected[] = {{61, true, false, 0, 4, 0},  {4, true, true, 1, 10, 0},
                                 {4, true, false, 1, 10, 10}, {4, true, true, 1, 20, 10},
                                 {4, true, false, 1, 20, 20}, {61, true, false, 1, 30, 20},
                                 {4, true, false, 2, 40, 0},  {4, true, false, 2, 44, 40}};
    ASSERT_EQ(g_passes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_passes[i].kind, expected[i].kind);
        EXPECT_EQ(g_passes[i].pickReplay, expected[i].pickReplay);
        EXPECT_EQ(g_passes[i].rapid, expected[i].rapid);
        EXPECT_EQ(g_passes[i].tool, expected[i].tool);
        EXPECT_EQ(g_passes[i].text, expected[i].text);
        EXPECT_EQ(g_passes[i].previous, expected[i].previous);
    }
    EXPECT_FALSE(GetHolePassPick().pickReplay) << "the dispatch cuts again after the replay";
    // Other replays do not mark themselves.
    g_passes.clear();
    ScanMotionFile(2, nullptr, nullptr);
    ASSERT_FALSE(g_passes.empty());
    for (const PassSeen& p : g_passes)
        EXPECT_FALSE(p.pickReplay);
    SetMotionRecordConsumer(nullptr);
}

// A consumer that moves the replay position as straight moves do.
void MovingConsumer(int kind, int motionKind, int pathClass) {
    RecordingConsumer(kind, motionKind, pathClass);
    const MotionBuffer& b = GetMotionBuffer();
    if (kind == 4) // straight moves
        for (int i = 0; i < 3; ++i)
            GetMotionReplayState().current[i] = b.values[static_cast<size_t>(i)];
}

int16_t g_stopAt = -1;
void StoppingConsumer(int kind, int motionKind, int pathClass) {
    RecordingConsumer(kind, motionKind, pathClass);
    if (static_cast<int16_t>(g_consumed.size()) == g_stopAt) ReplayStopFlag() = 1;
}

class ReplayModeTest : public MotionFileTest {
protected:
    void SetUp() override {
        MotionFileTest::SetUp();
        GetNcTextBuffer().text.assign(64, L' ');
        WriteSampleRecords();
        g_consumed.clear();
        GetPickedElementRecord() = PickedElementRecord{};
    }
    void TearDown() override {
        GetNcTextBuffer().text.clear();
        ReplayStopFlag() = 0;
        MotionFileTest::TearDown();
    }
    // The line whose block starts at text position `position` (the buffer's NUL guard is index 0).
    static const wchar_t* Line(int64_t position) { return GetNcTextBuffer().text.data() + position + 1; }
};

// Mode 1 replays up to the picked line's move that ends at the picked point and stops in front of the
// next line; every record goes to the consumer as motion kind 1 and the drawn path starts empty.
TEST_F(ReplayModeTest, PickedLineReplayStopsBehindTheMoveEndingAtThePickedPoint) {
    SetMotionRecordConsumer(MovingConsumer);
    PickedElementRecord& picked = GetPickedElementRecord();
    picked.end[2] = -1.0 + 5e-5;
    GetToolPathViewList().segmentCount = 7;
    ToolPathDisplayResetFlag() = 0;
    mof_records head;
    EXPECT_EQ(ScanMotionFile(1, Line(15), &head), 1);
    EXPECT_EQ(head.kind, 4);
    EXPECT_EQ(head.textPosition, 15);
    ASSERT_EQ(g_consumed.size(), 3u); // G00, F200 and G01 Z-1.; not the M30 behind them
    for (const ConsumedRecord& r : g_consumed)
        EXPECT_EQ(r.motionKind, 1);
    EXPECT_EQ(GetMotionReplayState().current[2], -1.0);
    EXPECT_EQ(GetToolPathViewList().segmentCount, 0);
    EXPECT_EQ(ToolPathDisplayResetFlag(), 1);
    EXPECT_NE(GetCoordinateState().changedStatusItems & (1u << 9), 0u);
}

TEST_F(ReplayModeTest, PickedLineReplayFindsNothingElsewhere) {
    SetMotionRecordConsumer(MovingConsumer);
    mof_records head;
    head.kind = 77;
    GetPickedElementRecord().end[2] = -2.0; // no move of the line ends there
    EXPECT_EQ(ScanMotionFile(1, Line(15), &head), 0);
    EXPECT_EQ(head.kind, 77);
    EXPECT_EQ(g_consumed.size(), 4u);
    // The NUL in front of the program's first character names no line.
    g_consumed.clear();
    EXPECT_EQ(ScanMotionFile(1, GetNcTextBuffer().text.data(), &head), 0);
    EXPECT_TRUE(g_consumed.empty());
    EXPECT_EQ(ScanMotionFile(1, nullptr, &head), 0);
}

// Mode 3 stops at the record during which the stop flag was raised; at the end of the file the
// channel's tool is given up.
TEST_F(ReplayModeTest, CuttingReplayStopsOnTheStopFlag) {
    SetMotionRecordConsumer(StoppingConsumer);
    g_stopAt = 2;
    ReplayStopFlag() = 1; // a flag left from before does not stop the new replay
    EXPECT_EQ(ScanMotionFile(3, nullptr, nullptr), 1);
    EXPECT_EQ(g_consumed.size(), 2u);
    g_consumed.clear();
    g_stopAt = -1;
    GetActiveToolState().ActiveToolNumber = 3;
    EXPECT_EQ(ScanMotionFile(3, nullptr, nullptr), 0);
    EXPECT_EQ(g_consumed.size(), 4u);
    EXPECT_EQ(GetActiveToolState().ActiveToolNumber, -1);
}

// The reset of the drawn path puts the machine side of the channel back to its home position with
// spindle and coolant off.
TEST_F(ReplayModeTest, DisplayResetPutsTheMachineHome) {
    NcMachineSettings& m = GetNcMachineSettings();
    const HomePosition savedHome = m.homePositions[0];
    m.homePositions[0].number = 1;
    m.homePositions[0].position = {10, 20, 30};
    GetMoveState().SpindleState = 1;
    GetMoveState().CoolantState = 1;
    CurrentChannelState().lastMachinePosition[0] = 99;
    GetMotionReplayState().current[1] = 99;
    ResetToolPathDisplay();
    EXPECT_EQ(CurrentChannelState().lastMachinePosition[0], 10);
    EXPECT_EQ(CurrentChannelState().previousMachinePosition[2], 30);
    EXPECT_EQ(MachinePosition()[1], 20);
    EXPECT_EQ(GetMotionReplayState().current[1], 20);
    EXPECT_EQ(GetMoveState().SpindleState, 0);
    EXPECT_EQ(GetMoveState().CoolantState, 0);
    EXPECT_EQ(GetNcRunState().RunMode, 1201); // the caller's run state stays
    m.homePositions[0] = savedHome;
}

} // namespace
