// The ZIP writer: one archive against its byte image, and packed folders read back by a small
// reader over the central directory.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/SupportArchive.h"
#include "simstudio/shell/ZipArchive.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <map>

namespace {

// Checks the archive writer at two levels: one stored file against a fixed byte sequence, and
// whole folders through Unzip, which inflates with zlib and compares checksums. The support
// archive tests run CQxThreadZipProc over SupportSource, a fake whose writers put short known
// texts at the paths they are given, so the content of an entry tells which writer made it.
// SupportArchiveTest holds both in a scratch data folder: a test fills the source and m_kinds,
// calls Run, checks m_nResult and then reads the result through Entries. The last test drives the
// same work through CMainFrame, where Pump has to run before the outcome is read.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a little-endian number from its highest byte down: 0x05, 0x39 read as two bytes gives
// 0x39 first, then 0x3905. Up to four bytes fit the result. Since at() throws past the end, a
// truncated archive ends the test instead of being read out of bounds.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

// Every entry of an archive by name, its data unpacked and its CRC checked; fails the test on a
// malformed archive.
std::map<std::string, std::string> Unzip(const std::vector<std::uint8_t>& zip) {
    std::map<std::string, std::string> entries;
    EXPECT_GE(zip.size(), 22u);
    // The expectation above records a failure but does not stop, so this return is needed: the
    // subtraction below is unsigned and would wrap for a shorter file.
    if (zip.size() < 22) return entries;
    // The end record has 22 bytes when the archive carries no comment, so it is looked for at that
    // fixed distance from the end. An archive comment would make the signature check below fail.
    const std::size_t end = zip.size() - 22;
    EXPECT_EQ(Le(zip, end, 4), 0x06054b50u);
    const std::uint32_t count = Le(zip, end + 10, 2);
    std::size_t at = Le(zip, end + 16, 4);
    // For the one-file archive below, the directory starts at 37 and has 51 bytes, so the end
    // record must start at 88.
    EXPECT_EQ(at + Le(zip, end + 12, 4), end) << "the directory ends where the end record starts";
    for (std::uint32_t n = 0; n < count; ++n) {
        EXPECT_EQ(Le(zip, at, 4), 0x02014b50u);
        // Method, checksum and sizes come from the directory entry. From the local header this
        // reader takes the signature, the name length and the extra length.
        const std::uint32_t method = Le(zip, at + 10, 2), crc = Le(zip, at + 16, 4);
        const std::uint32_t packed = Le(zip, at + 20, 4), size = Le(zip, at + 24, 4);
        const std::uint32_t nameLength = Le(zip, at + 28, 2), offset = Le(zip, at + 42, 4);
        const std::string name(zip.begin() + static_cast<long>(at + 46), zip.begin() + static_cast<long>(at + 46 + nameLength));
        EXPECT_EQ(Le(zip, offset, 4), 0x04034b50u) << name;
        EXPECT_EQ(Le(zip, offset + 26, 2), nameLength) << name;
        // The extra field of the local header may differ in length from the one in the directory,
        // so its own length is read here. For "a.txt" in the one-file archive the data starts at 0
        // + 30 + 5 + 0 = 35.
        const std::size_t data = offset + 30 + nameLength + Le(zip, offset + 28, 2);
        // Sized to the unpacked length in advance because inflate writes straight into this
        // buffer; the stored branch replaces it.
        std::string content(size, '\0');
        if (method == 0) {
            content.assign(zip.begin() + static_cast<long>(data), zip.begin() + static_cast<long>(data + packed));
        } else {
            EXPECT_EQ(method, 8u) << name;
            z_stream s{};
            // Negative window bits select raw deflate data: ZIP entries have no zlib header or
            // trailer, and the default setting would reject them.
            inflateInit2(&s, -MAX_WBITS);
            s.next_in = const_cast<Bytef*>(zip.data() + data);
            s.avail_in = packed;
            s.next_out = reinterpret_cast<Bytef*>(content.data());
            s.avail_out = size;
            // Z_FINISH in one call must reach the end of the stream, so data that unpacks to more
            // than the declared size fails here.
            EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END) << name;
            inflateEnd(&s);
        }
        // Taken over the whole declared size: a stream that unpacks to less leaves zero bytes at
        // the end, which the checksum covers too.
        EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())), crc) << name;
        entries[name] = content;
        // A directory entry is 46 fixed bytes followed by name, extra field and comment, and the
        // three lengths have to be added to reach the next one.
        at += 46 + nameLength + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
    }
    return entries;
}

