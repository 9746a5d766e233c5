#pragma once

// How the status panel spells the running program's modal words and offsets: the Fanuc-style
// default, and the controllers that spell them their own way (a Heidenhain control shows motion
// words as L and C and offsets as R and L, a Siemens control length offsets as D and no G49). One
// formatter per loaded machine, without state of its own.

// Every output is a status text of this many characters, always written from its start.
inline constexpr int kStatusFormatLength = 64;

class CStatus {
public:
    virtual ~CStatus() = default;
    // "D01/5.0000": the offset word text (the caller's, which a controller may respell) and value.
    virtual void FormatDiameterOffsetText(wchar_t* out, wchar_t* wordText, double value);
    virtual void FormatLengthOffsetText(wchar_t* out, wchar_t* wordText, double value);
    // The letter and the value ("G1"); digits is the width the caller allows.
    virtual void FormatModalWord(wchar_t* out, wchar_t letter, long value, int digits);
    virtual void FormatLengthOffsetWord(wchar_t* out, wchar_t letter, long number, int digits);
    virtual void FormatDiameterOffsetWord(wchar_t* out, wchar_t letter, long number, int digits);
    // The length compensation's command with its decimals ("G43.1").
    virtual void FormatLengthCompWord(wchar_t* out, wchar_t letter, double value, int decimals);
};

class CSiemensStatus : public CStatus {
public:
    void FormatLengthOffsetText(wchar_t* out, wchar_t* wordText, double value) override;
    void FormatModalWord(wchar_t* out, wchar_t letter, long value, int digits) override;
    void FormatLengthCompWord(wchar_t* out, wchar_t letter, double value, int decimals) override;
};

class CHidenhainStatus : public CStatus {
public:
    void FormatDiameterOffsetText(wchar_t* out, wchar_t* wordText, double value) override;
    void FormatLengthOffsetText(wchar_t* out, wchar_t* wordText, double value) override;
    void FormatModalWord(wchar_t* out, wchar_t letter, long value, int digits) override;
    void FormatLengthCompWord(wchar_t* out, wchar_t letter, double value, int decimals) override;
};

inline constexpr int kControllerIdHeidenhain = 25;
inline constexpr int kControllerIdSiemens = 28;

// A new formatter for the controller id (the caller owns it).
CStatus* CreateStatusFormatter(int controllerId);
// The kernel's formatter: the previous one is destroyed and one for the id takes its place.
void InstallStatusFormatter(int controllerId);
// Destroys the kernel's formatter (kernel shutdown).
void DestroyStatusFormatter();
// The formatter in force; the default one while none is installed.
CStatus& StatusFormatter();
