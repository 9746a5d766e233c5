// Text dump of one tile's board for looking into a stock by hand.
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cwchar>

#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"

namespace {

// Appends to a caller's buffer of `cap` characters, always leaving it terminated.
struct DumpText {
    wchar_t* text;
    size_t cap;
    size_t len = 0;
    // One character is kept for the terminator: with a cap of 5, "abcdef" is stored as "abcd".
    // Text that does not fit is dropped silently, and a full buffer just gets its terminator
    // rewritten. The cap must be at least 1, which the dump function checks before building this
    // object.
    void Add(const wchar_t* s) {
        while (*s && len + 1 < cap) text[len++] = *s++;
        text[len] = L'\0';
    }
};

// swprintf into a line buffer, cut to fit: glibc leaves a buffer it overflows unterminated, and a
// coordinate of 1e300 alone takes over 300 characters.
void FormatLine(wchar_t* line, size_t n, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    // For a line that does not fit, vswprintf returns a negative value rather than the length
    // needed, so the sign is what shows the cut.
    const int written = std::vswprintf(line, n, format, args);
    va_end(args);
    if (written < 0) line[n - 1] = L'\0';
}

const wchar_t* RunPart(uint8_t aux, bool padded) {
    const bool up = aux & BassAux::Up, low = aux & BassAux::Low;
    // Both bits are tested together first, because either single test would also match an element
    // that has both. The padded names are all five characters wide, which keeps the raw columns
    // aligned.
    if (up && low) return L"UpLow";
    if (low) return padded ? L"Low  " : L"Low";
    if (up) return padded ? L"Up   " : L"Up";
    return padded ? L"None " : L"Non";
}

void DecodedLine(wchar_t* line, size_t n, long i, const BassBar& b) {
    const qxpos l = slNrm8x2ToFPos3(reinterpret_cast<const char*>(b.nrmL));
    const qxpos u = slNrm8x2ToFPos3(reinterpret_cast<const char*>(b.nrmU));
    // Rounds each component to single precision before printing; the cast back to double matches
    // the %lf conversions.
    auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    FormatLine(line, n,
                  L" %2ld: L(%5.2lf %5.2lf %5.2lf) U(%5.2lf %5.2lf %5.2lf)\t(CL,CU,XY,SM,SLD,\u00b1,W)=(%2ld,%2ld,%ls,%ls,%"
                  L"ls,%ls,%ls) (%03ld, %06ld)\r\n",
                  i, f(l.x), f(l.y), f(l.z), f(u.x), f(u.y), f(u.z), static_cast<long>(b.colL),
                  static_cast<long>(b.colU), (b.aux & BassAux::XBoard) ? L"X" : L"Y",
                  (b.aux & BassAux::Curved) ? L"On" : L"Off", RunPart(b.aux, false),
                  (b.aux & BassAux::Ms) ? L"-" : L"+", (b.aux & BassAux::Step) ? L"w" : L"s",
                  static_cast<long>(BarRawWidth(b)), static_cast<long>(BarLevel(b)));
}

// Prints the normal bytes twice, in hex at the front and as decimal triples at the end. The bz
// word appears whole and then split into its raw width and level. The arguments must stay in the
// order of the format, as the variadic call does not check them.
void RawLine(wchar_t* line, size_t n, long i, const BassBar& b) {
    FormatLine(line, n,
                  L"%2ld:L=%02x%02x%02x U=%02x%02x%02x \u8272L=%1x,U=%1x Aux=%02x(%ls,%ls,%ls,%ls%ls) AttrL=%02x "
                  L"AttrU=%02x BZ=%08x(%03ld,%06ld), Lijk(%d,%d,%d), Uijk(%d,%d,%d)\r\n",
                  i, int{b.nrmL[0]}, int{b.nrmL[1]}, int{b.nrmL[2]}, int{b.nrmU[0]}, int{b.nrmU[1]},
                  int{b.nrmU[2]}, unsigned{b.colL}, unsigned{b.colU}, unsigned{b.aux},
                  (b.aux & BassAux::XBoard) ? L"X\u677f" : L"Y\u677f", (b.aux & BassAux::Curved) ? L"\u66f2" : L"\u76f4",
                  RunPart(b.aux, true), (b.aux & BassAux::Ms) ? L"Ms" : L"Ps", (b.aux & BassAux::Step) ? L"),W" : L"  ",
                  unsigned{b.attrL}, unsigned{b.attrU}, static_cast<unsigned>(b.bz),
                  static_cast<long>(BarRawWidth(b)), static_cast<long>(BarLevel(b)), int{b.nrmL[0]},
                  int{b.nrmL[1]}, int{b.nrmL[2]}, int{b.nrmU[0]}, int{b.nrmU[1]}, int{b.nrmU[2]});
}

} // namespace

