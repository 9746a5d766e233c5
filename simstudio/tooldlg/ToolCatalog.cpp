/*
 * Supplies the tool dialogs with colour strips, texts and default parameters. The constructor asks
 * the kernel for the cut colours and paints two CToolBitmap strips, one with a row per colour and
 * one with a column per colour. Names and labels come from fixed tables of string ids resolved
 * through Text. Parameter labels exist only after BuildParameterLabels has run. Defaults are asked
 * of the kernel value by value, with the tables as fallback.
 */
#include "simstudio/tooldlg/ToolCatalog.h"

#include "nckernel/GuiPackParams.h"
#include "platform/Utf8.h"
#include "simstudio/tooldlg/ToolKindTables.h"
#include "simstudiores/StringTable.h"

#include <memory>

CToolCatalog* g_pToolCatalog = nullptr;

namespace {

constexpr int kRowArt = 772, kExtraRowsArt = 773, kColumnArt = 774;
constexpr long kDrillKind = 90010;
constexpr std::int16_t kDrillPointAngle = 58;
constexpr int kEdgeFirstSlot = 26;
constexpr int kColourIntSlot = 3;

// A function-local static is constructed on first use, so the writer can be set even during static
// initialisation elsewhere.
ToolClipboardWriter& ClipboardWriter() {
    static ToolClipboardWriter writer;
    return writer;
}

std::wstring Text(std::uint32_t id) {
    // Id 0 means no string and never reaches the string table, which lets LabelText add both ids
    // unconditionally.
    return id == 0 ? std::wstring() : platform::WideFromUtf8(simstudiores::LoadString(id));
}

struct AttachmentKind {
    std::uint32_t flags;
    std::uint32_t name;
    const wchar_t* suffix;
};
constexpr AttachmentKind kAttachmentKinds[] = {
    {0x1, 20094, L""},           {0x2, 20095, L""},           {0x4, 20096, L""},
    {0x20000008, 20097, L""},    {0x20000010, 20098, L""},    {0x10000001, 20072, L"FILE"},
    {0x10000002, 20072, L"BOX"}, {0x10000004, 20072, L"CYL"}, {0x20000020, 20657, L""},
};

// A label: a string id (0 = none) followed by a literal, or a literal followed by a string id.
struct Label {
    // LabelText joins the parts in the order before, id, after, secondId. The pointers must not be
    // null, hence the empty literals in the helpers below.
    std::uint32_t id;
    const wchar_t* after;
    std::uint32_t secondId;
    const wchar_t* before;
};
constexpr Label T(std::uint32_t id, const wchar_t* after = L"") {
    return {id, after, 0, L""};
}
constexpr Label TT(std::uint32_t id, std::uint32_t second) {
    return {id, L"", second, L""};
}
constexpr Label Lit(const wchar_t* text, std::uint32_t second = 0) {
    return {0, L"", second, text};
}
constexpr Label kEmpty = {0, L"", 0, L""};

// The position in this list is the index GetParameterLabel takes, so entries may not be shifted
// and unused ones stay as kEmpty. Entry 4 reads as string 20077 followed by 1, entry 68 as F
// followed by string 20571. If kParameterLabels grows without new entries here, the remainder
// would hold null pointers that LabelText cannot join.
constexpr Label kLabels[kParameterLabels] = {
    kEmpty,         T(1065),        T(20075),       T(20140),         T(20077, L"1"),   // 0-4
    T(20078, L"1"), T(20077, L"2"), T(20078, L"2"), T(1752),          T(20122),         // 5-9
    T(20121),       T(20187),       T(20188),       T(20188),         T(20234),         // 10-14
    T(20234),       T(20189),       T(1003),        T(20133),         T(20131),         // 15-19
    T(20135),       T(20134),       T(20224),       T(20183),         T(20181),         // 20-24
    T(20181, L"1"), T(20182),       T(20180),       T(20181, L"1"),   T(20181, L"2"),   // 25-29
    T(20180),       T(20182),       T(20186),       T(20184),         T(20075),         // 30-34
    T(1065),        T(20140),       T(20138),       T(20181, L"2"),   T(20185),         // 35-39
    T(20184, L"2"), T(1510),        kEmpty,         T(1511),          kEmpty,           // 40-44
    kEmpty,         kEmpty,         kEmpty,         kEmpty,           kEmpty,           // 45-49
    kEmpty,         T(20234),       T(20190),       TT(20450, 20571), TT(20450, 20572), // 50-54
    T(20079),       T(20080),       T(20076),       T(20138),         Lit(L"A"),        // 55-59
    Lit(L"D"),      Lit(L"H"),      Lit(L"L"),      T(20090, L"1"),   T(20091, L"1"),   // 60-64
    T(20090, L"2"), T(20091, L"2"), T(20090, L"3"), Lit(L"F", 20571), Lit(L"F", 20572), // 65-69
    T(1241),        T(1249),        T(20254),       T(2007),          T(2009),          // 70-74
};

std::wstring LabelText(const Label& l) {
    return l.before + Text(l.id) + l.after + Text(l.secondId);
}

template <typename Row> void AppendNames(const Row* rows, int count, std::vector<std::wstring>& names) {
    for (int i = 0; i < count; ++i)
        names.push_back(Text(rows[i].nameString));
}

} // namespace

