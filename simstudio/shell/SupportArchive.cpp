/*
 * Collects the chosen kinds of project data in a time-stamped folder below ToSupport, packs that
 * folder into one archive and empties ToSupport again. CQxThreadZip asks for the archive path,
 * checks it and copies the inputs into its CQxThreadZipProc before the job starts; Run then does
 * the work and Finish reports the outcome. Some data is copied from existing files, some is
 * written afresh through the source's save calls. A single file that cannot be copied does not
 * stop the job; the result depends on the path checks and the packing.
 */
#include "simstudio/shell/SupportArchive.h"

#include "simstudio/shell/ZipArchive.h"

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kNcChannels = 5, kToolChannels = 12;
// Longest archive path and data folder the job takes; a longer one is refused, not cut (a cut path
// would write somewhere else).
constexpr std::size_t kPathMax = 259;

// A lone "/" is kept, as stripping it would leave an empty path.
std::wstring Trimmed(std::wstring folder) {
    while (folder.size() > 1 && folder.back() == L'/') folder.pop_back();
    return folder;
}

// Empty for a path that ends in a separator; CopyInto relies on that to refuse a folder.
std::wstring FileName(const std::wstring& path) {
    return platform::WideFromNative(fs::path(platform::NativePath(path)).filename().string());
}

// The destination of a file in the stamp folder (or its subfolder, made first).
std::wstring Destination(const std::wstring& stamp, const wchar_t* sub, const std::wstring& source) {
    // `stamp` must end with "/", because the subfolder or file name is appended directly.
    std::wstring folder = stamp;
    if (sub) folder += std::wstring(sub) + L"/";
    platform::CreateFolders(folder);
    return folder + FileName(source);
}

// An overwriting copy; a source that is missing is skipped.
void CopyInto(const std::wstring& stamp, const wchar_t* sub, const std::wstring& source) {
    // Without a file name the destination would be the folder itself.
    if (source.empty() || FileName(source).empty()) return;
    // The error code is not looked at, so a file that cannot be read or written is left out and
    // the collection goes on.
    std::error_code ec;
    fs::copy_file(platform::NativePath(source), platform::NativePath(Destination(stamp, sub, source)),
                  fs::copy_options::overwrite_existing, ec);
}

// The type decides how many of an attachment's two paths are used. A type in neither group, such
// as the 0 of a failed read, gets nothing copied.
bool IsOneFileAttachment(std::uint32_t type) {
    return type == 4 || type == 64 || type == 0x10000001 || type == 0x10000008;
}

bool IsTwoFileAttachment(std::uint32_t type) {
    switch (type) {
    case 0x20000008:
    case 0x20000010:
    case 0x20000020:
    case 0x20000080:
    case 0x20000100:
    case 0x20000200:
        return true;
    default:
        return false;
    }
}

// Whether the path lies in the folder or below it, links and ".." resolved; true when either cannot
// be resolved.
bool LiesInside(const std::wstring& path, const std::wstring& folder) {
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist yet, as is usual for an archive
    // still to be written.
    const fs::path inner = fs::weakly_canonical(platform::NativePath(path), ec);
    if (ec) return true;
    const fs::path outer = fs::weakly_canonical(platform::NativePath(folder), ec);
    if (ec) return true;
    auto i = inner.begin();
    // Compares whole path parts, not characters: "/d/ToSupport2/a.zip" is outside "/d/ToSupport"
    // although the text begins the same.
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue; // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// The settings file's year number of a kernel major version.
long SettingsYear(long version) {
    // Versions below 16 pass unchanged. Above that the offset grows in steps: 17 gives 2012, 18
    // gives 2015, 21 gives 2018 and 22 gives 2020.
    if (version < 16) return version;
    if (version <= 17) return version + 1995;
    if (version <= 21) return version + 1997;
    return version + 1998;
}

} // namespace

// Zero padding gives 14 digits for a four-digit year, so names sort by time and month 1 with day
// 12 cannot be mistaken for month 11 with day 2.
std::wstring CQxThreadZipProc::StampName(int year, int month, int day, int hour, int minute, int second) {
    wchar_t text[32] = {};
    FormatWideString(text, 32, L"%04ld%02ld%02ld%02ld%02ld%02ld", static_cast<long>(year), static_cast<long>(month),
                     static_cast<long>(day), static_cast<long>(hour), static_cast<long>(minute),
                     static_cast<long>(second));
    return text;
}

