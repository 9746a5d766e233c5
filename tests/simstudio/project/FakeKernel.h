// An in-memory kernel behind the project sections' export table: it remembers what the sections
// set and answers what they ask, and it logs every call so that tests can see whether the kernel
// was touched.
#pragma once

#include "simstudio/project/PrjKernelApi.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Everything here is public and mutable, so a test can preset what a section will be told and
// inspect what it left behind. The initializers form the starting state, so a fresh object per
// test keeps earlier settings from leaking in.
class FakeKernel {
public:
    FakeKernel();

    PrjKernelApi api;
    // Keeps order and duplicates, so clearing it between two steps separates the calls of the
    // second from those of the first.
    std::vector<std::string> calls;

    // Keyed by a pair of numbers, both of which must match. Reading with operator[] adds an empty
    // string for an absent pair, so use find where a lookup must leave the map unchanged.
    std::map<std::pair<int32_t, int32_t>, std::wstring> paths;
    std::map<std::pair<int32_t, int32_t>, std::wstring> folders;
    std::wstring safeMonPath;
    std::map<int32_t, tagGUIPackParams> settings;
    int32_t initLoadResult = 0;

    struct SetupEntry {
        bool exists = false;
        int32_t kind = 0;
        qxpos position{0.0, 0.0, 0.0};
    };
    // Fixed at four entries, indexes 0 to 3, with exists false until something sets it.
    SetupEntry setups[4];
    std::vector<tagWrkJigInterface> works;
    std::vector<tagWrkJigInterface> jigs;
    std::vector<tagWrkJigInterface> chucks;
    wchar_t masterFlag = 0;
    wchar_t lastOpenFlag = 0;
    // Sized up front, so indexes 0 to 7 can be assigned without growing the vector, and an unset
    // slot reads as an empty string.
    std::vector<std::wstring> masterFiles = std::vector<std::wstring>(8);
    std::vector<std::wstring> workFiles = std::vector<std::wstring>(8);
    struct WorkCoord {
        std::wstring name;
        double offset[15] = {};
        double offsetOld[9] = {};
        int32_t fixtureCode = 0;
        double fixtureOffset[9] = {};
    };
    // Holds 316 zeroed entries from the start, so the last valid index is 315.
    std::vector<WorkCoord> workCoords = std::vector<WorkCoord>(316);
    double axisCenter[9] = {};
    int32_t initialToolFromM = 0;
    double axisPositions[15][5] = {};
    unsigned char vmActAxis = 0;
    int convertCalls = 0;
    qxpos initXyz{0, 0, 0};
    qxpos references[4] = {};

    wchar_t lineColorMode = 0;
    wchar_t toolShow = 0x17;
    int32_t toolColorType = 0;
    wchar_t toolColors[3] = {};
    int32_t solidMode = 6;
    double solidBegin = 0.0;
    double solidEnd = 150.0;
    int32_t solidType = 0;
    double compInner = 0.1;
    double compOuter = 0.1;
    // Two runs of thirty zeros joined by one space, 61 characters in all, so the second run starts
    // at index 31.
    std::wstring reportSelection = std::wstring(30, L'0') + L" " + std::wstring(30, L'0');
    int32_t reportOptions = 0;
    std::wstring sectionLeader = L"POLYGON ";
    std::wstring sectionCodes[3] = {L"2c", L"5c", L"0a"};
    std::wstring sectionFile;
    int32_t sectionMode = 0;
    std::wstring collateDelims;
    int32_t collateItems[3] = {};
    double collateTol[2] = {};

    double thickness = 0.0;
    int32_t stdBreakPoint = 0;
    wchar_t errAllStop = 0;
    wchar_t errNoStop = 0;
    uint32_t safeMonBlocks = 1000;
    int32_t mdlMemSize = 10485760;
    int32_t opSkip = 0;
    wchar_t opStop = 0;
    QxWorkRecorderSettings recorder;
    std::wstring recorderPath;

    std::vector<std::wstring> statItems = {L"X", L"Y", L"Z"};
    std::vector<std::wstring> statMacros = std::vector<std::wstring>(30);
    std::vector<std::wstring> statRelative = std::vector<std::wstring>(7, L"0.000000");
    std::wstring statRotShow = L"000";

    bool keepPostures = true;
    int views = 3;
    int postureCount = 0;
    int viewTurn = 0; // changes the posture texts between saves
    std::vector<std::wstring> storedPostures = std::vector<std::wstring>(6);
    // Starts with no slots, unlike storedPostures with its six empty ones, so its size tells
    // whether anything was put here.
    std::vector<std::wstring> restoredPostures;

    qxDxfInterface dxf;
    int16_t dxfShow = 0;

    // A work record as the kernel makes a new one.
    static tagWrkJigInterface DefaultRecord(int32_t kind, int32_t id);
    std::wstring termLoadPath;

    size_t CountCalls(const std::string& name) const;
    // Hands back a modifiable reference, so a test can change a group's parameters in place.
    tagGUIPackParams& Setting(int32_t group);
};
