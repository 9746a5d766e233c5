/*
 * Holds a DXF drawing in memory as layers of shapes, line types and block shapes, filled from a
 * parsed reader by Load and written out as text by Write. Load builds the layers first, then the
 * blocks, then the entities, since an entity needs its layer and an insert needs its block. One
 * running work total limits blocks and entities together, and a drawing above it is dropped whole.
 * Layers own their shapes, but inserts point into the block shapes, so layers must be destroyed
 * before blocks. The finders at the end are passed through the shapes and decide by exact class
 * which ones are taken.
 */
#include "nckernel/dxf/DxfCtrl.h"

#include "nckernel/dxf/DxfReader.h"

#include "common/QxFile.h"
#include "common/QxFormat.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <typeinfo>

namespace {

// A positive element is a dash, a negative one a gap and 0 a dot. The length is the sum of the
// absolute elements: DASHDOT gives 12.7 + 6.35 + 0 + 6.35 = 25.4.
struct StandardLineType {
    const wchar_t* name;
    const wchar_t* description;
    std::vector<double> elements;
    double length;
};

// The position in this table is the index SetStandard takes, so its upper limit of 5 has to follow
// the number of rows.
const StandardLineType kStandardLineTypes[] = {
    {L"Continuous", L"Solid line", {}, 0.0},
    {L"DASHED", L"Dashed", {12.7, -6.35}, 19.05},
    {L"DASHDOT", L"Dash dot", {12.7, -6.35, 0.0, -6.35}, 25.4},
    {L"DOT", L"Dot", {0.0, -6.35}, 6.35},
    {L"CENTER", L"Center", {31.75, -6.35, 6.35, -6.35}, 50.8},
    {L"PHANTOM", L"Phantom", {31.75, -6.35, 6.35, -6.35, 6.35, -6.35}, 63.5},
};

static_assert(CDxfInsert::kMaxExpansions >= CDxfCtrl::kMaxDrawingWork,
              "a drawing within its budget is drawn and searched whole");

constexpr auto RealOf = DxfRealOf;
constexpr auto IntOf = DxfIntOf;

bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(static_cast<wint_t>(x)) == std::towupper(static_cast<wint_t>(y));
           });
}

// The slot of a shape's exact class among the counters; -1 for classes counted nowhere.
int CounterSlot(const CDxfShape& s) {
    const std::type_info& t = typeid(s);
    if (t == typeid(CDxfLine)) return 0;
    if (t == typeid(CDxfArc)) return 1;
    if (t == typeid(CDxfCircle)) return 2;
    if (t == typeid(CDxfSpline)) return 3;
    if (t == typeid(CDxfLwPolyline)) return 4;
    if (t == typeid(CDxfPolyline)) return 5;
    if (t == typeid(CDxfPoint)) return 6;
    if (t == typeid(CDxfInsert)) return 7;
    return -1;
}

// Formats in two passes, first to measure and then to write. The buffer has one character more for
// the terminator, which the resize removes: "%d" with 62 measures 2, writes into 3 and returns 2.
// A null format or a failure in either pass gives an empty string.
template <class... A>
std::wstring FormatOne(const wchar_t* format, A... value) {
    if (format == nullptr) return {};
    const long n = FormatWidePortableLength(format, value...);
    if (n < 0) return {};
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    if (FormatWidePortable(text.data(), text.size(), format, value...) < 0) return {};
    text.resize(static_cast<size_t>(n));
    return text;
}

} // namespace

// ------------------------------------------------------------------------------ formatting

std::wstring FormatToWstringIntLit(const wchar_t* format, int32_t value) {
    return FormatOne(format, static_cast<int>(value));
}

std::wstring FormatToWstringDoubleLit(const wchar_t* format, double value) {
    return FormatOne(format, value);
}

// A DXF group is a pair of lines, the code and then its value: code 62 with value 7 becomes "62"
// and "7" on lines of their own.
int32_t WriteDxfGroup(CQxFile& file, int32_t code, const std::wstring& value) {
    file.WriteString((FormatToWstringIntLit(L"%d", code) + L"\n").c_str());
    file.WriteString((value + L"\n").c_str());
    return 0;
}

// ---------------------------------------------------------------------------------- layers

void CDxfShapeTypeCounter::Count(const CDxfShape& shape) {
    const int slot = CounterSlot(shape);
    if (slot >= 0) ++counts[slot];
}

// Takes ownership of the shape. Null is ignored, so the result of a creator can be handed over
// unchecked. Counting comes before the move, which leaves the pointer empty.
void CDxfLayer::AddShape(std::unique_ptr<CDxfShape> shape) {
    if (!shape) return;
    counters.Count(*shape);
    shapes.push_back(std::move(shape));
}

