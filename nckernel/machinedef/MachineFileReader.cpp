#include "nckernel/machinedef/MachineFileReader.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/TextScan.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/KernelServices.h"
#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/machinedef/MachineAxisLines.h"
#include "nckernel/machinedef/MachineFileNumbers.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/PointMarker.h"
#include "nckernel/views/StatusItems.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/machinedef/SpecialKeys.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/RotaryAxes.h"
#include "nckernel/motion/WordDuplication.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/WorkModels.h"

#include "common/QxFile.h"
#include "common/QxFilePath.h"
#include "cutsolid/slutil.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <memory>
#include <utility>

namespace {

NcMachineFileReader g_reader;

constexpr long kPlaceReader = 215;
constexpr long kPlaceOpen = 351;

long Origin(long place, long index) {
    return place | (index << 24);
}

bool StartsNoCase(const wchar_t* text, const wchar_t* prefix) {
    for (; *prefix != 0; ++text, ++prefix)
        if (std::towlower(*text) != std::towlower(*prefix)) return false;
    return true;
}

void SetOffending(const std::wstring& text, long origin) {
    g_reader.offendingText = text;
    g_reader.offendingOrigin = origin;
}

// Path kind 2 cleared after a failure: no path, the folder of the given one.
void ClearMachinePath(const wchar_t* path) {
    SetKernelPath(2, 0, L"", kPathSlot);
    SetKernelPath(2, 0, path != nullptr ? path : L"", kPathDeriveFolder);
}

// The 1-based line of the first NUL byte, or 0. A NUL never belongs in a machine file, and the text
// reader would drop it silently.
int32_t LineOfNul(const wchar_t* path) {
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    int32_t line = 1;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            if (buffer[i] == 0) return line;
            line += buffer[i] == '\n' ? 1 : 0;
        }
    }
    return 0;
}

// Reads the whole file as lines cut to 255 characters. 0, or -5.
long ReadLines(const wchar_t* path, std::vector<std::wstring>& lines) {
    CQxFile file;
    if (!file.OpenForRead(path)) return -5;
    std::wstring line;
    while (file.ReadLine(line)) {
        if (line.size() > kMachineLineLength) line.resize(kMachineLineLength);
        lines.push_back(line);
    }
    file.Close();
    return 0;
}

void CutOffMacroLibraries() {
    NcTextBuffer& b = GetNcTextBuffer();
    if (b.macroLibsAppended != 0 && b.mainEnd != kNoTextPos) {
        int64_t end = b.mainEnd;
        if (b.maclibSeparator && end > 1) --end;
        b.textEnd = end;
        b.mainEnd = end;
        b.text[static_cast<size_t>(end)] = 0;
        b.macroLibsAppended = 0;
    }
    ClearMacroLibraries();
}

// The macro-call words of the definitions of the call commands.
void RebuildMacroCallWords() {
    NcAddressTable& t = GetNcAddressTable();
    t.macroCallWords.clear();
    for (NcAddressGroup* g = t.groups; g != nullptr; g = g->next) {
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
            if (d->row < 0) continue;
            const bool call =
                RowUsesHandlerOf(d->row, L"CALL_SUBPRO_G65") || RowUsesHandlerOf(d->row, L"CALL_MODAL_G66") ||
                RowUsesHandlerOf(d->row, L"CALL_MODAL_G661") || RowUsesHandlerOf(d->row, L"CALLBYGM");
            if (!call) continue;
            const int32_t letter = g->letter - 32;
            auto it = std::find_if(t.macroCallWords.begin(), t.macroCallWords.end(),
                                   [letter](const auto& w) { return w.letter == letter; });
            if (it == t.macroCallWords.end())
                it = t.macroCallWords.insert(t.macroCallWords.begin(),
                                             NcAddressTable::MacroCallWord{letter, {}});
            const bool known = std::any_of(it->values.begin(), it->values.end(),
                                           [d](double v) { return std::fabs(v - d->value) <= 1e-10; });
            if (!known) it->values.insert(it->values.begin(), d->value);
        }
    }
}

void DeriveAddedAxisRapids() {
    NcMachineSettings& s = GetNcMachineSettings();
    if (s.rapidAddGiven) return;
    int k = 0;
    for (const NcAxisRecord& axis : GetNcMachineAxes().axes) {
        if (axis.letter == 0 || !axis.added || k >= 10) continue;
        const int which = axis.baseAxis == 56 || axis.baseAxis == 57 ? 0 : 1;
        s.addedAxisRapid[k++] = {s.rapidRate[which], s.rampTime[which], s.rampDistance[which]};
    }
}