// A negative tileNo dumps the same tile as its positive value but leaves out the header block.
// Board 0 selects the X list and any other value the Y list; style 1 prints decoded lines, any
// other style raw ones. Returns the number of elements, 0 for an empty tile, or -1 for bad input.
int slDumpBassElmTxt(SLbass* bass, int tileNo, int board, int /*unused*/, wchar_t* text, size_t textChars,
                     int style) {
    if (!text || textChars == 0) return -1;
    // Terminated before the remaining checks, so a caller that gets -1 for a missing stock still
    // holds a valid empty string.
    text[0] = L'\0';
    if (!bass || !bass->pExt || !bass->pExt->pBoards) return -1;
    const SLbassExt* e = bass->pExt;
    DumpText out{text, textChars};
    // Widened before taking the absolute value, because the magnitude of INT_MIN does not fit in
    // an int.
    const long long n = std::llabs(static_cast<long long>(tileNo));
    // Tile numbers start at 1 and run along X: with 10 tiles per row, tile 23 gives 22 % 10 =
    // column 2 and 22 / 10 = row 2. A zero count skips the division.
    const long column = e->nTileCntX > 0 ? static_cast<long>((n - 1) % e->nTileCntX) : 0;
    const long row = e->nTileCntX > 0 ? static_cast<long>((n - 1) / e->nTileCntX) : 0;
    wchar_t line[1024];
    if (tileNo >= 0) {
        FormatLine(line, 1024, L" dTileSize=%lf, nTileCntX=%ld, nTileCntY=%ld\r\n", bass->dTileSize,
                      static_cast<long>(e->nTileCntX), static_cast<long>(e->nTileCntY));
        out.Add(line);
        FormatLine(line, 1024,
                      L"                ### TileNo= %ld ( 0x%x ) ###  X= %ld ( 0x%x ) Y= %ld ( 0x%x ) ### \r\n",
                      static_cast<long>(n), static_cast<unsigned>(n), column, static_cast<unsigned>(column), row,
                      static_cast<unsigned>(row));
        out.Add(line);
        const qxpos& o = bass->BassOriginInBody;
        const qxpos& lo = bass->MinInBody;
        const qxpos& hi = bass->MaxInBody;
        FormatLine(line, 1024,
                      L"BassOriginInBody=%.3lf, %.3lf, %.3lf MinInBody=%.3lf, %.3lf, %.3lf  MaxInBody=%.3lf ,%.3lf "
                      L",%.3lf \r\n",
                      o.x, o.y, o.z, lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
        out.Add(line);
        const qxpos& bw = bass->BodyOriginInWorld;
        const qxpos& sw = bass->BassOriginInWorld;
        FormatLine(line, 1024,
                      L"BodyOriginInWorld=%.3lf, %.3lf, %.3lf BassOriginInWorld=%.3lf, %.3lf, %.3lf  dRotB=%.3lf  "
                      L"dRotC=%.3lf\r\n",
                      bw.x, bw.y, bw.z, sw.x, sw.y, sw.z, bass->dRotB, bass->dRotC);
        out.Add(line);
        std::wmemset(line, L'~', 128);
        line[128] = L'\r';
        line[129] = L'\n';
        line[130] = L'\0';
        out.Add(line);
    }
    // Multiplied in 64 bits, since a grid of 50000 by 50000 has 2500000000 tiles, more than 32
    // signed bits hold.
    const long long tiles = static_cast<long long>(e->nTileCntX) * e->nTileCntY;
    // This must come before the board lists are indexed with n. The header has already been
    // written by then, so a bad positive number still shows it, followed by the message.
    if (tileNo == INT_MIN || n == 0 || n > tiles || n > e->nTileCnt) {
        out.Add(L"Invalid TileNo");
        return -1;
    }
    const BassBarList& list = board == 0 ? e->pBoards->xBoards[n] : e->pBoards->yBoards[n];
    if (list.empty()) {
        out.Add(L"Empty Tile");
        return 0;
    }
    long i = 0;
    for (const BassBar& b : list) {
        if (style == 1)
            DecodedLine(line, 1024, i, b);
        else
            RawLine(line, 1024, i, b);
        out.Add(line);
        ++i;
    }
    // Counts every element visited, including those whose lines were cut off by a full buffer.
    return static_cast<int>(i);
}