TEST(ZipArchive, OneStoredFileMatchesItsByteImage) {
    ScratchDir scratch;
    const auto file = scratch.path / "one.zip";
    CZipWriter zip;
    ASSERT_TRUE(zip.Open(file.wstring()));
    // The stamp is packed in DOS form. The time is 7 << 11 | 8 << 5 | 10 / 2 = 0x3905, with
    // seconds kept in steps of two; the date is (2024 - 1980) << 9 | 5 << 5 | 6 = 0x58A6. Both
    // appear low byte first in the image.
    ASSERT_TRUE(zip.AddFile("a.txt", {'h', 'i'}, CZipWriter::StampOf(2024, 5, 6, 7, 8, 10)));
    // The directory and the end record follow the last entry, so the file is compared once the
    // archive is closed.
    ASSERT_TRUE(zip.Close());
    // The parts add up to 30 + 5 + 2 = 37 bytes, 46 + 5 = 51 bytes and 22 bytes, 110 in all. The
    // file mode 0100644 is 0x81A4 and sits in the upper half of the external attributes, hence A4
    // 81 after two zero bytes.
    const std::vector<std::uint8_t> expected = {
        // local header: signature, version 2.0, UTF-8 names, stored, time 07:08:10, date 2024-05-06
        0x50, 0x4B, 0x03, 0x04, 0x14, 0x00, 0x00, 0x08, 0x00, 0x00, 0x05, 0x39, 0xA6, 0x58,
        0xAC, 0x2A, 0x93, 0xD8, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,
        'a', '.', 't', 'x', 't', 'h', 'i',
        // central directory: made by Unix 3.0, needs 2.0, same fields, mode 0100644, offset 0
        0x50, 0x4B, 0x01, 0x02, 0x1E, 0x03, 0x14, 0x00, 0x00, 0x08, 0x00, 0x00, 0x05, 0x39, 0xA6, 0x58,
        0xAC, 0x2A, 0x93, 0xD8, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA4, 0x81, 0x00, 0x00, 0x00, 0x00,
        'a', '.', 't', 'x', 't',
        // end record: one entry, directory of 51 bytes at 37
        0x50, 0x4B, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x33, 0x00, 0x00, 0x00,
        0x25, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST(ZipArchive, PacksAFolderTreeUnderItsOwnName) {
    ScratchDir scratch;
    // The last part of this path is expected as the prefix of the entry names, not the scratch
    // path above it.
    const auto top = scratch.path / "20261228120000";
    std::filesystem::create_directories(top / "NC");
    std::filesystem::create_directories(top / "empty");
    std::string repetitive;
    // 5000 times 13 characters make 65000 bytes, enough for the size comparison at the end to tell
    // deflated from stored data.
    for (int i = 0; i < 5000; ++i) repetitive += "support data ";
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the folder is packed.
    std::ofstream(top / "NC" / "prog.nc", std::ios::binary) << repetitive;
    std::ofstream(top / "version.txt", std::ios::binary) << "x";
    std::ofstream(top / "\xc3\xa9.txt", std::ios::binary) << "";
    // The link points outside the packed folder; following it would bring a foreign file into the
    // archive.
    std::filesystem::create_symlink("/etc/passwd", top / "link");
    const auto archive = scratch.path / "out.zip";
    // The folder is given with a trailing slash, which must not lead to an empty top name in the
    // entries.
    ASSERT_TRUE(ZipFolder(top.wstring() + L"/", archive.wstring()));

    const std::vector<std::uint8_t> bytes = ReadBytes(archive);
    const std::map<std::string, std::string> entries = Unzip(bytes);
    // Folders have entries of their own that end in a slash and hold no data; that is how the
    // empty folder survives packing.
    const std::map<std::string, std::string> want = {{"20261228120000/", ""},
                                                     {"20261228120000/NC/", ""},
                                                     {"20261228120000/NC/prog.nc", repetitive},
                                                     {"20261228120000/empty/", ""},
                                                     {"20261228120000/version.txt", "x"},
                                                     {"20261228120000/\xc3\xa9.txt", ""}};
    // Comparing whole maps also fails on an unexpected entry, which is how a packed link would
    // show.
    EXPECT_EQ(entries, want) << "links stay out";
    // Stored, the repetitive file alone would already bring the archive above 65000 bytes.
    EXPECT_LT(bytes.size(), repetitive.size()) << "the repetitive file is deflated";

    // A source folder that does not exist is a failure, not an empty archive.
    EXPECT_FALSE(ZipFolder((scratch.path / "missing").wstring(), (scratch.path / "x.zip").wstring()));
    // The target's parent folders do not exist, and the call is expected to fail in that case.
    EXPECT_FALSE(ZipFolder(top.wstring(), (scratch.path / "no" / "such" / "x.zip").wstring()));
}

// A kernel and application whose files are scratch files; the walk and the writers are recorded.
class SupportSource : public ISupportArchiveSource {
public:
    // Paths by kind and index; a pair that is not listed answers with an empty path.
    std::map<std::pair<long, long>, std::wstring> paths;
    std::wstring project;
    std::vector<std::wstring> shapes;
    // Child lists by component. Component 0 is the root of the walk, and 0 is also the answer that
    // ends a list, so it cannot be used as a child.
    std::map<long, std::vector<long>> children;
    std::map<long, std::wstring> componentShapes;
    struct Attachment {
        std::uint32_t type;
        std::wstring first, second;
    };
    std::vector<Attachment> attachments;
    // Position shared by NextAttachment and AttachmentData.
    std::size_t cursor = 0;
    // A component outside the test tree, so that putting it back after the walk shows up in
    // madeCurrent.
    long current = 9;
    std::vector<long> madeCurrent;
    std::vector<std::wstring> written;
    bool saveFlagCleared = false;

    // With {5, 0} and {5, 2} set, index 1 gives an empty path; a caller must go on past such a gap
    // to reach index 2.
    std::wstring KernelPath(long kind, long index) override {
        auto it = paths.find({kind, index});
        return it == paths.end() ? std::wstring() : it->second;
    }
    long MacroLibraryCount() override { return 0; }
    std::wstring ProjectPath() override { return project; }
    bool SaveProject(const std::wstring& path) override { return Write(L"project", path); }
    std::vector<std::wstring> WorkJigShapeFiles() override { return shapes; }
    // The long results follow the kernel's convention of 0 for success, while Write and
    // SaveProject answer with a bool.
    long SaveToolFile(int, const std::wstring& path) override { return Write(L"tools", path) ? 0 : -1; }
    long SaveNcProgram(int channel, const std::wstring& path) override {
        // The channel becomes part of the text, so channel 2 writes "nc2" and an entry can be
        // traced to its program.
        return Write(L"nc" + std::to_wstring(channel), path) ? 0 : -1;
    }
    long SaveIndexHeadFile(const std::wstring& path) override { return Write(L"heads", path) ? 0 : -1; }
    long SaveMachineModel(const std::wstring& path) override { return Write(L"model", path) ? 0 : -1; }
    // A call with first set rewinds, later ones step on. Three attachments give 0, 0, 0 and then
    // -1.
    long NextAttachment(bool first) override {
        cursor = first ? 0 : cursor + 1;
        return cursor < attachments.size() ? 0 : -1;
    }
    // Valid only after NextAttachment has returned 0, since the cursor is used as an index without
    // a check.
    void AttachmentData(std::uint32_t& type, std::wstring& first, std::wstring& second) override {
        type = attachments[cursor].type;
        first = attachments[cursor].first;
        second = attachments[cursor].second;
    }
    long ChildComponent(long component, long index) override {
        // A component without a list gets an empty one here, so a leaf answers 0 at index 0. For
        // {1, {3}}, index 0 gives 3 and index 1 gives 0.
        const auto& list = children[component];
        return index < static_cast<long>(list.size()) ? list[static_cast<std::size_t>(index)] : 0;
    }
    long CurrentComponent() override { return current; }
    // The switches are logged in order because the shape that is read depends on the current
    // component.
    void SetCurrentComponent(long component) override {
        current = component;
        madeCurrent.push_back(component);
    }
    std::wstring CurrentComponentShape() override { return componentShapes[current]; }
    void ClearSaveFlag() override { saveFlagCleared = true; }
    long MajorVersion() override { return 26; }

private:
    // Writes the label itself as the file's content and logs it. Copying the wide characters one
    // by one into chars is enough because the labels are plain ASCII.
    bool Write(const std::wstring& what, const std::wstring& path) {
        written.push_back(what);
        std::ofstream(platform::NativePath(path), std::ios::binary) << std::string(what.begin(), what.end());
        return true;
    }
};

class SupportArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = scratch.path / "data";
        std::filesystem::create_directories(data);
        std::ofstream(data / "simstudio2024.xml") << "<settings/>";
        std::ofstream(data / "mdbg.xml") << "<mdbg/>";
        proc.m_strDataFolder = data.wstring() + L"/";
        proc.m_strArchivePath = (scratch.path / "support.zip").wstring();
        proc.m_strProductLine = L"MILVOX Vorn 2025 R0.3 x64";
        proc.m_strSystemLine = L"Linux 6.1";
    }
    // The archive's entries below the stamp folder (whose name is checked and cut off).
    std::map<std::string, std::string> Entries() {
        std::map<std::string, std::string> below;
        for (const auto& [name, content] : Unzip(ReadBytes(scratch.path / "support.zip"))) {
            EXPECT_GE(name.size(), 15u) << name;
            // Fourteen digits put the first other character, the slash, at index 14; StampName
            // gives 20260102030405, for example.
            EXPECT_EQ(name.find_first_not_of("0123456789"), 14u) << name;
            // The stamp folder's own entry is exactly 15 characters long and is left out. Others
            // lose that prefix: "20260102030405/NC/" becomes "NC/".
            if (name.size() > 15) below[name.substr(15)] = content;
        }
        return below;
    }
    // Creates a scratch file and its parent folders and returns the full path, so "w/work.stl"
    // needs no preparation by the test.
    std::wstring File(const std::string& name, const std::string& content) {
        const auto path = scratch.path / "files" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.wstring();
    }

    ScratchDir scratch;
    std::filesystem::path data;
    SupportSource source;
    // Declared after source because it is constructed with a reference to it; members are built in
    // the order of declaration.
    CQxThreadZipProc proc{source};
};

