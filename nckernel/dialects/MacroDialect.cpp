// The macro-dialect members: construction, reset, variable access through the member's tables,
// and the recognition of macro statements (MELDAS_M2A's extra statement forms included).

#include "nckernel/dialects/DialectChars.h"
#include "nckernel/dialects/MacroDialect.h"

#include "common/QxFormat.h"
#include "nckernel/cnc/DoLoopStatements.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/dialects/FanucDialect.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>
#include <memory>

namespace {

using dialectchars::IsCapital;
using dialectchars::IsDigit;
using dialectchars::IsSilentRun;

constexpr int kStatementMax = 511;

int32_t PlaceOf(MacroMember m) {
    switch (m) {
    case MacroMember::MeldasM:
        return 35;
    case MacroMember::MeldasM2A:
        return 36;
    case MacroMember::Nedac:
        return 38;
    case MacroMember::Yasnac:
        return 45;
    case MacroMember::SeicosT:
        return 41;
    }
    return 35;
}

int32_t ControllerIdOf(MacroMember m) {
    switch (m) {
    case MacroMember::MeldasM:
        return 8;
    case MacroMember::MeldasM2A:
        return 9;
    case MacroMember::Nedac:
        return 23;
    case MacroMember::Yasnac:
        return 22;
    case MacroMember::SeicosT:
        return 7;
    }
    return 8;
}

bool IsMeldas(MacroMember m) {
    return m == MacroMember::MeldasM || m == MacroMember::MeldasM2A;
}

// A G22 word stands before the position in its block (the word may still be open there); a G22
// inside a comment is none.
bool BlockHasG22(const wchar_t* text) {
    const wchar_t* start = text;
    const wchar_t* const bufferStart = GetNcTextBuffer().Data();
    while (start > bufferStart && start[-1] != 0 && !IsBlockEnd(start[-1]))
        --start;
    const int count = static_cast<int>(text - start);
    for (const wchar_t* p = start; p + 2 < text; ++p) {
        if (OpensComment(p[0])) {
            p = start + CommentEnd(start, static_cast<int>(p - start), count);
            continue;
        }
        if (p[0] != L'G') continue;
        const wchar_t* d = p + 1;
        while (*d == L'0' && d + 2 < text)
            ++d;
        if (d[0] == L'2' && d[1] == L'2' && !(d[2] >= L'0' && d[2] <= L'9') && d[2] != L'.') return true;
    }
    return false;
}

// The last position of a skipped comment: its ")" or the last character before the block end.
wchar_t* SkipComment(wchar_t* text, int length) {
    for (int i = 0; i < length; ++i)
        if (text[i] == L')') return text + i;
    return text + (length > 0 ? length - 1 : 0);
}

std::unique_ptr<MacroDialect> g_members[kMacroMemberCount];

} // namespace

MacroDialect& GetMacroDialect(MacroMember member) {
    std::unique_ptr<MacroDialect>& d = g_members[static_cast<int>(member)];
    if (!d) d = std::make_unique<MacroDialect>(member);
    return *d;
}

MacroDialect::MacroDialect(MacroMember member) : Member(member), Place(PlaceOf(member)) {
    ObjectControllerId = ControllerIdOf(member);
    MessageSite = Place;
    IfAlarmSite = 0;
    Valid = 1;
    ReadsBracketedVariable = true;
    const bool meldas = IsMeldas(member);
    // Only the Meldas members tell their call sites apart by an index in the origin.
    IndexedMessages = meldas;
    CallForm.countedProgramWord = false;
    // Yasnac binds M codes to programs as it binds G codes.
    CallForm.callsByM = member == MacroMember::Yasnac;
    CallForm.plainArguments = meldas;
    CallForm.valueCallsByNumber = true;
    // Meldas returns to the H sequence and counts the repetitions down; Nedac and Yasnac return to
    // the P sequence and take the remaining count from L.
    CallForm.returnSequenceLetter = meldas ? L'H' : L'P';
    CallForm.returnTakesCount = !meldas;
    ToolDefinition.keepsFile = false;
    // SEICOS_T's ENTOOL only defines tool 99: the mounted tool stays.
    ToolDefinition.changesTool = member != MacroMember::SeicosT;
    // The dump of the locals ends in a single line feed here (the FANUC_CNC family adds a blank line).
    LocalDumpForm = meldas ? 2 : 1;
    Tables.hasDateTime = false;
}

void MacroDialect::ResetVariables() {
    CNCFanucBase::ResetVariables();
    MacroVariableStorage& s = GetMacroVariableStorage();
    for (vardats& v : s.locals)
        v = vardats{};
    for (vardats& v : s.dialect200)
        v = vardats{};
    for (vardats& v : s.dialect300)
        v = vardats{};
}

