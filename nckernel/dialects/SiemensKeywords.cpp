// Keyword statements of the Siemens dialect that need no cycle machinery (the TRANS/ATRANS and
// ROT/AROT frames, CALL, MCALL, DIAMON/DIAMOF, SUPA and the statements the simulation passes over),
// the calls of subprograms by name and their ends.

#include "nckernel/dialects/SiemensDialect.h"
#include "nckernel/dialects/LocalShift.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/FrameRotation.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/RadiusComp.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

enum KeywordCode : int {
    kCycle = 1,
    kTrafoof = 2,
    kCompof = 3,
    kSupa = 4,
    kTraori = 5,
    kTrans = 6,
    kAtrans = 7,
    kRots = 8,
    kArots = 9,
    kRot = 10,
    kArot = 11,
    kFgroup = 12,
    kDiamof = 13,
    kDiamon = 14,
    kMcall = 15,
    kCall = 16,
    kMsg = 17,
    kSetal = 18,
    kSoft = 19,
    kHoles = 20,
};

struct KeywordRow {
    const wchar_t* keyword;
    int code;
};
// Matched as prefixes in this order (AROTS and ROTS before AROT and ROT).
const KeywordRow kKeywordRows[] = {{L"TRAFOOF", kTrafoof}, {L"FGROUP", kFgroup}, {L"DIAMOF", kDiamof},
                                   {L"DIAMON", kDiamon},   {L"COMPOF", kCompof}, {L"TRAORI", kTraori},
                                   {L"ATRANS", kAtrans},   {L"TRANS", kTrans},
                                   {L"CYCLE", kCycle},   {L"AROTS", kArots},   {L"MCALL", kMcall},
                                   {L"SETAL", kSetal},   {L"HOLES", kHoles},   {L"SOFT", kSoft},
                                   {L"SUPA", kSupa},     {L"ROTS", kRots},     {L"AROT", kArot},
                                   {L"CALL", kCall},     {L"ROT", kRot},       {L"MSG", kMsg}};

// The frame a statement asks for, emitted at block preparation once the block's axis words are read.
constexpr int kFrameCancel = 1;
constexpr int kFrameTranslation = 2;
constexpr int kFramePlaneAngles = 4; // ROTS, AROTS
constexpr int kFrameAngles = 8;      // ROT, AROT
struct FrameStatementState {
    int mode = 0;
    int16_t additive = 0;
};
FrameStatementState g_frame;
// The number of a block read ahead whose statement waits for the block's turn, -1 for none.
int32_t g_deferredBlock = -1;
// A rotation of the frame statements is in force (not the swivelled plane of CYCLE800).
bool g_frameRotated = false;

struct ModalCall {
    int kind = 0; // 1 subprogram by name, 2 cycle statement
    std::wstring text;
    bool active = false;
};
ModalCall g_modal;

// The program level and block of the last end deferred to the end of its block.
struct DeferredEnd {
    int depth = 0;
    int32_t block = -1;
    int waiting = 0; // the level whose end follows the return of the call its block's move made
};
DeferredEnd g_deferredEnd;

// The operand's words joined; a text value of the joined words replaces them, and a name L<digits>
// is cut at its first ".".
std::wstring ResolveCallName(const std::wstring& operand) {
    std::wstring joined;
    for (const std::wstring& w : SplitStatementWords(operand, SiemensCommentMark()))
        joined += w;
    joined.resize(std::min<size_t>(joined.size(), 511));
    const SiemensValue v = EvaluateSiemensExpression(joined);
    if (v.type == 2) joined = v.text;
    if (joined.size() >= 2 && joined[0] == L'L' && joined[1] >= L'0' && joined[1] <= L'9') {
        const size_t dot = joined.find(L'.');
        if (dot != std::wstring::npos) joined.resize(dot);
    }
    return joined;
}

