// Tool definition record: life cycle, copies, queries and the report line.
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "common/QxFormat.h"
#include "cutsolid/slfacets.h"
#include "toolform/toolshape/ToolShapeEx.h"

bool tagToolList::bReshapeLine = true;
bool tagToolList::bShowErrorReshape = true;

// The closing row is recognised by its null word, and GetToolDefLang runs until it finds one, so
// new rows must go before it.
const tagToolDefLang qxl_tooldeflang[] = {
    {L"FLAT", 90001},      {L"BALL", 90002},      {L"TSLOT", 90006},     {L"TSLOT2", 90007},
    {L"BULLNOSE", 90003},  {L"TAPERED", 90004},   {L"STEPTAPER", 90005}, {L"TAP", 90008},
    {L"BORE", 90009},      {L"DRILL", 90010},     {L"MILL", 90011},      {L"USERDEFTOOL", 90012},
    {L"BALLTAPER", 90013}, {L"FLATTAPER", 90014}, {L"FACEMILL", 90015},  {L"CHAMFER", 90016},
    {L"BACKBORE", 90017},  {nullptr, 0}};

// USERDEFBITE stands for two codes, 80011 and 80111, so the word alone does not tell which one a
// tool had.
const tagToolDefLang qxl_bitedeflang[] = {{L"OUTERCUT", 80000},    {L"OUTERPROFILE", 80001},
                                          {L"OUTERGROOVE", 80002}, {L"OUTERTHREAD", 80003},
                                          {L"INNERCUT", 80004},    {L"INNERPROFILE", 80005},
                                          {L"INNERGROOVE", 80006}, {L"INNERTHREAD", 80007},
                                          {L"LDRILL", 80008},      {L"LCDRILL", 80010},
                                          {L"INNERDRILL", 80009},  {L"USERDEFBITE", 80011},
                                          {L"USERDEFBITE", 80111}, {nullptr, 0}};

// LEFTBITE has the code 0, the same as the closing row, so only the null word can mark the end
// here.
const tagToolDefLang qxl_lrcdeflang[] = {
    {L"LEFTBITE", 0}, {L"RIGHTBITE", 1}, {L"CENTERBITE", 2}, {nullptr, 0}};

const tagToolDefLang qxl_facemilltip_deflang[] = {{L"CIRCLE", 1}, {nullptr, 0}};

tagToolList::tagToolList() {
    InitParams();
}

// Copies the parameter base alone. The shapes are owned through raw pointers, and sharing them
// would make two destructors free the same object.
tagToolList::tagToolList(const tagToolList& other) : tagToolListParams(other) {}

// Without the self test, assigning a record to itself would destroy its own shapes. After a real
// assignment the target has parameters but no shapes until they are built again.
tagToolList& tagToolList::operator=(const tagToolList& other) {
    if (this == &other) return *this;
    // The target frees what it owns and takes none of the source's shapes.
    DeleteShape();
    tagToolListParams::operator=(other);
    return *this;
}

tagToolList::~tagToolList() {
    DeleteShapeCore();
    DeleteShapeCoreEx();
}

// The vectors are moved out, the whole parameter base is overwritten with a fresh one, and they
// are moved back without copying their elements. A vector added to the base is emptied here unless
// it gets the same pair of moves. Shapes are not touched.
void tagToolList::InitParams() {
    // Every parameter to zero; the profile vectors and the reshaped profiles stay.
    std::vector<udefps> keepTip = std::move(tipline);
    std::vector<udefps> keepShank = std::move(shankline);
    std::vector<double> keepShankParams = std::move(shankparams);
    std::vector<double> keepTipParams = std::move(tipparams);
    std::vector<udefparam> keepReshapedTip = std::move(reshapedtip);
    std::vector<udefparam> keepReshapedShank = std::move(reshapedshank);
    static_cast<tagToolListParams&>(*this) = tagToolListParams{};
    tipline = std::move(keepTip);
    shankline = std::move(keepShank);
    shankparams = std::move(keepShankParams);
    tipparams = std::move(keepTipParams);
    reshapedtip = std::move(keepReshapedTip);
    reshapedshank = std::move(keepReshapedShank);
}

// Both pointers take the value the release call returns, so neither keeps the old address by
// oversight.
void tagToolList::DeleteShapeCore() {
    shape = FreeToolShape(shape);
    biteshape = qxlDestroyBiteShape(biteshape);
}

// Deleting a null pointer does nothing, and the pointers are cleared afterwards, so repeated calls
// are harmless. Facet pointers handed out earlier from these objects are invalid from here on.
void tagToolList::DeleteShapeCoreEx() {
    delete edgeshape;
    delete shankshape;
    delete facets;
    edgeshape = nullptr;
    shankshape = nullptr;
    facets = nullptr;
}

void tagToolList::DeleteShape() {
    DeleteShapeCore();
    DeleteShapeCoreEx();
}