void SetToolClipboardWriter(ToolClipboardWriter writer) {
    ClipboardWriter() = std::move(writer);
}

CToolCatalog::CToolCatalog(ToolCatalogKernel& kernel, ToolArtLoader loader)
    : m_kernel(kernel), m_colourRows(loader), m_colourColumns(loader) {
    auto colours = std::make_unique<tagGUIPackParams>();
    const bool haveColours = m_kernel.guiGetCutColor(colours.get()) == 0;
    // Without kernel colours every tint is 0, and an OR with 0 leaves the art in its own colours.
    auto colour = [&](int i) { return haveColours ? colours->crColor[i] : 0u; };

    ToolRaster art;
    // The strip is as wide as the row art, so each tinted row is a single cell in column 0.
    if (m_colourRows.LoadResource(kRowArt, art) &&
        m_colourRows.Create(art.width, kToolStripRows * art.height, art.bitsPerPixel)) {
        m_rowArtHeight = art.height;
        // The art holds kToolArtColumns images side by side: the built-in 480 pixels give 16 per
        // image.
        m_rowImageWidth = art.width / kToolArtColumns;
        m_rowImageHeight = art.height;
        for (int i = 0; i < kCutColours; ++i)
            m_colourRows.DrawTintedCell(kRowArt, i, 0, colour(i));
        // Needs the created strip and m_rowArtHeight, so it comes last.
        CopyExtraRows();
    }
    // Built independently of the row strip, so a failure of one does not prevent the other.
    if (m_colourColumns.LoadResource(kColumnArt, art) &&
        m_colourColumns.Create(kCutColours * art.width, art.height, art.bitsPerPixel)) {
        m_columnImageWidth = art.width;
        for (int i = 0; i < kCutColours; ++i)
            m_colourColumns.DrawTintedCell(kColumnArt, 0, i, colour(i));
    }
}

void CToolCatalog::CopyExtraRows() {
    ToolRaster extra;
    if (!m_colourRows.LoadResource(kExtraRowsArt, extra)) return;
    const ToolRaster& strip = m_colourRows.Raster();
    // The extra rows go directly below the tinted ones, or are left out entirely when they do not
    // fit. With built-in art they start at kCutColours * 16 and take 64 more pixels.
    if (strip.height < kCutColours * m_rowArtHeight + extra.height || strip.width < extra.width) return;
    m_colourRows.CopyRaster(extra, 0, kCutColours * m_rowArtHeight);
}

bool CToolCatalog::RedrawCutColour(int index, std::uint32_t colour) {
    // Both strips are drawn before the results are combined, as a direct && would skip the second
    // after a failure. Each draw starts from fresh art, so the previous colour does not mix into
    // the new one.
    const bool row = m_colourRows.DrawTintedCell(kRowArt, index, 0, colour);
    const bool column = m_colourColumns.DrawTintedCell(kColumnArt, 0, index, colour);
    return row && column;
}

void CToolCatalog::BuildParameterLabels() {
    // Clearing first keeps a repeated call from doubling the list; it also invalidates references
    // handed out by GetParameterLabel.
    m_arrParamLabels.clear();
    for (const Label& l : kLabels)
        m_arrParamLabels.push_back(LabelText(l));
}

const std::wstring& CToolCatalog::GetParameterLabel(int index) const {
    // Static so that the returned reference outlives the call; before the labels are built, every
    // index ends up here.
    static const std::wstring kNone;
    if (index < 0 || index >= static_cast<int>(m_arrParamLabels.size())) return kNone;
    return m_arrParamLabels[index];
}

