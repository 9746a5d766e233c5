// The Heidenhain evaluator: its events, set-up and reset, its own block step, the block splitter and
// the keyword table.

#include "nckernel/dialects/DialectChars.h"
#include "nckernel/dialects/HeidenhainDialect.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/ParameterFormula.h"
#include "nckernel/interp/ProgramLabels.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <string>

namespace {

using dialectchars::IsDigit;

HeidenhainState g_state;
HeidenhainToolCall g_toolCall;
HeidenhainWordBuffer g_words;

int Accept(int) {
    return 0;
}

void ResetPlaneMatrix() {
    HeidenhainState& s = g_state;
    std::memset(&s.plane, 0, sizeof s.plane);
    for (int i = 0; i < 4; ++i)
        s.plane.m[i][i] = 1.0;
    s.planeInverse = s.plane;
}

// The XY plane as a G17 selects it, unless the look-ahead reads the block or it is active already.
void SelectXyPlane() {
    if (RunMode() != 1204 && ActivePlane() != 10) SelectPlane(10, HeidenhainAddress(L'G'), HeidenhainCommand(17));
    CyclePlaneCode() = 58;
}

void NameWorkCoordinates() {
    WorkCoordEntry* table = WorkCoordinateTable();
    for (int i = 0; i < kWorkCoordCount - 1; ++i)
        std::swprintf(table[i].name, 16, L"%3d", i);
    std::wcscpy(table[kWorkCoordCount - 1].name, L"EXOFS");
}

void SetUp() {
    HeidenhainState& s = g_state;
    const uint8_t tcp = s.toolCentrePoint;
    s = HeidenhainState{};
    s.toolCentrePoint = tcp;
    s.keywordRow = -1;
    GetControllerSelection().blockCallback = ExecHeidenhainBlock;
    // Work selections and changes reach the dialect as events 7014 and 7013.
    SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});
    GetNcProgramNaming().namingMode = 1;
    SelectXyPlane();
    ResetPlaneMatrix();
    ResetHeidenhainToolCall();
    s.toolAxisWord = 58;
    NameWorkCoordinates();
    ResetFormulaEngine();
    ResetHeidenhainCycles();
    ResetHeidenhainStatements();
}

void Reset() {
    HeidenhainState& s = g_state;
    ResetHeidenhainCallStack();
    s.calledTool = 0.0;
    for (double& a : s.planeAngles)
        a = 0.0;
    s.toolCalled = 0;
    s.cornerKind = 0;
    s.tangentKnown = 0;
    s.openCycle = 0;
    s.openPattern = 0;
    s.planeChanged = 0;
    s.toolCentrePoint = 0;
    SelectXyPlane();
    ResetPlaneMatrix();
    s.toolAxisWord = 58;
    ResetHeidenhainToolCall();
    FormulaReset();
    ResetHeidenhainCycles();
    ResetHeidenhainStatements();
}

void Terminate() {
    FreeParameters();
    FreeHeidenhainProgramIndex();
    ResetHeidenhainCallStack();
    ResetHeidenhainCycles();
}

// Cutter offset n of the block's word of the address letter, plus the tool call's DR.
void AnswerDiameterOffset(NcAddressGroup* group, void* data) {
    if (group == nullptr || data == nullptr) return;
    const int index = NcWordSlotIndex(group->letter);
    if (index < 0) return;
    const double value = GetNcWordTable().slots[index].value;
    if (!(value >= 1.0 && value < 10000.0)) return;
    const int n = static_cast<int>(value);
    vardats& out = *static_cast<vardats*>(data);
    const ToolOffsetTable& t = DiameterOffsetTable();
    out.state = 1;
    out.value = g_toolCall.dr + t.geometry[n - 1] + t.wear[n - 1];
}

// G or M code bound to a program label in the machine definition's code-value table.
void CallLabelByCode(NcAddressGroup* group, NcCommandDef* def) {
    if (group == nullptr || def == nullptr) return;
    const GmCallEntry* code = nullptr;
    for (const GmCallEntry& e : GetNcMachineSettings().gmCalls)
        if (e.letter == group->letter && e.number == def->value) {
            code = &e;
            break;
        }
    if (code == nullptr) return;
    if (JumpToLabel(code->program.c_str(), CurrentHeidenhainBlockPosition(), NextBlockPosition()) == 0) return;
    SetMessageWord(CurrentHeidenhainBlockPosition());
    SetMessageWordText(GetMessageWordText() + L":" + code->program);
    PostNcMessage(-2512, 0, 0, 0x4000020);
}

} // namespace

