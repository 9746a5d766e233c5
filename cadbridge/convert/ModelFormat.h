// Recognising a model file by its content; file extensions are not trusted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cadbridge {

enum class ModelFormat { Unknown, Step, Iges, Stl };

// How many leading bytes DetectModelFormat looks at.
inline constexpr std::size_t kFormatProbeBytes = 4096;

// head: the first bytes of the file (up to kFormatProbeBytes); fileSize: the whole file's size.
// STEP: "ISO-10303-21;" first. IGES: an 80-column start or global record. STL: a binary file whose
// size matches its triangle count, or text opening with "solid" and then "facet" (either case).
ModelFormat DetectModelFormat(std::string_view head, std::uint64_t fileSize);

// The content decides; only a file the content does not place, at least 84 bytes long and named
// ".stl" (any case), counts as STL by its name. Unknown also when the file cannot be opened or read,
// or is not a regular file.
ModelFormat DetectModelFileFormat(const std::string& utf8Path);

// An IGES file ends with a terminate record (section letter T) that gives the number of records of
// the start, global, directory and parameter sections. True when that record is the last one and
// the counts of the directory and parameter sections (the entities) match: a file cut short still
// parses, but loses the entities past the cut. False also when the file cannot be read.
bool IgesRecordsComplete(const std::string& utf8Path);

} // namespace cadbridge
