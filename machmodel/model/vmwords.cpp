// Word tables of the machine file and the matrix helpers of the model.
#include "machmodel/model/vmmodel.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <cwchar>

#include "cutsolid/slgeometry.h"

// Translates between the words of the machine file and their codes, wraps the matrix routines for
// angles in degrees, and reads numbers from text. The word tables end with a null word, which is
// what stops vmWordToCode and vmCodeToWord, so a table without it would be read past its end. The
// exported vmlConv functions go through the same two lookups. The last table says which sizes of a
// component make up the arguments of a primitive, and the file writer uses it with the primitive
// words.
const VmWord kVmMoveDirWords[] = {{L"NO_MOVE", 0},  {L"+X_AXIS", 1}, {L"-X_AXIS", 2},  {L"+Y_AXIS", 3},
                                  {L"-Y_AXIS", 4},  {L"+Z_AXIS", 5}, {L"-Z_AXIS", 6},  {L"+A_AXIS", 7},
                                  {L"-A_AXIS", 8},  {L"+B_AXIS", 9}, {L"-B_AXIS", 10}, {L"+C_AXIS", 11},
                                  {L"-C_AXIS", 12}, {nullptr, 0}};

// The table has no word for 0, so vmCodeToWord returns null for it and the writer leaves out the
// touch line.
const VmWord kVmTouchWords[] = {{L"+GX", 1},  {L"-GX", 2},  {L"+GY", 3}, {L"-GY", 4}, {L"+GZ", 5},
                                {L"-GZ", 6},  {L"+GA", 7},  {L"-GA", 8}, {L"+GB", 9}, {L"-GB", 10},
                                {L"+GC", 11}, {L"-GC", 12}, {nullptr, 0}};

// Two words may share a code, and the first one is used for writing: Z_CYLINDER is read as
// VM_PRIM_CYLINDER but written back as CYLINDER. Moving the alias above it would change the files
// written.
const VmWord kVmPrimWords[] = {{L"NONE", VM_PRIM_NONE},
                               {L"BOX", VM_PRIM_BOX},
                               {L"CYLINDER", VM_PRIM_CYLINDER},
                               {L"CYLINDEREX", VM_PRIM_CYLINDEREX},
                               {L"CONE", VM_PRIM_CONE},
                               {L"CONEEX", VM_PRIM_CONEEX},
                               {L"PRISM", VM_PRIM_PRISM},
                               {L"PRISMEX", VM_PRIM_PRISMEX},
                               {L"PYRAMID", VM_PRIM_PYRAMID},
                               {L"PYRAMIDEX", VM_PRIM_PYRAMIDEX},
                               {L"FILLET", VM_PRIM_FILLET},
                               {L"FILLETEX", VM_PRIM_FILLETEX},
                               {L"STL", VM_PRIM_STL},
                               {L"RVL", VM_PRIM_RVL},
                               {L"DXF", VM_PRIM_DXF},
                               {L"SWP", VM_PRIM_SWP},
                               {L"STEP", VM_PRIM_STEP},
                               {L"Z_CYLINDER", VM_PRIM_CYLINDER},
                               {L"Y_CYLINDER", VM_PRIM_Y_CYLINDER},
                               {L"X_CYLINDER", VM_PRIM_X_CYLINDER},
                               {nullptr, 0}};

// These codes are single bits, while a component's setSpecKind also carries a number in its low 16
// bits. vmCodeToWord compares whole values, so such a kind must be masked before it is looked up
// here.
const VmWord kVmSetSpecWords[] = {
    {L"TOOL", VM_SETSPEC_TOOL}, {L"WORK", VM_SETSPEC_WORK}, {L"SUB", VM_SETSPEC_SUB}, {nullptr, 0}};

const VmWord kVmSpecKindWords[] = {
    {L"WORK", static_cast<int32_t>(VM_SPEC_WORK)}, {L"FIXTURE", static_cast<int32_t>(VM_SPEC_FIXTURE)},
    {L"TOOL", static_cast<int32_t>(VM_SPEC_TOOL)}, {L"HOLDER", static_cast<int32_t>(VM_SPEC_HOLDER)},
    {L"ATT", static_cast<int32_t>(VM_SPEC_ATT)},   {nullptr, 0}};

