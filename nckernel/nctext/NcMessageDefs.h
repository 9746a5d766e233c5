#pragma once

// The built-in table of message definitions: code, severity setting, category and attribute.

#include <cstddef>
#include <cstdint>

struct NcMessageDef {
    int32_t code;
    uint32_t flags; // 0-3 current setting, 4-7 default, 8-23 attribute, 24-30 category, 31 configurable
    int32_t errorTextIndex;
    int32_t infoTextIndex;
    int32_t shownIndex;

    int Setting() const { return static_cast<int>(flags & 0xF); }
    int DefaultSetting() const { return static_cast<int>((flags >> 4) & 0xF); }
    int Attribute() const { return static_cast<int>((flags >> 8) & 0xFFFF); }
    int Category() const { return static_cast<int>((flags >> 24) & 0x7F); }
    bool IsConfigurable() const { return (flags & 0x80000000u) != 0; }
};

inline constexpr int kNcMessageDefCount = 451;

NcMessageDef* GetNcMessageDefs();
size_t GetNcMessageDefCount();

// byShownIndex 0: the first definition with this code; otherwise the first whose shown index is value.
NcMessageDef* FindMessageDef(int byShownIndex, long value);

// Current setting back to the default (configurable definitions only).
void ResetMessageDefSettings();

// Every definition as built in: its default setting, no text indices, not listed. The kernel's stop
// calls it, so a later start neither shows a text of the tables installed before nor a changed level.
void ResetMessageDefs();
