/*
 * Scans a checked folder for add-in libraries, turns the type mask of each into one record per
 * served type, and runs the library chosen for a type when a file is loaded or saved. The folder
 * has to be set first, then the scan fills the records and matches them against the chosen names.
 * Every operation opens the library afresh through the same path checks, makes the common
 * introductory calls and closes it on leaving the scope, so no function pointer outlives its
 * operation. Load and save both leave the produced paths in one shared result list, which the next
 * run replaces.
 */
#include "simstudio/shell/QxAddInManager.h"

#include "simstudio/shell/QxAddInApi.h"
#include "simstudiores/StringTable.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <dlfcn.h>

namespace {

// Folder refusals: no folder, the program's own folder, outside the program's add-in folder.
constexpr std::uint32_t kMsgNoFolder = 40092, kMsgOwnFolder = 40093, kMsgOutsideAddInRoot = 49601;
constexpr std::uint32_t kStartupLoadBit = 0x10000;
constexpr std::uint32_t kReadText = 20009, kWriteText = 20141;
constexpr int kDescriptionSize = 256;

// Indexed by the bit number of the type: an even index is the reading type of a kind and the odd
// one after it the writing type. TypeLabel relies on this order.
const wchar_t* const kTypePrefix[CQxAddInManager::kTypeCount] = {L"NC ",  L"NC ",  L"PRJ ", L"PRJ ",
                                                                 L"BAT ", L"BAT ", L"MCH ", L"MCH ",
                                                                 L"WRK ", L"WRK ", L"DXF ", L"DXF "};

// Folds A to Z only and ignores the locale; other letters have to match exactly.
wchar_t FoldAscii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return FoldAscii(x) == FoldAscii(y); });
}

// The index of the first set bit of the twelve (lowest first); -1 for none.
int FirstTypeIndex(std::uint32_t mask) {
    // A mask with several bits counts as its lowest: 0x050 has bits 4 and 6 and gives 4. Bits from
    // 0x1000 up are not looked at.
    for (int i = 0; i < CQxAddInManager::kTypeCount; ++i)
        if (mask & (1u << i)) return i;
    return -1;
}

// Absolute, with symbolic links and "." / ".." resolved; empty when it cannot be resolved.
std::filesystem::path Resolved(const std::wstring& path) {
    std::string native = platform::NativePath(path);
    // Trailing separators removed, as a folder is compared without them.
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    std::error_code ec;
    // The weak form also accepts a path whose last parts do not exist, so a result here is no
    // proof that the file or folder is there.
    std::filesystem::path p = std::filesystem::weakly_canonical(native, ec);
    if (ec) return {};
    return p;
}

// Compares whole path components, not characters: /a/addins2 is not inside /a/addins, though the
// text begins alike. An empty path, which is what Resolved returns on failure, is inside nothing.
bool IsSameOrInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    if (inner.empty() || outer.empty()) return false;
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue; // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// The leading two characters of the decimal text: 1944 gives "19", so an add-in reporting 1930
// matches and one reporting 2010 does not.
std::wstring TwoDigits(std::int32_t value) {
    return std::to_wstring(value).substr(0, 2);
}

} // namespace