// Code 0 is a real entry here, the same value that vmWordToCode returns for an unknown word; only
// its found flag tells them apart.
const VmWord kVmAssemblyWords[] = {{L"CENTER-CENTER-CENTER", 0}, {L"BOTTOM-CENTER-CENTER", 1},
                                   {L"TOP-CENTER-CENTER", 2},    {L"BOTTOM-FRONT-LEFT", 3},
                                   {L"BOTTOM-FRONT-RIGHT", 4},   {L"BOTTOM-BACK-RIGHT", 5},
                                   {L"BOTTOM-BACK-LEFT", 6},     {L"CENTER-FRONT-LEFT", 7},
                                   {L"CENTER-FRONT-RIGHT", 8},   {L"CENTER-BACK-RIGHT", 9},
                                   {L"CENTER-BACK-LEFT", 10},    {L"TOP-FRONT-LEFT", 11},
                                   {L"TOP-FRONT-RIGHT", 12},     {L"TOP-BACK-RIGHT", 13},
                                   {L"TOP-BACK-LEFT", 14},       {L"BOTTOM-FRONT-CENTER", 15},
                                   {L"BOTTOM-CENTER-RIGHT", 16}, {L"BOTTOM-BACK-CENTER", 17},
                                   {L"BOTTOM-CENTER-LEFT", 18},  {L"TOP-FRONT-CENTER", 19},
                                   {L"TOP-CENTER-RIGHT", 20},    {L"TOP-BACK-CENTER", 21},
                                   {L"TOP-CENTER-LEFT", 22},     {L"CENTER-FRONT-CENTER", 23},
                                   {L"CENTER-CENTER-RIGHT", 24}, {L"CENTER-BACK-CENTER", 25},
                                   {L"CENTER-CENTER-LEFT", 26},  {nullptr, 0}};

// The comparison is exact, including case. NO_MOVE gives 0 with found true, an unknown or null
// word gives 0 with found false.
long vmWordToCode(const VmWord* table, const wchar_t* word, bool* found) {
    for (const VmWord* w = table; word && w->word; ++w) {
        if (std::wcscmp(w->word, word) == 0) {
            if (found) *found = true;
            return w->code;
        }
    }
    if (found) *found = false;
    return 0;
}

// Returns the first entry with the code, or null when there is none, which callers must check
// before using the text. The code is cut to 32 bits, so a kind with its top bit set matches
// whether it comes in signed or unsigned.
const wchar_t* vmCodeToWord(const VmWord* table, long code) {
    for (const VmWord* w = table; w->word; ++w)
        if (w->code == static_cast<int32_t>(code)) return w->word;
    return nullptr;
}

// The code of a word for the exports: -1 when the table has no such word, -200 for null.
static long exportedCode(const VmWord* table, const wchar_t* word) {
    if (word == nullptr) return -200;
    bool found = false;
    const long code = vmWordToCode(table, word, &found);
    return found ? code : -1;
}

long vmlConvPrimTypeID(const wchar_t* word) {
    return exportedCode(kVmPrimWords, word);
}

long vmlConvPrimTypeStr(long code, wchar_t* out) {
    if (out == nullptr) return 0;
    const wchar_t* word = vmCodeToWord(kVmPrimWords, code);
    // wcsncat appends, so the buffer has to hold an empty text first. An unknown code leaves it
    // empty and still returns 0, so the caller must look at the text. The buffer needs room for
    // the longest word and its terminator.
    out[0] = L'\0';
    if (word != nullptr) std::wcsncat(out, word, 255);
    return 0;
}

long vmlConvAxisDirID(const wchar_t* word) {
    return exportedCode(kVmMoveDirWords, word);
}