// The table rotation-centre lines replace all three rotary centres, also those that axis-origin
// lines of this or an earlier file set.
void ApplyTableRotationCentres() {
    NcMachineSettings& s = GetNcMachineSettings();
    if (!s.tableCentreGiven) return;
    RotaryAxisCenters& c = GetRotaryAxisCenters();
    c = RotaryAxisCenters{};
    double* centres[3] = {c.a, c.b, c.c};
    for (int axis = 0; axis < 3; ++axis) {
        centres[axis][0] = s.tableCentre[axis].x;
        centres[axis][1] = s.tableCentre[axis].y;
        centres[axis][2] = s.tableCentre[axis].z;
    }
    NcMachineKeptSettings& k = GetNcMachineKeptSettings();
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < 2; ++i)
            k.axisOrigin[axis][i] = k.axisOriginBase[axis][i] = 0.0;
    s.tableCentreGiven = false;
}

// The block step checks the G and M codes of a block against the file's usable-code lists.
void InstallUsableCodes() {
    ClearAcceptedCodes();
    const NcMachineSettings& s = GetNcMachineSettings();
    for (const auto& [letter, list] : {std::pair{L'G', &s.usableG}, std::pair{L'M', &s.usableM}}) {
        if (list->empty()) continue;
        std::vector<double> lows, highs;
        for (const UsableCodeRange& r : *list) {
            lows.push_back(r.low);
            highs.push_back(r.high);
        }
        SetAcceptedCodes(letter, lows.data(), highs.data(), static_cast<int>(lows.size()));
    }
}

// The block step reads block text with the file's ignored, line-comment and optional-skip
// characters; without an optional-skip character from this or an earlier file it keeps its own.
void ApplyBlockCharacters() {
    BlockStepState& st = GetBlockStepState();
    const NcMachineSettings& s = GetNcMachineSettings();
    st.ignored = s.ignoredCharacter;
    st.lineComment = s.commentMark;
    if (const wchar_t skip = GetNcMachineKeptSettings().optionalSkipCharacter; skip != 0) st.optionalSkip = skip;
}

void ApplyTosnucPatternWords() {
    NcMachineSettings& s = GetNcMachineSettings();
    std::wstring& text = GetNcAddressTable().initialModalText;
    const bool noReturn = machineSwitches[31] != 0; // S5000_7
    const std::wstring& from = noReturn ? s.tosnucReturnWord : s.tosnucNoReturnWord;
    const std::wstring& to = noReturn ? s.tosnucNoReturnWord : s.tosnucReturnWord;
    if (!from.empty()) {
        const size_t at = text.find(from);
        if (at != std::wstring::npos) text.replace(at, from.size(), to);
    }
    s.tosnucReturnWord.clear();
    s.tosnucNoReturnWord.clear();
}

} // namespace

void ReportMachineFileMessage(long code, const wchar_t* word, long place) {
    SetMessageWordText(word != nullptr ? word : L"");
    SetMessageOrigin(Origin(place, 0));
    PostNcMessage(code, 0, 0, 0);
}

NcMachineFileReader& GetNcMachineFileReader() {
    return g_reader;
}

const wchar_t* MachineItem(int i) {
    if (i < 0 || i >= static_cast<int>(g_reader.items.size())) return L"";
    return g_reader.items[static_cast<size_t>(i)].c_str();
}

int MachineItemCount() {
    return static_cast<int>(g_reader.items.size());
}

int SplitMachineLine(const std::wstring& line) {
    g_reader.lineText = line;
    g_reader.items.clear();
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(0);
    // The tokenizer empties every item itself: one item table per thread, kept, since allocating and
    // zeroing 128 x 260 characters for every line cost most of a read.
    thread_local const std::unique_ptr<tagSLitem[]> items =
        std::make_unique_for_overwrite<tagSLitem[]>(SL_ITEM_COUNT);
    const int n = slGetItem(buffer.data(), items.get(), L'#');
    for (int i = 0; i < n; ++i)
        g_reader.items.emplace_back(items[i]);
    return n;
}

void ClearMachineFile() {
    GetNcMachineSettings().machineName.clear();
    CutOffMacroLibraries();
    SetKernelPath(6, 0, L"", kPathSlot);
    SetKernelPath(2, 0, L"", kPathSlot);
    SelectDefaultController();
    CncInitDialect();
    g_reader.generation = 0;
}

