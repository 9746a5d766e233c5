#pragma once

// Kernel-wide objects of the GUI API that exist from library load: the debug and DXF-display
// settings, the start-up parameter fields, the environment record and the start flavour.

#include <cstdint>
#include <string>

struct tagGUIPackParams;

class CQxbasesettings {
public:
    virtual ~CQxbasesettings() = default;
    virtual void Reset() {}
    virtual long Query() const { return 0; }
};

class CQxDebugSettings final : public CQxbasesettings {
public:
    void Reset() override;

    bool debug[2] = {};
    // The eight temporary switches live with the controller selection (SetTempEnvFlag): [0] feed
    // optimisation, [1] dialect evaluators first, [3] no workers for a loaded model, [5] async cutting.
    uint8_t reserved = 0;
    bool ninth = false;
    int32_t arcDivisionMode = 0;
    double values[3] = {}; // [2] the base tolerance taken at start
};

class CQxdrawdxfsettings final : public CQxbasesettings {
public:
    CQxdrawdxfsettings() { Reset(); }
    void Reset() override;

    wchar_t path[260] = {};
    double lineWidth = 1.0;
    int32_t mode = 0;
    int32_t count = 1;
    double placement[6] = {};
    int16_t baseCircle = 1;
    double baseCircleSize = 0.5;
};

CQxDebugSettings& GetDebugSettings();
CQxdrawdxfsettings& GetDrawDxfSettings();

// Start-up parameter fields handed over once by guiInitParamFields.
inline constexpr int kParamTextCount = 19;
struct KernelParamFields {
    int32_t memorySize = 0; // megabytes
    int32_t second = 0;
    double thickness = 0.0;
    double numbers[3] = {};
    int16_t flags[96] = {};
    // Texts kept only while their switch is on: szText[1..4], then szPath[0..13] (index 4 + k).
    std::wstring texts[kParamTextCount];
    bool hasText[kParamTextCount] = {};
};
KernelParamFields& GetParamFields();
// The model memory the start fields asked for, in bytes (0: none asked for).
int64_t& KernelModelMemory();
// The kept text of szText[k] (k 1-4) or szPath[k] (k 0-13); empty when none.
const std::wstring* ParamText(int k);
const std::wstring* ParamPath(int k);

// Field numbers of the start-up switches the kernel reads (bFlag indices of guiInitParamFields).
inline constexpr int kFieldTool = 2;
inline constexpr int kFieldKiv = 5;
inline constexpr int kFieldVorn = 75;
inline constexpr int kFieldBatch = 7;                     // batch mode, with or without a batch file
inline constexpr int kFieldNoCommandLineMch = kFieldBatch; // command-line machine and tool files not used
inline constexpr int kFieldBatchFile = 8;                 // szPath[0]
inline constexpr int kFieldWorkFolder = 12;               // szPath[1]
inline constexpr int kFieldConversionPairs = 13;          // szText[3]
inline constexpr int kFieldNoLengthComp = 14;
inline constexpr int kFieldTrace = 15;
inline constexpr int kFieldNoWarning = 22;
inline constexpr int kFieldMchPath = 23;                  // szPath[2]
inline constexpr int kFieldToolPath = 24;                 // szPath[3]
inline constexpr int kFieldNcPath = 25;                   // szPath[4]
inline constexpr int kFieldWorkModel = 27;                // szPath[6]
inline constexpr int kFieldRunTime = 29;
inline constexpr int kFieldRestartFile = 38;              // szPath[7]
inline constexpr int kFieldSorbane = 41;
inline constexpr int kFieldOldBackColor = 50;
inline constexpr int kFieldSingleThread = 51;             // honoured in the dexel editions only
inline constexpr int kFieldFineTurnDivision = 59;
inline constexpr int kFieldRapidIndexRotation = 60;
inline constexpr int kFieldFixedArcDiv = 70;
inline constexpr int kFieldAutoExe = 71;                  // set by both automatic-execution switches
inline constexpr int kFieldTestLog = 73; // szPath[12]

// The environment record: today's date, the edition's code, name and memory. The edition bits live
// in NcKernelSettings::productMode (0x10 Kiv, 4 TOOL, 0x20 Vorn).
struct EnvironmentInfo {
    wchar_t date[32] = {};
    wchar_t modeCode = L'X';
    wchar_t modeName[16] = {};
    long memoryMB = 0;
    wchar_t buildSuffix[16] = {}; // after the version in the report's product line; none in this build
};
EnvironmentInfo& GetEnvironmentInfo();
inline constexpr uint32_t kEditionKiv = 0x10;
inline constexpr uint32_t kEditionTool = 0x04;
inline constexpr uint32_t kEditionVorn = 0x20;
uint32_t GetEditionBits();
bool IsDexelEdition();

// Fills the environment record from the parameter fields: 0, -9993 for a display of 8 bits or
// fewer (nothing changed), -9994 when no edition switch is set. Headless runs count 24 bits.
long InitEnvironmentInfo(int displayBitsPerPixel = 24);

// 1 while the kernel runs for the machine-model management program.
int16_t& OstrelMode();
// The machine-model library was set up at kernel start, so projects may name a machine model.
bool& MachineModelInUse();
// The views build a gradient background; on for the model manager.
bool& GradientBackgroundSwitch();
// The model's stroke check also reports where its verdict and the kernel's differ; on for the model
// manager.
bool& StrokeCompatReportSwitch();

// The alarm log of a batch cut: opened beside the program (start non-zero; the dialect is handed the
// communication file), closed with the no-alarm text when nothing was logged (0).
void SwitchVarnelDebCom(long start);