const HeidenhainKeyword HeidenhainKeywordTable[kHeidenhainKeywordRows + 1] = {
    {L"L", OnHeidenhainL, 0x10},
    {L"CC", OnHeidenhainCC, 0x10},
    {L"CYCL", OnHeidenhainCYCL, 0x10},
    {L"C", OnHeidenhainC, 0x10},
    {L"CR", OnHeidenhainCR, 0x10},
    {L"CT", OnHeidenhainCT, 0x10},
    {L"LN", OnHeidenhainLN, 0x10},
    {L"LP", OnHeidenhainLP, 0x10},
    {L"CP", OnHeidenhainCP, 0x10},
    {L"CTP", OnHeidenhainCTP, 0x10},
    {L"BEGIN", OnHeidenhainStructure, 0x10},
    {L"END", OnHeidenhainStructure, 0x10},
    {L"BLK", Accept, 0x10},
    {L"TOOL", OnHeidenhainTOOL, 0x10},
    {L"CALL", OnHeidenhainStructure, 0x10},
    {L"LBL", OnHeidenhainStructure, 0x10},
    {L"PLANE", OnHeidenhainPLANE, 0x10},
    {L"PATTERN", OnHeidenhainPATTERN, 0x10},
    {L"FN", OnHeidenhainFN, 0},
    {L"CHF", OnHeidenhainCorner, 0x10},
    {L"RND", OnHeidenhainCorner, 0x10},
    {L"APPR", OnHeidenhainAPPR, 0x10},
    {L"DEP", OnHeidenhainDEP, 0x10},
    {L"TCPM", nullptr, 0},
    {nullptr, nullptr, 0},
};

HeidenhainState& GetHeidenhainState() {
    return g_state;
}

HeidenhainToolCall& GetHeidenhainToolCall() {
    return g_toolCall;
}

HeidenhainWordBuffer& GetHeidenhainWords() {
    return g_words;
}

int64_t CurrentHeidenhainBlockPosition() {
    const NcTextBuffer& b = GetNcTextBuffer();
    const wchar_t* text = g_state.blockText;
    if (text != nullptr && text >= b.Data() && text < b.Data() + b.Capacity()) return text - b.Data();
    return b.currentBlockPos;
}

int64_t NextBlockPosition() {
    return NextBlockPositionAfter(CurrentHeidenhainBlockPosition());
}

int SplitHeidenhainBlock(HeidenhainWordBuffer& buffer, const wchar_t* text) {
    // Every word is read as a terminated string: emptying each slot clears the buffer.
    for (auto& w : buffer.words)
        w[0] = 0;
    buffer.count = 0;
    buffer.continued = 0;
    if (text == nullptr) return 0;
    // The line up to its first carriage return or line feed, tabs read as blanks.
    std::wstring line;
    for (const wchar_t* p = text; *p != 0 && *p != L'\r' && *p != L'\n'; ++p)
        line += *p == L'\t' ? L' ' : *p;
    enum class Mode { Blanks, Word, Quote, Comment } mode = Mode::Blanks;
    int word = 0, length = 0;
    bool commentWord = false;
    // Characters beyond a word's room or words beyond the buffer are dropped.
    const auto append = [&](wchar_t c) {
        if (word < kHeidenhainWords && length < kHeidenhainWordLength - 1) buffer.words[word][length++] = c;
    };
    const auto endWord = [&] {
        if (word < kHeidenhainWords) buffer.words[word][length] = 0;
        ++word;
        length = 0;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const wchar_t c = line[i];
        if (mode == Mode::Comment) {
            append(c);
            continue;
        }
        if (mode == Mode::Quote) {
            if (c == L'"') {
                endWord();
                mode = Mode::Blanks;
            } else {
                append(c);
            }
            continue;
        }
        if (mode == Mode::Blanks) {
            if (c == L' ') continue;
            mode = Mode::Word;
        }
        if (c == L'"') {
            mode = Mode::Quote;
        } else if (c == L' ') {
            endWord();
            mode = Mode::Blanks;
        } else if (c == L';') {
            if (length > 0) endWord();
            mode = Mode::Comment;
            commentWord = true;
            append(c);
        } else if (c == L'~') {
            if (length > 0) endWord();
            buffer.continued = 1;
            mode = Mode::Blanks;
            break;
        } else {
            append(c);
        }
    }
    if (word < kHeidenhainWords) buffer.words[word][length] = 0;
    const int stored = std::min(word + (length > 0 || commentWord ? 1 : 0), kHeidenhainWords);
    // A "~" closing the last word continues the block as well.
    for (int i = stored - 1; i >= 0; --i) {
        std::wstring w = buffer.words[i];
        while (!w.empty() && w.back() == L' ')
            w.pop_back();
        if (w.empty()) continue;
        if (w.back() == L'~') buffer.continued = 1;
        break;
    }
    int count = stored;
    if (commentWord && count > 0) --count; // the comment is stored, not counted
    while (count > 0 && buffer.words[count - 1][0] == 0)
        --count;
    buffer.count = count;
    return count > 0 ? 1 : 0;
}

