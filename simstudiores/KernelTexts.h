#pragma once
// The texts the program hands to the kernel at start: its user-interface table (report headings and
// labels, default item names, information messages) and the texts of its numbered alarms. Both are
// tables of {id, UTF-8 text}, sorted by id, as the kernel's lookups expect them.
#include <cstddef>
#include <cstdint>

namespace simstudiores {

struct KernelText {
    std::int32_t id; // message numbers are negative
    const char* text;
};

struct KernelTextTable {
    const KernelText* entries;
    std::size_t count;
};

// Texts by string id, for the kernel's user-interface table.
KernelTextTable KernelLabelTexts();
// Texts of the kernel's message numbers, for its error message table.
KernelTextTable KernelMessageTexts();

} // namespace simstudiores
