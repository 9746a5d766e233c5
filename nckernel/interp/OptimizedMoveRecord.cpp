/*
 * Puts the NC lines held by a move record out to the tape, either as collected or with their axis
 * and feed words rewritten for one piece of the move. RewriteBlockText scans the newest line and
 * calls a word writer for each word to be replaced; the writers compute the number from the
 * record's start, travel and piece fractions. Incremental words are taken off the record's
 * remainder as they are written, so that the last piece can close the move exactly. That piece is
 * marked by the shared g_lastPiece, which must be set before the piece is written.
 */
#include "nckernel/interp/OptimizedMoveRecord.h"

#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/TapeOut.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/AxisWords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool g_lastPiece = false;

bool LatheDiameter() {
    return GetNcMachineSettings().lathe == 1;
}

// Zero and negative settings also fall back, since CoordinateNumber divides by this value.
double LeastIncrement() {
    const double li = GetNcMachineSettings().leastIncrement;
    return li > 1e-12 ? li : 0.001;
}

bool PeriodOut() {
    return GetGuiOptimSettings().periodOut != 0;
}

std::wstring Widen(const char* s) {
    std::wstring w;
    for (; *s; ++s)
        w += static_cast<wchar_t>(static_cast<unsigned char>(*s));
    return w;
}

// "%.4lf" with the trailing zeros cut (a trailing point stays).
std::string FourDecimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    // The point stops the loop, so 100 becomes "100." and keeps its own zeros.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

std::string WholeNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    std::string s = buf;
    // A value such as -0.3 prints as "-0" and is written without the sign.
    return s == "-0" ? "0" : s;
}

// The number text of a coordinate value and its amount in units of 0.0001 as it reads back.
std::string CoordinateNumber(double value, double& units) {
    // The units come from the finished text and not from the value, so what rounding cut off stays
    // in the remainder: 0.33333 at an increment of 0.001 is written as 333 and counts as 3330
    // units.
    if (PeriodOut()) {
        const std::string s = FourDecimals(value);
        units = std::strtod(s.c_str(), nullptr) * 10000.0;
        return s;
    }
    const std::string s = WholeNumber(value / LeastIncrement());
    units = std::strtod(s.c_str(), nullptr) * LeastIncrement() * 10000.0;
    return s;
}

// Whole part of a read-back amount, which is a whole number up to the rounding of the product.
int32_t WholeUnits(double units) {
    // A product of 3329.9999999 has to count as 3330; the small push away from zero does this for
    // either sign.
    return static_cast<int32_t>(std::trunc(units + std::copysign(1e-6, units)));
}

// The increment of the piece: the remainder for the last piece, else its share of the move.
double PieceIncrement(const OptimizedMoveRecord& r, int axis) {
    // A travel of 1 in three equal pieces at an increment of 0.001 writes 333 twice, the remainder
    // falls from 10000 to 3340, and the last piece writes 334, which makes 1000 in all. The
    // remainder already holds the doubled X of a lathe, so it is not doubled again here.
    if (g_lastPiece) return r.remaining[axis] * 0.0001;
    double v = (r.pieceEnd - r.pieceStart) * r.d[axis];
    if (axis == 0 && LatheDiameter()) v *= 2.0;
    return v;
}

void AppendCoordinate(OptimizedMoveRecord& r, int axis, std::wstring& text) {
    static const char letters[3] = {'X', 'Y', 'Z'};
    const double d = r.d[axis];
    if (d == 0.0) return;
    double value;
    if (r.distanceMode == 0) {
        // Computed from the start of the move for each piece, so rounding cannot add up and the
        // remainder is not touched.
        value = r.start[axis] + d * r.pieceEnd;
        if (axis == 0 && LatheDiameter()) value *= 2.0;
    } else if (r.distanceMode == 1) {
        value = PieceIncrement(r, axis);
    } else {
        return;
    }
    double units = 0.0;
    const std::string number = CoordinateNumber(value, units);
    text += static_cast<wchar_t>(letters[axis]);
    text += Widen(number.c_str());
    if (r.distanceMode == 1) r.remaining[axis] -= WholeUnits(units);
}

// Writes an increment whatever the record's distance mode is. An axis without travel, or without
// an incremental letter on this machine, gets no word.
void AppendIncrement(OptimizedMoveRecord& r, int axis, std::wstring& text) {
    if (r.d[axis] == 0.0) return;
    const wchar_t letter = IncrementLetter(axis);
    if (letter == 0) return;
    double units = 0.0;
    const std::string number = CoordinateNumber(PieceIncrement(r, axis), units);
    text += letter;
    text += Widen(number.c_str());
    r.remaining[axis] -= WholeUnits(units);
}

bool IsNumberChar(wchar_t c) {
    return (c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'+';
}

using AxisWriter = void (*)(OptimizedMoveRecord&, std::wstring&);

} // namespace

// The geometry, remainders and piece fractions keep their old values until they are set again.
void OptimizedMoveRecord::Empty() {
    kind = kOptMoveEmpty;
    approach = 0;
    lines.clear();
    feeds.clear();
    beforeCorner.reset();
    afterCorner.reset();
    approachRecords.clear();
    cutting = 0.0;
    clearance = 0.0;
    incrementLetter[0] = incrementLetter[1] = incrementLetter[2] = 0;
}

void SetLastPieceFlag(bool last) {
    g_lastPiece = last;
}

bool GetLastPieceFlag() {
    return g_lastPiece;
}