int FindHeidenhainKeyword(int first) {
    if (first < 0 || first >= g_words.count) return -1;
    for (int row = 0; HeidenhainKeywordTable[row].keyword != nullptr; ++row)
        if (std::wcscmp(HeidenhainKeywordTable[row].keyword, g_words.words[first]) == 0) return row;
    return -1;
}

namespace {

// What a block read ahead leaves for the next one read ahead.
struct LookAheadCarry {
    bool valid = false;
    int32_t number = 0;
    double pole[3] = {};
    double polarRadius = 0.0, polarAngle = 0.0;
    int16_t polarNegative = 0;
    tagSLm4x4s plane{}, planeInverse{};
    int16_t tangentKnown = 0;
    double tangent[3] = {};
    void Take(const HeidenhainState& s) {
        std::copy_n(s.pole, 3, pole);
        polarRadius = s.polarRadius;
        polarAngle = s.polarAngle;
        polarNegative = s.polarNegative;
        plane = s.plane;
        planeInverse = s.planeInverse;
        tangentKnown = s.tangentKnown;
        std::copy_n(s.tangent, 3, tangent);
    }
    void Put(HeidenhainState& s) const {
        std::copy_n(pole, 3, s.pole);
        s.polarRadius = polarRadius;
        s.polarAngle = polarAngle;
        s.polarNegative = polarNegative;
        s.plane = plane;
        s.planeInverse = planeInverse;
        s.tangentKnown = tangentKnown;
        std::copy_n(tangent, 3, s.tangent);
    }
};

LookAheadCarry g_carry;

// A block read ahead (for the compensation) runs inside the move of the block being executed: it
// must leave that block's words, flags and pending change as they were, and must not count its
// incremental polar angle twice (it runs again when its turn comes). The blocks of one reading
// ahead follow one another, though: the pole, the polar values, the working plane and the last
// element's direction a block there leaves are where the next block read ahead starts from, so
// that a polar or tangential move after a CC block is read about its new pole.
class LookAheadGuard {
public:
    LookAheadGuard() : m_active(RunMode() == 1204) {
        if (!m_active) {
            // A block running in its turn ends any reading ahead before it.
            g_carry.valid = false;
            return;
        }
        if (!m_saved) m_saved = std::make_unique<Saved>();
        m_saved->state = g_state;
        m_saved->words = g_words;
        m_saved->toolCall = g_toolCall;
        m_saved->pending = GetToolSelectionState().PendingToolCall;
        // A reading ahead starts again after the running block: only the block right after the
        // last one read continues it.
        m_number = GetRunControlState().currentBlockNumber;
        if (g_carry.valid && m_number == g_carry.number + 1) g_carry.Put(g_state);
    }
    ~LookAheadGuard() {
        if (!m_active) return;
        g_carry.Take(g_state);
        g_carry.number = m_number;
        g_carry.valid = true;
        g_state = m_saved->state;
        g_words = m_saved->words;
        g_toolCall = m_saved->toolCall;
        GetToolSelectionState().PendingToolCall = m_saved->pending;
    }
    LookAheadGuard(const LookAheadGuard&) = delete;
    LookAheadGuard& operator=(const LookAheadGuard&) = delete;

private:
    struct Saved {
        HeidenhainState state;
        HeidenhainWordBuffer words;
        HeidenhainToolCall toolCall;
        int16_t pending;
    };
    bool m_active;
    int32_t m_number = 0;
    static inline std::unique_ptr<Saved> m_saved;
};

} // namespace

