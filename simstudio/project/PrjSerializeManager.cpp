#include "simstudio/project/PrjSerializeManager.h"

#include "common/QxFile.h"
#include "common/QxFileParser.h"
#include "common/QxFilePath.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "simstudio/project/PrjHandler.h"
#include "simstudio/project/PrjHeader.h"
#include "simstudio/project/PrjSerializer.h"
#include "simstudiores/StringTable.h"

#include <algorithm>

namespace {

constexpr uint32_t kTextCannotOpen = 20625;
constexpr uint32_t kTextNotProject = 20626;

constexpr wchar_t kUndecodedMark = L'\uFFFD';

size_t CountMarks(const std::wstring& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), kUndecodedMark));
}

// The line as read: a path token is written inside quotes that were never part of the token.
std::wstring WithoutQuotes(const std::wstring& line) {
    std::wstring out;
    out.reserve(line.size());
    for (wchar_t c : line)
        if (c != L'"') out += c;
    return out;
}

// The reader has no escape for a double quote: it only opens or closes a quoted run and is never part
// of a token. A value holding one anywhere but as its enclosing pair would come back as another text
// (a path would name another file) or not parse at all. Nor for a line break: it ends the line (the
// rest is read as a line of its own, inside quotes a syntax error that stops the load), and 0x1A
// ends the text of the file at the next load.
bool ReadsBack(const std::wstring& value) {
    if (value.find_first_of(L"\n\r\x1A") != std::wstring::npos) return false;
    const size_t first = value.find(L'"');
    if (first == std::wstring::npos) return true;
    return first == 0 && value.size() >= 2 && value.find(L'"', 1) == value.size() - 1;
}

bool ValuesReadBack(const PrjStrings& values) {
    return std::all_of(values.begin(), values.end(), ReadsBack);
}

} // namespace

CQxPrjSerializeManager::CQxPrjSerializeManager(const PrjKernelApi* api)
    : m_api(api ? *api : CurrentPrjKernelApi()) {}

CQxPrjSerializeManager::~CQxPrjSerializeManager() = default;

CQxPrjSerializeManagerEx::~CQxPrjSerializeManagerEx() = default;

CQxPrjSerializer* CQxPrjSerializeManager::Serializer(int32_t slot) const {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return m_serializers[static_cast<size_t>(slot)].get();
}

void CQxPrjSerializeManager::SetErrorText(uint32_t stringId) {
    m_errorText = platform::WideFromUtf8(simstudiores::LoadString(stringId));
    m_errorText += L'\n';
    m_errorText += m_projectPath;
}

void CQxPrjSerializeManager::ReportError(int32_t code) {
    if (code == -2)
        SetErrorText(kTextCannotOpen);
    else if (code == -3 || code == -5)
        SetErrorText(kTextNotProject);
}

int32_t CQxPrjSerializeManager::InitLoad(int32_t major, int32_t minor, bool callKernel) {
    m_major = major;
    m_minor = minor;
    m_loading = true;
    PrepareCommandMap(true);
    if (callKernel && m_api.guiInitLoadPrj) return m_api.guiInitLoadPrj();
    return 0;
}

int32_t CQxPrjSerializeManager::TermLoad(bool callKernel) {
    int32_t result = 0;
    if (callKernel && m_api.guiTermLoadPrj) result = m_api.guiTermLoadPrj(m_projectPath.c_str());
    m_lastLoadMajor = m_major;
    return result;
}

int32_t CQxPrjSerializeManager::InitSave(int32_t major, int32_t minor, bool callKernel, bool relativePaths) {
    m_loading = false;
    m_major = major;
    m_minor = minor;
    PrepareCommandMap(relativePaths);
    BuildSaveList();
    if (callKernel && m_api.guiInitSavePrj) return m_api.guiInitSavePrj();
    return 0;
}

int32_t CQxPrjSerializeManager::TermSave(bool) {
    return 0;
}

void CQxPrjSerializeManager::EnableSections() {
    for (int32_t slot = 0; slot < kSlotCount - 1; ++slot)
        EnableSection(slot, IsSectionAvailable(slot, m_api));
}