bool CQxThreadZipProc::EmptyFolder(const std::wstring& folder, bool removeItself) {
    const fs::path path(platform::NativePath(Trimmed(folder)));
    std::error_code ec;
    // The status is taken of the path itself, so a link to a folder is refused as well as a
    // missing path, and the link's target keeps its contents.
    if (!fs::is_directory(fs::symlink_status(path, ec))) return false;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        // Each entry has its own error code: one that cannot be removed must not end the loop,
        // which stops on `ec`.
        std::error_code ignored;
        // A link is removed itself, never followed.
        fs::remove_all(it->path(), ignored);
    }
    if (!removeItself) return true;
    // Removes only an empty folder, so an entry left over from the loop makes this fail.
    return fs::remove(path, ec);
}

// Walks the component tree by recursion and leaves `component` as the kernel's current one, so the
// caller has to save and restore the selection.
void CQxThreadZipProc::CopyVmShapes(long component, const std::wstring& stamp) {
    // Children first, then the component itself.
    for (long i = 0;; ++i) {
        const long child = m_source.ChildComponent(component, i);
        if (child <= 0) break;
        CopyVmShapes(child, stamp);
    }
    // Must come after the loop, since each child's call has moved the selection away from this
    // component.
    m_source.SetCurrentComponent(component);
    if (const std::wstring shape = m_source.CurrentComponentShape(); !shape.empty()) CopyInto(stamp, L"VMSTL", shape);
}

// Files with the same name share one place in WORKJIG, where the later copy replaces the earlier.
void CQxThreadZipProc::CopyWorkJigShapes(const std::wstring& stamp) {
    for (const std::wstring& file : m_source.WorkJigShapeFiles())
        if (!file.empty()) CopyInto(stamp, L"WORKJIG", file);
}

void CQxThreadZipProc::CopySettingsFiles(const std::wstring& stamp) {
    // Trimming first gives exactly one separator, whether or not the data folder was passed with
    // one.
    const std::wstring data = Trimmed(m_strDataFolder) + L"/";
    wchar_t settings[64] = {};
    // Kernel version 21 leads to "simstudio2018.xml".
    FormatWideString(settings, 64, L"simstudio%4ld.xml", SettingsYear(m_source.MajorVersion()));
    for (const std::wstring& name : {std::wstring(settings), std::wstring(L"mdbg.xml"), std::wstring(L"userdefpoint.xml")})
        CopyInto(stamp, L"XML", data + name);
}

void CQxThreadZipProc::WriteVersionText(const std::wstring& stamp) {
    std::wstring text = m_strProductLine + L"\n";
    // The system line needs both the flag and a text; otherwise the file holds the product line
    // alone.
    if (m_bGatherSystem && !m_strSystemLine.empty()) text += m_strSystemLine + L"\n";
    CQxFile file;
    // If the file cannot be opened, the archive is made without it.
    if (!file.OpenForWrite(Destination(stamp, L"version", L"version.txt").c_str())) return;
    file.WriteString(text.c_str());
    file.Close();
}

// Handles one kind per call; a number outside 1 to 7 adds nothing.
void CQxThreadZipProc::CollectKind(std::int32_t kind, const std::wstring& stamp) {
    switch (kind) {
    case 1:
        // The project is saved anew into the stamp folder, and its present path supplies only the
        // file name. Without a path it is skipped, but the work and jig shapes are still copied.
        if (const std::wstring project = m_source.ProjectPath(); !project.empty())
            m_source.SaveProject(Destination(stamp, nullptr, project));
        CopyWorkJigShapes(stamp);
        break;
    case 2:
        CopyInto(stamp, nullptr, m_source.KernelPath(2, 0));
        // The library count is read once, before the first copy.
        for (long i = 0, n = m_source.MacroLibraryCount(); i < n; ++i) CopyInto(stamp, nullptr, m_source.KernelPath(27, i));
        break;
    case 3:
        for (int channel = 0; channel < kToolChannels; ++channel)
            if (const std::wstring tools = m_source.KernelPath(3, channel); !tools.empty())
                m_source.SaveToolFile(channel, Destination(stamp, nullptr, tools));
        break;
    case 4:
        CopyInto(stamp, nullptr, m_source.KernelPath(4, 0));
        break;
    case 5:
        for (int channel = 0; channel < kNcChannels; ++channel)
            if (const std::wstring nc = m_source.KernelPath(5, channel); !nc.empty())
                m_source.SaveNcProgram(channel, Destination(stamp, L"NC", nc));
        break;
    case 6: {
        if (const std::wstring heads = m_source.KernelPath(6, 0); !heads.empty())
            m_source.SaveIndexHeadFile(Destination(stamp, nullptr, heads));
        for (long status = m_source.NextAttachment(true); status == 0; status = m_source.NextAttachment(false)) {
            std::uint32_t type = 0;
            std::wstring first, second;
            m_source.AttachmentData(type, first, second);
            // Both groups use the first path; the second is copied for the two-file types alone.
            if (IsOneFileAttachment(type) || IsTwoFileAttachment(type)) CopyInto(stamp, L"IDXSTLSTEP", first);
            if (IsTwoFileAttachment(type)) CopyInto(stamp, L"IDXSTLSTEP", second);
        }
        break;
    }
    case 7: {
        if (const std::wstring model = m_source.KernelPath(7, 0); !model.empty())
            m_source.SaveMachineModel(Destination(stamp, nullptr, model));
        // The walk from component 0 ends with 0 selected, so the earlier selection is noted here
        // and set again afterwards.
        const long before = m_source.CurrentComponent();
        CopyVmShapes(0, stamp);
        m_source.SetCurrentComponent(before);
        break;
    }
    default:
        break;
    }
}