wchar_t* ExecHeidenhainBlock(int32_t, wchar_t* text) {
    const LookAheadGuard guard;
    HeidenhainState& s = g_state;
    ClearHeidenhainWords();
    s.blockError = 0;
    s.keywordRow = -1;
    s.blockText = text;
    s.rapid = s.clockwise = s.m91 = s.m99 = 0;
    s.radiusWord = 0;
    GetToolSelectionState().PendingToolCall = 0;
    HeidenhainStatementRan() = false;
    int n = 0;
    if (text != nullptr)
        for (; n < kHeidenhainBlockLength - 1 && text[n] != 0 && !IsBlockEnd(text[n]); ++n)
            s.block[n] = text[n];
    s.block[n] = 0;
    if (!SplitHeidenhainBlock(g_words, s.block)) return text;
    const int first = IsDigit(g_words.words[0][0]) ? 1 : 0;
    // A structure line ("* - text") is a section heading: its text is not read as words, so that
    // an M, S or Q in the heading runs nothing. It is passed over like a comment.
    if (first < g_words.count && g_words.words[first][0] == L'*') return text;
    s.keywordRow = FindHeidenhainKeyword(first);
    // A CHF or RND block after a move cuts that move's corner; blocks read ahead keep what the
    // running block noted.
    s.cornerKind = 0;
    if (RunMode() != 1204 && s.keywordRow >= 0) NoteHeidenhainCornerRequest();
    BlockStepState& step = GetBlockStepState();
    if (s.keywordRow >= 0) {
        const HeidenhainKeyword& row = HeidenhainKeywordTable[s.keywordRow];
        if (row.handler == nullptr) {
            SetMessageWord(CurrentHeidenhainBlockPosition());
            if (RunMode() != 1205) PostNcMessage(-2004, 0, 0, 0x1000020);
            return text;
        }
        row.handler(first + 1);
        step.blockFlags |= row.flags;
    } else if (s.openCycle != 0) {
        ContinueHeidenhainCycle(first);
    } else if (s.openPattern >= 1 && s.openPattern <= 6) {
        ReadHeidenhainPatternBlock(first);
        step.blockFlags |= 0x10;
    } else if (s.openPattern > 6) {
        s.openPattern = 0;
        step.blockFlags |= 0x10;
    } else {
        ExecHeidenhainPlainBlock(first);
    }
    // A block read ahead is kept and runs in its turn, unless its statement ran already (used up).
    if (RunMode() == 1204) {
        if (HeidenhainStatementRan())
            step.blockFlags &= ~0x10u;
        else
            step.blockFlags |= 0x10;
    }
    if (DialectEvaluator e = GetControllerSelection().installedEvaluator)
        e(6002, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    return text;
}

int64_t HeidenhainEvaluator(uint64_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                            NcCommandDef* def, void*) {
    switch (static_cast<int32_t>(event)) {
    case 1:
        SetUp();
        return 0;
    case 0:
        Terminate();
        return 0;
    case -1:
        Reset();
        return 0;
    case 3:
    case 7005:
        if (data != nullptr) {
            vardats& v = *static_cast<vardats*>(data);
            v.state = 1;
            v.value = GetParameterValue(static_cast<long>(index));
        }
        return 0;
    case 6000:
        if (data != nullptr) static_cast<NcStatementResult*>(data)->code = 0;
        return reinterpret_cast<int64_t>(text);
    case 6002:
        NoteHeidenhainBlockMotion();
        // A change a binding deferred repeats the last TOOL CALL; before any, the kernel's own
        // pending change (the selected tool) is carried out.
        if ((GetToolSelectionState().PendingToolCall & 1) && RunMode() != 1204) {
            if (g_toolCall.toolGiven)
                ExecHeidenhainToolChange();
            else
                RunPendingToolCall();
        }
        GetToolSelectionState().PendingToolCall = 0;
        return 0;
    case 6062:
        CallLabelByCode(group, def);
        return 0;
    case 7011:
        AnswerDiameterOffset(group, data);
        return 0;
    case 7013:
        WorkIndex() = kWorkCoordCount - 1;
        return 0;
    case 7014:
        WorkIndex() = def != nullptr && def->value >= 0.0 && def->value < kWorkCoordCount ? def->value : -1.0;
        return 0;
    default:
        return 0;
    }
}
