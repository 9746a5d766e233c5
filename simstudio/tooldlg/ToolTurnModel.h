// The turning tool dialog without its windows: the data it is opened with, the fields its kind,
// hand and edge shape offer, the preview tool, and storing the tool into a channel's tool list or
// the tool library.
#pragma once

#include "simstudio/tooldlg/OutlinePointList.h"
#include "simstudio/tooldlg/ToolMillModel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct qxpos;
class ToolLoadModel;
class ToolLoadOptModel;
class ToolTurnOutline;

inline constexpr long kTurnToolKindBit = 0x2000000;
inline constexpr long kTurnPreviewKind = 128;
inline constexpr int kTurnOutlinePoints = 45;
inline constexpr int kTurnOutlineDoubles = 3 * kTurnOutlinePoints;

// Command-line switches the turning dialog follows.
struct ToolTurnSwitches {
    bool attstd = false;
    bool sorbane = false;
};

// The turning tool exports the milling dialog's calls lack, with the outline's import from a DXF
// drawing. Defaults: a kernel that is not there.
class ToolTurnCalls : public OutlineDxfCalls {
public:
    virtual ~ToolTurnCalls() = default;
    virtual long guiSetPreviewToolParam(unsigned long /*flags*/, tagGUIPackParams* /*pack*/, double* /*points*/) {
        return -1;
    }
    virtual long guiSetPreviewBite() { return -1; }
    virtual long guiCheckBiteParams() { return -1; }
    virtual long guiSetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/, double* /*points*/) {
        return -1;
    }
    virtual long guiGetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/, double* /*points*/) {
        return -1;
    }
    virtual long guiAddToolLibList(long /*kind*/, long /*id*/, tagGUIPackParams* /*pack*/, double* /*points*/,
                                   long /*count*/) {
        return -1;
    }
    virtual long guiGetToolLibList(long /*kind*/, long /*id*/, tagGUIPackParams* /*pack*/, double* /*points*/) {
        return -1;
    }
    virtual double guiGetToolSettingCoordRotY(long /*channel*/) { return 0; }
    virtual long guiGetToolSettingCoordNose(long /*channel*/, long nose) { return nose; }
    virtual long guiGetToolSettingCoordNoseInv(long /*channel*/, long nose) { return nose; }
    virtual void guiGetToolSettingCoordPos(long /*channel*/, qxpos* /*point*/) {}
    virtual void guiGetToolSettingCoordPosInv(long /*channel*/, qxpos* /*point*/) {}
    virtual long guiGetMcLatheOnOff() { return 0; }
    // The command-line switches as the kernel keeps them in its parameter fields.
    virtual ToolTurnSwitches CommandSwitches() { return {}; }
};

// The image of bitmap 552 (3 rows of 7) that illustrates a kind with its shape and hand; -1: none.
int ShapeImageIndex(long kind, std::uint32_t shape, int hand);
// The setting angle as stored: on the -Y side 0 is -360 and positive angles are negated, on the +Y
// side -360 is 0 and negative angles are made positive.
int NormaliseSettingAngle(int angle, int negativeY);

// Control ids of the dialog.
namespace turn_id {
inline constexpr int kNumberLabel = 1004, kNumberEdit = 1022, kNamedCheck = 2238, kCommentEdit = 1023;
inline constexpr int kKindName = 1011, kShapeCombo = 1659, kHandCombo = 1782, kAngleCombo = 1783;
inline constexpr int kSideCombo = 2298, kMillTurnLabel = 1008, kMillTurnEdit = 1026;
inline constexpr int kFirstField = 1784, kFirstLabel = 1797, kFields = 13;
inline constexpr int kShapeImage = 1539, kNoseLabel = 1752, kNoseIcon = 1759, kNoseCombo = 1760;
inline constexpr int kColourButton = 2257, kPresetButton = 1753, kFitBite = 1754, kFitAll = 1755;
inline constexpr int kTabs = 1749, kAttachmentCheck = 1744, kAttachmentEdit = 1025;
inline constexpr int kPositionCheck = 2297, kPositionXLabel = 1094, kPositionZLabel = 1096;
inline constexpr int kPositionX = 2294, kPositionY = 2295, kPositionZ = 2296;
inline constexpr int kRegisterButton = 1771, kCloseButton = 1772, kContinuousCheck = 2310;
inline constexpr int kNewLibraryButton = 1530, kAddToLibraryButton = 2426;
inline constexpr int kOutlineImage = 1773, kOutlineList = 1774, kOutlineButton = 1775;
} // namespace turn_id