bool& MachineReadDefersWorkStocks() {
    static bool defer = true;
    return defer;
}

void ResetMachineDefaults() {
    SetOptVerifyStatus(1);
    ResetNcMachineSettings();
    ResetAxisDefinitions();
    NcAddressTable& address = GetNcAddressTable();
    address.initialModalText.clear();
    address.interpolationGroup = 0;
    address.cycleGroup = 0;
    LayOutWordChains(GetNcWordTable());
    CncTermDialect();
    ResetSimulationState();
    FreeCommandDefinitions();
    ResetMachineSettings();
    if (CWordDuplicationManager* m = GetWordDuplicationManager()) ClearWordDuplications(m->duplication);
    ResetChannelKinematics();
    ResetKinematicsForDefinition();
    // The offsets a program wrote (G10, wear) go: the tables mirror the tool list again.
    RefreshOffsetTables();
    DeleteToolDirectionOrientation();
    FreeRotaryAxes();
    ResetAxisValues();
    BuildCharClassTable();
    // The project option that clears the work offsets (setting group 17 bit 0x40): X to W of every
    // work coordinate go, names and per-axis values stay.
    if (GetNcKernelSettings().simFlags17 & 0x40)
        for (int i = 0; i < kWorkCoordCount; ++i)
            std::fill(std::begin(WorkCoordinateTable()[i].offset), std::end(WorkCoordinateTable()[i].offset), 0.0);
    CutOffMacroLibraries();
    FreeProgramIndex();
    RunRowHandlerWithoutWord(L"SELECT_XYPLANE");
    DncWordTable& dnc = GetDncWordTable();
    dnc = DncWordTable{};
    ClearAcceptedCodes();
    ApplyBlockCharacters();
    SetKernelPath(6, 0, L"", kPathSlot);
    GetContinuedBlockSetting().on = 0;
    NcKernelSettings& k = GetNcKernelSettings();
    k.commentOpen = L'(';
    k.commentClose = L')';
}