void CQxPrjSerializeManager::PrepareCommandMap(bool relativePaths) {
    if (m_major == 1) {
        m_fileFormat = m_lowestFormat = m_highestFormat = 1;
    } else if (m_major == 2) {
        m_fileFormat = m_minor == 0 ? 2 : m_minor == 1 ? 3 : 0;
        m_lowestFormat = 2;
        m_highestFormat = 3;
    } else {
        m_fileFormat = 0;
        m_lowestFormat = 1;
        m_highestFormat = 3;
    }
    m_commandMap.Reset();
    if (m_loading) {
        m_lastMainLine.clear();
        m_keeper.Clear();
        for (auto& serializer : m_serializers)
            serializer.reset();
    } else if (m_major != m_lastLoadMajor) {
        m_keeper.Clear();
    }
    BuildCommandMap(relativePaths);
}

void CQxPrjSerializeManager::BuildCommandMap(bool relativePaths) {
    m_enabled.fill(false);
    EnableSections();
    const bool relative = m_major == 1 ? false : relativePaths;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        auto& serializer = m_serializers[static_cast<size_t>(slot)];
        if (!m_enabled[static_cast<size_t>(slot)]) {
            serializer.reset();
            continue;
        }
        if (!serializer) serializer = CreateSectionSerializer(slot, &m_api);
        if (!serializer) continue;
        serializer->SetFormatClass(m_fileFormat);
        serializer->Init(m_projectPath.c_str(), m_loading ? 1 : 0, relative);
        for (const QxPrjCommandIF& command : serializer->Commands()) {
            if (command.minFormat > m_highestFormat || command.maxFormat < m_lowestFormat) continue;
            if (!m_loading && command.readOnly) continue;
            CQxPrjCommandMap::CommandInfo info;
            info.keyword = command.keyword;
            info.repeat = command.repeat;
            info.isSubCommand = command.parentId >= 0;
            info.section = slot;
            info.minFormat = command.minFormat;
            info.maxFormat = command.maxFormat;
            m_commandMap.Register(command.id, info, command.parentId);
        }
    }
}

int32_t CQxPrjSerializeManager::DispatchLine(const PrjStrings& tokens, const wchar_t* rawLine) {
    if (tokens.empty()) return 0;
    const int32_t id = m_commandMap.Find(tokens.front());
    if (id < 0 || id >= CQxPrjCommandMap::kIdCount) {
        std::wstring text = rawLine ? std::wstring(rawLine) : JoinTokens(tokens);
        const size_t first = text.find_first_not_of(L" \t");
        const size_t last = text.find_last_not_of(L" \t");
        text = first == std::wstring::npos ? JoinTokens(tokens) : text.substr(first, last - first + 1);
        m_keeper.Add({std::move(text), -1, m_lastMainLine});
        return 0;
    }
    const CQxPrjCommandMap::CommandInfo& entry = m_commandMap.Entry(id);
    if (m_fileFormat < entry.minFormat || m_fileFormat > entry.maxFormat) return 0;
    if (!entry.isSubCommand) m_lastMainLine = JoinTokens(tokens);
    const PrjStrings values(tokens.begin() + 1, tokens.end());
    return ForwardCommand(entry.section, id, values, entry.isSubCommand);
}

int32_t CQxPrjSerializeManager::ForwardCommand(int32_t section, int32_t id, const PrjStrings& values,
                                               bool isSubCommand) {
    CQxPrjSerializer* serializer = Serializer(section);
    if (!serializer) return 0;
    if (isSubCommand) {
        if (serializer->CurrentMain() < 0) return -1;
        return serializer->AddItem(id, &values, serializer->CurrentMain()) < 0 ? -1 : 0;
    }
    return serializer->AddItem(id, &values, -1) < 0 ? -1 : 0;
}