// A group missing from the entry leaves the field at its present value, so the defaults of a new
// layer survive a sparse entry.
int32_t CDxfLayer::ReadEntry(const CDxfTable& entry) {
    name = entry.name;
    if (const std::wstring* t = entry.First(6)) lineType = *t;
    colour = IntOf(entry.First(62), colour);
    flags = IntOf(entry.First(70), flags);
    return 1;
}

void CDxfLayer::WriteEntry(CQxFile& file) const {
    WriteDxfGroup(file, 0, L"LAYER");
    WriteDxfGroup(file, 2, name);
    WriteDxfGroup(file, 70, FormatToWstringIntLit(L"%d", flags));
    WriteDxfGroup(file, 62, FormatToWstringIntLit(L"%d", colour));
    WriteDxfGroup(file, 6, lineType);
}

// One finder goes through all the shapes, so its count runs on from shape to shape instead of
// starting again at each. info is written only on success.
bool FindSelectedDxfShape(const CDxfLayer& layer, int32_t number, DxfShapeInfo& info) {
    CDxfSelectionShapeFinder finder(number);
    for (const auto& s : layer.shapes) {
        if (s->Find(finder) != 1) continue;
        if (finder.results.empty()) return false;
        info = finder.results.front();
        return true;
    }
    return false;
}

bool GetDxfShapesMinMax(const CDxfLayer& layer, const tagSLm4x4s& m, qxpos& min, qxpos& max) {
    return GetDxfShapeListMinMax(layer.shapes, m, min, max);
}

// ------------------------------------------------------------------------------ line types

int32_t CDxfLineType::ReadEntry(const CDxfTable& entry) {
    // Meant for a fresh object: missing groups keep the defaults and the element lengths are
    // appended to what is there.
    if (const std::wstring* t = entry.First(2)) name = *t;
    if (const std::wstring* t = entry.First(3)) description = *t;
    patternLength = RealOf(entry.First(40), patternLength);
    elementCount = IntOf(entry.First(73), elementCount);
    const auto dashes = entry.All(49);
    // An entry that announces more elements than it has, say 4 with three 49 groups, is rejected
    // before the loop below could index past the end. Surplus 49 groups are ignored.
    if (elementCount > 0 && dashes.size() < static_cast<size_t>(elementCount)) return 0;
    for (int32_t i = 0; i < elementCount; ++i)
        elements.push_back(std::wcstod(dashes[static_cast<size_t>(i)]->c_str(), nullptr));
    flags = IntOf(entry.First(70), flags);
    return 1;
}

// An index above 5 returns 0 and leaves the object untouched.
int32_t CDxfLineType::SetStandard(uint32_t index) {
    if (index > 5) return 0;
    const StandardLineType& s = kStandardLineTypes[index];
    name = s.name;
    description = s.description;
    elements = s.elements;
    elementCount = static_cast<int32_t>(elements.size());
    patternLength = s.length;
    return 1;
}

void CDxfLineType::WriteEntry(CQxFile& file) const {
    WriteDxfGroup(file, 0, L"LTYPE");
    WriteDxfGroup(file, 2, name);
    WriteDxfGroup(file, 70, FormatToWstringIntLit(L"%d", flags));
    WriteDxfGroup(file, 3, description);
    WriteDxfGroup(file, 72, FormatToWstringIntLit(L"%d", alignment));
    WriteDxfGroup(file, 40, FormatToWstringDoubleLit(L"%f", patternLength));
    // The count must agree with the 49 groups that follow, because ReadEntry rejects an entry that
    // has fewer than it announces.
    WriteDxfGroup(file, 73, FormatToWstringIntLit(L"%d", elementCount));
    for (double e : elements)
        WriteDxfGroup(file, 49, FormatToWstringDoubleLit(L"%f", e));
}

// -------------------------------------------------------------------------------- control

CDxfCtrl::~CDxfCtrl() {
    // Inserts point into the block shapes: the layers go first.
    layers.clear();
}

