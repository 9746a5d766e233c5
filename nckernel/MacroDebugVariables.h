#pragma once

// The macro debugger's variable lists: one item per shown variable, filled from a controller's
// variable table through one of the table's filters.

#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <list>
#include <string>

struct tagMDBGVarItem {
    // 0x1 valid, 0x4 changed in the last step, 0x8 the variable may be set.
    int16_t flags = 0;
    // Links to the interpreter's has-value flag and value; the controller's lists leave them null.
    const int16_t* hasValue = nullptr;
    const double* valuePointer = nullptr;
    int32_t number = 0;
    std::wstring name;            // the entry name of a named table
    wchar_t displayName[16] = {}; // at most 15 characters
    int16_t state = 0;            // as read: 0 vacant
    double value = 0.0;
    int32_t entryIndex = 0;
    int32_t groupKey = 0;
    int32_t groupBreak = 0; // 1 on the first item after a group of two or more
    int16_t previousState = 0;
    double previousValue = 0.0;

    // The variable's value; false when it is null (or cannot be read). Items that link to the
    // interpreter read through the links, the controller's items ask the controller object.
    NCKERNEL_API bool get_value(double& out) const;
};

struct tagMDBGVar {
    int32_t lowNumber = 0;
    int32_t highNumber = 0;
    int64_t filterIndex = -1; // negative: no filter chosen
    std::list<tagMDBGVarItem> items;
};

// One expression of a watch list.
struct tagMDBGWatchItem {
    // 0x1 valid, 0x2 deleted, 0x4 changed, 0x10 the empty entry at the end for a new expression,
    // 0x20 the expression cannot be evaluated.
    int16_t flags = 0;
    int16_t state = 0; // 1 has a value
    wchar_t text[256] = {};
    double value = 0.0;
};

// A watch list: its last entry is always the empty one.
struct tagMDBGWatch {
    int32_t count = 0;
    std::list<tagMDBGWatchItem> items;
};

// One line of the call-stack list: a call level or a pending call.
struct tagMDBGStackEntry {
    int32_t id = 0;
    const wchar_t* block = nullptr; // the block's first character in the program text
    int64_t textPosition = -1;      // the same block as a text position
    wchar_t label[256] = {};
};

// The call stack, the current level first.
struct tagMDBGStack {
    int32_t capacity = 0;
    int32_t count = 0;
    tagMDBGStackEntry* entries = nullptr;
};

// A variable that the last executed block read or wrote.
struct tagMDBGStackVarItem {
    // 0x01 listed, 0x04 changed by the block, 0x40 used by the block being run.
    int16_t flags = 0;
    int16_t state = 0; // 1 has a value, 0 null
    double value = 0.0;
    int32_t number = 0;
    wchar_t displayName[16] = {};
    int16_t previousState = 0;
    double previousValue = 0.0;
    tagMDBGStackVarItem* next = nullptr;
};

// The variables of the last block in the order they were first used, and spare nodes.
struct tagMDBGStackVar {
    tagMDBGStackVarItem* head = nullptr;
    tagMDBGStackVarItem* spare = nullptr;
};