long ApplyCommandLineSetting(int n, int row) {
    NcMachineSettings& s = GetNcMachineSettings();
    NcMachineKeptSettings& k = GetNcMachineKeptSettings();
    const int32_t code = NcCommandTable[row].code;
    auto eq = [](int i, const wchar_t* w) { return std::wcscmp(MachineItem(i), w) == 0; };
    switch (code) {
    case 95: // MEMORIZE_CYCLE
        if (n != 2) return -200;
        if (eq(1, L"L0NOXY") || eq(1, L"L0") || eq(1, L"K0")) {
            s.cycleMemoryMode = eq(1, L"L0NOXY") ? 4 : eq(1, L"L0") ? 1 : 2;
            return 0;
        }
        return 1;
    case 99: // MC_CYCLE_DO
        if (n != 2) return -200;
        if (eq(1, L"ALL") || eq(1, L"POSONLY")) {
            s.cycleExecutionMode = eq(1, L"ALL") ? 1 : 2;
            return 0;
        }
        return 1;
    case 122:
    case 138: // INCR_X_AXIS, INCR_DIA_X_AXIS
        k.incrementalLetter[0] = MachineItem(1)[0];
        return 1;
    case 123: // INCR_Y_AXIS
        k.incrementalLetter[1] = MachineItem(1)[0];
        return 1;
    case 124: // INCR_Z_AXIS
        k.incrementalLetter[2] = MachineItem(1)[0];
        return 1;
    case 200: // DWELL
        if (n == 4 || n == 5) {
            if (!ReadMachineReal(MachineItem(3), s.dwellUnit)) return -200;
            if (n == 5 && eq(4, L"TIMEFIXED")) s.dwellTimeFixed = true;
        }
        return 1;
    case 1044: // TURNMILL_ON
    case 1045: // TURNMILL_OFF
        if (n != 2 && n != 3) return -200;
        if (code == 1044 && eq(1, L"IN_MCTOOL")) {
            s.turnMillMillingCode = 90000;
            return 0;
        }
        if (code == 1045 && eq(1, L"IN_TURNTOOL")) {
            s.turnMillTurningCode = 80000;
            return 0;
        }
        return 1;
    case 1511: // LENGTH_COMP2_ON
        if (n >= 3 && eq(2, L"CP")) s.lengthComp2Cp = true;
        return 1;
    case 5020:
    case 5021:
    case 5022:
    case 5023: // arcs: the radius letter
        s.arcRadiusLetter = L'R';
        for (int i = 2; i <= 4 && i < n; ++i) {
            const wchar_t* t = MachineItem(i);
            if (std::wcslen(t) >= 8 && StartsNoCase(t, L"Radius=")) {
                s.arcRadiusLetter = t[7];
                break;
            }
        }
        return 1;
    case 6062: // CALLBYGM
    case 6063: // MODALCALL2BYGM
    {
        if (n < 3) return -200;
        const wchar_t letter = MachineItem(1)[0];
        if (letter != L'G' && letter != L'M') return -200;
        if (s.gmCalls.size() >= kGmCallMax) return -1003;
        GmCallEntry e;
        e.letter = letter;
        e.number = kNcNotGiven;
        const std::wstring number = std::wstring(MachineItem(1)).substr(1);
        if (!number.empty() && !ReadMachineNumber(number.c_str(), e.number)) return -200;
        e.program = std::wstring(MachineItem(2)).substr(0, 63);
        s.gmCalls.push_back(e);
        return 1;
    }
    case 6064: // CALLBYG_BAND
    {
        if (n != 5 || MachineItem(1)[0] != L'G') return -200;
        int32_t first = 0, last = 0, start = 0;
        if (!ReadMachineInteger(MachineItem(2), first) || !ReadMachineInteger(MachineItem(3), last) ||
            last < first || int64_t{last} - first > 999)
            return -200;
        const wchar_t letter = MachineItem(4)[0];
        if (letter == 0 || !ReadMachineInteger(MachineItem(4) + 1, start)) return -200;
        // Counted in 64 bits: a band ending at the largest integer must not step past it.
        for (int64_t g = first; g <= last; ++g) {
            if (s.gmCalls.size() >= kGmCallMax) return -1003;
            wchar_t name[64];
            std::swprintf(name, 64, L"%lc%4ld", static_cast<wint_t>(letter),
                          static_cast<long>(start + (g - first)));
            s.gmCalls.push_back({L'G', static_cast<double>(g), name});
        }
        return 1;
    }
    case 6073: // CALLBYT: defined on T with the rest of item 1 as first option word
    {
        const std::wstring rest = MachineItem(1)[0] != 0 ? std::wstring(MachineItem(1) + 1) : std::wstring();
        if (g_reader.items.size() < 3) g_reader.items.resize(3);
        g_reader.items[2] = rest;
        g_reader.items[1] = L"T";
        return 1;
    }
    case 7090: // CHANGEADDRESS_ON: the word, the source letter, the target letter
        if (n < 4) return -200;
        s.addressChangeSource = MachineItem(2)[0];
        s.addressChangeTarget = MachineItem(3)[0];
        return 1;
    default:
        return ApplyAxisLineSetting(n, row);
    }
}

long ReadMachineDefinitionLines(const std::vector<std::wstring>& lines) {
    NcMachineSettings& s = GetNcMachineSettings();
    NcAddressTable& address = GetNcAddressTable();
    s.clampAxes.clear();
    s.initialClamps.clear();
    address.addressesDeclared = false;
    s.multiAxisGiven = false;
    g_reader.lineCounter = 0;
    GetNcMachineAxes().form = NcAxisForm::Unset;
    ResetChannelRecords();
    for (const std::wstring& text : lines) {
        ++g_reader.lineCounter;
        const long origin = Origin(kPlaceReader, 1);
        auto fail = [&](long code) {
            SetOffending(text, origin);
            return code;
        };
        if (text.find(L'\0') != std::wstring::npos) return fail(-200);
        int n = SplitMachineLine(text);
        if (n < 0) return fail(-200);
        if (n == 0) continue;
        const int row = FindCommandRow(MachineItem(0));
        if (row < 0) return fail(-300);
        long r = ApplyMachineKeyword(n, text.c_str(), row);
        if (r < 0) {
            // A key's own origin (NC_PARAM) stays; every other failure names the line.
            if (NcCommandTable[row].code != 6066) SetOffending(text, origin);
            return r;
        }
        if (r == 0) continue;
        if (!address.addressesDeclared) return fail(-2002);
        if (n < 2) return fail(-200);
        r = ApplyCommandLineSetting(n, row);
        if (r < 0) return fail(r);
        if (r == 0) continue;
        n = MachineItemCount();
        const int32_t code = NcCommandTable[row].code;
        const wchar_t* item1 = MachineItem(1);
        // An empty word has no letter: a NUL among the letters would cut the program names short.
        if (code == 6010 && item1[0] != 0 && s.programNumberLetters.size() < 4 &&
            s.programNumberLetters.find(item1[0]) == std::wstring::npos) {
            s.programNumberLetters += item1[0];
            // The program names (current program, messages, call stack) are formed with the same
            // letters: without them a program reads " 100.0000" instead of "O100".
            GetNcProgramNaming().pnumAddress = s.programNumberLetters;
        }
        const wchar_t* options[kNcOptionCount];
        for (int i = 0; i < kNcOptionCount; ++i)
            options[i] = MachineItem(2 + i);
        if (code == 3010) s.holderLengthFlag = std::wcscmp(options[0], L"OSG_HOLDER_LEN") == 0;
        if (code == 5605) s.tosnucReturnWord = std::wstring(item1).substr(0, 260);
        if (code == 5604) s.tosnucNoReturnWord = std::wstring(item1).substr(0, 260);
        r = AddCommandDefinition(row, item1[0], item1, MachineItem(2), options);
        if (r < 0) return fail(r);
    }
    const long r = FinishAxisPass();
    if (r < 0) {
        SetOffending(lines.empty() ? std::wstring() : lines.back(), Origin(kPlaceReader, 1));
        return r;
    }
    return 0;
}

