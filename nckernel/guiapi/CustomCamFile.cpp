// The custom CAM interface file. The input is read twice: once for the stock contour and its levels,
// which become the shape of work item 0, then for its tool list.
#include "nckernel/guiapi/CustomCamFile.h"

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/sltypes.h"
#include "cutsolid/slutil.h"
#include "cutsolid/slwireframe.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <charconv>
#include <filesystem>
#include <cmath>
#include <memory>

namespace {

constexpr wchar_t kBoxHeader[] = L"EUKLID.JAPAN.TO.MILVOX=BOX+TOOL";
constexpr wchar_t kBarHeader[] = L"EUKLID.JAPAN.TO.MILVOX=BAR+TOOL";
constexpr wchar_t kToolFileName[] = L"Euklid.tol";
constexpr unsigned kLineChars = 1024;
constexpr size_t kPathCopyChars = 265;
constexpr size_t kKernelPathChars = 259; // the start field's 260-character buffer
constexpr int kCustomFileField = 40;     // szPath[10]
constexpr int kCustomFilePath = 10;
constexpr int kBoxCornerCount = 4;
constexpr int kWorkPathKind = 4;

// One line split into items; the item table is large, so it lives on the heap.
struct ItemLine {
    std::unique_ptr<tagSLitem[]> items = std::make_unique<tagSLitem[]>(SL_ITEM_COUNT);
    wchar_t text[kLineChars] = {};
    int count = 0;

