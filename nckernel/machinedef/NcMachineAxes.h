#pragma once

// The machine's axes as the machine definition file declares them, and the axis-letter map.

#include <cstdint>

inline constexpr int kNcAxisCount = 15;
inline constexpr int kNcAddedAxisCount = 9;
inline constexpr int kNcAxisKeywordLength = 19;

// Where an axis's values live in the kernel's position arrays.
enum class NcAxisBinding : int32_t { None, Linear, Rotary, Added };

struct NcAxisRecord {
    wchar_t letter = 0; // 0 while the axis is not defined
    wchar_t keyword[kNcAxisKeywordLength + 1] = {};
    int32_t code = 0;      // 110 to 159, 201 or 5800
    int32_t direction = 0; // index in "+GX" "-GX" "+GY" ... "-GC"
    int32_t baseAxis = -1; // letter code minus 32 (X 56 ... C 35), or the relation of an added axis
    int16_t added = 0;
    int16_t workCatch = 0;
    double offset[2] = {}; // offset[0]: tool-length offset along the axis
    NcAxisBinding binding = NcAxisBinding::None;
    int32_t bindingIndex = -1; // 0..2 for X/Y/Z or A/B/C, 0..8 for added axes
    int16_t clampState = 0;    // 2 when the axis starts clamped
    int16_t toolRotation = 0;
    int32_t machineModelAxis = -1; // negative when the machine model has no axis for it
    double origin = 0.0;
    // An axis counted the other way round: its word w stands for inverseReference - w. The mirror
    // commands set it for an additional axis (reference 2p for the mirror about p) and clear it.
    int16_t inverse = 0;
    double inverseReference = 0.0;
};

enum class NcAxisForm : int32_t { Unset, Numbered, Unnumbered };

// Base letters of the axis-letter map: X Y Z A B C U V W I J K.
inline constexpr int kNcAxisLetterSlots = 12;

struct NcMachineAxes {
    NcAxisRecord axes[kNcAxisCount];
    int32_t axisCount = 0;
    double addedValue[kNcAddedAxisCount] = {};
    NcAxisForm form = NcAxisForm::Unset;
    int32_t letterMap[kNcAxisLetterSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Letters of the axis lines in definition order (letter code minus 32), and the reader's index.
    int32_t axisLetterList[kNcAxisCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t currentAxisIndex = 0;
    // 0-based axis indices that the machine model drives; -1 ends the list.
    int32_t modelAxisList[kNcAxisCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

NcMachineAxes& GetNcMachineAxes();

// Slot of a base letter in the axis-letter map, or -1.
int AxisLetterSlot(wchar_t letter);

// Maps every base letter to the last axis (0-based) of that letter whose base axis or relation is set.
void BuildAxisLetterMap();