TEST_F(SupportArchiveTest, NcProgramsTwiceGiveOneCopyBesideSettingsAndVersion) {
    source.paths[{5, 0}] = L"/somewhere/main.nc";
    source.paths[{5, 2}] = L"/somewhere/sub.nc";
    source.project = L"/p/case.prj"; // not ticked: not saved
    // The same kind twice makes the second pass write over the files of the first.
    proc.m_kinds = {5, 5};
    proc.Run();
    ASSERT_EQ(proc.m_nResult, 0);
    const auto entries = Entries();
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.first);
    // The map sorts by byte value, so upper-case names come before "version/".
    EXPECT_EQ(names, (std::vector<std::string>{"NC/", "NC/main.nc", "NC/sub.nc", "XML/", "XML/mdbg.xml",
                                               "XML/simstudio2024.xml", "version/", "version/version.txt"}));
    EXPECT_EQ(entries.at("NC/sub.nc"), "nc2");
    // Four writes but two files: both passes ran, and the repeated names gave no second copies.
    EXPECT_EQ(source.written, (std::vector<std::wstring>{L"nc0", L"nc2", L"nc0", L"nc2"}));
    const std::string version = entries.at("version/version.txt");
    EXPECT_NE(version.find("MILVOX Vorn 2025 R0.3 x64"), std::string::npos);
    EXPECT_NE(version.find("Linux 6.1"), std::string::npos);
    EXPECT_TRUE(source.saveFlagCleared);
    // The folder itself must still exist, as is_empty reports an error for a missing path.
    EXPECT_TRUE(std::filesystem::is_empty(data / "ToSupport")) << "the collection goes once packed";
}