void CQxPrjSerializeManager::BuildSaveList() {
    for (int32_t id = m_commandMap.NextCommandId(-1); id >= 0; id = m_commandMap.NextCommandId(id)) {
        const CQxPrjCommandMap::CommandInfo& entry = m_commandMap.Entry(id);
        if (entry.isSubCommand) continue;
        if (entry.repeat) {
            CQxPrjSerializer* serializer = Serializer(entry.section);
            if (!serializer) continue;
            const int32_t count = serializer->GetItemCount(id);
            for (int32_t n = 0; n < count; ++n)
                AddSaveItem(id);
        } else {
            AddSaveItem(id);
        }
    }
}

void CQxPrjSerializeManager::AddSaveItem(int32_t id) {
    const CQxPrjCommandMap::CommandInfo& entry = m_commandMap.Entry(id);
    CQxPrjSerializer* serializer = Serializer(entry.section);
    if (!serializer) return;
    serializer->AddItem(id, nullptr, -1);
    const CQxPrjCommandMap::SubCommandIDs* subs = m_commandMap.SubCommands(id);
    if (!subs) return;
    for (int32_t subId : *subs) {
        if (subId >= CQxPrjCommandMap::kIdCount) continue;
        const CQxPrjCommandMap::CommandInfo& subEntry = m_commandMap.Entry(subId);
        CQxPrjSerializer* owner = Serializer(subEntry.section);
        if (!owner || owner->CurrentMain() < 0) continue;
        const int32_t count = subEntry.repeat ? owner->GetItemCount(subId) : 1;
        for (int32_t n = 0; n < count; ++n)
            owner->AddItem(subId, nullptr, owner->CurrentMain());
    }
}

int32_t CQxPrjSerializeManager::ExchangeAll() {
    const bool check = !m_loading && m_major != 1;
    int32_t result = 0;
    for (auto& serializer : m_serializers) {
        if (!serializer) continue;
        const int32_t r = serializer->ExchangeItems(check);
        if (r != 0) result = r;
    }
    return result;
}

int32_t CQxPrjSerializeManager::WriteBody(CQxFile& file) {
    const bool hasKept = !m_keeper.IsEmpty();
    m_keeper.BeginWrite();
    const auto writeLine = [this, &file](const std::wstring& text) {
        m_marksWritten += CountMarks(text);
        file.WriteString(text.c_str());
        file.WriteString(L"\n");
    };
    for (auto& serializer : m_serializers) {
        if (!serializer) continue;
        for (const auto& item : serializer->Items()) {
            if (!item) continue;
            if (!ValuesReadBack(item->values)) m_unreadableValue = true;
            PrjStrings parts{m_commandMap.Entry(item->id).keyword};
            parts.insert(parts.end(), item->values.begin(), item->values.end());
            const std::wstring line = JoinTokens(parts);
            if (!line.empty()) writeLine(line);
            for (const auto& sub : item->subItems) {
                if (!sub) continue;
                if (!ValuesReadBack(sub->values)) m_unreadableValue = true;
                PrjStrings subParts{m_commandMap.Entry(sub->id).keyword};
                subParts.insert(subParts.end(), sub->values.begin(), sub->values.end());
                writeLine(JoinTokens(subParts));
            }
            if (hasKept)
                for (const std::wstring* kept : m_keeper.TakeFollowing(WithoutQuotes(line)))
                    writeLine(*kept);
        }
    }
    for (const std::wstring* kept : m_keeper.TakeRest())
        writeLine(*kept);
    return 0;
}

int32_t CQxPrjSerializeManager::ReadBody(CQxFile& file) {
    CQxPrjHandler handler(this);
    CQxFileContext context(&handler);
    handler.OnBeginFile();
    bool syntaxOk = true;
    std::wstring line;
    while (syntaxOk && file.ReadLine(line)) {
        for (wchar_t ch : line) {
            if (!context.PutChar(ch)) {
                syntaxOk = false;
                break;
            }
        }
        syntaxOk = syntaxOk && context.PutChar(L'\n');
    }
    if (syntaxOk && !context.IsLinePending()) context.EndLine();
    handler.OnEndFile();
    return !syntaxOk || handler.ErrorCode() != 0 ? -1 : 0;
}

