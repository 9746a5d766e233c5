// Span-end dump files: written by the rasteriser's debugging hook, read back for the viewer.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassshader.h"
#include "platform/FileSystem.h"

namespace {

// Appends the two ends of a tool span to a per-tile text file and turns such a file back into
// linked nodes. On the way out, slDbgOutputPacket builds the file name from the tile, adds one
// header line to an empty dump and lets PacketLine format each end. On the way in,
// slDbgInputPacket takes the tile from the name, then reads the lines two by two through ReadLine
// and ReadNode. PacketLine and ReadNode must agree on the field order, and the list built belongs
// to the caller until slDbgDestroyPacketInfo frees it.
constexpr size_t kPacketLineChars = 512;
constexpr int kPacketFields = 11;

// Level and width go out as unsigned 32-bit patterns, so a level of -1 is written as 4294967295;
// with a 64-bit long, the cast in ReadNode turns it back into -1. Normals are written signed.
void PacketLine(std::string& out, int level, int width, const tagNrm8x2s& r) {
    char line[kPacketLineChars];
    std::snprintf(line, sizeof line, "%lu,%lu,%lu,%lu,%lu,%ld,%ld,%ld,%ld,%ld,%ld\n",
                  static_cast<unsigned long>(static_cast<uint32_t>(level)),
                  static_cast<unsigned long>(static_cast<uint32_t>(width)), static_cast<unsigned long>(r.colL),
                  static_cast<unsigned long>(r.colU), static_cast<unsigned long>(r.aux), long{r.nrmL[0]},
                  long{r.nrmL[1]}, long{r.nrmL[2]}, long{r.nrmU[0]}, long{r.nrmU[1]}, long{r.nrmU[2]});
    out += line;
}

// Splits at ',' and reads each field as an integer; false unless exactly `count` fields all parse.
bool ReadFields(const std::string& line, long* out, int count) {
    const char* p = line.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        // strtol reports overflow only through errno and does not reset it, so a stale ERANGE
        // would reject a good field.
        errno = 0;
        out[i] = std::strtol(p, &end, 10);
        if (end == p || errno == ERANGE) return false;
        while (*end == ' ' || *end == '\t') ++end;
        if (i + 1 < count) {
            if (*end != ',') return false;
            p = end + 1;
        } else if (*end != '\0' && *end != '\r' && *end != '\n') {
            // A carriage return may end the last field, so files with CRLF line ends parse too.
            return false;
        }
    }
    return true;
}

bool ReadNode(const std::string& line, tagDbgPacketNode& n) {
    long f[kPacketFields];
    if (!ReadFields(line, f, kPacketFields)) return false;
    n.level = static_cast<int32_t>(f[0]);
    n.width = static_cast<int32_t>(f[1]);
    // Fields are in the written order: bytes 6, 7, 8, then 3, 4, 5, then 0, 1, 2.
    const int byteOf[9] = {6, 7, 8, 3, 4, 5, 0, 1, 2};
    // The cast keeps the low eight bits, so a normal component written as -5 is stored as byte
    // 251, the same bit pattern. The aux field lands in byte 8, which slDbgInputPacket tests to
    // choose the list.
    for (int i = 0; i < 9; ++i) n.rec[byteOf[i]] = static_cast<uint8_t>(f[2 + i]);
    n.next = nullptr;
    return true;
}

void FreeNodes(tagDbgPacketNode* n) {
    while (n) {
        // The link has to be read before the node that holds it is deleted.
        tagDbgPacketNode* next = n->next;
        delete n;
        n = next;
    }
}

// Reads one line of at most kPacketLineChars - 1 characters; the rest of a longer line is dropped.
bool ReadLine(std::FILE* f, std::string& line) {
    char buf[kPacketLineChars];
    if (!std::fgets(buf, sizeof buf, f)) return false;
    line = buf;
    // A missing newline means either a line longer than the buffer or the end of the file.
    // Draining up to the newline keeps the tail of a long line from being taken for the next
    // record, which would shift the pairing of all later lines.
    if (!line.empty() && line.back() != '\n') {
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {
        }
    }
    return true;
}

} // namespace

// Ends in a slash because callers append the bare file name; an empty result means that there is
// no temporary folder.
std::wstring slDbgPacketFolder() {
    std::wstring folder;
    if (!platform::GetTempFolder(folder)) return L"";
    return folder + L"QxPacketDebug/";
}

