#pragma once
// The program's string table: English texts by numeric id, as the resource compiler's table was.
#include <cstdint>
#include <string_view>

namespace simstudiores {

struct StringEntry {
    std::uint32_t id;
    const char* text; // UTF-8
};

// The text of `id`, or an empty view when the table has none.
std::string_view LoadString(std::uint32_t id);
// True when the table has `id` (an empty text is still a text).
bool HasString(std::uint32_t id);
// Ids given twice, ascending (empty when the table is sound).
std::size_t DuplicateStringIds(std::uint32_t* out, std::size_t capacity);

} // namespace simstudiores