    bool Is(int item, const wchar_t* word) const {
        return item >= 1 && item <= count && std::wcscmp(items[item - 1], word) == 0;
    }
    const wchar_t* Item(int item) const { return items[item - 1]; }
};

enum class LineRead { Items, Eof, Bad };

// The next line's items; a word too long for an item makes the file unreadable.
LineRead ReadItems(CQxFile& file, ItemLine& line) {
    if (file.ReadLineToBuffer(line.text, kLineChars) == nullptr) return LineRead::Eof;
    line.count = slGetItem(line.text, line.items.get(), L'#');
    return line.count < 0 ? LineRead::Bad : LineRead::Items;
}

// A decimal number taking the whole text; empty, partial or non-finite numbers are refused.
bool ParseWholeNumber(const wchar_t* begin, const wchar_t* end, double& out) {
    char text[64];
    const size_t n = static_cast<size_t>(end - begin);
    if (n == 0 || n >= sizeof text) return false;
    for (size_t i = 0; i < n; ++i) {
        if (begin[i] <= 0 || begin[i] > 0x7f) return false;
        text[i] = static_cast<char>(begin[i]);
    }
    const char* first = text[0] == '+' ? text + 1 : text;
    const auto r = std::from_chars(first, text + n, out);
    return r.ec == std::errc() && r.ptr == text + n && std::isfinite(out);
}

// "(x,y,z)" after optional leading '.' and '(' characters; a missing part reads as 0, parts beyond
// the third are ignored. A point without its closing ')' or with a part that is no number is refused.
bool ParsePoint(const wchar_t* item, double (&point)[3]) {
    while (*item == L'.')
        ++item;
    while (*item == L'(')
        ++item;
    const wchar_t* close = std::wcschr(item, L')');
    if (close == nullptr) return false;
    point[0] = point[1] = point[2] = 0;
    const wchar_t* p = item;
    for (int part = 0; part < 3 && p <= close; ++part) {
        const wchar_t* comma = p;
        while (comma < close && *comma != L',')
            ++comma;
        if (comma > p && !ParseWholeNumber(p, comma, point[part])) return false;
        p = comma + 1;
    }
    return true;
}

// The input that ParseCustomCamFile keeps open for ReadSlugContour, and the line it reads into.
struct StockReading {
    CQxFile file{932};
    ItemLine line;
};
StockReading& GetStockReading() {
    static StockReading reading;
    return reading;
}

CustomContour g_contour;

bool IsHeader(const ItemLine& line, std::wstring* kind) {
    if (line.Is(1, kBoxHeader)) {
        if (kind) *kind = L"BOX";
        return true;
    }
    if (line.Is(1, kBarHeader)) {
        if (kind) *kind = L"BAR";
        return true;
    }
    return false;
}

bool IsSlugHeading(const ItemLine& line, const wchar_t* second, const wchar_t* third) {
    return line.Is(2, L"slug") && line.Is(3, second) && line.Is(4, third);
}

// Skips to the next line with the heading; false at the end of the file.
bool SkipToHeading(CQxFile& file, ItemLine& line, const wchar_t* second, const wchar_t* third) {
    for (;;) {
        if (ReadItems(file, line) != LineRead::Items) return false;
        if (IsSlugHeading(line, second, third)) return true;
    }
}

// The level after its heading: the first later line with exactly one item.
bool ReadLevel(CQxFile& file, ItemLine& line, double& level) {
    if (!SkipToHeading(file, line, L"top", L"level")) return false;
    for (;;) {
        if (ReadItems(file, line) != LineRead::Items) return false;
        if (line.count != 1) continue;
        const wchar_t* text = line.Item(1);
        return ParseWholeNumber(text, text + std::wcslen(text), level);
    }
}

double Distance2D(const double* a, const double* b) {
    double d = 0;
    slG2DistVrtxToVrtx(a[0], a[1], b[0], b[1], 0, &d);
    return d;
}

// The tool fields of the list, each stored once per tool.
struct ToolField {
    std::wstring value;
    bool seen = false;
};
struct CustomTool {
    ToolField number, type, radius, corner;
    bool Complete() const { return number.seen && type.seen && radius.seen && corner.seen; }
};

// The field a "tool" line names and its value item; null for a line that names none.
ToolField* NamedField(const ItemLine& line, CustomTool& tool, int& valueItem) {
    valueItem = 4;
    if (line.Is(2, L"number")) return &tool.number;
    if (line.Is(2, L"type")) return &tool.type;
    if (line.Is(2, L"radius")) return &tool.radius;
    if (line.Is(2, L"corner") && line.Is(3, L"radius")) {
        valueItem = 5;
        return &tool.corner;
    }
    return nullptr;
}

// A value goes into a tool line as it stands; one holding a blank (a quoted item) would shift the
// fields of that line.
bool UsableValue(const wchar_t* text) {
    return *text != 0 && std::wcspbrk(text, L" \t") == nullptr;
}

std::wstring ToolLine(const CustomTool& tool) {
    std::wstring type = tool.type.value;
    if (type == L"FLAT" && ParseDouble(tool.corner.value.c_str()) != 0) type = L"BULLNOSE";
    std::wstring line = L"T" + tool.number.value + L" " + type + L" " + tool.radius.value + L" 20.000 10.000";
    if (type == L"BULLNOSE") line += L" " + tool.corner.value;
    return line + L"\n";
}

// The tool file of a list without tools exists and is empty: the previous file's tools must not be
// loaded in its place.
bool WriteEmptyFile(const wchar_t* path) {
    platform::ReplacingFile file;
    return file.Open(path) && file.Commit();
}

// Points far apart can give sizes beyond any double: no stock can have them.
bool Finite(const CustomStockDescription& s) {
    for (const double v : {s.lengthX, s.lengthY, s.height, s.x, s.y, s.z})
        if (!std::isfinite(v)) return false;
    return true;
}

void StoreStock(const CustomStockDescription& stock) {
    int slot = 0;
    const tagWrkJigItem* item = FindWorkJigItem(kKindWork, 0, &slot);
    if (item == nullptr) return;
    tagWrkJigInterface record{};
    if (CopyWorkJigItemToInterface(kKindWork, item, &record) != 0) return;
    if (stock.kind == L"BOX") {
        record.form = kShapeBox;
        record.param[0] = stock.lengthX;
        record.param[1] = stock.lengthY;
        record.param[4] = stock.height;
    } else {
        record.form = kShapeCylinder;
        record.param[1] = stock.lengthY;
        record.param[5] = stock.height;
    }
    record.pos[0] = stock.x, record.pos[1] = stock.y, record.pos[2] = stock.z;
    SetWorkItem(slot, &record);
}

// Whether both paths name one existing file (also through a link).
bool SameFile(const wchar_t* a, const wchar_t* b) {
    std::error_code error;
    return std::filesystem::equivalent(platform::NativePath(a), platform::NativePath(b), error);
}

} // namespace

CustomContour& GetCustomContour() {
    return g_contour;
}