// Read ahead for the compensation, a frame, the orientation transformation, the diameter
// programming or a modal call would switch before the moves in front of it are cut (the move in
// front would make the call, or no longer make it), and the look-ahead gives the word table back
// afterwards, the X word's diameter mark with it: the whole block is passed over now and kept for
// its turn.
bool DeferredToItsTurn(int32_t& result) {
    if (GetNcRunState().RunMode != 1204) return false;
    g_deferredBlock = GetRunControlState().currentBlockNumber;
    result = 0;
    return true;
}

bool EnteredByModalCall(int depth) {
    return depth > 0 && GetCallStackState().levels[depth - 1].modalKind == 4;
}

bool IsNameLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
}

} // namespace

int FindSiemensKeyword(const std::wstring& text, int* length) {
    for (const KeywordRow& row : kKeywordRows) {
        const size_t n = std::wcslen(row.keyword);
        if (text.compare(0, n, row.keyword) != 0) continue;
        // A word that goes on in letters past a frame keyword (TRANSMIT, ROTATE) is another command:
        // taken for the frame statement it would cancel the frame in force. An axis word may follow
        // the keyword directly (ROTZ45).
        const bool frameRow = row.code >= kTrans && row.code <= kArot;
        if (frameRow && text.size() > n + 1 && IsNameLetter(text[n]) && IsNameLetter(text[n + 1])) continue;
        if (length != nullptr) *length = static_cast<int>(n);
        return row.code;
    }
    return 0;
}

void SetFrameMode(int code) {
    g_frame.mode = code == kTrafoof                      ? kFrameCancel
                   : code == kTrans || code == kAtrans   ? kFrameTranslation
                   : code == kRots || code == kArots     ? kFramePlaneAngles
                   : code == kRot || code == kArot       ? kFrameAngles
                                                         : 0;
    g_frame.additive = code == kAtrans || code == kArots || code == kArot ? 1 : 0;
}

int RunSiemensKeywordStatement(int code, int keywordLength, const std::wstring& text, int32_t& result) {
    const int whole = static_cast<int>(text.size());
    const std::wstring operand = text.substr(static_cast<size_t>(keywordLength));
    switch (code) {
    case kCycle:
        RunCycleStatement(text, result);
        return whole;
    case kHoles:
        result = 10;
        RunHolesStatement(text);
        return whole;
    case kSupa:
        result = 16;
        return keywordLength - 1;
    case kTrans:
    case kAtrans:
    case kRot:
    case kArot:
    case kRots:
    case kArots:
        // Read ahead for the compensation or a corner the statement is taken with its words, so that
        // the moves after it are read in its frame; its block is still kept for its turn.
        if (ReadAheadTakesFrames()) {
            SetFrameMode(code);
            result = 6000;
            return keywordLength;
        }
        if (DeferredToItsTurn(result)) return whole;
        SetFrameMode(code);
        result = 6000;
        return keywordLength;
    case kTrafoof:
        if (DeferredToItsTurn(result)) {
            // The blocks read ahead after it read their words as the block's turn will leave them.
            NoteSiemensOrientationReadAhead(false);
            return whole;
        }
        EndSiemensOrientation();
        SetFrameMode(code);
        result = 10;
        return whole;
    case kTraori:
        if (DeferredToItsTurn(result)) {
            // The blocks read ahead after it read their orientation words as such.
            NoteSiemensOrientationReadAhead(true);
            return whole;
        }
        StartSiemensOrientation();
        return whole;
    case kDiamof:
    case kDiamon: {
        if (DeferredToItsTurn(result)) return whole;
        uint8_t& flags = GetNcWordTable().slots[NcWordSlotIndex(L'X')].flags;
        flags = code == kDiamon ? static_cast<uint8_t>(flags | 1u) : static_cast<uint8_t>(flags & ~1u);
        result = 6000;
        return whole;
    }
    case kCall:
        result = 6000;
        CallSubprogramByName(ResolveCallName(operand), 1, 1);
        return whole;
    case kMcall: {
        if (DeferredToItsTurn(result)) return whole;
        result = 6000;
        const std::vector<std::wstring> words = SplitStatementWords(operand, SiemensCommentMark());
        if (words.empty()) {
            g_modal = ModalCall{};
            return whole;
        }
        // A cycle is CYCLE and its number; CYCLE_PREP and the like are programs.
        const std::wstring& first = words[0];
        if (FindSiemensKeyword(first) == kCycle && first.size() > 5 && std::iswdigit(first[5])) {
            g_modal.kind = 2;
            g_modal.text = operand.substr(operand.find_first_not_of(L" \t"));
        } else {
            g_modal.kind = 1;
            g_modal.text = ResolveCallName(operand);
        }
        g_modal.text.resize(std::min<size_t>(g_modal.text.size(), 511));
        g_modal.active = true;
        return whole;
    }
    default:
        // Statements the simulation passes over: the rest of the block goes with them.
        result = 0;
        return whole;
    }
}

