// The index-head library of tool channel 0: IDX file load with its failures and the Vorn refusal,
// save that keeps the old file on failure, the library name, and the preview's set-up.
#include "StockSlotFixture.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/guiapi/GuiIndexHead.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/PreviewHelpers.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace stockslots;

namespace {

// One head record ended by CRLF. Tests never assume the number the loaded head receives: they read
// it back from the library, so this text can change without touching the relink checks.
constexpr const char* kHeads = "IDX1 IDX_STDTYPE_1 10 5 30 8 40 20 50 720 head\r\n";

// Reads in binary mode so that CRLF survives and files compare byte for byte. A file that cannot
// be opened gives an empty string, so equality alone does not prove that a file exists; the save
// test therefore also searches the text and asks the file system.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Puts tool 1 into the magazine of channel 0, so that a library load has a station to relink. The
// channel's attachment list and the preview pointer are shared state that outlives a single test,
// which is why TearDown resets both.
class IndexHeadTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        SetEdition(kEditionKiv, L"Kiv");
        ASSERT_EQ(CreateToolMagazine(0), 0);
        // The file is loaded into the magazine created just above, and the tool is then looked up
        // in that same magazine. An ASSERT that fails here keeps the test body from running with a
        // null tool.
        ASSERT_EQ(LoadToolFile(0, WriteFile("t.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        tool = qxlExistToolList(GetToolChannel(0)->magazine, 1, L'T');
        ASSERT_NE(tool, nullptr);
    }
    void TearDown() override {
        qxlAllDeleteAttachList(&GetToolChannel(0)->attachments);
        GetToolChannel(0)->attachments = nullptr;
        // Only the pointer is dropped, nothing is freed: a test that creates a preview attachment
        // has to destroy it itself.
        IndexHeadPreviewAttachment() = nullptr;
        StockSlotTest::TearDown();
    }
    tagAttachList* Library() { return GetToolChannel(0)->attachments; }
    // Follows the link from station 1 down to the attachment. A missing station and a station
    // without a head both give nullptr, so a null result does not tell the two apart.
    tagAttachment* StationAttachment() {
        tagToolStation* s = qxlGetToolStation(GetToolChannel(0)->magazine, 1);
        return s != nullptr && s->attachment != nullptr ? s->attachment->attachment : nullptr;
    }
    // Borrowed from the magazine, not owned. Tests change idxno through it to name a head; the
    // value is the library number plus 1, and left as loaded it names none.
    tagToolList* tool = nullptr;
};

TEST_F(IndexHeadTest, LoadReplacesTheLibraryAndRelinksTheStations) {
    const std::wstring path = WriteFile("heads.idx", kHeads);
    ASSERT_EQ(guiLoadIdxFile(path.c_str()), 0);
    ASSERT_NE(Library(), nullptr);
    EXPECT_EQ(GetKernelPath(6, 0), path);
    std::wstring folder;
    EXPECT_EQ(GetKernelFolder(6, 0, folder), 0);
    // Compares the directories themselves rather than their spelling, so a trailing separator or
    // another form of the same path does not fail the test.
    EXPECT_TRUE(std::filesystem::equivalent(platform::NativePath(folder), m_dir));
    EXPECT_EQ(StationAttachment(), nullptr); // the tool names no head

    // The stations follow the new library: a tool naming head 1 gets it at the next load.
    tool->idxno = Library()->number + 1;
    ASSERT_EQ(guiLoadIdxFile(path.c_str()), 0);
    ASSERT_NE(StationAttachment(), nullptr);
    // Library() is called again here because the second load replaced the list; a pointer kept
    // from the first load could refer to a deleted entry.
    EXPECT_EQ(StationAttachment(), Library()->attachment);
    EXPECT_EQ(CountMessages(-1984), 0);
}

TEST_F(IndexHeadTest, FailedLoadsLeaveNoLibraryAndReportTheirCause) {
    const std::wstring good = WriteFile("heads.idx", kHeads);
    ASSERT_EQ(guiLoadIdxFile(good.c_str()), 0);
    tool->idxno = Library()->number + 1;
    // This load links the station to the head. Without it the station would be empty from the
    // start, and the null check after the failed load would prove nothing.
    guiLoadIdxFile(good.c_str());

    const std::wstring missing = (m_dir / "none.idx").wstring();
    EXPECT_EQ(guiLoadIdxFile(missing.c_str()), -3);
    ASSERT_EQ(CountMessages(-1984), 1);
    const NcMessageCause* cause = LastMessage(-1984)->msg.cause;
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(cause->related, -3);
    EXPECT_EQ(std::wstring(cause->savedText), missing);
    EXPECT_EQ(cause->savedOrigin, 0x010001A5);
    EXPECT_EQ(Library(), nullptr);
    EXPECT_EQ(StationAttachment(), nullptr);
    EXPECT_EQ(GetKernelPath(6, 0), L"");
    std::wstring folder;
    EXPECT_EQ(GetKernelFolder(6, 0, folder), 0); // the folder stays

    // A line that does not decode in the file's code page.
    const std::wstring broken = WriteFile("broken.idx", "IDX1 IDX_STDTYPE_1 10 5 30 8 40 20 50 720 \x82\xff\r\n");
    EXPECT_EQ(guiLoadIdxFile(broken.c_str()), -1);
    ASSERT_EQ(CountMessages(-1984), 2);
    EXPECT_EQ(LastMessage(-1984)->msg.cause, nullptr); // value -1 carries no cause text
    // The path slot tells the two failures apart: a missing file (-3) empties it, while a file
    // that was found but could not be decoded (-1) leaves its own path there.
    EXPECT_EQ(GetKernelPath(6, 0), broken);
}

// A path longer than the path slot is a file that cannot be opened: its first 259 characters name
// another file, which must not be loaded in its place.
TEST_F(IndexHeadTest, APathTooLongForItsSlotLoadsNoOtherFile) {
    const std::wstring cut = WriteFileWithPathLength(259, kHeads);
    ASSERT_EQ(guiLoadIdxFile(cut.c_str()), 0);
    ASSERT_NE(Library(), nullptr);
    // The suffix adds 9 characters, giving 268. Cut back to 259 the path would name the valid file
    // loaded above, so a truncating copy would return 0 and fill the library instead of returning
    // -3.
    const std::wstring longer = cut + L"-more.idx";
    EXPECT_EQ(guiLoadIdxFile(longer.c_str()), -3);
    EXPECT_EQ(Library(), nullptr);
    EXPECT_EQ(GetKernelPath(6, 0), L"");
    ASSERT_EQ(CountMessages(-1984), 1);
    const NcMessageCause* cause = LastMessage(-1984)->msg.cause;
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(std::wstring(cause->savedText), longer);
}

TEST_F(IndexHeadTest, VornLoadsNothing) {
    const std::wstring path = WriteFile("heads.idx", kHeads);
    ASSERT_EQ(guiLoadIdxFile(path.c_str()), 0);
    // The list's address is kept, not its content, so the later comparison also catches a reload
    // that happens to build an equal library.
    tagAttachList* before = Library();
    SetEdition(kVorn, L"Vorn");
    // The refusal returns 0 just as a successful load does. Only the message -2535, the unchanged
    // list and the unchanged path show that nothing was loaded.
    EXPECT_EQ(guiLoadIdxFile(WriteFile("other.idx", "").c_str()), 0);
    EXPECT_EQ(CountMessages(-2535), 1);
    EXPECT_EQ(Library(), before);
    EXPECT_EQ(GetKernelPath(6, 0), path);
}

TEST_F(IndexHeadTest, SaveReplacesTheFileOrKeepsItWhole) {
    ASSERT_EQ(guiLoadIdxFile(WriteFile("heads.idx", kHeads).c_str()), 0);
    const std::filesystem::path created = m_dir / "new.idx";
    EXPECT_EQ(guiSaveIdxFile(created.wstring().c_str()), 0);
    const std::string saved = Bytes(created);
    EXPECT_NE(saved.find("IDX"), std::string::npos);

    const std::filesystem::path old = m_dir / "old.idx";
    // The old content differs from what the library writes, so equality with the first saved file
    // proves that the target was really replaced.
    WriteFile("old.idx", "IDX7 IDX_STDTYPE_1 1 1 1 1 1 1 1 1 old\r\n");
    EXPECT_EQ(guiSaveIdxFile(old.wstring().c_str()), 0);
    EXPECT_EQ(Bytes(old), saved);
    EXPECT_TRUE(std::filesystem::exists(old));
    // The save goes through a neighbour file named after the target plus .~sav, which must be gone
    // once the save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "old.idx.~sav"));

    // A save that cannot be written keeps the old file and leaves its cause for the next message.
    const std::string before = Bytes(old);
    // A directory under the neighbour's name makes it impossible to open that file for writing,
    // which forces the failure without touching access rights.
    std::filesystem::create_directory(m_dir / "old.idx.~sav");
    // With the library emptied, a save that got through after all would write something other than
    // the old bytes. With the library still loaded both contents would be equal and the check
    // could not fail.
    qxlAllDeleteAttachList(&GetToolChannel(0)->attachments);
    // The return value is 0 even though nothing was written; the failure shows only in the cause
    // that the next posted message picks up.
    EXPECT_EQ(guiSaveIdxFile(old.wstring().c_str()), 0);
    EXPECT_EQ(Bytes(old), before);
    PostNcMessage(-1984, -3, 0, 1);
    const NcMessageCause* cause = LastMessage(-1984)->msg.cause;
    ASSERT_NE(cause, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the digits that follow depend on the system's error.
    EXPECT_EQ(std::wstring(cause->savedText).rfind(L"API Err : -", 0), 0u);
    EXPECT_EQ(cause->savedOrigin, 0x020001A5);
}

TEST_F(IndexHeadTest, LibraryNameOfTheMachineDefinition) {
    // The buffer starts with text so that the first call must be seen to write an empty string,
    // not merely to leave the buffer alone.
    wchar_t name[260] = L"stale";
    GetNcMachineSettings().indexHeadLibrary.clear();
    EXPECT_EQ(guiGetIdxheadLibName(name), 1);
    EXPECT_STREQ(name, L"");
    GetNcMachineSettings().indexHeadLibrary = L"/machines/heads.idx";
    EXPECT_EQ(guiGetIdxheadLibName(name), 0);
    EXPECT_STREQ(name, L"/machines/heads.idx");
    // The setting still holds a name here, so -1 can come only from the null buffer; an empty
    // setting would have given 1.
    EXPECT_EQ(guiGetIdxheadLibName(nullptr), -1);
    GetNcMachineSettings().indexHeadLibrary.clear();
}

TEST_F(IndexHeadTest, PreviewTakesTypeValuesAndPartFiles) {
    tagGUIPackParams pack{};
    pack.lValue[9] = kAttachStdType1;
    // Values 11 and 12 become the linear deflections and 13 and 14 the angular ones, so
    // linearDeflection[1] is 0.02 and angularDeflection[1] is 0.2.
    const double values[15] = {10, 5, 30, 8, 40, 20, 50, 15, 0, 0, 0, 0.01, 0.02, 0.1, 0.2};
    std::copy_n(values, 15, pack.dValue);
    SetPackPathAt(pack, 1, L"/parts/arm.stp");
    EXPECT_EQ(guiSetPreviewIdxhead(nullptr, 0), -1);
    EXPECT_EQ(guiSetPreviewIdxhead(&pack, 0), 0); // no preview: nothing

    tagAttachment* preview = qxlCreateAttachment();
    IndexHeadPreviewAttachment() = preview;
    // An unknown type must be rejected before the definition is touched, hence the check that its
    // kind is still 0.
    pack.lValue[9] = 77;
    EXPECT_EQ(guiSetPreviewIdxhead(&pack, 0), -1);
    EXPECT_EQ(preview->definition->kind, 0);

    pack.lValue[9] = kAttachStdType1;
    EXPECT_EQ(guiSetPreviewIdxhead(&pack, 0), 0);
    EXPECT_EQ(preview->definition->kind, kAttachStdType1);
    EXPECT_EQ(preview->definition->values[2], 30);
    EXPECT_EQ(preview->definition->linearDeflection[1], 0.02);
    EXPECT_EQ(preview->definition->angularDeflection[1], 0.2);
    EXPECT_STREQ(preview->definition->partFiles[1], L"/parts/arm.stp");
    // Type 1: the head's base sits back by the values 1 and 2, the head tilted down about Y.
    EXPECT_DOUBLE_EQ(preview->placement->baseOffset.y, 5);
    EXPECT_DOUBLE_EQ(preview->placement->baseOffset.z, -30);
    EXPECT_DOUBLE_EQ(preview->placement->tiltY, -90);
    EXPECT_EQ(preview->parts[0], nullptr); // no build asked

    // Checked after both rejected and accepted calls: none of them may leave the kernel state lock
    // with the caller.
    EXPECT_FALSE(GetKernelStateLock().IsHeldByCaller());
    IndexHeadPreviewAttachment() = nullptr;
    qxlDestroyAttachment(preview);
}

// The tool point and direction the preview draws, by type; the universal head with a second axis also
// gets that axis's line. Angles in degrees.
TEST_F(IndexHeadTest, PreviewDerivesTheToolPointAndDirectionByType) {
    struct Case {
        int32_t type;
        std::vector<std::pair<int, double>> values; // index, value; the rest 0
        double point[3], direction[3];
    };
    // Worked by hand. Type 2 with 10, 100 and 90 degrees points straight down, so z is -(10 + 100)
    // = -110; with no angle the 100 goes along X instead. The universal head adds 100 and 20 to z
    // = -120 and ignores value 3, which the step variant uses as y = 7. In the last case 90
    // degrees about X turn (0, 0, -1) into (0, 1, 0), and 90 about Z turn that into (-1, 0, 0).
    const Case cases[] = {
        {kAttachStdType1, {{0, 10}, {2, 30}}, {10, 0, -30}, {1, 0, 0}},
        {kAttachStdType2, {{2, 10}, {3, 100}, {4, 90}}, {0, 0, -110}, {0, 0, -1}},
        {kAttachStdType2, {{2, 10}, {3, 100}}, {100, 0, -10}, {1, 0, 0}},
        {kAttachStl, {{0, 1}, {1, 2}, {2, 3}, {3, 0.6}, {5, 0.8}}, {1, 2, 3}, {0.6, 0, -0.8}},
        {kAttachStdCyl, {{0, 50}, {10, 90}}, {0, 0, 0}, {-1, 0, 0}},
        {kAttachUniversal, {{0, 100}, {1, 20}, {3, 7}}, {0, 0, -120}, {0, 0, -1}},
        {kAttachUnivPdifStep, {{0, 100}, {1, 20}, {3, 7}}, {0, 7, -120}, {0, 0, -1}},
        {kAttachUnivEx, {{0, 1}, {1, 2}, {2, 3}}, {1, 2, -3}, {0, 0, -1}},
        {kAttachUnivEx, {{7, 90}}, {0, 0, 0}, {1, 0, 0}},
        {kAttachUnivEx, {{6, 90}}, {0, 0, 0}, {0, 1, 0}},
        {kAttachUnivExStep, {{6, 90}, {8, 90}}, {0, 0, 0}, {-1, 0, 0}}, // turned about X, then Z
    };
    tagAttachment* preview = qxlCreateAttachment();
    IndexHeadPreviewAttachment() = preview;
    double* tool = IndexHeadPreviewParams();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.type << std::dec << " P" << c.values.back().first);
        // Cleared before each case, so a number left by the previous type cannot pass for a result
        // of this one.
        std::fill_n(tool, kIndexHeadPreviewParams, 0.0);
        double values[15] = {};
        for (const auto& [at, v] : c.values) values[at] = v;
        EXPECT_EQ(SetIndexHeadPreview(c.type, values, std::array<std::wstring, 3>{}.data(), 0), 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(tool[k], c.point[k], 1e-9) << k;
            EXPECT_NEAR(tool[3 + k], c.direction[k], 1e-9) << k;
        }
    }

    double values[15] = {1, 2, 3, 4, 5, 6, 0, 0, 0, 30};
    EXPECT_EQ(SetIndexHeadPreview(kAttachUnivEx, values, std::array<std::wstring, 3>{}.data(), 0), 0);
    // Value 9 arrives here with its sign turned, and values 3 to 5 follow as a point whose z is
    // negated, just as the tool point negates its own z.
    EXPECT_DOUBLE_EQ(tool[9], -30);
    EXPECT_DOUBLE_EQ(tool[10], 4);
    EXPECT_DOUBLE_EQ(tool[11], 5);
    EXPECT_DOUBLE_EQ(tool[12], -6);

    // An unknown type leaves what the preview draws as it was.
    EXPECT_EQ(SetIndexHeadPreview(3, values, std::array<std::wstring, 3>{}.data(), 0), -1);
    EXPECT_DOUBLE_EQ(tool[0], 1);
    EXPECT_DOUBLE_EQ(tool[2], -3);
    EXPECT_EQ(preview->definition->kind, kAttachUnivEx);

    // An attachment without definition: the tool library's code, what is drawn unchanged.
    tagAttachment bare{};
    IndexHeadPreviewAttachment() = &bare;
    EXPECT_EQ(SetIndexHeadPreview(kAttachStdType1, values, std::array<std::wstring, 3>{}.data(), 1), -1001);
    EXPECT_DOUBLE_EQ(tool[0], 1);

    // The parameter array and the pointer are shared with later tests, and bare lives on this
    // stack frame, so both are reset before the function returns.
    std::fill_n(tool, kIndexHeadPreviewParams, 0.0);
    IndexHeadPreviewAttachment() = nullptr;
    qxlDestroyAttachment(preview);
}