// The posture matrix that the channel reset gives a work table in this plane (10 XY, 11 ZX, 13 YZ,
// negated for MINUS).
static void TablePlanePosture(int plane, double* out) {
    ChannelState k;
    switch (plane) {
    case -10: k.postureAngles[0] = 180; break;
    case 11: k.postureAngles[0] = -90; break;
    case -11: k.postureAngles[0] = 90; break;
    case 13: k.postureAngles[1] = -90; break;
    case -13: k.postureAngles[1] = 90; break;
    default: break;
    }
    RotaryAnglesToMatrix(k);
    CopyMatrix4(out, k.angleMatrix);
}

void FinishMachineFile() {
    NcMachineSettings& s = GetNcMachineSettings();
    // On a diameter lathe the X work offsets are entered as diameters, like the X words: the work
    // selection halves them by this. Set before the reset below selects the start-up system.
    GetCoordinateState().DiameterProgramming = s.lathe == 1 ? 1 : 0;
    RebuildMacroCallWords();
    FinishAxes();
    ApplyTableRotationCentres();
    InstallUsableCodes();
    ApplyBlockCharacters();
    DeriveAddedAxisRapids();
    if (!s.cycle83Given) s.cycle83Return = s.cycle73Return;
    GetNcAddressTable().initialModalText += L'\n';
    ApplyTosnucPatternWords();
    if (s.macroScalesGiven) {
        CMacroArguments& args = GetMacroArguments();
        for (int i = 0; i < 26; ++i)
            if (args.letterScales.find(i) == args.letterScales.end()) args.letterScales[i] = s.macroScale[i];
        for (const auto& [letter, factor] : args.letterScales)
            s.macroScale[letter] = factor;
    }
    // The file's brackets before the dialect's set-up and reset, so a dialect's own marks (the
    // double quotes of MELDAS_M2A "D2") hold from the load on, as after every run's reset.
    GetNcKernelSettings().commentOpen = s.commentOpen;
    GetNcKernelSettings().commentClose = s.commentClose;
    CncInitDialect();
    if (s.modalCallByRefGiven) s.modalCallByRefOn = s.modalCallByRef;
    CreateAxisLimitCheckers();
    ResetSimulationState();
    CncResetDialect();
    NcTextBuffer& b = GetNcTextBuffer();
    if (b.textGeneration != -2 && !b.text.empty()) ResetTextCursor();
    if (!s.machinePlaneGiven) s.machinePlane = s.lathe != 0 ? 17 : 10;
    ApplyDefinitionOptions();
    if (s.toolChangeAreaGiven) {
        // The two corners may come in either order; the margin keeps a tip on a bound inside.
        constexpr double kMargin = 0.0001;
        double* area = s.toolChangeArea;
        if (s.workTablePlane != 10) {
            // Off an XY table the corners are turned to where the table lies. The channel's own
            // posture still holds the previous machine's table until the run's reset, so the
            // posture that reset gives this table is formed here.
            double m[16];
            TablePlanePosture(s.workTablePlane, m);
            double a[3] = {area[0], area[1], area[2]}, b[3] = {area[3], area[4], area[5]};
            TransformPoint4(m, a, a);
            TransformPoint4(m, b, b);
            std::copy_n(a, 3, area);
            std::copy_n(b, 3, area + 3);
        }
        for (int i = 0; i < 3; ++i) {
            const double lo = std::min(area[i], area[3 + i]), hi = std::max(area[i], area[3 + i]);
            area[i] = lo - kMargin;
            area[3 + i] = hi + kMargin;
        }
    }
    // The stop handlers add these per stop.
    RunControlState& rc = GetRunControlState();
    rc.programStopTime = s.m00Time;
    rc.optionalStopTime = s.m01Time;
    rc.spindleStopTime = s.spindleTimes[1];
    rc.coolantOffTime = s.coolantTimes[1];
    ApplyMachineMotionSettings();
    CreateToolDirectionOrientation();
    BuildRotaryAxes();
    // The slanted-axis declarations have served once the objects are built.
    for (auto& entry : s.rotateAxisAngles)
        entry = {};
    FinishKinematicsForDefinition(s.multiAxisGiven);
    RelabelPointMarkers();
    // The status panel prints positions and angles with the file's digits.
    StatusItemSettings& status = GetStatusItemSettings();
    status.positionFormat = s.statusFormat;
    status.signedFormat = s.statusFormatSigned;
    status.angleFormat = s.statusFormatRotary;
    NcKernelSettings& k = GetNcKernelSettings();
    const int32_t id = GetControllerSelection().controllerId;
    if (id == 25 || id == 28) {
        s.commentOpen = s.commentClose = 0;
        k.commentOpen = k.commentClose = 0;
    }
}

