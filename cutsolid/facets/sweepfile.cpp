// Sweep file reader: keywords and continuation lines handed to the installed callbacks.
#include "cutsolid/slsweep.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <new>
#include <string>
#include <vector>

#include "common/QxFile.h"
#include "cutsolid/facets/facetinternal.h"
#include "cutsolid/slutil.h"

namespace {

enum SweepCode {
    kXyPlane = 0,
    kOtherPlane = 7,
    kFrom = 100,
    kLine = 101,
    kArcCw = 102,
    kArcCcw = 103,
    kArc3 = 104,
};

const tagSLdeflang kSweepWords[] = {
    {L"xyplane", kXyPlane, nullptr, 0},
    {L"XYPLANE", kXyPlane, nullptr, 0},
    {L"xzplane", kOtherPlane, nullptr, 0},
    {L"XZPLANE", kOtherPlane, nullptr, 0},
    {L"zxplane", kOtherPlane, nullptr, 0},
    {L"ZXPLANE", kOtherPlane, nullptr, 0},
    {L"from", kFrom, nullptr, 0},
    {L"FROM", kFrom, nullptr, 0},
    {L"line", kLine, nullptr, 0},
    {L"LINE", kLine, nullptr, 0},
    {L"arcclw", kArcCw, nullptr, 0},
    {L"ARCCLW", kArcCw, nullptr, 0},
    {L"arcccw", kArcCcw, nullptr, 0},
    {L"ARCCCW", kArcCcw, nullptr, 0},
    {L"arc3", kArc3, nullptr, 0},
    {L"ARC3", kArc3, nullptr, 0},
    {nullptr, 0, nullptr, 0},
};

// Installed callbacks, per thread like the readers that install them.
thread_local SLsweepAnyProc tSweepProc[5] = {};

// The runtime's _wtof: leading blanks, then the longest number prefix; 0 when there is none.
double WideToDouble(const wchar_t* s) {
    return std::wcstod(s, nullptr);
}

bool StartsLikeNumber(const wchar_t* s) {
    return (*s >= L'0' && *s <= L'9') || *s == L'-' || *s == L'+';
}

void CallPlane(double a, double b) {
    if (tSweepProc[1] != nullptr) reinterpret_cast<SLsweepPlaneProc>(tSweepProc[1])(0, a, b);
}
void CallPoint(int type, double x, double y) {
    if (tSweepProc[type] != nullptr) reinterpret_cast<SLsweepPointProc>(tSweepProc[type])(x, y);
}
void CallArc(long code, const double* w) {
    if (tSweepProc[4] != nullptr)
        reinterpret_cast<SLsweepArcProc>(tSweepProc[4])(code, w[0], w[1], w[2], w[3]);
}

} // namespace

int slSweepCallBack(int type, SLsweepAnyProc callback) {
    if (type < 1 || type > 4) return -1;
    tSweepProc[type] = callback;
    return 0;
}

namespace {

int ReadSweep(const wchar_t* path) {
    if (path == nullptr || *path == 0) return -5;
    CQxFile file(932);
    if (!file.Open(path, CQxFile::ModeRead)) return -5;
    std::wstring text;
    std::vector<wchar_t> line(257);
    std::vector<tagSLitem> items(SL_ITEM_COUNT);
    int mode = kXyPlane;
    int result = 0;
    while (result == 0 && file.ReadLine(text)) {
        const size_t n = text.size() < 256 ? text.size() : 256;
        std::wmemcpy(line.data(), text.data(), n);
        line[n] = 0;
        // A cut through a word outside a comment would read a wrong value.
        if (text.size() > 256 && !std::iswspace(static_cast<wint_t>(text[255])) &&
            !std::iswspace(static_cast<wint_t>(text[256])) && std::wmemchr(line.data(), L'#', n) == nullptr) {
            result = -1;
            break;
        }
        const int count = slGetItem(line.data(), items.data(), L'#');
        if (count == 0) continue;
        if (count < 0) {
            result = -1;
            break;
        }
        const long row = slWhichWord(kSweepWords, items[0]);
        int code;
        int first;
        if (row >= 0) {
            code = kSweepWords[row].code;
            first = 1;
        } else if (StartsLikeNumber(items[0])) {
            code = -1; // continuation of the element given last
            first = 0;
        } else {
            result = -1;
            break;
        }
        const int values = count - first;
        if (values > 4) {
            result = -1;
            break;
        }
        double w[4] = {0, 0, 0, 0};
        bool finite = true;
        for (int k = 0; k < values; ++k) {
            w[k] = WideToDouble(items[first + k]);
            // A value with a tail (1,5 or 2mm) would be read only as far as it goes.
            finite = finite && cutsolid::facets::IsNumberText(items[first + k]) && std::isfinite(w[k]);
        }
        // The conversion takes "nan", "inf" and numbers too large for a double; an outline made of
        // such points has no shape, so the line is refused like any other malformed one.
        if (!finite) {
            result = -1;
            break;
        }
        if (code == -1) {
            if (mode == kLine && values == 2)
                CallPoint(3, w[0], w[1]);
            else if ((mode == kArcCw || mode == kArcCcw || mode == kArc3) && values == 4)
                CallArc(mode, w);
            else
                result = -1;
            continue;
        }
        switch (code) {
        case kXyPlane:
            if (values != 2 || mode != kXyPlane)
                result = -1;
            else
                CallPlane(w[0], w[1]);
            break;
        case kFrom:
            if (values != 2 || mode != kXyPlane) {
                result = -1;
                break;
            }
            CallPoint(2, w[0], w[1]);
            mode = kFrom;
            break;
        case kLine:
            if (values != 2) {
                result = -1;
                break;
            }
            CallPoint(3, w[0], w[1]);
            mode = kLine;
            break;
        case kArcCw:
        case kArcCcw:
        case kArc3:
            if (values != 4) {
                result = -1;
                break;
            }
            CallArc(code, w);
            mode = code;
            break;
        default: // the xz and zx planes are known but not accepted
            result = -1;
            break;
        }
    }
    file.Close();
    return result;
}

} // namespace

int slReadSweep(const wchar_t* path) {
    try {
        return ReadSweep(path);
    } catch (const std::bad_alloc&) {
        return -6;
    }
}
