// The feed and L colour distributions: the kernel colours the tool path in five bands split by four
// thresholds, by the feed of each move or by its L value. The model holds what one modal run of the
// threshold dialog shows and returns; the frame's commands fill it from the kernel and hand the
// thresholds back on OK.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct tagGUIPackParams;

// The kernel's calls behind the two distribution commands.
class DistributionCalls {
public:
    virtual ~DistributionCalls() = default;
    virtual void guiGetDistributionF(tagGUIPackParams* /*pack*/) {}
    virtual void guiSetDistributionF(tagGUIPackParams* /*pack*/) {}
    virtual void guiGetDistributionColorF(std::uint32_t* /*colours six*/) {}
    virtual long guiCheckDistributionF() { return 0; }
    virtual void guiGetDistributionL(tagGUIPackParams* /*pack*/) {}
    virtual void guiSetDistributionL(tagGUIPackParams* /*pack*/) {}
    virtual void guiGetDistributionColorL(std::uint32_t* /*colours seven*/) {}
    virtual long guiCheckDistributionL() { return 0; }
    virtual long guiGetLineColorMode() { return 0; }
    virtual void guiSetLineColorMode(long /*bits*/) {}
    virtual void guiUpdateLineColor() {}
};

enum class DistributionKind { Feed, L };

class DistributionModel {
public:
    static constexpr int kFeedTemplate = 311, kLTemplate = 312;
    // Line-colour modes of the two commands.
    static constexpr long kFeedMode = 4, kLMode = 8;

    // The colours are the kernel's at construction, one per band swatch.
    DistributionModel(DistributionKind kind, DistributionCalls& kernel, int decimals = 4);

    DistributionKind Kind() const { return m_kind; }
    int TemplateId() const { return m_kind == DistributionKind::Feed ? kFeedTemplate : kLTemplate; }

    // The swatch statics in order (1013 up) and their colours.
    const std::vector<std::uint32_t>& Colours() const { return m_colours; }
    int FirstSwatchId() const { return 1013; }
    // The colour of swatch static `id`; false for any other control.
    bool SwatchColour(int id, std::uint32_t& colour) const;

    // Static labels with the string of the same id, the static that shows the band label (string
    // 20058), and the edits of thresholds 1-4.
    std::vector<int> LabelIds() const;
    std::vector<int> BandLabelIds() const;
    std::array<int, 4> EditIds() const;
    // The statics that show the range: (id, text) of the minimum and maximum (feed) or the maximum.
    std::vector<std::pair<int, std::wstring>> RangeTexts() const;

    // Opening: thresholds all below 1e-10 become five equal bands over the range.
    void Open();
    std::wstring ThresholdText(int k) const;
    // OK: the four edits' texts become thresholds 1-4 (no number reads as 0), in any order.
    void TakeThresholds(const std::array<std::wstring, 4>& texts);

    double minimum = 0;
    double maximum = 0;
    std::array<double, 4> thresholds{};

private:
    DistributionKind m_kind;
    int m_decimals;
    std::vector<std::uint32_t> m_colours;
};

// The frame's side of the commands: the run mode check, the line-colour switch, the fill from the
// kernel and, after OK, the thresholds back and the recolouring.
class DistributionCommand {
public:
    DistributionCommand(DistributionKind kind, DistributionCalls& kernel) : m_kind(kind), m_kernel(kernel) {}
    // Switches the kernel's line colouring to the command's mode (mode is the frame's copy; it is
    // updated); true when the mode changed and the views need a repaint.
    bool SwitchMode(long& mode);
    // Fills the dialog's model from the kernel.
    void Fill(DistributionModel& model);
    // After OK: the thresholds go back and the tool path is recoloured.
    void Apply(const DistributionModel& model);
    // Enabled only when the run has a value to split.
    bool Available();

private:
    DistributionKind m_kind;
    DistributionCalls& m_kernel;
};