int32_t CQxPrjSerializeManager::Load(const std::wstring& path, bool defaultsOnly) {
    m_projectPath = path;
    if (defaultsOnly) {
        int32_t result = InitLoad(2, 1, true);
        if (result != 0) {
            ReportError(result);
            return result;
        }
        result = TermLoad(true);
        if (result != 0) ReportError(result);
        return result;
    }
    CQxFile file(932);
    if (!file.OpenForRead(path.c_str())) {
        SetErrorText(kTextCannotOpen);
        return -1;
    }
    int32_t major = -1;
    int32_t minor = -1;
    if (!ReadProjectHeader(file, &major, &minor, nullptr)) {
        ReportError(-2);
        file.Close();
        return -1;
    }
    // A version outside every file class (2.2, 0.9) would load with each known line dropped, an
    // empty project that a save then writes over the file: it is not supported.
    if (major < 1 || major > 2 || (major == 2 && minor != 0 && minor != 1)) {
        SetErrorText(kTextNotProject);
        file.Close();
        return -1;
    }
    // The whole file is tokenised and routed before the kernel is reset, so that a file that does
    // not parse leaves the running state as it was.
    InitLoad(major, minor, false);
    const int32_t parsed = ReadBody(file);
    file.Close();
    if (parsed != 0) return parsed;
    if (m_api.guiInitLoadPrj) {
        const int32_t reset = m_api.guiInitLoadPrj();
        if (reset != 0) {
            ReportError(reset);
            return reset;
        }
    }
    if (const int32_t exchanged = ExchangeAll(); exchanged != 0) return exchanged;
    const int32_t result = TermLoad(true);
    if (result != 0) ReportError(result);
    return result;
}

int32_t CQxPrjSerializeManager::Save(const std::wstring& path, int32_t major, int32_t minor,
                                     bool relativePaths, const std::wstring* stamp) {
    m_projectPath = path;
    CQxFile file(932);
    if (!file.OpenForWrite(path.c_str())) {
        SetErrorText(kTextCannotOpen);
        return -1;
    }
    if (const int32_t result = InitSave(major, minor, true, relativePaths); result != 0) {
        ReportError(result);
        file.Discard();
        return result;
    }
    std::wstring header;
    FormatProjectHeader(header, major, minor, stamp);
    file.WriteString(header.c_str());
    m_marksWritten = CountMarks(header);
    m_unreadableValue = false;
    int32_t result = ExchangeAll();
    if (result == 0) result = WriteBody(file);
    if (result == 0) result = TermSave(true);
    if (result != 0) {
        // A failed pass must not replace the project the user had.
        ReportError(result);
        file.Discard();
        return result;
    }
    // A character the code page has no code for would be read back as another one (a path would
    // name another file). Marks of bytes that were undecodable when read lose nothing more.
    if (m_unreadableValue || file.GetSubstitutionCount() > m_marksWritten) {
        file.Discard();
        SetErrorText(kTextCannotOpen);
        return -1;
    }
    if (!file.Close()) {
        SetErrorText(kTextCannotOpen);
        return -1;
    }
    return 0;
}

int32_t LoadProject(std::unique_ptr<CQxPrjSerializeManagerEx>& slot, const wchar_t* path) {
    if (!path) return -1;
    slot = std::make_unique<CQxPrjSerializeManagerEx>();
    if (const int32_t result = slot->Load(path, false); result != 0) return result;
    CQxFile file(932);
    if (file.OpenForRead(path)) {
        bool oldFormat = false;
        const bool read = ReadProjectHeader(file, nullptr, nullptr, &oldFormat);
        file.Close();
        if (read && oldFormat) KeepBackup(path);
    }
    return 0;
}

void KeepBackup(const wchar_t* path) {
    if (!path || !*path) return;
    CQxFilePath helper;
    helper.SetPath(path);
    const std::wstring backup = helper.ReplaceExtension(L".bak");
    if (backup.empty()) return;
    // Only an earlier copy gives way: a .bak that is no project file is someone else's (a user's
    // own copy of job.bat beside job.prjx), and the copy would destroy it.
    int32_t major = -1;
    if (platform::PathExists(backup) && (!ReadProjectVersion(backup.c_str(), &major) || major < 0)) return;
    platform::CopyFileReplace(path, backup);
}