void CQxThreadZipProc::Run() {
    // Failure is assumed until the last line, so every early return reports -1.
    m_nResult = -1;
    if (m_strArchivePath.empty() || m_strDataFolder.empty()) return;
    const std::wstring base = Trimmed(m_strDataFolder) + L"/ToSupport";
    // The collection folder is emptied before and after packing: an archive in it would be lost.
    if (LiesInside(m_strArchivePath, base)) return;
    platform::CreateFolders(base);
    // Clears what a run that failed at packing has left behind.
    EmptyFolder(base, false);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const std::wstring stampName = StampName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                             local.tm_min, local.tm_sec);
    const std::wstring stamp = base + L"/" + stampName + L"/";
    platform::CreateFolders(stamp);
    // The kinds are gathered in the order given, and the results of the save calls are not
    // checked.
    for (const std::int32_t kind : m_kinds) CollectKind(kind, stamp);
    m_source.ClearSaveFlag();
    // With no kinds chosen, an empty stamp folder is still packed, without settings or version
    // text.
    if (!m_kinds.empty()) {
        CopySettingsFiles(stamp);
        WriteVersionText(stamp);
    }
    // Our own writer packs the folder: no script and no outside program is run.
    if (!ZipFolder(stamp, m_strArchivePath)) return;
    // Reached only after successful packing; otherwise the collected files stay until the next run
    // empties the folder.
    EmptyFolder(base, false);
    m_nResult = 0;
}

CQxThreadZip::CQxThreadZip(IJobFrame& frame, std::function<bool(std::wstring&)> chooseArchive,
                           std::function<void(bool)> finished)
    : CQxThreadAction(frame, kJobBits), m_chooseArchive(std::move(chooseArchive)), m_finished(std::move(finished)) {
    m_bNotify = 1;
    m_bMarquee = 1;
    m_nTextId = 20116;
}

// Returns 0 when no job was started. A cancelled choice ends silently, while a path that is too
// long also calls m_finished with false.
int CQxThreadZip::Start() {
    auto* proc = dynamic_cast<CQxThreadZipProc*>(m_pProc.get());
    if (!proc) return 0;
    std::wstring archive;
    if (!m_chooseArchive || !m_chooseArchive(archive) || archive.empty()) return 0;
    // Lengths are counted in UTF-16 units, so a character outside the basic plane counts as two.
    if (platform::Utf16Length(archive) > kPathMax || platform::Utf16Length(m_strDataFolder) > kPathMax) {
        if (m_finished) m_finished(false);
        return 0;
    }
    // The job works on its own copies, which must be filled in before the base class starts it.
    proc->m_kinds = m_kinds;
    proc->m_strDataFolder = m_strDataFolder;
    proc->m_strArchivePath = archive;
    return CQxThreadAction::Start();
}

int CQxThreadZip::Finish() {
    // When the base class returns 0, m_finished is not called.
    if (CQxThreadAction::Finish() == 0) return 0;
    if (m_finished) m_finished(m_pProc->m_nResult != -1);
    return 1;
}

std::wstring SupportProductLine(const std::wstring& customTitle, const std::wstring& edition, std::uint32_t productMode) {
    if (!customTitle.empty()) return customTitle;
    std::wstring line = L"MILVOX " + edition;
    // The mask covers the Kiv and Vorn bits, whose names take no suffix. Edition "TOOL" with mode
    // 0x04 gives a line ending in "TOOLvorl 2025 R0.3 x64"; a custom title replaces the whole
    // line, release included.
    if (!(productMode & 0x30)) line += L"vorl";
    wchar_t release[64] = {};
    FormatWideString(release, 64, L" %ld R%ld.%ld", 2025L, 0L, 3L);
    return line + release + L" x64";
}
