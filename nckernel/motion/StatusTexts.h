#pragma once

// The status panel's texts of the moves, the machine functions, the compensation and the offset
// words: each handler writes its modal text (address letter and number) and marks its item changed.

#include <string>

struct NcAddressGroup;
struct NcCommandDef;

// Status items of these texts.
inline constexpr int kStatusTool = 9;
inline constexpr int kStatusMoveMode = 10;
inline constexpr int kStatusFeedMode = 11;
inline constexpr int kStatusSpindle = 12;
inline constexpr int kStatusLengthComp = 13;
inline constexpr int kStatusRadiusComp = 14;
inline constexpr int kStatusCoolant = 15;
inline constexpr int kStatusSequence = 20;

inline constexpr int kStatusTextLength = 64;

struct MotionStatusTexts {
    wchar_t motion[kStatusTextLength] = {};
    wchar_t feedMode[kStatusTextLength] = {};
    wchar_t feed[kStatusTextLength] = {}; // "F1200.0000"; a one-digit word "F3/500.0000"
    wchar_t spindle[kStatusTextLength] = {};
    wchar_t spindleSpeed[kStatusTextLength] = {};
    wchar_t surfaceSpeed[kStatusTextLength] = {};
    wchar_t coolant[kStatusTextLength] = {};
    wchar_t sequence[kStatusTextLength] = {};
    wchar_t radiusComp[kStatusTextLength] = {};
    wchar_t cutterOffsetWord[kStatusTextLength] = {}; // "D1"
    wchar_t cutterOffset[kStatusTextLength] = {};     // "D01/5.0000"
    wchar_t lengthComp[kStatusTextLength] = {};
    wchar_t lengthOffsetWord[kStatusTextLength] = {};
    wchar_t lengthOffset[kStatusTextLength] = {};
    wchar_t tool[kStatusTextLength] = {}; // "T1" of the mounted tool
    wchar_t offsetNumber[kStatusTextLength] = {};  // "P0012" of the lathe offset in use
    wchar_t offsetNumber2[kStatusTextLength] = {}; // the offset a tool comment names
};

MotionStatusTexts& GetMotionStatusTexts();
// Clears the texts above and the pending feed text.
void ClearMotionStatusTexts();

// The feed text that waits to go back into the feed text of the panel: a feed shown for one update
// (the reduced feed of a compensated arc) keeps the text it replaced here. Empty when none waits.
std::wstring& PendingFeedText();

// The modal text of a command into text: the word's letter (G without one) and the definition's
// number, or fallback when it has none; marks item changed.
void WriteModalStatus(wchar_t* text, const NcAddressGroup* group, const NcCommandDef* def, long fallback,
                      int item);
// The same through the machine's controller formatter: the motion and compensation words, which
// some controllers spell their own way or do not show.
void WriteFormattedModalStatus(wchar_t* text, const NcAddressGroup* group, const NcCommandDef* def, long fallback,
                               int item);
// The length compensation's command as a real ("G43.1"), through the controller formatter.
void WriteLengthCompStatus(wchar_t* text, const NcAddressGroup* group, const NcCommandDef* def, double fallback);
// The D word ("D1") and "D1/5.0000", and the H word and its text, through the controller formatter.
void WriteDiameterWordStatus(wchar_t* wordText, wchar_t* text, wchar_t letter, long number, double value);
void WriteLengthWordStatus(wchar_t* wordText, wchar_t* text, wchar_t letter, long number, double value);
// letter and an integer ("D1"), or letter and a real with one decimal ("S1200.0").
void WriteWordStatus(wchar_t* text, wchar_t letter, long value);
void WriteRealStatus(wchar_t* text, wchar_t letter, double value);
// "%s/%.4lf": the offset word as written and its value ("D01/5.0000").
void WriteOffsetStatus(wchar_t* text, const wchar_t* wordText, double value);
