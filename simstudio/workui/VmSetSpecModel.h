// The set-spec dialog without the toolkit: one set-spec record (its component, tool or work unit and
// attachment points) edited either as a single point or as a rotation pattern whose points the
// kernel places on a circle, with the points shown in a preview. The dialog works on its own copy;
// the caller takes it back after OK.
#pragma once

#include "simstudio/workui/VmModelCalls.h"
#include "simstudio/workui/VmMoveDirCtrl.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VmSetSpecHost {
public:
    virtual ~VmSetSpecHost() = default;
    virtual int PreviewView() const = 0;
    // The preview's standard view operation, with a repaint.
    virtual void FitPreview() = 0;
    virtual void StopPreviewRedraw() = 0;
    // The dialog (with its pages and preview) repaints from the model.
    virtual void Repaint() = 0;
    // The component picker on the whole model with `initial` selected (none for a negative id):
    // true and the chosen id and text on OK.
    virtual bool PickComponent(long initial, long& id, std::wstring& text) = 0;
    virtual void ShowError(std::uint32_t stringId) = 0;
    virtual bool AskYesNo(std::uint32_t stringId) = 0;
    // The division count dialog starting at `count`: true and the new count on OK.
    virtual bool AskDivisionCount(int& count) = 0;
};

// What the dialog's controls show.
struct VmSetSpecControls {
    bool toolChecked = false, workChecked = false;
    bool singleChecked = false, rotationChecked = false;
    bool pointModeEnabled = false;
    bool toolUnitEnabled = false, workUnitEnabled = false;
    bool singlePageShown = true, rotationPageShown = false;
};

// One entry of the rotation direction box.
struct VmRotationDirection {
    std::wstring name;
    std::int32_t code;
};

// One row of the rotation page's list of used points.
struct VmRotationRow {
    std::wstring number;
    std::wstring angle;
    bool reference = false; // drawn in the reference colours
};

class VmSetSpecModel {
public:
    static constexpr long kPreviewKind = 16;
    static constexpr int kPoints = 64;
    static constexpr std::uint32_t kNoComponentError = 40095;
    static constexpr std::uint32_t kDivideQuestion = 40108;
    // The edits of the single-point page and of the rotation page.
    static constexpr int kSingleEdits[3] = {1842, 1843, 1844};
    static constexpr int kCentreEdits[3] = {1022, 1023, 1024};
    static constexpr int kReferenceEdits[3] = {1025, 1026, 1027};
    static constexpr int kTiltEdits[3] = {1028, 1029, 1030};

    VmSetSpecModel(VmModelCalls& kernel, VmSetSpecHost& host, int decimals);
    ~VmSetSpecModel();

    // Copies the record into the dialog.
    void SetRecord(const tagGUIVmSetSpecInfo& record);
    const tagGUIVmSetSpecInfo& Record() const { return *m_record; }

    void Open();
    const std::wstring& ComponentName() const { return m_name; }
    const VmSetSpecControls& Controls() const { return m_controls; }
    int ToolUnitPosition() const { return m_toolUnit; }
    int WorkUnitPosition() const { return m_workUnit; }
    int Highlighted() const { return m_highlighted; }

    void OnToolRadio();
    void OnWorkRadio();
    void OnSingleRadio();
    void OnRotationRadio();
    void UpdateMode();
    void HighlightPoint(int k);
    // Recreates point k (0 as "P"), or all used points for a negative k.
    void RedrawPoints(int k);
    void ChooseComponent();
    // OK with the unit boxes' selections: false while the record has no component.
    bool Ok(int toolUnitSelection, int workUnitSelection);
    void Cancel();

    // The single-point page.
    std::array<std::wstring, 3> SinglePointTexts() const;
    void OnSingleCommitted(int editId, const std::wstring& text);

    // The rotation page.
    // Texts of the reference point, the centre and the tilt edits.
    std::array<std::wstring, 3> ReferenceTexts() const;
    std::array<std::wstring, 3> CentreTexts() const;
    std::array<std::wstring, 3> TiltTexts() const;
    const std::vector<VmRotationDirection>& DirectionEntries() const { return m_directions; }
    int DirectionSelection() const;
    const std::vector<std::int32_t>& UsedPoints() const { return m_used; }
    VmRotationRow RotationRow(int row) const;
    // The list, the nine edits and the direction box take input only with 2 to 64 used points.
    bool RotationControlsEnabled() const;
    int CurrentPoint() const { return m_currentPoint; }
    void OnRotationRowClick(int row);
    // An edit of the rotation page committed; `texts` are the edits 1022 to 1030 in id order.
    void OnRotationCommitted(int editId, const std::array<std::wstring, 9>& texts);
    void OnDirectionChanged(std::int32_t code);
    void OnDivide();

    // The division count dialog's check: the count when the text is a whole number from 2 to 64.
    static bool ReadDivisionCount(const std::wstring& text, int& count);

private:
    void CollectUsedPoints();
    void CreatePoint(int k);
    void ShowComponent();
    void EndPreview();
    std::wstring Number(double value) const;

    VmModelCalls& m_kernel;
    VmSetSpecHost& m_host;
    int m_decimals;
    std::unique_ptr<tagGUIVmSetSpecInfo> m_record;
    CVmMoveDirCtrl m_dirs;
    std::vector<VmRotationDirection> m_directions;
    std::wstring m_name;
    VmSetSpecControls m_controls;
    int m_toolUnit = 0;
    int m_workUnit = 0;
    int m_highlighted = 0;
    std::vector<std::int32_t> m_used;
    int m_currentPoint = 0;
};