// Takes the letter of the first address group with a definition handled by one of the axis's two
// incremental commands, so the letters follow the machine definition.
wchar_t IncrementLetter(int axis) {
    static const NcCommandHandler handlers[3][2] = {{OnCmd_INCR_X_AXIS, OnCmd_INCR_DIA_X_AXIS},
                                                    {OnCmd_INCR_Y_AXIS, OnCmd_INCR_DIA_Y_AXIS},
                                                    {OnCmd_INCR_Z_AXIS, OnCmd_INCR_DIA_Z_AXIS}};
    if (axis < 0 || axis > 2) return 0;
    for (const NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (const NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            if (d->handler == handlers[axis][0] || d->handler == handlers[axis][1]) return g->letter;
    return 0;
}

// These six share one signature so that RewriteBlockText can pick a writer from a table by axis.
void AppendPieceX(OptimizedMoveRecord& r, std::wstring& text) {
    AppendCoordinate(r, 0, text);
}
void AppendPieceY(OptimizedMoveRecord& r, std::wstring& text) {
    AppendCoordinate(r, 1, text);
}
void AppendPieceZ(OptimizedMoveRecord& r, std::wstring& text) {
    AppendCoordinate(r, 2, text);
}
void AppendPieceU(OptimizedMoveRecord& r, std::wstring& text) {
    AppendIncrement(r, 0, text);
}
void AppendPieceV(OptimizedMoveRecord& r, std::wstring& text) {
    AppendIncrement(r, 1, text);
}
void AppendPieceW(OptimizedMoveRecord& r, std::wstring& text) {
    AppendIncrement(r, 2, text);
}

// A feed per revolution needs its decimals, so 0.25 gives F0.25, while 249.6 per minute is rounded
// to F250.
void AppendPieceFeed(const OptimizedMoveRecord& r, std::wstring& text) {
    text += L'F';
    text += Widen((r.feedPerRevolution & 1 ? FourDecimals(r.feed) : WholeNumber(r.feed)).c_str());
}

// Clearing the lines makes a second call write nothing, which ShortenRetract relies on for the
// descent it leaves in the window.
void WriteMoveLinesUnchanged(OptimizedMoveRecord& record) {
    for (const std::wstring& line : record.lines)
        WriteTapeOutLine(line);
    record.lines.clear();
}

// With period output, start 0, travel 10, piece end 0.5 and feed 150 per minute, replacing X and F
// turns "G1 X10. F200" into "G1 X5. F150" in absolute mode.
void RewriteBlockText(OptimizedMoveRecord& r, int rx, int ry, int rz, int rf) {
    const int rules[3] = {rx, ry, rz};
    static const AxisWriter coordinate[3] = {AppendPieceX, AppendPieceY, AppendPieceZ};
    static const AxisWriter increment[3] = {AppendPieceU, AppendPieceV, AppendPieceW};
    std::wstring out;
    bool seen[3] = {};
    bool feedWritten = false;
    if (!r.lines.empty()) {
        for (size_t i = 0; i + 1 < r.lines.size(); ++i)
            WriteTapeOutLine(r.lines[i]);
        const std::wstring line = r.lines.back();
        const NcKernelSettings& ks = GetNcKernelSettings();
        wchar_t incr[3];
        for (int a = 0; a < 3; ++a)
            incr[a] = IncrementLetter(a);
        bool skipping = false; // the number of a replaced or removed word
        for (size_t i = 0; i < line.size(); ++i) {
            const wchar_t c = line[i];
            // Comments are copied whole, so that letters inside them are not taken for words; one
            // that is not closed runs to the end of the line.
            if (c == ks.commentOpen && ks.commentOpen != L' ') {
                const size_t close = line.find(ks.commentClose, i + 1);
                const size_t stop = close == std::wstring::npos ? line.size() : close + 1;
                out.append(line, i, stop - i);
                i = stop - 1;
                skipping = false;
                continue;
            }
            if (IsNumberChar(c)) {
                if (!skipping) out += c;
                continue;
            }
            // A blank between a replaced word's letter or digits and more of its number belongs to
            // the word: copied, it would leave the old number behind as a word of its own.
            if (skipping && (c == L' ' || c == L'\t')) {
                size_t next = i + 1;
                while (next < line.size() && (line[next] == L' ' || line[next] == L'\t'))
                    ++next;
                if (next < line.size() && IsNumberChar(line[next])) {
                    i = next - 1;
                    continue;
                }
            }
            skipping = false;
            int axis = -1;
            bool isIncrement = false;
            for (int a = 0; a < 3; ++a) {
                if (c == L"XYZ"[a]) axis = a;
                else if (incr[a] != 0 && c == incr[a]) axis = a, isIncrement = true;
            }
            if (axis >= 0 && rules[axis] != kRuleKeep) {
                // Marked even if the writer adds nothing because the axis has no travel: the old
                // word then disappears and is not added again at the end.
                seen[axis] = true;
                r.incrementLetter[axis] = isIncrement ? 1 : 0;
                (isIncrement ? increment : coordinate)[axis](r, out);
                skipping = true;
                continue;
            }
            if (axis >= 0) seen[axis] = true;
            if (c == L'F' && rf == kRuleRemoveFeed) {
                skipping = true;
                continue;
            }
            if (c == L'F' && rf != kRuleKeep) {
                AppendPieceFeed(r, out);
                feedWritten = true;
                skipping = true;
                continue;
            }
            out += c;
        }
    }
    r.lines.clear();
    // Pieces after the first find no lines left and consist of added words only. The letter noted
    // while the first was rewritten keeps them incremental if the program wrote the axis that way.
    for (int a = 0; a < 3; ++a)
        if (rules[a] == kRuleReplaceAdd && !seen[a]) (r.incrementLetter[a] ? increment : coordinate)[a](r, out);
    if (rf == kRuleReplaceAdd && !feedWritten) AppendPieceFeed(r, out);
    // A line that grew past the collected text's bound is written whole: cutting it would change the
    // program.
    WriteTapeOutLine(out);
}