// One loaded add-in library, freed when it goes out of scope.
class CQxAddInManager::Library {
public:
    Library() = default;
    ~Library() { Close(); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // RTLD_NOW makes a library with unresolved functions fail here instead of in the middle of a
    // call. RTLD_LOCAL keeps its symbols out of the resolution of later libraries, which matters
    // because add-ins export the same names.
    bool Open(const std::string& path) {
        Close();
        // The full path: the dynamic loader never searches for it.
        m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        return m_handle != nullptr;
    }
    void Close() {
        if (m_handle) ::dlclose(m_handle);
        m_handle = nullptr;
    }
    // Null when the library is not open or lacks the name. The pointer is valid only until Close.
    template <typename Proc> Proc Find(const char* name) const {
        return m_handle ? reinterpret_cast<Proc>(::dlsym(m_handle, name)) : nullptr;
    }

private:
    void* m_handle = nullptr;
};

CQxAddInManager::CQxAddInManager(IAddInHost& host, std::wstring programFolder, std::wstring addInRoot)
    : m_host(host), m_strProgramFolder(std::move(programFolder)), m_strAddInRoot(std::move(addInRoot)) {}

CQxAddInManager::~CQxAddInManager() = default;

std::wstring CQxAddInManager::TypeLabel(std::uint32_t bit) {
    const int index = FirstTypeIndex(bit);
    // Testing for -1 first keeps the shift valid. A mask of several bits gets no label: 0x003
    // finds index 0, but differs from 0x001. For 0x200 the index is 9, giving "WRK " and the
    // writing text.
    if (index < 0 || bit != (1u << index)) return std::wstring();
    const std::uint32_t text = (index % 2 == 0) ? kReadText : kWriteText;
    return kTypePrefix[index] + platform::WideFromUtf8(simstudiores::LoadString(text));
}

// Accepts QxDemo64U.so with the title QxDemo64U. The comparison is case-sensitive, and a slash is
// refused so that a title cannot name a file in another folder.
bool CQxAddInManager::IsCandidateName(const std::wstring& fileName, std::wstring* title) {
    if (fileName.size() < 2 || fileName.compare(0, 2, L"Qx") != 0) return false;
    // Resource-only libraries of an add-in are no add-ins themselves.
    for (const wchar_t* resource : {L"64U.res.so", L"64.res.so", L"U.res.so", L".res.so"})
        if (fileName.find(resource) != std::wstring::npos) return false;
    if (fileName.find(L"64U.so", 1) == std::wstring::npos) return false;
    if (fileName.size() < 3 || fileName.compare(fileName.size() - 3, 3, L".so") != 0) return false;
    if (fileName.find(L'/') != std::wstring::npos) return false;
    if (title) *title = fileName.substr(0, fileName.size() - 3);
    return true;
}

std::uint32_t CQxAddInManager::RefusedFolderMessage(const std::wstring& folder) const {
    if (folder.empty() || !platform::IsDirectory(folder)) return kMsgNoFolder;
    const std::filesystem::path chosen = Resolved(folder);
    // Tested before the root, so that the program's own folder gets its own message even when it
    // also lies outside the add-in root.
    if (!m_strProgramFolder.empty() && chosen == Resolved(m_strProgramFolder)) return kMsgOwnFolder;
    // Libraries are code that runs in the program: only the program's own add-in folder holds them.
    if (!IsSameOrInside(chosen, Resolved(m_strAddInRoot))) return kMsgOutsideAddInRoot;
    return 0;
}

bool CQxAddInManager::CheckFolder(const std::wstring& folder) const {
    // While the start-up load runs, a refusal is silent, but the folder must still exist and lie
    // inside the add-in root.
    if (m_host.RunningJobWord() & kStartupLoadBit) {
        if (folder.empty() || !platform::IsDirectory(folder)) return false;
        return IsSameOrInside(Resolved(folder), Resolved(m_strAddInRoot));
    }
    const std::uint32_t refused = RefusedFolderMessage(folder);
    if (refused != 0) m_host.ShowWarning(refused);
    return refused == 0;
}

void CQxAddInManager::SetFolder(const std::wstring& folder) {
    m_strFolder = folder;
    if (!CheckFolder(folder)) m_strFolder.clear();
}

// Stores the name as given, without looking for a matching record; that match is made in
// ApplySelection.
void CQxAddInManager::SetSelectedAddIn(unsigned bit, const std::wstring& name) {
    const int index = FirstTypeIndex(bit);
    if (index >= 0) m_chosen[static_cast<std::size_t>(index)] = name;
}

std::wstring CQxAddInManager::GetSelectedAddIn(unsigned mask) {
    const int index = FirstTypeIndex(mask);
    return index >= 0 ? m_chosen[static_cast<std::size_t>(index)] : std::wstring();
}

// Goes by the active marks, not by the chosen names, so a new choice shows here only after
// ApplySelection.
std::wstring CQxAddInManager::GetEnabledName(std::uint32_t mask) const {
    for (const CQxAddInData& record : m_records)
        if (record.active && (static_cast<std::uint32_t>(record.type) & mask)) return record.name;
    return std::wstring();
}

// Leaves the active marks of the records alone; they follow at the next ApplySelection.
void CQxAddInManager::ClearSelection() {
    for (std::wstring& name : m_chosen) name.clear();
    m_nTypeMask = 0;
}

// Works in two passes because the choices are both input and output: the records are marked first,
// then the choices are emptied and refilled from the marked ones. A choice without a record drops
// out, and one that differs only in case takes the record's spelling, which is the one the file is
// opened by.
void CQxAddInManager::ApplySelection() {
    for (CQxAddInData& record : m_records) {
        const std::wstring chosen = GetSelectedAddIn(static_cast<unsigned>(record.type));
        record.active = (!chosen.empty() && EqualNoCase(chosen, record.name)) ? 1 : 0;
    }
    ClearSelection();
    for (const CQxAddInData& record : m_records)
        if (record.active) {
            m_nTypeMask |= static_cast<std::uint32_t>(record.type);
            SetSelectedAddIn(static_cast<unsigned>(record.type), record.name);
        }
}

bool CQxAddInManager::OpenLibrary(const std::wstring& title, Library& library) const {
    // The title may come from a stored choice instead of a scan, so the name rule is applied again
    // before a path is built from it.
    if (m_strFolder.empty() || !IsCandidateName(title + L".so", nullptr)) return false;
    const std::filesystem::path folder = Resolved(m_strFolder);
    const std::filesystem::path file = Resolved(m_strFolder + L"/" + title + L".so");
    // A link that leads out of the folder is not the folder's library.
    if (file.empty() || file.parent_path() != folder || !IsSameOrInside(folder, Resolved(m_strAddInRoot)))
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    return library.Open(file.string());
}

// Has to succeed before an add-in is put to work. The enabling call is optional, but when exported
// it comes first, and a zero answer ends the introduction before version and edition are handed
// over.
bool CQxAddInManager::CommonFirstCalls(Library& library) const {
    const auto enable = library.Find<QXADDINEnableMilvoxWatchProc>("QXADDINEnableMilvoxWatch");
    const auto version = library.Find<QXADDINSetMilvoxVersionProc>("QXADDINSetMilvoxVersion");
    const auto watch = library.Find<QXADDINSetMilvoxWatchProc>("QXADDINSetMilvoxWatch");
    if (!version || !watch) return false;
    if (enable && enable(static_cast<std::int32_t>(m_host.ProductMode())) == 0) return false;
    version(kAddInHostVersion);
    // Held in a local so that the pointer passed on stays valid during the call.
    const std::wstring edition = m_host.EditionName();
    watch(edition.c_str());
    return true;
}

void CQxAddInManager::LoadAddIns() {
    if (m_strFolder.empty()) return;
    std::vector<std::wstring> titles;
    std::error_code ec;
    std::filesystem::directory_iterator it(platform::NativePath(m_strFolder), ec);
    // Names are collected before any library is opened, so no add-in code runs during the walk.
    // The error-code forms end the loop on a failure instead of throwing.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        std::wstring title;
        if (IsCandidateName(platform::WideFromNative(it->path().filename().string()), &title))
            titles.push_back(title);
    }
    m_records.clear();
    for (const std::wstring& title : titles) {
        Library library;
        if (!OpenLibrary(title, library)) continue;
        const auto getType = library.Find<QXADDINGetTypeProc>("QXADDINGetType");
        const auto describe = library.Find<QXADDINGetDescriptionProc>("QXADDINGetDescription");
        if (!getType || !describe || !CommonFirstCalls(library)) continue;
        const std::uint32_t mask = getType();
        // One record per served bit: a mask of 0x201 gives two records with the same name, types
        // 0x001 and 0x200. A type whose description is refused is left out.
        for (int i = 0; i < kTypeCount; ++i) {
            const std::uint32_t bit = 1u << i;
            if (!(mask & bit)) continue;
            wchar_t buffer[kDescriptionSize] = {};
            if (describe(static_cast<std::int32_t>(bit), buffer, kDescriptionSize) == 0) continue;
            // Ends the text even if the add-in filled the whole buffer.
            buffer[kDescriptionSize - 1] = L'\0';
            CQxAddInData record;
            record.name = title;
            record.description = buffer;
            record.label = TypeLabel(bit);
            record.type = static_cast<std::int32_t>(bit);
            record.active = 0;
            m_records.push_back(record);
        }
    }
    ApplySelection();
}