long ConvertCustomToolList(const wchar_t* input, const wchar_t* toolFile) {
    if (input == nullptr || toolFile == nullptr) return -1;
    // Writing the tool list onto its own input would replace the interface file by it.
    if (SameFile(input, toolFile)) return -1;
    CQxFile in(932), out(932);
    if (!in.Open(input, CQxFile::ModeRead) || !out.Open(toolFile, CQxFile::ModeWrite | CQxFile::ModeTruncate)) {
        in.Close();
        out.Discard();
        return -1;
    }
    // Anything but a complete conversion leaves the former tool file as it was.
    auto fail = [&] {
        in.Close();
        out.Discard();
        return -1L;
    };
    ItemLine line;
    if (ReadItems(in, line) != LineRead::Items || !IsHeader(line, nullptr)) return fail();
    bool inList = false, wrote = false;
    CustomTool tool;
    for (;;) {
        const LineRead r = ReadItems(in, line);
        if (r == LineRead::Eof) break;
        if (r == LineRead::Bad) return fail();
        if (!inList) {
            inList = line.Is(2, L"tool") && line.Is(3, L"list");
            continue;
        }
        if (!line.Is(1, L"tool")) continue;
        int valueItem = 0;
        ToolField* field = NamedField(line, tool, valueItem);
        if (field == nullptr) continue;
        if (field->seen || valueItem > line.count || !UsableValue(line.Item(valueItem))) return fail();
        field->value = line.Item(valueItem);
        field->seen = true;
        if (!tool.Complete()) continue;
        out.WriteString(ToolLine(tool).c_str());
        wrote = true;
        tool = CustomTool{};
    }
    in.Close();
    if (!out.Close()) return -1;
    if (!wrote && !WriteEmptyFile(toolFile)) return -1;
    return 0;
}

long ReadSlugContour() {
    StockReading& reading = GetStockReading();
    CQxFile& file = reading.file;
    ItemLine& line = reading.line;
    CustomContour& c = g_contour;
    c = CustomContour{};
    if (!SkipToHeading(file, line, L"contour", L"points")) return -1;
    for (;;) {
        const LineRead r = ReadItems(file, line);
        if (r != LineRead::Items) return -1;
        if (line.count == 0) break;
        if (c.count == kCustomContourMaxPoints) return -1;
        if (!ParsePoint(line.Item(1), c.points[c.count])) return -1;
        ++c.count;
    }
    if (!ReadLevel(file, line, c.firstLevel) || !ReadLevel(file, line, c.secondLevel)) return -1;
    // The level must not be the file's last line.
    if (ReadItems(file, line) == LineRead::Eof) return -1;
    return c.count;
}

long FindContourCorner() {
    long corner = 0;
    for (long i = 1; i < kBoxCornerCount; ++i) {
        const double* p = g_contour.points[i];
        const double* best = g_contour.points[corner];
        if (p[0] < best[0] || (p[0] == best[0] && p[1] < best[1])) corner = i;
    }
    return corner;
}

long BuildPerpendicularBisector(SLg2line* line, double x1, double y1, double x2, double y2) {
    double dx = 0, dy = 0;
    slG2Vector2Point(x1, y1, x2, y2, &dx, &dy);
    slG2BuildLine1Vec1Vrtx(line, -dy, dx, (x1 + x2) / 2, (y1 + y2) / 2);
    return 0;
}

long BuildBoxFromContour(CustomStockDescription* stock) {
    if (stock == nullptr || g_contour.count < kBoxCornerCount + 1) return -1;
    stock->kind = L"BOX";
    const auto& p = g_contour.points;
    tagWireframe* polyline = nullptr;
    tagWireframe* last = nullptr;
    for (int i = 0; i < kBoxCornerCount; ++i) {
        const double* a = p[i];
        const double* b = p[(i + 1) % kBoxCornerCount];
        tagWireframe* e = slBuildWireFrameLine1(a[0], a[1], a[2], b[0], b[1], b[2]);
        if (e == nullptr) {
            slDestroyWireFrame(polyline);
            return -1;
        }
        (last ? last->next : polyline) = e;
        last = e;
    }
    const long sense = slCheckRotOneLineWireFrame(polyline);
    slDestroyWireFrame(polyline);
    if (sense < 0) return -1;
    const long c = FindContourCorner();
    const double* corner = p[c];
    const double* next = p[(c + 1) % kBoxCornerCount];
    const double* previous = p[(c + kBoxCornerCount - 1) % kBoxCornerCount];
    stock->x = corner[0];
    stock->y = corner[1];
    stock->z = g_contour.secondLevel;
    const bool counterClockwise = sense == WF_CCW;
    stock->lengthX = Distance2D(corner, counterClockwise ? next : previous);
    stock->lengthY = Distance2D(corner, counterClockwise ? previous : next);
    stock->height = std::fabs(g_contour.firstLevel - g_contour.secondLevel);
    return 0;
}

