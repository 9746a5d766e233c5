// The STL view and its divided output without the toolkit: the model load's outcome, the six
// placement values and their step buttons, the information text, and the whole or divided STL
// output. The model, its drawing and the STL writing belong to the kernel's STL view.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct qxpos;

class StlViewCalls {
public:
    virtual ~StlViewCalls() = default;
    virtual long guiLoadSTLView(const wchar_t* /*path*/) { return -1; }
    virtual long guiGetInfoSTLView(long* /*count*/, qxpos* /*max*/, qxpos* /*min*/) { return -1; }
    virtual long guiSetTransParamSTLView(const double* /*tx*/, const double* /*ty*/, const double* /*tz*/,
                                         const double* /*rx*/, const double* /*ry*/, const double* /*rz*/) {
        return 0;
    }
    virtual void gui_reset_showSTL() {}
    virtual std::int16_t guiGetFormatSTLView() { return 0; }
    virtual void guiSetFormatSTLView(std::int16_t /*format*/) {}
    virtual long guiSetDivOutParamSTLView(double /*position*/, long /*axis*/) { return 0; }
    virtual long guiSaveSTLView(std::int16_t /*scale*/, const wchar_t* /*path1*/, const wchar_t* /*path2*/) { return 0; }
    virtual void guiSetOCCSTEPParam(double /*a*/, double /*b*/, const std::wstring& /*text*/) {}
    virtual long guiGetParamFieldU(long /*field*/) { return 0; }
    virtual long guiTermPreview(long /*view*/, long /*kind*/) { return 0; }
};

class StlViewModel {
public:
    static constexpr int kTemplateId = 566, kDivTemplateId = 567;
    static constexpr int kIdPreview = 1929, kIdPathLabel = 1930, kIdPath = 1931, kIdLoad = 1475, kIdShiftGroup = 1932,
                         kIdAngleGroup = 1498, kIdStepLabel = 2007, kIdStepTarget = 2084, kIdStep = 2056,
                         kIdStepDown = 2058, kIdStepUp = 2057, kIdInfoLabel = 1936, kIdInfo = 1939, kIdReset = 1086,
                         kIdDivOut = 1937, kIdStlOut = 1938;
    static constexpr int kIdValues[6] = {1842, 1843, 1844, 1756, 1757, 1758};
    static constexpr int kIdValueLabels[6] = {1094, 1095, 1096, 1642, 1643, 1644};
    static constexpr int kIdDivLabel = 1941, kIdDivPosition = 1942, kIdDivX = 1944, kIdDivY = 1945, kIdDivZ = 1946,
                         kIdDivFileLabel = 2061, kIdDivPath1 = 2039, kIdDivPath2 = 2232, kIdDivBrowse1 = 1475,
                         kIdDivBrowse2 = 1476, kIdDivOutput = 1937;
    static constexpr std::uint32_t kTextPathLabel = 20231, kTextShift = 20575, kTextAngles = 20427, kTextStep = 20608,
                                   kTextInfo = 20558, kTextStlOut = 20141, kTextClose = 20209, kTextFacets = 20082,
                                   kTextMax = 20571, kTextMin = 20572, kTextDivFiles = 1190, kMsgScale = 40032,
                                   kLoadStatus = 40060;
    static constexpr long kPreviewKind = 8192, kScaleParamField = 54;
    static constexpr int kShapeFileKind = 33, kShapePathIndex = 3, kStlFileKind = 8, kStlPathIndex = 5;
    static const wchar_t* const kStepTargets[6];

    using Values = std::array<double, 6>; // X, Y, Z, A, B, C

    explicit StlViewModel(StlViewCalls& kernel) : m_kernel(kernel) {}

    // The information format from the texts of strings 20082, 20571 and 20572.
    void SetInfoTexts(const std::wstring& facets, const std::wstring& max, const std::wstring& min);
    // After the load job: the values back to 0, the information text and the output format taken
    // from the kernel; false (the path is to be emptied) for a failed load.
    bool Loaded(long loadResult);
    bool HasModel() const { return m_loaded; }
    const std::wstring& Info() const { return m_info; }
    const Values& CurrentValues() const { return m_values; }
    std::int16_t Format() const { return m_format; }

    // The six value texts; false when one is not a number (nothing is applied then).
    bool ApplyTexts(const std::array<std::wstring, 6>& texts);
    // A step button: `target` 0-5 (-1 for none), the step text (not a number counts as 0).
    bool Step(const std::array<std::wstring, 6>& texts, int target, const std::wstring& stepText, bool add);
    void Reset();

    // The scale flag of an output: asked (`ask` gives true for Yes) only when parameter field 54 is set.
    std::int16_t ScaleFlag(const std::function<bool()>& ask);
    // The most characters of an output path the kernel takes.
    static constexpr std::size_t kPathChars = 259;
    // The whole model to one file; the kernel's result (negative: show its messages), -1 without
    // writing for a path longer than the kernel takes.
    long SaveWhole(const std::wstring& path, const std::function<bool()>& ask);
    // Passes the output format before the divided output dialog.
    void BeginDivided();
    // The divided output; false, writing nothing, when the position is not a number, a path is longer
    // than the kernel takes or the kernel refuses the division.
    bool SaveDivided(const std::wstring& positionText, int plane, const std::wstring& path1, const std::wstring& path2,
                     const std::function<bool()>& ask);
    // Closing the divided output switches the division off.
    void EndDivided();
    void ResetStepOptions();
    // Ends the preview's kernel view.
    void TermPreview(long view) { m_kernel.guiTermPreview(view, kPreviewKind); }
    StlViewCalls& Kernel() { return m_kernel; }

    // Strict number parsing as the dialogs' data exchange does it: surrounding blanks allowed.
    static bool ParseNumber(const std::wstring& text, double& value);
    // A value as the dialogs show numbers: four decimals, a tiny negative as 0.
    static std::wstring FormatValue(double value);

private:
    void Apply();

    StlViewCalls& m_kernel;
    Values m_values{};
    std::wstring m_facets, m_max, m_min, m_info;
    std::int16_t m_format = 0;
    bool m_loaded = false;
};
