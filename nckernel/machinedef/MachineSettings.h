#pragma once

// Settings of the loaded machine definition that its keyword lines set. The defaults are what the
// kernel works with when a file does not give the line; a few values survive a later read.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kMaterialMax = 16;
inline constexpr int kGmCallMax = 1024;
inline constexpr int kSpindleHeadValuesMax = 126;
inline constexpr int kCtrlPointChannels = 12;
inline constexpr int kToolChangePositions = 12;
inline constexpr int kFormulaLines = 16;
inline constexpr int kIgnoredCyclesMax = 100;

struct Xyz {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct UsableCodeRange {
    int32_t low = 0, high = 0;
};

struct GmCallEntry {
    wchar_t letter = 0;
    double number = 0.0;  // -999999.999999 for the bare letter
    std::wstring program; // at most 63 characters
};

struct FormulaLine {
    bool given = false;
    bool optional = false;
    std::vector<std::wstring> words; // at most 15 characters each
};

struct HomePosition {
    int32_t number = -1; // -1: free
    Xyz position;
};

struct RapidAxisData {
    double rate = 120000.0;
    double rampTime = 0.0;
    double rampDistance = 0.0;
};

struct NcMachineSettings {
    // Names, files and programs.
    std::wstring machineName; // file name of the machine file, at most 127 characters
    std::wstring controllerDescription;
    std::wstring controllerOptions[3]; // MACRO option words, at most 127 characters each
    std::wstring initialProgram;       // at most 63 characters
    std::wstring indexHeadLibrary;
    bool autoToolDefinition = false;
    int32_t toolDefinitionMode = 0;
    std::wstring toolDefinitionForm;

    // NC program text.
    wchar_t commentOpen = L'(';
    wchar_t commentClose = L')';
    wchar_t commentMark = 0;
    wchar_t ignoredCharacter = L' ';
    std::vector<UsableCodeRange> usableG, usableM; // newest first
    std::vector<int32_t> ignoredCycles;
    std::vector<std::wstring> ignoredCycleNames;
    std::vector<int32_t> ignoredCycleDefinitions;
    int32_t callNestLimit = 32;
    int32_t callWarningDepth = 999999;
    int32_t callWarningMargin = 999999;
    bool modalCallByRefGiven = false;
    bool modalCallByRef = true;
    // The switch the dialects read: the OSP dialect clears it when it starts, and a CALLMODALBYREF
    // line then sets it once the file is read. When on, a MODIN program's locals at its return
    // become the arguments its next run starts from.
    bool modalCallByRefOn = true;
    bool macroScalesGiven = false;
    double macroScale[26] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    // Machine geometry.
    double leastIncrement = 0.001;
    // Tracking of the machine axes along the moves: a clamped axis that changes by the jump
    // tolerance or more is reported, and an axis counts as moved from the change threshold on.
    double jumpTolerance = 0.001;
    double axisChangeThreshold = 1e-10;
    double dimension2 = 1.0;
    double dimension3 = 0.1;
    int32_t lathe = 0;        // 1 diameter mode, 2 radius mode
    int32_t machinePlane = 10; // a lathe without its own line takes 17 when the read finishes
    bool machinePlaneGiven = false;
    int32_t workTablePlane = 10;
    bool tiltedTable = false;
    Xyz origin;
    Xyz tableCentre[3]; // A, B, C table rotation centres of the *_TABLE_ROTCENTER lines
    bool tableCentreGiven = false;
    std::vector<double> spindleHeadValues;
    double bHeadValues[2] = {};
    int32_t controlPoint = 0;
    Xyz retractVector;
    int32_t retractDirection = 0;
    HomePosition homePositions[3];
    Xyz toolChangePosition[kToolChangePositions];
    bool toolChangePositionGiven[kToolChangePositions] = {};
    double refPointW[4] = {}, refPointU[4] = {}, refPointV[4] = {};
    double collisionRegion[6] = {};
    double toolChangeArea[6] = {};
    bool toolChangeAreaGiven = false;
    // The tool display continues a mill tool's profile up to its station's stored length.
    bool stationLengthExtension = false;
    int32_t stockShape = 8451; // 8451 box, 8706 bar
    double stockSizes[3] = {100, 100, 100};
    double stockPlacement[3] = {};