TEST_F(SupportArchiveTest, AProgramWithAJapaneseNameIsCollectedUnderItsName) {
    // "加工/テスト.nc" (machining / test): the program's folder and name are not ASCII.
    source.paths[{5, 0}] = L"/\x52a0\x5de5/\x30c6\x30b9\x30c8.nc";
    proc.m_kinds = {5};
    // A failed conversion of the wide name would come out as an exception and is reported here as
    // a test failure.
    ASSERT_NO_THROW(proc.Run());
    ASSERT_EQ(proc.m_nResult, 0);
    const auto entries = Entries();
    // The escapes are the UTF-8 form of the three wide characters above, three bytes for each. The
    // count is asserted first because at() throws for a missing name.
    ASSERT_EQ(entries.count("NC/\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88.nc"), 1u);
    EXPECT_EQ(entries.at("NC/\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88.nc"), "nc0");
}

TEST_F(SupportArchiveTest, MachineModelWalkAttachmentsAndWithoutSystemLine) {
    source.paths[{7, 0}] = L"/m/model.msfx";
    // The root 0 has the children 1 and 2, and 1 has the child 3. Component 2 gets no shape, so
    // the walk also meets an empty shape path.
    source.children = {{0, {1, 2}}, {1, {3}}};
    source.componentShapes = {{1, File("b.stl", "B")}, {3, File("a.stl", "A")}};
    source.paths[{6, 0}] = L"/m/heads.idx";
    // The type decides how many of the two files are taken: 4 gives the first, 0x20000010 gives
    // both and 7 gives none, as the entries below show.
    source.attachments = {{4, File("one.stl", "1"), File("unused.stl", "u")},
                          {0x20000010, File("two-a.stp", "2a"), File("two-b.stp", "2b")},
                          {7, File("other.stl", "o"), L""}};
    source.shapes = {File("w/work.stl", "W")};
    proc.m_kinds = {7, 6, 1};
    proc.m_bGatherSystem = false;
    proc.Run();
    ASSERT_EQ(proc.m_nResult, 0);
    // The walk goes down 0, 1, 3 before making anything current, then 3, 1, 2 and 0 follow, and 9
    // is restored last.
    EXPECT_EQ(source.madeCurrent, (std::vector<long>{3, 1, 2, 0, 9})) << "children first, then the one before back";
    const auto entries = Entries();
    EXPECT_EQ(entries.at("model.msfx"), "model");
    EXPECT_EQ(entries.at("VMSTL/a.stl"), "A");
    EXPECT_EQ(entries.at("VMSTL/b.stl"), "B");
    EXPECT_EQ(entries.at("heads.idx"), "heads");
    EXPECT_EQ(entries.at("IDXSTLSTEP/one.stl"), "1");
    EXPECT_EQ(entries.at("IDXSTLSTEP/two-a.stp"), "2a");
    EXPECT_EQ(entries.at("IDXSTLSTEP/two-b.stp"), "2b");
    EXPECT_FALSE(entries.count("IDXSTLSTEP/unused.stl"));
    EXPECT_FALSE(entries.count("IDXSTLSTEP/other.stl"));
    // The shape came from a subfolder "w", which is not kept in the archive.
    EXPECT_EQ(entries.at("WORKJIG/work.stl"), "W");
    EXPECT_EQ(entries.count("case.prj"), 0u) << "no current project";
    EXPECT_EQ(entries.at("version/version.txt").find("Linux"), std::string::npos);
}

