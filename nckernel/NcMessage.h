#pragma once

// The kernel's message record as the GUI API hands it out, and the language-table entry through
// which the program supplies the message texts.

#include <cstdint>

struct NcMessageNode;

// Text of a related code attached to a message.
struct NcMessageCause {
    wchar_t text[256];
    wchar_t savedText[512];
    int32_t savedOrigin;
    int32_t related;
};

struct tagMessage {
    wchar_t text[256];
    wchar_t word[512]; // offending word
    int32_t origin;    // place | index << 24
    int32_t code;
    int32_t kind; // 0 information, 1 warning, 2 alarm, 3 and 4 by flags
    int32_t category;
    NcMessageCause* cause;
    int32_t extra;
    int64_t execOffset; // block offset in the program text buffer, minus 1; 0 when none
    int64_t callOffset;
    int32_t hasPosition;
    int32_t attribute;
    int32_t tool;
    int32_t reserved;
    wchar_t program[64];
    wchar_t sequence[64];
    int32_t toolPathRecord;
    double position[3];
    int32_t positionValue;
    NcMessageNode* next;
};

struct NcMessageNode {
    int32_t displayNumber; // -1 when its kind was hidden when posted
    int32_t serial;
    tagMessage msg;
};

struct mlxConstLanguageTag {
    int32_t code;
    const wchar_t* text;
};