void MacroDialect::ResetDialect() {
    CNCFanucBase::ResetDialect();
    if (Member != MacroMember::MeldasM2A) return;
    // "D2": comments between double quotes.
    NcKernelSettings& k = GetNcKernelSettings();
    k.commentOpen = k.commentClose = QuoteComments ? L'"' : L'(';
    if (!QuoteComments) k.commentClose = L')';
}

bool MacroDialect::GetVariable(vardats* value, long number) {
    if (value == nullptr) return false;
    if (Member == MacroMember::SeicosT) TransformCell = GetCoordinateState().TransformModeBits;
    return Tables.Read(number, *value);
}

bool MacroDialect::SetVariable(vardats* value, long number) {
    if (value == nullptr) return false;
    KeepValuesForPreRun();
    const VariableRangeRow* range = Tables.FindRange(number);
    // MELDAS_M2A stores the value and its defined flag and keeps the cell's attribute word.
    const int16_t keptAttribute = range != nullptr ? range->cells[number - range->first].attribute : 0;
    int32_t slot = -1;
    const VariableTarget target = Tables.Write(number, *value, &slot);
    if (target == VariableTarget::None) {
        value->state = 0;
        value->value = 0.0;
        return false;
    }
    if (target == VariableTarget::Cell && Member == MacroMember::MeldasM2A)
        range->cells[number - range->first].attribute = keptAttribute;
    if (target == VariableTarget::SystemMap || target == VariableTarget::WorkMap) {
        CheckAlarm();
        if (Member == MacroMember::SeicosT) {
            // SEICOS_T reselects the work system only for the external offset or the selected slot.
            if (target == VariableTarget::WorkMap && WorkIndex() > 0.0 && (slot == 1 || slot == WorkIndex()))
                SelectWorkCoordinate(nullptr, nullptr, 1, -1);
            return true;
        }
        // A changed work offset takes effect at once (Meldas keeps its work offsets in the system rows).
        const bool workOffset =
            target == VariableTarget::WorkMap || (IsMeldas(Member) && number >= 5201 && number <= 5326);
        if (workOffset && WorkIndex() > 0.0) SelectWorkCoordinate(nullptr, nullptr, 1, -1);
    }
    return true;
}

void MacroDialect::CheckAlarm() {
    CheckAlarmCell(Alarm3000, 3000, -2099);
    // SEICOS_T's second alarm variable, where the machine file enables it.
    if (Member == MacroMember::SeicosT && GetNcMachineSettings().stopOnAlarm3006)
        CheckAlarmCell(Alarm3006, 3006, -2098);
}

// An alarm number written into an alarm variable posts its message with the block and ends the run
// (and the restart scan with it); false while the cell holds no alarm.
bool MacroDialect::CheckAlarmCell(double& cell, long number, long code) {
    if (!(std::fabs(cell) >= 1e-10)) {
        if (std::isnan(cell)) cell = 0.0;
        return false;
    }
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    // SEICOS_T quotes the block alone.
    if (Member != MacroMember::SeicosT) {
        wchar_t text[65];
        FormatWideString(text, 65, L":#%ld=%lf", number, cell);
        std::wstring words = GetMessageWordText() + text;
        if (words.size() > 512) words.resize(512);
        SetMessageWordText(words);
    }
    PostNcMessage(code, 0, Place, 0);
    cell = 0.0;
    StopForProgramAlarm();
    return true;
}

wchar_t* MacroDialect::ParseStatement(wchar_t* text, NcStatementResult* result, int scaleFlag) {
    if (result) result->code = 0;
    if (text == nullptr || result == nullptr) return text;
    const wchar_t c0 = text[0];
    const bool valueStart = c0 == static_cast<wchar_t>(Prefix) || c0 == L'[';
    const bool m2a = Member == MacroMember::MeldasM2A;
    bool candidate = valueStart;
    if (!candidate) {
        if (IsMeldas(Member))
            candidate = IsStatementPair(text);
        else
            candidate = IsCapital(c0) && IsCapital(text[1]);
    }
    const std::wstring& pnum = GetNcProgramNaming().pnumAddress;
    const wchar_t programLetter = pnum.empty() ? L'O' : pnum[0];
    if (m2a && !candidate)
        candidate = c0 == L'(' || c0 == programLetter || (c0 == L'O' && text[1] == L'.');
    // A D word whose value is a variable.
    if (m2a && c0 == L'D' && text[1] == static_cast<wchar_t>(Prefix)) return text;
    if (!candidate) return text;
    const int length = MeasureStatement(text, result, Place);
    if (result->code == 6000) return text + length;
    if (Member == MacroMember::SeicosT) {
        bool handled = false;
        wchar_t* end = ParseSeicosStatement(text, result, scaleFlag, handled);
        if (handled) return end;
    }
    if (m2a) {
        bool handled = false;
        wchar_t* end = ParseM2AStatement(text, result, scaleFlag, length, handled);
        if (handled) return end;
    }
    if (const MacroWordEntry* k = FindMacroKeyword(text)) {
        // GON, GOF, HON and HOF take the rest of the block and do nothing.
        if (k->code >= 195 && k->code <= 198) {
            result->code = IsSilentRun() ? 0 : 4;
            return text + (length > 0 ? length - 1 : 0);
        }
        return ParseKeywordStatement(text, k->code, k->length, result);
    }
    if (!valueStart) return text;
    if (Member == MacroMember::MeldasM2A && BlockHasG22(text)) return ParseVariableList(text, result);
    return ParseAssignment(text, result, scaleFlag);
}