long CallSubprogramByName(const std::wstring& raw, int flags, long count) {
    std::wstring name = raw.substr(0, raw.find(L'('));
    name.resize(std::min<size_t>(name.size(), 63));
    IndexSiemensProgram();
    bool found = false;
    for (const SiemensLabel& h : GetSiemensState().headers)
        found = found || h.name == name;
    if (!found || count < 0) {
        PostSiemensMessage(-2512, 0x10001B5, name);
        return -1;
    }
    if (GetNcInterpreterState().traceMode == 2) TraceCurrentBlock();
    CallWord program;
    program.present = 1;
    std::wcsncpy(program.name, name.c_str(), 63);
    CallWord repeat;
    if (count > 0) {
        repeat.present = 1;
        repeat.value = static_cast<double>(count);
    }
    if (CallSubprogram(0, flags, CallCode{}, program, repeat) != 0) return -1;
    SaveLocalVariables();
    return 0;
}

namespace {

// A subprogram end with no caller ends the run; reached in a program other than the one started,
// the dialect reports it.
void EndMainProgram() {
    GetRunControlState().stopRequest = 1;
    NoteMainProgramEnd();
    const NcProgramNaming& naming = GetNcProgramNaming();
    const bool started = naming.namingMode != 0 ? naming.programName == naming.startName
                                                : std::fabs(naming.programNumber - naming.startNumber) <= 1e-4 ||
                                                      naming.startNumber == -999999.999999;
    if (!started) PostSiemensMessage(-2510, kSiemensOrigin);
}

} // namespace

void EndSiemensSubprogram() {
    const int entered = GetCallDepth();
    const bool modal = EnteredByModalCall(entered);
    const int32_t block = GetRunControlState().blockCounter;
    CallStackState& calls = GetCallStackState();
    // The block's move made a modal call the program installed: the deferred end is not that
    // call's program's; it follows that program's return.
    if (g_deferredEnd.block == block && entered > g_deferredEnd.depth && g_deferredEnd.depth < kCallLevels &&
        calls.levels[g_deferredEnd.depth].returnPending != 0) {
        g_deferredEnd.block = -1;
        g_deferredEnd.waiting = g_deferredEnd.depth;
        return;
    }
    // The end of a program the modal call made waits for the end of its block: returned at once, the
    // block's move would run in the caller and make the modal call again.
    if (modal && entered < kCallLevels) {
        CallLevel& own = calls.levels[entered];
        if (own.returnPending == 0) {
            own.returnPending = 1;
            GetBlockStepState().postBlockHook = OnCmd_END_SUBPRO_M99;
            g_deferredEnd.depth = entered;
            g_deferredEnd.block = block;
            return;
        }
        own.returnPending = 0;
    }
    if (entered < 1) {
        EndMainProgram();
        return;
    }
    // The program's structures end with it: left open by a return from inside them, they would
    // fill the level for the programs called at its depth later.
    if (entered >= 1) GetSiemensState().levels[std::min(entered, kSiemensControlLevels - 1)].count = 0;
    if (ReturnFromSubprogram() != 0 || entered < 1) return;
    const int back = GetCallDepth();
    CallLevel& level = calls.levels[back];
    if (--level.repeatCount > 0) {
        if (CountSiemensJump()) CallSubprogram(2, 0, level.code, CallWord{}, CallWord{});
        return;
    }
    RestoreLocalVariables();
    // The modal call waits for the next move again.
    if (modal && g_modal.kind != 0) g_modal.active = true;
    // The end the level recorded is made now.
    if (g_deferredEnd.waiting > 0 && back == g_deferredEnd.waiting && level.returnPending != 0) {
        g_deferredEnd.waiting = 0;
        EndSiemensSubprogram();
    }
}