void CQxAddInManager::ShowAdvanced(long record) {
    // The busy flag turns away a second request that arrives while the add-in's call is still
    // running.
    if (m_strFolder.empty() || m_bBusy || record < 0 || static_cast<std::size_t>(record) >= m_records.size()) return;
    m_bBusy = true;
    // A copy, because the record list can be rebuilt while the add-in is running.
    const CQxAddInData chosen = m_records[static_cast<std::size_t>(record)];
    {
        Library library;
        if (OpenLibrary(chosen.name, library)) {
            const auto show = library.Find<QXADDINShowAdvancedProc>("QXADDINShowAdvanced");
            if (show && CommonFirstCalls(library)) show(chosen.type);
        }
    }
    m_bBusy = false;
}

// ResultPaths belongs to this call only when it returns true. The version comparison comes before
// the introductory calls, so a mismatched add-in gets no file.
bool CQxAddInManager::LoadFileByAddIn(std::uint32_t type, const std::wstring& path) {
    const std::wstring name = GetSelectedAddIn(type);
    if (m_strFolder.empty() || name.empty()) return false;
    m_results.clear();
    Library library;
    if (!OpenLibrary(name, library)) return false;
    const auto compiler = library.Find<QXADDINGetVisualCVersionProc>("QXADDINGetVisualCVersion");
    if (!compiler) {
        m_host.ShowWarningText(L"Failed Get AddIn Version Function");
        return false;
    }
    const std::wstring theirs = TwoDigits(compiler()), ours = TwoDigits(kAddInCompilerVersion);
    if (theirs != ours) {
        m_host.ShowWarningText(L"Failed Get AddIn Version\nAddIn:" + theirs + L" MILVOX:" + ours);
        return false;
    }
    const auto load = library.Find<QXADDINLoadFileProc>("QXADDINLoadFile");
    const auto next = library.Find<QXADDINLoadNextFileProc>("QXADDINLoadNextFile");
    const auto current = library.Find<QXADDINGetFilePathProc>("QXADDINGetFilePath");
    if (load && next && current && CommonFirstCalls(library) && load(static_cast<std::int32_t>(type), path.c_str())) {
        do {
            // The current path is read before moving on, otherwise the first file would be
            // skipped. The text is copied because it belongs to the library, which is closed on
            // return.
            if (const wchar_t* produced = current(); produced && *produced) m_results.emplace_back(produced);
        } while (next());
    }
    return !m_results.empty();
}