TEST_F(SupportArchiveTest, NoArchivePathOrFolderDoesNothing) {
    proc.m_kinds = {5};
    proc.m_strArchivePath.clear();
    proc.Run();
    EXPECT_EQ(proc.m_nResult, -1);
    // The run must stop before the collection folder is created.
    EXPECT_FALSE(std::filesystem::exists(data / "ToSupport"));
}

TEST_F(SupportArchiveTest, AnArchiveInsideTheCollectionFolderIsRefused) {
    // The collection folder is emptied before and after packing: an archive there would be lost.
    source.paths[{5, 0}] = L"/somewhere/main.nc";
    proc.m_kinds = {5};
    std::filesystem::create_directories(data / "ToSupport");
    // A second name for the same folder, so comparing the path texts alone would not find the
    // third archive path below.
    std::filesystem::create_directory_symlink(data / "ToSupport", scratch.path / "link");
    for (const std::wstring& archive : {(data / "ToSupport" / "support.zip").wstring(),
                                        data.wstring() + L"/ToSupport/../ToSupport/support.zip",
                                        (scratch.path / "link" / "support.zip").wstring()}) {
        proc.m_strArchivePath = archive;
        proc.Run();
        EXPECT_EQ(proc.m_nResult, -1) << platform::NativePath(archive);
    }
    // Beside the collection folder it is written and stays.
    proc.m_strArchivePath = (data / "support.zip").wstring();
    // The same object runs again after three refusals, so a refusal must leave no state that
    // blocks the next run.
    proc.Run();
    EXPECT_EQ(proc.m_nResult, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "support.zip"));
}