    // Rates, times and materials.
    // The machining-time accounting reads these directly: rates per minute, times in minutes.
    double rapidRate[2] = {120000.0, 120000.0}; // XY, Z
    double rapidTime = 0.0;                     // fixed positioning time of every rapid
    double rampTime[2] = {};                    // acceleration times of XY and Z
    double rampDistance[2] = {};
    bool rampsOn = false; // the rapid acceleration model
    bool rapidAddGiven = false;
    RapidAxisData addedAxisRapid[10];
    double rotateRate[3] = {};
    double rapidFeedByF = 0.0;
    double toolChangeFeed = 0.0; // FEEDRATE_TC / 60: the acceleration time of cutting moves
    double fDigitFeed[10] = {};
    double toolChangeTime = 0.0; // added as written to the tool-change time total
    double indexHeadChangeTime = 0.0, indexHeadRotateTime = 0.0;
    double m00Time = 0.0, m01Time = 0.0;
    double spindleTimes[2] = {}, coolantTimes[2] = {};
    std::vector<std::wstring> materialNames;
    std::vector<double> materialCoefficients;

    // Cycles, compensation and messages.
    double cycle73Return = 0.0;
    double cycle83Return = 0.0;
    bool cycle83Given = false;
    double latheDrillDwell = 0.0;
    bool toolEye = false;
    bool noOvercutCheck = false;
    int32_t cutterOffsetCount = 200;
    bool extendedOffsets = false;
    bool stopOnAlarm3006 = false;
    bool messageNoMove = false, messageZeroMove = false;
    std::wstring statusFormatSigned = L"%+.4lf";
    std::wstring statusFormat = L"%.4lf";
    std::wstring statusFormatRotary = L"%.4lf";
    std::wstring formulaInit[10];
    FormulaLine formulaHeader[kFormulaLines], formulaFooter[kFormulaLines];

    // Command-line settings.
    int32_t cycleMemoryMode = 1; // MEMORIZE_CYCLE: 1 L0 (also without the line), 2 K0, 4 L0NOXY
    int32_t cycleExecutionMode = 1;
    double dwellUnit = 0.001;
    bool dwellTimeFixed = false;
    int32_t turnMillMillingCode = 0, turnMillTurningCode = 0;
    bool lengthComp2Cp = false;
    wchar_t arcRadiusLetter = L'R';
    std::vector<GmCallEntry> gmCalls;
    wchar_t addressChangeSource = 0, addressChangeTarget = 0;
    bool holderLengthFlag = false;
    std::wstring tosnucReturnWord, tosnucNoReturnWord;
    std::wstring programNumberLetters; // at most 4

    // Axis-related values of the second pass.
    std::vector<int32_t> clampAxes;                     // at most 30
    std::vector<std::pair<int32_t, int>> initialClamps; // at most 15: axis, state
    int32_t axisLimitType = 0;
    struct StrokeLimit {
        bool set = false;
        double minimum = 0.0, maximum = 0.0;
    } strokeLimits[15];
    struct RotateAxisAngle {
        bool given = false;
        int32_t baseAxis = 0;
        double angles[3] = {};
    } rotateAxisAngles[15];
    bool multiAxisGiven = false;
    Xyz pivot;
    double pivotLength = -999999.999999;
    double pivotAbc[3] = {};
    struct Head {
        bool set = false;
        double aAngle = 0.0, bAngle = 0.0;
        double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    } heads[12];
};

// Settings that survive a read of another machine file.
struct NcMachineKeptSettings {
    std::wstring toolDatabase;
    int32_t stampMode = 0;
    bool stampOn = false;
    std::wstring stampWord = L"STMP";
    bool stampBackup = false;
    int32_t stampValue3 = 0;
    Xyz referencePoint;
    double axisOrigin[3][2] = {};     // A (Y, Z), B (X, Z), C (X, Y)
    double axisOriginBase[3][2] = {}; // the base of a base+offset form
    Xyz ctrlPointDiff[kCtrlPointChannels];
    wchar_t incrementalLetter[3] = {}; // X, Y, Z
    double materialCoefficient = 100.0;
    wchar_t optionalSkipCharacter = 0;
};

NcMachineSettings& GetNcMachineSettings();
NcMachineKeptSettings& GetNcMachineKeptSettings();

// Every setting of the machine definition back to its default (the kept ones stay).
void ResetNcMachineSettings();