long vmlConvAxisDirStr(long code, wchar_t* out) {
    // A null buffer is an error here, whereas vmlConvPrimTypeStr returns 0 for it.
    if (out == nullptr) return -200;
    const wchar_t* word = vmCodeToWord(kVmMoveDirWords, code);
    out[0] = L'\0';
    if (word != nullptr) std::wcsncat(out, word, 255);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------

static constexpr double kDegree = 0.017453292519943295;

tagSLm4x4s vmIdentity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

tagSLm4x4s vmRotX(double degrees) {
    tagSLm4x4s m;
    // The angle is turned into radians for the matrix routine: 90 degrees go in as about 1.5708.
    slM4x4pRotX(&m, degrees * kDegree);
    return m;
}

tagSLm4x4s vmRotY(double degrees) {
    tagSLm4x4s m;
    slM4x4pRotY(&m, degrees * kDegree);
    return m;
}

tagSLm4x4s vmRotZ(double degrees) {
    tagSLm4x4s m;
    slM4x4pRotZ(&m, degrees * kDegree);
    return m;
}

tagSLm4x4s vmMul(const tagSLm4x4s& a, const tagSLm4x4s& b) {
    return slM4x4Concate(a, b);
}

tagSLm4x4s vmMul3(const tagSLm4x4s& a, const tagSLm4x4s& b) {
    return slM3x3Concate(a, b);
}

tagSLm4x4s vmInverse(const tagSLm4x4s& a) {
    return slM4x4Inverse(a);
}

tagSLm4x4s vmTranslation(qxpos v) {
    tagSLm4x4s m;
    slM4x4pTransn(&m, v.x, v.y, v.z);
    return m;
}

qxpos vmPoint(qxpos p, const tagSLm4x4s& m) {
    return slMultiM4x4(p, &m);
}

// Uses only the 3x3 part, so a direction is turned but not shifted. Under a translation by (10, 0,
// 0) the vector (1, 0, 0) stays as it is, while vmPoint moves it to (11, 0, 0).
qxpos vmVector(qxpos p, const tagSLm4x4s& m) {
    return slMultiM3x3(p, &m);
}

// ---------------------------------------------------------------------------------------------------------

static const wchar_t* skipBlanks(const wchar_t* t) {
    while (*t == L' ' || *t == L'\t' || *t == L'\n' || *t == L'\r' || *t == L'\f' || *t == L'\v')
        ++t;
    return t;
}

// Reads leading digits and ignores what follows: " -12abc" gives -12. Null, or text without
// digits, gives 0.
long vmWtol(const wchar_t* text) {
    if (!text) return 0;
    const wchar_t* t = skipBlanks(text);
    bool negative = false;
    if (*t == L'+' || *t == L'-') negative = *t++ == L'-';
    long long value = 0;
    for (; *t >= L'0' && *t <= L'9'; ++t) {
        value = value * 10 + (*t - L'0');
        // Capped after each digit, so the next multiplication can't overflow however long the text
        // is. The cap is one above the largest positive value, because -2147483648 must still come
        // out right; a positive value loses that one below.
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return static_cast<long>(value);
}

double vmWtof(const wchar_t* text) {
    if (!text) return 0.0;
    const wchar_t* t = skipBlanks(text);
    std::string narrow;
    // Copying ends at the first character outside ASCII or after 400 characters. Dropping the rest
    // is harmless to a text such as "1.5mm", where from_chars stops at the first letter anyway.
    for (; *t && *t < 0x80 && narrow.size() < 400; ++t)
        narrow.push_back(static_cast<char>(*t));
    const char* first = narrow.c_str();
    const char* last = first + narrow.size();
    bool negative = false;
    // from_chars refuses a leading plus, so the sign is taken off here and put back at the return.
    if (first < last && (*first == '+' || *first == '-')) negative = *first++ == '-';
    // from_chars takes a minus of its own: a second sign would pass as part of the number.
    if (first < last && (*first == '+' || *first == '-')) return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars leaves the value unchanged when it is out of range, so strtod has to tell too
    // large from too small: "-1e999" becomes minus infinity, "1e-999" zero.
    if (result.ec == std::errc::result_out_of_range)
        value = std::strtod(first, nullptr); // overflow to infinity, underflow to zero; LC_NUMERIC stays "C"
    else if (result.ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

// Each row holds the type, the number of arguments and the indices into the component's size
// array, in the order they are written. A BOX takes size[0], size[1] and size[4]; FILLETEX is not
// in ascending order, so the rows must not be sorted. The count must match the listed indices:
// unlisted ones are zero, and a count too high would write size[0] again.
static const VmPrimArgs kPrimArgs[] = {
    {VM_PRIM_BOX, 3, {0, 1, 4}},
    {VM_PRIM_CYLINDER, 2, {1, 5}},
    {VM_PRIM_CYLINDEREX, 5, {1, 2, 5, 10, 11}},
    {VM_PRIM_CONE, 3, {1, 2, 5}},
    {VM_PRIM_CONEEX, 6, {1, 2, 3, 5, 10, 11}},
    {VM_PRIM_PRISM, 4, {1, 5, 8, 9}},
    {VM_PRIM_PRISMEX, 7, {1, 2, 5, 8, 9, 10, 11}},
    {VM_PRIM_PYRAMID, 5, {1, 2, 5, 8, 9}},
    {VM_PRIM_PYRAMIDEX, 8, {1, 2, 3, 5, 8, 9, 10, 11}},
    {VM_PRIM_FILLET, 2, {1, 12}},
    {VM_PRIM_FILLETEX, 5, {1, 12, 2, 10, 11}},
};

// Returns a pointer into the static table, not to be freed, or null for a type without a row. The
// writer relies on that null to go on to the shapes that take a file path, such as STL.
const VmPrimArgs* vmFindPrimArgs(long type) {
    for (const VmPrimArgs& a : kPrimArgs)
        if (a.type == type) return &a;
    return nullptr;
}