void RunSiemensModalCall() {
    if (g_modal.active && g_modal.kind == 1 && GetNcRunState().RunMode != 1204) {
        g_modal.active = false;
        // A program that is not there ends the modal call (its message is posted once).
        if (CallSubprogramByName(g_modal.text, 5, 1) != 0) g_modal = ModalCall{};
    } else if (g_modal.active && g_modal.kind == 2 && GetNcRunState().RunMode != 1204) {
        // Inactive while the cycle drills: its own moves make no call.
        g_modal.active = false;
        int32_t result = 0;
        RunCycleStatement(g_modal.text, result);
        RunDrillingCycle();
        g_modal.active = true;
    }
    GetBlockStepState().motionPresent = 1;
}

void ResetSiemensKeywords() {
    g_modal = ModalCall{};
    g_deferredEnd = DeferredEnd{};
    g_frame = FrameStatementState{};
    g_deferredBlock = -1;
    g_frameRotated = false;
}

namespace {

// ROT and AROT (plane 0): RPL= (read as the L word) turns about the active plane's normal, otherwise
// the Z, Y and X words give the angles about those axes, Z outermost. ROTS and AROTS (plane 1): the
// plane's two axis words give its two solid angles. The block's X, Y and Z are the statement's
// arguments, never a move; a statement without angles cancels the rotation.
void EmitPendingRotation(bool solid, bool additive) {
    double word[3] = {};
    bool given = false;
    for (int i = 0; i < 3; ++i) {
        if (!HasWord(L"XYZ"[i])) continue;
        word[i] = WordValue(L"XYZ"[i]);
        given = true;
    }
    ConsumeWords(L"XYZ");
    const int plane = ActivePlane();
    if (solid) {
        if (!given) {
            CancelFrameMirrorRotation();
            g_frameRotated = false;
        } else if (plane == 11) {
            EmitFrameRotationByAngles(additive, word[2], word[0], 0, 1, 58, 56, 57);
            g_frameRotated = true;
        } else if (plane == 13) {
            EmitFrameRotationByAngles(additive, word[1], word[2], 0, 1, 57, 58, 56);
            g_frameRotated = true;
        } else {
            EmitFrameRotationByAngles(additive, word[0], word[1], 0, 1, 56, 57, 58);
            g_frameRotated = true;
        }
        return;
    }
    if (HasWord(L'L')) {
        const double angle = WordValue(L'L');
        ConsumeWords(L"L");
        const int axis = plane == 11 ? 57 : plane == 13 ? 56 : 58;
        EmitFrameRotationByAngles(additive, angle, 0, 0, 0, axis, 0, 0);
        g_frameRotated = true;
    } else if (given) {
        EmitFrameRotationByAngles(additive, word[2], word[1], word[0], 0, 58, 57, 56);
        g_frameRotated = true;
    } else {
        CancelFrameMirrorRotation();
        g_frameRotated = false;
    }
}

} // namespace