TEST(SupportArchiveNames, StampAndProductLine) {
    // Single digits are padded to two, giving a name of constant length: 1, 2, 3 become 01, 02,
    // 03.
    EXPECT_EQ(CQxThreadZipProc::StampName(2026, 1, 2, 3, 4, 5), L"20260102030405");
    EXPECT_EQ(SupportProductLine(L"", L"Vorn", 0x20), L"MILVOX Vorn 2025 R0.3 x64");
    // With 0x4 the given name "Tool" gets "vorl" added, while 0x20 above leaves "Vorn" as it is.
    EXPECT_EQ(SupportProductLine(L"", L"Tool", 0x4), L"MILVOX Toolvorl 2025 R0.3 x64");
    // A non-empty first argument replaces the whole line, and the other two have no effect.
    EXPECT_EQ(SupportProductLine(L"Custom Studio", L"Vorn", 0x20), L"Custom Studio");
}

TEST_F(SupportArchiveTest, TheFrameRunsTheArchiveAsAJobAndReportsItsOutcome) {
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    frame.SetUserDataFolder(data.wstring());
    source.paths[{5, 0}] = L"/somewhere/main.nc";
    const std::wstring archive = (scratch.path / "frame.zip").wstring();
    std::vector<bool> outcomes;
    // Stands in for the file dialogue: it fills in the path through the reference and returns true
    // for a confirmed choice.
    const auto choose = [&archive](std::wstring& path) {
        path = archive;
        return true;
    };
    const auto finished = [&outcomes](bool written) { outcomes.push_back(written); };
    EXPECT_EQ(frame.StartSupportArchive({5}, choose, finished), 0) << "no source set";

    CMainFrame::SupportArchiveSetup setup;
    setup.source = &source;
    setup.productLine = L"MILVOX Vorn 2025 R0.3 x64";
    frame.SetSupportArchiveSetup(setup);
    // The callback returns false, which counts as a cancelled choice: no job starts.
    EXPECT_EQ(frame.StartSupportArchive({5}, [](std::wstring&) { return false; }, finished), 0) << "cancelled";
    EXPECT_EQ(frame.Job(), nullptr);

    // Paths longer than the job takes are refused and reported as a failure, never cut (the cut
    // archive or collection folder would be written somewhere else).
    const std::filesystem::path deep = scratch.path / std::string(120, 'a') / std::string(120, 'b');
    const auto chooseDeep = [&deep](std::wstring& path) {
        path = (deep / "support.zip").wstring();
        return true;
    };
    EXPECT_EQ(frame.StartSupportArchive({5}, chooseDeep, finished), 0);
    EXPECT_EQ(frame.Job(), nullptr);
    // Now the archive path is short and the data folder is too long, so the second limit is tested
    // by itself.
    frame.SetUserDataFolder((deep / "data").wstring());
    EXPECT_EQ(frame.StartSupportArchive({5}, choose, finished), 0);
    EXPECT_EQ(frame.Job(), nullptr);
    Pump(frame);
    // Two refusals give two reports. The calls without a source and with a cancelled choice add
    // none.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
    // The refused paths must not have been created, not even their first folder.
    EXPECT_FALSE(std::filesystem::exists(scratch.path / std::string(120, 'a')));
    EXPECT_FALSE(std::filesystem::exists(archive));
    outcomes.clear();
    // The short data folder has to be put back, or the next start would be refused as well.
    frame.SetUserDataFolder(data.wstring());

    ASSERT_EQ(frame.StartSupportArchive({5}, choose, finished), 1);
    // The job's bits must all be set while it is pending, hence the comparison with the full mask.
    EXPECT_EQ(frame.RunFlags() & CQxThreadZip::kJobBits, CQxThreadZip::kJobBits);
    Pump(frame);
    EXPECT_EQ(frame.Job(), nullptr);
    EXPECT_EQ(frame.RunFlags() & 0x20u, 0u);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    const auto entries = Unzip(ReadBytes(archive));
    bool hasProgram = false;
    // The stamp folder's name depends on the time of the run, so the entry is found by the rest of
    // its path.
    for (const auto& entry : entries) hasProgram = hasProgram || entry.first.find("/NC/main.nc") != std::string::npos;
    EXPECT_TRUE(hasProgram);
}

} // namespace