wchar_t* MacroDialect::ParseM2AStatement(wchar_t* text, NcStatementResult* result, int scaleFlag, int length,
                                         bool& handled) {
    handled = true;
    const wchar_t c0 = text[0];
    if (c0 == L'O' && text[1] == L'.') {
        result->code = 4;
        return SkipComment(text, length);
    }
    if (FindMacroKeyword(text) != nullptr) {
        handled = false;
        return text;
    }
    if (c0 == L'(') {
        if (text[1] != L'O' && text[1] != L'/' && text[1] != L',') return text;
        result->code = 4;
        return SkipComment(text, length);
    }
    const std::wstring& pnum = GetNcProgramNaming().pnumAddress;
    const wchar_t programLetter = pnum.empty() ? L'O' : pnum[0];
    if (c0 == programLetter && c0 != static_cast<wchar_t>(Prefix)) {
        const wchar_t before = text[-1];
        if (!(before == 0 || IsBlockEnd(before)) || !IsDigit(text[1])) return text;
        double number = 0.0;
        int i = 1;
        while (IsDigit(text[i]) && i < 16)
            number = number * 10.0 + (text[i++] - L'0');
        if (programLetter >= 32 && programLetter <= 90) {
            NcWordSlot& slot = GetNcWordTable().slots[NcWordSlotIndex(programLetter)];
            if (slot.setMark == 0) NoteSetSlot(&slot);
            slot.setMark = 1;
            slot.value = number;
        }
        if (GetNcRunState().RunMode != 1204)
            if (DialectEvaluator e = GetControllerSelection().installedEvaluator) {
                NcAddressGroup group;
                group.letter = programLetter;
                e(6010, nullptr, nullptr, 0, &group, nullptr, nullptr);
            }
        result->code = 0;
        return text + length;
    }
    if (c0 == L'D' && static_cast<wchar_t>(Prefix) == L'D' && scaleFlag == 0) {
        if (BlockHasG22(text)) return ParseVariableList(text, result);
        // "D" variables are assigned with "/" where nothing but numbers and D words lead the block.
        const wchar_t* start = text;
        while (start > GetNcTextBuffer().Data() && start[-1] != 0 && !IsBlockEnd(start[-1]))
            --start;
        for (const wchar_t* p = start; p < text; ++p)
            if (std::wcschr(L" 0123456789*+-./=D", *p) == nullptr) return text;
        wchar_t copy[kStatementMax + 1];
        for (int i = 0; i < length; ++i)
            copy[i] = text[i] == L'/' ? L'=' : text[i];
        copy[length] = 0;
        wchar_t* end = ParseAssignment(copy, result, scaleFlag);
        return text + (end - copy);
    }
    handled = false;
    return text;
}

// G22's list of settings: "#n=v" or "Dn/v" pairs of plain numbers, no expressions.
wchar_t* MacroDialect::ParseVariableList(wchar_t* text, NcStatementResult* result) {
    result->code = 0;
    long variable = -1;
    double number = 0.0, fraction = 0.0, sign = 1.0;
    bool inValue = false;
    const auto store = [&] {
        if (inValue && variable > 0 && std::isfinite(number)) {
            vardats v;
            v.state = 1;
            v.value = sign * number;
            SetVariable(&v, variable);
        }
        variable = -1;
        number = fraction = 0.0;
        sign = 1.0;
        inValue = false;
    };
    for (int i = 0;; ++i) {
        const wchar_t c = text[i];
        if (c == L'#' || c == L'D') {
            store();
        } else if (IsDigit(c)) {
            if (fraction > 0.0) {
                number += (c - L'0') * fraction;
                fraction *= 0.1;
            } else {
                number = number * 10.0 + (c - L'0');
            }
        } else if (c == L'.') {
            fraction = 0.1;
        } else if (c == L'/' || c == L'=') {
            variable = number >= 1.0 && number <= 1e9 ? static_cast<long>(number) : -1;
            number = fraction = 0.0;
            sign = 1.0;
            inValue = true;
        } else if (c == L'+' || c == L'-') {
            sign = c == L'-' ? -1.0 : 1.0;
        } else if (c != L' ' && c != L'\t') {
            store();
            return text + i;
        }
    }
}