namespace {

// The translation of the frame ends, the tool staying where it is; the block's X, Y and Z (the
// arguments of a rotation) are kept for the statement.
void EndFrameTranslation() {
    const double* local = GetCoordinateState().LocalOffset;
    if (local[0] == 0.0 && local[1] == 0.0 && local[2] == 0.0) return;
    NcWordTable& table = GetNcWordTable();
    NcWordSlot kept[3];
    for (int i = 0; i < 3; ++i) {
        NcWordSlot& slot = table.slots[NcWordSlotIndex(L"XYZ"[i])];
        kept[i] = slot;
        slot.value = 0.0;
        slot.setMark = 1;
        slot.decimalPoint = 1;
        NoteSetSlot(&slot);
    }
    SelectLocalShiftKeepingTool();
    for (int i = 0; i < 3; ++i)
        table.slots[NcWordSlotIndex(L"XYZ"[i])] = kept[i];
}

void ApplyFrameStatement(const FrameStatementState& frame);

} // namespace

void EmitPendingFrame() {
    if (g_deferredBlock >= 0) {
        if (g_deferredBlock == GetRunControlState().currentBlockNumber && GetNcRunState().RunMode == 1204)
            GetBlockStepState().blockFlags |= 0x10;
        g_deferredBlock = -1;
    }
    FrameStatementState frame = g_frame;
    g_frame = FrameStatementState{};
    if (frame.mode == 0) return;
    if (GetNcRunState().RunMode == 1204) {
        // Only the compensation's look-ahead takes a frame statement ahead of its turn; the state it
        // changes goes back when the look-ahead ends, this flag at once.
        GetBlockStepState().blockFlags |= 0x20;
        const bool rotated = g_frameRotated;
        TakeFrameStatementAhead([](void* f) { ApplyFrameStatement(*static_cast<FrameStatementState*>(f)); },
                                &frame);
        g_frameRotated = rotated;
        return;
    }
    ApplyFrameStatement(frame);
}

namespace {

void ApplyFrameStatement(const FrameStatementState& frame) {
    if (frame.mode & (kFramePlaneAngles | kFrameAngles)) {
        // ROT and ROTS replace the whole frame, its translation too (AROT and AROTS add to it).
        if (!frame.additive) EndFrameTranslation();
        EmitPendingRotation((frame.mode & kFramePlaneAngles) != 0, frame.additive != 0);
    }
    if (frame.mode & kFrameCancel) {
        CancelFrameMirrorRotation();
        g_frameRotated = false;
    }
    if (!(frame.mode & kFrameTranslation)) return;
    // The program zero moves by the block's X, Y and Z (0 where not written); ATRANS adds to the
    // translation in force, TRANS replaces it, and TRANS without words cancels the whole frame.
    // The tool stays.
    NcWordTable& table = GetNcWordTable();
    const double* local = GetCoordinateState().LocalOffset;
    bool given = false;
    double shift[3] = {};
    for (int i = 0; i < 3; ++i) {
        const NcWordSlot& slot = table.slots[NcWordSlotIndex(L"XYZ"[i])];
        given = given || slot.setMark != 0;
        shift[i] = slot.setMark != 0 ? slot.value : 0.0;
    }
    if (frame.additive) {
        // ATRANS shifts along the axes of the frame in force, turned by its rotation: in machine
        // directions its vector joins the program zero to the program point it names.
        double zero[3], end[3];
        ProgramToMachinePosition(0.0, 0.0, 0.0, zero, nullptr, nullptr);
        ProgramToMachinePosition(shift[0], shift[1], shift[2], end, nullptr, nullptr);
        for (int i = 0; i < 3; ++i)
            shift[i] = end[i] - zero[i];
    }
    // TRANS replaces the whole frame: the rotation in force ends with it.
    if (!frame.additive && given && g_frameRotated && CurrentChannelState().rotationActive) {
        CancelFrameMirrorRotation();
        g_frameRotated = false;
    }
    for (int i = 0; i < 3; ++i) {
        NcWordSlot& slot = table.slots[NcWordSlotIndex(L"XYZ"[i])];
        slot.value = (frame.additive ? local[i] : 0.0) + shift[i];
        slot.setMark = 1;
        slot.decimalPoint = 1;
        NoteSetSlot(&slot);
    }
    SelectLocalShiftKeepingTool();
    if (!given) {
        CancelFrameMirrorRotation();
        g_frameRotated = false;
    }
}

} // namespace