// Assignment plus a cleared link: the copy has no follower of its own. Copying a record onto
// itself returns early and keeps next.
void tagToolList::Copy(const tagToolList& other) {
    if (this == &other) return;
    *this = other;
    next = nullptr;
}

// Mill codes begin at 90000, while the codes in qxl_bitedeflang lie in the 80000 range and return
// false.
bool tagToolList::IsMillTool() {
    return type > 89999;
}

// True for a face mill, and for a chamfer tool whose subvalue2 is above 1e-10; kToolUserDef itself
// is not among them. These tools take their boxes and their edge and shank facets from edgeshape
// and shankshape rather than from shape.
bool tagToolList::IsUserDefToolEx() const {
    return type == kToolFaceMill || (type == kToolChamfer && subvalue2 > 1e-10);
}

bool tagToolList::IsMillShapeBuilt() const {
    return shape != nullptr;
}

// Shifts the returned value only; cutcolor stays as stored. The cast comes before the subtraction,
// so 140 gives 4 and 100 gives -36. GetReportString prints the same shifted number.
long tagToolList::GetCutColorSave() {
    return static_cast<long>(cutcolor) - 136;
}

long tagToolList::GetCutColorSim() {
    return static_cast<long>(cutcolor) + 136;
}

namespace {

// A missing set gives an all-zero box, which a caller cannot tell from a real box shrunk to the
// origin.
tagMinMax3 BoxOf(const tagfacets* set) {
    if (set == nullptr) return tagMinMax3{};
    return tagMinMax3{set->min.x, set->min.y, set->min.z, set->max.x, set->max.y, set->max.z};
}

// Reads through the pointer without a test, so callers check it for null first.
tagMinMax3 BoxOf(const CQxlToolShapeEx* solid) {
    return tagMinMax3{solid->facetmin.x, solid->facetmin.y, solid->facetmin.z,
                      solid->facetmax.x, solid->facetmax.y, solid->facetmax.z};
}

} // namespace

// For the tools of IsUserDefToolEx a missing edgeshape gives the zero box, even if shape exists.
tagMinMax3 tagToolList::GetEdgeMinMax() const {
    if (IsUserDefToolEx()) return edgeshape != nullptr ? BoxOf(edgeshape) : tagMinMax3{};
    return shape != nullptr ? BoxOf(shape->edgefacet) : tagMinMax3{};
}

tagMinMax3 tagToolList::GetMinMax() const {
    if (IsUserDefToolEx()) {
        if (edgeshape == nullptr) return tagMinMax3{};
        tagMinMax3 box = BoxOf(edgeshape);
        if (shankshape != nullptr) {
            const tagMinMax3 s = BoxOf(shankshape);
            // The union takes the smaller minimum and the larger maximum per axis: an edge from z
            // 0 to 20 and a shank from 20 to 80 give 0 to 80. Without a shank the edge box stands
            // alone.
            box = tagMinMax3{std::min(box.xmin, s.xmin), std::min(box.ymin, s.ymin),
                             std::min(box.zmin, s.zmin), std::max(box.xmax, s.xmax),
                             std::max(box.ymax, s.ymax), std::max(box.zmax, s.zmax)};
        }
        return box;
    }
    return shape != nullptr ? BoxOf(shape->toolfacet) : tagMinMax3{};
}

// A facets object takes precedence even if its own set is null; shape is asked only when there is
// no such object. The result is borrowed and lasts until the shapes are deleted.
const tagfacets* tagToolList::GetFacet() {
    if (facets != nullptr) return facets->whole;
    return shape != nullptr ? shape->wholefacet : nullptr;
}

const tagfacets* tagToolList::GetToolFacet() {
    if (facets != nullptr) return facets->tool;
    return shape != nullptr ? shape->toolfacet : nullptr;
}

const tagfacets* tagToolList::GetShankHolderFacet() {
    if (facets != nullptr) return facets->shankholder;
    return shape != nullptr ? shape->shankholderfacet : nullptr;
}

// Falls back to shape when edgeshape has not been built, whereas GetEdgeMinMax reports a zero box
// in that case.
const tagfacets* tagToolList::GetEdgeFacet() {
    if (IsUserDefToolEx() && edgeshape != nullptr) return edgeshape->GetFacet();
    return shape != nullptr ? shape->edgefacet : nullptr;
}

const tagfacets* tagToolList::GetShankFacet() {
    if (IsUserDefToolEx() && shankshape != nullptr) return shankshape->GetFacet();
    return shape != nullptr ? shape->shankfacet : nullptr;
}

double tagToolList::GetMaxEdgeDia(bool drill) {
    // This test has to come before the one on type, which returns 0 for anything below 90000. The
    // three codes are LDRILL, INNERDRILL and LCDRILL in qxl_bitedeflang.
    if (drill && (bitetype == 80008 || bitetype == 80009 || bitetype == 80010)) return cells[2].value;
    if (type < 90000) return 0;
    if (type == kToolUserDef) return subvalue1;
    return diameter;
}