// Returns 0 on success, kNoLayer when the layer table gives no layer, and kMalformed when the work
// budget is exceeded or the blocks can't be loaded.
int32_t CDxfCtrl::Load(const CDxfReader& reader, int32_t keepEmptyLayers) {
    path = reader.path;
    const CDxfReader& model = reader;
    const CDxfTables& layerTable = model.sections.tables.GetCollection(FindDxfTableIndex(L"LAYER"));
    for (const CDxfTable& entry : layerTable.items) {
        auto layer = std::make_unique<CDxfLayer>();
        layer->ReadEntry(entry);
        layers.push_back(std::move(layer));
    }
    const CDxfTables& typeTable = model.sections.tables.GetCollection(FindDxfTableIndex(L"LTYPE"));
    for (const CDxfTable& entry : typeTable.items) {
        auto type = std::make_unique<CDxfLineType>();
        // A line type that can't be read is left out without failing the load.
        if (type->ReadEntry(entry) == 1) lineTypes.push_back(std::move(type));
    }
    if (layers.empty()) return kNoLayer;

    // Counted while the shapes are made, so that a refused drawing never holds more than the budget.
    int64_t work = 0;
    // Gives up the half-built drawing and supplies the return code, so each caller below leaves
    // Load at once with no shapes kept.
    const auto refuse = [this] {
        // Inserts point into the block shapes: the layers go first.
        layers.clear();
        blockShapes.blocks.clear();
        return CDxfReader::kMalformed;
    };
    // The blocks come before the entities because the creator is given blockShapes to resolve
    // inserts. Their cost goes into the same total that the entities add to.
    if (blockShapes.Load(model.sections.blocks.GetCollection(0), kMaxDrawingWork, work) != 1) return refuse();
    CDxfShapeCreator creator;
    for (const CDxfEntity& entity : model.sections.entities.GetCollection(0).items) {
        // Paper space (a layout's sheet, title block and notes) has coordinates of its own: drawn
        // with the model it would lie over the part and offer its circles as holes.
        if (IntOf(entity.First(67), 0) == 1) continue;
        // An entity without group 8 gets an empty name and finds a home only if the table lists a
        // layer with an empty name.
        const std::wstring* layerName = entity.First(8);
        const std::wstring name = layerName ? *layerName : std::wstring();
        CDxfLayer* layer = FindLayer(name);
        // DXF layer names ignore case: an entity may name its layer otherwise than the table does.
        // The exact spelling still comes first, so a table holding two spellings keeps them apart.
        if (!layer) {
            const auto same = std::find_if(layers.begin(), layers.end(),
                                           [&](const auto& l) { return SameNameIgnoringCase(l->name, name); });
            if (same != layers.end()) layer = same->get();
        }
        // FindLayer is used here, not GetLayer, so an entity on an unlisted layer is skipped
        // rather than given a new layer. It is skipped before its shape is made and costs no work.
        if (!layer) continue;
        std::unique_ptr<CDxfShape> shape = creator.Create(entity, &blockShapes);
        // The shape is told what remains of the budget, not the whole, since blocks and earlier
        // shapes have already used a part.
        if (shape) work += shape->Work(kMaxDrawingWork - work);
        layer->AddShape(std::move(shape));
        // A total that exactly meets the budget still passes. The shape already belongs to its
        // layer here, so refusing frees it along with the rest.
        if (work > kMaxDrawingWork) return refuse();
    }
    // Can be done only after the last entity, since until then an empty layer may still receive
    // shapes.
    if (!keepEmptyLayers)
        layers.erase(std::remove_if(layers.begin(), layers.end(), [](const auto& l) { return l->shapes.empty(); }),
                     layers.end());

    const CDxfVariables& header = model.sections.header.GetCollection(0);
    const CDxfVariable* min = header.Find(L"$EXTMIN");
    const CDxfVariable* max = header.Find(L"$EXTMAX");
    // The extents are optional: unless both variables are present, the former values stay and the
    // load still succeeds.
    if (!min || !max) return 0;
    extentsMin = {RealOf(min->First(10), extentsMin.x), RealOf(min->First(20), extentsMin.y),
                  RealOf(min->First(30), extentsMin.z)};
    extentsMax = {RealOf(max->First(10), extentsMax.x), RealOf(max->First(20), extentsMax.y),
                  RealOf(max->First(30), extentsMax.z)};
    return 0;
}

// Compares names exactly, including case. The pointer is not owned by the caller; it survives the
// addition of other layers, because the vector holds pointers and not the layers themselves.
CDxfLayer* CDxfCtrl::FindLayer(const std::wstring& name) const {
    for (const auto& l : layers)
        if (l->name == name) return l.get();
    return nullptr;
}

// Adds the layer when the exact name is missing, so a name that differs only in case produces a
// second layer.
CDxfLayer* CDxfCtrl::GetLayer(const std::wstring& name) {
    if (CDxfLayer* l = FindLayer(name)) return l;
    layers.push_back(std::make_unique<CDxfLayer>());
    layers.back()->name = name;
    return layers.back().get();
}