// The dialog's windows as the turning logic sees them.
class ToolTurnView : public ToolControls {
public:
    virtual void SetCaption(const std::wstring& text) = 0;
    virtual bool MessageAt(int controlId, const std::wstring& text, ToolMessageKind kind, int helpId) = 0;
    // The report page as a tab with the text, showing the tool's usage figures (a cleared pack with
    // the data of flag 0x20); false when not created.
    virtual bool CreateReportPage(std::uint32_t tabText, const tagGUIPackParams& usage) = 0;
    // The cutting-condition page as a tab with the text; null when not created.
    virtual ToolCutModel* CreateCutPage(std::uint32_t tabText) = 0;
    // The tool-load and load-option pages as tabs with the texts; null when not created.
    virtual ToolLoadModel* CreateLoadPage(const std::wstring& tabText) = 0;
    virtual ToolLoadOptModel* CreateLoadOptPage(const std::wstring& tabText) = 0;
    virtual void ShowTabPage(int index) = 0;
    virtual bool InitPreview() = 0;
    virtual int PreviewView() const = 0;
    virtual void RedrawPreview() = 0;
    virtual std::vector<std::uint32_t> CutColours() = 0;
    virtual void SelectColour(int index) = 0;
    virtual int ColourIndex() const = 0;
    // The illustration in the control: image index of bitmap 552, -1 clears it.
    virtual void ShowImage(int controlId, int image) = 0;
    // The nose-number icon (image of bitmap 468).
    virtual void ShowNoseIcon(int image) = 0;
    virtual void NotifyStored(long number, long kindBits) = 0;
    virtual void EndDialog(int result) = 0;
};

class ToolTurnModel {
public:
    using Switches = ToolTurnSwitches;
    ToolTurnModel(const ToolMillEnv& env, ToolTurnCalls& turnKernel, ToolTurnView& view, long channel, int newTool,
                  int library, Switches switches = {});
    ~ToolTurnModel();

    // Takes the groups of the pack that the mask selects; points: 45 outline points (x, z, r).
    void LoadFromPack(unsigned long mask, const tagGUIPackParams& pack, const double* points);
    void Init();
    void Close();

    void UpdatePreviewTool();
    void UpdateShapeImage();
    void UpdateParameterFields();
    void FillPresetList(int field);
    void FitPreview(int view);
    // 0 when stored, -1 when not.
    int StoreTool(long number);

    void OnShapeChange();
    void OnHandChange();
    void OnSettingAngleChange();
    void OnSideChange();
    void OnNoseChange();
    void OnRedrawChange(); // colour, attachment and position switches, 2126, 11041
    bool OnMillTurnAngleEdited();
    void OnFieldFocus(int field);
    void OnOtherFocus();
    void OnPresetFocus(long index, long enable);
    void OnPresetButton();
    void OnRegister();
    void OnEnterKey();
    void OnCloseButton();
    void OnNamedSwitch();
    void OnContinuousSwitch();
    void OnNewLibraryEntry();
    void OnAddToLibrary();
    void OnTabChange(int index);