long BuildBarFromContour(CustomStockDescription* stock, long count) {
    if (stock == nullptr || count < 0 || count > g_contour.count) return -1;
    long triples = 0, half = 0, quarter = 0;
    if (count % 2 != 0) {
        triples = half = (count - 1) / 2;
        quarter = (count - 1) / 4;
    } else {
        triples = (count - 2) / 2;
        half = count / 2;
        quarter = count / 4;
    }
    const auto& p = g_contour.points;
    double cx = 0, cy = 0;
    for (long i = 0; i < triples; ++i) {
        const double* a = p[i];
        const double* b = p[i + quarter];
        const double* c = p[i + half];
        if (a[2] != 0 && b[2] != 0 && c[2] != 0) return -1;
        SLg2line ab{}, bc{};
        BuildPerpendicularBisector(&ab, a[0], a[1], b[0], b[1]);
        BuildPerpendicularBisector(&bc, b[0], b[1], c[0], c[1]);
        SLg2sol sol{};
        if (slG2SolLineXLine(&ab, &bc, &sol) != 0 || sol.code != 0 || sol.n != 1) return -1;
        // Rounded to 0.01 so that the centres of the triples compare alike.
        const double x = slRoundNum(sol.x[0], -2), y = slRoundNum(sol.y[0], -2);
        if (i == 0) {
            cx = x, cy = y;
        } else if (slG2IsSameVrtx(cx, cy, x, y) == 0) {
            return -1;
        }
    }
    stock->kind = L"BAR";
    stock->x = cx, stock->y = cy, stock->z = 0;
    const double centre[2] = {cx, cy};
    stock->lengthY = 2 * Distance2D(p[0], centre);
    stock->height = std::fabs(g_contour.firstLevel - g_contour.secondLevel);
    return 0;
}

long ParseCustomCamFile(const wchar_t* path) {
    if (path == nullptr || path[0] == 0) return -10;
    const std::wstring input(path);
    // A path cut to the copy's length would name another file.
    if (platform::Utf16Length(input) > kPathCopyChars) return -1;
    const size_t slash = input.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : input.substr(0, slash + 1);
    const std::wstring toolFile = folder + kToolFileName;

    // The stock is read and checked before the tool file is written, so that a refused file leaves
    // the tool file of an earlier reading as it was.
    CustomStockDescription stock;
    StockReading& reading = GetStockReading();
    if (!reading.file.Open(input.c_str(), CQxFile::ModeRead)) return -1;
    struct CloseOnExit {
        CQxFile& file;
        ~CloseOnExit() { file.Close(); }
    } closer{reading.file};
    std::wstring kind;
    for (;;) {
        const LineRead r = ReadItems(reading.file, reading.line);
        if (r != LineRead::Items) return -1;
        if (reading.line.count > 0) break;
    }
    if (!IsHeader(reading.line, &kind)) return -1;
    const long n = ReadSlugContour();
    if (n < 0) return -1;
    long built = -1;
    if (n == 5 && kind == L"BOX")
        built = BuildBoxFromContour(&stock);
    else if (kind == L"BAR")
        built = BuildBarFromContour(&stock, n);
    if (built < 0 || !Finite(stock)) return -1;
    reading.file.Close();
    if (ConvertCustomToolList(input.c_str(), toolFile.c_str()) < 0) return -1;

    {
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
        LoadToolFile(CurrentToolChannel(), toolFile.c_str(), false);
        SetKernelPath(kWorkPathKind, 0, L"", kPathStore);
        StoreStock(stock);
        ResetRequestFlag() = 1;
    }
    treset_sw(1);
    return 0;
}

void mlxParseCustom() {
    const KernelParamFields& fields = GetParamFields();
    if (!fields.flags[kCustomFileField]) return;
    const std::wstring* path = ParamPath(kCustomFilePath);
    // The start field holds 259 characters; a longer path would have been cut to another file's.
    if (path == nullptr || platform::Utf16Length(*path) > kKernelPathChars) return;
    ParseCustomCamFile(path->c_str());
}
