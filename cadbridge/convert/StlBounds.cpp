/*
 * Computes the length of the bounding-box diagonal from the vertices of an STL held in memory.
 * StlFileDiagonal loads the file and passes it to StlDiagonal, which chooses between the text and
 * the binary reader. Both readers feed a BoxBuilder and return its result, so the rules for empty
 * or non-finite boxes live in one place. Facet normals play no part, and the output argument is
 * written only on success.
 */
#include "cadbridge/convert/StlBounds.h"

#include "cadbridge/convert/ModelFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace cadbridge {
namespace {

// Grows an axis-aligned box point by point. The limits start inverted (largest value as minimum,
// lowest as maximum), so the first finite point replaces both.
class BoxBuilder {
public:
    void Add(const double (&p)[3]) {
        for (int i = 0; i < 3; ++i) {
            // The argument order matters: with a NaN coordinate the comparison is false and the
            // old limit stays.
            m_min[i] = std::min(m_min[i], p[i]);
            m_max[i] = std::max(m_max[i], p[i]);
        }
        m_any = true;
    }
    bool Diagonal(double& diagonal) const {
        if (!m_any) return false;
        double sum = 0.0;
        for (int i = 0; i < 3; ++i)
            sum += (m_max[i] - m_min[i]) * (m_max[i] - m_min[i]);
        // Catches overflow and infinite coordinates, and also an axis that saw only NaN: its
        // limits are still inverted, and their squared difference is infinite.
        if (!std::isfinite(sum)) return false;
        diagonal = std::sqrt(sum);
        return true;
    }

private:
    bool m_any = false;
    double m_min[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::max()};
    double m_max[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                       std::numeric_limits<double>::lowest()};
};

// Assembles the value from the highest byte down, so the host's byte order does not matter: 00 00
// 80 3F becomes 0x3F800000, which is 1.0.
float ReadFloatLE(const char* bytes) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool BinaryDiagonal(std::string_view data, double& diagonal) {
    BoxBuilder box;
    // Records start after the 80-byte header and the 4-byte count. The loop is bounded by the
    // data, not by the count, and an incomplete last record is skipped.
    for (std::size_t record = 84; record + 50 <= data.size(); record += 50) {
        for (int v = 0; v < 3; ++v) {
            double p[3];
            // The first 12 bytes of a record are the normal. Vertex 1, coordinate 2 is at offset
            // 12 + 12 + 8 = 32.
            for (int c = 0; c < 3; ++c)
                p[c] = ReadFloatLE(data.data() + record + 12 + 12 * v + 4 * c);
            box.Add(p);
        }
    }
    return box.Diagonal(diagonal);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsVertexKeyword(std::string_view word) {
    constexpr std::string_view kKeyword = "vertex";
    if (word.size() != kKeyword.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kKeyword[i]) return false;
    }
    return true;
}

// Every line "vertex x y z" of the text (the keyword only as a line's first word: a solid's name may
// hold it too); numbers are read locale-free.
bool AsciiDiagonal(std::string_view text, double& diagonal) {
    BoxBuilder box;
    constexpr std::size_t kKeywordSize = 6;
    for (std::size_t line = 0; line < text.size();) {
        std::size_t lineEnd = text.find('\n', line);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::size_t at = line;
        while (at < lineEnd && IsSpace(text[at]))
            ++at;
        // Advance before the tests below, since their continue would otherwise repeat the same
        // line forever.
        line = lineEnd + 1;
        // The keyword must end at white space or the line end, so "vertexes" does not count.
        if (!IsVertexKeyword(text.substr(at, kKeywordSize)) ||
            (at + kKeywordSize < lineEnd && !IsSpace(text[at + kKeywordSize]))) {
            continue;
        }
        const char* cursor = text.data() + at + kKeywordSize;
        const char* end = text.data() + lineEnd;
        double p[3];
        bool ok = true;
        for (int c = 0; c < 3 && ok; ++c) {
            while (cursor < end && IsSpace(*cursor))
                ++cursor;
            // std::from_chars accepts a minus sign but no leading plus.
            if (cursor < end && *cursor == '+') ++cursor;
            const auto result = std::from_chars(cursor, end, p[c]);
            ok = result.ec == std::errc();
            cursor = result.ptr;
        }
        // One unreadable vertex fails the whole text, as a box built without it could be too
        // small.
        if (!ok) return false;
        box.Add(p);
    }
    return box.Diagonal(diagonal);
}

} // namespace

bool StlDiagonal(std::string_view contents, double& diagonal) {
    // As the format probe decides: text only when it reads as ASCII STL and its size does not match a
    // binary count; anything else is taken as binary records, whatever its count field says.
    const ModelFormat format = DetectModelFormat(contents.substr(0, kFormatProbeBytes), contents.size());
    if (format == ModelFormat::Step || format == ModelFormat::Iges) return false;
    std::uint64_t count = 0;
    if (contents.size() >= 84) {
        for (int i = 3; i >= 0; --i)
            count = (count << 8) | static_cast<unsigned char>(contents[80 + i]);
    }
    // A count of 12 requires exactly 84 + 600 = 684 bytes. The 64-bit count keeps the product from
    // overflowing for any 32-bit value.
    const bool exactBinary = contents.size() >= 84 && 84 + 50 * count == contents.size();
    // An exact size match wins over the text reading, so a binary file whose header begins with
    // "solid" is still read as records. Unknown content goes to the binary reader too.
    if (format == ModelFormat::Stl && !exactBinary) return AsciiDiagonal(contents, diagonal);
    return BinaryDiagonal(contents, diagonal);
}

bool StlFileDiagonal(const std::string& utf8Path, double& diagonal) {
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in) return false;
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return false;
    return StlDiagonal(contents, diagonal);
}

} // namespace cadbridge
