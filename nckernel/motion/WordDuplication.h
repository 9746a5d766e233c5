#pragma once

// Modal groups whose G codes must not meet in one block: the tables filled from the machine
// definition and the per-block check (message -2040).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kWordDuplicationGroups = 31;

class CWordDuplicationPart {
public:
    CWordDuplicationPart(std::wstring a, int16_t d, double v) : address(std::move(a)), defined(d), value(v) {}
    virtual ~CWordDuplicationPart();
    std::wstring address;
    int16_t defined = 0;
    double value = 0.0;
};

class CWordDuplicationGroup {
public:
    virtual ~CWordDuplicationGroup();
    std::vector<CWordDuplicationPart> parts;
    int16_t inUse = 0;
    int16_t metInBlock = 0;
};

class CWordDuplication {
public:
    virtual ~CWordDuplication();
    CWordDuplicationGroup groups[kWordDuplicationGroups];
    // Built by FillWordDuplications: (code value, group) of every "G" part, by value, so that a
    // block's word looks at its own groups only; empty, every group is scanned.
    std::vector<std::pair<double, int>> gIndex;
    // Groups whose met flag a block may have set, so that the next block clears only those.
    uint32_t metMask = 0;
};

class CWordDuplicationManager {
public:
    virtual ~CWordDuplicationManager();
    CWordDuplication duplication;
};

// The kernel's manager: null before the kernel starts and after it terminates.
CWordDuplicationManager* GetWordDuplicationManager();
void CreateWordDuplicationManager();
void DestroyWordDuplicationManager();

void ClearWordDuplications(CWordDuplication& d);
// Fills the groups from the machine definition's G modal groups (not for HEIDENHAIN and SIEMENS).
void FillWordDuplications();
// -1 when a group of the word was already met in the block; marks the word's groups.
int FindWordDuplication(CWordDuplication& d, const std::wstring& word, double value);

// The simulation setting that switches the check on.
void SetWordDuplicationCheck(bool on);
bool GetWordDuplicationCheck();

// Block start: clears the met flags (while the check is on).
void ResetWordDuplicationFlags();
// One word of the block, before its handler runs; a duplicate sets blockAlarm and posts -2040.
void CheckWordDuplication(wchar_t letter, double value, const wchar_t* blockText, int16_t& blockAlarm);
