#pragma once

// The variable tables of a Fanuc-style member: ranges of whole variable cells, maps of bare values
// elsewhere in the kernel (offsets, positions, work offsets), and the date-and-time entries.

#include "nckernel/cnc/vardats.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct VariableRangeRow {
    vardats* cells = nullptr;
    int32_t first = 0;
    int32_t last = 0;
};

struct SystemVariableRow {
    double* values = nullptr;
    int32_t first = 0;
    int32_t last = 0;
    int32_t index = 0; // the work-offset record of a work-offset row
    int16_t kind = 1;  // 2: the value may be assigned
    int16_t reserved = 0;
    const uint8_t* attribute = nullptr; // bit 0: the letter is programmed as a diameter (values double)
};

struct DateTimeEntry {
    int32_t number = 0;
    int32_t part = 0; // 0 date, 1 time
    int16_t kind = 0;
    double value = 0.0;
};

// A system-variable row over values[0 ..] for first..last.
SystemVariableRow MakeSystemRow(double* values, int32_t first, int32_t last, int16_t kind,
                                const uint8_t* attribute = nullptr, int32_t index = 0);

// Where a write to a number landed.
enum class VariableTarget { None, Cell, DateTime, SystemMap, WorkMap };

struct FanucVariableTables {
    std::vector<VariableRangeRow> ranges;
    std::vector<SystemVariableRow> systemMap; // without the end row
    std::vector<SystemVariableRow> workMap;
    size_t paramMapEnd = 0; // rows before the appended position rows
    bool hasDateTime = false;
    DateTimeEntry dateTime[2] = {{3011, 0, 0, 0.0}, {3012, 1, 0, 0.0}};
    // 30i: #10000-#29999 while the extended variables are switched on.
    std::vector<double> extended;
    bool extendedOn = false;
    bool hasWorkMap = true;

    const VariableRangeRow* FindRange(long number) const;
    const SystemVariableRow* FindRow(const std::vector<SystemVariableRow>& map, long number,
                                     bool writable) const;
    // Reads in the member's order; false leaves value null.
    bool Read(long number, vardats& value);
    // Stores value; the target that took it (None: nothing holds the number writably).
    VariableTarget Write(long number, const vardats& value, int32_t* workRecord);
};

// The value of a map row for a number, doubled for a diameter letter.
double RowValue(const SystemVariableRow& row, long number);