// The returned line type stays owned by the drawing. An unknown index gives null and adds nothing.
CDxfLineType* CDxfCtrl::AddLineType(uint32_t index) {
    auto type = std::make_unique<CDxfLineType>();
    if (type->SetStandard(index) != 1) return nullptr;
    lineTypes.push_back(std::move(type));
    return lineTypes.back().get();
}

int32_t CDxfCtrl::Write(const wchar_t* target, int32_t flat) const {
    if (target == nullptr || *target == L'\0') return -1;
    // The text goes to a temporary file that replaces the target only once it is complete.
    CQxFile file(932);
    if (!file.Open(target, CQxFile::ModeWrite | CQxFile::ModeTruncate)) return -1;
    // The header is written as an empty section, so the file carries no $EXTMIN or $EXTMAX.
    WriteDxfGroup(file, 0, L"SECTION");
    WriteDxfGroup(file, 2, L"HEADER");
    WriteDxfGroup(file, 0, L"ENDSEC");
    WriteDxfGroup(file, 0, L"SECTION");
    WriteDxfGroup(file, 2, L"TABLES");
    // A table without entries is left out entirely instead of being written empty.
    if (!lineTypes.empty()) {
        WriteDxfGroup(file, 0, L"TABLE");
        WriteDxfGroup(file, 2, L"LTYPE");
        for (const auto& t : lineTypes)
            t->WriteEntry(file);
        WriteDxfGroup(file, 0, L"ENDTAB");
    }
    if (!layers.empty()) {
        WriteDxfGroup(file, 0, L"TABLE");
        WriteDxfGroup(file, 2, L"LAYER");
        for (const auto& l : layers)
            l->WriteEntry(file);
        WriteDxfGroup(file, 0, L"ENDTAB");
    }
    WriteDxfGroup(file, 0, L"ENDSEC");
    WriteDxfGroup(file, 0, L"SECTION");
    WriteDxfGroup(file, 2, L"BLOCKS");
    WriteDxfGroup(file, 0, L"ENDSEC");
    WriteDxfGroup(file, 0, L"SECTION");
    WriteDxfGroup(file, 2, L"ENTITIES");
    // The layer name goes out after the shape's own groups and so belongs to the entity just
    // written. If a shape wrote nothing and the name followed anyway, it would attach to the
    // entity before it, hence the test on Write's result.
    for (const auto& l : layers)
        for (const auto& s : l->shapes)
            if (s->IsWritable(flat) == 1 && s->Write(file, flat) == 1) WriteDxfGroup(file, 8, l->name);
    WriteDxfGroup(file, 0, L"ENDSEC");
    WriteDxfGroup(file, 0, L"EOF");
    // A commit that failed leaves the former file in place and is a failure, not a written drawing.
    return file.Close() ? 0 : -1;
}

// -------------------------------------------------------------------------------- finders

int32_t CDxfSpecificShapeFinder::Accept(const CDxfShape* shape) {
    // The null test must come first, as typeid on a dereferenced null pointer to a polymorphic
    // class throws. The kinds are 0 line, 1 arc, 2 circle and 3 point, which is not the numbering
    // of CounterSlot, where a point is 6.
    if (!shape) return 0;
    const std::type_info& t = typeid(*shape);
    return (t == typeid(CDxfLine) && kind == 0) || (t == typeid(CDxfArc) && kind == 1) ||
                   (t == typeid(CDxfCircle) && kind == 2) || (t == typeid(CDxfPoint) && kind == 3)
               ? 1
               : 0;
}

int32_t CDxfUniqueCircleFinder::Accept(const CDxfShape* shape) {
    if (!shape || typeid(*shape) != typeid(CDxfCircle)) return 0;
    const auto& c = static_cast<const CDxfCircle&>(*shape);
    // Written as a negated "less than" so that a radius that is not a number is rejected too. A
    // search for 5 passes over a circle of 5.001, and one of the right size in another colour.
    if (!(std::fabs(c.radius - radius) < 1e-10) || c.colour != colour) return 0;
    // An earlier result means this is the second match. The circle is then no longer unique, and
    // the stop spares the caller the remaining shapes.
    if (!results.empty()) stop = 1;
    return 1;
}

int32_t CDxfSelectionShapeFinder::Accept(const CDxfShape* shape) {
    if (!shape) return 0;
    // Each non-null shape offered raises the count, whatever its class, so the number depends on
    // the order in which shapes are visited.
    if (++count != target) return 0;
    stop = 1;
    return 1;
}