long LoadMachineFile(const wchar_t* path) {
    // A running job reads the tables this read rewrites.
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    GetRunControlState().machineReady = 0; // until this read succeeds
    g_reader.errorLineArmed = true;
    g_reader.lineCounter = 0;
    g_reader.path = path != nullptr ? path : L"";
    g_reader.offendingText.clear();
    g_reader.offendingOrigin = 0;
    if (path == nullptr || path[0] == 0) {
        ClearMachineFile();
        RemoveKinematics();
        ResetChannelRecords();
        ResetSimulationState();
        SetKernelPath(2, 0, L"", kPathSlot | kPathFolderSlot);
        return 0;
    }
    if (!CQxFile::Exists(path)) {
        ClearMachineFile();
        SetOffending(path, Origin(kPlaceReader, 1));
        ClearMachinePath(path);
        return -3;
    }
    std::vector<std::wstring> lines;
    if (ReadLines(path, lines) != 0) {
        SetOffending(path, Origin(kPlaceOpen, 1));
        ClearMachineFile();
        ClearMachinePath(path);
        return -5;
    }
    CQxFilePath file;
    file.SetPath(path);
    g_reader.folder = file.GetParentPath();
    // A file named without a folder lies in the current one, where its libraries are looked for too.
    if (g_reader.folder.empty()) g_reader.folder = L".";
    if (const int32_t nulLine = LineOfNul(path); nulLine > 0) {
        g_reader.generation = 0;
        g_reader.lineCounter = nulLine;
        SetOffending(path, Origin(kPlaceReader, 1));
        ClearMachinePath(path);
        return -200;
    }
    long r = ReadMachineAxes(lines);
    if (r != 0) {
        g_reader.generation = 0;
        SetOffending(lines[static_cast<size_t>(g_reader.lineCounter - 1)], Origin(kPlaceReader, 1));
        ClearMachinePath(path);
        return r;
    }
    const bool deferStocks = MachineReadDefersWorkStocks();
    if (deferStocks) {
        // The finishing reset builds the stocks again; the second pass reads none of them.
        WorkStockBuildsDeferred deferred;
        ResetMachineDefaults();
    } else {
        ResetMachineDefaults();
    }
    SetKernelPath(2, 0, path, kPathStore | kPathDeriveFolder);
    r = ReadMachineDefinitionLines(lines);
    if (r != 0) {
        g_reader.generation = 0;
        ClearMachinePath(path);
        SelectDefaultController();
        CncInitDialect();
        // No finishing reset follows: the works get the stocks the reset left to it.
        if (deferStocks) BuildDeferredWorkStocks();
        return r;
    }
    g_reader.lineCounter = 0;
    g_reader.generation = g_reader.generation == 0 ? 100 : g_reader.generation + 1;
    FillWordDuplications();
    FinishMachineFile();
    // The DXF display's base turn and adjust follow the machine's planes.
    UpdateDxfGravityCoord();
    LayOutWordChains(GetNcWordTable());
    BuildAxisLetterMap();
    // The run loop refuses to run without a machine and resets fully when this mark changes.
    GetRunControlState().machineReady = static_cast<int16_t>(1 + g_reader.generation % 30000);
    return 0;
}