    long Kind() const { return m_kind; }
    int Hand() const { return m_hand; }
    std::uint32_t Shape() const { return m_shape; }
    int SettingAngle() const { return m_settingAngle; }
    int NegativeY() const { return m_negativeY; }
    int NoseNumber() const { return m_nose; }
    long CurrentNumber() const { return m_number; }
    bool Named() const { return m_named != 0; }
    const std::wstring& Name() const { return m_name; }
    const std::wstring& Comment() const { return m_comment; }
    long ColourIndexValue() const { return m_colour; }
    double EdgeValue(int k) const { return m_edge[k]; }
    double SlotValue(int k) const { return m_slot[k]; }
    int FieldParam(int field) const;
    bool FieldShown(int field) const;
    int CurrentParam() const { return m_currentParam; }
    bool PresetLoaded(int field) const { return m_presetLoaded[field] != 0; }
    const std::array<QXTOOLUDEFDATA, kTurnOutlinePoints>& Outline() const { return m_outline; }
    long OutlineFromDxf() const { return m_outlineFromDxf; }

    // The outline's grid: its rows as the grid edits them, whether a cell may be edited now (no job,
    // no batch), and a change of the rows (message 11042): the preview is rebuilt and fitted.
    ToolTurnOutline OutlineRows();
    bool MayEditOutline() const;
    void OnOutlineChanged();
    // The mark moved: the preview is rebuilt and redrawn as it is.
    void OnOutlineMarkChanged();
    // Reads the outline from the drawing at path; chooseLayer (Shift held) picks the layer, false on
    // Cancel. False when the kernel refused (its messages are shown and the rows stay).
    bool ImportOutlineDxf(const std::wstring& path, const std::function<bool(long& layer)>& chooseLayer);
    // The kernel the layer dialog lists the drawing's layers from, and its message list shown.
    ToolTurnCalls& TurnKernel() { return m_turn; }
    void ShowKernelMessages() { ShowMessages(); }

private:
    bool OutlineKind() const { return m_kind == 80011 || m_kind == 80111; }
    bool ToolNotContOn() const;
    void ShowMessages();
    std::wstring Caption() const;
    bool FailAtNumber();
    void ReadFields();
    void WriteFields();
    // The packs of the preview: members, then shape values with the outline.
    void FillMemberPack(tagGUIPackParams& pack, bool store);
    void FillShapePack(tagGUIPackParams& pack, std::array<double, kTurnOutlineDoubles>& points);
    int FitMode(int view) const;

    ToolMillEnv m_env;
    ToolMillCalls& m_kernel;
    ToolTurnCalls& m_turn;
    ToolTurnView& m_view;
    long m_channel;
    int m_newTool;
    int16_t m_library;
    Switches m_switches;

    long m_number = 0;
    int16_t m_named = 0;
    std::wstring m_name;
    std::wstring m_comment;
    long m_kind = 80000;
    std::uint32_t m_shape = 'T';
    int m_hand = 1;
    int m_settingAngle = 180;
    int m_negativeY = 0;
    double m_millTurnAngle = 0;
    long m_colour = 1;
    int m_nose = 0;
    std::array<double, 3> m_edge{};
    std::array<double, 10> m_slot{};
    std::array<int16_t, 13> m_fieldParam{};
    std::array<int16_t, 13> m_fieldShown{};
    int m_currentParam = -1;
    std::array<int16_t, 13> m_presetLoaded{};
    long m_outlineFromDxf = 0;
    std::array<QXTOOLUDEFDATA, kTurnOutlinePoints> m_outline{};
    bool m_outlineMade = false;
    int16_t m_attachmentOn = 0;
    long m_attachmentNumber = 0;
    int16_t m_positionOn = 0;
    double m_position[3] = {0, 0, 0};
    std::unique_ptr<tagGUIPackParams> m_pageData; // report, cutting-condition and load groups as loaded
    bool m_millTurn = false;
    ToolCutModel* m_cut = nullptr;
    ToolLoadModel* m_load = nullptr;
    ToolLoadOptModel* m_loadOpt = nullptr;
    bool m_closed = false;
};