// An unknown code leaves word empty and returns false, so no text from an earlier call survives.
bool tagToolList::GetToolDefLang(std::wstring& word) {
    word.clear();
    for (const tagToolDefLang* row = qxl_tooldeflang; row->word != nullptr; ++row) {
        if (row->code == type) {
            word = row->word;
            return true;
        }
    }
    return false;
}

// Formats in two passes: the first counts the characters, the second writes them. The buffer has
// one extra place for the terminator, which resize cuts off again: "%.2f" with 1.5 counts 4,
// writes into 5 and returns "1.50". A null format, an empty result or a failure gives an empty
// string.
std::wstring FormatWideDouble(const wchar_t* format, const double& value) {
    if (format == nullptr) return {};
    const int length = CountFormattedLength(format, value);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    if (FormatWideString(text.data(), text.size(), format, value) < 0) return {};
    text.resize(static_cast<size_t>(length));
    return text;
}

// The format must ask for an unsigned long, such as %lu, since the value is passed on in that
// type.
std::wstring FormatWideULong(const wchar_t* format, const unsigned long& value) {
    if (format == nullptr) return {};
    const int length = CountFormattedLength(format, value);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    if (FormatWideString(text.data(), text.size(), format, value) < 0) return {};
    text.resize(static_cast<size_t>(length));
    return text;
}

std::wstring FormatWideLong(const wchar_t* format, const long& value) {
    if (format == nullptr) return {};
    const int length = CountFormattedLength(format, value);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    if (FormatWideString(text.data(), text.size(), format, value) < 0) return {};
    text.resize(static_cast<size_t>(length));
    return text;
}

std::wstring tagToolList::GetReportString() {
    // The head ends in a blank and the final line adds another, so two blanks precede the word:
    // kind T, number 5 starts "T05  FLAT".
    const std::wstring head =
        FormatWindowsWideText(L"%c%02ld ", static_cast<wint_t>(kind), static_cast<long>(number));
    std::wstring word;
    std::wstring dims;
    std::wstring extras;
    // Tools below 90000 get neither word, dimensions nor extras; only the head and the separating
    // blanks remain.
    if (type >= 90000) {
        GetToolDefLang(word);
        const long k = static_cast<long>(cutcolor) - 136;
        switch (type) {
        case kToolBullnose:
            dims = FormatWindowsWideText(L"%.4lf %.4lf %.4lf %.4lf %ld", diameter, length, edgelength,
                                         subvalue1, k);
            break;
        case kToolTapered:
            dims = FormatWindowsWideText(L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %ld", diameter, length,
                                         edgelength, subvalue1, angle, sublength, k);
            break;
        // The order differs from the tapered tool: angle and sublength come before subvalue1 here,
        // after it there. A reader of the line has to know the word to assign the numbers.
        case kToolStepTaper:
            dims = FormatWindowsWideText(L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %ld", diameter, length,
                                         edgelength, angle, sublength, subvalue1, subvalue2, k);
            break;
        case kToolTslot:
        case kToolTslot2:
        case kToolBackBore:
            dims = FormatWindowsWideText(L"%.4lf %.4lf %.4lf %.4lf %.4lf %ld", diameter, length, edgelength,
                                         subvalue1, subvalue2, k);
            break;
        default:
            // A user-defined tool prints subvalue1 in place of the diameter, the same choice as in
            // GetMaxEdgeDia.
            dims = FormatWindowsWideText(L"%.4lf %.4lf %.4lf %ld",
                                         type == kToolUserDef ? subvalue1 : diameter, length, edgelength, k);
            break;
        }
        // Optional fields appear only when set, each with its own letter or slash, in a fixed
        // order. The F value is rounded to a whole number, so 0.4 passes the test yet prints as
        // F0.
        if (std::fabs(cvalue) > 1e-10) extras += FormatWindowsWideText(L" C%.4lf", cvalue);
        if (bmark != 0) extras += L" B";
        if (std::fabs(vvalue) > 1e-10) extras += FormatWindowsWideText(L" V%.4lf", vvalue);
        if (std::fabs(wvalue) > 1e-10) extras += FormatWindowsWideText(L" W%.4lf", wvalue);
        if (holderid != 0) extras += FormatWindowsWideText(L" /%ld", static_cast<long>(holderid));
        if (std::fabs(fvalue) > 1e-10) extras += FormatWindowsWideText(L" F%.0lf", fvalue);
        // The comment may fill its whole array without a terminator.
        const size_t commentLength = wcsnlen(comment, 64);
        if (commentLength > 0) extras += L" " + std::wstring(comment, commentLength);
    }
    return head + L" " + word + L" " + dims + extras;
}