// The add-in leads: it hands out command codes, the program carries each out, and the finished
// call reports it back. If one of the four functions is missing, nothing is run and no path is
// recorded.
void CQxAddInManager::RunSaveDialogue(Library& library, long workId) {
    const auto command = library.Find<QXADDINSaveCommandProc>("QXADDINSaveCommand");
    const auto done = library.Find<QXADDINDoneCommandProc>("QXADDINDoneCommand");
    const auto setPos = library.Find<QXADDINSetPosProc>("QXADDINSetPos");
    const auto getPos = library.Find<QXADDINGetPosProc>("QXADDINGetPos");
    if (!command || !done || !setPos || !getPos) return;
    const std::uint32_t mode = m_host.ProductMode();
    // The mode limits which edits are carried out. In mode 8, code 331777 edits nothing, yet is
    // still reported as done.
    const auto modeIn = [mode](std::initializer_list<std::uint32_t> modes) {
        return std::find(modes.begin(), modes.end(), mode) != modes.end();
    };
    const qxpos zero{0, 0, 0};
    for (std::int32_t code = command(); code >= 0; code = command()) {
        switch (code) {
        case 1: {
            qxpos first{}, second{};
            if (m_host.GetWorkPositions(workId, first, second)) {
                setPos(1, 1, first);
                setPos(1, 2, second);
            }
            break;
        }
        case 2: {
            double d[9] = {};
            if (m_host.GetCurrentWorkCoord(d)) {
                // The first point is the sum of the first and third triples, the second point is
                // the middle triple: with d[0] = 10 and d[6] = 2 the first coordinate sent is 12.
                setPos(2, 1, qxpos{d[0] + d[6], d[1] + d[7], d[2] + d[8]});
                setPos(2, 2, qxpos{d[3], d[4], d[5]});
            }
            break;
        }
        case 331777:
            if (modeIn({1, 2, 16, 32})) m_host.WorkEdit(0, workId, getPos(331777, 1), zero);
            break;
        case 331778:
            if (modeIn({1, 2, 8, 16, 32})) m_host.WorkEdit(4, workId, zero, zero);
            break;
        case 331779:
            if (modeIn({2, 8})) m_host.WorkEdit(2, workId, zero, zero);
            break;
        case 331780:
            // The same code means different steps by mode: 16 and 32 take two points from the
            // add-in for step 3, while 1 and 2 run step 1 with zero points.
            if (modeIn({16, 32})) {
                const qxpos a = getPos(331780, 1), b = getPos(331780, 2);
                m_host.WorkEdit(3, workId, a, b);
            } else if (modeIn({1, 2})) {
                m_host.WorkEdit(1, workId, zero, zero);
            }
            break;
        default:
            // Inside the switch this continues the for loop, so the next command is fetched and
            // the call to done is skipped.
            continue; // an unknown code is not answered
        }
        done(code);
    }
    // The dialogue ended normally: the add-in names the file it wrote.
    if (const auto current = library.Find<QXADDINGetFilePathProc>("QXADDINGetFilePath"))
        if (const wchar_t* written = current(); written && *written) m_results.emplace_back(written);
}

// An accepted save job is not enough for true: the add-in must also name a written file when the
// dialogue ends.
bool CQxAddInManager::SaveFileByAddIn(long /*unused*/, const std::wstring& path, long workId) {
    const std::wstring name = GetSelectedAddIn(kSaveWork);
    if (m_strFolder.empty() || name.empty()) return false;
    m_results.clear();
    Library library;
    if (!OpenLibrary(name, library)) return false;
    const auto save = library.Find<QXADDINSaveFileProc>("QXADDINSaveFile");
    const auto current = library.Find<QXADDINGetFilePathProc>("QXADDINGetFilePath");
    if (save && current && CommonFirstCalls(library) && save(static_cast<std::int32_t>(kSaveWork), path.c_str()))
        RunSaveDialogue(library, workId);
    return !m_results.empty();
}
