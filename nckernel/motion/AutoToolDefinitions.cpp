#include "nckernel/motion/AutoToolDefinitions.h"

#include "common/QxFile.h"
#include "common/QxFilePath.h"
#include "cutsolid/slutil.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/ToolNumberWords.h"
#include "nckernel/motion/NumberParsers.h"
#include "nckernel/nctext/NcMessageList.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <memory>

namespace {

constexpr long kAutoToolSite = 66;
constexpr size_t kToolNameLength = 127;
constexpr int kDatabaseItems = 35;
constexpr unsigned kHeaderLineLength = 256;

std::vector<int32_t> g_defined;
CQxFile g_file;
bool g_open = false;
std::wstring g_fileName;

// Splits a database line into at most `limit` items; the count.
int SplitDatabaseLine(const wchar_t* line, tagSLitem* items, int limit = kDatabaseItems) {
    std::wstring copy(line);
    const int n = slGetItem2(copy.data(), items, L'#', nullptr);
    return std::clamp(n, 0, limit);
}

std::unique_ptr<tagSLitem[]> MakeItems() {
    return std::make_unique_for_overwrite<tagSLitem[]>(SL_ITEM_COUNT);
}

bool IsSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

// An item naming a file (a separator or a drive in it) must stay inside the database's folder:
// relative, with no ".." that climbs out of it.
bool StaysInDatabaseFolder(const wchar_t* item) {
    const std::wstring s(item);
    if (s.find_first_of(L"/\\:") == std::wstring::npos) return true;
    if (IsSeparator(s[0]) || s.find(L':') != std::wstring::npos) return false;
    int depth = 0;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = start;
        while (end < s.size() && !IsSeparator(s[end]))
            ++end;
        const std::wstring part = s.substr(start, end - start);
        if (part == L"..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != L".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

// Whether the items after the first name no file outside the database's folder; the first that does
// is posted (-3) as a file that cannot be opened.
bool ItemsStayInDatabaseFolder(const tagSLitem* items, int count) {
    for (int i = 1; i < count; ++i) {
        if (StaysInDatabaseFolder(items[i])) continue;
        SetMessageWordText(items[i]);
        PostNcMessage(-3, 0, kAutoToolSite, 0);
        return false;
    }
    return true;
}

// The tool-definition comment's number after the machine file's prefix.
int32_t CommentToolNumber(const wchar_t* item) {
    const std::wstring& prefix = GetNcMachineSettings().toolDefinitionForm;
    const wchar_t* p = item;
    if (!prefix.empty() && std::wcsncmp(p, prefix.c_str(), prefix.size()) == 0) p += prefix.size();
    const long v = std::wcstol(p, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

// Alarm -3934 on the current block with the tool name, posted as in a run so that the pre-run
// shows it; the run-stop settings are held off meanwhile.
void PostMissingTool(const std::wstring& name) {
    NcRunState& run = GetNcRunState();
    GuiSimSettings& sim = GetGuiSimSettings();
    const int32_t mode = run.RunMode;
    const int16_t allStop = sim.errAllStop, noStop = sim.errNoStop;
    run.RunMode = 1202;
    sim.errAllStop = sim.errNoStop = 0;
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(-3934, 0, kAutoToolSite, 0, name);
    run.RunMode = mode;
    sim.errAllStop = allStop, sim.errNoStop = noStop;
    GetRunControlState().stopRequest = 0;
}

// Whether both paths name one existing file (also through a link).
bool SameFile(const std::wstring& a, const std::wstring& b) {
    std::error_code error;
    return std::filesystem::equivalent(platform::NativePath(a), platform::NativePath(b), error);
}

} // namespace

std::vector<int32_t>& DefinedToolNumbers() {
    return g_defined;
}

bool AutoToolFileIsOpen() {
    return g_open;
}

const std::wstring& AutoToolFileName() {
    return g_fileName;
}

bool OpenAutoToolFile() {
    g_defined.clear();
    if (g_open) g_file.Discard();
    g_open = false;
    g_fileName.clear();
    if (!GetNcMachineSettings().autoToolDefinition) return false;
    const std::wstring program = GetKernelPath(5, 0);
    if (program.empty()) return false;
    CQxFilePath path;
    path.SetPath(program.c_str());
    g_fileName = path.ReplaceExtension(L".tol");
    // A program named like its tool file, or a tool database named like it, would be replaced by it.
    if (SameFile(g_fileName, program) || SameFile(g_fileName, GetNcMachineKeptSettings().toolDatabase)) {
        SetMessageWordText(g_fileName);
        PostNcMessage(-4, 0, kAutoToolSite, 0);
        return false;
    }
    g_open = g_file.Open(g_fileName.c_str(), CQxFile::ModeWrite | CQxFile::ModeTruncate);
    if (!g_open) {
        SetMessageWordText(g_fileName);
        PostNcMessage(-4, 0, kAutoToolSite, 0);
    }
    return g_open;
}

void CloseAutoToolFile() {
    g_defined.clear();
    if (!g_open) return;
    CopyToolDatabaseHeader();
    g_open = false;
    if (!g_file.Close()) {
        SetMessageWordText(g_fileName);
        PostNcMessage(-4, 0, kAutoToolSite, 0);
        return;
    }
    LoadToolFile(CurrentToolChannel(), g_fileName.c_str(), false);
}

bool WriteToolDefinitionLine(const wchar_t* line, int32_t n, const wchar_t* name) {
    if (!g_open || line == nullptr || name == nullptr) return false;
    const std::unique_ptr<tagSLitem[]> items = MakeItems();
    const int count = SplitDatabaseLine(line, items.get());
    if (!ItemsStayInDatabaseFolder(items.get(), count)) return false;
    std::wstring text = L"T" + std::to_wstring(n) + L" ";
    for (int i = 1; i < count; ++i)
        text += std::wstring(items[i]) + L" ";
    text += L"#" + std::wstring(name) + L" \n";
    g_file.WriteString(text.c_str());
    return true;
}

int DefineToolFromDatabase() {
    const ToolDefinitionComment& c = GetToolDefinitionComment();
    if (c.itemCount < 3) return 0;
    const int32_t n = CommentToolNumber(c.items[1]);
    if (std::find(g_defined.begin(), g_defined.end(), n) != g_defined.end()) return 0;
    std::wstring name = c.items[2];
    if (name.compare(0, 2, L"T$") != 0) name = L"T$" + name;
    if (name.size() > kToolNameLength) name.resize(kToolNameLength);
    double diameter = 0.0;
    if (c.itemCount >= 6 && std::wcscmp(c.items[3], L"DIA") == 0 && std::wcscmp(c.items[4], L"=") == 0) {
        // The block's own cursor goes on where it was.
        const wchar_t* cursor = BlockWordCursor();
        diameter = ParseNumberAt(c.items[5]);
        BlockWordCursor() = cursor;
    }
    if (CheckFileOpenable() == 0) return 0;
    const std::unique_ptr<tagSLitem[]> items = MakeItems();
    std::wstring line;
    while (FindKeywordLine(name.c_str(), line)) {
        const int count = SplitDatabaseLine(line.c_str(), items.get());
        const double lineDiameter = count >= 3 ? slAtod(items[2]) : 0.0;
        if (lineDiameter != diameter) continue;
        CloseToolDatabase();
        if (WriteToolDefinitionLine(line.c_str(), n, name.c_str())) g_defined.push_back(n);
        return 1;
    }
    CloseToolDatabase();
    PostMissingTool(name);
    return 0;
}

void CopyToolDatabaseHeader() {
    if (!g_open || CheckFileOpenable() == 0) return;
    const std::unique_ptr<tagSLitem[]> items = MakeItems();
    wchar_t buffer[kHeaderLineLength];
    while (ReadToolDatabaseLine(buffer, kHeaderLineLength)) {
        if (buffer[0] != L'/' && buffer[0] != L'D' && buffer[0] != L'H') continue;
        // A holder line may name its shape's file: only files of the database's folder are copied.
        // The line is copied whole, so every item of it is checked.
        if (!ItemsStayInDatabaseFolder(items.get(), SplitDatabaseLine(buffer, items.get(), SL_ITEM_COUNT)))
            continue;
        g_file.WriteString((std::wstring(buffer) + L"\n").c_str());
    }
    CloseToolDatabase();
}
