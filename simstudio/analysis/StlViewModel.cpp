/*
 * Keeps the placement values, information text and output format of a loaded STL model and passes
 * them to the kernel. Loaded takes the outcome of a load and resets the values; ApplyTexts and
 * Step then parse the dialog's texts and replace all six values together or none. Output goes
 * through SaveWhole, or through BeginDivided, SaveDivided and EndDivided in that order, because
 * the format is passed only at the beginning and the division stays set until the end.
 */
#include "simstudio/analysis/StlViewModel.h"

#include "common/QxFormat.h"
#include "cutsolid/sltypes.h"
#include "platform/Utf16.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

// In the order of Values, so an index here serves as the target of Step.
const wchar_t* const StlViewModel::kStepTargets[6] = {L"X", L"Y", L"Z", L"A", L"B", L"C"};

void StlViewModel::SetInfoTexts(const std::wstring& facets, const std::wstring& max, const std::wstring& min) {
    m_facets = facets;
    m_max = max;
    m_min = min;
}

namespace {

std::wstring Corner(const qxpos& p) {
    return FormatWindowsWideText(L" ( %.4lf, %.4lf, %.4lf )\r\n", p.x, p.y, p.z);
}

} // namespace

// A failed load clears the information text but keeps the previous values and format.
bool StlViewModel::Loaded(long loadResult) {
    m_loaded = loadResult == 0;
    m_info.clear();
    if (!m_loaded) return false;
    m_values = {};
    long count = 0;
    qxpos max{0, 0, 0}, min{0, 0, 0};
    // If the kernel gives no information the text stays empty, yet the load still counts as
    // successful.
    if (m_kernel.guiGetInfoSTLView(&count, &max, &min) == 0)
        m_info = m_facets + L"\uFF1A" + std::to_wstring(count) + L"\r\n" + m_max + Corner(max) + m_min + Corner(min);
    m_format = m_kernel.guiGetFormatSTLView();
    return true;
}

bool StlViewModel::ParseNumber(const std::wstring& text, double& value) {
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    const double v = std::wcstod(begin, &end);
    // No digits were consumed, as for an empty text. Blanks may follow a number but nothing else:
    // "12 " is accepted, "12mm" is not. On failure `value` is left unchanged.
    if (end == begin) return false;
    while (*end != 0 && std::iswspace(static_cast<wint_t>(*end)))
        ++end;
    if (*end != 0 || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::wstring StlViewModel::FormatValue(double value) {
    // Without this, -0.00004 would be shown as "-0.0000".
    if (value < 0 && value > -0.00005) value = 0;
    // A typed shift of 1e70 has 71 digits: the text is sized to the number, since a short buffer
    // left swprintf's text unterminated.
    const int n = std::snprintf(nullptr, 0, "%.4f", value);
    if (n <= 0) return {};
    // One extra character for the terminator snprintf writes; the returned string leaves it out.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.4f", value);
    return std::wstring(text.begin(), text.begin() + n);
}

void StlViewModel::Apply() {
    const Values& v = m_values;
    m_kernel.guiSetTransParamSTLView(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
}

bool StlViewModel::ApplyTexts(const std::array<std::wstring, 6>& texts) {
    // Parsed into a local array first, so a bad sixth text cannot leave the first five applied.
    Values read{};
    for (std::size_t i = 0; i < 6; ++i)
        if (!ParseNumber(texts[i], read[i])) return false;
    m_values = read;
    Apply();
    return true;
}

bool StlViewModel::Step(const std::array<std::wstring, 6>& texts, int target, const std::wstring& stepText, bool add) {
    if (target < 0 || target > 5) return false;
    Values read{};
    for (std::size_t i = 0; i < 6; ++i)
        if (!ParseNumber(texts[i], read[i])) return false;
    double step = 0;
    if (!ParseNumber(stepText, step)) step = 0;
    // The step starts from the texts, not from m_values, so typed values not yet applied count
    // too: "10" with step 2.5 downwards gives 7.5. The new value is found in CurrentValues; the
    // texts are not changed here.
    read[static_cast<std::size_t>(target)] += add ? step : -step;
    m_values = read;
    Apply();
    return true;
}

void StlViewModel::Reset() {
    m_kernel.gui_reset_showSTL();
    m_values = {};
}

std::int16_t StlViewModel::ScaleFlag(const std::function<bool()>& ask) {
    if (m_kernel.guiGetParamFieldU(kScaleParamField) == 0) return 0;
    // Without a function to ask, the answer counts as No.
    return ask && ask() ? 1 : 0;
}

long StlViewModel::SaveWhole(const std::wstring& path, const std::function<bool()>& ask) {
    // Cut to what the kernel takes, a longer path names another file, which would be replaced.
    if (platform::Utf16Length(path) > kPathChars) return -1;
    const std::int16_t scale = ScaleFlag(ask);
    m_kernel.guiSetFormatSTLView(m_format);
    return m_kernel.guiSaveSTLView(scale, path.c_str(), nullptr);
}

void StlViewModel::BeginDivided() {
    m_kernel.guiSetFormatSTLView(m_format);
}

bool StlViewModel::SaveDivided(const std::wstring& positionText, int plane, const std::wstring& path1,
                               const std::wstring& path2, const std::function<bool()>& ask) {
    double position = 0;
    if (!ParseNumber(positionText, position)) return false;
    if (platform::Utf16Length(path1) > kPathChars || platform::Utf16Length(path2) > kPathChars) return false;
    // The kernel must accept the position and plane before the user is asked about scaling and the
    // two files are written.
    if (m_kernel.guiSetDivOutParamSTLView(position, plane) != 0) return false;
    const std::int16_t scale = ScaleFlag(ask);
    m_kernel.guiSaveSTLView(scale, path1.c_str(), path2.c_str());
    return true;
}

void StlViewModel::EndDivided() {
    // Plane -1 is what turns the division off.
    m_kernel.guiSetDivOutParamSTLView(0, -1);
}

void StlViewModel::ResetStepOptions() {
    m_kernel.guiSetOCCSTEPParam(0, 0, std::wstring());
}