long CToolCatalog::GetKindName(long kind, std::wstring& name) const {
    // Cleared up front, so a kind in neither table returns -1 with an empty name rather than the
    // caller's old text.
    name.clear();
    const auto code = static_cast<std::uint32_t>(kind);
    if (const MillKindInfo* mill = FindMillKind(code)) {
        name = Text(mill->nameString);
        return 0;
    }
    if (const BiteKindInfo* bite = FindBiteKind(code)) {
        name = Text(bite->nameString);
        return 0;
    }
    return -1;
}

// Appends without clearing, and a name's position depends on this order of tables: mills, bites,
// holders, three single strings, attachments.
void CToolCatalog::GetKindNames(std::vector<std::wstring>& names) const {
    AppendNames(MillKindTable, kMillKindRows, names);
    AppendNames(BiteKindTable, kBiteKindRows, names);
    AppendNames(HolderKindTable, kHolderKindRows, names);
    for (std::uint32_t id : {20090u, 20091u, 20198u})
        names.push_back(Text(id));
    // String 20072 yields three names here, told apart by the suffixes FILE, BOX and CYL.
    for (const AttachmentKind& a : kAttachmentKinds)
        names.push_back(Text(a.name) + a.suffix);
}

void CToolCatalog::GetEdgeNames(std::vector<std::wstring>& names) const {
    AppendNames(BiteEdgeShapeTable, kBiteEdgeShapeRows, names);
}

void CToolCatalog::GetHandNames(std::vector<std::wstring>& names) const {
    for (std::uint32_t id : {20056u, 20055u, 20057u})
        names.push_back(Text(id));
    // The fourth entry is deliberately an empty name, so the list has one more entry than there
    // are strings.
    names.emplace_back();
}

std::uint32_t CToolCatalog::GetDefaultColor(long kind) const {
    const auto code = static_cast<std::uint32_t>(kind);
    if (const MillKindInfo* mill = FindMillKind(code)) return mill->defaultColour;
    if (const BiteKindInfo* bite = FindBiteKind(code)) return bite->defaultColour;
    // An unknown kind yields 0, which is black as a colour and cannot be told from a table entry
    // of 0.
    return 0;
}

void CToolCatalog::GetMillDefaults(long kind, tagGUIPackParams& pack) const {
    const MillKindInfo* row = FindMillKind(static_cast<std::uint32_t>(kind));
    if (row == nullptr) return; // callers ask only for milling kinds
    for (int k = 0; k < kMillValueSlots; ++k) {
        double value = 0;
        // The kernel's value counts only when the call returns 0; otherwise the table's default
        // for the same slot is used, so each slot is decided separately.
        pack.dValue[k] = m_kernel.guiGetToolDefaultParams(kind, row->slotParam[k], &value) == 0
                             ? value
                             : row->slotDefault[k];
    }
    PackIntSlot(pack, kColourIntSlot) = static_cast<std::int32_t>(row->defaultColour);
    // Slot 4 is computed from slots 0, 1 and 2, so this must follow the loop and replaces whatever
    // the loop stored there.
    if (kind == kDrillKind)
        pack.dValue[4] =
            m_kernel.guiUpdateDrillParam(kDrillPointAngle, pack.dValue[0], pack.dValue[2], 0, pack.dValue[1]);
}

// The letter selects the shape and its kernel parameters, while the kind's row selects the
// fallback values. Field k lands in slot 26 + k, so field 3 goes to slot 29; other slots stay as
// the caller left them.
void CToolCatalog::GetEdgeDefaults(std::uint32_t letter, long kind, tagGUIPackParams& pack) const {
    const BiteEdgeShapeInfo* shape = FindBiteEdgeShape(letter);
    const int kindRow = BiteKindRow(static_cast<std::uint32_t>(kind));
    if (shape == nullptr || kindRow < 0) return; // callers keep to the two tables
    for (int k = 0; k < kBiteEdgeFields; ++k) {
        double value = 0;
        pack.dValue[kEdgeFirstSlot + k] =
            m_kernel.guiGetToolDefaultParams(kind, shape->edgeParam[k], &value) == 0
                ? value
                : shape->edgeDefault[kindRow][k];
    }
}

int CToolCatalog::CopyToClipboard(void* owner, const wchar_t* text) const {
    // Null or empty text returns 0 without calling the writer.
    if (text == nullptr || *text == L'\0') return 0;
    const ToolClipboardWriter& writer = ClipboardWriter();
    // The writer is tested first because calling an empty std::function throws; without one the
    // result is 0, the same as a failed write.
    return writer && writer(owner, std::wstring(text)) ? 1 : 0;
}
