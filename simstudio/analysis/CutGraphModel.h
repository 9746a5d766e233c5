// The cutting graph: the kernel keeps a record per cutting move (volume, time, tool, feed, speed and
// more) and draws the records as a graph in a preview view; this model is the window around that
// graph without the toolkit. It keeps what the combos, texts and pick buttons show, and drives the
// kernel's graph state; the window mirrors it and adds the view, the file dialog and the messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tagGUIPackParams;

// The kernel's calls behind the graph. The default bodies behave like a kernel without a graph.
class CutGraphCalls {
public:
    virtual ~CutGraphCalls() = default;
    virtual long guiGetLoadSetting(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiGetToolInfoLoad(long /*setting*/, wchar_t /*mode*/, long /*tool*/, tagGUIPackParams* /*pack*/) {
        return 0;
    }
    virtual void guiSetToolNumGraph(long /*tool*/) {}
    virtual void guiGetUnitGraph(long* /*horizontal*/, long* /*quantity*/) {}
    virtual void guiSetUnitGraph(const long* /*horizontal*/, const long* /*quantity*/) {}
    virtual long guiGetTotalValueGraph(double* /*volume*/, double* /*minutes*/) { return -1; }
    virtual void guiShowUserRectGraph(const tagGUIPackParams* /*pack*/) {}
    virtual long guiSetPickModeGraph(std::int16_t /*range*/) { return 0; }
    virtual long guiGetPickResultGraph(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiCheckListCntGraph() { return 0; }
    virtual long guiFileSaveCsvGraph(const wchar_t* /*path*/) { return -1; }
    virtual long guiTermPreview(long /*view*/, long /*kind*/) { return -1; }
};

struct CutGraphItem {
    std::wstring label;
    long data = 0;
    bool operator==(const CutGraphItem&) const = default;
};

class CutGraphModel {
public:
    static constexpr int kTemplateId = 584;
    static constexpr long kPreviewKind = 2048;
    // Load-setting flag bits the graph reads.
    static constexpr std::int32_t kPerRevolution = 0x2000, kMaximumOnly = 0x4000;
    // Horizontal units and plotted quantities as the kernel numbers them.
    static constexpr long kVolume = 3, kRemovalRate = 4, kRoughness = 8;
    // The view's interaction bits of the two pick modes, and the bits that clear them.
    static constexpr std::uint32_t kPointPickBit = 0x10000, kRangePickBit = 0x40000, kPickBits = 0x03FF0000;

    explicit CutGraphModel(CutGraphCalls& kernel, int decimals = 4);

    // Load settings, tools, units and quantities afresh, the tool back to all tools, the totals.
    void Reload();
    // The totals of the chosen tool's records; unchanged when the kernel cannot sum them.
    void UpdateTotalText();
    void FillToolCombo();

    // Combo choices (index into the matching list); each changes the kernel's graph. The window
    // redraws the view after every one of them.
    void SelectLoadSetting(int index);
    void SelectTool(int index);
    void SelectHorizontal(int index);
    void SelectQuantity(int index);

    // The band between two values of the plotted quantity, shown while `on`.
    void ApplyBand(bool on, const std::wstring& low, const std::wstring& high);
    // A committed band value: applies the band only while the switch is on.
    void OnBandValueCommitted(bool on, const std::wstring& low, const std::wstring& high);

    // The two pick buttons: each switches its mode on, or picking off when it was on already.
    void OnPointPick();
    void OnRangePick();

    // After a pick on the graph: the result text; true when a point result was shown (the window
    // then shows the picked record's NC line and redraws the views).
    bool ShowPickResult();

    // CSV output: whether the record count asks for the several-files warning first, and the
    // writing itself (false when the kernel failed; its messages say why).
    bool CsvNeedsWarning();
    bool SaveCsv(const std::wstring& path);
    // Closing: the kernel's graph view is given back while it has an index.
    void ReleaseView(int viewIndex);

    // A value line of the pick result: label, line end, five blanks, the value with at least `base`
    // decimals (more for small positive values, at most 6), line end.
    static std::wstring FormatValueLine(const std::wstring& label, double value, int base);

    // What the window shows.
    std::vector<std::wstring> loadSettings;
    int currentLoadSetting = 0;
    int loadFlag4000 = 0;
    int loadFlag2000 = 0;
    int loadKind = 0;
    std::vector<CutGraphItem> tools;
    int toolIndex = 0;
    std::vector<CutGraphItem> horizontals;
    int horizontalIndex = 0;
    std::vector<CutGraphItem> quantities;
    int quantityIndex = 0;
    std::wstring totalsText;
    std::wstring resultText;
    bool pointChecked = false;
    bool rangeChecked = false;
    std::uint32_t viewInteraction = 0;

    long ChosenTool() const;
    long ChosenQuantity() const;

private:
    void FillQuantities();
    CutGraphCalls& m_kernel;
    int m_decimals;
};