int slDbgOutputPacket(SLbass* bass, int tileNo, int index, int* levels, int* widths, tagNrm8x2s* records,
                      int* /*unusedA*/, int* /*unusedB*/) {
    // The span is the pair at index and index + 1, so all three arrays must hold an entry at index
    // + 1 as well.
    if (!bass || !bass->pExt || !levels || !widths || !records || index < 0) return -1;
    const SLbassExt* e = bass->pExt;
    if (e->nTileCntX <= 0) return -1;
    const std::wstring folder = slDbgPacketFolder();
    if (folder.empty() || !platform::CreateFolders(folder)) return -1;
    // Tile numbers start at 1 and run along the rows. With 5 tiles per row, tile 7 gives column 1
    // and row 1, and the file name starts with 7_1_1_.
    const long column = (static_cast<long>(tileNo) - 1) % e->nTileCntX;
    const long row = (static_cast<long>(tileNo) - 1) / e->nTileCntX;
    const std::wstring path = folder + std::to_wstring(tileNo) + L"_" + std::to_wstring(column) + L"_" +
                              std::to_wstring(row) + L"_Dbg_ShowPacket.txt";
    if (platform::IsSpecialFile(path)) return -1;
    // Appending goes through a whole new copy so that a failed write leaves the former dump intact.
    std::string text;
    if (platform::PathExists(path)) {
        std::ifstream in(platform::NativePath(path), std::ios::binary);
        if (!in) return -1;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The header is written once, when the dump is new or empty; later spans of the same tile
    // follow under it.
    if (text.empty()) {
        char line[kPacketLineChars];
        std::snprintf(line, sizeof line, ">%lf,%lf,%lf,%lf,%lf,%lf,%lf\n", e->dInvTileSize, e->dZScale,
                      bass->BassOriginInWorld.x, bass->BassOriginInWorld.y, bass->BassOriginInWorld.z,
                      (e->nTileCntX - 1) * bass->dTileSize, (e->nTileCntY - 1) * bass->dTileSize);
        text += line;
    }
    PacketLine(text, levels[index], widths[index], records[index]);
    PacketLine(text, levels[index + 1], widths[index + 1], records[index + 1]);
    platform::ReplacingFile out;
    if (!out.Open(path)) return -1;
    if (!platform::WriteAll(out.get(), text.data(), text.size())) {
        out.Discard();
        return -1;
    }
    return out.Commit(false) ? 0 : -1;
}

// Returns null when memory runs out. The structure is value-initialised, so fields the reader
// finds no text for keep their initial values.
tagDbgShowPacketInfo* slDbgCreatePacketInfo() {
    return new (std::nothrow) tagDbgShowPacketInfo{};
}

// Frees both lists with the structure and returns null, so a caller can clear its pointer by
// assigning the result.
tagDbgShowPacketInfo* slDbgDestroyPacketInfo(tagDbgShowPacketInfo* info) {
    if (!info) return nullptr;
    FreeNodes(info->xList);
    FreeNodes(info->yList);
    delete info;
    return nullptr;
}

tagDbgShowPacketInfo* slDbgInputPacket(const wchar_t* path) {
    if (!path || platform::IsSpecialFile(path)) return nullptr;
    std::FILE* f = std::fopen(platform::NativePath(path).c_str(), "rb");
    if (!f) return nullptr;
    tagDbgShowPacketInfo* info = slDbgCreatePacketInfo();
    if (!info) {
        std::fclose(f);
        return nullptr;
    }
    std::wstring name = path;
    const size_t slash = name.find_last_of(L'/');
    // The folder part goes first, since an underscore in it would be taken for a separator between
    // the numbers.
    if (slash != std::wstring::npos) name.erase(0, slash + 1);
    int32_t* ids[3] = {&info->tileNo, &info->column, &info->row};
    size_t at = 0;
    for (int i = 0; i < 3 && at <= name.size(); ++i) {
        // In 7_1_1_Dbg_ShowPacket.txt the first three pieces give tile 7, column 1 and row 1. A
        // piece without leading digits reads as 0, and a name with fewer pieces ends the loop
        // early.
        const size_t stop = name.find(L'_', at);
        *ids[i] = static_cast<int32_t>(std::wcstol(name.substr(at, stop - at).c_str(), nullptr, 10));
        if (stop == std::wstring::npos) break;
        at = stop + 1;
    }
    info->selectedList = 255;
    info->selectedIndex = -1;
    std::string line, second;
    while (ReadLine(f, line)) {
        if (line[0] == '>') {
            const char* p = line.c_str() + 1;
            // Values are matched by position. Text that is no number gives 0, and the loop stops
            // at the first value with no comma after it, leaving the remaining ones untouched.
            for (double& v : info->header) {
                char* end = nullptr;
                v = std::strtod(p, &end);
                if (end == p) v = 0;
                p = std::strchr(end, ',');
                if (!p) break;
                ++p;
            }
            continue;
        }
        if (!ReadLine(f, second)) break; // a lone first end makes no pair
        tagDbgPacketNode a{}, b{};
        // Both lines are already consumed here, so dropping a bad pair leaves the next read at the
        // start of the following pair.
        if (!ReadNode(line, a) || !ReadNode(second, b)) continue; // malformed pairs are skipped
        auto* first = new (std::nothrow) tagDbgPacketNode(a);
        auto* last = new (std::nothrow) tagDbgPacketNode(b);
        // Out of memory ends the reading, but the pairs linked so far are still returned.
        if (!first || !last) {
            delete first;
            delete last;
            break;
        }
        // The first end alone chooses the list for both. Pairs are pushed at the front, so they
        // come out in reverse file order while the two ends of each keep theirs: pairs P1, P2 are
        // listed as P2 first, P2 last, P1 first, P1 last.
        tagDbgPacketNode*& list = (a.rec[8] & BassAux::XBoard) ? info->xList : info->yList;
        last->next = list;
        first->next = last;
        list = first;
    }
    std::fclose(f);
    return info;
}
